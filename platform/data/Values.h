#pragma once
// Value helpers shared by fields, indexes and filters.
#include <string>
#include <string_view>

#include "data/TextOrder.h"
#include "rtl/Variant.h"

namespace nrw::detail {

int CompareValuesSlow(const Variant &a, const Variant &b);

// Order of two stored values: Null first, numbers and dates by value,
// texts as a reader expects (data/TextOrder.h): equal only when their bytes
// are. Inline for the common pairs, as indexes and ranges compare little else.
inline int CompareValues(const Variant &a, const Variant &b) {
  if (a.type() == b.type()) {
    if (a.type() == Variant::Type::String)
      return CompareTexts(a.textView(), b.textView());
    if (const int64_t *x = a.intIf()) {
      const int64_t y = *b.intIf();
      return (*x > y) - (*x < y);
    }
    if (const double *x = a.realIf()) {
      const double y = *b.realIf();
      return (*x > y) - (*x < y);
    }
  }
  return CompareValuesSlow(a, b);
}
// The first `count` characters of a UTF-8 text.
std::string Utf8Left(std::string_view s, int count);
int Utf8Length(std::string_view s);
// A number text with ',' or '.' as decimal point; false when it is none.
bool ParseNumber(const std::string &s, double &out);

} // namespace nrw::detail
