// The graphic slip's run: the two checks before anything is made, the
// parameters handed to the provider, an empty answer, the office and slip
// variables, the our-number parts, the instruction amounts, the logo and
// the release of the provider on every way out.
#include "BoletoFixture.h"

#include "rtl/Reference.h"

using namespace boleto;

// The cases share one fixture and run in turn, so each one resets Provedor::criados to count only
// its own run. Tag names are accepted in any letter case, but a blank inside the brackets, an
// unknown name or an unclosed bracket is refused. When the instructions and a document number are
// both bad, only the instructions' message appears.
TEST_F(BoletoTest, ChecksEndTheRunBeforeTheProviderIsMade) {
  // The hint comes once, after every invalid-number message. With two bad numbers the list is both
  // messages and then the hint.
  const std::string hint =
      "Para filtrar notas fiscais, utilize os parâmetros \"Série\", \"Nota Inicial\" e \"Nota Final\"";
  struct Case {
    Params params;
    // The texts are compared as a whole list, in order.
    std::vector<std::string> messages; // empty: the run goes on
  } cases[] = {
      {{{"pInstrucoes", "Juros [taxajuro], multa [TaxaMulta], [DIAVCTO] dias"}}, {}},
      {{{"pInstrucoes", "Juros [ TAXAJURO]"}}, {"Atenção! Instruções inválidas!"}},
      {{{"pInstrucoes", "[X]"}}, {"Atenção! Instruções inválidas!"}},
      {{{"pInstrucoes", "Multa ["}}, {"Atenção! Instruções inválidas!"}},
      {{{"pInstrucoes", "[X]"}, {"pNumeroDctoInicial", "12a"}}, {"Atenção! Instruções inválidas!"}},
      {{{"pNumeroDctoInicial", " 123 "}, {"pNumeroDctoFinal", "456"}}, {}},
      {{{"pNumeroDctoInicial", "12a"}},
       {"O valor informado no parâmetro \"Número Documento Inicial\" (\"12a\") é inválido.", hint}},
      {{{"pNumeroDctoInicial", " 1 2 "}, {"pNumeroDctoFinal", "-5"}},
       {"O valor informado no parâmetro \"Número Documento Inicial\" (\"1 2\") é inválido.",
        "O valor informado no parâmetro \"Número Documento Final\" (\"-5\") é inválido.", hint}},
      {{{"pNumeroDctoInicial", "   "}, {"pNumeroDctoFinal", ""}}, {}},
  };
  for (const auto &c : cases) {
    Provedor::criados = 0;
    // The three checked parameters start blank, so an earlier case's value cannot leak into the
    // next one, and the case's own values are laid over them. Document numbers are judged after
    // trimming: " 123 " passes, " 1 2 " is quoted as "1 2", "-5" is refused, and blank passes.
    Params p = test::Com({{"pInstrucoes", ""}, {"pNumeroDctoInicial", ""}, {"pNumeroDctoFinal", ""}}, c.params);
    TnrwRunRecord &r = slips({Boleto()}, p);
    std::vector<std::string> textos;
    // Every message of a stopped run has to be an error.
    for (const auto &[kind, text] : r.Messages()) {
      EXPECT_EQ(kind, tmErro);
      textos.push_back(text);
    }
    EXPECT_EQ(textos, c.messages);
    const bool segue = c.messages.empty();
    // When a check fails, no provider is made, no message list is prepared and no slip prints.
    // When all checks pass, exactly one of each appears.
    EXPECT_EQ(Provedor::criados, segue ? 1 : 0);
    EXPECT_EQ(r.Of(K::MessageConfig).size(), segue ? 1u : 0u) << "the list is prepared only after the checks";
    EXPECT_EQ(Boletos(r).size(), segue ? 1u : 0u);
    // The parameter reads "2" even in stopped runs, so it is written before the checks.
    EXPECT_EQ(valor("pBoletoGrafico"), "2") << "set before the checks";
  }
  // The record holds the last case's run, and that case passes. Its message list therefore has an
  // item for front() to read.
  ASSERT_EQ(sessao().Report().Record().Of(K::MessageConfig).front()->text, "Mensagem");
}

