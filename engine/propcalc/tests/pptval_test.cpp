/*
 * Checks PPTVAL's conversions between temperature and enthalpy on small fixture tables, largely by
 * feeding a computed enthalpy back in and expecting the starting temperature. A State goes into
 * val() by value and comes back with the results. The table kernel is a global hook, so tests
 * install their own after building a fixture, and ThxEntry puts the default back before and after
 * each test. gKernelCalls counts only while one of the two kernels defined here is installed.
 */
#include "engine/propcalc/pptval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/ppthxe.h"
#include "engine/propcalc/property_evaluation_levels.h"
#include "engine/propcalc/tests/property_evaluation_fixtures.h"

namespace keld::engine {
namespace pptval_test {

using namespace fixtures;

int gKernelCalls = 0;

// Linear within the interval, plus a bump of 30 % of the interval's rise at
// its middle: the enthalpy-given evaluation is then not the exact inverse of
// the temperature-given one, as with a cubic.
void bumpedKernel(int first, int last, std::span<const float> x, std::span<const float> y,
                  std::span<const float>, int, float xv, float& yv, float& dydx, int& status) {
  ++gKernelCalls;
  auto X = [&](int i) { return x[static_cast<std::size_t>(i - 1)]; };
  auto Y = [&](int i) { return y[static_cast<std::size_t>(i - 1)]; };
  status = 0;
  // A single point gives its own value with slope 0; going on would read X(k + 1) outside the
  // range and divide by the width of an interval that does not exist.
  if (last <= first) {
    yv = Y(first);
    dydx = 0.0f;
    return;
  }
  // The search stops at the last interval, so an xv beyond either end gives u outside 0 to 1 and
  // is extrapolated along the straight line.
  int k = first;
  while (k + 1 < last && xv > X(k + 1))
    ++k;
  const float w = X(k + 1) - X(k);
  const float u = (xv - X(k)) / w;
  const float rise = Y(k + 1) - Y(k);
  // At u = 0.5 this adds 0.3 * 0.25 = 0.075 of the rise; at u = 0 and 1 it is zero, so the curve
  // still passes through the table points.
  const float bump = u > 0.0f && u < 1.0f ? 0.3f * rise * u * (1.0f - u) : 0.0f;
  yv = Y(k) + rise * u + bump;
  dydx = rise / w * (1.0f + (u > 0.0f && u < 1.0f ? 0.3f * (1.0f - 2.0f * u) : 0.0f));
}

// The bumped kernel with temperatures and enthalpies (values above 100)
// rounded to whole units: a temperature within 0.01 K of 320.5 K cannot be
// reached.
void roundingKernel(int first, int last, std::span<const float> x, std::span<const float> y,
                    std::span<const float> dy, int mode, float xv, float& yv, float& dydx,
                    int& status) {
  bumpedKernel(first, last, x, y, dy, mode, xv, yv, dydx, status);
  // Fractions between 0 and 1 stay unrounded, and dydx keeps the slope of the smooth curve.
  if (std::fabs(yv) > 100.0f) yv = std::round(yv);
}

struct State {
  float t = 0.0f;
  float h = 0.0f;
  float x = 0.0f;
  float slope = 0.0f;
  int status = -9;
};

State val(int order, int mode, float p, State in) {
  PPTVAL(1, order, mode, p, in.t, in.h, in.x, in.slope, in.status);
  return in;
}

class ThxEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    setTableKernel(nullptr);
    gKernelCalls = 0;
  }
  void TearDown() override { setTableKernel(nullptr); }
};

TEST_F(ThxEntry, TemperatureBelowOneKelvinIsMappedIntoZeroToOne) {
  buildLiquidWater();
  // Enthalpy on the line through the first two liquid points at -3 K.
  const float slope = (300.0f - 275.0f) / (112582.32f - 7870.57f);
  // The slope is in kelvin per unit of enthalpy, 25 / 104711.75, so going 278 K below the first
  // point gives h near -1156524.
  const float h = 7870.57f + (-3.0f - 275.0f) / slope;
  EXPECT_NEAR(val(0, kThxEnthalpyGiven, kWaterP, State{0, h, 0, 0, -9}).t, 0.2f, 1e-4f);
  const float h1 = 7870.57f + (1.0f - 275.0f) / slope;
  EXPECT_NEAR(val(0, kThxEnthalpyGiven, kWaterP, State{0, h1, 0, 0, -9}).t, 1.0f, 1e-3f);
}

