#pragma once
// The record of a run: everything the report asked of the engine, in order.
// Tests assert on it; the host renders it as text or JSON.
#include <string>
#include <utility>
#include <vector>

namespace nrw {

struct TnrwObjectState {
  std::string name;
  bool visible = true;
  std::string caption; // labels only
  bool bold = false;
  int left = 0;
  int imageSize = -1; // images only: bytes of the picture shown
};

struct TnrwRunEvent {
  enum class Kind {
    Section,      // a printed section (or a label of DllPrintLabel)
    PageEnd,      // detail: "pending", "immediate", "overflow"
    PageNoReset,  // SetPageNo: the next page is numbered `pageNo`
    Progress,     // position/total, answer = stop requested
    Message,      // msgKind 0 tmErro / 1 tmAviso, text
    MessageConfig,// MsgConfigurar: text = titles joined by "|"
    MessageBox,   // text
    NestedBegin,  // RepInterno: detail = the module's report name
    NestedEnd,
    Pass,         // a printing pass starts: position = pass number (1-based)
    Progresso,    // the progress frame's texts (CriarProgresso): text
  };
  Kind kind = Kind::Section;
  std::string report;  // the report name that printed (nested runs differ)
  int section = 0;
  int page = 0;        // physical page, 1-based
  int pageNo = 0;      // page number as printed
  bool label = false;  // printed by DllPrintLabel
  bool defined = false; // the section is in the report's definition
  bool zebra = false;  // a striped instance of a zebra section
  std::vector<std::pair<std::string, std::string>> values; // every non-empty parameter
  std::vector<TnrwObjectState> objects;                    // the section's objects
  std::string detail;
  int position = 0, total = 0;
  bool answer = false;
  int msgKind = 0;
  std::string text;
  std::vector<std::string> lines; // the section's text lines as laid out
};

class TnrwRunRecord {
public:
  std::vector<TnrwRunEvent> events;
  int pages = 0; // physical pages of the whole record

  void Clear() { events.clear(); pages = 0; }
  // Shorthands for tests.
  std::vector<const TnrwRunEvent *> Of(TnrwRunEvent::Kind kind) const;
  std::vector<const TnrwRunEvent *> Sections() const { return Of(TnrwRunEvent::Kind::Section); }
  std::vector<int> SectionNumbers() const;  // in print order
  std::vector<std::pair<int, std::string>> Messages() const; // kind, text
  // The value a parameter had when that event was recorded ("" when empty).
  static std::string ValueOf(const TnrwRunEvent &e, const std::string &name);

  // {"report":..., "version":..., "pages":N, "events":[...]}
  std::string ToJson(const std::string &report, const std::string &version) const;
};

} // namespace nrw
