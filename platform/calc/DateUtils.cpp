#include "calc/DateUtils.h"

namespace nrw {

int MonthsBetween(TDateTime start, TDateTime end) {
  int y1 = 0, m1 = 0, d1 = 0, y2 = 0, m2 = 0, d2 = 0;
  DecodeDate(start, y1, m1, d1);
  DecodeDate(end, y2, m2, d2);
  const int months = 12 * (y2 - y1) + (m2 - m1) + 1;
  return months > 0 ? months : 0;
}

} // namespace nrw
