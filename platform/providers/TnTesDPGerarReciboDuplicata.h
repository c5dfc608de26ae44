#pragma once
// Stand-in for the suite's provider of receipts of bills received,
// registered at load as "TnTesDPGerarReciboDuplicata": the receipts
// (CONTARECEBIDA with its CONTARECEBER and CLIENTE) of one office, to print
// as receipts given to the clients.
//
// In (all text): pCodigoEscrit, the office, an integer that must be given;
// pDataInicial and pDataFinal (dd/mm/yyyy), the receipt dates kept, a blank
// bound leaving that side open; pNumeroDcto, when not blank, keeps only that
// document (bound as a value, compared after trimming); pReferReport, the
// reference (rtl/Reference.h) of the live report the receipts are for. A bad
// date or office, or a report reference that names no live report, raises
// Exception naming the parameter, before any query runs.
//
// Out: the component "nSQLReciboDuplicata" (a TnSQLDataSet the provider owns,
// the same object on every run) holds one row per receipt with the columns
// NumeroDctoCR, DataRctoCR, ValorRctoCR, MultaRctoCR, JuroRctoCR,
// DescontoRctoCR, ValorTarifa, ValorCR (the receivable's value), ObservRcto,
// CodigoCliente (the receivable's client) and RazaoSocialCliente, ordered by
// client code, document and receipt sequence, so a client's rows follow each
// other.
//
// Left out: cancelling (Cancelado stays False; tests register a provider
// that cancels under the same name) and any use of the report beyond
// checking that it is there.
#include "engine/Modules.h"

namespace nrw {

class TnSQLDataSet;

class TnTesDPGerarReciboDuplicata : public TnDMPowerParam {
public:
  TnTesDPGerarReciboDuplicata();
  ~TnTesDPGerarReciboDuplicata() override;
  void Executar() override;
  // The rows of the last run (the component "nSQLReciboDuplicata").
  TnSQLDataSet *Recibos() const { return recibos_; }

private:
  TnSQLDataSet *recibos_; // an owned component
};

} // namespace nrw
