// The GPS report: the competence month, the models, the order, the slip's
// fields, what drops out, what an office or a client lacks, the values
// handed to the sibling, and the freeing of the origin and the module on
// every way out.
#include "GPSFixture.h"

#include "ErroDe.h"
#include "app/Conexao.h"
#include "engine/Params.h"
#include "rtl/SysUtils.h"

using namespace gps;

namespace {

Params Competencia(const char *compet) { return {{"pCompet", compet}, {"pModelo", "1"}, {"pOrdem", "3"}}; }

TEST_F(GPSTest, TheCompetenceIsTheWholeMonthWhateverDayIsEntered) {
  InserirNotas(db, {{.numero = 1, .emissao = "2024-02-29", .inss = 11.0},
                    {.numero = 2, .emissao = "2024-03-01", .inss = 22.0},
                    {.numero = 3, .emissao = "2024-03-14", .inss = 33.0},
                    {.numero = 4, .emissao = "2024-03-31", .inss = 44.0},
                    {.numero = 5, .emissao = "2024-04-01", .inss = 55.0}});
  for (const char *compet : {"15/03/2024", "1/3/2024", "31/03/2024", "01/03/24"}) {
    SCOPED_TRACE(compet);
    const TnrwRunRecord &r = run(Competencia(compet));
    EXPECT_EQ(Valores(r, "pNumeroNota"), (std::vector<std::string>{"2", "3", "4"}));
    EXPECT_EQ(Valores(r, "pCompetencia"), (std::vector<std::string>{"03/2024", "03/2024", "03/2024"}));
  }
}

TEST_F(GPSTest, TheModelChoosesTheSiblingAndItsPageSetup) {
  InserirNotas(db, {{.numero = 1, .emissao = "2025-03-10", .inss = 110.0}});
  struct Case {
    const char *modelo, *irmao, *papel;
  } cases[] = {
      {"", "nCadRRGPSGrafico", "A4"},
      {"abc", "nCadRRGPSGrafico", "A4"},
      {"1", "nCadRRGPSGrafico", "A4"},
      {"2", "nCadRRGPSPreImpresso", "GPS pré-impresso"},
      {"3", "nCadRRGPSContinuo", "Contínuo 80 colunas"},
      {"0", "", "Retrato"},
      {"4", "", "Retrato"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string("pModelo '") + c.modelo + "'");
    sessao().Report().PageSetup()->Paper = "Retrato";
    std::vector<StatementLogEntry> log;
    nDMConexao()->SetStatementLog(&log);
    const TnrwRunRecord &r = run({{"pCompet", "01/03/2025"}, {"pModelo", c.modelo}});
    nDMConexao()->SetStatementLog(nullptr);
    const auto aninhados = r.Of(K::NestedBegin);
    if (*c.irmao) {
      ASSERT_EQ(aninhados.size(), 1u);
      EXPECT_EQ(aninhados[0]->detail, c.irmao);
      EXPECT_EQ(Guias(r).size(), 1u);
      EXPECT_EQ(Guias(r)[0]->report, c.irmao);
    } else {
      EXPECT_TRUE(aninhados.empty());
      EXPECT_TRUE(r.Sections().empty());
    }
    EXPECT_EQ(log.size(), 1u) << "the slips are gathered whatever the model";
    EXPECT_EQ(sessao().Report().PageSetup()->Paper, c.papel) << "the sibling's page setup is copied";
    EXPECT_EQ(sessao().Report().PageSetupName(), "") << "its name is not";
  }
}

TEST_F(GPSTest, TheOrderIsSetOnTheOriginOrLeftAlone) {
  InserirNotas(db, {{.numero = 7, .cliente = 10, .emissao = "2025-03-10", .inss = 1.0},
                    {.numero = 5, .cliente = 20, .emissao = "2025-03-11", .inss = 2.0}});
  struct Case {
    const char *ordem, *indice;
  } cases[] = {{"", "NomeCliente"},
               {"x", "NomeCliente"},
               {"1", "NomeCliente"},
               {"2", "CodigoCliente"},
               {"3", "NumeroNota"},
               {"0", ""},
               {"7", ""}};
  espionar();
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string("pOrdem '") + c.ordem + "'");
    visto = Visto{};
    run({{"pCompet", "01/03/2025"}, {"pOrdem", c.ordem}});
    EXPECT_EQ(visto.indice, c.indice);
  }
  visto = Visto{};
  run({{"pCompet", "01/03/2025"}, {"pOrdem", "1"}});
  EXPECT_EQ(colunas("NomeCliente"), (std::vector<std::string>{"Alfa SA", "Beta Ltda"}));
  visto = Visto{};
  run({{"pCompet", "01/03/2025"}, {"pOrdem", "3"}});
  EXPECT_EQ(colunas("NumeroNota"), (std::vector<std::string>{"5", "7"}));
}

