// Status words and guards of the bubble-point, dew-point and flash
// iterations, and the reuse rules of the bubble and dew search.

#include "engine/propcalc/ppbubt.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/common/commons.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/ppbdpt.h"
#include "engine/propcalc/ppflsh.h"
#include "engine/propcalc/ppkval.h"
#include "engine/propcalc/ppvapr.h"
#include "vle_fixture.h"

namespace keld::engine {
namespace ppbubt_test {

using Vector = std::array<float, kPpComponents>;
constexpr int kIdeal = 0;

class Iterations : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCommons();
    vletest::setAlkanes();
    z = vletest::feed();
  }
  Vector z{};
};

TEST_F(Iterations, RejectedInputLeavesEverythingAsItWas) {
  struct Case {
    float t, p;
    const char* why;
  };
  const Case cases[] = {
      {250.0f, 50.0f, "pressure below 100 N/m2"},
      {250.0f, 2.0e8f, "pressure above 1E8 N/m2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Vector x = z, y = z, k;
    k.fill(-1.0f);
    float t = c.t;
    int st = 0;
    PPBUBT(1, 5, kIdeal, t, c.p, x, y, k, st);
    EXPECT_EQ(st, kBdBadInput);
    EXPECT_EQ(t, c.t);
    EXPECT_EQ(y, z);
    EXPECT_EQ(k[0], -1.0f);
    PPDEWT(1, 5, kIdeal, t, c.p, x, y, k, st);
    EXPECT_EQ(st, kBdBadInput);
    EXPECT_EQ(x, z);
  }
  // The flash also rejects temperatures outside 5..1000 K, untouched.
  for (float t : {1200.0f, 3.0f}) {
    Vector x{}, y{}, k{};
    x[0] = 0.25f;
    float v = 0.3f;
    int st = 0;
    PPFLSH(1, 5, kIdeal, t, 2.0e6f, z, x, y, v, k, st);
    EXPECT_EQ(st, kFlashBadInput);
    EXPECT_EQ(v, 0.3f);
    EXPECT_EQ(x[0], 0.25f);
    EXPECT_EQ(k[0], 0.0f);
  }
}

TEST_F(Iterations, UnnormalisedCompositionsAndOutOfRangeStarts) {
  // A liquid summing to 0.98: status 3 after the first K-value evaluation, T
  // at the start value, which 2 K and 1500 K replace by 400 K.
  Vector x = z, y = z, k{};
  x[0] -= 0.02f;
  for (float t0 : {2.0f, 1500.0f, 250.0f}) {
    SCOPED_TRACE(t0);
    float t = t0;
    int st = 0;
    PPBUBT(1, 5, kIdeal, t, 2.0e6f, x, y, k, st);
    EXPECT_EQ(st, kBdBadInput);
    EXPECT_EQ(t, t0 == 250.0f ? 250.0f : 400.0f);
    t = t0;
    PPDEWT(1, 5, kIdeal, t, 2.0e6f, y, x, k, st);
    EXPECT_EQ(st, kBdBadInput);
  }
  // A feed summing to 1.02 in the flash.
  Vector zf = z, xf = z, yf = z;
  zf[0] += 0.02f;
  float v = 0.5f;
  int st = 0;
  PPFLSH(1, 5, kIdeal, 250.0f, 2.0e6f, zf, xf, yf, v, k, st);
  EXPECT_EQ(st, kFlashBadInput);
}

TEST_F(Iterations, ConstantEquilibriumSumNeverConverges) {
  // Method 6 leaves the caller's K-values: with K = 2 throughout, L1 = L and
  // every step is F = 1.001; after 20 iterations status 2 and T is the
  // temperature before the last step.
  Vector x = z, y = z, k;
  k.fill(2.0f);
  float t = 300.0f;
  int st = 0;
  PPBUBT(1, 5, kKvalNotIdeal, t, 2.0e6f, x, y, k, st);
  EXPECT_EQ(st, kBdNotConverged);
  EXPECT_NEAR(t, 300.0f / std::pow(1.001f, 19), 1.0e-3f);
  t = 300.0f;
  PPDEWT(1, 5, kKvalNotIdeal, t, 2.0e6f, x, y, k, st);
  EXPECT_EQ(st, kBdNotConverged);
  EXPECT_NEAR(t, 300.0f / std::pow(1.001f, 19), 1.0e-3f);
}

TEST_F(Iterations, FlashStartAndLimits) {
  // A start fraction outside 0..1 starts from 0.5; with every K above 1 the
  // steps towards V > 1 are halved towards 1, so V stays below 1.
  Vector k;
  k.fill(3.0f);
  for (float v0 : {1.5f, -0.2f}) {
    Vector x = z, y = z;
    float v = v0;
    int st = 0;
    PPFLSH(1, 5, kKvalNotIdeal, 250.0f, 2.0e6f, z, x, y, v, k, st);
    EXPECT_GT(v, 0.5f);
    EXPECT_LT(v, 1.0f);
    EXPECT_EQ(st, kFlashNotConverged);
  }
  // A component with no amount adds nothing and gets no amount in either phase.
  Vector zz = z;
  zz[3] += zz[4];
  zz[4] = 0.0f;
  Vector x = zz, y = zz, kk{};
  float v = 0.4f;
  int st = 0;
  PPFLSH(1, 5, kIdeal, 260.0f, 2.0e6f, zz, x, y, v, kk, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(x[4], 0.0f);
  EXPECT_EQ(y[4], 0.0f);
  EXPECT_NEAR(v, vletest::raoultFlash(vletest::alkanes(), {0.4, 0.2, 0.2, 0.2, 0.0}, 260.0, 2.0e6),
              1.0e-3);
}

class BubbleDewReuse : public Iterations {};

TEST_F(BubbleDewReuse, SamePressureReturnsTheSolvedPointsAtOnce) {
  FArray<int, 2> st;
  PPBDPT(1, 5, kBubbleAndDew, kKvalRks, 2.0e6f, z, st);
  const PPBUDW solved = ppbudw;
  // Spoil the component data: an iteration would now give other points.
  ppcmpd.TCRIT(1) = 250.0f;
  PPBDPT(1, 5, kBubbleAndDew, kKvalRks, 2.0e6f * 1.00005f, z, st);
  EXPECT_EQ(ppbudw.TBUBL, solved.TBUBL);
  EXPECT_EQ(ppbudw.TDEWP, solved.TDEWP);
  EXPECT_EQ(st(1), 0);
  EXPECT_EQ(st(2), 0);
}

TEST_F(BubbleDewReuse, AFailedSolveStaysFailedAtTheSamePressure) {
  // An unnormalised feed fails both points; asking again at the same pressure
  // returns the failure, not a success.
  Vector bad = z;
  bad[0] = 0.3f;
  FArray<int, 2> st;
  PPBDPT(1, 5, kBubbleAndDew, kIdeal, 2.0e6f, bad, st);
  const FArray<int, 2> first = st;
  EXPECT_GT(first(1), 0);
  EXPECT_GT(first(2), 0);
  PPBDPT(1, 5, kBubbleAndDew, kIdeal, 2.0e6f, bad, st);
  EXPECT_EQ(st, first);
}

TEST_F(BubbleDewReuse, OtherResultsAtThatPressureAreSolvedAfresh) {
  FArray<int, 2> st;
  PPBDPT(1, 5, kBubbleAndDew, kIdeal, 2.0e6f, z, st);
  const float tb = ppbudw.TBUBL, td = ppbudw.TDEWP;
  // Another feed at the same pressure is not given the first feed's points.
  Vector other{};
  other[0] = 0.1f;
  other[4] = 0.9f;
  PPBDPT(1, 5, kBubbleAndDew, kIdeal, 2.0e6f, other, st);
  EXPECT_GT(ppbudw.TBUBL, tb + 20.0f);
  EXPECT_GT(ppbudw.TDEWP, td);
  EXPECT_EQ(st(1), 0);
  // A caller's single-phase reset of the block at that pressure likewise.
  PPBDPT(1, 5, kBubbleAndDew, kIdeal, 2.0e6f, z, st);
  ppbudw.TBUBL = ppbudw.TBUBL2 = ppbudw.TDEWP = 0.0f;
  PPBDPT(1, 5, kBubbleAndDew, kIdeal, 2.0e6f, z, st);
  EXPECT_NEAR(ppbudw.TBUBL, tb, 0.01f);
  EXPECT_NEAR(ppbudw.TDEWP, td, 0.01f);
}

TEST_F(BubbleDewReuse, BubbleTrackingOffBelowOneKelvin) {
  FArray<int, 2> st;
  PPBDPT(1, 5, kBubbleAndDew, kIdeal, 1.0e6f, z, st);
  ppbudw.TBUBL = ppbudw.TBUBL2 = 0.5f;
  PPBDPT(1, 5, kBubbleAndDew, kIdeal, 2.0e6f, z, st);
  EXPECT_EQ(ppbudw.KBDSTA, 1);
  EXPECT_EQ(ppbudw.TBUBL, 0.5f);
  EXPECT_NEAR(ppbudw.TDEWP,
              vletest::raoultSaturation(vletest::alkanes(), vletest::feedVector(), 2.0e6, false),
              0.05);
}

TEST_F(BubbleDewReuse, FailedBubblePointPlacedBelowTheDewPoint) {
  // Continuing with a bubble point above the dew point: methane, made
  // non-condensable, fails every bubble iteration (K x > 1E10), so the bubble
  // point keeps its prediction; it is then placed the two-phase width below
  // the converged dew point, its status raised by 10.
  ppcmpd.KVPSRC(1) = 1;
  PPBUDW& b = ppbudw;
  b.PBDLST = 1.0e6f;
  b.TBUBL = b.TBUBL2 = 500.0f;
  b.TDEWP = 320.0f;
  b.DTBDLP = b.DTDDLP = 0.0f;
  b.KBDSTA = 0;
  for (int i = 1; i <= 5; ++i)
    b.XDEWP(i) = b.YBUBL(i) = z[static_cast<std::size_t>(i - 1)];
  FArray<int, 2> st;
  PPBDPT(1, 5, kBubbleAndDew, kIdeal, 1.2e6f, z, st);
  EXPECT_EQ(st(1), kBdBoundsExceeded + kBdReplaced);
  EXPECT_EQ(st(2), 0);
  EXPECT_LT(b.TDEWP, 500.0f);
  EXPECT_NEAR(b.TBUBL, b.TDEWP - 180.0f, 1.0e-3f);
  EXPECT_EQ(b.TBUBL2, b.TBUBL);
}

TEST_F(BubbleDewReuse, SingleComponentTakesTheEstimate) {
  Vector one{};
  one[2] = 1.0f;
  FArray<int, 2> st;
  PPBDPT(3, 3, kBubbleAndDew, kKvalRks, 1.0e6f, one, st);
  float t = 0.0f, p = 1.0e6f;
  PPVAPR(3, kSatTemp, t, p);
  EXPECT_EQ(ppbudw.TBUBL, t);
  EXPECT_EQ(ppbudw.TDEWP, t);
  EXPECT_EQ(ppbudw.PBDLST, 1.0e6f);
  EXPECT_EQ(st(1), 0);
  EXPECT_EQ(st(2), 0);
}

// Propane and n-butane, 0.5 / 0.5, at 20 bar with the RKS K-values: below
// about 345 K both the feed as vapour and as liquid have a single liquid-like
// root, every K is 1 and sum y/K = 1 at any temperature (x = y = z). A dew
// iteration started there once returned 299.7 K as converged. The dew point
// is 363.549 K with the incipient liquid 0.3394 / 0.6606 (an independent
// double-precision SRK calculation with the same constants, all kij 0,
// nested successive substitution and bisection in T).
TEST(DewPoint, TheTrivialSolutionIsAFailure) {
  resetCommons();
  vletest::setAlkanes(1, 2, 2);
  Vector z{};
  z[0] = 0.5f;
  z[1] = 0.5f;
  for (float t0 : {250.0f, 300.0f, 330.0f}) {
    SCOPED_TRACE(t0);
    Vector x = z, k{};
    float t = t0;
    int st = 0;
    PPDEWT(1, 2, kKvalRks, t, 2.0e6f, x, z, k, st);
    EXPECT_EQ(st, kBdPossibleTrivial + kBdNotConverged);
    EXPECT_NEAR(k[0], 1.0f, 1.0e-4f) << "the trivial solution";
  }
  for (float t0 : {345.0f, 360.0f, 370.0f}) {
    SCOPED_TRACE(t0);
    Vector x = z, k{};
    float t = t0;
    int st = -9;
    PPDEWT(1, 2, kKvalRks, t, 2.0e6f, x, z, k, st);
    EXPECT_EQ(st, 0);
    EXPECT_NEAR(t, 363.549f, 0.05f);
    EXPECT_NEAR(x[0], 0.3394f, 5.0e-4f);
    EXPECT_NEAR(x[1], 0.6606f, 5.0e-4f);
  }
  // Continued from a dew point predicted into the trivial region, the search
  // reports the failure and keeps the prediction and the last incipient
  // liquid, instead of a trivial temperature with x = z.
  ppbudw.PBDLST = 1.99e6f;
  ppbudw.TBUBL = ppbudw.TBUBL2 = 290.0f;
  ppbudw.TDEWP = 300.0f;
  ppbudw.DTBDLP = ppbudw.DTDDLP = 0.0f;
  ppbudw.KBDSTA = 0;
  for (int c = 1; c <= 2; ++c) {
    ppbudw.YBUBL(c) = c == 1 ? 0.7f : 0.3f;
    ppbudw.XDEWP(c) = c == 1 ? 0.3f : 0.7f;
  }
  FArray<int, 2> st;
  PPBDPT(1, 2, kBubbleAndDew, kKvalRks, 2.0e6f, z, st);
  EXPECT_GT(st(2), 0);
  EXPECT_FLOAT_EQ(ppbudw.XDEWP(1), 0.3f);
}

}  // namespace ppbubt_test
}  // namespace keld::engine