TEST_F(BoletoTest, TheProviderGetsItsParametersInOrder) {
  const Params dados = {{"pCodigoCliente", "10;20"},
                        {"pCodigoCaixaConta", "2"},
                        {"pFiltroCliente", "f"},
                        {"pSerieNS", "A"},
                        {"pNotaInicial", "1"},
                        {"pNotaFinal", "9"},
                        {"pParcelaInicial", "1"},
                        {"pParcelaFinal", "2"},
                        {"pNumeroDctoInicial", "3"},
                        {"pNumeroDctoFinal", "4"},
                        {"pNossoNumero", "500"},
                        {"pCarteira", "17"},
                        {"pCobranca", "c"},
                        {"pOrdem", "2"},
                        {"pNossoNumeroInicial", "7"},
                        {"pBoletoGrafico", "1"},
                        {"pBoletoPreImpresso", "0"},
                        {"pBancoValidar", "341"},
                        {"pByte", "b"}};
  // pTipoCobranca is trimmed. Blank becomes "0", " 336 " becomes "336", and text that is no number
  // becomes "1". The correspondent bank and the prefix default to "0" when absent, but a prefix
  // given blank reaches the provider blank.
  struct Case {
    Params extra;
    const char *correspondente, *prefixo, *tipo;
  } cases[] = {
      {{{"pTipoCobranca", ""}}, "0", "0", "0"},
      {{{"pTipoCobranca", " 336 "}}, "0", "0", "336"},
      {{{"pTipoCobranca", "abc"}}, "0", "0", "1"},
      {{{"pTipoCobranca", "1"}, {"pCodigoBancoCorrespondente", "33"}, {"pPrefixoBraNossoNumero", ""}}, "33", "", "1"},
  };
  for (const auto &c : cases) {
    Provedor::recebidos.clear();
    slips({Boleto()}, test::Com(dados, c.extra));
    // The report reaches the provider as a reference number. The check after the comparison turns
    // that number back into the same report object.
    const std::string relatorio = IntToStr(Handles::refOf(&sessao().Report()));
    // The list is compared whole, so order counts. pCodigoEscrit arrives as "1" although the case
    // does not set it, and pBoletoGrafico arrives as "2" although the data set it to "1".
    const std::vector<std::pair<std::string, std::string>> esperados = {
        {"pCodigoBancoCorrespondente", c.correspondente},
        {"pPrefixoNossoNumero", c.prefixo},
        {"pCodigoEscrit", "1"},
        {"pCodigoCliente", "10;20"},
        {"pCodigoCaixaConta", "2"},
        {"pFiltroCliente", "f"},
        {"pSerieNS", "A"},
        {"pNotaInicial", "1"},
        {"pNotaFinal", "9"},
        {"pParcelaInicial", "1"},
        {"pParcelaFinal", "2"},
        {"pNumeroDctoInicial", "3"},
        {"pNumeroDctoFinal", "4"},
        {"pNossoNumero", "500"},
        {"pCarteira", "17"},
        {"pCobranca", "c"},
        {"pOrdem", "2"},
        {"pRelatorioProcesso", relatorio},
        {"pNossoNumeroInicial", "7"},
        {"pBoletoGrafico", "2"},
        {"pBoletoPreImpresso", "0"},
        {"pBancoValidar", "341"},
        {"pTipoCobranca", c.tipo},
        {"pByte", "b"}};
    EXPECT_EQ(Provedor::recebidos, esperados) << c.tipo;
    EXPECT_EQ(ReferencedObject<TnrwReport>("pRelatorioProcesso", relatorio), &sessao().Report());
  }
}

// No set, or no rows: nothing printed, no message, the provider freed.
TEST_F(BoletoTest, AnEmptyAnswerEndsTheRunSilently) {
  struct Case {
    const char *what;
    bool semInform, semConta;
    std::vector<Boleto> boletos;
  } cases[] = {{"no rows", false, false, {}},
               {"no cdsInformBoleto", true, false, {Boleto()}},
               {"no cdsCaixaConta", false, true, {Boleto()}}};
  // The flags stay on the fixture's Provedor across cases and are reassigned each time. Each case
  // leaves the record with no section, no message and no page end, and the provider freed as often
  // as it was made.
  for (const auto &c : cases) {
    Provedor::semInform = c.semInform;
    Provedor::semConta = c.semConta;
    TnrwRunRecord &r = slips(c.boletos);
    EXPECT_TRUE(r.Sections().empty()) << c.what;
    EXPECT_TRUE(r.Messages().empty()) << c.what;
    EXPECT_TRUE(r.Of(K::PageEnd).empty()) << c.what;
    EXPECT_EQ(Provedor::liberados, Provedor::criados) << c.what;
  }
}

