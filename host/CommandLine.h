#pragma once
// report-host's command line: the command, its report and options, read
// before anything runs, and the usage and help texts.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "HandedDataSets.h"

namespace nrw::host {

// A fault of the command line or its files, found before anything runs;
// one of the command line itself points to the usage (--help).
struct UsageError : std::runtime_error {
  explicit UsageError(const std::string &m, bool usage = true) : std::runtime_error(m), showUsage(usage) {}
  bool showUsage;
};
// A value the user gave that is wrong, said without that pointer.
inline UsageError BadInput(const std::string &m) { return UsageError(m, false); }

extern const char *const kUsage;
extern const char *const kHelp;

struct Options {
  std::string command, name, db, definition, out, pluginDir;
  std::string format = "text";
  std::vector<std::pair<std::string, std::string>> params;
  std::vector<DataSetArg> datasets; // rows handed over by reference
  int passes = 0;                   // 0: as many as the report's definition asks
  int lockWait = 5;                 // seconds
};

// UsageError when the command line cannot be read; command "--help" for help.
Options ParseCommandLine(int argc, char **argv);

} // namespace nrw::host
