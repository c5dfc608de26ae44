#include "app/ValorPorExtenso.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace nrw {

namespace {

const char *const kUnidades[20] = {"",         "um",     "dois",      "três",      "quatro",  "cinco",   "seis",
                                   "sete",     "oito",   "nove",      "dez",       "onze",    "doze",    "treze",
                                   "quatorze", "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
const char *const kDezenas[10] = {"",          "",         "vinte",   "trinta",  "quarenta",
                                  "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
const char *const kCentenas[10] = {"",           "cento",      "duzentos",   "trezentos",  "quatrocentos",
                                   "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};

// 1 to 999.
std::string Grupo(int n) {
  if (n == 100)
    return "cem";
  std::string out = kCentenas[n / 100];
  const int resto = n % 100;
  if (resto == 0)
    return out;
  if (!out.empty())
    out += " e ";
  if (resto < 20)
    return out + kUnidades[resto];
  out += kDezenas[resto / 10];
  if (resto % 10 != 0)
    out += std::string(" e ") + kUnidades[resto % 10];
  return out;
}

struct Parte {
  int valor; // the group's 1 to 999
  std::string texto;
  bool pedeDe; // milhão(ões) or bilhão(ões): "de" before the currency when last
};

std::string Inteiro(int64_t inteiro, bool &terminaEmMilhao) {
  static const struct {
    int64_t divisor;
    const char *singular, *plural;
  } kEscalas[] = {{1000000000, "bilhão", "bilhões"}, {1000000, "milhão", "milhões"}, {1000, "mil", "mil"}, {1, "", ""}};
  std::vector<Parte> partes;
  for (const auto &e : kEscalas) {
    const int g = static_cast<int>(inteiro / e.divisor % 1000);
    if (g == 0)
      continue;
    std::string texto;
    if (e.divisor == 1)
      texto = Grupo(g);
    else if (e.divisor == 1000)
      texto = g == 1 ? "mil" : Grupo(g) + " mil";
    else
      texto = Grupo(g) + " " + (g == 1 ? e.singular : e.plural);
    partes.push_back({g, texto, e.divisor >= 1000000});
  }
  std::string out;
  for (size_t i = 0; i < partes.size(); ++i) {
    if (i > 0) {
      const bool ultima = i + 1 == partes.size();
      out += ultima && (partes[i].valor < 100 || partes[i].valor % 100 == 0) ? " e " : " ";
    }
    out += partes[i].texto;
  }
  terminaEmMilhao = !partes.empty() && partes.back().pedeDe;
  return out;
}

} // namespace

std::string ValorPorExtenso(double valor, const std::string &singular, const std::string &plural, int) {
  if (!std::isfinite(valor))
    throw EConvertError("Valor inválido para escrever por extenso");
  const double arredondado = RoundValor(valor, 2);
  const double absoluto = std::fabs(arredondado);
  if (absoluto >= 1e12)
    throw EConvertError("Valor grande demais para escrever por extenso: " + FormatFloat("#,##0.00", arredondado));
  const int64_t total = std::llround(absoluto * 100.0);
  const int64_t inteiro = total / 100;
  const int centavos = static_cast<int>(total % 100);
  if (total == 0)
    return "zero " + plural;

  std::string out = arredondado < 0 ? "menos " : "";
  if (inteiro > 0) {
    bool terminaEmMilhao = false;
    out += Inteiro(inteiro, terminaEmMilhao);
    if (terminaEmMilhao)
      out += " de";
    out += " " + (inteiro == 1 ? singular : plural);
    if (centavos > 0)
      out += " e ";
  }
  if (centavos > 0)
    out += centavos == 1 ? "um centavo" : Grupo(centavos) + " centavos";
  return out;
}

} // namespace nrw
