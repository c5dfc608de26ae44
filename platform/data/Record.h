#pragma once
// The rows of an in-memory data set, shared by its cloned cursors.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "data/Values.h"
#include "rtl/Variant.h"

namespace nrw::detail {

struct Record {
  std::vector<Variant> cells;
  int64_t id = 0;  // identity for bookmarks
  int64_t ord = 0; // insertion order
};

// How a row's leading keys (`keys`: cell positions) compare with `values`,
// over as many keys as both have.
inline int ComparePrefix(const Record *r, const std::vector<int> &keys, const std::vector<Variant> &values) {
  const size_t n = std::min(values.size(), keys.size());
  for (size_t i = 0; i < n; ++i)
    if (const int c = CompareValues(r->cells[static_cast<size_t>(keys[i])], values[i]))
      return c;
  return 0;
}

// Every change bumps `version`, so the other cursors rebuild their views
// before the next read. `serial` tells stores apart, as versions of two
// stores may meet.
struct RecordStore {
  std::vector<std::unique_ptr<Record>> records; // in insertion order
  uint64_t version = 1;
  const uint64_t serial = NextSerial();
  int64_t nextId = 1;
  int64_t nextOrd = 1;

  Record *Add(std::vector<Variant> &&cells) {
    auto r = std::make_unique<Record>();
    r->cells = std::move(cells);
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
