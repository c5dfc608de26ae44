// Month bounds of the date utility: the month before, the month's end and the
// month after, across year ends and leap days; other period kinds refused.
#include <gtest/gtest.h>

#include <string>

#include "calc/DeterminarPeriodosAnuais.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"

using namespace nrw;

namespace {

std::string Dia(TDateTime d) { return FormatDateTime("dd/mm/yyyy hh:nn:ss", d); }

TEST(DeterminarPeriodosAnuais, MonthBounds) {
  struct Caso {
    TDateTime data;
    const char *anterior, *final, *proximo;
  } casos[] = {
      {EncodeDate(2025, 3, 15), "01/02/2025 00:00:00", "31/03/2025 00:00:00", "01/04/2025 00:00:00"},
      {EncodeDate(2025, 1, 31), "01/12/2024 00:00:00", "31/01/2025 00:00:00", "01/02/2025 00:00:00"},
      {EncodeDate(2025, 12, 1), "01/11/2025 00:00:00", "31/12/2025 00:00:00", "01/01/2026 00:00:00"},
      {EncodeDate(2024, 2, 29), "01/01/2024 00:00:00", "29/02/2024 00:00:00", "01/03/2024 00:00:00"},
      {EncodeDate(2023, 2, 10), "01/01/2023 00:00:00", "28/02/2023 00:00:00", "01/03/2023 00:00:00"},
      // A time of day is dropped.
      {EncodeDate(2025, 6, 30) + EncodeTime(23, 59, 59, 999), "01/05/2025 00:00:00", "30/06/2025 00:00:00",
       "01/07/2025 00:00:00"},
      // Date 0 is 30/12/1899, a day like any other.
      {0, "01/11/1899 00:00:00", "31/12/1899 00:00:00", "01/01/1900 00:00:00"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(Dia(c.data));
    EXPECT_EQ(Dia(TnDeterminarPeriodosAnuais::InicioPeriodoAnterior(c.data, paMensal)), c.anterior);
    EXPECT_EQ(Dia(TnDeterminarPeriodosAnuais::FinalPeriodo(c.data, paMensal)), c.final);
    EXPECT_EQ(Dia(TnDeterminarPeriodosAnuais::InicioProximoPeriodo(c.data, paMensal)), c.proximo);
  }
}

TEST(DeterminarPeriodosAnuais, OtherKindsAreRefused) {
  const TDateTime data = EncodeDate(2025, 3, 15);
  for (int tipo : {0, 3, 5, -1}) {
    SCOPED_TRACE(tipo);
    const auto periodo = static_cast<TnPeriodosAnuais>(tipo);
    EXPECT_THROW(TnDeterminarPeriodosAnuais::InicioPeriodoAnterior(data, periodo), EConvertError);
    EXPECT_THROW(TnDeterminarPeriodosAnuais::FinalPeriodo(data, periodo), EConvertError);
    try {
      TnDeterminarPeriodosAnuais::InicioProximoPeriodo(data, periodo);
      ADD_FAILURE() << "no error";
    } catch (const EConvertError &e) {
      EXPECT_NE(std::string(e.what()).find("tipo de período " + std::to_string(tipo)), std::string::npos) << e.what();
    }
  }
}

} // namespace
