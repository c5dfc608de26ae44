// The invoice-generation check against a provider the test fills: what the
// provider is given, empty generations and errors, the listing with its
// totals, the per-invoice layout with its summary, stops, and the layout
// chosen by pTipo.
#include "ConferLancFixture.h"

#include <algorithm>

#include "engine/Modules.h"
#include "engine/Report.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

using namespace nrw;
using namespace conferlanc;

namespace {

TEST_F(ConferLanc, TheProviderGetsTheDialogsValuesTheLaterAssignmentWinning) {
  Notas({Nota{}});
  const Params dialogo = {{"pDataInicial", "01/02/2026"},
                          {"pDataFinal", "28/02/2026"},
                          {"pGerarValorServicoFixo", "1"},
                          {"pGerarValoresServicoVariavel", "0"},
                          {"pHonorarioBalanco", "1"},
                          {"pCodigoCliente", "10-20"},
                          {"pCodigoServicoEscrit", "1;3"},
                          {"pCodigoEscrit", "1"},
                          {"pDataBase", "05/03/2026"},
                          {"pPeriodoBase", "Março/2026"},
                          {"pDataEmissao", "06/03/2026"},
                          {"pFormaPgto", "1"},
                          {"pOrdenacao", "2"},
                          {"pHBCodigoServicoEscrit", "12"},
                          {"pPorcentagem", "10,5"},
                          {"pCodigoCaixaConta", "7"},
                          {"pCodigoCaixaPlano", "31"},
                          {"pDesconsidDataVcto", "1"},
                          {"pDataVctoParam", "10/04/2026"},
                          {"pOrdenaServicoEscrit", "2"}};
  run(dialogo);
  ASSERT_EQ(provedor.runs.size(), 1u);
  const std::map<std::string, std::string> esperado = {
      {"pDataInicial", "01/02/2026"},
      {"pDataFinal", "28/02/2026"},
      {"pGerarValorServicoFixo", "1"},
      {"pGerarValoresServicoVariavel", "0"},
      {"pHonorarioBalanco", "1"},
      {"pCliente", "10-20"},
      {"pServico", "1;3"},
      {"pCodigoEscrit", "1"},
      {"pDataBase", "05/03/2026"},
      {"pPeriodoBase", "Março/2026"},
      {"pDataEmissao", "06/03/2026"},
      {"pSerie", "S"},
      {"pNumeroInicialNota", "1"},
      {"pFormaPgto", "1"},
      {"pCodigoCaixaConta", "7"},  // blank first, then the dialog's
      {"pCodigoCaixaPlano", "31"}, // blank first, then the dialog's
      {"pObservacao", ""},
      {"pOrdenacao", "2"},
      {"pRelatorioProcesso", IntToStr(Handles::refOf(&sessao().Report()))}, // "0" first, then the report
      {"pHBCodigoServicoEscrit", "12"},
      {"pPorcentagem", "10,5"},
      {"pObservacaoCaixa", ""},
      {"pDesconsidDataVcto", "1"},
      {"pDataVcto", "10/04/2026"},
      {"pOrdenaServicoEscrit", "2"},
  };
  EXPECT_EQ(provedor.runs[0], esperado);
  EXPECT_EQ(provedor.made, 1);
  EXPECT_EQ(provedor.freed, 1);
}

TEST_F(ConferLanc, AnEmptyGenerationPrintsNothingAndSaysNothing) {
  struct Caso {
    const char *nome, *omitir;
    bool notas;
  } casos[] = {
      {"no invoice", "", false},
      {"no invoice data set", "cdsServicoNota", true},
      {"no item data set", "cdsServicoNotaItem", true},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    provedor.omit = c.omitir;
    provedor.invoices.clear();
    if (c.notas)
      Notas({Nota{}});
    const TnrwRunRecord &r = run({{"pTipo", "2"}});
    EXPECT_TRUE(r.Sections().empty());
    EXPECT_TRUE(r.Messages().empty());
    EXPECT_EQ(provedor.made, provedor.freed);
    EXPECT_FALSE(sessao().Report().OnAfterSection());
  }
}

TEST_F(ConferLanc, ErrorsReachTheHostAfterEverythingIsReleased) {
  struct Caso {
    const char *nome, *omitir;
    bool falhar, semProvedor;
    std::string erro;
  } casos[] = {
      {"the provider's run", "", true, false, "Falha da geração"},
      {"an invoice column", "cdsServicoNota.ValorISS", false, false, "Field 'ValorISS' not found"},
      {"an item column", "cdsServicoNotaItem.ObsServNotaItem", false, false, "Field 'ObsServNotaItem' not found"},
      {"no provider", "", false, true, "Módulo não registrado: TnTesDPGerarNotaFiscal"},
  };
  Notas({Nota{.liquido = 10}});
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    provedor.omit = c.omitir;
    provedor.raise = c.falhar;
    if (c.semProvedor)
      UnregisterModule("TnTesDPGerarNotaFiscal");
    std::string erro;
    try {
      run({{"pTipo", "2"}});
    } catch (const Exception &e) {
      erro = e.what();
    }
    EXPECT_EQ(erro, c.erro);
    EXPECT_TRUE(sessao().Report().Record().Sections().empty());
    EXPECT_EQ(provedor.made, provedor.freed);
    EXPECT_FALSE(sessao().Report().OnAfterSection());
  }
}

