// How a section's text lines are laid out from its fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>

#include "engine/Report.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"

using namespace nrw;

namespace {

// A right-aligned field (an amount) never loses a digit: a wider value makes
// the line longer. A left-aligned text is cut to its width.
TEST(LineLayout, AmountsAreNeverCutTextsAre) {
  TnrwReport r(ParseDefinition(R"({"name": "t", "title": "Teste",
    "sections": [{"number": 8, "lines": ["[{pTexto:5}|{pValor:>8}|]"]},
                 {"number": 1, "lines": ["{#title} {#printDate} {#pageNo}"]}]})"));
  const struct {
    const char *texto, *valor, *linha;
  } cases[] = {
      {"abc", "1,00", "[abc  |    1,00|]"},
      {"abcdefgh", "12.345,67", "[abcde|12.345,67|]"},
      {"", "999.999.999,99", "[     |999.999.999,99|]"},
  };
  for (const auto &c : cases) {
    r.GetParams()->SetValues("pTexto", c.texto);
    r.GetParams()->SetValues("pValor", c.valor);
    EXPECT_EQ(r.LayoutSection(8), std::vector<std::string>{c.linha}) << c.valor;
  }
  r.SetPrintDate(EncodeDate(2026, 2, 10));
  EXPECT_EQ(r.LayoutSection(1), std::vector<std::string>{"Teste 10/02/2026 0"});
}

// A line that cuts at a word's end keeps each too long text field to its
// width without a word cut in two nor a mark left hanging; a value that fits,
// an amount and a first word wider than the field print as on any line. A
// column of the definition's query is cut alike.
TEST(LineLayout, ALineCanCutItsFieldsAtAWordsEnd) {
  TnrwReport r(ParseDefinition(R"({"name": "t",
    "sections": [{"number": 8, "lines": [{"text": "[{pTexto:12}|{pValor:>4}]", "cutAtWord": true}]},
                 {"number": 9, "lines": ["[{pTexto:12}]"]}]})"));
  const struct {
    const char *texto, *linha;
  } cases[] = {
      {"Folha de pagamento", "[Folha de    |1,00]"}, {"Honorários contábeis", "[Honorários  |1,00]"},
      {"Alfa Ltda - EPP", "[Alfa Ltda   |1,00]"},    {"Alfa & Betagama", "[Alfa        |1,00]"},
      {"Alfa Beta Ltda", "[Alfa Beta   |1,00]"},     {"Alfa Beta Gama", "[Alfa Beta   |1,00]"},
      {"Alfa Beta Gam", "[Alfa Beta   |1,00]"},      {"Honorários c", "[Honorários c|1,00]"},
      {"Contabilidades ME", "[Contabilidad|1,00]"},  {"- Alfa Betagama", "[- Alfa      |1,00]"},
      {" Betagamadelta", "[ Betagamadel|1,00]"},     {"", "[            |1,00]"},
  };
  r.GetParams()->SetValues("pValor", "1,00");
  for (const auto &c : cases) {
    r.GetParams()->SetValues("pTexto", c.texto);
    EXPECT_EQ(r.LayoutSection(8), std::vector<std::string>{c.linha}) << c.texto;
  }
  r.GetParams()->SetValues("pTexto", "Folha de pagamento");
  EXPECT_EQ(r.LayoutSection(9), std::vector<std::string>{"[Folha de pag]"}) << "other lines cut at the width";
  r.GetParams()->SetValues("pValor", "12.345,67");
  EXPECT_EQ(r.LayoutSection(8), std::vector<std::string>{"[Folha de    |12.345,67]"});
  EXPECT_EQ(CutAtWord("Departamento pessoal e folha de pagamento", 36), "Departamento pessoal e folha de");
  EXPECT_EQ(CutAtWord("Declaração de imposto de renda pessoa física", 40), "Declaração de imposto de renda pessoa");
}

// A memo line breaks at its CR LF pairs and between words at its width (the
// page's columns without one); a paragraph's indentation stays, an empty line
// between paragraphs too, and an empty memo gives no line. A word wider than
// the line breaks after a comma, else at the edge.
TEST(LineLayout, AMemoLineBreaksIntoLines) {
  TnrwReport r(ParseDefinition(R"({"name": "t", "page": {"columns": 20},
    "sections": [{"number": 8, "lines": ["antes", {"text": "{pMemo}", "wrap": true}, "depois"]},
                 {"number": 9, "lines": [{"text": "> {pMemo}", "wrap": true, "width": 12}]}]})"));
  using Linhas = std::vector<std::string>;
  r.GetParams()->SetValues("pMemo", "   Por meio desta agradecemos a parceria.\r\n\r\n   Certos de sua compreensão");
  EXPECT_EQ(r.LayoutSection(8), (Linhas{"antes", "   Por meio desta", "agradecemos a", "parceria.", "",
                                        "   Certos de sua", "compreensão", "depois"}));
  r.GetParams()->SetValues("pMemo", "uma palavra longuíssima");
  EXPECT_EQ(r.LayoutSection(9), (Linhas{"> uma       ", "palavra     ", "longuíssima "}));
  r.GetParams()->SetValues("pMemo", "A1,A2,A3,B10,B11 fim");
  EXPECT_EQ(r.LayoutSection(9), (Linhas{">           ", "A1,A2,A3,   ", "B10,B11     ", "fim         "}))
      << "a word wider than the line breaks after its last comma that fits";
  r.GetParams()->SetValues("pMemo", "A1234567890123 fim");
  EXPECT_EQ(r.LayoutSection(9), (Linhas{">           ", "A12345678901", "23          ", "fim         "}))
      << "a word wider than the line without a comma is cut at its edge";
  r.GetParams()->SetValues("pMemo", "");
  EXPECT_EQ(r.LayoutSection(8), (Linhas{"antes", "depois"}));
}

// A line's wrapped field continues inside the line's frame, the rest of the
// line blank after the first. Only the filler the line declares fills the
// last piece and is cut there; the value's own characters, its closing
// punctuation too, are never cut; blanks at its end print nothing.
TEST(LineLayout, AWrappedFieldContinuesInsideItsFrame) {
  TnrwReport r(ParseDefinition(R"({"name": "t",
    "sections": [{"number": 8, "lines": [{"text": "|+ R$ {pValor:>6} {pExtenso:12} ok -|", "wrapField": "pExtenso",
                                          "wrapFiller": "* * * * *"}]},
                 {"number": 9, "lines": [{"text": "|{pEmail:12}|", "wrapField": "pEmail"}]}]})"));
  using Linhas = std::vector<std::string>;
  const struct {
    int secao;
    const char *valor;
    Linhas linhas;
  } cases[] = {
      {8, "dez reais* * * * *", {"|+ R$  10,00 dez reais* * ok -|"}},
      {8, "dez reais e um centavo* * * * *", {"|+ R$  10,00 dez reais e  ok -|", "|+           um centavo*     -|"}},
      {8, "cento e onze mil reais", {"|+ R$  10,00 cento e onze ok -|", "|+           mil reais       -|"}},
      {8, "abcdefghijklmnopq", {"|+ R$  10,00 abcdefghijkl ok -|", "|+           mnopq           -|"}},
      {8, "* * * * *", {"|+ R$  10,00 * * * * *    ok -|"}},
      {8, "", {"|+ R$  10,00              ok -|"}},
      {8, "dez reais e um centavo.", {"|+ R$  10,00 dez reais e  ok -|", "|+           um centavo.     -|"}},
      {8,
       "abcdefghijkl* *",
       {"|+ R$  10,00 abcdefghijkl ok -|", "|+           *               -|", "|+           *               -|"}},
      {9, "abcd@efg.com.", {"|abcd@efg.com|", "|.           |"}},
      {9, "abcd@efg.com...", {"|abcd@efg.com|", "|...         |"}},
      {9, "abcd@efg.com   ", {"|abcd@efg.com|"}},
      {9, "a@b.c", {"|a@b.c       |"}},
      // a list of codes breaks after the last separator that fits, a code whole
      {9, "1001,1002,1003,1004", {"|1001,1002,  |", "|1003,1004   |"}},
      {9, "1;22;333;4444;5", {"|1;22;333;   |", "|4444;5      |"}},
      {9, "1001,123456789012345", {"|1001,       |", "|123456789012|", "|345         |"}},
      {9, "çãoé,ção,ção,ção", {"|çãoé,ção,   |", "|ção,ção     |"}},
  };
  r.GetParams()->SetValues("pValor", "10,00");
  for (const auto &c : cases) {
    r.GetParams()->SetValues(c.secao == 8 ? "pExtenso" : "pEmail", c.valor);
    EXPECT_EQ(r.LayoutSection(c.secao), c.linhas) << c.valor;
  }
  // A box's column divider, a "|" between blanks, stays on the lines below;
  // what stands in the other columns does not.
  TnrwReport caixa(ParseDefinition(R"({"name": "t",
    "sections": [{"number": 8, "lines": [{"text": "| {pNome:12} | Valor {pValor:>6} |", "wrapField": "pNome"}]}]})"));
  caixa.GetParams()->SetValues("pValor", "10,00");
  caixa.GetParams()->SetValues("pNome", "IRRF - Remuneração");
  EXPECT_EQ(caixa.LayoutSection(8), (Linhas{"| IRRF -       | Valor  10,00 |", "| Remuneração  |              |"}));
  // A field that ends its line (a header's list of codes) is not padded.
  TnrwReport lista(ParseDefinition(R"({"name": "t",
    "sections": [{"number": 1, "lines": [{"text": "Clientes {pCodigos:12}", "wrapField": "pCodigos"}, "---"]}]})"));
  const struct {
    const char *valor;
    Linhas linhas;
  } listas[] = {
      {"", {"Clientes ", "---"}},
      {"1,2", {"Clientes 1,2", "---"}},
      {"1001,1002,1003", {"Clientes 1001,1002,", "         1003", "---"}},
  };
  for (const auto &c : listas) {
    lista.GetParams()->SetValues("pCodigos", c.valor);
    EXPECT_EQ(lista.LayoutSection(1), c.linhas) << c.valor;
  }
  // The field must be a sized text field of its line, and only such a line declares a filler.
  for (const char *linha : {R"("{pExtenso}", "wrapField": "pExtenso")", R"("{pExtenso:>12}", "wrapField": "pExtenso")",
                            R"("{pOutro:12}", "wrapField": "pExtenso")", R"("{pExtenso:12}", "wrapFiller": "*")"})
    EXPECT_THROW(ParseDefinition(std::string(R"({"name": "t", "sections": [{"number": 8, "lines": [{"text": )") +
                                 linha + "}]}]}"),
                 Exception)
        << linha;
}

// A wrapped field keeps its line within the page: a code of any length
// before it leaves it the columns that are left, at which it wraps, and the
// section takes the lines it goes on to.
TEST(LineLayout, AWrappedFieldWrapsAtTheRoomItsPageLeaves) {
  TnrwReport r(ParseDefinition(R"({"name": "t", "page": {"columns": 20, "lines": 10},
    "sections": [{"number": 8, "lines": [{"text": "Cliente: {pCodigo} - {pNome:12}", "wrapField": "pNome"}]},
                 {"number": 9, "lines": [{"text": "[{pCodigo} {pNome:6}]", "wrapField": "pNome"}]}]})"));
  using Linhas = std::vector<std::string>;
  const struct {
    int secao;
    const char *codigo, *nome;
    Linhas linhas;
  } cases[] = {
      {8, "1", "Bia", {"Cliente: 1 - Bia"}},
      {8, "1", "Ana Maria", {"Cliente: 1 - Ana", "             Maria"}},
      {8, "12", "Ana Maria", {"Cliente: 12 - Ana", "              Maria"}},
      {8, "", "Ana Maria Souza", {"Cliente:  - Ana", "            Maria", "            Souza"}},
      {9, "1", "Ana Maria", {"[1 Ana   ]", "[  Maria ]"}},
      {9, "12345678901234", "Ana", {"[12345678901234 Ana]"}},
      {9, "12345678901234", "Ana Maria", {"[12345678901234 Ana]", "[               Mar]", "[               ia ]"}},
  };
  for (const auto &c : cases) {
    r.GetParams()->SetValues("pCodigo", c.codigo);
    r.GetParams()->SetValues("pNome", c.nome);
    EXPECT_EQ(r.LayoutSection(c.secao), c.linhas) << c.codigo << " " << c.nome;
    // below a page header of one line
    const int linhas = static_cast<int>(c.linhas.size());
    r.PageSetup()->Lines = linhas + 1;
    EXPECT_TRUE(r.DllCanPrintSection(c.secao)) << c.nome << ": " << linhas << " lines";
    r.PageSetup()->Lines = linhas;
    EXPECT_FALSE(r.DllCanPrintSection(c.secao)) << c.nome << ": " << linhas << " lines";
  }
}

// The lines a section prints, and the lines it takes on its page (found as
// the fewest lines of a page it fits on below a header of none).
int Altura(TnrwReport &r, int secao) {
  for (int linhas = 1; linhas < 40; ++linhas) {
    r.PageSetup()->Lines = linhas;
    if (r.DllCanPrintSection(secao))
      return linhas;
  }
  return -1;
}

// A continuation takes the blank lines at its section's foot before it adds
// a line: those of the declared height that the lines leave unfilled, then
// its last lines when they print nothing (blanks, or blanks inside their
// frame). A blank line between others stays, and so does a rule.
TEST(LineLayout, AContinuationTakesTheBlankLinesAtItsSectionsFoot) {
  TnrwReport r(ParseDefinition(R"({"name": "t",
    "sections": [{"number": 1, "height": 0},
                 {"number": 8, "height": 3, "lines": [{"text": "|{pExtenso:12}|", "wrapField": "pExtenso"}, "|fim|"]},
                 {"number": 9, "height": 3, "lines": [{"text": "|{pExtenso:12}|", "wrapField": "pExtenso"}, "|fim|",
                                                      "|            |"]},
                 {"number": 10, "height": 3, "lines": [{"text": "|{pExtenso:12}|", "wrapField": "pExtenso"}, "",
                                                       "|fim|"]},
                 {"number": 11, "height": 3, "lines": [{"text": "|{pExtenso:12}|", "wrapField": "pExtenso"},
                                                       {"text": "|sub|", "when": "pColunas=2"}, "|fim|"]},
                 {"number": 12, "height": 1, "lines": [{"text": "|{pExtenso:12}|", "wrapField": "pExtenso"}, "|fim|"]},
                 {"number": 13, "height": 3, "lines": [{"text": "|{pExtenso:12}|", "wrapField": "pExtenso"}, "|fim|",
                                                       "+------------+"]},
                 {"number": 14, "height": 4, "lines": [{"text": "|{pExtenso:12}|", "wrapField": "pExtenso"}, "|fim|",
                                                       "|            |"]}]})"));
  using Linhas = std::vector<std::string>;
  const std::string dois = "cento e onze mil reais", quatro = "novecentos e noventa e nove mil reais";
  const struct {
    int secao;
    std::string extenso, colunas;
    Linhas linhas;
    int altura;
  } cases[] = {
      {8, "dez reais", "1", {"|dez reais   |", "|fim|"}, 3},
      {8, dois, "1", {"|cento e onze|", "|mil reais   |", "|fim|"}, 3},
      {8, quatro, "1", {"|novecentos e|", "|noventa e   |", "|nove mil    |", "|reais       |", "|fim|"}, 5},
      {9, "dez reais", "1", {"|dez reais   |", "|fim|", "|            |"}, 3},
      {9, dois, "1", {"|cento e onze|", "|mil reais   |", "|fim|"}, 3},
      {9, quatro, "1", {"|novecentos e|", "|noventa e   |", "|nove mil    |", "|reais       |", "|fim|"}, 5},
      {10, dois, "1", {"|cento e onze|", "|mil reais   |", "", "|fim|"}, 4},
      {11, dois, "1", {"|cento e onze|", "|mil reais   |", "|fim|"}, 3},
      {11, dois, "2", {"|cento e onze|", "|mil reais   |", "|sub|", "|fim|"}, 4},
      {12, dois, "1", {"|cento e onze|", "|mil reais   |", "|fim|"}, 2},
      {13, dois, "1", {"|cento e onze|", "|mil reais   |", "|fim|", "+------------+"}, 4},
      {14, dois, "1", {"|cento e onze|", "|mil reais   |", "|fim|", "|            |"}, 4},
      {14, quatro, "1", {"|novecentos e|", "|noventa e   |", "|nove mil    |", "|reais       |", "|fim|"}, 5},
  };
  for (const auto &c : cases) {
    r.GetParams()->SetValues("pExtenso", c.extenso);
    r.GetParams()->SetValues("pColunas", c.colunas);
    EXPECT_EQ(r.LayoutSection(c.secao), c.linhas) << c.secao << " " << c.extenso;
    EXPECT_EQ(Altura(r, c.secao), c.altura) << c.secao << " " << c.extenso;
  }
}

// Reports made from one prepared definition (a sibling report made once per
// slip) share its cut lines but not what the lines' names show: each has its
// own labels, parameters and name.
TEST(LineLayout, ReportsOfOnePreparedDefinitionKeepTheirOwnValues) {
  const auto prepared = PrepareDefinition(ParseDefinition(R"({"name": "verso",
    "objects": [{"name": "EtiNome", "section": 8, "caption": "Nome:"}],
    "sections": [{"number": 8, "lines": ["{EtiNome}{pNome:6}|{#title}"]}]})"));
  TnrwReport a, b;
  a.SetDefinition(prepared);
  b.SetDefinition(prepared);
  a.GetParams()->SetValues("pNome", "Ana");
  b.GetParams()->SetValues("pNome", "Bruno");
  b.LabelByName("EtiNome")->SetVisible(false);
  b.SetReportName("outro");
  EXPECT_EQ(a.LayoutSection(8), std::vector<std::string>{"Nome:Ana   |"});
  EXPECT_EQ(b.LayoutSection(8), std::vector<std::string>{"Bruno |"});
  EXPECT_EQ(a.ReportName(), "verso");
  EXPECT_EQ(b.ReportName(), "outro");
  a.GetParams()->SetValues("pNome", "Carla");
  EXPECT_EQ(a.LayoutSection(8), std::vector<std::string>{"Nome:Carla |"});
  EXPECT_EQ(b.LayoutSection(8), std::vector<std::string>{"Bruno |"});
}

// The processor time `run` takes, the least of three tries (a busy machine
// only ever adds to it).
double CpuSeconds(const std::function<void()> &run) {
  double least = 0;
  for (int i = 0; i < 3; ++i) {
    timespec a{}, b{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
    run();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
    const double took = static_cast<double>(b.tv_sec - a.tv_sec) + static_cast<double>(b.tv_nsec - a.tv_nsec) * 1e-9;
    least = i == 0 ? took : std::min(least, took);
  }
  return least;
}

// A letter's section: a name that wraps where it must, then a long memo that
// keeps to its line, as a form's does.
// Measuring it lays it out only when the name goes on below its line, and
// printing it right after uses what measuring laid out: a run keeping no
// text costs next to nothing where the name fits, and one keeping the text
// lays the section out once, not once to measure and again to print.
TEST(LineLayout, ASectionIsLaidOutOnlyOnceAndOnlyWhereNeeded) {
  TnrwReport r(ParseDefinition(R"({"name": "carta", "page": {"lines": 5000},
    "sections": [{"number": 8, "height": 3, "lines": [{"text": "{pNome:20}", "wrapField": "pNome"},
                                                      {"text": "{pMemo}", "wrap": true, "cutAtWord": true}]}]})"));
  std::string memo;
  for (int i = 0; memo.size() < 40000; ++i)
    memo += "palavra" + std::to_string(i) + " ";
  r.GetParams()->SetValues("pMemo", memo);
  constexpr int kLetters = 20;
  auto print = [&r](bool keep) {
    r.Record().Clear();
    r.Record().KeepEvents(keep);
    r.BeginPass();
    for (int i = 0; i < kLetters; ++i)
      r.RepPrintSection(8);
    r.EndPass();
  };
  const double layouts = CpuSeconds([&r] {
    for (int i = 0; i < kLetters; ++i)
      r.LayoutSection(8);
  });
  r.GetParams()->SetValues("pNome", "Ana Lima");
  EXPECT_LT(CpuSeconds([&] { print(false); }), layouts / 4) << "a name that fits needs no layout to measure";
  r.GetParams()->SetValues("pNome", "Ana Maria Lima de Souza Albuquerque");
  EXPECT_LT(CpuSeconds([&] { print(true); }), layouts * 1.5) << "a name that goes on: laid out once";
  std::vector<const TnrwRunEvent *> letters;
  for (const TnrwRunEvent *e : r.Record().Sections())
    if (e->section == 8)
      letters.push_back(e);
  ASSERT_EQ(letters.size(), static_cast<size_t>(kLetters));
  EXPECT_EQ(letters.back()->lines, r.LayoutSection(8));
}

} // namespace
