// Calendar arithmetic on TDateTime (days since 30/12/1899 plus the time as a
// fraction). Dates before day 0 follow the same convention as positive ones:
// the whole part is the day, the absolute fraction the time.
#include "rtl/DateTime.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "rtl/DateTimeParts.h"
#include "rtl/Exceptions.h"

namespace nrw {
namespace {

constexpr int64_t kMsPerDay = 86400000;
constexpr int kLastMs = 86399999;        // 23:59:59.999
constexpr int64_t kUnixEpochDay = 25569; // days from 30/12/1899 to 01/01/1970
// 01/01/0001 and 31/12/9999 as day numbers.
constexpr double kMinDay = -693593;
constexpr double kMaxDayEnd = 2958466;

// Counts days from 01/01/1970 in the proleptic Gregorian calendar. The year is shifted to begin in
// March, so the leap day falls last, and it is split into 400-year eras of 146097 days. Example
// for 01/01/1970: y becomes 1969, era 4, yoe 369, doy 306, doe 135080; 4*146097 + 135080 - 719468
// gives 0.
int64_t daysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  // Floor division, so years before 0 fall into the earlier era.
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Inverse of daysFromCivil: z is days from 01/01/1970, and the day, month and year are worked out
// inside a March-based 400-year era.
void civilFromDays(int64_t z, int &y, int &m, int &d) {
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February belong to the March-based year before, so one year is added back for
  // them.
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// CLOCK_REALTIME supplies the milliseconds, and localtime_r gives the local calendar fields. A
// leap second (tm_sec 60) is held at 59 because EncodeTime rejects values above 59.
TDateTime localDateTime(bool withTime) {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  TDateTime d = EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  if (withTime)
    d += EncodeTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec,
                    static_cast<int>(ts.tv_nsec / 1000000));
  return d;
}

} // namespace

namespace detail {

// Day number and milliseconds of the day, the time rounded to the millisecond.
void SplitDateTime(TDateTime d, int64_t &days, int &ms) {
  // Used as an exclusive upper bound: every time on the last valid day passes. A NaN or an
  // infinity fails isfinite and throws.
  if (!std::isfinite(d) || d < kMinDay - 1 || d >= kMaxDayEnd)
    throw EConvertError("Invalid date value");
  if (d >= 0) {
    // Rounding the total milliseconds lets a time just below midnight carry into the next day
    // instead of giving 86400000 ms.
    int64_t total = std::llround(d * static_cast<double>(kMsPerDay));
    days = total / kMsPerDay;
    ms = static_cast<int>(total % kMsPerDay);
  } else {
    // For a negative value, the whole part taken toward zero is the day and the absolute fraction
    // is the time. For example, -1.25 gives days -1 and ms 21600000 (06:00). A rounding up to a
    // whole day is held at 23:59:59.999 so the day stays the same.
    days = static_cast<int64_t>(std::trunc(d));
    int64_t t = std::llround(std::fabs(d - static_cast<double>(days)) * kMsPerDay);
    ms = static_cast<int>(t >= kMsPerDay ? kMsPerDay - 1 : t);
  }
}

TDateTime ComposeDateTime(int64_t days, int ms) {
  double fraction = static_cast<double>(ms) / kMsPerDay;
  // Mirrors SplitDateTime: for a negative day the fraction is subtracted. For example, days -1
  // with ms 21600000 gives -1.25.
  return days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
}

int DayOfWeekIndex(TDateTime d) { // 0 = Sunday
  int64_t days;
  int ms;
  SplitDateTime(d, days, ms);
  // Adding 6 maps day 0 to 6 (Saturday). The second modulo keeps negative days in 0..6; for
  // example, days -7 gives -1, then 6.
  return static_cast<int>(((days + 6) % 7 + 7) % 7); // day 0 was a Saturday
}

} // namespace detail

bool IsValidDate(int year, int month, int day) {
  // The range checks run first, so DaysInAMonth, which throws on a bad month, is only reached with
  // a month from 1 to 12.
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInAMonth(year, month);
}

int DaysInAMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12)
    throw EConvertError("Invalid month " + std::to_string(month));
  return month == 2 && isLeap(year) ? 29 : days[month - 1];
}

