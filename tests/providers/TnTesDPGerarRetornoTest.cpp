// The bank-return stand-ins: the provider made by name reads a return file,
// gives each title its status and the account's and receivable's data, and
// leaves the rows to the data module made next; its errors name the file and
// the line.
#include <sys/stat.h>

#include <csignal>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "ErroDe.h"
#include "TestDatabase.h"
#include "app/Conexao.h"
#include "data/ClientDataSet.h"
#include "engine/Modules.h"
#include "providers/TnTesDMRemessa.h"
#include "providers/TnTesDPGerarRetorno.h"
#include "rtl/Exceptions.h"
#include "rtl/Rtl.h"
#include "rtl/Stop.h"

using namespace nrw;

namespace {

// Account 3 (bank 341) of office 1. Receivables by our-number: 501 open,
// 502 settled, 503 partly paid with a receipt of 75,00 on 05/12/2025, 504 of
// another account, 505 without client.
class RetornoProvider : public ::testing::Test {
protected:
  void SetUp() override {
    db.insert("BANCO", "CODIGOBANCO, NOMEBANCO", {{341, "Itaú"}});
    db.insert("CAIXACONTA", "CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO, NUMEROAGENCIA, NUMEROCONTA, DIGITOCONTA",
              {{3, "Itaú - 0456-7", 341, 456, 12345, "6"},
               {2, "Outra", 341, 1, 2, "3"},
               {4, "Caixa", nullptr, nullptr, nullptr, nullptr}});
    db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME", {{1, "Escritório Centro"}});
    db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE", {{10, "Alfa Ltda"}});
    db.insert("CONTARECEBER",
              "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, VALORCR, STATUSCR, CODIGOCAIXACONTA, NOSSONUMERO",
              {{1, "A1", 10, 300.0, 1, 3, 501},
               {1, "A2", 10, 200.0, 3, 3, 502},
               {1, "A3", 10, 150.0, 2, 3, 503},
               {1, "A4", 10, 90.0, 1, 2, 504},
               {1, "A5", nullptr, 60.0, nullptr, 3, 505}});
    db.insert("CONTARECEBIDA", "CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR",
              {{1, "A3", 1, "2025-12-05", 75.0}, {1, "A1", 1, "2025-11-05", 10.0}});
    db.close();
    nDMConexao()->Open(db.path());
    arquivo = db.path() + ".retorno.txt";
  }
  void TearDown() override {
    std::remove(arquivo.c_str());
    nDMConexao()->Close();
  }

  // Runs the provider on `texto` and answers the rows the next module takes.
  std::unique_ptr<TnDMClientDataSet> processar(const std::string &texto) {
    std::ofstream(arquivo, std::ios::binary) << texto;
    auto p = CriarDMNovoAs<TnDMPowerParam>("TnTesDPGerarRetorno");
    p->Params()->Param("pCaminhoArquivo")->SetValue(arquivo);
    p->Params()->Param("pLayout")->SetValue("qualquer");
    p->Params()->Param("pRelatorioProcesso")->SetValue("1");
    p->Executar();
    return CriarDMNovoAs<TnDMClientDataSet>("TnTesDMRemessa");
  }

  // "<our-number> <status> <office> <document> <client>" per row.
  static std::vector<std::string> resumo(TnClientDataSet &ds) {
    std::vector<std::string> out;
    for (ds.First(); !ds.Eof(); ds.Next())
      out.push_back(ds.FieldByName("NossoNumero")->AsString() + " " + ds.FieldByName("TipoInscr")->AsString() + " " +
                    ds.FieldByName("CodigoEscrit")->AsString() + " " + ds.FieldByName("NumeroDctoCR")->AsString() +
                    " " + ds.FieldByName("CodigoCliente")->AsString());
    return out;
  }

  test::TestDatabase db;
  std::string arquivo;
};

} // namespace

