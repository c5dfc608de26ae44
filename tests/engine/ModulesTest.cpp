// Modules created by name, object references through the handle registry,
// and a report module printed into another report's output.
#include <gtest/gtest.h>

#include "ReportProbe.h"
#include "data/ClientDataSet.h"
#include "engine/BaseDll.h"
#include "engine/Modules.h"
#include "engine/Report.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

using namespace nrw;
using nrw::test::Probe;
using K = TnrwRunEvent::Kind;

namespace {

// A provider that works for the report handed to it by reference.
class TnTesDPTeste : public TnDMPowerParam {
public:
  // Owns a plain component named cdsDados so the lookup at 281 can find it under another case.
  TnTesDPTeste() { Own("cdsDados", std::make_unique<TComponent>()); }
  void Executar() override {
    // strict conversion: a blank or non-numeric reference fails here
    int32_t ref = StrToInt(Params()->GetValues("pReferReport"));
    // Null for a reference that does not name a live TnrwReport: another class, a freed report, 0
    // and -5 all end here.
    auto *report = Handles::lookupAs<TnrwReport>(ref);
    if (!report)
      throw Exception("pReferReport não é um relatório: " + IntToStr(ref));
    // A cancelled run returns before pNomeRelatorio is written, so the caller sees Cancelado and
    // no name.
    if (report->GetParams()->GetValues("pCancelar") == "1") {
      SetCancelado(true);
      return;
    }
    Params()->SetValues("pNomeRelatorio", report->ReportName());
  }
};

// Registers both factories for the lifetime of one object; tests that create modules by name make
// a local one, so each registration ends with its test.
struct Registered {
  Registered() {
    RegisterModule("TnTesDPTeste", [] { return std::make_unique<TnTesDPTeste>(); });
    RegisterModule("nCadRRTeste", [] {
      auto m = std::make_unique<TnDMReport>();
      m->Report()->SetReportName("nCadRRTeste");
      // The module's run prints its section 8, posts a message, and fails with EDatabaseError when
      // its own pFalhar is "1".
      m->Body = [](TnrwReport &r) {
        r.RepPrintSection(8);
        r.MsgMensagem(tmAviso, "do módulo");
        if (r.GetParams()->GetValues("pFalhar") == "1")
          throw EDatabaseError("falha no módulo");
      };
      return m;
    });
  }
  ~Registered() {
    UnregisterModule("TnTesDPTeste");
    UnregisterModule("nCadRRTeste");
  }
};

} // namespace

TEST(Modules, CreatedByNameInAnyCaseAndOwnedByTheCaller) {
  Registered reg;
  // Lower-case name still finds "TnTesDPTeste", so registered names match regardless of case.
  auto dm = CriarDMNovoAs<TnDMPowerParam>("tntesdpteste");
  ASSERT_NE(dm, nullptr);
  EXPECT_NE(dm->FindComponent("CDSDADOS"), nullptr);
  EXPECT_EQ(dm->FindComponent("cdsOutro"), nullptr);
  EXPECT_FALSE(dm->Cancelado());
  auto other = ModuleAs<TnDMReport>(CriarDM("nCadRRTeste", nullptr, ""));
  EXPECT_EQ(other->Report()->ReportName(), "nCadRRTeste");
}

TEST(Modules, UnknownNameOrWrongClassIsAClearError) {
  Registered reg;
  try {
    CriarDMNovo("TnTesDPNaoExiste");
    FAIL();
  } catch (const Exception &e) {
    EXPECT_STREQ(e.what(), "Módulo não registrado: TnTesDPNaoExiste");
  }
  // A known name of the wrong class is EInvalidCast, not the unregistered-module error.
  EXPECT_THROW(CriarDMNovoAs<TnDMReport>("TnTesDPTeste"), EInvalidCast);
  EXPECT_THROW(CriarDMNovoAs<TnDMClientDataSet>("nCadRRTeste"), EInvalidCast);
}

