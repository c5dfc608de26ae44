#pragma once
// DARF federal tax payment slips from rows that the process starting the
// report fills and hands over by reference (pReferClientDataSet): one print
// of section 8 per copy of each slip. The report queries nothing and owns no
// data set; the rows stay the caller's, where the run leaves them.
#include <string>

#include "engine/BaseDll.h"

namespace nrw {

class TnTesORImpressaoDARF : public TnrwBaseDll {
public:
  explicit TnTesORImpressaoDARF(TnrwReport *_ARep);
  ~TnTesORImpressaoDARF() override;

  static std::string Versao() { return "[versao: 1.0.0.0]"; }

  void ImprimirInterno() override;

  // "" for exactly 0, else the amount with AMascara.
  std::string FormatarValorNumerico(double _AValor) const;

  // The amount mask, set when a run finds rows.
  std::string AMascara;
};

} // namespace nrw
