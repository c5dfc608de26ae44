#pragma once
// Runs report-host as a user does, from a shell, and keeps what it wrote.
#include <string>

#include "RunCommand.h"

namespace nrw::test {

using HostResult = CommandRun;

inline std::string HostBinary() { return std::string(NRW_BINARY_DIR) + "/host/report-host"; }

// `args` as a shell passes them; standard output goes to `stdoutTo` when given.
inline HostResult RunHost(const std::string &args, const std::string &stdoutTo = "") {
  return RunCommand(HostBinary() + " " + args + (stdoutTo.empty() ? "" : " >'" + stdoutTo + "'"));
}

inline const std::string &TestPlugins() {
  static const std::string p = std::string(" --plugins ") + NRW_TEST_PLUGIN_DIR;
  return p;
}

inline const std::string &RealPlugins() {
  static const std::string p = std::string(" --plugins ") + NRW_BINARY_DIR + "/plugins";
  return p;
}

} // namespace nrw::test
