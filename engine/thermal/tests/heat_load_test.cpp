/*
 * Checks IQLOAD, the set-up of the tube-side heat load, against a model fluid whose properties can
 * be worked out by hand. The fixture puts Stream behind the PPTVAL table service, so the routine's
 * property calls are answered by evaluate. A test fills the global blocks, runs the routine and
 * reads the inlet and outlet states, the zone loads in heatLoadState or the messages. Tests with
 * several cases call SetUp again for each one, as blocks, message counts and unit text would
 * otherwise carry over.
 */
#include "engine/thermal/heat_load.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/control/messages.h"
#include "engine/control/seams.h"
#include "engine/thermal/stream_tables.h"
#include "engine/thermal/tests/message_capture.h"
#include "platform/fileio.h"
#include "platform/tests/fp_traps.h"

namespace keld::engine {
namespace {

using test::fatalMessages;
using test::warningCount;

constexpr int kErrorsUnit = 23;
constexpr float kBubble = 373.15f;  // bubble point, K, at every pressure
constexpr float kCpLiquid = 4000.0f;
constexpr float kCpVapour = 2000.0f;
constexpr float kLatent = 2.0e6f;

// A tube-side stream with a bubble point of 373.15 K at every pressure and a
// dew point `range` K above it; the enthalpy is linear in temperature in the
// liquid (4000 J/kg K from 273.15 K) and the vapour (2000 J/kg K), and in the
// quality over the two-phase range (latent heat 2E6 J/kg), the temperature
// rising linearly with the quality from bubble to dew point.
struct Stream {
  float range = 0.0f;
  std::vector<int> modes;  // the modes called, in order
  // When set, replaces the quality that mode 1 returns.
  std::function<void(float t, float& x)> overrideQuality;
  // 0 matches no mode, so calls succeed until a test names one of 1 to 5.
  int failMode = 0;  // a mode whose call fails

  float dew() const { return kBubble + range; }
  float hBubble() const { return kCpLiquid * (kBubble - 273.15f); }
  float hDew() const { return hBubble() + kLatent; }

  // Modes 1, 2 and 3 start from temperature, enthalpy and quality in turn and fill in the other
  // two; 4 and 5 return the bubble and dew points and leave x as it came. The references serve as
  // input and output, so what the caller must set depends on the mode.
  void evaluate(int mode, float& t, float& h, float& x, int& flag) {
    modes.push_back(mode);
    flag = 0;
    if (mode == failMode) {
      flag = 1;
      // A failed call spoils all three values, so a caller that takes them in spite of the flag
      // shows it in its results.
      t = h = x = -9.9e9f;
      return;
    }
    switch (mode) {
    case 1:
      if (t <= kBubble) {
        h = kCpLiquid * (t - 273.15f);
        x = 0.0f;
      } else if (t >= dew()) {
        h = hDew() + kCpVapour * (t - dew());
        x = 1.0f;
      } else {
        // A pure fluid does not get here: with a range of 0 one of the two tests above holds, so
        // the division is not by 0. With a range of 10 K, 375.15 K gives x = 0.2 and h = 4.0E5 +
        // 0.2 x 2.0E6 = 8.0E5 J/kg.
        x = (t - kBubble) / range;
        h = hBubble() + x * kLatent;
      }
      // Comes after the enthalpy is set, so a replaced quality leaves h at the value for the
      // temperature.
      if (overrideQuality) overrideQuality(t, x);
      break;
    case 2:
      if (h <= hBubble()) {
        t = 273.15f + h / kCpLiquid;
        x = 0.0f;
      } else if (h >= hDew()) {
        t = dew() + (h - hDew()) / kCpVapour;
        x = 1.0f;
      } else {
        // Enthalpy, unlike temperature, fixes the quality of a pure fluid too: with a range of 0,
        // 1.4E6 J/kg gives x = 0.5 at 373.15 K.
        x = (h - hBubble()) / kLatent;
        t = kBubble + x * range;
      }
      break;
    case 3:
      t = kBubble + x * range;
      h = hBubble() + x * kLatent;
      break;
    case 4:
      t = kBubble;
      h = hBubble();
      break;
    case 5:
      t = dew();
      h = hDew();
      break;
    default: flag = 1;
    }
  }
};

class HeatLoad : public ::testing::Test {
 protected:
  // Also called inside the loops over cases. It does not touch fluid, so a range, failing mode or
  // replaced quality lasts until the test changes it.
  void SetUp() override {
    resetCommons();
    resetSeams();
    resetGeometryBlocks();
    resetStreamBlocks();
    resetCalcBlocks();
    platform::closeAllUnits();
    qdvice.MWARNQ = kErrorsUnit;
    platform::openUnitMemory(kErrorsUnit, "NORVER");
    // 2 keeps the monitor levels silent; a test sets single levels to 1 to get output.
    qmontr.JMNTRQ.fill(2);
    qcntrl.JUNIT(2) = 1;
    qcntrl.JOPTNQ = 0;
    qcntrl.JPHTSQ = 2;
    qcntrl.JSTHTQ = 2;  // cooled
    qgbund.NRPBNQ = 1;
    // This 2 doubles the flow of 1.5 kg/s to the 3 kg/s on which the expected loads are based.
    qgunit.NBNBYQ = 2;
    qgunit.NBYUNQ = 1;
    qgbund.NTSPSQ = 1;
    qtheat.JFDTSQ = 1;
    utsinl.GFTSIU = 1.5f;
    utsinl.PSTSIU = 2.0e6f;
    utsout.PSTSOU = 1.9e6f;
    // 1e-20 marks a quality or load as not given, which differs from a given quality of 0.
    utsinl.XGTSIU = 1e-20f;
    utsout.XGTSOU = 1e-20f;
    qtheat.QDTSIQ = 1e-20f;
    qpbund.QDARIQ = 1e-20f;
    // The service is global and the function keeps a pointer to this fixture, so TearDown has to
    // take it out before the fixture is gone.
    streamTableServices().PPTVAL = [this](int stream, int, int mode, float, float& t, float& h,
                                          float& x, float&, int& flag) {
      EXPECT_EQ(stream, 1);
      fluid.evaluate(mode, t, h, x, flag);
    };
  }
  void TearDown() override {
    resetStreamTableServices();
    platform::closeAllUnits();
  }

