// Sections and pages: fit, page ends, the page header and the event after it,
// page numbers, printing from inside the handler.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "chart/Chart.h"
#include "engine/Report.h"
#include "rtl/Exceptions.h"

using namespace nrw;
using K = TnrwRunEvent::Kind;

namespace {

// Page of 10 lines: header 2, section 8 one line, 9 three lines, 10 two lines.
TnrwDefinition smallPage() {
  return ParseDefinition(R"({
    "name": "teste", "page": {"lines": 10},
    "sections": [{"number": 1, "height": 2}, {"number": 8, "height": 1},
                 {"number": 9, "height": 3}, {"number": 10, "height": 2}],
    "objects": [{"kind": "label", "name": "EtiTotal", "section": 9, "caption": "Total"}]
  })");
}

struct Printed {
  int section, page, pageNo;
  bool operator==(const Printed &) const = default;
};

std::vector<Printed> printed(const TnrwReport &r) {
  std::vector<Printed> out;
  for (const auto *e : r.Record().Sections())
    out.push_back({e->section, e->page, e->pageNo});
  return out;
}

std::vector<std::string> pageEnds(const TnrwReport &r) {
  std::vector<std::string> out;
  for (const auto *e : r.Record().Of(K::PageEnd))
    out.push_back(e->detail);
  return out;
}

// A report instance's handler, as the reports install them.
struct Handler : TObject {
  TnrwReport *rep = nullptr;
  std::vector<int> seen;
  int printNineAfter = -1;
  void After(TObject *sender, int section) {
    EXPECT_EQ(sender, rep);
    seen.push_back(section);
    if (section == printNineAfter)
      rep->RepPrintSection(9);
  }
  void Other(TObject *, int) {}
};

} // namespace

TEST(PageModel, SectionsFillThePageThenTheNextStartsWithTheHeader) {
  TnrwReport r(smallPage());
  r.BeginPass();
  for (int i = 0; i < 9; ++i)
    r.RepPrintSection(8);
  r.EndPass();
  // header 2 + eight lines fill page 1; the ninth opens page 2
  std::vector<Printed> expected{{1, 1, 1}};
  for (int i = 0; i < 8; ++i)
    expected.push_back({8, 1, 1});
  expected.push_back({1, 2, 2});
  expected.push_back({8, 2, 2});
  EXPECT_EQ(printed(r), expected);
  EXPECT_EQ(pageEnds(r), std::vector<std::string>{"overflow"});
  EXPECT_EQ(r.PageCount(), 2);
  EXPECT_EQ(r.Record().pages, 2);
}

// A run whose output nobody reads counts its events and keeps none; the page
// model works the same.
TEST(PageModel, DiscardedEventsAreCountedNotKept) {
  TnrwReport kept(smallPage()), counted(smallPage());
  counted.Record().KeepEvents(false);
  for (TnrwReport *r : {&kept, &counted}) {
    r->BeginPass();
    for (int i = 0; i < 9; ++i)
      r->RepPrintSection(8);
    r->CSLShowProgress(1, 1);
    r->EndPass();
  }
  EXPECT_TRUE(counted.Record().events.empty());
  for (K kind : {K::Section, K::PageEnd, K::Progress}) {
    EXPECT_EQ(counted.Record().Count(kind), kept.Record().Of(kind).size());
    EXPECT_EQ(kept.Record().Count(kind), kept.Record().Of(kind).size());
  }
  EXPECT_EQ(counted.Record().Count(K::Section), 11u); // two headers, nine lines
  EXPECT_EQ(counted.Record().pages, 2);
  EXPECT_EQ(counted.PageCount(), 2);
  counted.Record().Clear();
  EXPECT_EQ(counted.Record().Count(K::Section), 0u);
}

// Values are not even gathered while events are discarded; once kept again,
// a section shows the values of its own moment.
TEST(PageModel, ARecordKeptAgainShowsTheCurrentValues) {
  TnrwReport r(smallPage());
  r.Record().KeepEvents(false);
  r.GetParams()->SetValues("pX", "1");
  r.GetParams()->SetValues("pY", "a");
  r.RepPrintSection(8);
  r.GetParams()->SetValues("pX", "2");
  r.Record().KeepEvents(true);
  r.RepPrintSection(8);
  r.GetParams()->SetValues("pY", "");
  r.RepPrintSection(8);
  const auto sections = r.Record().Sections();
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_EQ(sections[0]->values, (std::vector<TnrwValues::Pair>{{"pX", "2"}, {"pY", "a"}}));
  EXPECT_EQ(sections[1]->values, (std::vector<TnrwValues::Pair>{{"pX", "2"}}));
}

