/*
 * Runs the three march drivers MFITAA, MBITAA and MCITAA on their own, with each callee replaced
 * by a lambda that logs its arguments and returns simple round numbers. The fixture resets the
 * global blocks, opens the monitor and error units in memory, sets one rating case and fills the
 * callee table. A test then calls a driver with nothing but a status, since inputs and results
 * pass through the global blocks. It checks the order and arguments of the logged calls first,
 * then what the driver stored. Blocks, units and callee table outlive a test, so every test must
 * start from SetUp and end in TearDown.
 */
#include "engine/thermal/march_drivers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/result_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/thermal/tests/message_capture.h"
#include "platform/fileio.h"

// The drivers with doubles for every routine they call: each double records
// its call with the values it was given and returns values that tell the
// drivers' arithmetic apart (inlet nozzle 100 + 20 Pa, outlet nozzle 300 +
// 40 Pa from the header state and 310 + 41 Pa from the tube end; the march
// loses 5000 Pa and 50 kJ/kg).

namespace keld::engine {
namespace march_drivers_test {

// Two separate units, so that monitor output and error messages can be read back and checked
// apart.
constexpr int kMonitorUnit = 31;
constexpr int kErrorsUnit = 32;

// One logged call. The doubles fill it by position, so the order of the fields matters, and a
// slot's meaning depends on the routine: MFITAG and MBITAG put their flow into H, MFITAK and
// MBITAK put theirs into X.
struct Call {
  std::string name;
  // -1 marks a routine that is not a sweep; names() appends the number only from 0 up, so the
  // single march of MFITAA reads "MFITBB 0".
  int JSWEEP = -1;
  float P = 0.0f;  // the pressure the routine is given
  float H = 0.0f;  // the enthalpy it starts from (MAZTHX: the temperature)
  float X = 0.0f;  // the quality (MAZTHX), or the X-side outlet pressure (sweeps)
  int JDSTS = 0;
  // Set by the sweep doubles only and compared by address, to show which working set a driver
  // marched on.
  const MarchWorkingSet* ws = nullptr;
};

class MarchDrivers : public ::testing::Test {
 protected:
  // The order counts: resetCommons comes first because it would wipe the unit numbers and inputs
  // set below. One test also calls this directly to get a fresh case inside a loop; the call log
  // is not cleared here.
  void SetUp() override {
    resetCommons();
    platform::closeAllUnits();
    qdvice.MONTRQ = kMonitorUnit;
    platform::openUnitMemory(kMonitorUnit, "NORVMN");
    qdvice.MWARNQ = kErrorsUnit;
    platform::openUnitMemory(kErrorsUnit, "NORVER");
    // At 2 the drivers print no monitor blocks; the monitor test sets entry 5 to 1 to get them.
    qmontr.JMNTRQ.fill(2);
    // Differs from the 4 that the MFITBB double returns, so a driver that wrote its own copy back
    // here would show.
    qcntrl.JDSTSQ = 1;
    // The flow in the tubes, 1.9, differs from the nozzle flow 2.0, so a nozzle routine given the
    // wrong one is noticed. The enthalpies start at 0 and have to come from MAZTHX.
    utsinl = {2.0f, 1.9f, 8.0e5f, 0.0f, 360.0f, 0.0f};  // GFTHI GFTSI P SHTSI T X
    utsout = {2.0f, 7.0e5f, 0.0f, 330.0f, 0.0f};        // GFTHO P SHTSO T X
    uarinl.PSARIU = 1.0e5f;
    uarinl.TTARIU = 300.0f;
    uarinl.GHARIU = 0.01f;
    upunit.GFARFU = 50.0f;
    installDoubles();
  }
  // The doubles capture this fixture, and the callee table lives longer than it does, so the table
  // must be reset before the fixture goes.
  void TearDown() override {
    resetMarchDriverCallees();
    platform::closeAllUnits();
    resetCommons();
  }

