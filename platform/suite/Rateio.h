#pragma once
// An amount shared out among several parts (an invoice's value among its
// receivables, a settlement's withheld taxes among its receipts).
#include <vector>

namespace nrw {

// `valor` in shares proportional to `pesos` (equal shares when the weights
// add up to 0), each rounded to the cent; the last share is what the others
// leave, so the shares add up to `valor`. No weights, no shares.
std::vector<double> Repartir(double valor, const std::vector<double> &pesos);

} // namespace nrw
