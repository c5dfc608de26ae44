/*
 * Reopens whichever of descriptors 0 to 2 were found closed on /dev/null, recording which ones,
 * and tells whether a descriptor is the file a database name resolves to by comparing device and
 * inode.
 */
#include "StandardStreams.h"

#include "app/DatabaseFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace nrw::host {

namespace {
bool closed[3] = {};
} // namespace

void OpenStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    // Only a descriptor the kernel calls not open (EBADF) is reopened; a descriptor that is open,
    // or any other fcntl failure, leaves it untouched.
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
      continue;
    // The lowest free number: this one, the ones below it being open.
    if (open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY) != fd)
      std::_Exit(2);
    closed[fd] = true;
  }
}

bool StandardStreamWasClosed(int fd) { return fd >= STDIN_FILENO && fd <= STDERR_FILENO && closed[fd]; }

bool IsDatabaseFile(int fd, const std::string &db) {
  const std::string file = db.empty() ? "" : DatabaseFileOnThisMachine(db);
  if (file.empty())
    return false;
  struct stat open = {}, named = {};
  return fstat(fd, &open) == 0 && stat(file.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

} // namespace nrw::host
