// How a section's text lines are laid out from its fields.
#include <gtest/gtest.h>

#include "engine/Report.h"
#include "rtl/DateTime.h"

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

} // namespace
