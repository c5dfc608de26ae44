// Registration-type texts: the three coded values and what is no code.
#include <gtest/gtest.h>

#include "suite/DescricaoTipoInscricao.h"

using namespace nrw;

TEST(DescricaoTipoInscricaoTest, CodedValuesAndTheRest) {
  struct Caso {
    int tipo;
    const char *texto;
  } casos[] = {{1, "CPF"}, {2, "CNPJ"}, {3, "CNO"}, {0, ""}, {4, ""}, {-1, ""}};
  for (const Caso &c : casos)
    EXPECT_EQ(DescricaoTipoInscricao(c.tipo), c.texto) << c.tipo;
}
