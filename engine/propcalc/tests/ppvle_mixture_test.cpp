// Bubble points, dew points and flashes of the light-hydrocarbon test mixture
// (methane, ethane, propane, n-butane, n-pentane = 0.4, 0.2, 0.2, 0.1, 0.1)
// against independent double-precision calculations: the Soave-Redlich-Kwong
// equation with the package's constants and all interaction parameters 0, and
// Raoult's law with the fixture's vapour pressures.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/ppbdin.h"
#include "engine/propcalc/ppbdpt.h"
#include "engine/propcalc/ppbubt.h"
#include "engine/propcalc/ppflsh.h"
#include "engine/propcalc/ppkval.h"
#include "vle_fixture.h"

namespace keld::engine {
namespace ppvle_mixture_test {

using Vector = std::array<float, kPpComponents>;
constexpr int kIdeal = 0;

class Mixture : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCommons();
    vletest::setAlkanes();
    z = vletest::feed();
  }
  Vector z{};
};

// sum K x (bubble) or sum y / K (dew) at the point, with the K-values of the
// point's own phases.
float equilibriumSum(int method, float t, float p, const Vector& x, const Vector& y, bool bubble) {
  Vector k{};
  RootCheck iroot;
  int status = 0;
  PPKVAL(1, 5, method, t, p, x, y, k, iroot, status);
  float s = 0.0f;
  for (int i = 0; i < 5; ++i) {
    const auto u = static_cast<std::size_t>(i);
    s += bubble ? k[u] * x[u] : y[u] / k[u];
  }
  return s;
}

// A flash repeated from its own results until the vapour fraction settles:
// each call splits with the K-values of its start compositions.
float settledFlash(int method, float t, float p, const Vector& z, Vector& x, Vector& y, float v) {
  Vector k{};
  for (int n = 0; n < 200; ++n) {
    const float before = v;
    int status = 0;
    PPFLSH(1, 5, method, t, p, z, x, y, v, k, status);
    EXPECT_LE(status, 0);
    if (std::fabs(v - before) < 1.0e-6f && n > 2) break;
  }
  return v;
}

TEST_F(Mixture, ReferenceReproducesThePublishedSplits) {
  // Two independent published codes with the same constants give 0.41042 /
  // 0.41056 and 0.59117 / 0.59179; the reference of this test is one more.
  const auto comps = vletest::alkanes();
  const auto zd = vletest::feedVector();
  EXPECT_NEAR(vletest::srkFlash(comps, zd, 250.0, 2.0e6).v, 0.4104, 0.001);
  EXPECT_NEAR(vletest::srkFlash(comps, zd, 300.0, 3.0e6).v, 0.5912, 0.001);
}

TEST_F(Mixture, RksFlashSettlesOnTheReferenceSplit) {
  const auto comps = vletest::alkanes();
  const auto zd = vletest::feedVector();
  struct Case {
    float t, p, published;
  };
  for (const Case& c : {Case{250.0f, 2.0e6f, 0.4104f}, Case{300.0f, 3.0e6f, 0.5912f}}) {
    SCOPED_TRACE(c.t);
    const vletest::FlashResult ref = vletest::srkFlash(comps, zd, c.t, c.p);
    // Start compositions a little off the equilibrium, as the grid gives them.
    Vector x{}, y{};
    for (std::size_t i = 0; i < 5; ++i) {
      x[i] = static_cast<float>(0.9 * ref.x[i] + 0.1 * zd[i]);
      y[i] = static_cast<float>(0.9 * ref.y[i] + 0.1 * zd[i]);
    }
    const float v = settledFlash(kKvalRks, c.t, c.p, z, x, y, 0.5f);
    // The flash stops once |sum x - sum y| < 0.001, so its vapour fraction
    // carries an error of up to about 0.001 / (dF/dV).
    EXPECT_NEAR(v, c.published, 0.001f);
    EXPECT_NEAR(v, ref.v, 0.001);
    for (std::size_t i = 0; i < 5; ++i) {
      EXPECT_NEAR(x[i], ref.x[i], 1.0e-3);
      EXPECT_NEAR(y[i], ref.y[i], 1.0e-3);
      // Every component is conserved.
      EXPECT_NEAR((1.0f - v) * x[i] + v * y[i], z[i], 1.0e-3f);
    }
  }
}

