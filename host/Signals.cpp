#include "Signals.h"

#include <pthread.h>

#include <csignal>
#include <thread>

#include "rtl/Stop.h"

namespace nrw::host {

void InstallStopHandlers() {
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
