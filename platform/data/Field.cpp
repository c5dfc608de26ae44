#include "data/Field.h"

#include <cmath>
#include <string_view>

#include "data/ClientDataSet.h"
#include "data/Values.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace nrw {

TField::TField(TnClientDataSet *dataSet, int index, std::string name, TFieldType type, int size, bool required)
    : dataSet_(dataSet), index_(index), name_(std::move(name)), type_(type), size_(size), required_(required) {}

TField::~TField() = default;

namespace {

bool IsIntegerType(TFieldType t) { return t == ftSmallint || t == ftInteger || t == ftLargeint; }
bool IsFloatType(TFieldType t) { return t == ftFloat || t == ftBCD; }
bool IsDateType(TFieldType t) { return t == ftDate || t == ftDateTime; }

} // namespace

std::string FieldText(const Variant &v, TFieldType type) {
  switch (v.type()) {
  case Variant::Type::Empty:
  case Variant::Type::Null:
    return std::string();
  case Variant::Type::Bool:
    return v.toBool() ? "True" : "False";
  case Variant::Type::Int:
    return IntToStr(v.toInt64());
  case Variant::Type::Float:
    return FloatToStr(v.toDouble());
  case Variant::Type::Date:
    return type == ftDate ? DateToStr(v.toDate()) : DateTimeToStr(v.toDate());
  case Variant::Type::String:
    return v.toString();
  case Variant::Type::Array:
    throw EVariantTypeCastError("Could not convert variant of type (Array) into type (String)");
  }
  return std::string();
}

namespace {

int64_t IntegerOfText(const std::string &s) {
  return StrToInt64(Trim(s)); // EConvertError for a text that is no integer
}

double FloatOfText(const std::string &s) {
  double d = 0;
  if (detail::ParseNumber(s, d))
    return d;
  return StrToFloat(s); // raises the usual EConvertError
}

TFieldFaultText fieldFaultText = nullptr;

} // namespace

void SetFieldFaultText(TFieldFaultText hook) { fieldFaultText = hook; }

void TField::ConversionFault(const char *readAs) const {
  std::string located;
  try {
    located = fieldFaultText ? fieldFaultText(*this, readAs) : std::string();
  } catch (const std::exception &) {
    // the library's text stands
  }
  if (!located.empty())
    throw EConvertError(located);
  throw;
}

bool TField::IsNull() const {
  const Variant &v = dataSet_->CurrentValue(index_);
  return v.isNull() || v.isEmpty();
}

Variant TField::Value() const {
  const Variant &v = dataSet_->CurrentValue(index_);
  return v.isEmpty() ? Variant::Null() : v;
}

std::string TField::AsString() const { return FieldText(dataSet_->CurrentValue(index_), type_); }

int64_t TField::AsLargeInt() const {
  try {
    return FieldLargeInt(dataSet_->CurrentValue(index_));
  } catch (const EConvertError &) {
    ConversionFault("a whole number");
  }
}

int64_t FieldLargeInt(const Variant &v) {
  switch (v.type()) {
  case Variant::Type::Empty:
  case Variant::Type::Null:
    return 0;
  case Variant::Type::Bool:
  case Variant::Type::Int:
    return v.toInt64();
  case Variant::Type::Float:
    return Round(v.toDouble());
  case Variant::Type::Date:
    return Trunc(v.toDate());
  case Variant::Type::String:
    return IntegerOfText(v.toString());
  case Variant::Type::Array:
    break;
  }
  throw EVariantTypeCastError("Could not convert variant of type (Array) into type (Integer)");
}

int32_t TField::AsInteger() const {
  try {
    return FieldInteger(dataSet_->CurrentValue(index_));
  } catch (const EConvertError &) {
    ConversionFault("a whole number");
  }
}

int32_t FieldInteger(const Variant &value) {
  const int64_t v = FieldLargeInt(value);
  if (v < INT32_MIN || v > INT32_MAX)
    throw EConvertError("'" + IntToStr(v) + "' is not a valid integer value");
  return static_cast<int32_t>(v);
}

double TField::AsFloat() const {
  try {
    return FieldFloat(dataSet_->CurrentValue(index_));
  } catch (const EConvertError &) {
    ConversionFault("a number");
  }
}

double FieldFloat(const Variant &v) {
  switch (v.type()) {
  case Variant::Type::Empty:
  case Variant::Type::Null:
    return 0;
  case Variant::Type::String:
    return FloatOfText(v.toString());
  case Variant::Type::Date:
    return v.toDate();
  case Variant::Type::Array:
    throw EVariantTypeCastError("Could not convert variant of type (Array) into type (Double)");
  default:
    return v.toDouble();
  }
}

TDateTime TField::AsDateTime() const {
  try {
    return FieldDateTime(dataSet_->CurrentValue(index_));
  } catch (const EConvertError &) {
    ConversionFault("a date");
  }
}

TDateTime FieldDateTime(const Variant &v) {
  switch (v.type()) {
  case Variant::Type::Empty:
  case Variant::Type::Null:
    return 0;
  case Variant::Type::String:
    return StrToDateTime(v.toString());
  case Variant::Type::Date:
    return v.toDate();
  case Variant::Type::Array:
    throw EVariantTypeCastError("Could not convert variant of type (Array) into type (Date)");
  default:
    return v.toDouble();
  }
}

