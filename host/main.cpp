// report-host: lists the report plug-ins, describes one, runs one.
//
//   report-host list [--plugins DIR]
//   report-host describe NAME [--plugins DIR] [--definition FILE] [--db FILE]
//   report-host run NAME --db FILE [--param NAME=VALUE]... [--definition FILE]
//                        [--format text|json|none] [--out FILE] [--plugins DIR] [--passes N]
//                        [--dataset NAME=SELECT...]... [--lock-wait SECONDS]
//   report-host --help
//
// The output is written while the run prints. What the run wrote to the
// database is committed only once its output was delivered whole.
//
// Exit status: 0 done, 1 the report raised or its output could not be
// written (an --out file is then left as it was, the run's writes are rolled
// back), 2 bad command line, plug-in, definition, database or parameter
// (nothing ran), or a parameter's value the report refused, 3 the output was
// delivered but the commit's answer never came (whether the run's writes
// were made is unknown), 130 / 143 / 129 stopped by SIGINT / SIGTERM /
// SIGHUP, 128 + N by another signal N that would end the process (likewise).
//
// Its parts: CommandLine (the options), Catalogue (list, describe),
// CommandInputs (plug-in, definition, database), ParamChecks, Run (the run
// and its errors), Conclusion (delivery and the commit rule).
#include <unistd.h>

#include <clocale>
#include <iostream>
#include <new>
#include <string>

#include "Catalogue.h"
#include "CommandLine.h"
#include "Conclusion.h"
#include "Message.h"
#include "Run.h"
#include "Signals.h"
#include "StandardStreams.h"
#include "rtl/Stop.h"

using namespace nrw;

namespace {

// Standard error on the database file named by --db: whatever it would say
// would be written into the database, so it says nothing.
bool errorsGoIntoTheDatabase(int argc, char **argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--db" && host::IsDatabaseFile(STDERR_FILENO, argv[i + 1]))
      return true;
  return false;
}

// The stops are blocked before any library initialises (loading them and
// their start take milliseconds): one that comes meanwhile is then taken by
// InstallStopHandlers, not by the signal's default, which ends the process.
__attribute__((no_sanitize("address", "undefined"))) void BlockStopsFirst(int, char **, char **) {
  host::BlockStopsAtStart();
}
__attribute__((section(".preinit_array"), used)) void (*blockStopsFirst)(int, char **, char **) = BlockStopsFirst;

} // namespace

int main(int argc, char **argv) {
  host::OpenStandardStreams();
  if (errorsGoIntoTheDatabase(argc, argv))
    return 2;
  // The database client reads a file name in this character set ("escritório/x.fdb").
  std::setlocale(LC_CTYPE, "C.UTF-8");
  host::InstallStopHandlers();
  try {
    host::Options o = host::ParseCommandLine(argc, argv);
    if (o.command == "--help") {
      std::cout << host::kUsage << host::kHelp;
      return 0;
    }
    if (o.command == "list")
      return host::List(o);
    if (o.command == "describe")
      return host::Describe(o);
    return host::Run(o);
  } catch (const host::UsageError &e) {
    // One line: the usage is a command away.
    host::Say(std::string(e.what()) + (e.showUsage ? " (report-host --help gives the usage)" : ""));
    return 2;
  } catch (const std::bad_alloc &) {
    if (StopSignal() != 0)
      return host::Stopped();
    std::cerr << "report-host: out of memory: the run needs more memory than there is; nothing written\n";
    return 1;
  } catch (const std::exception &e) {
    if (StopSignal() != 0)
      return host::Stopped();
    host::Say(e.what());
    return 1;
  }
}
