// The order of texts: letters first, then accents, then case, then bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/TextOrder.h"

using namespace nrw;

namespace {

// In order; each text once.
const std::vector<std::string> kOrdenados = {
    "",
    " Zé",  // a blank before anything printed
    "ab",   // a text that ends first
    "Ab",   // case breaks the tie, lower first
    "ab c", // blanks, punctuation and symbols, digits, letters
    "ab-c",
    "ab.c",
    "ab&c",
    "ab1",
    "abc",
    "Abc",
    "ábc", // accents: none, acute, grave, circumflex, diaeresis, tilde
    "Ábc",
    "àbc",
    "âbc",
    "äbc",
    "ãbc",
    "abd", // a letter outweighs an accent before it
    "çá",
    "Çà",
    "Fábio Vieira",
    "Ferreira & Souza",
    "oficina",
    "Ótica Central",
    "Zeta",
    "zz\xff", // a byte of no UTF-8 sequence is its Latin-1 letter (ÿ)
    "zzz",
    "\xce\xa9mega", // beyond Latin-1, after the letters
};

TEST(TextOrder, LettersThenAccentsThenCaseThenBytes) {
  for (size_t i = 0; i < kOrdenados.size(); ++i)
    for (size_t j = 0; j < kOrdenados.size(); ++j) {
      const int esperado = (i > j) - (i < j);
      EXPECT_EQ(CompareTexts(kOrdenados[i], kOrdenados[j]), esperado) << kOrdenados[i] << " / " << kOrdenados[j];
    }
  std::vector<std::string> v(kOrdenados.rbegin(), kOrdenados.rend());
  std::sort(v.begin(), v.end(), TextLess);
  EXPECT_EQ(v, kOrdenados);
}

// Texts the collation weighs alike on every level still differ by their bytes.
TEST(TextOrder, OnlyEqualBytesCompareEqual) {
  const std::pair<std::string, std::string> pares[] = {
      {"a\xc2\xad"
       "b",
       "ab"}, // the soft hyphen weighs nothing
      {"a\x01"
       "b",
       "ab"}, // nor do controls
      {"ab", "ab"},
  };
  for (const auto &[a, b] : pares) {
    EXPECT_EQ(CompareTexts(a, b), -CompareTexts(b, a));
    EXPECT_EQ(CompareTexts(a, b) == 0, a == b);
  }
}

} // namespace
