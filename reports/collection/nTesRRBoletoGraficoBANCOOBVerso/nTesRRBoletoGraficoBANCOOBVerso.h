#pragma once
// The back side of a graphic bank slip: the issuing office (R1-R6) and the
// payer (R7-R12), which the slip report fills before it runs this one inside
// its own output. It reads no parameters, ends no page and numbers none.
#include <string>

#include "engine/BaseDll.h"

namespace nrw {

class TnTesRRBoletoGraficoBANCOOBVerso : public TnrwBaseDll {
public:
  explicit TnTesRRBoletoGraficoBANCOOBVerso(TnrwReport *_ARep);
  ~TnTesRRBoletoGraficoBANCOOBVerso() override;

  static std::string Versao() { return "[versao: 1.0.0.0]"; }

  void ImprimirInterno() override;
};

} // namespace nrw