// The NFSe number goes into pNumeroDcto after the document number, while pNfseNumero stays empty.
// In the memo, [TAXAJURO] becomes 1,00, [TAXAMULTA] becomes 20,00 and [DIAVCTO] takes pProtestar's
// 5.
TEST_F(BoletoTest, OfficeAndSlipVariables) {
  Boleto b;
  b.nfse = Variant("202400000123");
  TnrwRunRecord &r =
      slips({b}, {{"pInstrucoes", "Juros de [TAXAJURO] ao dia, multa de [TAXAMULTA], protesto em [DIAVCTO] dias"},
                  {"pProtestar", "5"}});
  const auto boletos = Boletos(r);
  ASSERT_EQ(boletos.size(), 1u);
  const TnrwRunEvent &e = *boletos[0];
  const std::vector<std::pair<std::string, std::string>> esperados = {
      {"pEnderecoCedente", "Rua das Flores 100 Centro São Paulo/SP 01001000"},
      {"pCepEnderCedente", "01001000"},
      {"pBairroEnderCedente", "Centro"},
      {"pNumEnderCedente", "100"},
      {"pComplEnderCedente", "Sala 2"},
      {"pEnderCedente", "das Flores"},
      {"pLogradCedente", "Rua"},
      {"pMunicCedente", "São Paulo"},
      {"pEstadoCedente", "SP"},
      {"pNomeEscrit", "Escritório Centro"},
      {"pInscrFederalCedente", "11222333000181"},
      {"pDataDocumento", "01/02/2025"},
      {"pDataDocumentoAno", "25"},
      {"pNumeroDcto", "123 NFSe: 202400000123"},
      {"pDataVencimento", "10/03/2025"},
      {"pValorDocumento", "1.000,00"},
      {"pSacado", "Alfa Ltda"},
      {"pCodigoClienteTxt", "10"},
      {"pInscrFederalSacado", "44555666000172"},
      {"pLogradSacado", "Av."},
      {"pEnderSacado", "Brasil"},
      {"pNumEnderSacado", "9"},
      {"pComplEnderSacado", "Loja 1"},
      {"pBairroEnderSacado", "Jardins"},
      {"pCepEnderSacado", "01400000"},
      {"pDDDFoneCliente", "11"},
      {"pNumeroFoneCliente", "55551234"},
      {"pEstadoSacado", "SP"},
      {"pMunicSacado", "São Paulo"},
      {"PImpNossoNumero", "000000000078"},
      {"PImpNossoNumeroSemDig", "00000000007"},
      {"PImpNossoNumeroSoDig", "8"},
      {"pLinhaDigitavel", "00191.23413 70000.000003 07010.546708 1 10160000010000"},
      {"pLinhaDigitavelSemFormatacao", "00191234137000000000307010546708110160000010000"},
      {"pCodigoBarra", "00191101600000100001234170000000000701054670"},
      {"pDigitaoCobranca", "001-9"},
      {"pCodigoBanco", "1"},
      {"pNumeroAgencia", "1234"},
      {"pDigitoAgencia", "5"},
      {"pCodigoCedente", "3128557"},
      {"pNumeroConta", "0105467"},
      {"pDigitoConta", "8"},
      {"pDataProcess", DateToStr(Date())},
      {"pCarteiraDesc", "17"},
      {"pMemo", "Juros de 1,00 ao dia, multa de 20,00, protesto em 5 dias"},
      {"pNfseNumero", ""}};
  for (const auto &[nome, texto] : esperados)
    EXPECT_EQ(V(e, nome), texto) << nome;
  // Set in the order above: the record keeps the variables in the order they were made.
  std::vector<std::string> ordem;
  // The record's values are walked in the order they were stored. Only names expected with a
  // non-empty text are kept, so the empty pNfseNumero does not take part in the order check.
  for (const auto &[nome, texto] : e.values)
    for (const auto &[n, t] : esperados)
      if (n == nome && !t.empty())
        ordem.push_back(nome);
  std::vector<std::string> esperada;
  for (const auto &[n, t] : esperados)
    if (!t.empty())
      esperada.push_back(n);
  EXPECT_EQ(ordem, esperada);
}

