// Columns of the definition's own query printed by the definition itself:
// read from the data set's current row, in the query's display formats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ClientDataSet.h"
#include "engine/Report.h"
#include "rtl/DateTime.h"

using namespace nrw;

namespace {

TnrwDefinition Definicao() {
  return ParseDefinition(R"({
    "name": "teste", "page": {"lines": 20},
    "sections": [{"number": 9, "lines": ["{CodigoEscrit}|{NUMERONS}|{ValorBruto:>10}|{DataEmissaoNS}|{Nome:6}|{pNome}|{Outro}"]}],
    "query": {"sql": "select 1 from RDB$DATABASE",
              "displayFormats": {"CODIGOESCRIT": "0000", "valorbruto": "##,###,##0.00", "DataEmissaoNS": "dd/mm/yyyy"}}
  })");
}

std::unique_ptr<TnClientDataSet> Notas() {
  auto ds = std::make_unique<TnClientDataSet>();
  ds->FieldDefs().Add("CODIGOESCRIT", ftInteger);
  ds->FieldDefs().Add("NUMERONS", ftInteger);
  ds->FieldDefs().Add("VALORBRUTO", ftBCD);
  ds->FieldDefs().Add("DATAEMISSAONS", ftDate);
  ds->FieldDefs().Add("NOME", ftString, 40);
  ds->CreateDataSet();
  auto linha = [&](const std::vector<Variant> &v) {
    ds->Append();
    for (size_t i = 0; i < v.size(); ++i)
      ds->Fields(static_cast<int>(i))->SetValue(v[i]);
    ds->Post();
  };
  linha({1, 15, 1234.5, Variant::FromDate(EncodeDate(2025, 3, 7)), "Alfa Contábil"});
  linha({12, 16, Variant::Null(), Variant::Null(), Variant::Null()});
  return ds;
}

TEST(DataSetFields, ColumnsOfTheCurrentRowInTheirDisplayFormats) {
  TnrwReport r(Definicao());
  auto ds = Notas();
  r.GetParams()->SetValues("pNome", "x");
  // Without a data set, columns are blank.
  EXPECT_EQ(r.LayoutSection(9), std::vector<std::string>{"||          ||      |x|"});
  r.SetRepDataSet(ds.get());
  ds->First();
  EXPECT_EQ(r.LayoutSection(9), std::vector<std::string>{"0001|15|  1.234,50|07/03/2025|Alfa C|x|"});
  // NULL prints blank, whatever the format.
  ds->Next();
  EXPECT_EQ(r.LayoutSection(9), std::vector<std::string>{"0012|16|          ||      |x|"});
  // A parameter of the same name wins over the column.
  r.GetParams()->SetValues("NUMERONS", "p");
  EXPECT_EQ(r.LayoutSection(9), std::vector<std::string>{"0012|p|          ||      |x|"});
  r.SetRepDataSet(nullptr);
}

} // namespace
