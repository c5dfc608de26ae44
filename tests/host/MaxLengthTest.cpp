// A text longer than its dialog field takes is refused by report-host,
// before anything runs, instead of being cut.
#include <gtest/gtest.h>

#include <string>

#include "HostRun.h"

using namespace nrw::test;

namespace {
HostResult Avulso(const std::string &params) {
  return RunHost("run nTesORReciboAvulso" + RealPlugins() + " " + params);
}
} // namespace

TEST(HostMaxLength, ALongerTextIsRefusedAndTheLimitItselfPrintsWhole) {
  const std::string cinquenta = "Maria " + std::string(38, 'a') + " Souza"; // 50 characters
  const std::string acentos = "João " + std::string(40, 'e') + " Gonç";     // 50 characters, 52 bytes
  // Each value is exactly the length of its field's limit, and the accented one is 52 bytes long:
  // it must still print whole, so the limit is counted in characters, not bytes.
  HostResult ok = Avulso("--param pNomeReceb='" + cinquenta + "' --param pAssinatura='" + acentos + "'");
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_NE(ok.out.find("Recebi(emos) de " + cinquenta + "\n"), std::string::npos) << ok.out;
  EXPECT_NE(ok.out.find(acentos), std::string::npos);

  // One character over the 100 that pProveniente takes: the run must be refused with status 2, not
  // cut to 100.
  HostResult longo = Avulso("--param pRecibo=10 --param pProveniente='" + std::string(101, 'x') + "'");
  EXPECT_EQ(longo.status, 2);
  EXPECT_NE(longo.err.find("--param pProveniente: the text has 101 characters; the field takes at most 100"),
            std::string::npos)
      << longo.err;
  // An empty output shows the refusal came before the report ran.
  EXPECT_EQ(longo.out, "") << "nothing ran";
}

TEST(HostMaxLength, DescribeTellsTheLimit) {
  HostResult r = RunHost("describe nTesORReciboAvulso" + RealPlugins());
  EXPECT_EQ(r.status, 0) << r.err;
  // The limit describe names is the one a run enforces.
  EXPECT_NE(r.out.find("pEndereco  edit  \"Endereço\"  at most 60 characters"), std::string::npos) << r.out;
}