TEST_F(Mixture, RksBubbleAndDewPointsFromAFreshStart) {
  const auto comps = vletest::alkanes();
  const auto zd = vletest::feedVector();
  const double tb = vletest::srkSaturation(comps, zd, 2.0e6, true, 170.0, 230.0);
  const double td = vletest::srkSaturation(comps, zd, 2.0e6, false, 300.0, 380.0);
  EXPECT_NEAR(tb, 192.9, 0.05);
  EXPECT_NEAR(td, 339.2, 0.05);

  FArray<int, 2> status;
  PPBDPT(1, 5, kBubbleAndDew, kKvalRks, 2.0e6f, z, status);
  const PPBUDW& b = ppbudw;
  EXPECT_EQ(status(1), 0);
  EXPECT_EQ(status(2), 0);
  EXPECT_NEAR(b.TBUBL, tb, 0.1);
  EXPECT_NEAR(b.TDEWP, td, 0.1);
  EXPECT_EQ(b.TBUBL2, b.TBUBL);
  EXPECT_EQ(b.KBDSTA, 0);
  // At the bubble point sum K x = 1, at the dew point sum y / K = 1.
  Vector yb{}, xd{};
  for (int i = 1; i <= 5; ++i) {
    yb[static_cast<std::size_t>(i - 1)] = b.YBUBL(i);
    xd[static_cast<std::size_t>(i - 1)] = b.XDEWP(i);
  }
  EXPECT_NEAR(equilibriumSum(kKvalRks, b.TBUBL, 2.0e6f, z, yb, true), 1.0f, 0.003f);
  EXPECT_NEAR(equilibriumSum(kKvalRks, b.TDEWP, 2.0e6f, xd, z, false), 1.0f, 0.003f);
  // Both incipient phases are normalised and the slopes are positive.
  float sy = 0.0f, sx = 0.0f;
  for (int i = 0; i < 5; ++i) {
    sy += yb[static_cast<std::size_t>(i)];
    sx += xd[static_cast<std::size_t>(i)];
  }
  EXPECT_NEAR(sy, 1.0f, 0.002f);
  EXPECT_NEAR(sx, 1.0f, 0.002f);
  EXPECT_GT(b.DTBDLP, 0.0f);
  EXPECT_GT(b.DTDDLP, 0.0f);
}

TEST_F(Mixture, FlashBetweenBubbleAndDewConservesEveryComponent) {
  FArray<int, 2> status;
  PPBDPT(1, 5, kBubbleAndDew, kKvalRks, 2.0e6f, z, status);
  const PPBUDW& b = ppbudw;
  for (float w : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
    SCOPED_TRACE(w);
    const float t = b.TBUBL + w * (b.TDEWP - b.TBUBL);
    Vector x{}, y{}, k{};
    for (int i = 1; i <= 5; ++i) {
      const auto u = static_cast<std::size_t>(i - 1);
      x[u] = w * b.XDEWP(i) + (1.0f - w) * z[u];
      y[u] = w * z[u] + (1.0f - w) * b.YBUBL(i);
    }
    float v = w;
    int st = 0;
    PPFLSH(1, 5, kKvalRks, t, 2.0e6f, z, x, y, v, k, st);
    EXPECT_EQ(st, 0);
    EXPECT_GT(v, 0.0f);
    EXPECT_LT(v, 1.0f);
    // Every component conserved, and y / x = K up to the common factor of
    // the normalisation, which stays within the flash's tolerance.
    const float scale = (y[0] / x[0]) / k[0];
    EXPECT_NEAR(scale, 1.0f, 0.003f);
    for (std::size_t i = 0; i < 5; ++i) {
      EXPECT_NEAR((1.0f - v) * x[i] + v * y[i], z[i], 1.0e-3f) << i;
      EXPECT_NEAR((y[i] / x[i]) / k[i], scale, 1.0e-5f) << i;
    }
  }
}

