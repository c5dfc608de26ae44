#include "Signals.h"

#include <pthread.h>

#include <chrono>
#include <csignal>
#include <mutex>
#include <thread>

#include "rtl/Stop.h"

namespace nrw::host {

namespace {

std::mutex actionLock;
void (*stopAction)() = nullptr;

// Runs the action while one is set; the stop is already recorded.
void RunStopAction() {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(actionLock);
      if (!stopAction)
        return;
      stopAction();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

} // namespace

StopAction::StopAction(void (*action)()) {
  std::lock_guard<std::mutex> lock(actionLock);
  stopAction = action;
}

StopAction::~StopAction() {
  std::lock_guard<std::mutex> lock(actionLock);
  stopAction = nullptr;
}

void InstallStopHandlers() {
  // A reader that closed its pipe makes a failed write, which rolls the run
  // back and says so, rather than the silent end of the process.
  std::signal(SIGPIPE, SIG_IGN);
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  struct sigaction hangUp = {};
  if (sigaction(SIGHUP, nullptr, &hangUp) == 0 && hangUp.sa_handler != SIG_IGN)
    sigaddset(&stops, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  std::thread([stops] {
    for (;;) {
      int signal = 0;
      if (sigwait(&stops, &signal) == 0) {
        RequestStop(signal);
        RunStopAction();
      }
    }
  }).detach();
}

const char *StopName(int signal) { return signal == SIGTERM ? "SIGTERM" : signal == SIGHUP ? "SIGHUP" : "SIGINT"; }

} // namespace nrw::host
