#include "data/KeyRuns.h"

#include <cmath>
#include <functional>
#include <string_view>

#include "data/Values.h"

namespace nrw::detail {

namespace {
// A table costs a pass over the list; small lists and lists searched only a
// few times are cheaper to search.
constexpr int kBuildAfter = 32;
constexpr size_t kMinRows = 64;
} // namespace

KeyRuns::Class KeyRuns::ClassOf(const Variant &v) {
  switch (v.type()) {
  case Variant::Type::Empty:
  case Variant::Type::Null:
    return kNull;
  case Variant::Type::Int:
    return kInt;
  case Variant::Type::Float:
  case Variant::Type::Date:
    return std::isnan(*v.realIf()) ? kMixed : kReal;
  case Variant::Type::String:
    return kText;
  default:
    return kMixed; // booleans compare as numbers with other types
  }
}

// Equal values of one class hash alike: that is all a lookup needs, as every
// candidate is compared before it is answered.
size_t KeyRuns::Hash(const Variant &v) {
  switch (ClassOf(v)) {
  case kInt:
    return std::hash<int64_t>{}(*v.intIf());
  case kReal: {
    const double d = *v.realIf();
    return std::hash<double>{}(d == 0 ? 0.0 : d);
  }
  case kText:
    return std::hash<std::string_view>{}(v.textView());
  default:
    return 0;
  }
}

void KeyRuns::Clear() {
  starts_.clear();
  classes_.clear();
  built_ = false;
  lookups_ = 0;
  serial_ = version_ = 0;
  prefix_ = 0;
}

void KeyRuns::Follow(const RecordStore &store, uint64_t before) {
  if (serial_ == store.serial && version_ == before)
    version_ = store.version;
}

void KeyRuns::Build(const std::vector<Record *> &rows, const std::vector<int> &keys, const RecordStore &store,
                    size_t prefix) {
  // The runs first, so that the table is sized by them rather than by the
  // rows: detail lists often hold a few rows per key, and a table's memory
  // is fresh at every build.
  std::vector<Slot> runs;
  classes_.assign(prefix, kNull);
  for (size_t i = 0; i < rows.size(); ++i) {
    const Record *r = rows[i];
    for (size_t k = 0; k < prefix; ++k) {
      const Class c = ClassOf(r->cells()[static_cast<size_t>(keys[k])]);
      if (c != kNull && classes_[k] != c)
        classes_[k] = classes_[k] == kNull ? c : kMixed;
    }
    if (i > 0 && SamePrefix(rows[i - 1], r, keys, prefix))
      continue;
    size_t h = 0;
    for (size_t k = 0; k < prefix; ++k)
      h = Combine(h, Hash(r->cells()[static_cast<size_t>(keys[k])]));
    runs.push_back(Slot{h, i});
  }
  // At most half full.
  size_t capacity = 16;
  shift_ = 60;
  while (capacity < runs.size() * 2) {
    capacity *= 2;
    --shift_;
  }
  starts_.assign(capacity, Slot{});
  const size_t mask = capacity - 1;
  for (const Slot &run : runs) {
    size_t at = Home(run.hash);
    while (starts_[at].row != kNone)
      at = (at + 1) & mask;
    starts_[at] = run;
  }
  serial_ = store.serial;
  version_ = store.version;
  prefix_ = prefix;
  built_ = true;
}

size_t KeyRuns::Find(const std::vector<Record *> &rows, const std::vector<int> &keys, const RecordStore &store,
                     const std::vector<Variant> &values) {
  const size_t prefix = values.size();
  if (prefix == 0 || prefix > keys.size())
    return kUnknown;
  if (serial_ != store.serial || version_ != store.version || prefix_ != prefix) {
    // Another list than the one counted or tabled.
    Clear();
    serial_ = store.serial;
    version_ = store.version;
    prefix_ = prefix;
  }
  if (!built_) {
    if (rows.size() < kMinRows || ++lookups_ < kBuildAfter)
      return kUnknown;
    Build(rows, keys, store, prefix);
  }
  size_t h = 0;
  for (const Variant &v : values)
    h = Combine(h, Hash(v));
  // Where equal means equal bytes or equal numbers of one kind, equality is
  // transitive: a run start equal to the key has no equal row before it, and
  // a key no run hashes to is in no row. A number and a text, or an integer
  // and a real, may compare equal without hashing alike.
  bool certain = true;
  for (size_t k = 0; k < prefix && certain; ++k) {
    const Class c = ClassOf(values[k]), col = classes_[k];
    certain = !(c == kMixed || col == kMixed || (c != kNull && col != kNull && c != col));
  }
  const size_t mask = starts_.size() - 1;
  for (size_t slot = Home(h); starts_[slot].row != kNone; slot = (slot + 1) & mask) {
    if (starts_[slot].hash != h)
      continue;
    const size_t at = starts_[slot].row;
    if (at < rows.size() && ComparePrefix(rows[at], keys, values) == 0 &&
        (certain || at == 0 || ComparePrefix(rows[at - 1], keys, values) < 0))
      return at;
  }
  return certain ? kNone : kUnknown;
}

} // namespace nrw::detail
