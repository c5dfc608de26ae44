// The remittance list's run: rows handed over (mode "P") or made by the
// provider, their order, the header from the first row, the lines, the
// totals, bad references and the provider's lifetime.
#include "RemessaFixture.h"

#include "ErroDe.h"
#include "LarguraFormulario.h"
#include "app/Conexao.h"
#include "engine/Modules.h"
#include "providers/TnTesDPGerarRemessa.h"
#include "rtl/Reference.h"

using namespace remessa;

namespace {

const Titulo kItau1 = {341,
                       "Itaú Unibanco",
                       456,
                       12345,
                       "6",
                       Variant("3"),
                       10,
                       "Alfa Ltda",
                       "A1",
                       Variant("123456789"),
                       D(1, 2),
                       D(10, 3),
                       1234.5,
                       1,
                       "Escritório Centro"};
const Titulo kItau2 = {341,           "Itaú Unibanco", 456,     12345,  "6", Variant("3"),       7, "Beta SA", "B2",
                       Variant("42"), D(2, 2),         D(5, 3), 100.25, 1,   "Escritório Centro"};
const Titulo kItau3 = {341,         "Itaú Unibanco", 456,      12345, "6", Variant("3"),      8, "Gama ME", "C3",
                       Variant(""), D(3, 2),         D(20, 3), 0.1,   2,   "Escritório Norte"};
const Titulo kBradesco = {237,          "Bradesco", 2233,    7788, "0",
                          Variant("5"), 9,          "Delta", "D4", Variant("987654321"),
                          D(4, 2),      D(1, 3),    10,      1,    "Escritório Centro"};

// The provider replaced: it records the parameters it was given, in the
// order they were set, and answers rows or raises.
struct Espiao {
  static inline std::vector<std::string> definidos;
  static inline int criados = 0, liberados = 0;
  static inline bool falhar = false;
  static inline std::string cds; // what it answers in pCds ("" = its own rows)
};

class ProvedorFalso : public TnDMPowerParam {
public:
  ProvedorFalso() {
    ++Espiao::criados;
    for (const char *nome : {"pCodigoEscrit",
                             "pContaCaixa",
                             "pData",
                             "pSerieNS",
                             "pNotaInicial",
                             "pNotaFinal",
                             "pNumeroDctoInicial",
                             "pNumeroDctoFinal",
                             "pMensagem",
                             "pCaminhoArquivo",
                             "pCarteira",
                             "pTipoCobranca",
                             "pPostagemTitulo",
                             "pLayout",
                             "pEmissaoBoleto",
                             "pNossoNumero",
                             "pJuro",
                             "pMulta",
                             "pAceite",
                             "pProtesto",
                             "pProtestoDias",
                             "pRelatorioProcesso",
                             "pCds",
                             "pEspecieTitulo",
                             "pIdentificacaoOcorrencia"})
      Params()->Add(nome);
  }
  ~ProvedorFalso() override { ++Espiao::liberados; }
  void Executar() override {
    for (int i = 0; i < Params()->Count(); ++i) {
      const TnpqParamItem *item = Params()->Items(i);
      if (!item->Value().empty())
        Espiao::definidos.push_back(item->Name() + "=" + item->Value());
    }
    if (Espiao::falhar)
      throw Exception("o provedor falhou");
    TnClientDataSet *rows = Own("cds", Titulos({kItau1, kItau2}));
    Params()->SetValues("pCds", Espiao::cds.empty() ? ReferenceText(rows) : Espiao::cds);
  }
};

class RemessaRun : public RemessaTest {
protected:
  void SetUp() override {
    RemessaTest::SetUp();
    Espiao::definidos.clear();
    Espiao::criados = Espiao::liberados = 0;
    Espiao::falhar = false;
    Espiao::cds.clear();
  }
  void TearDown() override {
    RegisterModuleClass<TnTesDPGerarRemessa>("TnTesDPGerarRemessa");
    RemessaTest::TearDown();
  }
  void falso() {
    RegisterModule("TnTesDPGerarRemessa", [] { return std::unique_ptr<TObject>(std::make_unique<ProvedorFalso>()); });
  }
};

} // namespace