TEST_F(RetornoProvider, EachStatus) {
  auto modulo = processar("CAIXA;3\n"
                          "501;05/12/2025;300,00;1,5;6;0;2,50\n" // open
                          "502;05/12/2025;200,00;0;0;0;2,50\n"   // settled
                          "503;05/12/2025;75,00;0;0;0;2,50\n"    // a receipt of that date and value
                          "503;06/12/2025;75,00;0;0;0;2,50\n"    // repeated
                          "504;05/12/2025;90,00;0;0;0;2,50\n"    // another account's
                          "0503;07/12/2025;1,00;0;0;0;0\n"       // repeated, by value
                          "99999999999;05/12/2025;1,00;0;0;0;0\n"
                          "505;05/11/2025;10,00;0;0;0;0\n"); // no client
  TnClientDataSet *ds = modulo->ClientDataSet();
  ASSERT_NE(ds, nullptr);
  EXPECT_EQ(resumo(*ds),
            (std::vector<std::string>{"501 0 1 A1 10", "502 1 1 A2 10", "503 2 1 A3 10", "503 4 1 A3 10", "504 3 0  0",
                                      "0503 4 1 A3 10", "99999999999 3 0  0", "505 0 1 A5 0"}));
  ds->First();
  EXPECT_EQ(ds->FieldByName("CodigoBanco")->AsInteger(), 341);
  EXPECT_EQ(ds->FieldByName("NomeBanco")->AsString(), "Itaú");
  EXPECT_EQ(ds->FieldByName("NumeroAgencia")->AsString(), "456");
  EXPECT_EQ(ds->FieldByName("NumeroConta")->AsString(), "12345");
  EXPECT_EQ(ds->FieldByName("DigitoConta")->AsString(), "6");
  EXPECT_EQ(ds->FieldByName("CodigoCaixaConta")->AsString(), "3");
  EXPECT_EQ(DateToStr(ds->FieldByName("DataEmissaoCR")->AsDateTime()), "05/12/2025");
  EXPECT_DOUBLE_EQ(ds->FieldByName("ValorCR")->AsFloat(), 300);
  EXPECT_DOUBLE_EQ(ds->FieldByName("TaxaJuroConta")->AsFloat(), 1.5);
  EXPECT_DOUBLE_EQ(ds->FieldByName("TaxaMultaConta")->AsFloat(), 6);
  EXPECT_DOUBLE_EQ(ds->FieldByName("DescontoConta")->AsFloat(), 0);
  EXPECT_DOUBLE_EQ(ds->FieldByName("TarifaBancaria")->AsFloat(), 2.5);
  EXPECT_EQ(ds->FieldByName("NomeEscrit")->AsString(), "Escritório Centro");
  EXPECT_EQ(ds->FieldByName("RazaoSocialCliente")->AsString(), "Alfa Ltda");
  EXPECT_EQ(ds->FieldCount(), 19);
  EXPECT_FALSE(RetornoPendente());
}