// Office "3" and the text "x" both yield the fixed text and an empty municipality. Office 2 has no
// municipality, so its address shows nothing before "/MG".
TEST_F(BoletoTest, OfficeAddressMissing) {
  struct Case {
    const char *escritorio, *endereco, *municipio;
  } cases[] = {{"3", "Endereço não informado", ""},
               {"x", "Endereço não informado", ""},
               {"2", "Rua Norte 5 Vila /MG 30100000", ""}};
  for (const auto &c : cases) {
    Provedor::boletos = {Boleto()};
    TnrwRunRecord &r = run({{"pCodigoEscrit", c.escritorio}});
    ASSERT_EQ(Boletos(r).size(), 1u) << c.escritorio;
    EXPECT_EQ(V(*Boletos(r)[0], "pEnderecoCedente"), c.endereco) << c.escritorio;
    EXPECT_EQ(V(*Boletos(r)[0], "pMunicCedente"), c.municipio) << c.escritorio;
  }
  // The loop's last run, office 2, left pLogradCedente set. The run with office 3 that follows
  // must clear all eight address parts, so no earlier run's value survives.
  EXPECT_EQ(valor("pLogradCedente"), "Rua");
  run({{"pCodigoEscrit", "3"}});
  for (const char *nome : {"pCepEnderCedente", "pBairroEnderCedente", "pNumEnderCedente", "pComplEnderCedente",
                           "pEnderCedente", "pLogradCedente", "pMunicCedente", "pEstadoCedente"})
    EXPECT_EQ(valor(nome), "") << nome;
}

// The last character is the digit and the rest is the part without it. For example, 12345678
// splits into 1234567 and 8, and a single "7" leaves an empty rest.
TEST_F(BoletoTest, OurNumberParts) {
  struct Case {
    const char *nosso;
    bool prefixo;
    const char *semDigito, *digito;
  } cases[] = {
      {"12345678", false, "1234567", "8"},
      {"000000000078", false, "00000000007", "8"},
      {"7", false, "", "7"},
  };
  for (const auto &c : cases) {
    Boleto b;
    b.nossoNumero = c.nosso;
    TnrwRunRecord &r = slips({b});
    EXPECT_EQ(V(*Boletos(r)[0], "PImpNossoNumero"), c.nosso);
    EXPECT_EQ(V(*Boletos(r)[0], "PImpNossoNumeroSemDig"), c.semDigito) << c.nosso;
    EXPECT_EQ(V(*Boletos(r)[0], "PImpNossoNumeroSoDig"), c.digito) << c.nosso;
  }
}

// The prefix parameter's presence alone cuts the our-number to six characters.
TEST_F(BoletoTest, OurNumberWithThePrefixParameter) {
  // The first six characters are kept whether the prefix is blank or "9". The digit is still the
  // last character.
  for (const char *prefixo : {"", "9"}) {
    Boleto b;
    b.nossoNumero = "12345678";
    TnrwRunRecord &r = slips({b}, {{"pPrefixoBraNossoNumero", prefixo}});
    EXPECT_EQ(V(*Boletos(r)[0], "PImpNossoNumeroSemDig"), "123456") << prefixo;
    EXPECT_EQ(V(*Boletos(r)[0], "PImpNossoNumeroSoDig"), "8");
  }
}

// Interest is the monthly rate spread over thirty days: 1000,00 × 3% / 30 = 1,00, and 100,00 × 1%
// / 30 = 0,0333, shown as 0,03. The fine is a flat rate on the value, with a comma decimal read:
// 150,00 × 2,5% = 3,75. A blank or all-space rate gives 0,00, and pProtestar "x" gives 0 days.
TEST_F(BoletoTest, InstructionAmountsPerSlip) {
  struct Case {
    double valor;
    const char *juro, *multa, *memo;
  } cases[] = {
      {1000.00, "3", "", "J 1,00 M 0,00 D 0"},
      {150.00, "", "2", "J 0,00 M 3,00 D 0"},
      {150.00, "  ", "2,5", "J 0,00 M 3,75 D 0"},
      {100.00, "1", "1", "J 0,03 M 1,00 D 0"},
  };
  for (const auto &c : cases) {
    Boleto b;
    b.valor = c.valor;
    Conta conta;
    conta.juro = c.juro;
    conta.multa = c.multa;
    Provedor::conta = conta;
    TnrwRunRecord &r = slips({b}, {{"pInstrucoes", "J [TAXAJURO] M [TAXAMULTA] D [DIAVCTO]"}, {"pProtestar", "x"}});
    EXPECT_EQ(V(*Boletos(r)[0], "pMemo"), c.memo);
  }
}

