#pragma once
// What the dialogs of the graphic slip and of the slip on pre-printed forms
// share: the aids that put the instruction macros (suite/InstrucoesBoleto.h)
// into the instructions, and the proposal of the next our-number.
//
// The macro aids: a report keeps one TnMacrosInstrucoes as a member and calls
// it from its dialog hooks:
//
//   DepoisConfigurar:       FMacros.Configurar(Report, _AParent);
//   DoParamEnter / Exit:    FMacros.Foco(_AParam->Name(), true / false);
//   actTAXAJURO and kin:    FMacros.actTAXAJURO(Sender);
//
// Configurar, in order: the editor of pInstrucoes becomes FControleInstrucoes
// with InstrucoesButtonClick as its button handler; the popup menu (freed with
// this object) gets its three items "Taxa de Juros [TAXAJURO]", "Taxa de
// Multa [TAXAMULTA]" and "Dias de Vencimento [DIAVCTO]", whose clicks run the
// inserters; the three captions, sorted, become the editor's names and
// values; on a TnFrmVisual form only, the tool button "Macros" (hint "Macros
// para Complementos", image 129, F6, MacrosClick) and its action "actMacros",
// found and switched off; last the menu becomes the editor's popup menu.
// Foco switches the action on while pInstrucoes has the focus, so the
// button and F6 work only there.
//
// Every insertion appends the macro at the end of the text, wherever the
// caret stands. The lookups, filters and proposals of each report's dialog
// are not here.
#include <memory>
#include <string>
#include <vector>

namespace nrw {

class TAction;
class TMenuItem;
class TObject;
class TnFraControle;
class TnPopupMenu;
class TnrwReport;
class TWinControl;

// The next our-number of the receivables the condition selects (an SQL
// condition over CONTARECEBER): their highest NOSSONUMERO plus 1 in its
// shortest decimal form, "1" when none has one.
std::string ProximoNossoNumero(const std::string &condicao);

// The captions of the three macro entries, sorted as the pick list shows them.
std::vector<std::string> CaptionsMacrosOrdenadas();

class TnMacrosInstrucoes {
public:
  TnMacrosInstrucoes();
  ~TnMacrosInstrucoes();
  TnMacrosInstrucoes(const TnMacrosInstrucoes &) = delete;
  TnMacrosInstrucoes &operator=(const TnMacrosInstrucoes &) = delete;

  // After the dialog is built (see above); a second call builds anew.
  void Configurar(TnrwReport *report, TWinControl *_AParent);
  // A parameter entered (true) or left: the action follows pInstrucoes (any case).
  void Foco(const std::string &nome, bool entrou);

  // Append the macro to the editor that owns the focused control; nothing without one.
  void actTAXAJURO(TObject *Sender);
  void actTAXAMULTA(TObject *Sender);
  void actDIAVCTO(TObject *Sender);
  // The tool button: the menu pops up at the focused control, its items bound anew.
  void MacrosClick(TObject *Sender);
  // The instructions editor's button: the pick list "Dicionários"; a confirmed
  // caption is appended to the instructions from its "[" on.
  void InstrucoesButtonClick(TObject *Sender);

  TnPopupMenu *nPopupMenu() const { return menu_.get(); }
  TMenuItem *TAXAJURO = nullptr, *TAXAMULTA = nullptr, *DIAVCTO = nullptr; // owned by the menu
  TAction *FAction = nullptr;                                              // the form's
  TnFraControle *FControleInstrucoes = nullptr;                            // the dialog's

private:
  void LigarItens();
  std::unique_ptr<TnPopupMenu> menu_;
};

} // namespace nrw