bool TField::AsBoolean() const {
  const Variant &v = dataSet_->CurrentValue(index_);
  switch (v.type()) {
  case Variant::Type::Empty:
  case Variant::Type::Null:
    return false;
  case Variant::Type::String: {
    const std::string s = UpperCase(Trim(v.toString()));
    if (s == "TRUE" || s == "T" || s == "1" || s == "S")
      return true;
    if (s == "FALSE" || s == "F" || s == "0" || s == "N" || s.empty())
      return false;
    throw EConvertError("'" + v.toString() + "' is not a valid boolean value");
  }
  case Variant::Type::Array:
    throw EVariantTypeCastError("Could not convert variant of type (Array) into type (Boolean)");
  default:
    return v.toDouble() != 0;
  }
}

Variant TField::Convert(const Variant &v) const {
  if (v.isNull() || v.isEmpty())
    return Variant::Null();
  if (v.isArray())
    throw EVariantTypeCastError("Could not convert variant of type (Array)");
  if (IsIntegerType(type_)) {
    switch (v.type()) {
    case Variant::Type::String:
      return Variant(IntegerOfText(v.toString()));
    case Variant::Type::Float:
      return Variant(static_cast<int64_t>(Round(v.toDouble())));
    case Variant::Type::Date:
      return Variant(static_cast<int64_t>(Trunc(v.toDate())));
    default:
      return Variant(v.toInt64());
    }
  }
  if (IsFloatType(type_)) {
    if (v.type() == Variant::Type::String)
      return Variant(FloatOfText(v.toString()));
    if (v.type() == Variant::Type::Date)
      return Variant(v.toDate());
    return Variant(v.toDouble());
  }
  if (IsDateType(type_)) {
    TDateTime d = 0;
    if (v.type() == Variant::Type::String)
      d = StrToDateTime(v.toString());
    else if (v.type() == Variant::Type::Date)
      d = v.toDate();
    else
      d = v.toDouble();
    return Variant::FromDate(type_ == ftDate ? std::floor(d) : d);
  }
  if (type_ == ftBoolean) {
    if (v.type() == Variant::Type::Bool)
      return v;
    if (v.type() == Variant::Type::String) {
      const std::string s = UpperCase(Trim(v.toString()));
      if (s == "TRUE" || s == "T" || s == "1")
        return Variant(true);
      if (s == "FALSE" || s == "F" || s == "0")
        return Variant(false);
      throw EConvertError("'" + v.toString() + "' is not a valid boolean value");
    }
    return Variant(v.toDouble() != 0);
  }
  if (type_ == ftString) {
    // A text that fits is kept as it is, not copied; its bytes bound its characters.
    const bool text = v.type() == Variant::Type::String;
    const std::string other = text ? std::string() : FieldText(v, ftDateTime);
    const std::string_view s = text ? v.textView() : std::string_view(other);
    if (size_ > 0 && s.size() > static_cast<size_t>(size_) && detail::Utf8Length(s) > size_)
      return Variant(detail::Utf8Left(s, size_));
    return text ? v : Variant(other);
  }
  if (type_ == ftBlob)
    return Variant(FieldText(v, ftDateTime));
  return v; // ftUnknown keeps what it is given
}

void TField::SetValue(const Variant &value) { dataSet_->SetCurrentValue(index_, Convert(value)); }

// A value made for this write that already has the field's type goes into
// the row as it is: no copy, no second conversion.
Variant TField::Converted(Variant &&value) const {
  const Variant::Type t = value.type();
  bool kept = false;
  if (t == Variant::Type::String && type_ == ftString) {
    const std::string_view s = value.textView();
    kept = size_ <= 0 || s.size() <= static_cast<size_t>(size_) || detail::Utf8Length(s) <= size_;
  } else {
    kept = (t == Variant::Type::Int && IsIntegerType(type_)) || (t == Variant::Type::Float && IsFloatType(type_)) ||
           (t == Variant::Type::Date && type_ == ftDateTime);
  }
  return kept ? std::move(value) : Convert(value);
}

void TField::Store(Variant &&value) { dataSet_->SetCurrentValue(index_, Converted(std::move(value))); }

void TField::SetAsString(const std::string &value) { Store(Variant(value)); }
void TField::SetAsInteger(int32_t value) { Store(Variant(static_cast<int>(value))); }
void TField::SetAsLargeInt(int64_t value) { Store(Variant(value)); }
void TField::SetAsFloat(double value) { Store(Variant(value)); }
void TField::SetAsDateTime(TDateTime value) { Store(Variant::FromDate(value)); }
void TField::SetAsBoolean(bool value) { SetValue(Variant(value)); }
void TField::Clear() { dataSet_->SetCurrentValue(index_, Variant::Null()); }

void TFieldDefs::Add(const std::string &name, TFieldType type, int size, bool required) {
  if (IndexOf(name) >= 0)
    throw EDatabaseError("Duplicate field name '" + name + "'");
  defs_.push_back(TFieldDef{name, type, size, required});
}

const TFieldDef &TFieldDefs::operator[](int i) const {
  if (i < 0 || i >= Count())
    throw ERangeError("List index out of bounds (" + std::to_string(i) + ")");
  return defs_[static_cast<size_t>(i)];
}

int TFieldDefs::IndexOf(const std::string &name) const {
  for (size_t i = 0; i < defs_.size(); ++i)
    if (SameText(defs_[i].Name, name))
      return static_cast<int>(i);
  return -1;
}

} // namespace nrw
