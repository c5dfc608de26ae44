#pragma once
// The record of a run: everything the report asked of the engine, in order.
// Tests assert on the events it keeps; the host and the bench hand them to a
// sink that renders them as they come (TnrwRunSink).
#include <algorithm>
#include <array>
#include <cstddef>
#include <deque>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nrw {

struct TnChartState;

// An object of a printed section as it stood then: its place and, for a
// label, the text it showed (its caption, or its variable's value); for a
// chart, its legend, value format and points.
struct TnrwObjectState {
  std::string name;
  const char *kind = "label"; // label, shape, image, chart
  bool visible = true;
  bool enabled = true;  // as RepObjProperty set it
  std::string caption;  // labels only: the text shown
  std::string variable; // labels only: the report variable shown, "" for a caption
  bool bold = false;
  int left = 0, width = 0, height = 0;
  int imageSize = -1;                        // images only: bytes of the picture shown
  std::shared_ptr<const TnChartState> chart; // charts only
};

// The non-empty parameters when a section printed, in the parameters' order.
// A pair that did not change since the section before is shared with it, so
// a long run keeps one copy of what stays the same.
class TnrwValues {
public:
  using Pair = std::pair<std::string, std::string>;
  using Items = std::vector<std::shared_ptr<const Pair>>;

  class const_iterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Pair;
    using difference_type = std::ptrdiff_t;
    using pointer = const Pair *;
    using reference = const Pair &;
    const_iterator() = default;
    explicit const_iterator(Items::const_iterator it) : it_(it) {}
    reference operator*() const { return **it_; }
    pointer operator->() const { return it_->get(); }
    const_iterator &operator++() {
      ++it_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++it_;
      return old;
    }
    friend bool operator==(const const_iterator &a, const const_iterator &b) { return a.it_ == b.it_; }

  private:
    Items::const_iterator it_;
  };
  using iterator = const_iterator;
  using value_type = Pair;

  TnrwValues() = default;
  explicit TnrwValues(Items items) : items_(std::make_shared<const Items>(std::move(items))) {}
  const_iterator begin() const { return const_iterator(shared().begin()); }
  const_iterator end() const { return const_iterator(shared().end()); }
  size_t size() const { return shared().size(); }
  bool empty() const { return shared().empty(); }
  const Items &shared() const { return items_ ? *items_ : none(); }

  friend bool operator==(const TnrwValues &a, const std::vector<Pair> &b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }
  friend bool operator==(const TnrwValues &a, const TnrwValues &b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

private:
  static const Items &none() {
    static const Items empty;
    return empty;
  }
  // Sections printed while nothing changed share one list.
  std::shared_ptr<const Items> items_;
};

struct TnrwRunEvent {
  enum class Kind {
    Section,       // a printed section (or a label of DllPrintLabel)
    PageEnd,       // detail: "pending", "immediate", "overflow"
    PageNoReset,   // SetPageNo: the next page is numbered `pageNo`
    Progress,      // position/total, answer = stop requested
    Message,       // msgKind 0 tmErro / 1 tmAviso, text
    MessageConfig, // MsgConfigurar: text = titles joined by "|"
    MessageBox,    // text
    NestedBegin,   // RepInterno: detail = the module's report name
    NestedEnd,
    Pass,      // a printing pass starts: position = pass number (1-based)
    Progresso, // the progress frame's texts (CriarProgresso): text
  };
  Kind kind = Kind::Section;
  std::string report; // the report name that printed (nested runs differ)
  int section = 0;
  int page = 0;                         // physical page, 1-based
  int pageNo = 0;                       // page number as printed
  bool label = false;                   // printed by DllPrintLabel
  bool defined = false;                 // the section is in the report's definition
  bool zebra = false;                   // a striped instance of a zebra section
  TnrwValues values;                    // every non-empty parameter
  std::vector<TnrwObjectState> objects; // the section's objects
  std::string detail;
  int position = 0, total = 0;
  bool answer = false;
  int msgKind = 0;
  std::string text;
  std::vector<std::string> lines; // the section's text lines as laid out
  // The definition query's columns the section's lines showed ("{@COLUMN}"), in line order.
  std::vector<std::pair<std::string, std::string>> row;
};

// Takes a run's events as they are recorded: an output written while the
// run prints.
class TnrwRunSink {
public:
  virtual ~TnrwRunSink() = default;
  virtual void Add(const TnrwRunEvent &e) = 0;
  // True for a sink that reads of a section only its lines and charts: its
  // events then leave out the values (unless the definition lacks the
  // section), the other objects and the columns shown.
  virtual bool LinesOnly() const { return false; }
};

// Takes rendered output in pieces, in order.
class TnrwTextSink {
public:
  virtual ~TnrwTextSink() = default;
  virtual void Write(std::string_view text) = 0;
};

// Keeps all that is written.
class TnrwTextBuffer : public TnrwTextSink {
public:
  std::string text;
  void Write(std::string_view piece) override { text += piece; }
};

class TnrwRunRecord {
public:
  std::deque<TnrwRunEvent> events; // a deque: a long run never moves what it recorded
  int pages = 0;                   // physical pages of the whole record

  // Records an event: kept, handed to the sink, or (KeepEvents(false)
  // without a sink) only counted, so that a run whose output is discarded
  // needs no memory for it.
  void Add(TnrwRunEvent &&e) {
    ++counts_[static_cast<size_t>(e.kind)];
    if (sink_)
      sink_->Add(e);
    else if (keep_)
      events.push_back(std::move(e));
  }
  // Counts an event of that kind that was not made (a record wanting none).
  void Tally(TnrwRunEvent::Kind kind) { ++counts_[static_cast<size_t>(kind)]; }
  void KeepEvents(bool keep) { keep_ = keep; }
  // Events go to `sink` as they are recorded instead of being kept; nullptr
  // ends that. The sink must outlive the run.
  void StreamTo(TnrwRunSink *sink) { sink_ = sink; }
  // Whether events are made at all (kept or streamed), and whether whole.
  bool WantsEvents() const { return keep_ || sink_; }
  bool LinesOnly() const { return sink_ && sink_->LinesOnly(); }
  // Events of a kind added through Add, kept or not.
  size_t Count(TnrwRunEvent::Kind kind) const { return counts_[static_cast<size_t>(kind)]; }
  void Clear() {
    events.clear();
    pages = 0;
    counts_ = {};
  }
  // Shorthands for tests.
  std::vector<const TnrwRunEvent *> Of(TnrwRunEvent::Kind kind) const;
  std::vector<const TnrwRunEvent *> Sections() const { return Of(TnrwRunEvent::Kind::Section); }
  std::vector<int> SectionNumbers() const;                   // in print order
  std::vector<std::pair<int, std::string>> Messages() const; // kind, text
  // The value a parameter had when that event was recorded ("" when empty).
  static std::string ValueOf(const TnrwRunEvent &e, const std::string &name);
  // The text a "{@COLUMN}" showed in that section ("" when it showed none).
  static std::string RowValueOf(const TnrwRunEvent &e, const std::string &column);

  // {"report":..., "version":..., "events":[...], "pages":N}
  std::string ToJson(const std::string &report, const std::string &version) const;

private:
  bool keep_ = true;
  TnrwRunSink *sink_ = nullptr;
  std::array<size_t, static_cast<size_t>(TnrwRunEvent::Kind::Progresso) + 1> counts_{};
};

} // namespace nrw