// A provider's result set by name: absent is no set, another class an error.
TEST(Modules, ADataSetOfAModuleIsLookedUpChecked) {
  TnDMPowerParam dm;
  TnClientDataSet *dados = dm.Own("cdsDados", std::make_unique<TnClientDataSet>());
  dm.Own("frmOutro", std::make_unique<TComponent>());
  EXPECT_EQ(ModuleDataSet(dm, "CDSDADOS"), dados);
  EXPECT_EQ(ModuleDataSet(dm, "cdsFalta"), nullptr);
  EXPECT_THROW(ModuleDataSet(dm, "frmOutro"), EInvalidCast);
}

TEST(Modules, ResolverAnswersNamesNobodyRegistered) {
  // The resolver is consulted only for names nobody registered; returning nullptr gives the same
  // error as an unknown name.
  SetModuleResolver([](const std::string &name) -> std::unique_ptr<TObject> {
    if (name != "nTesRRCarregado")
      return nullptr;
    return std::make_unique<TnDMReport>();
  });
  EXPECT_NE(CriarDMNovoAs<TnDMReport>("nTesRRCarregado"), nullptr);
  EXPECT_THROW(CriarDMNovo("nTesRROutro"), Exception);
  SetModuleResolver(nullptr);
  // Once the resolver is removed the name it answered fails again, so a resolved module is not
  // kept as a registration.
  EXPECT_THROW(CriarDMNovo("nTesRRCarregado"), Exception);
}

TEST(Modules, ReferencesTravelAsHandlesAndStaleOnesAreRefused) {
  Registered reg;
  TnrwReport report;
  report.SetReportName("nTesORImpressaoNotaFiscal");
  TObject notAReport;
  auto freed = std::make_unique<TnrwReport>();
  // The reference is taken while the report is alive; after reset it names a freed object.
  int32_t freedRef = Handles::refOf(freed.get());
  freed.reset();

  struct Case {
    std::string text;
    std::string outcome; // "ok", "convert" (strict conversion), "refused"
  } cases[] = {
      {IntToStr(Handles::refOf(&report)), "ok"},
      {IntToStr(Handles::refOf(&notAReport)), "refused"},
      {IntToStr(freedRef), "refused"},
      {"0", "refused"},
      {"-5", "refused"},
      {"", "convert"},
      {"12ab", "convert"},
  };
  for (const auto &c : cases) {
    // A fresh module per case, since Executar leaves pNomeRelatorio behind from an earlier
    // successful case.
    auto dm = CriarDMNovoAs<TnDMPowerParam>("TnTesDPTeste");
    dm->Params()->SetValues("pReferReport", c.text);
    std::string outcome = "ok";
    try {
      dm->Executar();
    } catch (const EConvertError &) {
      outcome = "convert";
    } catch (const Exception &) {
      outcome = "refused";
    }
    EXPECT_EQ(outcome, c.outcome) << "'" << c.text << "'";
    if (outcome == "ok") {
      EXPECT_EQ(dm->Params()->GetValues("pNomeRelatorio"), "nTesORImpressaoNotaFiscal");
    }
  }
  // a provider that the user cancelled
  report.GetParams()->SetValues("pCancelar", "1");
  auto dm = CriarDMNovoAs<TnDMPowerParam>("TnTesDPTeste");
  dm->Params()->SetValues("pReferReport", IntToStr(Handles::refOf(&report)));
  dm->Executar();
  EXPECT_TRUE(dm->Cancelado());
}

