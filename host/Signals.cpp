#include "Signals.h"

#include <pthread.h>

#include <csignal>
#include <thread>

#include "rtl/Stop.h"

namespace nrw::host {

void InstallStopHandlers() {
  // A reader that closed its pipe makes a failed write, which rolls the run
  // back and says so, rather than the silent end of the process.
  std::signal(SIGPIPE, SIG_IGN);
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  std::thread([stops] {
    for (;;) {
      int signal = 0;
      if (sigwait(&stops, &signal) == 0)
        RequestStop(signal);
    }
  }).detach();
}

} // namespace nrw::host
