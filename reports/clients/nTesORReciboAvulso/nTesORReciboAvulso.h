#pragma once
// Free-form receipt: filled in from the dialog alone (from whom, the amount,
// what for, an address, the signature and two municipalities); the report
// formats the amount and the municipalities and prints the receipt once per
// copy. It reads no table; the municipalities come from their lookups.
//
//   nTesORReciboAvulso.cpp  the run and the dialog's maximum lengths
#include <string>

#include "engine/BaseDll.h"

namespace nrw {

class TnTesORReciboAvulso : public TnrwBaseDll {
public:
  explicit TnTesORReciboAvulso(TnrwReport *_ARep);
  ~TnTesORReciboAvulso() override;

  static std::string Versao() { return "[versao: 1.0.0.0]"; }

  void ImprimirInterno() override;
  void DepoisConfigurar(TWinControl *_AParent) override;

private:
  std::string Valor() const;
  std::string CidadeEstado(const char *parametro) const;
};

} // namespace nrw
