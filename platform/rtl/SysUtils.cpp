#include "rtl/SysUtils.h"

#include <charconv>
#include <cmath>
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

namespace nrw {

bool TryStrToInt64(const std::string &s, int64_t &out) {
  size_t i = 0, n = s.size();
  while (i < n && s[i] == ' ')
    ++i;
  bool neg = false;
  if (i < n && (s[i] == '+' || s[i] == '-'))
    neg = s[i++] == '-';
  // Accumulate negatively so that INT64_MIN fits.
  int64_t v = 0;
  size_t digits = 0;
  for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i, ++digits) {
    int d = s[i] - '0';
    if (v < (INT64_MIN + d) / 10)
      return false;
    v = v * 10 - d;
  }
  if (digits == 0 || i != n)
    return false;
  if (!neg) {
    if (v == INT64_MIN)
      return false;
    v = -v;
  }
  out = v;
  return true;
}

int64_t StrToInt64(const std::string &s) {
  int64_t v;
  if (!TryStrToInt64(s, v))
    throw EConvertError("'" + s + "' is not a valid integer value");
  return v;
}

int64_t StrToInt64Def(const std::string &s, int64_t def) {
  int64_t v;
  return TryStrToInt64(s, v) ? v : def;
}

// Blanks around, optional sign, digits with ',' as the only decimal
// separator, optional exponent. No thousands separator: "1.234,5" is refused
// rather than read as something the user did not mean.
bool TryStrToFloat(const std::string &s, double &out) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
    ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
    --e;
  std::string c;
  size_t i = b;
  if (i < e && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-')
      c += '-';
    ++i;
  }
  size_t digits = 0;
  for (; i < e && s[i] >= '0' && s[i] <= '9'; ++i, ++digits)
    c += s[i];
  if (i < e && s[i] == ',') {
    c += '.';
    for (++i; i < e && s[i] >= '0' && s[i] <= '9'; ++i, ++digits)
      c += s[i];
  }
  if (digits == 0)
    return false;
  if (i < e && (s[i] == 'e' || s[i] == 'E')) {
    c += 'e';
    ++i;
    if (i < e && (s[i] == '+' || s[i] == '-'))
      c += s[i++];
    size_t expDigits = 0;
    for (; i < e && s[i] >= '0' && s[i] <= '9'; ++i, ++expDigits)
      c += s[i];
    if (expDigits == 0)
      return false;
  }
  if (i != e)
    return false;
  double v = 0;
  auto res = std::from_chars(c.data(), c.data() + c.size(), v);
  if (res.ec != std::errc() || res.ptr != c.data() + c.size() || !std::isfinite(v))
    return false;
  out = v;
  return true;
}

double StrToFloat(const std::string &s) {
  double v;
  if (!TryStrToFloat(s, v))
    throw EConvertError("'" + s + "' is not a valid floating point value");
  return v;
}

double StrToFloatDef(const std::string &s, double def) {
  double v;
  return TryStrToFloat(s, v) ? v : def;
}

namespace {
void checkIntegerRange(double value) {
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  if (!std::isfinite(value) || value >= 9223372036854775808.0 || value < -9223372036854775808.0)
    throw ERangeError("Floating point value out of the integer range");
}
} // namespace

int64_t Round(double value) {
  checkIntegerRange(value);
  double f = std::floor(value);
  double diff = value - f; // exact for doubles
  if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0))
    f += 1;
  checkIntegerRange(f);
  return static_cast<int64_t>(f);
}

int64_t Trunc(double value) {
  checkIntegerRange(value);
  return static_cast<int64_t>(std::trunc(value));
}

std::string QuotedStr(const std::string &s) {
  std::string out = "'";
  for (char c : s) {
    out += c;
    if (c == '\'')
      out += '\'';
  }
  return out + "'";
}

} // namespace nrw
