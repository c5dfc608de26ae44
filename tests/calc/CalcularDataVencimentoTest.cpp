// The tax slips' due date: the 20th of the next month, brought back over
// weekends and the national holidays, fixed or moving with Easter.
#include <gtest/gtest.h>

#include "calc/CalcularDataVencimento.h"
#include "rtl/DateTime.h"

using namespace nrw;

TEST(CalcularDataVencimento, TheTwentiethOfTheNextMonthOnAWorkingDay) {
  struct Caso {
    const char *data, *vencimento;
  } casos[] = {
      {"10/03/2025", "17/04/2025"}, // 20/04/2025 is a Sunday, 18/04/2025 Good Friday
      {"15/05/2019", "19/06/2019"}, // 20/06/2019 is Corpus Christi
      {"05/01/2007", "16/02/2007"}, // 20/02/2007 is Carnival Tuesday, then Monday and the weekend
      {"01/08/2025", "19/09/2025"}, // 20/09/2025 is a Saturday
      {"31/01/2025", "20/02/2025"}, // a Thursday
      {"15/12/2024", "20/01/2025"}, // into the next year
      {"29/02/2024", "20/03/2024"}, // a Wednesday
      {"10/10/2025", "19/11/2025"}, // 20/11 is Black Consciousness Day from 2024 on
      {"31/10/2024", "19/11/2024"}, // the first year
      {"05/10/2023", "20/11/2023"}, // before it a working day
  };
  for (const Caso &c : casos)
    EXPECT_EQ(DateToStr(CalcularDataVencimento(1, 2631, 1, StrToDate(c.data), false, 1)), c.vencimento) << c.data;
  // The time of the base date and the other arguments change nothing.
  const TDateTime comHora = StrToDate("10/03/2025") + 0.75;
  EXPECT_EQ(CalcularDataVencimento(0, 0, 0, comHora, true, 7), StrToDate("17/04/2025"));
}

TEST(CalcularDataVencimento, WorkingDaysSkipWeekendsAndHolidays) {
  struct Caso {
    const char *data, *anterior;
  } casos[] = {
      {"17/04/2025", "17/04/2025"}, // a Thursday
      {"18/04/2025", "17/04/2025"}, // Good Friday
      {"20/04/2025", "17/04/2025"}, // Sunday
      {"21/04/2025", "17/04/2025"}, // Tiradentes on a Monday, then the weekend and Good Friday
      {"04/03/2025", "28/02/2025"}, // Carnival Tuesday and Monday
      {"05/03/2025", "05/03/2025"}, // Ash Wednesday is a working day
      {"19/06/2025", "18/06/2025"}, // Corpus Christi
      {"13/02/2024", "09/02/2024"}, {"29/03/2024", "28/03/2024"}, {"30/05/2024", "29/05/2024"}, // 2024's
      {"01/01/2025", "31/12/2024"}, // New Year on a Wednesday
      {"15/11/2024", "14/11/2024"}, // Proclamation of the Republic on a Friday
      {"20/11/2024", "19/11/2024"}, // Black Consciousness Day from 2024 on
      {"20/11/2023", "20/11/2023"}, // not before
      {"22/11/2026", "19/11/2026"}, // Sunday, Saturday, then 20/11/2026 on a Friday
      {"25/12/2024", "24/12/2024"}, {"01/05/2025", "30/04/2025"}, {"07/09/2026", "04/09/2026"},
      {"12/10/2023", "11/10/2023"}, {"02/11/2023", "01/11/2023"},
  };
  for (const Caso &c : casos) {
    EXPECT_EQ(DateToStr(DiaUtilAnterior(StrToDate(c.data))), c.anterior) << c.data;
    EXPECT_EQ(DiaUtil(StrToDate(c.data)), std::string(c.data) == c.anterior) << c.data;
  }
}

TEST(CalcularDataVencimento, EasterSunday) {
  struct Caso {
    int ano;
    const char *pascoa;
  } casos[] = {{2024, "31/03/2024"}, {2025, "20/04/2025"}, {2026, "05/04/2026"}, {2008, "23/03/2008"},
               {2038, "25/04/2038"}, {2000, "23/04/2000"}, {1900, "15/04/1900"}, {2285, "22/03/2285"}};
  for (const Caso &c : casos)
    EXPECT_EQ(DateToStr(DomingoDePascoa(c.ano)), c.pascoa) << c.ano;
}
