// The parameter dialog: the base date matters only while services are listed.
#include "nTesORContrato.h"

#include "engine/Params.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"
#include "suite/DialogoJuros.h"

namespace nrw {

void TnTesORContrato::DoParamChange(TObject *, TnpqParamItem *_AParam) {
  if (!_AParam || !SameText(_AParam->Name(), "pListarSF"))
    return;
  const bool listar = TextoDoEditor(Report, "pListarSF") == "1";
  Report->EdEnabledField("pDataBase", listar);
  Report->EdRequiredField("pDataBase", listar);
}

} // namespace nrw
