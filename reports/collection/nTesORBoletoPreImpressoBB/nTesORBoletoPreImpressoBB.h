#pragma once
// Bank slips on pre-printed forms: for each slip of the provider the payer,
// dates, document, value and the instructions with their macros expanded,
// one section a slip, no page ends of its own (the form decides).
//
//   nTesORBoletoPreImpressoBB.cpp         the run: check, provider, slips
//   nTesORBoletoPreImpressoBBDialogo.cpp  the parameter dialog
#include <memory>
#include <string>

#include "engine/BaseDll.h"
#include "suite/DialogoBoleto.h"
#include "suite/SacadoBoleto.h"

namespace nrw {

class TnClientDataSet;
class TnDMPowerParam;

class TnTesORGerarBoletoPreImpressoBB : public TnrwBaseDll {
public:
  explicit TnTesORGerarBoletoPreImpressoBB(TnrwReport *_ARep);
  ~TnTesORGerarBoletoPreImpressoBB() override;

  static std::string Versao() { return "[versao: 1.1.3.0]"; }

  void ImprimirInterno() override;

  // Dialog
  void DoParamChange(TObject *Sender, TnpqParamItem *_AParam) override;
  void DoParamEnter(TObject *Sender, TnpqParamItem *_AParam) override;
  void DoParamExit(TObject *Sender, TnpqParamItem *_AParam) override;
  void DepoisConfigurar(TWinControl *_AParent) override;
  void actTAXAJURO(TObject *Sender);
  void actTAXAMULTA(TObject *Sender);
  void actDIAVCTO(TObject *Sender);

private:
  // Run
  void ImprimirTudo();
  void ExecutarProvedor();
  void LocalizarColunas();
  void DefinirBoleto();
  std::string Texto(int ix) const;

  // Dialog
  void ProporNossoNumero();

  // The macro menu, pick list and tool button of the dialog.
  TnMacrosInstrucoes FMacros;
  std::unique_ptr<TnDMPowerParam> FProvedor;
  TnClientDataSet *FInformBoleto = nullptr; // the provider's
  TnClientDataSet *FCaixaConta = nullptr;   // the provider's
  int FDiasProtesto = 0;

  int ixDataDocumento = 0, ixNumeroDcto = 0, ixDataVencimento = 0, ixValorDocumento = 0;
  TnSacadoBoleto FSacado{kSacadoPreImpresso};
  int ixTaxaJuro = 0, ixTaxaMulta = 0;
};

} // namespace nrw
