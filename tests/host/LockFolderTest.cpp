// Where the engine keeps its locks, and who shares a database file: a lock
// folder the engine cannot use is named, one another user planted is not
// used, and two lock tables never open one file.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "HostRun.h"
#include "Spawned.h"
#include "TestDatabase.h"
#include "app/DatabaseFile.h"

namespace fs = std::filesystem;
using nrw::test::AsUser;
using nrw::test::HostResult;
using nrw::test::ReachableHost;
using nrw::test::Slurp;
using nrw::test::Start;
using nrw::test::Started;
using nrw::test::WaitForFile;

namespace {

const std::string &kTest = nrw::test::TestPlugins();
const std::string &kReal = nrw::test::RealPlugins();

// The folders under /tmp a user's processes made, for the tests that run as
// made-up users to leave none behind.
void RemoveUsersFolders(std::initializer_list<uid_t> uids) {
  std::error_code ec;
  for (const auto &entry : fs::directory_iterator("/tmp", ec))
    for (const uid_t uid : uids)
      if (entry.path().filename().string().rfind("nrw-firebird-" + std::to_string(uid) + "-", 0) == 0 ||
          entry.path().filename() == "firebird-" + std::to_string(uid))
        fs::remove_all(entry.path(), ec);
}

class LockFolders : public ::testing::Test {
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
  std::string Receivables(const std::string &plugins = kReal) const {
    return "run nTesORContaReceber" + plugins + " --db " + db.path() +
           " --param pDataFinal=31/12/2025 --param pDataFiltrar=1";
  }
  // Lets other users reach the file and its folder.
  void ShareWithEveryone() const {
    chmod(dir.c_str(), 0777);
    chmod(db.path().c_str(), 0666);
  }
  nrw::test::TestDatabase db;
  std::string dir;
};

// The lock folder the engine cannot use is named, not the database file
// and its folder, which are writable: one it cannot write, or one holding
// a lock file another user's engine made for its own group.
TEST_F(LockFolders, ALockFolderTheEngineCannotUseIsNamed) {
  const std::string file = dir + "/arquivo", closed = dir + "/fechada", shared = dir + "/compartilhada";
  std::ofstream(file) << "não é pasta";
  fs::create_directory(closed);
  chmod(closed.c_str(), 0555);
  fs::create_directory(shared);
  chmod(shared.c_str(), 0777);
  std::ofstream(shared + "/fb_init").close();
  chmod((shared + "/fb_init").c_str(), 0);
  struct stat init = {};
  stat((shared + "/fb_init").c_str(), &init);
  // Another user, when this one may write anywhere.
  const uid_t other = 47100;
  const ReachableHost reachable({"plugins/nTesORContaReceber"});
  std::string as, host = nrw::test::HostBinary(), plugins = kReal;
  if (geteuid() == 0) {
    as = AsUser(other);
    host = reachable.Binary();
    plugins = reachable.Plugins("plugins");
    ShareWithEveryone();
  }
  const std::string cannotWrite = ": give this user write access to it, or set FIREBIRD_LOCK to a folder it may write";
  const struct {
    std::string folder;
    bool asOther;
    std::string why;
  } cases[] = {
      {file, false, "the database engine cannot write to its lock folder " + file + cannotWrite},
      {file + "/trava", false, "the database engine cannot write to its lock folder " + file + "/trava" + cannotWrite},
      {"/proc/self/trava", false, "the database engine cannot write to its lock folder /proc/self/trava" + cannotWrite},
      {closed, true, "the database engine cannot write to its lock folder " + closed + cannotWrite},
      {closed + "/trava", true,
       "the database engine cannot write to its lock folder " + closed + "/trava" + cannotWrite},
      {shared, true,
       "the database engine cannot open its lock file " + shared + "/fb_init (user " + getpwuid(init.st_uid)->pw_name +
           ", group " + getgrgid(init.st_gid)->gr_name + ", mode 0000): the users who share the lock folder " +
           shared + " must all be in its files' group, or reach the database through a Firebird server"},
  };
  for (const auto &c : cases) {
    const HostResult r = nrw::test::RunCommand("env FIREBIRD_LOCK=" + c.folder + " " + (c.asOther ? as : "") +
                                               (c.asOther ? host : nrw::test::HostBinary()) + " " +
                                               Receivables(c.asOther ? plugins : kReal));
    EXPECT_EQ(r.status, 2) << c.folder << "\n" << r.err;
    EXPECT_EQ(r.err, "report-host: --db " + db.path() + ": " + c.why + "\n");
    EXPECT_EQ(r.out, "");
  }
  RemoveUsersFolders({other});
}

// A user who may not use the engine's own lock folder gets one of its own,
// /tmp/firebird-<uid>, and the engine's settings folder beside it: both are
// the user's own, or the run is refused, naming the path. Another user may
// make either path first (a link to a folder of theirs, a folder they or
// everyone may write), to read or delete the locks that keep two printers
// from printing the same invoices, or to load their own engine.
TEST_F(LockFolders, NoOtherUserPlantsTheEngineFolders) {
  if (geteuid() != 0)
    GTEST_SKIP() << "only root runs as other users";
  struct stat engines = {};
  if (stat("/tmp/firebird", &engines) == 0) {
    ASSERT_EQ(engines.st_mode & S_IWOTH, 0u) << "a made-up user may not use the engine's own lock folder";
  }
  const uid_t user = 47103, planter = 47104;
  ShareWithEveryone();
  const ReachableHost reachable({"plugins/nTesORContaReceber"});
  const std::string own = "/tmp/firebird-" + std::to_string(user);
  std::string settings = nrw::SharedEngineRoot();
  ASSERT_FALSE(settings.empty());
  settings.replace(0, std::string("/tmp/nrw-firebird-0").size(), "/tmp/nrw-firebird-" + std::to_string(user));
  const std::string planted = dir + "/plantada";
  const std::string lockAdvice = ": remove it, or set FIREBIRD_LOCK to a folder of this user's own";
  const struct {
    std::string path;
    char kind; // 'l' a link to the planter's folder, 'd' a folder, 'f' a file
    uid_t owner;
    mode_t mode;
    std::string why; // "" when the run goes on
  } cases[] = {
      {own, 'l', planter, 0777, "lock folder " + own + " is a symbolic link, which another user may have made" + lockAdvice},
      {own, 'd', planter, 0755, "lock folder " + own + " belongs to user 47104, not to this one" + lockAdvice},
      {own, 'd', planter, 0777, "lock folder " + own + " belongs to user 47104, not to this one" + lockAdvice},
      {own, 'd', user, 0777, "lock folder " + own + " may be written by other users (mode 0777)" + lockAdvice},
      {own, 'd', user, 0770, "lock folder " + own + " may be written by other users (mode 0770)" + lockAdvice},
      {own, 'f', planter, 0666, "lock folder " + own + " is not a folder" + lockAdvice},
      {settings, 'd', planter, 0755,
       "settings folder " + settings + " belongs to user 47104, not to this one: remove it, or set FIREBIRD to the "
       "installed engine's root (" + nrw::InstalledEngineRoot() + ")"},
      {settings, 'l', planter, 0777,
       "settings folder " + settings + " is a symbolic link, which another user may have made: remove it, or set "
       "FIREBIRD to the installed engine's root (" + nrw::InstalledEngineRoot() + ")"},
      // the user's own folder, made before they were private: made private
      {own, 'd', user, 0755, ""},
      {own, '-', user, 0, ""},
  };
  for (const auto &c : cases) {
    RemoveUsersFolders({user});
    fs::remove_all(planted);
    fs::create_directory(planted);
    chown(planted.c_str(), planter, planter);
    chmod(planted.c_str(), c.mode);
    if (c.kind == 'l') {
      fs::create_symlink(planted, c.path);
    } else if (c.kind == 'd') {
      fs::create_directory(c.path);
      chown(c.path.c_str(), c.owner, c.owner);
      chmod(c.path.c_str(), c.mode);
    } else if (c.kind == 'f') {
      std::ofstream(c.path).close();
      chown(c.path.c_str(), c.owner, c.owner);
    }
    const HostResult r = nrw::test::RunCommand("env -u FIREBIRD_LOCK " + AsUser(user) +
                                               reachable.Binary() + " " + Receivables(reachable.Plugins("plugins")));
    if (!c.why.empty()) {
      EXPECT_EQ(r.status, 2) << c.path << " " << c.kind << "\n" << r.err;
      EXPECT_EQ(r.err, "report-host: --db " + db.path() + ": the database engine's " + c.why + "\n");
      EXPECT_EQ(r.out, "");
      EXPECT_TRUE(fs::is_empty(planted)) << "nothing of the user's goes into the planted folder";
      continue;
    }
    EXPECT_EQ(r.status, 0) << c.path << "\n" << r.err;
    EXPECT_NE(r.out.find("R1"), std::string::npos);
    struct stat st = {};
    ASSERT_EQ(lstat(own.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, user);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
  }
  RemoveUsersFolders({user});
}

// Two engines that keep their locks in different folders do not see each
// other's locks on one file, and corrupt it: while a run holds the file
// open, one whose engine would keep them elsewhere is refused before it
// opens it; one that shares the folder runs beside it, however it names it
// (a link, a trailing slash, the folder made by the first run). A folder
// is what it is, not its path: another folder mounted at the same path (a
// private /tmp) is another. A lock a reader of the file holds among the
// claims is no claim.
TEST_F(LockFolders, RunsNeverOpenOneFileWithTwoLockTables) {
  const std::string nova = dir + "/nova", travaB = dir + "/travaB", ligada = dir + "/ligada",
                    outra = dir + "/outra";
  fs::create_symlink(nova, ligada);
  fs::create_directory(outra);
  // A reader's lock over a part of the claims' bytes, held throughout.
  const int reader = open(db.path().c_str(), O_RDONLY);
  ASSERT_GE(reader, 0);
  struct flock l = {};
  l.l_type = F_RDLCK;
  l.l_whence = SEEK_SET;
  l.l_start = off_t{1} << 60;
  l.l_len = off_t{1} << 30;
  ASSERT_EQ(fcntl(reader, F_OFD_SETLK, &l), 0);
  const std::string marca = dir + "/rodando";
  // The folder, not yet made, named with a trailing slash.
  Started holder = Start("run nrwTestReport" + kTest + " --db " + db.path() +
                             " --param pModo=aguardar --param pMarca=" + marca,
                         "trava", "", "env FIREBIRD_LOCK=" + nova + "/ ");
  ASSERT_TRUE(WaitForFile(marca, std::chrono::seconds(20))) << Slurp(holder.err);
  const std::string refused = "report-host: --db " + db.path() +
                              " is open in a process whose database engine keeps its locks in another folder than "
                              "this one's (";
  // Another folder at the folder's own path, as a private /tmp gives one.
  const std::string privateTmp = std::string(geteuid() == 0 ? "unshare -m" : "unshare -rm") + " sh -c 'mount --bind " +
                                 outra + " " + nova + " && exec \"$0\" \"$@\"' ";
  const bool unshares = nrw::test::RunCommand(privateTmp + "true").status == 0;
  const struct {
    std::string wrapper, folder;
    int status;
  } cases[] = {
      {"env FIREBIRD_LOCK=" + nova + "/", "", 0},
      {"env FIREBIRD_LOCK=" + nova, "", 0},
      {"env FIREBIRD_LOCK=" + ligada, "", 0},
      {"env FIREBIRD_LOCK=" + travaB, travaB, 1},
      {"env -u FIREBIRD_LOCK", geteuid() == 0 ? "/tmp/firebird" : "", 1},
      {unshares ? privateTmp + "env FIREBIRD_LOCK=" + nova : "", nova, 1},
  };
  for (const auto &c : cases) {
    if (c.wrapper.empty()) {
      ADD_FAILURE() << "this machine gives no private mount namespace: " << privateTmp;
      continue;
    }
    const HostResult r = nrw::test::RunCommand(c.wrapper + " " + nrw::test::HostBinary() + " " + Receivables());
    EXPECT_EQ(r.status, c.status) << c.wrapper << "\n" << r.err;
    if (c.status == 0) {
      EXPECT_NE(r.out.find("R1"), std::string::npos) << c.wrapper;
      continue;
    }
    EXPECT_EQ(r.out, "") << c.wrapper;
    EXPECT_EQ(r.err.rfind(refused + c.folder, 0), 0u) << c.wrapper << "\n" << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
  }
  kill(holder.pid, SIGTERM);
  EXPECT_EQ(holder.Wait(), 128 + SIGTERM) << Slurp(holder.err);
  // Once it is closed, any folder may open it.
  EXPECT_EQ(nrw::test::RunCommand("env FIREBIRD_LOCK=" + travaB + " " + nrw::test::HostBinary() + " " + Receivables())
                .status,
            0);
  // A reader's lock over every claim's byte leaves no run able to claim the
  // file: the refusal says so, not that another engine has it.
  l.l_start = 0;
  l.l_len = 0;
  ASSERT_EQ(fcntl(reader, F_OFD_SETLK, &l), 0);
  const HostResult r = nrw::test::RunHost(Receivables());
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find(" cannot be claimed for this run's lock folder ("), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("a process holds a read lock on the bytes where runs claim it"), std::string::npos) << r.err;
  close(reader);
}

// Two users who may not use the engine's own lock folder (/tmp/firebird)
// each get one of their own: the second one's run on the file the first
// one's holds (the file 666 in a folder 777) is refused, naming what to do;
// the first user's second run shares the lock table and runs.
TEST_F(LockFolders, TwoUsersNeverOpenOneFileWithTwoLockTables) {
  if (geteuid() != 0)
    GTEST_SKIP() << "only root runs as two users";
  const uid_t first = 47101, second = 47102;
  ShareWithEveryone();
  const ReachableHost reachable({"plugins/nTesORContaReceber", "test-plugins/nrwTestReport"});
  const std::string marca = dir + "/rodando";
  Started holder = Start("run nrwTestReport" + reachable.Plugins("test-plugins") + " --db " + db.path() +
                             " --param pModo=aguardar --param pMarca=" + marca,
                         "usuario", "", "env -u FIREBIRD_LOCK " + AsUser(first), reachable.Binary());
  ASSERT_TRUE(WaitForFile(marca, std::chrono::seconds(20))) << Slurp(holder.err);
  const auto run = [&](uid_t uid) {
    return nrw::test::RunCommand("env -u FIREBIRD_LOCK " + AsUser(uid) + reachable.Binary() + " " +
                                 Receivables(reachable.Plugins("plugins")));
  };
  const HostResult same = run(first);
  EXPECT_EQ(same.status, 0) << same.err;
  EXPECT_NE(same.out.find("R1"), std::string::npos);
  const HostResult other = run(second);
  EXPECT_EQ(other.status, 1) << other.err;
  EXPECT_EQ(other.out, "");
  struct stat engines = {};
  ASSERT_EQ(stat("/tmp/firebird", &engines), 0) << "the engine's own lock folder";
  const std::string group = getgrgid(engines.st_gid) ? getgrgid(engines.st_gid)->gr_name : "";
  EXPECT_EQ(other.err, "report-host: --db " + db.path() +
                           " is open in a process whose database engine keeps its locks in another folder than this "
                           "one's (/tmp/firebird-" +
                           std::to_string(second) +
                           "), and two lock tables would corrupt the file: users who share it must be in group " +
                           group + ", to share /tmp/firebird, or reach it through a Firebird server\n");
  kill(holder.pid, SIGTERM);
  EXPECT_EQ(holder.Wait(), 128 + SIGTERM) << Slurp(holder.err);
  RemoveUsersFolders({first, second});
}

} // namespace
