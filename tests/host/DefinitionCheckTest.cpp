// A definition given with --definition is checked before anything runs, for
// run and describe alike; the passes a definition asks for are the run's
// unless --passes says otherwise.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "HostRun.h"

using namespace nrw::test;
using J = nlohmann::json;

namespace {

const char *const kInvoices = "nTesORImpressaoNotaFiscal";

J OwnDefinition(const std::string &report, const std::string &dir) {
  std::ifstream in(dir + "/" + report + ".json");
  return J::parse(in);
}

// `json` in a file of its own for the test's life.
struct DefinitionFile {
  explicit DefinitionFile(const std::string &json) { std::ofstream(path) << json; }
  ~DefinitionFile() { std::remove(path.c_str()); }
  std::string path = std::string(NRW_BINARY_DIR) + "/definition_check_" + std::to_string(getpid()) + ".json";
};

} // namespace

// What every definition holds, a value of the wrong kind, a key no
// definition has or given twice, a section the report prints, a parameter
// it reads, an object it shows or the query it prints that the definition
// lacks, a line wider than the page, a page header that may not print, a
// text that is no JSON: refused with one line naming the key (or the line
// and column), exit 2, before the database is even opened (it does not
// exist here) and nothing printed.
TEST(DefinitionCheck, AnIncompleteOrMistypedDefinitionIsRefusedBeforeAnythingRuns) {
  const J own = OwnDefinition(kInvoices, std::string(NRW_BINARY_DIR) + "/plugins");
  const auto with = [&own](const std::function<void(J &)> &change) {
    J d = own;
    change(d);
    return d.dump();
  };
  struct Case {
    std::string json, fault;
  } cases[] = {
      {"{}", "\"title\" is missing: every definition says what its report is"},
      {with([](J &d) { d.erase("sections"); }),
       "\"sections\" is missing: every definition lays out the sections its report prints"},
      {with([](J &d) {
         d["sectons"] = d["sections"];
         d.erase("sections");
       }),
       "\"sections\" is missing"},
      {with([](J &d) { d["query"] = 5; }), "\"query\" must be an object, not a whole number"},
      {with([](J &d) { d.erase("parameters"); }),
       "\"parameters\" is missing: every definition declares its report's parameters ([] for none)"},
      {with([](J &d) { d.erase("page"); }), "\"page\" is missing"},
      {with([](J &d) { d["page"]["columns"] = "112"; }), "\"page.columns\" must be a whole number, not a text"},
      {with([](J &d) { d["title"] = ""; }), "\"title\" is blank"},
      {with([](J &d) { d["paramters"] = J::array(); }), "unknown key \"paramters\""},
      {with([](J &d) {
         J kept = J::array();
         for (const J &s : d["sections"])
           if (s["number"] != 11)
             kept.push_back(s);
         d["sections"] = kept;
       }),
       "\"sections\" has no section 11, which the report prints"},
      {with([](J &d) {
         J kept = J::array();
         for (const J &p : d["parameters"])
           if (p["name"] != "pQuantCopias")
             kept.push_back(p);
         d["parameters"] = kept;
       }),
       "\"parameters\" has no pQuantCopias, which the report reads"},
      // The page header only under conditions: a page where none holds.
      {with([](J &d) {
         J kept = J::array();
         for (const J &s : d["sections"])
           if (s["number"] != 1 || s.contains("when"))
             kept.push_back(s);
         d["sections"] = kept;
       }),
       "\"sections[0].when\": section 1, the page header, prints on every page: one of its variants has no "
       "condition"},
      {with([](J &d) { d["sections"][3]["lines"] = J::array({"{pFiltro:999999999}"}); }),
       "\"sections[3].lines[0]\" has a field {pFiltro:999999999} wider than the page's 112 columns"},
      {with([](J &d) {
         d["sections"][3]["lines"] = J::array({J{{"text", "x"}, {"width", 113}}});
       }),
       "\"sections[3].lines[0].width\" is 113, wider than the page's 112 columns"},
      {with([](J &d) { d.erase("query"); }),
       "\"query.sql\" is missing: the report prints the rows its definition's query reads"},
      {with([](J &d) { d["query"] = nullptr; }), "\"query\" must be an object, not null"},
      {with([](J &d) { d["query"] = J::object(); }), "\"query.sql\" is missing"},
      {with([](J &d) { d["sections"][3]["lines"] = nullptr; }), "\"sections[3].lines\" must be a list, not null"},
      {with([](J &d) { d["sections"][3]["lines"] = J::array(); }), "\"sections[3].lines\" is empty"},
      {with([](J &d) { d.erase("objects"); }), "\"objects\" has no EtiLinhaCorpo, which the report shows"},
      {with([](J &d) { d["parameters"][0]["kind"] = "bogus"; }),
       "\"parameters[0].kind\" is 'bogus': a parameter's kind is text, edit, lookup,"},
      {with([](J &d) { d["parameters"].push_back(d["parameters"][0]); }),
       "\"parameters[" + std::to_string(own["parameters"].size()) +
           "].name\" declares pFiltro again (as parameters[0] does): a parameter is declared once"},
      // The same key twice, a value of the wrong kind first, which the
      // parser would drop without a word.
      {"{\"title\": 5, " + own.dump().substr(1), "\"title\" is given twice: a key is given once"},
      {"{\"page\": {\"lines\": 66, \"lines\": \"x\"}}", "\"page.lines\" is given twice"},
      {own.dump().insert(own.dump().size() - 1, ","), "not JSON: line 1, column "},
  };
  for (const Case &c : cases) {
    const DefinitionFile file(c.json);
    for (const std::string &command :
         {"run " + std::string(kInvoices) + RealPlugins() + " --db /nao/existe.fdb --param pDataEmissao=01/12/2025",
          "describe " + std::string(kInvoices) + RealPlugins()}) {
      const HostResult r = RunHost(command + " --definition " + file.path);
      EXPECT_EQ(r.status, 2) << command << "\n" << c.fault << "\n" << r.err;
      EXPECT_EQ(r.err.rfind("report-host: " + file.path + ": " + c.fault, 0), 0u) << command << "\n" << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      EXPECT_EQ(r.err.find("json.exception"), std::string::npos) << r.err;
      EXPECT_EQ(r.out, "") << command;
    }
  }
  // The report's own definition, and another that lays out as much, run.
  const DefinitionFile other(with([](J &d) { d["title"] = "Outro título"; }));
  const HostResult ok = RunHost("describe " + std::string(kInvoices) + RealPlugins() + " --definition " + other.path);
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_NE(ok.out.find("Outro título\n"), std::string::npos) << ok.out;
}

// A definition's "passes" is how many times the run goes over one instance;
// --passes says otherwise. The test report shows in a pass what the pass
// before it left in the instance.
TEST(DefinitionCheck, TheDefinitionSaysHowManyPassesARunNeeds) {
  J def = OwnDefinition("nrwTestReport", NRW_TEST_PLUGIN_DIR);
  def["passes"] = 2;
  const DefinitionFile twice(def.dump());
  struct Case {
    std::string args, before;
  } cases[] = {
      {"", ""},
      {" --definition " + twice.path, "usado"},
      {" --definition " + twice.path + " --passes 1", ""},
      {" --passes 2", "usado"},
  };
  for (const Case &c : cases) {
    const HostResult r = RunHost("run nrwTestReport" + TestPlugins() + c.args + " --format json --param pModo=x");
    ASSERT_EQ(r.status, 0) << c.args << "\n" << r.err;
    std::string before = "(none)";
    const J doc = J::parse(r.out);
    for (const J &e : doc["events"])
      if (e["event"] == "section" && e["section"] == 8)
        before = e["values"].value("pCampoAntes", "");
    EXPECT_EQ(before, c.before) << c.args;
  }
}
