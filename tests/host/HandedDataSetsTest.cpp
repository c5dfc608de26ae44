// report-host --dataset: a query's rows handed to the report by reference,
// read only, and every text that is not one query refused before anything runs.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>

#include "HandedDataSets.h"
#include "HostRun.h"
#include "TestDatabase.h"

namespace {

// report-host with its arguments; `dataset` goes to --dataset as one argument.
nrw::test::CommandRun host(const std::string &args, const std::string &dataset) {
  // The file name carries the process id, so concurrent test processes each write their own file;
  // it sits in the build directory beside the host binary's tree.
  const std::string arg = std::string(NRW_BINARY_DIR) + "/handed_test_" + std::to_string(::getpid()) + ".arg";
  // The temporary ofstream is destroyed at the end of this statement, which flushes and closes the
  // file before the shell reads it.
  std::ofstream(arg) << dataset;
  // Inside double quotes, $(cat ...) gives the file's text as one argument, neither split nor
  // globbed, so spaces, quotes, semicolons and carriage returns reach --dataset as written; only
  // trailing line feeds are dropped.
  auto r = nrw::test::RunHost("run nrwTestReport" + nrw::test::TestPlugins() + " " + args + " --dataset \"$(cat " +
                              arg + ")\"");
  // The file is removed only after RunHost has returned, because the shell reads it while the
  // command runs.
  std::remove(arg.c_str());
  return r;
}

} // namespace

// Tests the text check alone, with no database: SingleQueryFault gives an empty string for an
// accepted query and the refusal text otherwise.
TEST(HandedDataSets, OneQueryIsAccepted) {
  // An empty fault means accepted. The cases check that a semicolon, GEN_ID or NEXT VALUE FOR
  // inside a quote, a comment or a q'' text counts for nothing. A -- comment ends at a carriage
  // return as well as a line feed, so text after a carriage return counts.
  struct Case {
    const char *sql;
    const char *fault;
  } cases[] = {
      {"select 1 from rdb$database", ""},
      {"  /* c */ SELECT 'a;b' from rdb$database -- ;\n", ""},
      {"(select 1 from rdb$database)", ""},
      {"with x as (select 1 a from rdb$database) select a from x;  ", ""},
      {"select 'it''s' from rdb$database", ""},
      {"", "only a single SELECT is accepted"},
      {"update CLIENTE set RAZAOSOCIALCLIENTE = 'x'", "only a single SELECT is accepted"},
      {"execute block as begin end", "only a single SELECT is accepted"},
      {"select 1 from rdb$database; delete from CLIENTE", "only a single SELECT is accepted"},
      {"select 'x from rdb$database", "an unterminated quote"},
      {"selectx from t", "only a single SELECT is accepted"},
      {"select gen_id(SEQ, 1) from rdb$database", "GEN_ID and NEXT VALUE FOR are refused: they advance a sequence"},
      {"select next value for SEQ from rdb$database", "GEN_ID and NEXT VALUE FOR are refused: they advance a sequence"},
      {"select NEXT /* x */ VALUE\n FOR SEQ from rdb$database",
       "GEN_ID and NEXT VALUE FOR are refused: they advance a sequence"},
      {"select 'gen_id(SEQ, 1)', \"NEXT VALUE FOR\" from rdb$database", ""},
      {"select MY_GEN_ID, next_value, value for_x from rdb$database", ""},
      // q'' texts, whose quotes inside end nothing
      {"select q'{it's}' from rdb$database", ""},
      {"select Q'(a;b)', q'!gen_id(SEQ, 1)!' from rdb$database;", ""},
      {"select q'{it's' from rdb$database", "an unterminated quote"},
      {"select q'{x}', gen_id(SEQ, 1) from rdb$database",
       "GEN_ID and NEXT VALUE FOR are refused: they advance a sequence"},
      // a comment ends where the engine ends it: at a carriage return too
      {"select 1 N from rdb$database -- c\r where gen_id(G_T,1) > 0",
       "GEN_ID and NEXT VALUE FOR are refused: they advance a sequence"},
      {"-- a\rEXECUTE BLOCK RETURNS (N integer) AS BEGIN N = 1; SUSPEND; END /*\nselect 1 from rdb$database -- */",
       "only a single SELECT is accepted"},
      {"select 1 from rdb$database -- ;\r; delete from CLIENTE", "only a single SELECT is accepted"},
      {"select 1 from rdb$database -- x\r where 1 = 1 -- y\n;\r", ""},
  };
  // Streaming the SQL after a failed expectation names the failing case.
  for (const auto &c : cases)
    EXPECT_EQ(nrw::host::SingleQueryFault(c.sql), c.fault) << c.sql;
  // The name is cut at the first '=' and the trailing ';' with its following space is dropped. The
  // space before the ';' stays, so the expected SQL ends in "database ".
  EXPECT_EQ(nrw::host::ParseDataSetArg("pDados=select 1 from rdb$database ; ").sql, "select 1 from rdb$database ");
  // A text without NAME= is refused by exception, not by a fault string.
  EXPECT_THROW(nrw::host::ParseDataSetArg("select 1 from rdb$database"), std::invalid_argument);
}

