// The dialog as the host drives it: an instance made from ClassDll's class,
// the hooks around the dialog, parameter events, and two passes on the same
// instance.
#include <gtest/gtest.h>

#include "ReportSession.h"
#include "engine/Modules.h"
#include "rtl/Exceptions.h"

using namespace nrw;
using nrw::host::ReportSession;

namespace {

const std::string kDir = NRW_TEST_PLUGIN_DIR;

// A fresh session per test, built from the test plugin and its loaded definition, so no state
// carries over between tests.
std::unique_ptr<ReportSession> session() {
  return std::make_unique<ReportSession>(host::PluginPath(kDir, "nrwTestReport"),
                                         LoadDefinition(host::DefinitionPath(kDir, "nrwTestReport")));
}

} // namespace

TEST(DialogRoundTrip, HooksEditorsAndEventsInOrder) {
  auto s = session();
  auto &report = s->Report();
  // Editors exist only once OpenDialog has run, so a lookup before it finds none.
  EXPECT_EQ(report.EdFindFieldControl("pB"), nullptr) << "no dialog yet";
  s->OpenDialog();
  // Looked up as "PB" while declared "pB": field lookup ignores case.
  auto *pB = report.EdFindFieldControl("PB");
  ASSERT_NE(pB, nullptr) << "found in any case";
  // Disabled straight after OpenDialog only if DepoisConfigurar ran once the editors were built.
  EXPECT_FALSE(pB->Enabled()) << "DepoisConfigurar ran after the editors were made";

  auto *pA = report.EdFindFieldControl("pA");
  ASSERT_NE(pA, nullptr);
  EXPECT_EQ(pA->Captions(), (std::vector<std::string>{"Não", "Sim"}));
  // The default 0 is an index into the captions, so it selects "Não".
  EXPECT_EQ(pA->Opcao(), 0) << "default 0 selects the first option";

  // SetParam plays the user's edit: enter the field, change it, leave it. Each step reaches the
  // report's hooks.
  s->SetParam("pA", "1");
  EXPECT_TRUE(pB->Enabled());
  EXPECT_TRUE(pB->Required());
  EXPECT_EQ(report.GetParams()->GetValues("pA"), "1");
  EXPECT_EQ(pA->Opcao(), 1);
  // The log shows Antes before any editor existed, then Depois, then one Change per parameter with
  // its starting value in definition order, and only then the user's Enter/Change/Exit on pA.
  EXPECT_EQ(report.GetParams()->GetValues("pHooks"),
            "Antes:sem editores;Depois;"
            "Change:pModo=;Change:pLinhas=0;Change:pA=0;Change:pB=;Change:pData=;Change:pMarca=;Change:pCodigos=;"
            "Change:pSim=0;Change:pDados=;"
            "Enter:pA;Change:pA=1;Exit:pA")
      << "each starting value, in the definition's order, before the user's";
  // pB records every call made on it, repeats included, so the order of enabling and requiring is
  // checked too.
  EXPECT_EQ(pB->Events(), (std::vector<std::string>{"SetEnabled:0", "SetEnabled:0", "SetRequired:0", "SetEnabled:1",
                                                    "SetRequired:1"}));
  // The parameter keeps a link back to its editor.
  EXPECT_EQ(report.GetParams()->Param("pA")->Controle(), pA);
}

TEST(DialogRoundTrip, EnParamFromAHookReachesTheHostWithItsField) {
  auto s = session();
  s->OpenDialog();
  try {
    // The hook refuses "invalido" by throwing EnParam, which must arrive intact with the field's
    // name and message.
    s->SetParam("pB", "invalido");
    FAIL();
  } catch (const EnParam &e) {
    EXPECT_EQ(e.ParamName(), "pB");
    EXPECT_STREQ(e.what(), "Valor inválido, verifique!");
  }
  // A change to a parameter the definition lacks throws the base Exception.
  EXPECT_THROW(s->Dialog().Change("pInexistente", "1"), Exception);
}

TEST(DialogRoundTrip, TwoPassesOnTheHostsInstance) {
  auto s = session();
  s->OpenDialog();
  s->SetParam("pModo", "paginas");
  s->SetParam("pLinhas", "5"); // header 2 + 4 lines per page: 2 pages
  // Both passes run on the one instance the dialog made.
  s->RunPasses(2);
  auto &report = s->Report();
  // "usado" is what the first pass leaves in the instance; the second pass reads it back.
  EXPECT_EQ(report.GetParams()->GetValues("pCampoAntes"), "usado") << "the same instance ran twice";
  EXPECT_EQ(report.GetParams()->GetValues("pPassadaPaginas"), "2") << "PageCount of the first pass";
  // One live instance after two passes: no extra instance was created.
  EXPECT_EQ(report.GetParams()->GetValues("pVivos"), "1");
  auto passes = report.Record().Of(TnrwRunEvent::Kind::Pass);
  EXPECT_EQ(passes.size(), 2u);
  // the handler the dialog instance installed counted both passes' headers
  EXPECT_EQ(report.GetParams()->GetValues("pCabecalhos"), "4");
}

