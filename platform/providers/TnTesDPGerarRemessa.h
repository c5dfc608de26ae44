#pragma once
// Stand-in for the suite's remittance provider, registered at load as
// "TnTesDPGerarRemessa": the titles of one bank remittance, as one query.
//
// In: pCodigoEscrit (office) and pContaCaixa (cash account), integers that
// must be given; pData (dd/mm/yyyy) keeps titles issued on or after it, all
// when blank; pSerieNS, pNotaInicial/pNotaFinal (invoice numbers) and
// pNumeroDctoInicial/pNumeroDctoFinal (document numbers, compared as text)
// narrow the titles when given. A bad value raises Exception naming the
// parameter, before any query runs.
//
// Out: pCds, the reference (rtl/Reference.h) of the rows it owns, freed with
// it: the open titles (STATUSCR other than 3, null counting as open) with an
// our-number, in our-number order, with the columns CODIGOBANCO, NOMEBANCO,
// NUMEROAGENCIA, NUMEROCONTA, DIGITOCONTA, CODIGOCAIXACONTA, CODIGOCLIENTE,
// RAZAOSOCIALCLIENTE, NUMERODCTOCR, NOSSONUMERO (text: the bank's digits and
// the check digit, as the slip shows it, BoletoCodigos.h), DATAEMISSAOCR,
// DATAVCTOCR, VALORCR, CODIGOESCRIT, NOMEESCRIT and NOSSONUMEROTITULO (the
// number as the title holds it: the rows' order is a column of theirs, so
// that titles of one number come in the reader's order of their documents,
// app/Queries.h). A title whose our-number has no place on the slip (below
// 0, more than 8 digits for bank 341, 11 for the others) is left out, and the
// report of pRelatorioProcesso is warned, naming its office, document and
// client (without a report: Exception; providers/TituloDeixadoFora.h).
//
// Left out: the remittance itself. It writes no file (pCaminhoArquivo) and
// nothing to the database, knows no layouts, and ignores pMensagem,
// pCarteira, pTipoCobranca, pPostagemTitulo, pLayout, pEmissaoBoleto,
// pNossoNumero, pJuro, pMulta, pAceite, pProtesto and pProtestoDias (it
// holds them, as the caller sets them).
#include "engine/Modules.h"

namespace nrw {

class TnClientDataSet;

class TnTesDPGerarRemessa : public TnDMPowerParam {
public:
  TnTesDPGerarRemessa();
  ~TnTesDPGerarRemessa() override;
  void Executar() override;
  // The rows of the last run (nullptr before one).
  TnClientDataSet *Dados() const { return dados_; }

private:
  TnClientDataSet *dados_ = nullptr; // an owned component
};

} // namespace nrw
