// The invoice printer's marks and the readers of its output: a reader that
// took every byte gets them whenever it leaves, one that takes nothing ends
// the run whatever the output's size, a socket's peer is held to the pipe's
// rule, and a stopped run's output is closed where its reader finds it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "PrinterRun.h"

namespace {

using namespace std::chrono_literals;
using nrw::test::BlockedPrinter;
using nrw::test::ExitStatusWithin;
using nrw::test::RunCommand;
using nrw::test::Shown;
using nrw::test::Slurp;

class OutputReaders : public nrw::test::PrinterTest {
protected:
  // The size of the printer's whole output in `format`, the marks it made undone.
  size_t OutputSize(const std::string &format) {
    const std::string out = dir + "/inteira." + format;
    const auto r = nrw::test::RunHost(Printer(" --format " + format + " --out " + out));
    EXPECT_EQ(r.status, 0) << r.err;
    db.exec("update SERVICONOTA set IMPRESSANS = 0");
    db.close();
    return Slurp(out).size();
  }
  // The printer with `fd` as its standard output; standard error goes to err().
  pid_t StartWithOutput(const std::string &args, int fd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, STDOUT_FILENO);
    const std::string command =
        "exec " + nrw::test::HostBinary() + " " + Printer(args) + " 2>'" + err() + "' </dev/null";
    const char *argv[] = {"sh", "-c", command.c_str(), nullptr};
    pid_t pid = -1;
    posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char **>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }
  std::string err() const { return dir + "/host.err"; }
};

// Bytes readable on `fd` without taking them, once at least `size` are
// (within a minute); what arrived by then otherwise.
size_t Queued(int fd, size_t size) {
  std::string buf(size + 1, '\0');
  ssize_t n = 0;
  for (int i = 0; i < 3000; ++i) {
    n = recv(fd, buf.data(), buf.size(), MSG_PEEK | MSG_DONTWAIT);
    if (n >= static_cast<ssize_t>(size))
      break;
    std::this_thread::sleep_for(20ms);
  }
  return n < 0 ? 0 : static_cast<size_t>(n);
}

// What the end of a run's output says cut it short ("SIGINT", "error"): a
// JSON record's last event, closing a document that reads whole, or text's
// last line; "" when it says nothing of the kind.
std::string CutShortBy(const std::string &out, bool json) {
  if (json) {
    const auto doc = nlohmann::ordered_json::parse(out, nullptr, false);
    if (doc.is_discarded() || !doc.contains("events") || doc["events"].empty() ||
        doc["events"].back().value("event", "") != "interrupted")
      return "";
    return doc["events"].back().value("by", "");
  }
  static const std::regex last("\n#### interrompido por (.+): saída incompleta ####\n$");
  const std::string end = out.substr(out.size() - std::min<size_t>(out.size(), 200));
  std::smatch m;
  if (!std::regex_search(end, m, last))
    return "";
  return m[1] == "um erro" ? "error" : m[1].str();
}

std::string ReadToEnd(int fd) {
  std::string out;
  char buf[65536];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
    out.append(buf, static_cast<size_t>(n));
  return out;
}

// Whether the reader left after taking the last byte or later, however it
// took them, the marks are made; the bytes a reader leaves are counted as
// they were left.
TEST_F(OutputReaders, AReaderThatTookEveryByteGetsTheMarks) {
  const std::string status = dir + "/status", taken = dir + "/lidas";
  const std::string host = nrw::test::HostBinary() + " " + Printer();
  for (const std::string format : {"text", "json"}) {
    const size_t size = OutputSize(format);
    const std::string n = std::to_string(size);
    const struct {
      std::string reader;
      int status;
      std::string error, marks;
    } cases[] = {
        {"sleep 0.5; head -c " + n + " >" + taken, 0, "", "1,2,3"},
        {"sleep 0.5; dd bs=" + n + " count=1 iflag=fullblock status=none >" + taken, 0, "", "1,2,3"},
        // the last bytes taken a moment after the others, by another process
        {"sleep 0.5; head -c " + std::to_string(size - 10) + " >" + taken + "; sleep 0.5; head -c 10 >/dev/null", 0, "",
         "1,2,3"},
        {"sleep 0.5; head -c " + std::to_string(size - 7) + " >" + taken, 1,
         "report-host: the output's reader went away without taking the last 7 bytes of it: nothing was committed\n",
         ""},
    };
    for (const auto &c : cases) {
      const auto r =
          RunCommand("{ " + host + " --format " + format + "; echo $? >" + status + "; } | (" + c.reader + ")");
      EXPECT_EQ(Slurp(status), std::to_string(c.status) + "\n") << format << ": " << c.reader << "\n" << r.err;
      EXPECT_EQ(r.err, c.error) << format << ": " << c.reader;
      EXPECT_EQ(Marks(), c.marks) << format << ": " << c.reader;
      EXPECT_EQ(Shown(Slurp(taken)), (std::set<int>{1, 2, 3})) << format << ": " << c.reader;
      db.exec("update SERVICONOTA set IMPRESSANS = 0");
      db.close();
    }
  }
}