// The report walks the rows it was handed; they live through the run.
TEST(HandedDataSets, TheReportReadsTheRowsByReference) {
  // The rows are inserted as 2, 1, 3, so the printed order can only come from the query's order
  // by.
  nrw::test::TestDatabase db;
  db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE", {{2, "Beta"}, {1, "Alfa"}, {3, "Gama"}});
  db.close();
  // pModo=referencia makes the test report print one "Linha ... ok" line for each row it was
  // handed.
  auto r = host("--db " + db.path() + " --param pModo=referencia",
                "pDados=select RAZAOSOCIALCLIENTE from CLIENTE where CODIGOCLIENTE < 3 order by 1;");
  ASSERT_EQ(r.status, 0) << r.err;
  // CODIGOCLIENTE < 3 keeps Alfa and Beta, and order by 1 sorts them by name. Gama, code 3, never
  // prints. find lets other output surround the two lines.
  EXPECT_NE(r.out.find("Linha Alfa ok\nLinha Beta ok\n"), std::string::npos) << r.out;
  // A text with a quote, as Firebird quotes it.
  r = host("--db " + db.path() + " --param pModo=referencia",
           "pDados=select q'{it's {x}}' || RAZAOSOCIALCLIENTE from CLIENTE where CODIGOCLIENTE = 1");
  // Only "}'" closes q'{, so the quote and braces inside are literal text. The row reads "it's
  // {x}" joined to Alfa.
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Linha it's {x}Alfa ok\n"), std::string::npos) << r.out;
}