  // An empty name in failing matches no routine, so by default nothing fails.
  bool fails(const char* name) { return failing == name; }
  // Logs before it fails, so the failing call counts among the calls made. On success the status
  // is left as the driver passed it.
  void record(Call c, int& status) {
    calls.push_back(c);
    if (fails(c.name.c_str())) status = 1;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> n;
    for (const Call& c : calls)
      n.push_back(c.name + (c.JSWEEP >= 0 ? " " + std::to_string(c.JSWEEP) : ""));
    return n;
  }
  // Finds the nth call of that name, counting from 1; the count drops only on a matching name. The
  // reference points into the log, so it holds only until the next call is logged. A missing call
  // fails the test and yields an empty record, so that the caller still has something to read.
  const Call& call(const std::string& name, int nth = 1) const {
    for (const Call& c : calls)
      if (c.name == name && --nth == 0) return c;
    static const Call none;
    ADD_FAILURE() << "no call " << name;
    return none;
  }

  // Assigns every entry used here anew, so a second call also removes a wrapper that a test has
  // put around a double.
  void installDoubles() {
    MarchDriverCallees& c = marchDriverCallees();
    c.mfitac = [this](const MarchCase&, MarchWorkingSet& ws, int& st) {
      ws.field.PSARO = 0.0f;  // the real set-up clears the field
      record({"MFITAC"}, st);
    };
    c.mfitae = [this](const MarchCase&, MarchWorkingSet& ws, float& GDARI, int& st) {
      GDARI = 1.15f;
      // Not the inlet pressure of 1.0e5 Pa, so a sweep that started from this value would be told
      // apart.
      ws.field.PSAR7 = 0.99e5f;
      record({"MFITAE"}, st);
    };
    c.mfitag = [this](float W, float P, float, float, float& d1, float& d2, int,
                      const MonitorLevels&, int, int& st) {
      d1 = 100.0f;
      d2 = 20.0f;
      record({"MFITAG", -1, P, W}, st);
    };
    c.mbitag = [this](float W, float P, float, float, float& d3, float& d4, int,
                      const MonitorLevels&, int, int& st) {
      d3 = 300.0f;
      d4 = 40.0f;
      record({"MBITAG", -1, P, W}, st);
    };
    c.mfitak = [this](float W, float P, float H, float& d3, float& d4, float& T, float& X, int,
                      const MonitorLevels&, int, int& st) {
      d3 = 310.0f;
      d4 = 41.0f;
      // Undoes the MAZTHX double at quality 0: 360 K gives 360000 J/kg, and 360000 J/kg gives 360
      // K again.
      T = H / 1000.0f;
      X = 0.25f;
      record({"MFITAK", -1, P, H, W}, st);
    };
    c.mbitak = [this](float W, float P, float H, float& d1, float& d2, float& T, float& X, int,
                      const MonitorLevels&, int, int& st) {
      d1 = 110.0f;
      d2 = 21.0f;
      T = H / 1000.0f;
      X = 0.75f;
      record({"MBITAK", -1, P, H, W}, st);
    };
    c.mazthx = [this](float P, float T, float X, float& H, const FArray<int, 24>&, int, int,
                      int& st) {
      // Must come before record, which may set the status to 1; afterwards it would wipe out the
      // simulated failure.
      st = 2;
      H = 1000.0f * T + 1.0e5f * X;
      record({"MAZTHX", -1, P, T, X}, st);
    };
    c.mfitbb = [this](const MarchCase&, MarchWorkingSet& ws, int JSWEEP, float, float PSTSPI,
                      float& SHTSI, float& PSTSPO, float& SHTSO, int& JDSTS, int& st) {
      // Logged before anything is changed, so the log holds the values the driver passed in. The
      // outputs are set even when the call fails, which lets the fatal-status test see whether a
      // driver stores them regardless.
      record({"MFITBB", JSWEEP, PSTSPI, SHTSI, ws.field.PSARO, JDSTS, &ws}, st);
      if (lowerInlet) SHTSI -= 100.0f;  // the degenerate-balance rule
      JDSTS = 4;
      PSTSPO = PSTSPI - 5000.0f;
      // The sweep number enters the result so that sweeps can be told apart: from 360000 J/kg,
      // sweep 0 ends at 310000, sweep 2 at 308000 and sweep 4 at 306000.
      SHTSO = SHTSI - 50000.0f - 1000.0f * static_cast<float>(JSWEEP);
      marchedXside(ws);
    };
    c.mbitbb = [this](const MarchCase&, MarchWorkingSet& ws, int JSWEEP, float, float PSTSPE,
                      float SHTSO, float& PSTSPF, float& SHTSI, int& JDSTS, int& st) {
      // JDSTS is logged but not changed here, so a new value in a later backward sweep can only
      // come from a forward one.
      record({"MBITBB", JSWEEP, PSTSPE, SHTSO, ws.field.PSARO, JDSTS, &ws}, st);
      PSTSPF = PSTSPE + 5000.0f;
      SHTSI = SHTSO + 50000.0f;
      marchedXside(ws);
    };
  }
  // The X-side state after any sweep, the same for both directions; expectXsideStored looks for
  // exactly these numbers.
  static void marchedXside(MarchWorkingSet& ws) {
    for (int k = 1; k <= 13; ++k)
      ws.field.PDARX(k) = 10.0f * static_cast<float>(k);
    ws.field.GHARO = 0.012f;
    ws.field.PSARO = 0.995e5f;
    ws.field.TTARO = 320.0f;
  }

