/*
 * Passes the run's events to one renderer, text pages or JSON events, chosen by the format. Each
 * Pass event decides whether the events after it are written: passes before the last are skipped,
 * and only their messages are kept. Finish, after the whole run, first writes the kept messages
 * that the last pass did not post again, then closes the renderer. LastWords ends a run that was
 * cut short.
 */
#include "RunOutput.h"

#include "ReportSession.h"

namespace nrw::host {

namespace {

using K = TnrwRunEvent::Kind;

bool IsMessage(const TnrwRunEvent &e) {
  return e.kind == K::Message || e.kind == K::MessageBox || e.kind == K::MessageConfig;
}

// Two postings of one message share this key.
std::string MessageKey(const TnrwRunEvent &e) {
  return std::to_string(static_cast<int>(e.kind)) + ":" + std::to_string(e.msgKind) + ":" + e.report + "\n" + e.text;
}

} // namespace

RunOutput::RunOutput(const std::string &format, int passes, ReportSession &session, TnrwTextSink &out)
    : session_(session), passes_(passes) {
  const std::string &name = session.Report().ReportName();
  if (format == "json") {
    // Named by the plug-in that ran: a definition's name may be another's (a print model).
    out.Write(TnrwJsonEvents::Head(session.PluginName(), session.Versao()));
    json_ = std::make_unique<TnrwJsonEvents>(name, out);
  } else {
    text_ = std::make_unique<TextPages>(name, session.Banner(), out, session.Report().Definition().pageColumns);
  }
}

void RunOutput::write(const TnrwRunEvent &e) {
  if (json_)
    json_->Add(e);
  else
    text_->Add(e);
}

void RunOutput::Add(const TnrwRunEvent &e) {
  if (e.kind == K::Pass) {
    skipping_ = e.position < passes_;
    pagesBefore_ = session_.Report().Record().pages;
    passCount_.clear();
  }
  if (skipping_) {
    if (IsMessage(e)) {
      const std::string key = MessageKey(e);
      int &kept = earlierCount_[key];
      // Copies grow to the most that any one skipped pass posted: two postings in pass 1 and one
      // in pass 2 keep two copies.
      if (++passCount_[key] > kept) {
        ++kept;
        earlier_.push_back(e);
      }
    }
    return;
  }
  if (IsMessage(e) && !earlier_.empty())
    ++passCount_[MessageKey(e)];
  write(e);
}

void RunOutput::addEarlierMessages() {
  for (const TnrwRunEvent &e : earlier_) {
    // Each posting by the last pass cancels one copy: with two copies and one posting, one copy is
    // written.
    int &posted = passCount_[MessageKey(e)];
    if (posted > 0)
      --posted;
    else
      write(e);
  }
  earlier_.clear();
}

// Zero while still skipping, as when the run stops before its last pass.
int RunOutput::pages() const { return skipping_ ? 0 : session_.Report().Record().pages - pagesBefore_; }

std::string RunOutput::Finish() {
  addEarlierMessages();
  if (text_) {
    text_->Finish();
    return "";
  }
  json_->Flush();
  return json_->Tail(pages()) + "\n";
}

std::string RunOutput::LastWords(const std::string &cause) {
  if (json_) {
    json_->Flush();
    return json_->Interrupted(cause, pages()) + "\n";
  }
  return "\n#### interrompido por " + (cause == "error" ? std::string("um erro") : cause) + ": saída incompleta ####\n";
}

} // namespace nrw::host
