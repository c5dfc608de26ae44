#pragma once
// Internal to the date units: a TDateTime split into day number and the
// milliseconds of the day, and back.
#include <cstdint>

#include "rtl/DateTime.h"

namespace nrw::detail {

void SplitDateTime(TDateTime d, int64_t &days, int &ms); // EConvertError outside 0001..9999
TDateTime ComposeDateTime(int64_t days, int ms);
int DayOfWeekIndex(TDateTime d); // 0 = Sunday

} // namespace nrw::detail
