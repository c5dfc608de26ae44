// FormatFloat, FloatToStr and RoundValor: the Brazilian texts of amounts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "rtl/SysUtils.h"

using namespace nrw;

namespace {

struct FormatCase {
  const char *mask;
  double value;
  const char *expected;
};

TEST(FormatFloat, MasksOfTheReports) {
  const FormatCase cases[] = {
      {"##,###,##0.00", 1234.5, "1.234,50"},
      {"##,###,##0.00", 0, "0,00"},
      {"##,###,##0.00", -40, "-40,00"},
      {"##,###,##0.00", -1234.5, "-1.234,50"},
      {"##,###,##0.00", 1234567890.12, "1.234.567.890,12"},
      {"##,###,##0.00", 0.5, "0,50"},
      {"##,###,##0.00", 999999.995, "1.000.000,00"},
      {"#,##0.00", 1234.5, "1.234,50"},
      {"#,##0.00", 0, "0,00"},
      {"#,##0.00", -40, "-40,00"},
      {"#,##0.00", 123, "123,00"},
      {"##,###,###,##0.00", 12345678901.5, "12.345.678.901,50"},
      {"##,###,##0.000000", 10, "10,000000"},
      {"##0.0000000", 12.5, "12,5000000"},
      {"##0.0000", 0.33333, "0,3333"},
      {"#,##0.0000", 33.33, "33,3300"},
      {"#,##0.0000", 1234.5, "1.234,5000"},
      {"0.0000", 1.05, "1,0500"},
      {"0.0000", 5.5, "5,5000"},
      {"0000", 5, "0005"},
      {"0000", 12345, "12345"},
      {"000000", 15, "000015"},
      {"00", 3, "03"},
      {"00", 2.5, "03"},
      {"##,###,##0.", 1234.4, "1.234"},
      {"##,###,##0.", 1234.5, "1.235"},
      {"0.##", 1.5, "1,5"},
      {"0.##", 2, "2"},
      {"0.0#", 2.125, "2,13"},
      {"#,##0.00 %", 12.5, "12,50 %"},
      // A literal before the digits and the sign after it, forced zeros inside
      // the groups, no digit at all.
      {"R$ #,##0.00", 1234.5, "R$ 1.234,50"},
      {"R$ #,##0.00", -0.5, "R$ -0,50"},
      {"\"Total: \"#,##0.00", 12, "Total: 12,00"},
      {"000,000", 5, "000.005"},
      {"0,000.00", 7, "0.007,00"},
      {"#,###", 1234567, "1.234.567"},
      {"##,###,##0.00", 100000, "100.000,00"},
      {"#.00", 0.5, ",50"},
      {"#", 0, ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(FormatFloat(c.mask, c.value), c.expected) << c.mask << " " << c.value;
}

// Rounding is half up in magnitude on the value as written to 15
// significant digits: a half stored a hair below it goes up as written.
TEST(FormatFloat, RoundsTheWrittenValueHalfUp) {
  const FormatCase cases[] = {
      {"0.00", 0.125, "0,13"},            // exactly representable
      {"0.00", 2.675, "2,68"},            // stored 2.67499999999999982...
      {"0.00", 1.005, "1,01"},            // stored 1.00499999999999989...
      {"0.00", 18.31 * 0.5, "9,16"},      // a share: 9.15499999999999936...
      {"0.00", -0.125, "-0,13"},          // half up in magnitude
      {"0.00", -2.675, "-2,68"},          //
      {"0.00", 0.015, "0,02"},            // stored 0.01499999999999999944...
      {"0.00", 0.285, "0,29"},            // stored 0.28499999999999998...
      {"0.00", 1.115, "1,12"},            //
      {"0.00", 2.67499999999999, "2,67"}, // below the half in its first 15 digits
      {"##,###,##0.00", 1000000.005, "1.000.000,01"},
      {"##,###,##0.000000", 5.1234565, "5,123457"}, // stored 5.12345649999...
      {"#,##0.0000", 0.33335, "0,3334"},            // stored 0.33334999999...
      {"0.00", 33.6633, "33,66"},
      {"0", 0.5, "1"},
      {"0", 1.5, "2"},
      {"0", 2.5, "3"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(FormatFloat(c.mask, c.value), c.expected) << c.mask << " " << c.value;
}

TEST(FormatFloat, ZeroAfterRoundingHasNoSign) {
  EXPECT_EQ(FormatFloat("##,###,##0.00", -0.004), "0,00");
  EXPECT_EQ(FormatFloat("#,##0.00", -0.0), "0,00");
  EXPECT_EQ(FormatFloat("0000", -0.2), "0000");
  EXPECT_EQ(FormatFloat("##,###,##0.00", -0.005), "-0,01");
}

TEST(FormatFloat, LiteralZeroTextMatchesTheMask) {
  EXPECT_EQ(FormatFloat("##,###,##0.00", 0.0), "0,00");
  EXPECT_EQ(FormatFloat("#,##0.00", 0.0), "0,00");
}

TEST(FormatFloat, EmptyMaskIsGeneralFormat) { EXPECT_EQ(FormatFloat("", 1.5), "1,5"); }

TEST(FloatToStr, GeneralFormatWith15Digits) {
  const struct {
    double value;
    const char *expected;
  } cases[] = {
      {124, "124"},
      {1.5, "1,5"},
      {3, "3"},
      {0, "0"},
      {-0.0, "0"},
      {-2.25, "-2,25"},
      {0.1 + 0.2, "0,3"},
      {1234567.891, "1234567,891"},
      {0.0001, "0,0001"},
      {0.00001, "0,00001"},
      {0.000001, "1E-6"},
      {123456789012345.0, "123456789012345"},
      {-999999999999999.0, "-999999999999999"},
      {-7, "-7"},
      {1e15, "1E15"},
      {-1e15, "-1E15"},
      {1.5e20, "1,5E20"},
      {2.0 / 3.0, "0,666666666666667"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(FloatToStr(c.value), c.expected) << c.value;
}

// Half cents (and half units of the 4th decimal of a percentage) round
// away from zero as a person writes them, whether the double holding them
// lies a hair below the half or above it; values already exact stay.
TEST(RoundValor, HalfCentsRoundAsWritten) {
  const struct {
    double value;
    int decimals;
    double expected;
  } cases[] = {
      {18.31 * 0.5, 2, 9.16},   // 9,155: stored 9.15499999999999936...
      {-18.31 * 0.5, 2, -9.16}, // negatives: half away from zero
      {1.005, 2, 1.01},
      {-1.005, 2, -1.01},
      {2.675, 2, 2.68},
      {-2.675, 2, -2.68},
      {0.125, 2, 0.13},
      {-0.125, 2, -0.13},
      {33.33 * 0.5, 2, 16.67}, // stored 16.66499999999999914...
      {1000000.005, 2, 1000000.01},
      {12345678.905, 2, 12345678.91}, // stored 12345678.904999999...
      {1234567.125, 2, 1234567.13},
      {99.995, 2, 100.0},
      {-99.995, 2, -100.0},
      {2.67499999999999, 2, 2.67}, // below the half as written
      {0.33335, 4, 0.3334},
      {1.0 / 3.0, 4, 0.3333},
      {2.0 / 3.0, 4, 0.6667},
      {2.5, 0, 3.0},
      {-2.5, 0, -3.0},
      // Already exact, or nowhere near a half.
      {9.16, 2, 9.16},
      {-9.16, 2, -9.16},
      {100, 2, 100},
      {0.3333, 4, 0.3333},
      {0.1 + 0.2, 2, 0.3},
      {4.35 * 100, 2, 435},
      {30.0 / 120.0 * 12.0, 2, 3.00},
      {101 * 0.3333, 2, 33.66},
      {101 * 0.3334, 2, 33.67},
      {30.0 * 500 / 970, 2, 15.46},
      {0.004, 2, 0.0},
      {-0.004, 2, 0.0},
  };
  for (const auto &c : cases)
    EXPECT_EQ(RoundValor(c.value, c.decimals), c.expected) << c.value << " @" << c.decimals;
}

TEST(RoundValor, StepwiseSumsStayRounded) {
  double total = 0;
  for (int i = 0; i < 3; ++i)
    total = RoundValor(total + 0.004, 2);
  EXPECT_EQ(total, 0.0);
  EXPECT_EQ(RoundValor(RoundValor(10.004, 2) + RoundValor(5.004, 2), 2), 15.0);
  double p = RoundValor(RoundValor(1.0 / 3.0, 4) * 100, 4);
  EXPECT_EQ(FormatFloat("#,##0.0000", p), "33,3300");
}

// A rounded amount prints exactly as the unrounded one, so printed lines and
// rounded totals never disagree.
TEST(RoundValor, AgreesWithFormatFloat) {
  const double values[] = {0.125, 2.675, 1.005, 1.115, 0.015, 33.6633, -7.775, 1234567.125, 0.285, 10.075, 18.31 * 0.5};
  for (double v : values)
    EXPECT_EQ(FormatFloat("#,##0.00", RoundValor(v, 2)), FormatFloat("#,##0.00", v)) << v;
}

TEST(RoundValor, NonFiniteValuesPassThrough) {
  EXPECT_TRUE(std::isnan(RoundValor(NAN, 2)));
  EXPECT_TRUE(std::isinf(RoundValor(INFINITY, 2)));
}

} // namespace

// RoundValor and FormatFloat skip the decimal expansion where it cannot change
// the result: amounts and their sums, differences, products and shares,
// near and at the half-way cases, agree with the expansion's answer.
TEST(NumberShortcut, AgreesWithTheDecimalExpansion) {
  uint64_t state = 0x9E3779B97F4A7C15ull; // a fixed sequence
  auto next = [&] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  std::vector<double> values = {0.0,   -0.0,       0.005,     -0.005,     0.015,       1.005,
                                2.675, 0.125,      -0.125,    999999.995, 1e9 - 0.005, 1e9,
                                -1e9,  4.35 * 100, 0.1 + 0.2, 1e-7,       -1e-7,       123456789.125};
  for (int i = 0; i < 3000; ++i) {
    const double cents = static_cast<double>(static_cast<int64_t>(next() % 2000000001) - 1000000000);
    const double a = cents / 100, b = static_cast<double>(next() % 100000) / 100;
    const double share = static_cast<double>(next() % 1000000) / 1000000;
    values.insert(values.end(), {a, a + b, a - b, a * share, a / 3, a + 0.005, a - 0.005, a * 1.1, cents / 1000,
                                 cents / 200 + 0.0025});
  }
  // The last two force more integer digits than a 64-bit count has.
  const char *masks[] = {"#,##0.00",
                         "0.00",
                         "0",
                         "#,##0.000",
                         "0.####",
                         "0000",
                         "#,##0.00;",
                         "##,###,##0.00",
                         "R$ 000000000000000000000000000000.00",
                         ("0000000000000000000000000000000000000000000000000"
                          "000000000000000000000000000000.0")};
  for (const double v : values) {
    for (const int decimals : {0, 1, 2, 3, 4, 6}) {
      const double fast = RoundValor(v, decimals), slow = detail::RoundValorExpanded(v, decimals);
      ASSERT_TRUE(fast == slow && std::signbit(fast) == std::signbit(slow))
          << std::hexfloat << v << " at " << decimals << ": " << fast << " vs " << slow;
    }
    for (const char *mask : masks)
      ASSERT_EQ(FormatFloat(mask, v), detail::FormatFloatExpanded(mask, v)) << std::hexfloat << v << " " << mask;
  }
}