TEST_F(RemessaRun, HeaderFromTheFirstRowLinesAndTotals) {
  auto ds = Titulos({kItau1, kItau2, kItau3, kBradesco});
  auto &r = runP(ds.get(), {{"pCarteira", "109"}});
  EXPECT_EQ(Linhas(r),
            (std::vector<std::string>{
                "8 0010 Alfa Ltda|A1|109/12345678-9|01/02/2025|10/03/2025|1.234,50|0001 Escritório Centro",
                "8 0007 Beta SA|B2|109/42-2|02/02/2025|05/03/2025|100,25|0001 Escritório Centro",
                "8 0008 Gama ME|C3|109/-|03/02/2025|20/03/2025|0,10|0002 Escritório Norte",
                "8 0009 Delta|D4|987654321|04/02/2025|01/03/2025|10,00|0001 Escritório Centro", "9 4|1.344,85"}));
  // Only the first row's bank, agency and accounts, though the last row differs.
  EXPECT_EQ(valor("pImpBanco"), "341 Itaú Unibanco");
  EXPECT_EQ(valor("pImpAgencia"), "00456");
  EXPECT_EQ(valor("pImpContaBancaria"), "12345-6");
  EXPECT_EQ(valor("pImpCaixaConta"), "0003 Itaú - 0456-7");
  const auto sections = r.Sections();
  ASSERT_FALSE(sections.empty());
  EXPECT_EQ(sections.front()->section, 1);
  EXPECT_NE(sections.front()->lines[1].find("341 Itaú Unibanco"), std::string::npos)
      << "the page header shows the bank";
  EXPECT_TRUE(r.Of(TnrwRunEvent::Kind::PageEnd).empty());
  EXPECT_TRUE(r.Of(TnrwRunEvent::Kind::Progress).empty());
  // The handed-over set stays the caller's: indexed as the run left it, its cursor past the end.
  EXPECT_TRUE(ds->Eof());
}

// Every text at its column's full length (names of 100 characters, a
// document of 20, a wallet of 5 before bank 341's number, the cash account's
// description of 60) and the widest amount a slip holds: each line keeps to
// the page's 142 columns, the office's name whole to 35 characters, and the
// lines' amounts stand under their caption.
TEST_F(RemessaRun, EveryLineKeepsToThePage) {
  using test::TextoCheio;
  const std::string banco = TextoCheio("Banco Cooperativo ", 60), cliente = TextoCheio("Comércio de Peças ", 100),
                    documento = TextoCheio("A1-", 20), escritorio = TextoCheio("Organização Contábil ", 100);
  db.exec("update CAIXACONTA set DESCRCAIXACONTA = '" + TextoCheio("Conta de Cobrança ", 60) + "'");
  Titulo t = kItau1;
  t.nomeBanco = banco.c_str();
  t.razao = cliente.c_str();
  t.documento = documento.c_str();
  t.valor = 99999999.99;
  t.cliente = 99999;
  t.nomeEscritorio = escritorio.c_str();
  auto ds = Titulos({t, t});
  auto &r = runP(ds.get(), {{"pCarteira", "12345"}});
  EXPECT_EQ(test::LinhasLargas(r, kNome, 142), std::vector<std::string>{});
  const auto sections = r.Sections();
  ASSERT_EQ(sections.size(), 4u); // header, two lines, total
  const std::string &caption = sections[0]->lines[4], &linha = sections[1]->lines[0], &total = sections[3]->lines[1];
  // The character where `de` ends in `texto`.
  auto fim = [](const std::string &texto, const std::string &de) { return Pos(de, texto) + Length(de) - 1; };
  EXPECT_EQ(fim(linha, "99.999.999,99"), fim(caption, "Valor"));
  EXPECT_EQ(fim(total, "199.999.999,98"), fim(caption, "Valor"));
  EXPECT_NE(linha.find("12345/12345678-9"), std::string::npos) << linha;
  t.nomeEscritorio = "Organização Contábil Serra Azul S/S";
  ds = Titulos({t});
  EXPECT_NE(runP(ds.get()).Sections()[1]->lines[0].find(" 0001 Organização Contábil Serra Azul S/S"),
            std::string::npos);
}

