#pragma once
// Our-number check list: the definition's own query gives the receivables
// with an our-number, office by office; the report walks them, printing one
// line each, and starts every office on a new page numbered from 1.
#include <string>

#include "engine/BaseDll.h"

namespace nrw {

class TnTesORConferNossoNumero : public TnrwBaseDll {
public:
  explicit TnTesORConferNossoNumero(TnrwReport *_ARep);
  ~TnTesORConferNossoNumero() override;

  static std::string Versao() { return "[versao: 1.0.0.0]"; }

  void ImprimirInterno() override;
};

} // namespace nrw
