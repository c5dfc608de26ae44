// The parameter dialog keeps the period within twelve calendar months.
#include "nTesORAcompanhamentoClientes.h"

#include "calc/MonthsBetween.h"
#include "engine/Dialog.h"
#include "engine/Params.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

// An editor's date; blank or invalid text counts as 0.
TDateTime DataDoEditor(TnrwReport *report, const char *nome) {
  TnFraControle *editor = report->EdFindFieldControl(nome);
  return editor ? StrToDateDef(editor->GetAsString(), 0) : 0;
}

void DefinirData(TnrwReport *report, const char *nome, TDateTime data) {
  if (TnFraControle *editor = report->EdFindFieldControl(nome))
    editor->SetAsString(DateToStr(data));
}

} // namespace

// Leaving the start date proposes a twelve-month period; leaving a final date
// more than twelve months on brings it back to the start plus 11 months.
void TnTesORAcompanhamentoClientes::DoParamExit(TObject *, TnpqParamItem *_AParam) {
  if (!_AParam)
    return;
  const std::string &nome = _AParam->Name();
  if (SameText(nome, "pDataInicial")) {
    DefinirData(Report, "pDataFinal", EndOfTheMonth(IncMonth(DataDoEditor(Report, "pDataInicial"), 11)));
  } else if (SameText(nome, "pDataFinal")) {
    const TDateTime inicial = DataDoEditor(Report, "pDataInicial");
    const TDateTime final = EndOfTheMonth(DataDoEditor(Report, "pDataFinal"));
    if (MonthsBetween(inicial, final) > kMaxMeses)
      DefinirData(Report, "pDataFinal", IncMonth(inicial, 11));
  }
}

} // namespace nrw
