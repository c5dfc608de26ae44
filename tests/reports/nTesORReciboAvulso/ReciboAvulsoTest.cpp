// The free-form receipt run through its plug-in: the amount as typed (a
// mistyped one refused), the municipalities of the two lookups, the copies
// and the maximum lengths its dialog sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReportFixture.h"
#include "engine/Dialog.h"
#include "engine/Modules.h"
#include "rtl/Rtl.h"

using namespace nrw;

namespace {

using test::Com;
using test::Params;
using test::V;
using K = TnrwRunEvent::Kind;
using Lista = std::vector<std::string>;

// Binds every run to the "nTesORReciboAvulso" plug-in; SetUp adds the towns that the two
// municipality lookups search.
class ReciboAvulso : public test::ReportFixture {
protected:
  ReciboAvulso() : ReportFixture("nTesORReciboAvulso") {}
  void SetUp() override {
    // Three towns keyed by national code (the third column): 3550308 gives "São Paulo - SP" and
    // 3304557 gives "Rio de Janeiro - RJ", while 1234567 has no row, so its text stays empty.
    db.insert("MUNICIPIO", "CODIGOMUNIC, SIGLAESTADO, CODIGOMUNICIPIO, NOMEMUNIC",
              {{1, "SP", 3550308, "São Paulo"}, {2, "SP", 3509502, "Campinas"}, {5, "RJ", 3304557, "Rio de Janeiro"}});
  }
};

// One valid receipt of 150,00, printed once, with no town chosen; each test changes only its own
// parameters through Com.
const Params kBase = {{"pNomeReceb", "Maria da Silva"}, {"pRecibo", "150,00"},  {"pProveniente", "aluguel"},
                      {"pEndereco", "Rua Um, 1"},       {"pCidade", ""},        {"pCidade2", ""},
                      {"pAssinatura", "João"},          {"pQuantidadeVia", "1"}};

// Builds one "copy amount" string per receipt section (section 8), so two copies of 150,00 give "1
// 150,00" and "2 150,00".
Lista Vias(const TnrwRunRecord &r) {
  Lista out;
  for (const TnrwRunEvent &e : r.events)
    if (e.kind == K::Section && e.section == 8)
      out.push_back(V(e, "pNumeroVia") + " " + V(e, "pValor"));
  return out;
}

} // namespace

TEST_F(ReciboAvulso, TheAmountAsTyped) {
  struct Case {
    const char *digitado, *valor;
  } cases[] = {
      {"150,00", "150,00"}, {"1.234,56", "1.234,56"}, {"1234,5", "1.234,50"},
      {" 10 ", "10,00"},    {"0,5", "0,50"},          {"1.234.567", "1.234.567,00"},
      {"", "0,00"},         {"   ", "0,00"},          {"999.999.999.999,99", "999.999.999.999,99"},
  };
  // The typed text comes back with dots between thousands and two decimals: "1234,5" prints
  // "1.234,50", " 10 " is trimmed to "10,00", and a blank or all-space text prints "0,00".
  for (const auto &c : cases) {
    auto &r = run(Com(kBase, {{"pRecibo", c.digitado}}));
    EXPECT_EQ(Vias(r), (Lista{std::string("1 ") + c.valor})) << "'" << c.digitado << "'";
  }
}

// A text that is no amount is refused at its field instead of printing 0,00.
TEST_F(ReciboAvulso, AMistypedAmountIsRefusedAtItsField) {
  // The dotted twelve-digit amount in the previous test is accepted, while the undotted
  // thirteen-digit "1234567890123" here is refused along with the badly grouped, signed or
  // currency-marked texts.
  for (const char *digitado : {"abc", "12,345", "1.23", "1234.567", "1,2,3", "-10", "10.5", "R$ 10", "1..000", ".100",
                               "10,", ",50", "1.234.56", "1234567890123"}) {
    // If the run returns, the text was taken and the case fails; a refusal must name pRecibo and
    // quote the text exactly as typed.
    try {
      run(Com(kBase, {{"pRecibo", digitado}}));
      ADD_FAILURE() << digitado << ": accepted";
    } catch (const EnParam &e) {
      EXPECT_EQ(e.ParamName(), "pRecibo") << digitado;
      EXPECT_NE(std::string(e.what()).find(std::string("'") + digitado + "'"), std::string::npos) << e.what();
    }
    // Checked on both paths: a refused amount leaves no section recorded, so nothing was printed.
    EXPECT_EQ(sessao().Report().Record().Count(K::Section), 0) << digitado;
  }
}

