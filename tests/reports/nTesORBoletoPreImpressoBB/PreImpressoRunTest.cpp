// The run of the slips on pre-printed forms: the provider's parameters, one
// section 8 a slip with no page end, the amounts of the rates, the
// instruction check and the provider freed on every way out.
#include "PreImpressoFixture.h"

#include <algorithm>

#include "LarguraFormulario.h"
#include "rtl/Reference.h"

using namespace preimpresso;

namespace {

// The run as a line: sections but the page headers, page ends by their kind.
std::string Fluxo(const TnrwRunRecord &r) {
  std::string out;
  for (const TnrwRunEvent &e : r.events) {
    std::string t;
    if (e.kind == K::Section && e.section != 1)
      t = std::to_string(e.section);
    else if (e.kind == K::PageEnd)
      t = "E:" + e.detail;
    if (!t.empty())
      out += (out.empty() ? "" : " ") + t;
  }
  return out;
}

std::vector<const TnrwRunEvent *> Slips(const TnrwRunRecord &r) {
  std::vector<const TnrwRunEvent *> out;
  for (const TnrwRunEvent *e : r.Sections())
    if (e->section == 8)
      out.push_back(e);
  return out;
}

} // namespace

TEST_F(PreImpressoTest, VersionAndClass) {
  EXPECT_EQ(sessao().Versao(), "[versao: 1.1.3.0]");
  EXPECT_EQ(sessao().Library().ClassDll()->ClassName(), "TnTesORGerarBoletoPreImpressoBB");
}

TEST_F(PreImpressoTest, HandsTheProviderItsSeventeenParametersInOrder) {
  // The report's own parameters, in the order the provider takes them.
  std::vector<std::pair<std::string, std::string>> esperados = {
      {"pCodigoEscrit", "1"},    {"pCodigoCliente", "10-20"}, {"pFiltroCliente", "f"},      {"pCodigoCaixaConta", "2"},
      {"pSerieNS", "A"},         {"pNotaInicial", "1"},       {"pNotaFinal", "9"},          {"pNumeroDctoInicial", "3"},
      {"pNumeroDctoFinal", "4"}, {"pNossoNumero", "42"},      {"pNossoNumeroInicial", "5"}, {"pNossoNumeroFinal", "6"},
      {"pOrdem", "2"},           {"pBoletoGrafico", "g"},     {"pBoletoPreImpresso", "1"}};
  sessao().Report().GetParams()->SetValues("pBancoValidar", "001");
  slips({Boleto()}, Params(esperados.begin(), esperados.end()));
  esperados.emplace_back("pRelatorioProcesso", ReferenceText(&sessao().Report()));
  esperados.emplace_back("pBancoValidar", "001");
  EXPECT_EQ(Provedor::recebidos, esperados);
  EXPECT_EQ(Provedor::criados, 1);
  EXPECT_EQ(Provedor::liberados, 1);
}

TEST_F(PreImpressoTest, ThreeSlipsPrintSectionEightEachWithoutPageEnds) {
  Boleto a, b, c;
  b.numeroDcto = "124";
  b.sacado = "Beta SA";
  b.valor = 150;
  b.munic = "Uberaba";
  b.uf = "MG";
  c.numeroDcto = "125";
  c.documento = 0; // a missing date prints blank
  TnrwRunRecord &r = slips(
      {a, b, c}, {{"pInstrucoes", "Juros [taxajuro], multa [TaxaMulta], protesto [DIAVCTO]."}, {"pProtestar", "7"}});
  EXPECT_EQ(Fluxo(r), "8 8 8");
  const auto s = Slips(r);
  ASSERT_EQ(s.size(), 3u);
  const std::vector<std::pair<const char *, const char *>> primeiro = {
      {"pDataDocumento", "01/02/2025"},
      {"pDataVencimento", "10/03/2025"},
      {"pNumeroDcto", "123"},
      {"pValorDocumento", "1.000,00"},
      {"pSacado", "Alfa Ltda"},
      {"pInscrFederalSacado", "44555666000172"},
      {"pLogradSacado", "Av."},
      {"pEnderSacado", "Brasil"},
      {"pNumEnderSacado", "9"},
      {"pComplEnderSacado", "Loja 1"},
      {"pBairroEnderSacado", "Jardins"},
      {"pCepEnderSacado", "01400000"},
      {"pEstadoSacado", "SP"},
      {"pNomeMunicSacado", "São Paulo"},
      {"pMemo", "Juros 1,00, multa 20,00, protesto 7."}};
  for (const auto &[nome, esperado] : primeiro)
    EXPECT_EQ(V(*s[0], nome), esperado) << nome;
  EXPECT_EQ(V(*s[0], "pDataProcess"), DateToStr(Date()));
  EXPECT_EQ(V(*s[1], "pSacado"), "Beta SA");
  EXPECT_EQ(V(*s[1], "pNomeMunicSacado"), "Uberaba");
  EXPECT_EQ(V(*s[1], "pMemo"), "Juros 0,15, multa 3,00, protesto 7.");
  EXPECT_EQ(V(*s[2], "pNumeroDcto"), "125");
  EXPECT_EQ(V(*s[2], "pDataDocumento"), "");
  EXPECT_EQ(r.Of(K::MessageConfig).size(), 1u);
  EXPECT_TRUE(r.Messages().empty());
  EXPECT_EQ(Provedor::liberados, 1);
}

