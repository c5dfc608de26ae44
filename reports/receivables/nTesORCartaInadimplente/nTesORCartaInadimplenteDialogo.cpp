// The parameter dialog: the interest options, as in the receivables report.
#include "nTesORCartaInadimplente.h"

#include "engine/Params.h"
#include "suite/DialogoJuros.h"

namespace nrw {

void TnTesORCartaInadimplente::DoParamChange(TObject *, TnpqParamItem *_AParam) {
  if (_AParam)
    AjustarDialogoJuros(Report, _AParam->Name());
}

} // namespace nrw
