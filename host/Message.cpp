#include "Message.h"

#include <cstdio>
#include <iostream>

#include "Render.h"

namespace nrw::host {

namespace {

// Letters and digits, and any byte of a character beyond ASCII: a quote
// next to one is an apostrophe inside a word ("d'Ávila"), not a quote.
bool InWord(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u >= 0x80;
}

// Where the character after the first `count` from `from` starts (the end
// when there are fewer).
size_t AfterCharacters(std::string_view s, size_t from, size_t count) {
  for (size_t i = from, n = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && n++ == count)
      return i;
  return s.size();
}

// `text` from `from` to `end`, at most `count` characters, then "..."
void AppendCut(std::string &out, std::string_view text, size_t from, size_t end, size_t count) {
  const size_t cut = AfterCharacters(text.substr(0, end), from, count);
  out.append(text.substr(from, cut - from));
  if (cut < end)
    out += "...";
}

} // namespace

std::string ShownMessage(std::string_view message) {
  // Printable first: then every byte sequence is a character, and counts.
  std::string printable;
  AppendPrintable(printable, message);
  const std::string_view text = printable;
  std::string cut;
  for (size_t i = 0; i < text.size();) {
    const char q = text[i];
    if ((q != '\'' && q != '"') || (i > 0 && InWord(text[i - 1]))) {
      cut += text[i++];
      continue;
    }
    // The value ends at the last such quote that no word goes on from,
    // before one that opens the next value (a word after it, none before
    // it), or with the message: a quote inside the value ("x' y") ends
    // nothing.
    size_t close = std::string_view::npos;
    for (size_t j = text.find(q, i + 1); j != std::string_view::npos; j = text.find(q, j + 1)) {
      if (j + 1 == text.size() || !InWord(text[j + 1]))
        close = j;
      else if (close != std::string_view::npos && !InWord(text[j - 1]))
        break;
    }
    const size_t end = close == std::string_view::npos ? text.size() : close;
    cut += q;
    AppendCut(cut, text, i + 1, end, kQuotedShown);
    if (close == std::string_view::npos)
      break;
    cut += q;
    i = close + 1;
  }
  std::string shown;
  AppendCut(shown, cut, 0, cut.size(), kMessageShown);
  return shown;
}

namespace {
bool progressShowing = false;
} // namespace

void ShowProgress(int done, int total) {
  std::fprintf(stderr, "\r%d/%d", done, total);
  std::fflush(stderr);
  progressShowing = true;
}

void EndProgressLine() {
  if (!progressShowing)
    return;
  progressShowing = false;
  std::cerr << "\n";
}

void Say(std::string_view message) {
  EndProgressLine();
  std::cerr << "report-host: " << ShownMessage(message) << "\n";
}

} // namespace nrw::host
