#include "data/ClientDataSet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "data/EqualityIndex.h"
#include "data/FilterExpression.h"
#include "data/KeyRuns.h"
#include "data/Record.h"
#include "data/Values.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"

namespace nrw {

using detail::Record;

struct TnClientDataSet::View {
  std::vector<Record *> rows; // visible rows in index order
  uint64_t version = 0;       // store version `rows` was built from
  int pos = 0;
  bool eof = true, bof = true;

  std::vector<int> keys; // field positions of the index
  bool ranged = false;
  // While ranged: every row under the filter in index order, so that moving
  // the range needs no new sort. Current while `baseValid` and `baseVersion`
  // is the store's version; unranged, `rows` holds these rows instead.
  std::vector<Record *> base;
  size_t rangeHint = 0; // where in `base` the last range began
  detail::KeyRuns runs; // equal-key ranges of `base` by hashing
  uint64_t baseVersion = 0;
  bool baseValid = false;
  // Row id -> position in `rows`, for bookmarks; built on demand and dropped
  // whenever rows move.
  std::unordered_map<int64_t, int> idPos;
  bool idPosValid = false;
  int FindId(int64_t id) {
    if (!idPosValid) {
      idPos.clear();
      idPos.reserve(rows.size());
      for (size_t i = 0; i < rows.size(); ++i)
        idPos.emplace(rows[i]->id, static_cast<int>(i));
      idPosValid = true;
    }
    auto it = idPos.find(id);
    return it == idPos.end() ? -1 : it->second;
  }
  // Where a bookmarked row stands now; -1 when it is not in view.
  int Locate(const TBookmark &b) {
    if (!b.Valid())
      return -1;
    if (b.at >= 0 && static_cast<size_t>(b.at) < rows.size() && rows[static_cast<size_t>(b.at)]->id == b.id)
      return b.at;
    return FindId(b.id);
  }
  std::vector<Variant> low, high;
  std::vector<Variant> spare;               // the range's keys converted before they replace `low`
  std::unique_ptr<FilterExpression> filter; // set while filtered
  // The filter's "field = literal" terms, and the rows grouped by those
  // fields: a filter on an invoice's key looks at that invoice's rows only.
  std::vector<int> eqFields;
  std::vector<Variant> eqValues;
  detail::EqualityIndex equal;

  std::vector<Variant> buffer; // row being edited or inserted
  Record *editing = nullptr;
  Record *insertBefore = nullptr;
  uint64_t editVersion = 0;

  struct SavePoint {
    bool set = false;
    int64_t id = 0;
    std::string indexText, filterText;
    bool filtered = false, ranged = false;
    std::vector<Variant> low, high;
  } save;

  Record *Current() const { return rows.empty() ? nullptr : rows[static_cast<size_t>(pos)]; }

  // Puts rows in this index's order.
  void SortRows(std::vector<Record *> &rows) const;
  // Puts rows whose first `sorted` are in order already in this index's
  // order: rows added to a list in order, then a few more, sort only the
  // few and merge.
  void SortTail(std::vector<Record *> &rows, size_t sorted) const {
    if (sorted >= rows.size())
      return;
    if (sorted < rows.size() / 2) {
      SortRows(rows);
      return;
    }
    std::vector<Record *> tail(rows.begin() + static_cast<std::ptrdiff_t>(sorted), rows.end());
    SortRows(tail);
    std::copy(tail.begin(), tail.end(), rows.begin() + static_cast<std::ptrdiff_t>(sorted));
    std::inplace_merge(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(sorted), rows.end(),
                       [this](const Record *a, const Record *b) { return Less(a, b); });
  }
  // Key order, ties by insertion order (a stable index).
  bool Less(const Record *a, const Record *b) const {
    for (int k : keys) {
      const int c = detail::CompareValues(a->cells()[static_cast<size_t>(k)], b->cells()[static_cast<size_t>(k)]);
      if (c != 0)
        return c < 0;
    }
    return a->ord < b->ord;
  }

  int ComparePrefix(const Record *r, const std::vector<Variant> &values) const {
    return detail::ComparePrefix(r, keys, values);
  }

