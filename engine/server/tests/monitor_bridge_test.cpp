/*
 * Checks how the engine's reports reach whoever is listening. The reports go through free
 * functions such as MonitorStatus, which use a connection kept by the bridge: connectMonitor sets
 * a monitor and an optional sink, and setHostCallback sets a callback that takes precedence over
 * the monitor. The listeners append to one list of calls, so the order across several of them can
 * be compared. The connection outlives a test, so the fixture clears it after each one.
 */
#include "engine/server/monitor_bridge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfenv>

#include "engine/common/fixed_text.h"
#include "engine/server/tests/test_monitors.h"

namespace keld::engine::server {
namespace {

using platform::makeRef;
using platform::Ref;
using test::Calls;
using test::InterfaceMonitor;
using test::NamedMonitor;
using test::RecordingCallback;
using test::RecordingSink;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The engine's four kinds of report, with its fixed-length texts.
void reportEverything() {
  // fixedText pads to the width it is given: KD3 text at width 40 is 8 characters and 32 blanks,
  // as the callback test below shows.
  MonitorStatus("KD3", fixedText("-- performing main calculations", 40));
  MonitorRunLine("KDI");
  MonitorPrintLine(fixedText("  Running KELD version 6.32", 40));
  MonitorMessage(3026, fixedText("WARNING 3026", 45));
}

class MonitorBridge : public ::testing::Test {
 protected:
  // Runs while calls_ still exists, so no monitor stays connected with a pointer to a list that is
  // gone.
  void TearDown() override {
    setHostCallback(nullptr);
    disconnectMonitor();
  }
  Calls calls_;
};

TEST_F(MonitorBridge, TheMonitorGetsEachTextWithoutItsTrailingBlanks) {
  const Ref<Unknown> monitor = makeRef<InterfaceMonitor, Unknown>(&calls_);
  const Ref<Unknown> sink = makeRef<RecordingSink, Unknown>(&calls_);
  connectMonitor(monitor.get(), sink.get());
  reportEverything();
  MonitorStatus("KD9", std::string(40, ' '));
  EXPECT_THAT(calls_,
              ElementsAre("WinMon KD3|-- performing main calculations", "WinRun KDI",
                          "WinPrint   Running KELD version 6.32", "WinMsg 3026|WARNING 3026",
                          "Sink 3026|WARNING 3026", "WinMon KD9|"))
      << "leading blanks stay; a blank text arrives empty; the sink follows the monitor";

  disconnectMonitor();
  calls_.clear();
  reportEverything();
  EXPECT_THAT(calls_, IsEmpty()) << "after the run nothing is connected";
  EXPECT_EQ(MonitorPrintLine("x"), platform::S_OK) << "0 when nothing is called";
}

TEST_F(MonitorBridge, AMonitorWithoutTheInterfaceIsCalledByName) {
  const Ref<Unknown> named = makeRef<NamedMonitor<false>, Unknown>(&calls_);
  connectMonitor(named.get(), nullptr);
  reportEverything();
  EXPECT_THAT(calls_,
              ElementsAre("WinMon KD3|-- performing main calculations", "WinRun KDI",
                          "WinPrint   Running KELD version 6.32", "WinMsg 3026|WARNING 3026"));

  calls_.clear();
  const Ref<Unknown> statusOnly = makeRef<NamedMonitor<true>, Unknown>(&calls_);
  connectMonitor(statusOnly.get(), nullptr);
  reportEverything();
  EXPECT_THAT(calls_, ElementsAre("WinMon KD3|-- performing main calculations"))
      << "an object with only WinMon receives the status lines and nothing else";
  EXPECT_EQ(MonitorPrintLine("x"), platform::E_FAIL) << "the bridge's answer for a missing member";
}

TEST_F(MonitorBridge, TheDispatchBridgeAnswersForWhatItWraps) {
  const Ref<Unknown> named = makeRef<NamedMonitor<true>, Unknown>(&calls_);
  const Ref<INORVMonitor> bridge = makeDispatchBridge(named.get());
  EXPECT_EQ(bridge->WinMon("KD0", "start"), platform::S_OK);
  EXPECT_EQ(bridge->WinRun("KDI"), platform::E_FAIL);
  Variant args[] = {Variant("KD1"), Variant("by name")};
  EXPECT_EQ(platform::callMethod(bridge.get(), "WinMon", args), platform::S_OK)
      << "its late binding passes through to the object";
  EXPECT_THAT(calls_, ElementsAre("WinMon KD0|start", "WinMon KD1|by name"));

  const Ref<Unknown> mute = makeRef<test::Mute, Unknown>();
  const Ref<INORVMonitor> empty = makeDispatchBridge(mute.get());
  EXPECT_EQ(empty->WinMon("KD0", "start"), platform::E_FAIL)
      << "an object with neither the interface nor the names still gets a bridge";
  EXPECT_EQ(platform::callMethod(empty.get(), "WinMon", args), platform::E_FAIL);
}

TEST_F(MonitorBridge, AHostCallbackTakesEveryTextWhole) {
  RecordingCallback callback(&calls_);
  const Ref<Unknown> monitor = makeRef<InterfaceMonitor, Unknown>(&calls_);
  connectMonitor(monitor.get(), nullptr);
  // The monitor stays connected, so an entry from it would show up in the list if the callback did
  // not take precedence.
  setHostCallback(&callback);
  MonitorStatus("KD3", fixedText("KD3 text", 40));
  // One character over the limit, to show the cut; the next text has 10 and arrives at 10, without
  // padding. The message number and the status key are not passed on.
  MonitorMessage(1, std::string(41, 'm'));
  MonitorMessage(2, "ten chars!");
  EXPECT_THAT(calls_, ElementsAre("DoTrace KD3 text" + std::string(32, ' '),
                                  "DoTrace " + std::string(40, 'm'), "DoTrace ten chars!"))
      << "the trailing blanks stay, a message is cut to 40 characters, the monitor gets nothing";

  calls_.clear();
  setHostCallback(nullptr);
  disconnectMonitor();
  reportEverything();
  EXPECT_THAT(calls_, IsEmpty()) << "no callback and no monitor: the texts go nowhere";
}

// A monitor that does arithmetic the engine's traps would stop.
class DividingMonitor final : public platform::Object, public INORVMonitor {
 public:
  HResult WinMon(const std::string&, const std::string&) override {
    // volatile keeps the compiler from working out the division beforehand, so it is really
    // carried out and raises the flag.
    volatile float zero = 0.0f;
    volatile float quotient = 1.0f / zero;
    (void)quotient;
    return platform::S_OK;
  }
  // Would fail the test if it left the bridge, since MonitorRunLine is called below without a try
  // block around it.
  HResult WinRun(const std::string&) override { throw std::runtime_error("a caller's bug"); }
  HResult WinPrint(const std::string&) override { return platform::S_OK; }
  HResult WinMsg(std::int32_t, const std::string&) override { return platform::S_OK; }

