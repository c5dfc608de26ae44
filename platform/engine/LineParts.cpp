#include "engine/LineParts.h"

#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace nrw {

namespace {

bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

TnrwLinePart Token(std::string name) {
  TnrwLinePart part;
  const bool column = !name.empty() && name[0] == '@';
  size_t colon = column ? name.rfind(':') : name.find(':');
  if (column && colon != std::string::npos) {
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
    part.width = StrToIntDef(spec, 0);
  }
  using K = TnrwLinePart::Kind;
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
    const size_t close = t[i] == '{' ? t.find('}', i) : std::string::npos;
    if (close == std::string::npos) {
      const size_t next = t.find('{', i + 1);
      const size_t end = next == std::string::npos ? t.size() : next;
      if (parts.empty() || parts.back().kind != TnrwLinePart::Kind::Literal)
        parts.emplace_back();
      parts.back().text.append(t, i, end - i);
      i = end;
      continue;
    }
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

// A mark that joins words ("Ltda - EPP", "Nunes & Filhos", "Rua A, 12"):
// dangling at the end of a cut text, it goes with the word cut away.
bool Joining(char c) { return c == ' ' || c == '-' || c == '&' || c == ',' || c == ';' || c == ':' || c == '/'; }

// Where a text cut at byte `cut` ends at a word's end: `cut` itself when a
// blank follows it, else before the blank that starts the word it splits;
// less the joining marks before that. `cut` when its first word splits.
size_t WordEnd(const std::string &value, size_t cut) {
  size_t end = cut;
  if (value[cut] != ' ') {
    end = value.rfind(' ', cut);
    if (end == std::string::npos)
      return cut;
  }
  while (end > 0 && Joining(value[end - 1]))
    --end;
  return end > 0 ? end : cut;
}

} // namespace

void AppendField(std::string &out, const std::string &value, bool right, int width, bool atWord) {
  if (width <= 0) {
    out += value;
    return;
  }
  // Characters and the byte where the width's character ends.
  int chars = 0;
  size_t cut = value.size();
  for (size_t b = 0; b < value.size(); ++b) {
    if (Continuation(value[b]))
      continue;
    if (chars == width)
      cut = b;
    ++chars;
  }
  if (chars > width && !right && atWord) {
    const size_t end = WordEnd(value, cut);
    if (end < cut) {
      out.append(value, 0, end);
      out.append(static_cast<size_t>(width - Length(value.substr(0, end))), ' ');
      return;
    }
  }
  if (chars >= width) {
    out.append(value, 0, right ? value.size() : cut);
    return;
  }
  if (right)
    out.append(static_cast<size_t>(width - chars), ' ');
  out += value;
  if (!right)
    out.append(static_cast<size_t>(width - chars), ' ');
}

} // namespace nrw
