/*
 * Orders stored Variant values across types when the inline CompareValues fast path does not
 * apply, and provides UTF-8 length and prefix helpers and a lenient number parser. Types are
 * grouped in ranks (Null/Empty, numbers and dates, texts, arrays); a lower rank sorts first,
 * except that a number against a text that parses as a number is compared by value.
 */
#include "data/Values.h"

#include <charconv>

#include "rtl/StrUtils.h"

namespace nrw::detail {

namespace {
int Rank(const Variant &v) {
  switch (v.type()) {
  case Variant::Type::Empty:
  case Variant::Type::Null:
    return 0;
  case Variant::Type::Bool:
  case Variant::Type::Int:
  case Variant::Type::Float:
  case Variant::Type::Date:
    return 1;
  case Variant::Type::String:
    return 2;
  case Variant::Type::Array:
    return 3;
  }
  // A type value outside the listed cases ranks with arrays.
  return 3;
}
} // namespace

int CompareValuesSlow(const Variant &a, const Variant &b) {
  const int ra = Rank(a), rb = Rank(b);
  if (ra != rb) {
    // A number against a text: compare as numbers when the text is one.
    if (ra + rb == 3) {
      double x = 0;
      if (ra == 2 ? ParseNumber(a.toString(), x) : ParseNumber(b.toString(), x)) {
        const double other = ra == 2 ? b.toDouble() : a.toDouble();
        const double l = ra == 2 ? x : other, r = ra == 2 ? other : x;
        return l < r ? -1 : (l > r ? 1 : 0);
      }
    }
    // A text that is not a number sorts after every number.
    return ra < rb ? -1 : 1;
  }
  switch (ra) {
  case 0:
    return 0;
  case 1:
    if (a.type() == Variant::Type::Int && b.type() == Variant::Type::Int) {
      // Two integers are compared as int64 so that values past 2^53 do not lose precision as
      // doubles.
      const int64_t x = a.toInt64(), y = b.toInt64();
      return x < y ? -1 : (x > y ? 1 : 0);
    } else {
      const double x = a.toDouble(), y = b.toDouble();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
  case 2:
    return CompareTexts(a.textView(), b.textView());
  default:
    // Values of the array rank always compare equal.
    return 0;
  }
}

int Utf8Length(std::string_view s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80)
      ++n;
  return n;
}

std::string Utf8Left(std::string_view s, int count) {
  if (count <= 0)
    return std::string();
  int n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      // Cutting at the lead byte of character count+1 keeps multi-byte characters whole: "ção"
      // with 2 gives "çã"; a count at or past the length returns the whole text.
      if (n == count)
        return std::string(s.substr(0, i));
      ++n;
    }
  }
  return std::string(s);
}

bool ParseNumber(const std::string &text, double &out) {
  std::string s = Trim(text);
  if (s.empty())
    return false;
  // A comma becomes the decimal point, so "1,5" parses, while "1.234,5" becomes "1.234.5" and
  // fails the full-match test below.
  for (char &c : s)
    if (c == ',')
      c = '.';
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return false;
  // A leading '+' is skipped because from_chars does not accept it.
  const char *begin = s.data() + (s[0] == '+' ? 1 : 0);
  const char *end = s.data() + s.size();
  const auto r = std::from_chars(begin, end, out);
  // The whole text must be consumed, so "1.5x" is rejected.
  return r.ec == std::errc() && r.ptr == end;
}

} // namespace nrw::detail
