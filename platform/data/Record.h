#pragma once
// The rows of an in-memory data set, shared by its cloned cursors.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <vector>

#include "data/Values.h"
#include "rtl/Variant.h"

namespace nrw::detail {

// A row's cells follow it in the same allocation: one block per row.
struct Record {
  int64_t id = 0;  // identity for bookmarks
  int64_t ord = 0; // insertion order
  size_t count = 0;

  std::span<Variant> cells() { return {reinterpret_cast<Variant *>(this + 1), count}; }
  std::span<const Variant> cells() const { return {reinterpret_cast<const Variant *>(this + 1), count}; }

  // A new row holding `values`, moved out of them.
  static Record *Make(std::span<Variant> values) {
    void *raw = ::operator new(sizeof(Record) + values.size() * sizeof(Variant));
    auto *r = new (raw) Record;
    Variant *cell = reinterpret_cast<Variant *>(r + 1);
    for (Variant &v : values)
      new (cell++) Variant(std::move(v));
    r->count = values.size();
    return r;
  }
  struct Free {
    void operator()(Record *r) const {
      for (Variant &v : r->cells())
        v.~Variant();
      r->~Record();
      ::operator delete(r);
    }
  };
};
static_assert(sizeof(Record) % alignof(Variant) == 0);
using RecordPtr = std::unique_ptr<Record, Record::Free>;

// Rows made before they join a store: a query's result, read row by row
// into one reused buffer.
struct RecordBatch {
  std::vector<RecordPtr> rows;
  void Add(std::span<Variant> cells) { rows.emplace_back(Record::Make(cells)); }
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

// Every change bumps `version`, so the other cursors rebuild their views
// before the next read. `serial` tells stores apart, as versions of two
// stores may meet.
struct RecordStore {
  std::vector<RecordPtr> records; // in insertion order
  uint64_t version = 1;
  const uint64_t serial = NextSerial();
  int64_t nextId = 1;
  int64_t nextOrd = 1;

  // The buffer of `cells` is freed once the row is made.
  Record *Add(std::vector<Variant> cells) { return Adopt(RecordPtr(Record::Make(cells))); }
  Record *Adopt(RecordPtr r) {
    r->id = nextId++;
    r->ord = nextOrd++;
    records.push_back(std::move(r));
    return records.back().get();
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
