// Number texts: FormatFloat, FloatToStr and the money rounding that must agree
// with them. All work on the decimal expansion of the double, so the results
// do not depend on the process locale or on the floating-point rounding mode.
// Rounding takes the value as a person writes it: its first 15 significant
// digits, all a double holds for certain. An amount or share that is a half
// cent in decimals is often stored a hair below it (18.31 * 0.5 is
// 9.15499999999999936...), and goes up as written (9.16).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "rtl/SysUtils.h"

namespace nrw {
namespace {

constexpr int kWrittenDigits = 15;

// Up to 18 decimal digits in place: expansions are made for every amount
// printed or rounded, so they stay off the heap.
struct Digits {
  char buf[24];
  size_t n = 0;
  bool empty() const { return n == 0; }
  size_t size() const { return n; }
  char back() const { return buf[n - 1]; }
  void pop_back() { --n; }
  void clear() { n = 0; }
  void resize(size_t k) { n = k; } // only ever shrinks
  char &operator[](size_t i) { return buf[i]; }
  char operator[](size_t i) const { return buf[i]; }
  void push_front(char c) {
    std::memmove(buf + 1, buf, n++);
    buf[0] = c;
  }
  void push_back(char c) { buf[n++] = c; }
  std::string_view view() const { return std::string_view(buf, n); }
};

// value = (neg ? -1 : 1) * 0.digits * 10^point; no digits means zero.
struct Decimal {
  bool neg = false;
  Digits digits;
  int point = 0;

  bool zero() const { return digits.empty(); }
  // Digit at `pos` counted from the first significant digit ('0' outside).
  char at(int pos) const { return pos >= 0 && pos < static_cast<int>(digits.size()) ? digits[pos] : '0'; }
};

void stripTrailingZeros(Decimal &d) {
  while (!d.digits.empty() && d.digits.back() == '0')
    d.digits.pop_back();
  if (d.digits.empty())
    d.point = 0;
}

// The first `significant` digits of the value, correctly rounded.
Decimal expand(double value, int significant) {
  Decimal d;
  d.neg = std::signbit(value);
  double a = std::fabs(value);
  if (a == 0)
    return d;
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, significant - 1);
  const std::string_view text(buf, static_cast<size_t>(res.ptr - buf)); // d.ddddde+XX
  const size_t e = text.find('e');
  for (size_t i = 0; i < e; ++i)
    if (text[i] != '.')
      d.digits.push_back(text[i]);
  int exponent = 0;
  const char *p = text.data() + e + 1;
  if (*p == '+')
    ++p;
  std::from_chars(p, text.data() + text.size(), exponent);
  d.point = exponent + 1;
  stripTrailingZeros(d);
  return d;
}

// Keeps `decimals` digits after the point, rounding half up in magnitude on
// the first dropped digit.
void roundAt(Decimal &d, int decimals) {
  int keep = d.point + decimals;
  if (d.zero() || keep >= static_cast<int>(d.digits.size()))
    return;
  if (keep < 0) {
    d.digits.clear();
    d.point = 0;
    return;
  }
  bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9')
      d.digits[i--] = '0';
    if (i < 0) {
      d.digits.push_front('1');
      ++d.point;
    } else {
      ++d.digits[i];
    }
  }
  stripTrailingZeros(d);
}

// 10^decimals for decimals 0 to 4.
double Power10(int decimals) {
  static constexpr double kPowers[] = {1, 10, 100, 1000, 10000};
  return kPowers[decimals];
}

// The value rounded at `decimals` as an integer count of 10^-decimals, when
// that needs no decimal expansion: the value is near the count (within 0.4
// of a unit, so no half-way case is near) and small enough that the
// expansion's last digit lies two places below the unit. Rounding the expansion
// then gives the same count, and the double nearest to count / 10^decimals
// is the one the expansion's text parses to.
bool ScaledInteger(double value, int decimals, int64_t &count) {
  if (decimals < 0 || decimals > 4 || !(std::fabs(value) < 1e9))
    return false;
  const double scaled = value * Power10(decimals);
  const double nearest = std::nearbyint(scaled);
  if (!(std::fabs(scaled - nearest) < 0.4))
    return false;
  count = static_cast<int64_t>(nearest);
  return true;
}

