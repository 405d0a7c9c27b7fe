#include "engine/propcalc/ppthxe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/property_evaluation_levels.h"
#include "engine/propcalc/tests/property_evaluation_fixtures.h"

namespace keld::engine {
namespace ppthxe_test {

using namespace fixtures;

struct State {
  float t = 0.0f;
  float h = 0.0f;
  float x = 0.0f;
  float slope = 0.0f;
  int status = -9;
};

State thx(int mode, float p, State in, int order = 0, int stream = 1) {
  PPTHXE(stream, order, mode, p, in.t, in.h, in.x, in.slope, in.status);
  return in;
}
State fromT(float t, float p, int order = 0, int mode = kThxLiquidEnd) {
  return thx(mode, p, State{t, 0, 0, 0, -9}, order);
}
State fromH(float h, float p, int order = 0) {
  return thx(kThxEnthalpyGiven, p, State{0, h, 0, 0, -9}, order);
}
State bubble(float p) { return thx(kThxBubblePoint, p, State{}); }
State dew(float p) { return thx(kThxDewPoint, p, State{}); }

// One two-phase level at 2 bar with its bubble point at 350 K and its dew
// point at 410 K, and bubble and dew slopes of 20 K per unit ln P.
void buildBubbleAt350() {
  resetPropcalcBlocks();
  readPropertyLines({
      "301 S    4 BUBBLE AT 350 K",
      "302 1 0 2 1",
      "303 2",
      "311 300 350 410",
      "312 700 650 600",
      "313 2 2.2 2.4",
      "314 0.5 0.3 0.2",
      "315 0.12 0.11 0.10",
      "321 300 350 380 410 450",
      "322 -100 0 200 400 480",
      "323 0 0 0.5 1 1",
      "331 350 410 450",
      "332 5 4.5 4.2",
      "333 1.8 1.9 2.0",
      "334 0.009 0.010 0.011",
      "335 0.02 0.022 0.024",
  });
  copyInputTablesToStore();
  completeInputLevels();
  pptabs.DTDLNP(1, 1) = 20.0f;
  pptabs.DTDLNP(2, 1) = 20.0f;
  pptabs.DHDLNP(1, 1) = 5000.0f;
  pptabs.DHDLNP(2, 1) = 5000.0f;
}

class ThxCurves : public ::testing::Test {
 protected:
  void SetUp() override { setTableKernel(nullptr); }

