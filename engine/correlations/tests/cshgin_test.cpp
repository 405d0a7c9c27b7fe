#include "engine/correlations/cshgin.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/common/correlation_blocks.h"
#include "engine/common/shell_blocks.h"
#include "engine/correlations/ctsf01.h"
#include "engine/correlations/tests/correlation_test_support.h"

namespace keld::engine {
namespace cshgin_test {

using correlation_test::CorrelationTest;
using correlation_test::relativelyNear;

constexpr double kPi = 3.14159265358979;

// A 0.5 m shell with 19.05 mm plain tubes on a 25.4 mm triangular pitch, a
// 25 per cent cut and 0.3 m baffle spacing.
void storeShell(int layout = 1, int shellCode = 1, int tubeType = 0, int passLanes = 2) {
  int status = -1;
  CSHGIN(0.5f, 0.01905f, 0.016f, 0.0015f, 0.00136f, 0.0003f, 0.0254f, layout, tubeType, 8, 25.0f,
         0.015f, 0, shellCode, 1, passLanes, 1, 300, 0.3f, 0.0008f, 0.004f, 0.006f, 0.03f, 0.3f,
         0.2f, status);
  ASSERT_EQ(status, kShellGeometryValid);
}

using ShellGeometryRoutines = CorrelationTest;

TEST_F(ShellGeometryRoutines, SegmentAreaIsTheCircularSegment) {
  const double D = 0.5, R = 0.25;
  EXPECT_TRUE(relativelyNear(shellSegmentArea(0.5f, 0.0f), kPi * R * R / 2.0, 1e-5));
  EXPECT_EQ(shellSegmentArea(0.5f, 0.25f), 0.0f);
  EXPECT_TRUE(relativelyNear(shellSegmentArea(0.5f, -0.3f), kPi * R * R, 1e-5));
  for (double y : {0.1, -0.1, 0.2}) {
    const double expected = R * R * std::acos(y / R) - y * std::sqrt(R * R - y * y);
    EXPECT_TRUE(relativelyNear(shellSegmentArea(float(D), float(y)), expected, 1e-4)) << y;
  }
}

TEST_F(ShellGeometryRoutines, StoredGeometryDerivesPitchesAndEquivalentDiameter) {
  struct Case {
    int layout;
    float normal, parallel, F;
    bool doubledGap;
  };
  const Case cases[] = {{1, 0.866f, 1.0f, 1.10266f, false},
                        {2, 0.5f, 1.732f, 1.10266f, true},
                        {3, 1.0f, 1.0f, 1.2732f, false},
                        {4, 0.707f, 1.414f, 1.2732f, true}};
  const float d = 0.01905f, p = 0.0254f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    storeShell(c.layout);
    const ShellGeometry& g = shellGeometry;
    EXPECT_FLOAT_EQ(g.normalPitch, c.normal * p);
    EXPECT_FLOAT_EQ(g.parallelPitch, c.parallel * p);
    EXPECT_FLOAT_EQ(g.shapeFactor, c.F);
    EXPECT_FLOAT_EQ(g.tubeGap, (c.doubledGap ? 2.0f : 1.0f) * (p - d));
    // (r^2 F - 1) d is four times the free cell area over the wetted perimeter
    // for the cell area F p^2 pi / 4.
    const double cell = c.F * p * p * kPi / 4.0;
    EXPECT_TRUE(
        relativelyNear(g.equivalentDiameter, 4.0 * (cell - kPi * d * d / 4.0) / (kPi * d), 1e-4));
  }
  EXPECT_FLOAT_EQ(shellChannels.a, 0.03f);
  EXPECT_FLOAT_EQ(shellChannels.b2, 0.2f);