TEST_F(GPSTest, OneSlipHoldsTheOfficeTheClientTheInvoiceAndTheDueDate) {
  InserirNotas(db, {{.numero = 321, .cliente = 20, .emissao = "2025-03-10", .inss = 1234.5}});
  const TnrwRunRecord &r = run({{"pCompet", "20/03/2025"}, {"pImpValorTotal", "1"}, {"pQtdPagina", "1"}});
  ASSERT_EQ(Guias(r).size(), 1u);
  const TnrwRunEvent &g = *Guias(r)[0];
  const std::pair<const char *, const char *> esperado[] = {
      {"pNome", "Escritório Centro"},
      {"pEndereco", "Rua das Flores, 120 Sala 2"},
      {"pBairro", "Centro"},
      {"pCep", "01001000"},
      {"pMunicipio", "São Paulo"},
      {"pUF", "SP"},
      {"pNomeCliente", "Alfa SA"},
      {"pIdentificador", "11222333000181"},
      {"pInscricaoCliente", "20000000000120"},
      {"pCodigoPagamento", "2631"},
      {"pNumeroNota", "321"},
      {"pCompetencia", "03/2025"},
      {"pDataVencimento", "17/04/2025"},
      {"pValorINSS", "1.234,50"},
      {"pValorTotal", "1.234,50"},
  };
  for (const auto &[nome, valor] : esperado)
    EXPECT_EQ(V(g, nome), valor) << nome;

  espionar();
  run({{"pCompet", "20/03/2025"}});
  ASSERT_EQ(visto.linhas.size(), 1u);
  const auto &l = visto.linhas[0];
  EXPECT_EQ(l.at("CampoAdicional"), "");
  EXPECT_EQ(l.at("CodigoCliente"), "20");
  EXPECT_EQ(l.at("QuantidadeRegistros"), "1");
  EXPECT_EQ(DateToStr(StrToDateTime(l.at("DataEmissao"))), "10/03/2025");
}

// 20/04/2024 and 20/04/2025 fall on a weekend, 18/04/2025 is Good Friday;
// 20/01/2025 is a Monday.
TEST_F(GPSTest, TheDueDateIsTheTwentiethOfTheNextMonthBroughtBackToAWorkingDay) {
  InserirNotas(db, {{.numero = 1, .emissao = "2025-03-01", .inss = 1.0},
                    {.numero = 2, .emissao = "2025-03-31", .inss = 1.0},
                    {.numero = 3, .emissao = "2024-03-05", .inss = 1.0},
                    {.numero = 4, .emissao = "2024-12-10", .inss = 1.0}});
  struct Case {
    const char *compet;
    std::vector<std::string> vencimentos;
  } cases[] = {
      {"01/03/2025", {"17/04/2025", "17/04/2025"}}, {"01/03/2024", {"19/04/2024"}}, {"01/12/2024", {"20/01/2025"}}};
  for (const auto &c : cases)
    EXPECT_EQ(Valores(run(Competencia(c.compet)), "pDataVencimento"), c.vencimentos) << c.compet;
}