  // The pressures at which every fixture is swept: each level's own and,
  // for the mixture, the one halfway between its levels.
  static std::vector<float> levelPressures() {
    std::vector<float> out;
    for (int l = 1; l <= ppindt.NSTRIN; ++l)
      out.push_back(pplevd.PLEVEL(l));
    return out;
  }
  static void forEachFixture(const std::function<void(const char*)>& body) {
    buildLiquidWater();
    body("liquid water");
    buildTwoLevelMixture();
    body("two-level mixture");
    buildPureWater();
    body("pure water");
  }
};

TEST_F(ThxCurves, BubblePointBelowASingleLevelIsLinearInOneOverT) {
  buildBubbleAt350();
  const float p = -2.0e5f * std::exp(-0.5f);
  const State b = bubble(p);
  EXPECT_EQ(b.status, kThxDone);
  EXPECT_NEAR(b.t, 350.0f / (1.0f + 10.0f / 350.0f), 1e-3f) << "340.28 K, not 340 K";
  EXPECT_NEAR(b.h, -0.5f * 5000.0f, 1e-2f);
  EXPECT_FLOAT_EQ(b.slope, 20.0f / 5000.0f);
  EXPECT_NEAR(dew(p).t, 410.0f / (1.0f + 10.0f / 410.0f), 1e-3f);

  // Above the level the shift is linear in ln P; a positive pressure with
  // the stream's mode 1 gets no shift at all.
  EXPECT_NEAR(bubble(-2.0e5f * std::exp(0.5f)).t, 360.0f, 1e-3f);
  EXPECT_FLOAT_EQ(bubble(2.0e5f * std::exp(0.5f)).t, 350.0f);
}

TEST_F(ThxCurves, ShiftedBubblePointAboveTheDewPointMeetsItHalfway) {
  buildBubbleAt350();
  pptabs.DTDLNP(1, 1) = 200.0f;
  pptabs.DTDLNP(2, 1) = -200.0f;
  const float p = -2.0e5f * std::exp(0.5f);  // bubble 450 K, dew 310 K
  EXPECT_FLOAT_EQ(bubble(p).t, 380.0f);
  EXPECT_FLOAT_EQ(dew(p).t, 380.0f);
}

TEST_F(ThxCurves, BubbleShiftFadesOutBelowTheBubblePoint) {
  buildBubbleAt350();
  const float p = -2.0e5f * std::exp(-0.5f);
  const State b = bubble(p);
  const float dTlim = std::max(4.0f * (350.0f - b.t), 10.0f);
  // At the shifted bubble point the liquid meets it exactly.
  EXPECT_NEAR(fromT(b.t, p).h, b.h, 1e-2f);
  // dTlim below it the shift is gone: the level's own curve.
  for (float t : {b.t - dTlim - 0.5f, b.t - dTlim - 20.0f}) {
    EXPECT_FLOAT_EQ(fromT(t, p).h, fromT(t, 0.0f).h) << t;
  }
  // Halfway the liquid curve is moved by half the shift.
  const float t = b.t - dTlim / 2.0f;
  EXPECT_NEAR(fromT(t, p).h, fromT(t + (350.0f - b.t) / 2.0f, 0.0f).h + b.h / 2.0f, 1e-1f);
}

TEST_F(ThxCurves, PressureZeroOrNegativeChoosesTheCorrection) {
  buildTwoLevelMixture();
  EXPECT_FLOAT_EQ(bubble(0.0f).t, kMixBubble1) << "no pressure: the first level as it stands";
  EXPECT_FLOAT_EQ(bubble(kMixP1).t, kMixBubble1);
  EXPECT_FLOAT_EQ(bubble(kMixP2).t, kMixBubble2);
  const float mid = bubble(7.5e5f).t;
  EXPECT_GT(mid, kMixBubble1);
  EXPECT_LT(mid, kMixBubble2);
  // Shifted in ln P from level 1 with the slope between the levels, then
  // blended with level 2 at the same shifted point: the shift itself.
  const float slope = (kMixBubble2 - kMixBubble1) / std::log(2.0f);
  EXPECT_NEAR(mid, kMixBubble1 + slope * std::log(1.5f), 1e-3f);

  // A single level with mode 1: only a negative pressure shifts.
  buildBubbleAt350();
  EXPECT_FLOAT_EQ(bubble(1.0e5f).t, 350.0f);
  EXPECT_LT(bubble(-1.0e5f).t, 350.0f);
}

TEST_F(ThxCurves, NarrowBoilingRangeGivesTheChosenEnd) {
  buildPureWater();
  const float hf = 419067.04f;
  const float hg = 2675726.84f;
  const float t = 373.12f;
  struct Case {
    int mode;
    float xIn;
    float x;
    const char* why;
  };
  const Case cases[] = {
      {kThxLiquidEnd, 0.7f, 0.0f, "mode 1: saturated liquid"},
      {kThxVapourEnd, 0.7f, 1.0f, "mode -1: saturated vapour"},
      {0, 0.3f, 0.3f, "mode 0: the vapour fraction given"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const State got = thx(c.mode, kWaterP, State{t, 0, c.xIn, 0, -9});
    EXPECT_EQ(got.status, kThxDone);
    EXPECT_FLOAT_EQ(got.x, c.x);
    EXPECT_NEAR(got.h, hf + (hg - hf) * c.x, 0.5f);
  }
  const State half = thx(kThxFractionGiven, kWaterP, State{0, 0, 0.5f, 0, -9});
  EXPECT_NEAR(half.t, (kWaterBubble + kWaterDew) / 2.0f, 1e-4f);
  const State back = fromH((hf + hg) / 2.0f, kWaterP);
  EXPECT_NEAR(back.x, 0.5f, 1e-6f);
}

TEST_F(ThxCurves, SinglePhaseCurveHasNoTwoPhaseAnswers) {
  buildLiquidWater();
  for (int mode : {kThxFractionGiven, kThxBubblePoint, kThxDewPoint}) {
    const State got = thx(mode, kWaterP, State{500, 1, 0.5f, 3, -9});
    EXPECT_EQ(got.status, kThxNoTwoPhase) << mode;
    EXPECT_FLOAT_EQ(got.t, 275.0f);
    EXPECT_FLOAT_EQ(got.h, 7870.57f);
    EXPECT_EQ(got.x, 0.0f);
    EXPECT_EQ(got.slope, 0.0f);
  }
  // A stream without a curve: nothing is written and the status says so.
  const State none = thx(kThxLiquidEnd, kWaterP, State{300, 123, 0.25f, 4, -9}, 0, 2);
  EXPECT_EQ(none.status, kThxNoCurve);
  EXPECT_EQ(none.h, 123.0f);
  EXPECT_EQ(none.x, 0.25f);
}

TEST_F(ThxCurves, ReproduceEveryCurvePointAtItsLevel) {
  forEachFixture([&](const char* name) {
    SCOPED_TRACE(name);
    for (int level = 1; level <= ppindt.NSTRIN; ++level) {
      const float p = pplevd.PLEVEL(level);
      const int nb = pplevd.IBUBDW(1, level);
      const int nd = pplevd.IBUBDW(2, level);
      const bool narrow =
          nb > 0 && pptabs.THXTAB(nd, 1, level) - pptabs.THXTAB(nb, 1, level) <= 0.1f;
      for (int order : {0, 1}) {
        for (int k = 1; k <= pplevd.IBUBDW(3, level); ++k) {
          SCOPED_TRACE(testing::Message()
                       << "level " << level << " point " << k << " order " << order);
          const float t = pptabs.THXTAB(k, 1, level);
          const float h = pptabs.THXTAB(k, 2, level);
          const float x = pptabs.THXTAB(k, 3, level);
          const bool inBand = narrow && k >= nb && k <= nd;
          if (!inBand) {
            const State s = fromT(t, p, order);
            EXPECT_NEAR(s.h, h, 1e-6f * std::fabs(h) + 0.01f);
            EXPECT_NEAR(s.x, x, 1e-6f);
          }
          const State back = fromH(h, p, order);
          EXPECT_NEAR(back.t, t, 1e-4f);
          EXPECT_NEAR(back.x, x, 1e-6f);
        }
      }
    }
  });
}

// The linear order inverts exactly; the cubic order's two interpolants do
// not, which the T-H-X entry's refinement makes up for (its own tests).
TEST_F(ThxCurves, TemperatureAndEnthalpyInvertEachOtherAtTheLevels) {
  forEachFixture([&](const char* name) {
    SCOPED_TRACE(name);
    for (float p : levelPressures()) {
      const float tb = bubble(p).t;
      const float td = dew(p).t;
      const bool twoPhase = bubble(p).status == kThxDone;
      for (int order : {0, 1}) {
        float lastH = -1.0e30f;
        for (float t = 240.0f; t <= 460.0f; t += 0.5f) {
          SCOPED_TRACE(testing::Message() << "p " << p << " T " << t << " order " << order);
          const State s = fromT(t, p, order);
          EXPECT_GE(s.h, lastH) << "h rises with T along the level";
          lastH = s.h;
          if (twoPhase && t < tb - 0.01f) {
            EXPECT_NEAR(s.x, 0.0f, 1e-6f);
          }
          if (twoPhase && t > td + 0.01f) {
            EXPECT_NEAR(s.x, 1.0f, 1e-6f);
          }
          if (order != 0) continue;
          if (twoPhase && td - tb < 0.1f && t >= tb - 0.01f && t <= td + 0.01f) continue;
          const State back = fromH(s.h, p, order);
          EXPECT_NEAR(back.t, t, 2e-3f);
          EXPECT_NEAR(back.x, s.x, 1e-4f);
        }
      }
    }
  });
}

TEST_F(ThxCurves, VapourFractionIsZeroBelowTheBubblePointAndOneAboveTheDewPoint) {
  buildTwoLevelMixture();
  for (float p : {6.0e5f, 7.5e5f, 9.0e5f, 3.0e5f, 12.0e5f}) {
    const float tb = bubble(p).t;
    const float td = dew(p).t;
    float lastH = -1.0e30f;
    for (float t = 240.0f; t <= 460.0f; t += 0.25f) {
      SCOPED_TRACE(testing::Message() << "p " << p << " T " << t);
      const State s = fromT(t, p);
      if (t < tb) {
        EXPECT_NEAR(s.x, 0.0f, 1e-6f);
      }
      if (t > td) {
        EXPECT_NEAR(s.x, 1.0f, 1e-6f);
      }
      EXPECT_GE(s.x, -1e-6f);
      EXPECT_LE(s.x, 1.0f + 1e-6f);
      EXPECT_GE(s.h, lastH) << "h rises with T at any pressure";
      lastH = s.h;
    }
  }
}

}  // namespace ppthxe_test
}  // namespace keld::engine
