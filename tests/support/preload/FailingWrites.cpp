// Preloaded into a command by tests: every write to a database file (a name
// ending in ".fdb") fails with EIO, as a disk failing under a run would make
// it, once NRW_FAIL_WRITES says so: "rollback" from the first rollback the
// process asks of the client library, any other text once a file of that
// name exists.
#include <dlfcn.h>
#include <ibase.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool rolledBack = false;

bool Failing(int fd) {
  const char *cue = std::getenv("NRW_FAIL_WRITES");
  if (!cue || !(std::strcmp(cue, "rollback") == 0 ? rolledBack : access(cue, F_OK) == 0))
    return false;
  char link[64], path[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, sizeof path - 1);
  if (n < 4)
    return false;
  path[n] = '\0';
  return std::strcmp(path + n - 4, ".fdb") == 0;
}

template <class F> F Next(const char *name) { return reinterpret_cast<F>(dlsym(RTLD_NEXT, name)); }

} // namespace

extern "C" {

ISC_STATUS isc_rollback_transaction(ISC_STATUS *status, isc_tr_handle *tr) {
  static const auto next = Next<ISC_STATUS (*)(ISC_STATUS *, isc_tr_handle *)>("isc_rollback_transaction");
  rolledBack = true;
  return next(status, tr);
}

ssize_t pwrite(int fd, const void *buf, size_t count, off_t offset) {
  static const auto next = Next<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite");
  if (Failing(fd)) {
    errno = EIO;
    return -1;
  }
  return next(fd, buf, count, offset);
}

ssize_t pwrite64(int fd, const void *buf, size_t count, off64_t offset) {
  static const auto next = Next<ssize_t (*)(int, const void *, size_t, off64_t)>("pwrite64");
  if (Failing(fd)) {
    errno = EIO;
    return -1;
  }
  return next(fd, buf, count, offset);
}

ssize_t write(int fd, const void *buf, size_t count) {
  static const auto next = Next<ssize_t (*)(int, const void *, size_t)>("write");
  if (Failing(fd)) {
    errno = EIO;
    return -1;
  }
  return next(fd, buf, count);
}

} // extern "C"
