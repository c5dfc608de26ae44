// Lines laid out only while a parameter has, or has not, a value: one section
// serving the layouts a parameter chooses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Report.h"
#include "rtl/Exceptions.h"

using namespace nrw;

namespace {

// Section 9 has one line with no condition and three whose "when" compares pModelo with 1 or with
// nothing; the declared height of 3 is enough for the most lines the conditions let through
// together.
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

// Values are compared as text after blanks at their ends are dropped: " 1 " matches 1, "01" does
// not, and "  " counts as empty, so it both differs from 1 and equals nothing.
TEST(LineCondition, LinesFollowTheParameter) {
  struct Caso {
    const char *modelo;
    std::vector<std::string> linhas;
  } casos[] = {
      {"1", {"sempre x", "mensal"}},   {"0", {"sempre x", "outro x"}},  {"", {"sempre x", "outro x", "vazio"}},
      {"01", {"sempre x", "outro x"}}, {" 1 ", {"sempre x", "mensal"}}, {"  ", {"sempre x", "outro x", "vazio"}},
  };
  // One report serves every case; only pModelo changes between them, so V1 stays "x" throughout.
  TnrwReport r(comCondicoes());
  r.GetParams()->SetValues("V1", "x");
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.modelo);
    r.GetParams()->SetValues("pModelo", c.modelo);
    EXPECT_EQ(r.LayoutSection(9), c.linhas);
  }
}

TEST(LineCondition, MalformedConditionsAreRefused) {
  // A parameter with no operator, or an operator with no parameter, is refused while parsing;
  // "pModelo=" with nothing after it is accepted.
  for (const char *when : {"pModelo", "=1", "<>1"}) {
    SCOPED_TRACE(when);
    const std::string def =
        std::string(R"({"name": "t", "sections": [{"number": 9, "lines": [{"text": "a", "when": ")") + when +
        R"("}]}]})";
    EXPECT_THROW(ParseDefinition(def), Exception);
  }
}

// One value of several, or none of them.
TEST(LineCondition, ValueAlternatives) {
  TnrwReport r(ParseDefinition(R"({
    "name": "teste", "sections": [{"number": 9, "lines": [
      {"text": "corpo", "when": "pModo=0|1"},
      {"text": "sem corpo", "when": "pModo<>0|1"}]}]
  })"));
  // "|" separates alternatives in the condition only: the value "0|1" matches neither 0 nor 1, so
  // it lays out "sem corpo".
  for (const auto &[modo, linha] : {std::pair{"0", "corpo"},
                                    {"1", "corpo"},
                                    {" 1", "corpo"},
                                    {"2", "sem corpo"},
                                    {"", "sem corpo"},
                                    {"0|1", "sem corpo"}}) {
    SCOPED_TRACE(modo);
    r.GetParams()->SetValues("pModo", modo);
    EXPECT_EQ(r.LayoutSection(9), std::vector<std::string>{linha});
  }
}

// Sections sharing a number: the first whose condition holds is laid out and
// measured, so two layouts may give one number different heights.
TEST(LineCondition, SectionVariantsOfOneNumber) {
  // The first variant of 9 holds only in mode 1; the second has no condition and takes every other
  // mode. Section 7's one variant has a condition.
  TnrwReport r(ParseDefinition(R"({
    "name": "teste", "page": {"lines": 10},
    "sections": [
      {"number": 1, "height": 1, "lines": ["cabeçalho"]},
      {"number": 9, "height": 1, "when": "pModo=1", "lines": ["linha"]},
      {"number": 9, "height": 4, "lines": ["bloco", "", "", ""]},
      {"number": 7, "height": 2, "when": "pModo=1", "lines": ["só no modo 1", ""]}]
  })"));
  r.GetParams()->SetValues("pModo", "1");
  EXPECT_EQ(r.LayoutSection(9), std::vector<std::string>{"linha"});
  // Each pair gives a section and how many times it prints: nine one-line variants plus the
  // one-line header fill ten lines, ten would take eleven.
  EXPECT_TRUE(r.DllCanPrintSection({{9, 9}}));
  EXPECT_FALSE(r.DllCanPrintSection({{9, 10}}));
  r.GetParams()->SetValues("pModo", "2");
  EXPECT_EQ(r.LayoutSection(9), (std::vector<std::string>{"bloco", "", "", ""}));
  // Two four-line blocks plus the header take nine lines; three would take thirteen.
  EXPECT_TRUE(r.DllCanPrintSection({{9, 2}}));
  EXPECT_FALSE(r.DllCanPrintSection({{9, 3}}));
  EXPECT_TRUE(r.LayoutSection(7).empty()) << "no variant holds: the section is missing";

  r.BeginPass();
  r.RepPrintSection(9); // 1 + 4
  r.GetParams()->SetValues("pModo", "1");
  for (int i = 0; i < 5; ++i)
    r.RepPrintSection(9);
  EXPECT_EQ(r.CurrentPage(), 1) << "five one-line variants fill the page";
  // The header and block took five lines and five one-line variants took five more, so the sixth
  // has no room and opens page 2.
  r.RepPrintSection(9);
  EXPECT_EQ(r.CurrentPage(), 2);
  r.EndPass();
  const auto secoes = r.Record().Sections();
  ASSERT_FALSE(secoes.empty());
  // The record keeps the lines of the variant chosen when the section printed, not those of the
  // mode in force at the end.
  EXPECT_EQ(secoes[1]->lines.size(), 4u);
  EXPECT_EQ(secoes[2]->lines, std::vector<std::string>{"linha"});
}

} // namespace