// A blank rate gives 0,00 like an empty one, as on the graphic slip, rather
// than ending the run with a conversion error.
TEST_F(PreImpressoTest, RatesGiveTheAmountsAndBlankOrEmptyGiveZero) {
  struct Case {
    const char *juro, *multa, *memo;
  } cases[] = {
      {"3", "2", "1,00 20,00"},
      {"", "", "0,00 0,00"},
      {" ", " ", "0,00 0,00"},
      {"1,5", " 10 ", "0,50 100,00"},
  };
  for (const Case &c : cases) {
    Provedor::juro = c.juro;
    Provedor::multa = c.multa;
    TnrwRunRecord &r = slips({Boleto()}, {{"pInstrucoes", "[TAXAJURO] [TAXAMULTA]"}});
    ASSERT_EQ(Slips(r).size(), 1u) << "'" << c.juro << "'";
    EXPECT_EQ(V(*Slips(r)[0], "pMemo"), c.memo) << "'" << c.juro << "'";
  }
}

TEST_F(PreImpressoTest, ARateThatIsNoNumberRaisesAfterTheProviderIsFreed) {
  Provedor::juro = "abc";
  EXPECT_THROW(slips({Boleto(), Boleto()}, {{"pInstrucoes", "x"}}), EConvertError);
  EXPECT_EQ(Provedor::criados, 1);
  EXPECT_EQ(Provedor::liberados, 1);
  EXPECT_TRUE(Slips(sessao().Report().Record()).empty());
}

TEST_F(PreImpressoTest, ProtestDaysAreZeroWhenBlankOrNoNumber) {
  for (const auto &[dias, memo] : {std::pair{"", "0"}, std::pair{"x", "0"}, std::pair{" 12 ", "12"}}) {
    TnrwRunRecord &r = slips({Boleto()}, {{"pInstrucoes", "[DiaVcto]"}, {"pProtestar", dias}});
    ASSERT_EQ(Slips(r).size(), 1u);
    EXPECT_EQ(V(*Slips(r)[0], "pMemo"), memo) << "'" << dias << "'";
  }
}

TEST_F(PreImpressoTest, InvalidInstructionsEndTheRunBeforeTheProvider) {
  for (const char *instrucoes : {"Juros [TAXAJUROS]", "[ DIAVCTO]", "só um [", "fim ]", "[OUTRA]"}) {
    TnrwRunRecord &r = slips({Boleto()}, {{"pInstrucoes", instrucoes}});
    EXPECT_EQ(Fluxo(r), "") << instrucoes;
    ASSERT_EQ(r.Messages().size(), 1u) << instrucoes;
    EXPECT_EQ(r.Messages()[0].first, 0) << "tmErro";
    EXPECT_EQ(r.Messages()[0].second, "Atenção! Instruções inválidas!");
    ASSERT_EQ(r.Of(K::MessageConfig).size(), 1u) << "the list is prepared first";
    EXPECT_EQ(r.Of(K::MessageConfig)[0]->text, "Mensagem");
  }
  EXPECT_EQ(Provedor::criados, 0);
}

TEST_F(PreImpressoTest, NothingToPrintWithoutRowsOrComponents) {
  struct Case {
    const char *what;
    std::vector<Boleto> boletos;
    bool semInform, semConta;
  } cases[] = {
      {"no rows", {}, false, false},
      {"no cdsInformBoleto", {Boleto()}, true, false},
      {"no cdsCaixaConta", {Boleto()}, false, true},
  };
  for (const Case &c : cases) {
    Provedor::Limpar();
    Provedor::semInform = c.semInform;
    Provedor::semConta = c.semConta;
    TnrwRunRecord &r = slips(c.boletos, {{"pInstrucoes", "x"}});
    EXPECT_EQ(Fluxo(r), "") << c.what;
    EXPECT_TRUE(r.Messages().empty()) << c.what;
    EXPECT_EQ(Provedor::liberados, 1) << c.what;
  }
}

TEST_F(PreImpressoTest, TheProviderIsFreedWhenItsRunOrAColumnFails) {
  Provedor::falhar = true;
  EXPECT_THROW(slips({Boleto()}, {{"pInstrucoes", "x"}}), Exception);
  EXPECT_EQ(Provedor::liberados, 1);
  Provedor::Limpar();
  Provedor::semMunic = true;
  EXPECT_THROW(slips({Boleto()}, {{"pInstrucoes", "x"}}), Exception);
  EXPECT_EQ(Provedor::criados, 1);
  EXPECT_EQ(Provedor::liberados, 1);
}