// A reader that takes nothing for 10 s ends a run that holds its read-write
// transaction, however much of the output is still to come (thirty copies
// are more than a pipe holds), marks or none made yet, or all of it in the
// pipe: on standard output, JSON too (here before the first mark), and on a
// FIFO --out names; a terminal whose output is stopped (Ctrl-S; here a
// pseudo-terminal whose other side nobody reads) too. The reader that comes
// back finds the output ended as a failed run's: JSON closed with the event
// saying so (a record's end waits for its reader to take everything before
// it), text with its line. A reader that comes back within 10 s gets the
// marks; a run that reads only waits for its reader as long as it takes (a
// pager).
TEST_F(OutputReaders, AReaderThatTakesNothingEndsTheRunAtAnySize) {
  const std::string status = dir + "/status", readOnly = dir + "/leitura";
  pid_t pager = nrw::test::StartShell("{ " + nrw::test::HostBinary() + " run nrwTestReport" + nrw::test::TestPlugins() +
                                      " --param pModo=paginas --param pLinhas=20000; echo $? >" + readOnly +
                                      "; } 2>/dev/null | (sleep 13; cat >/dev/null)");
  const struct {
    std::string args;
    bool standardOutput;
  } cases[] = {
      {" --param pQuantCopias=30", true},
      // a body of 999 lines: more than the pipe holds before the first mark
      {" --param pQuantCopias=30 --param pQuantItensNota=999 --format json", true},
      {" --param pQuantCopias=30", false},
      // all of it in the pipe, or cut in its middle
      {" --format json", true},
      {" --format json --param pQuantCopias=2", false},
      {"", false},
      {" --param pQuantCopias=2", true},
  };
  const auto tookNothing = [](const std::string &err) {
    return err.rfind("report-host: the output's reader took nothing for 10 s", 0) == 0 &&
           err.find('\n') == err.size() - 1 && err.ends_with(": nothing was committed\n");
  };
  for (const auto &c : cases) {
    BlockedPrinter printer(Printer(c.args), dir, "parada", c.standardOutput);
    ASSERT_TRUE(printer.Printing()) << c.args;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(printer.ExitWithin(40s), 1) << c.args << " " << c.standardOutput << "\n" << printer.Err();
    EXPECT_GE(std::chrono::steady_clock::now() - start, 10s) << c.args << " " << c.standardOutput;
    EXPECT_TRUE(tookNothing(printer.Err())) << c.args << " " << c.standardOutput << "\n" << printer.Err();
    const std::string out = printer.ReadAll();
    EXPECT_EQ(CutShortBy(out, c.args.find("json") != std::string::npos), "error")
        << c.args << " " << c.standardOutput << "\n"
        << out.substr(out.size() - std::min<size_t>(out.size(), 300));
    EXPECT_EQ(Marks(), "") << c.args << " " << c.standardOutput;
  }

  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(grantpt(terminal), 0);
  ASSERT_EQ(unlockpt(terminal), 0);
  pid_t stopped = nrw::test::StartShell("exec " + nrw::test::HostBinary() + " " + Printer(" --param pQuantCopias=30") +
                                        " >" + ptsname(terminal) + " 2>'" + err() + "' </dev/null");
  EXPECT_EQ(ExitStatusWithin(stopped, 40s), 1) << Slurp(err());
  EXPECT_TRUE(tookNothing(Slurp(err()))) << Slurp(err());
  EXPECT_EQ(Marks(), "");
  if (stopped > 0) {
    kill(stopped, SIGKILL);
    waitpid(stopped, nullptr, 0);
  }
  close(terminal);

  const auto r = RunCommand("{ " + nrw::test::HostBinary() + " " + Printer(" --param pQuantCopias=30") + "; echo $? >" +
                            status + "; } | (sleep 3; cat >/dev/null)");
  EXPECT_EQ(Slurp(status), "0\n") << r.err;
  EXPECT_EQ(Marks(), "1,2,3");
  EXPECT_EQ(ExitStatusWithin(pager, 60s), 0);
  EXPECT_EQ(Slurp(readOnly), "0\n");
}