  bool InRange(const Record *r) const { return !ranged || (ComparePrefix(r, low) >= 0 && ComparePrefix(r, high) <= 0); }
  bool Visible(const Record *r) const { return (!filter || filter->Matches(r->cells())) && InRange(r); }
  bool Passes(std::span<const Variant> cells) const { return !filter || filter->Matches(cells); }
  // An edit from `a` to `b` leaves the row's keys (types and values) and its
  // place under the filter as they were.
  bool KeepsPlace(std::span<const Variant> a, std::span<const Variant> b) const {
    for (int k : keys) {
      const size_t i = static_cast<size_t>(k);
      if (a[i].type() != b[i].type() || detail::CompareValues(a[i], b[i]) != 0)
        return false;
    }
    return Passes(a) == Passes(b);
  }
  void DropBase() {
    base.clear();
    baseValid = false;
  }
  // Keeps `base` in step with an inserted row, or an edited one that may have
  // moved (`keptPlace`: see KeepsPlace).
  void PostToBase(Record *rec, bool edited, bool keptPlace) {
    if (edited) {
      if (keptPlace)
        return;
      auto it = std::find(base.begin(), base.end(), rec);
      if (it != base.end())
        base.erase(it);
    }
    if (Passes(rec->cells()))
      base.insert(UpperBound(base, rec), rec);
  }
  // Where `rec` goes in `list` (index order): after its equals. Rows are
  // mostly appended in order, so the end is tried first.
  std::vector<Record *>::iterator UpperBound(std::vector<Record *> &list, const Record *rec) const {
    if (list.empty() || !Less(rec, list.back()))
      return list.end();
    return std::upper_bound(list.begin(), list.end(), rec,
                            [this](const Record *a, const Record *b) { return Less(a, b); });
  }
};

namespace {
const Variant &NullValue() {
  static const Variant null = Variant::Null();
  return null;
}
// std::partition_point that starts at `hint` and widens its steps from there,
// so a point near the hint costs a few comparisons, a far one about twice a
// binary search's.
template <class It, class Pred> It GallopPartition(It first, It last, It hint, Pred p) {
  size_t step = 1;
  if (hint < last && p(*hint)) { // the point lies after the hint
    It lo = hint + 1;
    while (static_cast<size_t>(last - lo) > step && p(*(lo + static_cast<std::ptrdiff_t>(step) - 1))) {
      lo += static_cast<std::ptrdiff_t>(step);
      step *= 2;
    }
    return std::partition_point(lo, lo + static_cast<std::ptrdiff_t>(std::min(step, static_cast<size_t>(last - lo))),
                                p);
  }
  It hi = hint; // the point lies at or before the hint
  while (static_cast<size_t>(hi - first) > step && !p(*(hi - static_cast<std::ptrdiff_t>(step)))) {
    hi -= static_cast<std::ptrdiff_t>(step);
    step *= 2;
  }
  return std::partition_point(hi - static_cast<std::ptrdiff_t>(std::min(step, static_cast<size_t>(hi - first))), hi, p);
}

} // namespace

namespace {
enum KeyKind : uint8_t { kInts, kReals, kTexts };

// Sorts `rows` on copies of their first N keys (`kinds`: what each holds);
// ties of the copies go by insertion order when the copies are the `whole`
// key, else by `less` on the rows.
template <size_t N, bool Texts, class Less>
void SortOnCopies(std::vector<Record *> &rows, const std::vector<int> &keys, const KeyKind *kinds, bool whole,
                  Less less) {
  struct Item {
    union Key {
      int64_t i;
      double d;
      char t[Texts ? Variant::kInlineText + 2 : sizeof(int64_t)]; // the text, its length in the last byte
    } key[N];
    uint8_t nulls; // bit n: key n is null; nulls come first, all alike
    int64_t ord;
    Record *r;
  };
  constexpr size_t kLengthAt = Variant::kInlineText + 1;
  std::vector<Item> items(rows.size());
  for (size_t n = 0; n < rows.size(); ++n) {
    Item &it = items[n];
    it.r = rows[n];
    it.ord = rows[n]->ord;
    it.nulls = 0;
    for (size_t k = 0; k < N; ++k) {
      const Variant &c = rows[n]->cells()[static_cast<size_t>(keys[k])];
      if (c.isNull() || c.isEmpty()) {
        it.nulls = static_cast<uint8_t>(it.nulls | (1u << k));
        it.key[k].i = 0;
      } else if (kinds[k] == kInts) {
        it.key[k].i = *c.intIf();
      } else if (kinds[k] == kReals) {
        it.key[k].d = *c.realIf();
      } else if constexpr (Texts) {
        const std::string_view t = c.textView();
        std::copy(t.begin(), t.end(), it.key[k].t);
        it.key[k].t[kLengthAt] = static_cast<char>(t.size());
      }
    }
  }
  // Insertion order breaks ties of the whole key: the order is total, so an
  // unstable sort gives what a stable one does.
  std::sort(items.begin(), items.end(), [&](const Item &a, const Item &b) {
    for (size_t k = 0; k < N; ++k) {
      const bool na = a.nulls & (1u << k), nb = b.nulls & (1u << k);
      if (na != nb)
        return na;
      if (na)
        continue;
      const typename Item::Key &x = a.key[k], &y = b.key[k];
      if (kinds[k] == kInts) {
        if (x.i != y.i)
          return x.i < y.i;
      } else if (kinds[k] == kReals) {
        if (x.d != y.d)
          return x.d < y.d;
      } else if constexpr (Texts) {
        const int c = CompareTexts(std::string_view(x.t, static_cast<size_t>(x.t[kLengthAt])),
                                   std::string_view(y.t, static_cast<size_t>(y.t[kLengthAt])));
        if (c != 0)
          return c < 0;
      }
    }
    return whole ? a.ord < b.ord : less(a.r, b.r);
  });
  for (size_t n = 0; n < rows.size(); ++n)
    rows[n] = items[n].r;
}

// SortOnCopies with N = `copied` (1 to 4).
template <bool Texts, class Less>
void SortOnFirstCopies(size_t copied, std::vector<Record *> &rows, const std::vector<int> &keys, const KeyKind *kinds,
                       bool whole, Less less) {
  switch (copied) {
  case 1:
    return SortOnCopies<1, Texts>(rows, keys, kinds, whole, less);
  case 2:
    return SortOnCopies<2, Texts>(rows, keys, kinds, whole, less);
  case 3:
    return SortOnCopies<3, Texts>(rows, keys, kinds, whole, less);
  default:
    return SortOnCopies<4, Texts>(rows, keys, kinds, whole, less);
  }
}
} // namespace

// When the leading keys each hold only integers, only reals or only short
// texts (and nulls), the rows are sorted on a copy of those keys, so the sort
// reads one compact array instead of every row; rows equal in the copied keys
// are compared whole only when the index has keys beyond them.
void TnClientDataSet::View::SortRows(std::vector<Record *> &rows) const {
  auto less = [this](const Record *a, const Record *b) { return Less(a, b); };
  constexpr size_t kCopied = 4;
  KeyKind kinds[kCopied] = {};
  size_t copied = 0;
  if (rows.size() >= 64)
    for (; copied < std::min(kCopied, keys.size()); ++copied) {
      const size_t k = static_cast<size_t>(keys[copied]);
      bool ints = true, reals = true, texts = true;
      for (const Record *r : rows) {
        const Variant &c = r->cells()[k];
        if (c.isNull() || c.isEmpty())
          continue;
        ints = ints && c.intIf();
        const double *d = c.realIf();
        reals = reals && d && !std::isnan(*d);
        texts = texts && c.type() == Variant::Type::String && c.textView().size() <= Variant::kInlineText;
        if (!ints && !reals && !texts)
          break;
      }
      if (!ints && !reals && !texts)
        break;
      kinds[copied] = ints ? kInts : (reals ? kReals : kTexts);
    }
  if (copied == 0) {
    std::stable_sort(rows.begin(), rows.end(), less);
    return;
  }
  const bool whole = copied == keys.size();
  // Items hold only the keys copied, and text room only when a key is a
  // text: the smaller they are, the fewer bytes the sort moves.
  if (std::find(kinds, kinds + copied, kTexts) != kinds + copied)
    SortOnFirstCopies<true>(copied, rows, keys, kinds, whole, less);
  else
    SortOnFirstCopies<false>(copied, rows, keys, kinds, whole, less);
}

TnClientDataSet::TnClientDataSet(TComponent *owner) : TComponent(owner), view_(std::make_unique<View>()) {}

TnClientDataSet::~TnClientDataSet() {
  mappers_.clear(); // before the fields they point to
}

// ---- structure ----

void TnClientDataSet::BuildFields(const std::vector<TFieldDef> &defs) {
  fields_.clear();
  fieldIndex_.clear();
  for (size_t i = 0; i < defs.size(); ++i) {
    const TFieldDef &d = defs[i];
    fields_.push_back(std::make_unique<TField>(this, static_cast<int>(i), d.Name, d.DataType, d.Size, d.Required));
    fieldIndex_.emplace(UpperCase(d.Name), static_cast<int>(i));
  }
}

void TnClientDataSet::RebindMappers() {
  for (auto &[key, entry] : mappers_)
    entry.bind(this, entry.object.get());
}

void TnClientDataSet::CreateDataSet() {
  if (fieldDefs_.Count() == 0)
    throw EDatabaseError("No fields defined.  Cannot create dataset");
  Cancel();
  BuildFields(fieldDefs_.Items());
  store_ = std::make_shared<detail::RecordStore>();
  view_->ranged = false;
  ResolveIndex();
  state_ = TDataSetState::dsBrowse;
  ResolveFilter();
  RebindMappers();
  GotoFirstRow();
}

void TnClientDataSet::LoadRows(const std::vector<TFieldDef> &columns, detail::RecordBatch &&rows) {
  Cancel();
  bool keep = store_ && fields_.size() == columns.size();
  for (size_t i = 0; keep && i < columns.size(); ++i)
    keep = SameText(fields_[i]->name_, columns[i].Name);
  if (keep) {
    for (size_t i = 0; i < columns.size(); ++i) {
      fields_[i]->type_ = columns[i].DataType;
      fields_[i]->size_ = columns[i].Size;
    }
    store_->Clear();
    ++store_->version;
  } else {
    fieldDefs_.Clear();
    for (const TFieldDef &c : columns)
      if (fieldDefs_.IndexOf(c.Name) < 0)
        fieldDefs_.Add(c.Name, c.DataType, c.Size, c.Required);
    BuildFields(columns);
    store_ = std::make_shared<detail::RecordStore>();
  }
  store_->Adopt(std::move(rows));
  view_->ranged = false;
  try {
    ResolveIndex();
  } catch (const EDatabaseError &) {
    indexText_.clear(); // the new columns lack an index field
    view_->keys.clear();
  }
  state_ = TDataSetState::dsBrowse;
  if (!keep)
    RebindMappers();
  ResolveFilter();
  GotoFirstRow();
}

// ---- fields ----

TField *TnClientDataSet::FindField(const std::string &name) const {
  auto it = fieldIndex_.find(UpperCase(name));
  if (it != fieldIndex_.end())
    return fields_[static_cast<size_t>(it->second)].get();
  return nullptr;
}

TField *TnClientDataSet::FieldByName(const std::string &name) const {
  if (TField *f = FindField(name))
    return f;
  throw EDatabaseError("Field '" + name + "' not found");
}

TField *TnClientDataSet::Fields(int i) const {
  if (i < 0 || i >= FieldCount())
    throw ERangeError("List index out of bounds (" + std::to_string(i) + ")");
  return fields_[static_cast<size_t>(i)].get();
}

const Variant &TnClientDataSet::CurrentValue(int index) const {
  if (index < 0)
    return NullValue();
  const size_t i = static_cast<size_t>(index);
  if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert)
    return i < view_->buffer.size() ? view_->buffer[i] : NullValue();
  if (state_ == TDataSetState::dsInactive)
    return NullValue();
  SyncView();
  const Record *r = view_->Current();
  return r && i < r->count ? r->cells()[i] : NullValue();
}

