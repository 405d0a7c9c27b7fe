#include "engine/control/run_stop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include "engine/common/commons.h"
#include "engine/control/messages.h"
#include "engine/control/seams.h"
#include "platform/fileio.h"

namespace keld::engine {
namespace {

volatile std::sig_atomic_t hostSaw = 0;
volatile std::sig_atomic_t hostCalls = 0;
extern "C" void hostHandler(int signal) {
  hostSaw = signal;
  hostCalls = hostCalls + 1;
}

// The host's own handling of the two signals for one test, put back after it.
class HostHandlers {
 public:
  explicit HostHandlers(void (*handler)(int)) {
    hostSaw = 0;
    hostCalls = 0;
    for (int i = 0; i < 2; ++i) {
      struct sigaction action {};
      action.sa_handler = handler;
      sigemptyset(&action.sa_mask);
      sigaction(kSignals[i], &action, &old_[i]);
    }
  }
  ~HostHandlers() {
    for (int i = 0; i < 2; ++i)
      sigaction(kSignals[i], &old_[i], nullptr);
  }
  static constexpr int kSignals[2] = {SIGINT, SIGTERM};

 private:
  struct sigaction old_[2];
};

class RunStop : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCommons();
    resetSeams();
    engineSeams().MonitorProgress = [this](std::string_view l) { printed_.emplace_back(l); };
  }
  void TearDown() override {
    resetSeams();
    platform::takeIoFailure();
  }
  std::vector<std::string> printed_;
};

// A signal during the run stops it at its next check with the fatal stop
// message; a host handler is told of it at once (so that it can end a run
// that does not come back) and gets the signal again when the run is over.
TEST_F(RunStop, ASignalStopsTheRunAtItsNextCheckAndReachesTheHostAfterIt) {
  for (const int signal : HostHandlers::kSignals) {
    SCOPED_TRACE(signal);
    const HostHandlers host(hostHandler);
    {
      const RunStopGuard guard;
      int status = 2;
      EXPECT_TRUE(checkRunStop(status));
      EXPECT_EQ(status, 2);
      std::raise(signal);
      EXPECT_EQ(hostSaw, signal) << "the host is told at once";
      EXPECT_EQ(hostCalls, 1);
      EXPECT_EQ(runStopSignal(), signal);
      EXPECT_FALSE(mainIterationCheck(3, 0.5f, status));
      EXPECT_EQ(status, 1);
      EXPECT_EQ(messageRecords.records[static_cast<std::size_t>(messageIndex(5510))].intValues(1),
                signal);
    }
    EXPECT_EQ(hostCalls, 2) << "the host gets it again after the run";
    EXPECT_EQ(runStopSignal(), 0);
  }
}

// A signal the host ignores stays ignored during a run.
TEST_F(RunStop, ASignalTheHostIgnoresIsNotCaught) {
  const HostHandlers host(SIG_IGN);
  const RunStopGuard guard;
  std::raise(SIGINT);
  int status = 2;
  EXPECT_TRUE(checkRunStop(status));
  EXPECT_EQ(status, 2);
}

// Main iterations that run for a second get a progress line, and then at
// most one a second; a short case gets none.
TEST_F(RunStop, LongMainIterationsGetAProgressLineASecond) {
  int status = 2;
  startMainIterations();
  for (int n = 1; n <= 50; ++n)
    EXPECT_TRUE(mainIterationCheck(n, 1.0f, status));
  EXPECT_TRUE(printed_.empty()) << "a short case prints no progress";

  const auto start = std::chrono::steady_clock::now();
  int n = 0;
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1500))
    mainIterationCheck(++n, 0.0123f, status);
  ASSERT_EQ(printed_.size(), 1u);
  EXPECT_EQ(printed_[0].rfind(" Main iteration ", 0), 0u) << printed_[0];
  EXPECT_NE(printed_[0].find(", end enthalpy error 0.0123 %"), std::string::npos) << printed_[0];
  EXPECT_EQ(status, 2);
}

}  // namespace
}  // namespace keld::engine
