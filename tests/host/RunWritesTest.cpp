// What a run writes to the database becomes permanent only once its output
// was delivered whole: the invoice printer's marks after a dry run, a full
// device, a closed standard output, a stop in the middle of the run, a second
// printer on the same invoices, a normal run (to a file whose name is as
// long as a name can be too), one of several passes, a pipe whose reader
// leaves, and a stop in a wait.
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "PrinterRun.h"

namespace {

namespace fs = std::filesystem;
using nrw::test::BlockedPrinter;
using nrw::test::RunHost;
using nrw::test::Shown;
using nrw::test::Slurp;

class RunWrites : public nrw::test::PrinterTest {};

TEST_F(RunWrites, NothingIsMarkedWithoutTheWholeOutput) {
  const struct {
    std::string args, stdoutTo;
    int status;
    std::string error;
  } cases[] = {
      {" --format none", "", 0, "this was a dry run, the rows the report wrote were rolled back\n"},
      {"", "/dev/full", 1, "cannot write the output: No space left on device"},
      {" --format json", "/dev/full", 1, "cannot write the output: No space left on device"},
      {" --out /dev/full", "", 1, "cannot write /dev/full: No space left on device"},
      {" >&-", "", 2, "standard output is closed"},
  };
  for (const auto &c : cases) {
    const auto r = RunHost(Printer(c.args), c.stdoutTo);
    EXPECT_EQ(r.status, c.status) << c.args << c.stdoutTo << "\n" << r.err;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << c.args << c.stdoutTo << "\n" << r.err;
    EXPECT_EQ(Marks(), "") << c.args << c.stdoutTo;
  }
}

// Also under a name as long as a name can be, which leaves its temporary
// file's name no room for what it adds: that name is cut, not refused.
TEST_F(RunWrites, ARunMarksWhatItsOutputShows) {
  for (const std::string &name :
       {std::string("notas.txt"), std::string(255, 'x'), std::string(246, 'x') + "çççç" + "x"}) {
    const std::string out = dir + "/" + name;
    const auto r = RunHost(Printer(" --out " + out));
    ASSERT_EQ(r.status, 0) << name.size() << "\n" << r.err;
    EXPECT_EQ(Shown(Slurp(out)), (std::set<int>{1, 2, 3})) << name.size();
    EXPECT_EQ(Marks(), "1,2,3") << name.size();
    db.exec("update SERVICONOTA set IMPRESSANS = 0");
    db.close();
  }
  for (const auto &entry : fs::directory_iterator(dir))
    EXPECT_NE(entry.path().filename().string()[0], '.') << "a temporary file left: " << entry.path();
}

// Every pass of a run sees the invoices as the run found it: the unprinted
// ones, which the last pass (the one written) prints and marks.
TEST_F(RunWrites, EachPassSeesTheInvoicesAsTheRunFoundThem) {
  const std::string unprinted = " --param pFiltro=3 --param pSomenteNaoImpressas=1"
                                " --param pDataIniImpressa=03/03/2025 --param pDataFinImpressa=03/03/2025";
  const std::string out = dir + "/notas.txt";
  const struct {
    std::string args, stdoutTo;
  } cases[] = {
      {" --passes 2 --out " + out, ""},
      {" --passes 3 --format json --out " + out, ""},
      {" --passes 2", out},
  };
  for (const auto &c : cases) {
    const auto r = RunHost(Printer(unprinted + c.args), c.stdoutTo);
    ASSERT_EQ(r.status, 0) << c.args << "\n" << r.err;
    EXPECT_EQ(Shown(Slurp(out)), (std::set<int>{1, 2, 3})) << c.args;
    EXPECT_EQ(Marks(), "1,2,3") << c.args;
    db.exec("update SERVICONOTA set IMPRESSANS = 0");
    db.close();
  }
}

// On a pipe or FIFO the marks wait for the reader to take the pages: a
// reader that goes away with pages unread (they fit the pipe's buffer), or
// stays without taking any, marks nothing; one that takes its time and then
// all of them marks them.
TEST_F(RunWrites, APipeMarksOnlyWhatItsReaderTook) {
  const std::string fifo = dir + "/notas.fifo", taken = dir + "/lidas.txt", status = dir + "/status";
  mkfifo(fifo.c_str(), 0600);
  const std::string host = nrw::test::HostBinary() + " " + Printer();
  const struct {
    std::string command;
    int status;
    std::string error, marks;
  } cases[] = {
      {"{ " + host + "; echo $? >" + status + "; } | (read -r first; exit 3)", 1,
       "report-host: the output's reader went away without taking the last ", ""},
      {"(read -r first <" + fifo + "; exit 0) & " + host + " --out " + fifo + "; echo $? >" + status, 1,
       "report-host: the output's reader went away without taking the last ", ""},
      // a reader that stays and takes nothing: given up on after 10 s
      {"rm -f " + status + "; { " + host + "; echo $? >" + status + "; } | (while [ ! -s " + status +
           " ]; do sleep 0.2; done)",
       1, "report-host: the output's reader took nothing for 10 s with ", ""},
      {"{ " + host + "; echo $? >" + status + "; } | (sleep 1; cat >" + taken + ")", 0, "", "1,2,3"},
  };
  for (const auto &c : cases) {
    const auto r = nrw::test::RunCommand(c.command);
    EXPECT_EQ(Slurp(status), std::to_string(c.status) + "\n") << c.command << "\n" << r.err;
    if (c.error.empty())
      EXPECT_EQ(r.err, "") << c.command;
    else
      EXPECT_EQ(r.err.rfind(c.error, 0), 0u) << c.command << "\n" << r.err;
    EXPECT_EQ(Marks(), c.marks) << c.command;
  }
  EXPECT_EQ(Shown(Slurp(taken)), (std::set<int>{1, 2, 3}));
}

// A stop is honoured within about a second wherever the run waits: for
// another printer's marks (however long --lock-wait is), or for a reader
// that stopped reading its standard output. Nothing is marked by it.
TEST_F(RunWrites, AStopEndsAnyWaitAtOnce) {
  const struct {
    bool lockWait;
    int sig;
  } cases[] = {{true, SIGTERM}, {false, SIGINT}, {false, SIGHUP}};
  for (const auto &c : cases) {
    std::optional<BlockedPrinter> first;
    if (c.lockWait) {
      first.emplace(Printer(" --param pQuantCopias=30"), dir, "primeira");
      ASSERT_TRUE(first->Printing());
      first->KeepTaking(); // it holds its marks while the second one waits
    }
    BlockedPrinter stopped(Printer(c.lockWait ? " --lock-wait 60" : " --param pQuantCopias=30"), dir, "parada",
                           !c.lockWait);
    if (c.lockWait) {
      ASSERT_TRUE(AnotherRunWaits()) << stopped.Err(); // its mark waits for the first printer's
    } else {
      ASSERT_TRUE(stopped.Printing());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // its pipe full, or its wait begun
    stopped.Signal(c.sig);
    // A second or so, more under the sanitizers; the wait itself would last a minute, or for ever.
    EXPECT_EQ(stopped.ExitWithin(std::chrono::seconds(8)), 128 + c.sig) << c.lockWait << " " << c.sig;
    EXPECT_NE(stopped.Err().find("interrupted by SIG"), std::string::npos) << stopped.Err();
    if (first) {
      std::string pages;
      EXPECT_EQ(first->Drain(pages), 0) << first->Err();
      EXPECT_EQ(Marks(), "1,2,3");
      db.exec("update SERVICONOTA set IMPRESSANS = 0");
      db.close();
    }
    EXPECT_EQ(Marks(), "") << c.lockWait << " " << c.sig;
  }
}

// Stopped while its pages wait for their reader, by Ctrl-C, a hang-up,
// SIGTERM or a SIGPIPE another process sent: the stream ends with a line
// saying so (JSON with an event saying so, closing the document), and the
// marks made until then are rolled back.
TEST_F(RunWrites, AStopInTheMiddleMarksNothing) {
  const struct {
    std::string format;
    int sig;
    std::string name;
  } cases[] = {{"text", SIGINT, "SIGINT"},
               {"text", SIGHUP, "SIGHUP"},
               {"json", SIGTERM, "SIGTERM"},
               {"text", SIGPIPE, "SIGPIPE"}};
  for (const auto &c : cases) {
    BlockedPrinter printer(Printer(" --param pQuantCopias=30 --format " + c.format), dir);
    ASSERT_TRUE(printer.Printing()) << c.name;
    printer.Signal(c.sig);
    std::string pages;
    EXPECT_EQ(printer.Drain(pages), 128 + c.sig) << printer.Err();
    EXPECT_FALSE(Shown(pages).empty()) << c.name;
    if (c.format == "json") {
      const auto doc = nlohmann::ordered_json::parse(pages, nullptr, false);
      ASSERT_FALSE(doc.is_discarded()) << pages.substr(pages.size() - std::min<size_t>(pages.size(), 300));
      EXPECT_EQ(doc["events"].back(), (nlohmann::ordered_json{{"event", "interrupted"}, {"by", c.name}}));
      EXPECT_GT(doc["pages"].get<int>(), 0);
    } else {
      const std::string last = "\n#### interrompido por " + c.name + ": saída incompleta ####\n";
      ASSERT_GE(pages.size(), last.size()) << c.name;
      EXPECT_EQ(pages.substr(pages.size() - last.size()), last) << printer.Err();
    }
    EXPECT_NE(
        printer.Err().find("interrupted by " + c.name + "; the output written is incomplete, nothing was committed"),
        std::string::npos)
        << printer.Err();
    EXPECT_EQ(Marks(), "") << c.name;
  }
}

// A second printer waits a bounded time for the first one's marks, then
// gives up with a message a person understands, delivering and marking
// nothing; the first one goes on to deliver and mark its invoices.
TEST_F(RunWrites, ASecondPrinterOfTheSameInvoicesGivesUp) {
  BlockedPrinter first(Printer(" --param pQuantCopias=30"), dir);
  ASSERT_TRUE(first.Printing());
  first.KeepTaking(); // it holds its marks while the second one waits
  // It waits as long as it was asked to, at least, before it says so.
  for (const int wait : {1, 3}) {
    const std::string out = dir + "/segunda.txt";
    const auto started = std::chrono::steady_clock::now();
    const auto second = RunHost(Printer(" --lock-wait " + std::to_string(wait) + " --out " + out));
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.err, "report-host: these invoices are being printed by another run (waited up to " +
                              std::to_string(wait) + " s for it); nothing was marked: try again when it has finished\n");
    EXPECT_GE(waited, std::chrono::seconds(wait));
    EXPECT_LT(waited, std::chrono::seconds(wait + 30)) << "a bounded wait";
    EXPECT_FALSE(fs::exists(out));
  }
  std::string pages;
  EXPECT_EQ(first.Drain(pages), 0) << first.Err();
  EXPECT_EQ(Shown(pages), (std::set<int>{1, 2, 3}));
  EXPECT_EQ(Marks(), "1,2,3");
}

// A second printer that waits for the first one's marks and sees them
// committed says so, not that its wait ran out; it marks nothing itself.
TEST_F(RunWrites, ASecondPrinterSeesTheFirstOneFinish) {
  BlockedPrinter first(Printer(" --param pQuantCopias=30"), dir);
  ASSERT_TRUE(first.Printing());
  first.KeepTaking(); // it holds its marks while the second one waits
  const std::string out = dir + "/segunda.txt", err = dir + "/segunda.err";
  const pid_t second =
      nrw::test::StartShell("exec " + nrw::test::HostBinary() + " " + Printer(" --lock-wait 60 --out " + out) + " 2>" +
                            err + " </dev/null >/dev/null");
  ASSERT_TRUE(AnotherRunWaits()) << Slurp(err);
  std::string pages;
  EXPECT_EQ(first.Drain(pages), 0) << first.Err();
  int raw = 0;
  waitpid(second, &raw, 0);
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << Slurp(err);
  EXPECT_EQ(Slurp(err), "report-host: another run printed and marked these invoices while this one waited for it; "
                        "nothing was marked by this one\n");
  EXPECT_FALSE(fs::exists(out));
  EXPECT_EQ(Marks(), "1,2,3");
}

// Run with writes to the database failing on cue (NRW_FAIL_WRITES).
const std::string &FailingWrites() {
  // The preloaded library comes before the sanitizers' runtime.
  static const std::string env =
      "env LD_PRELOAD=" NRW_FAILING_WRITES " ASAN_OPTIONS=verify_asan_link_order=0 NRW_FAIL_WRITES=";
  return env;
}

// The database fails under a run that has marked invoices: the run ends with
// exit 1 and one line, the first fault, however its transactions and
// attachment then fail to end; nothing is marked. Here its output was
// delivered, and the commit fails.
TEST_F(RunWrites, ADatabaseFailingUnderTheRunEndsItWithOneLine) {
  const std::string cue = dir + "/falhar";
  BlockedPrinter printer(Printer(" --param pQuantCopias=30"), dir, "saida", false, FailingWrites() + cue);
  ASSERT_TRUE(printer.Printing()) << printer.Err();
  std::ofstream(cue).close();
  std::string pages;
  EXPECT_EQ(printer.Drain(pages), 1) << printer.Err();
  const std::string err = printer.Err();
  EXPECT_EQ(err.rfind("report-host: the output was delivered, but what the run wrote to the database could not be "
                      "committed: ",
                      0),
            0u)
      << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
  fs::remove(cue);
  EXPECT_EQ(Marks(), "");
}

// The commit comes after the output was delivered: when it fails, the --out
// file is already in place (here the writes fail from the moment it is), and
// the run says so; nothing is marked.
TEST_F(RunWrites, ACommitThatFailsAfterTheFileWasReplacedSaysSo) {
  const std::string out = dir + "/notas.txt";
  const auto r =
      nrw::test::RunCommand(FailingWrites() + out + " " + nrw::test::HostBinary() + " " + Printer(" --out " + out));
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err.rfind("report-host: the output was delivered, but what the run wrote to the database could not be "
                        "committed: ",
                        0),
            0u)
      << r.err;
  EXPECT_EQ(Shown(Slurp(out)), (std::set<int>{1, 2, 3}));
  EXPECT_EQ(Marks(), "");
}

// A dry run whose rollback fails says so, instead of that it was rolled back.
TEST_F(RunWrites, ADryRunWhoseRollbackFailsSaysSo) {
  const auto r =
      nrw::test::RunCommand(FailingWrites() + "rollback " + nrw::test::HostBinary() + " " + Printer(" --format none"));
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err.rfind("report-host: what the report wrote to the database was not committed, and rolling it "
                        "back failed: ",
                        0),
            0u)
      << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
  EXPECT_EQ(Marks(), "");
}

} // namespace
