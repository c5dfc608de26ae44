#pragma once
// report-host started and left running, waited for, or run as another user.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "HostRun.h"

namespace nrw::test {

// A started report-host (the process itself: the shell execs it).
struct Started {
  pid_t pid = -1;
  std::string out, err;
  int Wait() {
    int raw = 0;
    waitpid(pid, &raw, 0);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
  }
  // Wait, but a process still running after `limit` is killed: -SIGKILL.
  int WaitAtMost(std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int raw = 0;
    while (waitpid(pid, &raw, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > end) {
        kill(pid, SIGKILL);
        Wait();
        return -SIGKILL;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
  }
};

// `shell`: what the shell does before it starts report-host; `wrapper`: a
// command that starts it (env, setpriv); `host`: the binary, when not the
// build's own.
inline Started Start(const std::string &args, const std::string &tag, const std::string &shell = "",
                     const std::string &wrapper = "", const std::string &host = HostBinary()) {
  Started s;
  const std::string base = std::string(NRW_BINARY_DIR) + "/host_spawn_" + std::to_string(getpid()) + "_" + tag;
  s.out = base + ".out";
  s.err = base + ".err";
  s.pid = StartShell(shell + "exec " + wrapper + host + " " + args + " >" + s.out + " 2>" + s.err + " </dev/null");
  return s;
}

// Runs as the user `uid` (its group the same number, no other), with an
// engine root of its own (this process's is private to its user); "" when
// this process cannot change its user.
inline std::string AsUser(uid_t uid) {
  if (geteuid() != 0)
    return "";
  return "env -u FIREBIRD setpriv --reuid=" + std::to_string(uid) + " --regid=" + std::to_string(uid) +
         " --clear-groups ";
}

inline bool WaitForFile(const std::string &path, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (std::filesystem::exists(path))
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// What another user runs: the build's report-host, its runtime and the
// plug-ins named, in a folder under /tmp that every user may read. The build
// tree may lie in a folder only its owner may enter (a checkout in a home
// folder or a private temporary one), where another user's process could
// load none of it. Files are linked where the file system allows, else
// copied; the folder goes with the object.
class ReachableHost {
public:
  // `plugins`: "plugins/nTesORContaReceber", "test-plugins/nrwTestReport"
  // (their definitions go with them).
  explicit ReachableHost(const std::vector<std::string> &plugins) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "nrw-reachable-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      return;
    dir_ = pattern;
    chmod(dir_.c_str(), 0755);
    const fs::path build(NRW_BINARY_DIR);
    std::vector<std::string> files = {"host/report-host", "lib/libnrw-runtime.so"};
    for (const std::string &p : plugins)
      for (const char *ext : {".so", ".json"})
        if (fs::exists(build / (p + ext)))
          files.push_back(p + ext);
    for (const std::string &f : files) {
      fs::create_directories(fs::path(dir_) / fs::path(f).parent_path());
      chmod((fs::path(dir_) / fs::path(f).parent_path()).c_str(), 0755);
      std::error_code ec;
      fs::create_hard_link(build / f, fs::path(dir_) / f, ec);
      if (ec)
        fs::copy_file(build / f, fs::path(dir_) / f);
    }
  }
  ~ReachableHost() {
    std::error_code ec;
    if (!dir_.empty())
      std::filesystem::remove_all(dir_, ec);
  }
  ReachableHost(const ReachableHost &) = delete;
  ReachableHost &operator=(const ReachableHost &) = delete;

  // The command that starts it (the runtime found beside it).
  std::string Binary() const { return "env LD_LIBRARY_PATH=" + dir_ + "/lib " + dir_ + "/host/report-host"; }
  // --plugins for a folder of it: "plugins", "test-plugins".
  std::string Plugins(const std::string &folder) const { return " --plugins " + dir_ + "/" + folder; }

private:
  std::string dir_;
};

} // namespace nrw::test
