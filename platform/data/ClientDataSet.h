#pragma once
// In-memory data set: query results and tables built from field definitions.
// Rows live in memory; a cursor walks them in index order under a filter and
// a range. CloneCursor makes a second cursor over the same rows.
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "data/Component.h"
#include "data/Field.h"
#include "data/Mapper.h"
#include "rtl/Variant.h"

namespace nrw {

// Identifies a row for GotoBookmark; empty when 0. `at` is where the row
// stood when the bookmark was taken, tried first.
struct TBookmark {
  int64_t id = 0;
  int at = -1;
  bool Valid() const { return id != 0; }
};

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

namespace detail {
struct RecordStore;
struct RecordBatch;
struct FilterExpr;
} // namespace detail

class TnClientDataSet : public TComponent {
public:
  explicit TnClientDataSet(TComponent *owner = nullptr);
  ~TnClientDataSet() override;

  // Structure
  TFieldDefs &FieldDefs() { return fieldDefs_; }
  const TFieldDefs &FieldDefs() const { return fieldDefs_; }
  void CreateDataSet();       // empty table from FieldDefs, open
  void SetLogChanges(bool) {} // no change log is kept
  void SetnLogChanges(bool) {}

  // Fields
  TField *FieldByName(const std::string &name) const; // EDatabaseError "Field 'X' not found"
  TField *FindField(const std::string &name) const;   // nullptr when absent
  TField *Fields(int i) const;                        // ERangeError outside
  int FieldCount() const { return static_cast<int>(fields_.size()); }

  // State
  bool Active() const { return state_ != TDataSetState::dsInactive; }
  TDataSetState State() const { return state_; }
  virtual void Open();  // a data set with fields (or field definitions) becomes active
  virtual void Close(); // inactive; rows are kept for a later Open

  // Navigation in the current view (index order, filter, range)
  void First();
  void Next();
  void Prior();
  void Last();
  bool Eof() const;
  bool Bof() const;
  bool IsEmpty() const;
  int RecordCount() const;
  int RecNo() const; // 1-based; 0 when empty

  // Editing (rows are never written back to the database)
  void Append();
  void Insert();
  void Edit();
  void Post();
  void Cancel();
  void Delete();
  void EmptyDataSet();    // keeps the index
  void CancelUpdates() {} // no change log: nothing pending

  // Index: ";"-separated field names, any case; "" = insertion order.
  void SetIndexFieldNames(const std::string &names);
  const std::string &IndexFieldNames() const { return indexText_; }
  // Partial keys allowed; values converted to the fields' types. On no match
  // the cursor stays put. Without index field names: EDatabaseError.
  bool FindKey(const std::vector<Variant> &key);
  void SetRange(const std::vector<Variant> &low, const std::vector<Variant> &high);
  void CancelRange();

  // Filter text (see FilterExpression.h); a bad text raises EDatabaseError when
  // the filter becomes active.
  void SetFilter(const std::string &text);
  std::string Filter() const { return filterText_; }
  void SetFiltered(bool filtered);
  bool Filtered() const { return filtered_; }

  // Bookmarks and save points
  TBookmark GetBookmark() const;
  void GotoBookmark(const TBookmark &bookmark); // EDatabaseError when the row is gone
  bool BookmarkValid(const TBookmark &bookmark) const;
  void FreeBookmark(TBookmark &bookmark) { bookmark = TBookmark{}; }
  void SetSavePoint();     // remembers position, filter and range
  void RestoreSavePoint(); // back to them

  // A second cursor over `source`'s rows. reset: start without index, filter
  // or range; otherwise keepSettings copies them (and the position).
  void CloneCursor(TnClientDataSet *source, bool reset = false, bool keepSettings = false);
  // A separate copy of the rows in the current order (settings not copied).
  void CopyFrom(const TnClientDataSet &source);

  // The statement a query-backed data set was opened with.
  std::string SQL() const { return sql_; }
  void SetSQL(const std::string &sql) { sql_ = sql; }

  // Replaces the rows with a query result. Fields whose name and type match
  // the current ones are kept (the same TField objects); index and filter
  // are kept, the range dropped; the cursor goes to the first row.
  // Every row has a cell per column.
  void LoadRows(const std::vector<TFieldDef> &columns, detail::RecordBatch &&rows);
  // Empties the set and adds `rows` in one step, leaving what EmptyDataSet
  // and an Append and Post per row would: fields, index, filter and range
  // kept, the cursor on the first row. Each row has a cell per field, already
  // of the field's type (TField::Converted).
  void ReplaceRows(detail::RecordBatch &&rows);

  // Mapper of class T for this data set: created and bound on first use,
  // owned by the data set.
  template <class T> T &Mapper() {
    const std::type_index key(typeid(T));
    auto it = mappers_.find(key);
    if (it == mappers_.end()) {
      auto obj = std::shared_ptr<T>(new T());
      MapperEntry entry{std::static_pointer_cast<void>(obj), [](const TnClientDataSet *ds, void *m) {
                          FieldMapper().MapearFields(ds, *static_cast<T *>(m));
                        }};
      entry.bind(this, entry.object.get());
      it = mappers_.emplace(key, std::move(entry)).first;
    }
    return *static_cast<T *>(it->second.object.get());
  }
  int MapperCount() const { return static_cast<int>(mappers_.size()); }

  // Used by TField
  const Variant &CurrentValue(int index) const;
  void SetCurrentValue(int index, const Variant &value);
  void SetCurrentValue(int index, Variant &&value);

private:
  struct View;
  void CheckActive() const;
  void CheckBrowse();
  void BuildFields(const std::vector<TFieldDef> &defs);
  void ResolveIndex();
  void ResolveFilter();
  std::vector<Variant> KeyValues(const std::vector<Variant> &values) const;
  // KeyValues into `out`, whose room is kept: ranges are set once per row
  // of another table.
  void KeyValuesInto(const std::vector<Variant> &values, std::vector<Variant> &out) const;
  void SyncView() const;
  void RebuildView() const;
  void GotoFirstRow();
  // The first row, once the view is built at the next read: switching a
  // filter off and on again then builds the view once.
  void StaleFirstRow();
  void MoveToId(int64_t id);

  TFieldDefs fieldDefs_;
  std::vector<std::unique_ptr<TField>> fields_;
  std::unordered_map<std::string, int> fieldIndex_; // upper-case name -> position
  std::shared_ptr<detail::RecordStore> store_;
  std::unique_ptr<View> view_;
  TDataSetState state_ = TDataSetState::dsInactive;
  std::string indexText_;
  std::string filterText_;
  bool filtered_ = false;
  std::string sql_;
  struct MapperEntry {
    std::shared_ptr<void> object;
    void (*bind)(const TnClientDataSet *, void *);
  };
  void RebindMappers();
  std::unordered_map<std::type_index, MapperEntry> mappers_;
};

// A field's position, as reports look it up once per run and then read by
// position; EDatabaseError "Field 'X' not found" when absent.
int IndiceDe(const TnClientDataSet &ds, const std::string &name);

} // namespace nrw