TDateTime EncodeDate(int year, int month, int day) {
  if (!IsValidDate(year, month, day))
    throw EConvertError("Invalid argument to date encode");
  // Adding kUnixEpochDay moves the 1970-based count onto day 0 = 30/12/1899.
  return static_cast<double>(daysFromCivil(year, month, day) + kUnixEpochDay);
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
  if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
    throw EConvertError("Invalid argument to time encode");
  return static_cast<double>(((hour * 60 + min) * 60 + sec) * 1000 + msec) / kMsPerDay;
}

void DecodeDate(TDateTime d, int &year, int &month, int &day) {
  int64_t days;
  int ms;
  detail::SplitDateTime(d, days, ms);
  civilFromDays(days - kUnixEpochDay, year, month, day);
}

void DecodeTime(TDateTime d, int &hour, int &min, int &sec, int &msec) {
  int64_t days;
  int ms;
  detail::SplitDateTime(d, days, ms);
  msec = ms % 1000;
  sec = ms / 1000 % 60;
  min = ms / 60000 % 60;
  hour = ms / 3600000;
}

int YearOf(TDateTime d) {
  int y, m, dd;
  DecodeDate(d, y, m, dd);
  return y;
}

int MonthOf(TDateTime d) {
  int y, m, dd;
  DecodeDate(d, y, m, dd);
  return m;
}

int DayOf(TDateTime d) {
  int y, m, dd;
  DecodeDate(d, y, m, dd);
  return dd;
}

TDateTime DateOf(TDateTime d) {
  int64_t days;
  int ms;
  detail::SplitDateTime(d, days, ms);
  return static_cast<double>(days);
}

TDateTime Date() { return localDateTime(false); }
TDateTime Now() { return localDateTime(true); }

TDateTime IncMonth(TDateTime d, int months) {
  int64_t days;
  int ms;
  detail::SplitDateTime(d, days, ms);
  int y, m, dd;
  civilFromDays(days - kUnixEpochDay, y, m, dd);
  // Counts months from year 0 and uses floor division to get back the year and month. For example,
  // January 2025 minus 1 month gives index 24299, which is year 2024, month 12.
  int64_t index = static_cast<int64_t>(y) * 12 + (m - 1) + months;
  int64_t ny = index >= 0 ? index / 12 : (index - 11) / 12;
  int nm = static_cast<int>(index - ny * 12) + 1;
  if (ny < 1 || ny > 9999)
    throw EConvertError("Invalid argument to date encode");
  // The day is clipped to the length of the target month, so 31/01 plus one month lands on 28/02
  // or 29/02.
  int nd = std::min(dd, DaysInAMonth(static_cast<int>(ny), nm));
  TDateTime date = EncodeDate(static_cast<int>(ny), nm, nd);
  // EncodeDate returns a whole number, so the cast is exact, and the original milliseconds are put
  // back on the new day.
  return detail::ComposeDateTime(static_cast<int64_t>(date), ms);
}

TDateTime IncDay(TDateTime d, int days) { return d + days; }

TDateTime StartOfTheMonth(TDateTime d) {
  int y, m, dd;
  DecodeDate(d, y, m, dd);
  return EncodeDate(y, m, 1);
}

TDateTime EndOfTheMonth(TDateTime d) {
  int y, m, dd;
  DecodeDate(d, y, m, dd);
  // Builds the last day of the month at kLastMs, through ComposeDateTime so the same sign
  // convention holds for negative days.
  return detail::ComposeDateTime(static_cast<int64_t>(EncodeDate(y, m, DaysInAMonth(y, m))), kLastMs);
}

TDateTime StartOfTheYear(TDateTime d) { return EncodeDate(YearOf(d), 1, 1); }

TDateTime EndOfTheYear(TDateTime d) {
  return detail::ComposeDateTime(static_cast<int64_t>(EncodeDate(YearOf(d), 12, 31)), kLastMs);
}

} // namespace nrw
