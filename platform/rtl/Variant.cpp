#include "rtl/Variant.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>

#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace nrw {

namespace detail {
struct ArrayRep {
  std::atomic<uint32_t> refs{1};
  std::vector<Variant> items;
};
} // namespace detail

namespace {

const char *typeName(Variant::Type t) {
  switch (t) {
  case Variant::Type::Empty:
    return "Empty";
  case Variant::Type::Null:
    return "Null";
  case Variant::Type::Bool:
    return "Boolean";
  case Variant::Type::Int:
    return "Int64";
  case Variant::Type::Float:
    return "Double";
  case Variant::Type::Date:
    return "Date";
  case Variant::Type::String:
    return "String";
  case Variant::Type::Array:
    return "Array";
  }
  return "Unknown";
}

[[noreturn]] void castError(Variant::Type from, const char *to) {
  throw EVariantTypeCastError(std::string("Could not convert variant of type (") + typeName(from) + ") into type (" +
                              to + ")");
}

bool isNumberLike(Variant::Type t) {
  return t == Variant::Type::Int || t == Variant::Type::Float || t == Variant::Type::Bool || t == Variant::Type::Date;
}

} // namespace

void Variant::SetText(std::string_view text) {
  static_assert(offsetof(Variant, head_) == kInlineAt && offsetof(Variant, i_) == kInlineAt + sizeof head_ &&
                kInlineText == sizeof(Variant) - kInlineAt);
  type_ = Type::String;
  if (text.size() <= kInlineText) {
    inline_ = static_cast<uint8_t>(text.size() + 1);
    if (!text.empty())
      std::memcpy(reinterpret_cast<char *>(this) + kInlineAt, text.data(), text.size());
    return;
  }
  if (text.size() > UINT32_MAX - sizeof(detail::TextRep))
    throw ERangeError("Text of " + std::to_string(text.size()) + " bytes is too long for a value");
  void *raw = ::operator new(sizeof(detail::TextRep) + text.size());
  s_ = new (raw) detail::TextRep{{1}, static_cast<uint32_t>(text.size())};
  std::memcpy(const_cast<char *>(s_->data()), text.data(), text.size());
}

void Variant::AddRef() const noexcept {
  (type_ == Type::String ? s_->refs : a_->refs).fetch_add(1, std::memory_order_relaxed);
}

Variant &Variant::operator=(const Variant &other) noexcept {
  if (this != &other) {
    Variant copy(other);
    *this = std::move(copy);
  }
  return *this;
}

void Variant::ReleaseCounted() noexcept {
  if (type_ == Type::String) {
    if (s_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      s_->~TextRep();
      ::operator delete(s_);
    }
  } else if (a_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    delete a_;
  }
}

Variant::Variant(bool v) : type_(Type::Bool), i_(0) { b_ = v; }
Variant::Variant(const char *v) : i_(0) { SetText(v ? std::string_view(v) : std::string_view()); }
Variant::Variant(const std::string &v) : i_(0) { SetText(v); }

Variant Variant::Array(std::vector<Variant> items) {
  auto *rep = new detail::ArrayRep;
  rep->items = std::move(items);
  Variant v;
  v.type_ = Type::Array;
  v.a_ = rep;
  return v;
}

int64_t Variant::toInt64() const {
  switch (type_) {
  case Type::Empty:
    return 0;
  case Type::Bool:
    return b_ ? 1 : 0;
  case Type::Int:
    return i_;
  case Type::Float:
  case Type::Date:
    try {
      return Round(d_);
    } catch (const ERangeError &) {
      castError(type_, "Int64");
    }
  case Type::String: {
    int64_t v;
    if (!TryStrToInt64(std::string(textView()), v))
      castError(type_, "Int64");
    return v;
  }
  default:
    castError(type_, "Int64");
  }
}

int32_t Variant::toInt() const {
  if (type_ == Type::Null || type_ == Type::Array)
    castError(type_, "Integer");
  int64_t v = toInt64();
  if (v < INT32_MIN || v > INT32_MAX)
    throw ERangeError("Variant value " + std::to_string(v) + " out of the Integer range");
  return static_cast<int32_t>(v);
}

double Variant::toDouble() const {
  switch (type_) {
  case Type::Empty:
    return 0;
  case Type::Bool:
    return b_ ? 1 : 0;
  case Type::Int:
    return static_cast<double>(i_);
  case Type::Float:
  case Type::Date:
    return d_;
  case Type::String: {
    double v;
    if (!TryStrToFloat(std::string(textView()), v))
      castError(type_, "Double");
    return v;
  }
  default:
    castError(type_, "Double");
  }
}

bool Variant::toBool() const {
  switch (type_) {
  case Type::Empty:
    return false;
  case Type::Bool:
    return b_;
  case Type::Int:
    return i_ != 0;
  case Type::Float:
  case Type::Date:
    return d_ != 0;
  case Type::String: {
    const std::string s(textView());
    if (SameText(s, "True"))
      return true;
    if (SameText(s, "False"))
      return false;
    double v;
    if (!TryStrToFloat(s, v))
      castError(type_, "Boolean");
    return v != 0;
  }
  default:
    castError(type_, "Boolean");
  }
}

TDateTime Variant::toDate() const {
  if (type_ == Type::String) {
    TDateTime d;
    if (!TryStrToDateTime(std::string(textView()), d))
      castError(type_, "Date");
    return d;
  }
  if (type_ == Type::Null || type_ == Type::Array)
    castError(type_, "Date");
  return toDouble();
}

std::string Variant::toString() const {
  switch (type_) {
  case Type::Empty:
    return "";
  case Type::Bool:
    return b_ ? "True" : "False";
  case Type::Int:
    return IntToStr(i_);
  case Type::Float:
    return FloatToStr(d_);
  case Type::Date:
    return DateTimeToStr(d_);
  case Type::String:
    return std::string(textView());
  default:
    castError(type_, "String");
  }
}

int Variant::size() const { return static_cast<int>(items().size()); }

const Variant &Variant::operator[](int i) const {
  const std::vector<Variant> &a = items();
  if (i < 0 || i >= static_cast<int>(a.size()))
    throw ERangeError("Variant array index " + std::to_string(i) + " out of bounds");
  return a[i];
}

const std::vector<Variant> &Variant::items() const {
  if (type_ != Type::Array)
    castError(type_, "Array");
  return a_->items;
}

bool operator==(const Variant &a, const Variant &b) {
  using T = Variant::Type;
  if (a.type_ == T::Null || b.type_ == T::Null || a.type_ == T::Empty || b.type_ == T::Empty)
    return a.type_ == b.type_;
  if (a.type_ == T::String && b.type_ == T::String)
    return a.textView() == b.textView();
  if (a.type_ == T::Array || b.type_ == T::Array)
    return a.type_ == b.type_ && a.a_->items == b.a_->items;
  if (a.type_ == T::Int && b.type_ == T::Int)
    return a.i_ == b.i_;
  if (isNumberLike(a.type_) && isNumberLike(b.type_))
    return a.toDouble() == b.toDouble();
  return false; // text against number
}

std::string VarToStr(const Variant &v) { return v.isNull() ? std::string() : v.toString(); }

Variant VarArrayOf(std::initializer_list<Variant> items) { return Variant::Array(std::vector<Variant>(items)); }

Variant VarConcat(const Variant &a, const Variant &b) {
  if (a.isNull() || b.isNull())
    return Variant::Null();
  return Variant(a.toString() + b.toString());
}

} // namespace nrw
