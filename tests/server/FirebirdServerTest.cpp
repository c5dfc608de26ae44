// An office database behind a Firebird server: a private server on a free
// loopback port, with its own settings and security database, a fixture
// database made through it, and a report run over the network that prints
// what the same file prints through the embedded engine.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <soci/soci.h>
#include <thread>
#include <vector>

#include "../host/HostRun.h"
#include "TableWriter.h"
#include "app/DatabaseFile.h"

extern char **environ;

namespace fs = std::filesystem;

namespace {

const char *const kServer = "/usr/sbin/firebird";
const char *const kIsql = "/usr/bin/isql-fb";
const char *const kPassword = "s3nh4-Priv4da";

int FreeLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

bool Accepts(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}

// Runs `argv` with `env` added to this process's environment, its output
// into `log`; answers its pid. The child dies with this process (a test
// killed on a timeout leaves no server behind) and starts with no signal
// blocked.
pid_t Spawn(std::vector<std::string> argv, const std::vector<std::string> &env, const std::string &log) {
  std::vector<std::string> vars = env;
  for (char **e = environ; *e; ++e)
    vars.emplace_back(*e);
  std::vector<char *> a, v;
  for (auto &s : argv)
    a.push_back(s.data());
  a.push_back(nullptr);
  for (auto &s : vars)
    v.push_back(s.data());
  v.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0)
    return pid;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent)
    _exit(127);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  dup2(fd, 1);
  dup2(fd, 2);
  execve(a[0], a.data(), v.data());
  _exit(127);
}

