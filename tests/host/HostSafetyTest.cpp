// report-host under a user's mistakes, signals and a shared database file:
// what it refuses before running, what it never destroys, how it stops.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "HostRun.h"
#include "Spawned.h"
#include "TestDatabase.h"

namespace fs = std::filesystem;
using nrw::test::HostResult;
using nrw::test::RunHost;
using nrw::test::Slurp;
using nrw::test::Started;
using nrw::test::Start;
using nrw::test::WaitForFile;

namespace {

const std::string &kTest = nrw::test::TestPlugins();
const std::string &kReal = nrw::test::RealPlugins();

std::string OddCodes(int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += std::to_string(2 * i + 1) + ";";
  return text;
}

class HostSafety : public ::testing::Test {
protected:
  void SetUp() override {
    db.insert("PESSOAFINANCEIRO", "CODIGOPESSOAFIN, NOME", {{1, "Escritório Centro"}});
    db.insert("CLIENTE", "CODIGOCLIENTE, RAZAOSOCIALCLIENTE", {{10, "Alfa Ltda"}});
    db.insert("CAIXACONTA", "CODIGOCAIXACONTA, DESCRCAIXACONTA", {{1, "Banco A"}});
    db.insert("SERVICOCONTRATO", "CODIGOESCRIT, CODIGOCLIENTE, CODIGOCAIXACONTA", {{1, 10, 1}});
    db.insert("CONTARECEBER", "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAVCTOCR, DATAEMISSAOCR, VALORCR, STATUSCR",
              {{1, "R1", 10, "2025-03-10", "2025-03-01", 150.0, 1}});
    db.exec("update CONTARECEBER set CODIGOCAIXACONTA = 1");
    db.close();
    dir = fs::path(db.path()).parent_path().string();
  }
  std::string Receivables() const {
    return "run nTesORContaReceber" + kReal + " --db " + db.path() +
           " --param pDataFinal=31/12/2025 --param pDataFiltrar=1";
  }
  nrw::test::TestDatabase db;
  std::string dir;
};

TEST_F(HostSafety, RefusesBeforeAnythingRuns) {
  const std::string link = dir + "/ligacao.fdb";
  fs::create_symlink(db.path(), link);
  const std::string before = Slurp(db.path());
  struct Case {
    std::string args, error;
  } cases[] = {
      {Receivables() + " --out " + db.path(), "is the database file itself"},
      {Receivables() + " --out " + link, "is the database file itself"},
      {Receivables() + " --out " + dir + "/../" + fs::path(dir).filename().string() + "/" +
           fs::path(db.path()).filename().string(),
       "is the database file itself"},
      {Receivables() + " --out " + dir + "/nao/existe.txt", "does not exist"},
      {Receivables() + " --out " + dir, "is a folder"},
      {"run nTesORContaReceber" + kReal + " --param pDataFinal=31/12/2025", "--db FILE is missing"},
      {"run nrwTestReport" + kTest + " --param pA=1", "--param pB (B) is required"},
      {"run nrwTestReport" + kTest + " --param pSim=2", "'2' is not 0 or 1"},
      {"run nrwTestReport" + kTest + " --param 'pCodigos=" + OddCodes(2001) + "'",
       "pCodigos: Lista de inclusão longa demais"},
      {"run nrwTestReport" + kTest + " --param 'pCodigos=1;" + std::string(200, 'x') + "'",
       "pCodigos: Lista de inclusão inválida: \"" + std::string(80, 'x') + "...\""},
      {"run nrwTestReport" + kTest + " --param 'pLinhas= dez '", "'dez' is not an integer"},
      // standard output on the database file, appended to or written over
      {Receivables() + " >>" + db.path(), "standard output is the database file itself"},
      {Receivables() + " 1<>" + link, "standard output is the database file itself"},
      {"describe nTesORContaReceber" + kReal + " --db " + db.path() + " 1<>" + db.path(),
       "standard output is the database file itself"},
      // a path naming standard output, closed (the host's /dev/null in its place) or the database
      {Receivables() + " --out /dev/stdout >&-", "--out /dev/stdout is standard output, which is closed"},
      {Receivables() + " --out /dev/fd/1 >&-", "--out /dev/fd/1 is standard output, which is closed"},
      {Receivables() + " --out /proc/self/fd/1 >&-", "--out /proc/self/fd/1 is standard output, which is closed"},
      {Receivables() + " --out /dev/stdout >>" + db.path(),
       "--out /dev/stdout is standard output, which is the database file itself"},
      // a descriptor that is not open names nothing to write to
      {Receivables() + " --out /dev/fd/7 7>&-", "--out /dev/fd/7 names descriptor 7, which is not open"},
      {Receivables() + " --out /proc/self/fd/9 9>&-", "--out /proc/self/fd/9 names descriptor 9, which is not open"},
  };
  for (const auto &c : cases) {
    HostResult r = RunHost(c.args);
    EXPECT_EQ(r.status, 2) << c.args.substr(0, 300) << "\n" << r.err;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << c.args.substr(0, 300) << "\n" << r.err;
    EXPECT_EQ(r.out, "") << c.args;
  }
  // Standard error on the database file: the refusal says nothing rather than write into it.
  for (const char *redirect : {" 2>>", " 2<>"}) {
    HostResult r = RunHost(Receivables() + " --param pNaoExiste=1" + redirect + db.path());
    EXPECT_EQ(r.status, 2) << redirect;
    EXPECT_EQ(r.out + r.err, "") << redirect;
  }
  EXPECT_EQ(Slurp(db.path()), before) << "the database file is untouched";
}

// Nothing the command line names can hold a run that takes signals only
// between its steps: a FIFO without a writer, a device read without end, a
// terminal the process does not have. Each is refused, describe's
// definition too; a run that hung would be killed (137).
TEST_F(HostSafety, NothingItNamesBlocksARun) {
  const std::string fifo = dir + "/definicao.fifo", plugins = dir + "/plugins";
  mkfifo(fifo.c_str(), 0600);
  fs::create_directory(plugins);
  mkfifo((plugins + "/nrwFifo.so").c_str(), 0600);
  const std::string host = "timeout -s KILL 30 " + nrw::test::HostBinary() + " ";
  const struct {
    std::string command, error;
  } cases[] = {
      {host + Receivables() + " --definition " + fifo, "report definition " + fifo + " is not a regular file"},
      {host + Receivables() + " --definition /dev/zero", "report definition /dev/zero is not a regular file"},
      {host + "describe nTesORContaReceber" + kReal + " --definition /dev/zero", "/dev/zero is not a regular file"},
      {host + "run nrwFifo --plugins " + plugins, "plug-in " + plugins + "/nrwFifo.so is not a regular file"},
      {host + "list --plugins " + plugins, "plug-in " + plugins + "/nrwFifo.so is not a regular file"},
      // without a controlling terminal
      {"setsid -w " + host + Receivables() + " --out /dev/tty", "--out /dev/tty cannot be opened"},
  };
  for (const auto &c : cases) {
    const HostResult r = nrw::test::RunCommand(c.command);
    EXPECT_EQ(r.status, 2) << c.command << "\n" << r.err;
    EXPECT_NE(r.err.find(c.error), std::string::npos) << c.command << "\n" << r.err;
  }
}

// A standard stream closed when the run starts is open on /dev/null while
// it runs, so no file the run opens takes its number and what is written to
// it; with standard output closed and no --out, the run is refused.
TEST_F(HostSafety, ClosedStandardStreamsAreNotReplacedByAFile) {
  const std::string marca = dir + "/rodando", out = dir + "/saida.txt";
  const std::string cmd = "exec " + nrw::test::HostBinary() + " run nrwTestReport" + kTest + " --db " + db.path() +
                          " --param pModo=aguardar --param pMarca=" + marca + " --out " + out + " <&- >&- 2>&-";
  Started s;
  s.pid = nrw::test::StartShell(cmd);
  ASSERT_TRUE(WaitForFile(marca, std::chrono::seconds(20)));
  for (int fd = 0; fd <= 2; ++fd)
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(s.pid) + "/fd/" + std::to_string(fd)), "/dev/null") << fd;
  kill(s.pid, SIGTERM);
  EXPECT_EQ(s.Wait(), 128 + SIGTERM);
  EXPECT_FALSE(fs::exists(out));

  HostResult r = RunHost(Receivables() + " >&-");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "report-host: standard output is closed: the output would go nowhere (--out FILE writes it to a "
                   "file)\n");
}

