// Integer and float texts, hex, rounding to integers, quoting.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

using namespace nrw;

namespace {

// IntToHex prints a negative as its 32-bit two's-complement pattern and pads with zeros up to the
// digit count. A count shorter than the number needs widens the text instead of cutting it: 0xABC
// with 2 digits still gives three.
TEST(IntToHex, TwosComplementForNegatives) {
  EXPECT_EQ(IntToHex(-1, 8), "FFFFFFFF");
  EXPECT_EQ(IntToHex(0, 8), "00000000");
  EXPECT_EQ(IntToHex(255, 8), "000000FF");
  EXPECT_EQ(IntToHex(0x7FFFFFFF, 8), "7FFFFFFF");
  EXPECT_EQ(IntToHex(INT32_MIN, 8), "80000000");
  EXPECT_EQ(IntToHex(0xABC, 2), "ABC");
}

TEST(IntToStr, Decimal) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-42), "-42");
  // INT64_MAX checks that IntToStr takes 64-bit values, not only 32-bit ones.
  EXPECT_EQ(IntToStr(INT64_MAX), "9223372036854775807");
}

// The conversion accepts leading blanks and one sign. It refuses trailing blanks, a decimal comma,
// a group point and any trailing text. Values outside int32 fail instead of wrapping: 2147483648
// is INT32_MAX + 1.
TEST(StrToInt, StrictForms) {
  const struct {
    const char *text;
    bool ok;
    int32_t value;
  } cases[] = {
      {"0", true, 0},
      {"42", true, 42},
      {"-7", true, -7},
      {"+7", true, 7},
      {"  12", true, 12},
      {"2147483647", true, INT32_MAX},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},
      {"12 ", false, 0},
      {"", false, 0},
      {" ", false, 0},
      {"-", false, 0},
      {"1,5", false, 0},
      {"1.000", false, 0},
      {"12a", false, 0},
      {"1 or 1=1", false, 0},
      {"99999999999999999999", false, 0},
  };
  for (const auto &c : cases) {
    // No case expects -99, so a passing success case shows that v was really written.
    int32_t v = -99;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
      EXPECT_EQ(StrToInt(c.text), c.value);
    } else {
      // On every text TryStrToInt refuses, the Def form gives back its default.
      EXPECT_EQ(StrToIntDef(c.text, -5), -5) << c.text;
    }
  }
}

TEST(StrToInt, ErrorMessageNamesTheText) {
  try {
    StrToInt("abc");
    FAIL();
  } catch (const EConvertError &e) {
    EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
  }
}

// INT64_MAX + 1 falls back to the default, while an empty text raises EConvertError.
TEST(StrToInt64, FullRangeAndDefault) {
  EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(StrToInt64Def("9223372036854775808", 3), 3);
  EXPECT_EQ(StrToInt64Def("12345678901", 0), 12345678901LL);
  EXPECT_EQ(StrToInt64Def("x", 7), 7);
  EXPECT_THROW(StrToInt64(""), EConvertError);
}

// Blanks are trimmed on both sides here (" 3,0 "), unlike StrToInt. An exponent is accepted. A
// point, a lone comma, a bare "1e", an overflowing 1e999 and "nan" are refused.
TEST(StrToFloat, CommaIsTheOnlyDecimalSeparator) {
  const struct {
    const char *text;
    bool ok;
    double value;
  } cases[] = {
      {"1,5", true, 1.5}, {"-2,25", true, -2.25}, {"10", true, 10},     {" 3,0 ", true, 3}, {",5", true, 0.5},
      {"5,", true, 5},    {"1,5E2", true, 150},   {"1e-2", true, 0.01}, {"", false, 0},     {" ", false, 0},
      {"1.5", false, 0},  {"1.234,5", false, 0},  {"abc", false, 0},    {"1,5x", false, 0}, {",", false, 0},
      {"1e", false, 0},   {"1e999", false, 0},    {"nan", false, 0},
  };
  for (const auto &c : cases) {
    double v = -99;
    EXPECT_EQ(TryStrToFloat(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    } else {
      EXPECT_EQ(StrToFloatDef(c.text, 0), 0) << c.text;
    }
  }
  EXPECT_THROW(StrToFloat(" "), EConvertError);
  try {
    StrToFloat("1.5");
    FAIL();
  } catch (const EConvertError &e) {
    EXPECT_STREQ(e.what(), "'1.5' is not a valid floating point value");
  }
}

// A tie goes to the even integer: 0.5 gives 0, 1.5 and 2.5 both give 2, and -1.5 gives -2. Other
// values go to the nearest integer. 1e19 exceeds int64 and raises ERangeError.
TEST(Round, BankersRounding) {
  const struct {
    double value;
    int64_t expected;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {0.4, 0}, {0.51, 1}, {-2.6, -3}, {7, 7}};
  for (const auto &c : cases)
    EXPECT_EQ(Round(c.value), c.expected) << c.value;
  EXPECT_THROW(Round(1e19), ERangeError);
}

TEST(Trunc, TowardZero) {
  EXPECT_EQ(Trunc(2.9), 2);
  EXPECT_EQ(Trunc(-2.9), -2);
  // 516.0 / 5 is 103.2, which truncates to 103. NaN has no integer, so it raises ERangeError.
  EXPECT_EQ(Trunc(516.0 / 5), 103);
  EXPECT_THROW(Trunc(NAN), ERangeError);
}

TEST(QuotedStr, DoublesInnerQuotes) {
  EXPECT_EQ(QuotedStr("A"), "'A'");
  EXPECT_EQ(QuotedStr(""), "''");
  EXPECT_EQ(QuotedStr("it's"), "'it''s'");
  EXPECT_EQ(QuotedStr("'"), "''''");
}

} // namespace