TEST_F(GPSTest, TheAddressAndThePaymentCode) {
  db.exec("delete from CFGESCRITORIO");
  db.exec("delete from ESCRITORIO");
  db.exec("delete from ESTAB");
  db.exec("delete from PESSOAFINANCEIRO");
  InserirEscritorios(db, {{.codigo = 1, .nome = "Um", .numero = "0"},
                          {.codigo = 2, .nome = "Dois", .numero = "", .complemento = ""},
                          {.codigo = 3, .nome = "Tres", .tipoLograd = 2, .numero = "s/n", .complemento = nullptr},
                          {.codigo = 4, .nome = "Quatro", .numero = "0042", .inss = 21},
                          {.codigo = 5, .nome = "Cinco", .numero = nullptr, .inss = nullptr},
                          {.codigo = 6, .nome = "Seis", .numero = "950A"},
                          {.codigo = 7, .nome = "Sete", .numero = " 00 "}});
  for (int i = 1; i <= 7; ++i)
    InserirNotas(db, {{.escrit = i, .numero = i, .emissao = "2025-03-10", .inss = 1.0}});
  const TnrwRunRecord &r = run(Competencia("01/03/2025"));
  // "SN" for a blank or zero number only; any other text as it stands.
  EXPECT_EQ(Valores(r, "pEndereco"),
            (std::vector<std::string>{"Rua das Flores, SN Sala 2", "Rua das Flores, SN ", "Avenida das Flores, s/n ",
                                      "Rua das Flores, 0042 Sala 2", "Rua das Flores, SN Sala 2",
                                      "Rua das Flores, 950A Sala 2", "Rua das Flores, SN Sala 2"}));
  EXPECT_EQ(Valores(r, "pCodigoPagamento"),
            (std::vector<std::string>{"2631", "2631", "2631", "0021", "0000", "2631", "2631"}));
}

TEST_F(GPSTest, OnlyValidInvoicesWithINSSGiveASlip) {
  InserirNotas(db, {{.numero = 1, .emissao = "2025-03-10", .inss = 10.0},
                    {.numero = 2, .emissao = "2025-03-10", .inss = 10.0, .cancelada = "1"},
                    {.numero = 3, .emissao = "2025-03-10", .inss = 0.0}});
  const TnrwRunRecord &r = run(Competencia("01/03/2025"));
  EXPECT_EQ(Valores(r, "pNumeroNota"), (std::vector<std::string>{"1"}));
  EXPECT_EQ(r.Count(K::MessageConfig), 0u) << "nothing to tell, no list";
}