// A path naming the host's own standard output or error is written as that
// stream: appended to where it appends, never replaced through a temporary
// file. Standard error closed, /dev/stderr is refused as well.
TEST_F(HostSafety, AStandardStreamNamedByAPathIsThatStream) {
  const std::string log = dir + "/registro.txt";
  for (const std::string &c : {" --out /dev/stdout >>" + log, " --out /dev/fd/1 >>" + log,
                               " --out /proc/self/fd/1 >>" + log, " --out /dev/stderr 2>>" + log}) {
    std::ofstream(log) << "linha anterior\n";
    HostResult r = RunHost(Receivables() + c);
    EXPECT_EQ(r.status, 0) << c << "\n" << r.err;
    const std::string written = Slurp(log);
    EXPECT_EQ(written.rfind("linha anterior\n", 0), 0u) << c << "\n" << written.substr(0, 200);
    EXPECT_NE(written.find("R1"), std::string::npos) << c;
  }
  EXPECT_EQ(RunHost(Receivables() + " --out /dev/stderr 2>&-").status, 2);
  for (const auto &entry : fs::directory_iterator(dir))
    EXPECT_NE(entry.path().filename().string()[0], '.') << "a temporary file left: " << entry.path();
}

TEST_F(HostSafety, TheOutputReplacesAnOlderFileOnlyWhole) {
  const std::string out = dir + "/saida.txt";
  std::ofstream(out) << "versão anterior";
  chmod(out.c_str(), 0640);
  // A refused run leaves the older file as it was.
  EXPECT_EQ(RunHost(Receivables() + " --param pSim=1 --out " + out).status, 2);
  EXPECT_EQ(Slurp(out), "versão anterior");
  // A run replaces it whole, keeping its permissions, and leaves no temporary file.
  HostResult r = RunHost(Receivables() + " --out " + out);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(Slurp(out).find("R1"), std::string::npos);
  struct stat st = {};
  stat(out.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  for (const auto &entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().rfind(".saida.txt", 0), std::string::npos) << entry.path();
}

// --out replaces only what a report's output may replace, through a
// temporary file; a device or FIFO is written in place; a link is followed.
TEST_F(HostSafety, TheOutputGoesWhereItsPathLeads) {
  const std::string older = dir + "/anterior.txt";
  const auto write = [](const std::string &path, const std::string &text, mode_t mode) {
    std::ofstream(path) << text;
    chmod(path.c_str(), mode);
  };
  const auto isLink = [](const std::string &path) { return fs::is_symlink(path); };
  std::string fromFifo;
  std::thread reader;
  const struct {
    std::string name;
    std::function<std::string()> prepare; // the --out value
    int status;
    std::string error;
    std::function<void(const std::string &)> check; // given --out
  } cases[] = {
      {"a new file", [&] { return dir + "/nova.txt"; }, 0, "",
       [](const std::string &out) { EXPECT_NE(Slurp(out).find("R1"), std::string::npos); }},
      {"a link to a file",
       [&] {
         write(older, "anterior", 0644);
         fs::create_symlink(older, dir + "/ligada.txt");
         return dir + "/ligada.txt";
       },
       0, "",
       [&](const std::string &out) {
         EXPECT_TRUE(isLink(out)) << "the link stays";
         EXPECT_NE(Slurp(older).find("R1"), std::string::npos);
       }},
      {"a link to nothing yet",
       [&] {
         fs::create_symlink("criada.txt", dir + "/pendente");
         return dir + "/pendente";
       },
       0, "",
       [&](const std::string &out) {
         EXPECT_TRUE(isLink(out));
         EXPECT_NE(Slurp(dir + "/criada.txt").find("R1"), std::string::npos);
       }},
      {"standard output", [] { return std::string("-"); }, 0, "", nullptr},
      {"a device", [] { return std::string("/dev/null"); }, 0, "",
       [](const std::string &out) { EXPECT_TRUE(fs::is_character_file(out)); }},
      {"a FIFO",
       [&] {
         const std::string fifo = dir + "/tubo";
         mkfifo(fifo.c_str(), 0600);
         reader = std::thread([&, fifo] { fromFifo = Slurp(fifo); });
         return fifo;
       },
       0, "",
       [&](const std::string &out) {
         reader.join();
         EXPECT_TRUE(fs::is_fifo(out));
         EXPECT_NE(fromFifo.find("R1"), std::string::npos);
       }},
      {"an executable",
       [&] {
         write(dir + "/programa", "#!/bin/sh\n", 0755);
         return dir + "/programa";
       },
       2, " is an executable file: a report's output does not replace it",
       [&](const std::string &out) { EXPECT_EQ(Slurp(out), "#!/bin/sh\n"); }},
      {"a link to a folder",
       [&] {
         fs::create_directory(dir + "/pasta");
         fs::create_symlink(dir + "/pasta", dir + "/ligada-pasta");
         return dir + "/ligada-pasta";
       },
       2, " (a link to " + dir + "/pasta) is a folder", nullptr},
      {"a socket",
       [&] {
         const std::string path = dir + "/soquete";
         sockaddr_un addr{};
         addr.sun_family = AF_UNIX;
         std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
         const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
         close(fd);
         return path;
       },
       2, " is a socket", [](const std::string &out) { EXPECT_TRUE(fs::is_socket(out)); }},
  };
  for (const auto &c : cases) {
    const std::string out = c.prepare();
    HostResult r = RunHost(Receivables() + " --out " + out);
    EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.err;
    if (c.error.empty())
      EXPECT_EQ(r.err, "") << c.name;
    else
      EXPECT_EQ(r.err, "report-host: --out " + out + c.error + "\n") << c.name;
    EXPECT_EQ(r.out.find("R1") != std::string::npos, out == "-") << c.name;
    if (c.check)
      c.check(out);
  }
  for (const auto &entry : fs::directory_iterator(dir))
    EXPECT_NE(entry.path().filename().string()[0], '.') << "a temporary file left: " << entry.path();
}

TEST_F(HostSafety, AFullDeviceIsAnError) {
  HostResult r = RunHost(Receivables(), "/dev/full");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot write the output"), std::string::npos) << r.err;
}

TEST_F(HostSafety, HelpDescribeAndAnEmptyRun) {
  for (const char *flag : {"--help", "-h", "help"}) {
    HostResult h = RunHost(flag);
    EXPECT_EQ(h.status, 0) << flag << h.err;
    EXPECT_NE(h.out.find("usage: report-host"), std::string::npos) << flag;
    EXPECT_NE(h.out.find("example:"), std::string::npos) << flag;
  }
  HostResult d = RunHost("describe nrwTestReport" + kTest);
  EXPECT_EQ(d.status, 0) << d.err;
  for (const char *part : {"Relatório de teste", "  pA  options  \"A\"  default 0\n      0 = Não\n      1 = Sim\n",
                           "  pB  text  \"B\"  (off)\n", "  pCodigos  list  \"Códigos\"\n",
                           "\nkinds:\n  text  any text\n  integer  a whole number\n  options  one of the values listed "
                           "under it\n  date  a date, dd/mm/yyyy\n  list  codes and ranges, such as 1;3;10-20\n  flag  "
                           "0 (no) or 1 (yes)\n  reference  rows handed over with --dataset NAME=SELECT...\n"})
    EXPECT_NE(d.out.find(part), std::string::npos) << part << "\n" << d.out;

  HostResult e = RunHost("run nrwTestReport" + kTest + " --param pModo=nada");
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(e.err, "report-host: nothing to print for these parameters\n");
}

// A signal stops a run that holds the database open: the run ends as a stop,
// the connection closes, nothing is written, no temporary file is left, and
// no sanitizer has a word. A hang-up (the terminal or session closed) is a
// stop like the others, and so is every signal whose default would end the
// process.
TEST_F(HostSafety, SignalsStopARunCleanly) {
  const std::string older = dir + "/anterior.txt";
  std::ofstream(older) << "anterior";
  const struct {
    int sig;
    const char *name;
    std::string shell;
  } signals[] = {
      {SIGINT, "SIGINT", ""},
      // started ignoring it, as a script's background job is: the database
      // client's own shutdown must not take it
      {SIGINT, "SIGINT", "trap '' INT; "},
      {SIGTERM, "SIGTERM", ""},
      {SIGTERM, "SIGTERM", "trap '' TERM; "},
      {SIGHUP, "SIGHUP", ""},
      {SIGUSR1, "SIGUSR1", ""},
      {SIGUSR2, "SIGUSR2", ""},
      {SIGALRM, "SIGALRM", ""},
      {SIGVTALRM, "SIGVTALRM", ""},
      {SIGPROF, "SIGPROF", ""},
      {SIGXCPU, "SIGXCPU", ""},
      {SIGXFSZ, "SIGXFSZ", ""},
      // sent by another process: a write to a pipe without a reader fails instead
      {SIGPIPE, "SIGPIPE", ""},
  };
  // All at once, each writing to standard output or to a file of an earlier run.
  std::vector<Started> runs;
  for (size_t i = 0; i < std::size(signals); ++i) {
    const std::string out = signals[i].sig == SIGINT ? "" : " --out " + older;
    runs.push_back(Start("run nrwTestReport" + kTest + " --db " + db.path() +
                             " --param pModo=aguardar --param pMarca=" + dir + "/rodando" + std::to_string(i) + out,
                         std::to_string(i), signals[i].shell));
  }
  for (size_t i = 0; i < std::size(signals); ++i)
    ASSERT_TRUE(WaitForFile(dir + "/rodando" + std::to_string(i), std::chrono::seconds(20))) << signals[i].name;
  for (size_t i = 0; i < runs.size(); ++i) {
    const auto &[sig, name, shell] = signals[i];
    Started &s = runs[i];
    kill(s.pid, sig);
    EXPECT_EQ(s.Wait(), 128 + sig) << name << " " << shell;
    EXPECT_EQ(Slurp(s.out), "") << name;
    EXPECT_EQ(Slurp(s.err), std::string("report-host: interrupted by ") + name + "; nothing written\n") << shell;
    std::remove(s.out.c_str());
    std::remove(s.err.c_str());
  }
  EXPECT_EQ(Slurp(older), "anterior");
  for (const auto &entry : fs::directory_iterator(dir))
    EXPECT_NE(entry.path().filename().string()[0], '.') << "a temporary file left: " << entry.path();
}

// A stop's message is one line: after the progress count a terminal shows it
// starts a line of its own; written to a file it has no blank line before it
// (SignalsStopARunCleanly).
TEST_F(HostSafety, AStopMessageEndsTheProgressCountsLine) {
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(grantpt(terminal), 0);
  ASSERT_EQ(unlockpt(terminal), 0);
  const std::string marca = dir + "/rodando";
  const pid_t pid = nrw::test::StartShell("exec " + nrw::test::HostBinary() + " run nrwTestReport" + kTest +
                                          " --db " + db.path() + " --param pModo=aguardar --param pMarca=" + marca +
                                          " >/dev/null </dev/null 2>" + ptsname(terminal));
  std::string shown;
  // What the terminal shows; its reader keeps up, so the run never waits for it.
  const auto read = [&](std::chrono::milliseconds limit, const std::function<bool()> &enough) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!enough() && std::chrono::steady_clock::now() < end) {
      pollfd p{terminal, POLLIN, 0};
      char buf[4096];
      if (poll(&p, 1, 20) == 1) {
        const ssize_t n = ::read(terminal, buf, sizeof buf);
        if (n <= 0)
          return;
        shown.append(buf, static_cast<size_t>(n));
      }
    }
  };
  read(std::chrono::seconds(20), [&] { return fs::exists(marca) && shown.find("/3000") != std::string::npos; });
  ASSERT_NE(shown.find("/3000"), std::string::npos) << shown;
  kill(pid, SIGTERM);
  int raw = 0;
  bool ended = false;
  read(std::chrono::seconds(20), [&] { return ended = ended || waitpid(pid, &raw, WNOHANG) == pid; });
  if (!ended)
    waitpid(pid, &raw, 0);
  read(std::chrono::milliseconds(200), [] { return false; }); // what it wrote last
  close(terminal);
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 128 + SIGTERM);
  // The terminal turns each line break into "\r\n".
  const std::string message = "/3000\r\nreport-host: interrupted by SIGTERM; nothing written\r\n";
  ASSERT_GE(shown.size(), message.size()) << shown;
  EXPECT_EQ(shown.substr(shown.size() - message.size()), message) << shown.substr(shown.size() - 60);
}

