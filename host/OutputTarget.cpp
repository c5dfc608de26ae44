#include "OutputTarget.h"

#include "StandardStreams.h"
#include "app/DatabaseFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

namespace nrw::host {

std::string FolderOf(const std::string &path) {
  const fs::path p(path);
  return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

namespace {

// The process and descriptor whose entry `path` is (/proc/PID/fd/N, or a
// thread's /proc/PID/task/TID/fd/N, however reached: /dev/fd/1,
// /proc/self/fd/1); {0, -1} for any other path.
std::pair<pid_t, int> DescriptorEntry(const std::string &path) {
  const std::string name = fs::path(path).filename().string();
  if (name.empty() || name.size() > 9 ||
      !std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
    return {0, -1};
  char real[PATH_MAX];
  if (!realpath(FolderOf(path).c_str(), real))
    return {0, -1};
  unsigned long pid = 0, tid = 0;
  int used = 0;
  if (!((std::sscanf(real, "/proc/%lu/fd%n", &pid, &used) == 1 && real[used] == '\0') ||
        (std::sscanf(real, "/proc/%lu/task/%lu/fd%n", &pid, &tid, &used) == 2 && real[used] == '\0')))
    return {0, -1};
  return {static_cast<pid_t>(pid), std::stoi(name)};
}

const char *StreamName(int fd) {
  return fd == STDIN_FILENO ? "standard input" : fd == STDOUT_FILENO ? "standard output" : "standard error";
}

// The host's own standard output or error as the target; `named`: how
// --out named it ("" for no --out).
OutputTarget Stream(int fd, const std::string &named, const std::string &db) {
  OutputTarget t;
  t.fd = fd;
  const std::string what = named.empty() ? StreamName(fd) : named + " is " + StreamName(fd) + ", which";
  if (StandardStreamWasClosed(fd))
    t.refused =
        what + " is closed: the output would go nowhere" + (named.empty() ? " (--out FILE writes it to a file)" : "");
  else if (IsDatabaseFile(fd, db))
    t.refused = what + " is the database file itself: the report would overwrite it";
  return t;
}

} // namespace

OutputTarget CheckOutputTarget(const std::string &out, const std::string &db) {
  OutputTarget t;
  if (out.empty() || out == "-")
    return Stream(STDOUT_FILENO, "", db);
  std::string path = out;
  struct stat st = {};
  bool exists = true;
  for (int links = 0;; ++links) {
    if (lstat(path.c_str(), &st) != 0) {
      if (errno != ENOENT) {
        t.refused = "--out " + out + ": " + std::strerror(errno);
        return t;
      }
      exists = false;
      break;
    }
    if (!S_ISLNK(st.st_mode))
      break;
    struct stat to = {};
    if (links == 40) {
      t.refused = "--out " + out + ": too many symbolic links";
      return t;
    }
    // The host's own standard output or error is written as that stream
    // (appended to where it appends); one it opened on /dev/null in place of
    // a closed one goes nowhere.
    const auto [pid, fd] = DescriptorEntry(path);
    if (pid == getpid() && (fd == STDOUT_FILENO || fd == STDERR_FILENO || StandardStreamWasClosed(fd)))
      return Stream(fd, "--out " + out, db);
    // A descriptor's entry names what it is open on, which may be no file (a
    // pipe): a stream is opened where it leads.
    if (pid != 0 && stat(path.c_str(), &to) == 0 && (S_ISCHR(to.st_mode) || S_ISFIFO(to.st_mode))) {
      t.kind = OutputTarget::Kind::InPlace;
      t.path = path;
      return t;
    }
    std::error_code ec;
    const fs::path next = fs::read_symlink(path, ec);
    if (ec) {
      t.refused = "--out " + out + ": " + ec.message();
      return t;
    }
    path = next.is_absolute() ? next.string() : (fs::path(FolderOf(path)) / next).string();
  }
  const std::string named = "--out " + out + (path == out ? "" : " (a link to " + path + ")");
  t.path = path;
  // A descriptor's entry that is missing names a descriptor that is not
  // open: nothing can be made there.
  if (const auto [pid, fd] = DescriptorEntry(path); !exists && pid != 0) {
    t.refused = named + " names descriptor " + std::to_string(fd) +
                (pid == getpid() ? "" : " of process " + std::to_string(pid)) + ", which is not open";
    return t;
  }
  if (exists && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
    t.kind = OutputTarget::Kind::InPlace;
    return t;
  }
  if (exists && !S_ISREG(st.st_mode)) {
    t.refused = named + (S_ISDIR(st.st_mode)    ? " is a folder"
                         : S_ISSOCK(st.st_mode) ? " is a socket"
                         : S_ISBLK(st.st_mode)  ? " is a block device"
                                                : " is not a file");
    return t;
  }
  if (exists && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH))) {
    t.refused = named + " is an executable file: a report's output does not replace it";
    return t;
  }
  std::error_code ec;
  if (const std::string file = exists && !db.empty() ? DatabaseFileOnThisMachine(db) : "";
      !file.empty() && fs::equivalent(fs::path(path), fs::path(file), ec)) {
    t.refused = named + " is the database file itself: the report would replace it";
    return t;
  }
  const std::string folder = FolderOf(path);
  if (!fs::is_directory(folder, ec))
    t.refused = named + ": folder " + folder + " does not exist";
  else if (access(folder.c_str(), W_OK | X_OK) != 0)
    t.refused = named + ": folder " + folder + " is not writable";
  else if (exists && access(path.c_str(), W_OK) != 0)
    t.refused = named + " is not writable";
  t.kind = OutputTarget::Kind::Replace;
  return t;
}

} // namespace nrw::host
