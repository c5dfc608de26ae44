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

// A definition holding every required key. Each refusal case removes or replaces one piece of it
// through Without, so exactly one thing is wrong at a time.
const char *const kWhole = R"({"title": "Teste", "page": {"lines": 60, "columns": 80},
  "sections": [{"number": 1, "lines": ["Teste"]}, {"number": 8, "lines": ["{pX}"]}],
  "parameters": [{"name": "pX"}, {"name": "pY", "kind": "integer"}]})";

// `json` loaded from a file, as the host loads a definition.
TnrwDefinition Load(const std::string &json) {
  // The file lives in the build directory and its name carries the process id, so test processes
  // running at once write different files.
  const std::string path = std::string(NRW_BINARY_DIR) + "/whole_" + std::to_string(getpid()) + ".json";
  std::ofstream(path) << json;
  // The destructor deletes the file whether LoadDefinition returns or throws.
  struct Remove {
    std::string path;
    ~Remove() { std::remove(path.c_str()); }
  } remove{path};
  return LoadDefinition(path);
}

// kWhole with `from` replaced by `to`.
std::string Without(const std::string &from, const std::string &to = "") {
  std::string json = kWhole;
  // Only the first occurrence is replaced; `"lines": ["{pX}"]` matches section 8, the second in
  // the list, which is why its faults name sections[1].
  const size_t at = json.find(from);
  // Flags a case whose `from` text no longer appears in kWhole.
  EXPECT_NE(at, std::string::npos) << from;
  return json.replace(at, from.size(), to);
}

} // namespace

// Every case names the key by its path in the file: dotted for objects, with an index for list
// elements.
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
      {Without(R"("lines": ["{pX}"])", R"("lines": [])"), "\"sections[1].lines\" is empty"},
      {Without(R"(, "lines": ["{pX}"])"), "\"sections[1].lines\" is missing"},
      {Without(R"("lines": ["{pX}"])", R"("lines": null)"), "\"sections[1].lines\" must be a list, not null"},
      {Without(R"("{pX}")", R"("{pX:81}")"), "\"sections[1].lines[0]\" has a field {pX:81} wider than the page's 80"},
      {Without(R"("{pX}")", R"({"text": "{@COL|#0:>999999999}"})"),
       "\"sections[1].lines[0]\" has a field {@COL|#0:>999999999} wider than the page's 80"},
      {Without(R"("{pX}")", R"({"text": "x", "width": 81})"), "\"sections[1].lines[0].width\" is 81"},
      {Without(R"({"number": 1, )", R"({"number": 1, "when": "pX=1", )"),
       "\"sections[0].when\": section 1, the page header, prints on every page"},
      {Without(R"("kind": "integer")", R"("kind": "inteiro")"), "\"parameters[1].kind\" is 'inteiro'"},
      {Without(R"({"name": "pY")", R"({"name": "PX")"), "\"parameters[1].name\" declares PX again"},
  };
  // A case passes only when loading throws an Exception carrying the expected fault.
  for (const Case &c : cases) {
    try {
      Load(c.json);
      ADD_FAILURE() << c.json;
    } catch (const Exception &e) {
      const std::string what = e.what();
      // The fault must follow ": ", after whatever the message puts before it.
      EXPECT_NE(what.find(": " + c.fault), std::string::npos) << c.json << " -> " << what;
      // The message must stay on one line.
      EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    }
  }
  // Without a "passes" key the definition has one pass; a given value is kept.
  const TnrwDefinition whole = Load(kWhole);
  EXPECT_EQ(whole.passes, 1);
  EXPECT_EQ(Load(Without(R"("title": "Teste",)", R"("title": "Teste", "passes": 2,)")).passes, 2);
  // A report that prints nothing of its own and reads no parameter says so.
  EXPECT_NO_THROW(
      Load(R"({"title": "Guias", "page": {"lines": 60, "columns": 80}, "sections": [], "parameters": []})"));
  // A fragment parsed from text needs none of them.
  EXPECT_NO_THROW(ParseDefinition(R"({"sections": [{"number": 8}]})"));
}

// LacksOf returns an empty text when the other definition covers what `own` prints and reads;
// otherwise it returns one message for what it lacks.
TEST(WholeDefinition, AnotherDefinitionLaysOutWhatTheReportPrintsAndReads) {
  // `own` prints sections 1 and 8 and reads parameters pX and pY.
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
  // Extra sections, conditioned variants and extra parameters are accepted, and parameter names
  // match in any case (PY covers pY). With no sections at all, the section named is 1.
  for (const Case &c : cases)
    EXPECT_EQ(LacksOf(ParseDefinition(c.json), own), c.lacks) << c.json;
}

