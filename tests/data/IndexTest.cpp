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

// A range moved after edits made under another range sees them: the rows
// kept in index order for ranges follow edits, inserts and deletes.
TEST(IndexTest, RangesFollowEditsMadeUnderARange) {
  struct Case {
    const char *name;
    void (*edit)(TnClientDataSet &); // made under the range NOME = "a"
    const char *rangeB;              // NOME = "b" afterwards
    const char *all;                 // the whole view after CancelRange
  };
  const Case cases[] = {
      {"value field", [](TnClientDataSet &ds) { ds.Edit(); ds.FieldByName("VALOR")->SetAsFloat(1); ds.Post(); },
       "1,3", "4,6,7,2,5,1,3"},
      {"key field leaves the range",
       [](TnClientDataSet &ds) { ds.Edit(); ds.FieldByName("NOME")->SetAsString("b"); ds.Post(); },
       "1,2,3", "4,6,7,5,1,2,3"},
      {"key field moves inside",
       [](TnClientDataSet &ds) { ds.Last(); ds.Edit(); ds.FieldByName("CODIGO")->SetAsInteger(0); ds.Post(); },
       "1,3", "4,6,7,2,0,1,3"},
      {"insert", [](TnClientDataSet &ds) { ds.Append(); ds.FieldByName("CODIGO")->SetAsInteger(8); ds.FieldByName("NOME")->SetAsString("b"); ds.Post(); },
       "1,3,8", "4,6,7,2,5,1,3,8"},
      {"delete", [](TnClientDataSet &ds) { ds.Delete(); }, "1,3", "4,6,7,5,1,3"},
  };
  for (const bool filtered : {false, true}) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(c.name) + (filtered ? ", filtered" : ""));
      auto ds = Sample();
      if (filtered) {
        ds->SetFilter("CODIGO <> 6");
        ds->SetFiltered(true);
      }
      ds->SetIndexFieldNames("NOME");
      ds->SetRange({"a"}, {"a"});
      c.edit(*ds);
      ds->CancelRange();
      ds->SetRange({"b"}, {"b"});
      EXPECT_EQ(Column(*ds), c.rangeB);
      ds->CancelRange();
      std::string all = c.all;
      if (filtered)
        all.erase(all.find("6,"), 2);
      EXPECT_EQ(Column(*ds), all);
    }
  }
}

TEST(IndexTest, CancelRangeKeepsTheCurrentRow) {
  auto ds = Sample();
  ds->SetIndexFieldNames("NOME;CODIGO");
  ds->SetRange({"b"}, {"b"});
  ds->Last();
  ds->CancelRange();
  EXPECT_EQ(ds->FieldByName("CODIGO")->AsInteger(), 3);
  EXPECT_EQ(ds->RecNo(), 7);
  // A clone's edit reaches this cursor's ranges too.
  TnClientDataSet clone;
  clone.CloneCursor(ds.get());
  ds->SetRange({"a"}, {"a"});
  clone.First();
  clone.Edit();
  clone.FieldByName("NOME")->SetAsString("a");
  clone.Post();
  EXPECT_EQ(Column(*ds), "2,4,5");
}

// Ranges set one after another in any order, on one data set, each find
// exactly their rows.
TEST(IndexTest, RangesInAnyOrderFindTheirRows) {
  std::vector<std::vector<Variant>> rows;
  for (int i = 0; i < 60; ++i)
    rows.push_back({(i * 7) % 20}); // codes 0..19, three rows each
  auto ds = fixture::Table(rows);
  ds->SetIndexFieldNames("CODIGO");
  const std::vector<int> orders[] = {
      {0, 1, 2, 3, 5, 8, 13, 19, 20},     // ascending, skipping ahead
      {19, 18, 12, 7, 3, 2, 1, 0, -1},    // descending
      {10, 0, 19, 4, 15, 9, 9, 2, 17, 6}, // scattered, repeated
  };
  for (const auto &order : orders)
    for (int k : order) {
      for (int width : {0, 2}) {
        SCOPED_TRACE(std::to_string(k) + "+" + std::to_string(width));
        ds->SetRange({k}, {k + width});
        int expected = 0;
        for (int c = k; c <= k + width; ++c)
          expected += c >= 0 && c < 20 ? 3 : 0;
        ASSERT_EQ(ds->RecordCount(), expected);
        if (expected > 0) {
          ds->First();
          EXPECT_EQ(ds->FieldByName("CODIGO")->AsInteger(), std::max(k, 0));
          ds->Last();
          EXPECT_EQ(ds->FieldByName("CODIGO")->AsInteger(), std::min(k + width, 19));
        }
      }
    }
  ds->CancelRange();
  EXPECT_EQ(ds->RecordCount(), 60);
}

// An index that extends the current one reorders only rows with equal leading
// keys; the order must be what the index gives from scratch, whatever came
// before (a range, a filter, rows edited or inserted under the old index).
TEST(IndexTest, ExtendingTheIndexGivesTheFreshOrder) {
  struct Case {
    const char *first, *then;
    bool range, filter, edit;
  };
  const Case cases[] = {
      {"NOME", "NOME;DATA", false, false, false},
      {"NOME", "nome;DATA;VALOR", false, false, true},
      {"DATA", "DATA;VALOR;CODIGO", true, false, false},
      {"VALOR", "VALOR;NOME", false, true, true},
      {"NOME;DATA", "NOME;DATA", false, false, false}, // same fields, other text
      {"NOME;DATA", "NOME", false, false, false},      // shorter: not an extension
  };
  auto go = [](TnClientDataSet &ds, int code) {
    for (ds.First(); !ds.Eof(); ds.Next())
      if (ds.FieldByName("CODIGO")->AsInteger() == code)
        return;
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.first) + " -> " + c.then);
    auto prepare = [&c](TnClientDataSet &ds) {
      if (c.filter) {
        ds.SetFilter("CODIGO <> 4");
        ds.SetFiltered(true);
      }
      if (c.edit) {
        ds.Append(); // ties with rows 2 and 5 on NOME and DATA
        ds.FieldByName("CODIGO")->SetAsInteger(8);
        ds.FieldByName("NOME")->SetAsString("a");
        ds.FieldByName("DATA")->SetValue(D(2024, 1, 1));
        ds.FieldByName("VALOR")->SetAsFloat(2.0);
        ds.Post();
      }
    };
    auto fresh = Sample();
    prepare(*fresh);
    fresh->SetIndexFieldNames(c.then);

    auto ds = Sample();
    prepare(*ds);
    ds->SetIndexFieldNames(c.first);
    if (c.edit) {
      go(*ds, 1);
      ds->Edit();
      ds->FieldByName("VALOR")->SetAsFloat(-5.0);
      ds->Post();
      go(*fresh, 1);
      fresh->Edit();
      fresh->FieldByName("VALOR")->SetAsFloat(-5.0);
      fresh->Post();
    }
    if (c.range)
      ds->SetRange({D(2024, 1, 1)}, {D(2024, 1, 1)});
    go(*ds, 5);
    ds->SetIndexFieldNames(c.then);
    EXPECT_EQ(ds->FieldByName("CODIGO")->AsInteger(), 5); // the current row stays current
    EXPECT_EQ(Column(*ds), Column(*fresh));
    EXPECT_EQ(Column(*ds, "VALOR"), Column(*fresh, "VALOR"));
  }
}
