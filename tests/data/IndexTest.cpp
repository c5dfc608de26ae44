// Indexes, FindKey and ranges.
#include <algorithm>

#include <gtest/gtest.h>

#include "DataSetFixture.h"

using namespace nrw;
using fixture::Column;
using fixture::D;

namespace {

// Rows: CODIGO, NOME, DATA, VALOR
std::unique_ptr<TnClientDataSet> Sample() {
  return fixture::Table({{1, "b", D(2024, 1, 2), 10.0},
                         {2, "a", D(2024, 1, 1), 5.5},
                         {3, "b", D(2024, 1, 1), Variant::Null()},
                         {4, Variant::Null(), D(2023, 12, 31), 5.5},
                         {5, "a", D(2024, 1, 1), -1.0},
                         {6, "100", Variant::Null(), 0.0},
                         {7, "99", D(2024, 1, 1), 0.0}});
}

} // namespace

TEST(IndexTest, OrderOfIndexTexts) {
  struct Case {
    const char *index;
    const char *order;
  };
  const Case cases[] = {
      {"", "1,2,3,4,5,6,7"},
      {"NOME", "4,6,7,2,5,1,3"},               // nulls first, by code point ("100" < "99" < "a"), stable
      {"nome;Data", "4,6,7,2,5,3,1"},           // any case, two fields
      {"DATA;VALOR", "6,4,3,5,7,2,1"},          // date then float, nulls first
      {"VALOR;NOME;", "3,5,6,7,4,2,1"},         // trailing ";" ignored
      {" VALOR ; ; CODIGO", "3,5,6,7,2,4,1"},   // blanks and empty segments ignored
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.index);
    auto ds = Sample();
    ds->SetIndexFieldNames(c.index);
    EXPECT_EQ(Column(*ds), c.order);
    EXPECT_EQ(ds->IndexFieldNames(), c.index);
  }
  auto ds = Sample();
  ds->SetIndexFieldNames("NOME");
  ds->SetIndexFieldNames(""); // back to insertion order
  EXPECT_EQ(Column(*ds), "1,2,3,4,5,6,7");
  EXPECT_THROW(ds->SetIndexFieldNames("NOME;NADA"), EDatabaseError);
  EXPECT_EQ(ds->IndexFieldNames(), ""); // unchanged after the error
}

TEST(IndexTest, IndexIsLiveAndTheCursorFollowsTheRow) {
  auto ds = Sample();
  ds->SetIndexFieldNames("CODIGO");
  ds->FindKey({3});
  ds->Edit();
  ds->FieldByName("CODIGO")->SetAsInteger(10);
  ds->Post();
  EXPECT_EQ(ds->FieldByName("CODIGO")->AsInteger(), 10);
  EXPECT_EQ(ds->RecNo(), 7);
  ds->Append();
  ds->FieldByName("CODIGO")->SetAsInteger(0);
  ds->Post();
  EXPECT_EQ(ds->RecNo(), 1);
  EXPECT_EQ(Column(*ds), "0,1,2,4,5,6,7,10");
  // Equal keys keep insertion order, also for rows appended later.
  ds->SetIndexFieldNames("VALOR");
  ds->Append();
  ds->FieldByName("VALOR")->SetAsFloat(5.5);
  ds->FieldByName("CODIGO")->SetAsInteger(11);
  ds->Post();
  EXPECT_EQ(Column(*ds), "10,0,5,6,7,2,4,11,1");
}

TEST(IndexTest, SettingTheSameIndexKeepsThePosition) {
  auto ds = Sample();
  ds->SetIndexFieldNames("NOME");
  EXPECT_EQ(ds->RecNo(), 6); // row 1 stays current, in its new place
  ds->First();
  ds->Next();
  ds->Next();
  ds->SetIndexFieldNames("NOME");
  EXPECT_EQ(ds->RecNo(), 3);
  ds->SetIndexFieldNames("CODIGO"); // another index: same row, new place
  EXPECT_EQ(ds->FieldByName("CODIGO")->AsInteger(), 7);
  EXPECT_EQ(ds->RecNo(), 7);
}