TEST_F(RemessaRun, AnEmptySetPrintsNothingButSetsTheTotals) {
  auto ds = Titulos({});
  auto &r = runP(ds.get());
  EXPECT_TRUE(r.Sections().empty());
  EXPECT_EQ(valor("pTotalRegistro"), "0");
  EXPECT_EQ(valor("pTotalValor"), "0,00");
  EXPECT_EQ(valor("pImpBanco"), "") << "no header without rows";
}

// A cash account the database lacks gives an empty description; a code that
// is no number reaches the lookup as -1, never as text.
TEST_F(RemessaRun, CashAccountDescriptions) {
  struct Case {
    Variant conta;
    const char *esperado;
  } cases[] = {{Variant("5"), "0005 Bradesco - 2233-1"},
               {Variant(5), "0005 Bradesco - 2233-1"},
               {Variant("77"), "0077 "},
               {Variant("3 or 1=1"), "3 or 1=1 "},
               {Variant::Null(), "0000 "}};
  for (const auto &c : cases) {
    Titulo t = kBradesco;
    t.caixaConta = c.conta;
    auto ds = Titulos({t});
    runP(ds.get());
    EXPECT_EQ(valor("pImpCaixaConta"), c.esperado);
  }
}

TEST_F(RemessaRun, OrderByPOrdem) {
  struct Case {
    const char *ordem, *indice, *documentos;
  } cases[] = {
      {"1", "CODIGOCLIENTE;DATAVCTOCR", "B2,C3,D4,A1"},
      {"2", "RAZAOSOCIALCLIENTE;DATAVCTOCR", "A1,B2,D4,C3"},
      {"3", "NOSSONUMERO;DATAVCTOCR", "C3,A1,B2,D4"},
      {"4", "DATAVCTOCR", "D4,B2,A1,C3"},
      {"0", "", "A1,B2,C3,D4"},
      {"5", "", "A1,B2,C3,D4"},
  };
  for (const auto &c : cases) {
    auto ds = Titulos({kItau1, kItau2, kItau3, kBradesco});
    auto &r = runP(ds.get(), {{"pOrdem", c.ordem}});
    std::string docs;
    for (const TnrwRunEvent *e : r.Sections())
      if (e->section == 8)
        docs += (docs.empty() ? "" : ",") + V(*e, "pImpNumeroDcto");
    EXPECT_EQ(docs, c.documentos) << "pOrdem " << c.ordem;
    EXPECT_EQ(UpperCase(ds->IndexFieldNames()), c.indice) << "pOrdem " << c.ordem;
    EXPECT_TRUE(ds->Eof());
  }
}

TEST_F(RemessaRun, ModePInAnyCaseAndOtherModesRunTheProvider) {
  falso();
  auto ds = Titulos({kBradesco});
  runP(ds.get(), {{"pRelatorioProcesso", "p"}});
  EXPECT_EQ(Espiao::criados, 0);
  EXPECT_EQ(valor("pImpNumeroDcto"), "D4");
  for (const char *modo : {"R", "", "X"}) {
    runP(ds.get(), {{"pRelatorioProcesso", modo}});
    EXPECT_EQ(valor("pImpNumeroDcto"), "B2") << "the provider's rows, mode '" << modo << "'";
  }
  EXPECT_EQ(Espiao::criados, 3);
  EXPECT_EQ(Espiao::liberados, 3);
}

