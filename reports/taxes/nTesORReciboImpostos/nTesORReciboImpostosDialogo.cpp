// The parameter dialog: the obligation-key lookup offers no obligation with
// status 3.
#include "nTesORReciboImpostos.h"

#include "data/TextHelpers.h"
#include "engine/Dialog.h"
#include "engine/Report.h"
#include "rtl/StrUtils.h"

namespace nrw {

void TnTesORReciboImpostos::DepoisConfigurar(TWinControl *) {
  if (auto *link = dynamic_cast<TnFraCtrlNDLink *>(Report->EdFindFieldControl("pCHAVECONTROLEIMPOSTO")))
    link->OnDepoisCriarFiltro =
        TnOnDepoisCriarFiltro::Of(this, &TnTesORReciboImpostos::DoDepoisCriarFiltroCHAVECONTROLEIMPOSTO);
}

void TnTesORReciboImpostos::DoDepoisCriarFiltroCHAVECONTROLEIMPOSTO(TObject *, std::string &_AFiltro) {
  // Joined to what the lookup already holds, so the filter stays one condition.
  _AFiltro = TemDados(Trim(_AFiltro), " AND ") + "STATUSIMPOSTO <> 3";
}

} // namespace nrw
