#include "engine/thermal/tube_side_local_drops.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/common/fouling_blocks.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/ppthxe.h"
#include "engine/propcalc/pptint.h"
#include "engine/propcalc/pptval.h"
#include "engine/propcalc/tests/property_evaluation_fixtures.h"
#include "engine/thermal/tests/tube_side_test_support.h"

namespace keld::engine {
namespace tube_side_local_drops_test {

using tube_side_test::counted;
using tube_side_test::printed;
using tube_side_test::recordOf;
using tube_side_test::relativelyNear;

constexpr double kPi = 3.141592653589793;

// A two-pass unit of round tubes (di 20 mm, pitches 60 x 52 mm) with water;
// inlet header 0.02 m2 deep section, hydraulic diameter 0.1333 m, outlet
// header alike, passes 1.0 m along the row.
class LocalDrops : public tube_side_test::TubeSideTest {
 protected:
  void SetUp() override {
    TubeSideTest::SetUp();
    fixtures::buildLiquidWater();
    qgbund.NTSPSQ = 2;
    qgbund.NRPBNQ = 1;
    qgtube.NFNLRQ(1) = 4;
    qgtube.DITUIQ(1) = 0.02f;
    qgtube.ACTUIQ(1) = 0.7853975f * 0.02f * 0.02f;
    qgtube.XDTUPQ = 0.052f;
    qgtube.YDTUPQ = 0.060f;
    QGUNIT& u = qgunit;
    u.ACHDPQ(0) = u.ACHDPQ(1) = u.ACHDPQ(2) = 0.02f;
    u.DIHDIQ = u.DIHDOQ = 4.0f * 0.02f / 0.6f;
    u.DDPSHQ(1) = u.DDPSHQ(2) = 1.0f;
    u.DDPSVQ(1) = u.DDPSVQ(2) = 0.1f;
    u.NTUPSQ(1) = u.NTUPSQ(2) = 20;
    u.JTPPCQ(1) = 2;
    int st = 0;
    float x = 0.0f, slope = 0.0f;
    PPTVAL(1, 0, kThxLiquidEnd, kP, t_, h_, x, slope, st);
    ASSERT_EQ(st, kThxDone);
    float r2 = 0.0f, mu = 0.0f, r4 = 0.0f, r5 = 0.0f;
    PPTINT(1, 0, 1, t_, kP, 1, 0, 1, 0, 0, rho_, r2, mu, r4, r5, st);
    ASSERT_GT(rho_, 900.0f);
  }

