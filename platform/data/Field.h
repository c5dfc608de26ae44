#pragma once
// A column of a data set, reading and writing the data set's current row.
// Reads of Null give 0 / "" / false; writes to a text field are cut to the
// field's size in characters (UTF-8).
#include <cstdint>
#include <string>
#include <vector>

#include "data/FieldType.h"
#include "rtl/DateTime.h"
#include "rtl/Object.h"
#include "rtl/Variant.h"

namespace nrw {

class TnClientDataSet;
class TnFieldDefinicao;
class TField;

// A value as a field of that type answers it (AsString, AsLargeInt, ...),
// for values read without a data set.
std::string FieldText(const Variant &v, TFieldType type);
int64_t FieldLargeInt(const Variant &v);
int32_t FieldInteger(const Variant &v); // EConvertError beyond 32 bits
double FieldFloat(const Variant &v);
TDateTime FieldDateTime(const Variant &v);

// A value of a field that cannot be read as asked (a text that is no number)
// raises the run-time library's EConvertError ("'S' is not a valid integer
// value"), which names neither the column nor the row. The data access
// installs a hook that does (app/RowFault.h): given the field, on its row,
// and what the report read it as ("a whole number"), its text, or "" to
// keep the library's.
using TFieldFaultText = std::string (*)(const TField &field, const char *readAs);
void SetFieldFaultText(TFieldFaultText hook);

class TField : public TObject {
public:
  TField(TnClientDataSet *dataSet, int index, std::string name, TFieldType type, int size, bool required);
  ~TField() override;

  std::string FieldName() const { return name_; }
  int Index() const { return index_; }
  TFieldType DataType() const { return type_; }
  int Size() const { return size_; }
  bool Required() const { return required_; }
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  TnClientDataSet *DataSet() const { return dataSet_; }

  bool IsNull() const;
  Variant Value() const;
  std::string AsString() const;
  int32_t AsInteger() const; // EConvertError for a text that is no integer
  int64_t AsLargeInt() const;
  double AsFloat() const; // EConvertError for a text that is no number
  TDateTime AsDateTime() const;
  bool AsBoolean() const;

  // Writes need the data set in edit or insert state (EDatabaseError otherwise).
  void SetValue(const Variant &value);
  void SetAsString(const std::string &value);
  void SetAsInteger(int32_t value);
  void SetAsLargeInt(int64_t value);
  void SetAsFloat(double value);
  void SetAsDateTime(TDateTime value);
  void SetAsBoolean(bool value);
  void Clear();

  // Optional definition (coded values); not owned.
  TnFieldDefinicao *GetDefinicao() const { return definicao_; }
  void SetDefinicao(TnFieldDefinicao *definicao) { definicao_ = definicao; }

  // The value converted to this field's type, as stored (text cut to size).
  Variant Convert(const Variant &value) const;
  // The same for a value made for the write: kept as it is when it already
  // has the field's type.
  Variant Converted(Variant &&value) const;
  // A value made for this write: kept as it is when it has the field's type.
  void SetValue(Variant &&value) { Store(std::move(value)); }

private:
  friend class TnClientDataSet;
  void Store(Variant &&value);
  // Inside the handler of a conversion fault: raises it again, as the hook tells it.
  [[noreturn]] void ConversionFault(const char *readAs) const;
  TnClientDataSet *dataSet_;
  int index_;
  std::string name_;
  TFieldType type_;
  int size_;
  bool required_;
  bool visible_ = true;
  TnFieldDefinicao *definicao_ = nullptr;
};

// The typed field classes are one class here: a field's type is DataType().
using TIntegerField = TField;
using TSmallintField = TField;
using TLargeintField = TField;
using TStringField = TField;
using TFloatField = TField;
using TBCDField = TField;
using TDateField = TField;
using TDateTimeField = TField;
using TBlobField = TField;
using TnSmallIntField = TField;
using TnStringField = TField;

struct TFieldDef {
  std::string Name;
  TFieldType DataType = ftUnknown;
  int Size = 0;
  bool Required = false;
};

class TFieldDefs {
public:
  void Add(const std::string &name, TFieldType type, int size = 0, bool required = false);
  void Clear() { defs_.clear(); }
  int Count() const { return static_cast<int>(defs_.size()); }
  const TFieldDef &operator[](int i) const;   // ERangeError outside
  int IndexOf(const std::string &name) const; // any case; -1 when absent
  const std::vector<TFieldDef> &Items() const { return defs_; }

private:
  std::vector<TFieldDef> defs_;
};

} // namespace nrw
