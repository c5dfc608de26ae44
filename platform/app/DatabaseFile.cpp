#include "app/DatabaseFile.h"

#include "app/Queries.h"
#include "rtl/Exceptions.h"

#include <ibase.h>
#include <soci/soci.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef NRW_FIREBIRD_ROOT
#define NRW_FIREBIRD_ROOT ""
#endif

#ifndef NRW_SCHEMA_FILE
#define NRW_SCHEMA_FILE "db/schema.sql"
#endif

namespace nrw {

namespace fs = std::filesystem;

namespace {

std::string StatusText(const ISC_STATUS *status) {
  std::string text;
  char buffer[512];
  const ISC_STATUS *cursor = status;
  while (fb_interpret(buffer, sizeof buffer, &cursor) > 0) {
    if (!text.empty())
      text += "; ";
    text += buffer;
  }
  return text;
}

bool UsableFolder(const fs::path &folder) {
  std::error_code ec;
  if (!fs::exists(folder, ec))
    return access(folder.parent_path().c_str(), W_OK | X_OK) == 0;
  return fs::is_directory(folder, ec) && access(folder.c_str(), W_OK | X_OK) == 0;
}

void AddDpbText(std::string &dpb, char tag, const std::string &value) {
  dpb += tag;
  dpb += static_cast<char>(value.size());
  dpb += value;
}

void AddDpbInt(std::string &dpb, char tag, unsigned value) {
  dpb += tag;
  dpb += static_cast<char>(4);
  for (int i = 0; i < 4; ++i)
    dpb += static_cast<char>((value >> (8 * i)) & 0xff);
}

std::string Trimmed(const std::string &text) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
    ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])))
    --e;
  return text.substr(b, e - b);
}

// "SET TERM x" (the current terminator already removed) → x, else "".
std::string SetTermArgument(const std::string &statement) {
  std::istringstream in(statement);
  std::string set, term, arg, rest;
  in >> set >> term >> arg;
  if (in >> rest)
    return "";
  auto upper = [](std::string s) {
    for (auto &c : s)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  };
  if (upper(set) != "SET" || upper(term) != "TERM")
    return "";
  return arg;
}

} // namespace

namespace {

// Why the engine of this process may not be used on a file: a folder it
// would trust was made by someone else. Set once, by PrepareEmbeddedEngine.
std::string embeddedFault;

// Why `folder`, which this user's engine would trust with its locks or its
// settings, is not this user's own: "" when it is a folder (not a link) of
// this user that no other user may write, or when it is missing. Another
// user may make the path first in /tmp; what the engine then keeps there
// (or loads from there) would be theirs to change.
std::string ForeignFolder(const fs::path &folder, const char *what) {
  struct stat st = {};
  if (lstat(folder.c_str(), &st) != 0)
    return "";
  const std::string named = std::string(what) + " " + folder.string();
  if (S_ISLNK(st.st_mode))
    return named + " is a symbolic link, which another user may have made";
  if (!S_ISDIR(st.st_mode))
    return named + " is not a folder";
  if (st.st_uid != geteuid()) {
    const passwd *owner = getpwuid(st.st_uid);
    return named + " belongs to user " + (owner ? owner->pw_name : std::to_string(st.st_uid)) + ", not to this one";
  }
  if (st.st_mode & (S_IWGRP | S_IWOTH)) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return named + " may be written by other users (mode " + mode + ")";
  }
  // Ours, from before folders were made private: nobody else could write it.
  if (st.st_mode & (S_IRWXG | S_IRWXO))
    chmod(folder.c_str(), 0700);
  return "";
}

// The lock folder of a user who may not use the engine's own: made here,
// private, or refused when it is not this user's own.
std::string OwnLockFolder(const fs::path &folder) {
  if (mkdir(folder.c_str(), 0700) == 0)
    return "";
  if (errno != EEXIST)
    return "";
  return ForeignFolder(folder, "the database engine's lock folder");
}

} // namespace

void PrepareEmbeddedEngine() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (!std::getenv("FIREBIRD_LOCK") && !UsableFolder("/tmp/firebird")) {
      const fs::path own = fs::path("/tmp") / ("firebird-" + std::to_string(getuid()));
      embeddedFault = OwnLockFolder(own);
      if (embeddedFault.empty())
        setenv("FIREBIRD_LOCK", own.c_str(), 0);
      else
        embeddedFault += ": remove it, or set FIREBIRD_LOCK to a folder of this user's own";
    }
    if (std::getenv("FIREBIRD"))
      return; // a root of the user's own: its settings hold
    std::string rootFault;
    const std::string root = SharedEngineRoot(&rootFault);
    if (!root.empty())
      setenv("FIREBIRD", root.c_str(), 0);
    if (embeddedFault.empty() && !rootFault.empty())
      embeddedFault = rootFault + ": remove it, or set FIREBIRD to the installed engine's root (" +
                      InstalledEngineRoot() + ")";
  });
}

