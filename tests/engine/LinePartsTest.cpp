// A definition line cut once into literal text and tokens, filled per print:
// the parts, field widths in characters, and names bound to labels and to
// parameters made after the line was first laid out.
#include <gtest/gtest.h>

#include "engine/LineParts.h"
#include "engine/Report.h"

using namespace nrw;

namespace {

std::string Parts(const std::string &line) {
  std::string out;
  for (const TnrwLinePart &p : ParseLineParts(line)) {
    if (p.kind == TnrwLinePart::Kind::Literal) {
      out += "'" + p.text + "'";
      continue;
    }
    static const char *const kinds[] = {"", "page", "pageNo", "title", "printDate", "column", "name"};
    out += std::string("<") + kinds[static_cast<int>(p.kind)] + " " + p.text + (p.right ? " > " : " ") +
           std::to_string(p.width) + ">";
  }
  return out;
}

TEST(LineParts, Tokens) {
  struct Case {
    const char *line, *parts;
  } cases[] = {
      {"", ""},
      {"plain", "'plain'"},
      {"a {pX} b", "'a '<name pX 0>' b'"},
      {"{pX:5}{pY:>14}", "<name pX 5><name pY > 14>"},
      {"{#page}{#pageNo:>4}{#title}{#printDate}",
       "<page #page 0><pageNo #pageNo > 4><title #title 0><printDate #printDate 0>"},
      {"{@DATA|hh:nn}", "<column @DATA|hh:nn 0>"},
      {"{@DATA|hh:nn:8}", "<column @DATA|hh:nn 8>"},
      {"{@VALOR|#,##0.00:>14}", "<column @VALOR|#,##0.00 > 14>"},
      {"{pX:abc}", "<name pX 0>"},
      {"a { b", "'a { b'"},
      {"a {b} { c", "'a '<name b 0>' { c'"},
      {"{}", "<name  0>"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(Parts(c.line), c.parts) << c.line;
}

TEST(LineParts, FieldsCountCharacters) {
  struct Case {
    const char *value;
    bool right;
    int width;
    const char *out;
  } cases[] = {
      {"abc", false, 5, "abc  "},    {"abc", true, 5, "  abc"},      {"abcdef", false, 3, "abc"},
      {"abcdef", true, 3, "abcdef"}, {"São Paulo", false, 3, "São"}, {"São", false, 5, "São  "},
      {"ção", true, 4, " ção"},      {"x", false, 0, "x"},           {"", false, 2, "  "},
  };
  for (const auto &c : cases) {
    std::string out = "[";
    AppendField(out, c.value, c.right, c.width);
    EXPECT_EQ(out, std::string("[") + c.out) << c.value << " " << c.width;
  }
}

// Cut at a word's end, a field counts characters, not bytes: a text of
// accented words ends at the word that fits whole, filled to its width.
TEST(LineParts, AFieldCutAtAWordsEndCountsCharacters) {
  const struct {
    const char *value;
    int width;
    const char *out;
  } cases[] = {
      {"São Paulo Capital", 9, "São Paulo"},
      {"São Paulo - Capital", 11, "São Paulo  "},
      {"Conceição Ávila", 12, "Conceição   "},
      {"Clínica Odontológica Ltda", 21, "Clínica Odontológica "},
      {"Ação", 2, "Aç"},
  };
  for (const auto &c : cases) {
    std::string out;
    AppendField(out, c.value, false, c.width, true);
    EXPECT_EQ(out, c.out) << c.value << " " << c.width;
  }
}

// A name is a label's when the definition has that label; a parameter made,
// or a set cleared, after the first layout is found at the next one.
TEST(LineParts, NamesFollowLabelsAndTheParameterSet) {
  TnrwReport r(ParseDefinition(R"({"name": "t", "sections": [{"number": 8, "lines": ["[{EtiA}|{pNovo}|{pX}]"]}],
    "objects": [{"kind": "label", "name": "EtiA", "section": 8, "caption": "Rótulo"}]})"));
  r.GetParams()->SetValues("EtiA", "parâmetro");
  EXPECT_EQ(r.LayoutSection(8), std::vector<std::string>{"[Rótulo||]"});
  r.GetParams()->SetValues("pNovo", "1");
  r.GetParams()->SetValues("pX", "x");
  EXPECT_EQ(r.LayoutSection(8), std::vector<std::string>{"[Rótulo|1|x]"});
  r.GetParams()->SetValues("pNovo", "2");
  EXPECT_EQ(r.LayoutSection(8), std::vector<std::string>{"[Rótulo|2|x]"});
  r.GetParams()->Clear();
  EXPECT_EQ(r.LayoutSection(8), std::vector<std::string>{"[Rótulo||]"});
  r.GetParams()->SetValues("pX", "y");
  EXPECT_EQ(r.LayoutSection(8), std::vector<std::string>{"[Rótulo||y]"});
  r.LabelByName("EtiA")->SetVisible(false);
  EXPECT_EQ(r.LayoutSection(8), std::vector<std::string>{"[||y]"});
}

} // namespace
