// What a copy shows beside its items, over invoices handed to the printer
// through the provider double: the header's values and dates, the previous
// balance with its interest and fine, the partial receipt, the withheld and
// the client companies' taxes, the totals and the amounts in words.
#include "ImpressaoFixture.h"

#include "ImpNotaFiscalDouble.h"
#include "LarguraFormulario.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

using namespace nrw;
using namespace impressao;

namespace {

using Row = test::ImpNotaFiscalDouble::Row;
using test::Com;

Row Com(Row r, const Row &mais) {
  for (const auto &[k, v] : mais)
    r[k] = v;
  return r;
}

Lines operator+(Lines a, const Lines &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Variant Data(int ano, int mes, int dia) { return Variant::FromDate(EncodeDate(ano, mes, dia)); }

// Invoice A/<numero> of client 10 (company 100, establishment 1), a cash
// invoice of 03/03/2025 netting 1.500,00, with `campos` added or replaced.
Row Nota(int numero, const Row &campos = {}) {
  const Row nota = {{"CodigoEmpresa", 100},
                    {"CodigoEstab", 1},
                    {"SerieNS", "A"},
                    {"NumeroNS", numero},
                    {"CodigoCliente", 10},
                    {"VistaPrazo", 1},
                    {"DataEmissaoNS", Data(2025, 3, 3)},
                    {"ValorLiquido", 1500.0},
                    {"ValorBruto", 1600.0},
                    {"CaixaContaJuroMulta", 7}};
  return Com(nota, campos);
}

// A body line: "9 description=amount" or "12 description=col1|col2";
// "8" and "10" for the header and footer ("10 ***" the footer of a full form).
Lines Corpo(const TnrwRunRecord &r) {
  Lines out;
  for (const auto *e : r.Sections()) {
    const std::string descr = V(*e, "pDescrServicoEscrit");
    if (e->section == 9)
      out.push_back("9 " + descr + "=" + V(*e, "pValorTotalServNotaItem"));
    else if (e->section == 12)
      out.push_back("12 " + descr + "=" + V(*e, "pValorTotalServNotaItemCol1") + "|" +
                    V(*e, "pValorTotalServNotaItemCol2"));
    else if (e->section == 8)
      out.push_back("8");
    else if (e->section == 10)
      out.push_back(V(*e, "pAliqISS") == "***" ? "10 ***" : "10");
  }
  return out;
}

// The name its lines are recorded under: the definition's.
const char *const kDefinicao = "nTesRRReciboNotaFiscal";

std::vector<const TnrwRunEvent *> Secoes(const TnrwRunRecord &r, int secao) {
  std::vector<const TnrwRunEvent *> out;
  for (const auto *e : r.Sections())
    if (e->section == secao)
      out.push_back(e);
  return out;
}

// Office 1 in São Paulo; account 7 charges 1% a month and a 2% fine,
// account 8 nothing.
class Valores : public Impressao {
protected:
  test::ImpNotaFiscalDouble provedor;

  void SetUp() override {
    CriarEscritorios({1});
    db.insert("TIPOLOGRADOURO", "CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD", {{1, "Rua"}});
    db.insert("MUNICIPIO", "CODIGOMUNIC, SIGLAESTADO, NOMEMUNIC", {{3550308, "SP", "São Paulo"}});
    db.insert(
        "ESTAB",
        "CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, INSCRMUNIC, CODIGOTIPOLOGRAD, ENDERECOESTAB, NUMENDERESTAB, "
        "BAIRROENDERESTAB, CEPENDERESTAB, CODIGOMUNIC, SIGLAESTADO",
        {{1, 1, "Escritório Central", "1.234.567-8", 1, "Augusta", "100", "Consolação", "01305000", 3550308, "SP"}});
    db.insert("CAIXACONTA", "CODIGOCAIXACONTA, DESCRCAIXACONTA, PERCJUROMESCAIXACONTA, PERCMULTACAIXACONTA",
              {{7, "Banco do Brasil", 1.0, 2.0}, {8, "Caixa", nullptr, nullptr}});
  }

  // Runs with a body of 12 lines unless told.
  const TnrwRunRecord &Imprimir(std::vector<Row> notas, Params params = {}) {
    provedor.offices[1].invoices = std::move(notas);
    params.emplace("pQuantItensNota", "12");
    return Run(params);
  }
};

TEST_F(Valores, DueDateOfCashAndTermInvoices) {
  const Row prazo = {{"VistaPrazo", 2}, {"DataVctoCR", Data(2025, 4, 10)}};
  struct Caso {
    const char *nome;
    Row campos;
    const char *exibirCancelada;
    Lines esperado; // pDataVctoNota, its five parts, pVistaPrazo
  } casos[] = {
      {"cash: the issue date", {}, "0", {"03/03/2025", "03", "03", "março", "2025", "25", "Vista"}},
      {"cash with cancelled ones shown: no date", {}, "1", {"", "03", "03", "março", "2025", "25", "Vista"}},
      {"term: the receivable's date", prazo, "0", {"10/04/2025", "10", "04", "abril", "2025", "25", "Prazo"}},
      {"term with cancelled ones shown", prazo, "1", {"", "10", "04", "abril", "2025", "25", "Prazo"}},
      {"term due on its issue date",
       {{"VistaPrazo", 2}, {"DataVctoCR", Data(2025, 3, 3)}},
       "1",
       {"Apresentação", "03", "03", "março", "2025", "25", "Prazo"}},
      {"cash due on its issue date is no presentation",
       {{"VistaPrazo", 1}, {"DataVctoCR", Data(2025, 3, 3)}},
       "0",
       {"03/03/2025", "03", "03", "março", "2025", "25", "Vista"}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    session.reset(); // no variable of the case before
    const auto &r = Imprimir({Nota(1, c.campos)}, {{"pExibirCancelada", c.exibirCancelada}});
    const auto *h = Secoes(r, 8).at(0);
    EXPECT_EQ((Lines{V(*h, "pDataVctoNota"), V(*h, "pDataVctoNotaDia"), V(*h, "pDataVctoNotaMes"),
                     V(*h, "pDataVctoNotaMesExt"), V(*h, "pDataVctoNotaAno4"), V(*h, "pDataVctoNotaAno2"),
                     V(*h, "pVistaPrazo")}),
              c.esperado);
  }
}

// The due date of the invoice before must not show on one that has none.
TEST_F(Valores, ATermInvoiceWithoutDueDateShowsNone) {
  const auto &r =
      Imprimir({Nota(1, {{"VistaPrazo", 2}, {"DataVctoCR", Data(2025, 4, 10)}}), Nota(2, {{"VistaPrazo", 2}})},
               {{"pExibirCancelada", "0"}});
  const auto *h = Secoes(r, 8).at(1);
  for (const char *nome : {"pDataVctoNota", "pDataVctoNotaDia", "pDataVctoNotaMes", "pDataVctoNotaMesExt",
                           "pDataVctoNotaAno4", "pDataVctoNotaAno2"})
    EXPECT_EQ(V(*h, nome), "") << nome;
}

TEST_F(Valores, HeaderOfAnInvoice) {
  const Row campos = {{"NumeroNS", 42},
                      {"ValorLiquido", 1503.0},
                      {"ValorIRRF", 22.5},
                      {"ValorPIS", 9.75},
                      {"ValorCOFINS", 45.0},
                      {"ValorCSLL", 15.0},
                      {"AliqPIS", 0.65},
                      {"AliqCOFINS", 3.0},
                      {"AliqCSLL", 1.0},
                      {"BaseISS", 1600.0},
                      {"ValorISS", 80.0},
                      {"AliqISS", 5.0},
                      {"TaxaJuroConta", 2.0},
                      {"TaxaMultaConta", 2.0},
                      {"RazaoSocialCliente", "Alfa Comércio Ltda"},
                      {"TipoInscr", 2},
                      {"InscrFederal", "12.345.678/0001-90"},
                      {"INSCRMUNIC", "9.876.543-2"},
                      {"LogradCliente", "Av."},
                      {"EnderecoCliente", "Paulista"},
                      {"NumEnderCliente", "1000"},
                      {"ComplEnderCliente", "conj. 12"},
                      {"DDDFoneCliente", "11"},
                      {"NumeroFoneCliente", "5555-1234"},
                      {"situacaocliente", 4},
                      {"NumeroDctoCR", "NF-42"},
                      {"CodigoCaixaConta", 3},
                      {"DescrCaixaConta", "Banco do Brasil"}};
  const auto &r = Imprimir({Nota(1, campos)});
  const auto *h = Secoes(r, 8).at(0);
  const std::map<std::string, std::string> esperado = {
      {"pNumeroNota", "000042"},
      {"pNumeroVia", "1"},
      {"pNomeEscrit", "Escritório Central"},
      {"pLogradEscrit", "Rua"},
      {"pNomeMunicEscrit", "São Paulo"},
      {"pInscrMunicEstab", "1.234.567-8"},
      {"pInscrMunicPessoa", "9.876.543-2"},
      {"pValorLiquidoCabecalho", "1.503,00"},
      {"pValorLiqCabExtensoMaiusc", "MIL QUINHENTOS E TRÊS REAIS"},
      {"pValorLiqCabExtensoMinusc", "mil quinhentos e três reais"},
      {"pValorIRRF", "22,50"},
      {"pValorCofins", "45,00"},
      {"pAliqPISCOFINSCSLL", "4,65"},
      {"pValorPISCOFINSCSLL", "69,75"},
      {"pAliqISS", "5,00"},
      {"pTaxaJuroMensal", "2,00"},
      {"pTaxaJuroDiario", "1,00"}, // 1.503,00 x 2 / 3000
      {"pTipoInscrFederalCliente", "CNPJ"},
      {"pEnderCompletoCliente", "Av. Paulista 1000 - conj. 12"},
      {"pDDNumeroFoneCliente", "(11)5555-1234"},
      {"pSituacaoCliente", "Comércio/Indústria"},
      {"pNumeroDcto", "NF-42"},
      {"pCodigoCaixaConta", "3"},
      {"pNomeBanco", "Banco do Brasil"},
      {"pDataEmissaoNota", "03/03/2025"},
      {"pDataEmissaoNotaMesExt", "março"},
  };
  for (const auto &[nome, valor] : esperado)
    EXPECT_EQ(V(*h, nome), valor) << nome;
}

// One invoice per case, each on its own header.
TEST_F(Valores, ClientAddressPhoneSituationAndDocument) {
  struct Caso {
    Row campos;
    const char *endereco, *fone, *situacao, *documento;
  } casos[] = {
      {{{"EnderecoCliente", "das Flores"}, {"situacaocliente", 0}}, "das Flores S/N ", "", "Outro", "A1"},
      {{{"LogradCliente", "Rua"},
        {"NumEnderCliente", "  "},
        {"ComplEnderCliente", " "},
        {"situacaocliente", 1},
        {"NumeroFoneCliente", "5555"},
        {"DDDFoneCliente", " "},
        {"NumeroDctoCR", "  "}},
       "Rua  S/N ",
       "5555",
       "SUS",
       "A2"},
      {{{"EnderecoCliente", "Sete"}, {"NumEnderCliente", "7"}, {"situacaocliente", 2}},
       "Sete 7",
       "",
       "Órgãos do poder executivo",
       "A3"},
      {{{"situacaocliente", 3}}, " S/N ", "", "Bancos", "A4"},
      {{{"situacaocliente", 5}}, " S/N ", "", "Poder Legislativo/Judiciário", "A5"},
      {{{"situacaocliente", 6}}, " S/N ", "", "Outro", "A6"},
  };
  std::vector<Row> notas;
  for (const Caso &c : casos)
    notas.push_back(Nota(static_cast<int>(notas.size()) + 1, c.campos));
  const auto cabecalhos = Secoes(Imprimir(notas), 8);
  ASSERT_EQ(cabecalhos.size(), std::size(casos));
  for (size_t i = 0; i < std::size(casos); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(V(*cabecalhos[i], "pEnderCompletoCliente"), casos[i].endereco);
    EXPECT_EQ(V(*cabecalhos[i], "pDDNumeroFoneCliente"), casos[i].fone);
    EXPECT_EQ(V(*cabecalhos[i], "pSituacaoCliente"), casos[i].situacao);
    EXPECT_EQ(V(*cabecalhos[i], "pNumeroDcto"), casos[i].documento);
  }
}

// The rate of interest of one day on the net amount (and the previous
// balance when shown); a blank account rate charges nothing.
TEST_F(Valores, DailyInterest) {
  provedor.balanceRows = {{{"Valor", 1500.0}, {"DataEmissao", Data(2025, 2, 3)}}};
  struct Caso {
    const char *nome;
    Row campos;
    Params params;
    const char *diario;
  } casos[] = {
      {"2% of 1.500,00", {{"TaxaJuroConta", 2.0}}, {}, "1,00"},
      {"a rate with decimals", {{"TaxaJuroConta", 1.5}}, {}, "0,75"},
      {"with the previous balance", {{"TaxaJuroConta", 2.0}}, {{"pDemonsSaldoAnterior", "1"}}, "2,00"},
      {"a blank rate", {}, {}, "0,00"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    session.reset(); // no variable of the case before
    const auto &r = Imprimir({Nota(1, c.campos)}, c.params);
    EXPECT_EQ(V(*Secoes(r, 8).at(0), "pTaxaJuroDiario"), c.diario);
  }
}

// Earlier invoices marked before a blank rate stay marked, and the run goes on.
TEST_F(Valores, ABlankRateDoesNotStopTheRun) {
  const auto &r = Imprimir({Nota(1, {{"TaxaJuroConta", 2.0}}), Nota(2), Nota(3, {{"TaxaJuroConta", 1.0}})});
  EXPECT_EQ(Secoes(r, 10).size(), 3u);
}

TEST_F(Valores, WithheldTaxLines) {
  const Row retidos = {{"ValorIRRF", 15.0}, {"ValorCSLL", 10.0}, {"ValorPIS", 6.5}, {"ValorCOFINS", 30.0}};
  const Row semCSLL = Com(retidos, {{"ValorCSLL", 0.0}});
  struct Caso {
    const char *nome;
    Row campos;
    Params params;
    Lines esperado;
  } casos[] = {
      {"one line for PIS, COFINS and CSLL",
       retidos,
       {{"pImprimirImpItens", "1"}},
       {"9 (-) IRRF RETIDO=15,00", "9 (-) PIS/COFINS/CSLL=46,50"}},
      {"CSLL 0: PIS and COFINS apart",
       semCSLL,
       {{"pImprimirImpItens", "1"}},
       {"9 (-) IRRF RETIDO=15,00", "9 (-) PIS RETIDO=6,50", "9 (-) COFINS RETIDO=30,00"}},
      {"one line each",
       retidos,
       {{"pImprimirImpItens", "2"}},
       {"9 (-) IRRF RETIDO=15,00", "9 (-) CSLL RETIDO=10,00", "9 (-) PIS RETIDO=6,50", "9 (-) COFINS RETIDO=30,00"}},
      {"not listed", retidos, {{"pImprimirImpItens", "0"}}, {}},
      {"no number: not listed", retidos, {{"pImprimirImpItens", "um"}}, {}},
      {"texts trimmed, blank ones the default",
       {{"ValorISSRetido", 5.0}, {"ValorINSS", 11.0}, {"ValorCSLL", 1.0}, {"ValorPIS", 1.0}, {"ValorCOFINS", 1.0}},
       {{"pImprimirImpItens", "1"},
        {"pDescrISSRetido", "  ISS da prefeitura  "},
        {"pDescrINSSRetido", "   "},
        {"pDescrPISCOFINSCSLLRetido", " Contribuições "}},
       {"9 ISS da prefeitura=5,00", "9 (-) INSS RETIDO=11,00", "9 Contribuições=3,00"}},
      {"two columns, code 5 in the first",
       {{"ValorIRRF", 15.0}},
       {{"pImprimirImpItens", "2"}, {"pColunas", "2"}, {"pPriCol", "1;5"}},
       {"12 (-) IRRF RETIDO=15,00|"}},
      {"two columns, in the second",
       {{"ValorIRRF", 15.0}},
       {{"pImprimirImpItens", "2"}, {"pColunas", "2"}, {"pPriCol", "1;3"}},
       {"12 (-) IRRF RETIDO=|15,00"}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    session.reset();
    const auto &r = Imprimir({Nota(1, c.campos)}, Com(c.params, {{"pQuantItensNota", "6"}}));
    Lines corpo = Corpo(r);
    ASSERT_GE(corpo.size(), 2u);
    EXPECT_EQ(Lines(corpo.begin() + 1, corpo.end() - 1), c.esperado);
  }
}

// 100,00 open since 17/01/2025 on account 7, at 03/03/2025: 45 days of 1%
// a month (1,50) and the 2% fine (2,00).
TEST_F(Valores, PreviousBalanceWithInterestAndFine) {
  provedor.balanceRows = {{{"CodigoCaixaConta", 7}, {"Valor", 100.0}, {"DataEmissao", Data(2025, 1, 17)}}};
  struct Caso {
    const char *juros;
    Lines corpo;
    const char *cabecalho;
  } casos[] = {
      {"1", {"9 Saldo Anterior=103,50"}, "1.603,50"},
      {"2", {"9 Saldo Anterior=100,00", "9 Juro/Multa do Saldo Anterior=3,50"}, "1.603,50"},
      {"0", {"9 Saldo Anterior=100,00"}, "1.600,00"},
      {"3", {"9 Saldo Anterior=100,00"}, "1.600,00"},
      {"5", {}, "1.600,00"},
      {"x", {"9 Saldo Anterior=100,00"}, "1.600,00"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.juros);
    session.reset(); // no variable of the case before
    const auto &r =
        Imprimir({Nota(1)}, {{"pDemonsSaldoAnterior", "1"}, {"pCalcularJuros", c.juros}, {"pQuantItensNota", "2"}});
    EXPECT_EQ(Corpo(r), Lines{"8"} + c.corpo + Lines{"10"});
    EXPECT_EQ(V(*Secoes(r, 8).at(0), "pValorLiquidoCabecalho"), c.cabecalho);
    EXPECT_EQ(V(*Secoes(r, 10).at(0), "pValorLiquidoRodape"), c.cabecalho);
    if (!c.corpo.empty()) {
      const auto *linha = Secoes(r, 9).at(0);
      EXPECT_EQ(V(*linha, "pQuantServNotaItem"), "0");
      EXPECT_EQ(V(*linha, "pValorUnitServNotaItem"), "0,00");
    }
  }
  // The provider was asked for the client's balance before the due date.
  ASSERT_GE(provedor.runs.size(), 2u);
  EXPECT_EQ(provedor.runs[1].kind, "balance");
  EXPECT_EQ(provedor.runs[1].params["pDataSaldoAnt"], "03/03/2025");
  EXPECT_EQ(provedor.runs[1].params["pCodigoClienteSaldoAnt"], "10");
}

// A body line of no item (the previous balance, its interest, a group's
// subtotal, the partial receipt, a withheld tax) shows no item's service
// code, municipal code or unit, though an item printed before it on the
// form, and its own quantity ("0" or blank); a copy's column subtotals are
// its own.
TEST_F(Valores, LinesOfNoItemShowNoItemsCodes) {
  provedor.balanceRows = {{{"CodigoCaixaConta", 7}, {"Valor", 100.0}, {"DataEmissao", Data(2025, 1, 17)}}};
  provedor.partialReceipt = 200;
  auto item = [](int numero) {
    return Row{{"CodigoEscrit", 1},
               {"SerieNS", "A"},
               {"NumeroNS", numero},
               {"TipoServico", 1},
               {"CodigoServicoEscrit", 2},
               {"CodigoMunicipal", 1719},
               {"QtdadeServNotaItem", 3.0},
               {"UnidServicoEscrit", "MÊS"},
               {"DescrServicoEscrit", "Folha"},
               {"ValorTotalServNotaItem", 1590.0}};
  };
  for (const char *colunas : {"1", "2"}) {
    SCOPED_TRACE(colunas);
    session.reset();
    provedor.offices[1].items = {item(1), item(2)};
    const auto &r = Imprimir({Nota(1, {{"ValorIRRF", 15.0}}), Nota(2, {{"ValorIRRF", 15.0}}), Nota(3)},
                             {{"pDemonsSaldoAnterior", "1"},
                              {"pCalcularJuros", "2"},
                              {"pImprimirImpItens", "2"},
                              {"pSepararTipoServ", "1"},
                              {"pColunas", colunas}});
    int semItem = 0;
    for (const auto *e : r.Sections()) {
      if (e->section != 9 && e->section != 12)
        continue;
      const std::string descricao = V(*e, "pDescrServicoEscrit");
      if (descricao.rfind("Folha", 0) == 0 || descricao == "Serviços prestados")
        continue;
      SCOPED_TRACE(descricao);
      ++semItem;
      EXPECT_EQ(V(*e, "pCodigoServicoEscrit"), "");
      EXPECT_EQ(V(*e, "pCodigoMunicipal"), "");
      EXPECT_EQ(V(*e, "pUnidServNotaItem"), "");
      const std::string quantidade = descricao == "SubTotal" || descricao == "(-) IRRF RETIDO" ? "" : "0";
      EXPECT_EQ(V(*e, "pQuantServNotaItem"), quantidade);
    }
    // balance, interest, subtotal, partial receipt, IRRF on the first two; balance, interest, receipt on the third
    EXPECT_EQ(semItem, 13);
    if (std::string(colunas) == "2") {
      EXPECT_EQ(V(*Secoes(r, 10).at(2), "pSubTotalRodapeCol2"), "0,00");
    }
  }
}

// Which account charges the earlier invoice, and with which quotation.
TEST_F(Valores, TheAccountAndTheQuotationOfTheInterest) {
  struct Caso {
    const char *nome;
    Variant contaLinha;
    int contaNota;
    Params params;
    const char *juroMulta;
  } casos[] = {
      {"the row's own account", 7, 8, {}, "3,50"},
      {"none: the invoice's interest account", Variant::Null(), 7, {}, "3,50"},
      {"an account without rates", 8, 7, {}, "0,00"},
      {"local money under the quotation type", 7, 8, {{"pTipo", "2"}, {"pCodigoMoeda", "0"}}, "3,50"},
      {"a type and a currency that are no numbers", 7, 8, {{"pTipo", "dois"}, {"pCodigoMoeda", "x"}}, "3,50"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    session.reset(); // no variable of the case before
    provedor.balanceRows = {{{"CodigoCaixaConta", c.contaLinha}, {"Valor", 100.0}, {"DataEmissao", Data(2025, 1, 17)}}};
    const auto &r = Imprimir({Nota(1, {{"CaixaContaJuroMulta", c.contaNota}})},
                             Com(c.params, {{"pDemonsSaldoAnterior", "1"}, {"pCalcularJuros", "2"}}));
    const auto linhas = Secoes(r, 9);
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(V(*linhas[1], "pValorTotalServNotaItem"), c.juroMulta);
  }
}

// Interest and fine of two earlier invoices add up; a balance of 0 charges
// none and prints no line.
TEST_F(Valores, SeveralEarlierInvoicesAndNoBalance) {
  provedor.balanceRows = {{{"CodigoCaixaConta", 7}, {"Valor", 100.0}, {"DataEmissao", Data(2025, 1, 17)}},
                          {{"CodigoCaixaConta", 7}, {"Valor", 50.0}, {"DataEmissao", Data(2025, 2, 1)}}};
  const Params params = {{"pDemonsSaldoAnterior", "1"}, {"pCalcularJuros", "2"}};
  // 50,00 for 30 days: 0,50 and 1,00.
  auto linhas = Secoes(Imprimir({Nota(1)}, params), 9);
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(V(*linhas[0], "pValorTotalServNotaItem"), "150,00");
  EXPECT_EQ(V(*linhas[1], "pValorTotalServNotaItem"), "5,00");
  provedor.balanceRows.clear();
  EXPECT_TRUE(Secoes(Imprimir({Nota(1)}, params), 9).empty());
}

// An unknown currency under the quotation type ends the run with the
// calculator's error; the invoice printed before stays marked.
TEST_F(Valores, AnUnknownCurrencyEndsTheRun) {
  Notas({{1, "A", 1, 10, "2025-03-03", 0, "0"}, {1, "A", 2, 10, "2025-03-03", 0, "0"}});
  // Only the second invoice has an earlier one open: the fourth run.
  provedor.afterRun = [this](int run, TnpqPowerParam &) {
    provedor.balanceRows.clear();
    if (run == 3)
      provedor.balanceRows = {{{"CodigoCaixaConta", 7}, {"Valor", 100.0}, {"DataEmissao", Data(2025, 1, 17)}}};
  };
  std::string erro;
  try {
    Imprimir({Nota(1), Nota(2)},
             {{"pDemonsSaldoAnterior", "1"}, {"pCalcularJuros", "1"}, {"pTipo", "2"}, {"pCodigoMoeda", "99"}});
  } catch (const Exception &e) {
    erro = e.what();
  }
  EXPECT_EQ(erro, "Moeda 99 não cadastrada.");
  EXPECT_FALSE(nDMConexao()->InTransaction());
  EXPECT_EQ(Marcas(), "1/A/1=1 1/A/2=0");
}

// The partial receipt prints after the items and comes off the footer, not
// off the header; the words follow the printed amounts.
TEST_F(Valores, PartialReceiptAndTheWords) {
  provedor.partialReceipt = 200;
  provedor.offices[1].items = {{{"CodigoEscrit", 1},
                                {"SerieNS", "A"},
                                {"NumeroNS", 1},
                                {"TipoServico", 1},
                                {"DescrServicoEscrit", "Honorários"},
                                {"ValorTotalServNotaItem", 1590.0}},
                               {{"CodigoEscrit", 1},
                                {"SerieNS", "A"},
                                {"NumeroNS", 1},
                                {"TipoServico", 2},
                                {"DescrServicoEscrit", "Cartório"},
                                {"ValorTotalServNotaItem", 10.0}}};
  const auto &r = Imprimir({Nota(1)}, {{"pDemonsSaldoAnterior", "1"}, {"pOcultarRessarcimento", "1"}});
  const Lines corpo = Corpo(r);
  EXPECT_EQ(Lines(corpo.begin(), corpo.begin() + 3),
            (Lines{"8", "9 Honorários =1.590,00", "9 (-) Recebimento parcial desta Nota=200,00"}));
  const auto *h = Secoes(r, 8).at(0);
  const auto *f = Secoes(r, 10).at(0);
  EXPECT_EQ(V(*h, "pValorLiquidoCabecalho"), "1.490,00");
  EXPECT_EQ(V(*h, "pValorLiqCabExtensoMinusc"), "mil quatrocentos e noventa reais");
  EXPECT_EQ(V(*f, "pValorLiquidoRodape"), "1.290,00");
  EXPECT_EQ(V(*f, "pValorLiquidoExtenso"), "mil duzentos e noventa reais* * * * * * * * * * *");
  EXPECT_EQ(V(*f, "pValorBrutoRodape"), "1.590,00");
  EXPECT_EQ(V(*f, "pValorBruto"), "1.600,00");
  auto parcial = provedor.runs.back();
  EXPECT_EQ(parcial.kind, "partial");
  EXPECT_EQ(parcial.params["pSerieNSParcial"], "A");
  EXPECT_EQ(parcial.params["pNumeroNSParcial"], "1");
  EXPECT_EQ(parcial.params["pCodigoClienteSaldoAnt"], "10");
}

// The amounts in words and the e-mail never lose a character: what does not
// fit its field goes on on the next line of the form, inside its frame, up
// to the largest amount the column holds.
TEST_F(Valores, WordsAndEMailContinueOnTheNextLineOfTheForm) {
  const std::string longo = std::string(60, 'a') + "@" + std::string(35, 'b') + ".com";
  const std::string brancos(68, ' ');
  const std::string ponto = "abcdefghij.klmnopqrst@exemplo.com."; // one character wider than the field
  // The words of 14.444,77: whole in the header, continued in the footer.
  const Lines cabecalho14 = {"|         quatorze mil quatrocentos e quarenta e quatro reais e setenta e sete centavos  "
                             "                      |"},
              rodape14 = {
                  "| Valor líquido        14.444,77  quatorze mil quatrocentos e quarenta e quatro reais e setenta "
                  "e sete         |",
                  "|                                 centavos* * * * * * * * * * *                               "
                  "                 |"};
  const struct {
    double liquido;
    std::string email;
    Lines email_, cabecalho, rodape;
  } casos[] = {
      {1290.0,
       "financeiro.1019@clientes.com.br",
       {"|         Inscr. est.                    Inscr. mun.                  E-mail financeiro.1019@clientes.com.br  "
        " |"},
       {"|         mil duzentos e noventa reais                                                                        "
        " |"},
       {"| Valor líquido         1.290,00  mil duzentos e noventa reais* * * * * * * * * * *                           "
        " |"}},
      {14444.77,
       "",
       {"|         Inscr. est.                    Inscr. mun.                  E-mail                                  "
        " |"},
       cabecalho14,
       rodape14},
      {999999999999.99,
       longo,
       {"|         Inscr. est.                    Inscr. mun.                  E-mail "
        "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa |",
        "|" + brancos + "        aaaaaaaaaaaaaaaaaaaaaaaaaaa@bbbbb |",
        "|" + brancos + "        bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.co |",
        "|" + brancos + "        m                                 |"},
       {"|         novecentos e noventa e nove bilhões novecentos e noventa e nove milhões novecentos e noventa e nove "
        " |",
        "|         mil novecentos e noventa e nove reais e noventa e nove centavos                                     "
        " |"},
       // The amount, wider than its field, leaves the words two columns less: the frame stays at the page's edge.
       {"| Valor líquido 999.999.999.999,99  novecentos e noventa e nove bilhões novecentos e noventa e nove milhões   "
        " |",
        "|                                   novecentos e noventa e nove mil novecentos e noventa e nove reais e       "
        " |",
        "|                                   noventa e nove centavos* * * * * * * * * * *                              "
        " |"}},
      {14444.77,
       ponto,
       {"|         Inscr. est.                    Inscr. mun.                  E-mail "
        "abcdefghij.klmnopqrst@exemplo.com |",
        "|" + brancos + "        ." + std::string(32, ' ') + " |"},
       cabecalho14,
       rodape14},
  };
  // The lines from the one holding `de` up to the one holding `ate`.
  auto entre = [](const Lines &linhas, const char *de, const char *ate) {
    Lines out;
    for (const std::string &l : linhas) {
      if (!out.empty() && l.find(ate) != std::string::npos)
        break;
      if (!out.empty() || l.find(de) != std::string::npos)
        out.push_back(l);
    }
    return out;
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(std::to_string(c.liquido) + " " + c.email);
    const auto &r =
        Imprimir({Nota(1, {{"ValorLiquido", c.liquido}, {"ValorBruto", c.liquido}, {"EmailCliente", c.email}})});
    const Lines &cabecalho = Secoes(r, 8).at(0)->lines;
    EXPECT_EQ(entre(cabecalho, "Inscr. est.", "Cobrança"), c.email_);
    const Lines palavras = entre(cabecalho, "Após o vencimento", "+---");
    EXPECT_EQ(Lines(palavras.begin() + 1, palavras.end()), c.cabecalho);
    EXPECT_EQ(entre(Secoes(r, 10).at(0)->lines, "Valor líquido", "| Data"), c.rodape);
  }
}

// Two invoices a sheet: a continuation of the footer's words takes the blank
// line the footer keeps for its subtotal line, so the second copy stays where
// it stands; a continuation of the e-mail has no blank line in the header and
// moves what follows it one line down. The page holds the page header, the
// first copy and the second one but for its spacer, and `sobra` lines more.
TEST_F(Valores, TwoInvoicesOfASheetStayOnTheirLinesWhereAContinuationFindsRoom) {
  const Row palavras = {{"ValorLiquido", 14444.77}, {"ValorBruto", 14444.77}},
            email = {{"EmailCliente", "financeiro.contas.a.pagar@clientes.com.br"}};
  const struct {
    const char *nome;
    Row primeira, segunda; // the fields of each invoice
    const char *colunas;
    int sobra, pagina; // the page of the second copy's footer
  } casos[] = {
      {"nothing continues", {}, {}, "1", 0, 1},
      {"the first copy's words", palavras, {}, "1", 0, 1},
      {"the words of both copies", palavras, palavras, "1", 0, 1},
      {"the first copy's e-mail", email, {}, "1", 0, 2},
      {"the first copy's e-mail, with a line to spare", email, {}, "1", 1, 1},
      {"the first copy's words and e-mail, with a line to spare", Com(palavras, email), {}, "1", 1, 1},
      {"the first copy's words under two columns, whose footer has no blank line", palavras, {}, "2", 0, 2},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nome);
    session.reset();
    ajustarDefinicao = [&c](TnrwDefinition &d) { d.pageLines = 3 + 25 + 24 + c.sobra; };
    const auto &r =
        Imprimir({Nota(1, c.primeira), Nota(2, c.segunda)}, {{"pQuantItensNota", "1"}, {"pColunas", c.colunas}});
    ASSERT_EQ(Secoes(r, 10).size(), 2u);
    EXPECT_EQ(Secoes(r, 10)[1]->page, c.pagina);
    EXPECT_EQ(Secoes(r, 8)[1]->page, 1);
  }
}

// A copy whose footer ends on the page's last line leaves its spacer and the
// gap of a sheet's two invoices there: the next copy starts the next page,
// and the last copy makes no page of a header alone.
TEST_F(Valores, ACopyEndingOnThePagesLastLineMakesNoPageOfItsHeaderAlone) {
  const struct {
    const char *linhasMeio;
    Lines linhas; // the lines after each footer: "11-" the spacer, "11" a gap line, with their pages
  } casos[] = {
      {"", {"11- 1", "11- 2"}},
      {"2", {"11- 1", "11 1", "11 1", "11- 2"}},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.linhasMeio);
    // page header 3, copy header 16, body 40, footer 7: 66 lines
    const auto &r =
        Imprimir({Nota(1), Nota(2)}, {{"pQuantItensNota", "40"}, {"pNota", "1"}, {"pLinhasMeioRel", c.linhasMeio}});
    Lines depois;
    bool rodape = false;
    for (const auto *e : r.Sections()) {
      if (e->section == 11 && rodape)
        depois.push_back((e->lines == Lines{""} ? "11- " : "11 ") + std::to_string(e->page));
      else if (e->section != 1)
        rodape = e->section == 10;
    }
    EXPECT_EQ(depois, c.linhas);
    EXPECT_EQ(Secoes(r, 8).at(1)->page, 2);
    EXPECT_EQ(r.pages, 2);
  }
}

// The invoice's observation prints whole in the footer of every copy, what
// does not fit its line going on under it; an invoice without one (or with
// blanks only) has the footer it always had. Each of its lines (a CR LF
// pair, an LF or a CR ends one; blank lines are left out) prints on a line of
// its own while the footer has one: a one-column footer has the line the
// two-column subtotals take; the lines past it follow the last, after a
// blank. The footer keeps its height.
TEST_F(Valores, TheObservationInTheFooterOfEveryCopy) {
  const std::string longa = "Retenção dispensada conforme IN 1234: o valor desta nota fica abaixo do mínimo e a base "
                            "segue acumulada para a próxima nota do tomador.";
  auto linha = [](const std::string &inicio, const std::string &texto) {
    return inicio + texto + std::string(static_cast<size_t>(95 - Length(texto)), ' ') + " |";
  };
  const std::string primeira = "| Observações: ", seguinte = "|" + std::string(14, ' ');
  const Lines duas = {linha(primeira, "Linha um"), linha(seguinte, "Linha dois")};
  const struct {
    const char *nome;
    Variant observacao;
    const char *colunas;
    Lines esperado;
  } casos[] = {
      {"none", Variant::Null(), "1", {}},
      {"blanks", "   ", "1", {}},
      {"one line", "Retenção dispensada conforme IN 1234", "1", {linha(primeira, "Retenção dispensada conforme IN 1234")}},
      {"two lines",
       longa,
       "1",
       {linha(primeira,
              "Retenção dispensada conforme IN 1234: o valor desta nota fica abaixo do mínimo e a base segue"),
        linha(seguinte, "acumulada para a próxima nota do tomador.")}},
      {"LF", "Linha um\nLinha dois", "1", duas},
      {"CR LF", "Linha um\r\nLinha dois", "1", duas},
      {"CR", "Linha um\rLinha dois", "1", duas},
      {"blank lines and blanks at the ends", "\r\n  \r\nLinha um  \r\n\r\n\n \nLinha dois\r\n\r\n", "1", duas},
      {"three lines", "Linha um\nLinha dois\nLinha três", "1",
       {linha(primeira, "Linha um"), linha(seguinte, "Linha dois Linha três")}},
      {"two columns", "Linha um\nLinha dois", "2", {linha(primeira, "Linha um Linha dois")}},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nome);
    session.reset();
    const auto &r =
        Imprimir({Nota(1, {{"ObservNota", c.observacao}})}, {{"pQuantCopias", "2"}, {"pColunas", c.colunas}});
    const auto rodapes = Secoes(r, 10);
    ASSERT_EQ(rodapes.size(), 2u);
    // the two-column subtotal line stands above the net value
    const size_t liquido = std::string(c.colunas) == "2" ? 4 : 3;
    for (const auto *rodape : rodapes) {
      const Lines &l = rodape->lines;
      ASSERT_GE(l.size(), 6u);
      EXPECT_LE(l.size(), 8u); // the footer's height
      // between the net value and the date line
      EXPECT_EQ(Lines(l.begin() + static_cast<long>(liquido) + 1, l.end() - 2), c.esperado);
      EXPECT_EQ(l[liquido].rfind("| Valor líquido", 0), 0u) << l[liquido];
      EXPECT_EQ(l[l.size() - 2].rfind("| Data", 0), 0u) << l[l.size() - 2];
    }
    EXPECT_EQ(test::LinhasLargas(r, kDefinicao, 112), Lines{});
  }
}

// Every line of the form keeps within its 112 columns on every value its
// columns hold: the office's number (10 characters), the invoice's and the
// client's numbers (any integer), the NFS-e number (20 characters) and an
// item's quantity (11 integer digits, 4 decimals, a sign), in either column
// mode; the invoice's number still follows its caption. A description that
// does not fit what its line leaves goes on under it, whole, and the body
// keeps its lines: a line that does not fit the rest of the body goes on to
// the next form.
TEST_F(Valores, TheFormKeepsItsWidthOnEveryValue) {
  const std::string nfse = "12345678901234567890";
  const std::string guias = "Reembolso de taxas e guias Guias e taxas pagas pelo escritório";
  const struct {
    const char *nome, *numeroEnder;
    int numero, cliente;
    std::string nfse;
    double quantidade;
    const char *colunas;
    std::string descricao;
    int itens, formularios;
  } casos[] = {
      {"KM 12 S/N", "KM 12 S/N", 1, 10, "", 1, "1", "Honorários", 1, 1},
      {"a number of 10 characters", "KM 1234 SN", 1, 10, "", 1, "1", "Honorários", 1, 1},
      {"7 digits", "100", 1234567, 10, "", 1, "1", "Honorários", 1, 1},
      {"the largest numbers", "100", 2147483647, 2147483647, nfse, 1, "1", "Honorários", 1, 1},
      {"the least numbers", "100", -2147483647 - 1, -2147483647 - 1, nfse, 1, "2", "Honorários", 1, 1},
      {"12,0625", "100", 1, 10, "", 12.0625, "1", "Honorários", 1, 1},
      {"1234,5678", "100", 1, 10, "", 1234.5678, "2", "Honorários", 1, 1},
      {"the largest quantity", "100", 1, 10, "", 99999999999.9999, "1", guias, 1, 1},
      {"the least quantity", "100", 1, 10, "", -99999999999.9999, "2", guias, 1, 1},
      {"a long description", "100", 1, 10, "", 1, "1", guias, 1, 1},
      {"a long description on the body's last line", "100", 1, 10, "", 1, "1", guias, 12, 2},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nome);
    session.reset();
    db.exec(std::string("update ESTAB set NUMENDERESTAB = '") + c.numeroEnder + "'");
    const Row item = {{"CodigoEscrit", 1},
                      {"SerieNS", "A"},
                      {"NumeroNS", c.numero},
                      {"TipoServico", 1},
                      {"QtdadeServNotaItem", c.quantidade},
                      {"DescrServicoEscrit", c.descricao},
                      {"ValorTotalServNotaItem", 1500.0}};
    provedor.offices[1].items.assign(static_cast<size_t>(c.itens), item);
    const auto &r = Imprimir({Nota(c.numero, {{"CodigoCliente", c.cliente}, {"NfseNumero", c.nfse}})},
                             {{"pColunas", c.colunas}});
    EXPECT_EQ(test::LinhasLargas(r, kDefinicao, 112), Lines{});
    const Lines &cabecalho = Secoes(r, 8).at(0)->lines;
    const std::string numero = FormatFloat("000000", c.numero);
    EXPECT_NE(cabecalho.at(1).find("Nº " + numero + " "), std::string::npos) << cabecalho.at(1);
    EXPECT_NE(cabecalho.at(2).find(std::string(" ") + c.numeroEnder + " "), std::string::npos) << cabecalho.at(2);
    EXPECT_NE(cabecalho.at(3).find("NFS-e " + c.nfse), std::string::npos) << cabecalho.at(3);
    EXPECT_NE(cabecalho.at(6).find(" " + std::to_string(c.cliente) + " "), std::string::npos) << cabecalho.at(6);
    const Lines &rodape = Secoes(r, 10).at(0)->lines;
    EXPECT_NE(rodape.at(rodape.size() - 2).find("Nota " + numero + " "), std::string::npos);
    // each form's body: its lines, and the item's text as read along them
    std::vector<int> corpos;
    std::string texto;
    for (const auto *e : r.Sections()) {
      if (e->section == 8)
        corpos.push_back(0);
      else if ((e->section == 9 || e->section == 11 || e->section == 12) && !corpos.empty() && e->lines != Lines{""})
        corpos.back() += static_cast<int>(e->lines.size());
      if (e->section == 9 || e->section == 12)
        for (const std::string &l : e->lines)
          texto += l + "\n";
    }
    EXPECT_EQ(corpos, std::vector<int>(static_cast<size_t>(c.formularios), 12));
    EXPECT_NE(texto.find(" " + FloatToStr(c.quantidade) + " "), std::string::npos) << texto;
    for (const char *palavra : {"Reembolso", "pagas", "escritório"})
      EXPECT_EQ(texto.find(palavra) != std::string::npos, c.descricao == guias) << palavra;
  }
}

TEST_F(Valores, FooterAmounts) {
  const auto &r =
      Imprimir({Nota(1, {{"ValorINSS", 11.0}, {"ValorISSRetido", 5.0}, {"AliqISS", 5.0}})}, {{"pImprimirData", "0"}});
  const auto *f = Secoes(r, 10).at(0);
  EXPECT_EQ(V(*f, "pValLiqValorINSS"), "1.511,00");
  EXPECT_EQ(V(*f, "pValLiqValISSRet"), "1.505,00");
  EXPECT_EQ(V(*f, "pAliqISS"), "5,00");
  EXPECT_EQ(V(*f, "pData"), "_____/______/______");
}

// Deduction lines after a full item block go on on a new form, and the last
// footer shows the amounts again.
TEST_F(Valores, DeductionLinesOfAFullBodyGoOnOnANewForm) {
  provedor.partialReceipt = 100;
  provedor.balanceRows = {{{"Valor", 40.0}, {"DataEmissao", Data(2025, 2, 1)}}};
  Row item = {{"CodigoEscrit", 1},
              {"SerieNS", "A"},
              {"NumeroNS", 1},
              {"TipoServico", 1},
              {"DescrServicoEscrit", "Honorários"},
              {"ValorTotalServNotaItem", 800.0}};
  provedor.offices[1].items = {item, item};
  const auto &r = Imprimir(
      {Nota(1, {{"ValorIRRF", 15.0}, {"AliqISS", 5.0}})},
      {{"pQuantItensNota", "2"}, {"pDemonsSaldoAnterior", "1"}, {"pCalcularJuros", "3"}, {"pImprimirImpItens", "2"}});
  EXPECT_EQ(Corpo(r),
            (Lines{"8", "9 Saldo Anterior=40,00", "9 Honorários =800,00", "10 ***", "8", "9 Honorários =800,00",
                   "9 (-) Recebimento parcial desta Nota=100,00", "10 ***", "8", "9 (-) IRRF RETIDO=15,00", "10"}));
}

// The client company's open taxes: on every copy of its first invoice, less
// all their payments, and on none of its later invoices.
TEST_F(Valores, ClientTaxesOnTheFirstInvoiceOfTheCompany) {
  db.insert("IMPOSTOCONTROLE", "CHAVECONTROLEIMPOSTO, CODIGOEMPRESA, CODIGOESTAB",
            {{1, 100, 1}, {2, 100, 1}, {3, 100, 1}, {4, 200, 1}});
  db.insert("IMPOSTOBAIXA", "CHAVECONTROLEIMPOSTO, VALORPGTOIMPOSTO", {{1, 100.0}, {1, 50.0}, {2, 80.0}, {4, 10.0}});
  auto imposto = [](int chave, int empresa, const char *descricao, double valor, int imprimiu = 0) {
    return Row{{"ChaveControleImposto", chave}, {"CodigoEmpresa", empresa}, {"CodigoEstab", 1},
               {"DescrImposto", descricao},     {"ValorImposto", valor},    {"Imprimiu", imprimiu}};
  };
  provedor.offices[1].taxes = {imposto(1, 100, "IRPJ", 500), imposto(2, 100, "ISS", 80), imposto(3, 100, "PIS", 30, 1),
                               imposto(4, 200, "COFINS", 60)};
  const auto &r = Imprimir({Nota(1), Nota(2), Nota(3, {{"CodigoEmpresa", 200}})},
                           {{"pListarImpostos", "2"}, {"pQuantCopias", "2"}, {"pQuantItensNota", "2"}});
  const Lines via1 = {"8", "9 Clientes IRPJ=350,00", "9 Clientes ISS=0,00", "10"};
  const Lines seguintes = {"8", "10", "8", "10", "8", "9 Clientes COFINS=50,00", "10", "8", "9 Clientes COFINS=50,00",
                           "10"};
  EXPECT_EQ(Corpo(r), via1 + via1 + seguintes);
  const auto cabecalhos = Secoes(r, 8);
  ASSERT_EQ(cabecalhos.size(), 6u);
  const Lines liquidos = {V(*cabecalhos[0], "pValorLiquidoCabecalho"), V(*cabecalhos[1], "pValorLiquidoCabecalho"),
                          V(*cabecalhos[2], "pValorLiquidoCabecalho"), V(*cabecalhos[4], "pValorLiquidoCabecalho")};
  EXPECT_EQ(liquidos, (Lines{"1.850,00", "1.850,00", "1.500,00", "1.550,00"}));
}

// Client-tax lines are one-column lines, whatever the columns of the body.
TEST_F(Valores, ClientTaxesInOneColumn) {
  db.insert("IMPOSTOCONTROLE", "CHAVECONTROLEIMPOSTO, CODIGOEMPRESA, CODIGOESTAB", {{1, 100, 1}});
  provedor.offices[1].taxes = {{{"ChaveControleImposto", 1},
                                {"CodigoEmpresa", 100},
                                {"CodigoEstab", 1},
                                {"DescrImposto", "IRPJ"},
                                {"ValorImposto", 500.0}}};
  const auto &r =
      Imprimir({Nota(1)}, {{"pListarImpostos", "1"}, {"pColunas", "2"}, {"pPriCol", "1"}, {"pQuantItensNota", "1"}});
  EXPECT_EQ(Corpo(r), (Lines{"8", "9 Clientes IRPJ=500,00", "10"}));
}

// A tax's name prints whole: one longer than the line's field goes on under
// itself and takes a body line more, so that the form keeps its height; where
// the body has no line left for it, the rest of the body is blank and it
// starts a new form.
TEST_F(Valores, AClientTaxsNameGoesOnUnderItself) {
  db.insert("IMPOSTOCONTROLE", "CHAVECONTROLEIMPOSTO, CODIGOEMPRESA, CODIGOESTAB", {{1, 100, 1}, {2, 100, 1}});
  auto imposto = [](int chave, const char *descricao) {
    return Row{{"ChaveControleImposto", chave}, {"CodigoEmpresa", 100},     {"CodigoEstab", 1},
               {"DescrImposto", descricao},     {"ValorImposto", 10.0}};
  };
  const struct {
    const char *itens;
    Lines corpo;
    std::vector<int> linhas; // the body lines of each form
  } casos[] = {
      {"3", {"8", "9 Clientes ISS=10,00", "9 Clientes IRRF - Remuneração de serviços profissionais=10,00", "10"}, {3}},
      {"2", {"8", "9 Clientes ISS=10,00", "10 ***", "8", "9 Clientes IRRF - Remuneração de serviços profissionais=10,00",
             "10"}, {2, 2}},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.itens);
    session.reset();
    provedor.offices[1].taxes = {imposto(1, "ISS"), imposto(2, "IRRF - Remuneração de serviços profissionais")};
    const auto &r = Imprimir({Nota(1)}, {{"pListarImpostos", "1"}, {"pQuantItensNota", c.itens}});
    EXPECT_EQ(Corpo(r), c.corpo);
    std::vector<int> linhas;
    Lines imposto;
    bool corpo = false; // between a header and its footer
    for (const auto *e : r.Sections()) {
      if (e->section == 8 || e->section == 10)
        corpo = e->section == 8;
      if (e->section == 8)
        linhas.push_back(0);
      if (corpo && (e->section == 9 || e->section == 11))
        linhas.back() += static_cast<int>(e->lines.size());
      if (e->section == 9 && e->lines.size() > 1)
        imposto = e->lines;
    }
    EXPECT_EQ(linhas, c.linhas);
    ASSERT_EQ(imposto.size(), 2u);
    EXPECT_NE(imposto[0].find("Clientes IRRF - Remuneração de serviços  "), std::string::npos) << imposto[0];
    EXPECT_NE(imposto[1].find("|                         profissionais  "), std::string::npos) << imposto[1];
  }
}

} // namespace
