#include "data/TextOrder.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace nrw {

namespace {

// One collation element: its letter (primary), accent (secondary) and case
// (tertiary) weights.
struct Peso {
  uint32_t letra;
  uint8_t acento, caixa;
};

// What a character weighs: none (ignored), one element, or a few (æ is a, e).
struct Pesos {
  uint8_t n = 0;
  Peso e[3] = {};
};

enum : uint8_t { aNenhum, aAgudo, aGrave, aCircunflexo, aAnel, aTrema, aTil, aCedilha, aTraco, aLigadura };
enum : uint8_t { cMinuscula, cMaiuscula, cVariante, cVarianteMaiuscula };

// The characters of their own letter weight, in the collation's order: blanks,
// punctuation and symbols, digits, letters (each letter by its lower case).
// The fraction slash serves only the fractions' expansions.
constexpr std::u32string_view kOrdem = U"\t\n\v\f\r _-,;:!¡?¿.·'\"«»()[]{}§¶@*/\\&#%`´^¯¨¸°©®+±÷×<=>¬|¦~\u2044¤¢$£¥"
                                       U"0123456789abcdefghijklmnopqrstuvwxyzþµ";

// Upper-case Latin-1 letters by their letter and accent; the lower case is
// 0x20 above.
struct Acentuada {
  char32_t c, letra;
  uint8_t acento;
};
constexpr Acentuada kAcentuadas[] = {
    {U'À', U'a', aGrave},  {U'Á', U'a', aAgudo},       {U'Â', U'a', aCircunflexo}, {U'Ã', U'a', aTil},
    {U'Ä', U'a', aTrema},  {U'Å', U'a', aAnel},        {U'Ç', U'c', aCedilha},     {U'È', U'e', aGrave},
    {U'É', U'e', aAgudo},  {U'Ê', U'e', aCircunflexo}, {U'Ë', U'e', aTrema},       {U'Ì', U'i', aGrave},
    {U'Í', U'i', aAgudo},  {U'Î', U'i', aCircunflexo}, {U'Ï', U'i', aTrema},       {U'Ð', U'd', aTraco},
    {U'Ñ', U'n', aTil},    {U'Ò', U'o', aGrave},       {U'Ó', U'o', aAgudo},       {U'Ô', U'o', aCircunflexo},
    {U'Õ', U'o', aTil},    {U'Ö', U'o', aTrema},       {U'Ø', U'o', aTraco},       {U'Ù', U'u', aGrave},
    {U'Ú', U'u', aAgudo},  {U'Û', U'u', aCircunflexo}, {U'Ü', U'u', aTrema},       {U'Ý', U'y', aAgudo},
    {U'Þ', U'þ', aNenhum},
};

// Characters weighed as others: ÿ as a letter with its accent, a variant
// (ª as a), a ligature (æ as a, e) or a fraction (½ as 1, fraction slash, 2).
struct Variante {
  char32_t c;
  std::u32string_view letras;
  uint8_t acento, caixa;
};
constexpr Variante kVariantes[] = {
    {U'ÿ', U"y", aTrema, cMinuscula},
    {U'\u00A0', U" ", aNenhum, cVariante},
    {U'ª', U"a", aNenhum, cVariante},
    {U'º', U"o", aNenhum, cVariante},
    {U'¹', U"1", aNenhum, cVariante},
    {U'²', U"2", aNenhum, cVariante},
    {U'³', U"3", aNenhum, cVariante},
    {U'æ', U"ae", aLigadura, cVariante},
    {U'Æ', U"ae", aLigadura, cVarianteMaiuscula},
    {U'ß', U"ss", aLigadura, cVariante},
    {U'½', U"1\u20442", aNenhum, cVariante},
    {U'¼', U"1\u20444", aNenhum, cVariante},
    {U'¾', U"3\u20444", aNenhum, cVariante},
};

constexpr uint32_t LetraDe(char32_t c) { return static_cast<uint32_t>(kOrdem.find(c)) + 1; }

// The elements of `letras`, the accent on the first.
constexpr Pesos Pesar(std::u32string_view letras, uint8_t acento, uint8_t caixa) {
  Pesos p;
  for (char32_t c : letras) {
    p.e[p.n] = {LetraDe(c), p.n == 0 ? acento : static_cast<uint8_t>(aNenhum), caixa};
    ++p.n;
  }
  return p;
}

// Latin-1 by code point. The controls (but the blanks) and the soft hyphen
// weigh nothing.
constexpr std::array<Pesos, 256> MontarTabela() {
  std::array<Pesos, 256> t{};
  for (size_t i = 0; i < kOrdem.size(); ++i)
    if (kOrdem[i] < 256)
      t[kOrdem[i]] = Pesar(kOrdem.substr(i, 1), aNenhum, cMinuscula);
  for (size_t c = 'A'; c <= 'Z'; ++c) {
    t[c] = t[c + 0x20];
    t[c].e[0].caixa = cMaiuscula;
  }
  for (const Acentuada &a : kAcentuadas) {
    t[a.c] = Pesar(std::u32string_view(&a.letra, 1), a.acento, cMaiuscula);
    t[a.c + 0x20] = Pesar(std::u32string_view(&a.letra, 1), a.acento, cMinuscula);
  }
  for (const Variante &v : kVariantes)
    t[v.c] = Pesar(v.letras, v.acento, v.caixa);
  return t;
}

constexpr std::array<Pesos, 256> kTabela = MontarTabela();
constexpr uint32_t kOutras = static_cast<uint32_t>(kOrdem.size()) + 1;

// The character at `i` (moved past it); a byte that starts no valid sequence
// is its Latin-1 character.
char32_t Ler(std::string_view s, size_t &i) {
  const auto c = static_cast<unsigned char>(s[i++]);
  if (c < 0xC2 || c > 0xF4)
    return c;
  const size_t n = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
  if (i + n > s.size())
    return c;
  char32_t cp = c & (0x3F >> n);
  for (size_t k = 0; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80)
      return c;
    cp = (cp << 6) | (b & 0x3F);
  }
  i += n;
  return cp;
}