  // Result blocks filled with marks, to see what a driver wrote.
  void markResults() {
    // Negative marks, which no double returns, so a field the driver wrote cannot be mistaken for
    // one it left. Of the inlet block only the enthalpy is marked, as the rest is input the
    // drivers need.
    utsinl.SHTSIU = -1.0f;
    utsout.SHTSOU = -2.0f;
    uarout = {-4.0f, -5.0f, -6.0f, -7.0f};
    wpdarx.PDARXW.fill(-8.0f);
    wpdtsx.PDTS1W = wpdtsx.PDTS2W = wpdtsx.PDTS3W = wpdtsx.PDTS4W = -9.0f;
    // Taken last, so it holds the marks as well as any input a test changed beforehand.
    before = {utsinl, utsout, uarout, wpdarx, wpdtsx};
  }
  struct Blocks {
    UTSINL inl;
    UTSOUT out;
    UAROUT air;
    WPDARX pdarx;
    WPDTSX pdts;
  };
  // Compares the blocks with the copy from markResults, which must have run before the driver.
  // With true the inlet enthalpy is left out, and the caller checks its value itself.
  void expectUnchanged(bool inletEnthalpyStored) const {
    EXPECT_EQ(utsinl.PSTSIU, before.inl.PSTSIU);
    EXPECT_EQ(utsinl.TTTSIU, before.inl.TTTSIU);
    EXPECT_EQ(utsinl.XGTSIU, before.inl.XGTSIU);
    if (!inletEnthalpyStored) {
      EXPECT_EQ(utsinl.SHTSIU, before.inl.SHTSIU);
    }
    EXPECT_EQ(utsout.PSTSOU, before.out.PSTSOU);
    EXPECT_EQ(utsout.SHTSOU, before.out.SHTSOU);
    EXPECT_EQ(utsout.TTTSOU, before.out.TTTSOU);
    EXPECT_EQ(utsout.XGTSOU, before.out.XGTSOU);
    EXPECT_EQ(uarout.GHAROU, before.air.GHAROU);
    EXPECT_EQ(uarout.PSAROU, before.air.PSAROU);
    EXPECT_EQ(uarout.TTAROU, before.air.TTAROU);
    EXPECT_EQ(wpdarx.PDARXW, before.pdarx.PDARXW);
    EXPECT_EQ(wpdtsx.PDTS1W, before.pdts.PDTS1W);
    EXPECT_EQ(wpdtsx.PDTS2W, before.pdts.PDTS2W);
    EXPECT_EQ(wpdtsx.PDTS3W, before.pdts.PDTS3W);
    EXPECT_EQ(wpdtsx.PDTS4W, before.pdts.PDTS4W);
  }
  void expectXsideStored() const {
    for (int k = 1; k <= 13; ++k)
      EXPECT_EQ(wpdarx.PDARXW(k), 10.0f * static_cast<float>(k)) << k;
    EXPECT_EQ(uarout.GHAROU, 0.012f);
    EXPECT_EQ(uarout.PSAROU, 0.995e5f);
    EXPECT_EQ(uarout.TTAROU, 320.0f);
  }