TEST(PageModel, ASectionTallerThanThePagePrintsAloneInsteadOfLooping) {
  auto def = smallPage();
  def.sections.push_back({11, 30, {}});
  TnrwReport r(std::move(def));
  r.RepPrintSection(11);
  r.RepPrintSection(11);
  EXPECT_EQ(printed(r), (std::vector<Printed>{{1, 1, 1}, {11, 1, 1}, {1, 2, 2}, {11, 2, 2}}));
}

// A section that prints nothing and does not fit stays on its page, past its
// end, instead of starting a page that would hold only the header: the next
// section that prints something starts the page. An empty frame ("|   |",
// a form's blank body line) prints nothing; a rule, a label showing text or a
// shape prints something, and so may a section of no lines.
TEST(PageModel, ASectionThatPrintsNothingNeverStartsAPage) {
  const auto def = ParseDefinition(R"({"name": "teste", "page": {"lines": 5},
    "sections": [{"number": 1, "lines": ["cabeçalho"]}, {"number": 8, "height": 4, "lines": ["conteúdo"]},
                 {"number": 20, "lines": [""]}, {"number": 21, "height": 2, "lines": ["   ", ""]},
                 {"number": 22, "lines": ["{EtiLinha}"]}, {"number": 23, "lines": [""]}, {"number": 24, "lines": [""]},
                 {"number": 26, "lines": ["|   |"]}, {"number": 27}, {"number": 28, "lines": ["+---+"]},
                 {"number": 29, "lines": ["     -----"]}],
    "objects": [{"name": "EtiLinha", "section": 22, "caption": "|   |"},
                {"name": "EtiNota", "section": 23, "caption": "Nota"},
                {"kind": "shape", "name": "Caixa", "section": 24}]})");
  const struct {
    const char *nome;
    int secao;
    const char *oculto; // an object hidden before the run
    int pagina;
  } cases[] = {
      {"an empty line", 20, "", 1},
      {"blank lines", 21, "", 1},
      {"a hidden label's line", 22, "EtiLinha", 1},
      {"a line beside a hidden label", 23, "EtiNota", 1},
      {"a line beside a hidden shape", 24, "Caixa", 1},
      {"a label's empty frame", 22, "", 1},
      {"an empty frame", 26, "", 1},
      {"a rule", 28, "", 2},
      {"a rule after blanks", 29, "", 2},
      {"a label showing text", 23, "", 2},
      {"a shape", 24, "", 2},
      {"a section of no lines", 27, "", 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.nome);
    TnrwReport r(def);
    if (*c.oculto)
      r.ObjectByName(c.oculto)->SetVisible(false);
    r.BeginPass();
    r.RepPrintSection(8);
    r.RepPrintSection(c.secao);
    r.RepPrintSection(c.secao);
    r.EndPass();
    std::vector<Printed> esperado{{1, 1, 1}, {8, 1, 1}};
    if (c.pagina == 2)
      esperado.push_back({1, 2, 2});
    esperado.push_back({c.secao, c.pagina, c.pagina});
    esperado.push_back({c.secao, c.pagina, c.pagina});
    EXPECT_EQ(printed(r), esperado);
    EXPECT_EQ(r.Record().pages, c.pagina);
  }
  // What prints something next starts the page, right below its header.
  TnrwReport r(def);
  r.RepPrintSection(8);
  r.RepPrintSection(20);
  r.RepPrintSection(8);
  r.SetCSLIsPageEnd(true);
  r.RepPrintSection(20); // a page end asked for: the blank line opens the page as any section
  EXPECT_EQ(printed(r),
            (std::vector<Printed>{{1, 1, 1}, {8, 1, 1}, {20, 1, 1}, {1, 2, 2}, {8, 2, 2}, {1, 3, 3}, {20, 3, 3}}));
  EXPECT_EQ(pageEnds(r), (std::vector<std::string>{"overflow", "pending"}));
}

