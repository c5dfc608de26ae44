// Filter texts: the forms the reports write, and the errors.
#include <algorithm>

#include <gtest/gtest.h>

#include "DataSetFixture.h"

using namespace nrw;
using fixture::Column;
using fixture::D;

namespace {

std::unique_ptr<TnClientDataSet> Sample() {
  auto ds = std::make_unique<TnClientDataSet>();
  ds->FieldDefs().Add("CodigoEscrit", ftInteger);
  ds->FieldDefs().Add("NumeroNS", ftInteger);
  ds->FieldDefs().Add("SerieNS", ftString, 5);
  ds->FieldDefs().Add("TIPOSERVICO", ftSmallint);
  ds->FieldDefs().Add("ValorCR", ftFloat);
  ds->FieldDefs().Add("DataVcto", ftDate);
  ds->CreateDataSet();
  const std::vector<std::vector<Variant>> rows = {
      {1, 15, "A", 1, 10.5, D(2024, 1, 10)},
      {1, 16, "A", 3, 0.0, D(2024, 2, 10)},
      {1, 15, "B", -2, -3.0, Variant::Null()},
      {2, 15, Variant::Null(), 4, 0.0, D(2024, 1, 10)},
      {2, 17, "A ", -1, Variant::Null(), D(2024, 3, 1)},
  };
  for (const auto &r : rows) {
    ds->Append();
    for (size_t i = 0; i < r.size(); ++i)
      ds->Fields(static_cast<int>(i))->SetValue(r[i]);
    ds->Post();
  }
  return ds;
}

int CountItems(const std::string &list) {
  return list.empty() ? 0 : static_cast<int>(std::count(list.begin(), list.end(), ',')) + 1;
}

std::string Codes(TnClientDataSet &ds) {
  std::string out;
  for (ds.First(); !ds.Eof(); ds.Next())
    out += (out.empty() ? "" : ",") + ds.FieldByName("NumeroNS")->AsString() + "/" +
           ds.FieldByName("TIPOSERVICO")->AsString();
  return out;
}

} // namespace

TEST(FilterTest, FormsTheReportsWrite) {
  struct Case {
    const char *filter;
    const char *rows; // NumeroNS/TIPOSERVICO of the rows that pass
  };
  const Case cases[] = {
      {"(TIPOSERVICO = 1)", "15/1"},
      {"ValorCR <> 0", "15/1,15/-2"},
      {"CodigoEscrit = 1 and NumeroNS = 15 ", "15/1,15/-2"},
      {"CodigoEscrit = 1 and NumeroNS = 15 and SerieNS = 'A'", "15/1"},
      {"CodigoEscrit = 1 and NumeroNS = 15 and (TIPOSERVICO = 1 or TIPOSERVICO = 3)", "15/1"},
      {"CodigoEscrit = 1 and NumeroNS = 15 and (1 = 0)", ""},
      {"SerieNS = 'A' and NumeroNS = 15", "15/1"},
      {"SerieNS = 'A '", "17/-1"},                    // trailing blanks count
      {"serieNS = 'a'", ""},                          // texts compare case-sensitively
      {"TIPOSERVICO >= -2", "15/1,16/3,15/-2,15/4,17/-1"},
      {"TIPOSERVICO > -2 and tiposervico < 2", "15/1,17/-1"},
      {"SerieNS is null", "15/4"},
      {"SerieNS IS NOT NULL and ValorCR is null", "17/-1"},
      {"SerieNS = null", "15/4"},
      {"ValorCR <> 1", "15/1,16/3,15/-2,15/4"},       // a Null value never compares
      {"not (CodigoEscrit = 1)", "15/4,17/-1"},
      {"TIPOSERVICO in (1, 4, -1)", "15/1,15/4,17/-1"},
      {"TIPOSERVICO not in (1, 4)", "16/3,15/-2,17/-1"},
      {"ValorCR >= 0.5 or ValorCR < -2.5", "15/1,15/-2"},
      {"DataVcto = '10/01/2024'", "15/1,15/4"},
      {"NumeroNS = '16'", "16/3"},
      {"[SerieNS] = 'B'", "15/-2"},
      {"CodigoEscrit=2 AND NumeroNS<>15", "17/-1"},
      {"  ", "15/1,16/3,15/-2,15/4,17/-1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.filter);
    auto ds = Sample();
    ds->SetFilter(c.filter);
    ds->SetFiltered(true);
    EXPECT_EQ(Codes(*ds), c.rows);
    EXPECT_EQ(ds->RecordCount(), CountItems(c.rows));
  }
}

TEST(FilterTest, BadTextsAreErrorsAndChangeNothing) {
  const char *bad[] = {
      "VALOR4 = ",           // value missing
      "NADA = 1",            // unknown field
      "CodigoEscrit = 'x'",  // literal that does not fit the field
      "CodigoEscrit = 1 and",
      "(CodigoEscrit = 1",
      "CodigoEscrit = 1)",
      "SerieNS = 'A",
      "CodigoEscrit == 1",
      "CodigoEscrit = 1 or or NumeroNS = 2",
      "CodigoEscrit; drop table X",
      "SerieNS > null",
      "TIPOSERVICO in ()",
  };
  for (const char *text : bad) {
    SCOPED_TRACE(text);
    auto ds = Sample();
    ds->SetFilter("CodigoEscrit = 2");
    ds->SetFiltered(true);
    EXPECT_THROW(ds->SetFilter(text), EDatabaseError);
    EXPECT_EQ(ds->Filter(), "CodigoEscrit = 2");
    EXPECT_EQ(ds->RecordCount(), 2);
    // Set while not filtered: the error comes when the filter is switched on.
    auto other = Sample();
    other->SetFilter(text);
    EXPECT_THROW(other->SetFiltered(true), EDatabaseError);
    EXPECT_FALSE(other->Filtered());
    EXPECT_EQ(other->RecordCount(), 5);
  }
}

TEST(FilterTest, SwitchingAndClearing) {
  auto ds = Sample();
  ds->SetFilter("CodigoEscrit = 2");
  EXPECT_EQ(ds->RecordCount(), 5); // not applied until Filtered
  ds->SetFiltered(true);
  EXPECT_EQ(ds->RecordCount(), 2);
  EXPECT_EQ(ds->RecNo(), 1);
  ds->SetFilter("");
  EXPECT_EQ(ds->RecordCount(), 5);
  ds->SetFilter("CodigoEscrit = 1");
  ds->SetFiltered(false);
  EXPECT_EQ(ds->RecordCount(), 5);
  EXPECT_EQ(ds->Filter(), "CodigoEscrit = 1");
}

TEST(FilterTest, EditedRowsAreFilteredAgain) {
  auto ds = Sample();
  ds->SetFilter("ValorCR <> 0");
  ds->SetFiltered(true);
  ASSERT_EQ(ds->RecordCount(), 2);
  ds->Edit();
  ds->FieldByName("ValorCR")->SetAsFloat(0);
  ds->Post();
  EXPECT_EQ(ds->RecordCount(), 1);
  ds->Append();
  ds->FieldByName("ValorCR")->SetAsFloat(1);
  ds->FieldByName("NumeroNS")->SetAsInteger(99);
  ds->Post();
  EXPECT_EQ(Codes(*ds), "15/-2,99/");
}
