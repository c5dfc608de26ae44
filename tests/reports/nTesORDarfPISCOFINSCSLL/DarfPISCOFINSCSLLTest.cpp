// The PIS/COFINS/CSLL DARF: one run under the combined code, one run per tax
// under separate codes (each with its own slips, COFINS included; taxes
// under one code in one run), a tax without a code left out, offices
// configured differently printed group by group, and the origin's messages
// on every way out.
#include "DarfFixture.h"

using namespace darf;

namespace {

// March 2025 with model 1. The office list is empty unless a test narrows it.
Params Marco(const char *escritorios = "") {
  return {{"pCompet", "15/03/2025"}, {"pModelo", "1"}, {"pCodigoEscrit", escritorios}};
}

// Client 10 withholds on two invoices, client 20 on one; an invoice without withholding gives nothing.
void Notas(TestDatabase &db, int escrit = 1) {
  // Per client, client 10 sums to PIS 7,50, COFINS 32,00 and CSLL 13,00, which is 52,50 in all.
  // Client 20 sums to PIS 0,65, COFINS 3,00 and CSLL 1,00, which is 4,65. Invoice 4 has only IRRF.
  const char *marco = "2025-03-10";
  InserirNotas(db,
               {{.escrit = escrit, .numero = 1, .cliente = 10, .emissao = marco, .csll = 10, .pis = 6.5, .cofins = 30},
                {.escrit = escrit, .numero = 2, .cliente = 10, .emissao = marco, .csll = 3, .pis = 1, .cofins = 2},
                {.escrit = escrit, .numero = 3, .cliente = 20, .emissao = marco, .csll = 1, .pis = 0.65, .cofins = 3},
                {.escrit = escrit, .numero = 4, .cliente = 20, .emissao = marco, .irrf = 9}});
}

// The default office uses the combined code 5952. That gives a single nested run with one slip per
// client holding all three taxes, Alfa SA before Beta Ltda.
TEST_F(PCCTest, TheCombinedCodeIsOneRunWithoutFilterOrTitle) {
  InserirEscritorios(db, {Escritorio{}});
  Notas(db);
  const TnrwRunRecord &r = run(Marco());
  EXPECT_EQ(r.Count(K::NestedBegin), 1u);
  EXPECT_EQ(Valores(r, "pCodigoReceita"), (std::vector<std::string>{"5952", "5952"}));
  EXPECT_EQ(Valores(r, "pNome"), (std::vector<std::string>{"Alfa SA", "Beta Ltda"}));
  EXPECT_EQ(Valores(r, "pValorPrincipal"), (std::vector<std::string>{"4,65", "52,50"}));
  EXPECT_EQ(Valores(r, "pTitulo"), (std::vector<std::string>{"", ""}));
  EXPECT_TRUE(r.Messages().empty());

  // The spy sees the origin unfiltered and untitled, since one run already holds every slip.
  espionar();
  run(Marco());
  EXPECT_EQ(visto.impressas, (std::vector<Impressao>{{"", "", false, {"5952 Alfa SA 4,65", "5952 Beta Ltda 52,50"}}}));
}

// Under separate codes each tax gets a run of its own, COFINS included.
TEST_F(PCCTest, SeparateCodesPrintOneRunPerTaxWithItsSlipsOnly) {
  // A null combined code and a combined code of 0 must both behave as separate codes.
  for (DbValue agrupado : {DbValue(), DbValue(0)}) {
    SCOPED_TRACE(agrupado.kind() == DbValue::Kind::Null ? "no combined code" : "combined code 0");
    // Tables are emptied and the session reset so each pass reads only its own office settings.
    db.exec("delete from SERVICONOTA");
    db.exec("delete from CFGESCRITORIO");
    db.exec("delete from ESCRITORIO");
    db.exec("delete from ESTAB");
    db.exec("delete from PESSOAFINANCEIRO");
    InserirEscritorios(db, {{.pcc = agrupado}});
    Notas(db);
    session.reset();
    espionar();
    run(Marco());
    // Each tax run narrows the origin with a VALOR4 filter on its code, in the order PIS, COFINS,
    // CSLL, with slips summed per client.
    EXPECT_EQ(visto.impressas,
              (std::vector<Impressao>{{"PIS", "VALOR4 = 5979", true, {"5979 Alfa SA 0,65", "5979 Beta Ltda 7,50"}},
                                      {"COFINS", "VALOR4 = 5960", true, {"5960 Alfa SA 3,00", "5960 Beta Ltda 32,00"}},
                                      {"CSLL", "VALOR4 = 5987", true, {"5987 Alfa SA 1,00", "5987 Beta Ltda 13,00"}}}));
    EXPECT_EQ(visto.liberados, 1) << "one module for the three runs";

    // The real sibling records three nested runs with two slips each, titled per tax.
    TnCadRRDarf::Registrar();
    const TnrwRunRecord &r = run(Marco());
    EXPECT_EQ(r.Count(K::NestedBegin), 3u);
    EXPECT_EQ(Valores(r, "pTitulo"), (std::vector<std::string>{"PIS", "PIS", "COFINS", "COFINS", "CSLL", "CSLL"}));
    EXPECT_EQ(Valores(r, "pCodigoReceita"), (std::vector<std::string>{"5979", "5979", "5960", "5960", "5987", "5987"}));
  }
}

// Taxes under one code share its run, titled with their names: a run per tax
// would print the slips of the code once for each.
TEST_F(PCCTest, TaxesSharingACodePrintTheirSlipsOnce) {
  // Expected slips of the taxes left alone on their own codes in the cases below.
  const std::vector<std::string> cofins = {"5960 Alfa SA 3,00", "5960 Beta Ltda 32,00"},
                                 csll = {"5987 Alfa SA 1,00", "5987 Beta Ltda 13,00"};
  struct Caso {
    const char *nome;
    Escritorio escritorio;
    std::vector<Impressao> impressas;
  } casos[] = {
      {"PIS and COFINS",
       {.pis = 5952, .cofins = 5952, .pcc = nullptr},
       {{"PIS/COFINS",
         "VALOR4 = 5952",
         true,
         {"5952 Alfa SA 0,65", "5952 Alfa SA 3,00", "5952 Beta Ltda 7,50", "5952 Beta Ltda 32,00"}},
        {"CSLL", "VALOR4 = 5987", true, csll}}},
      {"PIS and CSLL",
       {.csll = 5979, .pcc = 0},
       {{"PIS/CSLL",
         "VALOR4 = 5979",
         true,
         {"5979 Alfa SA 0,65", "5979 Alfa SA 1,00", "5979 Beta Ltda 7,50", "5979 Beta Ltda 13,00"}},
        {"COFINS", "VALOR4 = 5960", true, cofins}}},
      {"all three",
       {.pis = 5952, .cofins = 5952, .csll = 5952, .pcc = nullptr},
       {{"PIS/COFINS/CSLL",
         "VALOR4 = 5952",
         true,
         {"5952 Alfa SA 0,65", "5952 Alfa SA 3,00", "5952 Alfa SA 1,00", "5952 Beta Ltda 7,50", "5952 Beta Ltda 32,00",
          "5952 Beta Ltda 13,00"}}}},
  };
  // The spy is installed once. Its record is cleared in each pass.
  espionar();
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    for (const char *t : {"SERVICONOTA", "CFGESCRITORIO", "ESCRITORIO", "ESTAB", "PESSOAFINANCEIRO"})
      db.exec(std::string("delete from ") + t);
    InserirEscritorios(db, {c.escritorio});
    Notas(db);
    session.reset();
    visto = Visto{};
    // When taxes share a code, the title joins their names with "/" and the shared run lists each
    // tax's slip per client.
    const TnrwRunRecord &r = run(Marco());
    EXPECT_EQ(visto.impressas, c.impressas);
    EXPECT_TRUE(r.Messages().empty());
  }
}

