#pragma once
// Stand-in for the suite's graphic bank-slip provider, registered at load as
// "TnTesDPGerarBoletoGrafico": the slips of one office and cash account, as
// one query.
//
// In (set one by one, in the caller's order): pCodigoBancoCorrespondente,
// pPrefixoNossoNumero, pCodigoEscrit, pCodigoCliente, pCodigoCaixaConta,
// pFiltroCliente, pSerieNS, pNotaInicial, pNotaFinal, pParcelaInicial,
// pParcelaFinal, pNumeroDctoInicial, pNumeroDctoFinal, pNossoNumero,
// pCarteira, pCobranca, pOrdem, pRelatorioProcesso, pNossoNumeroInicial,
// pBoletoGrafico, pBoletoPreImpresso, pBancoValidar, pTipoCobranca, pByte.
//
// Selection: the open receivables (STATUSCR other than 3, null counting as
// open) of office pCodigoEscrit and account pCodigoCaixaConta (integers that
// must be given), narrowed when given by the client inclusion list
// pCodigoCliente, the series pSerieNS, the invoice numbers
// pNotaInicial/pNotaFinal and the document numbers
// pNumeroDctoInicial/pNumeroDctoFinal (documents made of digits only,
// compared as numbers; other documents fall outside a document range).
// Order by pOrdem: 1 document, 2 client name, 3 due date, any other the
// document. A receivable without an our-number is numbered in memory from
// pNossoNumero (1 when blank), in that order; nothing is written. A bad value
// raises Exception naming the parameter before any query runs.
//
// A receivable whose value no bar code holds (below 0,00, or 100.000.000,00
// and more) gets no slip and no our-number, and one whose own our-number does
// not fit its bank's width (below 0, more than 8 digits for bank 341, 11 for
// the others) gets no slip; the report of pRelatorioProcesso is warned,
// naming the office, the document and the client (without a report:
// Exception; providers/TituloDeixadoFora.h). A number given from pNossoNumero
// that outgrows the width raises Exception. An account whose bank is blank or
// has no slip layout, or whose agency, account or wallet (pCarteira, else the
// account's) is blank, 0 or does not fit the free field, raises Exception
// naming the cash account and the part (BoletoCodigos.h).
//
// Out: two owned components. "cdsInformBoleto", one row per slip:
// DataDocumento, NumeroDcto, DataVencimento, ValorDocumento, Sacado,
// CodigoClienteTxt, InscrFederalSacado, LogradSacado, EnderSacado,
// NumEnderSacado, ComplEnderSacado, BairroEnderSacado, CepEnderSacado,
// DDDSacado, FoneSacado, EstadoSacado, MunicSacado (payer from CLIENTE and
// MUNICIPIO), NossoNumero (the bank's digits and the check digit),
// EnderEscritorio (the office's address in one line), LinhaDigitavel,
// CodigoBarra (see BoletoCodigos.h), NomeEscritorio (the office's PESSOAFINANCEIRO.NOME),
// InscrFederalCedente (its establishment's INSCRFEDERAL), DigitaoCobranca,
// NumeroNS, SerieNS, Carteira (pCarteira, else the account's CARTEIRA),
// ConvenioBescTRX (always null: the schema keeps no agreement code),
// NfseNumero (SERVICONOTACOMPLEM, may be null). "cdsCaixaConta", the
// account: TaxaJuroConta and TaxaMultaConta (its rates as text with a
// decimal comma, empty when null), CodigoBanco, NumeroAgencia, DigitoAgencia,
// PostoBeneficiario, NumeroConta, DigitoConta, CodigoCedente; one row when
// any slip was selected and the account exists, none otherwise.
//
// Left out: the correspondent bank, the our-number prefix, installments
// (pParcelaInicial/pParcelaFinal), pFiltroCliente, pCobranca,
// pNossoNumeroInicial, pBoletoGrafico, pBoletoPreImpresso, pBancoValidar,
// pTipoCobranca and pByte are held, not used.
#include <string>
#include <utility>
#include <vector>

#include "engine/Modules.h"

namespace nrw {

class TnClientDataSet;

class TnTesDPGerarBoletoGrafico : public TnDMPowerParam {
public:
  TnTesDPGerarBoletoGrafico();
  ~TnTesDPGerarBoletoGrafico() override;
  void Executar() override;

protected:
  // A sibling provider with a parameter list of its own; a selection
  // parameter it lacks reads as blank.
  explicit TnTesDPGerarBoletoGrafico(const std::vector<const char *> &parametros);
  // Columns a sibling adds to cdsInformBoleto after the standard ones, as
  // (new column, standard column it copies).
  virtual std::vector<std::pair<std::string, std::string>> ColunasAdicionais() const { return {}; }

private:
  void Liberar();
  TnClientDataSet *informBoleto_ = nullptr; // owned components
  TnClientDataSet *caixaConta_ = nullptr;
};

} // namespace nrw
