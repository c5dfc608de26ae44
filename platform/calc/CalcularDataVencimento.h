#pragma once
// Due dates of the federal tax slips, a stand-in for the date-utility
// package's due-date rule.
//
// CalcularDataVencimento answers the 20th of the month after `data` (time
// 00:00), moved back to the nearest earlier working day. Working days are
// Monday to Friday except the fixed national holidays (1/1, 21/4, 1/5, 7/9,
// 12/10, 2/11, 15/11, 25/12). The holiday table, the tax code, its
// variation, the flag and the last number are accepted and unused: there are
// no local holidays, movable feasts (Carnival, Good Friday, Corpus Christi) or
// per-tax due days here.
#include "rtl/DateTime.h"

namespace nrw {

TDateTime CalcularDataVencimento(int codigoTabFeriado, int codigoImposto, int variacaoImposto, TDateTime data,
                                 bool flag, int numero);

// True on Monday to Friday outside the fixed national holidays.
bool DiaUtil(TDateTime data);
// `data` (time dropped) when it is a working day, else the nearest working day before it.
TDateTime DiaUtilAnterior(TDateTime data);

} // namespace nrw
