// Inclusion lists: the one place where dialog text becomes SQL, so only
// integer literals may come out, whatever the text.
#include <gtest/gtest.h>

#include "data/Inclusion.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"

using namespace nrw;

namespace {

// Each pair shows one parsing rule. Blanks around items are trimmed and empty items between
// separators are skipped. Both ';' and ',' separate items, and a range is written with '-' or
// '..'. A leading minus belongs to its number, so "-2-5" reads as -2 to 5 and "-5--2" as -5 to -2.
// A range with equal ends, such as "7-7", becomes a single equality. In "-2;-1;1", -2 and -1 touch
// and join into one range, while 1 stays apart because 0 is absent.
TEST(FilterInterval, ConditionsFromValidTexts) {
  const struct {
    const char *text;
    const char *expected;
  } cases[] = {
      {"1", "(C = 1)"},
      {"1;3;10-20", "(C = 1 or C = 3 or (C >= 10 and C <= 20))"},
      {" 1 ; 3 ", "(C = 1 or C = 3)"},
      {"1;3;", "(C = 1 or C = 3)"},
      {";;5", "(C = 5)"},
      {"12,15", "(C = 12 or C = 15)"},
      {"0", "(C = 0)"},
      {"-2;-1;1", "((C >= -2 and C <= -1) or C = 1)"},
      {"-2-5", "((C >= -2 and C <= 5))"},
      {"-5--2", "((C >= -5 and C <= -2))"},
      {"-2..-1", "((C >= -2 and C <= -1))"},
      {"10..20", "((C >= 10 and C <= 20))"},
      {"10 - 20", "((C >= 10 and C <= 20))"},
      {"7-7", "(C = 7)"},
      {"\t4\r\n", "(C = 4)"},
  };
  // With the flag false the condition has no leading " and ", only the parenthesised disjunction.
  for (const auto &c : cases)
    EXPECT_EQ(FilterInterval("C", c.text, tiCodigo, 0, false, 2), c.expected) << c.text;
}

// Codes that touch or overlap become one range, in ascending order, so a
// list written code by code costs the database what its ranges cost.
TEST(FilterInterval, NeighboursAreMerged) {
  // Terms are sorted before merging. For "5;1;3;2" the sorted codes are 1,2,3,5: 1 to 3 touch and
  // form one range, and 5 is two past 3, so it stays a lone equality. "1-3;5-6" stays split
  // because 4 is missing. The pair ending at 9223372036854775807 checks that touching is decided
  // at the largest int64 value too.
  const struct {
    const char *text;
    const char *expected;
  } cases[] = {
      {"1;2;3", "((C >= 1 and C <= 3))"},
      {"5;1;3;2", "((C >= 1 and C <= 3) or C = 5)"},
      {"1-5;3-9;20", "((C >= 1 and C <= 9) or C = 20)"},
      {"10-20;1-30", "((C >= 1 and C <= 30))"},
      {"4;4;4", "(C = 4)"},
      {"1-3;4-6", "((C >= 1 and C <= 6))"},
      {"1-3;5-6", "((C >= 1 and C <= 3) or (C >= 5 and C <= 6))"},
      {"9223372036854775806;9223372036854775807;1",
       "(C = 1 or (C >= 9223372036854775806 and C <= 9223372036854775807))"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(FilterInterval("C", c.text, tiCodigo, 0, false, 2), c.expected) << c.text;

  // The codes 1000 through 22000 are written one by one, 21001 items that each touch the next, so
  // the whole list collapses into one range.
  std::string oneByOne;
  for (int code = 1000; code <= 22000; ++code)
    oneByOne += std::to_string(code) + ";";
  EXPECT_EQ(FilterInterval("C", oneByOne, tiCodigo, 0, false, 2), "((C >= 1000 and C <= 22000))");
}

// odd(n) writes 1;3;5;..., with a gap of one between codes, so no two items merge and each one is
// its own term.
TEST(FilterInterval, TooManySeparateTermsAreRefused) {
  auto odd = [](int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
      text += std::to_string(2 * i + 1) + ";";
    return text;
  };
  // Exactly kMaxInclusionTerms separate terms are accepted. One more must throw an EConvertError
  // whose message contains "longa demais".
  EXPECT_EQ(InclusionTerms(odd(kMaxInclusionTerms)).size(), static_cast<size_t>(kMaxInclusionTerms));
  // After the over-long list, the test appends "2-2k", where k is the bound. It covers every gap
  // between the odd codes, so all items merge into 1..2k: the bound counts merged terms, not
  // written items.
  try {
    FilterInterval("C", odd(kMaxInclusionTerms + 1), tiCodigo, 0, true, 3);
    ADD_FAILURE() << "a list over the bound was accepted";
  } catch (const EConvertError &e) {
    EXPECT_NE(std::string(e.what()).find("longa demais"), std::string::npos) << e.what();
  }
  // The items as written may be many more, as long as they merge.
  EXPECT_EQ(InclusionTerms(odd(kMaxInclusionTerms) + "2-" + std::to_string(2 * kMaxInclusionTerms)).size(), 1u);
}

// A 300-character item is quoted as its first 80 characters followed by "...". The whole message
// stays under 140 characters.
TEST(FilterInterval, MessagesQuoteAtMost80Characters) {
  const std::string item = std::string(300, 'x');
  try {
    FilterInterval("C", "1;" + item, tiCodigo, 0, true, 3);
    ADD_FAILURE();
  } catch (const EConvertError &e) {
    EXPECT_NE(std::string(e.what()).find("\"" + std::string(80, 'x') + "...\""), std::string::npos) << e.what();
    EXPECT_LT(std::string(e.what()).size(), 140u);
  }
}

// With the flag true the condition starts with " and ", and the column text is copied exactly as
// passed.
TEST(FilterInterval, FlagAndColumnText) {
  EXPECT_EQ(FilterInterval("cr.CodigoEscrit", "1;3", tiCodigo, 0, true, 0),
            " and (cr.CodigoEscrit = 1 or cr.CodigoEscrit = 3)");
  // Mode, kinds and the extra number do not change the condition.
  EXPECT_EQ(FilterInterval("RE.NUMERORECIBO", "12,15", tiCodigo, 0, true, 0, -1),
            FilterInterval("RE.NUMERORECIBO", "12,15", {tiCodigo, tiDescricao}, 0, true, 3));
  // Both call forms: with and without the reserved argument before the flag.
  EXPECT_EQ(FilterInterval("C", "1", tiCodigo, true, 3), " and (C = 1)");
  // Passing an extra -1 after the other arguments gives the same condition as the call below
  // without it.
  EXPECT_EQ(FilterInterval("C", "1", tiCodigo, false, 2, -1), "(C = 1)");
  EXPECT_EQ(FilterInterval("C", "1", tiCodigo, 0, false, 2), "(C = 1)");
}

// Reports rewrite the condition: the first "and" becomes "where", the column
// gets a prefix, the leading "and" is cut. That works only when the column
// text is repeated as given and nothing else says "and" before it.
TEST(FilterInterval, SurvivesTheReportsRewrites) {
  // StringReplace with no flags replaces only the first "and", the leading one. The "and" inside
  // the range survives, so the result becomes a where clause.
  std::string c = FilterInterval("CodigoCliente", "3;5-9", tiCodigo, 0, true, 3);
  EXPECT_EQ(StringReplace(c, "and", "where", 0),
            " where (CodigoCliente = 3 or (CodigoCliente >= 5 and CodigoCliente <= 9))");
  // A case-insensitive replace-all finds every copy of the column, because each copy is the column
  // text as given.
  EXPECT_EQ(StringReplace(c, "CODIGOCLIENTE", "cl.CODIGOCLIENTE", rfReplaceAll | rfIgnoreCase),
            " and (cl.CODIGOCLIENTE = 3 or (cl.CODIGOCLIENTE >= 5 and cl.CODIGOCLIENTE <= 9))");
  std::string e = FilterInterval("CodigoEscrit", "1", tiCodigo, 0, true, 2);
  EXPECT_EQ(StringReplace(e, "CodigoEscrit", "sn.CodigoEscrit", rfReplaceAll), " and (sn.CodigoEscrit = 1)");
  // Trim drops the leading blank, so the condition begins with "and ", which callers cut.
  EXPECT_EQ(Trim(e).substr(0, 4), "and ");
}

// Blank or separator-only text yields an empty string with either flag, never a dangling " and ".
TEST(FilterInterval, BlankTextGivesNothing) {
  for (const char *text : {"", " ", "  \t ", ";", " ; , "}) {
    EXPECT_EQ(FilterInterval("C", text, tiCodigo, 0, true, 3), "") << "[" << text << "]";
    EXPECT_EQ(FilterInterval("C", text, tiCodigo, 0, false, 2), "") << "[" << text << "]";
  }
}

// Each case must throw an EConvertError that quotes the offending item whole. For "1; drop table
// x" only the second item is quoted, since "1" parsed fine. The cases include a range with no
// upper end ("1-"), a reversed range ("20-10"), three parts ("1-2-3"), a blank after the minus ("-
// 1"), an explicit plus, hex, decimals, exponents, an overflow and a non-ASCII digit.
TEST(FilterInterval, HostileTextsAreRefusedNamingTheItem) {
  const struct {
    const char *text;
    const char *item;
  } cases[] = {
      {"1; drop table x", "drop table x"},
      {"1 or 1=1", "1 or 1=1"},
      {"'", "'"},
      {"1--", "1--"},
      {"1-", "1-"},
      {"1)", "1)"},
      {"1/*", "1/*"},
      {"0x10", "0x10"},
      {"1.5", "1.5"},
      {"1e3", "1e3"},
      {"+1", "+1"},
      {"- 1", "- 1"},
      {"1 2", "1 2"},
      {"abc", "abc"},
      {"20-10", "20-10"},
      {"1-2-3", "1-2-3"},
      {"1..", "1.."},
      {"99999999999999999999", "99999999999999999999"},
      {"３", "３"}, // full-width digit
  };
  for (const auto &c : cases) {
    try {
      std::string out = FilterInterval("C", c.text, tiCodigo, 0, true, 3);
      ADD_FAILURE() << c.text << " gave " << out;
    } catch (const EConvertError &e) {
      EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.item + "\""), std::string::npos)
          << c.text << ": " << e.what();
    }
    // The membership test refuses the same texts when no kind is passed.
    EXPECT_THROW(CheckInInclusion(1, c.text), Exception) << c.text;
  }
}

// The int64 bounds are accepted and printed exactly. One past the maximum throws instead of
// wrapping or turning into a float.
TEST(FilterInterval, HugeIntegersStayIntegers) {
  EXPECT_EQ(FilterInterval("C", "9223372036854775807", tiCodigo, 0, false, 0), "(C = 9223372036854775807)");
  EXPECT_EQ(FilterInterval("C", "-9223372036854775808", tiCodigo, 0, false, 0), "(C = -9223372036854775808)");
  EXPECT_THROW(FilterInterval("C", "9223372036854775808", tiCodigo, 0, false, 0), EConvertError);
}

// Range ends are inclusive, so 10 and 20 are in "10-20". Empty or blank text matches no value, and
// a trailing separator adds no item.
TEST(CheckInInclusion, CodesAndRanges) {
  const struct {
    int64_t value;
    const char *text;
    bool expected;
  } cases[] = {
      {1, "1;2", true},    {2, "1;2", true},     {3, "1;2", false},   {15, "10-20", true},   {10, "10-20", true},
      {20, "10-20", true}, {21, "10-20", false}, {-1, "-2;-1", true}, {-3, "-2..-1", false}, {0, "-2-5", true},
      {1, "", false},      {1, "  ", false},     {4, "1;3;", false},  {3, "1;3;", true},
  };
  for (const auto &c : cases)
    EXPECT_EQ(CheckInInclusion(c.value, c.text, tiCodigo), c.expected) << c.value << " in " << c.text;
}

// A column name that is only blank is refused.
TEST(FilterInterval, ColumnIsRequired) { EXPECT_THROW(FilterInterval(" ", "1", tiCodigo, 0, true, 0), EConvertError); }

} // namespace
