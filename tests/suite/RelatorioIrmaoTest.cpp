// Starting a sibling slip report: the name by model, the module's kind, the
// page setup taken from it, and its parameters set before it prints here.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ReportProbe.h"
#include "engine/BaseDll.h"
#include "engine/Modules.h"
#include "engine/Report.h"
#include "rtl/Exceptions.h"
#include "suite/RelatorioIrmao.h"

using namespace nrw;
using nrw::test::Probe;

namespace {

const TnNomesPorModelo kTeste = {"nCadRRTesteA", "nCadRRTesteB", "nCadRRTesteC"};

// Module A prints one section with what it was handed; B is no report; C is not registered.
struct Registrados {
  Registrados() {
    RegisterModule("nCadRRTesteA", [] {
      auto m = std::make_unique<TnDMReport>();
      m->Report()->SetReportName("nCadRRTesteA");
      m->Report()->SetPageSetupName("Formulário A");
      m->Report()->PageSetup()->Paper = "Carta";
      m->Report()->PageSetup()->Lines = 33;
      m->Body = [](TnrwReport &r) { r.RepPrintSection(8); };
      return std::unique_ptr<TObject>(std::move(m));
    });
    RegisterModule("nCadRRTesteB", [] { return std::unique_ptr<TObject>(std::make_unique<TnDMPowerParam>()); });
  }
  ~Registrados() {
    UnregisterModule("nCadRRTesteA");
    UnregisterModule("nCadRRTesteB");
  }
};

TEST(RelatorioIrmao, TheModelChoosesTheName) {
  const std::pair<int, const char *> casos[] = {
      {1, "nCadRRGPSGrafico"}, {2, "nCadRRGPSPreImpresso"}, {3, "nCadRRGPSContinuo"}, {0, ""}, {4, ""}, {-1, ""}};
  for (const auto &[modelo, nome] : casos)
    EXPECT_EQ(NomeRelatorioIrmao(kRelatoriosGPS, modelo), nome) << modelo;
  const std::pair<int, const char *> darf[] = {
      {1, "nCadRRDarfGrafico"}, {2, "nCadRRDarfPreImpresso"}, {3, "nCadRRDarfContinuo"}, {0, ""}, {4, ""}};
  for (const auto &[modelo, nome] : darf)
    EXPECT_EQ(NomeRelatorioIrmao(kRelatoriosDARF, modelo), nome) << modelo;
}

TEST(RelatorioIrmao, OnlyAReportModuleOfAKnownNameIsMade) {
  Registrados reg;
  auto a = CriarRelatorioIrmao(kTeste, 1);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Report()->ReportName(), "nCadRRTesteA");
  EXPECT_EQ(CriarRelatorioIrmao(kTeste, 0), nullptr);
  EXPECT_EQ(CriarRelatorioIrmao(kTeste, 4), nullptr);
  const int vivos = Handles::count();
  EXPECT_THROW(CriarRelatorioIrmao(kTeste, 2), EInvalidCast);
  EXPECT_EQ(Handles::count(), vivos);
  try {
    CriarRelatorioIrmao(kTeste, 3);
    ADD_FAILURE();
  } catch (const Exception &e) {
    EXPECT_STREQ(e.what(), "Módulo não registrado: nCadRRTesteC");
  }
}

TEST(RelatorioIrmao, ThePageSetupIsTakenWithItsNameWhenAsked) {
  Registrados reg;
  auto modulo = CriarRelatorioIrmao(kTeste, 1);
  for (const bool comNome : {false, true}) {
    TnrwReport report;
    report.SetPageSetupName("Meu");
    CopiarPaginaIrmao(report, *modulo, comNome);
    EXPECT_EQ(report.PageSetup()->Paper, "Carta");
    EXPECT_EQ(report.PageSetup()->Lines, 33);
    EXPECT_EQ(report.PageSetupName(), comNome ? "Formulário A" : "Meu");
  }
}

TEST(RelatorioIrmao, TheParametersAreSetInOrderBeforeItPrintsHere) {
  Registrados reg;
  TnrwReport report;
  report.SetReportName("nTesORGPSTes");
  Probe dono(&report);
  auto modulo = CriarRelatorioIrmao(kTeste, 1);
  ImprimirIrmao(dono, *modulo, {{"pB", "2"}, {"pA", "1"}, {"pC", ""}});
  const TnpqPowerParam &p = *modulo->Report()->GetParams();
  std::vector<std::string> nomes;
  for (int i = 0; i < p.Count(); ++i)
    nomes.push_back(p.Items(i)->Name() + "=" + p.Items(i)->Value());
  EXPECT_EQ(nomes, (std::vector<std::string>{"pB=2", "pA=1", "pC="}));
  const auto secoes = report.Record().Sections();
  ASSERT_EQ(secoes.size(), 2u);
  EXPECT_EQ(secoes[1]->report, "nCadRRTesteA") << "printed into this report's output";
  EXPECT_EQ(TnrwRunRecord::ValueOf(*secoes[1], "pB"), "2");
}

} // namespace
