#pragma once
// The end of a run and its commit rule: what the run wrote to the database
// is made permanent only once its output was delivered whole; on any other
// way out (an error, a stop, a write that failed) both are dropped.
#include <memory>

#include "CommandLine.h"
#include "Output.h"
#include "RunOutput.h"

namespace nrw {
class TnrwRunRecord;
}

namespace nrw::host {

class ReportSession;

// The output of a run, made just before it runs: the run's events go to it
// as they are recorded.
struct RunDelivery {
  RunDelivery(const Options &o, const OutputTarget &target, ReportSession &session);
  ~RunDelivery();
  RunDelivery(const RunDelivery &) = delete;
  RunDelivery &operator=(const RunDelivery &) = delete;

  // The run was complete: "" or why its output could not be delivered whole;
  // `readerTakesAll`: a pipe's reader must have taken all of it.
  std::string Deliver(bool readerTakesAll);
  // The run ends without its output; a stream it had reached gets a last line.
  void Abandon();
  bool Started() const { return delivery && delivery->Started(); }
  bool Whole() const { return delivery && delivery->Whole(); }
  std::string Error() const { return delivery ? delivery->Error() : ""; }

  std::unique_ptr<Delivery> delivery;
  std::unique_ptr<RunOutput> rendered;
  TnrwRunRecord *record = nullptr;
};

// A run stopped before its output was made: a JSON record still goes out,
// a whole document saying so, where a stream or device takes it at once;
// nullptr otherwise.
std::unique_ptr<RunDelivery> StoppedOutput(const Options &o, const OutputTarget &target, ReportSession &session);

// The stop's message on standard error, saying whether the output had
// started to reach a stream, or all of it had; answers its exit status.
int Stopped(bool started = false, bool whole = false);

// The exit status of a run whose output was delivered but whose commit went
// out and got no answer: whether its writes were made cannot be known.
constexpr int kCommitUnknown = 3;

// From here the run's writes wait for its output (Conclude).
void HoldWrites(bool connected, int lockWait);

// After the run: its output delivered whole, then what it wrote committed;
// on any other way out both are dropped. Answers the exit status.
int Conclude(int status, RunDelivery *output, bool connected);

} // namespace nrw::host
