// Calendar months between two dates, both months included.
#include <gtest/gtest.h>

#include "calc/MonthsBetween.h"
#include "rtl/DateTime.h"

using namespace nrw;

TEST(MonthsBetween, CountsCalendarMonthsBothIncluded) {
  struct Caso {
    const char *inicio, *fim;
    int meses;
  } casos[] = {
      {"01/03/2025", "31/03/2025", 1},  {"31/03/2025", "01/03/2025", 1}, // one month, whatever the days
      {"15/01/2025", "10/03/2025", 3},  {"01/01/2025", "31/12/2025", 12},
      {"01/01/2024", "31/12/2024", 12}, // a leap year
      {"30/01/2025", "28/02/2025", 2},  {"01/07/2025", "31/08/2025", 2},
      {"01/01/2024", "31/01/2025", 13}, {"15/12/2024", "15/01/2025", 2}, // across a year
      {"01/04/2025", "31/03/2025", 0},  {"01/01/2026", "31/12/2025", 0}, // end before start
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.inicio) + " - " + c.fim);
    EXPECT_EQ(MonthsBetween(StrToDate(c.inicio), StrToDate(c.fim)), c.meses);
  }
  // Times do not matter: the end of a month's last instant is still that month.
  EXPECT_EQ(MonthsBetween(StrToDate("01/01/2025"), EndOfTheMonth(StrToDate("01/12/2025"))), 12);
}