// The collation elements of a text from a byte position, one by one.
class Elementos {
public:
  Elementos(std::string_view s, size_t i) : s_(s), i_(i) {}
  bool Proximo(Peso &p) {
    while (k_ == atual_->n) {
      if (i_ >= s_.size())
        return false;
      const char32_t c = Ler(s_, i_);
      if (c < 256)
        atual_ = &kTabela[c];
      else {
        outra_ = {1, {{kOutras + c, aNenhum, cMinuscula}}};
        atual_ = &outra_;
      }
      k_ = 0;
    }
    p = atual_->e[k_++];
    return true;
  }

private:
  std::string_view s_;
  size_t i_;
  const Pesos *atual_ = &kTabela[0];
  Pesos outra_;
  uint8_t k_ = 0;
};

int Sinal(uint32_t x, uint32_t y) { return (x > y) - (x < y); }

// One level over the texts from `i`: 0 letters (a text that ends first comes
// first), 1 accents, 2 case.
int CompararNivel(std::string_view a, std::string_view b, size_t i, int nivel) {
  Elementos x(a, i), y(b, i);
  Peso p, q;
  for (;;) {
    const bool temA = x.Proximo(p), temB = y.Proximo(q);
    if (!temA || !temB)
      return temA - temB;
    const int c = nivel == 0   ? Sinal(p.letra, q.letra)
                  : nivel == 1 ? Sinal(p.acento, q.acento)
                               : Sinal(p.caixa, q.caixa);
    if (c != 0)
      return c;
  }
}

bool Continuacao(std::string_view s, size_t i) {
  return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
}

// Where the bytes of the two texts part, eight at a time.
size_t Diferenca(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  size_t i = 0;
  for (uint64_t x, y; i + 8 <= n; i += 8) {
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y)
      break;
  }
  while (i < n && a[i] == b[i])
    ++i;
  return i;
}

} // namespace

int CompareTexts(std::string_view a, std::string_view b) {
  // The bytes both begin with weigh alike on every level: only what follows
  // them, from the start of the character where they part, is compared.
  size_t i = Diferenca(a, b);
  if (i == a.size() && i == b.size())
    return 0;
  if (i < a.size() && i < b.size()) {
    // Mostly two ASCII characters of different letters decide at once.
    const Pesos &x = kTabela[static_cast<unsigned char>(a[i]) & 0x7F];
    const Pesos &y = kTabela[static_cast<unsigned char>(b[i]) & 0x7F];
    if (((a[i] | b[i]) & 0x80) == 0 && x.n == 1 && y.n == 1 && x.e[0].letra != y.e[0].letra)
      return x.e[0].letra < y.e[0].letra ? -1 : 1;
  }
  while (i > 0 && (Continuacao(a, i) || Continuacao(b, i)))
    --i;
  for (int nivel = 0; nivel < 3; ++nivel)
    if (const int c = CompararNivel(a, b, i, nivel))
      return c;
  const int c = a.substr(i).compare(b.substr(i));
  return (c > 0) - (c < 0);
}

} // namespace nrw
