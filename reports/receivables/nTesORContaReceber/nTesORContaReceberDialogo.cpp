// The parameter dialog: keeps the interest options, the extra column and the
// overdue-count filter in agreement while the user edits.
#include "nTesORContaReceber.h"

#include "engine/Dialog.h"
#include "engine/Params.h"
#include "engine/Report.h"
#include "rtl/StrUtils.h"

namespace nrw {

namespace {

std::string TextoDoEditor(TnrwReport *report, const std::string &nome) {
  TnFraControle *editor = report->EdFindFieldControl(nome);
  return editor ? editor->GetAsString() : "";
}

void DefinirTexto(TnrwReport *report, const std::string &nome, const std::string &texto) {
  if (TnFraControle *editor = report->EdFindFieldControl(nome))
    editor->SetAsString(texto);
}

} // namespace

void TnTesORContaReceber::DoParamChange(TObject *, TnpqParamItem *_AParam) {
  if (!_AParam)
    return;
  const std::string &nome = _AParam->Name();
  TnrwReport *rep = Report;

  if (SameText(nome, "pCalcularJuros")) {
    const bool ligado = TextoDoEditor(rep, "pCalcularJuros") == "1";
    rep->EdEnabledField("pDataBase", ligado);
    rep->EdRequiredField("pDataBase", ligado);
    rep->EdEnabledField("pTipo", ligado);
    rep->EdRequiredField("pTipo", ligado);
    if (!ligado) {
      DefinirTexto(rep, "pDataBase", "");
      rep->EdEnabledField("pCodigoMoeda", false);
      rep->EdRequiredField("pCodigoMoeda", false);
    }
  } else if (SameText(nome, "pTipo")) {
    const bool ligado = TextoDoEditor(rep, "pTipo") == "2";
    rep->EdEnabledField("pCodigoMoeda", ligado);
    rep->EdRequiredField("pCodigoMoeda", ligado);
    if (!ligado)
      DefinirTexto(rep, "pCodigoMoeda", "");
  } else if (SameText(nome, "pApenasTotal")) {
    const bool ligado = TextoDoEditor(rep, "pApenasTotal") == "0";
    rep->EdEnabledField("pImprimirColuna", ligado);
    if (!ligado)
      DefinirTexto(rep, "pImprimirColuna", "1");
  } else if (SameText(nome, "pDataFiltrar")) {
    const bool ligado = TextoDoEditor(rep, "pDataFiltrar") == "2";
    rep->EdEnabledField("pNumeroTitulosVencidos", ligado);
    rep->EdRequiredField("pNumeroTitulosVencidos", ligado);
    rep->EdEnabledField("pClientesBaixados", !ligado);
  }
}

void TnTesORContaReceber::DoParamEnter(TObject *, TnpqParamItem *) {}

void TnTesORContaReceber::DoParamExit(TObject *, TnpqParamItem *) {}

} // namespace nrw
