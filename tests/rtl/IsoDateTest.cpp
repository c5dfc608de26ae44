// Date and time texts as the database writes them: what is taken, what is
// refused, and that a refusal leaves the target as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "rtl/IsoDate.h"

using namespace nrw;

namespace {

// Prints every field zero-padded as year-month-day hour:minute:second, so a whole parsed value is
// compared as one string against the table's expected text.
std::string Str(const IsoDateTime &v) {
  char b[40];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d", v.year, v.month, v.day, v.hour, v.minute, v.second);
  return b;
}

// The cases show that fractional seconds are dropped rather than rounded, since 23:59:59.999 stays
// at 59. A missing second reads as zero, but a missing minute, a trailing dot or any trailing
// character is refused.
TEST(IsoDate, DatesWithAndWithoutATime) {
  struct Case {
    const char *text;
    bool timeAllowed;
    const char *parsed; // "" when refused
  } cases[] = {
      {"2025-03-01", false, "2025-03-01 00:00:00"},
      {"  2025-3-1\t", false, "2025-03-01 00:00:00"},
      {"2024-02-29", false, "2024-02-29 00:00:00"},
      {"2025-03-01 10:11:12", true, "2025-03-01 10:11:12"},
      {"2025-03-01T10:11:12", true, "2025-03-01 10:11:12"},
      {"2025-03-01 10:11", true, "2025-03-01 10:11:00"},
      {"2025-03-01 23:59:59.999", true, "2025-03-01 23:59:59"},
      {"2025-03-01 10:11:12", false, ""},
      {"2025-02-29", false, ""},
      {"2025-13-01", true, ""},
      {"0000-01-01", true, ""},
      {"2025-03-01 24:00:00", true, ""},
      {"2025-03-01 10:60", true, ""},
      {"2025-03-01 10:11:12x", true, ""},
      {"2025-03-01x", true, ""},
      {"2025-03-01 10", true, ""},
      {"2025-03-01 10:11:12.", true, ""},
      {"02/01/2025", true, ""},
      {"12025-03-01", true, ""},
      {"", true, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // The value starts at 0001-02-03 04:05:06, which no case parses to. Any field that a refused
    // parse overwrote would therefore show in the comparison below.
    IsoDateTime v{1, 2, 3, 4, 5, 6};
    const bool ok = ParseIsoDate(c.text, c.timeAllowed, v);
    // The table's empty expected text stands for refusal, so success is expected exactly when that
    // text has a first character.
    EXPECT_EQ(ok, *c.parsed != 0);
    EXPECT_EQ(Str(v), ok ? c.parsed : "0001-02-03 04:05:06");
  }
}

// ParseIsoTime leaves the date fields at zero, as the expected texts show. A full date with no
// time is refused.
TEST(IsoDate, ATimeOfDayAlone) {
  struct Case {
    const char *text, *parsed;
  } cases[] = {
      {"10:11:12", "0000-00-00 10:11:12"},
      {" 7:05 ", "0000-00-00 07:05:00"},
      {"00:00:00.5", "0000-00-00 00:00:00"},
      {"10:11:12 x", ""},
      {"25:00:00", ""},
      {"2025-03-01", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // v is default-constructed, and its contents are compared only after a successful parse. A
    // refusal is therefore checked by its result alone.
    IsoDateTime v;
    const bool ok = ParseIsoTime(c.text, v);
    EXPECT_EQ(ok, *c.parsed != 0);
    if (ok) {
      EXPECT_EQ(Str(v), c.parsed);
    }
  }
}

} // namespace