int WaitFor(pid_t pid) {
  int raw = 0;
  waitpid(pid, &raw, 0);
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Asks the process to end; kills it when it has not within `grace`.
void Stop(pid_t pid, std::chrono::seconds grace) {
  kill(pid, SIGTERM);
  const auto end = std::chrono::steady_clock::now() + grace;
  int raw = 0;
  while (waitpid(pid, &raw, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &raw, 0);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

class FirebirdServer : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char *tool : {kServer, kIsql})
      ASSERT_TRUE(fs::exists(tool)) << tool << " is missing: scripts/setup.sh installs Debian's "
                                    << "firebird3.0-server and firebird3.0-utils";
    char tmpl[] = "/tmp/nrw-fbserver-XXXXXX";
    dir = mkdtemp(tmpl);
    port = FreeLoopbackPort();
    // A root of its own: the installed engine's files and settings that keep
    // the server on the loopback address with its own users.
    const fs::path root = fs::path(dir) / "root";
    fs::create_directories(root);
    fs::create_directories(fs::path(dir) / "lock");
    for (const auto &entry : fs::directory_iterator(nrw::InstalledEngineRoot()))
      if (entry.path().filename() != "firebird.conf")
        fs::create_symlink(entry.path(), root / entry.path().filename());
    std::ofstream(root / "firebird.conf") << "RemoteServicePort = " << port << "\n"
                                          << "RemoteBindAddress = 127.0.0.1\n"
                                          << "SecurityDatabase = " << dir << "/security3.fdb\n"
                                          << "ServerMode = Super\n"
                                          << "AuthServer = Srp\nAuthClient = Srp\nUserManager = Srp\n";
    env = {"FIREBIRD=" + root.string(), "FIREBIRD_LOCK=" + dir + "/lock"};
    std::ofstream(dir + "/security.sql") << "create database '" << dir << "/security3.fdb';\n"
                                         << "create user SYSDBA password '" << kPassword << "';\n"
                                         << "commit;\n";
    ASSERT_EQ(WaitFor(Spawn({kIsql, "-user", "SYSDBA", "-q", "-i", dir + "/security.sql"}, env, dir + "/isql.log")), 0)
        << nrw::test::Slurp(dir + "/isql.log");
    server = Spawn({kServer}, env, dir + "/server.log");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Accepts(port) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(Accepts(port)) << nrw::test::Slurp(dir + "/server.log");
    // The client library reads these itself; they never reach a command line.
    setenv("ISC_USER", "SYSDBA", 1);
    setenv("ISC_PASSWORD", kPassword, 1);
  }
  void TearDown() override {
    StopServer();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void StopServer() {
    if (server > 0) {
      Stop(server, std::chrono::seconds(3));
      server = -1;
    }
  }
  std::string Remote(const std::string &file) const { return "127.0.0.1/" + std::to_string(port) + ":" + file; }
  // Office 1's invoices A 1 to 3 of 03/03/2025, not printed yet.
  static void AddInvoices(soci::session &db) {
    db << "insert into ESCRITORIO (CODIGOESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (1, 1, 1)";
    db << "insert into CLIENTE (CODIGOCLIENTE, CODIGOEMPRESA, RAZAOSOCIALCLIENTE, TIPOINSCR) values (10, 100, 'Alfa', "
          "2)";
    for (int n = 1; n <= 3; ++n)
      db << "insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, IMPRESSANS, "
            "CANCELADANS) values (1, 'A', "
         << n << ", 10, '2025-03-03', 0, '0')";
  }

  std::string dir;
  int port = 0;
  pid_t server = -1;
  std::vector<std::string> env;
};

TEST_F(FirebirdServer, AReportOverTheNetworkPrintsWhatTheFilePrints) {
  const std::string file = dir + "/escritorio.fdb";
  ASSERT_TRUE(nrw::IsServerConnection(Remote(file)));
  nrw::CreateDatabaseFromSchema(Remote(file), nrw::DefaultSchemaFile());
  {
    soci::session s("firebird", nrw::FirebirdConnectString(Remote(file)));
    s << "insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME) values (1, 'Escritório Centro')";
    s << "insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE) values (10, 'Alfa Ltda')";
    s << "insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA) values (1, 'Banco A')";
    s << "insert into SERVICOCONTRATO (CODIGOESCRIT, CODIGOCLIENTE, CODIGOCAIXACONTA) values (1, 10, 1)";
    s << "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAVCTOCR, DATAEMISSAOCR, VALORCR, "
         "STATUSCR, CODIGOCAIXACONTA) values (1, 'R1', 10, '2025-03-10', '2025-03-01', 150.25, 1, 1)";
    s.commit();
  }
  const std::string args = " --plugins " + std::string(NRW_BINARY_DIR) +
                           "/plugins --param pDataFinal=31/12/2025 --param pDataFiltrar=1 --format json";
  nrw::test::HostResult overNetwork = nrw::test::RunHost("run nTesORContaReceber --db " + Remote(file) + args);
  ASSERT_EQ(overNetwork.status, 0) << overNetwork.err;
  EXPECT_NE(overNetwork.out.find("150,25"), std::string::npos);
  EXPECT_EQ(overNetwork.err.find(kPassword), std::string::npos);

  StopServer();
  unsetenv("ISC_PASSWORD");
  nrw::test::HostResult embedded = nrw::test::RunHost("run nTesORContaReceber --db " + file + args);
  ASSERT_EQ(embedded.status, 0) << embedded.err;
  EXPECT_EQ(overNetwork.out, embedded.out);
}

// A commit that went out and got no answer: the server stopped answering
// once the reader had taken every byte, and a stop dropped the connection
// under the commit, or the server died under it. Whether the marks were
// made cannot be known, and the run says so, with an exit status of its
// own, instead of that nothing was committed: the server that resumes
// makes them.
TEST_F(FirebirdServer, ACommitWithoutAnAnswerIsSaidToBeUnknown) {
  const std::string file = dir + "/escritorio.fdb", fifo = dir + "/notas.fifo", err = dir + "/erro.txt";
  nrw::CreateDatabaseFromSchema(Remote(file), nrw::DefaultSchemaFile());
  auto db = std::make_unique<soci::session>("firebird", nrw::FirebirdConnectString(Remote(file)));
  AddInvoices(*db);
  db->commit();
  mkfifo(fifo.c_str(), 0600);
  const auto marked = [&] {
    long long n = -1;
    *db << "select count(*) from SERVICONOTA where IMPRESSANS = 1", soci::into(n);
    db->commit(); // the next look sees anew
    return n;
  };
  const std::string unknown = "the output was delivered, but whether what the run wrote to the database was "
                              "committed is unknown";
  const struct {
    int sig; // 0: the server dies instead
    std::string error;
  } cases[] = {
      {SIGTERM, "report-host: interrupted by SIGTERM while the commit waited for its answer: " + unknown + "; "},
      {SIGINT, "report-host: interrupted by SIGINT while the commit waited for its answer: " + unknown + "; "},
      {0, "report-host: " + unknown + ": the connection was lost under the commit ("},
  };
  for (const auto &c : cases) {
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    const pid_t run = nrw::test::StartShell("exec " + nrw::test::HostBinary() + " run nTesORImpressaoNotaFiscal" +
                                            nrw::test::RealPlugins() + " --db " + Remote(file) +
                                            " --param pDataEmissao=03/03/2025 --out " + fifo + " 2>" + err +
                                            " </dev/null >/dev/null");
    // The whole output waits in the FIFO, the run for its reader.
    int queued = 0, before = -1;
    for (int i = 0; i < 600 && (queued == 0 || queued != before); ++i) {
      before = queued;
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      ioctl(reader, FIONREAD, &queued);
    }
    ASSERT_GT(queued, 0) << nrw::test::Slurp(err);
    if (c.sig == 0)
      db.reset(); // it would wait for the server
    kill(server, SIGSTOP);
    // The reader takes it all: the run commits, and its commit waits.
    std::string pages;
    char buf[65536];
    for (int i = 0; i < 100; ++i) {
      for (ssize_t n; (n = read(reader, buf, sizeof buf)) > 0;)
        pages.append(buf, static_cast<size_t>(n));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_NE(pages.find("Nota 000003"), std::string::npos) << pages;
    if (c.sig != 0) {
      kill(run, c.sig);
    } else {
      kill(server, SIGKILL);
      WaitFor(server);
      server = -1;
    }
    // A second or so, more under the sanitizers.
    int status = -1;
    for (int i = 0; i < 400 && status == -1; ++i) {
      int raw = 0;
      if (waitpid(run, &raw, WNOHANG) == run)
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -2;
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (server > 0)
      kill(server, SIGCONT);
    close(reader);
    if (status == -1) {
      kill(run, SIGKILL);
      waitpid(run, nullptr, 0);
      ADD_FAILURE() << c.sig << ": still waiting for the server";
      continue;
    }
    EXPECT_EQ(status, 3) << c.sig << "\n" << nrw::test::Slurp(err);
    const std::string said = nrw::test::Slurp(err);
    EXPECT_EQ(said.rfind(c.error, 0), 0u) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    if (c.sig == 0)
      continue;
    // The commit had reached the server.
    long long n = marked();
    for (int i = 0; i < 100 && n != 3; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      n = marked();
    }
    EXPECT_EQ(n, 3) << c.sig;
    *db << "update SERVICONOTA set IMPRESSANS = 0";
    db->commit();
  }
}

// A stop ends a run within about a second when its server stopped answering
// (a paused machine, a link gone quiet: the server's process stopped here),
// wherever the run waits for it: to attach, as the run ends between two
// statements, in a statement, with invoices marked and the pages waiting
// for their reader. A JSON run stopped before it attached still leaves its
// document, holding only the event saying so.
// The engine's cancel never reaches such a server; what the run held dies
// with its connection, and nothing is committed.
TEST_F(FirebirdServer, AStopEndsARunWhoseServerStoppedAnswering) {
  const std::string file = dir + "/escritorio.fdb", marca = dir + "/rodando", fifo = dir + "/notas.fifo";
  nrw::CreateDatabaseFromSchema(Remote(file), nrw::DefaultSchemaFile());
  soci::session db("firebird", nrw::FirebirdConnectString(Remote(file)));
  AddInvoices(db);
  db << "create procedure SEM_FIM returns (N integer) as begin N = 0; "
        "while (1 = 1) do begin N = N + 1; suspend; end end";
  db.commit();
  mkfifo(fifo.c_str(), 0600);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK); // takes nothing
  const std::string host = "exec " + nrw::test::HostBinary() + " run ", record = dir + "/registro.json";
  const struct {
    std::string name, command;
    int sig;
    std::function<bool()> waiting; // the run waits where the case says; none: for the server stopped first
  } cases[] = {
      {"to attach",
       host + "nrwTestReport" + nrw::test::TestPlugins() + " --db " + Remote(file) + " --param pModo=nada",
       SIGTERM, nullptr},
      {"to attach, a JSON record",
       host + "nrwTestReport" + nrw::test::TestPlugins() + " --db " + Remote(file) +
           " --param pModo=nada --format json >" + record,
       SIGINT, nullptr},
      {"between statements",
       host + "nrwTestReport" + nrw::test::TestPlugins() + " --db " + Remote(file) +
           " --param pModo=aguardar --param pMarca=" + marca + " >/dev/null",
       SIGTERM, [&] { return fs::exists(marca); }},
      {"in a statement",
       host + "nrwTestReport" + nrw::test::TestPlugins() + " --db " + Remote(file) +
           " --param pModo=referencia --dataset 'pDados=select count(*) from SEM_FIM' >/dev/null",
       SIGINT,
       [&] {
         long long running = 0;
         db << "select count(*) from MON$STATEMENTS where MON$STATE = 1 and MON$ATTACHMENT_ID <> current_connection "
               "and MON$SQL_TEXT containing 'SEM_FIM'",
             soci::into(running);
         db.commit(); // the next look sees anew
         return running > 0;
       }},
      {"marks held, pages unread",
       host + "nTesORImpressaoNotaFiscal" + nrw::test::RealPlugins() + " --db " + Remote(file) +
           " --param pDataEmissao=03/03/2025 --param pQuantCopias=30 --out " + fifo,
       SIGTERM,
       [&] {
         pollfd p{reader, POLLIN, 0};
         return poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
       }},
  };
  for (const auto &c : cases) {
    const std::string err = dir + "/erro.txt";
    if (!c.waiting)
      kill(server, SIGSTOP);
    const pid_t run = nrw::test::StartShell(c.command + " 2>" + err + " </dev/null");
    for (int i = 0; i < 1000 && !nrw::test::TakesStops(run); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    bool waiting = !c.waiting;
    for (int i = 0; i < 1000 && !waiting; ++i)
      if (!(waiting = c.waiting()))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(waiting) << c.name << "\n" << nrw::test::Slurp(err);
    std::this_thread::sleep_for(std::chrono::milliseconds(c.waiting ? 200 : 2000));
    kill(server, SIGSTOP);
    kill(run, c.sig);
    // A second or so, more under the sanitizers; without an end while the server sleeps.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    int raw = 0;
    pid_t ended = 0;
    while ((ended = waitpid(run, &raw, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kill(server, SIGCONT);
    if (ended != run) {
      kill(run, SIGKILL);
      waitpid(run, &raw, 0);
      ADD_FAILURE() << c.name << ": still waiting for the server";
      continue;
    }
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 128 + c.sig) << c.name << "\n" << nrw::test::Slurp(err);
    EXPECT_NE(nrw::test::Slurp(err).find("report-host: interrupted by SIG"), std::string::npos)
        << c.name << "\n" << nrw::test::Slurp(err);
    if (c.command.find(record) != std::string::npos) {
      EXPECT_EQ(nlohmann::ordered_json::parse(nrw::test::Slurp(record), nullptr, false)["events"],
                nlohmann::ordered_json::parse(R"([{"event": "interrupted", "by": "SIGINT"}])"))
          << nrw::test::Slurp(record);
    }
  }
  close(reader);
  long long marked = -1;
  db << "select count(*) from SERVICONOTA where IMPRESSANS = 1", soci::into(marked);
  EXPECT_EQ(marked, 0);
}

// A file that is no database (none, a folder, an empty file, a text) is the
// same fault, with the same exit status and line, whether the engine runs in
// the process or behind a server.
TEST_F(FirebirdServer, AFileThatIsNoDatabaseIsRefusedAsOnTheDisk) {
  const std::string missing = dir + "/nao-existe.fdb", folder = dir + "/pasta", empty = dir + "/vazio.fdb",
                    text = dir + "/texto.fdb";
  fs::create_directory(folder);
  std::ofstream(empty).close();
  std::ofstream(text) << "não é um banco de dados\n";
  const struct {
    std::string file, why;
  } cases[] = {
      {missing, ": no such file"},
      {folder, " is a folder, not a database file"},
      {empty, ": not a database file of this engine"},
      {text, ": not a database file of this engine"},
  };
  for (const auto &c : cases)
    for (const std::string &db : {c.file, Remote(c.file)}) {
      const nrw::test::HostResult r =
          nrw::test::RunHost("run nTesORContaReceber --db " + db + " --plugins " + std::string(NRW_BINARY_DIR) +
                             "/plugins --param pDataFinal=31/12/2025");
      EXPECT_EQ(r.status, 2) << db << "\n" << r.err;
      EXPECT_EQ(r.err, "report-host: --db " + db + c.why + "\n");
      EXPECT_EQ(r.out, "");
    }
}

// Through a server on this machine the path of --db is the database file:
// the report's output never goes over it, by --out or standard output,
// however the server's host is named.
TEST_F(FirebirdServer, ARunThroughAServerHereNeverWritesOverItsFile) {
  const std::string file = dir + "/escritorio.fdb";
  nrw::CreateDatabaseFromSchema(Remote(file), nrw::DefaultSchemaFile());
  const std::string before = nrw::test::Slurp(file);
  const std::string args = " --plugins " + std::string(NRW_BINARY_DIR) + "/plugins --param pDataFinal=31/12/2025";
  for (const std::string &host : {std::string("127.0.0.1"), std::string("localhost")}) {
    const std::string db = host + "/" + std::to_string(port) + ":" + file;
    const struct {
      std::string command, error;
    } cases[] = {
        {"run nTesORContaReceber --db " + db + args + " --out " + file,
         "--out " + file + " is the database file itself: the report would replace it"},
        {"cd " + dir + " && " + nrw::test::HostBinary() + " run nTesORContaReceber --db " + db + args +
             " --out escritorio.fdb",
         "--out escritorio.fdb is the database file itself: the report would replace it"},
        {"run nTesORContaReceber --db " + db + args + " >>" + file,
         "standard output is the database file itself: the report would overwrite it"},
        {"run nTesORContaReceber --db " + db + args + " 1<>" + file,
         "standard output is the database file itself: the report would overwrite it"},
    };
    for (const auto &c : cases) {
      const std::string command =
          c.command.rfind("cd ", 0) == 0 ? c.command : nrw::test::HostBinary() + " " + c.command;
      const nrw::test::CommandRun r = nrw::test::RunCommand(command);
      EXPECT_EQ(r.status, 2) << command << "\n" << r.err;
      EXPECT_EQ(r.err, "report-host: " + c.error + "\n") << command;
    }
  }
  EXPECT_EQ(nrw::test::Slurp(file), before) << "the database file is untouched";
}

// A file a server has open is its own: the embedded engine's run says what
// to do instead of the engine's words.
TEST_F(FirebirdServer, AnEmbeddedRunOnAFileTheServerHoldsSaysWhatToDo) {
  const std::string file = dir + "/escritorio.fdb";
  nrw::CreateDatabaseFromSchema(Remote(file), nrw::DefaultSchemaFile());
  soci::session held("firebird", nrw::FirebirdConnectString(Remote(file)));
  const nrw::test::HostResult r = nrw::test::RunHost("run nTesORContaReceber --db " + file + " --plugins " +
                                                     std::string(NRW_BINARY_DIR) + "/plugins --param pDataFinal=31/12/2025");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err, "report-host: --db " + file +
                       " is open in a Firebird server, or a tool whose engine keeps the file to itself: run the report "
                       "through that server (--db localhost:" +
                       file + "), or when it has closed the file\n");
  EXPECT_EQ(r.out, "");
}

} // namespace

namespace {

TEST(ServerConnectionText, TellsAServerFromAFile) {
  const struct {
    const char *text;
    bool server;
  } cases[] = {
      {"host:/data/office.fdb", true},
      {"127.0.0.1/3055:/data/office.fdb", true},
      {"fb-1.office.lan/3050:/x.fdb", true},
      {"/data/office.fdb", false},
      {"demo/demo.fdb", false},
      {"office.fdb", false},
      {"C:/data/office.fdb", false},
      {"./a:b/office.fdb", false},
      {"host/port:/x.fdb", false},
      {"host/:/x.fdb", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(nrw::IsServerConnection(c.text), c.server) << c.text;
}

} // namespace