// The test report's DepoisConfigurar leaves a handler of the dialog instance
// on the report object: a run then prints through that instance.
TEST(DialogRoundTrip, TheDialogInstanceRunsWhileItsHandlerIsInstalled) {
  auto s = session();
  s->OpenDialog();
  s->SetParam("pModo", "paginas");
  s->SetParam("pLinhas", "3");
  // True because DepoisConfigurar left the dialog instance's handler on the report.
  EXPECT_TRUE(s->InstanceHandlesSections());
  auto &report = s->Report();
  // The first run sees nothing left behind and the second sees "usado", so Run reuses the
  // instance.
  for (const char *antes : {"", "usado"}) {
    s->Run();
    EXPECT_EQ(report.GetParams()->GetValues("pCampoAntes"), antes) << "the same instance, once per run";
    EXPECT_EQ(report.GetParams()->GetValues("pVivos"), "1") << "no other instance was made";
  }
  // One page header per run, two runs.
  EXPECT_EQ(report.GetParams()->GetValues("pCabecalhos"), "2");
  EXPECT_EQ(report.Record().Of(TnrwRunEvent::Kind::Pass).size(), 2u);
  s.reset(); // frees the instance and drops its handler
}

// Without a handler of its own on the report object the instance only served
// the dialog: each run goes through Imprimir on a fresh instance.
TEST(DialogRoundTrip, ImprimirUsesAFreshInstanceOtherwise) {
  struct Outro : TObject {
    int vezes = 0;
    void Depois(TObject *, int) { ++vezes; }
  } outro;
  for (bool substituido : {false, true}) {
    auto s = session();
    s->OpenDialog();
    s->SetParam("pModo", "paginas");
    s->SetParam("pLinhas", "3");
    auto &report = s->Report();
    // Either clears the handler or replaces it with Outro's; in both cases the dialog instance no
    // longer owns it.
    report.SetOnAfterSection(substituido ? TnOnAfterSection::Of(&outro, &Outro::Depois) : TnOnAfterSection());
    EXPECT_FALSE(s->InstanceHandlesSections());
    for (int run = 0; run < 2; ++run) {
      s->Run();
      // Empty on every run: each run starts on a new instance.
      EXPECT_EQ(report.GetParams()->GetValues("pCampoAntes"), "") << "a fresh instance, run " << run;
      EXPECT_EQ(report.GetParams()->GetValues("pVivos"), "1") << "only the dialog instance is left";
    }
    // Empty because the dialog instance's counting handler never ran.
    EXPECT_EQ(report.GetParams()->GetValues("pCabecalhos"), "");
    s.reset();
  }
  // Only the replaced loop counts: 2 runs × (1 header + 3 lines) = 8.
  EXPECT_EQ(outro.vezes, 8) << "header and three lines, twice";
}

TEST(DialogRoundTrip, ScriptedStopAnswerEndsTheRun) {
  auto s = session();
  s->Report().GetParams()->SetValues("pModo", "paginas");
  s->Report().GetParams()->SetValues("pLinhas", "10");
  // Returning true asks to stop, here at progress position 4 out of 10 lines.
  s->Report().SetProgressHandler([](int pos, int) { return pos == 4; });
  s->Run();
  const auto &rec = s->Report().Record();
  EXPECT_EQ(rec.Of(TnrwRunEvent::Kind::Progress).size(), 4u);
  EXPECT_EQ(rec.SectionNumbers(), (std::vector<int>{1, 8, 8, 8}));
  EXPECT_EQ(rec.Messages(), (std::vector<std::pair<int, std::string>>{{tmAviso, "Interrompido na linha 4"}}));
}

TEST(DialogRoundTrip, ReportModulesLoadFromPluginsByName) {
  // Lets CriarDMNovoAs find modules by name in the plugin directory. It is cleared at the end so
  // other tests do not inherit it.
  host::InstallPluginModuleResolver(kDir);
  auto module = CriarDMNovoAs<TnDMReport>("nrwTestReport");
  EXPECT_EQ(module->Report()->ReportName(), "nrwTestReport");
  EXPECT_EQ(module->Report()->GetParams()->GetValues("pLinhas"), "0") << "its definition's defaults";
  module->Report()->GetParams()->SetValues("pModo", "paginas");
  module->Report()->GetParams()->SetValues("pLinhas", "2");

  TnrwReport caller;
  caller.SetReportName("chamador");
  caller.RepPrintSection(8);
  // Minimal subclass with an empty ImprimirInterno, needed only to reach RepInterno.
  struct Probe : TnrwBaseDll {
    using TnrwBaseDll::TnrwBaseDll;
    void ImprimirInterno() override {}
  } probe(&caller);
  // Prints the module's report into the caller's record: the caller's own sections, then
  // nrwTestReport's header and its two lines.
  probe.RepInterno(module.get());
  std::vector<std::string> seq;
  for (const auto *e : caller.Record().Sections())
    seq.push_back(e->report + ":" + std::to_string(e->section));
  EXPECT_EQ(seq, (std::vector<std::string>{"chamador:1", "chamador:8", "nrwTestReport:1", "nrwTestReport:8",
                                           "nrwTestReport:8"}));
  EXPECT_THROW(CriarDMNovo("nrwNaoExiste"), Exception);
  // The module loads but has no class, so it fails only when asked to print.
  auto noClass = CriarDMNovoAs<TnDMReport>("nrwTestNoClass");
  try {
    probe.RepInterno(noClass.get());
    ADD_FAILURE() << "a module without a class cannot print";
  } catch (const Exception &e) {
    EXPECT_STREQ(e.what(), "FClassDll está nil.");
  }
  SetModuleResolver(nullptr);
}
