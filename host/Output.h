#pragma once
// Writing what a run produced without destroying anything the user named.
#include <string>

namespace nrw::host {

// A fault of the command line's files, found before anything runs ("" = none):
// --out naming the database file itself (also through another path or a
// link), a folder, or a place this user cannot write.
std::string CheckOutputTarget(const std::string &out, const std::string &db);

// Writes `text` to `path` through a temporary file in the same folder renamed
// over it, so an older file is replaced only by a complete one. Answers ""
// or the reason it failed (the older file then stays as it was).
std::string WriteFileAtomically(const std::string &path, const std::string &text);

// Writes `text` to standard output; "" or the reason it failed (a full device,
// a closed pipe).
std::string WriteStdout(const std::string &text);

} // namespace nrw::host
