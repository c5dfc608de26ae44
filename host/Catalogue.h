#pragma once
// report-host's list and describe: the plug-ins of a folder with their
// versions and titles, and one report's parameters as its dialog shows them.
// Each answers the exit status.
#include "CommandLine.h"

namespace nrw::host {

int List(const Options &o);
// The parameters as the report's dialog shows them, after its own rules ran
// on the defaults.
int Describe(const Options &o);

} // namespace nrw::host
