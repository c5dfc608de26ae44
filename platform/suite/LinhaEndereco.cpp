#include "suite/LinhaEndereco.h"

#include <algorithm>

#include "rtl/StrUtils.h"

namespace nrw {

void CaberNaLargura(int largura, int fixo, std::initializer_list<std::string *> partes) {
  auto excesso = [&] {
    int total = fixo;
    for (const std::string *p : partes)
      total += Length(*p);
    return total - largura;
  };
  for (int piso : {kMinimoEncurtado, 0})
    for (std::string *p : partes) {
      const int sobra = excesso();
      if (sobra <= 0)
        return;
      const int n = Length(*p);
      if (n > piso)
        *p = TrimRight(Copy(*p, 1, std::max(piso, n - sobra)));
    }
}

std::string LinhaRua(const TnEnderecoRua &e, const std::string &depoisDaRua) {
  return e.tipo + " " + e.rua + depoisDaRua + e.numero + " " + e.complemento;
}

void EncurtarRua(TnEnderecoRua &e, const std::string &depoisDaRua, int largura) {
  const int fixo = Length(e.tipo) + 1 + Length(depoisDaRua) + Length(e.numero) + 1;
  CaberNaLargura(largura, fixo, {&e.rua, &e.complemento});
}

} // namespace nrw
