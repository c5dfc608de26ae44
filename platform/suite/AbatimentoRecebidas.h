#pragma once
// The deduction of receipts from open titles in memory, as the collection
// reports (receivables, collection letter) do it before their walk.
//
// The titles carry the columns CodigoEscrit, CodigoCliente, NumeroDctoCR and
// the open value; the receipts one row per title key with the amount received
// (value plus discount). A receipt is matched on office, client and document:
// a document number repeated in another office is another title. A receipt
// that reaches the title's value leaves 0, a smaller one is subtracted
// unrounded; a receipt without its title is skipped. The titles are then
// filtered on "ValorCR <> 0" and return to the order they came in (the index
// names are cleared again on every way out); the filter stays on.
//
// Left out: the queries (each report reads its own titles and receipts) and
// any rounding. Several titles of one key (after grouping, say by due date)
// take the key's receipts on the first one found only.
#include "data/ClientDataSet.h"

namespace nrw {

// Column positions in the receipts data set.
struct TnColunasRecebidas {
  int CodigoEscrit = 0;
  int CodigoCliente = 0;
  int NumeroDctoCR = 0;
  int ValorRctoCR = 0;
};

// `ixValorCR` is the position of the open value in `titulos`.
void AbaterRecebidas(TnClientDataSet &titulos, int ixValorCR, TnClientDataSet &recebidas, const TnColunasRecebidas &rr);

} // namespace nrw
