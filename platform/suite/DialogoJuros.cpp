#include "suite/DialogoJuros.h"

#include "engine/Dialog.h"
#include "engine/Report.h"
#include "rtl/StrUtils.h"

namespace nrw {

std::string TextoDoEditor(TnrwReport *report, const std::string &nome) {
  TnFraControle *editor = report->EdFindFieldControl(nome);
  return editor ? editor->GetAsString() : "";
}

void DefinirTextoDoEditor(TnrwReport *report, const std::string &nome, const std::string &texto) {
  if (TnFraControle *editor = report->EdFindFieldControl(nome))
    editor->SetAsString(texto);
}

bool AjustarDialogoJuros(TnrwReport *rep, const std::string &nome) {
  if (SameText(nome, "pCalcularJuros")) {
    const bool ligado = TextoDoEditor(rep, "pCalcularJuros") == "1";
    rep->EdEnabledField("pDataBase", ligado);
    rep->EdRequiredField("pDataBase", ligado);
    rep->EdEnabledField("pTipo", ligado);
    rep->EdRequiredField("pTipo", ligado);
    if (!ligado) {
      DefinirTextoDoEditor(rep, "pDataBase", "");
      rep->EdEnabledField("pCodigoMoeda", false);
      rep->EdRequiredField("pCodigoMoeda", false);
    }
    return true;
  }
  if (SameText(nome, "pTipo")) {
    const bool ligado = TextoDoEditor(rep, "pTipo") == "2";
    rep->EdEnabledField("pCodigoMoeda", ligado);
    rep->EdRequiredField("pCodigoMoeda", ligado);
    if (!ligado)
      DefinirTextoDoEditor(rep, "pCodigoMoeda", "");
    return true;
  }
  return false;
}

} // namespace nrw
