#pragma once
// Descriptors 0, 1 and 2 as the process found them. One that was closed is
// opened on /dev/null before anything else opens a file: otherwise the next
// file opened (the engine's lock file, the database) takes its number, and
// what is written to standard output or error lands in that file.
#include <string>

namespace nrw::host {

// Call it first thing in main.
void OpenStandardStreams();
// Descriptor `fd` (0, 1 or 2) was closed when the process started: what it
// is open on now is the host's /dev/null.
bool StandardStreamWasClosed(int fd);
// Descriptor `fd` is the database file `db` names (the same device and
// inode), a server's on this machine too (DatabaseFileOnThisMachine);
// false for no database or another machine's.
bool IsDatabaseFile(int fd, const std::string &db);

} // namespace nrw::host
