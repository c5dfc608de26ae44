#pragma once
// Date utilities of the report calculations.
//
// MonthsBetween counts calendar months, not elapsed time: the days and the
// time of day of both dates play no part. Holidays, business days and annual
// periods are not handled here.
#include "rtl/DateTime.h"

namespace nrw {

// The calendar months from the month of `start` to the month of `end`, both
// included: 12 x (year difference) + (month difference) + 1. So 15/01 to
// 10/03 of one year is 3, one month is 1, 01/01/2024 to 31/01/2025 is 13.
// 0 when the end's month lies before the start's.
int MonthsBetween(TDateTime start, TDateTime end);

} // namespace nrw