// Blanks, CRLF, a byte-order mark and blank lines are taken; the format is
// strict otherwise, and each fault of the file, its cash account that does
// not exist included, names the parameter the file came in.
TEST_F(RetornoProvider, TheFileFormat) {
  auto modulo = processar("\xEF\xBB\xBF"
                          "caixa ; 3\r\n\r\n 501 ; 05/12/2025 ; 1234,5 ; 0 ; 0 ; 0,05 ; 0 \r\n\n");
  TnClientDataSet *ds = modulo->ClientDataSet();
  ASSERT_EQ(ds->RecordCount(), 1);
  EXPECT_EQ(ds->FieldByName("NossoNumero")->AsString(), "501");
  EXPECT_DOUBLE_EQ(ds->FieldByName("ValorCR")->AsFloat(), 1234.5);
  EXPECT_DOUBLE_EQ(ds->FieldByName("DescontoConta")->AsFloat(), 0.05);

  auto vazio = processar("CAIXA;3\n");
  EXPECT_EQ(vazio->ClientDataSet()->RecordCount(), 0) << "a return without titles";

  struct Case {
    const char *texto, *erro;
  } cases[] = {
      {"", "está vazio"},
      {"\n\n", "está vazio"},
      {"501;05/12/2025;1,00;0;0;0;0\n", "linha 1: esperava \"CAIXA;"},
      {"CAIXA;x\n", "linha 1: esperava \"CAIXA;"},
      {"CAIXA;3;4\n", "linha 1: esperava \"CAIXA;"},
      {"CAIXA;3\n501;05/12/2025;1,00;0;0;0\n", "linha 2: esperava 7 campos"},
      {"CAIXA;3\n\n501;05/12/2025;1,00;0;0;0;0;0\n", "linha 3: esperava 7 campos"},
      {"CAIXA;3\nA501;05/12/2025;1,00;0;0;0;0\n", "linha 2: nosso número 'A501' inválido"},
      {"CAIXA;3\n;05/12/2025;1,00;0;0;0;0\n", "linha 2: nosso número '' inválido"},
      {"CAIXA;3\n123456789012345678;05/12/2025;1,00;0;0;0;0\n", "nosso número '123456789012345678' inválido"},
      {"CAIXA;3\n501;5/12/2025;1,00;0;0;0;0\n", "linha 2: data de pagamento '5/12/2025' inválida"},
      {"CAIXA;3\n501;31/02/2025;1,00;0;0;0;0\n", "data de pagamento '31/02/2025' inválida"},
      {"CAIXA;3\n501;05/12/2025;1.000,00;0;0;0;0\n", "linha 2: valor pago '1.000,00' inválido"},
      {"CAIXA;3\n501;05/12/2025;1,00;-1;0;0;0\n", "juros '-1' inválido"},
      {"CAIXA;3\n501;05/12/2025;1,00;0;1,234;0;0\n", "multa '1,234' inválido"},
      {"CAIXA;3\n501;05/12/2025;1,00;0;0;;0\n", "desconto '' inválido"},
      {"CAIXA;3\n501;05/12/2025;1,00;0;0;0;1e3\n", "tarifa '1e3' inválido"},
      {"CAIXA;77\n501;05/12/2025;1,00;0;0;0;0\n", "a conta caixa 77 não existe"},
  };
  for (const auto &c : cases) {
    const std::string erro = test::ErroDe([&] { processar(c.texto); });
    try {
      processar(c.texto);
    } catch (const EnParam &e) {
      EXPECT_EQ(e.ParamName(), "pCaminhoArquivo") << c.texto;
    } catch (const std::exception &) {
      ADD_FAILURE() << "a fault of the file is the parameter's: " << c.texto;
    }
    EXPECT_EQ(erro.rfind("erro: Retorno: ", 0), 0u) << c.texto;
    EXPECT_NE(erro.find("'" + arquivo + "'"), std::string::npos) << erro;
    EXPECT_NE(erro.find(c.erro), std::string::npos) << erro;
    EXPECT_FALSE(RetornoPendente()) << "nothing handed over: " << c.texto;
  }
}

