// Fan speeds, powers and noise levels of the final calculations.

#include "engine/thermal/fan_noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/result_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/thermal/tests/message_capture.h"
#include "platform/fileio.h"
#include "platform/tests/fp_traps.h"

namespace keld::engine {
namespace fan_noise_test {

using test::warningCount;

constexpr int kMonitorUnit = 57;

// Ideal-gas density of dry air, kg/m3, as the independent reference of the
// property fit (which agrees within a few parts in a thousand).
double idealAir(double p, double t) { return p * 28.96 / (8314.46 * t); }

// A forced-draught unit of 2 bays with 2 fans of 3 m each and 2 bundles of
// 9 m by 3 m per bay; 100 kg/s of dry air per fan at 308.15 K raised 150 Pa
// by the fans; drive and static efficiencies 95 and 70 %; winter design
// temperature 263.15 K.
class FanNoise : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCommons();
    qcntrl.JPHARQ = 1;
    qcntrl.JUNOPQ = 1;
    QGUNIT& u = qgunit;
    u.JTPFAQ = 1;
    u.NBNBYQ = 2;
    u.NBYUNQ = 2;
    u.NFABYQ = 2;
    qgbund.DDBNLQ = 9.0f;
    qgbund.DDBNWQ = 3.0f;
    qfanhw.DIFAEQ = 3.0f;
    qfanhw.EYFADQ = 95.0f;
    qfanhw.EYFASQ = 70.0f;
    qfanhw.TTFAWQ = 263.15f;
    uarinl.PSARIU = 101325.0f;
    uarinl.TTARIU = 308.15f;
    uarout.PSAROU = 101000.0f;
    uarout.TTAROU = 330.0f;
    upunit.GFARFU = 100.0f;
    upunit.GFARBU = 100.0f;
    wpdarx.PDARXW(5) = -150.0f;
    wnoise.GDARSW = 1.2f;
  }
  void TearDown() override {
    platform::closeAllUnits();
    resetCommons();
  }
  int run() {
    int status = 2;
    UAFANS(status);
    return status;
  }

  platform::test::FpTraps traps_;
};

// The levels of the method worked by hand (a short script of the published
// formulas with the ideal-gas density): forced draught 111.04 and 99.01 dBA
// per fan, 117.06 and 105.03 per unit, 99.04 and 87.01 dBA 1 m from the fan,
// 90.52 and 78.50 dBA 0.3 m from the bundle; 531.3 and 323.7 rev/min; 19.69
// kW per fan, 23.06 kW in winter.
TEST_F(FanNoise, ForcedDraughtMatchesTheMethodWorkedByHand) {
  ASSERT_EQ(run(), 2);
  const WNOISE& n = wnoise;
  const double rho = idealAir(101325.0, 308.15);
  EXPECT_NEAR(n.VRFANW, 100.0 / rho, 0.005 * 100.0 / rho);
  EXPECT_NEAR(n.VRFASW, 100.0 / 1.2, 1e-3) << "the mass flow at standard density";
  EXPECT_NEAR(n.RVFANW(1), 531.26, 1.5);
  EXPECT_NEAR(n.RVFANW(2), 323.67, 1.0);
  EXPECT_NEAR(n.WWFASW, 19694.8, 0.005 * 19694.8);
  EXPECT_NEAR(n.WWFAWW, 23062.7, 0.005 * 23062.7);
  const double perFan[2] = {111.037, 99.011}, perUnit[2] = {117.057, 105.031};
  const double nearFan[2] = {99.037, 87.011}, nearBundle[2] = {90.523, 78.497};
  for (int k = 1; k <= 2; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(n.WAFANW(k), perFan[k - 1], 0.1);
    EXPECT_NEAR(n.WAUNWW(k), perUnit[k - 1], 0.1);
    EXPECT_NEAR(n.PAFA1W(k), nearFan[k - 1], 0.1);
    EXPECT_NEAR(n.PAFA3W(k), nearBundle[k - 1], 0.1);
  }
  for (float third : {n.RVFANW(3), n.WAFANW(3), n.WAUNWW(3), n.PAFA1W(3), n.PAFA3W(3)})
    EXPECT_EQ(third, 0.0f) << "no characteristic: no actual speed, and no actual level ever";
  EXPECT_EQ(warningCount(5004), 0);
}

