// A group's heading on the page: kept with its first lines, shown again on
// each page its group goes on to, nested groups outermost first, and the
// definitions that declare groups checked as they are read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Report.h"
#include "rtl/Exceptions.h"

using namespace nrw;

namespace {

// Page of 8 lines: header 2 (its handler may add a caption line), the
// office heading 12, the client heading 9 (a blank and the name), its lines
// 8, its total 10, which closes it, and a grand total 11 that belongs to no
// group.
TnrwDefinition grupos(int keep = 1, int lines = 8) {
  auto def = ParseDefinition(R"({"name": "grupos", "page": {"lines": 8},
    "sections": [{"number": 1, "height": 2, "lines": ["Relatório", "-----"]},
                 {"number": 12, "lines": ["Escritório {pEscrit}"]},
                 {"number": 9, "height": 2, "groupHeader": 12, "lines": ["", "Cliente: {pCliente}"]},
                 {"number": 8, "groupHeader": 9, "lines": ["  linha {pLinha}"]},
                 {"number": 10, "groupHeader": 9, "closesGroup": true, "lines": ["  total {pCliente}"]},
                 {"number": 11, "lines": ["Total geral"]},
                 {"number": 13, "lines": ["Legenda"]}]})");
  for (TnrwSectionDef &s : def.sections)
    if (s.number == 9)
      s.keepWithNext = keep;
  def.pageLines = lines;
  return def;
}

// Each page's lines below its header, pages separated by "|".
std::string Pages(const TnrwReport &r) {
  std::string out;
  int page = 0;
  for (const TnrwRunEvent *e : r.Record().Sections()) {
    if (e->page != page) {
      out += page ? " | " : "";
      page = e->page;
    }
    if (e->section == 1)
      continue;
    for (const std::string &l : e->lines)
      out += "[" + l + "]";
  }
  return out;
}

struct Printer {
  TnrwReport &r;
  void Office(const std::string &name) {
    r.GetParams()->SetValues("pEscrit", name);
    r.RepPrintSection(12);
  }
  void Client(const std::string &name, int lines, bool total = true) {
    r.GetParams()->SetValues("pCliente", name);
    r.RepPrintSection(9);
    for (int i = 1; i <= lines; ++i) {
      r.GetParams()->SetValues("pLinha", std::to_string(i));
      r.RepPrintSection(8);
    }
    if (total)
      r.RepPrintSection(10);
  }
};

} // namespace

