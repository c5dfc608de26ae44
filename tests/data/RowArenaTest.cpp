// Rows carved from an arena: every row keeps its own cells, whatever its
// size, while more rows are made and blocks change hands.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/Record.h"

using namespace nrw;
using namespace nrw::detail;

namespace {

std::vector<Variant> CellsFor(size_t row, size_t count) {
  std::vector<Variant> cells;
  for (size_t c = 0; c < count; ++c)
    cells.push_back(c % 2 ? Variant(std::string(20 + row % 7, static_cast<char>('a' + c % 26)))
                          : Variant(static_cast<int64_t>(row * 1000 + c)));
  return cells;
}

TEST(RowArena, RowsOfEverySizeKeepTheirCellsAcrossBlocksAndBatches) {
  // Empty rows, small rows, and rows larger than any block.
  const size_t sizes[] = {0, 1, 3, 8, 0, 200, 5, 2};
  const size_t huge = 70000; // one row per batch larger than any block
  RecordStore store;
  std::vector<Record *> made;
  for (int round = 0; round < 3; ++round) {
    RecordBatch batch;
    for (size_t i = 0; i < 400; ++i) {
      std::vector<Variant> cells =
          CellsFor(made.size() + batch.rows.size(), i == 100 ? huge : sizes[i % std::size(sizes)]);
      batch.Add(cells);
    }
    for (auto &r : batch.rows) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(r.get()) % alignof(Record), 0u);
      made.push_back(store.Adopt(std::move(r)));
    }
    store.arena.Take(std::move(batch.arena)); // the batch ends here
    for (size_t i = 0; i < 50; ++i) {         // rows added one by one as well
      std::vector<Variant> cells = CellsFor(made.size(), sizes[i % std::size(sizes)]);
      made.push_back(store.Add(cells));
    }
  }
  for (size_t row = 0; row < made.size(); ++row) {
    const std::vector<Variant> expected = CellsFor(row, made[row]->count);
    ASSERT_EQ(made[row]->count, expected.size());
    for (size_t c = 0; c < expected.size(); ++c)
      ASSERT_EQ(made[row]->cells()[c], expected[c]) << "row " << row << " cell " << c;
  }
  store.Clear();
  EXPECT_TRUE(store.records.empty());
  std::vector<Variant> cells = CellsFor(0, 4);
  EXPECT_EQ(store.Add(cells)->cells()[1], CellsFor(0, 4)[1]); // usable after a clear
}

// Rows whose cells are made in place: each keeps what was made, also the row
// whose making failed half way (its cells are freed with the batch).
TEST(RowArena, RowsMadeInPlaceKeepTheirCellsAndAFailedRowItsFirstCells) {
  RecordBatch batch;
  for (size_t row = 0; row < 300; ++row) {
    const std::vector<Variant> cells = CellsFor(row, row % 9);
    batch.Emplace(cells.size(), [&](size_t c) { return cells[c]; });
  }
  const std::vector<Variant> failing = CellsFor(300, 6);
  EXPECT_THROW(batch.Emplace(failing.size(),
                             [&](size_t c) {
                               if (c == 3)
                                 throw std::runtime_error("no value");
                               return failing[c];
                             }),
               std::runtime_error);
  ASSERT_EQ(batch.rows.size(), 301u);
  for (size_t row = 0; row < batch.rows.size(); ++row) {
    const std::vector<Variant> expected = CellsFor(row, row < 300 ? row % 9 : 3);
    ASSERT_EQ(batch.rows[row]->count, expected.size()) << "row " << row;
    for (size_t c = 0; c < expected.size(); ++c)
      ASSERT_EQ(batch.rows[row]->cells()[c], expected[c]) << "row " << row << " cell " << c;
  }
}

// A table past its small blocks: rows in large blocks, one row larger than
// a large block between them, and blocks moved from a batch to the store.
TEST(RowArena, ALargeTableKeepsEveryRowAcrossLargeBlocks) {
  const size_t giant = RowArena::kLargeBlock / sizeof(Variant) + 10;
  RecordStore store;
  std::vector<Record *> made;
  RecordBatch batch;
  size_t bytes = 0;
  for (size_t row = 0; bytes < 3 * RowArena::kLargeBlock; ++row) {
    const size_t count = row == 5000 ? giant : 1 + row % 12;
    std::vector<Variant> cells = CellsFor(row, count);
    batch.Add(cells);
    bytes += sizeof(Record) + count * sizeof(Variant);
  }
  for (auto &r : batch.rows)
    made.push_back(store.Adopt(std::move(r)));
  store.arena.Take(std::move(batch.arena));
  for (size_t i = 0; i < 20000; ++i) { // the store's own rows, after the batch's
    std::vector<Variant> cells = CellsFor(made.size(), 1 + i % 5);
    made.push_back(store.Add(cells));
  }
  for (size_t row = 0; row < made.size(); ++row) {
    ASSERT_EQ(reinterpret_cast<uintptr_t>(made[row]) % alignof(Record), 0u);
    const std::vector<Variant> expected = CellsFor(row, made[row]->count);
    for (size_t c = 0; c < expected.size(); ++c)
      ASSERT_EQ(made[row]->cells()[c], expected[c]) << "row " << row << " cell " << c;
  }
  EXPECT_EQ(made[5000]->count, giant);
  store.Clear();
  std::vector<Variant> cells = CellsFor(0, 3);
  EXPECT_EQ(store.Add(cells)->cells()[2], CellsFor(0, 3)[2]);
}

// Large blocks of freed tables serve the tables made after them: three
// tables filled row by row together, with more large blocks between them
// than are kept, each keep their own rows; one is emptied while the others
// live, then all are freed, and the next round's tables take their blocks.
TEST(RowArena, TablesMadeFromBlocksOfFreedOnesKeepTheirOwnRows) {
  constexpr int64_t kTables = 3, kRows = 40000;
  auto cellsFor = [](int64_t round, int64_t table, int64_t row) {
    return std::vector<Variant>{Variant(round), Variant(table), Variant(row), Variant(row * 7 + table)};
  };
  for (int64_t round = 0; round < 3; ++round) {
    RecordStore stores[kTables];
    std::vector<Record *> made[kTables];
    for (int64_t row = 0; row < kRows; ++row)
      for (int64_t t = 0; t < kTables; ++t) {
        std::vector<Variant> cells = cellsFor(round, t, row);
        made[t].push_back(stores[t].Add(cells));
      }
    for (int64_t t = 0; t < kTables; ++t)
      for (int64_t row = 0; row < kRows; ++row) {
        const Record &r = *made[t][static_cast<size_t>(row)];
        ASSERT_EQ(r.count, 4u);
        const std::vector<Variant> expected = cellsFor(round, t, row);
        for (size_t c = 0; c < expected.size(); ++c)
          ASSERT_EQ(r.cells()[c], expected[c]) << "round " << round << " table " << t << " row " << row;
      }
    stores[round % kTables].Clear();
  }
}

} // namespace