// Whatever the case, estimate 1 is faster by (0.03822/0.00863)^0.333 and
// louder; the unit is louder than one fan by 10 log10 of the fan count; the
// winter power grows with the density at the colder temperature.
TEST_F(FanNoise, EstimatesAndLevelsKeepTheirRatios) {
  struct Case {
    float flow, rise, diameter;
    int fansPerBay;
  };
  const Case cases[] = {
      {100.0f, 150.0f, 3.0f, 2}, {40.0f, 80.0f, 2.4f, 3}, {250.0f, 220.0f, 4.2f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flow);
    upunit.GFARFU = c.flow;
    wpdarx.PDARXW(5) = -c.rise;
    qfanhw.DIFAEQ = c.diameter;
    qgunit.NFABYQ = c.fansPerBay;
    ASSERT_EQ(run(), 2);
    const WNOISE& n = wnoise;
    EXPECT_NEAR(n.RVFANW(1) / n.RVFANW(2), std::pow(0.03822 / 0.00863, 0.333), 1e-4);
    EXPECT_NEAR(n.RVFANW(1) / n.RVFANW(2), 1.6414, 1e-4);
    EXPECT_GT(n.WAFANW(1), n.WAFANW(2));
    EXPECT_GT(n.PAFA1W(1), n.PAFA1W(2));
    EXPECT_GT(n.PAFA3W(1), n.PAFA3W(2));
    for (int k = 1; k <= 2; ++k)
      EXPECT_NEAR(n.WAUNWW(k) - n.WAFANW(k), 10.0 * std::log10(2.0 * c.fansPerBay), 1e-3);
    EXPECT_NEAR(n.WWFAWW / n.WWFASW, 308.15 / 263.15, 1e-5);
    EXPECT_NEAR(n.WWFASW, c.rise * n.VRFANW / (0.95 * 0.70), 1e-4 * n.WWFASW);
  }
}

// Induced draught: the density is that of the outlet air, the winter power
// is 0 with warning 5004, and the source and distance constants differ.
TEST_F(FanNoise, InducedDraughtUsesTheOutletAirAndGivesNoWinterPower) {
  qgunit.JTPFAQ = 2;
  wnoise.WWFAWW = 7.0f;
  ASSERT_EQ(run(), 2);
  const WNOISE& n = wnoise;
  const double rho = idealAir(101000.0, 330.0);
  EXPECT_NEAR(n.VRFANW, 100.0 / rho, 0.005 * 100.0 / rho);
  EXPECT_EQ(n.WWFAWW, 0.0f);
  EXPECT_EQ(warningCount(5004), 1);
  const double perFan[2] = {108.617, 96.591}, nearFan[2] = {95.418, 83.392};
  const double nearBundle[2] = {92.604, 80.578};
  for (int k = 1; k <= 2; ++k) {
    EXPECT_NEAR(n.WAFANW(k), perFan[k - 1], 0.1);
    EXPECT_NEAR(n.PAFA1W(k), nearFan[k - 1], 0.1);
    EXPECT_NEAR(n.PAFA3W(k), nearBundle[k - 1], 0.1);
  }
  EXPECT_NEAR(n.RVFANW(1), 557.26, 1.5);
}

