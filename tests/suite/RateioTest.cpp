// An amount shared out in proportion to weights: shares cut to the cent, the
// cents left going to the largest remainders, the earlier part first on a tie.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "suite/Rateio.h"

using namespace nrw;

TEST(Repartir, SharesAddUpToTheAmount) {
  const struct {
    const char *nome;
    double valor;
    std::vector<double> pesos, partes;
  } casos[] = {
      {"by what each received", 30, {500, 470}, {15.46, 14.54}},
      {"one part keeps it whole", 30, {970}, {30}},
      {"thirds: the first takes the cent left", 10, {100, 100, 100}, {3.34, 3.33, 3.33}},
      {"0,02 over four equal parts: none below 0", 0.02, {10, 10, 10, 10}, {0.01, 0.01, 0, 0}},
      {"46,50 over four equal parts: a cent apart at most", 46.5, {250, 250, 250, 250}, {11.63, 11.63, 11.62, 11.62}},
      {"the cent left goes to the largest remainder, not to the last", 0.1, {3, 1, 3}, {0.04, 0.02, 0.04}},
      {"a half cent goes to the earlier part", 18.31, {50, 50}, {9.16, 9.15}},
      {"a negative amount is shared as its opposite", -18.31, {50, 50}, {-9.16, -9.15}},
      {"weights adding up to 0: equal parts", 10, {0, 0}, {5, 5}},
      {"weights of opposite signs adding up to 0", 10, {25, -25}, {5, 5}},
      {"weights of opposite signs: shares of opposite signs", 5, {110, -10}, {5.5, -0.5}},
      {"weights adding up below 0 share as their opposites", 5, {-110, 10}, {5.5, -0.5}},
      {"a part with a weight of 0 gets nothing", 10, {40, 0}, {10, 0}},
      {"weights with decimals", 1, {0.25, 0.75}, {0.25, 0.75}},
      {"an amount past the cent is shared rounded", 10.004, {1, 1}, {5, 5}},
      {"a large amount", 100000000, {1, 1, 1}, {33333333.34, 33333333.33, 33333333.33}},
      {"nothing to share", 0, {500, 470}, {0, 0}},
      {"no weights, no shares", 30, {}, {}},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nome);
    const std::vector<double> partes = Repartir(c.valor, c.pesos);
    EXPECT_EQ(partes, c.partes);
  }
}

// Whatever the weights, the shares add up to the amount, equal weights get
// shares a cent apart at most and no share strays a cent from its exact part.
TEST(Repartir, EveryShareWithinACentOfItsPart) {
  for (int centavos : {1, 2, 3, 7, 99, 4650, 100001}) {
    for (const std::vector<double> &pesos : std::vector<std::vector<double>>{
             {1, 1, 1, 1}, {1, 2, 3, 4, 5, 6, 7}, {10, 10, 0.01, 10}, {999.99, 0.01, 333.33, 333.33}}) {
      const double valor = centavos / 100.0;
      const std::vector<double> partes = Repartir(valor, pesos);
      double soma = 0, somaPesos = 0;
      for (double p : pesos)
        somaPesos += p;
      for (size_t i = 0; i < pesos.size(); ++i) {
        soma += partes[i];
        EXPECT_GE(partes[i], 0) << centavos << " part " << i;
        EXPECT_LT(std::abs(partes[i] - valor * pesos[i] / somaPesos), 0.01) << centavos << " part " << i;
        for (size_t j = 0; j < pesos.size(); ++j) {
          if (pesos[i] != pesos[j])
            continue;
          EXPECT_LE(std::abs(partes[i] - partes[j]), 0.010001) << centavos << " parts " << i << ", " << j;
        }
      }
      EXPECT_NEAR(soma, valor, 1e-9) << centavos;
    }
  }
}
