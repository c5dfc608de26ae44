#pragma once
// The record of a run as a person reads it: pages with their banner (the
// report and the page number; on a page a sibling report printed inside the
// run, the sibling's name after the report's), each section's text lines
// (a section the
// definition lacks shows its number and values) followed by the points of
// each visible chart it holds, then the message list. Text reaches the page
// as printable characters only: a control character (a format character or
// a line or paragraph separator of Unicode's as well) shows as a blank, bytes
// that are no UTF-8 character as U+FFFD.
#include <string>
#include <string_view>
#include <vector>

#include "engine/RunRecord.h"

namespace nrw::host {

// Written while the run prints: each page goes out once it is complete.
class TextPages : public TnrwRunSink {
public:
  // `report`: the name the run's own events carry; `banner`: how the page
  // banners name that report (a nested report's pages add its own name);
  // `columns`: the report's page width, at which a message wider than it
  // breaks between words, its lines after the first under its text (0: none).
  TextPages(std::string report, std::string banner, TnrwTextSink &out, int columns = 0);
  void Add(const TnrwRunEvent &e) override;
  bool LinesOnly() const override { return true; }
  // The message list; all that was rendered has then gone out.
  void Finish();

private:
  void emit();

  std::string report_, banner_;
  TnrwTextSink &out_;
  int columns_;
  std::string text_; // rendered, not yet written
  int lastPage_ = 0;
  std::string lastReport_;
  std::vector<std::string> messages_;
  bool rendered_ = false; // a page or a nested report's mark
};

// Appends `text` as a page shows it: a control character (U+202E, U+2028
// and the like as well) as a blank, bytes that are no UTF-8 character as
// U+FFFD.
void AppendPrintable(std::string &out, std::string_view text);

// The whole record at once; the banners show `banner`, or `report` itself.
std::string RenderText(const TnrwRunRecord &record, const std::string &report, const std::string &banner = {});

} // namespace nrw::host
