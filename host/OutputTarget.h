#pragma once
// Where a run's output goes, checked before anything runs, without
// destroying anything the user named.
//
// --out PATH: a path that does not exist, or a regular file without execute
// bits, is replaced whole through a temporary file beside it, renamed over it
// once the output is complete; a character device or a FIFO (/dev/null, a
// pipe) is opened and written in place; a symbolic link is followed to its
// target, to which these rules apply. A path naming the host's own standard
// output or error (/dev/stdout, /dev/fd/2, /proc/self/fd/1) is that stream,
// written as it is open. Anything else (an executable, a folder, a socket,
// the database file itself, a descriptor that is not open) is refused. No --out, or "-", is standard output.
// A standard stream is refused when it was closed (the host's /dev/null
// stands in its place) or is the database file.
#include <string>

namespace nrw::host {

struct OutputTarget {
  enum class Kind { Stream, Replace, InPlace };
  Kind kind = Kind::Stream;
  int fd = 1;          // Stream: the host's standard output (1) or error (2)
  std::string path;    // Replace: the file replaced (a link's target); InPlace: the path opened
  std::string refused; // why the path cannot take the output ("" = it can)
};

// What --out `out` names, checked before anything runs.
OutputTarget CheckOutputTarget(const std::string &out, const std::string &db);

// The folder holding `path` ("." when it names none).
std::string FolderOf(const std::string &path);

} // namespace nrw::host
