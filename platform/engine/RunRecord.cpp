/*
 * Answers tests' questions about a run's kept events, each helper scanning the deque in record
 * order, and renders the whole record as JSON by replaying those events through the streaming JSON
 * sink into a memory buffer.
 */
#include "engine/RunRecord.h"

#include "engine/RunJson.h"

namespace nrw {

// The pointers stay valid while events are only appended, since a deque never moves its elements
// on push_back, but Clear invalidates them.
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

// A repeated column returns its first pair here, whereas the JSON shows the last one's value.
std::string TnrwRunRecord::RowValueOf(const TnrwRunEvent &e, const std::string &column) {
  for (const auto &[k, v] : e.row)
    if (k == column)
      return v;
  return "";
}

std::string TnrwRunRecord::ToJson(const std::string &report, const std::string &version) const {
  TnrwTextBuffer body;
  TnrwJsonEvents json(report, body);
  for (const auto &e : events)
    json.Add(e);
  // Add writes only once its buffer reaches kChunk, so the remainder must be flushed before
  // body.text is read.
  json.Flush();
  return TnrwJsonEvents::Head(report, version) + body.text + json.Tail(pages);
}

} // namespace nrw