 protected:
  void* findInterface(const Guid& iid) override {
    return platform::offerInterfaces<INORVMonitor>(this, iid);
  }
};

TEST_F(MonitorBridge, TheCallersMonitorRunsOutsideTheEnginesTrapsAndCannotThrowIntoIt) {
  const Ref<Unknown> monitor = makeRef<DividingMonitor, Unknown>();
  connectMonitor(monitor.get(), nullptr);
  // A flag left over from earlier would spoil the check for the monitor's division at the end, so
  // the flags start cleared.
  std::feclearexcept(FE_ALL_EXCEPT);
  // From here a division by zero in this thread raises SIGFPE and would end the test process,
  // unless the bridge lifts the trap around the monitor.
  feenableexcept(FE_DIVBYZERO);
  MonitorStatus("KD0", "a division by zero in the monitor does not trap");
  MonitorRunLine("an exception of the monitor stays there");
  EXPECT_EQ(fegetexcept(), FE_DIVBYZERO) << "the engine's traps are back afterwards";
  EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO)) << "and the monitor's status is not the engine's";
  // The trap mask belongs to the thread, not to the test, and would otherwise stay on for the
  // tests that follow.
  fedisableexcept(FE_ALL_EXCEPT);
}

}  // namespace
}  // namespace keld::engine::server