// Only a regular file of at most 64 MB is read, and the file is looked at
// without waiting: a device or a pipe without writer would never end. Each
// fault names the parameter the file came in.
TEST_F(RetornoProvider, OnlyARegularFileIsRead) {
  const std::string pasta = db.path() + ".pasta", fifo = db.path() + ".fifo", grande = db.path() + ".grande";
  std::filesystem::create_directory(pasta);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(grande) << "CAIXA;3\n";
  std::filesystem::resize_file(grande, 64LL * 1024 * 1024 + 1);
  const std::pair<std::string, std::string> cases[] = {
      {"/nao/existe/ret.txt", "No such file or directory"},
      {pasta, "não é um arquivo comum"},
      {"/dev/zero", "não é um arquivo comum"},
      {fifo, "não é um arquivo comum"},
      {grande, "tem mais de 64 MB, o máximo de um arquivo de retorno"},
  };
  auto p = CriarDMNovoAs<TnDMPowerParam>("TnTesDPGerarRetorno");
  for (const auto &[caminho, motivo] : cases) {
    p->Params()->Param("pCaminhoArquivo")->SetValue(caminho);
    try {
      p->Executar();
      ADD_FAILURE() << caminho;
    } catch (const EnParam &e) {
      EXPECT_EQ(e.ParamName(), "pCaminhoArquivo");
      const std::string erro = e.what();
      EXPECT_EQ(erro.rfind("Retorno: não foi possível ler o arquivo '" + caminho + "': ", 0), 0u) << erro;
      EXPECT_NE(erro.find(motivo), std::string::npos) << erro;
    }
  }
  p->Params()->Param("pCaminhoArquivo")->SetValue(" ");
  EXPECT_THROW(p->Executar(), EnParam);
  std::remove(fifo.c_str());
  std::remove(grande.c_str());
}

// A stop asked while the file is read ends the reading at once.
TEST_F(RetornoProvider, AStopEndsTheReading) {
  RequestStop(SIGINT);
  const std::string erro = test::ErroDe([&] { processar("CAIXA;3\n501;31/02/2025;1,00;0;0;0;0\n"); });
  ClearStop();
  EXPECT_EQ(erro.find("linha 2"), std::string::npos) << "no line after the stop was read: " << erro;
  EXPECT_FALSE(erro.empty());
}

TEST_F(RetornoProvider, OneQueryPerFile) {
  std::vector<StatementLogEntry> log;
  nDMConexao()->SetStatementLog(&log);
  processar("CAIXA;3\n501;05/12/2025;1,00;0;0;0;0\n502;05/12/2025;1,00;0;0;0;0\n503;05/12/2025;1,00;0;0;0;0\n");
  nDMConexao()->SetStatementLog(nullptr);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].sql.rfind("select", 0), 0u) << "it only reads";
}

// A cash account without bank data still answers its rows, the bank columns empty.
TEST_F(RetornoProvider, AnAccountWithoutBank) {
  auto modulo = processar("CAIXA;4\n501;05/12/2025;1,00;0;0;0;0\n");
  TnClientDataSet *ds = modulo->ClientDataSet();
  ASSERT_EQ(ds->RecordCount(), 1);
  EXPECT_EQ(ds->FieldByName("NomeBanco")->AsString(), "");
  EXPECT_EQ(ds->FieldByName("TipoInscr")->AsInteger(), 3);
}

// The module takes the rows the provider left, once; rows nobody takes are
// freed by the next delivery.
TEST(RetornoModule, TakesTheRowsOver) {
  auto vazio = CriarDMNovoAs<TnDMClientDataSet>("TnTesDMRemessa");
  EXPECT_EQ(vazio->ClientDataSet(), nullptr);
  auto linhas = std::make_unique<TnClientDataSet>();
  TnClientDataSet *primeiras = linhas.get();
  const int32_t ref = Handles::refOf(primeiras);
  EntregarRetorno(std::move(linhas));
  EntregarRetorno(std::make_unique<TnClientDataSet>());
  EXPECT_EQ(Handles::lookup(ref), nullptr) << "the rows left before are freed";
  auto modulo = CriarDMNovoAs<TnDMClientDataSet>("TnTesDMRemessa");
  ASSERT_NE(modulo->ClientDataSet(), nullptr);
  const int32_t tomadas = Handles::refOf(modulo->ClientDataSet());
  EXPECT_FALSE(RetornoPendente());
  EXPECT_EQ(CriarDMNovoAs<TnDMClientDataSet>("TnTesDMRemessa")->ClientDataSet(), nullptr);
  modulo.reset();
  EXPECT_EQ(Handles::lookup(tomadas), nullptr) << "freed with the module";
}
