#include "engine/thermal/nozzle_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/common/geometry_blocks.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/ppthxe.h"
#include "engine/propcalc/pptint.h"
#include "engine/propcalc/pptval.h"
#include "engine/propcalc/tests/property_evaluation_fixtures.h"
#include "engine/thermal/tests/tube_side_test_support.h"
#include "engine/thermal/tube_side_local_drops.h"
#include "platform/fileio.h"

namespace keld::engine {
namespace nozzle_steps_test {

using tube_side_test::printed;

constexpr int kMonitorUnit = 62;

// One pass with 100 mm nozzles at both ends over headers of 0.02 m2.
class NozzleSteps : public tube_side_test::TubeSideTest {
 protected:
  void SetUp() override {
    TubeSideTest::SetUp();
    qgbund.NTSPSQ = 1;
    QGUNIT& u = qgunit;
    u.ACHDPQ(0) = u.ACHDPQ(1) = 0.02f;
    u.DIHDIQ = u.DIHDOQ = 4.0f * 0.02f / 0.6f;
    u.DDPSHQ(1) = 1.0f;
    u.DINZIQ = u.DINZOQ = 0.1f;
  }

  // Density and viscosity of a phase from the tables, as the test expects them.
  static void phase(int which, float t, float p, float& rho, float& mu) {
    float r2 = 0.0f, r4 = 0.0f, r5 = 0.0f;
    int st = 0;
    PPTINT(1, 0, which, t, p, 1, 0, 1, 0, 0, rho, r2, mu, r4, r5, st);
  }

