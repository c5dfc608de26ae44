// report-host end to end with the test plug-in: exit status, JSON and text output,
// a raising report, bad command lines.
#include <sys/wait.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

#include "HostRun.h"
#include "TestDatabase.h"

namespace {

using Result = nrw::test::HostResult;
// Every test here goes through this wrapper: the whole command line is one string, and the
// result's status, out and err are what the tests check.
Result host(const std::string &args) { return nrw::test::RunHost(args); }
using nrw::test::Slurp;
// Both lists are appended right after the report name, as in "run nrwTestReport" + kPlugins, so
// each carries its own leading space.
const std::string &kPlugins = nrw::test::TestPlugins();
const std::string &kReal = nrw::test::RealPlugins();

} // namespace

// The expected listing line is the plug-in's name, its bracketed version and its title, separated
// by tabs and ended by a newline.
TEST(ReportHost, ListsPluginsWithTheirVersion) {
  auto r = host("list" + kPlugins);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("nrwTestReport\t[versao: 9.8.7.6]\tRelatório de teste\n"), std::string::npos) << r.out;
}

// With pModo=paginas and pLinhas=5, five section-8 lines are asked for, and the JSON record must
// count two pages.
TEST(ReportHost, RunWritesTheRecordAsJson) {
  auto r = host("run nrwTestReport" + kPlugins + " --format json --param pModo=paginas --param pLinhas=5");
  ASSERT_EQ(r.status, 0) << r.err;
  auto doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["report"], "nrwTestReport");
  EXPECT_EQ(doc["version"], "[versao: 9.8.7.6]");
  EXPECT_EQ(doc["pages"], 2);
  std::vector<std::string> seq;
  // Only section, pageEnd and message events go into seq, each encoded compactly; other event
  // kinds are skipped, so the comparison ignores them.
  for (const auto &e : doc["events"]) {
    std::string ev = e["event"];
    if (ev == "section")
      seq.push_back(std::to_string(e["section"].get<int>()) + "@" + std::to_string(e["pageNo"].get<int>()));
    else if (ev == "pageEnd")
      seq.push_back("end:" + e["kind"].get<std::string>());
    else if (ev == "message")
      seq.push_back("msg" + std::to_string(e["kind"].get<int>()) + ":" + e["text"].get<std::string>());
  }
  // Page 1 holds its header (section 1) and four lines before an overflow ends it; the fifth line
  // goes on page 2 after a new header; the run ends with one kind-1 message, "Fim".
  EXPECT_EQ(seq,
            (std::vector<std::string>{"1@1", "8@1", "8@1", "8@1", "8@1", "end:overflow", "1@2", "8@2", "msg1:Fim"}));
  // The third event overall is expected to be the first section-8 line, whose values carry both
  // the line number and the parameter passed on the command line.
  auto firstLine = doc["events"][2];
  ASSERT_EQ(firstLine["event"], "section");
  EXPECT_EQ(firstLine["values"]["pLinha"], "1");
  EXPECT_EQ(firstLine["values"]["pModo"], "paginas");
}

TEST(ReportHost, RunWritesPagesAsText) {
  // Two lines fit on one page, so the text output is a single page with no overflow.
  auto r = host("run nrwTestReport" + kPlugins + " --param pModo=paginas --param pLinhas=2");
  ASSERT_EQ(r.status, 0) << r.err;
  // The expected text is a banner naming the report, its title and the page, then the page's
  // lines, a blank line, and the messages, where kind 1 prints as "Aviso".
  EXPECT_EQ(r.out, "==== nrwTestReport - Relatório de teste - página 1 ====\n"
                   "Relatório de teste\n"
                   "            Página 1\n"
                   "Linha 1 ok\n"
                   "Linha 2 ok\n"
                   "\n"
                   "Mensagens:\n"
                   "Aviso: Fim\n");
}