  // Low fins: the gap over a fin pitch and the equivalent diameter on dE.
  storeShell(3, 1, 1);
  const ShellGeometry& g = shellGeometry;
  EXPECT_FLOAT_EQ(g.finTipDiameter, 0.019f);
  EXPECT_FLOAT_EQ(g.tubeGap, 0.0254f - 0.016f - 2.0f * 0.0015f * 0.0003f / 0.00136f);
  const float dE = (0.019f - 0.016f) * 0.016f / 0.00136f + 0.016f;
  const float r = 0.0254f / 0.019f;
  EXPECT_TRUE(relativelyNear(g.equivalentDiameter, (r * r * 1.2732f - 1.0f) * dE, 1e-5));
}

TEST_F(ShellGeometryRoutines, RefusedInputStoresNothing) {
  storeShell();
  const ShellGeometry before = shellGeometry;
  int status = -1;
  // Pitch below the diameter, an unknown layout and an unknown tube type.
  CSHGIN(0.5f, 0.03f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0254f, 1, 0, 0, 25.0f, 0.015f, 0, 1, 1, 0, 1, 1,
         0.3f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, status);
  EXPECT_EQ(status, kShellGeometryRefused);
  CSHGIN(0.5f, 0.019f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0254f, 5, 0, 0, 25.0f, 0.015f, 0, 1, 1, 0, 1, 1,
         0.3f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, status);
  EXPECT_EQ(status, kShellGeometryRefused);
  CSHGIN(0.5f, 0.019f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0254f, 1, 7, 0, 25.0f, 0.015f, 0, 1, 1, 0, 1, 1,
         0.3f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, status);
  EXPECT_EQ(status, kShellGeometryRefused);
  EXPECT_EQ(shellGeometry.tubeDiameter, before.tubeDiameter);
  EXPECT_EQ(shellGeometry.layoutCode, before.layoutCode);

  // Without a stored geometry the derived routines refuse.
  resetCommons();
  ShellStreamTable A, L, b, D;
  CSHSTG(A, L, b, D, status);
  EXPECT_EQ(status, kShellGeometryRefused);
  int rows = -1;
  float t1 = 0, t2 = 0, s1 = 0, s2 = 0, w = 0;
  CSHTCT(0.02f, 0.02f, 0.0f, rows, t1, t2, s1, s2, w, status);
  EXPECT_EQ(status, kShellGeometryRefused);
}

TEST_F(ShellGeometryRoutines, StreamGeometry) {
  storeShell();
  ShellStreamTable A, L, b, D;
  int status = -1;
  CSHSTG(A, L, b, D, status);
  ASSERT_EQ(status, kShellGeometryValid);
  const ShellGeometry& g = shellGeometry;
  const float c = 0.5f;  // 1 - 0.02 x 25
  EXPECT_FLOAT_EQ(g.baffleCosine, c);
  // e = 0.015 - (0.0254 - 0.01905) / 2 = 0.011825.
  EXPECT_TRUE(relativelyNear(g.bundleLimitDiameter, 0.5 - 2.0 * 0.011825, 1e-5));
  EXPECT_EQ(g.rowsCrossed, static_cast<int>(c * g.bundleLimitDiameter / (0.866f * 0.0254f)));
  EXPECT_FLOAT_EQ(g.laneWidth, 0.01905f);  // the tube gap 0.00635 m is not below 0.0063 m
  EXPECT_TRUE(relativelyNear(g.laneLoss1, 2.4 * std::pow(0.03 / 0.3, -0.195), 1e-5));
  EXPECT_TRUE(relativelyNear(g.laneLoss2, 2.4 * std::pow(0.03 / 0.2, -0.195), 1e-5));
  // Crossflow at the centre line: gaps over the bundle limit.
  EXPECT_TRUE(
      relativelyNear(A(1), 0.3 * (g.bundleLimitDiameter - 0.01905) / 0.0254 * 0.00635, 1e-5));
  EXPECT_FLOAT_EQ(L(1), 4.0f * static_cast<float>(g.rowsCrossed));
  // The window: the shell segment at 0.25 D from the centre less its tubes.
  const double segment = shellSegmentArea(0.5f, 0.125f);
  EXPECT_TRUE(relativelyNear(
      A(4), segment - 300.0 * g.windowFraction * kPi * 0.01905 * 0.01905 / 4.0, 1e-4));
  EXPECT_FLOAT_EQ(b(4), 2.0f);
  EXPECT_FLOAT_EQ(L(4), 0.0f);
  EXPECT_TRUE(relativelyNear(D(5), 2.0 * 0.03 * 0.3 / 0.33, 1e-5));
  EXPECT_FLOAT_EQ(A(7), 0.3f * g.laneWidth);
  // Bundle-size factor of the triangular layouts.
  const double rb = (0.25 - 0.015) / 0.0254;
  EXPECT_TRUE(relativelyNear(g.bundleSizeFactor, 1.01 * std::pow(rb, -0.166667), 1e-5));

  // Shell code 4 halves every area; row 2 is half of row 1.
  const float full1 = A(1);
  storeShell(1, 4);
  CSHSTG(A, L, b, D, status);
  EXPECT_FLOAT_EQ(A(1), full1 / 2.0f);
  EXPECT_FLOAT_EQ(shellGeometry.streamArea(1, 2), full1 / 4.0f);
}

TEST_F(ShellGeometryRoutines, TubeRowsFillTheShell) {
  storeShell(3);
  int rows = 0, status = -1;
  float t1 = 0, t2 = 0, s1 = 0, s2 = 0, window = 0;
  CSHTCT(0.02f, 0.02f, 0.0f, rows, t1, t2, s1, s2, window, status);
  ASSERT_EQ(status, kShellGeometryValid);
  const float D = 0.5f, pn = 0.0254f;
  // The first side clears the window: 0.01 x 25 x 0.5 + 0.003175 + d / 2.
  const float first = 0.125f + 0.003175f + 0.01905f / 2.0f;
  // The second side clears the shell: d / 2 + the clearance 0.015 m.
  const float second = 0.01905f / 2.0f + 0.015f;
  EXPECT_EQ(rows, static_cast<int>((D + pn - first - second + 0.003f) / pn));
  EXPECT_NEAR(t1 + t2 + static_cast<float>(rows - 1) * pn, D, 1e-5);
  EXPECT_NEAR(t1 - first, t2 - second, 1e-6);  // re-centred
  EXPECT_TRUE(relativelyNear(s1, shellSegmentArea(D, D / 2.0f - t1), 1e-6));
  EXPECT_TRUE(relativelyNear(window, shellSegmentArea(D, 0.125f), 1e-6));
}

TEST_F(ShellGeometryRoutines, OpeningLossCoefficients) {
  FArray<float, 2> angle, extraA, extraB, A, K;
  angle.fill(std::asin(1.0f));
  extraA.fill(0.0f);
  extraB.fill(0.0f);
  int status = -1;
  struct Case {
    float approach, area, expected;
  };
  // r = 1: 1 + 1 + 0 + 0.75 (1 - 1); r = 2 (ratio 0.5): 4 + 1 + 1 + 0.4 (1.25 x 4 - 2);
  // r = 0.8 (ratio 0.8): 0.64 + 1 + 0.04 + 0.75 (1 - 0.8).
  const Case cases[] = {{1.0f, 1.0f, 2.0f}, {2.0f, 1.0f, 7.2f}, {0.8f, 1.0f, 1.83f}};
  for (const Case& c : cases) {
    A(1) = c.area;
    CSHWIN(1, c.approach, 1.0f, 1.0f, 1.0f, angle, extraA, extraB, A, K, status);
    EXPECT_EQ(status, kShellGeometryValid);
    EXPECT_NEAR(K(1), c.expected, 1e-5) << c.approach;
  }
  // Two openings: the second coefficient is the mean; extra areas add.
  A(1) = 1.0f;
  A(2) = 1.0f;
  extraA(2) = 0.5f;
  extraB(2) = 0.5f;
  CSHWIN(2, 1.0f, 1.0f, 1.0f, 1.0f, angle, extraA, extraB, A, K, status);
  EXPECT_NEAR(K(1), 2.0f, 1e-5);
  EXPECT_NEAR(K(2), (2.0f + 7.2f) / 2.0f, 1e-5);
  CSHWIN(1, 1.0f, 1.0f, 1.0f, 0.0f, angle, extraA, extraB, A, K, status);
  EXPECT_EQ(status, kShellGeometryRefused);
  EXPECT_EQ(K(1), 0.0f);
}

TEST_F(ShellGeometryRoutines, LeakageFactorSolvesItsEquation) {
  // A triangular bank for the kind-1 friction factor.
  cxgeom.layoutCode = 1;
  const float fK1 = CTSF01(10000.0f, 1, kBankChannel);
  const float fK0 = CTSF01(10000.0f, 1, kPlainTubeChannel);
  ASSERT_GT(fK1, 0.0f);
  float x = 0.0f;
  int failed = -1;
  for (float vA : {0.5f, 1.0f, 3.0f, 20.0f}) {
    SCOPED_TRACE(vA);
    CSHLKF(vA, 1.0f, 2.0f, 1.0f, x, failed);
    ASSERT_EQ(failed, 0);
    const double R = std::min(vA, 5.0f) * std::cbrt(double(fK1) * 2.0 / fK0);
    // The value before the last Newton step: within about 1 per cent.
    EXPECT_NEAR((1.0 - x) * std::exp(-R * x), 0.5, 0.01);
  }
  CSHLKF(1.0f, 0.0f, 1.0f, 1.0f, x, failed);
  EXPECT_EQ(failed, 1);
  EXPECT_FLOAT_EQ(x, 0.333333f);
  // Without a bank geometry there is no kind-1 factor.
  cxgeom.layoutCode = 0;
  CSHLKF(1.0f, 1.0f, 1.0f, 1.0f, x, failed);
  EXPECT_EQ(failed, 1);
}

}  // namespace cshgin_test
}  // namespace keld::engine
