// The parameter dialog: dictionaries and groups, the macro aids, the lookup
// filters of invoice and document numbers, the our-number proposal and the
// wallet that bank 1 requires.
#include "nTesORGerarBoletoGrafico.h"

#include "app/SQLDataSet.h"
#include "data/SqlLiterals.h"
#include "data/TextHelpers.h"
#include "engine/Dialog.h"
#include "engine/Params.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"
#include "suite/DialogoJuros.h"

namespace nrw {

namespace {

// " AND " between the filter so far and the condition, nothing before the first.
void Juntar(std::string &filtro, const std::string &condicao) { filtro = TemDados(Trim(filtro), " AND ") + condicao; }

} // namespace

void TnTesORGerarBoletoGrafico::AntesConfigurar(TWinControl *_AParent) {
  TnrwBaseDll::AntesConfigurar(_AParent);
  TnpqPowerParam *params = Report->GetParams();
  auto definir = [params](const char *nome, void (TnpqParamItem::*membro)(const std::string &), const char *valor) {
    if (TnpqParamItem *item = params->ParamUnCheck(nome))
      (item->*membro)(valor);
  };
  definir("pNotaInicial", &TnpqParamItem::SetDicionario, "NUMERONSDC");
  definir("pNotaFinal", &TnpqParamItem::SetDicionario, "NUMERONSDC");
  definir("pNumeroDctoInicial", &TnpqParamItem::SetDicionario, "NUMERODCTOCRDC");
  definir("pNumeroDctoFinal", &TnpqParamItem::SetDicionario, "NUMERODCTOCRDC");
  definir("pSerieNS", &TnpqParamItem::SetGrupo, "Nota Fiscal");
  definir("pNumeroDctoInicial", &TnpqParamItem::SetGrupo, "Contas a Receber");
  definir("pOrdem", &TnpqParamItem::SetGrupo, "Ordenar");
}

void TnTesORGerarBoletoGrafico::DepoisConfigurar(TWinControl *_AParent) {
  TnrwBaseDll::DepoisConfigurar(_AParent);
  FMacros.Configurar(Report, _AParent);
  for (const auto &[nome, filtro] :
       {std::pair{"pNotaInicial", &TnTesORGerarBoletoGrafico::DoDepoisCriarFiltroNUMERONS},
        std::pair{"pNotaFinal", &TnTesORGerarBoletoGrafico::DoDepoisCriarFiltroNUMERONS},
        std::pair{"pNumeroDctoInicial", &TnTesORGerarBoletoGrafico::DoDepoisCriarFiltroNUMERODCTOCR},
        std::pair{"pNumeroDctoFinal", &TnTesORGerarBoletoGrafico::DoDepoisCriarFiltroNUMERODCTOCR}})
    if (auto *link = dynamic_cast<TnFraCtrlNDLink *>(Report->EdFindFieldControl(nome)))
      link->OnDepoisCriarFiltro = TnOnDepoisCriarFiltro::Of(this, filtro);
  for (const char *nome : {"pNumeroDctoInicial", "pNumeroDctoFinal"})
    if (TnFraControle *ed = Report->EdFindFieldControl(nome))
      ed->GetFieldValido()->ValorMinimo = Variant(1);
}

void TnTesORGerarBoletoGrafico::DoParamChange(TObject *, TnpqParamItem *_AParam) {
  if (!_AParam)
    return;
  const std::string &nome = _AParam->Name();
  if (SameText(nome, "pCodigoCaixaConta"))
    ProporNossoNumero();
  else if (SameText(nome, "pBoletoGrafico"))
    Report->EdEnabledField("pNossoNumero", TextoDoEditor(Report, "pBoletoGrafico") == "1");
}

// F6 and the tool button work while the instructions have the focus.
void TnTesORGerarBoletoGrafico::DoParamEnter(TObject *, TnpqParamItem *_AParam) {
  if (_AParam)
    FMacros.Foco(_AParam->Name(), true);
}

void TnTesORGerarBoletoGrafico::DoParamExit(TObject *, TnpqParamItem *_AParam) {
  if (_AParam)
    FMacros.Foco(_AParam->Name(), false);
}

void TnTesORGerarBoletoGrafico::actTAXAJURO(TObject *Sender) { FMacros.actTAXAJURO(Sender); }
void TnTesORGerarBoletoGrafico::actTAXAMULTA(TObject *Sender) { FMacros.actTAXAMULTA(Sender); }
void TnTesORGerarBoletoGrafico::actDIAVCTO(TObject *Sender) { FMacros.actDIAVCTO(Sender); }

// The next our-number over every office's receivables of the account; the
// wallet is required for bank 1 only. The account's text reaches the SQL as
// an integer, -1 (no account) when it is not a number.
void TnTesORGerarBoletoGrafico::ProporNossoNumero() {
  const std::string texto = TextoDoEditor(Report, "pCodigoCaixaConta");
  bool banco1 = false;
  if (!texto.empty()) {
    const std::string conta = IntToStr(StrToIntDef(Trim(texto), -1));
    const Variant banco = nDMSQLDataSet()->PegarValorCampo("CAIXACONTA", "CODIGOBANCO", " CODIGOCAIXACONTA = " + conta);
    DefinirTextoDoEditor(Report, "pNossoNumero", ProximoNossoNumero("CodigoCaixaConta = " + conta));
    banco1 = !VarIsNull(banco) && banco.toInt() == 1;
  }
  Report->EdRequiredField("pCarteira", banco1);
}

void TnTesORGerarBoletoGrafico::FiltrarEscritorio(std::string &_AFiltro) const {
  const TnFraControle *escritorio = Report->EdFindFieldControl("pCodigoEscrit");
  if (escritorio && !Trim(escritorio->GetAsString()).empty())
    Juntar(_AFiltro, " CODIGOESCRIT = " + ValorParaFiltro(Variant(escritorio->GetAsInteger())));
}

void TnTesORGerarBoletoGrafico::DoDepoisCriarFiltroNUMERONS(TObject *, std::string &_AFiltro) {
  const TnFraControle *serie = Report->EdFindFieldControl("pSERIENS");
  if (serie && !Trim(serie->GetAsString()).empty())
    Juntar(_AFiltro, "SERIENS = " + ValorParaFiltro(Variant(serie->GetAsString())));
  FiltrarEscritorio(_AFiltro);
}

// Receivables without an invoice series, whatever the series parameter holds.
void TnTesORGerarBoletoGrafico::DoDepoisCriarFiltroNUMERODCTOCR(TObject *, std::string &_AFiltro) {
  Juntar(_AFiltro, " SERIENS = null ");
  FiltrarEscritorio(_AFiltro);
}

} // namespace nrw
