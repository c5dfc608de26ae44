#pragma once
// The taxes a client withheld at the settlement of receipts, per receipt, as
// the receipts reports (receipts of a period, services received) show them.
//
// A settlement's withheld movements (ZOLACERTOCX, kind 1, origin 1) name the
// document they settle; the settlement lists that document's receipts it
// settles (ZOLACERTOCXTESCR). Each movement counts once: a settlement's
// withheld total of a document is shared among its receipts of it in
// proportion to what each received (equal shares when they received 0 in
// all), the cents going to the largest remainders and, among equal ones, to
// the lower sequence (Repartir). So a settlement of 970,00 over receipts of
// 500,00 and 470,00 with 30,00 withheld shows 15,46 and 14,54, 30,00 in all,
// and 0,02 over four receipts of 10,00 shows 0,01, 0,01, 0,00 and 0,00.
// A receipt settled by several settlements adds up its shares.
//
// A share belongs to its receipt, and so to the period of the receipt's
// date, whatever the settlement's own date: both reports list receipts by
// their date and show what was withheld on each receipt's line, and a
// settlement dated in a later month than some of its receipts would
// otherwise leave their shares in no month at all.
//
// Rows repeated in the link or in the receipts (tables kept without a key)
// count once; a receipt the link names but the receipts lack takes no share;
// a movement whose document is no receivable, or whose settlement is
// missing, counts nowhere; an empty value is 0.
#include <memory>
#include <string>

#include "data/ClientDataSet.h"
#include "rtl/DateTime.h"

namespace nrw {

// The shares of the settlements that list a receipt dated from `inicio` to
// `fim` (of the offices of the inclusion list `escritorios`; blank: every
// office), each settlement shared among all its receipts, of the period or
// not: one row per receipt with a share, CODIGOESCRIT, NUMERODCTOCR, SEQCR
// and VALORRETIDO, indexed "CODIGOESCRIT;NUMERODCTOCR;SEQCR".
std::unique_ptr<TnClientDataSet> RetidoDosRecebimentos(const std::string &escritorios, TDateTime inicio, TDateTime fim);

} // namespace nrw
