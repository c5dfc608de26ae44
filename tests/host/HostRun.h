#pragma once
// Runs report-host as a user does, from a shell, and keeps what it wrote.
#include <spawn.h>

#include <csignal>
#include <fstream>
#include <string>

#include "RunCommand.h"

extern char **environ;

namespace nrw::test {

using HostResult = CommandRun;

inline std::string HostBinary() { return std::string(NRW_BINARY_DIR) + "/host/report-host"; }

// `args` as a shell passes them; standard output goes to `stdoutTo` when given.
inline HostResult RunHost(const std::string &args, const std::string &stdoutTo = "") {
  return RunCommand(HostBinary() + " " + args + (stdoutTo.empty() ? "" : " >'" + stdoutTo + "'"));
}

// `command` started through the shell, not waited for: the shell's process
// (the command's own when it begins with exec). A hang-up reaches it even
// when the tests run under nohup.
inline pid_t StartShell(const std::string &command) {
  const char *argv[] = {"sh", "-c", command.c_str(), nullptr};
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t hangUp;
  sigemptyset(&hangUp);
  sigaddset(&hangUp, SIGHUP);
  posix_spawnattr_setsigdefault(&attr, &hangUp);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  posix_spawn(&pid, "/bin/sh", nullptr, &attr, const_cast<char **>(argv), environ);
  posix_spawnattr_destroy(&attr);
  return pid;
}

// The process `pid` has report-host's stops blocked, as it does from its
// first instruction on: a stop sent before then ends it by the signal's
// default, before any of its code runs.
inline bool TakesStops(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigBlk:", 0) == 0)
      return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
  return false;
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
