#pragma once
// A run's record as JSON, written event by event while the run prints:
//
//   {"report": ..., "version": ..., "pages": N, "events": [...]}
//
// laid out as the whole document dumps with an indent of 2 (nlohmann::json,
// UTF-8 kept, invalid bytes replaced by U+FFFD). The page count is known only
// at the end, so the events go out first and Head and Tail are put around
// them by whoever delivers the document.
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

  // The document before the events and after them; `empty`: there are none.
  static std::string Head(const std::string &report, const std::string &version, int pages, bool empty);
  static std::string_view Tail(bool empty);

private:
  std::string report_;
  TnrwTextSink &out_;
  std::string buf_;
  long long count_ = 0;
};

} // namespace nrw