// A tax code that is null or 0 both count as missing. Each missing tax gets a warning, and with
// none left a final "no withholding" warning follows.
TEST_F(PCCTest, ATaxWithoutACodeHasNoRunAndItsSlipsAreNamed) {
  const std::string semCodigo = " dos seus clientes ficam sem DARF.";
  struct Caso {
    const char *nome;
    Escritorio escritorio;
    std::vector<std::string> titulos;
    Mensagens mensagens;
  } casos[] = {
      {"COFINS unset",
       {.cofins = nullptr, .pcc = nullptr},
       {"PIS", "CSLL"},
       {{tmAviso, "Escritório 0001 sem código de imposto para COFINS: as retenções de COFINS" + semCodigo}}},
      {"COFINS 0",
       {.cofins = 0, .pcc = nullptr},
       {"PIS", "CSLL"},
       {{tmAviso, "Escritório 0001 sem código de imposto para COFINS: as retenções de COFINS" + semCodigo}}},
      {"only COFINS",
       {.pis = nullptr, .csll = 0, .pcc = 0},
       {"COFINS"},
       {{tmAviso, "Escritório 0001 sem código de imposto para PIS: as retenções de PIS" + semCodigo},
        {tmAviso, "Escritório 0001 sem código de imposto para CSLL: as retenções de CSLL" + semCodigo}}},
      {"none",
       {.pis = nullptr, .cofins = 0, .csll = nullptr, .pcc = nullptr},
       {},
       {{tmAviso, "Escritório 0001 sem código de imposto para PIS: as retenções de PIS" + semCodigo},
        {tmAviso, "Escritório 0001 sem código de imposto para COFINS: as retenções de COFINS" + semCodigo},
        {tmAviso, "Escritório 0001 sem código de imposto para CSLL: as retenções de CSLL" + semCodigo},
        {tmAviso, "Nenhuma retenção de PIS, COFINS e CSLL em 03/2025: não há DARF a imprimir."}}},
  };
  // Invoices are inserted once; the loop clears only the office tables.
  Notas(db);
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nome);
    db.exec("delete from CFGESCRITORIO");
    db.exec("delete from ESCRITORIO");
    db.exec("delete from ESTAB");
    db.exec("delete from PESSOAFINANCEIRO");
    InserirEscritorios(db, {c.escritorio});
    session.reset();
    const TnrwRunRecord &r = run(Marco());
    // Consecutive slips with the same title collapse, so this lists the runs' titles in print
    // order.
    std::vector<std::string> titulos;
    for (const TnrwRunEvent *e : Guias(r))
      if (titulos.empty() || titulos.back() != V(*e, "pTitulo"))
        titulos.push_back(V(*e, "pTitulo"));
    EXPECT_EQ(titulos, c.titulos);
    // The number of nested runs must match the number of distinct titles.
    EXPECT_EQ(r.Count(K::NestedBegin), c.titulos.size());
    EXPECT_EQ(r.Messages(), c.mensagens);
  }
}