// A rate that is no number ends the run after the provider is freed; the slips before it stay printed.
TEST_F(BoletoTest, ABadRateEndsTheRunAfterTheRelease) {
  // The rate "1%" cannot be converted, so the run throws. The one provider made is still freed
  // before the error leaves, and no slip is recorded.
  Conta conta;
  conta.juro = "1%";
  Provedor::conta = conta;
  Provedor::boletos = {Boleto()};
  EXPECT_THROW(run({{"pCodigoEscrit", "1"}, {"pInstrucoes", "[TAXAJURO]"}}), EConvertError);
  EXPECT_EQ(Provedor::criados, 1);
  EXPECT_EQ(Provedor::liberados, 1);
  EXPECT_TRUE(Boletos(sessao().Report().Record()).empty());

  // A provider that fails also ends the run with an exception, and it is freed too, bringing the
  // count to two.
  Provedor::falhar = true;
  EXPECT_THROW(run({}), Exception);
  EXPECT_EQ(Provedor::liberados, 2);
}

// An account without rows: empty account data, bank 0 and no bank variant, amounts 0,00.
TEST_F(BoletoTest, AnAccountWithoutRows) {
  // With no account row, the agency and account are zero-padded to four and seven places, while
  // the bank, agency digit and assignor code stay empty. Both rates give 0,00.
  Provedor::conta.reset();
  Boleto b;
  b.nfse = Variant("202400000123");
  TnrwRunRecord &r = slips({b}, {{"pInstrucoes", "[TAXAJURO]/[TAXAMULTA]"}, {"pListarNfse", "1"}});
  ASSERT_EQ(Boletos(r).size(), 1u);
  const TnrwRunEvent &e = *Boletos(r)[0];
  EXPECT_EQ(V(e, "pMemo"), "0,00/0,00");
  EXPECT_EQ(V(e, "pCodigoBanco"), "");
  EXPECT_EQ(V(e, "pNumeroAgencia"), "0000");
  EXPECT_EQ(V(e, "pDigitoAgencia"), "");
  EXPECT_EQ(V(e, "pCodigoCedente"), "");
  EXPECT_EQ(V(e, "pNumeroConta"), "0000000");
  EXPECT_EQ(V(e, "pNumeroDcto"), "123 NFSe: 202400000123") << "bank 0 is not 341";
  EXPECT_EQ(V(e, "pNfseNumero"), "");
}

TEST_F(BoletoTest, TheLogoGoesToTheSlipImages) {
  // -2 means the section has no logo object at all, which keeps it apart from a logo cleared to
  // size 0.
  auto tamanho = [](const TnrwRunEvent &e) {
    for (const auto &o : e.objects)
      if (o.name == "ImagemLogoEmpresa")
        return o.imageSize;
    return -2;
  };
  // On a two-a-sheet run the logo is placed in both slip sections, 8 and 9.
  TnrwRunRecord &r = slips({Boleto(), Boleto()}, {{"pDuasFolhas", "1"}, {"pImagemLogoEmpresaConfig", "1"}});
  ASSERT_EQ(Boletos(r).size(), 2u);
  EXPECT_EQ(tamanho(*Boletos(r)[0]), 8) << "section 8";
  EXPECT_EQ(tamanho(*Boletos(r)[1]), 8) << "section 9";
  // An office without a logo clears it; an office text that is no number
  // reaches the lookup quoted, fails there and leaves the run going.
  struct Case {
    const char *escritorio;
    int logo;
  } cases[] = {{"2", 0}, {"1", 8}, {"x", 8}, {"1' or '1'='1", 8}};
  // Office 2 has no logo, so its size becomes 0. Texts that are no number leave the size at 8 and
  // raise no message.
  for (const auto &c : cases) {
    Provedor::boletos = {Boleto()};
    TnrwRunRecord &s = run({{"pCodigoEscrit", c.escritorio}, {"pDuasFolhas", "0"}});
    ASSERT_EQ(Boletos(s).size(), 1u) << c.escritorio;
    EXPECT_EQ(tamanho(*Boletos(s)[0]), c.logo) << c.escritorio;
    EXPECT_TRUE(s.Messages().empty());
  }
}

