#pragma once
// A value of a dynamic type, with Null, as query values and lookup results
// travel. Conversions of Null to a number or a text raise
// EVariantTypeCastError; VarToStr gives "" for Null.
//
// 16 bytes: a type and a number, a short text in place, or a counted reference
// to an immutable longer text or array, so that copies share their text and
// rows of many values stay small.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "rtl/DateTime.h"

namespace nrw {

namespace detail {
// A text's characters follow its header in one allocation.
struct TextRep {
  std::atomic<uint32_t> refs;
  uint32_t size;
  const char *data() const { return reinterpret_cast<const char *>(this + 1); }
};
struct ArrayRep;
} // namespace detail

class Variant {
public:
  enum class Type : uint8_t { Empty, Null, Bool, Int, Float, Date, String, Array };

  // Copies, moves and ends of values that hold no counted text stay inline:
  // rows of many values are copied and dropped by the million.
  Variant() noexcept : i_(0) {} // Empty (unassigned)
  Variant(const Variant &other) noexcept {
    CopyBits(other);
    if (Counted())
      AddRef();
  }
  Variant(Variant &&other) noexcept {
    CopyBits(other);
    other.type_ = Type::Empty;
  }
  Variant &operator=(const Variant &other) noexcept;
  Variant &operator=(Variant &&other) noexcept {
    if (this != &other) {
      Release();
      CopyBits(other);
      other.type_ = Type::Empty;
    }
    return *this;
  }
  ~Variant() { Release(); }
  static Variant Null() {
    Variant v;
    v.type_ = Type::Null;
    return v;
  }
  Variant(bool v);
  Variant(int v) : type_(Type::Int), i_(v) {}
  Variant(int64_t v) : type_(Type::Int), i_(v) {}
  // long long where it is not int64_t (SOCI reads big integers as long long).
  template <class L>
  requires(std::is_same_v<L, long long> && !std::is_same_v<long long, int64_t>) Variant(L v)
      : Variant(static_cast<int64_t>(v)) {}
  Variant(double v) : type_(Type::Float), d_(v) {}
  Variant(const char *v);
  Variant(const std::string &v);
  // A text from bytes held elsewhere, copied once.
  static Variant FromText(std::string_view text) {
    Variant v;
    v.SetText(text);
    return v;
  }
  static Variant FromDate(TDateTime d) {
    Variant v(d);
    v.type_ = Type::Date;
    return v;
  }
  static Variant Array(std::vector<Variant> items);

  // Texts up to this many bytes are kept inside the value; longer ones are
  // shared by copies.
  static constexpr size_t kInlineText = 14;

  Type type() const { return type_; }
  bool isNull() const { return type_ == Type::Null; }
  bool isEmpty() const { return type_ == Type::Empty; }
  bool isArray() const { return type_ == Type::Array; }
  bool isNumeric() const { return type_ == Type::Int || type_ == Type::Float || type_ == Type::Bool; }

  // Conversions as in the reports' arithmetic. Null (and an array) raises
  // EVariantTypeCastError; Empty, an unassigned value, gives 0 / "" / false.
  // Texts convert by the StrToInt / StrToFloat / StrToDateTime rules and raise
  // EVariantTypeCastError when they do not; doubles round half to even into
  // integers; true is 1.
  int32_t toInt() const;
  int64_t toInt64() const;
  double toDouble() const;
  bool toBool() const;
  TDateTime toDate() const;
  std::string toString() const;
  // The text of a String value, read in place; "" for any other type.
  std::string_view textView() const {
    if (type_ != Type::String)
      return std::string_view();
    if (inline_)
      return std::string_view(reinterpret_cast<const char *>(this) + kInlineAt, inline_ - 1u);
    return std::string_view(s_->data(), s_->size);
  }
  // The integer of an Int value, the number of a Float or Date value, read in
  // place; nullptr for any other type.
  const int64_t *intIf() const { return type_ == Type::Int ? &i_ : nullptr; }
  const double *realIf() const { return type_ == Type::Float || type_ == Type::Date ? &d_ : nullptr; }

  // Array access (0-based); ERangeError outside, EVariantTypeCastError on a
  // value that is no array.
  int size() const;
  const Variant &operator[](int i) const;
  const std::vector<Variant> &items() const;

  friend bool operator==(const Variant &a, const Variant &b);

private:
  void Release() noexcept {
    if (Counted())
      ReleaseCounted();
    type_ = Type::Empty;
    inline_ = 0;
  }
  void ReleaseCounted() noexcept;
  void AddRef() const noexcept;
  bool Counted() const { return (type_ == Type::String && !inline_) || type_ == Type::Array; }
  void CopyBits(const Variant &other) noexcept {
    type_ = other.type_;
    inline_ = other.inline_;
    std::memcpy(head_, other.head_, sizeof head_);
    std::memcpy(&i_, &other.i_, sizeof i_);
  }
  void SetText(std::string_view text);

  // An inline text's characters run from `head_` on into the union.
  static constexpr size_t kInlineAt = 2;
  Type type_ = Type::Empty;
  uint8_t inline_ = 0; // an inline text's length + 1; 0 for any other value
  char head_[6] = {};
  union {
    bool b_;
    int64_t i_;
    double d_;
    detail::TextRep *s_;
    detail::ArrayRep *a_;
  };
};
static_assert(sizeof(Variant) == 16);

inline bool VarIsNull(const Variant &v) { return v.isNull(); }
inline bool VarIsEmpty(const Variant &v) { return v.isEmpty(); }
std::string VarToStr(const Variant &v); // Null/Empty -> ""
Variant VarArrayOf(std::initializer_list<Variant> items);
// Text concatenation in which Null propagates.
Variant VarConcat(const Variant &a, const Variant &b);

} // namespace nrw
