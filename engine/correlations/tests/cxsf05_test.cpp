/*
 * Compares the plain-tube law CXSF05 and the low-fin law CXSF04 with their constants, with
 * published correlations and with reference values. Setting the lengths and properties to 1 makes
 * the flow equal to the Reynolds number, so a case can sit exactly on a range limit. CXSF04 also
 * reads the fin dimensions in cxgeom, which its fixture fills and one test rescales. The laws meet
 * in the argument hp, a plain-tube coefficient that bounds the low-fin result from below at small
 * Reynolds numbers.
 */
#include "engine/correlations/cxsf05.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/common/correlation_blocks.h"
#include "engine/correlations/tests/correlation_test_support.h"

namespace keld::engine {
namespace {

using correlation_test::CorrelationTest;
using correlation_test::relativelyNear;
using PlainAndLowFinBanks = CorrelationTest;

// Both fields start at -1, so an output left unwritten cannot match an expected value.
struct Plain {
  float h = -1.0f;
  float m = -1.0f;
};

// Plain tubes with k = D = mu = A = 1, so that Re = W and h = Nu.
Plain plain(float Re, int layout = 1, int mode = 0, int N = 0, float Pr = 1.0f, float Prw = 1.0f) {
  // The defaults take every correction out: N = 0 drops the row factor, and equal Prandtl numbers
  // of 1 make the property terms 1. What is left is C Re^m.
  Plain r;
  CXSF05(mode, Re, 1.0f, Pr, Prw, 1.0f, 1.0f, 1.0f, layout, N, r.h, r.m);
  return r;
}

TEST_F(PlainAndLowFinBanks, PlainTubeRangesAndLayouts) {
  struct Case {
    float Re;
    int layout;
    double C, m;
    const char* why;
  };
  // The fits nearly join at their limits, so the boundary rows need the tight tolerance: at Re 300
  // staggered the low range gives 1.309 x 300^0.36 = 10.20 and the middle range 0.273 x 300^0.635
  // = 10.21. The exponent m tells the ranges apart as well.
  const Case cases[] = {
      {100.0f, 1, 1.309, 0.36, "low range, staggered"},
      {300.0f, 1, 1.309, 0.36, "Re exactly 300 is the low range"},
      {301.0f, 1, 0.273, 0.635, "above 300"},
      {2.0e5f, 1, 0.273, 0.635, "Re exactly 2E5 is the middle range"},
      {3.0e5f, 1, 0.124, 0.7, "high range"},
      {300.0f, 3, 0.742, 0.431, "in-line, low range"},
      {2.0e5f, 3, 0.211, 0.651, "in-line, middle range"},
      {3.0e5f, 3, 0.116, 0.7, "in-line, high range"},
      {1.0e4f, 4, 0.273, 0.635, "any layout but 3 takes the first column"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Plain r = plain(c.Re, c.layout);
    EXPECT_FLOAT_EQ(r.m, static_cast<float>(c.m));
    EXPECT_TRUE(relativelyNear(r.h, c.C * std::pow(static_cast<double>(c.Re), c.m), 1e-5));
  }
}

TEST_F(PlainAndLowFinBanks, RowAndPropertyCorrections) {
  struct Case {
    int mode, N, layout;
    double factor;
    const char* why;
  };
  // In mode 0 N is the position of one row, in mode 1 the number of rows in the bank. Four rows
  // give 5.424 / 6.04 = 0.898. At 20 rows the formula would give 1.0351, far enough from the
  // constant 1.035 for the tolerance of 1E-5 to notice; without the limit it would climb towards
  // 1.356 / 1.26 = 1.076.
  const Case cases[] = {
      {0, 1, 1, 0.65, "first row"},
      {0, 12, 1, 1.05, "row 12"},
      {0, 13, 1, 1.04, "from row 13 on"},
      {0, 40, 1, 1.04, "a deep row"},
      {0, 1, 3, 0.73, "first row in-line"},
      {0, 12, 3, 1.04, "row 12 in-line"},
      {0, 13, 3, 1.02, "from row 13 on, in-line"},
      {1, 19, 1, 1.356 * 19 / (1.26 * 19 + 1), "a bank of 19 rows: 1.0330"},
      {1, 20, 1, 1.035, "20 rows and more"},
      {1, 4, 3, 1.356 * 4 / (1.26 * 4 + 1), "4 rows, either layout"},
      {0, 0, 1, 1.0, "no row number: no correction"},
      {1, -2, 1, 1.0, "a negative count: no correction"},
      {2, 5, 1, 1.0, "another mode: no correction"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The divisor is the same flow and layout with N = 0, so C, Re^m and the Prandtl term cancel
    // and the row factor remains.
    const double ratio = plain(5000.0f, c.layout, c.mode, c.N).h / plain(5000.0f, c.layout).h;
    EXPECT_NEAR(ratio, c.factor, 1e-5);
  }
  EXPECT_NEAR(1.356 * 19 / (1.26 * 19 + 1), 1.0330, 5e-5);
  EXPECT_FLOAT_EQ(plain(5000.0f, 1, 0, 0, 0.7f, 0.7f).h / plain(5000.0f, 1, 0, 0, 0.7f, 0.7f).h,
                  1.0f);
  // Only the wall value changes, so other Prandtl terms cancel: 0.5^0.26 = 0.835.
  EXPECT_TRUE(relativelyNear(plain(5000.0f, 1, 0, 0, 0.7f, 1.4f).h,
                             plain(5000.0f, 1, 0, 0, 0.7f, 0.7f).h * std::pow(0.5, 0.26), 1e-5))
      << "(Pr / Prw)^0.26";
  // A wall Prandtl number of 0 would stand in the denominator of the ratio; the law then behaves
  // as if wall and bulk were equal.
  EXPECT_FLOAT_EQ(plain(5000.0f, 1, 0, 0, 0.7f, 0.0f).h, plain(5000.0f, 1, 0, 0, 0.7f, 0.7f).h)
      << "no wall Prandtl number: no property correction";
}

// Zukauskas (Adv. Heat Transfer 8 (1972)) for deep banks at 1E3 < Re < 2E5:
// in-line Nu = 0.27 Re^0.63 Pr^0.36, staggered Nu = 0.35 (St/Sl)^0.2 Re^0.6
// Pr^0.36; at Re = 1E4 and Pr = 0.7 they give 78.6 and 79.6 (St/Sl = 1.1547;
// reference script). The package's plain-tube law stays within 6 %.
TEST_F(PlainAndLowFinBanks, PlainTubesAgreeWithZukauskas) {
  // N = 0 leaves the row factor out, which suits a comparison with deep banks, and equal Prandtl
  // numbers leave out the wall correction.
  EXPECT_TRUE(relativelyNear(plain(1.0e4f, 3, 0, 0, 0.7f, 0.7f).h, 78.632, 0.06));
  EXPECT_TRUE(relativelyNear(plain(1.0e4f, 1, 0, 0, 0.7f, 0.7f).h, 79.5788, 0.06));
}

TEST_F(PlainAndLowFinBanks, PlainTubesWithoutUsableFlowGiveZero) {
  float h = -1.0f;
  float m = -1.0f;
  // The Reynolds number W D / (A mu) cannot be formed without area or viscosity. The law answers 0
  // in these cases, so the caller gets neither infinity nor NaN.
  CXSF05(0, 1.0f, 0.0f, 0.7f, 0.7f, 0.0254f, 0.0263f, 1.85e-5f, 1, 1, h, m);
  EXPECT_EQ(h, 0.0f) << "no flow area";
  CXSF05(0, 1.0f, 1.0f, 0.7f, 0.7f, 0.0254f, 0.0263f, 0.0f, 1, 1, h, m);
  EXPECT_EQ(h, 0.0f) << "no viscosity";
  CXSF05(0, 0.0f, 1.0f, 0.7f, 0.7f, 0.0254f, 0.0263f, 1.85e-5f, 1, 1, h, m);
  EXPECT_EQ(h, 0.0f) << "no flow";
}

class LowFins : public CorrelationTest {
 protected:
  void SetUp() override {
    CorrelationTest::SetUp();
    cxgeom.finRootDiameter = 0.0159f;
    cxgeom.finTipDiameter = 0.019f;
    cxgeom.finSpacing = 0.001f;
    // Half the difference of tip and root diameter: (0.019 - 0.0159) / 2 = 0.00155. The dimensions
    // have to be changed together to describe a real fin.
    cxgeom.finHeight = 0.00155f;
    cxgeom.finThickness = 0.0003f;
  }
  // The low-fin coefficient at root-diameter Reynolds number Re (mu = 1.85E-5,
  // A = 1).
  float lowFin(float Re, float hp, int layout = 1, float* n = nullptr) {
    float h = -1.0f;
    float exponent = -1.0f;
    // The flow is worked back from Re = W D / (A mu) with the root diameter 0.0159. Rounding in
    // this step makes the helper unfit for a test exactly at a limit.
    CXSF04(h, hp, Re * 1.85e-5f / 0.0159f, 1.0f, 1.85e-5f, 0.0263f, 0.708346f, layout, exponent);
    if (n) *n = exponent;
    return h;
  }
};

TEST_F(LowFins, CorrelationAndItsFloor) {
  float n = 0.0f;
  // Reference: the correlation evaluated in double precision at Re = 4297.3.
  EXPECT_TRUE(relativelyNear(lowFin(4297.297f, 0.0f, 1, &n), 54.14213, 2e-5));
  // Tip diameter over spacing is 19, which gives an exponent of 0.0346 x 2.944 + 0.585 = 0.687.
  EXPECT_FLOAT_EQ(n, 0.0346f * std::log(0.019f / 0.001f) + 0.585f);
  EXPECT_TRUE(relativelyNear(lowFin(4297.297f, 0.0f, 3), 0.666 * 54.14213, 2e-5)) << "in-line";
  // A floor would give 0.7 x 10000 = 7000 here, so the unchanged 54.14 shows that none is applied.
  EXPECT_TRUE(relativelyNear(lowFin(4297.297f, 1.0e4f), 54.14213, 2e-5))
      << "no floor above Re 2000";

  // The same fins scaled to a root diameter of 1 with mu = A = k = 1, so that
  // the Reynolds number is the flow exactly and h the Nusselt number.
  for (float* length :
       {&cxgeom.finTipDiameter, &cxgeom.finSpacing, &cxgeom.finHeight, &cxgeom.finThickness})
    *length /= 0.0159f;
  cxgeom.finRootDiameter = 1.0f;
  auto scaled = [](float Re, float hp) {
    float h = -1.0f;
    float exponent = 0.0f;
    CXSF04(h, hp, Re, 1.0f, 1.0f, 1.0f, 0.708346f, 1, exponent);
    return h;
  };
  // Chosen large so that the floor of 700 stands far above the correlation, whose Nusselt number
  // is only about 33 even at Re 4297.
  const float hp = 1000.0f;
  EXPECT_EQ(scaled(1999.0f, hp), 0.7f * hp) << "below Re 2000: at least 0.7 hp";
  EXPECT_LT(scaled(2000.0f, hp), 0.7f * hp) << "at Re 2000 the correlation stands";
  // With hp = 1 the floor is 0.7 and the correlation lies above it, so the larger value is
  // returned.
  EXPECT_GT(scaled(1999.0f, 1.0f), 0.7f) << "the floor only lifts";

  // The spacing divides the tip diameter inside the logarithm, so 0 has no usable exponent. Both
  // outputs become 0, whatever hp is.
  cxgeom.finSpacing = 0.0f;
  EXPECT_EQ(lowFin(4297.297f, hp, 1, &n), 0.0f) << "without fin spacing";
  EXPECT_EQ(n, 0.0f);
}

}  // namespace
}  // namespace keld::engine