// A row the office or the client lacks leaves its text blank and is named
// once; the slip prints, and so do the other offices' slips.
TEST_F(GPSTest, WhatAnOfficeOrAClientLacksPrintsBlankAndIsNamed) {
  using Campos = std::vector<std::pair<const char *, const char *>>;
  struct Caso {
    const char *nome;
    Escritorio escritorio;
    const char *falta; // a statement that takes a row away
    int cliente;
    Campos campos;
    std::string mensagem;
  } casos[] = {
      {"street type",
       {.codigo = 2, .tipoLograd = 9},
       nullptr,
       10,
       {{"pEndereco", "das Flores, 120 Sala 2"}, {"pMunicipio", "São Paulo"}},
       "Escritório 0002 com o tipo de logradouro 9 sem cadastro: o endereço das guias sai sem ele."},
      {"town",
       {.codigo = 2, .municipio = 9},
       nullptr,
       10,
       {{"pEndereco", "Rua das Flores, 120 Sala 2"}, {"pMunicipio", ""}, {"pUF", "SP"}},
       "Escritório 0002 com o município 9/SP sem cadastro: as guias saem sem ele."},
      {"person",
       {.codigo = 2, .nome = nullptr},
       nullptr,
       10,
       {{"pNome", ""}, {"pEndereco", "Rua das Flores, 120 Sala 2"}},
       "Escritório 0002 sem cadastro de pessoa: as guias saem sem o nome do escritório."},
      {"establishment",
       {.codigo = 2},
       "delete from ESTAB where CODIGOEMPRESA = 2",
       10,
       {{"pNome", "Escritório Centro"}, {"pEndereco", ""}, {"pIdentificador", ""}, {"pMunicipio", ""}},
       "Escritório 0002 sem estabelecimento cadastrado: as guias saem sem o endereço e o identificador."},
      {"settings",
       {.codigo = 2},
       "delete from CFGESCRITORIO where CODIGOESCRIT = 2",
       10,
       {{"pCodigoPagamento", ""}, {"pDataVencimento", "17/04/2025"}},
       "Escritório 0002 sem configuração de impostos: as guias saem sem o código de pagamento."},
      {"client",
       {.codigo = 2},
       nullptr,
       99,
       {{"pNomeCliente", ""}, {"pInscricaoCliente", ""}, {"pCodigoPagamento", "2631"}},
       "Cliente 99 sem cadastro: as suas guias saem sem o nome e a inscrição."},
  };
  InserirNotas(db, {{.numero = 1, .emissao = "2025-03-10", .inss = 10.0}});
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    for (const char *sql :
         {"delete from CFGESCRITORIO where CODIGOESCRIT = 2", "delete from ESCRITORIO where CODIGOESCRIT = 2",
          "delete from PESSOAFINANCEIRO where CODIGOPESSOAFIN = 2", "delete from ESTAB where CODIGOEMPRESA = 2",
          "delete from SERVICONOTA where CODIGOESCRIT = 2"})
      db.exec(sql);
    InserirEscritorios(db, {c.escritorio});
    if (c.falta)
      db.exec(c.falta);
    // Two invoices: what is missing is named once.
    InserirNotas(db, {{.escrit = 2, .numero = 5, .cliente = c.cliente, .emissao = "2025-03-10", .inss = 20.0},
                      {.escrit = 2, .numero = 6, .cliente = c.cliente, .emissao = "2025-03-11", .inss = 30.0}});
    session.reset();
    const TnrwRunRecord &r = run(Competencia("01/03/2025"));
    ASSERT_EQ(Valores(r, "pNumeroNota"), (std::vector<std::string>{"1", "5", "6"}));
    const TnrwRunEvent &um = *Guias(r)[0], &cinco = *Guias(r)[1];
    EXPECT_EQ(V(um, "pEndereco"), "Rua das Flores, 120 Sala 2");
    EXPECT_EQ(V(cinco, "pValorINSS"), "20,00");
    for (const auto &[nome, valor] : c.campos)
      EXPECT_EQ(V(cinco, nome), valor) << nome;
    EXPECT_EQ(r.Messages(), (std::vector<std::pair<int, std::string>>{{tmAviso, c.mensagem}}));
    EXPECT_EQ(r.Count(K::MessageConfig), 1u);
  }
}

TEST_F(GPSTest, TheListsNarrowOfficesAndClients) {
  InserirEscritorios(db, {{.codigo = 2, .nome = "Escritório Norte"}});
  InserirNotas(db, {{.escrit = 1, .numero = 1, .cliente = 10, .emissao = "2025-03-10", .inss = 1.0},
                    {.escrit = 1, .numero = 2, .cliente = 20, .emissao = "2025-03-10", .inss = 1.0},
                    {.escrit = 2, .numero = 3, .cliente = 10, .emissao = "2025-03-10", .inss = 1.0}});
  struct Case {
    const char *escritorios, *clientes;
    std::vector<std::string> notas;
  } cases[] = {{"", "", {"1", "2", "3"}}, {" ", " ", {"1", "2", "3"}}, {"2", "", {"3"}},
               {"", "15-25", {"2"}},      {"1;2", "10", {"1", "3"}},   {"3-9", "", {}}};
  for (const auto &c : cases)
    EXPECT_EQ(
        Valores(run(Com(Competencia("01/03/2025"), {{"pCodigoEscrit", c.escritorios}, {"pCodigoCliente", c.clientes}})),
                "pNumeroNota"),
        c.notas)
        << "'" << c.escritorios << "' '" << c.clientes << "'";
  for (const char *ruim : {"1 or 1=1", "1;x", "2'"}) {
    EXPECT_THROW(run(Com(Competencia("01/03/2025"), {{"pCodigoCliente", ruim}})), EConvertError) << ruim;
    EXPECT_TRUE(sessao().Report().Record().Sections().empty());
  }
}

