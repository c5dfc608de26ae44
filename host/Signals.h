#pragma once
// Ctrl-C, SIGTERM, a hang-up (SIGHUP: the terminal or the session that
// started the run closed) and every other signal whose default ends the
// process (SIGUSR1, SIGALRM, a SIGPIPE another process sent, ...; not those
// of a fault, nor SIGQUIT) stop a report run the way the progress display's
// stop does (rtl/Stop.h) instead of ending the process mid-statement,
// leaving a temporary file.
namespace nrw::host {

// Blocks those signals, with system calls alone: for the program's
// .preinit_array, which runs before any library initialises, so that a stop
// that comes before InstallStopHandlers waits for it instead of ending the
// process by the signal's default.
void BlockStopsAtStart() noexcept;

// Blocks those signals in this thread, and so in every thread
// started after it (the database client starts several, and its own handlers
// would shut the engine down under a running statement), and takes them on a
// thread of its own that records the stop, one that came since
// BlockStopsAtStart included; a write to a pipe without a reader fails
// instead of raising a stop. A signal the process was started ignoring
// (nohup's hang-up) stays ignored. Call it first thing in main.
void InstallStopHandlers();

// "SIGINT", "SIGTERM", "SIGHUP", "SIGUSR1", ...
const char *StopName(int signal);

// While one lives, a stop also runs `action` on the signal's thread, again
// every 100 ms until it ends: for work that cannot look at the stop itself
// (one statement the engine runs for minutes, a wait for a lock). One made
// while another lives stands in for it until it ends.
class StopAction {
public:
  explicit StopAction(void (*action)());
  ~StopAction();
  StopAction(const StopAction &) = delete;
  StopAction &operator=(const StopAction &) = delete;

private:
  void (*before_)();
};

// While one lives, a stop that has not ended the process within 300 ms
// also runs `action`, once, on the signal's thread: for a wait the stop
// action cannot break off (a server that stopped answering takes no
// cancel).
class OverdueStopAction {
public:
  explicit OverdueStopAction(void (*action)());
  ~OverdueStopAction();
  OverdueStopAction(const OverdueStopAction &) = delete;
  OverdueStopAction &operator=(const OverdueStopAction &) = delete;

private:
  void (*before_)();
};

} // namespace nrw::host
