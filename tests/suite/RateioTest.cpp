// An amount shared out in proportion to weights: shares rounded to the cent,
// the last taking what the others leave.
#include <gtest/gtest.h>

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
      {"thirds: the last takes the cent left", 10, {100, 100, 100}, {3.33, 3.33, 3.34}},
      {"a half cent goes up as written", 18.31, {50, 50}, {9.16, 9.15}},
      {"a negative half cent goes away from zero", -18.31, {50, 50}, {-9.16, -9.15}},
      {"weights adding up to 0: equal parts", 10, {0, 0}, {5, 5}},
      {"weights of opposite signs adding up to 0", 10, {25, -25}, {5, 5}},
      {"the last with a weight of 0 gets only what is left", 10, {40, 0}, {10, 0}},
      {"nothing to share", 0, {500, 470}, {0, 0}},
      {"no weights, no shares", 30, {}, {}},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nome);
    const std::vector<double> partes = Repartir(c.valor, c.pesos);
    EXPECT_EQ(partes, c.partes);
  }
}