  static constexpr float kP = 101325.0f;
  float t_ = 300.0f;  // K, the liquid state of every call
  float h_ = 0.0f;
  float rho_ = 0.0f;  // its density from the tables
  int status = 2;
};

TEST(HomogeneousProperties, SinglePhaseEndsAreExactAndMixtureIsHarmonic) {
  struct Case {
    float x;
    float rho, mu;
    bool ok;
    const char* why;
  };
  const float rhoG = 20.0f, rhoL = 600.0f, muG = 1.0e-5f, muL = 2.0e-4f;
  const Case cases[] = {
      {0.0f, rhoL, muL, true, "liquid"},
      {0.99e-5f, rhoL, muL, true, "below 1E-5 the liquid values exactly"},
      {0.999991f, rhoG, muG, true, "above 0.99999 the vapour values exactly"},
      {0.3f, 61.855670f, 2.9850747e-5f, true, "1/((1-x)/rho_l + x/rho_g), likewise mu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    float rho = -1.0f, mu = -1.0f;
    EXPECT_EQ(homogeneousProperties(rhoG, rhoL, muG, muL, c.x, rho, mu), c.ok);
    EXPECT_TRUE(relativelyNear(rho, c.rho, 1e-6));
    EXPECT_TRUE(relativelyNear(mu, c.mu, 1e-6));
  }
  // A phase that the quality needs without a value: refused, nothing divided.
  platform::test::FpTraps traps;
  float rho = 0.0f, mu = 0.0f;
  EXPECT_FALSE(homogeneousProperties(0.0f, rhoL, 0.0f, muL, 0.3f, rho, mu));
  EXPECT_FALSE(homogeneousProperties(rhoG, 0.0f, muG, 0.0f, 0.0f, rho, mu));
  EXPECT_TRUE(homogeneousProperties(0.0f, rhoL, 0.0f, muL, 0.0f, rho, mu))
      << "a liquid state does not need the vapour";
}

TEST(NozzleDiameter, SmallestOfTheFiftyMillimetreSeriesWithinSixKilopascals) {
  // Expected diameters (reference/tube_side_local_drops.py) from
  // rho v^2 = W^2/(rho (N pi D^2/4)^2) <= 6000 Pa,
  // worked in double precision over D = 0.05, 0.10, ... m.
  struct Case {
    float W;
    int N;
    float rho;
    float D;
    const char* why;
  };
  const Case cases[] = {
      {5.0f, 1, 998.0f, 0.10f, "50 mm gives 6500 Pa, 100 mm passes"},
      {10.0f, 2, 998.0f, 0.10f, "the flow shares the nozzles"},
      {50.0f, 1, 998.0f, 0.20f, "a larger flow"},
      {2.0f, 1, 5.0f, 0.15f, "a vapour"},
      {0.1f, 1, 1.2f, 0.05f, "the smallest size"},
      {3000.0f, 1, 1.0f, 1.00f, "too large for 1000 mm keeps 1000 mm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_FLOAT_EQ(nozzleDiameter(c.W, c.N, c.rho), c.D);
  }
}

TEST_F(LocalDrops, InletAndOutletEndsFollowTheNozzleAndHeaderLosses) {
  // Water 998 kg/m3, 1 mPa s, 5 kg/s through one 100 mm nozzle at each end.
  // Reference values in double precision (reference/tube_side_local_drops.py):
  // sigma = 0.19635, Gn = 636.62 kg/m2 s, Re_h = 16667, f = 0.013531.
  qgunit.DINZIQ = qgunit.DINZOQ = 0.1f;
  float d1 = 0.0f, d2 = 0.0f, d3 = 0.0f, d4 = 0.0f;
  PTINLT(0.0f, 998.0f, 5.0f, 0.0f, 1.0e-3f, 0.0f, d1, d2, status);
  PTOUTL(0.0f, 998.0f, 5.0f, 0.0f, 1.0e-3f, 0.0f, d3, d4, status);
  EXPECT_EQ(status, 2);
  EXPECT_TRUE(relativelyNear(d1, 17.980580, 1e-5));
  EXPECT_TRUE(relativelyNear(d2, 7.2895655, 1e-5));
  EXPECT_TRUE(relativelyNear(d3, 8.3667472, 1e-5));
  EXPECT_TRUE(relativelyNear(d4, 296.74454, 1e-5));
  EXPECT_EQ(qgunit.NNZINQ, 1) << "no nozzle count becomes one nozzle";
  EXPECT_EQ(qgunit.NNZOTQ, 1);
  EXPECT_EQ(counted(4515) + counted(4518), 0) << "rho v^2 of 405 Pa erodes nothing";
}

TEST_F(LocalDrops, UnsetNozzlesAreSizedOnceAndFastFlowCountsTheErosionWarning) {
  // 5 kg/s of water: sized to 100 mm and kept for the later, larger flow.
  float d1 = 0.0f, d2 = 0.0f;
  PTINLT(0.0f, 998.0f, 5.0f, 0.0f, 1.0e-3f, 0.0f, d1, d2, status);
  EXPECT_FLOAT_EQ(qgunit.DINZIQ, 0.10f);
  PTINLT(0.0f, 998.0f, 40.0f, 0.0f, 1.0e-3f, 0.0f, d1, d2, status);
  EXPECT_FLOAT_EQ(qgunit.DINZIQ, 0.10f) << "a sized nozzle stays for the case";
  // 40 kg/s in 100 mm: v = 5.103 m/s, rho v^2 = 25990 Pa >= 9025.
  EXPECT_EQ(counted(4515), 1);
  EXPECT_TRUE(relativelyNear(recordOf(4515).realValues(1), 40.0 / (998.0 * kPi / 4 * 0.01), 1e-5));
  EXPECT_EQ(status, 2) << "the warning leaves the drops standing";
  EXPECT_GT(d1, 0.0f);

  // An outlet nozzle too small for 3000 kg/s of a light gas keeps 1000 mm.
  float d3 = 0.0f, d4 = 0.0f;
  PTOUTL(1.0f, 0.0f, 3000.0f, 1.0e-5f, 0.0f, 1.0f, d3, d4, status);
  EXPECT_FLOAT_EQ(qgunit.DINZOQ, 1.0f);
  EXPECT_EQ(counted(4518), 1);
}

TEST_F(LocalDrops, BadStatesAndGeometryStopWithAMessageAndNoDrop) {
  struct Case {
    void (*setUp)();
    float rhoG, x;
    int message;
    const char* why;
  };
  const Case cases[] = {
      {[] {}, 0.0f, 0.5f, 4524, "a two-phase state without vapour properties"},
      {[] { qgunit.ACHDPQ(0) = 0.0f; }, 5.0f, 0.5f, 3536, "no inlet header area"},
      {[] { qgunit.DIHDIQ = -1.0f; }, 5.0f, 0.5f, 3536, "a negative header diameter"},
  };
  const QGUNIT unit = qgunit;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    qgunit = unit;
    status = 2;
    c.setUp();
    float d1 = -1.0f, d2 = -1.0f;
    PTINLT(c.rhoG, 998.0f, 5.0f, 1.0e-5f, 1.0e-3f, c.x, d1, d2, status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(printed(c.message));
    EXPECT_EQ(d1, 0.0f);
    EXPECT_EQ(d2, 0.0f);
  }
}

TEST_F(LocalDrops, PassChangeThroughBendsAndThroughAHeader) {
  const double W = 5.0;
  float dp = -1.0f;
  // Through U-bends: 0.4 (NRPBNQ W/H)^2/(2 rho).
  qgunit.JTPPCQ(1) = 1;
  qgbund.NRPBNQ = 2;
  PTPASS(5.0f, h_, kP, dp, 0, 1, 1, status);
  EXPECT_EQ(status, 2);
  EXPECT_TRUE(relativelyNear(dp, 0.4 * std::pow(2 * W / 0.02, 2) / (2 * rho_), 1e-5));
  // The backward scheme names the same connection from pass 2.
  float back = -1.0f;
  PTPASS(5.0f, h_, kP, back, -1, 1, 2, status);
  EXPECT_EQ(back, dp);

  // Through a header whose area (0.02 m2) exceeds the first compartment
  // (0.01 m2) and is below the second (0.04 m2): r1 = 0.01/0.02 inverted,
  // r2 = 0.5; 20 tubes of 20 mm in pass 2; pass plate coefficient 0.3.
  qgunit.JTPPCQ(1) = 2;
  qgunit.DDPSVQ(1) = 0.01f;
  qgunit.DDPSVQ(2) = 0.04f;
  qgunit.PKPPPQ = 0.3f;
  PTPASS(5.0f, h_, kP, dp, 0, 1, 1, status);
  const double A2 = 20 * 0.7853975 * 0.02 * 0.02, H = 0.02, C1 = 0.01;
  const double r = 0.5;
  const double K1 = 0.5 * (3 - 4 * r * r * r) * std::pow(A2 / C1, 2);
  const double Kt = 2.2 * std::pow(A2 / H, 2);
  const double K2 = 0.5 * (5 * r * r - 4 * r - 1) * std::pow(A2 / H, 2);
  const double expected =
      std::pow(W / A2, 2) * (K1 + Kt + K2) / (2 * rho_) + std::pow(W / H, 2) * 0.3 / (2 * rho_);
  EXPECT_EQ(status, 2);
  EXPECT_TRUE(relativelyNear(dp, expected, 1e-5));

  // A connection that is not between two passes is refused.
  PTPASS(5.0f, h_, kP, dp, 0, 1, 2, status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(printed(3536));
  EXPECT_EQ(dp, 0.0f);
}

TEST_F(LocalDrops, TubeEntryAndExitByConnectionType) {
  // sigma = 3.1416E-4/(0.052 x 0.060) = 0.10068; G = 0.2 kg/s over the tube.
  const double A = 0.7853975 * 0.02 * 0.02, sigma = A / (0.052 * 0.060), G = 0.2 / A;
  float in = -1.0f, out = 1.0f;
  qgunit.JTPPCQ(1) = 1;  // pass 1 continues through U-bends into pass 2
  PTUINL(0.2f, h_, kP, in, 1, 1, 7, status);
  EXPECT_TRUE(relativelyNear(
      in, (0.6 * (1 - std::pow(sigma, 1.3)) + 1 - sigma * sigma) * G * G / (2 * rho_), 1e-5))
      << "pass 1 always has an entry drop";
  PTUINL(0.2f, h_, kP, in, 1, 2, 7, status);
  EXPECT_EQ(in, 0.0f) << "a pass reached through U-bends has no tube entry";
  PTUOUT(0.2f, h_, kP, out, 1, 1, 7, status);
  EXPECT_EQ(out, 0.0f) << "a tube that continues into the next pass has no exit";
  PTUOUT(0.2f, h_, kP, out, 1, 2, 7, status);
  EXPECT_TRUE(relativelyNear(out, -sigma * (1 - sigma) * G * G / rho_, 1e-5));
  EXPECT_EQ(status, 2);

  // The exit is a recovery (0 or below) for any sigma in (0, 1).
  for (float pitch : {0.0178f, 0.02f, 0.03f, 0.06f, 0.5f, 5.0f}) {
    SCOPED_TRACE(pitch);
    qgtube.XDTUPQ = qgtube.YDTUPQ = pitch;
    PTUOUT(0.2f, h_, kP, out, 1, 2, 7, status);
    EXPECT_LE(out, 0.0f);
  }
}

TEST_F(LocalDrops, FouledTubeAreaTakesOffTheLayerAndRefusesALayerThatFillsTheTube) {
  const double sigmaOf = 1.0 / (0.052 * 0.060);
  qtfoul.JTFSPQ = 1;
  qtfoul.DDTFLQ = 0.001f;
  // Round tube: 0.7853975 (0.02 - 0.002)^2 at entry and exit.
  const double A = 0.7853975 * 0.018 * 0.018, s = A * sigmaOf, G = 0.2 / A;
  float in = 0.0f, out = 0.0f;
  PTUINL(0.2f, h_, kP, in, 1, 1, 1, status);
  PTUOUT(0.2f, h_, kP, out, 1, 2, 1, status);
  EXPECT_TRUE(
      relativelyNear(in, (0.6 * (1 - std::pow(s, 1.3)) + 1 - s * s) * G * G / (2 * rho_), 1e-5));
  EXPECT_TRUE(relativelyNear(out, -s * (1 - s) * G * G / rho_, 1e-5));

  // Oval tube of axes 30 x 14 mm (area 3.3E-4 m2): the layer takes
  // 3.14159 x 0.001 x sqrt(0.03^2 + 0.014^2) = 1.04E-4 m2 at entry.
  qgtube.JSHTUQ = 1;
  qgtube.DMTUIQ(1) = 0.03f;
  qgtube.DNTUIQ(1) = 0.014f;
  qgtube.ACTUIQ(1) = 3.3e-4f;
  const double Ao = 3.3e-4 - kPi * 0.001 * std::sqrt(0.03 * 0.03 + 0.014 * 0.014);
  const double so = Ao * sigmaOf, Go = 0.2 / Ao;
  PTUINL(0.2f, h_, kP, in, 1, 1, 1, status);
  EXPECT_TRUE(relativelyNear(
      in, (0.6 * (1 - std::pow(so, 1.3)) + 1 - so * so) * Go * Go / (2 * rho_), 1e-4));
  EXPECT_EQ(status, 2);

  // A layer of 4 mm leaves nothing of the oval tube: a fatal message, no
  // power of a negative number.
  qtfoul.DDTFLQ = 0.004f;
  PTUINL(0.2f, h_, kP, in, 1, 1, 1, status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(printed(4525));
  EXPECT_EQ(in, 0.0f);
  EXPECT_EQ(recordOf(4525).intValues(1), 1);
  // Nor of a round tube whose layer meets in the middle (10 mm of 20 mm).
  status = 2;
  qgtube.JSHTUQ = 0;
  qtfoul.DDTFLQ = 0.01f;
  PTUOUT(0.2f, h_, kP, out, 1, 2, 1, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out, 0.0f);
}

TEST_F(LocalDrops, FailedPropertyEvaluationStopsThePassChangeAndTubeEnds) {
  resetPropcalcBlocks();  // no tables of the tube-side stream
  float dp = -1.0f;
  for (int which = 0; which < 3; ++which) {
    SCOPED_TRACE(which);
    status = 2;
    dp = -1.0f;
    if (which == 0) PTPASS(5.0f, h_, kP, dp, 0, 1, 1, status);
    if (which == 1) PTUINL(0.2f, h_, kP, dp, 1, 1, 1, status);
    if (which == 2) PTUOUT(0.2f, h_, kP, dp, 1, 2, 1, status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(printed(4524));
    EXPECT_EQ(dp, 0.0f);
  }
}

}  // namespace tube_side_local_drops_test
}  // namespace keld::engine
