// Dates as day counts from 30/12/1899, their texts and month arithmetic.
#include <gtest/gtest.h>

#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"

using namespace nrw;

namespace {

// D builds a date with no fraction. DT adds EncodeTime's fraction, so the whole part counts days
// and the fraction holds the time of day.
TDateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }
TDateTime DT(int y, int m, int d, int h, int n, int s, int ms = 0) {
  return EncodeDate(y, m, d) + EncodeTime(h, n, s, ms);
}

// 1900-01-01 is two days after day 0, and 2024-03-05 is day 45356. Dates before 30/12/1899 count
// as negative numbers.
TEST(DateTime, DayZeroIs30December1899) {
  EXPECT_EQ(D(1899, 12, 30), 0);
  EXPECT_EQ(D(1899, 12, 31), 1);
  EXPECT_EQ(D(1900, 1, 1), 2);
  EXPECT_EQ(D(2024, 3, 5), 45356);
  EXPECT_EQ(D(1899, 12, 29), -1);
  int y, m, d;
  DecodeDate(0, y, m, d);
  EXPECT_EQ(y, 1899);
  EXPECT_EQ(m, 12);
  EXPECT_EQ(d, 30);
}

// Date 0 is what a NULL or blank date reads as: it prints as nothing.
TEST(DateTime, DateZeroPrintsBlank) {
  EXPECT_EQ(DateToStr(0), "");
  EXPECT_EQ(DateTimeToStr(0), "");
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy", 0), "");
  EXPECT_EQ(FormatDateTime("mm/yyyy", 0), "");
  // Only exactly zero prints blank: days 1 and -1 print as real dates.
  EXPECT_EQ(DateToStr(1), "31/12/1899");
  EXPECT_EQ(DateToStr(-1), "29/12/1899");
}

TEST(DateTime, EncodeDecodeRoundTrip) {
  // The round trip covers years 1 to 9999 and the leap day of 2000, which is divisible by 400.
  const int dates[][3] = {{1, 1, 1}, {1900, 2, 28}, {2000, 2, 29}, {2024, 2, 29}, {2024, 12, 31}, {9999, 12, 31}};
  for (auto &t : dates) {
    int y, m, d;
    DecodeDate(D(t[0], t[1], t[2]), y, m, d);
    EXPECT_EQ(y, t[0]);
    EXPECT_EQ(m, t[1]);
    EXPECT_EQ(d, t[2]);
  }
  EXPECT_EQ(YearOf(D(2024, 3, 5)), 2024);
  EXPECT_EQ(MonthOf(D(2024, 3, 5)), 3);
  EXPECT_EQ(DayOf(D(2024, 3, 5)), 5);
}

TEST(DateTime, InvalidDatesAreRefused) {
  // 1900 is divisible by 100 but not by 400, so it has no 29 February. Year 0 and month 13 are
  // invalid. EncodeDate raises EConvertError on 31 April instead of rolling over to May, and hour
  // 24 is refused.
  EXPECT_FALSE(IsValidDate(2023, 2, 29));
  EXPECT_FALSE(IsValidDate(1900, 2, 29));
  EXPECT_TRUE(IsValidDate(2000, 2, 29));
  EXPECT_FALSE(IsValidDate(2024, 13, 1));
  EXPECT_FALSE(IsValidDate(0, 1, 1));
  EXPECT_THROW(EncodeDate(2024, 4, 31), EConvertError);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
}

TEST(DateTime, TimeOfDay) {
  int h, n, s, ms;
  // The milliseconds survive in the fraction. DateOf drops the time even at 23:59:59.999 instead
  // of rounding to the next day.
  DecodeTime(DT(2024, 3, 5, 13, 45, 30, 250), h, n, s, ms);
  EXPECT_EQ(h, 13);
  EXPECT_EQ(n, 45);
  EXPECT_EQ(s, 30);
  EXPECT_EQ(ms, 250);
  EXPECT_EQ(DateOf(DT(2024, 3, 5, 23, 59, 59, 999)), D(2024, 3, 5));
}

TEST(DateTime, MonthArithmetic) {
  const struct {
    TDateTime from;
    int months;
    TDateTime expected;
  } cases[] = {
      {D(2024, 1, 31), 1, D(2024, 2, 29)},   {D(2023, 1, 31), 1, D(2023, 2, 28)},
      {D(2024, 3, 31), -1, D(2024, 2, 29)},  {D(2024, 12, 15), 1, D(2025, 1, 15)},
      {D(2024, 1, 15), -1, D(2023, 12, 15)}, {D(2024, 5, 31), 12, D(2025, 5, 31)},
      {D(2024, 5, 31), -25, D(2022, 4, 30)}, {D(2024, 1, 10), 0, D(2024, 1, 10)},
  };
  // IncMonth clamps the day to the length of the target month. 31/01/2024 + 1 gives 29/02 (a leap
  // year) and 31/01/2023 gives 28/02. 31/05/2024 - 25 goes back two years and one month to April
  // 2022, so 31 clamps to 30.
  for (const auto &c : cases)
    EXPECT_EQ(IncMonth(c.from, c.months), c.expected) << DateToStr(c.from) << " " << c.months;
  EXPECT_DOUBLE_EQ(IncMonth(DT(2024, 1, 31, 10, 30, 0), 1), DT(2024, 2, 29, 10, 30, 0)); // time kept
  // 2024 has a 29 February, so 28/02 + 2 days lands on 01/03.
  EXPECT_EQ(IncDay(D(2024, 2, 28), 2), D(2024, 3, 1));
}