TEST_F(ReciboAvulso, OneSectionPerCopy) {
  struct Case {
    const char *vias;
    Lista impressas;
  } cases[] = {{"2", {"1 150,00", "2 150,00"}}, {"1", {"1 150,00"}}, {"0", {}}, {"-1", {}}, {"", {}}};
  for (const auto &c : cases) {
    auto &r = run(Com(kBase, {{"pQuantidadeVia", c.vias}}));
    EXPECT_EQ(Vias(r), c.impressas) << c.vias;
    // The copies follow one another with no page end recorded anywhere in the run.
    for (const TnrwRunEvent &e : r.events)
      EXPECT_NE(e.kind, K::PageEnd) << "no page end between copies";
  }
}

// "name - state" of the municipality chosen by its national code; empty without one.
TEST_F(ReciboAvulso, MunicipalitiesFromTheLookups) {
  struct Case {
    const char *cidade, *cidade2, *texto, *texto2;
  } cases[] = {
      {"3550308", "3304557", "São Paulo - SP", "Rio de Janeiro - RJ"},
      {"3509502", "", "Campinas - SP", ""},
      {"", "1234567", "", ""},
  };
  for (const auto &c : cases) {
    auto &r = run(Com(kBase, {{"pCidade", c.cidade}, {"pCidade2", c.cidade2}}));
    // Both town texts are read from the first receipt section.
    const TnrwRunEvent &e = *std::find_if(r.events.begin(), r.events.end(),
                                          [](const TnrwRunEvent &x) { return x.kind == K::Section && x.section == 8; });
    EXPECT_EQ(V(e, "pCidadeEstado"), c.texto) << c.cidade;
    EXPECT_EQ(V(e, "pCidadeEstado2"), c.texto2) << c.cidade2;
  }
}

// The dialog keeps each text within what the receipt has room for.
TEST_F(ReciboAvulso, TheDialogLimitsTheTypedTexts) {
  host::ReportSession &s = sessao();
  // The dialog is opened first because its editors apply the limits as each text is typed.
  s.OpenDialog();
  // 120 characters exceed every limit below, so each field must keep exactly its first `maximo`
  // characters.
  const std::string longo(120, 'x');
  struct Case {
    const char *campo;
    size_t maximo;
  } cases[] = {{"pNomeReceb", 50}, {"pAssinatura", 50}, {"pProveniente", 100}, {"pEndereco", 60}};
  for (const auto &c : cases) {
    s.Dialog().Edit(c.campo, longo);
    EXPECT_EQ(s.Report().GetParams()->GetValues(c.campo), longo.substr(0, c.maximo)) << c.campo;
  }
  // The amount field has no length limit and keeps all 120 characters.
  s.Dialog().Edit("pRecibo", longo);
  EXPECT_EQ(s.Report().GetParams()->GetValues("pRecibo"), longo) << "not a limited field";
}

// A field of another editor class is a cast error; a field the definition
// lacks is left alone.
TEST_F(ReciboAvulso, TheLimitsNeedTextEditors) {
  // Making pAssinatura a "text" parameter gives it another editor class, so opening the dialog
  // fails with EInvalidCast.
  TnrwDefinition def = definicao();
  for (TnrwParamDef &p : def.parameters)
    if (p.name == "pAssinatura")
      p.kind = "text";
  host::ReportSession &s = sessao(def);
  EXPECT_THROW(s.OpenDialog(), EInvalidCast);

  TnrwDefinition semEndereco = definicao();
  std::erase_if(semEndereco.parameters, [](const TnrwParamDef &p) { return p.name == "pEndereco"; });
  // The session is reset so that sessao builds a new one from the definition without pEndereco.
  session.reset();
  host::ReportSession &outra = sessao(semEndereco);
  outra.OpenDialog();
  // With one limited field missing from the definition, the remaining fields still get their
  // limits.
  EXPECT_EQ(outra.Report().EdFindFieldControl("pNomeReceb")->MaxLength(), 50);
}