const char *nonFinite(double value) {
  if (std::isnan(value))
    return "NAN";
  return value < 0 ? "-INF" : "INF";
}

struct Mask {
  std::string prefix, suffix;
  int minInt = 0; // forced integer digits
  int minDec = 0; // forced decimals
  int maxDec = 0; // decimals shown at most
  bool thousands = false;
};

Mask parseMask(const std::string &mask) {
  Mask m;
  bool inNumber = false, afterNumber = false, pastPoint = false;
  int intPlaces = 0, firstZero = -1, decPlaces = 0;
  for (size_t i = 0; i < mask.size(); ++i) {
    char c = mask[i];
    bool numberChar = c == '0' || c == '#' || c == '.' || c == ',';
    if (numberChar && !afterNumber) {
      inNumber = true;
      if (c == ',') {
        m.thousands = true;
      } else if (c == '.') {
        pastPoint = true;
      } else if (!pastPoint) {
        if (c == '0' && firstZero < 0)
          firstZero = intPlaces;
        ++intPlaces;
      } else {
        ++decPlaces;
        if (c == '0')
          m.minDec = decPlaces;
      }
      continue;
    }
    if (inNumber)
      afterNumber = true;
    std::string &literal = afterNumber ? m.suffix : m.prefix;
    if (c == '"' || c == '\'') {
      size_t close = mask.find(c, i + 1);
      if (close == std::string::npos)
        close = mask.size();
      literal += mask.substr(i + 1, close - i - 1);
      i = close;
    } else {
      literal += c;
    }
  }
  m.minInt = firstZero < 0 ? 0 : intPlaces - firstZero;
  m.maxDec = decPlaces;
  return m;
}

} // namespace

namespace {

std::string FormatWithMask(const std::string &mask, double value, bool shortcut) {
  if (mask.empty())
    return FloatToStr(value);
  if (!std::isfinite(value))
    return nonFinite(value);
  // A report formats thousands of amounts with a few masks, often in turn:
  // the last four are kept parsed (in one thread-local object: each costs a
  // lookup in a shared library).
  struct Parsed {
    std::string text;
    Mask m;
  };
  struct Recent {
    Parsed masks[4];
    size_t next = 0;
  };
  thread_local Recent recentOfThread;
  Recent &recent = recentOfThread; // its address looked up once
  const Mask *found = nullptr;
  for (const Parsed &p : recent.masks)
    if (p.text == mask) {
      found = &p.m;
      break;
    }
  if (!found) {
    Parsed &p = recent.masks[recent.next];
    recent.next = (recent.next + 1) % std::size(recent.masks);
    p.m = parseMask(mask);
    p.text = mask;
    found = &p.m;
  }
  const Mask &m = *found;

  // The digits before and after the point: the scaled path keeps them in
  // `digits`, the expansion in `text`.
  char digits[64];
  std::string text;
  std::string_view integer, fraction;
  bool negative = false;
  if (int64_t count = 0; shortcut && ScaledInteger(value, m.maxDec, count)) {
    // Digits of the rounded count: no expansion needed.
    negative = count < 0;
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(count) : static_cast<uint64_t>(count);
    char *end = digits + sizeof digits, *p = end;
    for (int j = 0; j < m.maxDec; ++j, magnitude /= 10)
      *--p = static_cast<char>('0' + magnitude % 10);
    fraction = std::string_view(p, static_cast<size_t>(end - p));
    char *fractionStart = p;
    for (; magnitude > 0; magnitude /= 10)
      *--p = static_cast<char>('0' + magnitude % 10);
    integer = std::string_view(p, static_cast<size_t>(fractionStart - p));
  } else {
    Decimal d = expand(value, kWrittenDigits);
    roundAt(d, m.maxDec);
    for (int i = 0; i < d.point; ++i)
      text += d.at(i);
    const size_t point = text.size();
    for (int j = 0; j < m.maxDec; ++j)
      text += d.at(d.point + j);
    negative = d.neg && !d.zero();
    integer = std::string_view(text).substr(0, point);
    fraction = std::string_view(text).substr(point);
  }
  // The mask's forced integer digits, and its optional decimals dropped when 0.
  const size_t zeros =
      integer.size() < static_cast<size_t>(m.minInt) ? static_cast<size_t>(m.minInt) - integer.size() : 0;
  while (static_cast<int>(fraction.size()) > m.minDec && fraction.back() == '0')
    fraction.remove_suffix(1);

  // Sized once and written in place: amounts are formatted by the thousand.
  const size_t whole = zeros + integer.size();
  const size_t dots = m.thousands && whole > 0 ? (whole - 1) / 3 : 0;
  std::string out(m.prefix.size() + (negative ? 1 : 0) + whole + dots + (fraction.empty() ? 0 : 1 + fraction.size()) +
                      m.suffix.size(),
                  '\0');
  char *p = std::copy(m.prefix.begin(), m.prefix.end(), out.data());
  if (negative)
    *p++ = '-';
  // The digits, with a '.' before each group of three from the right.
  size_t untilDot = whole > 0 ? (whole - 1) % 3 + 1 : 0;
  for (size_t i = 0; i < whole; ++i, --untilDot) {
    if (untilDot == 0) {
      if (m.thousands)
        *p++ = '.';
      untilDot = 3;
    }
    *p++ = i < zeros ? '0' : integer[i - zeros];
  }
  if (!fraction.empty()) {
    *p++ = ',';
    p = std::copy(fraction.begin(), fraction.end(), p);
  }
  std::copy(m.suffix.begin(), m.suffix.end(), p);
  return out;
}

} // namespace

