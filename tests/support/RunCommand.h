#pragma once
// Runs a command line through the shell as a user does, with no input, and
// keeps what it wrote on each stream.
#include <string>

namespace nrw::test {

struct CommandRun {
  int status = -1; // the exit status; -1 when it did not exit (a signal)
  std::string out, err;
};

// A redirection inside `commandLine` wins over the capture: its output
// goes where it says and `out` stays empty.
CommandRun RunCommand(const std::string &commandLine);

// The whole file, or "" when it cannot be read.
std::string Slurp(const std::string &path);

} // namespace nrw::test
