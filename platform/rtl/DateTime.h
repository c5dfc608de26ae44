#pragma once
// Dates as a day count with fraction: day 0 is 30/12/1899, the fraction is the
// time of day. Texts follow the Brazilian conventions ("dd/mm/yyyy"), fixed,
// whatever the process locale.
#include <string>

namespace nrw {

using TDateTime = double;

TDateTime EncodeDate(int year, int month, int day); // EConvertError on an invalid date
TDateTime EncodeTime(int hour, int min, int sec, int msec);
void DecodeDate(TDateTime d, int &year, int &month, int &day);
void DecodeTime(TDateTime d, int &hour, int &min, int &sec, int &msec);
bool IsValidDate(int year, int month, int day);
int DaysInAMonth(int year, int month);
int YearOf(TDateTime d);
int MonthOf(TDateTime d);
int DayOf(TDateTime d);
TDateTime DateOf(TDateTime d); // time dropped

TDateTime Date(); // today 00:00
TDateTime Now();

TDateTime IncMonth(TDateTime d, int months = 1); // same day clipped to the target month; time kept
TDateTime IncDay(TDateTime d, int days = 1);
TDateTime StartOfTheMonth(TDateTime d); // day 1 00:00
TDateTime EndOfTheMonth(TDateTime d);   // last day 23:59:59.999
TDateTime StartOfTheYear(TDateTime d);
TDateTime EndOfTheYear(TDateTime d); // 31/12 23:59:59.999

// Date 0 (30/12/1899, what a NULL or blank date column reads as) is no date:
// the three texts below are empty for it, so a report never prints it.
std::string DateToStr(TDateTime d);     // "dd/mm/yyyy"
std::string DateTimeToStr(TDateTime d); // date, plus " hh:nn:ss" when the time is not 0
// Specifiers are case-insensitive: d dd ddd dddd ddddd dddddd m mm mmm mmmm yy yyyy
// h hh n nn s ss z zzz t tt c,
// m after h is minutes, "/" the date separator, ':' the time separator, "..." and '...' literals.
std::string FormatDateTime(const std::string &format, TDateTime d);

// d/m/y: day and month of 1-2 digits, year of 2 digits (00-49 -> 20xx,
// 50-99 -> 19xx) or 4 digits; "d/m" takes the current year; blanks around.
TDateTime StrToDate(const std::string &s); // EConvertError "'x' is not a valid date"
// The same for parameter `param`'s text: the error names it (EParamConvertError).
TDateTime StrToDate(const std::string &param, const std::string &s);
TDateTime StrToDateDef(const std::string &s, TDateTime def);
bool TryStrToDate(const std::string &s, TDateTime &out);
TDateTime StrToDateTime(const std::string &s); // date, optionally " h:n[:s]"
bool TryStrToDateTime(const std::string &s, TDateTime &out);
TDateTime StrToDateTimeDef(const std::string &s, TDateTime def);

// Portuguese month names, 1-based, lower case ("março", "mar").
const std::string &LongMonthName(int month);
const std::string &ShortMonthName(int month);

} // namespace nrw
