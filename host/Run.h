#pragma once
// report-host run: the command line's checks, the report's dialog with the
// given parameters, the run (one pass or several) and its errors, each said
// once with its exit status; Conclusion.h delivers and commits.
#include "CommandLine.h"

namespace nrw::host {

// Answers the exit status; UsageError for what is refused before the run.
int Run(Options &o);

} // namespace nrw::host