TEST(DateTime, StartAndEndOfPeriods) {
  TDateTime d = DT(2024, 2, 10, 15, 0, 0);
  EXPECT_EQ(StartOfTheMonth(d), D(2024, 2, 1));
  // EndOfTheMonth is the last millisecond of the last day. It still stays below the next month's
  // first day, as the last check shows.
  EXPECT_DOUBLE_EQ(EndOfTheMonth(d), DT(2024, 2, 29, 23, 59, 59, 999));
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn:ss.zzz", EndOfTheMonth(d)), "29/02/2024 23:59:59.999");
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn:ss.zzz", EndOfTheMonth(D(2023, 12, 1))), "31/12/2023 23:59:59.999");
  EXPECT_EQ(StartOfTheYear(d), D(2024, 1, 1));
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn:ss.zzz", EndOfTheYear(d)), "31/12/2024 23:59:59.999");
  EXPECT_LT(EndOfTheMonth(d), D(2024, 3, 1));
}

// DateTimeToStr adds the time only when the fraction is not zero. DateToStr always drops it.
TEST(DateTime, DateTimeToStrShowsTimeOnlyWhenSet) {
  EXPECT_EQ(DateToStr(D(2024, 3, 5)), "05/03/2024");
  EXPECT_EQ(DateTimeToStr(D(2024, 3, 5)), "05/03/2024");
  EXPECT_EQ(DateTimeToStr(DT(2024, 3, 5, 8, 5, 9)), "05/03/2024 08:05:09");
  EXPECT_EQ(DateToStr(DT(2024, 3, 5, 8, 5, 9)), "05/03/2024");
}

