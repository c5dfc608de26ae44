#include "calc/MonthsBetween.h"

namespace nrw {

int MonthsBetween(TDateTime start, TDateTime end) {
  const int months = (YearOf(end) * 12 + MonthOf(end)) - (YearOf(start) * 12 + MonthOf(start)) + 1;
  return months > 0 ? months : 0;
}

} // namespace nrw