TEST(PageModel, CanPrintSectionAnswersWhetherItStillFits) {
  TnrwReport r(smallPage());
  EXPECT_TRUE(r.DllCanPrintSection(9));                  // before the first page: header + 3 fit
  EXPECT_TRUE(r.DllCanPrintSection({{9, 2}, {10, 1}}));  // 2 + 6 + 2 = 10
  EXPECT_FALSE(r.DllCanPrintSection({{9, 3}, {10, 1}})); // 13
  for (int i = 0; i < 5; ++i)
    r.RepPrintSection(8); // 7 lines used
  EXPECT_TRUE(r.DllCanPrintSection(9));
  EXPECT_FALSE(r.DllCanPrintSection({{9, 1}, {10, 1}}));
  r.RepPrintSection(8);
  EXPECT_FALSE(r.DllCanPrintSection(9));
  EXPECT_TRUE(r.DllCanPrintSection(10));
}

TEST(PageModel, PendingPageEndTakesEffectBeforeTheNextSection) {
  TnrwReport r(smallPage());
  r.SetCSLIsPageEnd(true); // nothing printed yet: no empty page
  r.RepPrintSection(8);
  EXPECT_FALSE(r.CSLIsPageEnd());
  r.SetCSLIsPageEnd(true);
  EXPECT_TRUE(r.CSLIsPageEnd());
  EXPECT_TRUE(r.Record().Of(K::PageEnd).empty()) << "a pending end waits for the next section";
  r.RepPrintSection(10);
  EXPECT_FALSE(r.CSLIsPageEnd());
  EXPECT_EQ(printed(r), (std::vector<Printed>{{1, 1, 1}, {8, 1, 1}, {1, 2, 2}, {10, 2, 2}}));
  EXPECT_EQ(pageEnds(r), std::vector<std::string>{"pending"});
}

TEST(PageModel, EndOfPageEndsAtOnce) {
  TnrwReport r(smallPage());
  r.RepPrintSection(8);
  r.RepEndOfPage(false); // no effect
  EXPECT_TRUE(r.Record().Of(K::PageEnd).empty());
  r.SetCSLIsPageEnd(true);
  r.RepEndOfPage(true);
  EXPECT_EQ(pageEnds(r), std::vector<std::string>{"immediate"});
  EXPECT_FALSE(r.CSLIsPageEnd()) << "the pending end was served";
  r.RepEndOfPage(true); // no page open: no second, empty page
  r.RepPrintSection(8);
  EXPECT_EQ(printed(r), (std::vector<Printed>{{1, 1, 1}, {8, 1, 1}, {1, 2, 2}, {8, 2, 2}}));
  EXPECT_EQ(pageEnds(r), std::vector<std::string>{"immediate"});
}

TEST(PageModel, PageNumberRestartsAtTheNextPage) {
  TnrwReport r(smallPage());
  r.RepPrintSection(9);
  r.RepEndOfPage(true);
  r.RepPrintSection(9);
  EXPECT_EQ(r.GetPageNo(), 2);
  r.SetPageNo(0);
  r.RepPrintSection(8); // same page keeps its number
  r.SetCSLIsPageEnd(true);
  r.RepPrintSection(9);
  r.RepEndOfPage(true);
  r.RepPrintSection(9);
  EXPECT_EQ(printed(r),
            (std::vector<Printed>{
                {1, 1, 1}, {9, 1, 1}, {1, 2, 2}, {9, 2, 2}, {8, 2, 2}, {1, 3, 1}, {9, 3, 1}, {1, 4, 2}, {9, 4, 2}}));
  ASSERT_EQ(r.Record().Of(K::PageNoReset).size(), 1u);
  // after the last section, as a report may do: only a later page would see it
  r.SetPageNo(0);
  EXPECT_EQ(r.GetPageNo(), 2);
}

TEST(PageModel, HandlerFiresAfterEverySectionHeaderIncludedAndMayPrint) {
  TnrwReport r(smallPage());
  Handler h;
  h.rep = &r;
  h.printNineAfter = 1; // each page header is followed by a section 9
  r.SetOnAfterSection(TnOnAfterSection::Of(&h, &Handler::After));
  for (int i = 0; i < 4; ++i)
    r.RepPrintSection(8);
  // page 1: 1, 9, 8 x4 = 9 lines; the handler's nine on page 2 comes after its header
  EXPECT_EQ(h.seen, (std::vector<int>{1, 9, 8, 8, 8, 8}));
  r.RepPrintSection(10); // 9 + 2 > 10: new page
  EXPECT_EQ(h.seen, (std::vector<int>{1, 9, 8, 8, 8, 8, 1, 9, 10}));
  EXPECT_EQ(r.Record().SectionNumbers(), (std::vector<int>{1, 9, 8, 8, 8, 8, 1, 9, 10}));
}

