// Cursor movement, counting and editing.
#include <gtest/gtest.h>

#include "DataSetFixture.h"

using namespace nrw;
using fixture::Column;

// Eof turns true only after a Next past the last row, and the cursor stays on row 3; a fresh open
// starts with Bof true on row 1.
TEST(NavigationTest, WalkForwardAndBack) {
  auto ds = fixture::Table({{1}, {2}, {3}});
  EXPECT_TRUE(ds->Bof());
  EXPECT_FALSE(ds->Eof());
  EXPECT_EQ(ds->RecNo(), 1);
  ds->Next();
  ds->Next();
  EXPECT_EQ(ds->RecNo(), 3);
  EXPECT_FALSE(ds->Eof());
  ds->Next();
  EXPECT_TRUE(ds->Eof());
  EXPECT_EQ(ds->FieldByName("CODIGO")->AsInteger(), 3); // stays on the last row
  ds->Prior();
  EXPECT_FALSE(ds->Eof());
  EXPECT_EQ(ds->FieldByName("CODIGO")->AsInteger(), 2);
  ds->Last();
  EXPECT_TRUE(ds->Eof());
  // Bof turns true only when Prior is tried on the first row, so row 1 is read before the loop
  // stops, giving "321".
  std::string back;
  for (; !ds->Bof(); ds->Prior())
    back += ds->FieldByName("CODIGO")->AsString();
  EXPECT_EQ(back, "321");
  EXPECT_EQ(ds->RecordCount(), 3);
}

// An empty table is both Bof and Eof, with RecNo 0 and null fields. Next on it does not throw, but
// Delete does. After Close, navigation throws until Open, and a default-constructed data set
// throws on both Open and CreateDataSet.
TEST(NavigationTest, EmptyAndClosedDataSets) {
  auto ds = fixture::Table({});
  EXPECT_TRUE(ds->IsEmpty());
  EXPECT_TRUE(ds->Eof());
  EXPECT_TRUE(ds->Bof());
  EXPECT_EQ(ds->RecNo(), 0);
  EXPECT_EQ(ds->RecordCount(), 0);
  EXPECT_TRUE(ds->FieldByName("CODIGO")->IsNull());
  ds->Next();
  EXPECT_THROW(ds->Delete(), EDatabaseError);
  ds->Close();
  EXPECT_FALSE(ds->Active());
  EXPECT_THROW(ds->First(), EDatabaseError);
  ds->Open();
  EXPECT_TRUE(ds->Active());
  TnClientDataSet none;
  EXPECT_THROW(none.Open(), EDatabaseError);
  EXPECT_THROW(none.CreateDataSet(), EDatabaseError);
}

TEST(NavigationTest, EditInsertDeleteCancel) {
  auto ds = fixture::Table({{1, "a"}, {2, "b"}, {3, "c"}});
  ds->Next();
  ds->Edit();
  ds->FieldByName("NOME")->SetAsString("B");
  EXPECT_EQ(ds->State(), TDataSetState::dsEdit);
  ds->Cancel();
  EXPECT_EQ(ds->FieldByName("NOME")->AsString(), "b");
  // Row 2 is current here, so the inserted code 9 lands between 1 and 2.
  ds->Insert(); // before the current row
  ds->FieldByName("CODIGO")->SetAsInteger(9);
  ds->Post();
  EXPECT_EQ(Column(*ds), "1,9,2,3");
  ds->First();
  ds->Edit();
  ds->FieldByName("NOME")->SetAsString("A");
  ds->Next(); // moving posts the pending edit
  ds->First();
  EXPECT_EQ(ds->FieldByName("NOME")->AsString(), "A");
  ds->Last();
  ds->Delete(); // the last row: the cursor ends on the new last row, at the end
  EXPECT_TRUE(ds->Eof());
  EXPECT_EQ(ds->FieldByName("CODIGO")->AsInteger(), 2);
  ds->First();
  // Deleting the first row makes the row after it, code 9, current.
  ds->Delete();
  EXPECT_EQ(ds->FieldByName("CODIGO")->AsInteger(), 9);
  EXPECT_EQ(Column(*ds), "9,2");
  // Deleting while walking visits every row once.
  auto walk = fixture::Table({{1}, {2}, {3}, {4}});
  // Next runs only when a row is kept, because Delete already moves onto the following row;
  // calling Next after Delete as well would skip row 3.
  for (walk->First(); !walk->Eof();)
    if (walk->FieldByName("CODIGO")->AsInteger() % 2 == 0)
      walk->Delete();
    else
      walk->Next();
  EXPECT_EQ(Column(*walk), "1,3");
  // Edit on an empty data set inserts.
  auto empty = fixture::Table({});
  empty->Edit();
  empty->FieldByName("CODIGO")->SetAsInteger(5);
  empty->Post();
  EXPECT_EQ(Column(*empty), "5");
}