std::string EmbeddedEngineFault() {
  PrepareEmbeddedEngine();
  return embeddedFault;
}

namespace {

// Refuses a file for the embedded engine while a folder it would trust is
// not this user's own; a server's connection does not use them.
void CheckEmbeddedEngine(const std::string &connection) {
  if (IsServerConnection(connection))
    return;
  if (std::string why = EmbeddedEngineFault(); !why.empty())
    throw EEngineFolder(why);
}

} // namespace

namespace {

// Where the engine keeps its locks unless FIREBIRD_LOCK says otherwise.
const char *const kEngineLockFolder = "/tmp/firebird";

// The claims' bytes, far beyond any file's end: a region per lock folder,
// found from what the folder is (its device and inode), not its path, which
// names another folder in a private /tmp. Each opening holds a write lock on
// a byte of its folder's region: only a process that may write the file can
// take one, so a reader's lock there claims nothing.
constexpr off_t kClaims = off_t{1} << 60;
constexpr int kRegionBits = 20;
constexpr off_t kRegion = off_t{1} << kRegionBits;
constexpr off_t kRegions = off_t{1} << 20;
constexpr off_t kClaimsEnd = kClaims + kRegion * kRegions;

off_t ClaimRegion(const struct stat &folder) {
  uint64_t h = 14695981039346656037ull; // FNV-1a
  for (const uint64_t part : {static_cast<uint64_t>(folder.st_dev), static_cast<uint64_t>(folder.st_ino)})
    for (int i = 0; i < 8; ++i)
      h = (h ^ ((part >> (8 * i)) & 0xff)) * 1099511628211ull;
  return kClaims + static_cast<off_t>(h % static_cast<uint64_t>(kRegions)) * kRegion;
}

// What the lock folder is; made first when missing, as the engine would
// make it. False when it cannot be made or read: the engine then says why.
bool LockFolderIdentity(const std::string &folder, struct stat &st) {
  if (stat(folder.c_str(), &st) == 0)
    return S_ISDIR(st.st_mode);
  if (errno != ENOENT || (mkdir(folder.c_str(), 0770) != 0 && errno != EEXIST))
    return false;
  return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool SetLock(int fd, short type, off_t start, off_t length) {
  struct flock l = {};
  l.l_type = type;
  l.l_whence = SEEK_SET;
  l.l_start = start;
  l.l_len = length;
  return fcntl(fd, F_OFD_SETLK, &l) == 0;
}

// Another opening of the file holds a claim (a write lock) in [start,
// start + length); readers' locks are not looked at.
bool ClaimedByAnother(int fd, off_t start, off_t length) {
  if (length <= 0)
    return false;
  struct flock l = {};
  l.l_type = F_RDLCK;
  l.l_whence = SEEK_SET;
  l.l_start = start;
  l.l_len = length;
  return fcntl(fd, F_OFD_GETLK, &l) == 0 && l.l_type != F_UNLCK;
}

// A byte of the region this opening holds; kNoLocks when the file system
// keeps none (nothing to tell), kHeld when every byte tried is held (by the
// other runs of the folder, or a lock a reader put over them).
constexpr off_t kNoLocks = -1, kHeld = -2;

off_t TakeClaimByte(int fd, off_t region) {
  const off_t first = static_cast<off_t>((static_cast<uint64_t>(getpid()) * 2654435761u) % kRegion);
  for (off_t i = 0; i < 256; ++i) {
    const off_t at = region + (first + i) % kRegion;
    if (SetLock(fd, F_WRLCK, at, 1))
      return at;
    if (errno != EAGAIN && errno != EACCES)
      return kNoLocks;
  }
  return kHeld;
}

// What users who share a file do: the group that may use the engine's own
// lock folder, or a server.
std::string SharingAdvice() {
  struct stat st = {};
  if (stat(kEngineLockFolder, &st) == 0 && S_ISDIR(st.st_mode) && st.st_gid != 0)
    if (const group *g = getgrgid(st.st_gid))
      return std::string("users who share it must be in group ") + g->gr_name + ", to share " + kEngineLockFolder +
             ", or reach it through a Firebird server";
  return "runs that share it must use one lock folder (FIREBIRD_LOCK), or reach it through a Firebird server";
}

} // namespace

std::string EngineLockFolder() {
  PrepareEmbeddedEngine();
  const char *lock = std::getenv("FIREBIRD_LOCK");
  return lock && *lock ? lock : kEngineLockFolder;
}

bool FolderTakesFiles(const std::string &folder) {
  std::error_code ec;
  fs::path at = fs::absolute(folder, ec);
  if (ec)
    return false;
  // The nearest folder that exists is where the engine makes its entry.
  for (;;) {
    const fs::file_type type = fs::status(at, ec).type();
    if (type == fs::file_type::directory)
      break;
    if (type != fs::file_type::not_found || at == at.root_path())
      return false;
    at = at.parent_path();
  }
  std::string probe = (at / ".nrw-probe-XXXXXX").string();
  if (!mkdtemp(probe.data()))
    return false;
  rmdir(probe.c_str());
  return true;
}

std::string DatabaseFileClaim::Take(const std::string &path) {
  Release();
  const std::string folder = EngineLockFolder();
  struct stat identity = {};
  if (!LockFolderIdentity(folder, identity))
    return "";
  // Only a process that may write the file claims it; the engine refuses the
  // others, which open nothing.
  const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return "";
  const off_t region = ClaimRegion(identity);
  for (int attempt = 1;; ++attempt) {
    const off_t mine = TakeClaimByte(fd, region);
    if (mine == kNoLocks) {
      close(fd);
      return "";
    }
    if (mine == kHeld && attempt == 3) {
      close(fd);
      return path + " cannot be claimed for this run's lock folder (" + folder +
             "): a process holds a read lock on the bytes where runs claim it, which no run takes; until it "
             "ends, reach the file through a Firebird server";
    }
    if (mine != kHeld && !ClaimedByAnother(fd, kClaims, region - kClaims) &&
        !ClaimedByAnother(fd, region + kRegion, kClaimsEnd - region - kRegion)) {
      fd_ = fd;
      return "";
    }
    // Another folder's claim, perhaps one only being tried, as this one is,
    // by a run that then gives up: looked at again a moment later.
    if (mine >= 0)
      SetLock(fd, F_UNLCK, mine, 1);
    if (attempt == 3) {
      close(fd);
      return path + " is open in a process whose database engine keeps its locks in another folder than this one's (" +
             folder + "), and two lock tables would corrupt the file: " + SharingAdvice();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + (getpid() * 37 + attempt * 53) % 80));
  }
}