// A run that ends without its handlers (SIGKILL) leaves its temporary file;
// the next run writing to the same --out removes it, but not the one of a
// run still writing there.
TEST_F(HostSafety, ATemporaryFileOfAGoneRunIsRemoved) {
  const std::string out = dir + "/saida.txt";
  const auto temporaries = [&] {
    std::vector<std::string> found;
    for (const auto &entry : fs::directory_iterator(dir))
      if (entry.path().filename().string().rfind(".saida.txt.", 0) == 0)
        found.push_back(entry.path().filename().string());
    return found;
  };
  const auto waiting = [&](const std::string &tag) {
    Started s = Start("run nrwTestReport" + kTest + " --db " + db.path() +
                          " --param pModo=aguardar --param pMarca=" + dir + "/" + tag + " --out " + out,
                      tag);
    EXPECT_TRUE(WaitForFile(dir + "/" + tag, std::chrono::seconds(20))) << tag;
    return s;
  };
  Started alive = waiting("vivo");
  const std::vector<std::string> live = temporaries();
  ASSERT_EQ(live.size(), 1u);
  Started killed = waiting("morto");
  kill(killed.pid, SIGKILL);
  EXPECT_EQ(killed.Wait(), -SIGKILL);
  ASSERT_EQ(temporaries().size(), 2u);

  HostResult r = RunHost(Receivables() + " --out " + out);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(temporaries(), live) << "the gone run's file is removed, the live one's kept";
  kill(alive.pid, SIGTERM);
  EXPECT_EQ(alive.Wait(), 128 + SIGTERM);
  EXPECT_TRUE(temporaries().empty());
  EXPECT_NE(Slurp(out).find("R1"), std::string::npos);
}

