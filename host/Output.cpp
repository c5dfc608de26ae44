#include "Output.h"

#include "rtl/Stop.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace nrw::host {
namespace {

constexpr size_t kBuffer = size_t{1} << 16;

std::string Why(const std::string &what, int err = errno) { return what + ": " + std::strerror(err); }

// Writes all of it; a descriptor that would block is waited for, the stop
// checked meanwhile, or (patience >= 0) that many milliseconds at most. The
// errno of a failure, 0 when all went; `done` counts the bytes written.
int WriteAll(int fd, const char *data, size_t size, size_t *done = nullptr, int patience = -1) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<size_t>(n);
      if (done)
        *done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      if (patience == 0)
        return EAGAIN;
      pollfd p{fd, POLLOUT, 0};
      poll(&p, 1, patience < 0 ? 200 : std::min(patience, 200));
      if (patience < 0)
        CheckStop();
      else
        patience = std::max(0, patience - 200);
    } else if (n == 0 || errno != EINTR) {
      return n == 0 ? EIO : errno;
    }
  }
  return 0;
}

// The start of the hidden temporary files beside `path` (".name."), the
// name cut where the target's leaves no room for what follows it: the
// writing process's number (7 digits at most) and mkstemp's ".XXXXXX".
std::string TemporaryPrefix(const std::string &path) {
  constexpr size_t kAdded = 16;
  const std::string folder = FolderOf(path);
  const long nameMax = pathconf(folder.c_str(), _PC_NAME_MAX);
  const size_t longest = std::min<size_t>(nameMax > 0 ? static_cast<size_t>(nameMax) : 255,
                                          PATH_MAX - 2 - std::min<size_t>(folder.size(), PATH_MAX - 2));
  std::string name = fs::path(path).filename().string();
  if (name.size() + kAdded > longest) {
    size_t keep = longest > kAdded ? longest - kAdded : 0;
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
      --keep; // not inside a character
    name.resize(keep);
  }
  return (fs::path(folder) / ("." + name + ".")).string();
}

// The process whose temporary file `name` is, when it is one of those
// starting with `start` ("PID.XXXXXX" follows); 0 otherwise.
pid_t TemporaryOwner(const std::string &name, const std::string &start) {
  if (name.size() <= start.size() + 7 || name.compare(0, start.size(), start) != 0)
    return 0;
  const std::string_view rest = std::string_view(name).substr(start.size());
  const size_t dot = rest.size() - 7;
  if (dot == 0 || dot > 7 || rest[dot] != '.')
    return 0;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const auto letter = [&](char c) { return digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!std::all_of(rest.begin(), rest.begin() + static_cast<long>(dot), digit) ||
      !std::all_of(rest.begin() + static_cast<long>(dot) + 1, rest.end(), letter))
    return 0;
  return static_cast<pid_t>(std::stol(std::string(rest.substr(0, dot))));
}