void DatabaseFileClaim::Release() noexcept {
  if (fd_ < 0)
    return;
  close(fd_); // and its claim with it
  fd_ = -1;
}

std::string InstalledEngineRoot() {
  for (const char *candidate : {NRW_FIREBIRD_ROOT, "/usr/lib/x86_64-linux-gnu/firebird/3.0",
                                "/usr/lib/aarch64-linux-gnu/firebird/3.0", "/usr/lib/firebird/3.0", "/opt/firebird"}) {
    std::error_code ec;
    if (*candidate && fs::exists(fs::path(candidate) / "plugins" / "libEngine12.so", ec))
      return candidate;
  }
  return "";
}

namespace {

// Classic mode shrinks the page cache and the sort memory of each process to
// a fraction of what one process had before. The sort memory holds a large
// office's sorts (a year's statement of 3,600 clients groups rows of about
// 4 KB each: some 500 MB), which would otherwise go through files on disk;
// a process takes it only while it sorts that much.
const char *const kOwnSettings = "ServerMode = Classic\nDefaultDbCachePages = 2048\nTempCacheLimit = 1G\n";

// The settings' own tag in the root's name, so that processes built with
// other settings keep roots of their own instead of replacing one another's.
std::string SettingsTag() {
  uint32_t h = 2166136261u; // FNV-1a
  for (const char *p = kOwnSettings; *p; ++p)
    h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08x", h);
  return buf;
}

// Makes the shared root in a private folder of its own and renames it into
// place, so that processes starting together never see half a folder. True
// when `own` is ready afterwards (made here or by another process meanwhile).
bool MakeSharedRoot(const std::string &installed, const fs::path &own, const std::string &marker,
                    const std::function<bool()> &ready) {
  std::string tmp = own.string() + ".XXXXXX";
  if (!mkdtemp(tmp.data()))
    return false;
  std::error_code ec;
  for (const auto &entry : fs::directory_iterator(installed, ec)) {
    const std::string name = entry.path().filename().string();
    if (name != "firebird.conf")
      fs::create_symlink(entry.path(), fs::path(tmp) / name, ec);
  }
  {
    std::ifstream in(fs::path(installed) / "firebird.conf");
    std::ofstream out(fs::path(tmp) / "firebird.conf");
    out << marker << "\n";
    // Classic mode shrinks the page cache and the sort memory of each
    // process to a fraction of what one process had before; keep those.
    static const char *const kOwn[] = {"ServerMode", "DefaultDbCachePages", "TempCacheLimit"};
    for (std::string line; std::getline(in, line);) {
      const std::string t = Trimmed(line);
      if (std::none_of(std::begin(kOwn), std::end(kOwn), [&](const char *k) { return t.rfind(k, 0) == 0; }))
        out << line << "\n";
    }
    out << kOwnSettings;
  }
  fs::rename(tmp, own, ec);
  std::error_code ignored;
  fs::remove_all(tmp, ignored);
  return ready();
}

} // namespace

