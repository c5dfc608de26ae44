#include "RunCommand.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace nrw::test {

std::string Slurp(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

CommandRun RunCommand(const std::string &commandLine) {
  static std::atomic<int> serial = 0;
  const std::string base = (std::filesystem::temp_directory_path() /
                            ("nrw-run-" + std::to_string(::getpid()) + "-" + std::to_string(++serial)))
                               .string();
  const std::string out = base + ".out", err = base + ".err";
  const std::string cmd = "{ " + commandLine + "\n} >'" + out + "' 2>'" + err + "' </dev/null";
  const int raw = std::system(cmd.c_str());
  CommandRun run;
  run.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = Slurp(out);
  run.err = Slurp(err);
  std::remove(out.c_str());
  std::remove(err.c_str());
  return run;
}

} // namespace nrw::test