  std::vector<Call> calls;
  std::string failing;
  bool lowerInlet = false;
  Blocks before;
};

TEST_F(MarchDrivers, ForwardMarchesFromTheInletAndStoresTheOutletBeyondItsNozzle) {
  markResults();
  int status = 2;
  MFITAA(status);
  ASSERT_EQ(status, 2);
  EXPECT_EQ(names(), (std::vector<std::string>{"MFITAC", "MFITAE", "MFITAG", "MAZTHX", "MFITBB 0",
                                               "MFITAK"}));
  // The whole pressure path is 800000 - 120 = 799880 Pa at the tube inlet, 794880 after the march
  // and 794529 beyond the outlet nozzle. These are whole numbers that a float holds exactly, so
  // exact comparison works.
  const float PSTSPI = 8.0e5f - 100.0f - 20.0f;
  EXPECT_EQ(call("MFITAG").P, 8.0e5f);
  EXPECT_EQ(call("MAZTHX").P, PSTSPI) << "the enthalpy after the inlet nozzle";
  EXPECT_EQ(call("MAZTHX").H, 360.0f);
  EXPECT_EQ(call("MFITBB").P, PSTSPI);
  EXPECT_EQ(call("MFITBB").X, 1.0e5f) << "the X-side outlet pressure starts at the inlet's";
  EXPECT_EQ(call("MFITBB").ws, &marchWorkingSet(MarchDriver::Forward));
  const float SHTSI = 360000.0f;
  const float SHTSO = SHTSI - 50000.0f;
  const float PSTSPO = PSTSPI - 5000.0f;
  EXPECT_EQ(call("MFITAK").P, PSTSPO);
  EXPECT_EQ(call("MFITAK").H, SHTSO);
  EXPECT_EQ(call("MFITAK").X, 2.0f) << "the outlet nozzle's flow GFTHO";

  EXPECT_EQ(utsout.PSTSOU, PSTSPO - 310.0f - 41.0f) << "the tube end less both outlet changes";
  EXPECT_EQ(utsinl.SHTSIU, SHTSI);
  EXPECT_EQ(utsout.SHTSOU, SHTSO);
  EXPECT_EQ(utsout.TTTSOU, SHTSO / 1000.0f);
  EXPECT_EQ(utsout.XGTSOU, 0.25f);
  EXPECT_EQ(utsinl.PSTSIU, 8.0e5f) << "the given inlet stays";
  EXPECT_EQ(utsinl.TTTSIU, 360.0f);
  EXPECT_EQ(wpdtsx.PDTS1W, 100.0f);
  EXPECT_EQ(wpdtsx.PDTS2W, 20.0f);
  // 310 and 41 come from MFITAK; 300 and 40 would mean the outlet nozzle had been taken from the
  // header state.
  EXPECT_EQ(wpdtsx.PDTS3W, 310.0f);
  EXPECT_EQ(wpdtsx.PDTS4W, 41.0f);
  expectXsideStored();
  EXPECT_EQ(qcntrl.JDSTSQ, 1) << "the iteration changes only the driver's copy";
}

TEST_F(MarchDrivers, BackwardMarchesFromTheOutletAndStoresTheInletBeyondItsNozzle) {
  markResults();
  int status = 2;
  MBITAA(status);
  ASSERT_EQ(status, 2);
  EXPECT_EQ(names(), (std::vector<std::string>{"MFITAC", "MFITAE", "MBITAG", "MAZTHX", "MBITBB 0",
                                               "MBITAK"}));
  // Against the flow the changes are added: 700000 + 340 = 700340 Pa at the tube end, 705340 after
  // the march and 705471 at the inlet header.
  const float PSTSPE = 7.0e5f + 300.0f + 40.0f;
  EXPECT_EQ(call("MBITAG").P, 7.0e5f);
  EXPECT_EQ(call("MAZTHX").P, PSTSPE) << "the enthalpy at the tube end";
  EXPECT_EQ(call("MAZTHX").H, 330.0f);
  const float SHTSO = 330000.0f;
  EXPECT_EQ(call("MBITBB").P, PSTSPE);
  EXPECT_EQ(call("MBITBB").H, SHTSO);
  EXPECT_EQ(call("MBITBB").ws, &marchWorkingSet(MarchDriver::Backward));
  const float PSTSPF = PSTSPE + 5000.0f;
  const float SHTSI = SHTSO + 50000.0f;
  EXPECT_EQ(call("MBITAK").P, PSTSPF);
  EXPECT_EQ(call("MBITAK").H, SHTSI);
  EXPECT_EQ(call("MBITAK").X, 2.0f) << "the inlet nozzle's flow GFTHI";

  EXPECT_EQ(utsinl.PSTSIU, PSTSPF + 21.0f + 110.0f) << "the first step plus both inlet changes";
  EXPECT_EQ(utsinl.SHTSIU, SHTSI);
  EXPECT_EQ(utsinl.TTTSIU, SHTSI / 1000.0f);
  EXPECT_EQ(utsinl.XGTSIU, 0.75f);
  EXPECT_EQ(utsout.SHTSOU, SHTSO);
  EXPECT_EQ(utsout.PSTSOU, 7.0e5f) << "the given outlet stays";
  EXPECT_EQ(utsout.TTTSOU, 330.0f);
  EXPECT_EQ(wpdtsx.PDTS1W, 110.0f);
  EXPECT_EQ(wpdtsx.PDTS2W, 21.0f);
  EXPECT_EQ(wpdtsx.PDTS3W, 300.0f);
  EXPECT_EQ(wpdtsx.PDTS4W, 40.0f);
  expectXsideStored();
}

// Two rounds of a backward and a forward sweep on one working set: the first
// backward sweep starts from the outlet estimate, the second from the first
// forward result; the forward sweeps march from the given inlet's enthalpy.
TEST_F(MarchDrivers, CounterCurrentSweepsBackAndForthOnOneWorkingSet) {
  markResults();
  int status = 2;
  MCITAA(status);
  ASSERT_EQ(status, 2);
  EXPECT_EQ(names(),
            (std::vector<std::string>{"MFITAC", "MFITAE", "MFITAG", "MAZTHX", "MBITAG", "MAZTHX",
                                      "MBITBB 1", "MFITBB 2", "MBITBB 3", "MFITBB 4", "MFITAK"}));
  const float PSTSPI = 8.0e5f - 120.0f;
  const float PSTSPE = 7.0e5f + 340.0f;
  const float SHTSI = 360000.0f;
  const float estimate = 330000.0f;
  EXPECT_EQ(call("MAZTHX", 1).P, PSTSPI);
  EXPECT_EQ(call("MAZTHX", 2).P, PSTSPE);
  EXPECT_EQ(call("MAZTHX", 2).H, 330.0f) << "the outlet estimate of /UTSOUT/";
  EXPECT_EQ(call("MBITBB", 1).H, estimate);
  EXPECT_EQ(call("MBITBB", 1).P, PSTSPE);
  EXPECT_EQ(call("MFITBB", 1).H, SHTSI);
  EXPECT_EQ(call("MFITBB", 1).P, PSTSPI);
  // 308000 J/kg, the result of sweep 2. Sweep 3 starts from it in place of the 330000 estimate,
  // while sweep 4 starts again from the inlet's 360000 and ends at 306000.
  const float firstForward = SHTSI - 50000.0f - 2000.0f;
  EXPECT_EQ(call("MBITBB", 2).H, firstForward) << "the second backward sweep from it";
  EXPECT_EQ(call("MBITBB", 2).P, PSTSPE);
  EXPECT_EQ(call("MFITBB", 2).H, SHTSI);
  const MarchWorkingSet* own = &marchWorkingSet(MarchDriver::CounterCurrent);
  EXPECT_NE(own, &marchWorkingSet(MarchDriver::Forward));
  EXPECT_NE(own, &marchWorkingSet(MarchDriver::Backward));
  for (const Call& c : calls)
    if (c.ws != nullptr) {
      EXPECT_EQ(c.ws, own) << c.name << " " << c.JSWEEP;
    }
  // The distribution switch is one copy across the sweeps.
  EXPECT_EQ(call("MBITBB", 1).JDSTS, 1);
  EXPECT_EQ(call("MBITBB", 2).JDSTS, 4) << "as the first forward sweep left it";
  EXPECT_EQ(qcntrl.JDSTSQ, 1);

  const float SHTSO = SHTSI - 50000.0f - 4000.0f;
  const float PSTSPO = PSTSPI - 5000.0f;
  EXPECT_EQ(call("MFITAK").P, PSTSPO);
  EXPECT_EQ(call("MFITAK").H, SHTSO);
  EXPECT_EQ(utsout.PSTSOU, PSTSPO - 310.0f - 41.0f);
  EXPECT_EQ(utsout.SHTSOU, SHTSO);
  EXPECT_EQ(utsout.TTTSOU, SHTSO / 1000.0f) << "the computed outlet, not the estimate";
  EXPECT_EQ(utsout.XGTSOU, 0.25f);
  EXPECT_EQ(utsinl.SHTSIU, SHTSI) << "the given inlet's enthalpy";
  // The first estimate from MBITAG, 300 and 40 Pa, must have been replaced by MFITAK's values.
  EXPECT_EQ(wpdtsx.PDTS3W, 310.0f) << "the outlet nozzle from the computed tube end";
  EXPECT_EQ(wpdtsx.PDTS4W, 41.0f);
  expectXsideStored();
}

// The forward sweeps march from SHTSIU itself: the degenerate-balance rule
// that lowers their inlet enthalpy lowers the stored one.
TEST_F(MarchDrivers, CounterCurrentKeepsALoweredInletEnthalpy) {
  lowerInlet = true;
  int status = 2;
  MCITAA(status);
  ASSERT_EQ(status, 2);
  // Each forward sweep takes off 100 J/kg in place: 360000 becomes 359900, which the second sweep
  // is given, and then 359800.
  EXPECT_EQ(call("MFITBB", 2).H, 360000.0f - 100.0f) << "the second forward sweep from it";
  EXPECT_EQ(utsinl.SHTSIU, 360000.0f - 200.0f);
}

// A fatal status from any callee ends the rating at once: nothing after it
// runs, and the result blocks keep their values, except that the
// counter-current scheme has stored the inlet enthalpy once it is known.
TEST_F(MarchDrivers, AFatalStatusLeavesTheResultBlocksAsTheyWere) {
  // callsMade includes the failing call itself. In MCITAA the inlet enthalpy is known after the
  // fourth call, so a failure from the fifth call on finds it stored.
  struct Case {
    void (*driver)(int&);
    const char* name;
    const char* failing;
    int nth;
    int callsMade;
    bool inletStored;
  };
  const Case cases[] = {
      {MFITAA, "MFITAA", "MFITAC", 1, 1, false}, {MFITAA, "MFITAA", "MFITAE", 1, 2, false},
      {MFITAA, "MFITAA", "MFITAG", 1, 3, false}, {MFITAA, "MFITAA", "MAZTHX", 1, 4, false},
      {MFITAA, "MFITAA", "MFITBB", 1, 5, false}, {MFITAA, "MFITAA", "MFITAK", 1, 6, false},
      {MBITAA, "MBITAA", "MBITAG", 1, 3, false}, {MBITAA, "MBITAA", "MAZTHX", 1, 4, false},
      {MBITAA, "MBITAA", "MBITBB", 1, 5, false}, {MBITAA, "MBITAA", "MBITAK", 1, 6, false},
      {MCITAA, "MCITAA", "MFITAG", 1, 3, false}, {MCITAA, "MCITAA", "MBITAG", 1, 5, true},
      {MCITAA, "MCITAA", "MBITBB", 1, 7, true},  {MCITAA, "MCITAA", "MFITBB", 2, 10, true},
      {MCITAA, "MCITAA", "MFITAK", 1, 11, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " with a fatal " + c.failing);
    // The cases share one fixture without a new SetUp. That works because a failed rating leaves
    // the given inputs alone, and the marks are set again for each case.
    calls.clear();
    failing = c.failing;
    // A failure of the nth call only: the doubles count by name.
    int seen = 0;
    MarchDriverCallees& t = marchDriverCallees();
    // Drops the wrapper of an earlier case, whose counter was local to that pass of the loop.
    installDoubles();
    if (c.nth > 1) {
      const std::string name = c.failing;
      failing.clear();
      // A copy of the double; calling through the table entry from inside the wrapper would call
      // the wrapper itself. Only MFITBB is wrapped, so nth above 1 has an effect for that routine
      // alone.
      auto real = t.mfitbb;
      t.mfitbb = [&, real](const MarchCase& mc, MarchWorkingSet& ws, int J, float G, float P,
                           float& HI, float& PO, float& HO, int& D, int& st) {
        real(mc, ws, J, G, P, HI, PO, HO, D, st);
        if (++seen == c.nth) st = 1;
      };
    }
    markResults();
    int status = 2;
    c.driver(status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(static_cast<int>(calls.size()), c.callsMade);
    expectUnchanged(c.inletStored);
    if (c.inletStored) {
      EXPECT_EQ(utsinl.SHTSIU, 360000.0f);
    }
  }
}

// A tube-side flow at the unset marker (not given) or zero cannot be rated:
// 5507 before anything is called or changed.
TEST_F(MarchDrivers, NoTubeSideFlowStopsBeforeTheRating) {
  // Pointers to members pick the flow to spoil; a null one leaves that block as it is.
  struct Case {
    float UTSINL::*inlet;
    float UTSOUT::*outlet;
    const char* what;
  };
  const Case cases[] = {{&UTSINL::GFTSIU, nullptr, "no flow into the tubes"},
                        {&UTSINL::GFTHIU, nullptr, "no flow through the inlet nozzles"},
                        {nullptr, &UTSOUT::GFTHOU, "no flow through the outlet nozzles"}};
  for (const Case& c : cases) {
    for (void (*driver)(int&) : {MFITAA, MBITAA, MCITAA}) {
      SCOPED_TRACE(c.what);
      // Restores the flow spoiled in the pass before and empties the error unit, so that exactly
      // one 5507 is expected per driver.
      SetUp();
      // The inlet cases use the unset marker and the outlet case uses zero, so both kinds of
      // absent flow are covered.
      if (c.inlet != nullptr) utsinl.*c.inlet = 1.0e-20f;
      if (c.outlet != nullptr) utsout.*c.outlet = 0.0f;
      markResults();
      int status = 2;
      driver(status);
      EXPECT_EQ(status, 1);
      EXPECT_EQ(test::fatalMessages(kErrorsUnit), std::vector<int>{5507});
      EXPECT_TRUE(calls.empty());
      // False for MCITAA too: the check comes before its early store of the inlet enthalpy.
      expectUnchanged(false);
    }
  }
}

TEST_F(MarchDrivers, MonitorLevelFiveOffWritesNothing) {
  // The drivers run one after another on the same blocks, so later ones see results of earlier
  // ones; only the status and the empty unit are checked.
  for (void (*driver)(int&) : {MFITAA, MBITAA, MCITAA}) {
    int status = 2;
    driver(status);
    EXPECT_EQ(status, 2);
  }
  EXPECT_EQ(test::unitText(kMonitorUnit), "");
}

TEST_F(MarchDrivers, MonitorBlocksNameTheDriverAndTheStatesOfItsEnds) {
  qmontr.JMNTRQ(5) = 1;
  struct Case {
    void (*driver)(int&);
    const char* input;
    const char* output;
    const char* computedPressure;
  };
  const Case cases[] = {
      {MFITAA, "S/R MFITAA INPUT", "S/R MFITAA OUTPUT", "PSTSO"},
      {MBITAA, "S/R MBITAA INPUT", "S/R MBITAA OUTPUT", "PSTSI"},
      {MCITAA, "S/R MCITAA INPUT", "S/R MCITAA OUTPUT", "PSTSO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    // Reopened empty for each driver, so the first record is this driver's own heading.
    platform::closeUnit(kMonitorUnit);
    platform::openUnitMemory(kMonitorUnit, "NORVMN");
    int status = 2;
    c.driver(status);
    const std::vector<std::string>& lines = *platform::memoryRecords(kMonitorUnit);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), std::string(" ") + c.input);
    const std::string text = test::unitText(kMonitorUnit);
    for (const char* label : {"GFARF", "GHARIU", "JIDAR", "JTPFA", "GFTHI", "GFTHO", "GFTSI",
                              "JPHTS", "GHARO", "PSARO", "TTARO", "PDTS1", "PDTS4", "PDARX"})
      EXPECT_NE(text.find(label), std::string::npos) << label;
    // The searches that follow start at the output heading, so text in the input block cannot
    // satisfy them.
    const std::size_t out = text.find(std::string(" ") + c.output);
    ASSERT_NE(out, std::string::npos);
    EXPECT_NE(text.find(c.computedPressure, out), std::string::npos) << "the computed end";
    // PDARX(1:13) through the array printer: its values 10 .. 130 Pa.
    EXPECT_NE(text.find("1.300E+02", out), std::string::npos);
  }
}

}  // namespace march_drivers_test
}  // namespace keld::engine
