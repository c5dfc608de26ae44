#pragma once
// The invoice printer run by report-host on a small office of its own: three
// unprinted invoices, the marks it commits, and a printer whose output waits
// for a reader the test controls.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <string>
#include <thread>

#include "HostRun.h"
#include "TestDatabase.h"

namespace nrw::test {

// The exit status of the process `pid` once it ended, within `limit`; -1
// when it had not (`pid` is then left as it was), or ended by a signal.
// `pid` becomes -1 once it was waited for.
inline int ExitStatusWithin(pid_t &pid, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  int raw = 0;
  while (waitpid(pid, &raw, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end)
      return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  pid = -1;
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// A printer started in the background whose output goes to a FIFO the test
// reads only when it wants (named by --out, or as its standard output):
// until then the run waits, in its middle, with the marks it made so far.
class BlockedPrinter {
public:
  // `env`: "env NAME=value ..." to run it with.
  BlockedPrinter(const std::string &args, const std::string &dir, const std::string &name = "saida",
                 bool standardOutput = false, const std::string &env = "")
      : fifo_(dir + "/" + name + ".fifo") {
    mkfifo(fifo_.c_str(), 0600);
    reader_ = open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
    err_ = dir + "/" + name + ".err";
    const std::string to = standardOutput ? " >" + fifo_ : " --out " + fifo_ + " >/dev/null";
    pid_ = StartShell("exec " + env + " " + HostBinary() + " " + args + to + " 2>" + err_ + " </dev/null");
  }
  ~BlockedPrinter() {
    stopTaking();
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(reader_);
  }
  // True once the run has written its first pages.
  bool Printing() {
    pollfd p{reader_, POLLIN, 0};
    return poll(&p, 1, 60000) == 1 && (p.revents & POLLIN);
  }
  // Reads to the end, then the exit status.
  int Drain(std::string &out) {
    out += ReadAll();
    int raw = 0;
    waitpid(pid_, &raw, 0);
    pid_ = -1;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  // The exit status once it ended without being read; -1 when it had not
  // ended within `limit` (it is killed).
  int ExitWithin(std::chrono::milliseconds limit) { return ExitStatusWithin(pid_, limit); }
  // From here its reader takes a byte now and then: the run still waits,
  // but as for a reader that goes on taking bytes, however long.
  void KeepTaking() {
    taking_ = std::thread([this] {
      while (!stop_) {
        char c;
        if (read(reader_, &c, 1) == 1)
          taken_ += c;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
      }
    });
  }
  // What its reader gets, to the end (once it has ended: all it left).
  std::string ReadAll() {
    stopTaking();
    fcntl(reader_, F_SETFL, 0);
    std::string out = std::move(taken_);
    char buf[65536];
    for (ssize_t n; (n = read(reader_, buf, sizeof buf)) > 0;)
      out.append(buf, static_cast<size_t>(n));
    return out;
  }
  void Signal(int sig) const { kill(pid_, sig); }
  std::string Err() const { return Slurp(err_); }

private:
  void stopTaking() {
    stop_ = true;
    if (taking_.joinable())
      taking_.join();
  }

  std::string fifo_, err_;
  int reader_ = -1;
  pid_t pid_ = -1;
  std::thread taking_;
  std::atomic<bool> stop_ = false;
  std::string taken_;
};

class PrinterTest : public ::testing::Test {
protected:
  // Office 1's invoices A 1 to 3 of 03/03/2025 are not printed yet; A 4 is
  // of another day, A 5 cancelled.
  void SetUp() override {
    db.insert("ESCRITORIO", "CODIGOESCRIT, CODIGOEMPRESA, CODIGOESTAB", {{1, 1, 1}});
    db.insert("CLIENTE", "CODIGOCLIENTE, CODIGOEMPRESA, RAZAOSOCIALCLIENTE, TIPOINSCR", {{10, 100, "Alfa Ltda", 2}});
    db.insert("SERVICONOTA", "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, IMPRESSANS, CANCELADANS",
              {{1, "A", 1, 10, "2025-03-03", 0, "0"},
               {1, "A", 2, 10, "2025-03-03", 0, "0"},
               {1, "A", 3, 10, "2025-03-03", 0, "0"},
               {1, "A", 4, 10, "2025-03-04", 0, "0"},
               {1, "A", 5, 10, "2025-03-03", 0, "1"}});
    db.close();
    dir = std::filesystem::path(db.path()).parent_path().string();
  }
  std::string Printer(const std::string &more = "") const {
    return "run nTesORImpressaoNotaFiscal" + RealPlugins() + " --db " + db.path() + " --param pDataEmissao=03/03/2025" +
           more;
  }
  // The numbers of the invoices marked printed, as committed.
  std::string Marks() {
    std::string marks = db.scalarText("select cast(list(NUMERONS, ',') as varchar(200)) from (select NUMERONS from "
                                      "SERVICONOTA where IMPRESSANS = 1 order by NUMERONS)");
    db.close();
    return marks;
  }
  // True once another run's statement whose text holds `text` runs (by
  // default: once a second printer's mark waits for a first one's), within
  // a minute.
  bool AnotherRunWaits(const std::string &text = "") {
    // A printer asks again, now and then, for the rows another one holds:
    // its mark is made, not always running, in the run that attached last.
    const std::string query =
        text.empty() ? "select count(*) from MON$STATEMENTS where MON$SQL_TEXT containing 'update SERVICONOTA set "
                       "IMPRESSANS' and MON$ATTACHMENT_ID = (select max(MON$ATTACHMENT_ID) from MON$ATTACHMENTS "
                       "where MON$ATTACHMENT_ID <> current_connection and MON$SYSTEM_FLAG = 0)"
                     : "select count(*) from MON$STATEMENTS where MON$STATE > 0 and MON$ATTACHMENT_ID <> "
                       "current_connection and MON$SQL_TEXT containing '" +
                           text + "'";
    bool waiting = false;
    for (int i = 0; i < 3000 && !waiting; ++i) {
      waiting = db.scalarText(query) != "0";
      db.close(); // the next look takes a new snapshot
      if (!waiting)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return waiting;
  }
  TestDatabase db;
  std::string dir;
};

// The invoice numbers the pages show.
inline std::set<int> Shown(const std::string &pages) {
  std::set<int> numbers;
  const std::regex nota("Nota (\\d{6}) -");
  for (std::sregex_iterator it(pages.begin(), pages.end(), nota), end; it != end; ++it)
    numbers.insert(std::stoi((*it)[1]));
  return numbers;
}

} // namespace nrw::test
