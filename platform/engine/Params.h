#pragma once
// The report's parameter set: dialog parameters and report variables, text
// values addressed by name (any case, at most 128 characters).
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/DateTime.h"
#include "rtl/Object.h"
#include "rtl/Variant.h"

namespace nrw {

class TnFraControle;

class TnpqParamItem : public TObject {
public:
  explicit TnpqParamItem(std::string name);
  ~TnpqParamItem() override;

  const std::string &Name() const { return name_; }
  const std::string &Value() const { return value_; }
  void SetValue(const std::string &value) { assign(value); }
  // The owning set's Changes() after this item's last change (or its making).
  uint64_t Stamp() const { return stamp_; }

  // Typed views of the text.
  std::string GetText() const { return value_; }
  void SetText(const std::string &value) { assign(value); }
  std::string GetAsString() const { return value_; }
  void SetAsString(const std::string &value) { assign(value); }
  int32_t GetAsInteger() const; // StrToIntDef(text, 0)
  void SetAsInteger(int32_t value);
  TDateTime GetAsDate() const;     // StrToDateDef(text, 0)
  void SetAsDate(TDateTime value); // "dd/mm/yyyy"; 0 clears
  double GetAsFloat() const;       // StrToFloatDef(text, 0)
  void SetAsFloat(double value);

  // Definition attributes.
  const std::string &Caption() const { return caption_; }
  void SetCaption(const std::string &v) { caption_ = v; }
  const std::string &Default() const { return default_; }
  void SetDefault(const std::string &v) { default_ = v; }
  const std::string &Dicionario() const { return dicionario_; } // lookup dictionary name
  void SetDicionario(const std::string &v) { dicionario_ = v; }
  const std::string &Grupo() const { return grupo_; } // group caption in the dialog
  void SetGrupo(const std::string &v) { grupo_ = v; }
  // The kind of editor the dialog makes: "text" (default), "edit", "lookup", "options", "date", "flag".
  const std::string &Kind() const { return kind_; }
  void SetKind(const std::string &v) { kind_ = v; }
  // Dialog parameters come from the definition; report variables are made by SetValues.
  bool IsDialogParam() const { return dialogParam_; }
  void SetDialogParam(bool v) { dialogParam_ = v; }

  // The open dialog's editor of this parameter, nullptr when no dialog is open.
  TnFraControle *Controle() const { return controle_; }
  void SetControle(TnFraControle *c) { controle_ = c; }

  // The record chosen in a lookup parameter: column -> value; empty = no choice.
  // With a lookup query the record is read when first asked for after the
  // value changed (through the installed reader, see SetLookupReader): none
  // for a blank value or when the query finds no row. A failed read raises
  // Exception naming the parameter (ENotConnected as it is; a value the
  // query's key cannot take, such as a code that is no number, EnParam) and
  // is tried again on the next ask.
  const std::map<std::string, Variant> &LookupRecord() const;
  // Sets the record by hand (a lookup without a query, or a test).
  void SetLookupRecord(std::map<std::string, Variant> record) {
    lookup_ = std::move(record);
    lookupRead_ = true;
  }
  // The query of the lookup's record: its one named parameter takes the
  // value as text; the first row's columns make the record.
  void SetLookupSql(const std::string &sql) {
    lookupSql_ = sql;
    lookupRead_ = sql.empty();
  }

private:
  friend class TnpqPowerParam;
  void assign(const std::string &value) {
    if (value == value_)
      return;
    if (!lookupSql_.empty())
      lookupRead_ = false;
    value_ = value;
    if (changes_)
      stamp_ = ++*changes_;
  }

  uint64_t *changes_ = nullptr; // the owning set's count of changes
  uint64_t stamp_ = 0;
  std::string name_, value_, caption_, default_, dicionario_, grupo_, kind_ = "text";
  bool dialogParam_ = false;
  TnFraControle *controle_ = nullptr;
  std::string lookupSql_;
  mutable std::map<std::string, Variant> lookup_;
  mutable bool lookupRead_ = true;
};

// Reads a lookup's record: the first row of `sql` with `value` bound to its
// one parameter, column name -> value; empty when there is no row. The data
// access installs one when the runtime loads (app/LookupRecords.h).
using TnLookupReader = std::function<std::map<std::string, Variant>(const std::string &sql, const std::string &value)>;
void SetLookupReader(TnLookupReader reader);

class TnpqPowerParam : public TObject {
public:
  static constexpr int MaxNameLength = 128;

  TnpqPowerParam();
  ~TnpqPowerParam() override;

  // "" when unset or unknown.
  std::string GetValues(std::string_view name) const;
  // Creates the item when missing; "" clears the value. A name longer than
  // 128 characters or empty raises Exception.
  void SetValues(std::string_view name, const std::string &value);

  // With CheckParam (default True) an unknown name raises
  // Exception "Parâmetro <name> não encontrado"; without, nullptr.
  TnpqParamItem *Param(std::string_view name) const;
  bool CheckParam() const { return checkParam_; }
  void SetCheckParam(bool v) { checkParam_ = v; }
  bool ParamExists(std::string_view name) const { return find(name) != nullptr; }
  TnpqParamItem *ParamUnCheck(std::string_view name) const { return find(name); }
  // The item, created (empty) when missing.
  TnpqParamItem *Add(std::string_view name);
  // Changes whenever an item is made or the set is cleared: an item found
  // by name stays the one of that name while the version stays.
  uint64_t Version() const { return version_; }
  // Changes whenever an item's value changes, an item is made or the set is
  // cleared: what was read of the set still holds while it stays.
  uint64_t Changes() const { return changes_; }

  // The column of the record chosen in a lookup parameter; Null when none.
  Variant PegarValorLookup(std::string_view paramName, const std::string &column) const;

  // Items in creation order.
  int Count() const { return static_cast<int>(items_.size()); }
  TnpqParamItem *Items(int i) const; // ERangeError outside

  void Clear() {
    items_.clear();
    slots_.clear();
    hints_.fill({});
    ++version_;
    ++changes_;
  }

private:
  // Reports set and read names many times per printed line: the items are
  // found through an open-addressing table on a hash of the case-folded name
  // (names compare as SameText does, ASCII letters fold).
  struct Slot {
    uint64_t hash = 0;
    TnpqParamItem *item = nullptr;
  };
  std::vector<std::unique_ptr<TnpqParamItem>> items_;
  std::vector<Slot> slots_; // a power of two, at most half full
  // A report passes the same literal names line after line: the item last
  // found for a name's address is tried first, taken only when its name is
  // that text byte for byte (an address may come back with another text).
  // Items live until Clear, which forgets the hints.
  struct Hint {
    const char *name = nullptr;
    TnpqParamItem *item = nullptr;
  };
  static constexpr int kHintBits = 10;
  mutable std::array<Hint, size_t{1} << kHintBits> hints_{};
  bool checkParam_ = true;
  uint64_t version_ = 1;
  uint64_t changes_ = 1;
  TnpqParamItem *find(std::string_view name) const;
  [[gnu::noinline]] TnpqParamItem *lookUp(std::string_view name) const; // by the hash, no hint
  void index(TnpqParamItem *item, uint64_t hash);
};

} // namespace nrw
