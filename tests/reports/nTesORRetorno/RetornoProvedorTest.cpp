// The bank-return report's other mode: the provider and the data module made
// by name, what the provider is given, and both freed on every way out; then
// the stand-ins end to end on a small return file.
#include <cstdio>
#include <fstream>

#include "RetornoFixture.h"
#include "engine/Modules.h"
#include "providers/TnTesDMRemessa.h"
#include "providers/TnTesDPGerarRetorno.h"

using namespace retorno;

namespace {

struct Espiao {
  static inline std::vector<std::string> eventos; // what happened, in order
  static inline bool falhar = false;              // the provider raises
  static inline bool semLinhas = false;           // the module holds no data set
  static inline std::string semColuna;            // a column the rows lack
};

class ProvedorFalso : public TnDMPowerParam {
public:
  ProvedorFalso() {
    Espiao::eventos.push_back("provider made");
    for (const char *nome : {"pCaminhoArquivo", "pLayout", "pRelatorioProcesso"})
      Params()->Add(nome);
  }
  ~ProvedorFalso() override { Espiao::eventos.push_back("provider freed"); }
  void Executar() override {
    std::string dados;
    for (int i = 0; i < Params()->Count(); ++i)
      dados += (i ? " " : "") + Params()->Items(i)->Name() + "=" + Params()->Items(i)->Value();
    Espiao::eventos.push_back("run " + dados);
    if (Espiao::falhar)
      throw Exception("o provedor falhou");
  }
};

class ModuloFalso : public TnDMClientDataSet {
public:
  ModuloFalso() {
    Espiao::eventos.push_back("module made");
    if (!Espiao::semLinhas)
      SetClientDataSet(Own("cds", Titulos({{.nossoNumero = "7", .documento = "A1", .pago = 100}}, Espiao::semColuna)));
  }
  ~ModuloFalso() override { Espiao::eventos.push_back("module freed"); }
};

class RetornoProvedor : public RetornoTest {
protected:
  void SetUp() override {
    RetornoTest::SetUp();
    Espiao::eventos.clear();
    Espiao::falhar = Espiao::semLinhas = false;
    Espiao::semColuna.clear();
  }
  void TearDown() override {
    RegisterModuleClass<TnTesDPGerarRetorno>("TnTesDPGerarRetorno");
    RegisterModuleClass<TnTesDMRemessa>("TnTesDMRemessa");
    RetornoTest::TearDown();
  }
  void falsos() {
    RegisterModuleClass<ProvedorFalso>("TnTesDPGerarRetorno");
    RegisterModuleClass<ModuloFalso>("TnTesDMRemessa");
  }
};

using Eventos = std::vector<std::string>;

const char *const kRodou = "run pCaminhoArquivo=/x/ret.txt pLayout=17 pRelatorioProcesso=1";

} // namespace

// Any mode but 1 runs the provider with the file, the layout and "1", then
// prints the module's rows; blank and non-numeric modes read as 0.
TEST_F(RetornoProvedor, TheProviderThenTheModule) {
  falsos();
  for (const char *modo : {"0", "", "abc", "2"}) {
    Espiao::eventos.clear();
    auto &r =
        run({{"pOrdem", "3"}, {"pRelatorioProcesso", modo}, {"pCaminhoArquivo", "/x/ret.txt"}, {"pLayout", "17"}});
    EXPECT_EQ(Espiao::eventos, (Eventos{"provider made", kRodou, "module made", "module freed", "provider freed"}))
        << "mode '" << modo << "'";
    EXPECT_EQ(Linhas(r).at(1), "9 0010 Alfa Ltda|A1|100,00|7|05/12/2025|100,00|0,00|0,00|0,00|0001 Escritório Centro");
  }
}

TEST_F(RetornoProvedor, BothAreFreedOnEveryWayOut) {
  falsos();
  struct Case {
    const char *what;
    bool falhar, semLinhas;
    const char *semColuna;
    Eventos eventos;
  } cases[] = {
      {"the provider raises", true, false, "", {"provider made", kRodou, "provider freed"}},
      {"no rows", false, true, "", {"provider made", kRodou, "module made", "module freed", "provider freed"}},
      {"a missing column",
       false,
       false,
       "NOSSONUMERO",
       {"provider made", kRodou, "module made", "module freed", "provider freed"}},
  };
  for (const auto &c : cases) {
    Espiao::eventos.clear();
    Espiao::falhar = c.falhar;
    Espiao::semLinhas = c.semLinhas;
    Espiao::semColuna = c.semColuna;
    const Params params = {
        {"pOrdem", "1"}, {"pRelatorioProcesso", "0"}, {"pCaminhoArquivo", "/x/ret.txt"}, {"pLayout", "17"}};
    if (c.falhar || *c.semColuna)
      EXPECT_ANY_THROW(run(params)) << c.what;
    else
      run(params);
    EXPECT_EQ(Espiao::eventos, c.eventos) << c.what;
    EXPECT_TRUE(session->Report().Record().Sections().empty()) << c.what;
  }
}

TEST_F(RetornoProvedor, ABadOrderFailsBeforeTheProvider) {
  falsos();
  EXPECT_THROW(run({{"pOrdem", ""}, {"pRelatorioProcesso", "0"}}), EConvertError);
  EXPECT_TRUE(Espiao::eventos.empty());
}