TEST_F(Mixture, IdealPointsAgreeWithRaoultsLaw) {
  const auto comps = vletest::alkanes();
  const auto zd = vletest::feedVector();
  for (float p : {3.0e5f, 2.0e6f}) {
    SCOPED_TRACE(p);
    const double tb = vletest::raoultSaturation(comps, zd, p, true);
    const double td = vletest::raoultSaturation(comps, zd, p, false);
    Vector y = z, x = z, k{};
    float t = 300.0f;
    int st = 0;
    PPBUBT(1, 5, kIdeal, t, p, z, y, k, st);
    EXPECT_EQ(st, 0);
    EXPECT_NEAR(t, tb, 0.05);
    // The incipient vapour is K x of the feed.
    for (std::size_t i = 0; i < 5; ++i)
      EXPECT_NEAR(y[i], vletest::raoultK(comps[i], t, p) * zd[i], 2.0e-3);
    t = 300.0f;
    PPDEWT(1, 5, kIdeal, t, p, x, z, k, st);
    EXPECT_EQ(st, 0);
    EXPECT_NEAR(t, td, 0.05);
    for (std::size_t i = 0; i < 5; ++i)
      EXPECT_NEAR(x[i], zd[i] / vletest::raoultK(comps[i], t, p), 2.0e-3);

    // Flashes between the two, from the feed.
    for (double w : {0.2, 0.5, 0.8}) {
      const float tf = static_cast<float>(tb + w * (td - tb));
      Vector xf = z, yf = z, kf{};
      float v = 0.5f;
      PPFLSH(1, 5, kIdeal, tf, p, z, xf, yf, v, kf, st);
      EXPECT_EQ(st, 0);
      EXPECT_NEAR(v, vletest::raoultFlash(comps, zd, tf, p), 1.0e-3);
    }

    // The stepping from 1E5 N/m2 lands on the same points.
    FArray<int, 2> status;
    ppbudw.PBDLST = 0.0f;
    PPBDPT(1, 5, kBubbleAndDew, kIdeal, p, z, status);
    EXPECT_NEAR(ppbudw.TBUBL, tb, 0.05);
    EXPECT_NEAR(ppbudw.TDEWP, td, 0.05);
  }
}

TEST_F(Mixture, SteppingFromAFreshStartAt8MPa) {
  FArray<int, 2> status;
  PPBDPT(1, 5, kBubbleAndDew, kKvalRks, 8.0e6f, z, status);
  // trunc(7.9E6 / 5E5) + 2 = 17 pressures, the first the starting pressure.
  EXPECT_EQ(bubbleDewSteps().count, 17);
  EXPECT_FLOAT_EQ(bubbleDewSteps().firstPressure, 1.0e5f);
  EXPECT_FLOAT_EQ(bubbleDewSteps().step, 7.9e6f / 16.0f);
  EXPECT_FLOAT_EQ(ppbudw.PBDLST, 8.0e6f);
  EXPECT_LT(ppbudw.TBUBL, ppbudw.TDEWP);

  // Continuing from 2 MPa to 8 MPa reaches the same points as the fresh start.
  const float tb8 = ppbudw.TBUBL, td8 = ppbudw.TDEWP;
  ppbudw.PBDLST = 0.0f;
  PPBDPT(1, 5, kBubbleAndDew, kKvalRks, 2.0e6f, z, status);
  PPBDPT(1, 5, kBubbleAndDew, kKvalRks, 8.0e6f, z, status);
  EXPECT_EQ(bubbleDewSteps().count, 14);
  EXPECT_NEAR(ppbudw.TBUBL, tb8, 0.1f);
  EXPECT_NEAR(ppbudw.TDEWP, td8, 0.1f);
}

