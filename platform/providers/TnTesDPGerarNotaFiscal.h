#pragma once
// Stand-in for the suite's invoice-generation provider, registered at load as
// "TnTesDPGerarNotaFiscal": the invoices that generating the month's billing
// would make, as two data sets. It only reads: nothing is stored, no number
// is taken from the database.
//
// Invoices: one per service contract (SERVICOCONTRATO) of the offices in the
// inclusion list pCodigoEscrit and the clients in pCliente (blank: all),
// active at pDataBase (no DATABAIXACLIENTE on the contract, or a later one),
// that gets at least one item.
//
// Items, quantity 1 each:
// - pGerarValorServicoFixo "1": the contract's fixed services (SERVICOFIXO)
//   valid in pDataBase's month (a competence counts for its whole month: the
//   validity starts in or before that month and has no end or ends in or
//   after it). A value in another currency is multiplied by that currency's
//   latest quote (COTACAO) dated up to pDataBase; every value is rounded to
//   cents. Without such a quote, or when it is empty, 0 or below, the item
//   is valued 0 with the note "Sem cotação: " and what failed
//   (ObsServNotaItem), and the report of pRelatorioProcesso is warned, naming
//   the currency, the date, the client and the service (without a report:
//   Exception). A generation that went on silently would bill less than
//   agreed.
// - pGerarValoresServicoVariavel "1": the contract's variable services
//   (SERVICOVARIAVEL) without an invoice (SERIENS null) dated pDataInicial to
//   pDataFinal (a blank date leaves its side open).
// - Both kinds only for the services in the inclusion list pServico (blank:
//   all).
// - pHonorarioBalanco "1": when the contract has fixed billing items (type
//   1), one more item of service pHBCodigoServicoEscrit worth pPorcentagem
//   per cent (',' as decimal) of their sum, rounded to cents.
// Descriptions and types come from SERVICOESCRIT (a service it lacks has an
// empty description and no type). Within an invoice, items by service code,
// by description and code with pOrdenaServicoEscrit "2"; a service billed
// twice keeps fixed before variable, variable by date.
//
// Invoices by client code, by client name and code with pOrdenacao "2", then
// by office; numbered from pNumeroInicialNota (blank: 1) in series pSerie,
// one number per invoice across the run. Issue date pDataEmissao (blank:
// pDataBase), base date pDataBase, period pPeriodoBase as given.
// Values, each rounded to cents: gross = items of types 1 and 2; deductions =
// items of types below 0; base = type 1 less deductions, not below 0; ISS 2%
// of the base (the office's own, not withheld). For a client with
// CLIENTE.IRRF 1: IRRF 1.5% of the base when that reaches 10.00, PIS 0.65%,
// COFINS 3% and CSLL 1% when the three together reach 10.00. INSS and ISS
// withheld are 0. Net = gross less deductions less the withheld taxes.
// Due date: the issue date for pFormaPgto "1"; pDataVcto for
// pDesconsidDataVcto "1"; else the contract's DIAVCTO in the month after the
// issue, clipped to that month (no day: the day a month later).
// Account: pCodigoCaixaConta for pFormaPgto "1" (blank: none), else the
// contract's.
//
// Results: "cdsServicoNota" (one row per invoice, left on its first row) and
// "cdsServicoNotaItem" (one row per item, by invoice), refilled in place by
// every run. A list that is no inclusion list, a date or number that does not
// convert, a blank pDataBase, and with pHonorarioBalanco "1" a blank service
// or percentage raise EConvertError (naming the parameter) before any query
// runs.
//
// Left out: storing the invoices, their receivables and the variable
// services' marks; pCodigoCaixaPlano, pObservacao and pObservacaoCaixa are
// held as the caller sets them and not used.
#include <string>
#include <vector>

#include "data/FieldType.h"
#include "engine/Modules.h"

namespace nrw {

class TnClientDataSet;
struct TFieldDef;

class TnTesDPGerarNotaFiscal : public TnDMPowerParam {
public:
  TnTesDPGerarNotaFiscal();
  ~TnTesDPGerarNotaFiscal() override;

  void Executar() override;

  // The two result components, invoices first.
  static const std::vector<std::string> &Componentes();
  // The columns of a result component, in order.
  static const std::vector<TFieldDef> &Campos(const std::string &componente);
  // Every parameter the provider holds.
  static const std::vector<std::string> &Parametros();

private:
  TnClientDataSet *notas_ = nullptr; // owned components
  TnClientDataSet *itens_ = nullptr;
};

} // namespace nrw