// The withheld amount leaves the office's own ISS out; sums are unrounded
// (two nets of 10,004 total 20,01); an account without a description shows
// blank. One office caption serves the run: the first invoice's.
TEST_F(ConferLanc, ListingLinesAndTotals) {
  Notas({Nota{.numero = 1,
              .liquido = 10.004,
              .bruto = 12.004,
              .irrf = 1,
              .inss = 0.5,
              .iss = 7,
              .issRetido = 0.25,
              .pis = 0.1,
              .cofins = 0.1,
              .csll = 0.05,
              .conta = 7},
         Nota{.numero = 2,
              .liquido = 10.004,
              .bruto = 10.004,
              .conta = 99,
              .cliente = 20,
              .razao = "Beta SA",
              .escrit = 2},
         Nota{.numero = 3, .liquido = 5, .bruto = 5, .conta = 8, .cliente = 30, .razao = "Gama ME", .escrit = 2}});
  const TnrwRunRecord &r = run({{"pTipo", "1"}});
  EXPECT_EQ(Linhas(r, true),
            (Lines{"H14", "15 10|Alfa Ltda|02/2026|10,00|05/03/2026|10/04/2026|Banco A|12,00|2,00",
                   "15 20|Beta SA|02/2026|10,00|05/03/2026|10/04/2026||10,00|0,00",
                   "15 30|Gama ME|02/2026|5,00|05/03/2026|10/04/2026|Caixa|5,00|0,00", "16 25,01|27,01|2,00"}));
  for (const TnrwRunEvent *e : r.Sections())
    EXPECT_EQ(V(*e, "pCodigoNomeEscrit"), "0001 Escritório Centro");
}

TEST_F(ConferLanc, ListingTotalsAfterAStop) {
  Notas({Nota{.numero = 1, .liquido = 1, .bruto = 2, .irrf = 1},
         Nota{.numero = 2, .liquido = 10, .bruto = 20, .pis = 10}, Nota{.numero = 3, .liquido = 100, .bruto = 200}});
  sessao().Report().SetProgressHandler([](int position, int) { return position == 2; });
  const TnrwRunRecord &r = run({{"pTipo", "1"}});
  const Lines linhas = Linhas(r);
  ASSERT_EQ(linhas.size(), 3u);
  EXPECT_EQ(linhas[2], "16 11,00|22,00|11,00");
}

// A blank pTipo or one that is no number lists; any number but 1 prints per invoice.
TEST_F(ConferLanc, TheLayoutFollowsPTipo) {
  Notas({Nota{.liquido = 90, .bruto = 90}});
  provedor.items = {Item(1, 1, "Honorários", 90)};
  const std::pair<const char *, const char *> casos[] = {
      {"", "H14"}, {"x", "H14"}, {"1", "H14"}, {"2", "H11"}, {"3", "H11"}};
  for (const auto &[tipo, cabecalho] : casos) {
    SCOPED_TRACE(tipo);
    const Lines linhas = Linhas(run({{"pTipo", tipo}}), true);
    ASSERT_FALSE(linhas.empty());
    EXPECT_EQ(linhas[0], cabecalho);
  }
}

TEST_F(ConferLanc, ThePageHeadingReadsPTipoAtEveryPage) {
  std::vector<Nota> muitas;
  for (int i = 1; i <= 70; ++i)
    muitas.push_back(Nota{.numero = i, .liquido = 1, .bruto = 1});
  provedor.invoices.clear();
  for (const Nota &n : muitas)
    provedor.invoices.push_back(n.row());
  sessao().Report().SetProgressHandler([this](int position, int) {
    if (position == 1)
      sessao().Report().GetParams()->SetValues("pTipo", "2");
    return false;
  });
  Lines cabecalhos;
  for (const std::string &l : Linhas(run({{"pTipo", "1"}}), true))
    if (l[0] == 'H')
      cabecalhos.push_back(l);
  EXPECT_EQ(cabecalhos, (Lines{"H14", "H11"}));
}

