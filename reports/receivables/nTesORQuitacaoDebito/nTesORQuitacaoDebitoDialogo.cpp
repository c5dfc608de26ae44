// The parameter dialog: the settled-only option matters only when clients
// with open debt are listed too.
#include "nTesORQuitacaoDebito.h"

#include "engine/Dialog.h"
#include "engine/Params.h"
#include "engine/Report.h"
#include "rtl/StrUtils.h"

namespace nrw {

void TnTesORQuitacaoDebito::DoParamChange(TObject *, TnpqParamItem *_AParam) {
  if (!_AParam || !SameText(_AParam->Name(), "pDebitoAbertoQuestionado"))
    return;
  const TnFraControle *editor = Report->EdFindFieldControl("pDebitoAbertoQuestionado");
  const bool todos = editor && editor->GetAsInteger() == 1;
  Report->EdEnabledField("pListarQuestionado", todos);
  Report->EdRequiredField("pListarQuestionado", todos);
}

} // namespace nrw
