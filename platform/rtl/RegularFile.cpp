#include "rtl/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace nrw {

TnRegularFile OpenRegularFile(const std::string &path, long long maxBytes) {
  TnRegularFile f;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    f.fault = TnRegularFile::Fault::CannotOpen;
    f.error = errno;
    return f;
  }
  struct stat st = {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    f.fault = TnRegularFile::Fault::NotRegular;
  } else {
    f.size = st.st_size;
    if (f.size > maxBytes)
      f.fault = TnRegularFile::Fault::TooLarge;
  }
  if (f.fault != TnRegularFile::Fault::None) {
    close(fd);
    return f;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  f.fd = fd;
  return f;
}

} // namespace nrw