// The provider gets the 21 dialog values and the report, where it names the
// titles it leaves out; never the species nor the occurrence.
TEST_F(RemessaRun, TheProviderGetsItsParameters) {
  falso();
  const char *nomes[] = {"pCodigoEscrit",
                         "pContaCaixa",
                         "pData",
                         "pSerieNS",
                         "pNotaInicial",
                         "pNotaFinal",
                         "pNumeroDctoInicial",
                         "pNumeroDctoFinal",
                         "pMensagem",
                         "pCaminhoArquivo",
                         "pCarteira",
                         "pTipoCobranca",
                         "pPostagemTitulo",
                         "pLayout",
                         "pEmissaoBoleto",
                         "pNossoNumero",
                         "pJuro",
                         "pMulta",
                         "pAceite",
                         "pProtesto",
                         "pProtestoDias"};
  Params params = {
      {"pOrdem", "3"}, {"pRelatorioProcesso", ""}, {"pEspecieTitulo", "02"}, {"pIdentificacaoOcorrencia", "09"}};
  std::vector<std::string> esperado;
  int i = 0;
  for (const char *n : nomes) {
    params[n] = "v" + std::to_string(++i);
    esperado.push_back(std::string(n) + "=v" + std::to_string(i));
  }
  run(params);
  esperado.push_back("pRelatorioProcesso=" + ReferenceText(&session->Report()));
  EXPECT_EQ(Espiao::definidos, esperado);
  EXPECT_EQ(Espiao::liberados, 1);
}

TEST_F(RemessaRun, TheProviderIsFreedWhenItsRunRaises) {
  falso();
  Espiao::falhar = true;
  EXPECT_THROW(run({{"pOrdem", "1"}, {"pRelatorioProcesso", "R"}}), Exception);
  EXPECT_EQ(Espiao::criados, 1);
  EXPECT_EQ(Espiao::liberados, 1);
  EXPECT_TRUE(session->Report().Record().Sections().empty());
}

