/*
 * Writes an amount in Portuguese words followed by the currency name given. ValorPorExtenso rounds
 * to cents and splits the whole part from the cents; Inteiro breaks the whole part into
 * three-digit groups by scale, and Grupo writes each group of 1 to 999. The final int parameter is
 * ignored.
 */
#include "app/ValorPorExtenso.h"

#include <cmath>
#include <cstdint>
#include <iterator>

#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace nrw {

namespace {

const char *const kUnidades[20] = {"",         "um",     "dois",      "três",      "quatro",  "cinco",   "seis",
                                   "sete",     "oito",   "nove",      "dez",       "onze",    "doze",    "treze",
                                   "quatorze", "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
// Indexed by the tens digit; entries 0 and 1 are empty because values below 20 come from
// kUnidades.
const char *const kDezenas[10] = {"",          "",         "vinte",   "trinta",  "quarenta",
                                  "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
const char *const kCentenas[10] = {"",           "cento",      "duzentos",   "trezentos",  "quatrocentos",
                                   "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};

// 1 to 999, appended to `out`.
void Grupo(int n, std::string &out) {
  // Only exactly 100 is "cem"; 101 to 199 use "cento". Example 145: "cento e quarenta e cinco".
  if (n == 100) {
    out += "cem";
    return;
  }
  const size_t inicio = out.size();
  out += kCentenas[n / 100];
  const int resto = n % 100;
  if (resto == 0)
    return;
  // " e " follows only when a hundreds word was written; for 45, kCentenas[0] adds nothing, so no
  // leading " e " appears.
  if (out.size() > inicio)
    out += " e ";
  if (resto < 20) {
    out += kUnidades[resto];
    return;
  }
  out += kDezenas[resto / 10];
  if (resto % 10 != 0) {
    out += " e ";
    out += kUnidades[resto % 10];
  }
}

// The words of a whole amount, appended to `out` with no text made on the
// way: a printed invoice writes three amounts in words.
void Inteiro(int64_t inteiro, std::string &out, bool &terminaEmMilhao) {
  static const struct {
    int64_t divisor;
    const char *singular, *plural;
  } kEscalas[] = {{1000000000, "bilhão", "bilhões"}, {1000000, "milhão", "milhões"}, {1000, "mil", "mil"}, {1, "", ""}};
  struct Parte {
    int valor; // the group's 1 to 999
    int escala;
  } partes[std::size(kEscalas)];
  size_t n = 0;
  // Collects the non-zero groups from high to low. Example 2 001 500 gives [(2, milhão), (1, mil),
  // (500, units)].
  for (size_t e = 0; e < std::size(kEscalas); ++e)
    if (const int g = static_cast<int>(inteiro / kEscalas[e].divisor % 1000); g != 0)
      partes[n++] = {g, static_cast<int>(e)};
  for (size_t i = 0; i < n; ++i) {
    const int g = partes[i].valor;
    const auto &escala = kEscalas[partes[i].escala];
    if (i > 0)
      out += i + 1 == n && (g < 100 || g % 100 == 0) ? " e " : " ";
    if (escala.divisor == 1) {
      Grupo(g, out);
    } else if (escala.divisor == 1000) {
      // A thousands group of exactly 1 is "mil", never "um mil".
      if (g != 1) {
        Grupo(g, out);
        out += ' ';
      }
      out += "mil";
    } else {
      Grupo(g, out);
      out += ' ';
      out += g == 1 ? escala.singular : escala.plural;
    }
  }
  // milhão(ões) or bilhão(ões) last: "de" before the currency
  terminaEmMilhao = n > 0 && kEscalas[partes[n - 1].escala].divisor >= 1000000;
}

} // namespace

std::string ValorPorExtenso(double valor, const std::string &singular, const std::string &plural, int) {
  if (!std::isfinite(valor))
    throw EConvertError("Valor inválido para escrever por extenso");
  const double arredondado = RoundValor(valor, 2);
  const double absoluto = std::fabs(arredondado);
  // Below 1e12 the billions group is at most 999, so the table of scales covers every accepted
  // value.
  if (absoluto >= 1e12)
    throw EConvertError("Valor grande demais para escrever por extenso: " + FormatFloat("#,##0.00", arredondado));
  const int64_t total = std::llround(absoluto * 100.0);
  const int64_t inteiro = total / 100;
  const int centavos = static_cast<int>(total % 100);
  // Checked before the sign, so an amount that rounds to zero, such as -0.001, gives "zero" and
  // never "menos zero".
  if (total == 0)
    return "zero " + plural;

  std::string out;
  out.reserve(128);
  if (arredondado < 0)
    out += "menos ";
  if (inteiro > 0) {
    bool terminaEmMilhao = false;
    Inteiro(inteiro, out, terminaEmMilhao);
    // Example 2 000 000 gives "dois milhões de" before the plural name, while 1 000 gives "mil"
    // with no "de".
    if (terminaEmMilhao)
      out += " de";
    out += ' ';
    out += inteiro == 1 ? singular : plural;
    if (centavos > 0)
      out += " e ";
  }
  // Cents stand alone when the whole part is 0: 0.05 gives "cinco centavos"; 1.01 gives the
  // singular name followed by "e um centavo".
  if (centavos == 1) {
    out += "um centavo";
  } else if (centavos > 0) {
    Grupo(centavos, out);
    out += " centavos";
  }
  return out;
}

} // namespace nrw
