#include "Conclusion.h"

#include <iostream>

#include "Message.h"
#include "ReportSession.h"
#include "Signals.h"
#include "app/Conexao.h"
#include "rtl/Exceptions.h"
#include "rtl/Stop.h"

namespace nrw::host {

int Stopped(bool started, bool whole) {
  const int sig = StopSignal();
  EndProgressLine();
  std::cerr << "report-host: interrupted by " << StopName(sig)
            << (whole     ? "; the output was written whole, but nothing was committed"
                : started ? "; the output written is incomplete, nothing was committed"
                          : "; nothing written")
            << "\n";
  return 128 + sig;
}

RunDelivery::RunDelivery(const Options &o, const OutputTarget &target, ReportSession &session) {
  if (o.format == "none")
    return;
  delivery = std::make_unique<Delivery>(target);
  // A reader that takes nothing does not keep the run's read-write
  // transaction (the rows it marked, locked) open for ever.
  delivery->BoundWaits([] { return nDMConexao()->HoldingReadWrite(); });
  rendered = std::make_unique<RunOutput>(o.format, o.passes, session, *delivery);
  record = &session.Report().Record();
  record->StreamTo(rendered.get());
}

std::unique_ptr<RunDelivery> StoppedOutput(const Options &o, const OutputTarget &target, ReportSession &session) {
  if (o.format != "json" || target.kind == OutputTarget::Kind::Replace)
    return nullptr;
  try {
    return std::make_unique<RunDelivery>(o, target, session);
  } catch (const std::exception &) {
    return nullptr; // a FIFO without its reader, a device that went away
  }
}

RunDelivery::~RunDelivery() {
  if (record)
    record->StreamTo(nullptr);
}

std::string RunDelivery::Deliver(bool readerTakesAll) {
  if (!delivery)
    return "";
  try {
    const std::string end = rendered->Finish();
    delivery->Deliver(readerTakesAll, end);
    return "";
  } catch (const std::exception &e) {
    return e.what();
  }
}

void RunDelivery::Abandon() {
  if (!delivery)
    return;
  const int sig = StopSignal();
  delivery->Hold();
  const std::string lastWords = rendered->LastWords(sig == 0 ? "error" : StopName(sig));
  delivery->Abandon(lastWords, sig != 0);
}

namespace {

// What the run wrote to the database (`wrote`: anything) made permanent,
// once its output was delivered whole. Answers the exit status.
int commitHeld(bool held, bool wrote) {
  if (!held)
    return 0;
  try {
    nDMConexao()->EndHeld(true);
    return 0;
  } catch (const std::exception &e) {
    if (wrote && dynamic_cast<const ECommitUnknown *>(&e)) {
      // Only the invoice printer writes: its run of the invoices not
      // printed yet shows which are marked.
      const int sig = StopSignal();
      Say((sig != 0 ? std::string("interrupted by ") + StopName(sig) + " while the commit waited for its answer: "
                    : std::string()) +
          "the output was delivered, but whether what the run wrote to the database was committed is unknown" +
          (sig != 0 ? std::string() : std::string(": the connection was lost under the commit (") + e.what() + ")") +
          "; the invoice printer run with pSomenteNaoImpressas=1 shows which invoices are still unmarked");
      return kCommitUnknown;
    }
    Say(std::string("the output was delivered, but what the run wrote to the database could not be "
                    "committed: ") +
        e.what());
    return 1;
  }
}

} // namespace

int Conclude(int status, RunDelivery *output, bool connected) {
  TnDMConexao &conexao = *nDMConexao();
  const bool held = connected && conexao.Holding();
  const bool wrote = held && conexao.HeldWrites() > 0;
  const bool delivers = output && output->delivery;
  // Neither a fault nor a stop so far.
  const auto fine = [&status] { return status == 0 && StopSignal() == 0; };
  if (fine() && delivers && !output->Error().empty()) {
    Say(output->Error()); // a failed write the report went past
    status = 1;
  }
  if (fine() && delivers) {
    // What it wrote is kept once the output's reader has it all.
    const std::string why = output->Deliver(wrote);
    if (why.empty())
      return commitHeld(held, wrote);
    if (StopSignal() == 0)
      Say(why);
    status = 1;
  }
  if (held)
    conexao.EndHeld(false);
  // A rollback that failed is the run's fault when nothing failed before it.
  if (fine() && held && !conexao.RollbackFault().empty()) {
    Say("what the report wrote to the database was not committed, and rolling it back failed: " +
        conexao.RollbackFault());
    status = 1;
  }
  // Only the run's transaction is undone: a sequence a view or procedure
  // advanced stays advanced, so the message claims no more.
  if (fine() && wrote)
    std::cerr << "report-host: --format none delivers nothing: this was a dry run, the rows the report wrote were "
                 "rolled back\n";
  if (delivers && !fine())
    output->Abandon();
  if (StopSignal() != 0)
    return Stopped(output && output->Started(), output && output->Whole());
  return status;
}

void HoldWrites(bool connected, int lockWait) {
  if (!connected)
    return;
  nDMConexao()->SetLockWait(lockWait);
  nDMConexao()->HoldCommits();
}

} // namespace nrw::host
