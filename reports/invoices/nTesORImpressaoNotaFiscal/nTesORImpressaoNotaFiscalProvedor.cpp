// The invoice-print data provider: its creation by name, the parameters the
// report passes, its runs and result data sets; and the NFS-e variables of
// an invoice (its coded settings in words, the service-list caption).
#include "nTesORImpressaoNotaFiscal.h"

#include "app/Queries.h"
#include "engine/Report.h"
#include "rtl/Rtl.h"
#include "suite/ConfiguradorCamposNFSe.h"

namespace nrw {

namespace {
const char *const kProvedor = "TnTesDPDadosImpNotaFiscal";
// The screen the NFS-e fields are configured for.
constexpr int kTelaNFSe = 315;
} // namespace

void TnTesORImpressaoNotaFiscal::CriarProvedor() {
  try {
    FProvedor = CriarDMNovoAs<TnDMPowerParam>(kProvedor);
  } catch (const EInvalidCast &) {
    throw EInvalidCast(std::string(kProvedor) + " não é um provedor de dados (TnDMPowerParam)");
  }
}

// Values pass as the dialog holds them.
void TnTesORImpressaoNotaFiscal::PassarParametrosProvedor() {
  TnpqPowerParam *provedor = FProvedor->Params();
  const TnpqPowerParam *params = Report->GetParams();
  auto copiar = [&](const char *nomeProvedor, const char *nomeRelatorio) {
    provedor->Param(nomeProvedor)->SetValue(params->GetValues(nomeRelatorio));
  };
  copiar("pSerie", "pSerieNota");
  copiar("pNotaInicial", "pNotaInicial");
  copiar("pNotaFinal", "pNotaFinal");
  copiar("pListarImpostos", "pListarImpostos");
  copiar("pDemonsSaldoAnt", "pDemonsSaldoAnterior");
  provedor->Param("pReferReport")->SetValue(IntToStr(Handles::refOf(Report)));
  copiar("pDataInicial", "pDataInicial");
  copiar("pDataFinal", "pDataFinal");
  copiar("pSepararTipoServ", "pSepararTipoServ");
  copiar("pOrdenacaoServ", "pOrdenacaoServ");
  copiar("pSomenteNaoImpressas", "pSomenteNaoImpressas");
  copiar("pDataEmissao", "pDataEmissao");
  copiar("pDataIniImpressa", "pDataIniImpressa");
  copiar("pDataFinImpressa", "pDataFinImpressa");
  provedor->Param("pSerieNSParcial")->SetValue("");
  provedor->Param("pNumeroNSParcial")->SetValue("0");
  provedor->Param("pImprimiParcial")->SetValue("0");
  // A definition without the client list selects every client.
  try {
    provedor->Param("pCodigoCliente")->SetValue(params->Param("pCodigoClienteTela")->Value());
  } catch (const Exception &) {
    provedor->Param("pCodigoCliente")->SetValue("");
  }
}

void TnTesORImpressaoNotaFiscal::CarregarServicosMunicipais() {
  cdsServicosMunicipaisLei116 = ExecutarSQL(
      "SELECT CODIGO, MIN(ID) ID, MIN(DESCRICAO) DESCRICAO FROM SERVICOMUNICIPAL WHERE TIPO=0 GROUP BY CODIGO "
      "ORDER BY CODIGO",
      Variant());
  cdsServicosMunicipaisLei116->SetIndexFieldNames("CODIGO");
}

bool TnTesORImpressaoNotaFiscal::ExecutarProvedorEscritorio() {
  TnpqPowerParam *provedor = FProvedor->Params();
  provedor->Param("pCodigoEscrit")->SetValue(RepDataSet()->Fields(ixCodigoEscrit)->AsString());
  provedor->Param("pDemonsSaldoAntInterno")->SetValue("0");
  provedor->Param("pExibirCancelada")->SetAsString(RepParam("pExibirCancelada"));
  // A partial-receipt run of the office before must not make this one such a run.
  provedor->Param("pImprimiParcial")->SetValue("0");
  provedor->Param("pSerieNSParcial")->SetValue("");
  provedor->Param("pNumeroNSParcial")->SetValue("0");
  FProvedor->Executar();
  return !FProvedor->Cancelado();
}

TnClientDataSet *TnTesORImpressaoNotaFiscal::ComponenteProvedor(const char *nome) const {
  auto *ds = ModuleDataSet(*FProvedor, nome);
  if (!ds)
    throw Exception(std::string("O provedor ") + kProvedor + " não tem o conjunto de dados \"" + nome + "\"");
  return ds;
}

void TnTesORImpressaoNotaFiscal::ObterResultadosProvedor() {
  curNotaFiscal = ComponenteProvedor("cdsServico");
  curItemNota = ComponenteProvedor("cdsItemsNota");
  PreencherConfiguracaoNFSe();
  FDemonsSaldoAnterior = StrToIntDef(RepParam("pDemonsSaldoAnterior"), 0);
  if (FDemonsSaldoAnterior == 1) {
    curSaldoAnterior = ComponenteProvedor("cdsSaldoAnterior");
    cdsSaldoAnteriorPorNota = ComponenteProvedor("cdsSaldoAnteriorPorNota");
    cdsRecParcial = ComponenteProvedor("cdsRecParcial");
  } else {
    curSaldoAnterior = cdsSaldoAnteriorPorNota = cdsRecParcial = nullptr;
  }
  FListarImpostos = StrToInt(RepParam("pListarImpostos")); // strict: a blank value ends the run
  curImpostos = FListarImpostos == 1 || FListarImpostos == 2 ? ComponenteProvedor("cdsImposto") : nullptr;
}

void TnTesORImpressaoNotaFiscal::ExecutarProvedorSaldoAnterior(TDateTime dataVcto, int codigoCliente) {
  TnpqPowerParam *provedor = FProvedor->Params();
  provedor->Param("pImprimiParcial")->SetValue("0");
  provedor->Param("pDemonsSaldoAntInterno")->SetValue("1");
  provedor->Param("pDataSaldoAnt")->SetValue(DateToStr(dataVcto));
  provedor->Param("pCodigoClienteSaldoAnt")->SetValue(IntToStr(codigoCliente));
  FProvedor->Executar();
}

void TnTesORImpressaoNotaFiscal::ExecutarProvedorRecebimentoParcial(int codigoCliente, const std::string &serieNS,
                                                                    int numeroNS) {
  TnpqPowerParam *provedor = FProvedor->Params();
  provedor->Param("pCodigoClienteSaldoAnt")->SetValue(IntToStr(codigoCliente));
  provedor->Param("pSerieNSParcial")->SetValue(serieNS);
  provedor->Param("pNumeroNSParcial")->SetValue(IntToStr(numeroNS));
  provedor->Param("pDemonsSaldoAntInterno")->SetValue("0");
  provedor->Param("pImprimiParcial")->SetValue("1");
  FProvedor->Executar();
}

// The description of `codigo` in a field's value list; none for a blank code.
std::string TnTesORImpressaoNotaFiscal::DescricaoDefinicao(const std::string &codigo,
                                                           const TnFieldDefinicao *definicao) {
  return definicao ? definicao->DescricaoDe(codigo) : "";
}

// Once per office, on the invoice the provider's data set stands on (none
// when the office has no invoice).
void TnTesORImpressaoNotaFiscal::PreencherConfiguracaoNFSe() {
  TnConfiguradorCamposNFSe configurador(curNotaFiscal, kTelaNFSe);
  configurador.ConfigurarCampoSituacaoTributaria();
  configurador.ConfigurarCampoNaturezaOperacao();
  const TField *situacao = curNotaFiscal->FieldByName("SITUACAOTRIBUTARIAIPM");
  const TField *natureza = curNotaFiscal->FieldByName("NATUREZAOPERACAO");
  SetValues("pCfgSituacaoTribtIPM", DescricaoDefinicao(situacao->AsString(), situacao->GetDefinicao()));
  SetValues("pCfgNaturezaOperacao", DescricaoDefinicao(natureza->AsString(), natureza->GetDefinicao()));
}

// At the start of every pass over an invoice.
void TnTesORImpressaoNotaFiscal::PreencherComplementoNFSe() {
  std::string natureza, regime, situacao;
  {
    TnConfiguradorCamposNFSe configurador(curNotaFiscal, kTelaNFSe);
    configurador.ConfigurarCampoNaturezaOperacao();
    configurador.ConfigurarCampoSituacaoTributaria();
    configurador.ConfigurarCampoRegimeEspecialtributacao();
    natureza = DescricaoDefinicao(NotaTexto(ixNaturezaOperacaoComplem),
                                  curNotaFiscal->FieldByName("NATUREZAOPERACAO")->GetDefinicao());
    regime = DescricaoDefinicao(NotaTexto(ixRegimeEspecialTributacaoComplem),
                                curNotaFiscal->FieldByName("REGIMEESPECIALTRIBUTACAO")->GetDefinicao());
    situacao = DescricaoDefinicao(NotaTexto(ixSituacaoTributariaIPMComplem),
                                  curNotaFiscal->FieldByName("SITUACAOTRIBUTARIAIPM")->GetDefinicao());
  }
  SetValues("pComplemCodigoTributacaoMunic", NotaTexto(ixCodigoTribMunicServicoComplem));
  SetValues("pComplemCfgNaturezaoOperacao", natureza);
  SetValues("pComplemCfgRegimeEspecialTrib", regime);
  SetValues("pComplemCfgSituacaoTributaria", situacao);
  SetValues("pComplemItemListaServico", ItemListaServico());
}

// The caption of the invoice's first item in the federal service list. The
// items are left on the invoice's filter, which the body selects again.
std::string TnTesORImpressaoNotaFiscal::ItemListaServico() {
  TnClientDataSet &itens = *curItemNota;
  std::string resultado;
  itens.SetFiltered(false);
  try {
    itens.SetFilter(FiltroNota());
    itens.SetFiltered(true);
    const TField *codigo = itens.Fields(ixCodigoMunicipal);
    if (!itens.IsEmpty() && !codigo->IsNull() && cdsServicosMunicipaisLei116->FindKey({codigo->Value()}))
      resultado = codigo->AsString() + " - " + cdsServicosMunicipaisLei116->FieldByName("DESCRICAO")->AsString();
  } catch (...) {
    itens.SetFiltered(false);
    throw;
  }
  return resultado;
}

} // namespace nrw