std::string FormatFloat(const std::string &mask, double value) { return FormatWithMask(mask, value, true); }

std::string detail::FormatFloatExpanded(const std::string &mask, double value) {
  return FormatWithMask(mask, value, false);
}

std::string FloatToStr(double value) {
  if (!std::isfinite(value))
    return nonFinite(value);
  // A whole number below 10^15 has at most 15 digits: printed as they are
  // (quantities and codes read as reals are mostly whole).
  if (std::fabs(value) < 1e15 && value == std::trunc(value))
    return value == 0 ? "0" : std::to_string(static_cast<int64_t>(value));
  Decimal d = expand(value, kWrittenDigits);
  if (d.zero())
    return "0";
  std::string out = d.neg ? "-" : "";
  if (d.point > 15 || d.point < -4) {
    out += d.digits[0];
    if (d.digits.size() > 1) {
      out += ',';
      out += d.digits.view().substr(1);
    }
    return out + "E" + std::to_string(d.point - 1);
  }
  if (d.point <= 0) {
    out += "0," + std::string(-d.point, '0');
    out += d.digits.view();
    return out;
  }
  for (int i = 0; i < d.point; ++i)
    out += d.at(i);
  if (static_cast<int>(d.digits.size()) > d.point) {
    out += ',';
    out += d.digits.view().substr(static_cast<size_t>(d.point));
  }
  return out;
}

// Rounds the same 15-digit expansion that FormatFloat prints, so a rounded
// amount always prints as the unrounded one would: 1.005 (stored as
// 1.00499999999999989...) gives 1.01, 2.675 gives 2.68, 0.125 gives 0.13.
double RoundValor(double value, int decimals) {
  if (!std::isfinite(value) || decimals > 17)
    return value;
  if (int64_t count = 0; ScaledInteger(value, decimals, count))
    return count == 0 ? 0.0 : static_cast<double>(count) / Power10(decimals);
  return detail::RoundValorExpanded(value, decimals);
}

double detail::RoundValorExpanded(double value, int decimals) {
  if (!std::isfinite(value) || decimals > 17)
    return value;
  Decimal d = expand(value, kWrittenDigits);
  roundAt(d, decimals);
  if (d.zero())
    return 0.0;
  char text[64];
  char *p = text;
  if (d.neg)
    *p++ = '-';
  *p++ = '0';
  *p++ = '.';
  p = std::copy(d.digits.buf, d.digits.buf + d.digits.size(), p);
  *p++ = 'e';
  p = std::to_chars(p, text + sizeof text, d.point).ptr;
  double out = 0;
  std::from_chars(text, p, out);
  return out;
}

} // namespace nrw
