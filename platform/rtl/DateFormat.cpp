// Date texts in the Brazilian conventions: "dd/mm/yyyy", "hh:nn:ss",
// Portuguese month and day names. Fixed, whatever the process locale.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>

#include "rtl/DateTime.h"
#include "rtl/DateTimeParts.h"
#include "rtl/Exceptions.h"

namespace nrw {
namespace {

// Months are indexed by month minus one. kShortDays and kLongDays are indexed by
// detail::DayOfWeekIndex, with domingo at position 0.
const std::string kLongMonths[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                   "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
const std::string kShortMonths[] = {"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"};
const std::string kLongDays[] = {"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                                 "quinta-feira", "sexta-feira",   "sábado"};
const std::string kShortDays[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};

// The value's digits, zeros in front up to `width` (every date printed goes
// through here, so no formatted print).
std::string pad(int value, int width) {
  // Negative values go through snprintf, which puts the sign ahead of the zeros; pad(-5, 2) gives
  // "-5".
  if (value < 0) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    return buf;
  }
  // For positive values, the digits are collected in reverse and laid into a zero-filled string
  // that is never cut: pad(7, 2) is "07", and pad(2024, 2) is "2024". Twelve places hold any int.
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  std::string out(static_cast<size_t>(std::max(width, n)), '0');
  for (int i = 0; i < n; ++i)
    out[out.size() - 1 - static_cast<size_t>(i)] = digits[i];
  return out;
}

struct Parts {
  int year, month, day, hour, min, sec, ms;
};

Parts decode(TDateTime d) {
  Parts p{};
  DecodeDate(d, p.year, p.month, p.day);
  DecodeTime(d, p.hour, p.min, p.sec, p.ms);
  return p;
}

std::string shortDate(const Parts &p) {
  // Years 0..9999 take the fixed ten-character path. Others, such as year 12345 or a negative
  // year, go through pad and come out longer.
  if (p.year < 0 || p.year > 9999)
    return pad(p.day, 2) + "/" + pad(p.month, 2) + "/" + pad(p.year, 4);
  const char text[10] = {static_cast<char>('0' + p.day / 10),
                         static_cast<char>('0' + p.day % 10),
                         '/',
                         static_cast<char>('0' + p.month / 10),
                         static_cast<char>('0' + p.month % 10),
                         '/',
                         static_cast<char>('0' + p.year / 1000),
                         static_cast<char>('0' + p.year / 100 % 10),
                         static_cast<char>('0' + p.year / 10 % 10),
                         static_cast<char>('0' + p.year % 10)};
  return std::string(text, sizeof text);
}
std::string longTime(const Parts &p) { return pad(p.hour, 2) + ":" + pad(p.min, 2) + ":" + pad(p.sec, 2); }
// Any nonzero part, milliseconds included, counts as a time, so DateTimeToStr and the C token add
// the time only then.
bool hasTime(const Parts &p) { return p.hour || p.min || p.sec || p.ms; }

std::string_view trimmed(std::string_view s) {
  // Every byte up to and including space is stripped, so tabs, CR and LF go too; bytes above 127
  // stay because of the unsigned cast.
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
    s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
    s.remove_suffix(1);
  return s;
}

// Digits only, 1..maxLen of them.
bool number(std::string_view s, size_t minLen, size_t maxLen, int &out) {
  // Every call here passes maxLen of at most 4, so v cannot overflow; minLen lets the year demand
  // at least two digits.
  if (s.size() < minLen || s.size() > maxLen)
    return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9')
      return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

// "d/m/y" or "d/m": day and month of 1-2 digits, year of 2 or 4 digits.
bool parseDate(std::string_view s, TDateTime &out) {
  size_t a = s.find('/');
  if (a == std::string_view::npos)
    return false;
  size_t b = s.find('/', a + 1);
  int day, month, year;
  if (!number(s.substr(0, a), 1, 2, day))
    return false;
  if (b == std::string_view::npos) {
    if (!number(s.substr(a + 1), 1, 2, month))
      return false;
    // Without a year, the current year is taken.
    year = YearOf(Date());
  } else {
    if (!number(s.substr(a + 1, b - a - 1), 1, 2, month))
      return false;
    std::string_view y = s.substr(b + 1);
    // Three-digit years are refused. Two digits go through a fixed window: 49 becomes 2049 and 50
    // becomes 1950.
    if (y.size() != 2 && y.size() != 4)
      return false;
    if (!number(y, 2, 4, year))
      return false;
    if (y.size() == 2)
      year += year < 50 ? 2000 : 1900; // fixed century window
  }
  // IsValidDate rejects a day the month lacks before EncodeDate is called.
  if (!IsValidDate(year, month, day))
    return false;
  out = EncodeDate(year, month, day);
  return true;
}

// "h:n" or "h:n:s", each 1-2 digits.
bool parseTime(std::string_view s, TDateTime &out) {
  size_t a = s.find(':');
  if (a == std::string_view::npos)
    return false;
  size_t b = s.find(':', a + 1);
  // Seconds default to 0, so "12:5" is 12:05:00.
  int h, n, sec = 0;
  if (!number(s.substr(0, a), 1, 2, h))
    return false;
  if (!number(s.substr(a + 1, b == std::string_view::npos ? std::string_view::npos : b - a - 1), 1, 2, n))
    return false;
  if (b != std::string_view::npos && !number(s.substr(b + 1), 1, 2, sec))
    return false;
  if (h > 23 || n > 59 || sec > 59)
    return false;
  out = EncodeTime(h, n, sec, 0);
  return true;
}

bool parseDateTime(std::string_view s, TDateTime &out) {
  s = trimmed(s);
  // Date and time are split at the first space only, and blanks after it are trimmed from the time
  // part.
  size_t blank = s.find(' ');
  TDateTime date;
  if (!parseDate(s.substr(0, blank), date))
    return false;
  if (blank == std::string_view::npos) {
    out = date;
    return true;
  }
  TDateTime time;
  if (!parseTime(trimmed(s.substr(blank)), time))
    return false;
  // The time fraction becomes whole milliseconds, rounded to the nearest: 12:30 is 0.5208333 of a
  // day, or 45000000 ms.
  out = detail::ComposeDateTime(static_cast<int64_t>(date), static_cast<int>(time * 86400000.0 + 0.5));
  return true;
}

// Gives the length of the run of one letter, in any case, starting at i; for "ddMM" at 0 with 'D'
// it is 2. For a non-letter it counts repeats of that character.
size_t runLength(const std::string &f, size_t i, char upper) {
  size_t n = 0;
  while (i + n < f.size() && std::toupper(static_cast<unsigned char>(f[i + n])) == upper)
    ++n;
  return n;
}

} // namespace

const std::string &LongMonthName(int month) {
  if (month < 1 || month > 12)
    throw ERangeError("Month out of range: " + std::to_string(month));
  return kLongMonths[month - 1];
}

const std::string &ShortMonthName(int month) {
  if (month < 1 || month > 12)
    throw ERangeError("Month out of range: " + std::to_string(month));
  return kShortMonths[month - 1];
}

// A zero value stands for no date and prints as empty text, here and in the formatters below.
std::string DateToStr(TDateTime d) { return d == 0 ? std::string() : shortDate(decode(d)); }

std::string DateTimeToStr(TDateTime d) {
  if (d == 0)
    return {};
  Parts p = decode(d);
  return hasTime(p) ? shortDate(p) + " " + longTime(p) : shortDate(p);
}

std::string FormatDateTime(const std::string &format, TDateTime d) {
  if (d == 0)
    return {};
  // Only an exact, case-sensitive match takes this path; other spellings such as "DD/MM/YYYY" go
  // through the token loop, which gives the same text.
  if (format == "dd/mm/yyyy") { // the reports' usual date
    Parts p{};
    DecodeDate(d, p.year, p.month, p.day);
    return shortDate(p);
  }
  Parts p = decode(d);
  std::string out;
  char lastToken = 0; // "m" right after "h" is minutes
  for (size_t i = 0; i < format.size();) {
    char c = format[i];
    char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Quoted text is copied without its quotes, and an unclosed quote runs to the end. Quoted text
    // leaves lastToken as it was.
    if (c == '"' || c == '\'') {
      size_t close = format.find(c, i + 1);
      if (close == std::string::npos)
        close = format.size();
      out += format.substr(i + 1, close - i - 1);
      i = close + 1;
      continue;
    }
    size_t n = runLength(format, i, u);
    switch (u) {
    // d, dd, ddd and dddd give the day, the padded day, the short weekday and the long weekday.
    // ddddd gives the short date, and six or more give the long date in Portuguese words.
    case 'D':
      if (n == 1)
        out += std::to_string(p.day);
      else if (n == 2)
        out += pad(p.day, 2);
      else if (n == 3)
        out += kShortDays[detail::DayOfWeekIndex(d)];
      else if (n == 4)
        out += kLongDays[detail::DayOfWeekIndex(d)];
      else if (n == 5)
        out += shortDate(p);
      else
        out += kLongDays[detail::DayOfWeekIndex(d)] + ", " + std::to_string(p.day) + " de " + kLongMonths[p.month - 1] +
               " de " + pad(p.year, 4);
      break;
    case 'M':
      // One or two m right after an h token mean minutes. In "hh:mm" the colon is not a letter and
      // leaves lastToken at H, while "mm/yy" gives the month.
      if (n <= 2 && lastToken == 'H')
        out += n == 1 ? std::to_string(p.min) : pad(p.min, 2);
      else if (n == 1)
        out += std::to_string(p.month);
      else if (n == 2)
        out += pad(p.month, 2);
      else if (n == 3)
        out += kShortMonths[p.month - 1];
      else
        out += kLongMonths[p.month - 1];
      break;
    case 'Y':
      // y and yy give two digits; three or more give the full year padded to four.
      out += n <= 2 ? pad(p.year % 100, 2) : pad(p.year, 4);
      break;
    case 'H':
      out += n == 1 ? std::to_string(p.hour) : pad(p.hour, 2);
      break;
    case 'N':
      out += n == 1 ? std::to_string(p.min) : pad(p.min, 2);
      break;
    case 'S':
      out += n == 1 ? std::to_string(p.sec) : pad(p.sec, 2);
      break;
    case 'Z':
      // z and zz give milliseconds unpadded; zzz or more pads them to three digits.
      out += n < 3 ? std::to_string(p.ms) : pad(p.ms, 3);
      break;
    case 'T':
      // t gives hh:nn; tt or more gives hh:nn:ss.
      out += n == 1 ? pad(p.hour, 2) + ":" + pad(p.min, 2) : longTime(p);
      break;
    case 'C':
      out += hasTime(p) ? shortDate(p) + " " + longTime(p) : shortDate(p);
      break;
    default:
      out.append(format, i, n); // separators and anything else as written
      break;
    }
    // Any letter, even one with no meaning that was copied as written, replaces lastToken, so "h x
    // m" prints the month for m.
    if (u >= 'A' && u <= 'Z')
      lastToken = u;
    i += n;
  }
  return out;
}

// Takes a date only: text with a time after it fails, because parseDate's year part would then
// hold the rest.
bool TryStrToDate(const std::string &s, TDateTime &out) { return parseDate(trimmed(s), out); }

TDateTime StrToDate(const std::string &s) {
  TDateTime d;
  if (!TryStrToDate(s, d))
    throw EConvertError("'" + s + "' is not a valid date");
  return d;
}

// Raises EParamConvertError, which carries the parameter's name, instead of EConvertError.
TDateTime StrToDate(const std::string &param, const std::string &s) {
  TDateTime d;
  if (!TryStrToDate(s, d))
    throw EParamConvertError(param, "'" + s + "' is not a valid date");
  return d;
}

// Returns def for any text that TryStrToDate refuses, blank text included.
TDateTime StrToDateDef(const std::string &s, TDateTime def) {
  TDateTime d;
  return TryStrToDate(s, d) ? d : def;
}

bool TryStrToDateTime(const std::string &s, TDateTime &out) { return parseDateTime(s, out); }

TDateTime StrToDateTime(const std::string &s) {
  TDateTime d;
  if (!TryStrToDateTime(s, d))
    throw EConvertError("'" + s + "' is not a valid date and time");
  return d;
}

TDateTime StrToDateTimeDef(const std::string &s, TDateTime def) {
  TDateTime d;
  return TryStrToDateTime(s, d) ? d : def;
}

} // namespace nrw
