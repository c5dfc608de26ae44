#include "engine/RunRecord.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "chart/Chart.h"

namespace nrw {

using nlohmann::ordered_json;

std::vector<const TnrwRunEvent *> TnrwRunRecord::Of(TnrwRunEvent::Kind kind) const {
  std::vector<const TnrwRunEvent *> out;
  for (const auto &e : events)
    if (e.kind == kind)
      out.push_back(&e);
  return out;
}

std::vector<int> TnrwRunRecord::SectionNumbers() const {
  std::vector<int> out;
  for (const auto *e : Sections())
    out.push_back(e->section);
  return out;
}

std::vector<std::pair<int, std::string>> TnrwRunRecord::Messages() const {
  std::vector<std::pair<int, std::string>> out;
  for (const auto *e : Of(TnrwRunEvent::Kind::Message))
    out.emplace_back(e->msgKind, e->text);
  return out;
}

std::string TnrwRunRecord::ValueOf(const TnrwRunEvent &e, const std::string &name) {
  for (const auto &[k, v] : e.values)
    if (k == name)
      return v;
  return "";
}

std::string TnrwRunRecord::RowValueOf(const TnrwRunEvent &e, const std::string &column) {
  for (const auto &[k, v] : e.row)
    if (k == column)
      return v;
  return "";
}

std::string TnrwRunRecord::ToJson(const std::string &report, const std::string &version) const {
  // Written event by event, as the whole document would print with an
  // indent of 2: a large run's document tree would take several times the
  // memory of its text.
  constexpr auto kReplace = ordered_json::error_handler_t::replace;
  ordered_json head;
  head["report"] = report;
  head["version"] = version;
  head["pages"] = pages;
  std::string out = head.dump(2, ' ', false, kReplace);
  out.resize(out.size() - 2); // the line with the closing brace: the events follow
  if (events.empty()) {
    out += ",\n  \"events\": []\n}";
    return out;
  }
  out += ",\n  \"events\": [";
  using K = TnrwRunEvent::Kind;
  for (const auto &e : events) {
    ordered_json j;
    switch (e.kind) {
    case K::Section: {
      j["event"] = e.label ? "label" : "section";
      j["section"] = e.section;
      j["page"] = e.page;
      j["pageNo"] = e.pageNo;
      ordered_json values = ordered_json::object();
      for (const auto &[k, v] : e.values)
        values[k] = v;
      j["values"] = values;
      if (!e.objects.empty()) {
        ordered_json objs = ordered_json::array();
        for (const auto &o : e.objects) {
          ordered_json oj{{"name", o.name}, {"kind", o.kind},     {"visible", o.visible},
                          {"left", o.left}, {"width", o.width}, {"height", o.height}};
          if (!o.enabled)
            oj["enabled"] = false; // enabled unless it says so
          if (std::string_view(o.kind) == "label") {
            oj["caption"] = o.caption;
            if (!o.variable.empty())
              oj["variable"] = o.variable;
          }
          if (o.imageSize >= 0)
            oj["imageSize"] = o.imageSize;
          if (o.chart) {
            ordered_json points = ordered_json::array();
            for (const TnChartPoint &p : o.chart->Points)
              points.push_back({{"label", p.Label}, {"value", p.Value}, {"color", p.Color}});
            oj["chart"] = {{"legend", o.chart->Legend}, {"format", o.chart->Format}, {"points", std::move(points)}};
          }
          objs.push_back(std::move(oj));
        }
        j["objects"] = objs;
      }
      if (e.zebra)
        j["zebra"] = true;
      if (!e.lines.empty())
        j["lines"] = e.lines;
      if (!e.row.empty()) {
        ordered_json row = ordered_json::object();
        for (const auto &[k, v] : e.row)
          row[k] = v;
        j["row"] = row;
      }
      break;
    }
    case K::PageEnd:
      j["event"] = "pageEnd";
      j["kind"] = e.detail;
      j["page"] = e.page;
      break;
    case K::PageNoReset:
      j["event"] = "pageNoReset";
      j["next"] = e.position;
      break;
    case K::Progress:
      j["event"] = "progress";
      j["position"] = e.position;
      j["total"] = e.total;
      j["stop"] = e.answer;
      break;
    case K::Message:
      j["event"] = "message";
      j["kind"] = e.msgKind;
      j["text"] = e.text;
      break;
    case K::MessageConfig:
      j["event"] = "messageList";
      j["titles"] = e.text;
      break;
    case K::MessageBox:
      j["event"] = "messageBox";
      j["text"] = e.text;
      break;
    case K::NestedBegin:
      j["event"] = "nestedBegin";
      j["report"] = e.detail;
      break;
    case K::NestedEnd:
      j["event"] = "nestedEnd";
      j["report"] = e.detail;
      break;
    case K::Pass:
      j["event"] = "pass";
      j["pass"] = e.position;
      break;
    case K::Progresso:
      j["event"] = "progressText";
      j["text"] = e.text;
      break;
    }
    if (!e.report.empty() && e.report != report && e.kind != K::NestedBegin && e.kind != K::NestedEnd)
      j["from"] = e.report;
    out += out.back() == '[' ? "\n    " : ",\n    ";
    // Texts hold no raw line breaks: each one of the dump starts a line.
    for (const char c : j.dump(2, ' ', false, kReplace)) {
      out += c;
      if (c == '\n')
        out += "    ";
    }
  }
  out += "\n  ]\n}";
  return out;
}

} // namespace nrw