TEST(PageModel, HandlerThatPrintsForeverEndsWithAnError) {
  TnrwReport r(smallPage());
  Handler h;
  h.rep = &r;
  h.printNineAfter = 9;
  r.SetOnAfterSection(TnOnAfterSection::Of(&h, &Handler::After));
  EXPECT_THROW(r.RepPrintSection(9), Exception);
}

TEST(PageModel, EventIsReadableChainableAndClearable) {
  TnrwReport r(smallPage());
  Handler a, b;
  a.rep = b.rep = &r;
  EXPECT_FALSE(r.OnAfterSection());
  auto first = TnOnAfterSection::Of(&a, &Handler::After);
  r.SetOnAfterSection(first);
  EXPECT_TRUE(r.OnAfterSection() == first);
  EXPECT_FALSE(r.OnAfterSection() == TnOnAfterSection::Of(&b, &Handler::After)) << "other object";
  EXPECT_FALSE(r.OnAfterSection() == TnOnAfterSection::Of(&a, &Handler::Other)) << "other member";
  // keep the previous handler, install one that chains to it, then put it back
  TnOnAfterSection previous = r.OnAfterSection();
  struct Chain : TObject {
    TnOnAfterSection prev;
    int calls = 0;
    void After(TObject *s, int n) {
      ++calls;
      if (prev)
        prev(s, n);
    }
  } chain;
  chain.prev = previous;
  r.SetOnAfterSection(TnOnAfterSection::Of(&chain, &Chain::After));
  r.RepPrintSection(8);
  EXPECT_EQ(chain.calls, 2);
  EXPECT_EQ(a.seen, (std::vector<int>{1, 8}));
  r.SetOnAfterSection(previous);
  r.SetOnAfterSection({}); // cleared: code and object nil
  EXPECT_FALSE(r.OnAfterSection());
  EXPECT_EQ(r.OnAfterSection().Data(), nullptr);
  r.RepPrintSection(8);
  EXPECT_EQ(a.seen.size(), 2u);
}

TEST(PageModel, RecordKeepsValuesAndObjectStateAsPrinted) {
  TnrwReport r(smallPage());
  r.GetParams()->SetValues("pNome", "Ana");
  r.GetParams()->SetValues("pVazio", "");
  r.RepPrintSection(9);
  r.GetParams()->SetValues("pNome", "");
  r.LabelByName("EtiTotal")->SetVisible(false);
  r.LabelByName("EtiTotal")->SetCaption("Soma");
  r.RepPrintSection(9);
  auto s = r.Record().Sections();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[1]->values, (std::vector<std::pair<std::string, std::string>>{{"pNome", "Ana"}}));
  EXPECT_TRUE(s[2]->values.empty()) << "cleared values are left out";
  ASSERT_EQ(s[1]->objects.size(), 1u);
  EXPECT_TRUE(s[1]->objects[0].visible);
  EXPECT_EQ(s[1]->objects[0].caption, "Total");
  EXPECT_FALSE(s[2]->objects[0].visible);
  EXPECT_EQ(s[2]->objects[0].caption, "Soma");
}

TEST(PageModel, RecordKeepsWhetherAnObjectIsEnabled) {
  TnrwReport r(ParseDefinition(R"({
    "name": "teste", "sections": [{"number": 8, "height": 1}],
    "objects": [{"kind": "image", "name": "Imagem", "section": 8}]
  })"));
  r.RepPrintSection(8);
  r.RepObjProperty("Imagem", "Enabled", Variant(false));
  r.RepPrintSection(8);
  auto s = r.Record().Sections();
  ASSERT_EQ(s.size(), 3u);
  ASSERT_EQ(s[1]->objects.size(), 1u);
  EXPECT_TRUE(s[1]->objects[0].enabled);
  EXPECT_FALSE(s[2]->objects[0].enabled);
  EXPECT_TRUE(s[2]->objects[0].visible) << "disabling is not hiding";
  const std::string json = r.Record().ToJson("teste", "v");
  EXPECT_EQ(json.find(R"("enabled")"), json.rfind(R"("enabled")")) << "only the disabled one says so";
  EXPECT_NE(json.find(R"("enabled": false)"), std::string::npos);
}

