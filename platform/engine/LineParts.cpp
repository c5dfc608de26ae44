/*
 * Splits a definition line into literal runs and brace tokens once, then appends values padded or
 * cut to a width counted in UTF-8 characters, not bytes. ParseLineParts hands each "{...}" span to
 * Token; AppendField asks CutAtWord for a word-end cut of a left-aligned value, then pads or cuts
 * the result itself. Continuation bytes are skipped when counting, so cuts fall on character
 * starts.
 */
#include "engine/LineParts.h"

#include <cctype>

#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace nrw {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; skipping them makes each loop count characters.
bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

TnrwLinePart Token(std::string name) {
  TnrwLinePart part;
  const bool column = !name.empty() && name[0] == '@';
  // A column's mask may hold colons, so its last colon is tried; a name splits at its first.
  size_t colon = column ? name.rfind(':') : name.find(':');
  if (column && colon != std::string::npos) {
    // digits is where the width's digits begin, past an optional '>': "@V|#:>12" gives width 12
    // right-aligned, while "@H|hh:mm" fails the digit test and keeps its whole text.
    const size_t digits = colon + 1 + (colon + 1 < name.size() && name[colon + 1] == '>');
    if (digits == name.size() || name.find_first_not_of("0123456789", digits) != std::string::npos)
      colon = std::string::npos;
  }
  if (colon != std::string::npos) {
    std::string spec = name.substr(colon + 1);
    name.resize(colon);
    if (!spec.empty() && spec[0] == '>') {
      part.right = true;
      spec.erase(0, 1);
    }
    // A width that is not a number falls back to 0, the value at its own length.
    part.width = StrToIntDef(spec, 0);
  }
  using K = TnrwLinePart::Kind;
  // Only the four exact '#' names are special; any other token is a column when it began with '@',
  // else a name.
  part.kind = name == "#page"        ? K::Page
              : name == "#pageNo"    ? K::PageNo
              : name == "#title"     ? K::Title
              : name == "#printDate" ? K::PrintDate
              : column               ? K::Column
                                     : K::Name;
  part.text = std::move(name);
  return part;
}

} // namespace

std::vector<TnrwLinePart> ParseLineParts(const std::string &t) {
  std::vector<TnrwLinePart> parts;
  for (size_t i = 0; i < t.size();) {
    // Only a '{' with a later '}' starts a token; anything else is literal up to the next '{'.
    const size_t close = t[i] == '{' ? t.find('}', i) : std::string::npos;
    if (close == std::string::npos) {
      const size_t next = t.find('{', i + 1);
      const size_t end = next == std::string::npos ? t.size() : next;
      // Adjacent literal runs merge, so "a{b" gives one Literal "a{b".
      if (parts.empty() || parts.back().kind != TnrwLinePart::Kind::Literal)
        parts.emplace_back();
      parts.back().text.append(t, i, end - i);
      i = end;
      continue;
    }
    // The text excludes the braces; "{}" gives an empty Name part.
    parts.push_back(Token(t.substr(i + 1, close - i - 1)));
    i = close + 1;
  }
  return parts;
}

const TnrwLinePart *WrappedField(const std::vector<TnrwLinePart> &parts, const std::string &name) {
  for (const TnrwLinePart &part : parts)
    if (part.kind == TnrwLinePart::Kind::Name && part.text == name && part.width > 0 && !part.right)
      return &part;
  return nullptr;
}

namespace {

// A character that is no letter or digit of any script: blanks and ASCII marks.
bool Mark(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x80 && !std::isalnum(u);
}

} // namespace

std::string CutAtWord(const std::string &value, int width) {
  // A width of 0 or less means no limit.
  if (width <= 0)
    return value;
  // The byte where the width's character ends.
  int chars = 0;
  size_t cut = value.size();
  for (size_t b = 0; b < value.size(); ++b) {
    if (Continuation(value[b]))
      continue;
    // cut becomes the byte of the (width+1)-th character: "Casa Nova" at width 6 cuts at byte 6,
    // the 'o'.
    if (chars == width) {
      cut = b;
      break;
    }
    ++chars;
  }
  if (cut == value.size())
    return value;
  size_t end = cut;
  // Inside a word, back up to the blank before it: "Casa Nova" at 6 ends at byte 4, giving "Casa".
  if (value[cut] != ' ') {
    const size_t blank = value.rfind(' ', cut);
    if (blank == std::string::npos)
      return value.substr(0, cut);
    end = blank;
  }
  // Blanks and marks that stand alone ("Ltda - EPP" cut before "EPP") end no text.
  size_t kept = end;
  // Each pass drops trailing blanks, then the last word if made only of marks: "A - B" at width 4
  // keeps just "A".
  for (;;) {
    while (kept > 0 && value[kept - 1] == ' ')
      --kept;
    size_t word = kept;
    while (word > 0 && value[word - 1] != ' ')
      --word;
    bool marks = word < kept;
    for (size_t b = word; b < kept && marks; ++b)
      marks = Mark(value[b]);
    // A first word of marks only stays, so the value does not vanish.
    if (!marks || word == 0)
      break;
    kept = word;
  }
  // kept is 0 only when blanks alone precede the cut: "   abcdef" at width 4 gives "   a".
  return kept == 0 ? value.substr(0, cut) : value.substr(0, kept);
}

void AppendField(std::string &out, const std::string &value, bool right, int width, bool atWord) {
  if (width <= 0) {
    out += value;
    return;
  }
  if (atWord && !right) {
    const std::string cut = CutAtWord(value, width);
    // A shorter result means a cut was made; the plain path pads it, with atWord off so it is not
    // cut again.
    if (cut.size() != value.size()) {
      AppendField(out, cut, false, width);
      return;
    }
  }
  // Characters and the byte where the width's character ends.
  int chars = 0;
  size_t cut = value.size();
  for (size_t b = 0; b < value.size(); ++b) {
    if (Continuation(value[b]))
      continue;
    // The loop runs on to the end because the full count decides the padding; cut is set only
    // once.
    if (chars == width)
      cut = b;
    ++chars;
  }
  // At or past the width a left value is cut to width characters; a right one overflows the column
  // uncut.
  if (chars >= width) {
    out.append(value, 0, right ? value.size() : cut);
    return;
  }
  // E.g. "42" at width 5 becomes "   42" right-aligned, "42   " left.
  if (right)
    out.append(static_cast<size_t>(width - chars), ' ');
  out += value;
  if (!right)
    out.append(static_cast<size_t>(width - chars), ' ');
}

} // namespace nrw
