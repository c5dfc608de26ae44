#pragma once
// The rows of a store grouped by the values of a few fields, so that a filter
// whose text requires "field = literal" for those fields (the filter of an
// invoice's items by office, number and series) evaluates only the rows that
// hold those values instead of every row. Rows come in the store's order, so
// the filtered view is the one a scan of every row gives.
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "data/KeyRuns.h"
#include "data/Record.h"

namespace nrw::detail {

class EqualityIndex {
public:
  // The rows that may hold `values` in `fields` (a superset of those that do,
  // in store order), or nullptr when the caller must look at every row: the
  // table is built once the same fields have been asked for twice, and is
  // not used where equal values of two kinds (an integer and a real, a
  // number and a text) could compare equal.
  const std::vector<Record *> *Candidates(const RecordStore &store, const std::vector<int> &fields,
                                          const std::vector<Variant> &values);
  // Whether an edit from cells `a` to `b` keeps the cells of the indexed fields.
  bool Keeps(std::span<const Variant> a, std::span<const Variant> b) const;
  // The store went from version `before` to its current one by one edit;
  // `kept` is what Keeps answered for it.
  void Follow(const RecordStore &store, uint64_t before, bool kept);
  void Clear();

private:
  void Build(const RecordStore &store);
  size_t HashOf(std::span<const Variant> cells) const;

  std::vector<int> fields_;
  std::vector<KeyRuns::Class> classes_; // per field: what its non-null cells hold
  std::unordered_map<size_t, std::vector<Record *>> buckets_;
  std::vector<Record *> none_;
  uint64_t serial_ = 0, version_ = 0;
  bool built_ = false;
  int asked_ = 0; // since the fields or the rows changed
};

} // namespace nrw::detail