// A stop while the rows handed over by --dataset are still being read is a
// stop like any other, not a fault of the query: between two rows, or inside
// one statement that never returns a row.
TEST_F(HostSafety, SignalsStopTheHandedQuery) {
  db.exec("create procedure SEM_FIM returns (N integer) as begin N = 0; "
          "while (1 = 1) do begin N = N + 1; suspend; end end");
  db.close();
  const std::pair<int, const char *> cases[] = {{SIGINT, "select N from SEM_FIM"},
                                                {SIGTERM, "select N from SEM_FIM"},
                                                {SIGINT, "select count(*) from SEM_FIM"},
                                                {SIGTERM, "select count(*) from SEM_FIM"}};
  for (const auto &[sig, query] : cases) {
    Started s = Start("run nrwTestReport" + kTest + " --db " + db.path() +
                          " --param pModo=referencia --dataset 'pDados=" + query + "'",
                      "consulta" + std::to_string(sig));
    bool running = false;
    for (int i = 0; i < 1000 && !running; ++i) {
      db.commit(); // a fresh view of the monitoring tables
      // Active, or stalled between two fetches.
      running = db.scalarText("select count(*) from MON$STATEMENTS where MON$STATE > 0 and "
                              "MON$ATTACHMENT_ID <> current_connection and MON$SQL_TEXT containing 'SEM_FIM'") != "0";
      if (!running)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!running) {
      kill(s.pid, SIGKILL);
      s.Wait();
      FAIL() << "the query never ran: " << Slurp(s.err);
    }
    kill(s.pid, sig);
    EXPECT_EQ(s.WaitAtMost(std::chrono::seconds(60)), 128 + sig) << query << "\n" << Slurp(s.err);
    EXPECT_EQ(Slurp(s.out), "");
    EXPECT_NE(Slurp(s.err).find("interrupted by"), std::string::npos) << Slurp(s.err);
    std::remove(s.out.c_str());
    std::remove(s.err.c_str());
  }
  db.close();
}