// Invoice 1: an item of value 0 is not printed but counts in the summary, a
// discount and the taxes. Invoice 2 has no items. Invoice 3 bills service 1
// again (described otherwise), a service of type 0 and one that does not
// exist. The summary follows the keys as text ("77" before "9"), counts
// lines, keeps the first description, skips the net lines and deducts taxes
// and services of no billing type.
TEST_F(ConferLanc, PerInvoiceLayoutAndSummary) {
  Notas({Nota{.numero = 1, .liquido = 86.5, .bruto = 100, .irrf = 1.5, .iss = 2},
         Nota{.numero = 2, .liquido = 50, .bruto = 50, .cliente = 20, .razao = "Beta SA"},
         Nota{.numero = 3, .liquido = 255, .bruto = 255, .iss = 5.1, .cliente = 30, .razao = "Gama ME"}});
  provedor.items = {Item(1, 1, "Honorários", 100),     Item(1, 2, "Reembolso", 0),  Item(1, 9, "Desconto", 10),
                    Item(3, 1, "Honorários mês", 200), Item(3, 2, "Reembolso", 20), Item(3, 3, "Ajuste", 30),
                    Item(3, 77, "Sem cadastro", 5)};
  const TnrwRunRecord &r = run({{"pTipo", "2"}});
  EXPECT_EQ(Linhas(r, true), (Lines{"H11",
                                    "8 10 Alfa Ltda|02/2026|05/03/2026|10/04/2026",
                                    "9 1|Honorários |1|100,00",
                                    "9 9|Desconto |1|10,00",
                                    "9 IRR|IRRF||1,50",
                                    "9 ISS|ISS||2,00",
                                    "9 Tot|Total Líquido||86,50",
                                    "10",
                                    "8 20 Beta SA|02/2026|05/03/2026|10/04/2026",
                                    "9 Tot|Total Líquido||50,00",
                                    "10",
                                    "8 30 Gama ME|02/2026|05/03/2026|10/04/2026",
                                    "9 1|Honorários mês |1|200,00",
                                    "9 2|Reembolso |1|20,00",
                                    "9 3|Ajuste |1|30,00",
                                    "9 77|Sem cadastro |1|5,00",
                                    "9 ISS|ISS||5,10",
                                    "9 Tot|Total Líquido||255,00",
                                    "10",
                                    "|",
                                    "H12",
                                    "13 1|Honorários|2||300,00",
                                    "13 2|Reembolso|2||20,00",
                                    "13 3|Ajuste|1|(-)|30,00",
                                    "13 77|Sem cadastro|1|(-)|5,00",
                                    "13 9|Desconto|1|(-)|10,00",
                                    "13 IRRF|IRRF|1|(-)|1,50",
                                    "13 ISS|ISS|2|(-)|7,10",
                                    "13 TOT|Total Geral|7||266,40"}));
}

// When the user stops during invoice n, its section 10 is not printed and
// the summary covers invoices 1 to n.
TEST_F(ConferLanc, AStopDuringAnInvoice) {
  Notas({Nota{.numero = 1, .liquido = 10}, Nota{.numero = 2, .liquido = 20}, Nota{.numero = 3, .liquido = 40}});
  provedor.items = {Item(1, 1, "Honorários", 10), Item(2, 1, "Honorários", 20), Item(3, 1, "Honorários", 40)};
  struct Caso {
    int parar;
    Lines fim;
  } casos[] = {
      {1, {"9 Tot|Total Líquido||10,00", "13 1|Honorários|1||10,00", "13 TOT|Total Geral|1||10,00"}},
      {2, {"9 Tot|Total Líquido||20,00", "13 1|Honorários|2||30,00", "13 TOT|Total Geral|1||30,00"}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.parar);
    sessao().Report().SetProgressHandler([&c](int position, int) { return position == c.parar; });
    const Lines linhas = Linhas(run({{"pTipo", "2"}}));
    EXPECT_EQ(std::count(linhas.begin(), linhas.end(), "10"), c.parar - 1);
    ASSERT_GE(linhas.size(), 3u);
    EXPECT_EQ(Lines(linhas.end() - 3, linhas.end()), c.fim);
  }
}

