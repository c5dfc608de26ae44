// The dialog: the document number never holds an apostrophe, neither while
// it is typed nor after any parameter change.
#include "nTesORReciboDuplicata.h"

#include "engine/Dialog.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {
std::string SemApostrofos(const std::string &texto) { return StringReplace(texto, "'", "", rfReplaceAll); }
} // namespace

void TnTesORReciboDuplicata::DepoisConfigurar(TWinControl *_AParent) {
  TnrwBaseDll::DepoisConfigurar(_AParent);
  if (TnFraControle *controle = Report->EdFindFieldControl("pNumeroDcto"))
    controle->OnAlterarTexto = TnOnAlterarTexto::Of(this, &TnTesORReciboDuplicata::FiltrarApostrofos);
}

void TnTesORReciboDuplicata::FiltrarApostrofos(TObject *, std::string &texto) { texto = SemApostrofos(texto); }

void TnTesORReciboDuplicata::DoParamChange(TObject *, TnpqParamItem *) {
  if (TnFraControle *controle = Report->EdFindFieldControl("pNumeroDcto"))
    controle->SetText(SemApostrofos(controle->GetText()));
}

} // namespace nrw
