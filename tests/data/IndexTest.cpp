// Indexes, FindKey and ranges.
#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "DataSetFixture.h"
#include "data/Record.h"
#include "data/Values.h"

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
      {"NOME", "4,6,7,2,5,1,3"},              // nulls first, digits by digit ("100" < "99" < "a"), stable
      {"nome;Data", "4,6,7,2,5,3,1"},         // any case, two fields
      {"DATA;VALOR", "6,4,3,5,7,2,1"},        // date then float, nulls first
      {"VALOR;NOME;", "3,5,6,7,4,2,1"},       // trailing ";" ignored
      {" VALOR ; ; CODIGO", "3,5,6,7,2,4,1"}, // blanks and empty segments ignored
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

// Texts index, range and compare as a reader expects (data/TextOrder.h):
// letters first, then accents, then case.
TEST(IndexTest, TextsOrderByLettersThenAccentsThenCase) {
  auto ds = fixture::Table({{1, "Zeta"},
                            {2, "Ótica Central"},
                            {3, "Ferreira & Souza"},
                            {4, "oficina"},
                            {5, "Fábio Vieira"},
                            {6, "fábio vieira"},
                            {7, "Abreu"}});
  ds->SetIndexFieldNames("NOME");
  EXPECT_EQ(Column(*ds), "7,6,5,3,4,2,1");
  ASSERT_TRUE(ds->FindKey({"Ótica Central"}));
  EXPECT_EQ(ds->FieldByName("CODIGO")->AsInteger(), 2);
  EXPECT_FALSE(ds->FindKey({"otica central"}));
  ds->SetRange({"F"}, {"Fz"});
  EXPECT_EQ(Column(*ds), "6,5,3");
  ds->CancelRange();
  ds->SetFilter("NOME >= 'f' and NOME < 'P'");
  ds->SetFiltered(true);
  EXPECT_EQ(Column(*ds), "6,5,3,4,2");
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
      {"CODIGO", {"5"}, true, 5},    // value converted to the field type
      {"CODIGO", {8}, false, 3},     // not found: cursor stays put
      {"NOME;DATA", {"a"}, true, 2}, // partial key: first match in index order
      {"NOME;DATA", {"b", D(2024, 1, 2)}, true, 1},
      {"NOME;DATA", {"b", D(2024, 1, 3)}, false, 3},
      {"DATA;VALOR", {D(2024, 1, 1), 0.0}, true, 7},
      {"DATA;VALOR", {"01/01/2024", 5.5}, true, 2}, // date as text
      {"VALOR", {Variant::Null()}, true, 3},
      {"NOME", {"A"}, false, 3}, // case-sensitive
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
      {"NOME;DATA", {"b"}, {"b"}, "3,1"}, // leading field only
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

// A range whose limit is no value of its key fails whole: the range before
// stays, both its limits, for the rows added under it too.
TEST(IndexTest, ARangeThatDoesNotConvertKeepsTheRangeBefore) {
  for (bool lowFails : {false, true}) {
    SCOPED_TRACE(lowFails ? "low" : "high");
    auto ds = Sample();
    ds->SetIndexFieldNames("CODIGO");
    ds->SetRange({1}, {3});
    const std::vector<Variant> text = {"x"}, two = {2};
    EXPECT_THROW(ds->SetRange(lowFails ? text : two, lowFails ? two : text), EConvertError);
    EXPECT_EQ(Column(*ds), "1,2,3");
    ds->Append();
    ds->FieldByName("CODIGO")->SetAsInteger(3);
    ds->Post();
    EXPECT_EQ(Column(*ds), "1,2,3,3");
  }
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
      {"value field",
       [](TnClientDataSet &ds) {
         ds.Edit();
         ds.FieldByName("VALOR")->SetAsFloat(1);
         ds.Post();
       },
       "1,3", "4,6,7,2,5,1,3"},
      {"key field leaves the range",
       [](TnClientDataSet &ds) {
         ds.Edit();
         ds.FieldByName("NOME")->SetAsString("b");
         ds.Post();
       },
       "1,2,3", "4,6,7,5,1,2,3"},
      {"key field moves inside",
       [](TnClientDataSet &ds) {
         ds.Last();
         ds.Edit();
         ds.FieldByName("CODIGO")->SetAsInteger(0);
         ds.Post();
       },
       "1,3", "4,6,7,2,0,1,3"},
      {"insert",
       [](TnClientDataSet &ds) {
         ds.Append();
         ds.FieldByName("CODIGO")->SetAsInteger(8);
         ds.FieldByName("NOME")->SetAsString("b");
         ds.Post();
       },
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
      {"NOME", "NOME;DATA", false, false, false},        {"NOME", "nome;DATA;VALOR", false, false, true},
      {"DATA", "DATA;VALOR;CODIGO", true, false, false}, {"VALOR", "VALOR;NOME", false, true, true},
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

// Ranges on one key value are answered from a table of where each run of
// equal keys starts, once a list has had enough of them. Whatever happens to
// the rows between ranges (edits that keep or change keys, inserts, deletes,
// a clone's edits, a filter), each range must hold exactly the rows a scan
// finds, in index order.
TEST(IndexTest, EqualKeyRangesAgreeWithAScan) {
  struct Case {
    const char *index;
    int fields; // leading keys the ranges give
  };
  const Case cases[] = {
      {"CODIGO", 1}, {"NOME;CODIGO", 1}, {"NOME;DATA;VALOR", 2}, {"DATA;CODIGO", 1}, {"VALOR;NOME", 2}};
  const char *const names[] = {"a", "b", "c", "dd", "e", "f", "g"};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.index);
    uint32_t seed = 12345;
    auto rnd = [&seed](int n) {
      seed = seed * 1103515245u + 12345u;
      return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
    };
    auto randomRow = [&](int code) -> std::vector<Variant> {
      return {code, rnd(9) == 0 ? Variant::Null() : Variant(names[rnd(7)]), D(2024, 1, 1 + rnd(5)),
              static_cast<double>(rnd(4)) / 2};
    };
    std::vector<std::vector<Variant>> rows;
    int next = 0;
    for (; next < 200; ++next)
      rows.push_back(randomRow(next % 30)); // codes repeat: runs under CODIGO
    auto ds = fixture::Table(rows);
    ds->SetIndexFieldNames(c.index);
    TnClientDataSet scan; // no index, no filter: every row
    scan.CloneCursor(ds.get(), true);
    std::vector<int> keyCols; // column numbers of the index fields
    for (std::string rest = c.index; !rest.empty();) {
      const size_t semi = rest.find(';');
      keyCols.push_back(ds->FieldByName(rest.substr(0, semi))->Index());
      rest = semi == std::string::npos ? "" : rest.substr(semi + 1);
    }
    auto rowText = [](TnClientDataSet &d) {
      std::string t;
      for (int i = 0; i < 4; ++i)
        t += d.Fields(i)->AsString() + "/";
      return t;
    };
    auto moveTo = [](TnClientDataSet &d, int n) {
      d.First();
      for (int i = 0; i < n; ++i)
        d.Next();
    };
    auto keyText = [](const Variant &v) { return v.isNull() ? std::string("\x01") : VarToStr(v); };
    bool filtered = false;
    // Rows by their leading keys, as a scan finds them; made again after changes.
    std::map<std::string, std::vector<std::string>> expected;
    std::vector<std::vector<Variant>> keys; // every key present, to pick from
    auto rescan = [&] {
      expected.clear();
      keys.clear();
      for (scan.First(); !scan.Eof(); scan.Next()) {
        std::vector<Variant> key;
        std::string text;
        for (int k = 0; k < c.fields; ++k) {
          key.push_back(scan.Fields(keyCols[static_cast<size_t>(k)])->Value());
          text += keyText(key.back()) + "|";
        }
        keys.push_back(key);
        if (!filtered || scan.Fields(3)->AsFloat() > 0)
          expected[text].push_back(rowText(scan));
      }
      for (auto &[k, v] : expected)
        std::sort(v.begin(), v.end());
    };
    rescan();
    for (int step = 0; step < 2000; ++step) {
      // The key of a random row, sometimes one no row has.
      std::vector<Variant> key = keys[static_cast<size_t>(rnd(static_cast<int>(keys.size())))];
      if (rnd(10) == 0)
        key[0] = keyCols[0] == 1 ? Variant("zz") : keyCols[0] == 2 ? D(2030, 1, 1) : Variant(999);
      std::string text;
      for (const Variant &v : key)
        text += keyText(v) + "|";
      ds->SetRange(key, key);
      std::vector<std::string> got;
      std::vector<Variant> last;
      for (ds->First(); !ds->Eof(); ds->Next()) {
        got.push_back(rowText(*ds));
        std::vector<Variant> now;
        for (int col : keyCols)
          now.push_back(ds->Fields(col)->Value());
        int cmp = 0;
        for (size_t k = 0; cmp == 0 && k < last.size(); ++k)
          cmp = detail::CompareValues(last[k], now[k]);
        ASSERT_LE(cmp, 0) << "step " << step << ": out of index order";
        last = now;
      }
      std::sort(got.begin(), got.end());
      auto want = expected.find(text);
      ASSERT_EQ(got, want == expected.end() ? std::vector<std::string>() : want->second) << "step " << step;
      if (rnd(50) != 0)
        continue;
      // Now and then the rows change, through this cursor or the clone, up to
      // three times before the next range.
      for (int changes = 1 + rnd(3); changes-- > 0;) {
        switch (rnd(6)) {
        case 0: // an edit that keeps the keys
        case 1:
          if (!ds->IsEmpty() && keyCols.back() != 3) {
            ds->First();
            ds->Edit();
            ds->Fields(3)->SetAsFloat(ds->Fields(3)->AsFloat() + 1);
            ds->Post();
          }
          break;
        case 2: { // an edit through the clone that may move the row
          moveTo(scan, rnd(scan.RecordCount()));
          const int col = keyCols[static_cast<size_t>(rnd(static_cast<int>(keyCols.size())))];
          scan.Edit();
          scan.Fields(col)->SetValue(randomRow(rnd(30))[static_cast<size_t>(col)]);
          scan.Post();
          break;
        }
        case 3: { // an insert
          ds->CancelRange();
          ds->Append();
          const auto row = randomRow(next++ % 30);
          for (size_t i = 0; i < row.size(); ++i)
            ds->Fields(static_cast<int>(i))->SetValue(row[i]);
          ds->Post();
          break;
        }
        case 4: // a delete
          if (!ds->IsEmpty()) {
            ds->Last();
            ds->Delete();
          }
          break;
        case 5: // the filter on or off
          filtered = !filtered;
          ds->SetFilter("VALOR > 0");
          ds->SetFiltered(filtered);
          break;
        default:
          break;
        }
      }
      rescan();
    }
  }
}

// Large lists are sorted on a copy of their first key when it holds only
// integers or only reals; the order must be the one a plain stable sort of
// whole keys gives, nulls first and ties by insertion.
TEST(IndexTest, LargeSortsGiveTheStableKeyOrder) {
  const char *const indexes[] = {"CODIGO", "CODIGO;VALOR", "VALOR;DATA", "DATA;CODIGO", "VALOR"};
  uint32_t seed = 777;
  auto rnd = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
  };
  std::vector<std::vector<Variant>> rows;
  for (int i = 0; i < 400; ++i)
    rows.push_back({rnd(8) == 0 ? Variant::Null() : Variant(rnd(50) - 10), "r" + std::to_string(i),
                    rnd(8) == 0 ? Variant::Null() : D(2024, 1 + rnd(12), 1 + rnd(28)),
                    rnd(8) == 0 ? Variant::Null() : Variant(static_cast<double>(rnd(40)) / 4 - 2)});
  for (const char *index : indexes) {
    SCOPED_TRACE(index);
    auto ds = fixture::Table(rows);
    ds->SetIndexFieldNames(index);
    std::vector<int> cols;
    for (std::string rest = index; !rest.empty();) {
      const size_t semi = rest.find(';');
      cols.push_back(ds->FieldByName(rest.substr(0, semi))->Index());
      rest = semi == std::string::npos ? "" : rest.substr(semi + 1);
    }
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i)
      order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      for (int c : cols)
        if (const int r = detail::CompareValues(ds->Fields(c)->Convert(rows[a][static_cast<size_t>(c)]),
                                                ds->Fields(c)->Convert(rows[b][static_cast<size_t>(c)])))
          return r < 0;
      return false;
    });
    std::string expected;
    for (size_t i : order)
      expected += (expected.empty() ? "" : ",") + rows[i][1].toString();
    EXPECT_EQ(Column(*ds, "NOME"), expected);
  }
}

