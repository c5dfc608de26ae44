#pragma once
// The dialog rules of the interest options that the collection reports
// share, for their DoParamChange:
//
//   "pCalcularJuros" (on when its editor reads "1"): pDataBase and pTipo are
//     enabled and required exactly when on; when off, pDataBase is emptied
//     and pCodigoMoeda disabled and no longer required.
//   "pTipo" (on when its editor reads "2"): pCodigoMoeda is enabled and
//     required exactly when on; when off, it is emptied.
//
// Names are compared without regard to case, editor texts exactly. Switching
// the calculation off thus also switches the currency off, even while pTipo
// holds "2". Left out: each report's other parameters.
#include <string>

namespace nrw {

class TnrwReport;

// True when `nome` is one of the two interest options (the rule was applied).
bool AjustarDialogoJuros(TnrwReport *report, const std::string &nome);

// The text of a parameter's editor in the open dialog; "" without one.
std::string TextoDoEditor(TnrwReport *report, const std::string &nome);
// Sets the text of a parameter's editor; nothing without one.
void DefinirTextoDoEditor(TnrwReport *report, const std::string &nome, const std::string &texto);

} // namespace nrw
