#pragma once
// Stand-in for the suite's bank-return provider, registered at load as
// "TnTesDPGerarRetorno": reads a return file, matches its titles with the
// cash account's receivables and leaves one row per title for the data
// module TnTesDMRemessa (see providers/TnTesDMRemessa.h).
//
// In: pCaminhoArquivo, the return file; pLayout and pRelatorioProcesso are
// held as the caller sets them and change nothing.
//
// The return file is a tiny format of our own (no bank's), UTF-8, lines
// ending in LF or CRLF, blank lines skipped:
//
//   CAIXA;<cash account code>
//   <our-number>;<payment date dd/mm/yyyy>;<paid>;<interest>;<fine>;<discount>;<tariff>
//   ...
//
// An our-number is 1 to 17 digits; amounts are digits with an optional
// decimal comma and at most two decimals ("1234,5", no thousands separator).
// Blanks around a field are ignored.
//
// Each title gets a status (TIPOINSCR), the first that holds:
//   4  its our-number (by value: "042" is 42) came on an earlier line;
//   3  no receivable of the account has that our-number: office 0, no
//      document, client 0;
//   1  the receivable is settled (STATUSCR 3);
//   2  CONTARECEBIDA holds a receipt of the receivable dated the payment date
//      with the amount paid;
//   0  otherwise.
// Two receivables of the account with one our-number: the first by office
// and document stands for it.
//
// Out: the rows, in the file's order, with the columns CODIGOBANCO,
// NOMEBANCO, NUMEROAGENCIA, NUMEROCONTA, DIGITOCONTA (CAIXACONTA and BANCO),
// CODIGOCAIXACONTA, NUMERODCTOCR, CODIGOESCRIT, NOMEESCRIT, CODIGOCLIENTE,
// RAZAOSOCIALCLIENTE (the receivable), NOSSONUMERO (the file's text),
// DATAEMISSAOCR (payment date), VALORCR (paid), TAXAJUROCONTA (interest),
// TAXAMULTACONTA (fine), DESCONTOCONTA, TARIFABANCARIA and TIPOINSCR
// (status), handed to the next TnTesDMRemessa made.
//
// It reads with one query per file (the account and its receivables whose
// our-number lies between the file's smallest and largest, with their
// receipts) and writes nothing to the database.
//
// Errors (Exception, nothing handed over): no file named, a file missing or
// unreadable (naming the path), a line that does not parse (naming the file
// and the line), a cash account the database lacks.
//
// Left out: the layouts of real banks, settling the titles and writing
// receipts, occurrences other than payment.
#include "engine/Modules.h"

namespace nrw {

class TnTesDPGerarRetorno : public TnDMPowerParam {
public:
  TnTesDPGerarRetorno();
  ~TnTesDPGerarRetorno() override;
  void Executar() override;
};

} // namespace nrw