TEST(PageModel, ProgressAnswersAndMessagesAreRecorded) {
  TnrwReport r(smallPage());
  EXPECT_FALSE(r.CSLShowProgress(1, 3)); // nobody asks to stop
  r.SetProgressHandler([](int pos, int) { return pos >= 2; });
  EXPECT_FALSE(r.CSLShowProgress(1, 3));
  EXPECT_TRUE(r.CSLShowProgress(2, 3));
  r.MsgMensagem(tmErro, "antes da lista"); // allowed before MsgConfigurar
  r.MsgConfigurar({"Mensagem"});
  r.MsgMensagem(tmAviso, "depois");
  auto p = r.Record().Of(K::Progress);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ((std::vector<bool>{p[0]->answer, p[1]->answer, p[2]->answer}), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(p[2]->position, 2);
  EXPECT_EQ(p[2]->total, 3);
  EXPECT_EQ(r.Record().Messages(),
            (std::vector<std::pair<int, std::string>>{{tmErro, "antes da lista"}, {tmAviso, "depois"}}));
}

TEST(PageModel, PageCountIsThePreviousPassWhileTheSecondRuns) {
  TnrwReport r(smallPage());
  auto pass = [&](int pages, std::vector<int> &seen) {
    r.BeginPass();
    for (int p = 0; p < pages; ++p) {
      r.RepPrintSection(8);
      seen.push_back(r.PageCount());
      r.RepEndOfPage(true);
    }
    r.EndPass();
  };
  std::vector<int> first, second;
  pass(3, first);
  pass(3, second);
  EXPECT_EQ(first, (std::vector<int>{1, 2, 3})) << "running count in the first pass";
  EXPECT_EQ(second, (std::vector<int>{3, 3, 3}));
}

// A page footer (section 2) closes every page at its foot, whatever ends it:
// an overflow, an immediate or a pending page end, the end of the run. Its
// lines come off the page, and it shows its own page's number.
TEST(PageModel, TheFooterClosesEveryPage) {
  TnrwReport r(ParseDefinition(R"({"name": "teste", "page": {"lines": 10},
    "sections": [{"number": 1, "height": 2, "lines": ["cabeçalho", ""]},
                 {"number": 2, "height": 2, "lines": ["", "Página {#pageNo}"]},
                 {"number": 8, "height": 1, "lines": ["linha"]}]})"));
  r.BeginPass();
  std::vector<bool> fits;
  for (int i = 0; i < 7; ++i) { // 10 lines less header and footer: six on page 1
    fits.push_back(r.DllCanPrintSection(8));
    r.RepPrintSection(8);
  }
  r.RepEndOfPage(true);
  r.RepPrintSection(8);
  r.SetCSLIsPageEnd(true);
  r.RepPrintSection(8);
  r.EndPass();
  EXPECT_EQ(fits, (std::vector<bool>{true, true, true, true, true, true, false}));
  std::vector<Printed> expected{{1, 1, 1}};
  for (int i = 0; i < 6; ++i)
    expected.push_back({8, 1, 1});
  for (int page : {1, 2, 3}) {
    expected.push_back({2, page, page});
    expected.push_back({1, page + 1, page + 1});
    expected.push_back({8, page + 1, page + 1});
  }
  expected.push_back({2, 4, 4});
  EXPECT_EQ(printed(r), expected);
  EXPECT_EQ(pageEnds(r), (std::vector<std::string>{"overflow", "immediate", "pending"}));
  std::vector<std::string> feet;
  for (const auto *e : r.Record().Sections())
    if (e->section == 2)
      feet.push_back(e->lines.at(1));
  EXPECT_EQ(feet, (std::vector<std::string>{"Página 1", "Página 2", "Página 3", "Página 4"}));
}

// A definition that lays out sections lays out each one its report prints:
// one it lacks, or none of whose variants holds, fails the run instead of
// printing its raw values. Without a layout a section shows its values.
TEST(PageModel, ASectionTheLayoutLacksFailsTheRun) {
  struct Case {
    std::string json;
    bool label;
    std::string error;
  } cases[] = {
      {R"({"name": "t", "sections": [{"number": 8, "lines": ["x"]}]})", false,
       "A definição do relatório não tem a seção 9, que o relatório imprime"},
      {R"({"name": "t", "sections": [{"number": 9, "when": "pModo=1", "lines": ["x"]}]})", false,
       "Nenhuma variante da seção 9 da definição do relatório vale para estes parâmetros"},
      {R"({"name": "t", "labelSection": 9, "sections": [{"number": 8, "lines": ["x"]}]})", true,
       "A definição do relatório não tem a seção 9, que o relatório imprime"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.json);
    TnrwReport r(ParseDefinition(c.json));
    r.GetParams()->SetValues("pModo", "2");
    try {
      c.label ? r.DllPrintLabel() : r.RepPrintSection(9);
      ADD_FAILURE() << "printed";
    } catch (const Exception &e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
    EXPECT_TRUE(r.Record().Sections().empty() || r.Record().Sections().back()->section != 9);
  }
  TnrwReport semDefinicao, semSecoes(ParseDefinition(R"({"name": "t", "sections": []})"));
  for (TnrwReport *r : {&semDefinicao, &semSecoes}) {
    r->GetParams()->SetValues("pX", "1");
    r->RepPrintSection(9);
    const TnrwRunEvent &e = *r->Record().Sections().back();
    EXPECT_EQ(e.section, 9);
    EXPECT_FALSE(e.defined);
    EXPECT_EQ(TnrwRunRecord::ValueOf(e, "pX"), "1");
  }
}

TEST(PageModel, ZebraSectionsAlternate) {
  TnrwReport r(smallPage());
  r.SetZebraSections({8, 9});
  for (int s : {8, 8, 9, 8, 9, 10})
    r.RepPrintSection(s);
  std::vector<bool> zebra;
  for (const auto *e : r.Record().Sections())
    if (e->section != 1)
      zebra.push_back(e->zebra);
  EXPECT_EQ(zebra, (std::vector<bool>{false, true, false, false, true, false}));
}

TEST(PageModel, SectionLinesShowValuesLabelsAndPageNumbers) {
  auto def = ParseDefinition(R"({"name": "x", "page": {"lines": 20},
    "sections": [{"number": 1, "lines": [{"text": "Pág. {#pageNo}", "align": "right", "width": 10}]},
                 {"number": 8, "lines": ["{EtiA}:{pValor}|{EtiB}|{pNada}"]}],
    "objects": [{"name": "EtiA", "section": 8, "caption": "Valor"},
                {"name": "EtiB", "section": 8, "caption": "oculto", "visible": false}]})");
  TnrwReport r(std::move(def));
  r.GetParams()->SetValues("pValor", "1.234,50");
  r.RepPrintSection(8);
  auto s = r.Record().Sections();
  EXPECT_EQ(s[0]->lines, std::vector<std::string>{"    Pág. 1"}); // "á" is one character
  EXPECT_EQ(s[1]->lines, std::vector<std::string>{"Valor:1.234,50||"});
}

TEST(PageModel, LabelsPrintTheDefinitionsLabelSectionAndFitLikeSections) {
  auto def = smallPage();
  def.labelSection = 9;
  TnrwReport r(std::move(def));
  r.GetParams()->SetValues("pNome", "Ana");
  for (int i = 0; i < 3; ++i)
    r.DllPrintLabel(); // 2 + 3 + 3, the third does not fit
  auto s = r.Record().Sections();
  ASSERT_EQ(s.size(), 5u);
  EXPECT_TRUE(s[1]->label);
  EXPECT_EQ(s[1]->section, 9);
  EXPECT_EQ(s[4]->page, 2);
  EXPECT_EQ(TnrwRunRecord::ValueOf(*s[4], "pNome"), "Ana");
}

// The record's JSON is written event by event; it must read and print back
// exactly as one document of indent 2 would, with no events, with one, and
// with texts holding line breaks, quotes and bytes that are no UTF-8.
TEST(PageModel, JsonReadsBackAsOneDocument) {
  using J = nlohmann::ordered_json;
  auto same = [](const std::string &json) {
    return J::parse(json).dump(2, ' ', false, J::error_handler_t::replace) == json;
  };
  TnrwReport vazio(smallPage());
  const std::string nada = vazio.Record().ToJson("teste", "v");
  EXPECT_TRUE(same(nada)) << nada;
  EXPECT_TRUE(J::parse(nada)["events"].empty());

  TnrwReport um(smallPage());
  um.RepPrintSection(8);
  EXPECT_TRUE(same(um.Record().ToJson("teste", "v")));

  TnrwReport r(smallPage());
  r.GetParams()->SetValues("pTexto", "linha 1\nlinha \"2\"\t\xff fim");
  r.RepPrintSection(9);
  r.MsgConfigurar({"Mensagem"});
  r.MsgMensagem(tmAviso, "aviso\ncom quebra");
  r.RepPrintSection(10);
  const std::string json = r.Record().ToJson("teste", "v\xfe");
  EXPECT_TRUE(same(json)) << json.substr(0, 400);
  const J doc = J::parse(json);
  EXPECT_EQ(doc["version"], "v\xef\xbf\xbd");
  EXPECT_EQ(doc["events"].size(), r.Record().events.size());
}

// The events are written by hand: every kind of text, object and value reads
// back as the library writes it (its layout, its escapes, its replacement of
// bytes that are no UTF-8; DEL and the C1 controls escaped as well), a column shown twice keeps its first place and
// its last value, and another report's event says where it came from.
TEST(PageModel, JsonEventsReadAsTheLibraryWritesThem) {
  using J = nlohmann::ordered_json;
  const std::vector<std::string> texts = {"simples",
                                          "acentuação ¤ 😀",
                                          "aspas \" e \\ barra",
                                          "\b\f\n\r\t",
                                          std::string("\0\x01\x1f\x7f", 4),
                                          "c1 \xC2\x85",
                                          "\xFF",
                                          "\xE2\x82",
                                          "\xE2\x82x",
                                          "\xC0\xAF",
                                          "\xED\xA0\x80",
                                          "\xF0\x9F\x98!",
                                          "\xF4\x90\x80\x80",
                                          "\xE0\x80\x80",
                                          ""};
  TnrwRunRecord record;
  for (const std::string &t : texts) {
    TnrwRunEvent e;
    e.report = "irmao";
    e.section = 8;
    e.page = e.pageNo = 1;
    e.zebra = true;
    e.values = TnrwValues({std::make_shared<const TnrwValues::Pair>("pTexto", t)});
    e.lines = {t, "fixa"};
    e.row = {{"COL", t}, {"OUTRA", "x"}, {"COL", "depois"}};
    TnrwObjectState label;
    label.name = "Eti";
    label.caption = t;
    label.variable = "pTexto";
    TnrwObjectState image;
    image.name = "Img";
    image.kind = "image";
    image.enabled = false;
    image.imageSize = 10;
    TnrwObjectState chart;
    chart.name = "Graf";
    chart.kind = "chart";
    auto state = std::make_shared<TnChartState>();
    state->Legend = {t};
    state->Format = "#,##0.00";
    state->Points = {{t, 1234.5, 3}, {"soma", 0.1 + 0.2, -1}};
    chart.chart = state;
    e.objects = {label, image, chart};
    record.Add(std::move(e));
    TnrwRunEvent m;
    m.kind = K::Message;
    m.report = "r";
    m.text = t;
    record.Add(std::move(m));
  }
  const std::string json = record.ToJson("r", "v");
  // The library's layout, but for DEL and the C1 controls, escaped as it escapes the C0 ones.
  std::string library = J::parse(json).dump(2, ' ', false, J::error_handler_t::replace);
  for (const auto &[raw, escaped] : {std::pair{std::string("\x7F"), "\\u007f"}, {"\xC2\x85", "\\u0085"}})
    for (size_t at = library.find(raw); at != std::string::npos; at = library.find(raw, at))
      library.replace(at, raw.size(), escaped);
  ASSERT_EQ(library, json);
  const J doc = J::parse(json);
  for (size_t i = 0; i < texts.size(); ++i) {
    const J shown = J::parse(J(texts[i]).dump(-1, ' ', false, J::error_handler_t::replace));
    const J &s = doc["events"][2 * i];
    EXPECT_EQ(s["values"]["pTexto"], shown) << i;
    EXPECT_EQ(s["lines"][0], shown) << i;
    EXPECT_EQ(s["row"].dump(), J({{"COL", "depois"}, {"OUTRA", "x"}}).dump()) << i;
    EXPECT_EQ(s["objects"][0]["caption"], shown) << i;
    EXPECT_EQ(s["objects"][1]["enabled"], false);
    EXPECT_EQ(s["objects"][2]["chart"]["legend"][0], shown) << i;
    EXPECT_EQ(s["objects"][2]["chart"]["points"][1]["value"], 0.1 + 0.2);
    EXPECT_EQ(s["from"], "irmao");
    EXPECT_EQ(doc["events"][2 * i + 1]["text"], shown) << i;
    EXPECT_FALSE(doc["events"][2 * i + 1].contains("from"));
  }
}