TEST_F(ThxEntry, LinearOrderIsOneKernelEvaluation) {
  buildTwoLevelMixture();
  setTableKernel(bumpedKernel);
  // The bumped kernel serves only as a counter here, and the count covers this call alone, as the
  // fraction-given call comes after the check.
  const State got = val(0, kThxLiquidEnd, kMixP1, State{330, 0, 0, 0, -9});
  EXPECT_EQ(gKernelCalls, 0) << "order 0 never reaches the table kernel";
  EXPECT_EQ(got.status, kThxDone);
  EXPECT_FLOAT_EQ(got.h, 230000.0f);
  EXPECT_EQ(val(0, kThxFractionGiven, 0.0f, State{0, 0, 0.5f, 0, -9}).status, kThxDone);
}

TEST_F(ThxEntry, CubicOrderRefinesTheEnthalpyWithinTheTwoPhaseRange) {
  buildTwoLevelMixture();
  for (TableKernel kernel : {TableKernel{nullptr}, TableKernel{bumpedKernel}})
    for (float p : {kMixP1, 7.5e5f, kMixP2}) {
      setTableKernel(kernel);
      SCOPED_TRACE(kernel == nullptr ? "table kernel" : "bumped kernel");
      State b = val(1, kThxBubblePoint, p, State{});
      State d = val(1, kThxDewPoint, p, State{});
      // The loop runs only if the dew point lies more than 3 K above the bubble point; a narrower
      // range would check nothing.
      for (float t = b.t + 2.0f; t < d.t - 1.0f; t += 3.0f) {
        SCOPED_TRACE(testing::Message() << "p " << p << " T " << t);
        const State got = val(1, kThxLiquidEnd, p, State{t, 0, 0, 0, -9});
        ASSERT_EQ(got.status, kThxDone);
        EXPECT_GE(got.h, b.h);
        EXPECT_LE(got.h, d.h);
        const State back = val(1, kThxEnthalpyGiven, p, State{0, got.h, 0, 0, -9});
        EXPECT_NEAR(back.t, t, 0.01f) << "T(h(T)) = T within the refinement's tolerance";
        EXPECT_FLOAT_EQ(got.x, back.x) << "the fraction of the last enthalpy-given evaluation";
      }
    }
}

TEST_F(ThxEntry, CubicOrderKeepsTemperatureAndEnthalpyConsistentOnEveryFixture) {
  for (auto build : {buildLiquidWater, buildTwoLevelMixture, buildPureWater}) {
    for (TableKernel kernel : {TableKernel{nullptr}, TableKernel{bumpedKernel}}) {
      build();
      setTableKernel(kernel);
      // Steps of 2.5 are exact in a float, so the loop does reach 440 K and tests 77 temperatures
      // for each fixture and kernel.
      for (float t = 250.0f; t <= 440.0f; t += 2.5f) {
        SCOPED_TRACE(t);
        const float p = pplevd.PLEVEL(1);
        const State got = val(1, kThxLiquidEnd, p, State{t, 0, 0, 0, -9});
        ASSERT_EQ(got.status, kThxDone);
        EXPECT_NEAR(val(1, kThxEnthalpyGiven, p, State{0, got.h, 0, 0, -9}).t, t, 0.01f);
      }
    }
  }
}

TEST_F(ThxEntry, UnreachableTemperatureEndsWithTheLastTrial) {
  buildTwoLevelMixture();
  setTableKernel(roundingKernel);
  const State b = val(1, kThxBubblePoint, kMixP1, State{});
  const State d = val(1, kThxDewPoint, kMixP1, State{});
  // Reset after the bubble and dew point calls, so that the limit of 28 applies to the
  // temperature-given call alone.
  gKernelCalls = 0;
  const State got = val(1, kThxLiquidEnd, kMixP1, State{320.5f, 0, 0, 0, -9});
  EXPECT_EQ(got.status, kThxNotConverged);
  EXPECT_GE(got.h, b.h);
  EXPECT_LE(got.h, d.h);
  EXPECT_LE(gKernelCalls, 2 * 14) << "at most fourteen evaluations of two kernel calls";
}

}  // namespace pptval_test
}  // namespace keld::engine