// EmptyDataSet drops the rows but keeps the CODIGO index, so 3, 1, 2 appended afterwards read back
// sorted, and CancelUpdates leaves that order as it is.
TEST(NavigationTest, EmptyDataSetKeepsTheIndexAndCancelUpdatesIsHarmless) {
  auto ds = fixture::Table({{2}, {1}});
  ds->SetIndexFieldNames("CODIGO");
  ds->EmptyDataSet();
  EXPECT_TRUE(ds->IsEmpty());
  EXPECT_EQ(ds->IndexFieldNames(), "CODIGO");
  for (int v : {3, 1, 2}) {
    ds->Append();
    ds->FieldByName("CODIGO")->SetAsInteger(v);
    ds->Post();
  }
  ds->CancelUpdates();
  EXPECT_EQ(Column(*ds), "1,2,3");
}

TEST(NavigationTest, BookmarksAndSavePoints) {
  auto ds = fixture::Table({{1}, {2}, {3}, {4}});
  ds->Next();
  TBookmark b = ds->GetBookmark();
  ds->Last();
  ds->GotoBookmark(b);
  EXPECT_EQ(ds->FieldByName("CODIGO")->AsInteger(), 2);
  ds->FreeBookmark(b);
  // FreeBookmark invalidates the bookmark object itself, not only its use on this data set.
  EXPECT_FALSE(b.Valid());
  // A bookmark on a row that is then deleted is reported invalid, and going to it throws.
  TBookmark gone = ds->GetBookmark();
  ds->Delete();
  EXPECT_FALSE(ds->BookmarkValid(gone));
  EXPECT_THROW(ds->GotoBookmark(gone), EDatabaseError);

  ds->First();
  ds->SetSavePoint();
  ds->SetFilter("CODIGO > 3");
  ds->SetFiltered(true);
  ds->Last();
  // The restore undoes the filter set after SetSavePoint and returns to row 1; the count is 3
  // because row 2 was deleted before the save point.
  ds->RestoreSavePoint();
  EXPECT_FALSE(ds->Filtered());
  EXPECT_EQ(ds->RecordCount(), 3);
  EXPECT_EQ(ds->FieldByName("CODIGO")->AsInteger(), 1);
}

TEST(NavigationTest, RestoreSavePointAfterAnInterruptedWalk) {
  auto ds = fixture::Table({{1}, {2}, {3}});
  ds->SetIndexFieldNames("CODIGO");
  ds->SetSavePoint();
  ds->SetRange({2}, {3});
  ds->Last();
  ds->Edit(); // a walk that fails half-way through an edit
  ds->FieldByName("CODIGO")->SetAsInteger(30);
  // Restoring drops the pending edit and the range together: the state is browse, RecNo is 1 and
  // all three rows show, with code 3 unchanged.
  ds->RestoreSavePoint();
  EXPECT_EQ(ds->State(), TDataSetState::dsBrowse);
  EXPECT_EQ(ds->RecNo(), 1);
  EXPECT_EQ(ds->RecordCount(), 3);
  EXPECT_EQ(Column(*ds), "1,2,3");
}

// Bookmarks taken before edits still reach their rows, whether an edit left
// its row in place or moved it in the index.
TEST(NavigationTest, BookmarksFollowEditedRows) {
  auto ds = fixture::Table({{3, "c"}, {1, "a"}, {2, "b"}, {4, "d"}});
  ds->SetIndexFieldNames("CODIGO");
  std::vector<TBookmark> marks;
  for (ds->First(); !ds->Eof(); ds->Next())
    marks.push_back(ds->GetBookmark()); // codes 1,2,3,4
  // marks[2] holds code 3; editing only NOME leaves its place in the CODIGO order.
  ds->GotoBookmark(marks[2]);
  ds->Edit();
  ds->FieldByName("NOME")->SetAsString("x"); // stays in place
  ds->Post();
  // marks[0] holds code 1; changing it to 9 moves the row to the end of the order.
  ds->GotoBookmark(marks[0]);
  ds->Edit();
  ds->FieldByName("CODIGO")->SetAsInteger(9); // moves to the end
  ds->Post();
  const char *expected[] = {"9", "2", "3", "4"};
  for (size_t i = 0; i < marks.size(); ++i) {
    ds->GotoBookmark(marks[i]);
    EXPECT_EQ(ds->FieldByName("CODIGO")->AsString(), expected[i]);
  }
  // The loop's last bookmark reached code 4, which is third in the new order 2,3,4,9.
  EXPECT_EQ(ds->RecNo(), 3);
  EXPECT_EQ(fixture::Column(*ds), "2,3,4,9");
  EXPECT_EQ(fixture::Column(*ds, "NOME"), "b,x,d,a");
  // marks[1] holds code 2, now first; after it is deleted, code 4 moves up to RecNo 2.
  ds->GotoBookmark(marks[1]);
  ds->Delete();
  EXPECT_FALSE(ds->BookmarkValid(marks[1]));
  ds->GotoBookmark(marks[3]);
  EXPECT_EQ(ds->RecNo(), 2);
}
