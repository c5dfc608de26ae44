// The tax slips' due date: the 20th of the next month, brought back over
// weekends and the fixed national holidays.
#include <gtest/gtest.h>

#include "calc/CalcularDataVencimento.h"
#include "rtl/DateTime.h"

using namespace nrw;

TEST(CalcularDataVencimento, TheTwentiethOfTheNextMonthOnAWorkingDay) {
  struct Caso {
    const char *data, *vencimento;
  } casos[] = {
      {"10/03/2025", "18/04/2025"}, // 20/04/2025 is a Sunday
      {"01/08/2025", "19/09/2025"}, // 20/09/2025 is a Saturday
      {"31/01/2025", "20/02/2025"}, // a Thursday
      {"15/12/2024", "20/01/2025"}, // into the next year
      {"29/02/2024", "20/03/2024"}, // a Wednesday
  };
  for (const Caso &c : casos)
    EXPECT_EQ(DateToStr(CalcularDataVencimento(1, 2631, 1, StrToDate(c.data), false, 1)), c.vencimento) << c.data;
  // The time of the base date and the other arguments change nothing.
  const TDateTime comHora = StrToDate("10/03/2025") + 0.75;
  EXPECT_EQ(CalcularDataVencimento(0, 0, 0, comHora, true, 7), StrToDate("18/04/2025"));
}

TEST(CalcularDataVencimento, WorkingDaysSkipWeekendsAndFixedHolidays) {
  struct Caso {
    const char *data, *anterior;
  } casos[] = {
      {"18/04/2025", "18/04/2025"}, // a Friday (movable feasts are not kept)
      {"20/04/2025", "18/04/2025"}, // Sunday
      {"21/04/2025", "18/04/2025"}, // Tiradentes on a Monday, then the weekend
      {"01/01/2025", "31/12/2024"}, // New Year on a Wednesday
      {"15/11/2024", "14/11/2024"}, // Proclamation of the Republic on a Friday
      {"25/12/2024", "24/12/2024"}, {"01/05/2025", "30/04/2025"}, {"07/09/2026", "04/09/2026"},
      {"12/10/2023", "11/10/2023"}, {"02/11/2023", "01/11/2023"},
  };
  for (const Caso &c : casos) {
    EXPECT_EQ(DateToStr(DiaUtilAnterior(StrToDate(c.data))), c.anterior) << c.data;
    EXPECT_EQ(DiaUtil(StrToDate(c.data)), std::string(c.data) == c.anterior) << c.data;
  }
}
