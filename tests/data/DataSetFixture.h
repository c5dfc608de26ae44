#pragma once
// Small in-memory tables for data-set tests.
#include <memory>
#include <string>
#include <vector>

#include "data/ClientDataSet.h"
#include "rtl/Rtl.h"

namespace fixture {

// A table CODIGO (integer), NOME (text 20), DATA (date), VALOR (float) with
// the given rows, open on its first row.
inline std::unique_ptr<nrw::TnClientDataSet> Table(const std::vector<std::vector<nrw::Variant>> &rows) {
  using namespace nrw;
  auto ds = std::make_unique<TnClientDataSet>();
  ds->FieldDefs().Add("CODIGO", ftInteger);
  ds->FieldDefs().Add("NOME", ftString, 20);
  ds->FieldDefs().Add("DATA", ftDate);
  ds->FieldDefs().Add("VALOR", ftFloat);
  ds->CreateDataSet();
  ds->SetLogChanges(false);
  for (const auto &r : rows) {
    ds->Append();
    for (size_t i = 0; i < r.size(); ++i)
      ds->Fields(static_cast<int>(i))->SetValue(r[i]);
    ds->Post();
  }
  ds->First();
  return ds;
}

inline nrw::Variant D(int y, int m, int d) { return nrw::Variant::FromDate(nrw::EncodeDate(y, m, d)); }

// The values of one field along the current view, as texts joined by ",".
inline std::string Column(nrw::TnClientDataSet &ds, const std::string &field = "CODIGO") {
  std::string out;
  for (ds.First(); !ds.Eof(); ds.Next())
    out += (out.empty() ? "" : ",") + ds.FieldByName(field)->AsString();
  return out;
}

} // namespace fixture
