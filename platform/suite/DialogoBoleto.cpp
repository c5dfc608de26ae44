#include "suite/DialogoBoleto.h"

#include <algorithm>

#include "app/SQLDataSet.h"
#include "engine/Dialog.h"
#include "engine/Report.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"
#include "suite/InstrucoesBoleto.h"

namespace nrw {

namespace {

const std::string kCaptionTaxaJuro = std::string("Taxa de Juros ") + kMacroTaxaJuro;
const std::string kCaptionTaxaMulta = std::string("Taxa de Multa ") + kMacroTaxaMulta;
const std::string kCaptionDiaVcto = std::string("Dias de Vencimento ") + kMacroDiaVcto;

void InserirNoFoco(const char *macro) {
  if (TnFraControle *ed = EditorOf(Screen()->ActiveControl()))
    ed->SetAsString(ed->GetAsString() + macro);
}

TMenuItem *NovoItem(TnPopupMenu &menu, const std::string &caption) {
  auto *item = new TMenuItem;
  item->Caption = caption;
  menu.Items.Add(item);
  return item;
}

} // namespace

std::string ProximoNossoNumero(const std::string &condicao) {
  const Variant maximo = nDMSQLDataSet()->PegarValorCampo("CONTARECEBER", "max(NOSSONUMERO)", condicao);
  return VarIsNull(maximo) ? "1" : FloatToStr(maximo.toDouble() + 1);
}

std::vector<std::string> CaptionsMacrosOrdenadas() {
  std::vector<std::string> captions = {kCaptionTaxaJuro, kCaptionTaxaMulta, kCaptionDiaVcto};
  std::sort(captions.begin(), captions.end());
  return captions;
}

TnMacrosInstrucoes::TnMacrosInstrucoes() = default;

// The editor may be gone with its dialog by now: it is not touched.
TnMacrosInstrucoes::~TnMacrosInstrucoes() = default;

void TnMacrosInstrucoes::Configurar(TnrwReport *report, TWinControl *_AParent) {
  FControleInstrucoes = report->EdFindFieldControl("pInstrucoes");
  if (FControleInstrucoes)
    FControleInstrucoes->SetOnButtonClick(TNotifyEvent::Of(this, &TnMacrosInstrucoes::InstrucoesButtonClick));

  menu_ = std::make_unique<TnPopupMenu>();
  TAXAJURO = NovoItem(*menu_, kCaptionTaxaJuro);
  TAXAMULTA = NovoItem(*menu_, kCaptionTaxaMulta);
  DIAVCTO = NovoItem(*menu_, kCaptionDiaVcto);
  LigarItens();

  if (FControleInstrucoes) {
    std::string nomesValores;
    for (const std::string &caption : CaptionsMacrosOrdenadas())
      nomesValores += caption + "\r\n";
    FControleInstrucoes->GetFieldDefinicao()->SetNomesValores(nomesValores);
  }

  FAction = nullptr;
  if (TnFrmVisual *form = GetParentForm(_AParent)) {
    form->CriarToolButton("Macros", "Macros para Complementos", 129,
                          TNotifyEvent::Of(this, &TnMacrosInstrucoes::MacrosClick), VK_F6, 0, -1, true, true, true, 0,
                          0);
    FAction = form->ActionList()->FindAction("actMacros");
    if (FAction)
      FAction->SetEnabled(false);
  }

  if (FControleInstrucoes)
    FControleInstrucoes->SetPopupMenu(menu_.get());
}

void TnMacrosInstrucoes::Foco(const std::string &nome, bool entrou) {
  if (FAction && SameText(nome, "pInstrucoes"))
    FAction->SetEnabled(entrou);
}

void TnMacrosInstrucoes::LigarItens() {
  TAXAJURO->OnClick = TNotifyEvent::Of(this, &TnMacrosInstrucoes::actTAXAJURO);
  TAXAMULTA->OnClick = TNotifyEvent::Of(this, &TnMacrosInstrucoes::actTAXAMULTA);
  DIAVCTO->OnClick = TNotifyEvent::Of(this, &TnMacrosInstrucoes::actDIAVCTO);
}

void TnMacrosInstrucoes::actTAXAJURO(TObject *) { InserirNoFoco(kMacroTaxaJuro); }
void TnMacrosInstrucoes::actTAXAMULTA(TObject *) { InserirNoFoco(kMacroTaxaMulta); }
void TnMacrosInstrucoes::actDIAVCTO(TObject *) { InserirNoFoco(kMacroDiaVcto); }

void TnMacrosInstrucoes::MacrosClick(TObject *) {
  if (!menu_)
    return;
  TWinControl *foco = Screen()->ActiveControl();
  const TPoint p = ClientToScreen(foco, TPoint{});
  menu_->Popup(p.X, p.Y);
  LigarItens();
}

void TnMacrosInstrucoes::InstrucoesButtonClick(TObject *) {
  const std::vector<std::string> lista = CaptionsMacrosOrdenadas();
  std::string escolhido;
  if (!nInputQueryListBox("Dicionários", lista, escolhido) || !FControleInstrucoes)
    return;
  const size_t abre = escolhido.find('[');
  FControleInstrucoes->SetAsString(FControleInstrucoes->GetAsString() +
                                   (abre == std::string::npos ? escolhido : escolhido.substr(abre)));
}

} // namespace nrw