// A definition without the image: the logo's absence is no error.
TEST_F(BoletoTest, ADefinitionWithoutTheLogoImage) {
  // All objects are removed from the definition, so no logo object exists, and the slip still
  // prints.
  TnrwDefinition def = definicao();
  def.objects.clear();
  sessao(def);
  Provedor::boletos = {Boleto()};
  TnrwRunRecord &r = run({{"pCodigoEscrit", "1"}, {"pImagemLogoEmpresaConfig", "1"}});
  EXPECT_EQ(Boletos(r).size(), 1u);
}

// With the stand-in provider on the database: the slips it selects, printed;
// a title of -10,00 is named in a warning, and neither prints nor takes an
// our-number.
TEST_F(BoletoTest, WithTheSlipProvider) {
  // The provider is registered by class name before the run, so the run can find it. Of the four
  // receivables, the row with status 3 and the row with -10,00 print nothing, leaving the slips
  // for documents 7 and 8.
  RegisterModuleClass<TnTesDPGerarBoletoGrafico>("TnTesDPGerarBoletoGrafico");
  db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME", {{1, "Escritório Centro"}});
  db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE", {{10, "Alfa Ltda"}});
  db.insert("CAIXACONTA",
            "CODIGOCAIXACONTA, CODIGOBANCO, PERCJUROMESCAIXACONTA, PERCMULTACAIXACONTA, NUMEROAGENCIA, "
            "DIGITOAGENCIA, NUMEROCONTA, DIGITOCONTA, CODIGOCEDENTE, CARTEIRA",
            {{2, 341, 1.5, 2.0, 456, "7", 12345, "6", "04560123456", "09"}});
  db.insert("CONTARECEBER",
            "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, STATUSCR, "
            "CODIGOCAIXACONTA, NOSSONUMERO",
            {{1, "7", 10, "2025-02-01", "2025-02-21", 100.0, 1, 2, 42},
             {1, "8", 10, "2025-02-01", "2025-02-22", 200.0, 1, 2, nullptr},
             {1, "9", 10, "2025-02-01", "2025-02-22", 300.0, 3, 2, 43},
             {1, "10", 10, "2025-02-01", "2025-02-22", -10.0, 1, 2, nullptr}});
  TnrwRunRecord &r = run({{"pCodigoEscrit", "1"},
                          {"pCodigoCaixaConta", "2"},
                          {"pNossoNumero", "50"},
                          {"pInstrucoes", "Juros [TAXAJURO] multa [TAXAMULTA]"}});
  const auto boletos = Boletos(r);
  ASSERT_EQ(boletos.size(), 2u);
  EXPECT_EQ(V(*boletos[0], "pNumeroDcto"), "7");
  EXPECT_EQ(V(*boletos[0], "pLinhaDigitavel"), "34190.45608 90000.000001 42001.234501 2 99990000010000");
  EXPECT_EQ(V(*boletos[0], "pCodigoBarra"), "34192999900000100000456090000000004200123450");
  EXPECT_EQ(V(*boletos[0], "pDigitaoCobranca"), "341-7");
  // From the account's rates on 100,00: 100,00 × 1,5% / 30 = 0,05 for interest, and 2% of 100,00 =
  // 2,00 for the fine.
  EXPECT_EQ(V(*boletos[0], "pMemo"), "Juros 0,05 multa 2,00");
  EXPECT_EQ(V(*boletos[1], "PImpNossoNumero"), "000000507") << "numbered from pNossoNumero, bank 341's eight digits";
  // The first slip, due 21/02/2025, carries 9999 at these same barcode positions. The next day's
  // slip carries 1000.
  EXPECT_EQ(V(*boletos[1], "pCodigoBarra").substr(5, 4), "1000") << "the factor starts again on 22/02/2025";
  EXPECT_EQ(V(*boletos[1], "pNomeEscrit"), "Escritório Centro");
  EXPECT_EQ(V(*boletos[1], "pInscrFederalCedente"), "11222333000181");
  // The negative title is the only message, and it is a warning that names its office, document
  // and client.
  EXPECT_EQ(r.Messages(), (std::vector<std::pair<int, std::string>>{
                              {tmAviso, "Valor fora do código de barras: -10,00 (escritório 1, documento 10, cliente "
                                        "10 - Alfa Ltda); boleto não impresso, nada registrado para o título"}}));
}
