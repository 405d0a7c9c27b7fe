// Result stream properties of the final calculations: properties, groups and
// velocities at the exchanger ends, standard conditions, the sonic and
// approach warnings and the inclination correction.

#include "engine/thermal/result_properties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/fouling_blocks.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/result_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/propcalc/tests/property_evaluation_fixtures.h"
#include "engine/thermal/tests/element_fixtures.h"
#include "engine/thermal/tests/message_capture.h"
#include "platform/fileio.h"
#include "platform/tests/fp_traps.h"

namespace keld::engine {
namespace result_properties_test {

using test::messageRecord;
using test::warningCount;

constexpr int kMonitorUnit = 57;
constexpr double kQuarterPi = 0.7853975;

double idealAir(double p, double t) { return p * 28.96 / (8314.46 * t); }

// Liquid water cooled from 300 K to 275 K (two points of its property table)
// in 30 tubes of 21.2 mm bore per pass, 2 passes, 5 kg/s per section through
// one 100 mm nozzle at each end; dry air from 260 K to 285 K across the
// finned tube bundle of the element tests (30 tubes of 4 steps per row, 4
// rows), 12 kg/s per bundle.
class ResultProperties : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCommons();
    fixtures::buildLiquidWater();
    element_test::finnedTubeGroup(1);
    qgtube.DITUHQ(1) = 0.0212f;
    qcntrl.JPHTSQ = 1;
    qcntrl.JPHARQ = 1;
    qcntrl.JUNOPQ = 1;
    qgunit.JFOTSQ = 1;
    qgunit.JTPFAQ = 1;
    qgunit.NTUPSQ(1) = 30;
    qgunit.NTUPSQ(2) = 30;
    qgbund.NTSPSQ = 2;
    qgbund.NRPBNQ = 1;
    qgunit.NNZINQ = 1;
    qgunit.NNZOTQ = 1;
    qgunit.DINZIQ = 0.1f;
    qgunit.DINZOQ = 0.1f;
    utsinl.GFTSIU = 5.0f;
    utsinl.GFTHIU = 5.0f;
    utsout.GFTHOU = 5.0f;
    utsinl.PSTSIU = fixtures::kWaterP;
    utsinl.TTTSIU = 300.0f;
    utsout.PSTSOU = fixtures::kWaterP;
    utsout.TTTSOU = 275.0f;
    uarinl.PSARIU = 101325.0f;
    uarinl.TTARIU = 260.0f;
    uarout.PSAROU = 101200.0f;
    uarout.TTAROU = 285.0f;
    upunit.GFARBU = 12.0f;
  }
  void TearDown() override {
    platform::closeAllUnits();
    resetCommons();
  }
  int run() {
    int status = 2;
    UAPROP(status);
    return status;
  }

  // Tube-side mass flux per tube of the fixture, kg/m2 s.
  static double massFlux() { return 5.0 / (30.0 * kQuarterPi * 0.0212 * 0.0212); }

  platform::test::FpTraps traps_;
};

