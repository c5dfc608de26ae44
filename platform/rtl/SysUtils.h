#pragma once
// Number texts in the Brazilian conventions (',' decimal, '.' thousands),
// fixed whatever the process locale, and the conversions the reports rely on.
#include <cstdint>
#include <string>

namespace nrw {

// Single-section masks: '0' forced digit, '#' optional digit, first '.' the
// decimal point (printed ','), any ',' groups the integer part by 3 with '.'.
// Rounds half up in magnitude on the value as written to 15 significant
// digits (0.125 -> "0,13", 2.675 -> "2,68", 1.005 -> "1,01", -0.125 ->
// "-0,13"), not on the binary digits beyond. A value that rounds to zero
// prints without '-'. "0." with no decimal places prints no separator.
// Other characters (or "quoted" text) before or after the digits are kept as
// written; an empty mask gives FloatToStr.
std::string FormatFloat(const std::string &mask, double value);
std::string FloatToStr(double value); // 15 significant digits, no trailing zeros ("1,5", "124")
std::string IntToStr(int64_t value);
std::string IntToHex(int64_t value, int digits); // upper case; negatives as 32-bit two's complement when digits <= 8

int32_t StrToInt(const std::string &s); // EConvertError "'x' is not a valid integer value"
int32_t StrToIntDef(const std::string &s, int32_t def);
bool TryStrToInt(const std::string &s, int32_t &out);
bool TryStrToInt64(const std::string &s, int64_t &out);
int64_t StrToInt64(const std::string &s);
int64_t StrToInt64Def(const std::string &s, int64_t def);
// Blanks around, sign, digits, ',' decimal only (no thousands separator),
// optional exponent; EConvertError "'x' is not a valid floating point value".
double StrToFloat(const std::string &s);
double StrToFloatDef(const std::string &s, double def);
bool TryStrToFloat(const std::string &s, double &out);

// Banker's rounding to an integer (0.5 -> 0, 1.5 -> 2), as Round; ERangeError
// when the value does not fit.
int64_t Round(double value);
int64_t Trunc(double value); // toward zero
// Money rounding: half away from zero at `decimals`, on the same
// 15-significant-digit expansion FormatFloat prints, so a rounded amount
// prints like the unrounded one: 0.125 -> 0.13, 2.675 (stored 2.67499999...)
// -> 2.68, 18.31 * 0.5 (stored 9.15499999...) -> 9.16, -0.125 -> -0.13.
double RoundValor(double value, int decimals = 2);
namespace detail {
// RoundValor and FormatFloat always through the decimal expansion (they take
// a shortcut where it gives the same result); for tests.
double RoundValorExpanded(double value, int decimals);
std::string FormatFloatExpanded(const std::string &mask, double value);
} // namespace detail

std::string QuotedStr(const std::string &s); // 'it''s'

} // namespace nrw
