#pragma once
// Rows a process hands a report over by reference (pClientDataSet), built in
// memory: the columns given (texts of 80 characters), one row per list of
// values in column order, open on the first row. `sem` leaves one column and
// its values out, for the error of a missing column.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/ClientDataSet.h"

namespace nrw::test {

using Colunas = std::vector<std::pair<const char *, TFieldType>>;

inline std::unique_ptr<TnClientDataSet>
DadosEntregues(const Colunas &colunas, const std::vector<std::vector<Variant>> &linhas, const std::string &sem = "") {
  auto ds = std::make_unique<TnClientDataSet>();
  for (const auto &[nome, tipo] : colunas)
    if (sem != nome)
      ds->FieldDefs().Add(nome, tipo, tipo == ftString ? 80 : 0);
  ds->CreateDataSet();
  for (const std::vector<Variant> &valores : linhas) {
    ds->Append();
    int i = 0;
    for (size_t c = 0; c < colunas.size(); ++c)
      if (sem != colunas[c].first)
        ds->Fields(i++)->SetValue(valores.at(c));
    ds->Post();
  }
  ds->First();
  return ds;
}

} // namespace nrw::test