// The liquid's properties are those of its table at 300 K and 275 K; the
// groups and velocities follow from them by hand; the vapour side is 0.
TEST_F(ResultProperties, ALiquidTubeSideGivesItsTablePropertiesAndNoVapourValues) {
  ASSERT_EQ(run(), 2);
  const WSTPRP& s = wstprp;
  struct End {
    double rho, cp, mu, k;
  };
  const End ends[2] = {{996.5674285, 4183.11527, 0.85420991e-3, 0.61029252},
                       {999.9433772, 4214.90911, 1.6828513e-3, 0.56455716}};
  for (int k = 1; k <= 2; ++k) {
    SCOPED_TRACE(k);
    const End& e = ends[k - 1];
    EXPECT_NEAR(s.GDTSLW(k), e.rho, 1e-3 * e.rho);
    EXPECT_NEAR(s.CPTSLW(k), e.cp, 1e-3 * e.cp);
    EXPECT_NEAR(s.VDTSLW(k), e.mu, 1e-3 * e.mu);
    EXPECT_NEAR(s.CNTSLW(k), e.k, 1e-3 * e.k);
    const double re = massFlux() * 0.0212 / e.mu;
    EXPECT_NEAR(s.RETSLW(k), re, 2e-3 * re);
    EXPECT_NEAR(s.RETHLW(k), re, 2e-3 * re) << "the hydraulic bore is the bore";
    EXPECT_NEAR(s.PNTSLW(k), e.cp * e.mu / e.k, 3e-3 * e.cp * e.mu / e.k);
    for (float v : {s.GDTSGW(k), s.CPTSGW(k), s.VDTSGW(k), s.CNTSGW(k), s.PNTSGW(k), s.RETSGW(k),
                    s.RETHGW(k)})
      EXPECT_EQ(v, 0.0f);
  }
  EXPECT_NEAR(s.OGTSSW, 18.01527, 1e-3);
  const WGFTSX& f = wgftsx;
  EXPECT_NEAR(f.VUTSIW, massFlux() / ends[0].rho, 1e-3 * f.VUTSIW);
  EXPECT_NEAR(f.VUTSOW, massFlux() / ends[1].rho, 1e-3 * f.VUTSOW);
  const double nozzleFlux = 5.0 / (kQuarterPi * 0.01);
  EXPECT_NEAR(f.VUNZIW, nozzleFlux / ends[0].rho, 1e-3 * f.VUNZIW);
  EXPECT_NEAR(f.VUNZOW, nozzleFlux / ends[1].rho, 1e-3 * f.VUNZOW);
  EXPECT_EQ(warningCount(3538), 0);
  EXPECT_EQ(warningCount(5020), 0);
}

// A vapour tube side (steam from 400 K): the liquid values are 0 and the
// vapour Reynolds number carries the whole flow.
TEST_F(ResultProperties, AVapourTubeSideGivesNoLiquidValues) {
  fixtures::buildSteam();
  qcntrl.JPHTSQ = 3;
  utsinl.TTTSIU = 400.0f;
  utsinl.XGTSIU = 1.0f;
  utsout.TTTSOU = 390.0f;
  utsout.XGTSOU = 1.0f;
  ASSERT_EQ(run(), 2);
  const WSTPRP& s = wstprp;
  EXPECT_NEAR(s.GDTSGW(1), 0.5549848944, 1e-3 * 0.555);
  EXPECT_NEAR(s.VDTSGW(1), 0.013282987e-3, 1e-3 * 0.0133e-3);
  const double re = massFlux() * 0.0212 / 0.013282987e-3;
  EXPECT_NEAR(s.RETSGW(1), re, 2e-3 * re);
  EXPECT_NEAR(wgftsx.VUTSIW, massFlux() / 0.5549848944, 2e-3 * wgftsx.VUTSIW);
  for (int k = 1; k <= 2; ++k) {
    for (float v : {s.GDTSLW(k), s.CPTSLW(k), s.VDTSLW(k), s.CNTSLW(k), s.SRTSLW(k), s.PNTSLW(k),
                    s.RETSLW(k), s.RETHLW(k)})
      EXPECT_EQ(v, 0.0f);
  }
}

// Dry air: its properties near the ideal-gas density, the molecular weight
// 28.96, no latent heat; the row velocities and Reynolds numbers by hand
// from the row flow area of 30 tubes by 4 steps.
TEST_F(ResultProperties, DryAirGivesItsMolecularWeightAndNoLatentHeat) {
  wstprp.SLARGW(1) = 7.0f;
  wstprp.SLARGW(2) = 7.0f;
  ASSERT_EQ(run(), 2);
  const WSTPRP& s = wstprp;
  EXPECT_EQ(s.OGARSW, 28.96f);
  EXPECT_EQ(s.SLARGW(1), 7.0f);
  EXPECT_EQ(s.SLARGW(2), 7.0f);
  const double rho1 = idealAir(101325.0, 260.0), rho2 = idealAir(101200.0, 285.0);
  EXPECT_NEAR(s.GDARGW(1), rho1, 0.005 * rho1);
  EXPECT_NEAR(s.GDARGW(2), rho2, 0.005 * rho2);
  const double area = 30.0 * 4.0 * qgtube.ACBNSQ(1);
  const double gx = 12.0 / area;
  EXPECT_NEAR(wgftsx.VUARIW, gx / s.GDARGW(1), 1e-4 * wgftsx.VUARIW);
  EXPECT_NEAR(wgftsx.VUAROW, gx / s.GDARGW(2), 1e-4 * wgftsx.VUAROW);
  EXPECT_NEAR(s.REARGW(1), gx * 0.0254 / s.VDARGW(1), 1e-4 * s.REARGW(1));
  EXPECT_NEAR(s.REXHGW(2), gx * 0.004 / s.VDARGW(2), 1e-4 * s.REXHGW(2));
  EXPECT_GT(s.PNARGW(1), 0.68);
  EXPECT_LT(s.PNARGW(1), 0.74) << "air's Prandtl number";
  EXPECT_EQ(warningCount(5005), 0);
  EXPECT_EQ(warningCount(5006), 0);
}

