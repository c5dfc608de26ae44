#pragma once
// An amount shared out among several parts (an invoice's value among its
// receivables, a settlement's withheld taxes among its receipts, a receipt's
// among its invoice's items).
#include <vector>

namespace nrw {

// `valor`, rounded to the cent, in shares proportional to `pesos` (equal
// shares when the weights add up to 0) that add up to it. Each share is its
// exact part cut down to the cent; the cents left go one each to the parts
// whose cut was largest, an earlier part before a later one when the cuts are
// equal. So no share strays a cent from its exact part, and equal weights get
// shares a cent apart at most: 0,02 over four equal parts is 0,01 / 0,01 /
// 0,00 / 0,00. A negative amount is shared as its opposite, with the signs
// turned. No weights, no shares.
std::vector<double> Repartir(double valor, const std::vector<double> &pesos);

} // namespace nrw
