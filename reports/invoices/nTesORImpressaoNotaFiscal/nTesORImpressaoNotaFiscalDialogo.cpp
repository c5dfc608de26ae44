// The parameter dialog: the selection's parameters follow the way invoices
// are chosen, the interest options the previous balance, the period the
// client taxes, and the first-column pick list offers the withheld and the
// client taxes only while they print.
#include "engine/Dialog.h"
#include "engine/Params.h"
#include "engine/Report.h"
#include "nTesORImpressaoNotaFiscal.h"
#include "rtl/Rtl.h"
#include "suite/DialogoJuros.h"

namespace nrw {

namespace {
// Caption of the pPriCol entry with value "5"; it is kept in the list only while pImprimirImpItens
// is 1.
const char *const kImpostos = "Impostos";
// Caption of the pPriCol entry with value "6"; it is kept while pListarImpostos is 1 or 2.
const char *const kImpostosClientes = "Impostos Clientes";

// An editor's value as an integer, 0 when it is none.
int ValorInteiro(TnrwReport *report, const char *nome) { return StrToIntDef(TextoDoEditor(report, nome), 0); }

// A blank or non-numeric pListarImpostos reads as 0, so the client taxes count as not listed.
bool ListaImpostosClientes(TnrwReport *report) {
  const int listar = ValorInteiro(report, "pListarImpostos");
  return listar == 1 || listar == 2;
}
} // namespace

void TnTesORImpressaoNotaFiscal::DepoisConfigurar(TWinControl *_AParent) { TnrwBaseDll::DepoisConfigurar(_AParent); }

// Exact, case-sensitive match on the name, checked one parameter at a time; the rules below use it
// so that a definition lacking a parameter skips that rule.
bool TnTesORImpressaoNotaFiscal::ExisteParametro(const std::string &nome) const {
  const TnpqPowerParam *params = Report->GetParams();
  for (int i = 0; i < params->Count(); ++i)
    if (params->Items(i)->Name() == nome)
      return true;
  return false;
}

// Enabled and required go together.
void TnTesORImpressaoNotaFiscal::HabilitarCampo(const std::string &nome, bool ligado) {
  Report->EdEnabledField(nome, ligado);
  Report->EdRequiredField(nome, ligado);
}

// Keeps one entry of the pPriCol list, or takes it out, caption and value
// together.
void TnTesORImpressaoNotaFiscal::AjustarEntradaPriCol(const std::string &legenda, const std::string &valor,
                                                      bool manter) {
  // A dialog without the pPriCol editor has no list to adjust.
  TnFraControle *priCol = Report->EdFindFieldControl("pPriCol");
  if (!priCol)
    return;
  std::vector<std::string> &legendas = priCol->Captions();
  std::vector<std::string> &valores = priCol->Valores();
  // Captions are compared without case; i ends at the list's size when the caption is absent.
  size_t i = 0;
  while (i < legendas.size() && !SameText(legendas[i], legenda))
    ++i;
  const bool existe = i < legendas.size();
  // Adding only when absent and removing only when present makes repeated calls harmless: two
  // calls with manter true still leave one entry.
  if (manter && !existe) {
    legendas.push_back(legenda);
    valores.push_back(valor);
  } else if (!manter && existe) {
    legendas.erase(legendas.begin() + static_cast<std::ptrdiff_t>(i));
    // The values list may be shorter than the captions, so a value is erased only when one stands
    // at that index.
    if (i < valores.size())
      valores.erase(valores.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void TnTesORImpressaoNotaFiscal::AjustarListaImpostos() {
  if (!ExisteParametro("pPriCol") || !ExisteParametro("pImprimirImpItens"))
    return;
  AjustarEntradaPriCol(kImpostos, "5", ValorInteiro(Report, "pImprimirImpItens") == 1);
}

void TnTesORImpressaoNotaFiscal::AjustarListaImpostosClientes() {
  if (!ExisteParametro("pPriCol") || !ExisteParametro("pListarImpostos"))
    return;
  AjustarEntradaPriCol(kImpostosClientes, "6", ListaImpostosClientes(Report));
}

// One rule per changed parameter, tried in order; the first five compare
// names without case, the others exactly.
void TnTesORImpressaoNotaFiscal::DoParamChange(TObject *, TnpqParamItem *_AParam) {
  // A change without a parameter is ignored.
  if (!_AParam)
    return;
  TnrwReport *rep = Report;
  const std::string &nome = _AParam->Name();
  auto texto = [rep](const char *campo) { return TextoDoEditor(rep, campo); };
  auto definir = [rep](const char *campo, const char *valor) { DefinirTextoDoEditor(rep, campo, valor); };
  // A missing editor gives -1, which matches neither 0 nor 1, so the fields that depend on it are
  // disabled.
  auto opcao = [rep](const char *campo) {
    const TnFraControle *editor = rep->EdFindFieldControl(campo);
    return editor ? editor->Opcao() : -1;
  };

  if (SameText(nome, "pFiltro")) {
    // A blank choice counts as 1. For example, filtro 2 clears and disables pDataEmissao and the
    // printed-only fields, and enables the series and the invoice range.
    const int filtro = StrToIntDef(texto("pFiltro"), 1);
    if (filtro != 1)
      definir("pDataEmissao", "");
    HabilitarCampo("pDataEmissao", filtro == 1);
    for (const char *campo : {"pSerieNota", "pNotaInicial", "pNotaFinal"}) {
      if (filtro != 2)
        definir(campo, "");
      HabilitarCampo(campo, filtro == 2);
    }
    if (filtro != 3) {
      definir("pSomenteNaoImpressas", "0");
      definir("pDataIniImpressa", "");
      definir("pDataFinImpressa", "");
    }
    HabilitarCampo("pSomenteNaoImpressas", filtro == 3);
    // The printed-period dates need both filter 3 and pSomenteNaoImpressas set to "1".
    const bool periodo = filtro == 3 && texto("pSomenteNaoImpressas") == "1";
    HabilitarCampo("pDataIniImpressa", periodo);
    HabilitarCampo("pDataFinImpressa", periodo);
  } else if (SameText(nome, "pSomenteNaoImpressas")) {
    const bool periodo = texto("pSomenteNaoImpressas") == "1";
    HabilitarCampo("pDataIniImpressa", periodo);
    HabilitarCampo("pDataFinImpressa", periodo);
    // Any value other than "1", a blank included, is written back as "0", and the dates are
    // cleared.
    if (!periodo) {
      definir("pSomenteNaoImpressas", "0");
      definir("pDataIniImpressa", "");
      definir("pDataFinImpressa", "");
    }
  } else if (SameText(nome, "pDemonsSaldoAnterior")) {
    if (!ExisteParametro("pCalcularJuros"))
      return;
    const bool saldo = texto("pDemonsSaldoAnterior") == "1";
    HabilitarCampo("pCalcularJuros", saldo);
    if (!saldo) {
      // Without a previous balance, the interest choice becomes "3" and the type becomes "1", and
      // the type and currency fields are disabled, so no stale interest setting is left behind.
      definir("pCalcularJuros", "3");
      definir("pTipo", "1");
      HabilitarCampo("pTipo", false);
      definir("pCodigoMoeda", "");
      HabilitarCampo("pCodigoMoeda", false);
    }
  } else if (SameText(nome, "pCalcularJuros")) {
    // An emptied choice is no interest, not an error out of the dialog.
    const int juros = StrToIntDef(Trim(texto("pCalcularJuros")), 0);
    // Only choices 1 and 2 compute interest, and only those enable the calculation type.
    const bool calcula = juros == 1 || juros == 2;
    HabilitarCampo("pTipo", calcula);
    if (!calcula) {
      HabilitarCampo("pCodigoMoeda", false);
      definir("pCodigoMoeda", "");
    }
  } else if (SameText(nome, "pTipo")) {
    // Only type "2" asks for a currency.
    const bool cotacao = texto("pTipo") == "2";
    HabilitarCampo("pCodigoMoeda", cotacao);
    if (!cotacao)
      definir("pCodigoMoeda", "");
  } else if (nome == "pImprimirImpItens" && ExisteParametro("pImprimirImpItens")) {
    AjustarListaImpostos();
  } else if (nome == "pListarImpostos" && ExisteParametro("pListarImpostos")) {
    FOpcao = opcao("pListarImpostos");
    // The period is used only with the editor's first option, index 0.
    HabilitarCampo("pDataInicial", FOpcao == 0);
    HabilitarCampo("pDataFinal", FOpcao == 0);
    AjustarListaImpostosClientes();
  } else if (nome == "pSepararTipoServ" && ExisteParametro("pSepararTipoServ") &&
             ExisteParametro("pImprimirImpItens")) {
    FOpcao = opcao("pSepararTipoServ");
    // These fields are enabled without being made required.
    for (const char *campo : {"pDescrTipoServ1", "pDescrTipoServ2", "pDescrTipoServ3", "pDescrTipoServ4"})
      rep->EdEnabledField(campo, FOpcao == 0);
  } else if (nome == "pColunas" && ExisteParametro("pPriCol") && ExisteParametro("pColunas")) {
    FOpcao = opcao("pColunas");
    // The first-column list is editable only with the editor's second option, index 1.
    rep->EdEnabledField("pPriCol", FOpcao == 1);
  } else if (nome == "pPriCol" && ExisteParametro("pPriCol") && ExisteParametro("pImprimirImpItens")) {
    // Whenever the user changes the list: the entries follow the tax options.
    AjustarEntradaPriCol(kImpostos, "5", ValorInteiro(rep, "pImprimirImpItens") == 1);
    AjustarEntradaPriCol(kImpostosClientes, "6", ListaImpostosClientes(rep));
  }
}

} // namespace nrw