// Blank or non-numeric texts fail with the conversion error before anything
// runs; references that name no live data set fail with the reference error.
TEST_F(RemessaRun, BadOrdersAndReferences) {
  falso();
  auto ds = Titulos({kBradesco});
  auto freed = Titulos({});
  const std::string freedRef = ReferenceText(freed.get());
  freed.reset();
  const std::string reportRef = ReferenceText(&sessao().Report());
  struct Case {
    Params params;
    bool conversao; // EConvertError, else the reference's Exception
    const char *texto;
  } cases[] = {
      {{{"pOrdem", ""}}, true, "'' is not a valid integer value"},
      {{{"pOrdem", "x"}, {"pRelatorioProcesso", "R"}}, true, "'x' is not a valid integer value"},
      {{{"pClientDataSet", ""}}, true, "'' is not a valid integer value"},
      {{{"pClientDataSet", "abc"}}, true, "'abc' is not a valid integer value"},
      {{{"pClientDataSet", "12345"}},
       false,
       "Parâmetro pClientDataSet: a referência 12345 não é de um TnClientDataSet existente"},
      {{{"pClientDataSet", freedRef}}, false, "não é de um TnClientDataSet existente"},
      {{{"pClientDataSet", reportRef}}, false, "não é de um TnClientDataSet existente"},
  };
  for (const auto &c : cases) {
    Params params = c.params;
    params.emplace("pClientDataSet", ReferenceText(ds.get()));
    params.emplace("pOrdem", "1");
    params.emplace("pRelatorioProcesso", "P");
    try {
      run(params);
      ADD_FAILURE() << c.texto;
    } catch (const EConvertError &e) {
      EXPECT_TRUE(c.conversao) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.texto), std::string::npos) << e.what();
    } catch (const Exception &e) {
      EXPECT_FALSE(c.conversao) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.texto), std::string::npos) << e.what();
    }
    EXPECT_TRUE(session->Report().Record().Sections().empty()) << c.texto;
  }
  EXPECT_EQ(Espiao::criados, 0) << "a bad order fails before the provider is made";

  // The provider's answer is read the same way.
  for (const auto &[cds, erro] : std::vector<std::pair<std::string, std::string>>{
           {"", "is not a valid integer value"}, {" ", "is not a valid integer value"}, {"77", "a referência 77"}}) {
    Espiao::cds = cds.empty() ? "x" : cds;
    try {
      run({{"pOrdem", "1"}, {"pRelatorioProcesso", "R"}});
      ADD_FAILURE() << cds;
    } catch (const Exception &e) {
      EXPECT_NE(std::string(e.what()).find(erro), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(Espiao::liberados, Espiao::criados);
}

TEST_F(RemessaRun, ReferenceZeroPrintsNothingAndSetsNothing) {
  falso();
  run({{"pOrdem", "1"}, {"pRelatorioProcesso", "P"}, {"pClientDataSet", "0"}});
  EXPECT_TRUE(session->Report().Record().Sections().empty());
  EXPECT_EQ(valor("pTotalRegistro"), "");
  Espiao::cds = "0";
  run({{"pOrdem", "1"}, {"pRelatorioProcesso", "R"}});
  EXPECT_TRUE(session->Report().Record().Sections().empty());
  EXPECT_EQ(valor("pTotalValor"), "");
  EXPECT_EQ(Espiao::liberados, 1);
}

TEST_F(RemessaRun, AMissingColumnFailsBeforeAnyLine) {
  auto ds = Titulos({kItau1}, "NOMEESCRIT");
  EXPECT_THROW(runP(ds.get()), EDatabaseError);
  EXPECT_TRUE(session->Report().Record().Sections().empty());
}

// The stand-in provider on the database, end to end.
TEST_F(RemessaRun, TheProviderOnTheDatabase) {
  db.insert("BANCO", "CODIGOBANCO, NOMEBANCO", {{341, "Itaú Unibanco S.A."}});
  db.exec(
      "update CAIXACONTA set NUMEROAGENCIA = 456, NUMEROCONTA = 12345, DIGITOCONTA = '6' where CODIGOCAIXACONTA = 3");
  db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME", {{1, "Escritório Centro"}});
  db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE", {{10, "Alfa Ltda"}});
  db.insert("CONTARECEBER",
            "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, STATUSCR, "
            "CODIGOCAIXACONTA, NOSSONUMERO",
            {{1, "A1", 10, "2025-02-01", "2025-03-10", 100.0, 1, 3, 12345678},
             {1, "A2", 10, "2025-02-01", "2025-04-10", 50.0, 3, 3, 12345679},
             {1, "A3", 10, "2024-02-01", "2024-04-10", 70.0, 1, 3, 12345670}});
  auto &r = run({{"pOrdem", "3"},
                 {"pRelatorioProcesso", ""},
                 {"pCodigoEscrit", "1"},
                 {"pContaCaixa", "3"},
                 {"pData", "01/01/2025"},
                 {"pCarteira", "109"}});
  EXPECT_EQ(Linhas(r), (std::vector<std::string>{
                           "8 0010 Alfa Ltda|A1|109/12345678-9|01/02/2025|10/03/2025|100,00|0001 Escritório Centro",
                           "9 1|100,00"}));
  EXPECT_EQ(valor("pImpBanco"), "341 Itaú Unibanco S.A.");
  EXPECT_EQ(valor("pImpCaixaConta"), "0003 Itaú - 0456-7");
}

// The bank cannot read a remittance whose bank is blank or has no slip
// layout, whose agency or account is blank, 0 or has no room in a slip's bar
// code, or whose wallet is 0: the run stops before any line, naming the cash
// account and the part, as the slips do; the rows the provider makes and the
// same rows handed over alike. A wallet of the bank's three digits is bank
// 341's own and passes, and so does none.
TEST_F(RemessaRun, AnAccountTheBankCannotReadIsRefusedInBothModes) {
  db.insert("BANCO", "CODIGOBANCO, NOMEBANCO", {{341, "Itaú Unibanco S.A."}});
  db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME", {{1, "Escritório Centro"}});
  db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE", {{10, "Alfa Ltda"}});
  db.insert("CONTARECEBER",
            "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR, STATUSCR, "
            "CODIGOCAIXACONTA, NOSSONUMERO",
            {{1, "A1", 10, "2025-02-01", "2025-03-10", 100.0, 1, 3, 12345678}});
  const char *const kConta = "Remessa da conta caixa 3 (banco ";
  struct Caso {
    const char *nome, *conta, *carteira, *erro;
  } casos[] = {
      {"an agency of 0", "CODIGOBANCO = 341, NUMEROAGENCIA = 0, NUMEROCONTA = 12345, DIGITOCONTA = '6'", "109",
       "341, agência 0, conta 12345-6): a agência \"0\" é zero, número que nenhum banco dá"},
      {"no agency", "CODIGOBANCO = 341, NUMEROAGENCIA = null, NUMEROCONTA = 12345, DIGITOCONTA = '6'", "109",
       "341, agência em branco, conta 12345-6): a agência está em branco, e o campo livre do código de barras lhe "
       "reserva 4 dígitos"},
      {"a negative account", "CODIGOBANCO = 341, NUMEROAGENCIA = 456, NUMEROCONTA = -7, DIGITOCONTA = '6'", "109",
       "341, agência 456, conta -7-6): a conta \"-7\" não cabe no campo livre do código de barras, que lhe reserva "
       "7 dígitos"},
      {"an account of 0", "CODIGOBANCO = 341, NUMEROAGENCIA = 456, NUMEROCONTA = 0, DIGITOCONTA = '6'", "109",
       "341, agência 456, conta 0-6): a conta \"0\" é zero, número que nenhum banco dá"},
      {"no bank", "CODIGOBANCO = null, NUMEROAGENCIA = 456, NUMEROCONTA = 12345, DIGITOCONTA = '6'", "109",
       "em branco, agência 456, conta 12345-6): o banco está em branco, e o código de barras começa por ele"},
      {"bank 0", "CODIGOBANCO = 0, NUMEROAGENCIA = 456, NUMEROCONTA = 12345, DIGITOCONTA = '6'", "109",
       "000, agência 456, conta 12345-6): o banco 0 não tem leiaute de boleto"},
      {"bank 999", "CODIGOBANCO = 999, NUMEROAGENCIA = 456, NUMEROCONTA = 12345, DIGITOCONTA = '6'", "109",
       "999, agência 456, conta 12345-6): o banco 999 não tem leiaute de boleto"},
      {"a wallet of 0", "CODIGOBANCO = 341, NUMEROAGENCIA = 456, NUMEROCONTA = 12345, DIGITOCONTA = '6'", "00",
       "341, agência 456, conta 12345-6): a carteira \"00\" é zero, número que nenhum banco dá"},
      {"bank 341's wallet", "CODIGOBANCO = 341, NUMEROAGENCIA = 456, NUMEROCONTA = 12345, DIGITOCONTA = '6'", "109",
       ""},
      {"no wallet", "CODIGOBANCO = 341, NUMEROAGENCIA = 456, NUMEROCONTA = 12345, DIGITOCONTA = '6'", "", ""},
  };
  const Params provedor = {{"pOrdem", "3"},
                           {"pCodigoEscrit", "1"},
                           {"pContaCaixa", "3"},
                           {"pData", "01/01/2025"},
                           {"pRelatorioProcesso", ""}};
  sessao();
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nome);
    nDMConexao()->ExecuteCommand(std::string("update CAIXACONTA set ") + c.conta + " where CODIGOCAIXACONTA = 3");
    const std::string erro = *c.erro ? "erro: " + std::string(kConta) + c.erro : "";
    Params comCarteira = provedor;
    comCarteira["pCarteira"] = c.carteira;
    EXPECT_EQ(test::ErroDe([&] { run(comCarteira); }), erro) << "made by the provider";
    EXPECT_EQ(Linhas(sessao().Report().Record()).size(), *c.erro ? 0u : 2u);

    TnTesDPGerarRemessa processo;
    for (const auto &[nome, valor] : comCarteira)
      if (nome != "pOrdem")
        processo.Params()->Param(nome)->SetValue(valor);
    processo.Executar();
    EXPECT_EQ(test::ErroDe([&] { runP(processo.Dados(), {{"pCarteira", c.carteira}}); }), erro) << "handed over";
    EXPECT_EQ(Linhas(sessao().Report().Record()).size(), *c.erro ? 0u : 2u);
  }
}
