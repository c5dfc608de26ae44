// The per-test database: its own file, its own rows, values stored as given.
#include "TestDatabase.h"
#include "app/DatabaseFile.h"
#include "rtl/Exceptions.h"

#include <gtest/gtest.h>
#include <soci/soci.h>

#include <filesystem>
#include <string>
#include <vector>

using nrw::DbRow;
using nrw::EDatabaseError;
using nrw::test::TestDatabase;

namespace fs = std::filesystem;

namespace {

// scalarText returns count(*) as text, and stoi turns it into a number. stoi throws if the text is
// not numeric.
int CountOf(TestDatabase &db, const std::string &table) {
  return std::stoi(db.scalarText("select count(*) from " + table));
}

// Both tests insert the same key: if they shared a file the second would fail
// on the primary key and count two rows.
TEST(TestDatabaseIsolation, FirstTestSeesOnlyItsRows) {
  TestDatabase db;
  db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE", {{1, "Primeiro"}});
  EXPECT_EQ(CountOf(db, "CLIENTE"), 1);
}

TEST(TestDatabaseIsolation, SecondTestSeesOnlyItsRows) {
  TestDatabase db;
  db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE", {{1, "Segundo"}});
  EXPECT_EQ(CountOf(db, "CLIENTE"), 1);
  EXPECT_EQ(db.scalarText("select RAZAOSOCIALCLIENTE from CLIENTE"), "Segundo");
}

TEST(TestDatabaseIsolation, TwoAtOnceHaveTheirOwnFilesAndFolders) {
  std::string firstFolder;
  {
    TestDatabase a, b;
    EXPECT_NE(a.path(), b.path());
    // Each fixture has its own file and its own parent folder, and neither is the template's path.
    EXPECT_NE(fs::path(a.path()).parent_path(), fs::path(b.path()).parent_path());
    EXPECT_NE(a.path(), TestDatabase::templatePath());
    a.insert("MOEDA", "CODIGOMOEDA, NOMEMOEDA", {{1, "Dólar"}});
    EXPECT_EQ(CountOf(a, "MOEDA"), 1);
    EXPECT_EQ(CountOf(b, "MOEDA"), 0);
    // The folder is saved before the scope ends, because a cannot be asked for it after its
    // destruction.
    firstFolder = fs::path(a.path()).parent_path().string();
  }
  EXPECT_FALSE(fs::exists(firstFolder)) << "the folder goes with the fixture";
  TestDatabase c;
  // c starts empty although a received a row, so a's rows never reached the template.
  EXPECT_EQ(CountOf(c, "MOEDA"), 0) << "the template never receives rows";
}

TEST(TestDatabase, CloseLetsAnotherConnectionReadTheCommittedRows) {
  TestDatabase db;
  db.insert("CAIXACONTA", "CODIGOCAIXACONTA, DESCRCAIXACONTA", {{7, "Banco do Brasil"}});
  // The rows inserted above must already be committed, since a separate connection reads them
  // after close.
  db.close();
  {
    // A second session on the same file, closed by the end of this scope before the fixture
    // reopens its own.
    soci::session other("firebird", db.connectString());
    std::string name;
    other << "select DescrCaixaConta from CaixaConta where CodigoCaixaConta = 7", soci::into(name);
    EXPECT_EQ(name, "Banco do Brasil");
  }
  // The fixture opens its session again on demand.
  EXPECT_EQ(CountOf(db, "CAIXACONTA"), 1);
}

// Money, dates, codes and texts come back as stored; NUMERIC(14,2) keeps two
// decimals, rounding half away from zero.
TEST(TestDatabase, ColumnTypesRoundTrip) {
  TestDatabase db;
  // Edge values: A3's 1.005 and A6's "-1.005" must round away from zero to 1.01 and -1.01. A2
  // stores the largest 32-bit integer and a leap day. A5 leaves every nullable column null. A6
  // passes the number as text and the text as a number, and both are converted.
  db.insert("CONTARECEBER",
            "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, VALORCR, DATAVCTOCR, STATUSCR, SERIENS, "
            "NUMERONS, OBSERVCR",
            {
                {1, "A1", 10, 0.0, "2024-03-05", 3, "A", 1, "ação à vista"},
                {1, "A2", 10, -0.01, "2024-02-29", -2, "B", 2147483647, ""},
                {1, "A3", 10, 1.005, "1899-12-30", 0, "C", -1, nullptr},
                {1, "A4", 10, 12345678.90, "2099-12-31", 1, "D", 0, "x"},
                {1, "A5", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
                {1, "A6", 10, "-1.005", "2025-01-01", 1, "E", "42", 123},
                {1, "A7", 10, 999999999999.99, "2025-01-01", 1, "F", 1, "y"},
            });
  struct Expect {
    const char *doc;
    const char *valor; // cast of VALORCR as text, "" for null
    double valorDouble;
    const char *vcto; // ISO date, "" for null
    const char *status;
    const char *numero;
    const char *observ;
  };
  const std::vector<Expect> expected = {
      {"A1", "0.00", 0.0, "2024-03-05", "3", "1", "ação à vista"},
      {"A2", "-0.01", -0.01, "2024-02-29", "-2", "2147483647", ""},
      {"A3", "1.01", 1.01, "1899-12-30", "0", "-1", "<null>"},
      {"A4", "12345678.90", 12345678.90, "2099-12-31", "1", "0", "x"},
      {"A5", "", 0, "", "", "", "<null>"},
      {"A6", "-1.01", -1.01, "2025-01-01", "1", "42", "123"},
      {"A7", "999999999999.99", 999999999999.99, "2025-01-01", "1", "1", "y"},
  };
  for (const Expect &e : expected) {
    SCOPED_TRACE(e.doc);
    // The document keys contain no quote, so plain concatenation forms a valid literal.
    const std::string where = " from CONTARECEBER where NUMERODCTOCR = '" + std::string(e.doc) + "'";
    EXPECT_EQ(db.scalarText("select cast(VALORCR as varchar(20))" + where), e.valor);
    EXPECT_EQ(db.scalarText("select DATAVCTOCR" + where), e.vcto);
    EXPECT_EQ(db.scalarText("select STATUSCR" + where), e.status);
    EXPECT_EQ(db.scalarText("select NUMERONS" + where), e.numero);
    // coalesce tells a null apart from A2's empty text: "" comes back as "", and null as "<null>".
    EXPECT_EQ(db.scalarText("select coalesce(OBSERVCR, '<null>')" + where), e.observ);

    // -999 marks a value not overwritten. For null rows only the indicator is checked.
    double valor = -999;
    soci::indicator ind = soci::i_ok;
    db.session() << "select VALORCR" + where, soci::into(valor, ind);
    if (*e.valor == '\0') {
      EXPECT_EQ(ind, soci::i_null);
    } else {
      EXPECT_DOUBLE_EQ(valor, e.valorDouble);
    }
  }
  // The nulls are ignored by sum: 0 - 0.01 + 1.01 + 12345678.90 - 1.01 + 999999999999.99 =
  // 1000012345678.88, exact because the values are stored as scaled integers.
  EXPECT_EQ(db.scalarText("select cast(sum(VALORCR) as varchar(30)) from CONTARECEBER"), "1000012345678.88");

  // Dates as SOCI reads them.
  std::tm t{};
  // Reads A2's leap day, 2024-02-29, into std::tm, whose year and month are offsets from 1900 and
  // from 0.
  db.session() << "select DATAVCTOCR from CONTARECEBER where NUMERODCTOCR = 'A2'", soci::into(t);
  EXPECT_EQ(t.tm_year + 1900, 2024);
  EXPECT_EQ(t.tm_mon + 1, 2);
  EXPECT_EQ(t.tm_mday, 29);
}

TEST(TestDatabase, TextsBlobsAndQuotations) {
  TestDatabase db;
  // Built with an explicit length so the embedded NUL byte does not cut the string short. The 7
  // checked by octet_length confirms the full length was stored.
  const std::string logo("\x89PNG\0\x01\xff", 7);
  db.insert("EMPRESA", "CODIGOEMPRESA, NOMEEMPRESA, LOGOTIPOEMPRESA",
            {{1, "Contabilidade Íris Ltda", logo}, {2, std::string(100, 'x'), nullptr}});
  EXPECT_EQ(db.scalarText("select octet_length(LOGOTIPOEMPRESA) from EMPRESA where CODIGOEMPRESA = 1"), "7");
  EXPECT_EQ(db.scalarText("select count(*) from EMPRESA where LOGOTIPOEMPRESA is null"), "1");
  // A cast to an octets varchar returns the raw bytes, so they compare byte for byte with logo.
  EXPECT_EQ(db.scalarText("select cast(LOGOTIPOEMPRESA as varchar(100) character set octets) "
                          "from EMPRESA where CODIGOEMPRESA = 1"),
            logo);

  // A full-length text of two-byte characters fits: lengths count characters.
  const std::string name = "Açúcar & Café Comércio de Alimentos São José Ltda – Filial Ribeirão Preto";
  db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL",
            {{3, name, 2, "12345678000195"}});
  EXPECT_EQ(db.scalarText("select NOME from PESSOAFINANCEIRO"), name);
  // Two characters whose UTF-8 form takes three bytes.
  db.insert("MUNICIPIO", "CODIGOMUNIC, SIGLAESTADO, NOMEMUNIC", {{1, "SÃ", "x"}});
  EXPECT_EQ(db.scalarText("select SIGLAESTADO from MUNICIPIO"), "SÃ");

  db.insert("COTACAO", "CODIGOMOEDA, DATACOTACAO, VALORCOTACAO", {{2, "2024-01-01", 5.123456}, {2, "2024-02-01", 4.9}});
  // All six decimals of 5.123456 must survive the store and the cast.
  EXPECT_EQ(db.scalarText("select cast(VALORCOTACAO as varchar(30)) from COTACAO "
                          "where DATACOTACAO = '2024-01-01'"),
            "5.123456");
}

// Each bad single-row insert must throw EDatabaseError. The message must name the offending
// column, the table, or the expected column count ("2 columns"). Cases cover 2023, which has no
// February 29, day-first dates, decimal commas, and a 21-character document number.
TEST(TestDatabase, RejectsValuesThatDoNotFitTheirColumn) {
  struct Bad {
    const char *name;
    const char *columns;
    DbRow row;
    const char *mentions;
  };
  const std::vector<Bad> cases = {
      {"text in an integer", "CODIGOESCRIT, NUMERODCTOCR", {"um", "X"}, "CODIGOESCRIT"},
      {"fraction in an integer", "CODIGOESCRIT, NUMERODCTOCR", {1.5, "X"}, "CODIGOESCRIT"},
      {"impossible date", "CODIGOESCRIT, NUMERODCTOCR, DATAVCTOCR", {1, "X", "2023-02-29"}, "DATAVCTOCR"},
      {"Brazilian date form", "CODIGOESCRIT, NUMERODCTOCR, DATAVCTOCR", {1, "X", "05/03/2024"}, "DATAVCTOCR"},
      {"text money", "CODIGOESCRIT, NUMERODCTOCR, VALORCR", {1, "X", "1,50"}, "VALORCR"},
      {"number in a text", "CODIGOESCRIT, NUMERODCTOCR", {1, 2.5}, "NUMERODCTOCR"},
      {"too few values", "CODIGOESCRIT, NUMERODCTOCR", {1}, "2 columns"},
      {"unknown column", "CODIGOESCRIT, NAOEXISTE", {1, 2}, "NAOEXISTE"},
      {"text too long", "CODIGOESCRIT, NUMERODCTOCR", {1, std::string(21, '9')}, "CONTARECEBER"},
  };
  TestDatabase db;
  for (const Bad &c : cases) {
    SCOPED_TRACE(c.name);
    try {
      db.insert("CONTARECEBER", c.columns, {c.row});
      // Reached only when insert returned normally.
      ADD_FAILURE() << "accepted";
    } catch (const EDatabaseError &e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
  // A failed batch leaves nothing behind, and the fixture stays usable.
  EXPECT_THROW(db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR", {{1, "OK"}, {"x", "Y"}}), EDatabaseError);
  // The first row of the batch was valid, yet nothing was kept: the batch is stored whole or not
  // at all.
  EXPECT_EQ(CountOf(db, "CONTARECEBER"), 0);
  // The same key "OK" goes in afterwards, so no partial row remained and the session still works.
  db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR", {{1, "OK"}});
  EXPECT_EQ(CountOf(db, "CONTARECEBER"), 1);
}

TEST(TestDatabase, CreateDatabaseFileRefusesAnExistingFile) {
  TestDatabase db;
  // CreateDatabaseFile must throw both for a path that already exists and for a folder that does
  // not exist.
  EXPECT_THROW(nrw::CreateDatabaseFile(db.path()), EDatabaseError);
  EXPECT_THROW(nrw::CreateDatabaseFile("/nonexistent-folder/x.fdb"), EDatabaseError);
}

} // namespace
