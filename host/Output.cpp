#include "Output.h"

#include "rtl/Stop.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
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

using Clock = std::chrono::steady_clock;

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
  struct stat st = {};
  if (target_.kind == OutputTarget::Kind::Replace || fstat(fd_, &st) != 0)
    return;
  if (S_ISFIFO(st.st_mode)) {
    reader_ = Reader::Pipe;
  } else if (S_ISSOCK(st.st_mode)) {
    // Written with send(), which need not change the flags of an opening
    // the socket may share with others.
    socket_ = true;
    int domain = 0, type = 0;
    socklen_t size = sizeof domain;
    getsockopt(fd_, SOL_SOCKET, SO_DOMAIN, &domain, &size);
    size = sizeof type;
    getsockopt(fd_, SOL_SOCKET, SO_TYPE, &type, &size);
    reader_ = domain == AF_UNIX && type == SOCK_STREAM ? Reader::Socket : Reader::Opaque;
  } else if (isatty(fd_)) {
    reader_ = Reader::Terminal;
  }
}

Delivery::~Delivery() {
  if (fd_ >= 0 && (target_.kind != OutputTarget::Kind::Stream || fd_ != target_.fd))
    close(fd_);
  if (!tmp_.empty())
    unlink(tmp_.c_str());
}

void Delivery::fail(const std::string &why, bool gone) {
  error_ = why;
  gone_ = gone_ || gone;
  buf_.clear();
  throw OutputError(why);
}

// What the reader has not taken yet: a pipe's bytes, a local socket's
// buffers (bytes and their keeping); -1 when that cannot be known.
long Delivery::unread() const {
  int n = 0;
  if (reader_ == Reader::Pipe && ioctl(fd_, FIONREAD, &n) == 0)
    return n;
  if (reader_ == Reader::Socket && ioctl(fd_, SIOCOUTQ, &n) == 0)
    return n;
  return -1;
}

// Writes all of it, waiting for room: during the run with the stop checked,
// and while holding_ answers true only as long as the reader takes something
// within kReaderPatience seconds (ETIMEDOUT then); or (`until`) up to that
// moment. The errno of a failure, 0 when all went; `done` counts the bytes
// written.
int Delivery::send(const char *data, size_t size, size_t &done, const Clock::time_point *until) {
  const auto patience = std::chrono::seconds(kReaderPatience);
  auto since = Clock::now(); // the reader's last taking
  long before = unread();
  while (size > 0) {
    const ssize_t n = socket_ ? ::send(fd_, data, size, MSG_DONTWAIT | MSG_NOSIGNAL) : write(fd_, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<size_t>(n);
      done += static_cast<size_t>(n);
      since = Clock::now();
      continue;
    }
    if (n < 0 && errno == EINTR)
      continue;
    if (n == 0 || errno != EAGAIN)
      return n == 0 ? EIO : errno;
    int wait = 100;
    if (until)
      wait = static_cast<int>(std::clamp<long long>(
          std::chrono::duration_cast<std::chrono::milliseconds>(*until - Clock::now()).count(), 0, 100));
    pollfd p{fd_, POLLOUT, 0};
    poll(&p, 1, wait);
    const auto now = Clock::now();
    if (until) {
      if (now >= *until)
        return ETIMEDOUT;
      continue;
    }
    CheckStop();
    // A reader that takes a little does not free room for a write, but it
    // is still taking.
    if (const long left = unread(); left != before) {
      before = left;
      since = now;
    } else if (reader_ != Reader::None && holding_ && holding_() && now - since >= patience) {
      return ETIMEDOUT;
    }
  }
  return 0;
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
    err = send(data, size, done, nullptr);
  } catch (...) {
    // A stop broke the piece off: its rest may still go before the last words.
    if (target_.kind != OutputTarget::Kind::Replace)
      broken_.assign(data + done, size - done);
    throw;
  }
  if (err == ETIMEDOUT) {
    // The reader may come back: it then finds the piece's rest and the end.
    if (target_.kind != OutputTarget::Kind::Replace)
      broken_.assign(data + done, size - done);
    fail("the output's reader took nothing for " + std::to_string(kReaderPatience) + " s: nothing was committed",
         false);
  }
  if (err != 0)
    fail(Why(target_.kind == OutputTarget::Kind::Stream ? "cannot write the output" : "cannot write " + target_.path,
             err));
}

