// The run: the generation provider made by name and given the dialog's
// choices, its two result data sets, the column positions and the office
// caption; then one of the two layouts, and the release of everything the
// run made on every way out.
#include "nTesORServicoNotaConferLanc.h"

#include "app/Queries.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"

namespace nrw {

namespace {
const char *const kProvedor = "TnTesDPGerarNotaFiscal";
} // namespace

TnTesORServicoNotaConferLanc::TnTesORServicoNotaConferLanc(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORServicoNotaConferLanc::~TnTesORServicoNotaConferLanc() = default;

void TnTesORServicoNotaConferLanc::SetValues(std::string_view name, const std::string &value) {
  Report->GetParams()->SetValues(name, value);
}

std::string TnTesORServicoNotaConferLanc::NotaTexto(int ix) const { return cdsServicoNota->Fields(ix)->AsString(); }
int TnTesORServicoNotaConferLanc::NotaInt(int ix) const { return cdsServicoNota->Fields(ix)->AsInteger(); }
double TnTesORServicoNotaConferLanc::NotaValor(int ix) const { return cdsServicoNota->Fields(ix)->AsFloat(); }
std::string TnTesORServicoNotaConferLanc::NotaData(int ix) const {
  return FormatDateTime("dd/mm/yyyy", cdsServicoNota->Fields(ix)->AsDateTime());
}

int TnTesORServicoNotaConferLanc::Tipo() const { return StrToIntDef(RepParam("pTipo"), 1); }

void TnTesORServicoNotaConferLanc::ImprimirInterno() {
  Report->MsgConfigurar({"Mensagem"});
  FProvedor = CriarDMNovoAs<TnDMPowerParam>(kProvedor);
  Report->SetOnAfterSection(TnOnAfterSection::Of(this, &TnTesORServicoNotaConferLanc::CabecalhoPagina));
  const TnLiberarAoSair liberar([this] { Liberar(); });
  Executar();
}

void TnTesORServicoNotaConferLanc::Liberar() {
  Report->SetOnAfterSection({});
  FResumoPorChave.clear();
  FResumo.clear();
  FChaveItens.clear();
  cdsServicoNota = cdsServicoNotaItem = nullptr;
  FProvedor.reset();
  DestruirSQL(FCaixaConta);
  DestruirSQL(FEscritorio);
}

void TnTesORServicoNotaConferLanc::Executar() {
  PassarParametrosProvedor();
  FProvedor->Executar();
  cdsServicoNota = ComponenteProvedor("cdsServicoNota");
  cdsServicoNotaItem = ComponenteProvedor("cdsServicoNotaItem");
  if (!cdsServicoNota || !cdsServicoNotaItem || cdsServicoNota->IsEmpty())
    return; // an empty generation prints nothing
  ObterPosicoes();
  CarregarEscritorio();
  FMascara = "##,###,##0.00";
  if (Tipo() == 1) {
    PrintListing(*cdsServicoNota);
    return;
  }
  ImprimirNotas();
  ImprimirResumo();
}

// In order; a later value of a name replaces the earlier one. Values pass as
// the dialog holds them.
void TnTesORServicoNotaConferLanc::PassarParametrosProvedor() {
  TnpqPowerParam *provedor = FProvedor->Params();
  const TnpqPowerParam *params = Report->GetParams();
  auto valor = [provedor](const char *nome, const std::string &texto) { provedor->Param(nome)->SetValue(texto); };
  auto copiar = [&](const char *nome, const char *nomeDialogo) { valor(nome, params->GetValues(nomeDialogo)); };
  copiar("pDataInicial", "pDataInicial");
  copiar("pDataFinal", "pDataFinal");
  copiar("pGerarValorServicoFixo", "pGerarValorServicoFixo");
  copiar("pGerarValoresServicoVariavel", "pGerarValoresServicoVariavel");
  copiar("pHonorarioBalanco", "pHonorarioBalanco");
  copiar("pCliente", "pCodigoCliente");
  copiar("pServico", "pCodigoServicoEscrit");
  copiar("pCodigoEscrit", "pCodigoEscrit");
  copiar("pDataBase", "pDataBase");
  copiar("pPeriodoBase", "pPeriodoBase");
  copiar("pDataEmissao", "pDataEmissao");
  valor("pSerie", "S");
  valor("pNumeroInicialNota", "1");
  copiar("pFormaPgto", "pFormaPgto");
  valor("pCodigoCaixaConta", "");
  valor("pCodigoCaixaPlano", "");
  valor("pObservacao", "");
  copiar("pOrdenacao", "pOrdenacao");
  valor("pRelatorioProcesso", "0");
  copiar("pHBCodigoServicoEscrit", "pHBCodigoServicoEscrit");
  copiar("pPorcentagem", "pPorcentagem");
  valor("pRelatorioProcesso", IntToStr(Handles::refOf(Report)));
  valor("pObservacaoCaixa", "");
  copiar("pCodigoCaixaConta", "pCodigoCaixaConta");
  copiar("pCodigoCaixaPlano", "pCodigoCaixaPlano");
  copiar("pDesconsidDataVcto", "pDesconsidDataVcto");
  copiar("pDataVcto", "pDataVctoParam");
  valor("pOrdenaServicoEscrit", RepParam("pOrdenaServicoEscrit"));
}

// nullptr when the provider lacks the component.
TnClientDataSet *TnTesORServicoNotaConferLanc::ComponenteProvedor(const char *nome) const {
  return ModuleDataSet(*FProvedor, nome);
}

// A column the provider does not deliver ends the run (FieldByName raises).
void TnTesORServicoNotaConferLanc::ObterPosicoes() {
#define NRW_IX_NOTA(c, coluna) ix##c = cdsServicoNota->FieldByName(coluna)->Index();
#define NRW_IX_ITEM(c, coluna) ix##c = cdsServicoNotaItem->FieldByName(coluna)->Index();
  NRW_CONFER_NOTA_CAMPOS(NRW_IX_NOTA)
  NRW_CONFER_ITEM_CAMPOS(NRW_IX_ITEM)
#undef NRW_IX_ITEM
#undef NRW_IX_NOTA
}

// One caption for the run: the office of the invoice the provider's data set
// stands on.
void TnTesORServicoNotaConferLanc::CarregarEscritorio() {
  const int codigo = NotaInt(ixCodigoEscrit);
  FEscritorio =
      ExecutarSQL("select Nome from PessoaFinanceiro  where CodigoPessoaFin = :pCodigoEscrit", VarArrayOf({codigo}));
  const std::string nome = FEscritorio->IsEmpty() ? "" : FEscritorio->Fields(0)->AsString();
  SetValues("pCodigoNomeEscrit", FormatFloat("0000", codigo) + " " + nome);
}

} // namespace nrw

using nrw::TnTesORServicoNotaConferLanc;
NRW_REGISTER_REPORT(TnTesORServicoNotaConferLanc)
