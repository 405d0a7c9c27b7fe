/*
 * Checks the fin routines against closed formulas: the straight fin's tanh(s)/s, the equivalent
 * height of an annular fin, the solid and serrated forms, and the film coefficient referred to the
 * plain tube. Part of the input goes in as arguments and part through the shared blocks cxgeom and
 * cxifin, so a test fills the block fields before it calls a routine. Kept results and message
 * counts last from one call to the next, which makes the order of calls matter in some tests.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/common/correlation_blocks.h"
#include "engine/correlations/cxsf01.h"
#include "engine/correlations/cxsf03.h"
#include "engine/correlations/tests/correlation_test_support.h"
#include "engine/correlations/tests/xside_bank.h"

namespace keld::engine {
namespace {

using correlation_test::CorrelationTest;
using correlation_test::relativelyNear;
using FinEfficiency = CorrelationTest;

float straightFin(float h, float k) {
  // An efficiency lies between 0 and 1, so -1 shows up if the call leaves its output unset.
  // Thickness and height are not arguments: they come from the shared blocks.
  float eta = -1.0f;
  CXSF02(h, k, eta);
  return eta;
}

// Kern and Kraus, Extended Surface Heat Transfer: an annular fin of 25.4 mm
// root and 57.15 mm tip diameter, 0.38 mm thick, k = 200 W/m K, h = 58 W/m2 K
// has the efficiency 0.8413 by the exact Bessel-function solution
// (reference/xside_reference.py evaluates it: 0.84126). The straight-fin
// form with Schmidt's equivalent height gives 0.831; with the plain fin
// height it would give 0.889, 5.7 % high.
TEST_F(FinEfficiency, AnnularFinWithSchmidtHeightMatchesTheExactSolution) {
  cxgeom.finRootDiameter = 0.0254f;
  cxgeom.finTipDiameter = 0.05715f;
  cxgeom.finHeight = (0.05715f - 0.0254f) / 2.0f;
  cxgeom.finThickness = 0.00038f;
  cxgeom.bareArea = 0.01f;
  cxgeom.finArea = 0.5f;
  float hout = 0.0f;
  float tout = 0.0f;
  float h = 0.0f;
  float nout = 0.0f;
  CXSF03(1.0f, 1.0f, 1.2f, 1.8e-5f, 1000.0f, 0.7f, 0.0254f, 1, hout, tout, 300.0f, 300.0f, 200.0f,
         h, nout, 3, 1);
  // The diameter ratio is 0.05715 / 0.0254 = 2.25, so the plain height of 15.9 mm grows by the
  // factor 1 + 0.35 ln 2.25 = 1.284 to about 20.4 mm.
  EXPECT_FLOAT_EQ(hout, (2.25f - 1.0f) * 0.0127f * (1.0f + 0.35f * std::log(2.25f)));
  EXPECT_EQ(tout, 0.00038f);
  const float plainHeight = cxgeom.finHeight;
  cxgeom.finHeight = hout;
  const float eta = straightFin(58.0f, 200.0f);
  EXPECT_NEAR(eta, 0.831f, 0.0005f);
  EXPECT_TRUE(relativelyNear(eta, 0.8413, 0.015));
  cxgeom.finHeight = plainHeight;
  EXPECT_FALSE(relativelyNear(straightFin(58.0f, 200.0f), 0.8413, 0.015))
      << "the plain fin height is 5.7 % high";
}

TEST_F(FinEfficiency, StraightFinCases) {
  struct Case {
    float t, H;
    int internalFlag;
    float internalT, internalH;
    float h, k;
    double expected;
    const char* why;
  };
  // Without a fin thickness the expected argument is a fixed sqrt(0.001), whatever the coefficient
  // and conductivity: about 0.99967, which the 1E-6 tolerance tells apart from 1.
  const double plain = std::tanh(std::sqrt(0.001)) / std::sqrt(0.001);
  // m5 is sqrt(0.1) = 0.316 and gives 0.968; m3 is sqrt(0.08) = 0.283 and gives 0.974, so a case
  // that took the wrong set of fins would fail.
  const double m5 = std::sqrt(2.0 * 50.0 * 0.01 * 0.01 / (0.0005 * 200.0));
  const double m3 = std::sqrt(2.0 * 50.0 * 0.004 * 0.004 / (0.001 * 20.0));
  const Case cases[] = {
      {0.0f, 0.01f, 0, 0.0f, 0.0f, 50.0f, 200.0f, plain, "plain tubes: no fin thickness"},
      {1e-12f, 0.01f, 0, 0.0f, 0.0f, 50.0f, 0.0f, plain, "a thickness of 1E-12 is none"},
      {0.0005f, 0.01f, 0, 0.0f, 0.0f, 50.0f, 200.0f, std::tanh(m5) / m5, "the row's fins"},
      {0.0005f, 0.01f, 1, 0.001f, 0.004f, 50.0f, 20.0f, std::tanh(m3) / m3, "internal fins first"},
      {0.0005f, 0.01f, 1, 0.0f, 0.004f, 50.0f, 200.0f, std::tanh(m5) / m5,
       "internal fins without thickness fall back to the row's"},
      {0.0005f, 0.01f, 0, 0.0f, 0.0f, 0.0f, 200.0f, 1.0, "no coefficient: fully efficient"},
      {0.0005f, 0.0f, 0, 0.0f, 0.0f, 50.0f, 200.0f, 1.0, "no fin height"},
      {0.0005f, 0.01f, 0, 0.0f, 0.0f, 50.0f, 0.0f, 0.0, "a fin that does not conduct"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    cxgeom.finThickness = c.t;
    cxgeom.finHeight = c.H;
    cxifin.finFlag = c.internalFlag;
    cxifin.finThickness = c.internalT;
    cxifin.finHeight = c.internalH;
    EXPECT_NEAR(straightFin(c.h, c.k), c.expected, 1e-6);
  }
}

TEST_F(FinEfficiency, KeptEfficiencyServesOnlyItsOwnArgument) {
  // The straight fin's efficiency, evaluated afresh as CXSF02 forms it.
  const auto fresh = [](float h, float k) {
    const float t = cxgeom.finThickness;
    const float H = cxgeom.finHeight;
    const float s = std::sqrt(std::fmax(2.0f * h * H * H / (t * k), 0.0f));
    return s > 1.0e-6f ? std::tanh(s) / s : 1.0f;
  };
  struct Step {
    float h, k, H;
    const char* why;
  };
  // Past the repeat, each step changes a single input, so a kept value matched on too little would
  // show. The two zeros compare equal, and both must give 1.
  const Step steps[] = {{50.0f, 200.0f, 0.01f, "first"},
                        {50.0f, 200.0f, 0.01f, "the same again"},
                        {60.0f, 200.0f, 0.01f, "another coefficient"},
                        {50.0f, 200.0f, 0.01f, "back to the first"},
                        {50.0f, 150.0f, 0.01f, "another conductivity"},
                        {50.0f, 150.0f, 0.012f, "another fin height"},
                        {0.0f, 150.0f, 0.012f, "no coefficient"},
                        {-0.0f, 150.0f, 0.012f, "a negative zero"},
                        {50.0f, 150.0f, 0.012f, "the height's again"}};
  cxgeom.finThickness = 0.0005f;
  for (const Step& c : steps) {
    SCOPED_TRACE(c.why);
    cxgeom.finHeight = c.H;
    EXPECT_EQ(straightFin(c.h, c.k), fresh(c.h, c.k));
  }
  // The third method's fins share the kept ratio.
  cxgeom.finHeight = 0.01f;
  float first = 0.0f, again = 0.0f, other = 0.0f;
  CXSF06(50.0f, 200.0f, 0.01f, 0.004f, 1, first);
  CXSF06(60.0f, 200.0f, 0.01f, 0.004f, 1, other);
  CXSF06(50.0f, 200.0f, 0.01f, 0.004f, 1, again);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
  // A straight fin right after the CXSF06 calls must not pick up their ratio, which belongs to a
  // length with half the thickness added.
  EXPECT_EQ(straightFin(60.0f, 200.0f), fresh(60.0f, 200.0f));
}

TEST_F(FinEfficiency, SolidAndSerratedFinsOfTheThirdMethod) {
  cxgeom.finThickness = 0.0005f;
  cxgeom.finRootDiameter = 0.0254f;
  cxgeom.finTipDiameter = 0.05715f;
  // Half the thickness is added to the height, 0.25 mm to 15 mm, the usual allowance for heat
  // leaving through the fin tip.
  const double t = 0.0005, L = t / 2 + 0.015, h = 60.0, k = 200.0, w = 0.004;
  auto eta6 = [](float height, float width, int type) {
    float eta = -1.0f;
    CXSF06(60.0f, 200.0f, height, width, type, eta);
    return eta;
  };
  // Serrated: the segment width, no diameter correction.
  const double ms = std::sqrt(2 * h * (t + w) / (t * k * w));
  // ms * L is sqrt(1350) * 0.01525 = 0.560, so es is 0.907 and the expected efficiency 0.899.
  const double es = std::tanh(ms * L) / (ms * L);
  EXPECT_NEAR(eta6(0.015f, 0.004f, 10), es * (0.9 + 0.1 * es), 1e-6);
  // Solid: the 0.7 + 0.3 E factor and the logarithmic diameter correction.
  const double m = std::sqrt(2 * h / (t * k));
  const double e = std::tanh(m * L) / (m * L);
  // Here e is 0.916 and e1 is 0.893; the diameter term with ln 2.25 = 0.811 then lowers the
  // expected value to about 0.859, since e1 - 1 is negative.
  const double e1 = e * (0.7 + 0.3 * e);
  EXPECT_NEAR(eta6(0.015f, 0.004f, 3), e1 * (1 + 0.45 * std::log(0.05715 / 0.0254) * (e1 - 1)),
              1e-6);
  EXPECT_NEAR(eta6(0.015f, 0.0f, 303), e1 * (1 + 0.45 * std::log(0.05715 / 0.0254) * (e1 - 1)),
              1e-6)
      << "any type but 10 is solid, and needs no width";
  cxgeom.finTipDiameter = 0.0254f;
  EXPECT_NEAR(eta6(0.015f, 0.004f, 3), e1, 1e-6) << "equal diameters: no correction";
  EXPECT_EQ(eta6(0.015f, 0.0f, 10), 0.0f) << "serrated fins without a segment width";
}

TEST_F(FinEfficiency, CoefficientReferredToThePlainTube) {
  correlation_test::startRecording();
  cxgeom.bareArea = 0.0672f;
  cxgeom.finArea = 1.649f;
  const float d = 0.0254f;
  float hb = 0.0f;
  CXSF01(50.0f, 1.0f, d, 0.0f, hb);
  // The surface, bare plus efficiency times fin area, is divided by the plain circumference: 50 *
  // 1.7162 / 0.0798 = 1075 at full efficiency, and 869 at 0.8.
  EXPECT_TRUE(relativelyNear(hb, 50.0 * (0.0672 + 1.649) / (3.14159 * 0.0254), 1e-6));
  CXSF01(50.0f, 0.8f, d, 0.0f, hb);
  EXPECT_TRUE(relativelyNear(hb, 50.0 * (0.0672 + 0.8 * 1.649) / (3.14159 * 0.0254), 1e-6));
  EXPECT_EQ(cpkmsb.count(21), 0);

  // The limit of 2000 is above the computed 1075, so the limit comes back and the message is
  // counted; the calls before had a limit of 0 and counted none.
  CXSF01(50.0f, 1.0f, d, 2000.0f, hb);
  EXPECT_EQ(hb, 2000.0f) << "held at the lower limit";
  EXPECT_EQ(cpkmsb.count(21), 1) << "message 21 once per call";
  CXSF01(50.0f, 1.0f, d, 2000.0f, hb);
  EXPECT_EQ(cpkmsb.count(21), 2);

  CXSF01(50.0f, 1.0f, 0.0f, 10.0f, hb);
  EXPECT_EQ(hb, 10.0f) << "no reference diameter: the limit";
  cxgeom.bareArea = cxgeom.finArea = 0.0f;
  CXSF01(50.0f, 1.0f, d, 0.0f, hb);
  EXPECT_EQ(hb, 0.0f) << "no surface";
}

}  // namespace
}  // namespace keld::engine