// A heading keeps with its first lines, a total with the last line (the
// heading too, when the line is its first), and the headings show again
// where the group goes on.
TEST(GroupHeading, KeepsWithItsLinesAndShowsAgainWhereTheGroupGoesOn) {
  const struct {
    const char *nome;
    int keep;
    void (*run)(Printer &);
    const char *pages;
    int lines = 8;
  } cases[] = {
      {"a heading with room for its first line stays",
       1,
       [](Printer &p) {
         p.Office("E1");
         p.Client("A", 1);
       },
       "[Escritório E1][][Cliente: A][  linha 1][  total A]"},
      {"a heading on the last lines of a page moves to the next one with its first line",
       1,
       [](Printer &p) {
         p.Office("E1");
         p.Client("A", 1, false);
         p.Client("B", 2);
       },
       "[Escritório E1][][Cliente: A][  linha 1] | [Escritório E1][][Cliente: B][  linha 1][  linha 2][  total B]"},
      {"without a keep the heading may end a page: the next page shows it again",
       0,
       [](Printer &p) {
         p.Office("E1");
         p.Client("A", 1, false);
         p.Client("B", 1);
       },
       "[Escritório E1][][Cliente: A][  linha 1][][Cliente: B] | [Escritório E1][][Cliente: B][  linha 1][  total B]"},
      {"lines going on over a page end show the client and its office again",
       1,
       [](Printer &p) {
         p.Office("E1");
         p.Client("A", 5);
       },
       "[Escritório E1][][Cliente: A][  linha 1][  linha 2][  linha 3] | "
       "[Escritório E1][][Cliente: A][  linha 4][  linha 5][  total A]"},
      {"a total that does not fit takes the group's last line to the next page",
       1,
       [](Printer &p) {
         p.Office("E1");
         p.Client("A", 3);
       },
       "[Escritório E1][][Cliente: A][  linha 1][  linha 2] | [Escritório E1][][Cliente: A][  linha 3][  total A]"},
      {"a page end asked for between the last line and the total waits for the total",
       1,
       [](Printer &p) {
         p.Office("E1");
         p.Client("A", 1, false);
         p.r.SetCSLIsPageEnd(true);
         p.r.RepPrintSection(10);
         p.r.RepPrintSection(11);
       },
       "[Escritório E1][][Cliente: A][  linha 1][  total A] | [Total geral]"},
      {"the heading shows again as it printed, whatever its values became",
       1,
       [](Printer &p) {
         p.Office("E1");
         p.Client("A", 1, false);
         p.r.GetParams()->SetValues("pEscrit", "E9");
         p.r.GetParams()->SetValues("pCliente", "Z");
         p.r.SetCSLIsPageEnd(true);
         p.r.RepPrintSection(8);
       },
       "[Escritório E1][][Cliente: A][  linha 1] | [Escritório E1][][Cliente: A][  linha 1]"},
      {"a section outside the group ends it: no heading above it on the next page",
       1,
       [](Printer &p) {
         p.Office("E1");
         p.Client("A", 3);
         p.r.RepPrintSection(11);
         p.r.RepPrintSection(8);
         p.r.RepPrintSection(8);
       },
       "[Escritório E1][][Cliente: A][  linha 1][  linha 2] | "
       "[Escritório E1][][Cliente: A][  linha 3][  total A][Total geral] | [  linha 3][  linha 3]"},
      {"a page the report ends itself goes on with the group's headings",
       1,
       [](Printer &p) {
         p.Office("E1");
         p.Client("A", 1, false);
         p.r.SetCSLIsPageEnd(true);
         p.r.RepPrintSection(8);
       },
       "[Escritório E1][][Cliente: A][  linha 1] | [Escritório E1][][Cliente: A][  linha 1]"},
      {"a page end asked for below a heading waits for its first line",
       1,
       [](Printer &p) {
         p.Office("E1");
         p.r.GetParams()->SetValues("pCliente", "A");
         p.r.RepPrintSection(9);
         p.r.SetCSLIsPageEnd(true);
         for (const char *linha : {"1", "2"}) {
           p.r.GetParams()->SetValues("pLinha", linha);
           p.r.RepPrintSection(8);
         }
         p.r.RepPrintSection(10);
       },
       "[Escritório E1][][Cliente: A][  linha 1] | [Escritório E1][][Cliente: A][  linha 2][  total A]"},
      {"a new office closes the client of the office before",
       1,
       [](Printer &p) {
         p.Office("E1");
         p.Client("A", 1);
         p.r.SetCSLIsPageEnd(true);
         p.Office("E2");
         p.r.RepPrintSection(8);
       },
       "[Escritório E1][][Cliente: A][  linha 1][  total A] | [Escritório E2][  linha 1]"},
      {"a keep of one line leaves the heading where one line fits below it",
       1,
       [](Printer &p) {
         p.Office("E1");
         p.r.RepPrintSection(11);
         p.Client("B", 1);
       },
       "[Escritório E1][Total geral][][Cliente: B][  linha 1][  total B]"},
      {"a keep of three lines moves it where only two fit",
       3,
       [](Printer &p) {
         p.Office("E1");
         p.r.RepPrintSection(11);
         p.Client("B", 1);
       },
       "[Escritório E1][Total geral] | [][Cliente: B][  linha 1][  total B]"},
      {"a one-line client's heading and line go with its total",
       1,
       [](Printer &p) {
         p.Office("E1");
         p.Client("A", 1);
         p.Client("B", 1);
       },
       "[Escritório E1][][Cliente: A][  linha 1][  total A] | [Escritório E1][][Cliente: B][  linha 1][  total B]",
       10},
      {"a total under only the headings shown again stays there: nothing would be gained",
       1,
       [](Printer &p) {
         p.Office("E1");
         p.Client("A", 2);
       },
       "[Escritório E1][][Cliente: A][  linha 1] | [Escritório E1][][Cliente: A][  linha 2] | "
       "[Escritório E1][][Cliente: A][  total A]",
       6},
      {"a total that fits stays below its line",
       1,
       [](Printer &p) {
         p.Office("E1");
         p.Client("A", 3);
       },
       "[Escritório E1][][Cliente: A][  linha 1][  linha 2][  linha 3][  total A]",
       9},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.nome);
    TnrwReport r(grupos(c.keep, c.lines));
    Printer p{r};
    r.BeginPass();
    c.run(p);
    r.EndPass();
    EXPECT_EQ(Pages(r), c.pages);
  }
}