// Every column of the payer's address at its full length: each line keeps to
// the form's 80 columns, the street and then the complement giving way to
// the number, the district and then the municipality to the CEP and state.
TEST_F(PreImpressoTest, LongAddressesStayOnTheForm) {
  Boleto b;
  test::EnderecoCheio().Em(b);
  TnrwRunRecord &r = slips({b}, {{"pInstrucoes", "x"}});
  EXPECT_EQ(test::LinhasLargas(r, kNome, 80), std::vector<std::string>{});
  const auto slip = Slips(r);
  ASSERT_EQ(slip.size(), 1u);
  EXPECT_EQ(V(*slip[0], "pNumEnderSacado"), "1234567890");
  EXPECT_EQ(V(*slip[0], "pCepEnderSacado"), "01400000");
  const std::string rua =
      "         " + b.lograd + " " + V(*slip[0], "pEnderSacado") + ", 1234567890 " + V(*slip[0], "pComplEnderSacado");
  EXPECT_NE(std::find(slip[0]->lines.begin(), slip[0]->lines.end(), rua), slip[0]->lines.end());
  EXPECT_EQ(Length(V(*slip[0], "pEnderSacado")), 17) << "the street first, down to 20 characters and below";
  EXPECT_EQ(Length(V(*slip[0], "pComplEnderSacado")), 20);
}

// The form's lines are fixed: the instructions take their line and the three
// blank ones below it, what does not fit them is cut at a word's end, and
// the payer stays on its line whatever the instructions; four slips fill a
// page of 66 rows.
TEST_F(PreImpressoTest, TheInstructionsKeepToTheFormsLines) {
  const std::string padrao = "Após o vencimento, juros de R$ [TAXAJURO] ao dia e multa de R$ [TAXAMULTA]. "
                             "Protestar após [DIAVCTO] dias.";
  const std::string longa = "Não receber após 30 dias do vencimento. Cobrar juros de R$ [TAXAJURO] ao dia e "
                            "multa de R$ [TAXAMULTA] após o vencimento. Protestar após [DIAVCTO] dias úteis. "
                            "Em caso de dúvida procure o escritório pelo telefone ou pelo correio eletrônico. "
                            "Guarde este comprovante de pagamento.";
  const struct {
    std::string instrucoes;
    std::vector<std::string> linhas;
  } cases[] = {
      {padrao,
       {"Após o vencimento, juros de R$ 1,00 ao dia e multa de R$", "20,00. Protestar após 5 dias.", "", ""}},
      {"", {"", "", "", ""}},
      {longa,
       {"Não receber após 30 dias do vencimento. Cobrar juros de R$", "1,00 ao dia e multa de R$ 20,00 após o vencimento. Protestar",
        "após 5 dias úteis. Em caso de dúvida procure o escritório pelo", "telefone ou pelo correio eletrônico. Guarde este comprovante"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.instrucoes);
    TnrwRunRecord &r = slips(std::vector<Boleto>(5), {{"pInstrucoes", c.instrucoes}, {"pProtestar", "5"}});
    EXPECT_EQ(test::LinhasPorPagina(r), (std::vector<int>{66, 18}));
    const auto slip = Slips(r);
    ASSERT_EQ(slip.size(), 5u);
    for (const TnrwRunEvent *e : slip) {
      ASSERT_EQ(e->lines.size(), 16u);
      std::vector<std::string> instrucoes;
      for (size_t i = 6; i < 10; ++i)
        instrucoes.push_back(TrimRight(e->lines[i]));
      EXPECT_EQ(instrucoes, c.linhas);
      EXPECT_EQ(e->lines[10].substr(0, 18), "Pagador: Alfa Ltda");
    }
  }
}

// With the stand-in provider on the database: a title of -10,00 among the
// others is named in a warning and left out; the others print.
TEST_F(PreImpressoTest, WithTheSlipProviderATitleOutsideTheBarCodeIsLeftOut) {
  RegisterModuleClass<TnTesDPGerarBoleto>("TnTesDPGerarBoleto");
  db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME", {{1, "Escritório Centro"}});
  db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE", {{10, "Alfa Ltda"}});
  db.insert("CAIXACONTA", "CODIGOCAIXACONTA, CODIGOBANCO, NUMEROAGENCIA, NUMEROCONTA, CARTEIRA",
            {{2, 1, 1234, 105467, "17"}});
  db.insert("CONTARECEBER",
            "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, CODIGOCAIXACONTA",
            {{1, "7", 10, "2025-02-01", "2025-02-21", 100.0, 2},
             {1, "8", 10, "2025-02-01", "2025-02-22", 100000000.0, 2},
             {1, "9", 10, "2025-02-01", "2025-02-22", 300.0, 2}});
  TnrwRunRecord &r = run({{"pCodigoEscrit", "1"}, {"pCodigoCaixaConta", "2"}, {"pInstrucoes", "x"}});
  std::vector<std::string> documentos;
  for (const TnrwRunEvent *e : Slips(r))
    documentos.push_back(V(*e, "pNumeroDcto"));
  EXPECT_EQ(documentos, (std::vector<std::string>{"7", "9"}));
  EXPECT_EQ(r.Messages(),
            (std::vector<std::pair<int, std::string>>{
                {tmAviso, "Valor fora do código de barras: 100.000.000,00 (escritório 1, documento 8, "
                          "cliente 10 - Alfa Ltda); boleto não impresso, nada registrado para o título"}}));
}
