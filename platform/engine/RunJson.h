#pragma once
// A run's record as JSON, written event by event while the run prints:
//
//   {"report": ..., "version": ..., "events": [...], "pages": N}
//
// laid out as the whole document dumps with an indent of 2 (nlohmann::json,
// UTF-8 kept, invalid bytes replaced by U+FFFD). The page count is known only
// at the end, so it follows the events: Head goes out before them, Tail after
// them. A document cut short ends with an event saying why
// ({"event": "interrupted", "by": "SIGINT"}) before its Tail, so it still
// reads as one document.
#include <string>
#include <string_view>

#include "engine/RunRecord.h"

namespace nrw {

class TnrwJsonEvents : public TnrwRunSink {
public:
  // Events of another report than `report` (a nested run's) say "from".
  TnrwJsonEvents(std::string report, TnrwTextSink &out);
  void Add(const TnrwRunEvent &e) override;
  // What is buffered goes out.
  void Flush();
  bool Empty() const { return count_ == 0; }

  // The document before the events and after them.
  static std::string Head(const std::string &report, const std::string &version);
  std::string Tail(int pages) const;
  // After the events that went out, the end of a document cut short by
  // `cause` (a signal's name, "error").
  std::string Interrupted(std::string_view cause, int pages) const;

private:
  std::string report_;
  TnrwTextSink &out_;
  std::string buf_;
  long long count_ = 0;
};

} // namespace nrw