// A plug-in without a definition beside it prints each section as its values.
TEST(ReportHost, WithoutADefinitionSectionsShowTheirValues) {
  namespace fs = std::filesystem;
  // The pid keeps concurrent test processes from sharing one directory; copying only the .so
  // leaves no definition beside it.
  const fs::path dir = fs::path(NRW_BINARY_DIR) / ("host_test_bare_" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::copy_file(fs::path(NRW_TEST_PLUGIN_DIR) / "nrwTestReport.so", dir / "nrwTestReport.so",
                fs::copy_options::overwrite_existing);
  auto r = host("run nrwTestReport --plugins " + dir.string() + " --param pResto=x");
  // The directory is removed before the ASSERT, which would otherwise return early and leave it
  // behind.
  fs::remove_all(dir);
  ASSERT_EQ(r.status, 0) << r.err;
  // Without a definition, each section prints as a "[seção N]" tag followed by name=value pairs.
  EXPECT_NE(r.out.find("[seção 8] "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" pResto=x"), std::string::npos) << r.out;
}

// The record names the plug-in that ran, also where its definition carries
// another name (the invoice's print model, the statement's layout).
TEST(ReportHost, TheRecordNamesThePluginThatRan) {
  // Only the database file's path is used; it is closed before any run opens it.
  nrw::test::TestDatabase db;
  db.close();
  const std::string real = std::string(" --plugins ") + NRW_BINARY_DIR + "/plugins";
  struct Case {
    std::string report, params;
  } cases[] = {
      {"nTesORImpressaoNotaFiscal", " --param pDataEmissao=01/12/2025"},
      {"nTesORExtratoMovimento", " --param pDataInicial=01/03/2025 --param pDataFinal=31/03/2025"},
      {"nTesORContaRecebida", " --param pDataIni=01/03/2025 --param pDataFim=31/03/2025"},
  };
  // The database has no rows, yet each run must still exit 0 and write a record.
  for (const Case &c : cases) {
    auto r = host("run " + c.report + real + " --db " + db.path() + " --format json" + c.params);
    ASSERT_EQ(r.status, 0) << c.report << "\n" << r.err;
    // The "report" field must be the name given on the command line, not the one inside the
    // definition.
    EXPECT_EQ(nlohmann::json::parse(r.out)["report"], c.report);
  }
}

// A failed run delivers nothing: an older --out file stays as it was.
TEST(ReportHost, ARaisingReportExitsOneAndReplacesNothing) {
  std::string outFile = std::string(NRW_BINARY_DIR) + "/host_test_raise.json";
  // Known earlier content lets the test see whether the failed run replaced the file.
  std::ofstream(outFile) << "anterior";
  auto r = host("run nrwTestReport" + kPlugins + " --param pModo=raise --format json --out " + outFile);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "report-host: falhou de propósito\n");
  EXPECT_EQ(Slurp(outFile), "anterior");
  std::remove(outFile.c_str());
}

// Each is one line on standard error; one the command line's reading
// refused points to the usage instead of printing it.
TEST(ReportHost, BadCommandLinesFailBeforeAnythingRuns) {
  // A message that points to the usage must end with exactly this suffix.
  const std::string kToUsage = " (report-host --help gives the usage)\n";
  struct Case {
    std::string args, error;
    bool toUsage = false;
  } cases[] = {
      {"run nrwTestReport" + kPlugins + " --param pNaoExiste=1", "has no parameter 'pNaoExiste'", true},
      {"run nrwTestReport" + kPlugins + " --param pData=31/02/2024", "'31/02/2024' is not a date"},
      {"run nrwTestReport" + kPlugins + " --param pLinhas=dez", "'dez' is not an integer"},
      {"run nrwTestReport" + kPlugins + " --param pA=7", "'7' is not one of 0, 1"},
      {"run nrwTestReport" + kPlugins + " --param semIgual", "--param 'semIgual': expected NAME=VALUE", true},
      {"run nrwTestReport" + kPlugins + " --param 1x=2", "invalid parameter name", true},
      // An option the run needs, or a name the report lacks, is the command line's.
      {"run nTesORImpressaoNotaFiscal" + kReal + " --param pDataEmissao=01/12/2025",
       "--db FILE is missing: the report's definition reads the database", true},
      {"run nTesORContaReceber" + kReal + " --param pDataFinal=31/12/2025",
       "--db FILE is missing: nTesORContaReceber reads the database", true},
      {"run nTesORRemessa" + kReal + " --dataset \"pClientDataSet=select 1 from RDB\\$DATABASE\"",
       "--db FILE is missing: --dataset reads the database", true},
      {"run nTesORRemessa" + kReal + " --db /nao/existe.fdb --dataset \"pNada=select 1 from RDB\\$DATABASE\"",
       "--dataset: the report has no parameter 'pNada'", true},
      {"run nrwTestReport" + kPlugins + " --format pdf", "--format must be text, json or none, not 'pdf'", true},
      {"run nrwNaoExiste" + kPlugins, "no plug-in 'nrwNaoExiste'"},
      {"run nrwTestReport" + kPlugins + " --definition /nao/existe.json", "cannot read report definition"},
      {"imprimir x", "unknown command 'imprimir'", true},
      {"", "missing command", true},
      {"run", "run: missing report name", true},
      {"run nrwTestReport --db", "--db needs a value", true},
      {"run nrwTestReport --passes 10", "--passes must be a number from 1 to 9, not '10'", true},
      {"list --db x.fdb", "list: unexpected argument '--db'", true},
  };
  for (const auto &c : cases) {
    auto r = host(c.args);
    // Every command-line fault exits with status 2, whatever the fault is.
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << c.args << "\n" << r.err;
    // The only newline must be the last character, so the message spans exactly one line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << c.args << "\n" << r.err;
    // pointed is true when err ends with kToUsage; the size check keeps substr within range for
    // short messages.
    const bool pointed = r.err.size() >= kToUsage.size() && r.err.substr(r.err.size() - kToUsage.size()) == kToUsage;
    EXPECT_EQ(pointed, c.toUsage) << c.args << "\n" << r.err;
    // rfind from position 0 returns 0 only when err starts with the prefix.
    EXPECT_EQ(r.err.rfind("report-host: ", 0), 0u) << r.err;
    EXPECT_EQ(r.out, "") << "nothing ran: " << c.args;
  }
}