// Sorts copy leading integer, real and short text keys, sort only what
// follows rows already in order and merge: every way must give the order a
// plain stable sort of whole keys gives, nulls first and ties by insertion.
TEST(IndexTest, LargeSortsOfTextsAndOfRowsMostlyInOrder) {
  uint32_t seed = 4242;
  auto rnd = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
  };
  const char *const names[] = {
      "", "a", "b", "ab", "A", "short name", "fourteen chars", "longer than fourteen", "longer than fourteeo"};
  auto randomRow = [&](bool shortTexts) {
    return std::vector<Variant>{rnd(8) == 0 ? Variant::Null() : Variant(rnd(20)),
                                rnd(8) == 0 ? Variant::Null() : Variant(names[rnd(shortTexts ? 7 : 9)]),
                                rnd(8) == 0 ? Variant::Null() : D(2024, 1 + rnd(3), 1 + rnd(5)),
                                rnd(8) == 0 ? Variant::Null() : Variant(static_cast<double>(rnd(8)) / 4)};
  };
  // What a row shows, so that rows equal in every column need no order.
  auto rowsOf = [](TnClientDataSet &ds) {
    std::string out;
    for (ds.First(); !ds.Eof(); ds.Next()) {
      for (int c = 0; c < ds.FieldCount(); ++c)
        out += (ds.Fields(c)->IsNull() ? std::string("~") : ds.Fields(c)->AsString()) + "|";
      out += "\n";
    }
    return out;
  };
  struct Case {
    const char *index;
    int inOrder;     // rows added already in index order before the random ones
    bool shortTexts; // no text longer than a value keeps in place
  };
  const Case cases[] = {{"NOME", 0, true},          {"NOME", 0, false},
                        {"NOME;CODIGO", 0, true},   {"CODIGO;NOME;VALOR;DATA", 0, true},
                        {"DATA;NOME", 0, false},    {"VALOR;NOME;CODIGO", 0, true},
                        {"CODIGO;DATA", 300, true}, {"NOME;VALOR", 300, true},
                        {"CODIGO;DATA", 100, true}, {"CODIGO;NOME;VALOR;DATA", 350, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.index) + " after " + std::to_string(c.inOrder) + " rows in order" +
                 (c.shortTexts ? ", short texts" : ""));
    std::vector<std::vector<Variant>> rows;
    for (int i = 0; i < 400; ++i)
      rows.push_back(randomRow(c.shortTexts));
    auto sorter = fixture::Table({});
    sorter->SetIndexFieldNames(c.index);
    std::vector<int> cols;
    for (std::string rest = c.index; !rest.empty();) {
      const size_t semi = rest.find(';');
      cols.push_back(sorter->FieldByName(rest.substr(0, semi))->Index());
      rest = semi == std::string::npos ? "" : rest.substr(semi + 1);
    }
    auto less = [&](const std::vector<Variant> &a, const std::vector<Variant> &b) {
      for (int k : cols) {
        const size_t i = static_cast<size_t>(k);
        if (const int r = detail::CompareValues(sorter->Fields(k)->Convert(a[i]), sorter->Fields(k)->Convert(b[i])))
          return r < 0;
      }
      return false;
    };
    std::stable_sort(rows.begin(), rows.begin() + c.inOrder, less);
    auto ds = fixture::Table(rows);
    ds->SetIndexFieldNames(c.index);
    std::stable_sort(rows.begin(), rows.end(), less);
    auto expected = fixture::Table(rows);
    EXPECT_EQ(rowsOf(*ds), rowsOf(*expected));
  }
}