std::string SharedEngineRoot(std::string *fault) {
  const std::string installed = InstalledEngineRoot();
  if (installed.empty())
    return "";
  const fs::path own = fs::path("/tmp") / ("nrw-firebird-" + std::to_string(getuid()) + "-" + SettingsTag());
  // The engine loads its plugins from the root: one another user made first
  // would run their code in this user's processes.
  const auto foreign = [&] {
    std::string why = ForeignFolder(own, "the database engine's settings folder");
    if (fault)
      *fault = why;
    return !why.empty();
  };
  const std::string marker = "# nrw: embedded engine in Classic mode (2048 pages, 1G sort) over " + installed;
  const std::function<bool()> ready = [&] {
    std::ifstream conf(own / "firebird.conf");
    std::string first;
    return std::getline(conf, first) && first == marker;
  };
  if (foreign())
    return "";
  if (ready() || MakeSharedRoot(installed, own, marker, ready))
    return foreign() ? "" : own.string();
  // A stale folder of ours (another installed root) is in the way: replace it once.
  std::error_code ec;
  fs::remove_all(own, ec);
  return MakeSharedRoot(installed, own, marker, ready) && !foreign() ? own.string() : "";
}

bool IsServerConnection(const std::string &connection) {
  // host[/port] before the first colon; "C:..." is a drive letter, no server.
  const size_t colon = connection.find(':');
  if (colon == std::string::npos || colon < 2)
    return false;
  const std::string server = connection.substr(0, colon);
  const size_t slash = server.find('/');
  const std::string host = server.substr(0, slash);
  auto hostChar = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
  };
  if (host.empty() || !std::all_of(host.begin(), host.end(), hostChar))
    return false;
  if (slash == std::string::npos)
    return true;
  const std::string port = server.substr(slash + 1);
  return !port.empty() &&
         std::all_of(port.begin(), port.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

namespace {

// Whether `host` names this machine: a loopback address, or an address one
// of its interfaces has.
bool ThisMachine(const std::string &host) {
  addrinfo hints = {};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo *found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0)
    return false;
  ifaddrs *interfaces = nullptr;
  getifaddrs(&interfaces);
  bool local = false;
  for (const addrinfo *a = found; a && !local; a = a->ai_next) {
    if (a->ai_family == AF_INET) {
      const in_addr address = reinterpret_cast<const sockaddr_in *>(a->ai_addr)->sin_addr;
      local = (ntohl(address.s_addr) >> 24) == 127;
      for (const ifaddrs *i = interfaces; i && !local; i = i->ifa_next)
        local = i->ifa_addr && i->ifa_addr->sa_family == AF_INET &&
                reinterpret_cast<const sockaddr_in *>(i->ifa_addr)->sin_addr.s_addr == address.s_addr;
    } else if (a->ai_family == AF_INET6) {
      const in6_addr &address = reinterpret_cast<const sockaddr_in6 *>(a->ai_addr)->sin6_addr;
      local = IN6_IS_ADDR_LOOPBACK(&address);
      for (const ifaddrs *i = interfaces; i && !local; i = i->ifa_next)
        local = i->ifa_addr && i->ifa_addr->sa_family == AF_INET6 &&
                IN6_ARE_ADDR_EQUAL(&reinterpret_cast<const sockaddr_in6 *>(i->ifa_addr)->sin6_addr, &address);
    }
  }
  if (interfaces)
    freeifaddrs(interfaces);
  freeaddrinfo(found);
  return local;
}

} // namespace

std::string DatabaseFileOnThisMachine(const std::string &connection) {
  if (!IsServerConnection(connection))
    return connection;
  const size_t colon = connection.find(':');
  const std::string server = connection.substr(0, colon), path = connection.substr(colon + 1);
  if (path.empty() || path[0] != '/')
    return "";
  return ThisMachine(server.substr(0, server.find('/'))) ? path : "";
}

