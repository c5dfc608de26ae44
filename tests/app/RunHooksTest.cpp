// A report instance's lifetime is one run of the connection: the engine
// opens and closes it through the hooks the data access installs.
#include <gtest/gtest.h>

#include "app/Conexao.h"
#include "engine/BaseDll.h"

using namespace nrw;

namespace {

class Relatorio : public TnrwBaseDll {
public:
  using TnrwBaseDll::TnrwBaseDll;
  void ImprimirInterno() override {}
};

TEST(RunHooks, AReportInstanceIsOneRunOfTheConnection) {
  EXPECT_FALSE(nDMConexao()->InRun());
  {
    Relatorio externo(nullptr);
    EXPECT_TRUE(nDMConexao()->InRun());
    {
      Relatorio irmao(nullptr); // a sibling report run inside it
      EXPECT_TRUE(nDMConexao()->InRun());
    }
    EXPECT_TRUE(nDMConexao()->InRun());
  }
  EXPECT_FALSE(nDMConexao()->InRun());
}

} // namespace
