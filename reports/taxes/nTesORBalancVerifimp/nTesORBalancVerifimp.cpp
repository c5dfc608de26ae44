// The run: the two dates, converted strictly, and the one statement that
// gives every company and establishment its previous balance, debit and
// credit.
#include "nTesORBalancVerifimp.h"

#include "app/Queries.h"
#include "engine/Report.h"
#include "nrwBaseDllReg.h"
#include "rtl/Rtl.h"

using namespace nrw;

namespace nrw {

namespace {

// Obligations go by the start of their assessment and payments by their own
// date: before the period into the previous balance, inside it into debit or
// credit, a payment under its obligation's company and establishment (one
// whose obligation is gone counts nowhere). So one period's closing balance is
// the next one's opening. A company and establishment with only earlier
// movement still has its row.
const char *const kMovimento =
    "select G.CODIGOEMPRESA, G.CODIGOESTAB, E.NOMEEMPRESA, S.NOMEESTAB, G.ANTERIOR, G.DEBITO, G.CREDITO "
    "from (select M.CODIGOEMPRESA, M.CODIGOESTAB, sum(M.ANTERIOR) ANTERIOR, sum(M.DEBITO) DEBITO, "
    "sum(M.CREDITO) CREDITO from ("
    "select coalesce(IC.CODIGOEMPRESA, 0) CODIGOEMPRESA, coalesce(IC.CODIGOESTAB, 0) CODIGOESTAB, "
    "case when IC.DATAINICIALAPURACAO < :pDataInicial then IC.VALORIMPOSTO * (-1) else 0 end ANTERIOR, "
    "case when IC.DATAINICIALAPURACAO < :pDataInicial then 0 else IC.VALORIMPOSTO end DEBITO, "
    "cast(0 as numeric(18, 2)) CREDITO "
    "from IMPOSTOCONTROLE IC "
    "where IC.DATAINICIALAPURACAO < :pDataInicial or IC.DATAINICIALAPURACAO <= :pDataFinal "
    "union all "
    "select coalesce(IC.CODIGOEMPRESA, 0), coalesce(IC.CODIGOESTAB, 0), "
    "case when IB.DATAPGTOIMPOSTO < :pDataInicial then IB.VALORPGTOIMPOSTO else 0 end, "
    "cast(0 as numeric(18, 2)), "
    "case when IB.DATAPGTOIMPOSTO < :pDataInicial then 0 else IB.VALORPGTOIMPOSTO end "
    "from IMPOSTOBAIXA IB join IMPOSTOCONTROLE IC on IC.CHAVECONTROLEIMPOSTO = IB.CHAVECONTROLEIMPOSTO "
    "where IB.DATAPGTOIMPOSTO < :pDataInicial or IB.DATAPGTOIMPOSTO <= :pDataFinal"
    ") M group by M.CODIGOEMPRESA, M.CODIGOESTAB) G "
    "left join EMPRESA E on E.CODIGOEMPRESA = G.CODIGOEMPRESA "
    "left join ESTAB S on S.CODIGOEMPRESA = G.CODIGOEMPRESA and S.CODIGOESTAB = G.CODIGOESTAB "
    "order by G.CODIGOEMPRESA, G.CODIGOESTAB";

} // namespace

TnTesORBalancVerifimp::TnTesORBalancVerifimp(TnrwReport *_ARep) : TnrwBaseDll(_ARep) {}

TnTesORBalancVerifimp::~TnTesORBalancVerifimp() = default;

void TnTesORBalancVerifimp::ImprimirInterno() {
  const TnLiberarAoSair liberar([this] { DestruirSQL(cdsMovimento); });
  ImprimirTudo();
}

void TnTesORBalancVerifimp::ImprimirTudo() {
  // A blank or invalid date ends the run before anything prints.
  TnpqPowerParam *params = Report->GetParams();
  FDataInicial = StrToDate(params->GetValues("pDataInicial"));
  FDataFinal = StrToDate(params->GetValues("pDataFinal"));
  AbrirMovimento();
  ImprimirLinhas();
}

void TnTesORBalancVerifimp::AbrirMovimento() {
  cdsMovimento = ExecutarSQL(kMovimento, VarArrayOf({Variant::FromDate(FDataInicial), Variant::FromDate(FDataFinal)}));
  const TnClientDataSet &ds = *cdsMovimento;
  ixCodigoEmpresa = IndiceDe(ds, "CODIGOEMPRESA");
  ixCodigoEstab = IndiceDe(ds, "CODIGOESTAB");
  ixNomeEmpresa = IndiceDe(ds, "NOMEEMPRESA");
  ixNomeEstab = IndiceDe(ds, "NOMEESTAB");
  ixAnterior = IndiceDe(ds, "ANTERIOR");
  ixDebito = IndiceDe(ds, "DEBITO");
  ixCredito = IndiceDe(ds, "CREDITO");
}

} // namespace nrw

NRW_REGISTER_REPORT(TnTesORBalancVerifimp)
