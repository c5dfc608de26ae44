// Definition lines showing columns of the definition query's current row.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "../data/DataSetFixture.h"
#include "data/ClientDataSet.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"

using namespace nrw;

namespace {

TnrwDefinition withRow(const std::string &line) {
  return ParseDefinition(R"({"name": "linhas", "sections": [{"number": 8, "lines": [{"text": ")" + line + R"("}]}]})");
}

// CODIGO, NOME, DATA (date), VALOR; the second row's name, date and value are null.
std::unique_ptr<TnClientDataSet> rows() {
  return fixture::Table({{Variant(7), Variant("0001234"), fixture::D(2025, 3, 5), Variant(1234.5)},
                         {Variant(8), Variant::Null(), Variant::Null(), Variant::Null()}});
}

} // namespace

TEST(RowColumns, ShowTheCurrentRowAndAreRecorded) {
  struct Case {
    const char *line;
    const char *first, *second; // the line on row 1 and row 2
  } cases[] = {
      {"{@CODIGO}-{@nome}", "7-0001234", "8-"},
      {"[{@NOME:10}][{@CODIGO:>4}]", "[0001234   ][   7]", "[          ][   8]"},
      {"{@DATA} {@DATA|mm/yyyy}", "05/03/2025 03/2025", " "},
      {"{@VALOR} {@VALOR|#,##0.00:>10}", "1234,5   1.234,50", "           "},
      {"{@DATA|hh:nn}", "00:00", ""},
      {"{@DATA|hh:nn:8}|", "00:00   |", "        |"},
  };
  for (const auto &c : cases) {
    auto ds = rows();
    TnrwReport r(withRow(c.line));
    r.SetRepDataSet(ds.get());
    r.RepPrintSection(8);
    ds->Next();
    r.RepPrintSection(8);
    auto sections = r.Record().Sections();
    ASSERT_EQ(sections.size(), 3u) << c.line; // the header, then two lines
    EXPECT_EQ(sections[1]->lines, std::vector<std::string>{c.first}) << c.line;
    EXPECT_EQ(sections[2]->lines, std::vector<std::string>{c.second}) << c.line;
  }

  auto ds = rows();
  TnrwReport r(withRow("{@CODIGO:>3} {@VALOR|0.00}"));
  r.SetRepDataSet(ds.get());
  r.RepPrintSection(8);
  const TnrwRunEvent &e = *r.Record().Sections().back();
  EXPECT_EQ(e.row, (std::vector<std::pair<std::string, std::string>>{{"CODIGO", "7"}, {"VALOR", "1234,50"}}));
  EXPECT_EQ(TnrwRunRecord::RowValueOf(e, "VALOR"), "1234,50");
  auto doc = nlohmann::json::parse(r.Record().ToJson("linhas", ""));
  EXPECT_EQ(doc["events"].back()["row"], nlohmann::json({{"CODIGO", "7"}, {"VALOR", "1234,50"}}));
}

TEST(RowColumns, NoRowsShowBlanksAndAnUnknownColumnRaises) {
  TnrwReport r(withRow("[{@CODIGO}]"));
  r.RepPrintSection(8);
  EXPECT_EQ(r.Record().Sections().back()->lines, std::vector<std::string>{"[]"}) << "no data set";
  auto ds = rows();
  ds->EmptyDataSet();
  r.SetRepDataSet(ds.get());
  r.RepPrintSection(8);
  EXPECT_EQ(r.Record().Sections().back()->lines, std::vector<std::string>{"[]"}) << "no rows";

  auto full = rows();
  TnrwReport bad(withRow("{@NAOEXISTE}"));
  bad.SetRepDataSet(full.get());
  EXPECT_THROW(bad.RepPrintSection(8), EDatabaseError);
}

// A run that keeps no events makes no text, but a line naming a column its
// data set lacks fails as when the record is kept: only with rows, and only
// while the line's condition holds.
TEST(RowColumns, ARunKeepingNoEventsStillFailsOnAnUnknownColumn) {
  const TnrwDefinition def = ParseDefinition(R"({"name": "linhas", "sections": [{"number": 8, "lines": [
      {"text": "{@CODIGO}"}, {"text": "{@NAOEXISTE}", "when": "pMostra=1"}]}]})");
  struct Case {
    const char *mostra;
    bool withRows, raises;
  } cases[] = {{"1", true, true}, {"0", true, false}, {"1", false, false}};
  for (const auto &c : cases) {
    for (bool keep : {true, false}) {
      auto ds = rows();
      if (!c.withRows)
        ds->EmptyDataSet();
      TnrwReport r(def);
      r.Record().KeepEvents(keep);
      r.GetParams()->SetValues("pMostra", c.mostra);
      r.SetRepDataSet(ds.get());
      if (c.raises)
        EXPECT_THROW(r.RepPrintSection(8), EDatabaseError) << c.mostra << " keep " << keep;
      else
        EXPECT_NO_THROW(r.RepPrintSection(8)) << c.mostra << " keep " << keep;
    }
  }
}

// The position found for a column follows the data set: another one with the
// columns in another order still shows the right column.
TEST(RowColumns, AnotherDataSetFindsItsOwnPositions) {
  TnrwReport r(withRow("{@VALOR}"));
  auto first = rows();
  r.SetRepDataSet(first.get());
  r.RepPrintSection(8);
  auto other = std::make_unique<TnClientDataSet>();
  other->FieldDefs().Add("VALOR", ftInteger);
  other->CreateDataSet();
  other->Append();
  other->Fields(0)->SetValue(Variant(42));
  other->Post();
  other->First();
  r.SetRepDataSet(other.get());
  r.RepPrintSection(8);
  auto sections = r.Record().Sections();
  EXPECT_EQ(sections[1]->lines, std::vector<std::string>{"1234,5"});
  EXPECT_EQ(sections[2]->lines, std::vector<std::string>{"42"});
}
