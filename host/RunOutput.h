#pragma once
// A run's output as report-host and the bench make it: text pages or the JSON
// record, rendered while the run prints. Only the last of several passes is
// written; the passes before it count the pages that "Página x de y" needs.
// Their messages are not lost with their pages: a message of an earlier pass
// that the last one does not post again is added after the last pass's own.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Render.h"
#include "engine/RunJson.h"

namespace nrw::host {

class ReportSession;

class RunOutput : public TnrwRunSink {
public:
  // `format`: "text" or "json"; the output goes to `out` as the run makes it.
  RunOutput(const std::string &format, int passes, ReportSession &session, TnrwTextSink &out);
  void Add(const TnrwRunEvent &e) override;
  bool LinesOnly() const override { return text_ != nullptr; }
  // After a whole run: the rest of it into `out` but for the document's last
  // bytes (a JSON record's page count and end; none for text), answered for
  // the caller to send once its reader took all before them.
  std::string Finish();
  // What ends the output of a run cut short by `cause` ("SIGINT", "error")
  // after what went out: a line saying so, or for JSON an event saying so
  // and the document's end, after the events it still held (written into
  // `out` first).
  std::string LastWords(const std::string &cause);

private:
  void write(const TnrwRunEvent &e);
  // Pages of the pass written.
  int pages() const;
  // The messages of the passes not written, each as often as the pass that
  // posted it most often, less those the last pass posts itself.
  void addEarlierMessages();

  ReportSession &session_;
  int passes_;
  bool skipping_ = false;
  int pagesBefore_ = 0;   // pages of the passes not written
  std::vector<TnrwRunEvent> earlier_;
  std::map<std::string, int> earlierCount_, passCount_; // by message: copies in earlier_, in the pass running
  std::unique_ptr<TextPages> text_;
  std::unique_ptr<TnrwJsonEvents> json_;
};

} // namespace nrw::host