std::string FirebirdConnectString(const std::string &path) {
  CheckEmbeddedEngine(path);
  // SOCI splits the text at blanks; a value in double quotes keeps them.
  const bool quote = path.find_first_of(kBlanks) != std::string::npos || (!path.empty() && path[0] == '"');
  const std::string service = "service=" + (quote ? "\"" + path + "\"" : path);
  // A server takes the user and password from ISC_USER and ISC_PASSWORD,
  // which the client library reads itself when the text names no user.
  if (IsServerConnection(path))
    return service + " charset=UTF8";
  return service + " user=SYSDBA charset=UTF8";
}

std::string FirebirdAttachParameters(const std::string &connection) {
  CheckEmbeddedEngine(connection);
  std::string dpb(1, static_cast<char>(isc_dpb_version1));
  // A server takes the user and password from ISC_USER and ISC_PASSWORD,
  // which the client library reads itself when none is given.
  if (!IsServerConnection(connection))
    AddDpbText(dpb, isc_dpb_user_name, "SYSDBA");
  AddDpbText(dpb, isc_dpb_lc_ctype, "UTF8");
  return dpb;
}

void CreateDatabaseFile(const std::string &path) {
  CheckEmbeddedEngine(path);
  std::error_code ec;
  if (!IsServerConnection(path) && fs::exists(path, ec))
    throw EDatabaseError("Database file already exists: " + path);

  std::string dpb(1, static_cast<char>(isc_dpb_version1));
  if (!IsServerConnection(path))
    AddDpbText(dpb, isc_dpb_user_name, "SYSDBA");
  AddDpbInt(dpb, isc_dpb_sql_dialect, 3);
  AddDpbText(dpb, isc_dpb_set_db_charset, "UTF8");
  AddDpbInt(dpb, isc_dpb_page_size, 8192);
  // Test and demo files: no synchronous write per commit.
  AddDpbInt(dpb, isc_dpb_force_write, 0);

  ISC_STATUS_ARRAY status{};
  isc_db_handle db = 0;
  if (isc_create_database(status, 0, path.c_str(), &db, static_cast<short>(dpb.size()), dpb.data(), 0)) {
    throw EDatabaseError("Cannot create database " + path + ": " + StatusText(status));
  }
  if (isc_detach_database(status, &db))
    throw EDatabaseError("Cannot close new database " + path + ": " + StatusText(status));
}

std::vector<std::string> SplitSqlScript(const std::string &script) {
  std::vector<std::string> statements;
  std::string terminator = ";";
  std::string current;
  const size_t n = script.size();
  size_t i = 0;

  auto finish = [&] {
    std::string statement = Trimmed(current);
    current.clear();
    if (statement.empty())
      return;
    std::string newTerm = SetTermArgument(statement);
    if (!newTerm.empty()) {
      terminator = newTerm;
      return;
    }
    statements.push_back(statement);
  };

  while (i < n) {
    const char c = script[i];
    if (const size_t length = SqlQuotedLength(script, i)) {
      // A text keeps its characters; a comment ends where the engine ends it.
      if (c == '-')
        current += '\n';
      else if (c == '/')
        current += ' ';
      else
        current.append(script, i, length);
      i += length;
    } else if (script.compare(i, terminator.size(), terminator) == 0) {
      i += terminator.size();
      finish();
    } else {
      current += c;
      ++i;
    }
  }
  finish();
  return statements;
}

void ApplySchema(soci::session &session, const std::string &schemaSqlText) {
  for (const std::string &statement : SplitSqlScript(schemaSqlText)) {
    try {
      session << statement;
      session.commit();
    } catch (const std::exception &e) {
      try {
        session.rollback();
      } catch (...) {
      }
      throw EDatabaseError(std::string(e.what()) + "\nin schema statement:\n" + statement.substr(0, 300));
    }
  }
}

void CreateDatabaseFromSchema(const std::string &path, const std::string &schemaFile) {
  std::ifstream in(schemaFile, std::ios::binary);
  if (!in)
    throw EDatabaseError("Cannot read schema file " + schemaFile);
  std::ostringstream text;
  text << in.rdbuf();
  CreateDatabaseFile(path);
  soci::session session("firebird", FirebirdConnectString(path));
  ApplySchema(session, text.str());
}

std::string DefaultSchemaFile() { return NRW_SCHEMA_FILE; }

} // namespace nrw
