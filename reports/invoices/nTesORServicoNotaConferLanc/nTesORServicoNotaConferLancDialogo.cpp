// The parameter dialog: the fields that depend on the balance-sheet fee, the
// variable services, the form of payment and the fixed due date, and the
// period and issue date that follow the base date.
#include "nTesORServicoNotaConferLanc.h"

#include "engine/Dialog.h"
#include "engine/Params.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {

const char *const kMeses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                              "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};

std::string NomeMes(int mes) { return mes >= 1 && mes <= 12 ? kMeses[mes - 1] : ""; }

} // namespace

// Names compare without regard to case; a name matches one rule at most.
void TnTesORServicoNotaConferLanc::DoParamChange(TObject *, TnpqParamItem *_AParam) {
  if (!_AParam)
    return;
  const std::string &nome = _AParam->Name();
  if (SameText(nome, "pHonorarioBalanco"))
    SeguirFlag("pHonorarioBalanco", "pHBCodigoServicoEscrit", "pPorcentagem");
  else if (SameText(nome, "pGerarValoresServicoVariavel"))
    SeguirFlag("pGerarValoresServicoVariavel", "pDataInicial", "pDataFinal");
  else if (SameText(nome, "pFormaPgto"))
    AlterouFormaPgto();
  else if (SameText(nome, "pDesconsidDataVcto"))
    AlterouDesconsidDataVcto();
}

void TnTesORServicoNotaConferLanc::DoParamExit(TObject *, TnpqParamItem *_AParam) {
  if (_AParam && SameText(_AParam->Name(), "pDataBase"))
    SaiuDataBase();
}

std::string TnTesORServicoNotaConferLanc::TextoEditor(const std::string &nome) const {
  const TnFraControle *ed = Report->EdFindFieldControl(nome);
  return ed ? ed->GetAsString() : std::string();
}

void TnTesORServicoNotaConferLanc::DefinirEditor(const std::string &nome, const std::string &texto) {
  if (TnFraControle *ed = Report->EdFindFieldControl(nome))
    ed->SetAsString(texto);
}

void TnTesORServicoNotaConferLanc::LimparEditor(const std::string &nome) {
  if (TnFraControle *ed = Report->EdFindFieldControl(nome))
    ed->Limpar();
}

void TnTesORServicoNotaConferLanc::Ligar(const std::string &nome, bool habilitado, bool exigido) {
  Report->EdEnabledField(nome, habilitado);
  Report->EdRequiredField(nome, exigido);
}

// Both fields enabled, then both required, while the flag is on; emptied when it is off.
void TnTesORServicoNotaConferLanc::SeguirFlag(const std::string &flag, const std::string &campo1,
                                              const std::string &campo2) {
  const bool ligado = TextoEditor(flag) == "1";
  Report->EdEnabledField(campo1, ligado);
  Report->EdEnabledField(campo2, ligado);
  Report->EdRequiredField(campo1, ligado);
  Report->EdRequiredField(campo2, ligado);
  if (!ligado) {
    LimparEditor(campo1);
    LimparEditor(campo2);
  }
}

// Cash ("1"): the cash account and plan are asked for and the due date is
// the issue date; otherwise the due date is asked for unless the contracts'
// due days are kept ("0").
void TnTesORServicoNotaConferLanc::AlterouFormaPgto() {
  const bool aVista = TextoEditor("pFormaPgto") == "1";
  Report->EdEnabledField("pCodigoCaixaConta", aVista);
  Report->EdEnabledField("pCodigoCaixaPlano", aVista);
  Report->EdRequiredField("pCodigoCaixaConta", aVista);
  Report->EdRequiredField("pCodigoCaixaPlano", aVista);
  Ligar("pDesconsidDataVcto", !aVista, !aVista);
  if (aVista) {
    Ligar("pDataVctoParam", false, false);
    DefinirEditor("pDataVctoParam", "");
  } else {
    const bool dataFixa = TextoEditor("pDesconsidDataVcto") != "0";
    Ligar("pDataVctoParam", dataFixa, dataFixa);
    DefinirEditor("pCodigoCaixaConta", "");
    DefinirEditor("pCodigoCaixaPlano", "");
  }
}

void TnTesORServicoNotaConferLanc::AlterouDesconsidDataVcto() {
  const bool ligado = TextoEditor("pDesconsidDataVcto") == "1";
  Ligar("pDataVctoParam", ligado, ligado);
  if (!ligado)
    DefinirEditor("pDataVctoParam", "");
}

// A text that is no date raises the conversion error to the dialog.
void TnTesORServicoNotaConferLanc::SaiuDataBase() {
  const std::string texto = TextoEditor("pDataBase");
  if (Trim(texto).empty()) {
    LimparEditor("pPeriodoBase");
    LimparEditor("pDataEmissao");
    return;
  }
  const TDateTime data = StrToDate(texto);
  int ano, mes, dia;
  DecodeDate(data, ano, mes, dia);
  DefinirEditor("pPeriodoBase", NomeMes(mes) + "/" + IntToStr(ano));
  DefinirEditor("pDataEmissao", DateToStr(data));
}

} // namespace nrw