// Humid air: the latent heat of water at the dew point of each end. At a
// humidity ratio of 0.015 and 101325 Pa the vapour pressure is 2388 Pa, the
// dew point 20.3 C and the latent heat about 2.453 MJ/kg (steam tables).
TEST_F(ResultProperties, HumidAirGivesTheLatentHeatAtTheDewPoint) {
  qcntrl.JPHARQ = 2;
  uarinl.GHARIU = 0.015f;
  uarout.GHAROU = 0.015f;
  uarinl.TTARIU = 300.0f;
  uarout.TTAROU = 310.0f;
  utsinl.TTTSIU = 300.0f;
  ASSERT_EQ(run(), 2);
  EXPECT_NEAR(wstprp.SLARGW(1), 2.453e6, 0.004e6);
  EXPECT_NEAR(wstprp.SLARGW(2), 2.453e6, 0.004e6);
  EXPECT_EQ(wstprp.OGARSW, 28.96f);
}

// Standard conditions are 101300 N/m2 and 294.25 K whatever the output
// units; the face velocity at standard density carries the same mass flow.
TEST_F(ResultProperties, StandardConditionsAreTheSameInEveryUnitSet) {
  for (int units : {1, 2, 3}) {
    SCOPED_TRACE(units);
    qcntrl.JUNOPQ = units;
    wpdarx.PDARXW.fill(0.0f);
    ASSERT_EQ(run(), 2);
    const WNOISE& n = wnoise;
    EXPECT_EQ(n.PSARSW, 101300.0f);
    EXPECT_EQ(n.TTARSW, 294.25f);
    EXPECT_NEAR(n.GDARSW, idealAir(101300.0, 294.25), 0.005 * n.GDARSW);
    const double faceArea = 30.0 * 4.0 * 0.060;
    EXPECT_NEAR(n.VUFACW * wstprp.GDARGW(1) * faceArea, 12.0, 1e-3 * 12.0)
        << "without drops ahead of the bundle the face has the inlet density";
    EXPECT_NEAR(n.VUFASW * n.GDARSW * faceArea, 12.0, 1e-3 * 12.0);
  }
}

