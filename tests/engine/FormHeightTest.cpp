// A form keeps its height and a page its rows: a memo on a form keeps to its
// lines, a memo elsewhere makes its section as tall as it prints, and a
// section taller than its page goes on over the next ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Report.h"
#include "rtl/Exceptions.h"

using namespace nrw;
using Linhas = std::vector<std::string>;

namespace {

// Each page's lines, the header's too, pages separated by "|"; and the most
// lines a page holds.
std::string Pages(const TnrwReport &r) {
  std::string out;
  int page = 0;
  for (const TnrwRunEvent *e : r.Record().Sections()) {
    if (e->page != page) {
      out += page ? " | " : "";
      page = e->page;
    }
    for (const std::string &l : e->lines)
      out += "[" + l + "]";
  }
  return out;
}

int Fullest(const TnrwReport &r) {
  std::vector<int> lines;
  for (const TnrwRunEvent *e : r.Record().Sections()) {
    if (static_cast<int>(lines.size()) < e->page)
      lines.resize(static_cast<size_t>(e->page));
    lines[static_cast<size_t>(e->page - 1)] += static_cast<int>(e->lines.size());
  }
  int most = 0;
  for (int n : lines)
    most = std::max(most, n);
  return most;
}

} // namespace

// A memo that cuts at a word's end is a form's: its pieces take the blank
// lines right below it, and what they do not hold is cut between words; an
// empty one keeps its line. The section prints its declared lines whatever
// the text, so what follows stays on its line.
TEST(FormHeight, AMemoOnAFormKeepsToItsLines) {
  TnrwReport r(ParseDefinition(R"({"name": "t", "page": {"lines": 20},
    "sections": [{"number": 1, "height": 0}, {"number": 8, "height": 6, "lines": ["antes", {"text": "{pMemo}", "wrap": true, "width": 10,
      "cutAtWord": true}, "", {"text": "", "when": "pLinha=1"}, "", "depois"]}]})"));
  const struct {
    const char *memo, *linha;
    Linhas linhas;
  } cases[] = {
      {"multa de R$ 39,25.", "0", {"antes", "multa de  ", "R$ 39,25. ", "", "depois"}},
      {"curta", "0", {"antes", "curta     ", "", "", "depois"}},
      {"", "0", {"antes", "          ", "", "", "depois"}},
      {"juros de R$ 0,65 ao dia e multa", "0", {"antes", "juros de  ", "R$ 0,65 ao", "dia e     ", "depois"}},
      {"juros de R$ 0,65 ao dia e multa", "1", {"antes", "juros de  ", "R$ 0,65 ao", "dia e     ", "multa     ", "depois"}},
  };
  for (const auto &c : cases) {
    r.GetParams()->SetValues("pMemo", c.memo);
    r.GetParams()->SetValues("pLinha", c.linha);
    EXPECT_EQ(r.LayoutSection(8), c.linhas) << c.memo;
    r.PageSetup()->Lines = 6;
    EXPECT_TRUE(r.DllCanPrintSection(8)) << c.memo << ": the form is as tall as declared";
  }
}

// A memo anywhere else prints every line of its text, and its section takes
// them on its page: what the declared height leaves unfilled first, then
// lines more. The page's sections never print more lines than it holds.
TEST(FormHeight, AMemosLinesCountOnItsPage) {
  TnrwReport r(ParseDefinition(R"({"name": "t", "page": {"lines": 10},
    "sections": [{"number": 1, "lines": ["Cabeçalho"]},
                 {"number": 8, "height": 3, "lines": ["Recibo", {"text": "{pMemo}", "wrap": true, "width": 10}]}]})"));
  r.GetParams()->SetValues("pMemo", "um dois três quatro cinco seis");
  r.BeginPass();
  for (int i = 0; i < 3; ++i)
    r.RepPrintSection(8);
  r.EndPass();
  EXPECT_EQ(Pages(r), "[Cabeçalho][Recibo][um dois   ][três      ][quatro    ][cinco seis]"
                      " | [Cabeçalho][Recibo][um dois   ][três      ][quatro    ][cinco seis]"
                      " | [Cabeçalho][Recibo][um dois   ][três      ][quatro    ][cinco seis]");
  EXPECT_LE(Fullest(r), 10);
  r.GetParams()->SetValues("pMemo", "curto");
  r.PageSetup()->Lines = 4;
  EXPECT_TRUE(r.DllCanPrintSection(8)) << "two lines in a height of three";
}