TEST_F(GPSTest, TheSiblingGetsItsFiveValuesAndTheRowsByReference) {
  InserirNotas(
      db, {{.numero = 1, .emissao = "2025-03-10", .inss = 1.0}, {.numero = 2, .emissao = "2025-03-11", .inss = 2.0}});
  espionar();
  run({{"pCompet", "15/03/2025"}, {"pQtdPagina", "3"}, {"pImpValorTotal", "0"}, {"pModelo", "2"}});
  EXPECT_EQ(visto.modulo, "nCadRRGPSPreImpresso");
  ASSERT_EQ(visto.params.size(), 5u);
  EXPECT_EQ(visto.params[0], (std::pair<std::string, std::string>("pQtdPagina", "3")));
  EXPECT_EQ(visto.params[1], (std::pair<std::string, std::string>("pImpValorTotal", "0")));
  EXPECT_EQ(visto.params[2].first, "pReferClientDataSet");
  EXPECT_NE(visto.params[2].second, "0");
  EXPECT_EQ(visto.params[3], (std::pair<std::string, std::string>("pDataInicial", "15/03/2025")));
  EXPECT_EQ(visto.params[4], (std::pair<std::string, std::string>("pDataFinal", "15/03/2025")));
  EXPECT_EQ(visto.linhas.size(), 2u);
  EXPECT_EQ(colunas("QuantidadeRegistros"), (std::vector<std::string>{"2", "2"}));
  EXPECT_EQ(visto.liberados, 1);
  EXPECT_FALSE(visto.origemViva) << "the origin is freed before the module";
  EXPECT_EQ(Handles::lookup(StrToInt(visto.params[2].second)), nullptr);
}

TEST_F(GPSTest, NothingToPrintIsNoError) {
  InserirNotas(db, {{.numero = 1, .emissao = "2025-04-01", .inss = 1.0}});
  espionar();
  const TnrwRunRecord &r = run(Competencia("01/03/2025"));
  EXPECT_EQ(visto.liberados, 0) << "no module is made";
  EXPECT_TRUE(r.Sections().empty());
  EXPECT_TRUE(r.Messages().empty());
}

TEST_F(GPSTest, ErrorsReachTheHostAfterTheOriginAndTheModuleAreFreed) {
  InserirNotas(db, {{.numero = 1, .emissao = "2025-03-10", .inss = 1.0}});
  errosDepoisDeLiberar(
      visto, "nCadRRGPSGrafico", [this] { espionar(); }, Competencia);
}

// A cancellation mark that is no number stops the run, whatever the model:
// the origin compares it with 0. The fault names the invoice holding it, not
// the statement.
TEST_F(GPSTest, AMarkThatIsNoNumberStopsTheRunNamingItsInvoice) {
  InserirNotas(
      db, {{.numero = 1, .emissao = "2025-03-10", .inss = 10.0}, {.numero = 2, .emissao = "2025-03-10", .inss = 10.0}});
  sessao();
  for (const std::string mark : {"S", ""})
    for (const char *model : {"1", "2", "3"}) {
      nDMConexao()->ExecuteCommand("update SERVICONOTA set CANCELADANS = :m where NUMERONS = 2", {Variant(mark)});
      EXPECT_EQ(ErroDe([&] {
                  run(Com(Competencia("01/03/2025"), {{"pModelo", model}}));
                }),
                "erro: the report reads SERVICONOTA.CANCELADANS as a number, and the row CODIGOESCRIT 1, SERIENS 'A', "
                "NUMERONS 2 holds '" +
                    mark + "' there")
          << model;
    }
}

TEST_F(GPSTest, CopiesAndTheTotalAreTheSiblingsToPrint) {
  InserirNotas(db, {{.numero = 1, .emissao = "2025-03-10", .inss = 100.0},
                    {.numero = 2, .emissao = "2025-03-11", .inss = 200.0}});
  const TnrwRunRecord &r = run(Com(Competencia("01/03/2025"), {{"pQtdPagina", "2"}, {"pImpValorTotal", "0"}}));
  EXPECT_EQ(Valores(r, "pNumeroNota"), (std::vector<std::string>{"1", "1", "2", "2"}));
  EXPECT_EQ(Valores(r, "pValorTotal"), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_EQ(r.Sections()[0]->section, 1) << "the sibling's page header";
}

} // namespace
