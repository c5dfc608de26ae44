#pragma once
// Runs report-host as a user does, from a shell, and keeps what it wrote.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace nrw::test {

struct HostResult {
  int status = -1;
  std::string out, err;
};

inline std::string Slurp(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string HostBinary() { return std::string(NRW_BINARY_DIR) + "/host/report-host"; }

// `args` as a shell passes them; standard output goes to `stdoutTo` when given.
inline HostResult RunHost(const std::string &args, const std::string &stdoutTo = "") {
  static int serial = 0;
  std::string base = std::string(NRW_BINARY_DIR) + "/host_test_" + std::to_string(::getpid()) + "_" +
                     std::to_string(++serial);
  std::string out = stdoutTo.empty() ? base + ".out" : stdoutTo;
  std::string cmd = HostBinary() + " " + args + " >" + out + " 2>" + base + ".err </dev/null";
  int raw = std::system(cmd.c_str());
  HostResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  if (stdoutTo.empty()) {
    r.out = Slurp(out);
    std::remove(out.c_str());
  }
  r.err = Slurp(base + ".err");
  std::remove((base + ".err").c_str());
  return r;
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
