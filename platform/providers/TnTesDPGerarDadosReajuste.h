#pragma once
// Stand-in for the suite's adjustment provider, registered at load as
// "TnTesDPGerarDadosReajuste": the fixed monthly services whose fee falls due
// for adjustment in a period, as one query.
//
// In (texts, as the caller sets them before Executar):
// - CodigoEscrit, CodigoCliente, CodigoServicoEscrit: inclusion lists
//   ("1;3;10-20") of offices, clients and services; blank = all.
// - DataIniReajuste, DataFimReajuste: the period (dd/mm/yyyy); a blank bound
//   leaves that side open.
// - ConsiderCliebaixa, ConsiderarTempoReajuste,
//   ReajustarServicosIndexadosMoeda: switches, on when "1".
// A bad date or list raises EConvertError naming the parameter, before any
// query runs.
//
// Rules, per SERVICOFIXO row:
// - CompetUltimoReajuste: the last adjustment (COMPETULTIMOREAJUSTE) or, for
//   a service never adjusted, its validity start (COMPETINICIALVALID).
// - TempoReajuste: the interval applied, in months: the service's own
//   TEMPOREAJUSTE with ConsiderarTempoReajuste on, 12 when that is off or the
//   interval is null or not above 0.
// - DataReajuste: CompetUltimoReajuste advanced by TempoReajuste months.
// - Due: DataReajuste inside the period and the validity still open then
//   (COMPETFINALVALID null or not before DataReajuste).
// - Clients terminated (CLIENTE.DATABAIXACLIENTE given) only with
//   ConsiderCliebaixa on; services in a currency or index (CODIGOMOEDA other
//   than 0) only with ReajustarServicosIndexadosMoeda on.
//
// Out: the component "cdsDados" (owned, replaced by every run) with the
// columns CodigoEscrit, CodigoCliente, CodigoServicoEscrit, ValorServicoFixo
// (six decimals kept), DataReajuste, DescrServicoEscrit, RazaoSocialCliente,
// CompetUltimoReajuste and TempoReajuste, ordered by office, client name,
// client, service and validity start.
//
// Left out: the adjustment itself (it writes nothing), and Cancelado stays
// False.
#include "engine/Modules.h"

namespace nrw {

class TnClientDataSet;

class TnTesDPGerarDadosReajuste : public TnDMPowerParam {
public:
  TnTesDPGerarDadosReajuste();
  ~TnTesDPGerarDadosReajuste() override;
  void Executar() override;
  // The rows of the last run (nullptr before one).
  TnClientDataSet *Dados() const { return dados_; }

private:
  TnClientDataSet *dados_ = nullptr; // an owned component
};

} // namespace nrw
