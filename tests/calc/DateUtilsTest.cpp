// Calendar months between two dates.
#include <gtest/gtest.h>

#include "calc/DateUtils.h"
#include "rtl/DateTime.h"

using namespace nrw;

TEST(DateUtils, MonthsBetweenCountsCalendarMonthsBothIncluded) {
  struct Case {
    const char *start, *end;
    int months;
  } cases[] = {
      {"01/03/2025", "31/03/2025", 1},  // one whole month
      {"10/03/2025", "10/03/2025", 1},  // one day
      {"31/03/2025", "01/03/2025", 1},  // the days play no part
      {"15/01/2025", "10/03/2025", 3},
      {"31/01/2025", "01/02/2025", 2},  // two days, two months
      {"01/01/2025", "31/12/2025", 12},
      {"01/01/2024", "31/01/2025", 13},
      {"31/01/2024", "01/01/2025", 13},
      {"15/12/2024", "15/01/2025", 2},  // across the turn of the year
      {"01/04/2025", "31/03/2025", 0},  // the end's month before the start's
      {"01/01/2026", "31/12/2025", 0},
      {"01/01/2026", "01/01/2024", 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(MonthsBetween(StrToDate(c.start), StrToDate(c.end)), c.months) << c.start << " - " << c.end;
}

TEST(DateUtils, MonthsBetweenIgnoresTheTimeOfDay) {
  const TDateTime start = StrToDate("01/05/2025") + 0.75;
  EXPECT_EQ(MonthsBetween(start, EndOfTheMonth(StrToDate("01/06/2025"))), 2);
}
