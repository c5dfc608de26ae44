#include "Signals.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <mutex>
#include <thread>
#include <utility>

#include "rtl/Stop.h"

namespace nrw::host {

namespace {

// Every signal whose default would end the process without a word, but
// those of a fault (SIGSEGV, SIGABRT, ...) and SIGQUIT, which asks for a
// core dump.
constexpr std::pair<int, const char *> kStops[] = {
    {SIGINT, "SIGINT"},       {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"},       {SIGUSR1, "SIGUSR1"},
    {SIGUSR2, "SIGUSR2"},     {SIGALRM, "SIGALRM"}, {SIGVTALRM, "SIGVTALRM"}, {SIGPROF, "SIGPROF"},
    {SIGXCPU, "SIGXCPU"},     {SIGXFSZ, "SIGXFSZ"}, {SIGIO, "SIGIO"},         {SIGPWR, "SIGPWR"},
    {SIGSTKFLT, "SIGSTKFLT"}, {SIGPIPE, "SIGPIPE"},
};

void Nothing(int) {}

std::mutex actionLock;
void (*stopAction)() = nullptr;
void (*overdueAction)() = nullptr;

// Runs the action while one is set, and the overdue action once when the
// process outlives the stop by 300 ms; the stop is already recorded.
void RunStopActions() {
  const auto overdue = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  bool overdueRan = false;
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(actionLock);
      if (stopAction)
        stopAction();
      if (!overdueRan && overdueAction && std::chrono::steady_clock::now() >= overdue) {
        overdueAction();
        overdueRan = true;
      }
      if (!stopAction && (overdueRan || !overdueAction))
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

} // namespace

StopAction::StopAction(void (*action)()) {
  std::lock_guard<std::mutex> lock(actionLock);
  before_ = stopAction;
  stopAction = action;
}

StopAction::~StopAction() {
  std::lock_guard<std::mutex> lock(actionLock);
  stopAction = before_;
}

OverdueStopAction::OverdueStopAction(void (*action)()) {
  std::lock_guard<std::mutex> lock(actionLock);
  before_ = overdueAction;
  overdueAction = action;
}

OverdueStopAction::~OverdueStopAction() {
  std::lock_guard<std::mutex> lock(actionLock);
  overdueAction = before_;
}

// Nothing is initialised yet, the sanitizers' shadow memory included.
__attribute__((no_sanitize("address", "undefined"))) void BlockStopsAtStart() noexcept {
  unsigned long mask = 0; // the kernel's signal set: bit N-1 for signal N
  for (const auto &stop : kStops)
    mask |= 1UL << (stop.first - 1);
  syscall(SYS_rt_sigprocmask, SIG_BLOCK, &mask, nullptr, sizeof mask);
}

void InstallStopHandlers() {
  // A write to a pipe its reader closed raises SIGPIPE in the writing
  // thread, where it is blocked (or, in a thread that unblocked it, handled
  // by nothing): the write fails, which rolls the run back and says so.
  // Only a SIGPIPE another process sends reaches the stop's thread.
  struct sigaction onPipe = {};
  if (sigaction(SIGPIPE, nullptr, &onPipe) == 0 && onPipe.sa_handler != SIG_IGN) {
    onPipe.sa_handler = Nothing;
    sigemptyset(&onPipe.sa_mask);
    onPipe.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &onPipe, nullptr);
  }
  sigset_t stops, ignored;
  sigemptyset(&stops);
  sigemptyset(&ignored);
  for (const auto &[signal, name] : kStops) {
    // One the process was started ignoring (nohup's hang-up) stays ignored;
    // but SIGINT and SIGTERM, which the database client takes for its own
    // shutdown once it runs, are always stops (a background job starts
    // ignoring SIGINT).
    struct sigaction was = {};
    if (signal == SIGINT || signal == SIGTERM || (sigaction(signal, nullptr, &was) == 0 && was.sa_handler != SIG_IGN))
      sigaddset(&stops, signal);
    else
      sigaddset(&ignored, signal);
  }
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  pthread_sigmask(SIG_UNBLOCK, &ignored, nullptr); // blocked at the start: dropped
  std::thread([stops] {
    for (;;) {
      int signal = 0;
      if (sigwait(&stops, &signal) == 0) {
        RequestStop(signal);
        RunStopActions();
      }
    }
  }).detach();
}

const char *StopName(int signal) {
  for (const auto &[stop, name] : kStops)
    if (stop == signal)
      return name;
  return "SIGINT";
}

} // namespace nrw::host
