#include "suite/Rateio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "rtl/SysUtils.h"

namespace nrw {

namespace {

// Products of cents and weights outgrow 64 bits.
using Inteiro = __int128;

// Weights as integers of one scale (ten-thousandths, less for huge weights),
// so that the remainders compare exactly and equal weights tie.
std::vector<int64_t> PesosInteiros(const std::vector<double> &pesos) {
  double maior = 0;
  for (double p : pesos)
    maior = std::max(maior, std::fabs(p));
  constexpr double kLimite = 1e17;
  const double escala = maior * 1e4 > kLimite ? kLimite / maior : 1e4;
  std::vector<int64_t> inteiros;
  inteiros.reserve(pesos.size());
  for (double p : pesos)
    inteiros.push_back(std::llround(RoundValor(p, 4) * escala));
  return inteiros;
}

} // namespace

std::vector<double> Repartir(double valor, const std::vector<double> &pesos) {
  const size_t n = pesos.size();
  std::vector<double> partes(n);
  if (n == 0)
    return partes;

  int64_t centavos = std::llround(RoundValor(valor) * 100);
  const int sinal = centavos < 0 ? -1 : 1;
  centavos *= sinal;

  std::vector<int64_t> w = PesosInteiros(pesos);
  Inteiro soma = 0;
  for (int64_t p : w)
    soma += p;
  if (soma == 0) {
    std::fill(w.begin(), w.end(), 1);
    soma = static_cast<Inteiro>(n);
  } else if (soma < 0) {
    for (int64_t &p : w)
      p = -p;
    soma = -soma;
  }

  // Each part cut down to the cent, and what the cut left of it (in units of
  // 1/soma of a cent).
  std::vector<Inteiro> cortado(n), resto(n);
  Inteiro dado = 0;
  for (size_t i = 0; i < n; ++i) {
    const Inteiro exato = static_cast<Inteiro>(centavos) * w[i];
    Inteiro q = exato / soma;
    if (exato % soma != 0 && exato < 0)
      --q;
    cortado[i] = q;
    resto[i] = exato - q * soma;
    dado += q;
  }
  // The cuts add up to less than a cent per part.
  std::vector<size_t> ordem(n);
  std::iota(ordem.begin(), ordem.end(), size_t{0});
  std::stable_sort(ordem.begin(), ordem.end(), [&](size_t a, size_t b) { return resto[a] > resto[b]; });
  const Inteiro faltam = static_cast<Inteiro>(centavos) - dado;
  for (size_t k = 0; k < n && static_cast<Inteiro>(k) < faltam; ++k)
    ++cortado[ordem[k]];

  for (size_t i = 0; i < n; ++i)
    if (cortado[i] != 0)
      partes[i] = sinal * static_cast<double>(cortado[i]) / 100;
  return partes;
}

} // namespace nrw