void Delivery::flush() {
  if (!error_.empty() || buf_.empty())
    return;
  try {
    put(buf_.data(), buf_.size());
  } catch (...) {
    buf_.clear(); // what a stop broke off is kept apart
    throw;
  }
  buf_.clear();
}

void Delivery::Write(std::string_view text) {
  if (!error_.empty())
    return;
  buf_ += text;
  if (buf_.size() >= kBuffer && !held_)
    flush();
}

// Whether a reader that went away, or seems to have taken everything
// (`unread` 0), left some of the output: a pipe counts what it holds; a
// local socket whose peer closed with bytes unread says so once (ECONNRESET),
// before it drops them.
bool Delivery::leftUnread(long unread) {
  if (reader_ != Reader::Socket)
    return unread != 0;
  int err = 0;
  socklen_t size = sizeof err;
  getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &size);
  return err != 0 || unread != 0;
}

// Waits until the reader has taken the whole output.
void Delivery::awaitReader() {
  if (reader_ == Reader::None || reader_ == Reader::Terminal)
    return;
  if (reader_ == Reader::Opaque)
    fail("the output goes to a socket that cannot tell whether its reader took all of it: nothing was committed "
         "(--out FILE writes it whole first)",
         false);
  const auto patience = std::chrono::seconds(kReaderPatience);
  auto giveUp = Clock::now() + patience;
  long before = -1;
  for (;;) {
    long unread = this->unread();
    if (unread == 0 && !leftUnread(unread))
      return;
    if (unread == 0)
      break;
    pollfd p{fd_, 0, 0};
    if (poll(&p, 1, 100) > 0 && (p.revents & (POLLERR | POLLHUP))) {
      // Gone: taking the last bytes may have been the last thing it did.
      unread = this->unread();
      if (!leftUnread(unread))
        return;
      before = unread;
      break;
    }
    CheckStop();
    const auto now = Clock::now();
    if (unread != before) {
      before = unread;
      giveUp = now + patience;
    } else if (now > giveUp) {
      fail("the output's reader took nothing for " + std::to_string(kReaderPatience) + " s" +
               (reader_ == Reader::Pipe ? " with " + std::to_string(unread) + " bytes of it still to take" : "") +
               ": nothing was committed",
           false);
    }
  }
  fail("the output's reader went away without taking " +
       (reader_ == Reader::Pipe ? "the last " + std::to_string(before) + " bytes of it" : std::string("all of it")) +
       ": nothing was committed");
}

void Delivery::Deliver(bool readerTakesAll, std::string_view ending) {
  const bool endLast = readerTakesAll && target_.kind != OutputTarget::Kind::Replace &&
                       (reader_ == Reader::Pipe || reader_ == Reader::Socket || reader_ == Reader::Opaque);
  if (!endLast)
    buf_ += ending;
  flush();
  if (!error_.empty())
    throw OutputError(error_);
  if (endLast) {
    awaitReader();
    buf_ += ending;
    flush();
  }
  ended_ = !ending.empty();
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

// Room in a pipe for `size` more bytes that its reader does not take now, as
// far as an unprivileged process may grow it (a megabyte); its slots may
// each hold less than a page.
void Delivery::makeRoom(size_t size) {
  if (reader_ != Reader::Pipe)
    return;
  const int capacity = fcntl(fd_, F_GETPIPE_SZ);
  if (capacity > 0)
    fcntl(fd_, F_SETPIPE_SZ, static_cast<int>(std::min<size_t>(INT_MAX, capacity + size + 4096)));
}

void Delivery::Abandon(std::string_view lastWords, bool stopped) {
  if (target_.kind == OutputTarget::Kind::Replace) {
    if (fd_ >= 0)
      close(fd_);
    fd_ = -1;
    if (!tmp_.empty())
      unlink(tmp_.c_str());
    tmp_.clear();
    return;
  }
  std::string rest = broken_ + (stopped ? buf_ : std::string());
  buf_.clear();
  broken_.clear();
  if (gone_ || ended_ || fd_ < 0 || (!started_ && rest.empty()))
    return;
  rest += lastWords;
  makeRoom(rest.size());
  // A reader that does not take them within a second does not get them.
  const auto until = Clock::now() + std::chrono::seconds(1);
  size_t done = 0;
  send(rest.data(), rest.size(), done, &until);
  started_ = started_ || done > 0;
  whole_ = whole_ && done == 0;
}

} // namespace nrw::host
