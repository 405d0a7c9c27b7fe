/*
 * Checks PPHRPT, which lists temperature, enthalpy and vapour fraction along a stream's heat
 * release curve between two ends. The fixtures fill the shared tables, hrpt makes the call for
 * stream 1, and the points returned are compared with THXTAB or with PPTVAL on the same curve. The
 * cases run from the curve's own points to lists thinned or filled to a wanted length, reversed
 * lists and a pure fluid.
 */
#include "engine/propcalc/pphrpt.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/pptval.h"
#include "engine/propcalc/property_evaluation_levels.h"
#include "engine/propcalc/tests/property_evaluation_fixtures.h"

namespace keld::engine {
namespace {

using namespace fixtures;

struct Curve {
  int n = -1;
  HeatReleasePoints t, h, x;
  std::vector<float> temps() const {
    std::vector<float> out;
    for (int k = 1; k <= n; ++k)
      out.push_back(t(k));
    return out;
  }
};

// With nmax 0 the curve's own points come back; a positive nmax asks for that many. With irev 1
// the list runs from the hot end to the cold one.
Curve hrpt(int nmax, int irev, float t1, float t2, float x1, float x2) {
  Curve c;
  PPHRPT(1, nmax, irev, t1, t2, x1, x2, c.n, c.t, c.h, c.x);
  return c;
}

class HeatRelease : public ::testing::Test {
 protected:
  void SetUp() override {
    setTableKernel(nullptr);
    buildTwoLevelMixture();
  }
};

TEST_F(HeatRelease, NaturalPointsAreTheCurvePointsBetweenTheEnds) {
  const Curve c = hrpt(0, 0, 250.0f, 420.0f, 0.0f, 1.0f);
  ASSERT_EQ(c.n, 9);
  for (int k = 1; k <= 9; ++k) {
    EXPECT_NEAR(c.t(k), pptabs.THXTAB(k, 1, 1), 1e-3f) << k;
    EXPECT_NEAR(c.h(k), pptabs.THXTAB(k, 2, 1), 1.0f) << k;
  }
  const Curve r = hrpt(0, 1, 420.0f, 250.0f, 1.0f, 0.0f);
  ASSERT_EQ(r.n, 9);
  for (int k = 1; k <= 9; ++k)
    EXPECT_EQ(r.t(k), c.t(10 - k)) << "falling temperatures";
  EXPECT_EQ(r.x(1), 1.0f);
  EXPECT_EQ(r.x(9), 0.0f);
}

TEST_F(HeatRelease, RemovalKeepsTheBubbleAndDewPoints) {
  // Five of the nine natural points have to go; the two ends and the two saturation points must be
  // the ones left.
  const Curve c = hrpt(4, 0, 250.0f, 420.0f, 0.0f, 1.0f);
  ASSERT_EQ(c.n, 4);
  const std::vector<float> want = {250.0f, kMixBubble1, kMixDew1, 420.0f};
  for (int k = 1; k <= 4; ++k)
    EXPECT_NEAR(c.t(k), want[k - 1], 1e-3f) << k;
}

TEST_F(HeatRelease, InsertionFillsTheLargestEnthalpyGaps) {
  const Curve c = hrpt(20, 0, 250.0f, 420.0f, 0.0f, 1.0f);
  ASSERT_EQ(c.n, 20);
  for (int k = 2; k <= 20; ++k) {
    EXPECT_GT(c.h(k), c.h(k - 1)) << k;
    EXPECT_GT(c.t(k), c.t(k - 1)) << k;
    // Every point lies on the curve.
    float t = 0, h = c.h(k), x = 0, s = 0;
    int st = 0;
    // The third argument 2 makes the enthalpy the known value, so t is read back from the curve.
    PPTVAL(1, 1, 2, 0.0f, t, h, x, s, st);
    EXPECT_NEAR(c.t(k), t, 1e-3f) << k;
  }
  // No gap is more than twice the smallest: each insertion halves the largest.
  float lo = 1e30f, hi = 0.0f;
  for (int k = 2; k <= 20; ++k) {
    lo = std::min(lo, c.h(k) - c.h(k - 1));
    hi = std::max(hi, c.h(k) - c.h(k - 1));
  }
  // The added 1 J/kg leaves room for rounding in the enthalpies.
  EXPECT_LE(hi, 2.0f * lo + 1.0f);
  EXPECT_EQ(hrpt(30, 0, 250.0f, 420.0f, 0.0f, 1.0f).n, 24) << "never more than 24 points";
}

TEST_F(HeatRelease, APointWithinOneJoulePerKilogramOfTheLastIsSkipped) {
  // The lower end lies 0.4 K/2000 below the bubble point: 0.8 J/kg.
  const Curve c = hrpt(0, 0, kMixBubble1 - 0.0004f, 420.0f, 0.0f, 1.0f);
  // Six curve points lie above the bubble point. With the lower end they make seven; a repeated
  // bubble point would make eight.
  ASSERT_EQ(c.n, 7);
  EXPECT_NEAR(c.t(2), 315.0f, 1e-3f) << "the bubble point is not repeated";
}

TEST(HeatReleasePureFluid, EqualEndTemperaturesFollowTheVapourFractions) {
  setTableKernel(nullptr);
  buildPureWater();
  // Both ends have the same temperature, so only the vapour fractions 0 and 1 tell them apart. The
  // enthalpies then differ by the latent heat, about 2256660 J/kg.
  const Curve c = hrpt(0, 0, kWaterDew, kWaterDew, 0.0f, 1.0f);
  ASSERT_EQ(c.n, 3);
  EXPECT_EQ(c.x(1), 0.0f);
  EXPECT_EQ(c.x(2), 0.5f);
  EXPECT_EQ(c.x(3), 1.0f);
  EXPECT_NEAR(c.h(1), 419067.04f, 1.0f);
  EXPECT_NEAR(c.h(3), 2675726.84f, 1.0f);
}

}  // namespace
}  // namespace keld::engine
