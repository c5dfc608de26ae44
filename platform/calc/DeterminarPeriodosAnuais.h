#pragma once
// Bounds of the periods of a year around a date, from the date-utility
// package. Only the calendar month (kind 4) is provided, the one kind the
// reports ask for: the first day of the month before the date's month, the
// last day of the date's month and the first day of the month after it. Any
// other kind raises EConvertError naming it. Results are whole days (time
// 00:00); date 0 (30/12/1899) is an ordinary day here (01/11/1899,
// 31/12/1899, 01/01/1900).
#include "rtl/DateTime.h"
#include "rtl/Object.h"

namespace nrw {

// The period kinds by ordinal; only the month is provided.
enum TnPeriodosAnuais : int { paMensal = 4 };

class TnDeterminarPeriodosAnuais : public TObject {
public:
  // First day of the period before the one holding `data`.
  static TDateTime InicioPeriodoAnterior(TDateTime data, TnPeriodosAnuais periodo);
  // Last day of the period holding `data`.
  static TDateTime FinalPeriodo(TDateTime data, TnPeriodosAnuais periodo);
  // First day of the period after the one holding `data`.
  static TDateTime InicioProximoPeriodo(TDateTime data, TnPeriodosAnuais periodo);
};

} // namespace nrw
