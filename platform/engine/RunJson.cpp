#include "engine/RunJson.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <nlohmann/json.hpp>

#include "chart/Chart.h"
#include "rtl/StrUtils.h"

namespace nrw {

namespace {

// Buffered events go out in pieces of about this size.
constexpr size_t kChunk = size_t{1} << 16;

// Whether none of 8 bytes needs a look: no control character (DEL
// included), quote, backslash or byte above ASCII.
bool Plain8(const char *p) {
  constexpr uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
  uint64_t x;
  std::memcpy(&x, p, 8);
  const auto zero = [&](uint64_t v) { return (v - ones) & ~v & highs; };
  return ((x | (x - 0x20 * ones)) & highs) == 0 && !zero(x ^ (0x22 * ones)) && !zero(x ^ (0x5C * ones)) &&
         !zero(x ^ (0x7F * ones));
}

// "\u00XX" for the control character `c`.
void Escaped(std::string &o, unsigned char c) {
  static const char hex[] = "0123456789abcdef";
  o += "\\u00";
  o += hex[c >> 4];
  o += hex[c & 15];
}

// DEL and the C1 controls (U+0080 to U+009F: NEL, the 8-bit CSI) in `o`
// from `from` on, which is well-formed UTF-8, escaped: a terminal shown the
// record acts on them raw as on the C0 controls.
void EscapeControls(std::string &o, size_t from) {
  std::string escaped;
  for (size_t i = o.find_first_of("\x7F\xC2", from); i != std::string::npos; i = o.find_first_of("\x7F\xC2", i + 1)) {
    const bool del = o[i] == '\x7F';
    const auto c = static_cast<unsigned char>(del ? 0x7F : i + 1 < o.size() ? o[i + 1] : 0);
    if (c < 0x7F || c > 0x9F)
      continue;
    escaped.clear();
    Escaped(escaped, c);
    o.replace(i, del ? 1 : 2, escaped);
  }
}

// `s` as a JSON string, as nlohmann::json dumps it without ensure_ascii, but
// for DEL and the C1 controls, escaped as the C0 ones are.
void String(std::string &o, std::string_view s) {
  const size_t at = o.size();
  o += '"';
  size_t done = 0;
  for (size_t i = 0; i < s.size();) {
    if (i + 8 <= s.size() && Plain8(s.data() + i)) {
      i += 8;
      continue;
    }
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      const size_t n = Utf8CharBytes(s, i);
      if (n == 0) {
        // Ill-formed text: the library's own replacement, whatever it makes of it.
        o.resize(at);
        o += nlohmann::json(std::string(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        EscapeControls(o, at);
        return;
      }
      if (n != 2 || c != 0xC2 || static_cast<unsigned char>(s[i + 1]) > 0x9F) {
        i += n;
        continue;
      }
      o.append(s.data() + done, i - done);
      Escaped(o, static_cast<unsigned char>(s[i + 1]));
      done = i += 2;
      continue;
    }
    if (c >= 0x20 && c != '"' && c != '\\' && c != 0x7F) {
      ++i;
      continue;
    }
    o.append(s.data() + done, i - done);
    switch (c) {
    case '"':
      o += "\\\"";
      break;
    case '\\':
      o += "\\\\";
      break;
    case '\b':
      o += "\\b";
      break;
    case '\t':
      o += "\\t";
      break;
    case '\n':
      o += "\\n";
      break;
    case '\f':
      o += "\\f";
      break;
    case '\r':
      o += "\\r";
      break;
    default:
      Escaped(o, c);
    }
    done = ++i;
  }
  o.append(s.data() + done, s.size() - done);
  o += '"';
}

void Int(std::string &o, long long v) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
  o.append(digits, end);
}

void Bool(std::string &o, bool v) { o += v ? "true" : "false"; }

// An object or array whose opening bracket stands at `indent`; members one
// level deeper, an empty one as "{}" or "[]".
class Nest {
public:
  Nest(std::string &o, int indent, char open) : o_(o), indent_(indent), close_(open == '{' ? '}' : ']') { o_ += open; }
  // The next array element.
  std::string &Next() {
    o_ += first_ ? "\n" : ",\n";
    first_ = false;
    o_.append(static_cast<size_t>(indent_ + 2), ' ');
    return o_;
  }
  // The next member, up to its value; a name of this file, which needs no escapes.
  std::string &Key(std::string_view key) {
    Next();
    o_ += '"';
    o_ += key;
    o_ += "\": ";
    return o_;
  }
  // The same for a name that came with the run.
  std::string &Name(std::string_view name) {
    Next();
    String(o_, name);
    o_ += ": ";
    return o_;
  }
  void End() {
    if (!first_) {
      o_ += '\n';
      o_.append(static_cast<size_t>(indent_), ' ');
    }
    o_ += close_;
  }
  int Inner() const { return indent_ + 2; }

private:
  std::string &o_;
  int indent_;
  char close_;
  bool first_ = true;
};

// Name-value pairs as an object; a name given again keeps its first place and
// takes the later value.
template <class Pairs> void Object(std::string &o, int indent, const Pairs &pairs, bool unique) {
  Nest obj(o, indent, '{');
  for (auto it = pairs.begin(); it != pairs.end(); ++it) {
    const auto &[name, value] = *it;
    const std::string *last = &value;
    if (!unique) {
      bool seen = false;
      for (auto b = pairs.begin(); b != it && !seen; ++b)
        seen = b->first == name;
      if (seen)
        continue;
      for (auto a = std::next(it); a != pairs.end(); ++a)
        if (a->first == name)
          last = &a->second;
    }
    String(obj.Name(name), *last);
  }
  obj.End();
}

void Chart(std::string &o, int indent, const TnChartState &chart) {
  Nest c(o, indent, '{');
  Nest legend(c.Key("legend"), c.Inner(), '[');
  for (const std::string &line : chart.Legend)
    String(legend.Next(), line);
  legend.End();
  String(c.Key("format"), chart.Format);
  Nest points(c.Key("points"), c.Inner(), '[');
  for (const TnChartPoint &p : chart.Points) {
    points.Next();
    Nest point(o, points.Inner(), '{');
    String(point.Key("label"), p.Label);
    point.Key("value") += nlohmann::json(p.Value).dump();
    Int(point.Key("color"), p.Color);
    point.End();
  }
  points.End();
  c.End();
}

void Objects(std::string &o, int indent, const std::vector<TnrwObjectState> &objects) {
  Nest list(o, indent, '[');
  for (const TnrwObjectState &s : objects) {
    list.Next();
    Nest obj(o, list.Inner(), '{');
    String(obj.Key("name"), s.name);
    String(obj.Key("kind"), s.kind);
    Bool(obj.Key("visible"), s.visible);
    Int(obj.Key("left"), s.left);
    Int(obj.Key("width"), s.width);
    Int(obj.Key("height"), s.height);
    if (!s.enabled)
      Bool(obj.Key("enabled"), false); // enabled unless it says so
    if (std::string_view(s.kind) == "label") {
      String(obj.Key("caption"), s.caption);
      if (!s.variable.empty())
        String(obj.Key("variable"), s.variable);
    }
    if (s.imageSize >= 0)
      Int(obj.Key("imageSize"), s.imageSize);
    if (s.chart) {
      obj.Key("chart");
      Chart(o, obj.Inner(), *s.chart);
    }
    obj.End();
  }
  list.End();
}

} // namespace

TnrwJsonEvents::TnrwJsonEvents(std::string report, TnrwTextSink &out) : report_(std::move(report)), out_(out) {}

void TnrwJsonEvents::Add(const TnrwRunEvent &e) {
  std::string &o = buf_;
  o += count_++ ? ",\n    " : "\n    ";
  Nest j(o, 4, '{');
  const auto event = [&](const char *name) { String(j.Key("event"), name); };
  using K = TnrwRunEvent::Kind;
  switch (e.kind) {
  case K::Section:
    event(e.label ? "label" : "section");
    Int(j.Key("section"), e.section);
    Int(j.Key("page"), e.page);
    Int(j.Key("pageNo"), e.pageNo);
    j.Key("values");
    Object(o, j.Inner(), e.values, true);
    if (!e.objects.empty()) {
      j.Key("objects");
      Objects(o, j.Inner(), e.objects);
    }
    if (e.zebra)
      Bool(j.Key("zebra"), true);
    if (!e.lines.empty()) {
      Nest lines(j.Key("lines"), j.Inner(), '[');
      for (const std::string &line : e.lines)
        String(lines.Next(), line);
      lines.End();
    }
    if (!e.row.empty()) {
      j.Key("row");
      Object(o, j.Inner(), e.row, false);
    }
    break;
  case K::PageEnd:
    event("pageEnd");
    String(j.Key("kind"), e.detail);
    Int(j.Key("page"), e.page);
    break;
  case K::PageNoReset:
    event("pageNoReset");
    Int(j.Key("next"), e.position);
    break;
  case K::Progress:
    event("progress");
    Int(j.Key("position"), e.position);
    Int(j.Key("total"), e.total);
    Bool(j.Key("stop"), e.answer);
    break;
  case K::Message:
    event("message");
    Int(j.Key("kind"), e.msgKind);
    String(j.Key("text"), e.text);
    break;
  case K::MessageConfig:
    event("messageList");
    String(j.Key("titles"), e.text);
    break;
  case K::MessageBox:
    event("messageBox");
    String(j.Key("text"), e.text);
    break;
  case K::NestedBegin:
  case K::NestedEnd:
    event(e.kind == K::NestedBegin ? "nestedBegin" : "nestedEnd");
    String(j.Key("report"), e.detail);
    break;
  case K::Pass:
    event("pass");
    Int(j.Key("pass"), e.position);
    break;
  case K::Progresso:
    event("progressText");
    String(j.Key("text"), e.text);
    break;
  }
  if (!e.report.empty() && e.report != report_ && e.kind != K::NestedBegin && e.kind != K::NestedEnd)
    String(j.Key("from"), e.report);
  j.End();
  if (buf_.size() >= kChunk)
    Flush();
}

void TnrwJsonEvents::Flush() {
  if (buf_.empty())
    return;
  // What a failed write did not take is not kept for the next one.
  struct Clear {
    std::string &buf;
    ~Clear() { buf.clear(); }
  } clear{buf_};
  out_.Write(buf_);
}

std::string TnrwJsonEvents::Head(const std::string &report, const std::string &version) {
  std::string o = "{\n  \"report\": ";
  String(o, report);
  o += ",\n  \"version\": ";
  String(o, version);
  o += ",\n  \"events\": [";
  return o;
}

namespace {

// The events' list closed, after `events` of them, and the page count.
std::string Closing(long long events, int pages) {
  std::string o = events == 0 ? "]" : "\n  ]";
  o += ",\n  \"pages\": ";
  Int(o, pages);
  o += "\n}";
  return o;
}

} // namespace

std::string TnrwJsonEvents::Tail(int pages) const { return Closing(count_, pages); }

std::string TnrwJsonEvents::Interrupted(std::string_view cause, int pages) const {
  std::string o = count_ == 0 ? "\n    " : ",\n    ";
  Nest j(o, 4, '{');
  String(j.Key("event"), "interrupted");
  String(j.Key("by"), cause);
  j.End();
  return o + Closing(count_ + 1, pages);
}

} // namespace nrw