void TnClientDataSet::SetCurrentValue(int index, const Variant &value) {
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
    throw EDatabaseError("Dataset not in edit or insert mode");
  if (index < 0 || static_cast<size_t>(index) >= view_->buffer.size())
    throw ERangeError("Field index out of range");
  view_->buffer[static_cast<size_t>(index)] = value;
}

void TnClientDataSet::SetCurrentValue(int index, Variant &&value) {
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
    throw EDatabaseError("Dataset not in edit or insert mode");
  if (index < 0 || static_cast<size_t>(index) >= view_->buffer.size())
    throw ERangeError("Field index out of range");
  view_->buffer[static_cast<size_t>(index)] = std::move(value);
}

// ---- state ----

void TnClientDataSet::CheckActive() const {
  if (state_ == TDataSetState::dsInactive)
    throw EDatabaseError("Cannot perform this operation on a closed dataset");
}

void TnClientDataSet::CheckBrowse() {
  if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert)
    Post();
}

void TnClientDataSet::Open() {
  if (Active())
    return;
  if (!store_) {
    if (fieldDefs_.Count() == 0)
      throw EDatabaseError("Missing data provider or data packet");
    CreateDataSet();
    return;
  }
  state_ = TDataSetState::dsBrowse;
  ResolveFilter();
  GotoFirstRow();
}

