// What report-host says when a run cannot start: one line naming the
// parameter or the file, exit 2 for a value of the user's, instead of the
// engine's text with its SQL; what the line quotes of a file or the command
// line, printable and short.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "HostRun.h"
#include "Message.h"
#include "TestDatabase.h"
#include "app/DatabaseFile.h"

namespace fs = std::filesystem;
using namespace nrw::test;

namespace {

struct Case {
  std::string args, error;
};

void ExpectRefused(const Case &c, int status = 2) {
  HostResult r = RunHost(c.args);
  const std::string args = c.args.substr(0, 1000), err = r.err.substr(0, 1000); // a fault may be megabytes long
  EXPECT_EQ(r.status, status) << args << "\n" << err;
  EXPECT_NE(r.err.find(c.error), std::string::npos) << args << "\n" << err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << err;
  EXPECT_EQ(r.err.find("SQL"), std::string::npos) << err;
}

class ClearErrors : public ::testing::Test {
protected:
  void SetUp() override {
    db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME", {{1, "Escritório Centro"}});
    db.insert("ESCRITORIO", "CODIGOESCRIT, CODIGOEMPRESA, CODIGOESTAB", {{1, 1, 1}});
    db.close();
    dir = fs::path(db.path()).parent_path().string();
  }
  std::string Run(const std::string &report, const std::string &db, const std::string &params) const {
    return "run " + report + RealPlugins() + " --db '" + db + "' " + params;
  }
  TestDatabase db;
  std::string dir;
};

TEST_F(ClearErrors, TheUsersValuesAreNamed) {
  const std::string semConta = dir + "/sem-conta.txt";
  std::ofstream(semConta) << "CAIXA;999\n192;05/12/2025;1,00;0,00;0,00;0,00;1,50\n";
  const Case cases[] = {
      {Run("nTesORReciboAvulso", db.path(), "--param pRecibo=doze"), "pRecibo: Valor do recibo inválido: 'doze'"},
      {Run("nTesORImpressaoNotaFiscal", db.path(), "--param pDataEmissao=03/03/2025 --param pListarImpostos="),
       "--param pListarImpostos: a blank is not one of 1, 2, 3"},
      {Run("nTesORRetorno", db.path(), "--param pOrdem= --param pCaminhoArquivo=x"),
       "--param pOrdem: a blank is not one of 1, 2, 3, 0"},
      // nor a flag
      {Run("nTesORCliente", db.path(), "--param pClienteBaixados="),
       "--param pClienteBaixados: a flag takes 0 or 1, not a blank"},
      {Run("nTesORImpressaoNotaFiscal", db.path(), "--param pDataEmissao=03/03/2025 --param pNota="),
       "--param pNota: a flag takes 0 or 1, not a blank"},
      {Run("nTesORReciboImpostos", db.path(), "--param pImprimirData="),
       "--param pImprimirData: a flag takes 0 or 1, not a blank"},
      {Run("nTesORImpressaoNotaFiscal", db.path(),
           "--param pFiltro=2 --param pSerieNota=ABCDEF --param pNotaInicial=1 --param pNotaFinal=2"),
       "--param pSerieNota: the text has 6 characters; the field takes at most 5"},
      {Run("nTesORRemessa", db.path(), "--param pCodigoEscrit=1 --param pNumeroDctoInicial=" + std::string(21, '7')),
       "--param pNumeroDctoInicial: the text has 21 characters; the field takes at most 20"},
      {Run("nTesORReciboDuplicata", db.path(), "--param pNumeroDcto=" + std::string(21, '7')),
       "--param pNumeroDcto: the text has 21 characters"},
      // A provider's parameter error is the report's.
      {Run("nTesORBoletoPreImpressoBB", db.path(), "--param pCodigoCaixaConta=3 --param pNumeroDctoInicial=XX"),
       "report-host: pNumeroDctoInicial: Boletos: pNumeroDctoInicial 'XX' não é um número inteiro."},
      {Run("nTesORGerarBoletoGrafico", db.path(), ""),
       "report-host: pCodigoCaixaConta: Boletos: informe pCodigoCaixaConta."},
      {Run("nTesORRemessa", db.path(), "--param pCodigoEscrit=1 --param pLayout=15 --param pCarteira=109"),
       "report-host: pContaCaixa: Remessa: informe pContaCaixa."},
      // A blank the report converts: the parameters holding it are named.
      {Run("nTesORContaRecebida", db.path(), "--param pDataIni=01/01/2025"),
       "report-host: --param pDataFim (Data final): '' is not a valid date"},
      {Run("nTesORGPSTes", db.path(), ""),
       "report-host: --param pCompet (Competência (uma data do mês)): '' is not a valid date"},
      {Run("nTesORServicoNotaItemColunas", db.path(), ""),
       "report-host: --param pDataIni (Data inicial) or pDataFim (Data final): '' is not a valid date"},
      // A provider's conversion of the value the report handed it names the parameter as well.
      {Run("nTesORServicoNotaConferLanc", db.path(), "--param pDataBase="),
       "report-host: --param pDataBase (Data base): TnTesDPGerarNotaFiscal: pDataBase '' não é uma data "
       "(dd/mm/aaaa)\n"},
      // The letter's date, strict even without a title to print: named alone
      // beside the other blank dates, which count as none.
      {Run("nTesORCartaInadimplente", db.path(), "--param pDataFinal=01/01/2000 --param pDataEmissao="),
       "report-host: --param pDataEmissao (Data da carta): '' is not a valid date\n"},
      {Run("nTesORRetorno", db.path(), "--param pCaminhoArquivo=/dev/zero"),
       "pCaminhoArquivo: Retorno: não foi possível ler o arquivo '/dev/zero': não é um arquivo comum"},
      {Run("nTesORRetorno", db.path(), "--param pCaminhoArquivo=" + semConta),
       "pCaminhoArquivo: Retorno: arquivo '" + semConta + "': a conta caixa 999 não existe."},
      // A code that is no number, where the report looks a record up by it.
      {Run("nTesORReciboAvulso", db.path(), "--param 'pCidade=1 or 1=1' --param pNomeReceb=x --param pRecibo=1"),
       "report-host: pCidade: o código '1 or 1=1' não é um número\n"},
      // Rows a reference takes only from --dataset: a number typed for it, none given.
      {Run("nTesORServVarGerado", db.path(), "--param pReferCDS=12345"),
       "report-host: --param pReferCDS: a data-set reference takes its rows with --dataset pReferCDS=SELECT..., not "
       "a value ('12345')\n"},
      {Run("nTesORServVarGerado", db.path(), ""),
       "report-host: --dataset pReferCDS=SELECT... is missing: the report reads the rows of pReferCDS (Serviços "
       "gerados (referência)), which only --dataset hands over\n"},
      {Run("nTesORRetorno", db.path(), "--param pRelatorioProcesso=1"),
       "report-host: --dataset pClientDataSet=SELECT... is missing: the report reads the rows of pClientDataSet "
       "(Títulos recebidos (referência)), which only --dataset hands over\n"},
  };
  for (const Case &c : cases)
    ExpectRefused(c);
}

TEST_F(ClearErrors, TheDatabaseFileIsNamed) {
  const std::string other = dir + "/outro.fdb";
  nrw::CreateDatabaseFile(other);
  const std::string readOnly = dir + "/somente leitura.fdb";
  fs::copy_file(db.path(), readOnly);
  chmod(readOnly.c_str(), 0444);
  const std::string text = dir + "/texto.fdb";
  std::ofstream(text) << "não é um banco de dados\n";
  const std::string fifo = dir + "/tubo.fdb";
  mkfifo(fifo.c_str(), 0600);
  const Case cases[] = {
      {Run("nTesORConferNossoNumero", other, ""),
       "--db " + other + ": not an office database: table CLIENTE is missing"},
      {Run("nTesORConferNossoNumero", readOnly, ""),
       "--db " + readOnly + ": the database engine needs write access to this file (and to its folder, for its lock)"},
      {Run("nTesORConferNossoNumero", text, ""), "--db " + text + ": not a database file of this engine"},
      {Run("nTesORConferNossoNumero", dir + "/nada.fdb", ""), "--db " + dir + "/nada.fdb: no such file"},
      {Run("nTesORConferNossoNumero", dir, ""), "--db " + dir + " is a folder, not a database file"},
      {Run("nTesORConferNossoNumero", "/dev/zero", ""), "--db /dev/zero is a device, not a database file"},
      {Run("nTesORConferNossoNumero", "/dev/null", ""), "--db /dev/null is a device, not a database file"},
      {Run("nTesORConferNossoNumero", fifo, ""), "--db " + fifo + " is a FIFO, not a database file"},
      {"describe nTesORRemessa" + RealPlugins() + " --db " + other, "not an office database: table CLIENTE is missing"},
  };
  for (const Case &c : cases)
    ExpectRefused(c);
  // A database made for another version of the suite: its line begins with the column a report reads.
  db.exec("alter table CONTARECEBER drop NOSSONUMERO");
  db.close();
  HostResult r = RunHost(Run("nTesORConferNossoNumero", db.path(), ""));
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(
      r.err.rfind("report-host: the database's table CONTARECEBER has no column NOSSONUMERO (CR.NOSSONUMERO) ", 0), 0u)
      << r.err;
}

// What a file or the command line gave reaches standard error as a page
// shows it, on one line, and a quoted value of it at most 80 characters long.
TEST_F(ClearErrors, MessagesShowPrintableTextAndShortQuotes) {
  const std::string fffd = "\xEF\xBF\xBD";
  const auto returnFile = [&](const std::string &name, const std::string &line) {
    const std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << "CAIXA;1\n" << line << ";05/12/2025;1,00;0,00;0,00;0,00;1,50\n";
    return Run("nTesORRetorno", db.path(), "--param pCaminhoArquivo=" + path);
  };
  const Case cases[] = {
      {returnFile("escape.txt", "192\x1b[2J\x1b[31m"), "linha 2: nosso número '192 [2J [31m' inválido"},
      {returnFile("bytes.txt", "\xff\xfe"), "linha 2: nosso número '" + fffd + fffd + "' inválido"},
      // a NUL byte ends nothing: the message goes on to its reason
      {returnFile("nul.txt", std::string("19\0x", 4)), "linha 2: nosso número '19 x' inválido"},
      {returnFile("longa.txt", std::string(20 << 20, '7')),
       "linha 2: nosso número '" + std::string(80, '7') + "...' inválido"},
      {Run("nTesORConferNossoNumero", db.path(), "--out '" + dir + "/a\nb/c.txt'"),
       "--out " + dir + "/a b/c.txt: folder " + dir + "/a b does not exist"},
  };
  for (const Case &c : cases)
    ExpectRefused(c);
}

TEST(ShownMessage, OneLineOfPrintableTextWithShortQuotes) {
  const std::string x80(80, 'x');
  const struct {
    std::string message, shown;
  } cases[] = {
      {"linha\nnova\r\tfim\x1b[0m", "linha nova  fim [0m"},
      {"valor '" + x80 + "' aceito", "valor '" + x80 + "' aceito"},
      {"valor '" + x80 + "y' e \"" + x80 + "yz\"", "valor '" + x80 + "...' e \"" + x80 + "...\""},
      {"nome '" + std::string(79, 'a') + "ção' cortado", "nome '" + std::string(79, 'a') + "ç...' cortado"},
      // an apostrophe inside a word is no quote; a quote inside the value ends nothing
      {"--db /d'avila/" + x80 + "y.fdb: no such file", "--db /d'avila/" + x80 + "y.fdb: no such file"},
      {"texto 'it's " + x80 + "' fim", "texto 'it's " + x80.substr(0, 75) + "...' fim"},
      // nor one before a blank: the value ends at the last quote before the next value's
      {"código 'x' " + std::string(2000, 'y') + "' não é um número",
       "código 'x' " + std::string(77, 'y') + "...' não é um número"},
      {"'a' não é um de 'b', 'c'", "'a' não é um de 'b', 'c'"},
      // a quote not closed runs to the end
      {"aberto '" + x80 + "yz", "aberto '" + x80 + "..."},
      // Unicode's format characters and separators are shown as controls are
      {"'A\u202EB\u2028C\u2029D'", "'A B C D'"},
      {std::string(3000, 'm'), std::string(2000, 'm') + "..."},
  };
  for (const auto &c : cases)
    EXPECT_EQ(nrw::host::ShownMessage(c.message), c.shown) << c.message;
}

// A blank or a quote in the database's path is only a name.
TEST_F(ClearErrors, APathWithBlanksAndQuotesOpens) {
  const std::string folder = dir + "/escritório central";
  fs::create_directory(folder);
  for (const std::string &path : {folder + "/d'avila.fdb", folder + "/duas  palavras.fdb", dir + "/o\"x\".fdb",
                                  dir + "/a\"b c.fdb", dir + "/\"aspas.fdb"}) {
    fs::copy_file(db.path(), path);
    std::string quoted; // for the shell, inside single quotes
    for (char ch : path)
      quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    HostResult r = RunHost("run nTesORConferNossoNumero" + RealPlugins() + " --db '" + quoted + "' --format json");
    EXPECT_EQ(r.status, 0) << path << "\n" << r.err;
    EXPECT_NE(r.out.find("\"report\""), std::string::npos) << path << "\n" << r.out.substr(0, 200);
  }
}

} // namespace
