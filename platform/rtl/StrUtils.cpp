#include "rtl/StrUtils.h"

#include <algorithm>
#include <cctype>

#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace nrw {
namespace {

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

} // namespace

size_t ByteOffset(std::string_view s, int index) {
  size_t i = 0;
  for (int n = 0; i < s.size() && n < index; ++n) {
    ++i;
    while (i < s.size() && isContinuation(s[i]))
      ++i;
  }
  return i;
}

namespace {

// Letters of Latin-1 and the Western European additions (œ š ž ÿ). Every pair
// has the same UTF-8 length, so case mapping keeps byte offsets.
char32_t upperOf(char32_t c) {
  if (c < 0x80)
    return c >= 'a' && c <= 'z' ? c - 32 : c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
    return c - 0x20;
  switch (c) {
  case 0xFF:
    return 0x178;
  case 0x153:
    return 0x152;
  case 0x161:
    return 0x160;
  case 0x17E:
    return 0x17D;
  default:
    return c;
  }
}

char32_t lowerOf(char32_t c) {
  if (c < 0x80)
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
    return c + 0x20;
  switch (c) {
  case 0x178:
    return 0xFF;
  case 0x152:
    return 0x153;
  case 0x160:
    return 0x161;
  case 0x17D:
    return 0x17E;
  default:
    return c;
  }
}

// Maps the one- and two-byte characters; anything else is copied as it is.
// A mapped character keeps its length, so the copy is mapped in place.
template <class Map> std::string mapCase(const std::string &s, Map map) {
  std::string out = s;
  for (size_t i = 0; i < out.size(); ++i) {
    const unsigned char b = out[i];
    if (b < 0x80) {
      out[i] = static_cast<char>(map(b));
    } else if ((b & 0xE0) == 0xC0 && i + 1 < out.size() && isContinuation(out[i + 1])) {
      char32_t c = map(static_cast<char32_t>(((b & 0x1F) << 6) | (static_cast<unsigned char>(out[i + 1]) & 0x3F)));
      out[i] = static_cast<char>(0xC0 | (c >> 6));
      out[i + 1] = static_cast<char>(0x80 | (c & 0x3F));
      ++i;
    }
  }
  return out;
}

bool blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

int charCount(std::string_view s) {
  return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return !isContinuation(c); }));
}

} // namespace

std::string Trim(const std::string &s) { return TrimRight(TrimLeft(s)); }

std::string TrimLeft(const std::string &s) {
  size_t b = 0;
  while (b < s.size() && blank(s[b]))
    ++b;
  return s.substr(b);
}

std::string TrimRight(const std::string &s) {
  size_t e = s.size();
  while (e > 0 && blank(s[e - 1]))
    --e;
  return s.substr(0, e);
}

int Length(const std::string &s) { return charCount(s); }

int CharCount(std::string_view s) { return charCount(s); }

std::string Copy(const std::string &s, int index, int count) {
  if (index < 1)
    index = 1;
  if (count <= 0)
    return "";
  size_t b = ByteOffset(s, index - 1);
  if (b >= s.size())
    return "";
  // Cut from a view: no copy of the rest of the text first.
  const std::string_view rest = std::string_view(s).substr(b);
  return std::string(rest.substr(0, ByteOffset(rest, count)));
}

int Pos(const std::string &sub, const std::string &s) {
  if (sub.empty())
    return 0;
  size_t at = s.find(sub);
  if (at == std::string::npos)
    return 0;
  return charCount(std::string_view(s).substr(0, at)) + 1;
}

std::string UpperCase(const std::string &s) {
  std::string out = s;
  for (char &c : out)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 32);
  return out;
}

std::string LowerCase(const std::string &s) {
  std::string out = s;
  for (char &c : out)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c + 32);
  return out;
}

// Lambdas, not the functions' addresses: the maps are inlined.
std::string AnsiUpperCase(const std::string &s) { return mapCase(s, [](char32_t c) { return upperOf(c); }); }
std::string AnsiLowerCase(const std::string &s) { return mapCase(s, [](char32_t c) { return lowerOf(c); }); }

int CompareText(const std::string &a, const std::string &b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int ca = AsciiUpper(static_cast<unsigned char>(a[i]));
    int cb = AsciiUpper(static_cast<unsigned char>(b[i]));
    if (ca != cb)
      return ca - cb;
  }
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

bool SameText(const std::string &a, const std::string &b) {
  // Names are mostly written alike: equal bytes answer without folding case.
  return a.size() == b.size() && (a == b || CompareText(a, b) == 0);
}

std::string StringReplace(const std::string &s, const std::string &oldPattern, const std::string &newPattern,
                          unsigned flags) {
  if (oldPattern.empty())
    return s;
  bool ignoreCase = flags & rfIgnoreCase;
  // Case mapping keeps byte offsets, so positions found in the upper-case
  // copy are positions in the original.
  const std::string hay = ignoreCase ? AnsiUpperCase(s) : s;
  const std::string needle = ignoreCase ? AnsiUpperCase(oldPattern) : oldPattern;
  std::string out;
  size_t from = 0;
  while (from <= s.size()) {
    size_t at = hay.find(needle, from);
    if (at == std::string::npos)
      break;
    out.append(s, from, at - from);
    out += newPattern;
    from = at + needle.size();
    if (!(flags & rfReplaceAll))
      break;
  }
  out.append(s, std::min(from, s.size()), std::string::npos);
  return out;
}

std::string Format(const std::string &fmt, const std::vector<std::string> &args) {
  auto invalid = [&] { return EConvertError("Format '" + fmt + "' invalid or incompatible with argument"); };
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] != '%') {
      out += fmt[i];
      continue;
    }
    if (++i >= fmt.size())
      throw invalid();
    char spec = static_cast<char>(std::tolower(static_cast<unsigned char>(fmt[i])));
    if (spec == '%') {
      out += '%';
      continue;
    }
    if ((spec != 'd' && spec != 's') || next >= args.size())
      throw invalid();
    const std::string &arg = args[next++];
    int64_t number;
    // %d fills SQL texts: only an integer may stand there.
    if (spec == 'd' && (!TryStrToInt64(arg, number) || arg.empty() || arg[0] == ' '))
      throw invalid();
    out += spec == 'd' ? std::to_string(number) : arg;
  }
  return out;
}

size_t Utf8CharBytes(std::string_view s, size_t i, size_t *start) {
  const auto at = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  if (start)
    *start = 1;
  if (i >= s.size())
    return 0;
  const unsigned c = at(0);
  if (c < 0x80)
    return 1;
  // Continuation bytes after the first; the second byte's range excludes
  // overlong forms, surrogates and what lies above U+10FFFF.
  size_t need = 0;
  unsigned lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    need = 1;
  } else if (c >= 0xE0 && c <= 0xEF) {
    need = 2;
    lo = c == 0xE0 ? 0xA0 : lo;
    hi = c == 0xED ? 0x9F : hi;
  } else if (c >= 0xF0 && c <= 0xF4) {
    need = 3;
    lo = c == 0xF0 ? 0x90 : lo;
    hi = c == 0xF4 ? 0x8F : hi;
  }
  size_t k = 1;
  for (; need > 0 && k <= need && i + k < s.size() && at(k) >= lo && at(k) <= hi; ++k) {
    lo = 0x80;
    hi = 0xBF;
  }
  if (need > 0 && k == need + 1)
    return k;
  if (start)
    *start = k;
  return 0;
}

} // namespace nrw