// One end of a socket pair as standard output (as inetd or a socket unit
// hands it over): the marks wait for the peer to take every byte, as on a
// pipe. A TCP socket cannot tell what its peer's program took: a run that
// marked invoices commits nothing there, and its pages end saying so.
TEST_F(OutputReaders, ASocketMarksOnlyWhatItsPeerTook) {
  const size_t size = OutputSize("text");
  enum Peer { ReadsAll, ClosesUnread, ReadsPartAndCloses, HoldsUnread, TcpReadsAll };
  const struct {
    Peer peer;
    int status;
    std::string error, marks;
  } cases[] = {
      {ReadsAll, 0, "", "1,2,3"},
      {ClosesUnread, 1, "report-host: the output's reader went away without taking all of it: nothing was committed\n",
       ""},
      {ReadsPartAndCloses, 1,
       "report-host: the output's reader went away without taking all of it: nothing was committed\n", ""},
      {HoldsUnread, 1, "report-host: the output's reader took nothing for 10 s: nothing was committed\n", ""},
      {TcpReadsAll, 1,
       "report-host: the output goes to a socket that cannot tell whether its reader took all of it: nothing was "
       "committed (--out FILE writes it whole first)\n",
       ""},
  };
  for (const auto &c : cases) {
    int ends[2] = {-1, -1};
    if (c.peer == TcpReadsAll) {
      const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      socklen_t length = sizeof a;
      ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
      ASSERT_EQ(listen(listener, 1), 0);
      getsockname(listener, reinterpret_cast<sockaddr *>(&a), &length);
      ends[1] = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      ASSERT_EQ(connect(ends[1], reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
      ends[0] = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      close(listener);
    } else {
      ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    }
    pid_t host = StartWithOutput("", ends[1]);
    close(ends[1]);
    std::string taken;
    int exitStatus = -1;
    switch (c.peer) {
    case ReadsAll:
    case TcpReadsAll:
      taken = ReadToEnd(ends[0]);
      break;
    case ClosesUnread:
      EXPECT_EQ(Queued(ends[0], size), size);
      break;
    case ReadsPartAndCloses:
      taken.resize(1000);
      EXPECT_EQ(recv(ends[0], taken.data(), taken.size(), MSG_WAITALL), 1000);
      EXPECT_EQ(Queued(ends[0], size - 1000), size - 1000);
      break;
    case HoldsUnread: {
      EXPECT_EQ(Queued(ends[0], size), size);
      const auto start = std::chrono::steady_clock::now();
      exitStatus = ExitStatusWithin(host, 30s);
      EXPECT_GE(std::chrono::steady_clock::now() - start, 9s);
      break;
    }
    }
    close(ends[0]);
    if (host > 0)
      exitStatus = ExitStatusWithin(host, 30s);
    EXPECT_EQ(exitStatus, c.status) << c.peer << "\n" << Slurp(err());
    EXPECT_EQ(Slurp(err()), c.error) << c.peer;
    EXPECT_EQ(Marks(), c.marks) << c.peer;
    if (c.peer == ReadsAll) {
      EXPECT_EQ(taken.size(), size);
    }
    if (c.peer == TcpReadsAll) {
      ASSERT_GE(taken.size(), size);
      EXPECT_EQ(taken.substr(size), "\n#### interrompido por um erro: saída incompleta ####\n");
    }
    if (host > 0) {
      kill(host, SIGKILL);
      waitpid(host, nullptr, 0);
    }
    db.exec("update SERVICONOTA set IMPRESSANS = 0");
    db.close();
  }
}

// A stop while the reader takes nothing ends the run at once, and its output
// still ends as a stopped run's does when the reader comes back for it
// after the run ended: JSON closed with the event saying so, text with its
// line, whether the run waited in its middle or all of it was in the pipe.
// Nothing is marked.
TEST_F(OutputReaders, AStopWhileTheReaderWaitsClosesTheOutput) {
  const struct {
    std::string format, copies;
    bool standardOutput;
    int sig;
    std::string name;
  } cases[] = {
      {"json", "30", true, SIGTERM, "SIGTERM"},
      {"json", "30", false, SIGINT, "SIGINT"},
      {"text", "30", true, SIGHUP, "SIGHUP"},
      {"json", "1", true, SIGTERM, "SIGTERM"},
      {"text", "1", false, SIGINT, "SIGINT"},
  };
  for (const auto &c : cases) {
    BlockedPrinter printer(Printer(" --param pQuantCopias=" + c.copies + " --format " + c.format), dir, "parada",
                           c.standardOutput);
    ASSERT_TRUE(printer.Printing()) << c.name;
    std::this_thread::sleep_for(500ms); // its pipe full
    printer.Signal(c.sig);
    // A second or so, more under the sanitizers.
    EXPECT_EQ(printer.ExitWithin(8s), 128 + c.sig) << c.name << " " << c.copies << "\n" << printer.Err();
    const std::string pages = printer.ReadAll();
    EXPECT_FALSE(Shown(pages).empty()) << c.name << " " << c.copies;
    EXPECT_EQ(CutShortBy(pages, c.format == "json"), c.name) << c.copies << "\n"
                                                            << pages.substr(pages.size() - std::min<size_t>(pages.size(), 300));
    EXPECT_EQ(Marks(), "") << c.name;
  }
}

// A JSON run stopped before any of its output went out writes a whole
// document that ends with the event saying so: stopped as the process
// starts (before its main, the database not open yet), while it waits for
// another printer's marks, in its only pass or the first of three, or
// before its output was made, while the rows --dataset hands over are read.
TEST_F(OutputReaders, AJsonRunStoppedBeforeItsFirstByteIsAWholeDocument) {
  const std::pair<int, std::string> atStart[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
  for (const auto &[sig, name] : atStart)
    for (const std::string format : {"json", "text"}) {
      // The preloaded library comes before the sanitizers' runtime.
      const auto r = RunCommand("env LD_PRELOAD=" NRW_STOP_AT_START " ASAN_OPTIONS=verify_asan_link_order=0 "
                                "NRW_STOP_AT_START=" +
                                std::to_string(sig) + " " + nrw::test::HostBinary() + " " +
                                Printer(" --format " + format));
      EXPECT_EQ(r.status, 128 + sig) << name << " " << format << "\n" << r.err;
      EXPECT_EQ(r.err.rfind("report-host: interrupted by " + name, 0), 0u) << r.err;
      if (format == "text") {
        EXPECT_EQ(r.out, "") << "no page to cut short";
        continue;
      }
      const auto doc = nlohmann::ordered_json::parse(r.out, nullptr, false);
      ASSERT_FALSE(doc.is_discarded()) << name << "\n" << r.out;
      EXPECT_EQ(doc["events"], nlohmann::ordered_json::parse(R"([{"event": "interrupted", "by": ")" + name + R"("}])"))
          << name;
      EXPECT_EQ(doc["pages"], 0);
    }
  EXPECT_EQ(Marks(), "");

  for (const std::string passes : {"1", "3"}) {
    BlockedPrinter first(Printer(" --param pQuantCopias=30"), dir, "primeira");
    ASSERT_TRUE(first.Printing());
    first.KeepTaking();
    BlockedPrinter stopped(Printer(" --format json --lock-wait 60 --passes " + passes), dir, "parada", true);
    ASSERT_TRUE(AnotherRunWaits()) << stopped.Err();
    stopped.Signal(SIGTERM);
    EXPECT_EQ(stopped.ExitWithin(8s), 143) << passes << "\n" << stopped.Err();
    const std::string out = stopped.ReadAll();
    const auto doc = nlohmann::ordered_json::parse(out, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << passes << "\n" << out;
    EXPECT_EQ(doc["events"].back(), (nlohmann::ordered_json{{"event", "interrupted"}, {"by", "SIGTERM"}})) << passes;
    if (passes == "3") {
      EXPECT_EQ(doc["events"].size(), 1u) << "the first pass is not written";
      EXPECT_EQ(doc["pages"], 0);
    }
    std::string pages;
    EXPECT_EQ(first.Drain(pages), 0) << first.Err();
    EXPECT_EQ(Marks(), "1,2,3") << passes;
    db.exec("update SERVICONOTA set IMPRESSANS = 0");
    db.close();
  }
  db.exec("create procedure SEM_FIM returns (N integer) as begin N = 0; "
          "while (1 = 1) do begin N = N + 1; suspend; end end");
  db.close();
  for (const std::string format : {"json", "text"}) {
    BlockedPrinter stopped("run nrwTestReport" + nrw::test::TestPlugins() + " --db " + db.path() +
                               " --param pModo=referencia --dataset 'pDados=select N from SEM_FIM' --format " + format,
                           dir, "parada", true);
    ASSERT_TRUE(AnotherRunWaits("SEM_FIM")) << stopped.Err();
    stopped.Signal(SIGINT);
    EXPECT_EQ(stopped.ExitWithin(8s), 130) << format << "\n" << stopped.Err();
    const std::string out = stopped.ReadAll();
    if (format == "text") {
      EXPECT_EQ(out, "") << "no page to cut short";
      continue;
    }
    const auto doc = nlohmann::ordered_json::parse(out, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << out;
    EXPECT_EQ(doc["events"], nlohmann::ordered_json::parse(R"([{"event": "interrupted", "by": "SIGINT"}])"));
    EXPECT_EQ(doc["pages"], 0);
  }
}

} // namespace