TEST(Modules, RepInternoPrintsTheModuleIntoThisOutput) {
  Registered reg;
  TnrwReport report;
  report.SetReportName("nTesORGPSTes");
  Probe rep(&report);
  auto module = CriarDMNovoAs<TnDMReport>("nCadRRTeste");
  module->Report()->GetParams()->SetValues("pGuia", "1");
  rep.RepPrintSection(8);
  rep.RepInterno(module.get());
  rep.RepPrintSection(9);
  const auto &events = report.Record().events;
  std::vector<std::string> seq;
  for (const auto &e : events) {
    if (e.kind == K::Section)
      seq.push_back(e.report + ":" + std::to_string(e.section));
    else if (e.kind == K::NestedBegin)
      seq.push_back(">" + e.detail);
    else if (e.kind == K::NestedEnd)
      seq.push_back("<" + e.detail);
    else if (e.kind == K::Message)
      seq.push_back("msg:" + e.text);
  }
  // The caller's header and section 8, then the module's run wrapped in begin and end markers,
  // with the module's own page header, section and message inside, then the caller's section 9.
  EXPECT_EQ(seq, (std::vector<std::string>{"nTesORGPSTes:1", "nTesORGPSTes:8", ">nCadRRTeste", "nCadRRTeste:1",
                                           "nCadRRTeste:8", "msg:do módulo", "<nCadRRTeste", "nTesORGPSTes:9"}));
  EXPECT_TRUE(module->Report()->Record().events.empty()) << "the module printed into the caller's output";
  // Index 3 counts only sections: caller 1, caller 8, module 1, module 8; so this is the module's
  // section 8, carrying the module's own pGuia.
  auto nested = report.Record().Sections()[3];
  EXPECT_EQ(TnrwRunRecord::ValueOf(*nested, "pGuia"), "1") << "the module's own parameters";
}

// The module's pages carry the caller's print date and its progress answers
// the caller's stop; the module keeps its own once the run is over.
TEST(Modules, RepInternoLendsThePrintDateAndTheProgress) {
  Registered reg;
  TnrwReport report;
  report.SetPrintDate(EncodeDate(2026, 2, 10));
  report.SetProgressHandler([](int, int) { return true; });
  Probe rep(&report);
  auto module = CriarDMNovoAs<TnDMReport>("nCadRRTeste");
  bool stop = false;
  module->Body = [&stop](TnrwReport &r) {
    r.RepPrintSection(8);
    // The caller's handler always answers true, so a true here means the module's progress went to
    // the caller's handler.
    stop = r.CSLShowProgress(1, 1);
  };
  rep.RepInterno(module.get());
  EXPECT_TRUE(stop);
  EXPECT_EQ(report.Record().Sections()[0]->report, "nCadRRTeste");
  // After the run the module still shows the caller's print date, while progress is back on its
  // own handler, which asks no stop.
  EXPECT_EQ(module->Report()->PrintDate(), EncodeDate(2026, 2, 10));
  EXPECT_FALSE(module->Report()->CSLShowProgress(1, 1)) << "its own handler again";
}

TEST(Modules, RepInternoErrorsReachTheCaller) {
  Registered reg;
  TnrwReport report;
  Probe rep(&report);
  auto module = CriarDMNovoAs<TnDMReport>("nCadRRTeste");
  module->Report()->GetParams()->SetValues("pFalhar", "1");
  EXPECT_THROW(rep.RepInterno(module.get()), EDatabaseError);
  EXPECT_THROW(rep.RepInterno(nullptr), Exception);
  // the module prints to its own record again afterwards
  module->Report()->RepPrintSection(8);
  EXPECT_FALSE(module->Report()->Record().events.empty());
}

TEST(Modules, EnParamNamesItsField) {
  TnpqParamItem item("pDataFinal");
  try {
    // EnParam keeps the item's address and name beside an unchanged message.
    throw EnParam(&item, "A Data Final não pode ser anterior a Inicial, verifique!");
  } catch (const Exception &e) {
    auto *p = dynamic_cast<const EnParam *>(&e);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Item(), &item);
    EXPECT_EQ(p->ParamName(), "pDataFinal");
    EXPECT_STREQ(e.what(), "A Data Final não pode ser anterior a Inicial, verifique!");
  }
}
