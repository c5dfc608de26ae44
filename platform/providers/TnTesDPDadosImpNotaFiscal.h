#pragma once
// The invoice-print data provider: the invoices of one office to print, their
// items and the client companies' open taxes, and for one invoice at a time
// the client's previous balance and the partial receipts. It only reads.
//
// Runs (Executar), told apart by the parameters:
// - pDemonsSaldoAntInterno "1": previous balance. The receivables of client
//   pCodigoClienteSaldoAnt in office pCodigoEscrit due before pDataSaldoAnt
//   whose open amount (value less receipts and discounts) is above 0, one row
//   each in "cdsSaldoAnteriorPorNota" (CodigoCaixaConta, Valor: the open
//   amount, DataEmissao: the due date, NumeroDctoCR: the document), oldest
//   first, those of one date by their documents, and their sum in
//   "cdsSaldoAnterior" (SaldoAnterior). A client's open receivables are read
//   once per office run, whatever their due date, and each of its invoices
//   takes those due before its date: the rows and their order are those of
//   a statement per invoice, at a cost that does not grow with the office.
//   An office run reads them again.
// - else pImprimiParcial "1": partial receipt. "cdsRecParcial" holds one row
//   whose first column is what was received on the receivables of invoice
//   pSerieNSParcial / pNumeroNSParcial when it is above 0 and the receipts
//   with their discounts stay below the receivables' total, else 0.
// - else an office run: "cdsServico" and "cdsItemsNota", and "cdsImposto"
//   when pListarImpostos is 1 or 2.
// Each run refreshes only its own data sets, in place (the same objects).
//
// The office run's invoices: office pCodigoEscrit; valid ones only
// (CANCELADANS '0') unless pExibirCancelada is "1"; when given, issue date
// pDataEmissao, series pSerie, numbers pNotaInicial..pNotaFinal, issue dates
// pDataIniImpressa..pDataFinImpressa, clients in the inclusion list
// pCodigoCliente (a text that is no inclusion list raises EConvertError);
// pSomenteNaoImpressas "1": those not yet printed (IMPRESSANS other than 1).
// In order of series and number. Dates are "dd/mm/yyyy" (a bad one raises
// EConvertError), numbers integers.
// Per invoice: the receivable columns (NumeroDctoCR, DataVctoCR,
// CodigoCaixaConta) from its receivable due first; CodigoCaixaContaSN is the
// invoice's own account (SERVICONOTA.CODIGOCAIXACONTA: where a cash invoice's
// money went, null for a term invoice); CaixaContaJuroMulta is the account of
// the client's contract in the office; DescrCaixaConta and the rates
// TaxaJuroConta / TaxaMultaConta (percent) come from the receivable's account,
// else the contract's (the account the printer prints). CodigoEmpresa is the client's company,
// CodigoEstab its PESSOAFINANCEIRO.CODIGOESTAB (1 when null); that
// establishment gives InscrEstad, INSCRMUNIC and numerocadmobcontrib (the
// municipal registration). situacaocliente is 4 (commerce/industry) for a
// company, 0 (other) for a person; localmunicprestacao is the office's town;
// OBSERVBAIXACLIENTE is null (no such note is kept). The ISS base is the
// services less bonuses (not below 0); the INSS and withheld-ISS bases are
// that base when their value is above 0, else 0; every rate (Aliq*) is
// value / base in percent with 2 decimals, 0 without a base. The coded NFS-e
// settings NATUREZAOPERACAO, REGIMEESPECIALTRIBUTACAO, SITUACAOTRIBUTARIAIPM
// are the office's (CFGESCRITORIO) and carry a field definition each, whose
// value list TnConfiguradorCamposNFSe fills.
// Items: those of the selected invoices; TipoServico 1, 2, 3, 4 for the
// stored types 1, 2, -1, -2; CodigoMunicipServico is the item's municipal
// code as text. Ordered by invoice, by type when pSepararTipoServ is "1", by
// service code (by description when pOrdenacaoServ is "2"), by amount.
// Taxes: the obligations with status 1 or 2 of the companies and
// establishments of the selected invoices' clients, Imprimiu 0; with
// pListarImpostos 1 only those due in pDataInicial..pDataFinal (a blank end
// leaves that side open); by company, establishment, due date and key.
//
// Left out: cancelling (Cancelado stays False), and any selection beyond the
// parameters above. Registered under its class name when the runtime loads.
#include <memory>
#include <string>
#include <vector>

#include "data/ClientDataSet.h"
#include "data/FieldDefinicao.h"
#include "engine/Modules.h"

namespace nrw {

class TnTesDPDadosImpNotaFiscal : public TnDMPowerParam {
public:
  TnTesDPDadosImpNotaFiscal();
  ~TnTesDPDadosImpNotaFiscal() override;

  void Executar() override;

  // The six result components, in the order above.
  static const std::vector<std::string> &Componentes();
  // The columns of a result component, in order, as the report reads them.
  static const std::vector<TFieldDef> &Campos(const std::string &componente);
  // Every parameter the provider holds.
  static const std::vector<std::string> &Parametros();
  // The "cdsServico" fields that carry a definition of coded values.
  static const std::vector<std::string> &CamposCodificados();

private:
  void ExecutarEscritorio();
  void ExecutarSaldoAnterior();
  void ExecutarRecebimentoParcial();
  std::string Param(const char *name) const;

  TnClientDataSet *servico_, *itens_, *saldo_, *saldoPorNota_, *recParcial_, *imposto_;
  std::vector<std::unique_ptr<TnFieldDefinicao>> definicoes_;
  struct Abertos; // the clients' open receivables read in this office run
  std::unique_ptr<Abertos> abertos_;
};

} // namespace nrw
