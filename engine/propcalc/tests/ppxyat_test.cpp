/*
 * Checks how a stream's composition is split between liquid and vapour at a given pressure and
 * temperature. Each test first builds a fixture, which fills the shared property blocks, then
 * calls PPXYAT through a small wrapper and compares the result with those same blocks. The region
 * code is 0 for liquid, 1 for vapour and 2 between the bubble and dew points.
 */
#include "engine/propcalc/ppxyat.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/tests/property_evaluation_fixtures.h"

namespace keld::engine {
namespace {

using namespace fixtures;

// The starting values are ones no correct result has, so an output the call leaves unwritten fails
// its check.
struct Split {
  int icf = -1;
  int icl = -1;
  ComponentFractions xl;
  ComponentFractions yv;
  int ireg = -9;
};

// Reads stream 1 from the shared blocks, so a build function must have run first.
Split xyat(float p, float t, int imass = 0) {
  Split s;
  s.xl.fill(-1.0f);
  s.yv.fill(-1.0f);
  PPXYAT(1, imass, p, t, s.icf, s.icl, s.xl, s.yv, s.ireg);
  return s;
}

TEST(PhaseCompositions, OutsideTheTwoPhaseRangeBothPhasesHaveTheFeed) {
  buildTwoLevelMixture();
  struct Case {
    float t;
    int ireg;
  };
  for (const Case& c : {Case{280.0f, 0}, Case{400.0f, 1}}) {
    for (int imass : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "T " << c.t << " imass " << imass);
      const Split s = xyat(kMixP1, c.t, imass);
      EXPECT_EQ(s.ireg, c.ireg);
      EXPECT_EQ(s.icf, 1);
      EXPECT_EQ(s.icl, 2);
      for (int k = 1; k <= 2; ++k) {
        // The two feeds differ clearly: 0.36007 by mole of component 1 is about 0.198 by mass.
        const float feed = imass == 1 ? ppstrd.WFEED(k, 1) : ppstrd.ZFEED(k, 1);
        EXPECT_EQ(s.xl(k), feed);
        EXPECT_EQ(s.yv(k), feed);
      }
      EXPECT_EQ(s.xl(3), 0.0f) << "entries outside the stream's range";
    }
  }

  buildLiquidWater();
  Split s = xyat(kWaterP, 300.0f);
  EXPECT_EQ(s.ireg, 0);
  EXPECT_EQ(s.xl(1), 1.0f);
  EXPECT_EQ(s.yv(1), 1.0f);
  // This edit stays in the shared block until the next build resets it.
  pplevd.NLQPTS(1) = 0;
  EXPECT_EQ(xyat(kWaterP, 300.0f).ireg, 1) << "no liquid table: a vapour";

  buildPureWater();
  s = xyat(kWaterP, 373.12f);
  EXPECT_EQ(s.ireg, 2) << "inside the narrow range";
  EXPECT_EQ(s.xl(1), ppstrd.ZFEED(1, 1));
}

TEST(PhaseCompositions, AtTheBubblePointTheLiquidIsTheTableLiquid) {
  buildTwoLevelMixture();
  for (int level = 1; level <= 2; ++level) {
    const int nb = pplevd.IBUBDW(1, level);
    const int nd = pplevd.IBUBDW(2, level);
    for (int k = nb; k <= nd; ++k) {
      SCOPED_TRACE(testing::Message() << "level " << level << " point " << k);
      // Level 1, point 4 is at 315 K, for example, where the liquid holds 0.27095 of component 1
      // and the vapour 0.80565.
      const Split s = xyat(pplevd.PLEVEL(level), pptabs.THXTAB(k, 1, level));
      EXPECT_EQ(s.ireg, 2);
      for (int c = 1; c <= 2; ++c) {
        EXPECT_FLOAT_EQ(s.xl(c), ppeqtb.XLIQPT(c, k, level));
        EXPECT_FLOAT_EQ(s.yv(c), ppeqtb.YVAPPT(c, k, level));
      }
    }
  }
}

TEST(PhaseCompositions, BetweenTwoLevelsLinearInPressure) {
  buildTwoLevelMixture();
  const float p = 6.0e5f;
  // Compositions are weighted linearly in pressure, here 0.2, while the bubble and dew
  // temperatures below move with ln P, a weight of ln 1.2 / ln 2 = 0.263. The bubble point thus
  // goes from 300 K towards 325 K, to about 306.6 K.
  const float g = (p - kMixP1) / (kMixP2 - kMixP1);
  for (float f : {0.1f, 0.45f, 0.8f}) {
    const Split lo = xyat(kMixP1, kMixBubble1 + f * (kMixDew1 - kMixBubble1));
    const Split hi = xyat(kMixP2, kMixBubble2 + f * (kMixDew2 - kMixBubble2));
    // The same relative position between the bubble and dew points at p.
    const float tb = kMixBubble1 + (kMixBubble2 - kMixBubble1) / std::log(2.0f) * std::log(1.2f);
    const float td = kMixDew1 + (kMixDew2 - kMixDew1) / std::log(2.0f) * std::log(1.2f);
    const Split s = xyat(p, tb + f * (td - tb));
    SCOPED_TRACE(f);
    EXPECT_EQ(s.ireg, 2);
    for (int c = 1; c <= 2; ++c) {
      EXPECT_NEAR(s.xl(c), lo.xl(c) + g * (hi.xl(c) - lo.xl(c)), 1e-5f);
      EXPECT_NEAR(s.yv(c), lo.yv(c) + g * (hi.yv(c) - lo.yv(c)), 1e-5f);
    }
  }
}

TEST(PhaseCompositions, MassFractionsOfEachPhaseSumToOne) {
  buildTwoLevelMixture();
  // Runs from 305 to 354 K, inside the 300 to 360 K two-phase range of the first level.
  for (float t = 305.0f; t < 360.0f; t += 7.0f) {
    const Split s = xyat(kMixP1, t, 1);
    EXPECT_NEAR(s.xl(1) + s.xl(2), 1.0f, 1e-6f) << t;
    EXPECT_NEAR(s.yv(1) + s.yv(2), 1.0f, 1e-6f) << t;
    EXPECT_LT(s.xl(1), s.yv(1)) << "the light component gathers in the vapour";
  }
}

}  // namespace
}  // namespace keld::engine
