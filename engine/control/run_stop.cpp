#include "engine/control/run_stop.h"

#include <chrono>
#include <csignal>
#include <cstdio>

#include "engine/control/messages.h"
#include "engine/control/seams.h"

namespace keld::engine {

namespace {

constexpr int kStopMessage = 5510;
constexpr int kSignals[] = {SIGINT, SIGTERM};

volatile std::sig_atomic_t caught = 0;
struct sigaction previous[2];
bool installed[2] = {false, false};

using Clock = std::chrono::steady_clock;
constexpr auto kProgressInterval = std::chrono::seconds(1);
Clock::time_point lastProgress{};

int slotOf(int signal) { return signal == SIGINT ? 0 : 1; }

extern "C" void onStopSignal(int signal) {
  if (caught == 0) caught = signal;
  // The host's handling is back for any further signal.
  const struct sigaction& host = previous[slotOf(signal)];
  sigaction(signal, &host, nullptr);
  // A host with a handler of its own (one that ends the program should the
  // run not come back) learns of the request at once.
  if ((host.sa_flags & SA_SIGINFO) == 0 && host.sa_handler != SIG_DFL && host.sa_handler != SIG_IGN)
    host.sa_handler(signal);
}

}  // namespace

RunStopGuard::RunStopGuard() {
  caught = 0;
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : kSignals) {
    const int slot = slotOf(signal);
    installed[slot] = false;
    // A signal that the host ignores stays ignored.
    if (sigaction(signal, nullptr, &previous[slot]) != 0 || previous[slot].sa_handler == SIG_IGN)
      continue;
    installed[slot] = sigaction(signal, &action, nullptr) == 0;
  }
}

RunStopGuard::~RunStopGuard() {
  for (const int signal : kSignals) {
    const int slot = slotOf(signal);
    if (installed[slot]) sigaction(signal, &previous[slot], nullptr);
    installed[slot] = false;
  }
  const int signal = caught;
  caught = 0;
  // The signal reaches the host as it would have without the run, only later.
  if (signal != 0) std::raise(signal);
}

int runStopSignal() { return caught; }

void startMainIterations() { lastProgress = Clock::now(); }

bool mainIterationCheck(int iteration, float error, int& status) {
  const Clock::time_point now = Clock::now();
  if (lastProgress == Clock::time_point{}) lastProgress = now;
  if (now - lastProgress >= kProgressInterval) {
    lastProgress = now;
    char line[80];
    std::snprintf(line, sizeof line, " Main iteration %d, end enthalpy error %.3G %%", iteration,
                  static_cast<double>(error));
    engineSeams().MonitorProgress(line);
  }
  return checkRunStop(status);
}

bool checkRunStop(int& status) {
  const int signal = caught;
  if (signal == 0) return true;
  if (status != 1) raiseStatusMessage(kStopMessage, status, {}, {signal});
  status = 1;
  return false;
}

}  // namespace keld::engine