void TnClientDataSet::Close() {
  Cancel();
  state_ = TDataSetState::dsInactive;
}

// ---- view ----

void TnClientDataSet::SyncView() const {
  if (store_ && view_->version != store_->version)
    RebuildView();
}

void TnClientDataSet::RebuildView() const {
  View &v = *view_;
  v.idPosValid = false;
  // Compared by address only: when the rows changed under this cursor the
  // record may be gone, so it is never read here.
  const Record *cur = static_cast<size_t>(v.pos) < v.rows.size() ? v.rows[static_cast<size_t>(v.pos)] : nullptr;
  const bool curAlive = store_ && v.version == store_->version;
  bool sorted = false;     // `rows` is the base in index order and `cur` is alive
  size_t guess = SIZE_MAX; // where `cur` likely stands in the new `rows`
  if (store_) {
    const bool baseCurrent = v.baseValid && v.baseVersion == store_->version;
    auto less = [&v](const Record *a, const Record *b) { return v.Less(a, b); };
    if (!baseCurrent) {
      std::vector<Record *> &all = v.ranged ? v.base : v.rows;
      if (v.ranged)
        v.rows.clear();
      all.clear();
      const std::vector<Record *> *candidates =
          v.filter && !v.eqFields.empty() ? v.equal.Candidates(*store_, v.eqFields, v.eqValues) : nullptr;
      if (candidates) {
        for (Record *r : *candidates)
          if (v.Passes(r->cells()))
            all.push_back(r);
      } else {
        all.reserve(store_->records.size());
        for (const auto &r : store_->records)
          if (v.Passes(r->cells()))
            all.push_back(r.get());
      }
      // Query results often come in the index's order already.
      if (!v.keys.empty())
        v.SortTail(all, static_cast<size_t>(std::is_sorted_until(all.begin(), all.end(), less) - all.begin()));
    } else if (!v.ranged) {
      v.rows.swap(v.base); // the range was dropped: its base is the whole view again
      sorted = curAlive;
      // The range was a slice of the base from `rangeHint` on.
      if (cur)
        guess = v.rangeHint + static_cast<size_t>(v.pos);
    }
    if (v.ranged) {
      v.baseValid = true;
      v.baseVersion = store_->version;
      // A walk over another table in key order asks next for the key right
      // after the last range: two comparisons settle that. Otherwise a range
      // on one key value, the common lookup of detail rows, is answered by
      // the hashed runs once the list has had a few of them, and any other
      // is searched from where the last range began.
      size_t at = detail::KeyRuns::kUnknown;
      const size_t next = v.rangeHint + v.rows.size();
      if (next < v.base.size() && v.ComparePrefix(v.base[next], v.low) == 0 &&
          (next == 0 || v.ComparePrefix(v.base[next - 1], v.low) < 0))
        at = next;
      else if (v.low.size() == v.high.size() &&
               std::equal(v.low.begin(), v.low.end(), v.high.begin(),
                          [](const Variant &a, const Variant &b) { return detail::CompareValues(a, b) == 0; }))
        at = v.runs.Find(v.base, v.keys, *store_, v.low);
      if (at == detail::KeyRuns::kNone) {
        v.rows.clear();
      } else {
        const auto hint = v.base.begin() + static_cast<std::ptrdiff_t>(std::min(v.rangeHint, v.base.size()));
        auto lo = at != detail::KeyRuns::kUnknown
                      ? v.base.begin() + static_cast<std::ptrdiff_t>(at)
                      : GallopPartition(v.base.begin(), v.base.end(), hint,
                                        [&v](const Record *r) { return v.ComparePrefix(r, v.low) < 0; });
        auto hi =
            GallopPartition(lo, v.base.end(), lo, [&v](const Record *r) { return v.ComparePrefix(r, v.high) <= 0; });
        v.rangeHint = static_cast<size_t>(lo - v.base.begin());
        v.rows.assign(lo, hi);
      }
    } else {
      v.DropBase();
    }
    v.version = store_->version;
  }
  int pos = -1;
  if (cur && sorted && guess < v.rows.size() && v.rows[guess] == cur) {
    pos = static_cast<int>(guess);
  } else if (cur && sorted && !v.keys.empty()) {
    // A live row is found by its key (ties go by insertion order).
    auto it = std::lower_bound(v.rows.begin(), v.rows.end(), cur,
                               [&v](const Record *a, const Record *b) { return v.Less(a, b); });
    if (it != v.rows.end() && *it == cur)
      pos = static_cast<int>(it - v.rows.begin());
  } else if (cur) {
    for (size_t i = 0; i < v.rows.size(); ++i)
      if (v.rows[i] == cur) {
        pos = static_cast<int>(i);
        break;
      }
  }
  if (pos < 0)
    pos = std::clamp(v.pos, 0, std::max(0, static_cast<int>(v.rows.size()) - 1));
  v.pos = pos;
  if (v.rows.empty())
    v.eof = v.bof = true;
}

