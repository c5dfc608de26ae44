#pragma once
// Where each run of rows with equal leading keys starts in an index-ordered
// row list, found by hashing, so that a range on one key value (SetRange with
// equal bounds, the usual lookup of detail rows) needs no search. The table
// is one flat array probed in place: a lookup touches a slot or two.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/Record.h"

namespace nrw::detail {

class KeyRuns {
public:
  static constexpr size_t kNone = SIZE_MAX;        // no row has the key
  static constexpr size_t kUnknown = SIZE_MAX - 1; // search for it instead

  // Forget the table (the keys or the filter of the list changed).
  void Clear();
  // The position in `rows` of the first row whose first `values.size()` keys
  // compare equal to `values`. `rows` must be the store's rows under the
  // view's filter in `keys` order, as of `store`'s current version. The table
  // is built once a list has had enough lookups to pay for it; until then,
  // and whenever the answer is not certain, the answer is kUnknown.
  size_t Find(const std::vector<Record *> &rows, const std::vector<int> &keys, const RecordStore &store,
              const std::vector<Variant> &values);
  // The store went from version `before` to its current one by an edit that
  // kept the row's keys (same types, equal values) and its place under the
  // filter: a table current at `before` stays current.
  void Follow(const RecordStore &store, uint64_t before);

  // What a value holds for hashing: values of one class compare equal only
  // when they hash alike; values of two classes may compare equal anyway.
  enum Class : uint8_t { kNull, kInt, kReal, kText, kMixed };
  static Class ClassOf(const Variant &v);
  static size_t Hash(const Variant &v);
  static size_t Combine(size_t h, size_t v) { return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2)); }

private:
  void Build(const std::vector<Record *> &rows, const std::vector<int> &keys, const RecordStore &store, size_t prefix);

  // Open addressing, linear probing; an empty slot has row kNone. Runs
  // whose keys hash alike each take a slot of their own.
  struct Slot {
    size_t hash = 0;
    size_t row = kNone;
  };
  std::vector<Slot> starts_; // a power of two long, at most half full
  int shift_ = 60;           // 64 - log2(starts_.size())
  size_t Home(size_t h) const { return static_cast<size_t>((uint64_t{h} * 0x9E3779B97F4A7C15ull) >> shift_); }
  std::vector<Class> classes_; // per leading key: what its cells hold
  uint64_t serial_ = 0, version_ = 0;
  size_t prefix_ = 0;
  bool built_ = false;
  int lookups_ = 0; // since the list last changed
};

} // namespace nrw::detail