// On pages of every height no page holds a heading shown again above
// nothing but a total, and no line or total is lost.
TEST(GroupHeading, NoHeadingShownAgainStandsAboveATotalAlone) {
  // From 7 lines a page holds two lines below the headings shown again.
  for (int lines = 7; lines <= 14; ++lines) {
    SCOPED_TRACE(std::to_string(lines) + " lines a page");
    TnrwReport r(grupos(1, lines));
    Printer p{r};
    r.BeginPass();
    p.Office("E1");
    for (int client = 1; client <= 6; ++client)
      p.Client("C" + std::to_string(client), client % 3 + 1);
    r.EndPass();
    int totals = 0, lines8 = 0;
    std::vector<std::string> page; // the sections of the page, below its header
    auto check = [&page]() {
      // The headings shown again: the office's, then a client's blank and name.
      if (page.size() > 3 && page[1] == "" && page[3].rfind("  total", 0) == 0)
        ADD_FAILURE() << "a heading above nothing but its total: " << page[2];
    };
    int at = 0;
    for (const TnrwRunEvent *e : r.Record().Sections()) {
      if (e->page != at) {
        check();
        page.clear();
        at = e->page;
      }
      if (e->section == 1)
        continue;
      page.insert(page.end(), e->lines.begin(), e->lines.end());
      totals += e->section == 10;
      lines8 += e->section == 8;
    }
    check();
    EXPECT_EQ(totals, 6);
    EXPECT_EQ(lines8, 2 + 3 + 1 + 2 + 3 + 1);
  }
}

// What a run records while a group's last line waits for what follows it
// (its progress, a message) keeps its place after the line, on the page the
// line ends on.
TEST(GroupHeading, WhatIsRecordedWhileALineWaitsKeepsItsOrder) {
  TnrwReport r(grupos());
  Printer p{r};
  r.BeginPass();
  p.Office("E1");
  p.Client("A", 3, false);
  r.CSLShowProgress(3, 3);
  r.MsgMensagem(tmAviso, "aviso");
  r.RepPrintSection(10);
  r.EndPass();
  std::vector<std::string> kinds;
  for (const TnrwRunEvent &e : r.Record().events) {
    using K = TnrwRunEvent::Kind;
    const std::string at = "@" + std::to_string(e.page);
    if (e.kind == K::Section)
      kinds.push_back(std::to_string(e.section) + at);
    else if (e.kind == K::Progress)
      kinds.push_back("progress" + at);
    else if (e.kind == K::Message)
      kinds.push_back("message" + at);
    else if (e.kind == K::PageEnd)
      kinds.push_back("end" + at);
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"1@1", "12@1", "9@1", "8@1", "8@1", "end@1", "1@2", "12@2", "9@2", "8@2",
                                             "progress@2", "message@2", "10@2"}));
}

// A heading may be continued as another section, laid out when it shows
// again: a statement's client carries the balance the page before left.
TEST(GroupHeading, AHeadingContinuedAsAnotherSectionShowsWhatItCarries) {
  auto def = ParseDefinition(R"({"name": "extrato", "page": {"lines": 6},
    "sections": [{"number": 1, "lines": ["Extrato"]},
                 {"number": 8, "keepWithNext": 1, "continuedAs": 14, "lines": ["{pCliente} anterior {pAnterior}"]},
                 {"number": 9, "groupHeader": 8, "lines": ["  {pValor} saldo {pSaldo}"]},
                 {"number": 14, "lines": ["{pCliente} transportado {pTransportado}"]}]})");
  TnrwReport r(def);
  auto *params = r.GetParams();
  r.BeginPass();
  params->SetValues("pCliente", "A");
  params->SetValues("pAnterior", "100");
  r.RepPrintSection(8);
  int saldo = 100;
  for (int valor = 1; valor <= 6; ++valor) {
    params->SetValues("pTransportado", std::to_string(saldo));
    saldo += valor;
    params->SetValues("pValor", std::to_string(valor));
    params->SetValues("pSaldo", std::to_string(saldo));
    r.RepPrintSection(9);
  }
  r.EndPass();
  EXPECT_EQ(Pages(r), "[A anterior 100][  1 saldo 101][  2 saldo 103][  3 saldo 106][  4 saldo 110] | "
                      "[A transportado 110][  5 saldo 115][  6 saldo 121]");
}