// Offices configured alike print together: under a combined code in one run,
// under separate codes in a run per tax. Offices configured differently print
// group by group, each group filtered to its offices, so that every slip
// prints once; one group prints as a single office does.
TEST_F(PCCTest, OfficesPrintByGroupsOfTheirSettings) {
  // separado has a null combined code, while agrupado keeps the default one. mais copies a setting
  // under another office code.
  const Escritorio separado{.pcc = nullptr}, agrupado{};
  auto mais = [](Escritorio e, int codigo) {
    e.codigo = codigo;
    return e;
  };
  const std::vector<std::string> pis1 = {"5979 Alfa SA 0,65", "5979 Beta Ltda 7,50"},
                                 cofins1 = {"5960 Alfa SA 3,00", "5960 Beta Ltda 32,00"},
                                 csll1 = {"5987 Alfa SA 1,00", "5987 Beta Ltda 13,00"};
  struct Caso {
    const char *nome;
    std::vector<Escritorio> escritorios; // office 1 has Notas, the others one invoice of client 10
    std::vector<Impressao> impressas;
  } casos[] = {
      {"1 separate, 2 combined",
       {separado, mais(agrupado, 2)},
       {{"PIS", "CODIGOESCRIT in (1) and VALOR4 = 5979", true, pis1},
        {"COFINS", "CODIGOESCRIT in (1) and VALOR4 = 5960", true, cofins1},
        {"CSLL", "CODIGOESCRIT in (1) and VALOR4 = 5987", true, csll1},
        {"", "CODIGOESCRIT in (2)", true, {"5952 Beta Ltda 6,00"}}}},
      {"1 combined, 3 separate",
       {agrupado, mais(separado, 3)},
       {{"", "CODIGOESCRIT in (1)", true, {"5952 Alfa SA 4,65", "5952 Beta Ltda 52,50"}},
        {"PIS", "CODIGOESCRIT in (3) and VALOR4 = 5979", true, {"5979 Beta Ltda 2,00"}},
        {"COFINS", "CODIGOESCRIT in (3) and VALOR4 = 5960", true, {"5960 Beta Ltda 3,00"}},
        {"CSLL", "CODIGOESCRIT in (3) and VALOR4 = 5987", true, {"5987 Beta Ltda 1,00"}}}},
      {"1 and 3 separate under other PIS codes",
       {separado, {.codigo = 3, .pis = 8109, .pcc = 0}},
       {{"PIS", "CODIGOESCRIT in (1) and VALOR4 = 5979", true, pis1},
        {"COFINS", "CODIGOESCRIT in (1) and VALOR4 = 5960", true, cofins1},
        {"CSLL", "CODIGOESCRIT in (1) and VALOR4 = 5987", true, csll1},
        {"PIS", "CODIGOESCRIT in (3) and VALOR4 = 8109", true, {"8109 Beta Ltda 2,00"}},
        {"COFINS", "CODIGOESCRIT in (3) and VALOR4 = 5960", true, {"5960 Beta Ltda 3,00"}},
        {"CSLL", "CODIGOESCRIT in (3) and VALOR4 = 5987", true, {"5987 Beta Ltda 1,00"}}}},
      {"1 and 3 separate alike, 2 combined",
       {separado, mais(agrupado, 2), mais(separado, 3)},
       {{"PIS",
         "CODIGOESCRIT in (1, 3) and VALOR4 = 5979",
         true,
         {"5979 Alfa SA 0,65", "5979 Beta Ltda 7,50", "5979 Beta Ltda 2,00"}},
        {"COFINS",
         "CODIGOESCRIT in (1, 3) and VALOR4 = 5960",
         true,
         {"5960 Alfa SA 3,00", "5960 Beta Ltda 32,00", "5960 Beta Ltda 3,00"}},
        {"CSLL",
         "CODIGOESCRIT in (1, 3) and VALOR4 = 5987",
         true,
         {"5987 Alfa SA 1,00", "5987 Beta Ltda 13,00", "5987 Beta Ltda 1,00"}},
        {"", "CODIGOESCRIT in (2)", true, {"5952 Beta Ltda 6,00"}}}},
      // one group: as a single office prints
      {"1 and 3 separate alike",
       {separado, mais(separado, 3)},
       {{"PIS", "VALOR4 = 5979", true, {"5979 Alfa SA 0,65", "5979 Beta Ltda 7,50", "5979 Beta Ltda 2,00"}},
        {"COFINS", "VALOR4 = 5960", true, {"5960 Alfa SA 3,00", "5960 Beta Ltda 32,00", "5960 Beta Ltda 3,00"}},
        {"CSLL", "VALOR4 = 5987", true, {"5987 Alfa SA 1,00", "5987 Beta Ltda 13,00", "5987 Beta Ltda 1,00"}}}},
      {"1 and 3 combined under two codes",
       {agrupado, {.codigo = 3, .pcc = 1234}},
       {{"", "", false, {"5952 Alfa SA 4,65", "5952 Beta Ltda 52,50", "1234 Beta Ltda 6,00"}}}},
  };
  espionar();
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    for (const char *t : {"SERVICONOTA", "CFGESCRITORIO", "ESCRITORIO", "ESTAB", "PESSOAFINANCEIRO"})
      db.exec(std::string("delete from ") + t);
    for (const Escritorio &e : c.escritorios)
      InserirEscritorios(db, {e});
    Notas(db, 1);
    // Every office after the first gets one client-10 invoice: CSLL 1 + PIS 2 + COFINS 3 = 6,00
    // under a combined code.
    for (size_t i = 1; i < c.escritorios.size(); ++i)
      InserirNotas(db, {{.escrit = c.escritorios[i].codigo,
                         .numero = 1,
                         .cliente = 10,
                         .emissao = "2025-03-10",
                         .csll = 1,
                         .pis = 2,
                         .cofins = 3}});
    // Resetting the session makes each case's run read the freshly written settings.
    session.reset();
    visto = Visto{};
    const TnrwRunRecord &r = run(Marco());
    EXPECT_EQ(visto.impressas, c.impressas);
    EXPECT_TRUE(r.Messages().empty());
  }
}

