// Texts of the federal registration types.
#include <gtest/gtest.h>

#include "suite/DescricaoTipoInscricao.h"

using namespace nrw;

namespace {

TEST(DescricaoTipoInscricao, TextOfEachCode) {
  const struct {
    int tipo;
    const char *texto;
  } casos[] = {{1, "CPF"}, {2, "CNPJ"}, {3, "CNO"}, {0, ""}, {4, ""}, {-1, ""}};
  for (const auto &c : casos)
    EXPECT_EQ(DescricaoTipoInscricao(c.tipo), c.texto) << c.tipo;
}

} // namespace