TEST(ReportHost, FormatNoneWritesNothing) {
  // With --format none the run still succeeds, but its standard output stays empty.
  auto r = host("run nrwTestReport" + kPlugins + " --format none --param pModo=paginas --param pLinhas=3");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
}

TEST(ReportHost, RepDataSetComesFromTheDefinitionsQuery) {
  nrw::test::TestDatabase db;
  // Office 1 has A-2 (10 March), A-1 (5 March) and A-0 (28 February); B-1 belongs to office 2.
  db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, DATAVCTOCR",
            {{1, "A-2", "2024-03-10"}, {1, "A-1", "2024-03-05"}, {1, "A-0", "2024-02-28"}, {2, "B-1", "2024-03-05"}});
  db.close();
  std::string def = std::string(NRW_BINARY_DIR) + "/host_test_query.json";
  // The query binds pEscrit (default 1) and pData; the parameters list names what the plug-in
  // reports, so none of them is refused.
  std::ofstream(def) << R"({"name": "comConsulta", "title": "Com consulta", "page": {"lines": 60, "columns": 40},
    "sections": [{"number": 1, "lines": ["Com consulta"]}, {"number": 8, "lines": ["{pLinha}"]}],
    "query": {"sql": "select NUMERODCTOCR from CONTARECEBER where CODIGOESCRIT = :pEscrit and DATAVCTOCR >= :pData order by NUMERODCTOCR",
              "params": ["pEscrit", "pData"]},
    "parameters": [{"name": "pModo", "default": "dados"}, {"name": "pEscrit", "kind": "integer", "default": "1"},
                   {"name": "pData", "kind": "date"}, {"name": "pLinhas"}, {"name": "pA"}, {"name": "pB"},
                   {"name": "pMarca"}, {"name": "pCodigos"}, {"name": "pSim"}, {"name": "pDados"}]})";
  // With pData 01/03/2024, A-0 falls before the date and B-1 is in another office, leaving A-1 and
  // A-2 in NUMERODCTOCR order.
  auto r = host("run nrwTestReport" + kPlugins + " --definition " + def + " --db " + db.path() +
                " --param pData=01/03/2024 --format json");
  // The same definition without --db must fail: its query needs the database.
  auto noDb = host("run nrwTestReport" + kPlugins + " --definition " + def);
  // The definition is deleted once both runs have used it and before the ASSERT, so a failure does
  // not leave it behind.
  std::remove(def.c_str());
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines;
  auto doc = nlohmann::json::parse(r.out);
  // Only section-8 events carry a row, and pLinha holds that row's NUMERODCTOCR.
  for (const auto &e : doc["events"])
    if (e["event"] == "section" && e["section"] == 8)
      lines.push_back(e["values"]["pLinha"]);
  EXPECT_EQ(lines, (std::vector<std::string>{"A-1", "A-2"}));
  EXPECT_EQ(noDb.status, 2);
  EXPECT_NE(noDb.err.find("--db FILE is missing"), std::string::npos) << noDb.err;
}
