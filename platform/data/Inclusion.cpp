#include "data/Inclusion.h"

#include <algorithm>
#include <climits>

#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"

namespace nrw {
namespace {

// The item as a message quotes it: at most its first 80 characters.
std::string quoted(const std::string &item) {
  constexpr int kShown = 80;
  return "\"" + (Length(item) <= kShown ? item : Copy(item, 1, kShown) + "...") + "\"";
}

[[noreturn]] void badItem(const std::string &item, const std::string &why = "") {
  throw EConvertError("Lista de inclusão inválida: " + quoted(item) + (why.empty() ? "" : " (" + why + ")"));
}

bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

void skipBlanks(const std::string &s, size_t &i) {
  while (i < s.size() && isBlank(s[i]))
    ++i;
}

// [-]digits at `i`; false when there is no number there.
bool readNumber(const std::string &s, size_t &i, int64_t &out, const std::string &item) {
  size_t p = i;
  bool neg = false;
  if (p < s.size() && s[p] == '-') {
    neg = true;
    ++p;
  }
  if (p >= s.size() || !AsciiDigit(s[p]))
    return false;
  int64_t v = 0; // accumulated negatively so the whole int64 range fits
  for (; p < s.size() && AsciiDigit(s[p]); ++p) {
    int d = s[p] - '0';
    if (v < (INT64_MIN + d) / 10)
      badItem(item, "número grande demais");
    v = v * 10 - d;
  }
  if (!neg) {
    if (v == INT64_MIN)
      badItem(item, "número grande demais");
    v = -v;
  }
  out = v;
  i = p;
  return true;
}

TnIntervaloInclusao parseItem(const std::string &item) {
  size_t i = 0;
  int64_t low, high;
  if (!readNumber(item, i, low, item))
    badItem(item);
  high = low;
  skipBlanks(item, i);
  if (i < item.size()) {
    if (item.compare(i, 2, "..") == 0)
      i += 2;
    else if (item[i] == '-')
      i += 1;
    else
      badItem(item);
    skipBlanks(item, i);
    if (!readNumber(item, i, high, item))
      badItem(item);
    skipBlanks(item, i);
    if (i != item.size())
      badItem(item);
    if (low > high)
      badItem(item, "início maior que o fim");
  }
  return {low, high};
}

} // namespace

std::vector<TnIntervaloInclusao> ParseInclusion(const std::string &text) {
  std::vector<TnIntervaloInclusao> items;
  size_t from = 0;
  while (from <= text.size()) {
    size_t at = text.find_first_of(";,", from);
    std::string item = Trim(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (!item.empty())
      items.push_back(parseItem(item));
    if (at == std::string::npos)
      break;
    from = at + 1;
  }
  return items;
}

std::vector<TnIntervaloInclusao> MergeInclusion(std::vector<TnIntervaloInclusao> items) {
  std::sort(items.begin(), items.end(),
            [](const TnIntervaloInclusao &a, const TnIntervaloInclusao &b) { return a.low < b.low; });
  std::vector<TnIntervaloInclusao> merged;
  for (const TnIntervaloInclusao &r : items) {
    // Overlapping or adjacent (high + 1 == low, without overflowing at the top).
    if (!merged.empty() && (merged.back().high == INT64_MAX || r.low <= merged.back().high + 1)) {
      merged.back().high = std::max(merged.back().high, r.high);
      continue;
    }
    merged.push_back(r);
  }
  return merged;
}

std::vector<TnIntervaloInclusao> InclusionTerms(const std::string &text) {
  std::vector<TnIntervaloInclusao> terms = MergeInclusion(ParseInclusion(text));
  if (terms.size() > static_cast<size_t>(kMaxInclusionTerms))
    throw EConvertError("Lista de inclusão longa demais: " + std::to_string(terms.size()) +
                        " códigos ou faixas separados (no máximo " + std::to_string(kMaxInclusionTerms) +
                        "); use faixas como 1000-2000");
  return terms;
}

std::string FilterInterval(const std::string &column, const std::string &text, TnTiposInclusao, int, bool flag, int,
                           int) {
  std::vector<TnIntervaloInclusao> items = InclusionTerms(text);
  if (items.empty())
    return "";
  if (Trim(column).empty())
    throw EConvertError("Lista de inclusão sem coluna");
  std::string condition;
  for (const TnIntervaloInclusao &r : items) {
    if (!condition.empty())
      condition += " or ";
    if (r.low == r.high)
      condition += column + " = " + std::to_string(r.low);
    else
      condition +=
          "(" + column + " >= " + std::to_string(r.low) + " and " + column + " <= " + std::to_string(r.high) + ")";
  }
  return (flag ? " and (" : "(") + condition + ")";
}

std::string FilterInterval(const std::string &column, const std::string &text, TnTiposInclusao kinds, bool flag,
                           int mode, int extra) {
  return FilterInterval(column, text, kinds, 0, flag, mode, extra);
}

bool CheckInInclusion(int64_t value, const std::string &text, TnTiposInclusao) {
  for (const TnIntervaloInclusao &r : ParseInclusion(text))
    if (value >= r.low && value <= r.high)
      return true;
  return false;
}

} // namespace nrw