void TnClientDataSet::GotoFirstRow() {
  RebuildView();
  view_->pos = 0;
  view_->bof = true;
  view_->eof = view_->rows.empty();
}

void TnClientDataSet::MoveToId(int64_t id) {
  for (size_t i = 0; i < view_->rows.size(); ++i)
    if (view_->rows[i]->id == id) {
      view_->pos = static_cast<int>(i);
      view_->eof = view_->bof = false;
      return;
    }
  view_->pos = 0;
  view_->bof = true;
  view_->eof = view_->rows.empty();
}

// ---- navigation ----

void TnClientDataSet::First() {
  CheckActive();
  CheckBrowse();
  SyncView();
  view_->pos = 0;
  view_->bof = true;
  view_->eof = view_->rows.empty();
}

void TnClientDataSet::Last() {
  CheckActive();
  CheckBrowse();
  SyncView();
  view_->pos = std::max(0, static_cast<int>(view_->rows.size()) - 1);
  view_->eof = true;
  view_->bof = view_->rows.empty();
}

void TnClientDataSet::Next() {
  CheckActive();
  CheckBrowse();
  SyncView();
  View &v = *view_;
  if (v.eof)
    return;
  if (static_cast<size_t>(v.pos) + 1 < v.rows.size()) {
    ++v.pos;
    v.bof = false;
  } else {
    v.eof = true;
  }
}

void TnClientDataSet::Prior() {
  CheckActive();
  CheckBrowse();
  SyncView();
  View &v = *view_;
  if (v.bof)
    return;
  if (v.pos > 0) {
    --v.pos;
    v.eof = false;
  } else {
    v.bof = true;
  }
}

bool TnClientDataSet::Eof() const {
  if (!Active())
    return true;
  SyncView();
  return view_->eof || view_->rows.empty();
}

bool TnClientDataSet::Bof() const {
  if (!Active())
    return true;
  SyncView();
  return view_->bof || view_->rows.empty();
}

bool TnClientDataSet::IsEmpty() const {
  if (!Active())
    return true;
  if (state_ == TDataSetState::dsInsert)
    return false;
  SyncView();
  return view_->rows.empty();
}

int TnClientDataSet::RecordCount() const {
  if (!Active())
    return 0;
  SyncView();
  return static_cast<int>(view_->rows.size());
}

int TnClientDataSet::RecNo() const {
  if (!Active())
    return 0;
  SyncView();
  return view_->rows.empty() ? 0 : view_->pos + 1;
}

// ---- editing ----

void TnClientDataSet::Append() {
  CheckActive();
  CheckBrowse();
  SyncView();
  view_->buffer.assign(fields_.size(), Variant::Null());
  view_->insertBefore = nullptr;
  view_->editVersion = store_->version;
  state_ = TDataSetState::dsInsert;
}

void TnClientDataSet::Insert() {
  CheckActive();
  CheckBrowse();
  SyncView();
  view_->buffer.assign(fields_.size(), Variant::Null());
  view_->insertBefore = view_->Current();
  view_->editVersion = store_->version;
  state_ = TDataSetState::dsInsert;
}

void TnClientDataSet::Edit() {
  CheckActive();
  if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert)
    return;
  SyncView();
  Record *r = view_->Current();
  if (!r) {
    Insert();
    return;
  }
  view_->buffer.assign(r->cells().begin(), r->cells().end());
  view_->editing = r;
  view_->editVersion = store_->version;
  state_ = TDataSetState::dsEdit;
}

void TnClientDataSet::Cancel() {
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
    return;
  view_->buffer.clear();
  view_->editing = nullptr;
  view_->insertBefore = nullptr;
  state_ = TDataSetState::dsBrowse;
}

