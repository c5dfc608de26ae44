// Lines laid out only while a parameter has, or has not, a value: one section
// serving the layouts a parameter chooses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Report.h"
#include "rtl/Exceptions.h"

using namespace nrw;

namespace {

TnrwDefinition comCondicoes() {
  return ParseDefinition(R"({
    "name": "teste", "page": {"lines": 20},
    "sections": [{"number": 9, "height": 3, "lines": [
      {"text": "sempre {V1}"},
      {"text": "mensal", "when": "pModelo=1"},
      {"text": "outro {V1}", "when": "pModelo<>1"},
      {"text": "vazio", "when": "pModelo="}]}]
  })");
}

TEST(LineCondition, LinesFollowTheParameter) {
  struct Caso {
    const char *modelo;
    std::vector<std::string> linhas;
  } casos[] = {
      {"1", {"sempre x", "mensal"}},
      {"0", {"sempre x", "outro x"}},
      {"", {"sempre x", "outro x", "vazio"}},
      {"01", {"sempre x", "outro x"}},
  };
  TnrwReport r(comCondicoes());
  r.GetParams()->SetValues("V1", "x");
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.modelo);
    r.GetParams()->SetValues("pModelo", c.modelo);
    EXPECT_EQ(r.LayoutSection(9), c.linhas);
  }
}

TEST(LineCondition, MalformedConditionsAreRefused) {
  for (const char *when : {"pModelo", "=1", "<>1"}) {
    SCOPED_TRACE(when);
    const std::string def = std::string(R"({"name": "t", "sections": [{"number": 9, "lines": [{"text": "a", "when": ")") +
                            when + R"("}]}]})";
    EXPECT_THROW(ParseDefinition(def), Exception);
  }
}

} // namespace