// A query that reaches a write, even through an autonomous transaction of a
// selectable procedure, is refused by the engine: nothing changes.
TEST(HandedDataSets, NothingTheQueryReachesIsWritten) {
  nrw::test::TestDatabase db;
  db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE", {{1, "Alfa"}});
  // Each procedure is reached by a plain "select N from" that passes the text check. ESCREVE
  // writes in the caller's transaction, AUTONOMA in an autonomous one, and CRIA runs DDL through
  // execute statement. Only the engine's read-only transaction can stop them.
  db.exec("create procedure ESCREVE returns (N integer) as begin "
          "update CLIENTE set RAZAOSOCIALCLIENTE = 'Alterado'; N = 1; suspend; end");
  db.exec("create procedure AUTONOMA returns (N integer) as begin in autonomous transaction do "
          "update CLIENTE set RAZAOSOCIALCLIENTE = 'Autônoma'; N = 1; suspend; end");
  db.exec("create procedure CRIA returns (N integer) as begin in autonomous transaction do "
          "execute statement 'create table INVASORA (X integer)'; N = 1; suspend; end");
  db.close();
  for (const char *procedure : {"ESCREVE", "AUTONOMA", "CRIA"}) {
    auto r = host("--db " + db.path() + " --param pModo=referencia", std::string("pDados=select N from ") + procedure);
    // Status 2 is a refusal. The engine's error comes back prefixed with the dataset's name.
    EXPECT_EQ(r.status, 2) << procedure << "\n" << r.err;
    EXPECT_NE(r.err.find("--dataset pDados: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("read-only transaction"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << procedure;
  }
  // After all three runs the name is still Alfa, so neither update took effect.
  EXPECT_EQ(db.scalarText("select RAZAOSOCIALCLIENTE from CLIENTE"), "Alfa");
  // RDB$RELATIONS has a row for each table, so a count of 0 shows that CRIA's table was never
  // created.
  EXPECT_EQ(db.scalarText("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'INVASORA'"), "0");
}

TEST(HandedDataSets, AnythingElseIsRefusedBeforeAnythingRuns) {
  nrw::test::TestDatabase db;
  db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE", {{1, "Alfa"}});
  db.exec("create sequence G_T");
  db.close();
  const std::string withDb = "--db " + db.path() + " --param pModo=referencia";
  struct Case {
    // error is matched as a substring of standard error, so a bare "--dataset pDados: " accepts
    // any engine message, as it does for the unknown column.
    std::string args, dataset, error;
  } cases[] = {
      {withDb, "pDados=delete from CLIENTE", "--dataset pDados: only a single SELECT is accepted"},
      {withDb, "pDados=select 1 from rdb$database; delete from CLIENTE", "only a single SELECT is accepted"},
      {withDb, "select 1 from rdb$database", "expected PARAM=SELECT"},
      {withDb, "pNaoExiste=select 1 from rdb$database", "has no parameter 'pNaoExiste'"},
      {withDb, "pModo=select 1 from rdb$database", "--dataset pModo: the parameter is no data-set reference"},
      {withDb + " --param pDados=5", "pDados=select 1 from rdb$database",
       "--dataset pDados: the parameter is also given by --param"},
      {withDb + " --dataset 'pDados=select 2 from rdb$database'", "pDados=select 1 from rdb$database",
       "--dataset pDados: given twice"},
      {withDb, "pDados=select gen_id(SEQ, 1) from rdb$database", "--dataset pDados: GEN_ID and NEXT VALUE FOR"},
      // what a comment hides up to a line feed, the engine reads after a carriage return
      {withDb, "pDados=select 1 N from rdb$database -- c\r where gen_id(G_T,1) > 0",
       "--dataset pDados: GEN_ID and NEXT VALUE FOR"},
      {withDb,
       "pDados=-- a\rEXECUTE BLOCK RETURNS (N integer) AS BEGIN N = GEN_ID(G_T,5); SUSPEND; END /*\n"
       "select 1 from rdb$database -- */",
       "--dataset pDados: only a single SELECT is accepted"},
      {withDb, "pDados=select NAOEXISTE from CLIENTE", "--dataset pDados: "},
      {"--param pModo=referencia", "pDados=select 1 from rdb$database",
       "--db FILE is missing: --dataset reads the database"},
  };
  for (const auto &c : cases) {
    auto r = host(c.args, c.dataset);
    // Every case, whether refused by the text check, by the parameter checks or for the missing
    // --db, must end with status 2 and print nothing. The echoed error is cut to 600 characters.
    EXPECT_EQ(r.status, 2) << c.dataset << "\n" << r.err.substr(0, 600);
    EXPECT_NE(r.err.find(c.error), std::string::npos) << c.dataset << "\n" << r.err;
    EXPECT_EQ(r.out, "") << "nothing ran: " << c.dataset;
  }
  // A count of 1 shows that neither delete ran.
  EXPECT_EQ(db.scalarText("select count(*) from CLIENTE"), "1");
  // gen_id(G_T, 0) reads the sequence without advancing it, so 0 shows that neither gen_id(G_T,1)
  // nor GEN_ID(G_T,5) ran.
  EXPECT_EQ(db.scalarText("select gen_id(G_T, 0) from rdb$database"), "0");
}

// A reference of 0 hands over no rows, alike in every report that takes its
// rows by reference: nothing prints, and the run ends well.
TEST(HandedDataSets, AReferenceOfZeroPrintsNothing) {
  nrw::test::TestDatabase db;
  db.close();
  // Each report names its reference differently (pClientDataSet, pReferClientDataSet, pReferCDS)
  // and is given 0 along with the other parameters it requires.
  const char *const cases[] = {
      "nTesORRemessa --param pRelatorioProcesso=P --param pLayout=4 --param pClientDataSet=0",
      "nTesORRetorno --param pRelatorioProcesso=1 --param pClientDataSet=0",
      "nTesORImpressaoDARF --param pReferClientDataSet=0",
      "nTesORServVarGerado --param pReferCDS=0 --param pCodigoEscrit=1",
  };
  for (const char *c : cases) {
    // These runs use the built plug-ins from RealPlugins, not the test plug-in directory.
    const auto r = nrw::test::RunHost(std::string("run ") + c + nrw::test::RealPlugins() + " --db " + db.path());
    EXPECT_EQ(r.status, 0) << c << "\n" << r.err;
    EXPECT_EQ(r.out, "") << c;
    // Standard error must be exactly this one line, the same message an empty run of the test
    // report gives.
    EXPECT_EQ(r.err, "report-host: nothing to print for these parameters\n") << c;
  }
}