// The dd, mm and yyyy letters match in either case. Month and weekday names come in lowercase
// Portuguese. Text in double or single quotes is copied as it stands, and "c" is the short date.
TEST(FormatDateTime, PatternsOfTheReports) {
  TDateTime d = D(2024, 3, 5);
  const struct {
    const char *pattern;
    const char *expected;
  } cases[] = {
      {"dd/mm/yyyy", "05/03/2024"},
      {"dd/MM/yyyy", "05/03/2024"},
      {"DD/MM/YYYY", "05/03/2024"},
      {"mm/yyyy", "03/2024"},
      {"dd", "05"},
      {"mm", "03"},
      {"mmmm", "março"},
      {"MMMM", "março"},
      {"mmm", "mar"},
      {"yyyy", "2024"},
      {"yy", "24"},
      {"d/m/yy", "5/3/24"},
      {"d \"de\" mmmm \"de\" yyyy", "5 de março de 2024"},
      {", d \"de\" mmmm \"de\" yyyy", ", 5 de março de 2024"},
      {"d 'de' mmmm", "5 de março"},
      {"dddd", "terça-feira"},
      {"ddd", "ter"},
      {"c", "05/03/2024"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(FormatDateTime(c.pattern, d), c.expected) << c.pattern;
}

TEST(FormatDateTime, MinutesAfterHoursAndTime) {
  TDateTime d = DT(2024, 11, 9, 7, 4, 3, 21);
  // "mm" right after an hour reads as minutes. Elsewhere it is the month, so "mm hh" gives "11
  // 07". "t" is hours and minutes, "tt" adds seconds, and "c" adds the time when one is set.
  EXPECT_EQ(FormatDateTime("hh:mm", d), "07:04");
  EXPECT_EQ(FormatDateTime("hh:nn:ss", d), "07:04:03");
  EXPECT_EQ(FormatDateTime("h:n:s", d), "7:4:3");
  EXPECT_EQ(FormatDateTime("mm hh", d), "11 07");
  EXPECT_EQ(FormatDateTime("zzz", d), "021");
  EXPECT_EQ(FormatDateTime("t", d), "07:04");
  EXPECT_EQ(FormatDateTime("tt", d), "07:04:03");
  EXPECT_EQ(FormatDateTime("c", d), "09/11/2024 07:04:03");
  // Zeros fill every padded part, a year of fewer digits included.
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy", EncodeDate(99, 1, 5)), "05/01/0099");
  // zzz pads to three digits, and yy keeps the last two digits of the year.
  EXPECT_EQ(FormatDateTime("zzz yy", DT(2024, 1, 5, 0, 0, 0, 7)), "007 24");
  EXPECT_EQ(DateToStr(DT(2024, 12, 31, 0, 0, 0, 0)), "31/12/2024");
}

TEST(FormatDateTime, AllMonthNames) {
  const char *longNames[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                             "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
  const char *shortNames[] = {"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"};
  for (int m = 1; m <= 12; ++m) {
    EXPECT_EQ(FormatDateTime("mmmm", D(2024, m, 1)), longNames[m - 1]);
    EXPECT_EQ(FormatDateTime("mmm", D(2024, m, 1)), shortNames[m - 1]);
    EXPECT_EQ(LongMonthName(m), longNames[m - 1]);
    EXPECT_EQ(ShortMonthName(m), shortNames[m - 1]);
  }
  // A month number outside 1 to 12 raises ERangeError instead of giving a name.
  EXPECT_THROW(LongMonthName(13), ERangeError);
}

// Day and month take one or two digits and the year two or four. Two-digit years below 50 become
// 20xx, and 50 up becomes 19xx. Outer blanks are trimmed. An inner blank, other separators,
// year-first order, a time part and year 0 are refused.
TEST(StrToDate, StrictBrazilianForms) {
  const struct {
    const char *text;
    bool ok;
    TDateTime expected;
  } cases[] = {
      {"05/03/2024", true, D(2024, 3, 5)},
      {"5/3/2024", true, D(2024, 3, 5)},
      {" 05/03/2024 ", true, D(2024, 3, 5)},
      {"29/02/2024", true, D(2024, 2, 29)},
      {"05/03/24", true, D(2024, 3, 5)},
      {"05/03/49", true, D(2049, 3, 5)},
      {"05/03/50", true, D(1950, 3, 5)},
      {"05/03/99", true, D(1999, 3, 5)},
      {"30/12/1899", true, 0},
      {"29/02/2023", false, 0},
      {"31/04/2024", false, 0},
      {"00/01/2024", false, 0},
      {"01/13/2024", false, 0},
      {"2024-03-05", false, 0},
      {"05.03.2024", false, 0},
      {"05/03/202", false, 0},
      {"05/03/02024", false, 0},
      {"005/03/2024", false, 0},
      {"05/03/2024 10:00", false, 0},
      {"05 /03/2024", false, 0},
      {"", false, 0},
      {"  ", false, 0},
      {"a/b/c", false, 0},
      {"05/03/0000", false, 0},
  };
  for (const auto &c : cases) {
    TDateTime d = -1;
    EXPECT_EQ(TryStrToDate(c.text, d), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(d, c.expected) << c.text;
    }
    // 30/12/1899 parses to 0, the same value as the default of 0 given to the refused texts.
    EXPECT_EQ(StrToDateDef(c.text, 0), c.ok ? c.expected : 0) << c.text;
  }
}

// A day and month with no year take the year of today's Date().
TEST(StrToDate, DayAndMonthTakeTheCurrentYear) { EXPECT_EQ(StrToDate("5/3"), D(YearOf(Date()), 3, 5)); }

TEST(StrToDate, ErrorMessageNamesTheText) {
  try {
    StrToDate("31/02/2024");
    FAIL();
  } catch (const EConvertError &e) {
    EXPECT_STREQ(e.what(), "'31/02/2024' is not a valid date");
  }
}

// The time is optional, as h:mm or h:mm:ss. An hour alone, 24:00, minute 60, or a time with no
// date raises EConvertError. The DateTimeToStr text reads back to the same value.
TEST(StrToDateTime, DateWithOptionalTime) {
  EXPECT_EQ(StrToDateTime("05/03/2024"), D(2024, 3, 5));
  EXPECT_DOUBLE_EQ(StrToDateTime("05/03/2024 10:30"), DT(2024, 3, 5, 10, 30, 0));
  EXPECT_DOUBLE_EQ(StrToDateTime("5/3/2024 7:05:09"), DT(2024, 3, 5, 7, 5, 9));
  EXPECT_DOUBLE_EQ(StrToDateTime(DateTimeToStr(DT(2024, 3, 5, 23, 59, 59))), DT(2024, 3, 5, 23, 59, 59));
  EXPECT_THROW(StrToDateTime("05/03/2024 24:00"), EConvertError);
  EXPECT_THROW(StrToDateTime("05/03/2024 10"), EConvertError);
  EXPECT_THROW(StrToDateTime("05/03/2024 10:60"), EConvertError);
  EXPECT_THROW(StrToDateTime("10:30"), EConvertError);
  EXPECT_EQ(StrToDateTimeDef("x", 7), 7);
}

TEST(DateTime, TodayHasNoTime) {
  // Date() has no fraction. Now() must not be earlier than it, and must be less than a day and a
  // small margin past it.
  TDateTime today = Date();
  EXPECT_EQ(today, DateOf(today));
  EXPECT_GE(Now(), today);
  EXPECT_LT(Now(), today + 1.001);
}

} // namespace
