// Texts are UTF-8; positions and lengths count characters.
#include <gtest/gtest.h>

#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"

using namespace nrw;

namespace {

// Tabs, carriage returns and line feeds go along with spaces. TrimLeft and TrimRight each touch
// only their own end, and the accented letter inside is kept whole.
TEST(StrUtils, TrimDropsControlCharactersAndBlanks) {
  EXPECT_EQ(Trim("  a b \t\r\n"), "a b");
  EXPECT_EQ(Trim(""), "");
  EXPECT_EQ(Trim(" \t "), "");
  EXPECT_EQ(TrimLeft("  x "), "x ");
  EXPECT_EQ(TrimRight("  x "), "  x");
  EXPECT_EQ(Trim(" três "), "três");
}

// "três" has five bytes but a Length of 4, because counts are in characters.
TEST(StrUtils, LengthCopyPosCountCharacters) {
  EXPECT_EQ(Length("três"), 4);
  EXPECT_EQ(Length(""), 0);
  EXPECT_EQ(Length("ação"), 4);
  const struct {
    const char *text;
    int index, count;
    const char *expected;
  } cases[] = {
      {"três reais", 1, 4, "três"},
      {"três reais", 6, 5, "reais"},
      {"três reais", 6, 99, "reais"},
      {"ação", 2, 2, "çã"},
      {"abc", 0, 2, "ab"},
      {"abc", 4, 1, ""},
      {"abc", 2, 0, ""},
      {"abc", 2, -1, ""},
      {"05/03/2024", 4, 7, "03/2024"},
  };
  // Copy counts from 1, and an index of 0 acts as 1. An index past the end, or a count of zero or
  // less, gives "", and a count that runs past the end stops there. "ação" from 2 for 2 takes two
  // two-byte characters.
  for (const auto &c : cases)
    EXPECT_EQ(Copy(c.text, c.index, c.count), c.expected) << c.text << " " << c.index << " " << c.count;
  // Pos answers a 1-based character position, not a byte offset: "reais" starts at byte 7 but
  // character 6. An absent or empty needle gives 0.
  EXPECT_EQ(Pos("reais", "três reais"), 6);
  EXPECT_EQ(Pos("x", "três"), 0);
  EXPECT_EQ(Pos("", "três"), 0);
  EXPECT_EQ(Pos("ê", "três"), 3);
}

TEST(StrUtils, CaseMapping) {
  const struct {
    const char *lower, *upper;
  } pairs[] = {
      {"três", "TRÊS"},           {"ç", "Ç"},
      {"ação", "AÇÃO"},           {"àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ", "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ"},
      {"são paulo", "SÃO PAULO"}, {"1,5 × 2 ÷ 3", "1,5 × 2 ÷ 3"},
  };
  for (const auto &p : pairs) {
    EXPECT_EQ(AnsiUpperCase(p.lower), p.upper) << p.lower;
    EXPECT_EQ(AnsiLowerCase(p.upper), p.lower) << p.upper;
  }
  EXPECT_EQ(AnsiUpperCase("ß"), "ß");
  EXPECT_EQ(UpperCase("três"), "TRêS"); // plain UpperCase maps ASCII only
  EXPECT_EQ(LowerCase("TRÊS"), "trÊs");
}

// The result is only a sign. A shorter text that is a prefix of the other sorts first.
TEST(StrUtils, CompareTextIgnoresAsciiCase) {
  EXPECT_EQ(CompareText("pNome", "PNOME"), 0);
  EXPECT_LT(CompareText("abc", "abd"), 0);
  EXPECT_GT(CompareText("abc", "ab"), 0);
  EXPECT_TRUE(SameText("CodigoCliente", "CODIGOCLIENTE"));
  EXPECT_FALSE(SameText("a", "ab"));
}

// Without rfReplaceAll only the first match changes. rfIgnoreCase also folds accented capitals.
// Replaced text is not searched again, so "aaa" becomes six a's and the loop ends. An empty
// pattern leaves the text as it was.
TEST(StrUtils, StringReplace) {
  const struct {
    const char *text, *from, *to;
    unsigned flags;
    const char *expected;
  } cases[] = {
      {"a-b-c", "-", "+", 0, "a+b-c"},
      {"a-b-c", "-", "+", rfReplaceAll, "a+b+c"},
      {" and CODIGOCLIENTE = 1", "and", "where", 0, " where CODIGOCLIENTE = 1"},
      {"(CodigoCliente = 1 or codigocliente = 2)", "CODIGOCLIENTE", "c.CODIGOCLIENTE", rfReplaceAll | rfIgnoreCase,
       "(c.CODIGOCLIENTE = 1 or c.CODIGOCLIENTE = 2)"},
      {"CodigoEscrit = 1", "CodigoEscrit", "cr.CodigoEscrit", rfReplaceAll, "cr.CodigoEscrit = 1"},
      {"Três TRÊS três", "três", "x", rfReplaceAll | rfIgnoreCase, "x x x"},
      {"aaa", "a", "aa", rfReplaceAll, "aaaaaa"},
      {"abc", "", "x", rfReplaceAll, "abc"},
      {"abc", "abc", "", 0, ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(StringReplace(c.text, c.from, c.to, c.flags), c.expected) << c.text;
}

// Arguments are all texts. %d takes one only when it is integer text, and %% writes a single
// percent sign. A lone trailing % or an unknown conversion raises EConvertError.
TEST(StrUtils, Format) {
  EXPECT_EQ(Format("Valor do %s", {"Título"}), "Valor do Título");
  EXPECT_EQ(Format("O valor informado no parâmetro \"%s\" (\"%s\") é inválido.", {"Número Documento Inicial", "12a"}),
            "O valor informado no parâmetro \"Número Documento Inicial\" (\"12a\") é inválido.");
  EXPECT_EQ(Format("CODIGOESCRIT = %d and X = %d", {"1", "-20"}), "CODIGOESCRIT = 1 and X = -20");
  EXPECT_EQ(Format("100%%", {}), "100%");
  EXPECT_THROW(Format("%s %s", {"a"}), EConvertError);     // missing argument
  EXPECT_THROW(Format("%d", {"1 or 1=1"}), EConvertError); // %d takes only an integer
  EXPECT_THROW(Format("%d", {""}), EConvertError);
  EXPECT_THROW(Format("%x", {"1"}), EConvertError);
  EXPECT_THROW(Format("50%", {}), EConvertError);
}

} // namespace