// Without fans, or without a fan pressure rise of at least 0.00001 N/m2,
// only the volume flows are written (without fans per bundle), and no
// message is raised.
TEST_F(FanNoise, WithoutFansOrFanRiseOnlyTheVolumeFlowsAreWritten) {
  struct Case {
    int draught;
    float fanElement;
    float expectedFlow;  // kg/s behind VRFANW
    const char* why;
  };
  const Case cases[] = {
      {3, -150.0f, 60.0f, "no fans: the flow per bundle at the inlet density"},
      {1, -0.000005f, 100.0f, "a rise of 0.000005 N/m2 counts as none"},
      {1, 0.0f, 100.0f, "no rise"},
      {2, 25.0f, 100.0f, "a fan element that is a drop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    resetResultBlocks();
    messageRecords = MessageRecords{};
    wnoise.GDARSW = 1.2f;
    qgunit.JTPFAQ = c.draught;
    wpdarx.PDARXW(5) = c.fanElement;
    upunit.GFARBU = 60.0f;
    qfanch.WAFACQ = 95.0f;
    qfanch.RVFACQ = 250.0f;
    ASSERT_EQ(run(), 2);
    const WNOISE& n = wnoise;
    const double rho = c.draught == 2 ? idealAir(101000.0, 330.0) : idealAir(101325.0, 308.15);
    EXPECT_NEAR(n.VRFANW, c.expectedFlow / rho, 0.005 * c.expectedFlow / rho);
    EXPECT_NEAR(n.VRFASW, c.expectedFlow / 1.2, 1e-3);
    for (const FArray<float, 3>* a : {&n.RVFANW, &n.WAFANW, &n.WAUNWW, &n.PAFA1W, &n.PAFA3W})
      for (float v : *a)
        EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(n.WWFASW, 0.0f);
    EXPECT_EQ(n.WWFAWW, 0.0f);
    EXPECT_EQ(warningCount(5004), 0);
  }
}

// A fan characteristic gives the actual speed; without one it is the fan
// speed of the deck, and without either it is left alone.
TEST_F(FanNoise, TheActualSpeedIsThatOfTheCharacteristicOrTheDeck) {
  qfanch.RVFACQ = 270.0f;
  qfanch.WAFACQ = 0.00001f;
  qfanhw.RVFANQ = 1.0e-20f;
  ASSERT_EQ(run(), 2);
  EXPECT_EQ(wnoise.RVFANW(3), 0.0f) << "a sound power level of 0.00001 gives no characteristic";
  qfanhw.RVFANQ = 300.0f;
  ASSERT_EQ(run(), 2);
  EXPECT_EQ(wnoise.RVFANW(3), 300.0f) << "the speed the deck gives";
  qfanch.WAFACQ = 98.0f;
  ASSERT_EQ(run(), 2);
  EXPECT_EQ(wnoise.RVFANW(3), 270.0f);
}

// Zero data that the levels and powers divide by or take the logarithm of:
// the case goes on with a warning and the quantities concerned unwritten.
TEST_F(FanNoise, ZeroFanBundleOrEfficiencyDataAreWarnedAndLeaveTheirResultsUnwritten) {
  struct Case {
    void (*set)();
    int message;
    bool speeds, power, winter, levels, nearLevels;
    const char* why;
  };
  const Case cases[] = {
      {[] { qfanhw.DIFAEQ = 0.0f; }, 5016, false, false, false, false, false, "fan diameter"},
      {[] { qgunit.NFABYQ = 0; }, 5016, false, false, false, false, false, "fans per bay"},
      {[] { qgunit.NBYUNQ = 0; }, 5016, false, false, false, false, false, "bays per unit"},
      {[] { upunit.GFARFU = 0.0f; }, 5016, false, false, false, false, false, "no flow per fan"},
      {[] { qgbund.DDBNWQ = 0.0f; }, 5017, true, true, true, true, false, "bundle width"},
      {[] { qgunit.NBNBYQ = 0; }, 5017, true, true, true, true, false, "bundles per bay"},
      {[] { qfanhw.EYFASQ = 0.0f; }, 5018, true, false, false, true, true, "static efficiency"},
      {[] { qfanhw.EYFADQ = 0.0f; }, 5018, true, false, false, true, true, "drive efficiency"},
      {[] { qfanhw.TTFAWQ = 0.0f; }, 5019, true, true, false, true, true, "winter temperature"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SetUp();
    c.set();
    ASSERT_EQ(run(), 2);
    EXPECT_EQ(warningCount(c.message), 1);
    const WNOISE& n = wnoise;
    EXPECT_EQ(n.RVFANW(1) > 0.0f, c.speeds);
    EXPECT_EQ(n.WWFASW > 0.0f, c.power);
    EXPECT_EQ(n.WWFAWW > 0.0f, c.winter);
    EXPECT_EQ(n.WAUNWW(2) > 0.0f, c.levels);
    EXPECT_EQ(n.PAFA1W(2) > 0.0f, c.nearLevels);
    EXPECT_EQ(n.PAFA3W(1) > 0.0f, c.nearLevels);
  }
}

// The traces go to the monitor file under the routine's headings only when
// their levels are on.
TEST_F(FanNoise, TracesFollowTheirMonitorLevels) {
  platform::openUnitMemory(kMonitorUnit, "monitor");
  qdvice.MONTRQ = kMonitorUnit;
  ASSERT_EQ(run(), 2);
  EXPECT_EQ(test::unitText(kMonitorUnit), "");
  qmontr.JMNTRQ(20) = 1;
  qmontr.JMNTRQ(7) = 1;
  ASSERT_EQ(run(), 2);
  const std::string text = test::unitText(kMonitorUnit);
  EXPECT_NE(text.find("S/R UAFANS INPUT TRACE"), std::string::npos);
  EXPECT_NE(text.find("S/R UAFANS MONITOR OUTPUT"), std::string::npos);
  EXPECT_NE(text.find("IERFTL"), std::string::npos);
}

}  // namespace fan_noise_test
}  // namespace keld::engine
