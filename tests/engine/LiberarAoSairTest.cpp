// Freeing on every way out of a run: which error the host sees when the run,
// the freeing or both fail.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/BaseDll.h"

using namespace nrw;

namespace {

// Runs a scope whose body and freeing may fail; answers the error that left
// it ("" for none) and counts the freeings.
std::string Sair(bool corpoFalha, bool liberarFalha, int &liberacoes) {
  try {
    const TnLiberarAoSair liberar([&] {
      ++liberacoes;
      if (liberarFalha)
        throw std::runtime_error("liberar");
    });
    if (corpoFalha)
      throw std::runtime_error("corpo");
  } catch (const std::exception &e) {
    return e.what();
  }
  return "";
}

} // namespace

TEST(LiberarAoSair, FreesOnceOnEveryWayOutAndTheRunsErrorWins) {
  const struct {
    const char *name;
    bool corpoFalha, liberarFalha;
    const char *erro;
  } cases[] = {
      {"both succeed", false, false, ""},
      {"the run fails", true, false, "corpo"},
      {"the freeing fails", false, true, "liberar"},
      {"both fail: the run's error", true, true, "corpo"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    int liberacoes = 0;
    EXPECT_EQ(Sair(c.corpoFalha, c.liberarFalha, liberacoes), c.erro);
    EXPECT_EQ(liberacoes, 1);
  }
}

TEST(LiberarAoSair, FreesInsideAnotherErrorsUnwinding) {
  // A run inside a handler that is itself unwinding still frees and throws normally.
  int liberacoes = 0;
  std::string visto;
  struct AoDestruir {
    int &liberacoes;
    std::string &visto;
    ~AoDestruir() { visto = Sair(false, true, liberacoes); }
  };
  try {
    AoDestruir a{liberacoes, visto};
    throw std::runtime_error("fora");
  } catch (const std::exception &) {
  }
  EXPECT_EQ(visto, "liberar");
  EXPECT_EQ(liberacoes, 1);
}