// Lines cancelling out print, the grand total does not; a tax of 0 neither
// prints nor enters the summary.
TEST_F(ConferLanc, ASummaryCancellingToZeroHasNoGrandTotal) {
  Notas({Nota{.liquido = 0, .bruto = 10, .iss = 10, .pis = 0}});
  provedor.items = {Item(1, 1, "Honorários", 10)};
  EXPECT_EQ(Linhas(run({{"pTipo", "2"}})),
            (Lines{"8 10 Alfa Ltda|02/2026|05/03/2026|10/04/2026", "9 1|Honorários |1|10,00", "9 ISS|ISS||10,00", "10",
                   "13 1|Honorários|1||10,00", "13 ISS|ISS|1|(-)|10,00"}));
}

// The summary keeps a description's first 50 characters (letters with
// accents count as one), the line on the invoice the whole of it.
TEST_F(ConferLanc, TheSummaryCutsALongDescriptionToFiftyCharacters) {
  const std::string longa = std::string(45, 'x') + "çãéíóúz";
  Notas({Nota{.liquido = 10, .bruto = 10}});
  provedor.items = {Item(1, 1, longa.c_str(), 10)};
  const Lines linhas = Linhas(run({{"pTipo", "2"}}));
  EXPECT_NE(std::find(linhas.begin(), linhas.end(), "9 1|" + longa + " |1|10,00"), linhas.end());
  EXPECT_NE(std::find(linhas.begin(), linhas.end(), "13 1|" + std::string(45, 'x') + "çãéíó|1||10,00"), linhas.end());
}

// The series selects an invoice's items as text: a quote in it selects that
// series' items instead of ending the run.
TEST_F(ConferLanc, AQuoteInTheSeriesIsText) {
  Notas({Nota{.numero = 1, .liquido = 10, .serie = "A'B"}, Nota{.numero = 1, .liquido = 20, .serie = "A"}});
  provedor.items = {Item(1, 1, "Honorários", 10, "A'B"), Item(1, 2, "Reembolso", 20, "A")};
  const Lines linhas = Linhas(run({{"pTipo", "2"}}));
  EXPECT_EQ(Lines(linhas.begin(), linhas.begin() + 9),
            (Lines{"8 10 Alfa Ltda|02/2026|05/03/2026|10/04/2026", "9 1|Honorários |1|10,00",
                   "9 Tot|Total Líquido||10,00", "10", "8 10 Alfa Ltda|02/2026|05/03/2026|10/04/2026",
                   "9 2|Reembolso |1|20,00", "9 Tot|Total Líquido||20,00", "10", "13 1|Honorários|1||10,00"}));
}

} // namespace

