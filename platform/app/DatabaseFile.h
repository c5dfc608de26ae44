#pragma once
// Creating Firebird database files for the embedded engine (a file, no
// server) and loading a schema script into them.
#include <string>
#include <vector>

namespace soci {
class session;
}

namespace nrw {

// Makes the embedded engine usable by this process: when FIREBIRD_LOCK is not
// set and the engine's default lock folder (/tmp/firebird) cannot be used by
// this user, points it at a folder of its own, /tmp/firebird-<uid> (made
// mode 0700). Unless FIREBIRD names a root already, points FIREBIRD at
// SharedEngineRoot(), so that every process of ours runs the engine in its
// Classic mode and several of them (and any other tool started the same
// way) open one database file at once. A folder of either that exists and is
// not this user's own (a link, another user's, one others may write) is not
// used: EmbeddedEngineFault says why. Must run before the client library
// starts; every function here calls it. Idempotent.
void PrepareEmbeddedEngine();

// "" when the embedded engine may be used; else one line naming the folder
// it would have trusted, why it does not, and what to do. The functions that
// open or make a database file (not a server's) throw EEngineFolder with it.
std::string EmbeddedEngineFault();

// The folder where this process's embedded engine keeps its lock files,
// each database file's lock table among them: FIREBIRD_LOCK, else the
// engine's own /tmp/firebird. Calls PrepareEmbeddedEngine.
std::string EngineLockFolder();

// Whether this process can make an entry in `folder`, or make the folder
// where it is missing, as the engine does: tried, not read from modes.
bool FolderTakesFiles(const std::string &folder);

// Engines that keep their locks in different folders do not see each
// other's locks on a database file they both open, and corrupt it (two
// users who each have a lock folder of their own, two FIREBIRD_LOCK
// values, one /tmp/firebird path in two private /tmp). A process opening a
// file through the embedded engine claims it for its lock folder first,
// known by its device and inode: a write lock on a byte of that folder's
// region, far beyond any file's end, held while the file is open. A claim
// for another folder refuses it; a reader's lock in the claims' bytes is no
// claim.
class DatabaseFileClaim {
public:
  DatabaseFileClaim() = default;
  ~DatabaseFileClaim() { Release(); }
  DatabaseFileClaim(const DatabaseFileClaim &) = delete;
  DatabaseFileClaim &operator=(const DatabaseFileClaim &) = delete;

  // Claims the file `path` names for EngineLockFolder() (made when missing):
  // "" when claimed (or when the file cannot be written, or the folder made,
  // which the engine then tells), else why not, beginning with `path` and
  // naming what to do.
  std::string Take(const std::string &path);
  void Release() noexcept;

private:
  int fd_ = -1;
};

// The installed engine's root folder (plugins, messages, firebird.conf), ""
// when none is found.
std::string InstalledEngineRoot();

// /tmp/nrw-firebird-<uid>-<tag of the settings>: links to the installed
// root's files, and its firebird.conf with "ServerMode = Classic", a page
// cache of 2048 pages and 1 GB of sort memory a process (made once,
// atomically, mode 0700). "" when it cannot be made; the engine then runs
// as installed (one process per file). "" too when that path is not this
// user's own folder, and then `fault` (when given) says why.
std::string SharedEngineRoot(std::string *fault = nullptr);

// True for a server's connection text: "host:/path/file.fdb" or
// "host/port:/path/file.fdb" (a colon after a first part without "/").
bool IsServerConnection(const std::string &connection);

// The file on this machine a connection text opens: the text itself for a
// file; for a server's text, its path when the server is this machine (its
// host a loopback address, or one of this machine's addresses; the name
// looked up) and the path is absolute; else "" (another machine, an alias).
std::string DatabaseFileOnThisMachine(const std::string &connection);

// The blanks that end a word of a connection text.
inline constexpr const char *kBlanks = " \t\n\v\f\r";

// The SOCI connection text for a database file: "service=<path> user=SYSDBA
// charset=UTF8", the path in double quotes when it holds a blank (such a
// path cannot hold a double quote); for a server no user: the client library
// takes ISC_USER and ISC_PASSWORD from the environment. Calls
// PrepareEmbeddedEngine, so a session opened with this text finds a usable
// lock folder. The embedded engine opens a file in one
// process at a time: close every session before another process opens it.
std::string FirebirdConnectString(const std::string &path);

// The parameters that attach the client library to `connection` (a file or
// a server's text, as for FirebirdConnectString): for a file the user
// SYSDBA, and the UTF8 character set. Calls PrepareEmbeddedEngine.
std::string FirebirdAttachParameters(const std::string &connection);

// Creates an empty database file (dialect 3, UTF8, asynchronous writes).
// Fails with EDatabaseError when the file exists or cannot be created.
void CreateDatabaseFile(const std::string &path);

// Splits a script the way isql does: statements end with the current
// terminator (";" at first), "SET TERM x ;" changes it, text in quotes and
// comments never ends a statement. Statements come back trimmed, without their
// terminator; SET TERM lines and empty statements are dropped.
std::vector<std::string> SplitSqlScript(const std::string &script);

// Runs every statement of the script, committing after each so that later
// statements see the objects of earlier ones. A failing statement ends it with
// EDatabaseError naming the statement.
void ApplySchema(soci::session &session, const std::string &schemaSqlText);

// CreateDatabaseFile, then ApplySchema with the file's text.
void CreateDatabaseFromSchema(const std::string &path, const std::string &schemaFile);

// The schema script of this source tree (db/schema.sql).
std::string DefaultSchemaFile();

} // namespace nrw
