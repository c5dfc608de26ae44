#pragma once
// Date and time texts as the database writes them ("2025-03-01",
// "2025-03-01 10:30:00"), for values handed to a statement as text.
#include <string_view>

namespace nrw {

struct IsoDateTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// "YYYY-MM-DD" (a year of 1 to 4 digits, month and day of 1 or 2) and, when
// `timeAllowed`, an optional time after a blank or a 'T'. A time is
// "HH:MM[:SS[.fraction]]"; the fraction is dropped. Blanks around are
// ignored. Anything else after it, or a date or time that does not exist,
// gives false.
bool ParseIsoDate(std::string_view text, bool timeAllowed, IsoDateTime &out);
// A time of day alone, as above; the date stays 0.
bool ParseIsoTime(std::string_view text, IsoDateTime &out);

} // namespace nrw