// A provider or module of another class: the cast error, and what was made is freed.
TEST_F(RetornoProvedor, ModulesOfAnotherClass) {
  RegisterModuleClass<ModuloFalso>("TnTesDPGerarRetorno");
  EXPECT_THROW(run({{"pOrdem", "1"}, {"pRelatorioProcesso", "0"}}), EInvalidCast);
  EXPECT_EQ(Espiao::eventos, (Eventos{"module made", "module freed"}));
  Espiao::eventos.clear();
  RegisterModuleClass<ProvedorFalso>("TnTesDPGerarRetorno");
  RegisterModuleClass<ProvedorFalso>("TnTesDMRemessa");
  EXPECT_THROW(
      run({{"pOrdem", "1"}, {"pRelatorioProcesso", "0"}, {"pCaminhoArquivo", "/x/ret.txt"}, {"pLayout", "17"}}),
      EInvalidCast);
  EXPECT_EQ(Espiao::eventos, (Eventos{"provider made", kRodou, "provider made", "provider freed", "provider freed"}));
}

// The real stand-ins on a small file: every status, the header from the
// account, the settled lines and the rejected ones.
TEST_F(RetornoProvedor, TheStandInsOnAReturnFile) {
  db.insert("BANCO", "CODIGOBANCO, NOMEBANCO", {{341, "Itaú Unibanco S.A."}});
  db.exec("update CAIXACONTA set NUMEROAGENCIA = 456, NUMEROCONTA = 12345, DIGITOCONTA = '6' "
          "where CODIGOCAIXACONTA = 3");
  db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME", {{1, "Escritório Centro"}});
  db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE", {{10, "Alfa Ltda"}, {11, "Beta SA"}});
  db.insert("CONTARECEBER",
            "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, VALORCR, STATUSCR, CODIGOCAIXACONTA, NOSSONUMERO",
            {{1, "B1", 10, 300.0, 1, 3, 501}, {1, "B2", 11, 200.0, 3, 3, 502}, {1, "B3", 11, 150.0, 2, 3, 503}});
  db.insert("CONTARECEBIDA", "CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR",
            {{1, "B3", 1, "2025-12-05", 75.0}});
  const std::string arquivo = db.path() + ".retorno.txt";
  std::ofstream(arquivo) << "CAIXA;3\n"
                            "501;05/12/2025;300,00;1,50;6,00;0,00;2,50\n"
                            "502;05/12/2025;200,00;0,00;0,00;0,00;2,50\n"
                            "503;05/12/2025;75,00;0,00;0,00;0,00;2,50\n"
                            "999;05/12/2025;10,00;0,00;0,00;0,00;2,50\n"
                            "501;06/12/2025;300,00;0,00;0,00;0,00;2,50\n";
  auto &r = run({{"pOrdem", "3"}, {"pRelatorioProcesso", "0"}, {"pCaminhoArquivo", arquivo}});
  std::remove(arquivo.c_str());
  EXPECT_EQ(Linhas(r), (Textos{"8", "9 0010 Alfa Ltda|B1|300,00|501|05/12/2025|300,00|7,50|0,00|2,50|Financeiro",
                               "12 1|300,00|300,00|7,50|0,00|2,50|305,00", "10",
                               "11 B1|501|0010 Alfa Ltda|300,00|300,00|Nosso Número repetido no arq. retorno",
                               "11 B2|502|0011 Beta SA|200,00|200,00|Documento já quitado",
                               "11 B3|503|0011 Beta SA|150,00|75,00|Registro já existe em Conta Recebida",
                               "11 |999||0,00|10,00|Documento/Valor não existente"}));
  EXPECT_EQ(valor("pImpBanco"), "341 Itaú Unibanco S.A.");
  EXPECT_EQ(valor("pImpContaBancaria"), "12345-6");
  EXPECT_EQ(valor("pImpCaixaConta"), "0003 Itaú - 0456-7");
  EXPECT_FALSE(RetornoPendente()) << "the module took the rows over";
}

// A file the provider cannot read or parse ends the run before anything prints.
TEST_F(RetornoProvedor, ABadFileNamesItself) {
  const std::string arquivo = db.path() + ".ruim.txt";
  std::ofstream(arquivo) << "CAIXA;3\n501;31/02/2025;1,00;0;0;0;0\n";
  const std::pair<std::string, std::string> cases[] = {
      {"/nao/existe/ret.txt", "erro: Retorno: não foi possível ler o arquivo '/nao/existe/ret.txt'"},
      {arquivo, "erro: Retorno: arquivo '" + arquivo + "', linha 2: data de pagamento '31/02/2025' inválida"}};
  for (const auto &[caminho, erro] : cases) {
    const std::string e = test::ErroDe([&, &caminho = caminho] {
      run({{"pOrdem", "3"}, {"pRelatorioProcesso", "0"}, {"pCaminhoArquivo", caminho}});
    });
    EXPECT_EQ(e.rfind(erro, 0), 0u) << e;
    EXPECT_TRUE(session->Report().Record().Sections().empty());
  }
  std::remove(arquivo.c_str());
}