void TnClientDataSet::Post() {
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
    return;
  View &v = *view_;
  detail::RecordStore &store = *store_;
  const bool changedMeanwhile = v.editVersion != store.version;
  Record *rec = nullptr;
  if (state_ == TDataSetState::dsInsert) {
    Record *before = v.insertBefore;
    if (before && changedMeanwhile && store.IndexOf(before) == store.records.size())
      before = nullptr;
    rec = store.Add(v.buffer);
    if (before) {
      // Move it before `before` in insertion order and renumber.
      auto node = std::move(store.records.back());
      store.records.pop_back();
      store.records.insert(store.records.begin() + static_cast<std::ptrdiff_t>(store.IndexOf(before)), std::move(node));
      int64_t ord = 1;
      for (auto &r : store.records)
        r->ord = ord++;
      store.nextOrd = ord;
    }
  }
  const bool baseCurrent = v.ranged && v.baseValid && v.baseVersion == store.version;
  bool keepsPlace = false, keepsEqual = false;
  if (state_ != TDataSetState::dsInsert) {
    rec = v.editing;
    if (changedMeanwhile && store.IndexOf(rec) == store.records.size()) {
      Cancel();
      throw EDatabaseError("Record not found or changed by another user");
    }
    keepsPlace = v.KeepsPlace(rec->cells(), v.buffer);
    keepsEqual = v.equal.Keeps(rec->cells(), v.buffer);
    // Every row has a cell per field, as has the buffer.
    std::move(v.buffer.begin(), v.buffer.begin() + static_cast<std::ptrdiff_t>(std::min(v.buffer.size(), rec->count)),
              rec->cells().begin());
  }
  const bool wasCurrentView = v.version == store.version;
  ++store.version;
  if (keepsPlace)
    v.runs.Follow(store, store.version - 1);
  v.equal.Follow(store, store.version - 1, keepsEqual);
  if (baseCurrent && wasCurrentView) {
    v.PostToBase(rec, state_ != TDataSetState::dsInsert, keepsPlace);
    v.baseVersion = store.version;
  }
  v.buffer.clear();
  v.editing = nullptr;
  v.insertBefore = nullptr;
  const TDataSetState was = state_;
  state_ = TDataSetState::dsBrowse;

  if (!wasCurrentView) {
    RebuildView();
    MoveToId(rec->id);
    if (v.rows.empty() || v.rows[static_cast<size_t>(v.pos)] != rec)
      v.pos = std::clamp(v.pos, 0, std::max(0, static_cast<int>(v.rows.size()) - 1));
    return;
  }
  // Keep this cursor's view in step without a full rebuild.
  const size_t at = static_cast<size_t>(v.pos);
  if (was == TDataSetState::dsEdit && at < v.rows.size() && v.rows[at] == rec && v.Visible(rec) &&
      (at == 0 || !v.Less(rec, v.rows[at - 1])) && (at + 1 == v.rows.size() || !v.Less(v.rows[at + 1], rec))) {
    v.version = store.version; // still in its place
    v.eof = v.bof = false;
    return;
  }
  v.idPosValid = false;
  if (was == TDataSetState::dsEdit) {
    auto it = static_cast<size_t>(v.pos) < v.rows.size() && v.rows[static_cast<size_t>(v.pos)] == rec
                  ? v.rows.begin() + v.pos
                  : std::find(v.rows.begin(), v.rows.end(), rec);
    if (it != v.rows.end())
      v.rows.erase(it);
  }
  v.version = store.version;
  if (v.Visible(rec)) {
    auto at = v.UpperBound(v.rows, rec);
    v.pos = static_cast<int>(at - v.rows.begin());
    v.rows.insert(at, rec);
    v.eof = v.bof = false;
  } else {
    // The row left the view (filter or range): stay at the same place.
    v.pos = std::clamp(v.pos, 0, std::max(0, static_cast<int>(v.rows.size()) - 1));
    v.eof = v.bof = v.rows.empty();
  }
}

void TnClientDataSet::Delete() {
  CheckActive();
  if (state_ == TDataSetState::dsInsert) {
    Cancel();
    return;
  }
  Cancel();
  SyncView();
  View &v = *view_;
  Record *r = v.Current();
  if (!r)
    throw EDatabaseError("Cannot perform this operation on an empty dataset");
  v.rows.erase(v.rows.begin() + v.pos);
  v.idPosValid = false;
  const bool baseCurrent = v.ranged && v.baseValid && v.baseVersion == store_->version;
  auto &recs = store_->records;
  recs.erase(recs.begin() + static_cast<std::ptrdiff_t>(store_->IndexOf(r)));
  ++store_->version;
  if (baseCurrent) {
    auto it = std::find(v.base.begin(), v.base.end(), r);
    if (it != v.base.end())
      v.base.erase(it);
    v.baseVersion = store_->version;
  }
  v.version = store_->version;
  if (v.rows.empty()) {
    v.pos = 0;
    v.eof = v.bof = true;
  } else if (static_cast<size_t>(v.pos) >= v.rows.size()) {
    v.pos = static_cast<int>(v.rows.size()) - 1;
    v.eof = true;
    v.bof = false;
  } else {
    v.eof = v.bof = false;
  }
}

void TnClientDataSet::ReplaceRows(detail::RecordBatch &&rows) {
  CheckActive();
  Cancel();
  store_->Clear();
  store_->Adopt(std::move(rows));
  ++store_->version;
  GotoFirstRow();
}

void TnClientDataSet::EmptyDataSet() {
  CheckActive();
  Cancel();
  store_->Clear();
  ++store_->version;
  GotoFirstRow();
}

// ---- index, keys, ranges ----

void TnClientDataSet::ResolveIndex() {
  std::vector<int> keys;
  size_t start = 0;
  while (start <= indexText_.size()) {
    size_t end = indexText_.find(';', start);
    if (end == std::string::npos)
      end = indexText_.size();
    const std::string name = Trim(indexText_.substr(start, end - start));
    if (!name.empty())
      keys.push_back(FieldByName(name)->Index());
    start = end + 1;
  }
  view_->keys = std::move(keys);
  view_->DropBase();
  view_->runs.Clear();
}