// The drops ahead of the bundle on the air path lower the face pressure:
// the face density falls with it and the face velocity rises.
TEST_F(ResultProperties, TheFaceIsAtThePressureLeftAheadOfTheBundle) {
  struct Case {
    int draught;
    float drop;  // the sum of the elements ahead of the bundle, Pa
    const char* why;
  };
  const Case cases[] = {{1, 20000.0f, "forced: 1, 3, 4, 5, 6, 8"},
                        {2, 20000.0f, "induced: 1, 8, 10"},
                        {3, 20000.0f, "no fans: 8 only"},
                        {3, 120000.0f, "more than the inlet pressure: no face values"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    resetResultBlocks();
    qgunit.JTPFAQ = c.draught;
    FArray<float, 13>& d = wpdarx.PDARXW;
    d.fill(1.0e6f);  // elements not on the path would empty the face
    switch (c.draught) {
    case 1:
      for (int i : {1, 3, 4, 5, 6})
        d(i) = 2000.0f;
      d(8) = 10000.0f;
      break;
    case 2:
      d(1) = 5000.0f;
      d(8) = 5000.0f;
      d(10) = 10000.0f;
      break;
    default: d(8) = c.drop; break;
    }
    ASSERT_EQ(run(), 2);
    const double faceRho = idealAir(101325.0 - c.drop, 260.0);
    if (c.drop > 101325.0f) {
      EXPECT_EQ(wnoise.VUFACW, 0.0f);
      EXPECT_EQ(wnoise.VUFASW, 0.0f);
      continue;
    }
    const double faceArea = 30.0 * 4.0 * 0.060;
    EXPECT_NEAR(wnoise.VUFACW, 12.0 / (faceRho * faceArea), 0.005 * wnoise.VUFACW);
  }
}

// Two fin types: the inlet takes the last fin type's tube in counter-current
// flow and the first's in co-current flow; a single pass takes their mean.
// With one fin type every arrangement gives the same ends.
TEST_F(ResultProperties, TheTubeEndsFollowTheFlowArrangement) {
  element_test::finnedTubeGroup(2);
  qgtube.DITUIQ(2) = 0.0180f;
  qgtube.DITUEQ(2) = 0.0220f;
  qgbund.DIBNHQ(2) = 0.006f;
  qgtube.NFNTPQ = 1;
  TubeEnd first, second;
  for (int arrangement : {1, 2, 3}) {
    SCOPED_TRACE(arrangement);
    qgunit.JFOTSQ = arrangement;
    resultTubeEnds(first, second);
    EXPECT_EQ(first.Di, 0.0212f);
    EXPECT_EQ(second.Di, 0.0212f);
    EXPECT_EQ(first.Dx, 0.004f);
    EXPECT_EQ(second.Do, 0.0254f);
  }
  qgtube.NFNTPQ = 2;
  qgunit.JFOTSQ = 1;
  resultTubeEnds(first, second);
  EXPECT_EQ(first.Di, 0.0180f);
  EXPECT_EQ(second.Di, 0.0212f);
  qgunit.JFOTSQ = 2;
  resultTubeEnds(first, second);
  EXPECT_EQ(first.Do, 0.0254f);
  EXPECT_EQ(second.Do, 0.0220f);
  qgunit.JFOTSQ = 3;
  resultTubeEnds(first, second);
  EXPECT_NEAR(first.Di, 0.0196f, 1e-7);
  EXPECT_NEAR(second.Dx, 0.005f, 1e-7);
}

// 3538 when the tube-side outlet comes within 0.05 K of the X-side inlet.
TEST_F(ResultProperties, AnOutletAtTheXsideInletTemperatureIsWarned) {
  const struct {
    float outlet;
    int count;
  } cases[] = {{275.0f, 0}, {260.04f, 1}, {259.97f, 1}, {260.06f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outlet);
    messageRecords = MessageRecords{};
    utsout.TTTSOU = c.outlet;
    ASSERT_EQ(run(), 2);
    EXPECT_EQ(warningCount(3538), c.count);
  }
}

// 5005 and 5006 when the first or last row's velocity exceeds half the speed
// of sound sqrt(1.3 P / rho), with the velocity and the Mach number.
TEST_F(ResultProperties, XsideVelocitiesNearTheSpeedOfSoundAreWarnedByRow) {
  element_test::finnedTubeGroup(2);
  qgtube.NFNTPQ = 2;
  qgtube.ACBNSQ(2) = 0.1f;
  upunit.GFARBU = 900.0f;  // about 250 m/s in the first row, 86 m/s in the last
  ASSERT_EQ(run(), 2);
  EXPECT_EQ(warningCount(5005), 1);
  EXPECT_EQ(warningCount(5006), 0);
  const MessageRecord& r = messageRecord(5005);
  const double c1 = std::sqrt(1.3 * 101325.0 / wstprp.GDARGW(1));
  EXPECT_EQ(r.realValues(1), wgftsx.VUARIW);
  EXPECT_EQ(r.unitKinds(1), 10);
  EXPECT_NEAR(r.realValues(2), wgftsx.VUARIW / c1, 1e-4);
  EXPECT_GT(r.realValues(2), 0.5f);

  messageRecords = MessageRecords{};
  qgtube.ACBNSQ(1) = 0.1f;
  qgtube.ACBNSQ(2) = 0.0291f;
  ASSERT_EQ(run(), 2);
  EXPECT_EQ(warningCount(5005), 0);
  EXPECT_EQ(warningCount(5006), 1);
}

// The inclination factor on its grid of 2.5, 3.0, 3.5, 4.0 m/s and 70 to 5
// degrees.
TEST_F(ResultProperties, InclinationFactorsComeFromTheTable) {
  struct Case {
    float theta, v;
    double factor;
    const char* why;
  };
  const Case cases[] = {
      {45.0f, 3.0f, 1.043, "a table point: 45 degrees, 3.0 m/s"},
      {45.0f, 2.5f, 1.055, "the first column"},
      {45.0f, 4.0f, 1.031, "the last column, 4.0 m/s exactly"},
      {42.5f, 2.75f, 0.25 * (1.055 + 1.043 + 1.073 + 1.057), "between four points"},
      {5.01f, 3.5f, 1.136, "just above 5 degrees: the last row"},
      {67.5f, 3.25f, 1.0 + 0.5 * 0.006, "between 70 and 65 degrees"},
      {30.0f, 1.2f, 1.12, "below the grid: 2.5 m/s"},
      {30.0f, 2.2f, 1.12, "below the grid without the message: 2.5 m/s"},
      {30.0f, 9.0f, 1.056, "above the grid: 3.9999 m/s"},
      {70.0f, 3.0f, 1.0, "70 degrees"},
      {80.0f, 3.0f, 1.0, "steeper than 70 degrees"},
      {5.0f, 3.0f, 1.0, "5 degrees finds no row"},
      {2.0f, 3.0f, 1.0, "flatter than 5 degrees"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_NEAR(inclinationFactor(c.theta, c.v), c.factor, 2e-4);
  }
}

// Between the grid lines the factor is interpolated, never extrapolated: it
// lies within the four table values around it, and it is continuous in the
// velocity across the columns.
TEST_F(ResultProperties, TheInclinationFactorNeverLeavesTheTable) {
  for (float theta = 6.0f; theta < 70.0f; theta += 1.7f) {
    float previous = inclinationFactor(theta, 2.0f);
    for (float v = 2.0f; v <= 4.5f; v += 0.01f) {
      const float phi = inclinationFactor(theta, v);
      EXPECT_GE(phi, 1.0f);
      EXPECT_LE(phi, 1.237f);
      EXPECT_LE(std::fabs(phi - previous), 0.0015f) << theta << " deg at " << v << " m/s";
      previous = phi;
    }
    EXPECT_LE(inclinationFactor(theta, 4.0f), inclinationFactor(theta, 2.5f))
        << "the correction falls with the face velocity";
  }
}

// The steam-coil and bundle drops of an inclined bundle take the factor;
// face velocities outside 2 to 4 m/s are warned with the value used.
TEST_F(ResultProperties, InclinedBundlesCorrectTheCoilAndBundleDrops) {
  struct Case {
    int shape;
    float angle;  // ANTUIQ, degrees
    float flow;   // GFARBU, kg/s
    int message;  // 0 none
    float usedValue;
    bool corrected;
    const char* why;
  };
  const Case cases[] = {
      {3, 45.0f, 30.0f, 0, 0.0f, true, "A-frame at 45 degrees"},
      {4, -45.0f, 30.0f, 0, 0.0f, true, "V-frame, the angle's sign does not matter"},
      {2, 45.0f, 30.0f, 0, 0.0f, false, "not an A- or V-frame"},
      {3, 15.0f, 30.0f, 0, 0.0f, false, "a bundle angle of 75 degrees"},
      {3, 20.0f, 30.0f, 0, 0.0f, false, "a bundle angle of 70 degrees"},
      {3, 45.0f, 12.0f, 5007, 2.5f, true, "a face velocity below 2 m/s"},
      {3, 45.0f, 60.0f, 5008, 3.9999f, true, "a face velocity above 4 m/s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    messageRecords = MessageRecords{};
    qgunit.JSHFAQ = c.shape;
    qgunit.ANTUIQ = c.angle;
    upunit.GFARBU = c.flow;
    wpdarx.PDARXW.fill(0.0f);
    wpdarx.PDARXW(8) = 10.0f;
    wpdarx.PDARXW(9) = 100.0f;
    ASSERT_EQ(run(), 2);
    const float v = wnoise.VUFACW;
    const float phi = c.corrected ? inclinationFactor(45.0f, v) : 1.0f;
    if (c.corrected) {
      EXPECT_GT(phi, 1.02f);
    }
    EXPECT_FLOAT_EQ(wpdarx.PDARXW(8), 10.0f * phi);
    EXPECT_FLOAT_EQ(wpdarx.PDARXW(9), 100.0f * phi);
    EXPECT_EQ(wpdarx.PDARXW(10), 0.0f);
    EXPECT_EQ(warningCount(5007), c.message == 5007 ? 1 : 0);
    EXPECT_EQ(warningCount(5008), c.message == 5008 ? 1 : 0);
    if (c.message != 0) {
      const MessageRecord& r = messageRecord(c.message);
      EXPECT_EQ(r.realValues(1), v);
      EXPECT_EQ(r.realValues(2), c.usedValue);
      EXPECT_EQ(r.unitKinds(2), 10);
    }
  }
}

// A fouling layer narrows the bore that the velocity is referred to: a
// resistance of 0.001 m2 K/W in a layer of 1 W/m K is 1 mm thick.
TEST_F(ResultProperties, AFouledBoreRaisesTheTubeSideVelocity) {
  ASSERT_EQ(run(), 2);
  const float clean = wgftsx.VUTSIW;
  qtfoul.JTFSPQ = 1;
  qtfoul.JTFSWQ = 1;
  qtfoul.HRTFIQ = 0.001f;
  qtfoul.CNTFMQ = 1.0f;
  qtfoul.DDTFIQ = -1.0f;
  ASSERT_EQ(run(), 2);
  EXPECT_NEAR(qtfoul.DDTFLQ, 0.001f, 1e-7f);
  const double ratio = (0.0212 * 0.0212) / (0.0192 * 0.0192);
  EXPECT_NEAR(wgftsx.VUTSIW, clean * ratio, 1e-4 * clean * ratio);
}

// Per-phase fouling resistances: a liquid inlet takes the liquid value.
TEST_F(ResultProperties, PerPhaseFoulingTakesThePhaseOfTheEnd) {
  qtfoul.JTFSPQ = 1;
  qtfoul.JTFSWQ = 8;
  qtfoul.HRTFPQ(1) = 0.001f;
  qtfoul.HRTFPQ(2) = 0.002f;
  qtfoul.HRTFPQ(3) = 0.003f;
  qtfoul.CNTFMQ = 1.0f;
  qtfoul.DDTFIQ = -1.0f;
  ASSERT_EQ(run(), 2);
  EXPECT_NEAR(qtfoul.DDTFLQ, 0.001f, 1e-7f) << "the outlet, liquid like the inlet, sets it last";
}

// Zero tube counts, nozzle counts or bores: warning 5020, the velocity
// concerned stays unwritten, the rest is calculated.
TEST_F(ResultProperties, ZeroPassOrNozzleDataAreWarned) {
  struct Case {
    void (*set)();
    const char* why;
  };
  const Case cases[] = {
      {[] { qgunit.NTUPSQ(1) = 0; }, "no tubes in the first pass"},
      {[] { qgunit.NTUPSQ(2) = 0; }, "no tubes in the last pass"},
      {[] { qgunit.NNZINQ = 0; }, "no inlet nozzle"},
      {[] { qgunit.DINZOQ = 0.0f; }, "no outlet nozzle bore"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SetUp();
    c.set();
    ASSERT_EQ(run(), 2);
    EXPECT_EQ(warningCount(5020), 1);
    const WGFTSX& f = wgftsx;
    const int zeros =
        (f.VUTSIW == 0.0f) + (f.VUTSOW == 0.0f) + (f.VUNZIW == 0.0f) + (f.VUNZOW == 0.0f);
    EXPECT_EQ(zeros, 1);
    EXPECT_GT(wnoise.GDARSW, 1.0f);
  }
}

TEST_F(ResultProperties, TracesFollowTheirMonitorLevels) {
  platform::openUnitMemory(kMonitorUnit, "monitor");
  qdvice.MONTRQ = kMonitorUnit;
  ASSERT_EQ(run(), 2);
  EXPECT_EQ(test::unitText(kMonitorUnit), "");
  qmontr.JMNTRQ(20) = 1;
  qmontr.JMNTRQ(14) = 1;
  ASSERT_EQ(run(), 2);
  const std::string text = test::unitText(kMonitorUnit);
  EXPECT_NE(text.find("S/R UAPROP INPUT TRACE"), std::string::npos);
  EXPECT_NE(text.find("S/R UAPROP MONITOR OUTPUT"), std::string::npos);
  EXPECT_NE(text.find("RETSL(1)"), std::string::npos);
  EXPECT_EQ(text.find("GDTSL(1)"), std::string::npos) << "level 18 is off";
}

}  // namespace result_properties_test
}  // namespace keld::engine
