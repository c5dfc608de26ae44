// The parameter dialog: the service types only apply to the model that lists
// the services.
#include "nTesORServicoNotaItemColunas.h"

#include "engine/Dialog.h"
#include "engine/Params.h"
#include "engine/Report.h"
#include "rtl/StrUtils.h"

namespace nrw {

void TnTesORServicoNotaItemColunas::DoParamChange(TObject *, TnpqParamItem *_AParam) {
  if (!_AParam || !SameText(_AParam->Name(), "pModelo"))
    return;
  TnFraControle *tipos = Report->EdFindFieldControl("pTipoServico");
  TnFraControle *modelo = Report->EdFindFieldControl(_AParam->Name());
  if (tipos && modelo)
    tipos->SetEnabled(modelo->GetAsInteger() == 1);
}

} // namespace nrw
