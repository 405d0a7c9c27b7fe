#pragma once
// A stop asked for during a run (SIGINT or SIGTERM while the engine runs),
// and the progress lines of a long run.
//
// While a run lasts, the two signals are caught by the engine instead of
// ending the process at once: the run stops at its next check as after a
// fatal error (its files closed, the second interface file removed, the
// closing lines written), and the signal is then raised again under the
// host's own handling, which was put back at the first signal (so a second
// signal acts at once as the host has it). A host handler (not the default
// action) is also called at the first signal, so that the host knows of the
// request while the run still goes on.

namespace keld::engine {

// Catches the two signals for the lifetime of the guard (one run).
class RunStopGuard {
 public:
  RunStopGuard();
  ~RunStopGuard();
  RunStopGuard(const RunStopGuard&) = delete;
  RunStopGuard& operator=(const RunStopGuard&) = delete;
};

// The signal that asked the run to stop, or 0.
int runStopSignal();

// The check of a run: when a stop was asked for and the status word is not
// fatal yet, the fatal message of the stop is raised (status 1). True when
// the run may go on.
bool checkRunStop(int& status);

// Marks the start of a case's main calculations for the progress lines.
void startMainIterations();

// The check after each main iteration (its number and the overall error of
// the end enthalpy, %): once the iterations have run for a second, and then
// at most once a second, the monitor gets a progress line, so that a long
// case is seen to be working; then checkRunStop.
bool mainIterationCheck(int iteration, float error, int& status);

}  // namespace keld::engine
