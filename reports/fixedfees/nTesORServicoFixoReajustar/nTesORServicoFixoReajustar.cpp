// The run: the adjustment provider made by name and filled with the report's
// parameters, the office caption of the first row, the walk over the rows
// with a new page numbered from 1 at each change of office, the last service
// total and the period total.
#include "nTesORServicoFixoReajustar.h"

#include "app/Queries.h"
#include "data/ClientDataSet.h"
#include "engine/Modules.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"

using namespace nrw;

namespace nrw {

namespace {

const char *const kProvedor = "TnTesDPGerarDadosReajuste";

// Provider parameter, and the report parameter whose text it gets.
const char *const kParametrosProvedor[][2] = {{"CodigoEscrit", "pCodigoEscrit"},
                                              {"CodigoCliente", "pCodigoCliente"},
                                              {"CodigoServicoEscrit", "pCodigoServicoEscrit"},
                                              {"DataIniReajuste", "pDataInicial"},
                                              {"DataFimReajuste", "pDataFinal"},
                                              {"ConsiderCliebaixa", "pConsiderarClientesBaixados"},
                                              {"ConsiderarTempoReajuste", "pConsiderarTempoReajuste"},
                                              {"ReajustarServicosIndexadosMoeda", "pReajustarServicosIndexadosMoeda"}};

const char *const kSqlEscritorio = "select Nome from PessoaFinanceiro where CodigoPessoaFin = :pCodigoEscrit";

} // namespace

TnTesORServicoFixoReajustar::TnTesORServicoFixoReajustar(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORServicoFixoReajustar::~TnTesORServicoFixoReajustar() = default;

void TnTesORServicoFixoReajustar::ImprimirInterno() {
  const TnLiberarAoSair liberar([this] { Liberar(); });
  Imprimir();
}

// The rows go with the provider that owns them.
void TnTesORServicoFixoReajustar::Liberar() {
  FDados = nullptr;
  FProvedor.reset();
  DestruirSQL(curEscritorio);
}

TnClientDataSet *TnTesORServicoFixoReajustar::ExecutarProvedor() {
  FProvedor = ModuleAs<TnDMPowerParam>(CriarDM(kProvedor, nullptr, ""));
  TnpqPowerParam *params = FProvedor->Params();
  for (const auto &[provedor, relatorio] : kParametrosProvedor)
    params->Param(provedor)->SetValue(RepParam(relatorio));
  FProvedor->Executar();
  TnClientDataSet *dados = CDS(FProvedor->FindComponent("cdsDados"));
  if (!dados)
    throw Exception(std::string(kProvedor) + " não entregou os dados (cdsDados).");
  return dados;
}

// D9: the office code and name of the page's office; one query, re-run per office.
void TnTesORServicoFixoReajustar::DefinirEscritorio(int codigoEscrit) {
  if (!curEscritorio)
    curEscritorio = ExecutarSQL(kSqlEscritorio, Variant(codigoEscrit));
  else
    RefreshSQL(curEscritorio.get(), Variant(codigoEscrit), true);
  curEscritorio->First();
  const std::string nome = curEscritorio->IsEmpty() ? "" : curEscritorio->Fields(0)->AsString();
  RepParam("D9", FormatFloat("0000", codigoEscrit) + " " + nome);
}

void TnTesORServicoFixoReajustar::Imprimir() {
  int feitos = 0;
  double totalPeriodo = 0;
  FUltimoEscrit = FUltimoServico = 0;
  const TnpqParamItem *quebra = Report->GetParams()->ParamUnCheck("pTipoQuebra");
  FTipoQuebra = quebra ? static_cast<TnQuebraRelatorio>(quebra->GetAsInteger()) : qeNenhum;
  ConfigurarTituloColunaServico();

  FDados = ExecutarProvedor();
  if (FDados->IsEmpty())
    return;
  TnClientDataSet &dados = *FDados;
  const int total = dados.RecordCount();
  ixCodigoEscrit = dados.FieldByName("CodigoEscrit")->Index();
  ixCodigoCliente = dados.FieldByName("CodigoCliente")->Index();
  ixCodigoServicoEscrit = dados.FieldByName("CodigoServicoEscrit")->Index();
  ixValorServicoFixo = dados.FieldByName("ValorServicoFixo")->Index();
  ixDataReajuste = dados.FieldByName("DataReajuste")->Index();

  // The first page's office: the row the provider left the data set on.
  DefinirEscritorio(dados.Fields(ixCodigoEscrit)->AsInteger());
  if (FTipoQuebra == qeServico)
    dados.SetIndexFieldNames("CodigoEscrit;CodigoServicoEscrit;RazaoSocialCliente");
  dados.First();

  while (!dados.Eof()) {
    if (MudouGrupoServico())
      ImprimirCabecalhoServico();
    ImprimirLinha();
    totalPeriodo += dados.Fields(ixValorServicoFixo)->AsFloat();
    Report->CSLShowProgress(++feitos, total); // a stop request is not honoured
    FUltimoEscrit = dados.Fields(ixCodigoEscrit)->AsInteger();
    FUltimoServico = dados.Fields(ixCodigoServicoEscrit)->AsInteger();
    dados.Next();
    // Past the last row the fields still read the last row: neither test fires.
    if (MudouGrupoServico())
      ImprimirTotalServico();
    const int escrit = dados.Fields(ixCodigoEscrit)->AsInteger();
    if (escrit != FUltimoEscrit) {
      Report->SetCSLIsPageEnd(true);
      Report->SetPageNo(0);
      DefinirEscritorio(escrit);
    }
  }
  // The last group's total, whatever its value: a group of zero or negative
  // values inside the walk prints one too.
  if (FTipoQuebra == qeServico)
    ImprimirTotalServico();
  ImprimirTotalPeriodo(totalPeriodo);
}

} // namespace nrw

NRW_REGISTER_REPORT(TnTesORServicoFixoReajustar)
