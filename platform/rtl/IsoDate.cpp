/*
 * Parses date and time texts in year-month-day form with a cursor. Trimmed drops the blanks around
 * the text, then Number and Char each read from `pos` and move it forward, and Time reads the
 * clock part. The result is built in a local IsoDateTime and copied to `out` only once the whole
 * text has been read, so `out` is left as it was when parsing fails.
 */
#include "rtl/IsoDate.h"

#include "rtl/DateTime.h"

namespace nrw {

namespace {

std::string_view Trimmed(std::string_view t) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!t.empty() && blank(t.front()))
    t.remove_prefix(1);
  while (!t.empty() && blank(t.back()))
    t.remove_suffix(1);
  return t;
}

// One to `most` digits at `pos`.
bool Number(std::string_view t, size_t &pos, int most, int &out) {
  out = 0;
  int n = 0;
  // Reads at most `most` digits, so a year written "20251-..." reads as 2025 and leaves the 1 in
  // front of the '-' check, which then fails.
  for (; pos < t.size() && n < most && t[pos] >= '0' && t[pos] <= '9'; ++pos, ++n)
    out = out * 10 + (t[pos] - '0');
  return n > 0;
}

bool Char(std::string_view t, size_t &pos, char c) {
  if (pos >= t.size() || t[pos] != c)
    return false;
  ++pos;
  return true;
}

bool Time(std::string_view t, size_t &pos, IsoDateTime &out) {
  if (!Number(t, pos, 2, out.hour) || !Char(t, pos, ':') || !Number(t, pos, 2, out.minute))
    return false;
  if (Char(t, pos, ':')) {
    if (!Number(t, pos, 2, out.second))
      return false;
    int fraction = 0;
    // The fraction is read and thrown away. A '.' with no digit after it fails, and a tenth digit
    // is left unread, so the end-of-text check in the caller rejects it.
    if (Char(t, pos, '.') && !Number(t, pos, 9, fraction))
      return false;
  }
  // When no seconds are given, `second` keeps its default 0, which always passes this check.
  return out.hour <= 23 && out.minute <= 59 && out.second <= 59;
}

} // namespace

bool ParseIsoDate(std::string_view text, bool timeAllowed, IsoDateTime &out) {
  const std::string_view t = Trimmed(text);
  IsoDateTime v;
  size_t pos = 0;
  // IsValidDate also rejects dates that do not exist, such as 2025-02-30, and years outside
  // 1..9999.
  if (!Number(t, pos, 4, v.year) || !Char(t, pos, '-') || !Number(t, pos, 2, v.month) || !Char(t, pos, '-') ||
      !Number(t, pos, 2, v.day) || !IsValidDate(v.year, v.month, v.day))
    return false;
  if (pos < t.size()) {
    if (!timeAllowed || (t[pos] != ' ' && t[pos] != 'T'))
      return false;
    ++pos;
    // Extra blanks are skipped only after the one ' ' or 'T' separator has been taken, so
    // "2025-03-01  10:30" parses.
    while (pos < t.size() && t[pos] == ' ')
      ++pos;
    if (!Time(t, pos, v))
      return false;
  }
  if (pos != t.size())
    return false;
  out = v;
  return true;
}

bool ParseIsoTime(std::string_view text, IsoDateTime &out) {
  const std::string_view t = Trimmed(text);
  IsoDateTime v;
  size_t pos = 0;
  if (!Time(t, pos, v) || pos != t.size())
    return false;
  out = v;
  return true;
}

} // namespace nrw