// Another definition has the query whose rows the report prints, the
// objects the report looks up, and those its lines show as the report's
// own lines do (without them the frame would print blanks).
TEST(WholeDefinition, AnotherDefinitionHasTheQueryAndTheObjectsTheReportNeeds) {
  // `own` shows the object Eti in a line, declares the image Img, and has a query.
  const TnrwDefinition own = ParseDefinition(R"({"sections": [{"number": 8, "lines": ["|{Eti}|"]}],
      "objects": [{"name": "Eti", "section": 8}, {"kind": "image", "name": "Img", "section": 8}],
      "query": {"sql": "select 1 from RDB$DATABASE"}})");
  const std::string both = R"("objects": [{"name": "Eti"}, {"kind": "image", "name": "Img"}])";
  const std::string query = R"("query": {"sql": "select 2 from RDB$DATABASE"})";
  struct Case {
    std::string json, lacks;
  } cases[] = {
      {R"({"sections": [{"number": 8, "lines": ["|{Eti}|"]}], )" + both + ", " + query + "}", ""},
      {R"({"sections": [{"number": 8, "lines": ["|{pX}|"]}], "objects": [{"name": "img"}], )" + query + "}", ""},
      {R"({"sections": [{"number": 8, "lines": ["|{Eti:10}|"]}], "objects": [{"name": "Img"}], )" + query + "}",
       "\"objects\" has no Eti, which the report shows"},
      {R"({"sections": [{"number": 8, "lines": ["|{pX}|"]}], "objects": [{"name": "Eti"}], )" + query + "}",
       "\"objects\" has no Img, which the report shows"},
      {R"({"sections": [{"number": 8, "lines": ["|{Eti}|"]}], )" + both + "}",
       "\"query.sql\" is missing: the report prints the rows its definition's query reads"},
      {R"({"sections": [{"number": 8, "lines": ["|{Eti}|"]}], )" + both + R"(, "query": {"sql": " "}})",
       "\"query.sql\" is missing: the report prints the rows its definition's query reads"},
  };
  // A text object is needed only where the other definition's lines show it (the pX case passes
  // without Eti), while the image is needed in any case and matches in any case ("img"). A blank
  // sql counts as missing.
  for (const Case &c : cases)
    EXPECT_EQ(LacksOf(ParseDefinition(c.json), own), c.lacks) << c.json;
}

// A text that is no JSON says at which line and column, and what belongs
// there, in words of its own rather than the parser's.
TEST(WholeDefinition, ATextThatIsNoJsonSaysWhereAndWhatBelongsThere) {
  struct Case {
    std::string json, fault;
  } cases[] = {
      {"{\n  \"title\": \"x\",\n}", "line 3, column 1: expected a key in double quotes, found '}'"},
      {"{\"title\" \"x\"}", "line 1, column 12: expected ':' after the key, found a text"},
      {"{\"a\": [1, 2}", "line 1, column 12: expected ',' or the list's closing ']', found '}'"},
      {"{\"a\": 1 \"b\": 2}", "line 1, column 11: expected ',' or the object's closing '}', found a text"},
      {"{} {}", "line 1, column 4: expected nothing after the definition's object, found '{'"},
      {"{\"título\": tru}", "line 1, column 15: a word that is no value (a text takes double quotes)"},
      {"{\"a\": \"quebra\nde linha\"}",
       "line 1, column 14: a text holds a control character (a line break, a tab) that must be escaped"},
      {"{\"a\": ", "line 1, column 7: expected a value (a text in double quotes, a number, true, false, null, a "
                   "list or an object), found the end of the text"},
      {"", "line 1, column 1: expected a value (a text in double quotes, a number, true, false, null, a list or an "
           "object), found the end of the text"},
  };
  // Each message is exactly "d.json: not JSON: " followed by a line and column counted from 1 and
  // what belongs there; the parser's own wording never appears.
  for (const Case &c : cases) {
    try {
      ParseDefinition(c.json, "d.json");
      ADD_FAILURE() << c.json;
    } catch (const Exception &e) {
      EXPECT_EQ(std::string(e.what()), "d.json: not JSON: " + c.fault) << c.json;
    }
  }
}

// A key given twice in one object, whatever kinds its values have, names
// the key: the parser would keep the last one without a word.
TEST(WholeDefinition, AKeyGivenTwiceIsRefusedNamingIt) {
  // The two values of a key may differ in kind (a number and a text, a text and null) and still
  // count as the same key given twice.
  struct Case {
    std::string json, key;
  } cases[] = {
      {R"({"title": 5, "title": "Teste"})", "title"},
      {R"({"page": {"lines": 60, "lines": 66}})", "page.lines"},
      {R"({"sections": [{"number": 1}, {"number": 8, "lines": [], "number": 9}]})", "sections[1].number"},
      {R"({"parameters": [{"name": "pX", "kind": "date", "kind": null}]})", "parameters[0].kind"},
  };
  for (const Case &c : cases) {
    try {
      ParseDefinition(c.json, "d.json");
      ADD_FAILURE() << c.json;
    } catch (const Exception &e) {
      // The key's path is the same dotted and indexed form the other refusals use.
      EXPECT_EQ(std::string(e.what()), "d.json: \"" + c.key + "\" is given twice: a key is given once") << c.json;
    }
  }
}