// A section taller than its page goes on over the next pages: each opens
// with its header and the section's continuation, then the lines it holds.
// A run that only counts its sections counts the same sections and pages.
TEST(FormHeight, ASectionTallerThanItsPageGoesOnOverTheNext) {
  const auto def = ParseDefinition(R"({"name": "t", "page": {"lines": 6},
    "sections": [{"number": 1, "lines": ["Cabeçalho"]},
                 {"number": 8, "height": 2, "continuation": 9,
                  "lines": ["Recibo {pValor}", {"text": "{pMemo}", "wrap": true, "width": 6}]},
                 {"number": 9, "lines": ["(continuação) {pValor}"]},
                 {"number": 10, "lines": ["fim"]}]})");
  TnrwReport kept(def), counted(def);
  counted.Record().KeepEvents(false);
  for (TnrwReport *r : {&kept, &counted}) {
    r->GetParams()->SetValues("pValor", "9,00");
    r->GetParams()->SetValues("pMemo", "A1,A2,A3,A4,A5,A6,A7,A8,A9,B1,B2,B3,B4,B5");
    r->BeginPass();
    r->RepPrintSection(10);
    r->RepPrintSection(8);
    r->RepPrintSection(10);
    r->EndPass();
  }
  EXPECT_EQ(Pages(kept), "[Cabeçalho][fim]"
                         " | [Cabeçalho][Recibo 9,00][A1,A2,][A3,A4,][A5,A6,][A7,A8,]"
                         " | [Cabeçalho][(continuação) 9,00][A9,B1,][B2,B3,][B4,B5 ][fim]");
  EXPECT_LE(Fullest(kept), 6);
  EXPECT_EQ(counted.Record().Count(TnrwRunEvent::Kind::Section), kept.Record().Sections().size());
  EXPECT_EQ(counted.Record().pages, kept.Record().pages);
  // A section whose declared height is taller than the page, with fewer
  // lines, prints alone on its page as before.
  auto alta = def;
  alta.sections[1].height = 20;
  TnrwReport r(alta);
  r.GetParams()->SetValues("pMemo", "A1");
  r.BeginPass();
  r.RepPrintSection(8);
  r.RepPrintSection(8);
  r.EndPass();
  EXPECT_EQ(Pages(r), "[Cabeçalho][Recibo ][A1    ] | [Cabeçalho][Recibo ][A1    ]");
}

TEST(FormHeight, AContinuationIsABodySectionThatContinuesNoOther) {
  const struct {
    const char *sections, *erro;
  } cases[] = {
      {R"([{"number": 8, "continuation": 9}])", "section 8: continuation 9 is no section of the definition"},
      {R"([{"number": 1}, {"number": 8, "continuation": 1}])",
       "section 8: continuation 1 is the page header, the page footer or the section itself"},
      {R"([{"number": 8, "continuation": 8}])",
       "section 8: continuation 8 is the page header, the page footer or the section itself"},
      {R"([{"number": 8, "continuation": 9}, {"number": 9, "continuation": 10}, {"number": 10}])",
       "section 8: continuation 9 continues another section itself"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.sections);
    try {
      ParseDefinition(std::string(R"({"name": "x", "sections": )") + c.sections + "}");
      ADD_FAILURE() << "accepted";
    } catch (const Exception &e) {
      EXPECT_EQ(e.what(), std::string("definition: ") + c.erro);
    }
  }
}
