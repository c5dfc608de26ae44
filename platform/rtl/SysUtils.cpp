#include "rtl/SysUtils.h"

#include <cstdio>

#include "rtl/Exceptions.h"

namespace nrw {

std::string IntToStr(int64_t value) { return std::to_string(value); }

std::string IntToHex(int64_t value, int digits) {
  // A 32-bit value prints as its two's complement, as an address would.
  uint64_t bits = digits <= 8 && value >= INT32_MIN && value <= INT32_MAX
                      ? static_cast<uint32_t>(static_cast<int32_t>(value))
                      : static_cast<uint64_t>(value);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*llX", digits, static_cast<unsigned long long>(bits));
  return buf;
}

} // namespace nrw

namespace nrw {

bool TryStrToInt(const std::string &s, int32_t &out) {
  int64_t v = 0;
  size_t i = 0, n = s.size();
  while (i < n && s[i] == ' ')
    ++i;
  bool neg = false;
  if (i < n && (s[i] == '+' || s[i] == '-'))
    neg = s[i++] == '-';
  size_t digits = 0;
  for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i, ++digits) {
    v = v * 10 + (s[i] - '0');
    if (v > 2147483648LL)
      return false;
  }
  if (digits == 0 || i != n)
    return false;
  v = neg ? -v : v;
  if (v > INT32_MAX)
    return false;
  out = static_cast<int32_t>(v);
  return true;
}

int32_t StrToInt(const std::string &s) {
  int32_t v;
  if (!TryStrToInt(s, v))
    throw EConvertError("'" + s + "' is not a valid integer value");
  return v;
}

int32_t StrToIntDef(const std::string &s, int32_t def) {
  int32_t v;
  return TryStrToInt(s, v) ? v : def;
}

} // namespace nrw