// A slip's office without settings is named; the others print by their groups.
TEST_F(PCCTest, AnOfficeWithoutSettingsIsNamedAndTheOthersPrint) {
  // Office 1 loses its settings, office 2 keeps the combined default and office 3 uses separate
  // codes.
  InserirEscritorios(db, {Escritorio{}, {.codigo = 2, .nome = "Norte"}, {.codigo = 3, .nome = "Sul", .pcc = nullptr}});
  db.exec("delete from CFGESCRITORIO where CODIGOESCRIT = 1");
  Notas(db, 1);
  for (int escrit : {2, 3})
    InserirNotas(
        db,
        {{.escrit = escrit, .numero = 1, .cliente = 10, .emissao = "2025-03-10", .csll = 1, .pis = 2, .cofins = 3}});
  espionar();
  const TnrwRunRecord &r = run(Marco());
  EXPECT_EQ(visto.impressas,
            (std::vector<Impressao>{{"", "CODIGOESCRIT in (2)", true, {"5952 Beta Ltda 6,00"}},
                                    {"PIS", "CODIGOESCRIT in (3) and VALOR4 = 5979", true, {"5979 Beta Ltda 2,00"}},
                                    {"COFINS", "CODIGOESCRIT in (3) and VALOR4 = 5960", true, {"5960 Beta Ltda 3,00"}},
                                    {"CSLL", "CODIGOESCRIT in (3) and VALOR4 = 5987", true, {"5987 Beta Ltda 1,00"}}}));
  // Only office 1, the one without settings, is named. Its slips are left out of every group.
  EXPECT_EQ(r.Messages(), (Mensagens{{tmAviso, "Escritório 0001 sem configuração de impostos: as retenções de PIS, "
                                               "COFINS e CSLL dos seus clientes ficam sem DARF."}}));
}