// Rows replaced in one step leave what emptying the set and appending them
// one by one leaves: the index, the filter and the range stay and apply to
// the new rows, ties keep the order given, the cursor is on the first row.
TEST(IndexTest, RowsReplacedInOneStepKeepIndexFilterAndRange) {
  const std::vector<std::vector<Variant>> rows = {{8, "b", D(2024, 2, 1), 1.0},
                                                  {9, "a", D(2024, 2, 2), 2.0},
                                                  {10, "b", D(2024, 2, 3), 3.0},
                                                  {11, "c", D(2024, 2, 4), 4.0},
                                                  {12, "b", D(2024, 2, 5), 5.0}};
  auto settle = [](TnClientDataSet &ds) {
    ds.SetIndexFieldNames("NOME");
    ds.SetRange({"b"}, {"c"});
    ds.SetFilter("VALOR <> 3");
    ds.SetFiltered(true);
  };
  auto oneByOne = Sample(), inOneStep = Sample();
  settle(*oneByOne);
  settle(*inOneStep);
  oneByOne->EmptyDataSet();
  for (const auto &r : rows) {
    oneByOne->Append();
    for (size_t i = 0; i < r.size(); ++i)
      oneByOne->Fields(static_cast<int>(i))->SetValue(r[i]);
    oneByOne->Post();
  }
  detail::RecordBatch batch;
  for (auto r : rows)
    batch.Add(r);
  inOneStep->ReplaceRows(std::move(batch));
  EXPECT_EQ(inOneStep->FieldByName("CODIGO")->AsInteger(), 8) << "on the first row";
  EXPECT_EQ(Column(*inOneStep), "8,12,11");
  EXPECT_EQ(Column(*inOneStep), Column(*oneByOne));
  inOneStep->CancelRange();
  inOneStep->SetFiltered(false);
  EXPECT_EQ(Column(*inOneStep), "9,8,10,12,11");
  EXPECT_EQ(inOneStep->RecordCount(), 5);
}
