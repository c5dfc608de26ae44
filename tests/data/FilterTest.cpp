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
      {"SerieNS = 'A '", "17/-1"}, // trailing blanks count
      {"serieNS = 'a'", ""},       // texts compare case-sensitively
      {"TIPOSERVICO >= -2", "15/1,16/3,15/-2,15/4,17/-1"},
      {"TIPOSERVICO > -2 and tiposervico < 2", "15/1,17/-1"},
      {"SerieNS is null", "15/4"},
      {"SerieNS IS NOT NULL and ValorCR is null", "17/-1"},
      {"SerieNS = null", "15/4"},
      {"ValorCR <> 1", "15/1,16/3,15/-2,15/4"}, // a Null value never compares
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
      "VALOR4 = ",          // value missing
      "NADA = 1",           // unknown field
      "CodigoEscrit = 'x'", // literal that does not fit the field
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

// A filter on an invoice's key, set again for every invoice of a large set,
// is served by grouping the rows on the key fields: the rows and their order
// must be those of a scan, through edits, inserts and deletes, and with
// columns where values of two kinds may compare equal.
TEST(FilterTest, KeyFiltersGiveWhatAScanGives) {
  auto ds = Sample();
  for (int n = 0; n < 300; ++n) {
    ds->Append();
    ds->FieldByName("CodigoEscrit")->SetAsInteger(1 + n % 3);
    ds->FieldByName("NumeroNS")->SetAsInteger(100 + n / 3 % 50);
    if (n % 17 != 0)
      ds->FieldByName("SerieNS")->SetAsString(n % 2 ? "A" : "O'B");
    ds->FieldByName("TIPOSERVICO")->SetAsInteger(n % 4 - 2);
    ds->FieldByName("ValorCR")->SetAsFloat(n % 7 == 0 ? 5.0 : n * 1.5);
    ds->Post();
  }
  // The same condition written so that no "field = literal" term selects rows.
  auto scan = [](TnClientDataSet &d, const std::string &filter, const std::string &plain) {
    d.SetFiltered(false);
    d.SetFilter(plain);
    d.SetFiltered(true);
    const std::string expected = Codes(d);
    d.SetFiltered(false);
    d.SetFilter(filter);
    d.SetFiltered(true);
    EXPECT_EQ(Codes(d), expected) << filter;
    EXPECT_EQ(d.RecordCount(), CountItems(expected)) << filter;
    return expected;
  };
  struct Case {
    const char *filter, *plain;
  } cases[] = {
      {"CodigoEscrit = 1 and NumeroNS = 101 and SerieNS = 'A'",
       "CodigoEscrit in (1) and NumeroNS in (101) and SerieNS in ('A')"},
      {"CodigoEscrit = 2 and NumeroNS = 120 and SerieNS = 'O''B'",
       "CodigoEscrit in (2) and NumeroNS in (120) and SerieNS in ('O''B')"},
      {"CodigoEscrit = 3 and NumeroNS = 149 and SerieNS = 'A' and (TIPOSERVICO = 1 or TIPOSERVICO = -2)",
       "CodigoEscrit in (3) and NumeroNS in (149) and SerieNS in ('A') and TIPOSERVICO in (1, -2)"},
      {"CodigoEscrit = 1 and NumeroNS = 999", "CodigoEscrit in (1) and NumeroNS in (999)"},
      {"1 = CodigoEscrit and NumeroNS = '110'", "CodigoEscrit in (1) and NumeroNS in (110)"},
      {"CodigoEscrit = 1 and CodigoEscrit = 2", "CodigoEscrit = 1 and CodigoEscrit in (2)"},
      {"ValorCR = 5 and CodigoEscrit = 1", "ValorCR in (5) and CodigoEscrit in (1)"},
      {"CodigoEscrit = 1 or NumeroNS = 101", "CodigoEscrit in (1) or NumeroNS in (101)"},
  };
  for (int round = 0; round < 3; ++round)
    for (const Case &c : cases)
      scan(*ds, c.filter, c.plain);

  const Case invoice = cases[0];
  // An edit that keeps the key, one that moves a row to another invoice,
  // an insert and a delete.
  ds->SetFiltered(false);
  ds->SetFilter(invoice.filter);
  ds->SetFiltered(true);
  ds->Edit();
  ds->FieldByName("ValorCR")->SetAsFloat(77);
  ds->Post();
  scan(*ds, invoice.filter, invoice.plain);
  ds->First();
  ds->Edit();
  ds->FieldByName("NumeroNS")->SetAsInteger(102);
  ds->Post();
  scan(*ds, invoice.filter, invoice.plain);
  scan(*ds, "CodigoEscrit = 1 and NumeroNS = 102 and SerieNS = 'A'",
       "CodigoEscrit in (1) and NumeroNS in (102) and SerieNS in ('A')");
  ds->Append();
  ds->FieldByName("CodigoEscrit")->SetAsInteger(1);
  ds->FieldByName("NumeroNS")->SetAsInteger(101);
  ds->FieldByName("SerieNS")->SetAsString("A");
  ds->Post();
  EXPECT_EQ(scan(*ds, invoice.filter, invoice.plain).substr(0, 3), "101");
  ds->First();
  ds->Delete();
  scan(*ds, invoice.filter, invoice.plain);

  // An index orders the filtered rows as it orders all of them.
  ds->SetIndexFieldNames("ValorCR");
  for (int round = 0; round < 2; ++round)
    scan(*ds, cases[2].filter, cases[2].plain);
}

TEST(FilterTest, KeyFiltersOnColumnsOfMixedKinds) {
  auto ds = std::make_unique<TnClientDataSet>();
  ds->FieldDefs().Add("K", ftUnknown);
  ds->FieldDefs().Add("N", ftInteger);
  ds->CreateDataSet();
  for (int n = 0; n < 100; ++n) {
    ds->Append();
    // Integers and reals in one column: 3 and 3.0 compare equal.
    ds->Fields(0)->SetValue(n % 2 ? Variant(static_cast<int64_t>(n % 5)) : Variant(static_cast<double>(n % 5)));
    ds->Fields(1)->SetAsInteger(n);
    ds->Post();
  }
  for (int round = 0; round < 3; ++round) {
    ds->SetFiltered(false);
    ds->SetFilter("K = 3");
    ds->SetFiltered(true);
    EXPECT_EQ(ds->RecordCount(), 20);
  }
}
