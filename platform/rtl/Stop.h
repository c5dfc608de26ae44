#pragma once
// A stop asked of the running report from outside it: the host's handlers of
// the signals that end a run (SIGINT, SIGTERM, SIGHUP, SIGUSR1, ...). Once
// asked, the report's progress display answers "stop" and no further
// database statement starts or fetches (EAbort), so a report that ignores
// the answer still ends at its next statement.
namespace nrw {

// Async-signal-safe: only stores the signal number.
void RequestStop(int signal) noexcept;
// The signal that asked for the stop; 0 when none did.
int StopSignal() noexcept;
void ClearStop() noexcept;
// Raises EAbort when a stop was asked.
void CheckStop();

} // namespace nrw
