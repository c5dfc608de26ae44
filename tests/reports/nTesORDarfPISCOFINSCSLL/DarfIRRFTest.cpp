// The IRRF DARF: what is summed into a slip, the slip's fields, the models
// and what the sibling is handed, the lists, no messages shown, and the
// freeing of the origin and the module on every way out.
#include "DarfFixture.h"

#include "engine/Modules.h"
#include "rtl/Exceptions.h"

using namespace darf;

namespace {

Params Competencia(const char *compet) { return {{"pCompet", compet}, {"pModelo", "1"}}; }

// Only invoices dated 2025-03-01 (2) and 2025-03-31 (8) count, so the slip is 10,00. The 28/02 and
// 01/04 invoices fall outside March, those cancelled with "1" and "S" are dropped, and client 20's
// PIS-only invoice gives no IRRF slip.
TEST_F(IRRFTest, OnlyValidInvoicesOfTheMonthAreSummed) {
  InserirEscritorios(db, {Escritorio{}});
  InserirNotas(db, {{.numero = 1, .emissao = "2025-02-28", .irrf = 1},
                    {.numero = 2, .emissao = "2025-03-01", .irrf = 2},
                    {.numero = 3, .emissao = "2025-03-15", .irrf = 4, .cancelada = "1"},
                    {.numero = 4, .emissao = "2025-03-31", .irrf = 8},
                    {.numero = 5, .emissao = "2025-04-01", .irrf = 16},
                    {.numero = 6, .emissao = "2025-03-10", .irrf = 32, .cancelada = "S"},
                    {.numero = 7, .cliente = 20, .emissao = "2025-03-10", .pis = 5}});
  // A mid-month day, an unpadded date, the month's last day and a two-digit year each have to
  // resolve to March 2025.
  for (const char *compet : {"15/03/2025", "1/3/2025", "31/03/2025", "01/03/25"}) {
    SCOPED_TRACE(compet);
    const TnrwRunRecord &r = run(Competencia(compet));
    EXPECT_EQ(Valores(r, "pNome"), (std::vector<std::string>{"Beta Ltda"}));
    EXPECT_EQ(Valores(r, "pValorPrincipal"), (std::vector<std::string>{"10,00"}));
  }
}

// 20/04/2025 is a Sunday, 20/03/2024 a Wednesday, 20/01/2025 a Monday.
TEST_F(IRRFTest, OneSlipHoldsTheClientThePeriodTheDueDateAndTheCode) {
  // Office IRRF code 21 is expected back as "0021", padded to four digits.
  InserirEscritorios(db, {{.irrf = 21}});
  InserirNotas(db, {{.numero = 1, .cliente = 20, .emissao = "2025-03-10", .irrf = 1234567.89},
                    {.numero = 2, .cliente = 20, .emissao = "2024-02-10", .irrf = 1},
                    {.numero = 3, .cliente = 20, .emissao = "2024-12-10", .irrf = 1}});
  // pImpValorTotal "1" makes pValorTotal repeat the principal; the February and December 2024
  // invoices are outside the March run.
  const TnrwRunRecord &r = run(Com(Competencia("10/03/2025"), {{"pImpValorTotal", "1"}}));
  ASSERT_EQ(Guias(r).size(), 1u);
  const TnrwRunEvent &g = *Guias(r)[0];
  // The period is the month's last day. The due date falls in the next month, 17/04/2025 here,
  // where the 20th is a Sunday.
  const std::pair<const char *, const char *> esperado[] = {
      {"pTitulo", ""},
      {"pNome", "Alfa SA"},
      {"pInscricao", "20000000000120"},
      {"pCodigoReceita", "0021"},
      {"pPeriodoApuracao", "31/03/2025"},
      {"pDataVcto", "17/04/2025"},
      {"pValorPrincipal", "1.234.567,89"},
      {"pValorTotal", "1.234.567,89"},
  };
  for (const auto &[nome, valor] : esperado)
    EXPECT_EQ(V(g, nome), valor) << nome;
  EXPECT_EQ(g.report, "nCadRRDarfGrafico");

  // February 2024 checks the leap day (29/02) and December checks the roll into January of the
  // next year. A total flag of "0" or "" leaves pValorTotal empty.
  struct Caso {
    const char *compet, *periodo, *vencimento, *total;
  } casos[] = {{"01/02/2024", "29/02/2024", "20/03/2024", "0"}, {"31/12/2024", "31/12/2024", "20/01/2025", ""}};
  for (const auto &c : casos) {
    const TnrwRunRecord &r2 = run(Com(Competencia(c.compet), {{"pImpValorTotal", c.total}}));
    EXPECT_EQ(Valores(r2, "pPeriodoApuracao"), (std::vector<std::string>{c.periodo})) << c.compet;
    EXPECT_EQ(Valores(r2, "pDataVcto"), (std::vector<std::string>{c.vencimento})) << c.compet;
    EXPECT_EQ(Valores(r2, "pValorTotal"), (std::vector<std::string>{""})) << c.compet;
  }
}

// An empty or non-numeric model falls back to the graphic sibling. Model 2 is handed no copy
// count, and 0 or 4 choose no sibling at all.
TEST_F(IRRFTest, TheModelChoosesTheSiblingAndWhatItIsHanded) {
  InserirEscritorios(db, {Escritorio{}});
  InserirNotas(db, {{.numero = 1, .emissao = "2025-03-10", .irrf = 15}});
  struct Caso {
    const char *modelo, *irmao, *copias;
  } casos[] = {
      {"", "nCadRRDarfGrafico", "3"},
      {"abc", "nCadRRDarfGrafico", "3"},
      {"1", "nCadRRDarfGrafico", "3"},
      {"2", "nCadRRDarfPreImpresso", ""},
      {"3", "nCadRRDarfContinuo", "3"},
      {"0", "", ""},
      {"4", "", ""},
  };
  espionar();
  for (const auto &c : casos) {
    SCOPED_TRACE(std::string("pModelo '") + c.modelo + "'");
    // The spy's record is reset per case, so each case sees only its own run.
    visto = Visto{};
    // The page setup is set beforehand so the no-sibling cases can show that it stays untouched.
    sessao().Report().SetPageSetupName("Padrão");
    const TnrwRunRecord &r = run({{"pCompet", "01/03/2025"},
                                  {"pModelo", c.modelo},
                                  {"pQtdPaginasIRRF", "3"},
                                  {"pQtdPaginasPISCOFINSCSLL", "5"},
                                  {"pImpValorTotal", "0"}});
    EXPECT_EQ(visto.modulo, c.irmao);
    if (!*c.irmao) {
      EXPECT_EQ(visto.liberados, 0) << "no module is made";
      EXPECT_TRUE(r.Sections().empty());
      EXPECT_EQ(sessao().Report().PageSetupName(), "Padrão") << "nothing is copied";
      continue;
    }
    // The spy gets exactly three values in this order. pQtdPaginas carries pQtdPaginasIRRF (3),
    // never the PIS/COFINS/CSLL count (5).
    ASSERT_EQ(visto.params.size(), 3u);
    EXPECT_EQ(visto.params[0], (std::pair<std::string, std::string>("pQtdPaginas", c.copias)));
    EXPECT_EQ(visto.params[1], (std::pair<std::string, std::string>("pImpValorTotal", "0")));
    EXPECT_EQ(visto.params[2].first, "pReferClientDataSet");
    // After the run, the handle the spy was given resolves to nothing.
    EXPECT_EQ(Handles::lookup(StrToInt(visto.params[2].second)), nullptr) << "the origin is gone after the run";
    EXPECT_EQ(visto.impressas, (std::vector<Impressao>{{"", "", false, {"1708 Beta Ltda 15,00"}}}));
  }

  // With the real sibling back, the graphic model prints one slip event per copy, so three copies
  // give three.
  TnCadRRDarf::Registrar();
  EXPECT_EQ(Guias(run(Com(Competencia("01/03/2025"), {{"pQtdPaginasIRRF", "3"}}))).size(), 3u);
  EXPECT_EQ(Guias(run(Com(Competencia("01/03/2025"), {{"pModelo", "2"}, {"pQtdPaginasIRRF", "3"}}))).size(), 1u)
      << "the pre-printed form prints one copy";
}

TEST_F(IRRFTest, NoMessageIsShownOnAnyWayOut) {
  // Each of the three other ways out (empty month, model out of range, raising sibling) shows no
  // message for IRRF.
  EXPECT_EQ(mensagensSemImpressao(), (std::vector<Mensagens>{{}, {}, {}}));
  // Nor the one of an office without its IRRF code, whose withholdings give no slip.
  db.exec("update CFGESCRITORIO set CODIGOIMPOSTOIRRF = null");
  TnCadRRDarf::Registrar();
  const TnrwRunRecord &r = run(Competencia("01/03/2025"));
  EXPECT_TRUE(r.Sections().empty());
  EXPECT_TRUE(r.Messages().empty());
}

// An empty or blank list means all. A list accepts single codes, ranges ("15-25" picks client 20)
// and semicolons, and "3-9" matches no office. Within office 1, Alfa SA's slip precedes Beta
// Ltda's.
TEST_F(IRRFTest, TheListsNarrowOfficesAndClients) {
  InserirEscritorios(db, {Escritorio{}, {.codigo = 2, .nome = "Norte", .irrf = 3280}});
  InserirNotas(db, {{.escrit = 1, .numero = 1, .cliente = 10, .emissao = "2025-03-10", .irrf = 1},
                    {.escrit = 1, .numero = 2, .cliente = 20, .emissao = "2025-03-10", .irrf = 2},
                    {.escrit = 2, .numero = 3, .cliente = 10, .emissao = "2025-03-10", .irrf = 4}});
  struct Caso {
    const char *escritorios, *clientes;
    std::vector<std::string> guias;
  } casos[] = {{"", "", {"1708 2,00", "1708 1,00", "3280 4,00"}},
               {" ", " ", {"1708 2,00", "1708 1,00", "3280 4,00"}},
               {"2", "", {"3280 4,00"}},
               {"", "15-25", {"1708 2,00"}},
               {"1;2", "10", {"1708 1,00", "3280 4,00"}},
               {"3-9", "", {}}};
  for (const auto &c : casos) {
    const TnrwRunRecord &r =
        run(Com(Competencia("01/03/2025"), {{"pCodigoEscrit", c.escritorios}, {"pCodigoCliente", c.clientes}}));
    std::vector<std::string> guias;
    for (const TnrwRunEvent *g : Guias(r))
      guias.push_back(V(*g, "pCodigoReceita") + " " + V(*g, "pValorPrincipal"));
    EXPECT_EQ(guias, c.guias) << "'" << c.escritorios << "' '" << c.clientes << "'";
  }
  // Text that is not a code list raises EConvertError before any section is recorded.
  for (const char *ruim : {"1 or 1=1", "1;x", "2'"}) {
    EXPECT_THROW(run(Com(Competencia("01/03/2025"), {{"pCodigoEscrit", ruim}})), EConvertError) << ruim;
    EXPECT_THROW(run(Com(Competencia("01/03/2025"), {{"pCodigoCliente", ruim}})), EConvertError) << ruim;
    EXPECT_TRUE(sessao().Report().Record().Sections().empty());
  }
}

TEST_F(IRRFTest, ErrorsReachTheHostAfterTheOriginAndTheModuleAreFreed) {
  InserirEscritorios(db, {Escritorio{}});
  InserirNotas(db, {{.numero = 1, .emissao = "2025-03-10", .irrf = 1}});
  // The shared check runs against the graphic sibling, installing the spy through the lambda and
  // building each run's values with Competencia.
  errosDepoisDeLiberar(
      visto, "nCadRRDarfGrafico", [this] { espionar(); }, Competencia);
}

} // namespace
