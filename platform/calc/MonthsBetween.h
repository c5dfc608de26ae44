#pragma once
// Months between two dates as calendar months, the date utility of the
// month-column reports.
//
// MonthsBetween counts the calendar months from the start's month to the
// end's month, both included: 12 x (end year - start year) + (end month -
// start month) + 1. Days and times do not matter (15/01 to 10/03 is 3); an
// end whose month lies before the start's gives 0. Nothing else of the date
// package (holidays, due dates) is here.
#include "rtl/DateTime.h"

namespace nrw {

int MonthsBetween(TDateTime start, TDateTime end);

} // namespace nrw
