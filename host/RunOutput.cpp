#include "RunOutput.h"

#include "ReportSession.h"

namespace nrw::host {

RunOutput::RunOutput(const std::string &format, int passes, ReportSession &session, TnrwTextSink &out,
                     TnrwTextSink &held)
    : session_(session), out_(out), passes_(passes) {
  const std::string &name = session.Report().ReportName();
  if (format == "json")
    json_ = std::make_unique<TnrwJsonEvents>(name, held);
  else
    text_ = std::make_unique<TextPages>(name, session.Banner(), out);
}

void RunOutput::Add(const TnrwRunEvent &e) {
  if (e.kind == TnrwRunEvent::Kind::Pass) {
    skipping_ = e.position < passes_;
    pagesBefore_ = session_.Report().Record().pages;
  }
  if (skipping_)
    return;
  if (json_)
    json_->Add(e);
  else
    text_->Add(e);
}

void RunOutput::Finish(const std::function<void()> &moveHeld) {
  if (text_) {
    text_->Finish();
    return;
  }
  json_->Flush();
  const TnrwReport &report = session_.Report();
  const bool empty = json_->Empty();
  out_.Write(TnrwJsonEvents::Head(report.ReportName(), session_.Versao(), report.Record().pages - pagesBefore_, empty));
  moveHeld();
  out_.Write(TnrwJsonEvents::Tail(empty));
  out_.Write("\n");
}

} // namespace nrw::host
