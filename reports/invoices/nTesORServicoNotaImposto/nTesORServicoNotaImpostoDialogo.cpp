// The parameter dialog: the page mode means something only with a client
// break, and every change of break puts it back to "clients follow each other".
#include "engine/Dialog.h"
#include "engine/Params.h"
#include "engine/Report.h"
#include "nTesORServicoNotaImposto.h"
#include "rtl/Rtl.h"

namespace nrw {

void TnTesORServicoNotaImposto::DoParamChange(TObject *, TnpqParamItem *_AParam) {
  if (!_AParam || !SameText(_AParam->Name(), "pQuebra"))
    return;
  const TnFraControle *quebra = Report->EdFindFieldControl("pQuebra");
  const int valor = quebra ? quebra->GetAsInteger() : 0;
  const bool porCliente = valor == 2 || valor == 3;
  if (TnFraControle *pagina = Report->EdFindFieldControl("pQuebraPagina"))
    pagina->SetAsString("2");
  Report->EdEnabledField("pQuebraPagina", porCliente);
  Report->EdRequiredField("pQuebraPagina", porCliente);
}

} // namespace nrw