// What the page header's handler prints (the column captions) belongs to
// the header: it closes no group, and the group's heading follows it.
TEST(GroupHeading, WhatThePageHeaderPrintsClosesNoGroup) {
  struct Captions : TObject {
    void After(TObject *sender, int section) {
      if (section == 1)
        static_cast<TnrwReport *>(sender)->RepPrintSection(13);
    }
  } captions;
  TnrwReport r(grupos());
  r.SetOnAfterSection(TnOnAfterSection::Of(&captions, &Captions::After));
  Printer p{r};
  r.BeginPass();
  p.Office("E1");
  p.Client("A", 4, false);
  r.EndPass();
  EXPECT_EQ(Pages(r), "[Legenda][Escritório E1][][Cliente: A][  linha 1][  linha 2] | "
                      "[Legenda][Escritório E1][][Cliente: A][  linha 3][  linha 4]");
}

// A pass starts with no group: the second pass of one instance shows no
// heading left over from the first.
TEST(GroupHeading, APassStartsWithoutTheGroupsOfTheOneBefore) {
  TnrwReport r(grupos());
  Printer p{r};
  r.BeginPass();
  p.Office("E1");
  p.Client("A", 1, false);
  r.EndPass();
  r.Record().Clear();
  r.BeginPass();
  r.RepPrintSection(8);
  r.EndPass();
  EXPECT_EQ(Pages(r), "[  linha 1]");
}

TEST(GroupHeading, DefinitionsNamingNoHeadingOrACircleAreRefused) {
  const struct {
    const char *sections, *erro;
  } cases[] = {
      {R"([{"number": 8, "groupHeader": 9}])", "section 8: groupHeader 9 is no section of the definition"},
      {R"([{"number": 1}, {"number": 8, "groupHeader": 1}])", "section 8: groupHeader 1: the page header heads no group"},
      {R"([{"number": 8, "groupHeader": 8}])", "section 8: groupHeader 8 heads a group that comes back to it"},
      {R"([{"number": 8, "groupHeader": 9}, {"number": 9, "groupHeader": 8}])",
       "section 8: groupHeader 9 heads a group that comes back to it"},
      {R"([{"number": 9, "keepWithNext": -1}])", "section 9: negative keepWithNext"},
      {R"([{"number": 9, "continuedAs": 14}, {"number": 14}])", "section 9: continuedAs 14, but it heads no group"},
      {R"([{"number": 10, "closesGroup": true}])", "section 10: closesGroup, but it names no groupHeader"},
      {R"([{"number": 9, "continuedAs": 14}, {"number": 8, "groupHeader": 9}])",
       "section 9: continuedAs 14 is no section of the definition"},
      {R"([{"number": 1}, {"number": 9, "continuedAs": 1}, {"number": 8, "groupHeader": 9}])",
       "section 9: continuedAs 1: the page's header and footer stand for no heading"},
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

// A line that names its group only on the group's first line asks whether
// it starts a page, to name the group there too.
TEST(GroupHeading, ALineKnowsWhetherItStartsAPage) {
  TnrwReport r(grupos());
  EXPECT_TRUE(r.DllStartsPage(8)) << "no page yet";
  r.RepPrintSection(11);
  EXPECT_FALSE(r.DllStartsPage(8));
  for (int i = 0; i < 4; ++i)
    r.RepPrintSection(11);
  EXPECT_FALSE(r.DllStartsPage(8)) << "the page's last line";
  r.RepPrintSection(11);
  EXPECT_TRUE(r.DllStartsPage(8)) << "the page is full";
  r.RepPrintSection(8);
  EXPECT_TRUE(r.Record().Sections().back()->page == 2);
  r.SetCSLIsPageEnd(true);
  EXPECT_TRUE(r.DllStartsPage(8)) << "a page end asked for";
  r.RepPrintSection(8);
  EXPECT_FALSE(r.DllStartsPage(8));
  TnrwReport keep(grupos(3));
  for (int i = 0; i < 3; ++i)
    keep.RepPrintSection(11);
  EXPECT_FALSE(keep.DllStartsPage(8));
  EXPECT_TRUE(keep.DllStartsPage(9)) << "a heading keeping three lines below it";
  TnrwReport pending(grupos());
  pending.RepPrintSection(9);
  pending.SetCSLIsPageEnd(true);
  EXPECT_FALSE(pending.DllStartsPage(8)) << "the page end waits for the heading's first line";
  EXPECT_TRUE(pending.DllStartsPage(11));
  pending.RepPrintSection(8);
  EXPECT_TRUE(pending.DllStartsPage(8)) << "the heading kept its line";
}
