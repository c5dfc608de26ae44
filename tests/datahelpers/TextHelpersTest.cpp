// The shared text helpers of the reports.
#include <gtest/gtest.h>

#include "data/TextHelpers.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

using namespace nrw;

namespace {

// Width is counted in characters, so "ção" gets two blanks to reach 5. Longer texts are kept
// whole, and a zero or negative width returns the text unchanged. A multi-character fill pads with
// its first character only ("ab" gives "aa7").
TEST(PreencherEsquerda, PadsToWidthAndKeepsLongerTexts) {
  const struct {
    const char *text;
    int width;
    const char *fill;
    const char *expected;
  } cases[] = {
      {"21", 4, "0", "0021"},   {"341", 3, "0", "341"}, {"12345", 3, "0", "12345"}, {"0", 6, "0", "000000"},
      {"0", 2, "0", "00"},      {"0", 0, "0", "0"},     {"0", -3, "0", "0"},        {"", 3, "0", "000"},
      {"ção", 5, " ", "  ção"}, {"7", 3, "ab", "aa7"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(PreencherEsquerda(c.text, c.width, c.fill), c.expected) << c.text << " " << c.width;
  // A char fill behaves like a one-character string, while an empty string fill throws.
  EXPECT_EQ(PreencherEsquerda("5", 4, '0'), "0005");
  EXPECT_THROW(PreencherEsquerda("5", 4, ""), Exception);
}

// The quote mask of a currency with n decimals is built from the padding.
TEST(PreencherEsquerda, BuildsTheQuoteMask) {
  // Padding "0" to n gives n zeros after the decimal point. At width 0 the single "0" remains, so
  // 1234.5 keeps one decimal, as in the third case.
  EXPECT_EQ(FormatFloat("##,###,##0." + PreencherEsquerda("0", 6, "0"), 10), "10,000000");
  EXPECT_EQ(FormatFloat("##,###,##0." + PreencherEsquerda("0", 2, "0"), 1234.5), "1.234,50");
  EXPECT_EQ(FormatFloat("##,###,##0." + PreencherEsquerda("0", 0, "0"), 1234.5), "1.234,5");
}

// Only digits are kept, including leading zeros. When none remain the default is returned, and
// without a default that is the empty string.
TEST(LimparStrToInteger, DigitsOnlyOrDefault) {
  EXPECT_EQ(LimparStrToInteger("123.456.789-0", "0"), "1234567890");
  EXPECT_EQ(LimparStrToInteger("ISENTO", "0"), "0");
  EXPECT_EQ(LimparStrToInteger("", "0"), "0");
  EXPECT_EQ(LimparStrToInteger("abc"), "");
  EXPECT_EQ(LimparStrToInteger(" 0012 ", "0"), "0012");
  EXPECT_EQ(StrToInt64Def(LimparStrToInteger("12.345.678/0001-90", "0"), 0), 12345678000190LL);
}

// With three arguments the text sits between a prefix and a suffix, and with two it takes only a
// suffix. Empty text always gives "", so nothing dangles in the assembled SQL.
TEST(TemDados, NothingForEmptyText) {
  EXPECT_EQ(TemDados("", "select 1", " union all "), "select 1 union all ");
  EXPECT_EQ(TemDados("", "", " union all "), "");
  EXPECT_EQ(TemDados("SERIENS = 'A'", " AND "), "SERIENS = 'A' AND ");
  EXPECT_EQ(TemDados("", " AND "), "");
  EXPECT_EQ(TemDados("(", "x", ")"), "(x)");
}

// The first item gets no separator. With true an item already present is skipped, matched as a
// whole item, so "1" is added even though "12" contains it.
TEST(Add, AppendsToSeparatedList) {
  std::string list;
  Add(list, "12", ",");
  Add(list, "15", ",");
  Add(list, "12", ",");
  EXPECT_EQ(list, "12,15,12");
  std::string unique;
  Add(unique, "12", ",", true);
  Add(unique, "15", ",", true);
  Add(unique, "12", ",", true);
  Add(unique, "1", ",", true);
  EXPECT_EQ(unique, "12,15,1");
}

// Capitalize uppercases the first letter and lowercases the rest, accented letters included.
// CapitalizeCaption does this for every word, also after a hyphen and for short words like "dos".
TEST(Capitalize, FirstLetterAndWords) {
  EXPECT_EQ(Capitalize("jan"), "Jan");
  EXPECT_EQ(Capitalize("mar"), "Mar");
  EXPECT_EQ(Capitalize("MARÇO"), "Março");
  EXPECT_EQ(Capitalize("ágata"), "Ágata");
  EXPECT_EQ(Capitalize(""), "");
  EXPECT_EQ(CapitalizeCaption("janeiro"), "Janeiro");
  EXPECT_EQ(CapitalizeCaption("março"), "Março");
  EXPECT_EQ(CapitalizeCaption("terça-feira"), "Terça-Feira");
  EXPECT_EQ(CapitalizeCaption("são JOSÉ dos campos"), "São José Dos Campos");
  EXPECT_EQ(CapitalizeCaption(FormatDateTime("mmmm", EncodeDate(2024, 3, 1))), "Março");
}

// A trailing separator adds no empty last item, but ";" alone gives one empty item and empty text
// gives none. Separators may span several characters, as with "\r\n".
TEST(StrToStrArray, SplitsAtSeparator) {
  using V = std::vector<std::string>;
  EXPECT_EQ(StrToStrArray("1;3;4", ";"), (V{"1", "3", "4"}));
  EXPECT_EQ(StrToStrArray("1;3;", ";"), (V{"1", "3"}));
  EXPECT_EQ(StrToStrArray("1;;3", ";"), (V{"1", "", "3"}));
  EXPECT_EQ(StrToStrArray("", ";"), V{});
  EXPECT_EQ(StrToStrArray(";", ";"), V{""});
  EXPECT_EQ(StrToStrArray("Tributado=1\r\nIsento=2\r\n", "\r\n"), (V{"Tributado=1", "Isento=2"}));
  EXPECT_EQ(StrToStrArray("one line", "\r\n"), V{"one line"});
}

// Returns the text before the first separator and removes it, together with the separator, from
// the argument. Without a separator the whole rest is returned and the argument is left empty.
TEST(PegarProximoToken, CutsAtFirstSeparator) {
  std::string text = "a=b=c";
  EXPECT_EQ(PegarProximoToken(text, "="), "a");
  EXPECT_EQ(text, "b=c");
  EXPECT_EQ(PegarProximoToken(text, "="), "b");
  EXPECT_EQ(PegarProximoToken(text, "="), "c");
  EXPECT_EQ(text, "");
  std::string none = "abc";
  EXPECT_EQ(PegarProximoToken(none, "="), "abc");
  EXPECT_EQ(none, "");
}

// Widths count characters, and a word longer than the width sits alone on its line unbroken. Width
// 0 wraps nothing, and existing line breaks are kept, with each line wrapped on its own.
TEST(WordWrapString, BreaksBetweenWords) {
  const struct {
    const char *text;
    int width;
    const char *expected;
  } cases[] = {
      {"um dois tres", 7, "um dois\r\ntres"},
      {"um dois tres", 12, "um dois tres"},
      {"um dois tres", 3, "um\r\ndois\r\ntres"}, // a longer word stays whole
      {"mil reais", 3, "mil\r\nreais"},
      {"três mil e quinhentos", 10, "três mil e\r\nquinhentos"}, // characters, not bytes
      {"", 10, ""},
      {"a b", 0, "a b"},
      {"linha um\r\nlinha dois", 6, "linha\r\num\r\nlinha\r\ndois"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(WordWrapString(c.text, c.width), c.expected) << c.text << " @" << c.width;
}

// The text is ASCII with no word over 20 characters, so each byte length between "\r\n" breaks
// must fit the width.
TEST(WordWrapString, NoLineLongerThanWidth) {
  std::string text = "mil duzentos e trinta e quatro reais e cinquenta e seis centavos de um valor por extenso "
                     "que ocupa mais de uma linha do recibo impresso";
  std::string wrapped = WordWrapString(text, 20);
  size_t from = 0;
  while (true) {
    size_t at = wrapped.find("\r\n", from);
    std::string line = wrapped.substr(from, at == std::string::npos ? std::string::npos : at - from);
    EXPECT_LE(line.size(), 20u) << line;
    if (at == std::string::npos)
      break;
    from = at + 2;
  }
}

// A page's height is found by counting a memo's pieces without making them:
// the count must be the lines the memo prints, on every shape of text.
TEST(WrapPieceCount, CountsThePiecesWrapPiecesMakes) {
  // WrapPieceCount must match the number of pieces WrapPieces builds. The cases cover blanks only,
  // bare '\r' or '\n', comma lists, unbroken words longer than the width and accented letters.
  const struct {
    std::string text;
    int width;
  } casos[] = {
      {"", 10},
      {" ", 10},
      {"  ", 1},
      {"\r\n", 10},
      {"a\r\n", 10},
      {"a\r\n\r\n", 10},
      {"\r\n\r\nb", 3},
      {"um dois tres quatro", 5},
      {"um  dois   tres", 4},
      {"palavra ", 7},
      {"1001,1002,1003,1004,1005", 10},
      {"1001;1002;10031004,1005", 6},
      {",,,,,,,,,,,,", 5},
      {"abcdefghijklmnopqrstuvwxyz", 4},
      {"Remuneração de serviços profissionais", 9},
      {"ção çõe áéí óúâ êôã", 3},
      {"x\r\r\n\ny", 1},
      {"a\rb c\nd", 2},
  };
  for (const auto &c : casos)
    EXPECT_EQ(WrapPieceCount(c.text, c.width), static_cast<int>(WrapPieces(c.text, c.width).size()))
        << "\"" << c.text << "\" @" << c.width;
  // Texts of words, blanks, breaks, commas and accented letters.
  const char *bits[] = {"a", "bc", "def", "palavra", "1001,1002,", ";", " ", "  ", "\r\n", "\r", "\n", "ção", "x,y"};
  // A fixed-seed linear congruential generator gives the same 3000 texts on every run, so a
  // failure repeats; the shift drops its weak low bits.
  unsigned seed = 12345;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    // Each random text joins 0 to 29 fragments and is wrapped at a width from 1 to 12.
    for (unsigned n = next() % 30; n > 0; --n)
      text += bits[next() % std::size(bits)];
    const int width = 1 + static_cast<int>(next() % 12);
    ASSERT_EQ(WrapPieceCount(text, width), static_cast<int>(WrapPieces(text, width).size()))
        << "\"" << text << "\" @" << width;
  }
}

// Both parts are trimmed. A blank area code gives the number alone, and a blank number gives ""
// even with an area code.
TEST(FormatarDddFone, AreaCodeInParentheses) {
  EXPECT_EQ(FormatarDddFone("41", "3333-4444", true), "(41) 3333-4444");
  EXPECT_EQ(FormatarDddFone(" 41 ", " 3333-4444 ", true), "(41) 3333-4444");
  EXPECT_EQ(FormatarDddFone("", "3333-4444", true), "3333-4444");
  EXPECT_EQ(FormatarDddFone("41", "  ", true), "");
}

// Negatives print in parentheses, and the sign follows the value rounded to cents. -0.001 rounds
// to 0,00 with no parentheses, while -0.005 rounds to (0,01).
TEST(FormatValorCtb, AccountingNotation) {
  EXPECT_EQ(FormatValorCtb(1234.5), "1.234,50");
  EXPECT_EQ(FormatValorCtb(-1234.5), "(1.234,50)");
  EXPECT_EQ(FormatValorCtb(0), "0,00");
  EXPECT_EQ(FormatValorCtb(-0.001), "0,00");
  EXPECT_EQ(FormatValorCtb(-0.005), "(0,01)");
}

// A quantity keeps its fraction (an item of 2,5 hours is not 2); a whole one
// prints as an integer would, past 2^31 too.
TEST(FormatQuantidade, WholeOrWithItsDecimals) {
  // Up to four decimals are kept with trailing zeros dropped, so 0.1 + 0.2 prints 0,3 despite its
  // binary error. -0.00001 rounds to 0 with no minus, and whole values past 2^31 print as plain
  // integers.
  const struct {
    double quantidade;
    const char *texto;
  } casos[] = {{2, "2"},
               {2.5, "2,5"},
               {0.5, "0,5"},
               {0.0625, "0,0625"},
               {0, "0"},
               {-1.5, "-1,5"},
               {12345, "12345"},
               {5000000035.0, "5000000035"},
               {99999999999.9999, "99999999999,9999"},
               {-99999999999.9999, "-99999999999,9999"},
               {99999999999.9999 + 4, "100000000003,9999"},
               {800000000000.0001, "800000000000,0001"},
               {-0.00001, "0"},
               {0.1 + 0.2, "0,3"},
               {2.5 + 0.5, "3"}};
  for (const auto &c : casos)
    EXPECT_EQ(FormatQuantidade(c.quantidade), c.texto) << c.quantidade;
}

} // namespace