namespace {

// The whole road with the generation stand-in on a small office: two
// contracts, one of a withholding client, listed and then per invoice (the
// summary deducts the own ISS that the net leaves in).
class ConferLancGeracao : public nrw::test::ReportFixture {
protected:
  ConferLancGeracao() : ReportFixture("nTesORServicoNotaConferLanc") {}
  void SetUp() override {
    db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME", {{1, "Escritório Centro"}});
    db.insert("CAIXACONTA", "CODIGOCAIXACONTA, DESCRCAIXACONTA", {{7, "Banco A"}});
    db.insert("SERVICOESCRIT", "CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, TIPOSERVICO",
              {{1, "Honorários", 1}, {9, "Desconto", -1}});
    db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE, IRRF", {{10, "Alfa Ltda", 1}, {20, "Beta SA", 0}});
    db.insert("SERVICOCONTRATO", "CODIGOESCRIT, CODIGOCLIENTE, CODIGOCAIXACONTA, DIAVCTO",
              {{1, 10, 7, 15}, {1, 20, 7, 5}});
    db.insert(
        "SERVICOFIXO",
        "CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, CODIGOMOEDA, VALORSERVICOFIXO, COMPETINICIALVALID",
        {{1, 10, 1, 0, 1000.0, "2025-01-01"}, {1, 10, 9, 0, 50.0, "2025-01-01"}, {1, 20, 1, 0, 300.0, "2025-01-01"}});
  }
  const Params kGeracao = {{"pDataBase", "30/01/2026"},
                           {"pPeriodoBase", "Janeiro/2026"},
                           {"pGerarValorServicoFixo", "1"},
                           {"pFormaPgto", "2"},
                           {"pDesconsidDataVcto", "0"}};
};

TEST_F(ConferLancGeracao, ListingAndPerInvoice) {
  EXPECT_EQ(Linhas(run(test::Com(kGeracao, {{"pTipo", "1"}}))),
            (Lines{"15 10|Alfa Ltda|Janeiro/2026|891,57|30/01/2026|15/02/2026|Banco A|1.000,00|58,43",
                   "15 20|Beta SA|Janeiro/2026|300,00|30/01/2026|05/02/2026|Banco A|300,00|0,00",
                   "16 1.191,57|1.300,00|58,43"}));
  const Lines porNota = Linhas(run(test::Com(kGeracao, {{"pTipo", "2"}})));
  EXPECT_EQ(Lines(porNota.begin(), porNota.begin() + 4),
            (Lines{"8 10 Alfa Ltda|Janeiro/2026|30/01/2026|15/02/2026", "9 1|Honorários |1|1.000,00",
                   "9 9|Desconto |1|50,00", "9 IRR|IRRF||14,25"}));
  EXPECT_EQ(porNota.back(), "13 TOT|Total Geral|7||1.166,57");
}

// A service in dollars without a quote at the base date: the run warns,
// naming the currency, the date, the client and the service, and the
// per-invoice layout shows the item of 0 with its note, so that a check of
// the generation does not hide it.
TEST_F(ConferLancGeracao, AServiceWithoutAQuoteIsShownAndNamed) {
  db.insert("MOEDA", "CODIGOMOEDA, NOMEMOEDA", {{1, "Dólar"}});
  db.insert("COTACAO", "CODIGOMOEDA, DATACOTACAO, VALORCOTACAO", {{1, "2026-02-02", 5.0}});
  db.insert("SERVICOESCRIT", "CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, TIPOSERVICO", {{5, "Consultoria", 1}});
  db.insert("SERVICOFIXO",
            "CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, CODIGOMOEDA, VALORSERVICOFIXO, COMPETINICIALVALID",
            {{1, 20, 5, 1, 100.0, "2025-01-01"}});
  const std::vector<std::pair<int, std::string>> avisos = {
      {nrw::tmAviso, "Sem cotação: Dólar (moeda 1) até 30/01/2026, para o serviço 5 (Consultoria) do cliente 20 "
                     "(Beta SA) no escritório 1; o item vai com valor 0,00, fora do total e dos impostos da nota"}};
  const TnrwRunRecord &listagem = run(test::Com(kGeracao, {{"pTipo", "1"}}));
  EXPECT_EQ(listagem.Messages(), avisos);
  EXPECT_EQ(Linhas(listagem)[1], "15 20|Beta SA|Janeiro/2026|300,00|30/01/2026|05/02/2026|Banco A|300,00|0,00");
  const TnrwRunRecord &porNota = run(test::Com(kGeracao, {{"pTipo", "2"}}));
  EXPECT_EQ(porNota.Messages(), avisos);
  const Lines linhas = Linhas(porNota);
  const auto beta = std::find(linhas.begin(), linhas.end(), "8 20 Beta SA|Janeiro/2026|30/01/2026|05/02/2026");
  ASSERT_LE(beta + 5, linhas.end());
  EXPECT_EQ(Lines(beta, beta + 5), (Lines{"8 20 Beta SA|Janeiro/2026|30/01/2026|05/02/2026", "9 1|Honorários |1|300,00",
                                          "9 5|Consultoria Sem cotação: Dólar até 30/01/2026|1|0,00", "9 ISS|ISS||6,00",
                                          "9 Tot|Total Líquido||300,00"}));
  // A description at its column's length keeps the note on the line below.
  const std::string longa(100, 'x');
  db.exec("update SERVICOESCRIT set DESCRSERVICOESCRIT = '" + longa + "' where CODIGOSERVICOESCRIT = 5");
  const TnrwRunRecord &longo = run(test::Com(kGeracao, {{"pTipo", "2"}}));
  std::vector<std::string> impressas;
  for (const TnrwRunEvent *e : longo.Sections())
    if (e->section == 9 && e->lines.size() > 1)
      impressas = e->lines;
  for (std::string &l : impressas)
    l.erase(l.find_last_not_of(' ') + 1);
  EXPECT_EQ(impressas, (Lines{"     5  " + longa.substr(0, 80) + "          1                  0,00",
                              "        " + longa.substr(80), "        Sem cotação: Dólar até 30/01/2026"}));
}

// A list the stand-in cannot read ends the run before anything prints.
TEST_F(ConferLancGeracao, AListThatIsNoInclusionListPrintsNothing) {
  for (const char *lista : {"pCodigoEscrit", "pCodigoCliente", "pCodigoServicoEscrit"}) {
    SCOPED_TRACE(lista);
    EXPECT_THROW(run(test::Com(kGeracao, {{lista, "1;dez"}, {"pTipo", "2"}})), EConvertError);
    EXPECT_TRUE(sessao().Report().Record().Sections().empty());
    EXPECT_FALSE(sessao().Report().OnAfterSection());
    sessao().Report().GetParams()->SetValues(lista, "");
  }
}

} // namespace
