#include "suite/Rateio.h"

#include "rtl/SysUtils.h"

namespace nrw {

std::vector<double> Repartir(double valor, const std::vector<double> &pesos) {
  std::vector<double> partes(pesos.size());
  if (pesos.empty())
    return partes;
  double soma = 0;
  for (double p : pesos)
    soma += p;
  const double iguais = 1.0 / static_cast<double>(pesos.size());
  double repartido = 0;
  for (size_t i = 0; i + 1 < pesos.size(); ++i) {
    partes[i] = RoundValor(soma != 0 ? valor * pesos[i] / soma : valor * iguais);
    repartido += partes[i];
  }
  partes.back() = RoundValor(valor - repartido);
  return partes;
}

} // namespace nrw