void TnClientDataSet::SetIndexFieldNames(const std::string &names) {
  if (names == indexText_)
    return;
  if (fields_.empty() && !Active()) {
    indexText_ = names; // resolved when the data set is created
    return;
  }
  CheckBrowse();
  View &v = *view_;
  // The rows in the old index order, when known: a longer index that starts
  // with the old one then only reorders rows whose old keys are equal.
  const std::vector<int> oldKeys = v.keys;
  std::vector<Record *> order;
  bool known = false;
  if (Active() && store_ && !oldKeys.empty()) {
    if (v.ranged && v.baseValid && v.baseVersion == store_->version) {
      order = std::move(v.base);
      known = true;
    } else if (!v.ranged && v.version == store_->version) {
      order = v.rows;
      known = true;
    }
  }
  const std::string old = indexText_;
  indexText_ = names;
  try {
    ResolveIndex();
  } catch (...) {
    indexText_ = old;
    ResolveIndex();
    throw;
  }
  v.ranged = false;
  if (!Active())
    return;
  if (known && oldKeys.size() <= v.keys.size() && std::equal(oldKeys.begin(), oldKeys.end(), v.keys.begin())) {
    // Ties go by insertion order, so the order is total and sort gives what
    // a stable sort of all rows gives.
    auto less = [&v](const Record *a, const Record *b) { return v.Less(a, b); };
    if (v.keys.size() > oldKeys.size())
      for (auto run = order.begin(); run != order.end();) {
        auto end = run + 1;
        while (end != order.end() && detail::SamePrefix(*run, *end, oldKeys, oldKeys.size()))
          ++end;
        if (end - run > 1 && !std::is_sorted(run, end, less))
          std::sort(run, end, less);
        run = end;
      }
    v.base = std::move(order);
    v.baseValid = true;
    v.baseVersion = store_->version;
  }
  RebuildView(); // the current row stays current
}

std::vector<Variant> TnClientDataSet::KeyValues(const std::vector<Variant> &values) const {
  std::vector<Variant> out;
  KeyValuesInto(values, out);
  return out;
}

void TnClientDataSet::KeyValuesInto(const std::vector<Variant> &values, std::vector<Variant> &out) const {
  const size_t n = std::min(values.size(), view_->keys.size());
  out.resize(n);
  for (size_t i = 0; i < n; ++i)
    out[i] = fields_[static_cast<size_t>(view_->keys[i])]->Convert(values[i]);
}

bool TnClientDataSet::FindKey(const std::vector<Variant> &key) {
  CheckActive();
  if (view_->keys.empty())
    throw EDatabaseError("FindKey needs index field names: set IndexFieldNames on '" +
                         (Name().empty() ? std::string("data set") : Name()) + "' first");
  CheckBrowse();
  SyncView();
  const std::vector<Variant> kv = KeyValues(key);
  View &v = *view_;
  auto it =
      std::partition_point(v.rows.begin(), v.rows.end(), [&](const Record *r) { return v.ComparePrefix(r, kv) < 0; });
  if (it == v.rows.end() || v.ComparePrefix(*it, kv) != 0)
    return false;
  v.pos = static_cast<int>(it - v.rows.begin());
  v.eof = v.bof = false;
  return true;
}

void TnClientDataSet::SetRange(const std::vector<Variant> &low, const std::vector<Variant> &high) {
  CheckActive();
  if (view_->keys.empty())
    throw EDatabaseError("SetRange needs index field names");
  CheckBrowse();
  // Converted aside first: a key that does not convert leaves the range as it was.
  View &v = *view_;
  KeyValuesInto(low, v.spare);
  if (&high == &low) {
    v.low.swap(v.spare);
    v.high.assign(v.low.begin(), v.low.end()); // one key's run: converted once
  } else {
    std::vector<Variant> converted;
    KeyValuesInto(high, converted);
    v.low.swap(v.spare);
    v.high.swap(converted);
  }
  if (!view_->ranged && view_->version == store_->version) {
    view_->base.swap(view_->rows); // the full view, in index order
    view_->idPosValid = false;
    view_->baseValid = true;
    view_->baseVersion = store_->version;
  }
  view_->ranged = true;
  GotoFirstRow();
}

void TnClientDataSet::CancelRange() {
  if (!view_->ranged)
    return;
  CheckBrowse();
  view_->ranged = false;
  view_->low.clear();
  view_->high.clear();
  if (Active())
    RebuildView();
}

// ---- filter ----

void TnClientDataSet::ResolveFilter() {
  view_->DropBase();
  view_->runs.Clear();
  view_->eqFields.clear();
  view_->eqValues.clear();
  if (!filtered_) {
    view_->filter.reset();
    return;
  }
  view_->filter = FilterExpression::Parse(filterText_, [this](const std::string &n) { return FindField(n); });
  for (auto &[field, value] : view_->filter->Equalities()) {
    view_->eqFields.push_back(field);
    view_->eqValues.push_back(std::move(value));
  }
}

void TnClientDataSet::StaleFirstRow() {
  View &v = *view_;
  v.rows.clear();
  v.idPosValid = false;
  v.version = 0; // no store has it: the next read builds the view
  v.pos = 0;
  v.bof = true;
  v.eof = false;
}