TEST_F(Mixture, ShortcutEstimate) {
  // Components with equal Clausius-Clapeyron slopes: the shortcut is exact.
  // Propane and a copy with its critical pressure doubled share the slope.
  vletest::setAlkanes(1, 2, 1);
  vletest::setAlkanes(2, 2, 1);
  ppcmpd.PCRIT(2) *= 2.0f;
  ppcmpd.VPLNLO(2) += std::log(2.0f);
  Vector zz{}, xd{}, xb{}, yb{};
  zz[0] = 0.3f;
  zz[1] = 0.7f;
  float td = 0, tb = 0, vb = -1;
  int nnc = -1;
  PPBDIN(1, 2, 1.0e6f, zz, xd, xb, yb, td, tb, vb, nnc);
  EXPECT_EQ(nnc, 0);
  EXPECT_EQ(vb, 0.0f);
  const vletest::Component& c3 = vletest::kAlkanes[2];
  const double k1b = vletest::raoultK(c3, tb, 1.0e6), k1d = vletest::raoultK(c3, td, 1.0e6);
  EXPECT_NEAR(0.3 * k1b + 0.7 * 2.0 * k1b, 1.0, 2.0e-4);
  EXPECT_NEAR(0.3 / k1d + 0.7 / (2.0 * k1d), 1.0, 2.0e-4);
  EXPECT_NEAR(xd[0] + xd[1], 1.0f, 2.0e-4f);
  EXPECT_NEAR(yb[0] + yb[1], 1.0f, 2.0e-4f);

  // A pure component: both points at its saturation temperature.
  PPBDIN(3, 3, 1.0e6f, z, xd, xb, yb, td, tb, vb, nnc);
  EXPECT_EQ(td, tb);
  EXPECT_NEAR(vletest::wilsonLnP(vletest::kAlkanes[2], td), std::log(1.0e6), 0.0011);
  EXPECT_EQ(xd[2], 1.0f);
  EXPECT_EQ(yb[2], 1.0f);
  EXPECT_EQ(vb, 0.0f);

  // One condensable among non-condensables: 99 % of it liquid at the bubble
  // state; a non-condensable with no amount is not counted.
  resetCommons();
  vletest::setAlkanes();
  ppcmpd.KVPSRC(1) = 1;
  ppcmpd.KVPSRC(2) = 1;
  zz.fill(0.0f);
  zz[0] = 0.6f;
  zz[2] = 0.4f;
  xd.fill(-1.0f);
  PPBDIN(1, 3, 1.0e6f, zz, xd, xb, yb, td, tb, vb, nnc);
  EXPECT_EQ(nnc, 1);
  EXPECT_NEAR(vb, 1.0f - 0.99f * 0.4f, 1.0e-6f);
  EXPECT_NEAR(xb[2], 1.0f, 1.0e-5f);
  EXPECT_NEAR(yb[0] + yb[2], 1.0f, 1.0e-5f);
  // Temperatures only with a negative first component: nothing else written.
  xd.fill(-1.0f);
  PPBDIN(-1, 3, 1.0e6f, zz, xd, xb, yb, td, tb, vb, nnc);
  EXPECT_EQ(xd[2], -1.0f);

  // Only non-condensables: every result 1.0.
  zz.fill(0.0f);
  zz[0] = 0.5f;
  zz[1] = 0.5f;
  PPBDIN(1, 2, 1.0e6f, zz, xd, xb, yb, td, tb, vb, nnc);
  EXPECT_EQ(nnc, 2);
  EXPECT_EQ(td, 1.0f);
  EXPECT_EQ(tb, 1.0f);
  EXPECT_EQ(vb, 1.0f);
}

}  // namespace ppvle_mixture_test
}  // namespace keld::engine
