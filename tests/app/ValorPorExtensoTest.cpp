// Amounts in words as invoices and receipts print them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/ValorPorExtenso.h"
#include "rtl/Exceptions.h"

using namespace nrw;

namespace {

TEST(ValorPorExtenso, WordsOfAmounts) {
  const struct {
    double valor;
    const char *esperado;
  } casos[] = {
      {0, "zero Reais"},
      {-0.001, "zero Reais"},
      {0.01, "um centavo"},
      {0.5, "cinquenta centavos"},
      {0.125, "treze centavos"}, // cents rounded half away from zero
      {1, "um Real"},
      {1.005, "um Real e um centavo"}, // a half cent goes up, as the figure prints
      {1.01, "um Real e um centavo"},
      {2.5, "dois Reais e cinquenta centavos"},
      {14, "quatorze Reais"},
      {16, "dezesseis Reais"},
      {19, "dezenove Reais"},
      {21, "vinte e um Reais"},
      {100, "cem Reais"},
      {101, "cento e um Reais"},
      {123.45, "cento e vinte e três Reais e quarenta e cinco centavos"},
      {200, "duzentos Reais"},
      {1000, "mil Reais"},
      {1001, "mil e um Reais"},
      {1100, "mil e cem Reais"},
      {1101, "mil cento e um Reais"},
      {1500, "mil e quinhentos Reais"},
      {2000, "dois mil Reais"},
      {21000, "vinte e um mil Reais"},
      {100000, "cem mil Reais"},
      {101000, "cento e um mil Reais"},
      {1000000, "um milhão de Reais"},
      {2000000, "dois milhões de Reais"},
      {1000001, "um milhão e um Reais"},
      {1100000, "um milhão e cem mil Reais"},
      {1250000, "um milhão duzentos e cinquenta mil Reais"},
      {2000500, "dois milhões e quinhentos Reais"},
      {1000000.5, "um milhão de Reais e cinquenta centavos"},
      {1000000000, "um bilhão de Reais"},
      {3000000000, "três bilhões de Reais"},
      {5000001000, "cinco bilhões e mil Reais"},
      {999999999999.99, "novecentos e noventa e nove bilhões novecentos e noventa e nove milhões novecentos e "
                        "noventa e nove mil novecentos e noventa e nove Reais e noventa e nove centavos"},
      {-10, "menos dez Reais"},
      {-0.01, "menos um centavo"},
      {-1, "menos um Real"},
  };
  for (const auto &c : casos)
    EXPECT_EQ(ValorPorExtenso(c.valor, "Real", "Reais"), c.esperado) << c.valor;
}

TEST(ValorPorExtenso, CurrencyNamesAsPassedAndModeChangesNothing) {
  EXPECT_EQ(ValorPorExtenso(1, "Dólar", "Dólares"), "um Dólar");
  EXPECT_EQ(ValorPorExtenso(3, "Dólar", "Dólares"), "três Dólares");
  for (int modo : {0, 1, 2, 7})
    EXPECT_EQ(ValorPorExtenso(1100, "Real", "Reais", modo), "mil e cem Reais") << modo;
}

TEST(ValorPorExtenso, ATrillionOrNoNumberIsRefused) {
  for (double valor : {1e12, -1e12, 999999999999.995, std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()})
    EXPECT_THROW(ValorPorExtenso(valor, "Real", "Reais"), EConvertError) << valor;
}

} // namespace
