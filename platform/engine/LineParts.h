#pragma once
// A definition's text line cut once into literal text and tokens, so that
// laying a section out per print only looks values up and appends them.
// The token syntax is the definition's (engine/Definition.h): "{name}",
// "{name:N}", "{name:>N}", "{#page}", "{#pageNo}", "{#title}",
// "{#printDate}" and "{@COLUMN}" / "{@COLUMN|MASK}" (a column's width is its
// last colon's, when only digits follow it, since a mask may hold colons).
// A "{" without a closing "}" is literal text.
#include <cstdint>
#include <string>
#include <vector>

namespace nrw {

class TnpqLabel;
class TnpqParamItem;

struct TnrwLinePart {
  enum class Kind : uint8_t { Literal, Page, PageNo, Title, PrintDate, Column, Name };
  Kind kind = Kind::Literal;
  bool right = false; // "{name:>N}"
  int width = 0;      // 0: the value as long as it is
  std::string text;   // the literal, or the token without its width ("@COLUMN|MASK" for a column)
  // A name's place among its line set's names (0, 1, ...): the report that
  // lays the line out keeps what the name is bound to there.
  int slot = -1;
};

std::vector<TnrwLinePart> ParseLineParts(const std::string &line);

// The part a line's "wrapField" `name` stands for: its sized, left-aligned
// field "{name:N}"; nullptr when the line has none.
const TnrwLinePart *WrappedField(const std::vector<TnrwLinePart> &parts, const std::string &name);

// Appends `value` filled with blanks to `width` characters; a longer value is
// cut, except a right-aligned one (an amount), which is kept whole. With
// `atWord` the cut ends at a word's end (CutAtWord).
void AppendField(std::string &out, const std::string &value, bool right, int width, bool atWord = false);

// `value` cut to at most `width` characters at a word's end: before the last
// blank that leaves a word whole, without the blanks and the marks standing
// alone ("-", "&") that would end it. A value that fits is kept; one whose
// first word is wider than `width` is cut at the edge.
std::string CutAtWord(const std::string &value, int width);

} // namespace nrw