void TnClientDataSet::SetFilter(const std::string &text) {
  if (text == filterText_)
    return;
  const std::string old = filterText_;
  filterText_ = text;
  if (!filtered_ || !Active())
    return;
  CheckBrowse();
  try {
    ResolveFilter();
  } catch (...) {
    filterText_ = old; // the data set stays as it was
    throw;
  }
  StaleFirstRow();
}

void TnClientDataSet::SetFiltered(bool filtered) {
  if (filtered == filtered_)
    return;
  filtered_ = filtered;
  if (!Active())
    return;
  CheckBrowse();
  try {
    ResolveFilter();
  } catch (...) {
    filtered_ = false;
    view_->filter.reset();
    throw;
  }
  StaleFirstRow();
}

// ---- bookmarks, save points ----

TBookmark TnClientDataSet::GetBookmark() const {
  if (!Active())
    return TBookmark{};
  SyncView();
  const Record *r = view_->Current();
  return r ? TBookmark{r->id, view_->pos} : TBookmark{};
}

bool TnClientDataSet::BookmarkValid(const TBookmark &bookmark) const {
  if (!bookmark.Valid() || !Active())
    return false;
  SyncView();
  return view_->Locate(bookmark) >= 0;
}

void TnClientDataSet::GotoBookmark(const TBookmark &bookmark) {
  CheckActive();
  CheckBrowse();
  SyncView();
  const int pos = view_->Locate(bookmark);
  if (pos >= 0) {
    view_->pos = pos;
    view_->eof = view_->bof = false;
    return;
  }
  throw EDatabaseError("Record not found");
}

void TnClientDataSet::SetSavePoint() {
  CheckActive();
  CheckBrowse();
  SyncView();
  View::SavePoint &s = view_->save;
  s.set = true;
  const Record *r = view_->Current();
  s.id = r ? r->id : 0;
  s.indexText = indexText_;
  s.filterText = filterText_;
  s.filtered = filtered_;
  s.ranged = view_->ranged;
  s.low = view_->low;
  s.high = view_->high;
}

void TnClientDataSet::RestoreSavePoint() {
  CheckActive();
  if (!view_->save.set)
    return;
  Cancel();
  const View::SavePoint s = view_->save;
  indexText_ = s.indexText;
  ResolveIndex();
  filterText_ = s.filterText;
  filtered_ = s.filtered;
  ResolveFilter();
  view_->ranged = s.ranged;
  view_->low = s.low;
  view_->high = s.high;
  RebuildView();
  MoveToId(s.id);
}

// ---- clones and copies ----

void TnClientDataSet::CloneCursor(TnClientDataSet *source, bool reset, bool keepSettings) {
  if (!source || source == this)
    throw EDatabaseError("CloneCursor needs another data set");
  source->CheckActive();
  Cancel();
  std::vector<TFieldDef> defs;
  for (const auto &f : source->fields_)
    defs.push_back(TFieldDef{f->name_, f->type_, f->size_, f->required_});
  fieldDefs_.Clear();
  for (const TFieldDef &d : defs)
    fieldDefs_.Add(d.Name, d.DataType, d.Size, d.Required);
  BuildFields(defs);
  for (size_t i = 0; i < fields_.size(); ++i) {
    fields_[i]->visible_ = source->fields_[i]->visible_;
    fields_[i]->definicao_ = source->fields_[i]->definicao_;
  }
  store_ = source->store_;
  sql_ = source->sql_;
  view_ = std::make_unique<View>();
  int64_t startId = 0;
  if (reset) {
    indexText_.clear();
    filterText_.clear();
    filtered_ = false;
  } else if (!keepSettings) {
    indexText_ = source->indexText_;
    filterText_ = source->filterText_;
    filtered_ = source->filtered_;
    view_->ranged = source->view_->ranged;
    view_->low = source->view_->low;
    view_->high = source->view_->high;
    startId = source->GetBookmark().id;
  }
  try {
    ResolveIndex();
  } catch (const EDatabaseError &) {
    indexText_.clear();
    view_->keys.clear();
  }
  state_ = TDataSetState::dsBrowse;
  ResolveFilter();
  RebindMappers();
  RebuildView();
  MoveToId(startId);
}

void TnClientDataSet::CopyFrom(const TnClientDataSet &source) {
  source.CheckActive();
  std::vector<TFieldDef> defs;
  for (const auto &f : source.fields_)
    defs.push_back(TFieldDef{f->name_, f->type_, f->size_, f->required_});
  detail::RecordBatch rows;
  rows.rows.reserve(source.store_->records.size());
  std::vector<Variant> cells;
  for (const auto &r : source.store_->records) {
    cells.assign(r->cells().begin(), r->cells().end());
    rows.Add(cells);
  }
  store_.reset(); // a copy never shares rows
  fields_.clear();
  sql_ = source.sql_;
  indexText_ = source.indexText_;
  filterText_.clear();
  filtered_ = false;
  LoadRows(defs, std::move(rows));
  for (size_t i = 0; i < fields_.size(); ++i) {
    fields_[i]->visible_ = source.fields_[i]->visible_;
    fields_[i]->definicao_ = source.fields_[i]->definicao_;
  }
}

int IndiceDe(const TnClientDataSet &ds, const std::string &name) { return ds.FieldByName(name)->Index(); }

} // namespace nrw
