#pragma once
// Small deterministic helpers for the demo-data generator: its own random
// numbers (the standard distributions differ between library versions, and
// the demo database must be the same everywhere), civil dates as day numbers,
// money in cents, and Brazilian registration numbers with their check digits.
#include <cstdint>
#include <cstdio>
#include <string>

namespace nrw::demo {

// SplitMix64: tiny, fast, and fully specified. C++ leaves the order of
// function arguments and operands open, so no two draws share one: each
// takes a statement of its own (braced lists are ordered), and a value made
// of several draws (a name, a date, a phone) draws its parts last to first.
class Random {
public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // Uniform in [lo, hi], by rejection so that every value is equally likely.
  long range(long lo, long hi) {
    const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t x;
    do
      x = next();
    while (x >= limit);
    return lo + static_cast<long>(x % span);
  }
  // Uniform in [0, 1).
  double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
  bool chance(double p) { return unit() < p; }
  template <class Array> const auto &pick(const Array &a) {
    return a[static_cast<size_t>(range(0, static_cast<long>(a.size()) - 1))];
  }

private:
  std::uint64_t state_;
};

// Days since 1970-01-01 (proleptic Gregorian).
inline int DayNumber(int y, int m, int d) {
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  int y, m, d;
};

inline Civil CivilOf(int days) {
  days += 719468;
  const int era = (days >= 0 ? days : days - 146096) / 146097;
  const int doe = days - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  const int m = mp + (mp < 10 ? 3 : -9);
  return {yoe + era * 400 + (m <= 2), m, d};
}

inline int DaysInMonth(int y, int m) {
  return DayNumber(m == 12 ? y + 1 : y, m == 12 ? 1 : m + 1, 1) - DayNumber(y, m, 1);
}

// 0 Sunday … 6 Saturday.
inline int Weekday(int days) { return ((days % 7) + 7 + 4) % 7; }

inline int NextBusinessDay(int days) {
  while (Weekday(days) == 0 || Weekday(days) == 6)
    ++days;
  return days;
}

inline std::string Iso(int days) {
  const Civil c = CivilOf(days);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", c.y, c.m, c.d);
  return buf;
}

// Money is counted in cents and written as a two-decimal value.
using Cents = long long;
inline double Money(Cents c) { return static_cast<double>(c) / 100.0; }
inline Cents Percent(Cents base, double rate) {
  const double v = static_cast<double>(base) * rate;
  return static_cast<Cents>(v + (v >= 0 ? 0.5 : -0.5));
}

inline std::string WithCheckDigits(std::string digits, const int *weights1, const int *weights2) {
  for (const int *weights : {weights1, weights2}) {
    int sum = 0;
    for (size_t i = 0; i < digits.size(); ++i)
      sum += (digits[i] - '0') * weights[i];
    const int rest = sum % 11;
    digits += static_cast<char>('0' + (rest < 2 ? 0 : 11 - rest));
  }
  return digits;
}

inline std::string Cnpj(long base8, int branch) {
  static const int w1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  static const int w2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%08ld%04d", base8 % 100000000, branch);
  return WithCheckDigits(buf, w1, w2);
}

inline std::string Cpf(long base9) {
  static const int w1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
  static const int w2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%09ld", base9 % 1000000000);
  return WithCheckDigits(buf, w1, w2);
}

} // namespace nrw::demo
