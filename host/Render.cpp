#include "Render.h"

#include <utility>

#include "chart/Chart.h"
#include "data/TextHelpers.h"
#include "rtl/StrUtils.h"

namespace nrw::host {

namespace {

// The code point of the well-formed UTF-8 character of `n` bytes at s[i].
char32_t CodePoint(std::string_view s, size_t i, size_t n) {
  static constexpr unsigned char kLead[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t cp = static_cast<unsigned char>(s[i]) & kLead[n];
  for (size_t k = 1; k < n; ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return cp;
}

// Shown as a control is: the C1 controls, and Unicode's format characters
// and line and paragraph separators (Cf, Zl, Zp), which show nothing
// themselves but reorder (U+202E) or break (U+2028) what a terminal shows.
bool NotPrintable(char32_t cp) {
  static constexpr std::pair<char32_t, char32_t> kRanges[] = {
      {0x80, 0x9F},       {0xAD, 0xAD},       {0x600, 0x605},     {0x61C, 0x61C},     {0x6DD, 0x6DD},
      {0x70F, 0x70F},     {0x890, 0x891},     {0x8E2, 0x8E2},     {0x180E, 0x180E},   {0x200B, 0x200F},
      {0x2028, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},
      {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
      {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
  };
  for (const auto &[first, last] : kRanges)
    if (cp <= last)
      return cp >= first;
  return false;
}

} // namespace

void AppendPrintable(std::string &o, std::string_view s) {
  size_t done = 0;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c < 0x7F) {
      ++i;
      continue;
    }
    size_t start = 1;
    const size_t n = Utf8CharBytes(s, i, &start);
    const bool control = c < 0x20 || c == 0x7F || (n > 1 && NotPrintable(CodePoint(s, i, n)));
    if (n > 1 && !control) {
      i += n;
      continue;
    }
    o.append(s.data() + done, i - done);
    o += control ? " " : "\xEF\xBF\xBD";
    i += n > 0 ? n : start;
    done = i;
  }
  o.append(s.data() + done, s.size() - done);
}

namespace {

void Line(std::string &o, std::string_view s) {
  AppendPrintable(o, s);
  o += '\n';
}

// A message of the list, `prefix` ("Aviso: ") then its text as a page shows
// it; wider than `columns` (when above 0), broken between words into lines
// under its text, a word wider than such a line at the edge.
std::string MessageLines(const std::string &prefix, const std::string &text, int columns) {
  std::string printable;
  AppendPrintable(printable, text);
  const int indent = Length(prefix), room = columns - indent;
  if (columns <= 0 || room <= 0 || indent + Length(printable) <= columns)
    return prefix + printable + "\n";
  std::string out;
  for (const std::string &piece : StrToStrArray(WordWrapString(printable, room), "\r\n"))
    for (int at = 1; at == 1 || at <= Length(piece); at += room) {
      out += out.empty() ? prefix : std::string(static_cast<size_t>(indent), ' ');
      out += Copy(piece, at, room) + "\n";
    }
  return out;
}

} // namespace

TextPages::TextPages(std::string report, std::string banner, TnrwTextSink &out, int columns)
    : report_(std::move(report)), banner_(std::move(banner)), out_(out), columns_(columns), lastReport_(report_) {}

void TextPages::emit() {
  if (text_.empty())
    return;
  out_.Write(text_);
  text_.clear();
}

void TextPages::Add(const TnrwRunEvent &e) {
  using K = TnrwRunEvent::Kind;
  switch (e.kind) {
  case K::Pass:
    emit();
    // A later pass is marked where an earlier one's pages precede it.
    if (e.position > 1 && rendered_)
      text_ += "\n#### passada " + std::to_string(e.position) + " ####\n";
    lastPage_ = 0;
    break;
  case K::NestedBegin:
  case K::NestedEnd:
    emit();
    text_ += e.kind == K::NestedBegin ? ">>> " : "<<< ";
    Line(text_, e.detail);
    lastPage_ = e.kind == K::NestedBegin ? 0 : -1;
    rendered_ = true;
    break;
  case K::PageEnd:
    emit();
    break;
  case K::Section:
    if (e.page != lastPage_ || e.report != lastReport_) {
      if (lastPage_ > 0 && e.report == lastReport_)
        text_ += "\f\n";
      text_ += "==== ";
      AppendPrintable(text_, banner_);
      if (!e.report.empty() && e.report != report_) {
        text_ += " / ";
        AppendPrintable(text_, e.report);
      }
      text_ += " - página " + std::to_string(e.pageNo) + " ====\n";
      lastPage_ = e.page;
      lastReport_ = e.report;
    }
    if (!e.defined) {
      text_ += "[" + std::string(e.label ? "etiqueta " : "seção ") + std::to_string(e.section) + "]";
      for (const auto &[name, value] : e.values) {
        text_ += ' ';
        AppendPrintable(text_, name);
        text_ += '=';
        AppendPrintable(text_, value);
      }
      text_ += '\n';
    } else {
      for (const auto &line : e.lines)
        Line(text_, line);
    }
    // A chart shows as its points, one line each, under the section's lines.
    for (const TnrwObjectState &o : e.objects)
      if (o.chart && o.visible)
        for (const std::string &line : o.chart->TextLines())
          Line(text_, line);
    rendered_ = true;
    break;
  case K::Message:
  case K::MessageBox: {
    messages_.push_back(
        MessageLines(e.kind == K::MessageBox ? "Caixa de mensagem: " : e.msgKind == 0 ? "Erro: " : "Aviso: ", e.text,
                     columns_));
    break;
  }
  default:
    break;
  }
}

void TextPages::Finish() {
  if (!messages_.empty()) {
    text_ += "\nMensagens:\n";
    for (const std::string &m : messages_)
      text_ += m;
  }
  emit();
}

std::string RenderText(const TnrwRunRecord &record, const std::string &report, const std::string &banner) {
  TnrwTextBuffer out;
  TextPages pages(report, banner.empty() ? report : banner, out);
  for (const auto &e : record.events)
    pages.Add(e);
  pages.Finish();
  return out.text;
}

} // namespace nrw::host
