// The run over the definition's obligations, the one payments query re-run
// per obligation, and the two classes this source builds.
#include "nTesORExtratoImpImpostos.h"

#include "app/Queries.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"

using namespace nrw;

namespace nrw {

namespace {

// Every payment of the obligation, without a date limit, in the database's order.
const char *const kPagamentos = " Select DATAPGTOIMPOSTO, VALORPGTOIMPOSTO, OBSERVIMPOSTOBAIXA from IMPOSTOBAIXA "
                                "where CHAVECONTROLEIMPOSTO = :pChaveControleImposto";

constexpr TnAgrupamentoExtrato kPorImposto{
    {"CodigoImposto", "DescrImposto"}, {"CodigoEmpresa", "NomeEmpresa"}, "pSaldoImposto"};
constexpr TnAgrupamentoExtrato kPorEmpresa{
    {"CodigoEmpresa", "NomeEmpresa"}, {"CodigoImposto", "DescrImposto"}, "pSaldoEmpresa"};

} // namespace

// FAgrupamento is a reference. It is bound to kPorImposto or kPorEmpresa, which live at namespace
// scope and outlive the report.
TnTesORExtratoImp::TnTesORExtratoImp(TnrwReport *_ARep, const TnAgrupamentoExtrato &agrupamento)
    : TnrwBaseDll(_ARep), FAgrupamento(agrupamento) {}

TnTesORExtratoImp::~TnTesORExtratoImp() = default;

TnTesORExtratoImpImpostos::TnTesORExtratoImpImpostos(TnrwReport *_ARep) : TnTesORExtratoImp(_ARep, kPorImposto) {}

TnTesORExtratoImpCliente::TnTesORExtratoImpCliente(TnrwReport *_ARep) : TnTesORExtratoImp(_ARep, kPorEmpresa) {}

void TnTesORExtratoImp::ImprimirInterno() {
  // The payments dataset is freed on every way out of ImprimirTudo, including its early returns.
  const TnLiberarAoSair liberar([this] { DestruirSQL(cdsPagamentos); });
  ImprimirTudo();
}

void TnTesORExtratoImp::ImprimirTudo() {
  // With no dataset, or an empty one, nothing prints at all.
  FImpostos = RepDataSet();
  if (!FImpostos)
    return;
  FImpostos->First();
  if (FImpostos->Eof())
    return;
  const TnClientDataSet &ds = *FImpostos;
  ixChaveControleImposto = IndiceDe(ds, "ChaveControleImposto");
  ixDataVctoImposto = IndiceDe(ds, "DataVctoImposto");
  ixValorImposto = IndiceDe(ds, "ValorImposto");
  ixObservImpostoControle = IndiceDe(ds, "ObservImpostoControle");
  // The head and line columns are resolved through the grouping, so the one loop below serves both
  // statements.
  ixCodigoCabecalho = IndiceDe(ds, FAgrupamento.cabecalho.codigo);
  ixNomeCabecalho = IndiceDe(ds, FAgrupamento.cabecalho.nome);
  ixCodigoLinha = IndiceDe(ds, FAgrupamento.linha.codigo);
  ixNomeLinha = IndiceDe(ds, FAgrupamento.linha.nome);

  // The rows must come sorted by the head code. The head prints before a group's first obligation,
  // and the total prints once the next row's head code differs or the rows end. Codes 1, 1, 2 give
  // head 1, two obligations, total, then head 2, one obligation, total. Unsorted rows would split
  // a group into several, each with its own total.
  bool cabecalhoPendente = true;
  FSaldo = 0;
  while (!FImpostos->Eof()) {
    if (cabecalhoPendente) {
      ImprimirCabecalho();
      cabecalhoPendente = false;
    }
    ImprimirImposto();
    AbrirPagamentos(FImpostos->Fields(ixChaveControleImposto)->AsInteger());
    ImprimirPagamentos();
    // The code is read before Next, because Next moves the cursor to the following row.
    const int grupo = FImpostos->Fields(ixCodigoCabecalho)->AsInteger();
    FImpostos->Next();
    if (FImpostos->Eof() || FImpostos->Fields(ixCodigoCabecalho)->AsInteger() != grupo) {
      ImprimirTotal();
      cabecalhoPendente = true;
      FSaldo = 0;
    }
  }
}

// The first call opens the query and resolves its columns. Later calls re-run the same statement
// with the new key, so the column indexes stay valid.
void TnTesORExtratoImp::AbrirPagamentos(int chave) {
  if (cdsPagamentos) {
    RefreshSQL(cdsPagamentos.get(), VarArrayOf({chave}), true);
    return;
  }
  cdsPagamentos = ExecutarSQL(kPagamentos, VarArrayOf({chave}));
  ixDataPgtoImposto = IndiceDe(*cdsPagamentos, "DataPgtoImposto");
  ixValorPgtoImposto = IndiceDe(*cdsPagamentos, "ValorPgtoImposto");
  ixObservImpostoBaixa = IndiceDe(*cdsPagamentos, "ObservImpostoBaixa");
}

} // namespace nrw

#ifdef NRW_EXTRATO_IMP_CLIENTE
NRW_REGISTER_REPORT(TnTesORExtratoImpCliente)
#else
NRW_REGISTER_REPORT(TnTesORExtratoImpImpostos)
#endif
