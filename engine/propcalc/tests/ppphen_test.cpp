/*
 * Checks PPPHEN, which gives the enthalpies of the liquid and the vapour at their own
 * temperatures, at the bubble point or at the dew point, and finds a liquid temperature from its
 * enthalpy. The modes are tested against the phase table and against one another, so that a
 * forward result fed into another mode has to return the starting values. Status 0 is expected
 * where two phases exist and 1 for a single-phase stream.
 */
#include "engine/propcalc/ppphen.h"

#include <gtest/gtest.h>

#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/pptval.h"
#include "engine/propcalc/property_evaluation_levels.h"
#include "engine/propcalc/tests/property_evaluation_fixtures.h"

namespace keld::engine {
namespace {

using namespace fixtures;

struct Phases {
  float tl = 0.0f;
  float tv = 0.0f;
  float hl = 0.0f;
  float hv = 0.0f;
  int status = -9;
};

// The argument is a copy that PPPHEN updates in place: the mode decides which fields are inputs,
// and the caller's own struct stays as it was.
Phases phen(int mode, float p, Phases in, int order = 1) {
  PPPHEN(1, order, mode, p, in.tl, in.tv, in.hl, in.hv, in.status);
  return in;
}

class PhaseEnthalpies : public ::testing::Test {
 protected:
  void SetUp() override { setTableKernel(nullptr); }
};

TEST_F(PhaseEnthalpies, AtALevelTheyAreThePhaseTableValues) {
  buildTwoLevelMixture();
  for (int order : {0, 1}) {
    SCOPED_TRACE(order);
    // The two phases need not share a temperature: the liquid is taken at point 4 of the table and
    // the vapour at point 6.
    const Phases got = phen(kPhenTemperatures, kMixP1, Phases{315.0f, 345.0f, 0, 0, -9}, order);
    EXPECT_EQ(got.status, 0);
    EXPECT_NEAR(got.hl, ppeqtb.HLIQPT(4, 1), 0.5f);
    EXPECT_NEAR(got.hv, ppeqtb.HVAPPT(6, 1), 0.5f);
  }
  const Phases b = phen(kPhenBubblePoint, kMixP2, Phases{});
  EXPECT_FLOAT_EQ(b.tl, kMixBubble2);
  EXPECT_FLOAT_EQ(b.tv, kMixBubble2);
  EXPECT_FLOAT_EQ(b.hl, ppeqtb.HLIQPT(3, 2));
  EXPECT_FLOAT_EQ(b.hv, ppeqtb.HVAPPT(3, 2));
  const Phases d = phen(kPhenDewPoint, kMixP2, Phases{});
  EXPECT_FLOAT_EQ(d.tl, kMixDew2);
  EXPECT_FLOAT_EQ(d.hl, ppeqtb.HLIQPT(7, 2));
  EXPECT_FLOAT_EQ(d.hv, ppeqtb.HVAPPT(7, 2));
}

TEST_F(PhaseEnthalpies, BubbleLiquidAndDewVapourFollowTheShiftedEnds) {
  buildTwoLevelMixture();
  for (float p : {3.0e5f, 6.0e5f, 7.5e5f, 12.0e5f}) {
    SCOPED_TRACE(p);
    const Phases b = phen(kPhenBubblePoint, p, Phases{});
    const Phases d = phen(kPhenDewPoint, p, Phases{});
    // Feeding the bubble temperature to the liquid and the dew temperature to the vapour must
    // repeat the enthalpies of the two end modes at the same pressure, also away from the tabled
    // levels.
    const Phases got = phen(kPhenTemperatures, p, Phases{b.tl, d.tv, 0, 0, -9});
    EXPECT_EQ(got.status, 0);
    EXPECT_NEAR(got.hl, b.hl, 0.5f);
    EXPECT_NEAR(got.hv, d.hv, 0.5f);
  }
}

TEST_F(PhaseEnthalpies, LiquidTemperatureFromItsEnthalpy) {
  buildTwoLevelMixture();
  for (float p : {kMixP1, 7.5e5f}) {
    for (float tl : {255.0f, 290.0f, 310.0f, 340.0f, 355.0f}) {
      SCOPED_TRACE(testing::Message() << "p " << p << " TL " << tl);
      const Phases fwd = phen(kPhenTemperatures, p, Phases{tl, 350.0f, 0, 0, -9});
      // The search must reach the same temperature without a starting value (0) and from one that
      // is 7 K too low.
      for (float start : {0.0f, tl - 7.0f}) {
        const Phases back = phen(kPhenLiquidEnthalpy, p, Phases{start, 350.0f, fwd.hl, 0, -9});
        EXPECT_EQ(back.status, 0) << "start " << start;
        EXPECT_NEAR(back.tl, tl, 0.01f) << "start " << start;
      }
    }
  }
}

TEST_F(PhaseEnthalpies, SinglePhaseStreamsHandTheirOnePhaseToTheCurve) {
  buildLiquidWater();
  const Phases liq = phen(kPhenTemperatures, kWaterP, Phases{300.0f, 310.0f, 0, -1, -9});
  EXPECT_EQ(liq.status, 1);
  EXPECT_NEAR(liq.hl, 112582.32f, 0.05f);
  EXPECT_EQ(liq.hv, -1.0f) << "a liquid-only stream has no vapour-phase enthalpy";

  // Steam: the given enthalpy of mode 2 is the one evaluated, and the
  // temperature found is the stream's.
  buildSteam();
  const float h = 2700000.0f;
  const Phases vap = phen(kPhenLiquidEnthalpy, kWaterP, Phases{0, 0, h, 999.0f, -9});
  EXPECT_EQ(vap.status, 1);
  // The reference is a direct curve lookup in mode 2 with the same enthalpy. The 999 passed as
  // vapour enthalpy would lead to another temperature if it were used.
  float t = 0, hh = h, x = 0, s = 0;
  int st = 0;
  PPTVAL(1, 1, 2, kWaterP, t, hh, x, s, st);
  EXPECT_FLOAT_EQ(vap.tv, t);
  EXPECT_FLOAT_EQ(vap.tl, t);
}

TEST_F(PhaseEnthalpies, NarrowRangeGivesTheBubbleLiquidAndTheDewVapour) {
  buildPureWater();
  // One temperature serves both phases here, yet the enthalpies differ by about 2.257E6, the heat
  // of vaporization of water.
  const Phases got = phen(kPhenTemperatures, kWaterP, Phases{373.12f, 373.12f, 0, 0, -9});
  EXPECT_EQ(got.status, 0);
  EXPECT_NEAR(got.hl, 419067.04f, 0.05f);
  EXPECT_NEAR(got.hv, 2675726.84f, 0.5f);
}

}  // namespace
}  // namespace keld::engine