// Removes the temporary files of `path` that a process left when it ended
// without its handlers (SIGKILL, a crash): its number names no process, and
// nothing holds the lock its writer keeps on it.
void RemoveLeftovers(const std::string &path) {
  const fs::path prefix(TemporaryPrefix(path));
  const std::string start = prefix.filename().string();
  std::error_code ec;
  for (fs::directory_iterator it(prefix.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().string();
    const pid_t owner = TemporaryOwner(it->path().filename().string(), start);
    if (owner <= 0 || owner == getpid() || kill(owner, 0) == 0 || errno != ESRCH)
      continue;
    const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
      continue;
    struct stat st = {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
      unlink(file.c_str());
    close(fd);
  }
}

} // namespace

Delivery::Delivery(const OutputTarget &target) : target_(target) {
  switch (target_.kind) {
  case OutputTarget::Kind::Stream: {
    fd_ = target_.fd;
    // A pipe or a terminal is written through an opening of its own that
    // does not block, so that a stop is seen while its reader takes nothing;
    // the stream's own opening may be shared, and its flags are left alone.
    struct stat st = {};
    if (fstat(fd_, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) {
      const std::string entry = "/proc/self/fd/" + std::to_string(fd_);
      const int own = open(entry.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
      if (own >= 0)
        fd_ = own;
    }
    break;
  }
  case OutputTarget::Kind::Replace: {
    RemoveLeftovers(target_.path);
    tmp_ = TemporaryPrefix(target_.path) + std::to_string(getpid()) + ".XXXXXX";
    fd_ = mkstemp(tmp_.data());
    if (fd_ < 0) {
      tmp_.clear();
      throw OutputError(Why("cannot create a temporary file in " + FolderOf(target_.path)));
    }
    // Held while it lives: another run does not take it for a leftover.
    flock(fd_, LOCK_EX | LOCK_NB);
    break;
  }
  case OutputTarget::Kind::InPlace:
    // Not blocking: a FIFO nobody reads yet is waited for, and so is a full
    // one, with the stop checked.
    // A device that cannot be opened at once (/dev/tty without a terminal)
    // is refused: it would wait for nothing.
    while ((fd_ = open(target_.path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) < 0) {
      struct stat st = {};
      const int err = errno;
      if (err != EINTR && !(err == ENXIO && stat(target_.path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)))
        throw OutputRefused(Why("--out " + target_.path + " cannot be opened", err));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      CheckStop();
    }
    struct stat st = {};
    if (fstat(fd_, &st) != 0 || !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
      close(fd_);
      fd_ = -1;
      throw OutputError(target_.path + " is no longer a device or a FIFO");
    }
    break;
  }
}

Delivery::~Delivery() {
  if (fd_ >= 0 && (target_.kind != OutputTarget::Kind::Stream || fd_ != target_.fd))
    close(fd_);
  if (!tmp_.empty())
    unlink(tmp_.c_str());
}

void Delivery::fail(const std::string &why) {
  error_ = why;
  buf_.clear();
  throw OutputError(why);
}

void Delivery::put(const char *data, size_t size) {
  size_t done = 0;
  // Bytes that reached a stream count, however the write ends (a stop).
  struct Reached {
    Delivery &d;
    const size_t &done;
    ~Reached() { d.started_ = d.started_ || (done > 0 && d.target_.kind != OutputTarget::Kind::Replace); }
  } reached{*this, done};
  int err = 0;
  try {
    err = WriteAll(fd_, data, size, &done);
  } catch (...) {
    // A stop broke the piece off: its rest may still go before the last words.
    if (target_.kind != OutputTarget::Kind::Replace)
      broken_.assign(data + done, size - done);
    throw;
  }
  if (err != 0)
    fail(Why(target_.kind == OutputTarget::Kind::Stream ? "cannot write the output" : "cannot write " + target_.path,
             err));
}

void Delivery::flush() {
  if (!error_.empty() || buf_.empty())
    return;
  put(buf_.data(), buf_.size());
  buf_.clear();
}

void Delivery::Write(std::string_view text) {
  if (!error_.empty())
    return;
  buf_ += text;
  if (buf_.size() >= kBuffer)
    flush();
}

// A pipe tells how many bytes its reader has not taken yet, and whether it
// still has a reader at all.
void Delivery::awaitReader() {
  struct stat st = {};
  if (fstat(fd_, &st) != 0 || !S_ISFIFO(st.st_mode))
    return;
  const auto patience = std::chrono::seconds(kReaderPatience);
  auto giveUp = std::chrono::steady_clock::now() + patience;
  int before = -1;
  for (;;) {
    int unread = 0;
    if (ioctl(fd_, FIONREAD, &unread) != 0 || unread == 0)
      return;
    pollfd p{fd_, 0, 0};
    if (poll(&p, 1, 100) > 0 && (p.revents & POLLERR))
      fail("the output's reader went away without taking the last " + std::to_string(unread) +
           " bytes of it: nothing was committed");
    CheckStop();
    const auto now = std::chrono::steady_clock::now();
    if (unread != before) {
      before = unread;
      giveUp = now + patience;
    } else if (now > giveUp) {
      fail("the output's reader took nothing for " + std::to_string(kReaderPatience) + " s with " +
           std::to_string(unread) + " bytes of it still to take: nothing was committed");
    }
  }
}

void Delivery::Deliver(bool readerTakesAll) {
  flush();
  if (!error_.empty())
    throw OutputError(error_);
  whole_ = target_.kind != OutputTarget::Kind::Replace;
  if (readerTakesAll && whole_)
    awaitReader();
  if (target_.kind == OutputTarget::Kind::InPlace) {
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0)
      fail(Why("cannot write " + target_.path));
  }
  if (target_.kind != OutputTarget::Kind::Replace)
    return;
  // An older file keeps its permissions; a new one gets those a plain
  // creation would give it.
  struct stat old = {};
  if (stat(target_.path.c_str(), &old) == 0) {
    fchmod(fd_, old.st_mode & 07777);
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd_, 0666 & ~mask);
  }
  const int fd = fd_;
  fd_ = -1;
  if (fsync(fd) != 0 || close(fd) != 0)
    fail(Why("cannot write " + target_.path));
  if (std::rename(tmp_.c_str(), target_.path.c_str()) != 0)
    fail(Why("cannot replace " + target_.path));
  tmp_.clear();
}

void Delivery::Abandon(std::string_view lastWords) {
  if (target_.kind == OutputTarget::Kind::Replace) {
    if (fd_ >= 0)
      close(fd_);
    fd_ = -1;
    if (!tmp_.empty())
      unlink(tmp_.c_str());
    tmp_.clear();
    return;
  }
  buf_.clear();
  // A reader that does not take them within a second does not get them.
  if (started_ && !whole_ && error_.empty() && fd_ >= 0) {
    const std::string rest = broken_ + std::string(lastWords);
    WriteAll(fd_, rest.data(), rest.size(), nullptr, 1000);
  }
}

} // namespace nrw::host
