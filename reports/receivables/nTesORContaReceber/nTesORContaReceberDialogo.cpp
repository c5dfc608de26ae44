// The parameter dialog: keeps the interest options, the extra column and the
// overdue-count filter in agreement while the user edits.
#include "nTesORContaReceber.h"

#include "engine/Params.h"
#include "engine/Report.h"
#include "rtl/StrUtils.h"
#include "suite/DialogoJuros.h"

namespace nrw {

void TnTesORContaReceber::DoParamChange(TObject *, TnpqParamItem *_AParam) {
  if (!_AParam)
    return;
  const std::string &nome = _AParam->Name();
  TnrwReport *rep = Report;

  if (AjustarDialogoJuros(rep, nome))
    return;
  if (SameText(nome, "pApenasTotal")) {
    const bool ligado = TextoDoEditor(rep, "pApenasTotal") == "0";
    rep->EdEnabledField("pImprimirColuna", ligado);
    if (!ligado)
      DefinirTextoDoEditor(rep, "pImprimirColuna", "1");
  } else if (SameText(nome, "pDataFiltrar")) {
    const bool ligado = TextoDoEditor(rep, "pDataFiltrar") == "2";
    rep->EdEnabledField("pNumeroTitulosVencidos", ligado);
    rep->EdRequiredField("pNumeroTitulosVencidos", ligado);
    rep->EdEnabledField("pClientesBaixados", !ligado);
  }
}

} // namespace nrw