  // A liquid cooled from 340 K to 330 K: 40000 J/kg, 120 kW at 3 kg/s.
  void liquidCooledBy10K() {
    qcntrl.JPHTSQ = 1;
    utsinl.TTTSIU = 340.0f;
    utsout.TTTSOU = 330.0f;
  }

  int run() {
    int status = 2;
    IQLOAD(status);
    return status;
  }

  Stream fluid;
  platform::test::FpTraps traps;
};

TEST_F(HeatLoad, GivenQualitiesStandOnlyForAPureFluid) {
  struct Case {
    float range;
    int option;
    float inletQuality, outletQuality;
    int message;
    float quality;  // the inlet quality used
    const char* why;
  };
  // In the mixture cases the inlet is 2 K above the bubble point, so its quality is 2 / 10 = 0.2,
  // which replaces the given one; the message depends on the option and on the end that was
  // quoted. A pure fluid has one temperature for all two-phase qualities and needs the given
  // value.
  const Case kCases[] = {
      {0.0f, 0, 0.5f, 1e-20f, 0, 0.5f, "a pure fluid keeps 0.5"},
      {10.0f, 0, 0.5f, 1e-20f, 3044, 0.2f, "a 10 K range: 3044, the quality from 375.15 K"},
      {10.0f, 1, 0.5f, 0.0f, 0, 0.2f, "option 1 quotes the outlet quality only"},
      {10.0f, 1, 1e-20f, 0.5f, 3045, 0.2f, "option 1 with an outlet quality: 3045"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    SetUp();
    fluid.range = c.range;
    qcntrl.JOPTNQ = c.option;
    utsinl.XGTSIU = c.inletQuality;
    utsout.XGTSOU = c.outletQuality;
    utsinl.TTTSIU = c.range > 0.0f ? kBubble + 2.0f : kBubble;
    utsout.TTTSOU = 350.0f;
    ASSERT_EQ(run(), 2);
    EXPECT_FLOAT_EQ(utsinl.XGTSIU, c.quality);
    EXPECT_FLOAT_EQ(utsinl.SHTSIU, fluid.hBubble() + c.quality * kLatent);
    EXPECT_EQ(warningCount(3044), c.message == 3044 ? 1 : 0);
    EXPECT_EQ(warningCount(3045), c.message == 3045 ? 1 : 0);
  }
}

TEST_F(HeatLoad, GivenInletTemperatureNearSaturationStands) {
  struct Case {
    float offset;
    float pressure;
    int message;
    float temperature;
    const char* why;
  };
  // The pure fluid boils at 373.15 K, so a quality of 0.5 and a temperature of 373.45 K contradict
  // each other: the quality is kept and the temperature moved. The pressure only picks the message
  // number.
  const Case kCases[] = {
      {0.05f, 2.0e6f, 0, kBubble + 0.05f, "within 0.1 K: the given temperature"},
      {0.3f, 2.0e6f, 3048, kBubble, "0.3 K off: the saturation temperature, 3048"},
      {0.3f, 5.0e5f, 3064, kBubble, "the same below 1E6 Pa: 3064"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    SetUp();
    utsinl.PSTSIU = c.pressure;
    utsout.PSTSOU = c.pressure;
    utsinl.XGTSIU = 0.5f;
    utsinl.TTTSIU = kBubble + c.offset;
    utsout.TTTSOU = 350.0f;
    ASSERT_EQ(run(), 2);
    EXPECT_FLOAT_EQ(utsinl.TTTSIU, c.temperature);
    EXPECT_FLOAT_EQ(utsinl.XGTSIU, 0.5f);
    EXPECT_FLOAT_EQ(utsinl.SHTSIU, fluid.hBubble() + 0.5f * kLatent);
    if (c.message != 0) {
      EXPECT_EQ(warningCount(c.message), 1);
      // The message carries the given temperature as its first real value and the one used instead
      // as its fourth; TTTSIU itself is already overwritten by then.
      EXPECT_FLOAT_EQ(test::messageRecord(c.message).realValues(1), kBubble + c.offset);
      EXPECT_FLOAT_EQ(test::messageRecord(c.message).realValues(4), kBubble);
    } else {
      EXPECT_EQ(warningCount(3048) + warningCount(3064), 0);
    }
  }
}

TEST_F(HeatLoad, GivenOutletQualityOutsideTwoPhaseIsReplaced) {
  struct Case {
    float given, computed;
    int message;
    const char* why;
  };
  const Case kCases[] = {
      {1.5f, 1.0f, 0, "1.5 becomes the computed 1.0 silently"},
      {0.0f, 0.3f, 3047, "0 that computes as 0.3 raises 3047"},
      {0.0f, 0.005f, 0, "within 0.01 raises nothing"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    SetUp();
    qcntrl.JOPTNQ = 2;
    utsinl.TTTSIU = 420.0f;
    utsout.TTTSOU = 360.0f;
    utsout.XGTSOU = c.given;
    // Copied so that the stored function, which stays in fluid after the loop, does not refer to
    // the case.
    const float computed = c.computed;
    fluid.overrideQuality = [computed](float t, float& x) {
      // Only the outlet is at exactly 360 K, so the inlet at 420 K keeps the quality of the model.
      if (t == 360.0f) x = computed;
    };
    ASSERT_EQ(run(), 2);
    EXPECT_FLOAT_EQ(utsout.XGTSOU, c.computed);
    EXPECT_EQ(warningCount(3047), c.message == 3047 ? 1 : 0);
  }
}

TEST_F(HeatLoad, TwoPhaseQualityThatTheTablesCannotMatchStopsTheCase) {
  utsinl.XGTSIU = 0.5f;
  utsinl.TTTSIU = kBubble;
  utsout.TTTSOU = 350.0f;
  // These tables give one temperature and enthalpy for every call and answer a quality of 0.5 with
  // 0.2 in mode 3, so no state fits the given inlet.
  streamTableServices().PPTVAL = [](int, int, int mode, float, float& t, float& h, float& x, float&,
                                    int& flag) {
    flag = 0;
    t = kBubble;
    h = 4.0e5f;
    if (mode == 3) x = 0.2f;
  };
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(fatalMessages(kErrorsUnit), std::vector<int>{3033});
  EXPECT_EQ(utsinl.GFTHIU, 0.0f) << "the set-up stops at once";
}

TEST_F(HeatLoad, ZoneLoadsAddUpToTheStreamLoad) {
  // Flow 2 x 1.5 kg/s; a mixture with bubble point 373.15 K, dew point 383.15 K.
  struct Case {
    int phase, heated;
    float tin, tout;
    float vapour, twoPhase, liquid;  // expected, in units of the flow x J/kg
    const char* why;
  };
  const float hb = 4000.0f * 100.0f;
  const float hd = hb + kLatent;
  // Loads are positive for a cooled stream and negative for a heated one. In the first case 3 kg/s
  // gives 3 x 40000 = 120 kW in the vapour, 3 x 2.0E6 = 6 MW in the two-phase range and 3 x 80000
  // = 240 kW in the liquid.
  const Case kCases[] = {
      {2, 2, 403.15f, 353.15f, 2000.0f * 20.0f, hd - hb, hb - 4000.0f * 80.0f,
       "cooled from vapour to liquid: three zones"},
      {2, 2, 403.15f, 378.15f, 2000.0f * 20.0f, hd - (hb + 0.5f * kLatent), 1e-5f,
       "cooled from vapour into the two-phase range"},
      {2, 1, 353.15f, 403.15f, -2000.0f * 20.0f, hb - hd, 4000.0f * 80.0f - hb,
       "heated from liquid to vapour: the mirror image"},
      {1, 2, 350.0f, 300.0f, 1e-5f, 1e-5f, 4000.0f * 50.0f, "a liquid: the liquid zone only"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    SetUp();
    fluid.range = 10.0f;
    qcntrl.JPHTSQ = c.phase;
    qcntrl.JSTHTQ = c.heated;
    utsinl.TTTSIU = c.tin;
    utsout.TTTSOU = c.tout;
    ASSERT_EQ(run(), 2);
    const HeatLoadState& s = heatLoadState();
    const float flow = 3.0f;
    // A zone the stream does not pass through holds 1e-5 itself, so that value must not be
    // multiplied by the flow.
    auto expected = [flow](float q) { return std::fabs(q) <= 1e-5f ? q : q * flow; };
    EXPECT_NEAR(s.QDTST[0], expected(c.vapour), 1.0f);
    EXPECT_NEAR(s.QDTST[1], expected(c.twoPhase), 1.0f);
    EXPECT_NEAR(s.QDTST[2], expected(c.liquid), 1.0f);
    // The tolerance is wider than for the zones: a float near 6.4E6 W resolves only 0.5 W, and the
    // total collects several roundings.
    EXPECT_NEAR(s.QDTSI, (utsinl.SHTSIU - utsout.SHTSOU) * flow, 4.0f);
    EXPECT_FLOAT_EQ(qtheat.QDTSIQ, std::fabs(s.QDTSI)) << "no load given: the stream's";
  }
}

TEST_F(HeatLoad, EqualEnthalpiesLeaveThreeEmptyZones) {
  qcntrl.JPHTSQ = 1;
  utsinl.TTTSIU = 330.0f;
  utsout.TTTSOU = 330.0f;
  ASSERT_EQ(run(), 2);
  const HeatLoadState& s = heatLoadState();
  EXPECT_FLOAT_EQ(s.QDTST[0], 1e-5f);
  EXPECT_FLOAT_EQ(s.QDTST[1], 1e-5f);
  EXPECT_FLOAT_EQ(s.QDTST[2], 1e-5f);
  // The total is the sum of the three fillers, 3 x 1e-5, rather than 0.
  EXPECT_FLOAT_EQ(s.QDTSI, 3e-5f);
}

TEST_F(HeatLoad, SpecifiedDutyAboveTheStreamsIsReported) {
  // Liquid cooled by 10 K at 3 kg/s: 120 kW.
  struct Case {
    float factor;
    int message;
    const char* why;
  };
  // Against 120 kW, a factor of 1.04 is 124.8 kW and 1.06 is 127.2 kW, which brackets the limit
  // between 4 and 6 % above.
  const Case kCases[] = {
      {1.04f, 0, "4 % above: nothing"},
      {1.06f, 3057, "6 % above: 3057"},
      {0.5f, 0, "any amount below: nothing"},
      {10.0f, 3056, "1.2 MW given: the wide number format, 3056"},
      {2.0f, 0, "the checking option: no check, the stream's load"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    SetUp();
    liquidCooledBy10K();
    qtheat.QDTSIQ = c.factor * 120000.0f;
    // The factor 2.0 marks the checking case; another row with 2.0 would be run that way too.
    const bool checking = c.factor == 2.0f;
    if (checking) qcntrl.JOPTNQ = 8;
    ASSERT_EQ(run(), 2);
    EXPECT_EQ(warningCount(3057), c.message == 3057 ? 1 : 0);
    EXPECT_EQ(warningCount(3056), c.message == 3056 ? 1 : 0);
    const float expected = checking ? std::fabs(heatLoadState().QDTSI) : c.factor * 120000.0f;
    EXPECT_FLOAT_EQ(qtheat.QDTSIQ, expected) << "the specified duty stays, except for checking";
  }
}

TEST_F(HeatLoad, FrameBundlesCarryTwiceTheFlowThroughOneHeader) {
  struct Case {
    int shape, direction;
    float inlet, outlet;
    const char* why;
  };
  // The factors apply to the bundle flow of 1.5 kg/s, so 2.0 means 3 kg/s through that header. A
  // negative direction is downflow.
  const Case kCases[] = {
      {3, -2, 2.0f, 1.0f, "A frame, downflow: twice through the inlet header"},
      {3, 2, 1.0f, 2.0f, "A frame, upflow: twice through the outlet header"},
      {4, -2, 1.0f, 2.0f, "V frame, downflow: exchanged"},
      {4, 2, 2.0f, 1.0f, "V frame, upflow"},
      {1, -2, 1.0f, 1.0f, "a flat bundle: the bundle flow"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    SetUp();
    liquidCooledBy10K();
    qgunit.JSHFAQ = c.shape;
    qtheat.JFDTSQ = c.direction;
    ASSERT_EQ(run(), 2);
    EXPECT_FLOAT_EQ(utsinl.GFTHIU, c.inlet * 1.5f);
    EXPECT_FLOAT_EQ(utsout.GFTHOU, c.outlet * 1.5f);
  }
}

TEST_F(HeatLoad, FatalConditionsStopTheCase) {
  struct Case {
    int phase, heated, shape, passes, direction, failMode;
    std::vector<int> messages;
    const char* why;
  };
  // The A-frame case breaks two rules and expects both numbers, so the routine has to reach the
  // second check before it stops.
  const std::vector<Case> kCases = {
      {1, 1, 1, 1, 1, 0, {3066}, "a heated stream whose outlet is colder"},
      {2, 2, 3, 2, 2, 0, {3060, 3061}, "a multipass A-frame condenser with upflow"},
      {2, 2, 1, 1, 1, 4, {3076}, "the bubble point cannot be evaluated"},
      {1, 2, 1, 1, 1, 2, {3076}, "the outlet state cannot be evaluated"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    SetUp();
    qcntrl.JPHTSQ = c.phase;
    qcntrl.JSTHTQ = c.heated;
    qgunit.JSHFAQ = c.shape;
    qgbund.NTSPSQ = c.passes;
    qtheat.JFDTSQ = c.direction;
    fluid.failMode = c.failMode;
    utsinl.TTTSIU = 340.0f;
    utsout.TTTSOU = 330.0f;
    utsout.SHTSOU = 123.0f;
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(fatalMessages(kErrorsUnit), c.messages);
    if (c.failMode == 2) {
      // The failed call returned -9.9e9 as the temperature; 330 K shows that it was not stored.
      EXPECT_FLOAT_EQ(utsout.TTTSOU, 330.0f) << "nothing is taken from a failed evaluation";
      EXPECT_EQ(utsinl.GFTHIU, 0.0f);
    }
  }
}

TEST_F(HeatLoad, TraceAndMonitorOutputFollowTheirLevels) {
  constexpr int kMonitorUnit = 14;
  struct Case {
    int level6, level15, level16;
    bool input, output;
  };
  // Level 6 alone brings the input trace, and either 15 or 16 is enough for the output block.
  const Case kCases[] = {
      {2, 2, 2, false, false},
      {1, 2, 2, true, false},
      {2, 1, 2, false, true},
      {2, 2, 1, false, true},
  };
  for (const Case& c : kCases) {
    SetUp();
    qdvice.MONTRQ = kMonitorUnit;
    // Has to follow SetUp, which closes all units.
    platform::openUnitMemory(kMonitorUnit, "MONITOR");
    qmontr.JMNTRQ(6) = c.level6;
    qmontr.JMNTRQ(15) = c.level15;
    qmontr.JMNTRQ(16) = c.level16;
    liquidCooledBy10K();
    ASSERT_EQ(run(), 2);
    const std::string text = test::unitText(kMonitorUnit);
    EXPECT_EQ(text.find("S/R IQLOAD INPUT TRACE") != std::string::npos, c.input);
    EXPECT_EQ(text.find("S/R IQLOAD MONITOR OUTPUT") != std::string::npos, c.output);
    EXPECT_EQ(text.find("IERFTL") != std::string::npos, c.output);
  }
}

}  // namespace
}  // namespace keld::engine
