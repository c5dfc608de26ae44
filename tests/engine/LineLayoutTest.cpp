// How a section's text lines are laid out from its fields.
#include <gtest/gtest.h>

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

// A memo line breaks at its CR LF pairs and between words at its width (the
// page's columns without one); a paragraph's indentation stays, an empty line
// between paragraphs too, and an empty memo gives no line.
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
  EXPECT_EQ(r.LayoutSection(9), (Linhas{">           ", "A1,A2,A3,B10", ",B11        ", "fim         "}))
      << "a word wider than the line is cut at its edge";
  r.GetParams()->SetValues("pMemo", "");
  EXPECT_EQ(r.LayoutSection(8), (Linhas{"antes", "depois"}));
}

// A line's wrapped field continues inside the line's frame, the rest of the
// line blank after the first. A filler after the last letter or digit only
// fills the last piece.
TEST(LineLayout, AWrappedFieldContinuesInsideItsFrame) {
  TnrwReport r(ParseDefinition(R"({"name": "t",
    "sections": [{"number": 8, "lines": [{"text": "|+ R$ {pValor:>6} {pExtenso:12} ok -|", "wrapField": "pExtenso"}]}]})"));
  using Linhas = std::vector<std::string>;
  const struct {
    const char *extenso;
    Linhas linhas;
  } cases[] = {
      {"dez reais* * * * *", {"|+ R$  10,00 dez reais* * ok -|"}},
      {"dez reais e um centavo* * * *", {"|+ R$  10,00 dez reais e  ok -|", "|+           um centavo*     -|"}},
      {"cento e onze mil reais", {"|+ R$  10,00 cento e onze ok -|", "|+           mil reais       -|"}},
      {"abcdefghijklmnopq", {"|+ R$  10,00 abcdefghijkl ok -|", "|+           mnopq           -|"}},
      {"* * *", {"|+ R$  10,00 * * *        ok -|"}},
      {"", {"|+ R$  10,00              ok -|"}},
  };
  r.GetParams()->SetValues("pValor", "10,00");
  for (const auto &c : cases) {
    r.GetParams()->SetValues("pExtenso", c.extenso);
    EXPECT_EQ(r.LayoutSection(8), c.linhas) << c.extenso;
  }
  // Each piece after the first makes the section a line taller.
  TnrwReport pagina(ParseDefinition(R"({"name": "t", "page": {"lines": 3},
    "sections": [{"number": 8, "lines": [{"text": "|{pExtenso:12}|", "wrapField": "pExtenso"}]}]})"));
  const std::vector<std::pair<int, int>> duas{{8, 2}};
  pagina.GetParams()->SetValues("pExtenso", "dez reais");
  EXPECT_TRUE(pagina.DllCanPrintSection(duas));
  pagina.GetParams()->SetValues("pExtenso", "cento e onze mil reais");
  EXPECT_FALSE(pagina.DllCanPrintSection(duas));
  // The field must be a sized text field of its line.
  for (const char *linha : {R"("{pExtenso}")", R"("{pExtenso:>12}")", R"("{pOutro:12}")"})
    EXPECT_THROW(ParseDefinition(std::string(R"({"name": "t", "sections": [{"number": 8, "lines": [{"text": )") +
                                 linha + R"(, "wrapField": "pExtenso"}]}]})"),
                 Exception)
        << linha;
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

} // namespace
