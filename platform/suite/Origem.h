#pragma once
// Stand-in for the product package's slip origins: an object a tax-slip
// report fills from its parameters (Gerar) and hands to a sibling slip report
// by reference. Each kind of slip derives its own origin (OrigemGPS.h); the
// reports derive theirs from those and override Gerar.
//
// Left out: the persistent-object operations (Assign, AssignTo,
// DefineProperties) of the package's origins; nothing here copies or stores
// an origin.
#include "rtl/Object.h"

namespace nrw {

class TnpqPowerParam;

class TnOrigem : public TObject {
public:
  TnOrigem();
  ~TnOrigem() override;

  // Gathers the slips from Params; True when there is at least one. The base
  // gathers nothing.
  virtual bool Gerar();

  // The parameter set Gerar reads (the report's; not owned). Set before Gerar.
  TnpqPowerParam *Params = nullptr;
};

} // namespace nrw
