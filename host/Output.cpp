#include "Output.h"

#include "app/DatabaseFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace nrw::host {
namespace {


std::string Why(const std::string &what) { return what + ": " + std::strerror(errno); }

} // namespace

std::string CheckOutputTarget(const std::string &out, const std::string &db) {
  if (out.empty())
    return "";
  std::error_code ec;
  const fs::path target(out);
  if (fs::is_directory(target, ec))
    return "--out " + out + " is a folder";
  if (!db.empty() && !IsServerConnection(db) && fs::exists(target, ec) && fs::equivalent(target, fs::path(db), ec))
    return "--out " + out + " is the database file itself: the report would replace it";
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, ec))
    return "--out " + out + ": folder " + folder.string() + " does not exist";
  if (access(folder.c_str(), W_OK | X_OK) != 0)
    return "--out " + out + ": folder " + folder.string() + " is not writable";
  if (fs::exists(target, ec) && access(target.c_str(), W_OK) != 0)
    return "--out " + out + " is not writable";
  return "";
}

std::string WriteFileAtomically(const std::string &path, const std::string &text) {
  const fs::path target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string tmp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(tmp.data());
  if (fd < 0)
    return Why("cannot create a temporary file in " + folder.string());
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      const std::string why = Why("cannot write " + path);
      close(fd);
      unlink(tmp.c_str());
      return why;
    }
    done += static_cast<size_t>(n);
  }
  // An older file keeps its permissions; a new one gets those a plain
  // creation would give it.
  struct stat old = {};
  if (stat(path.c_str(), &old) == 0) {
    fchmod(fd, old.st_mode & 07777);
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
  }
  if (fsync(fd) != 0 || close(fd) != 0) {
    const std::string why = Why("cannot write " + path);
    unlink(tmp.c_str());
    return why;
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    const std::string why = Why("cannot replace " + path);
    unlink(tmp.c_str());
    return why;
  }
  return "";
}

std::string WriteStdout(const std::string &text) {
  if (text.empty())
    return "";
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
    return Why("cannot write the output");
  return "";
}

} // namespace nrw::host