TEST(IndexTest, FindKeyCases) {
  struct Case {
    const char *index;
    std::vector<Variant> key;
    bool found;
    int code; // row found, or the row the cursor stays on (3)
  };
  const Case cases[] = {
      {"CODIGO", {5}, true, 5},
      {"CODIGO", {"5"}, true, 5},                         // value converted to the field type
      {"CODIGO", {8}, false, 3},                          // not found: cursor stays put
      {"NOME;DATA", {"a"}, true, 2},                      // partial key: first match in index order
      {"NOME;DATA", {"b", D(2024, 1, 2)}, true, 1},
      {"NOME;DATA", {"b", D(2024, 1, 3)}, false, 3},
      {"DATA;VALOR", {D(2024, 1, 1), 0.0}, true, 7},
      {"DATA;VALOR", {"01/01/2024", 5.5}, true, 2},       // date as text
      {"VALOR", {Variant::Null()}, true, 3},
      {"NOME", {"A"}, false, 3},                          // case-sensitive
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.index) + " " + VarToStr(c.key[0]));
    auto ds = Sample();
    ds->SetIndexFieldNames("CODIGO");
    ds->FindKey({3});
    ds->SetIndexFieldNames(c.index);
    EXPECT_EQ(ds->FindKey(c.key), c.found);
    EXPECT_EQ(ds->FieldByName("CODIGO")->AsInteger(), c.code);
  }
}

TEST(IndexTest, FindKeyWithoutIndexIsAnError) {
  auto ds = Sample();
  ds->Next();
  EXPECT_THROW(ds->FindKey({1}), EDatabaseError);
  EXPECT_EQ(ds->RecNo(), 2);
  ds->SetIndexFieldNames("CODIGO");
  EXPECT_THROW(ds->FindKey({"x"}), EConvertError);
  EXPECT_EQ(ds->RecNo(), 2);
}

TEST(IndexTest, FindKeyHonoursFilterAndRange) {
  auto ds = Sample();
  ds->SetIndexFieldNames("NOME;CODIGO");
  ds->SetFilter("CODIGO <> 2");
  ds->SetFiltered(true);
  ASSERT_TRUE(ds->FindKey({"a"}));
  EXPECT_EQ(ds->FieldByName("CODIGO")->AsInteger(), 5);
  ds->SetRange({"b"}, {"b"});
  EXPECT_FALSE(ds->FindKey({"a"}));
  EXPECT_TRUE(ds->FindKey({"b", 3}));
}

TEST(IndexTest, RangeCases) {
  struct Case {
    const char *index;
    std::vector<Variant> low, high;
    const char *rows;
  };
  const Case cases[] = {
      {"NOME", {"a"}, {"a"}, "2,5"},
      {"NOME;DATA", {"b"}, {"b"}, "3,1"},                                   // leading field only
      {"NOME;DATA", {"a", D(2024, 1, 1)}, {"b", D(2024, 1, 1)}, "2,5,3"},
      {"CODIGO", {3}, {5}, "3,4,5"},
      {"CODIGO", {"3"}, {"5"}, "3,4,5"},
      {"CODIGO", {8}, {9}, ""},
      {"VALOR", {0.0}, {6.0}, "6,7,2,4"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.index);
    auto ds = Sample();
    ds->SetIndexFieldNames(c.index);
    ds->SetRange(c.low, c.high);
    EXPECT_EQ(Column(*ds), c.rows);
    const std::string rows = c.rows;
    const int n = rows.empty() ? 0 : static_cast<int>(std::count(rows.begin(), rows.end(), ',')) + 1;
    EXPECT_EQ(ds->RecordCount(), n);
    if (n > 0) {
      ds->Last();
      EXPECT_EQ(ds->RecNo(), n); // row numbers count within the range
    }
    ds->CancelRange();
    EXPECT_EQ(ds->RecordCount(), 7);
  }
  auto ds = Sample();
  EXPECT_THROW(ds->SetRange({1}, {2}), EDatabaseError);
}

TEST(IndexTest, AppendOutsideTheRangeLeavesTheView) {
  auto ds = Sample();
  ds->SetIndexFieldNames("CODIGO");
  ds->SetRange({1}, {3});
  ds->Append();
  ds->FieldByName("CODIGO")->SetAsInteger(2);
  ds->Post();
  ds->Append();
  ds->FieldByName("CODIGO")->SetAsInteger(20);
  ds->Post();
  EXPECT_EQ(Column(*ds), "1,2,2,3");
  ds->CancelRange();
  EXPECT_EQ(ds->RecordCount(), 9);
}
