// The parameter dialog: the macro aids, working while the instructions have
// the focus, and the next our-number of the chosen office and account.
#include "nTesORBoletoPreImpressoBB.h"

#include "engine/Params.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"
#include "suite/DialogoJuros.h"

namespace nrw {

void TnTesORGerarBoletoPreImpressoBB::DepoisConfigurar(TWinControl *_AParent) {
  TnrwBaseDll::DepoisConfigurar(_AParent);
  FMacros.Configurar(Report, _AParent);
}

void TnTesORGerarBoletoPreImpressoBB::DoParamChange(TObject *, TnpqParamItem *_AParam) {
  if (!_AParam)
    return;
  const std::string &nome = _AParam->Name();
  if (SameText(nome, "pCodigoCaixaConta"))
    ProporNossoNumero();
  else if (SameText(nome, "pBoletoPreImpresso"))
    Report->EdEnabledField("pNossoNumero", TextoDoEditor(Report, "pBoletoPreImpresso") == "1");
}

void TnTesORGerarBoletoPreImpressoBB::DoParamEnter(TObject *, TnpqParamItem *_AParam) {
  if (_AParam)
    FMacros.Foco(_AParam->Name(), true);
}

void TnTesORGerarBoletoPreImpressoBB::DoParamExit(TObject *, TnpqParamItem *_AParam) {
  if (_AParam)
    FMacros.Foco(_AParam->Name(), false);
}

void TnTesORGerarBoletoPreImpressoBB::actTAXAJURO(TObject *Sender) { FMacros.actTAXAJURO(Sender); }
void TnTesORGerarBoletoPreImpressoBB::actTAXAMULTA(TObject *Sender) { FMacros.actTAXAMULTA(Sender); }
void TnTesORGerarBoletoPreImpressoBB::actDIAVCTO(TObject *Sender) { FMacros.actDIAVCTO(Sender); }

// One office's receivables of the account; the editors' texts reach the SQL
// as integers, -1 when not a number (a blank office included).
void TnTesORGerarBoletoPreImpressoBB::ProporNossoNumero() {
  const std::string conta = TextoDoEditor(Report, "pCodigoCaixaConta");
  if (conta.empty())
    return;
  const int32_t escritorio = StrToIntDef(Trim(TextoDoEditor(Report, "pCodigoEscrit")), -1);
  DefinirTextoDoEditor(Report, "pNossoNumero",
                       ProximoNossoNumero("CodigoEscrit = " + IntToStr(escritorio) +
                                          " and CodigoCaixaConta = " + IntToStr(StrToIntDef(Trim(conta), -1))));
}

} // namespace nrw
