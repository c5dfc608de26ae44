#include "OfficeDatabase.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "app/Conexao.h"
#include "app/DatabaseFile.h"
#include "data/ClientDataSet.h"
#include "rtl/Exceptions.h"

namespace fs = std::filesystem;

namespace nrw::host {

namespace {

// Tables every subsystem reads, in the order a missing one is named.
const char *const kOfficeTables[] = {"CLIENTE", "ESCRITORIO", "PESSOAFINANCEIRO", "CONTARECEBER", "SERVICONOTA"};

// The engine's message on one line.
std::string OneLine(std::string text) {
  for (char &c : text)
    if (c == '\n' || c == '\r')
      c = ' ';
  return text;
}

bool Contains(const std::string &text, const char *part) { return text.find(part) != std::string::npos; }

// The first folder on the way to `path` this user may not enter.
std::string UnenterableFolder(const std::string &path) {
  std::error_code ec;
  fs::path at;
  for (const fs::path &part : fs::absolute(path, ec).parent_path()) {
    at /= part;
    if (access(at.c_str(), X_OK) != 0)
      return at.string();
  }
  return fs::path(path).parent_path().string();
}

// Why a local file cannot be opened, before the engine tries: "" when it may.
std::string FileFault(const std::string &db) {
  std::error_code ec;
  const fs::file_status st = fs::status(db, ec);
  if (ec == std::errc::permission_denied)
    return "--db " + db + ": folder " + UnenterableFolder(db) + " cannot be entered by this user";
  if (!fs::exists(st))
    return "--db " + db + ": no such file";
  if (fs::is_directory(st))
    return "--db " + db + " is a folder, not a database file";
  // The engine would try to read it as one (/dev/zero, /dev/null, a pipe).
  if (!fs::is_regular_file(st))
    return "--db " + db +
           (fs::is_character_file(st) || fs::is_block_file(st) ? " is a device"
            : fs::is_fifo(st)                                  ? " is a FIFO"
            : fs::is_socket(st)                                ? " is a socket"
                                                               : " is no regular file") +
           ", not a database file";
  return "";
}

// Why the engine could not use its lock folder, when that is what failed;
// "" otherwise. The engine's own words name the folder, or a file in it,
// but not as its lock folder, and the user would mend the database's.
std::string LockFault(const std::string &db, const std::string &text) {
  std::string folder = EngineLockFolder();
  if (!FolderTakesFiles(folder))
    return "--db " + db + ": the database engine cannot write to its lock folder " + folder +
           ": give this user write access to it, or set FIREBIRD_LOCK to a folder it may write";
  // A lock file another user's engine made there, for its own group only.
  while (folder.size() > 1 && folder.back() == '/')
    folder.pop_back();
  for (size_t at = text.find(folder + "/"); at != std::string::npos; at = text.find(folder + "/", at + 1)) {
    const size_t end = text.find_first_of("\"' \t\r\n", at);
    const std::string file = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    struct stat st = {};
    std::error_code ec;
    if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || fs::equivalent(file, db, ec) ||
        access(file.c_str(), R_OK | W_OK) == 0)
      continue;
    const passwd *user = getpwuid(st.st_uid);
    const group *team = getgrgid(st.st_gid);
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return "--db " + db + ": the database engine cannot open its lock file " + file + " (user " +
           (user ? user->pw_name : std::to_string(st.st_uid)) + ", group " +
           (team ? team->gr_name : std::to_string(st.st_gid)) + ", mode " + mode +
           "): the users who share the lock folder " + folder +
           " must all be in its files' group, or reach the database through a Firebird server";
  }
  return "";
}

std::string MissingTable() {
  std::string list;
  for (const char *t : kOfficeTables)
    list += std::string(list.empty() ? "'" : ", '") + t + "'";
  auto found = nDMConexao()->ExecuteQuery(
      "select trim(RDB$RELATION_NAME) from RDB$RELATIONS where RDB$RELATION_NAME in (" + list + ")");
  std::set<std::string> present;
  for (found->First(); !found->Eof(); found->Next())
    present.insert(found->Fields(0)->AsString());
  for (const char *t : kOfficeTables)
    if (!present.count(t))
      return t;
  return "";
}

} // namespace

DatabaseFault OpenOfficeDatabase(const std::string &db) {
  const bool local = !IsServerConnection(db);
  if (local)
    if (std::string why = FileFault(db); !why.empty())
      return {why, true};
  try {
    nDMConexao()->Open(db);
  } catch (const EDatabaseNotFound &) {
    return {"--db " + db + ": no such file", true};
  } catch (const EEngineFolder &e) {
    return {"--db " + db + ": " + e.what(), true};
  } catch (const EOtherLockFolder &e) {
    return {"--db " + std::string(e.what()), false}; // until that process closes it
  } catch (const EDatabaseError &e) {
    const std::string text = e.what();
    if (local)
      if (std::string why = LockFault(db, text); !why.empty())
        return {why, true};
    if (Contains(text, "no permission for read-write access") || Contains(text, "Permission denied"))
      return {"--db " + db +
                  ": the database engine needs write access to this file (and to its folder, for its "
                  "lock), even to read it",
              local};
    // A server says of the file what the disk would: the same fault, the same words.
    if (Contains(text, "Is a directory"))
      return {"--db " + db + " is a folder, not a database file", true};
    if (Contains(text, "is not a valid database") || Contains(text, "File size is less than expected") ||
        Contains(text, "wrong page type") || Contains(text, "unsupported on-disk structure"))
      return {"--db " + db + ": not a database file of this engine", true};
    // A server (or a tool running the engine in its default mode) has the
    // file to itself.
    if (Contains(text, "Database already opened with engine instance"))
      return {"--db " + db +
                  " is open in a Firebird server, or a tool whose engine keeps the file to itself: run the report "
                  "through that server (--db localhost:" +
                  fs::absolute(db).string() + "), or when it has closed the file",
              false};
    return {OneLine(text), false};
  }
  try {
    if (const std::string table = MissingTable(); !table.empty()) {
      nDMConexao()->Close();
      return {"--db " + db + ": not an office database: table " + table + " is missing", true};
    }
  } catch (const EDatabaseError &e) {
    nDMConexao()->Close();
    return {OneLine(e.what()), false};
  }
  return {};
}

} // namespace nrw::host
