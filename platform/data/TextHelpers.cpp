/*
 * UTF-8 text helpers for reports: padding, digit extraction, conditional joins, separated lists,
 * capitalization, splitting, word wrapping and number formatting. Character widths come from the
 * rtl's Length and CharCount, and multi-byte characters are kept whole through charLength.
 * WrapPieces wraps with WordWrapString, splits the result with StrToStrArray and then cuts lines
 * that are still too wide. WrapPieceCount repeats those same rules over string_view slices without
 * building text, so a change to either wrapping path must be made in both.
 */
#include "data/TextHelpers.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace nrw {
namespace {

// A byte of the form 10xxxxxx continues a UTF-8 sequence and never starts a character.
bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte length of the UTF-8 character starting at `i`.
size_t charLength(const std::string &s, size_t i) {
  // Counts the lead byte and every continuation byte after it, so a two-byte accented letter gives
  // 2; at or past the end it still gives 1.
  size_t j = i + 1;
  while (j < s.size() && isContinuation(s[j]))
    ++j;
  return j - i;
}

// Letters for word boundaries: ASCII letters and digits and any non-ASCII
// character (the accented letters of Portuguese).
bool wordChar(const std::string &s, size_t i) {
  // Any byte of 0x80 or more counts, continuation bytes included, so callers pass only the
  // position of a lead byte.
  unsigned char c = s[i];
  return c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

std::string PreencherEsquerda(const std::string &text, int width, const std::string &fill) {
  if (fill.empty())
    throw Exception("PreencherEsquerda: fill character missing");
  // Only the first UTF-8 character of `fill` is used, so "ab" fills with "a" and a multi-byte
  // character is never split.
  std::string one = fill.substr(0, charLength(fill, 0));
  // When the text already has `width` characters or more, `missing` is zero or negative and the
  // loop adds nothing: "42", width 5, "0" gives "00042".
  int missing = width - Length(text);
  std::string out;
  for (int i = 0; i < missing; ++i)
    out += one;
  return out + text;
}

std::string PreencherEsquerda(const std::string &text, int width, char fill) {
  return PreencherEsquerda(text, width, std::string(1, fill));
}

std::string LimparStrToInteger(const std::string &text, const std::string &def) {
  // Only ASCII digits survive, so signs and separators are dropped too: "-12" gives "12".
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9')
      digits += c;
  return digits.empty() ? def : digits;
}

std::string TemDados(const std::string &prefix, const std::string &text, const std::string &suffix) {
  return text.empty() ? std::string() : prefix + text + suffix;
}

std::string TemDados(const std::string &text, const std::string &separator) { return TemDados("", text, separator); }

std::string &Add(std::string &list, const std::string &item, const std::string &separator, bool unique) {
  // An empty list skips the check, and an empty separator makes the whole list one item, so only
  // an exact match of the whole list counts as a duplicate.
  if (unique && !list.empty()) {
    for (const std::string &existing : StrToStrArray(list, separator))
      if (existing == item)
        return list;
  }
  // An empty item is still appended, after a separator when the list already has content.
  if (!list.empty())
    list += separator;
  list += item;
  return list;
}

std::string Capitalize(const std::string &text) {
  if (text.empty())
    return text;
  // The first character is taken by its UTF-8 length so that a leading accented letter reaches
  // AnsiUpperCase whole.
  size_t first = charLength(text, 0);
  return AnsiUpperCase(text.substr(0, first)) + AnsiLowerCase(text.substr(first));
}

std::string CapitalizeCaption(const std::string &text) {
  std::string out;
  bool startOfWord = true;
  for (size_t i = 0; i < text.size();) {
    size_t n = charLength(text, i);
    std::string ch = text.substr(i, n);
    // Digits are word characters, so "2a" stays "2a": the '2' opens the word and the 'a' is
    // lowered.
    bool letter = wordChar(text, i);
    out += letter && startOfWord ? AnsiUpperCase(ch) : AnsiLowerCase(ch);
    // Any character that is not a word character, such as a blank or a hyphen, makes the next word
    // character start a word.
    startOfWord = !letter;
    i += n;
  }
  return out;
}

std::vector<std::string> StrToStrArray(const std::string &text, const std::string &separator) {
  std::vector<std::string> items;
  if (text.empty())
    return items;
  // An empty separator cannot split, so the text comes back as one item.
  if (separator.empty())
    return {text};
  size_t from = 0;
  while (true) {
    size_t at = text.find(separator, from);
    if (at == std::string::npos) {
      items.push_back(text.substr(from));
      break;
    }
    items.push_back(text.substr(from, at - from));
    from = at + separator.size();
    // A separator at the very end stops the loop before an empty item is added: "a;b;" gives
    // {"a","b"}, "a;;b" gives {"a","","b"}, and ";" gives {""}.
    if (from == text.size())
      break;
  }
  return items;
}

std::string PegarProximoToken(std::string &text, const std::string &separator) {
  // With an empty separator the whole text is the token and `text` is emptied.
  size_t at = separator.empty() ? std::string::npos : text.find(separator);
  std::string token = text.substr(0, at);
  text = at == std::string::npos ? std::string() : text.substr(at + separator.size());
  return token;
}

std::string WordWrapString(const std::string &text, int width) {
  if (width <= 0)
    return text;
  std::string out;
  // Only CR LF breaks lines here; a lone LF stays inside its line.
  const std::vector<std::string> lines = StrToStrArray(text, "\r\n");
  for (size_t l = 0; l < lines.size(); ++l) {
    if (l > 0)
      out += "\r\n";
    // Words are separated by single blanks; a break replaces the blank.
    std::string line;
    int lineLength = 0;
    bool first = true;
    // The added blank keeps both ends: an empty line yields one empty word instead of none, and a
    // trailing blank yields an empty last word after it.
    for (const std::string &word : StrToStrArray(lines[l] + " ", " ")) {
      int n = Length(word);
      if (first) {
        line = word;
        lineLength = n;
        first = false;
      } else if (lineLength + 1 + n <= width || (lineLength == 0 && n == 0)) {
        line += " " + word;
        lineLength += 1 + n;
      } else {
        // A word that does not fit starts a new line even when it is wider than `width`, so it
        // stands alone and uncut.
        out += line + "\r\n";
        line = word;
        lineLength = n;
      }
    }
    out += line;
  }
  // StrToStrArray dropped the empty line after a final CR LF, so the break is restored here.
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
    out += "\r\n";
  return out;
}

std::vector<std::string> WrapPieces(const std::string &text, int width) {
  std::vector<std::string> pieces;
  for (const std::string &piece : StrToStrArray(WordWrapString(text, width), "\r\n")) {
    const int length = Length(piece);
    int at = 1;
    // Positions are 1-based character positions for Copy; the loop runs while the rest of the
    // piece is wider than `width`.
    while (length - at + 1 > width) {
      const std::string chunk = Copy(piece, at, width);
      const size_t mark = chunk.find_last_of(",;");
      // The cut takes the characters up to and including the last ',' or ';' in the window. With
      // width 8, "1001,1002,1003" gives "1001,", then "1002,", then "1003".
      const int take = mark == std::string::npos ? width : Length(chunk.substr(0, mark + 1));
      pieces.push_back(Copy(chunk, 1, take));
      at += take;
    }
    pieces.push_back(Copy(piece, at, length - at + 1));
  }
  return pieces;
}

namespace {

// The pieces one line of WordWrapString's makes in WrapPieces.
int LinePieces(std::string_view line, int width) {
  const int length = CharCount(line);
  int pieces = 1;
  size_t byte = 0;
  // The loop follows WrapPieces' cutting rule, and the width guard keeps a width of 0 or less at
  // one piece.
  for (int at = 1; width > 0 && length - at + 1 > width; ++pieces) {
    // The byte offset of `width` characters makes the window the same characters that Copy takes
    // in WrapPieces, so byte slices fall on character boundaries.
    const std::string_view chunk = line.substr(byte, ByteOffset(line.substr(byte), width));
    const size_t mark = chunk.find_last_of(",;");
    const int take = mark == std::string_view::npos ? width : CharCount(chunk.substr(0, mark + 1));
    byte += ByteOffset(line.substr(byte), take);
    at += take;
  }
  return pieces;
}

} // namespace

int WrapPieceCount(const std::string &text, int width) {
  // WordWrapString's lines are runs of a paragraph's words as they stand:
  // each is counted where it ends, with no text made.
  int pieces = 0;
  for (size_t from = 0; from < text.size();) {
    size_t end = text.find("\r\n", from);
    if (end == std::string::npos)
      end = text.size();
    const std::string_view paragraph = std::string_view(text).substr(from, end - from);
    // Skipping the two break bytes after the last paragraph ends the loop, so a final CR LF adds
    // no empty paragraph, as in StrToStrArray. An empty text counts 0.
    from = end + 2;
    if (width <= 0) {
      // WordWrapString returns the text unchanged for such widths, so each paragraph is a single
      // piece.
      ++pieces;
      continue;
    }
    size_t lineStart = 0, lineEnd = 0;
    int lineLength = 0;
    bool first = true;
    // Each blank ends a word and whatever follows the last blank is one more word, possibly empty,
    // just as when WordWrapString splits the line with a blank appended.
    for (size_t word = 0;;) {
      size_t blank = paragraph.find(' ', word);
      const size_t wordEnd = blank == std::string_view::npos ? paragraph.size() : blank;
      const int n = CharCount(paragraph.substr(word, wordEnd - word));
      if (first) {
        lineStart = word;
        lineLength = n;
        first = false;
      } else if (lineLength + 1 + n <= width || (lineLength == 0 && n == 0)) {
        lineLength += 1 + n;
      } else {
        pieces += LinePieces(paragraph.substr(lineStart, lineEnd - lineStart), width);
        lineStart = word;
        lineLength = n;
      }
      // [lineStart, lineEnd) is the current line's slice. It is updated after the branch so that
      // the flushed line ends at the previous word.
      lineEnd = wordEnd;
      if (blank == std::string_view::npos)
        break;
      word = blank + 1;
    }
    // An empty line that ends the text (after a paragraph's last blank) is
    // dropped with the break before it, unless a break ends the text.
    if (lineEnd > lineStart || end != text.size())
      pieces += LinePieces(paragraph.substr(lineStart, lineEnd - lineStart), width);
  }
  return pieces;
}

std::string FormatarDddFone(const std::string &ddd, const std::string &numero, bool) {
  std::string area = Trim(ddd), number = Trim(numero);
  if (number.empty())
    return "";
  // "11" and "1234-5678" give "(11) 1234-5678".
  return area.empty() ? number : "(" + area + ") " + number;
}

std::string FormatValorCtb(double value) {
  std::string text = FormatFloat("#,##0.00", value < 0 ? -value : value);
  // Parentheses follow FormatFloat's own sign, so a negative value whose formatted text has no '-'
  // is shown without them.
  bool negative = value < 0 && FormatFloat("#,##0.00", value)[0] == '-';
  return negative ? "(" + text + ")" : text;
}

// Counted in ten-thousandths, the column's scale: a sum of quantities
// carries no binary leftovers into the text, and one of 16 significant
// digits or more keeps them all (a double holds every ten-thousandth up to
// 2^53 of them, past the 11 integer digits of the column; FloatToStr keeps 15).
std::string FormatQuantidade(double quantidade) {
  // The value is rounded to ten-thousandths: 2.5 becomes 25000 and 0.0625 becomes 625.
  const double escala = std::round(quantidade * 10000.0);
  // Past 9e18 the int64 conversion below could overflow, so such values are formatted as floats.
  if (!std::isfinite(escala) || std::fabs(escala) >= 9e18)
    return FloatToStr(quantidade); // past any sum of the column
  const auto n = static_cast<int64_t>(escala);
  // The negation is done in unsigned arithmetic so that it cannot overflow.
  const uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  std::string texto = (n < 0 ? "-" : "") + std::to_string(magnitude / 10000);
  uint64_t fracao = magnitude % 10000;
  if (fracao == 0)
    return texto;
  int casas = 4;
  // Trailing zero decimals are stripped, with `casas` counting those left: 5000 becomes 5 with one
  // decimal, giving "2,5".
  for (; fracao % 10 == 0; fracao /= 10)
    --casas;
  const std::string digitos = std::to_string(fracao);
  // Leading zeros restore the place of the remaining digits: 625 with four decimals gives
  // "0,0625", and -0.5 gives "-0,5".
  return texto + "," + std::string(static_cast<size_t>(casas) - digitos.size(), '0') + digitos;
}

} // namespace nrw