// February has no withholding, so only that warning shows. Model 4 and the raising sibling both
// still name office 2, which has no settings.
TEST_F(PCCTest, TheMessagesShowOnEveryWayOut) {
  const Mensagens semConfiguracao = {
      {tmAviso, "Escritório 0002 sem configuração de impostos: as retenções de PIS, COFINS e CSLL dos seus "
                "clientes ficam sem DARF."}};
  EXPECT_EQ(
      mensagensSemImpressao(),
      (std::vector<Mensagens>{{{tmAviso, "Nenhuma retenção de PIS, COFINS e CSLL em 02/2025: não há DARF a imprimir."}},
                              semConfiguracao,
                              semConfiguracao}));
}

// Model 1 with two copies doubles the two client slips to 4. The pre-printed model prints one
// copy, and an empty count prints once. The page setup name and paper must come from the chosen
// sibling.
TEST_F(PCCTest, ThePageSetupItsNameAndTheCopiesComeFromTheSibling) {
  InserirEscritorios(db, {Escritorio{}});
  Notas(db);
  struct Caso {
    const char *modelo, *copias, *pageSetupName, *papel;
    size_t guias;
  } casos[] = {
      {"1", "2", "DARF - Gráfico", "A4", 4},
      {"2", "2", "DARF - Formulário pré-impresso", "DARF pré-impresso", 2},
      {"3", "", "DARF - Formulário contínuo", "Contínuo 80 colunas", 2},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.modelo);
    sessao().Report().SetPageSetupName("Padrão");
    const TnrwRunRecord &r = run(Com(Marco(), {{"pModelo", c.modelo}, {"pQtdPaginasPISCOFINSCSLL", c.copias}}));
    EXPECT_EQ(Guias(r).size(), c.guias);
    EXPECT_EQ(sessao().Report().PageSetupName(), c.pageSetupName);
    EXPECT_EQ(sessao().Report().PageSetup()->Paper, c.papel);
  }
}

} // namespace