TEST_F(HostSafety, EightRunsShareOneDatabaseFile) {
  const std::string expected = RunHost(Receivables()).out;
  ASSERT_NE(expected.find("R1"), std::string::npos);
  std::vector<Started> runs;
  for (int i = 0; i < 8; ++i)
    runs.push_back(Start(Receivables(), "par" + std::to_string(i)));
  for (auto &s : runs) {
    EXPECT_EQ(s.Wait(), 0) << Slurp(s.err);
    EXPECT_EQ(Slurp(s.out), expected);
    std::remove(s.out.c_str());
    std::remove(s.err.c_str());
  }
}

// A database file in a folder the user may not enter is said to be there,
// out of reach, not missing.
TEST_F(HostSafety, AFolderTheUserCannotEnterIsNamed) {
  const std::string closed = dir + "/fechada", inner = closed + "/dentro";
  fs::create_directories(inner);
  fs::copy_file(db.path(), inner + "/escritorio.fdb");
  chmod(dir.c_str(), 0755);
  chmod(closed.c_str(), 0700);
  // Root enters any folder: another user, then.
  const nrw::test::ReachableHost reachable({"plugins/nTesORContaReceber"});
  const bool root = geteuid() == 0;
  if (!root)
    chmod(closed.c_str(), 0);
  const HostResult r = nrw::test::RunCommand(
      (root ? nrw::test::AsUser(47106) + reachable.Binary() : nrw::test::HostBinary()) + " run nTesORContaReceber" +
      (root ? reachable.Plugins("plugins") : kReal) + " --db " + inner + "/escritorio.fdb --param pDataFinal=31/12/2025");
  chmod(closed.c_str(), 0700);
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_EQ(r.err, "report-host: --db " + inner + "/escritorio.fdb: folder " + closed + " cannot be entered by this user\n");
  EXPECT_EQ(r.out, "");
}

} // namespace