  MonitorLevels levels;  // all off unless a test sets one
  int status = 2;
};

TEST_F(NozzleSteps, PhaseCodeChoosesThePropertiesPassedToTheNozzle) {
  // Liquid only: the vapour density and viscosity go in as 0.0.
  fixtures::buildLiquidWater();
  const float p = 101325.0f, t = 320.0f;
  float rhoL = 0.0f, muL = 0.0f;
  phase(1, t, p, rhoL, muL);
  float d1 = 0.0f, d2 = 0.0f, e1 = 0.0f, e2 = 0.0f;
  MFITAG(4.0f, p, t, 0.0f, d1, d2, 1, levels, 0, status);
  int direct = 2;
  PTINLT(0.0f, rhoL, 4.0f, 0.0f, muL, 0.0f, e1, e2, direct);
  EXPECT_EQ(status, 2);
  EXPECT_GT(d1, 0.0f);
  EXPECT_EQ(d1, e1);
  EXPECT_EQ(d2, e2);
  // A two-phase quality cannot be served by the liquid alone.
  MFITAG(4.0f, p, t, 0.5f, d1, d2, 1, levels, 0, status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(printed(4524));
  EXPECT_EQ(tube_side_test::recordOf(4524).realValues(1), p) << "the pressure of the state";
  EXPECT_EQ(d1, 0.0f);

  // Vapour only: the liquid ones go in as 0.0.
  status = 2;
  fixtures::buildSteam();
  const float tv = 420.0f;
  float rhoG = 0.0f, muG = 0.0f;
  phase(2, tv, p, rhoG, muG);
  float d3 = 0.0f, d4 = 0.0f, e3 = 0.0f, e4 = 0.0f;
  MBITAG(0.5f, p, tv, 1.0f, d3, d4, 3, levels, 0, status);
  PTOUTL(rhoG, 0.0f, 0.5f, muG, 0.0f, 1.0f, e3, e4, direct);
  EXPECT_EQ(status, 2);
  EXPECT_GT(d4, 0.0f);
  EXPECT_EQ(d3, e3);
  EXPECT_EQ(d4, e4);
}

TEST_F(NozzleSteps, TubeEndStepsEvaluateTheStateAtTheTubeEndPressure) {
  // The mixture condensing between 300 and 360 K at 5 bar (325-385 K at 10
  // bar): an enthalpy inside the two-phase range at 5 bar.
  fixtures::buildTwoLevelMixture();
  const float p1 = fixtures::kMixP1, p2 = fixtures::kMixP2;
  float tIn = 340.0f, h = 0.0f, x = 0.0f, slope = 0.0f;
  int st = 0;
  PPTVAL(1, 0, kThxLiquidEnd, p1, tIn, h, x, slope, st);
  ASSERT_EQ(st, kThxDone);
  ASSERT_GT(x, 0.0f);

  float d3 = 0.0f, d4 = 0.0f, t = 0.0f, q = 0.0f;
  MFITAK(3.0f, p1, h, d3, d4, t, q, 2, levels, 0, status);
  ASSERT_EQ(status, 2);
  float tRef = 0.0f, xRef = 0.0f, hh = h;
  PPTVAL(1, 0, kThxEnthalpyGiven, p1, tRef, hh, xRef, slope, st);
  EXPECT_EQ(t, tRef);
  EXPECT_EQ(q, xRef);
  EXPECT_NEAR(t, 340.0f, 0.05f) << "the state the enthalpy was taken at";
  // Both phases at the tube-end state go to the outlet nozzle.
  float rhoL = 0.0f, muL = 0.0f, rhoG = 0.0f, muG = 0.0f, e3 = 0.0f, e4 = 0.0f;
  phase(1, t, p1, rhoL, muL);
  phase(2, t, p1, rhoG, muG);
  int direct = 2;
  PTOUTL(rhoG, rhoL, 3.0f, muG, muL, q, e3, e4, direct);
  EXPECT_EQ(d3, e3);
  EXPECT_EQ(d4, e4);

  // The same enthalpy at the 10 bar tube end is a colder, wetter state.
  float t2 = 0.0f, q2 = 0.0f, d1 = 0.0f, d2 = 0.0f;
  MBITAK(3.0f, p2, h, d1, d2, t2, q2, 2, levels, 0, status);
  EXPECT_EQ(status, 2);
  EXPECT_GT(t2, t);
  EXPECT_LT(q2, q);
  EXPECT_GT(d1, 0.0f);
}

TEST_F(NozzleSteps, FailedPropertyEvaluationStopsEveryStepBeforeTheNozzle) {
  // No tables of the tube-side stream: the nozzles stay unsized, so the
  // nozzle routine was never reached.
  qgunit.DINZIQ = qgunit.DINZOQ = 0.0f;
  for (int which = 0; which < 4; ++which) {
    SCOPED_TRACE(which);
    status = 2;
    float a = -1.0f, b = -1.0f, t = -1.0f, x = -1.0f;
    if (which == 0) MFITAG(3.0f, 1.0e5f, 300.0f, 0.0f, a, b, 2, levels, 0, status);
    if (which == 1) MBITAG(3.0f, 1.0e5f, 300.0f, 0.0f, a, b, 2, levels, 0, status);
    if (which == 2) MFITAK(3.0f, 1.0e5f, 1.0e5f, a, b, t, x, 2, levels, 0, status);
    if (which == 3) MBITAK(3.0f, 1.0e5f, 1.0e5f, a, b, t, x, 2, levels, 0, status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(printed(4524));
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(qgunit.DINZIQ, 0.0f);
    EXPECT_EQ(qgunit.DINZOQ, 0.0f);
  }
}

TEST_F(NozzleSteps, MonitorOutputNamesTheTubeEndStateAndIsSkippedAfterAFailure) {
  fixtures::buildLiquidWater();
  ASSERT_TRUE(platform::openUnitMemory(kMonitorUnit, "monitor"));
  qdvice.MONTRQ = kMonitorUnit;
  levels(5) = levels(16) = levels(17) = levels(18) = 1;
  float tIn = 320.0f, h = 0.0f, x = 0.0f, slope = 0.0f;
  int st = 0;
  PPTVAL(1, 0, kThxLiquidEnd, 101325.0f, tIn, h, x, slope, st);
  float d3 = 0.0f, d4 = 0.0f, t = 0.0f, q = 0.0f;
  MFITAK(4.0f, 101325.0f, h, d3, d4, t, q, 1, levels, kMonitorUnit, status);
  const std::vector<std::string>& lines = *platform::memoryRecords(kMonitorUnit);
  std::string all;
  for (const std::string& l : lines)
    all += l + "\n";
  EXPECT_NE(all.find("S/R MFITAK INPUT TRACE"), std::string::npos) << all;
  EXPECT_NE(all.find("S/R MFITAK MONITOR OUTPUT"), std::string::npos) << all;
  for (const char* name : {"SHTSO", "JMNTR(5)", "TTTSO", "XGTSO", "PDTS4", "FGDTGO"})
    EXPECT_NE(all.find(name), std::string::npos) << name;

  const std::size_t before = lines.size();
  resetPropcalcBlocks();
  MFITAK(4.0f, 101325.0f, h, d3, d4, t, q, 1, levels, kMonitorUnit, status);
  EXPECT_EQ(status, 1);
  std::string after;
  for (std::size_t i = before; i < lines.size(); ++i)
    after += lines[i] + "\n";
  EXPECT_EQ(after.find("MONITOR OUTPUT"), std::string::npos) << after;
}

}  // namespace nozzle_steps_test
}  // namespace keld::engine
