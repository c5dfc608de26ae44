#pragma once
// The rows of an in-memory data set, shared by its cloned cursors.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string_view>
#include <vector>

#include "data/Values.h"
#include "rtl/Variant.h"

namespace nrw::detail {

// Blocks that rows are carved from, freed all together: a table's rows
// live and die with it, so a row costs no allocation of its own. A deleted
// row's room is given back when the table is emptied or freed.
class RowArena {
public:
  RowArena() = default;
  RowArena(RowArena &&) = default;
  RowArena &operator=(RowArena &&) = default;

  void *Allocate(size_t bytes) {
    bytes = (bytes + kAlign - 1) & ~(kAlign - 1);
    if (bytes > left_) {
      // Small tables stay small; large ones get few, large blocks.
      next_block_ = std::max(bytes, next_block_ >= kSmallBlocks ? kLargeBlock : next_block_ * 2);
      blocks_.push_back(next_block_ == kLargeBlock ? Large() : Plain(next_block_));
      next_ = blocks_.back().get();
      left_ = next_block_;
    }
    void *p = next_;
    next_ += bytes;
    left_ -= bytes;
    return p;
  }
  // Takes `other`'s blocks; new rows still go to this arena's own.
  void Take(RowArena &&other) {
    for (auto &b : other.blocks_)
      blocks_.push_back(std::move(b));
    other = RowArena();
  }
  void Clear() { *this = RowArena(); }

  // The size of a large table's blocks after its first few, and their
  // alignment: that of a large page.
  static constexpr size_t kLargeBlock = size_t{2} << 20;

private:
  // A table's rows are written once each, row after row. A first write to
  // a small page of memory costs a fault, many times the write (most of all
  // in a virtual machine); a large table's blocks are large pages where the
  // system has them, a fault for each.
  struct Free {
    bool mapped = false; // a large block: kept for another table, or given back whole
    void operator()(std::byte *data) const;
  };
  using Block = std::unique_ptr<std::byte[], Free>;
  static Block Plain(size_t bytes) { return Block(new std::byte[bytes]); }
  static Block Large();

  // Rows need no more than their numbers' alignment. Blocks double up to
  // kSmallBlocks, then are large.
  static constexpr size_t kAlign = alignof(int64_t), kSmallBlocks = size_t{32} << 10;
  std::vector<Block> blocks_;
  std::byte *next_ = nullptr;
  size_t left_ = 0;
  size_t next_block_ = 128;
};

// A row: its cells follow it in the same block of an arena.
struct Record {
  int64_t id = 0;  // identity for bookmarks
  int64_t ord = 0; // insertion order
  size_t count = 0;

  std::span<Variant> cells() { return {reinterpret_cast<Variant *>(this + 1), count}; }
  std::span<const Variant> cells() const { return {reinterpret_cast<const Variant *>(this + 1), count}; }

  // A new row in `arena` holding `values`, moved out of them.
  static Record *Make(RowArena &arena, std::span<Variant> values) {
    void *raw = arena.Allocate(sizeof(Record) + values.size() * sizeof(Variant));
    auto *r = new (raw) Record;
    Variant *cell = reinterpret_cast<Variant *>(r + 1);
    for (Variant &v : values)
      new (cell++) Variant(std::move(v));
    r->count = values.size();
    return r;
  }
  // Ends a row; its room stays with the arena.
  struct Free {
    void operator()(Record *r) const {
      for (Variant &v : r->cells())
        v.~Variant();
      r->~Record();
    }
  };
};
static_assert(sizeof(Record) % alignof(Variant) == 0 && alignof(Record) <= alignof(int64_t) &&
              alignof(Variant) <= alignof(int64_t));
using RecordPtr = std::unique_ptr<Record, Record::Free>;

// Rows made before they join a store: a query's result, read row by row
// into one reused buffer. The rows go before the arena they live in.
struct RecordBatch {
  RowArena arena;
  std::vector<RecordPtr> rows;
  void Add(std::span<Variant> cells) {
    Emplace(cells.size(), [&cells](size_t i) { return std::move(cells[i]); });
  }
  // A row of `count` cells, cell i made in place by make(i).
  template <class Make> void Emplace(size_t count, Make make) {
    auto *r = new (arena.Allocate(sizeof(Record) + count * sizeof(Variant))) Record;
    rows.emplace_back(r); // owns the cells made so far, should one throw
    Variant *cell = reinterpret_cast<Variant *>(r + 1);
    for (; r->count < count; ++r->count)
      new (cell + r->count) Variant(make(r->count));
  }
};

// How a row's leading keys (`keys`: cell positions) compare with `values`,
// over as many keys as both have.
inline int ComparePrefix(const Record *r, const std::vector<int> &keys, const std::vector<Variant> &values) {
  const size_t n = std::min(values.size(), keys.size());
  for (size_t i = 0; i < n; ++i)
    if (const int c = CompareValues(r->cells()[static_cast<size_t>(keys[i])], values[i]))
      return c;
  return 0;
}

// Whether two rows hold equal values in their first `prefix` keys.
inline bool SamePrefix(const Record *a, const Record *b, const std::vector<int> &keys, size_t prefix) {
  for (size_t i = 0; i < prefix; ++i) {
    const size_t k = static_cast<size_t>(keys[i]);
    if (CompareValues(a->cells()[k], b->cells()[k]) != 0)
      return false;
  }
  return true;
}

// Every change bumps `version`, so the other cursors rebuild their views
// before the next read. `serial` tells stores apart, as versions of two
// stores may meet.
struct RecordStore {
  RowArena arena;                 // declared first: it outlives the rows
  std::vector<RecordPtr> records; // in insertion order
  uint64_t version = 1;
  const uint64_t serial = NextSerial();
  int64_t nextId = 1;
  int64_t nextOrd = 1;

  // A long text equal to the one in the same column of the row added last is
  // shared with it: rows added in a run often repeat one (a client's name on
  // each of its lines).
  Record *Add(std::span<Variant> cells) {
    if (!records.empty() && records.back()->count == cells.size()) {
      const std::span<const Variant> prev = records.back()->cells();
      for (size_t i = 0; i < cells.size(); ++i) {
        const std::string_view text = cells[i].textView();
        if (text.size() > Variant::kInlineText && prev[i].textView() == text)
          cells[i] = prev[i];
      }
    }
    return Adopt(RecordPtr(Record::Make(arena, cells)));
  }
  Record *Adopt(RecordPtr r) {
    r->id = nextId++;
    r->ord = nextOrd++;
    records.push_back(std::move(r));
    return records.back().get();
  }
  // Every row of the batch, with the room they use.
  void Adopt(RecordBatch &&batch) {
    records.reserve(records.size() + batch.rows.size());
    for (auto &r : batch.rows)
      Adopt(std::move(r));
    batch.rows.clear();
    arena.Take(std::move(batch.arena));
  }
  // Every row gone, and their room with them.
  void Clear() {
    records.clear();
    arena.Clear();
  }
  size_t IndexOf(const Record *r) const {
    for (size_t i = 0; i < records.size(); ++i)
      if (records[i].get() == r)
        return i;
    return records.size();
  }

private:
  static uint64_t NextSerial() {
    static std::atomic<uint64_t> next{1};
    return next++;
  }
};

} // namespace nrw::detail
