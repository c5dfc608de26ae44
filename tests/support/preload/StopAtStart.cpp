// Preloaded into a command by tests: the signal NRW_STOP_AT_START names (its
// number) is sent to the process as this library starts, before the
// program's main and its libraries' own starts, as a stop that comes while
// the process is still loading.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

namespace {

__attribute__((constructor)) void StopAtStart() {
  if (const char *sig = std::getenv("NRW_STOP_AT_START"))
    kill(getpid(), std::atoi(sig));
}

} // namespace
