#pragma once
// Due dates of the federal tax slips, a stand-in for the date-utility
// package's due-date rule.
//
// CalcularDataVencimento answers the 20th of the month after `data` (time
// 00:00), moved back to the nearest earlier working day. Working days are
// Monday to Friday except the national holidays: the fixed ones (1/1, 21/4,
// 1/5, 7/9, 12/10, 2/11, 15/11, 25/12, and 20/11 from 2024 on, when Black
// Consciousness Day became one) and those that move with Easter
// Sunday (Carnival Monday and Tuesday, Good Friday, Corpus Christi), on which
// banks are closed. The holiday table, the tax code, its variation, the flag
// and the last number are accepted and unused: there are no local holidays or
// per-tax due days here.
#include "rtl/DateTime.h"

namespace nrw {

TDateTime CalcularDataVencimento(int codigoTabFeriado, int codigoImposto, int variacaoImposto, TDateTime data,
                                 bool flag, int numero);

// True on Monday to Friday outside the national holidays.
bool DiaUtil(TDateTime data);
// Easter Sunday of `ano` (Gregorian calendar).
TDateTime DomingoDePascoa(int ano);
// `data` (time dropped) when it is a working day, else the nearest working day before it.
TDateTime DiaUtilAnterior(TDateTime data);

} // namespace nrw
