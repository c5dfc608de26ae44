// A report's definition file holds what every definition holds, and one
// given in place of a report's own lays out what the report prints.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/Definition.h"
#include "rtl/Exceptions.h"

using namespace nrw;

namespace {

const char *const kWhole = R"({"title": "Teste", "page": {"lines": 60, "columns": 80},
  "sections": [{"number": 1, "lines": ["Teste"]}, {"number": 8, "lines": ["{pX}"]}],
  "parameters": [{"name": "pX"}, {"name": "pY", "kind": "integer"}]})";

// `json` loaded from a file, as the host loads a definition.
TnrwDefinition Load(const std::string &json) {
  const std::string path = std::string(NRW_BINARY_DIR) + "/whole_" + std::to_string(getpid()) + ".json";
  std::ofstream(path) << json;
  struct Remove {
    std::string path;
    ~Remove() { std::remove(path.c_str()); }
  } remove{path};
  return LoadDefinition(path);
}

// kWhole with `from` replaced by `to`.
std::string Without(const std::string &from, const std::string &to = "") {
  std::string json = kWhole;
  const size_t at = json.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return json.replace(at, from.size(), to);
}

} // namespace

TEST(WholeDefinition, AFileLackingWhatEveryDefinitionHoldsIsRefusedNamingTheKey) {
  struct Case {
    std::string json, fault;
  } cases[] = {
      {"{}", "\"title\" is missing"},
      {Without(R"("title": "Teste", )"), "\"title\" is missing"},
      {Without(R"("title": "Teste")", R"("title": "  ")"), "\"title\" is blank"},
      {Without(R"("page": {"lines": 60, "columns": 80},)"), "\"page\" is missing"},
      {Without(R"("lines": 60, )"), "\"page.lines\" is missing"},
      {Without(R"(, "columns": 80)"), "\"page.columns\" is missing"},
      {Without(R"("sections")", R"("sectons")"), "\"sections\" is missing"},
      {Without(R"(,
  "parameters": [{"name": "pX"}, {"name": "pY", "kind": "integer"}])"),
       "\"parameters\" is missing"},
  };
  for (const Case &c : cases) {
    try {
      Load(c.json);
      ADD_FAILURE() << c.json;
    } catch (const Exception &e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(": " + c.fault), std::string::npos) << c.json << " -> " << what;
      EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    }
  }
  const TnrwDefinition whole = Load(kWhole);
  EXPECT_EQ(whole.passes, 1);
  EXPECT_EQ(Load(Without(R"("title": "Teste",)", R"("title": "Teste", "passes": 2,)")).passes, 2);
  // A report that prints nothing of its own and reads no parameter says so.
  EXPECT_NO_THROW(
      Load(R"({"title": "Guias", "page": {"lines": 60, "columns": 80}, "sections": [], "parameters": []})"));
  // A fragment parsed from text needs none of them.
  EXPECT_NO_THROW(ParseDefinition(R"({"sections": [{"number": 8}]})"));
}

TEST(WholeDefinition, AnotherDefinitionLaysOutWhatTheReportPrintsAndReads) {
  const TnrwDefinition own = ParseDefinition(kWhole);
  struct Case {
    std::string json, lacks;
  } cases[] = {
      {kWhole, ""},
      // Another layout, more sections and parameters, variants of a section.
      {R"({"sections": [{"number": 1}, {"number": 8, "when": "pX=1"}, {"number": 8}, {"number": 9}],
          "parameters": [{"name": "PY"}, {"name": "pX"}, {"name": "pZ"}]})",
       ""},
      {R"({"sections": [{"number": 1}], "parameters": [{"name": "pX"}, {"name": "pY"}]})",
       "\"sections\" has no section 8, which the report prints"},
      {R"({"sections": [], "parameters": [{"name": "pX"}, {"name": "pY"}]})",
       "\"sections\" has no section 1, which the report prints"},
      {R"({"sections": [{"number": 1}, {"number": 8}], "parameters": [{"name": "pX"}]})",
       "\"parameters\" has no pY, which the report reads"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(LacksOf(ParseDefinition(c.json), own), c.lacks) << c.json;
}
