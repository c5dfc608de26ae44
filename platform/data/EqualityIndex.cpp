/*
 * Maps the hashed values of chosen fields to the records holding them, so an equality lookup can
 * skip a full scan. Candidates resets its state when the fields or the store's serial or version
 * change, and builds the table only on the second ask. It returns nullptr, meaning "scan", when
 * value classes mix. A bucket may hold rows that only share the hash, so callers still compare
 * each one. Follow keeps the table across an edit that Keeps reports as leaving the keyed fields
 * unchanged.
 */
#include "data/EqualityIndex.h"

#include "data/Values.h"

namespace nrw::detail {

namespace {
constexpr size_t kMinRows = 64; // a scan of fewer rows costs less than a table
} // namespace

void EqualityIndex::Clear() {
  buckets_.clear();
  classes_.clear();
  fields_.clear();
  built_ = false;
  asked_ = 0;
  serial_ = version_ = 0;
}

size_t EqualityIndex::HashOf(std::span<const Variant> cells) const {
  size_t h = 0;
  for (int f : fields_)
    h = KeyRuns::Combine(h, KeyRuns::Hash(cells[static_cast<size_t>(f)]));
  return h;
}

void EqualityIndex::Build(const RecordStore &store) {
  buckets_.clear();
  classes_.assign(fields_.size(), KeyRuns::kNull);
  for (const auto &r : store.records) {
    const std::span<const Variant> cells = r->cells();
    bool hasNull = false;
    for (size_t k = 0; k < fields_.size(); ++k) {
      const KeyRuns::Class c = KeyRuns::ClassOf(cells[static_cast<size_t>(fields_[k])]);
      hasNull = hasNull || c == KeyRuns::kNull;
      if (c != KeyRuns::kNull && classes_[k] != c)
        classes_[k] = classes_[k] == KeyRuns::kNull ? c : KeyRuns::kMixed;
    }
    if (!hasNull) // a Null never compares equal: such a row never passes
      buckets_[HashOf(cells)].push_back(r.get());
  }
  built_ = true;
}

const std::vector<Record *> *EqualityIndex::Candidates(const RecordStore &store, const std::vector<int> &fields,
                                                       const std::vector<Variant> &values) {
  if (fields.empty() || store.records.size() < kMinRows)
    return nullptr;
  if (fields != fields_ || serial_ != store.serial || version_ != store.version) {
    Clear();
    fields_ = fields;
    serial_ = store.serial;
    version_ = store.version;
  }
  if (!built_) {
    // The first ask after a reset returns nullptr without building, so a single lookup does not
    // pay for the table.
    if (++asked_ < 2)
      return nullptr;
    Build(store);
  }
  for (size_t k = 0; k < values.size(); ++k) {
    const KeyRuns::Class c = KeyRuns::ClassOf(values[k]);
    if (c == KeyRuns::kMixed || classes_[k] == KeyRuns::kMixed || (classes_[k] != KeyRuns::kNull && c != classes_[k]))
      return nullptr;
  }
  size_t h = 0;
  for (const Variant &v : values)
    h = KeyRuns::Combine(h, KeyRuns::Hash(v));
  auto it = buckets_.find(h);
  // An empty list rather than nullptr tells the caller that no row matches, so no scan is needed.
  return it == buckets_.end() ? &none_ : &it->second;
}

bool EqualityIndex::Keeps(std::span<const Variant> a, std::span<const Variant> b) const {
  for (int f : fields_) {
    const Variant &x = a[static_cast<size_t>(f)], &y = b[static_cast<size_t>(f)];
    if (x.type() != y.type() || CompareValues(x, y) != 0)
      return false;
  }
  return true;
}

void EqualityIndex::Follow(const RecordStore &store, uint64_t before, bool kept) {
  // Only an edit on the same store whose starting version matches the table's version can be
  // followed.
  if (serial_ != store.serial || version_ != before)
    return;
  if (kept)
    version_ = store.version;
  else
    Clear();
}

} // namespace nrw::detail
