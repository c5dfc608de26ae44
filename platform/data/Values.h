#pragma once
// Value helpers shared by fields, indexes and filters.
#include <string>

#include "rtl/Variant.h"

namespace nrw::detail {

// Order of two stored values: Null first, numbers and dates by value,
// texts by bytes (UTF-8, so by code point), case-sensitive.
int CompareValues(const Variant &a, const Variant &b);
// The first `count` characters of a UTF-8 text.
std::string Utf8Left(const std::string &s, int count);
int Utf8Length(const std::string &s);
// A number text with ',' or '.' as decimal point; false when it is none.
bool ParseNumber(const std::string &s, double &out);

} // namespace nrw::detail
