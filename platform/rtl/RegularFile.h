#pragma once
// A file a user names, opened for reading without waiting on it: open() on a
// FIFO without a writer would hold the run there, and a device (/dev/zero)
// reads without end. Only a regular file of a bounded size is opened.
#include <string>

namespace nrw {

struct TnRegularFile {
  enum class Fault { None, CannotOpen, NotRegular, TooLarge };
  Fault fault = Fault::None;
  int fd = -1;        // blocking; the caller's to close. -1 on a fault
  int error = 0;      // CannotOpen: the errno
  long long size = 0; // the file's bytes when opened (TooLarge: too)
};

// `path` opened read-only when it is a regular file of at most `maxBytes`;
// otherwise nothing is left open and `fault` tells why.
TnRegularFile OpenRegularFile(const std::string &path, long long maxBytes);

} // namespace nrw
