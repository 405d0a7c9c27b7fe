#include "engine/propcalc/ppmixr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propcalc/pptpcm.h"

namespace keld::engine {
namespace {

float mix(const std::vector<float>& p, const std::vector<float>& x, const std::vector<float>& m,
          int code, const std::vector<float>& d = {}, const std::vector<float>& tb = {},
          float t = 300.0f) {
  const int n = static_cast<int>(p.size());
  const std::vector<float> dd = d.empty() ? std::vector<float>(p.size(), 1.0f) : d;
  const std::vector<float> tt = tb.empty() ? std::vector<float>(p.size(), 100.0f) : tb;
  float c = -1.0f;
  PPMIXR(4, 3 + n, p, dd, tt, x, m, code, t, c);
  return c;
}

TEST(MixingRules, OneComponentGivesItsOwnValue) {
  for (int code : {1, 2, 3, 4, 5, 6, 7, 8, -1, -2}) {
    SCOPED_TRACE(code);
    EXPECT_FLOAT_EQ(mix({0.0123f}, {1.0f}, {44.0f}, code, {500.0f}, {231.0f}), 0.0123f);
  }
  EXPECT_EQ(mix({0.0123f}, {1.0f}, {44.0f}, 9), 0.0f) << "an unknown code gives 0";
}

TEST(MixingRules, AveragesOnTheirBases) {
  const std::vector<float> x = {0.25f, 0.75f}, m = {16.0f, 44.0f}, p = {2000.0f, 3000.0f};
  const double w1 = 0.25 * 16.0, w2 = 0.75 * 44.0;
  // Code 2: mass-fraction average; negative: the fractions as they are.
  EXPECT_NEAR(mix(p, x, m, 2), (w1 * 2000.0 + w2 * 3000.0) / (w1 + w2), 0.01);
  EXPECT_NEAR(mix(p, x, m, -2), 0.25 * 2000.0 + 0.75 * 3000.0, 0.01);
  // Code 1: mole average; negative with x / M weights, normalised.
  EXPECT_NEAR(mix(m, x, m, 1), 0.25 * 16.0 + 0.75 * 44.0, 1.0e-4);
  EXPECT_NEAR(mix(p, x, m, -1), (0.25 / 16 * 2000 + 0.75 / 44 * 3000) / (0.25 / 16 + 0.75 / 44),
              0.01);
  // Code 3: mass-weighted harmonic mean (liquid density).
  const std::vector<float> rho = {400.0f, 600.0f};
  EXPECT_NEAR(mix(rho, x, m, 3), (w1 + w2) / (w1 / 400.0 + w2 / 600.0), 0.01);
  // Code 4: log average, ignoring properties not above 1E-10.
  EXPECT_NEAR(mix({1.0e-4f, 4.0e-4f}, {0.5f, 0.5f}, m, 4), 2.0e-4, 1.0e-9);
  EXPECT_NEAR(mix({0.0f, 4.0e-4f}, {0.5f, 0.5f}, m, 4), std::exp(0.5 * std::log(4.0e-4)), 1.0e-9);
  // Code 5: the fourth power of the density-weighted mean of sigma^1/4.
  const std::vector<float> sig = {0.01f, 0.02f};
  const double s = (0.25 * std::pow(0.01, 0.25) / 400.0 + 0.75 * std::pow(0.02, 0.25) / 600.0) /
                   (0.25 / 400.0 + 0.75 / 600.0);
  EXPECT_NEAR(mix(sig, x, m, 5, rho), std::pow(s, 4), 1.0e-7);
}

TEST(MixingRules, PairwiseCombination) {
  // Two equal values give that value.
  EXPECT_FLOAT_EQ(mix({0.12f, 0.12f}, {0.3f, 0.7f}, {50.0f, 60.0f}, 6), 0.12f);
  // Two values: f = w(lo) / (w(lo) + w(hi)); v = f lo + (1 - f) hi - (1 - sqrt f)(hi - lo) f.
  const double wl = 0.3 * 50.0, wh = 0.7 * 60.0, f = wl / (wl + wh);
  const double expected = f * 0.1 + (1 - f) * 0.2 - (1 - std::sqrt(f)) * 0.1 * f;
  EXPECT_NEAR(mix({0.1f, 0.2f}, {0.3f, 0.7f}, {50.0f, 60.0f}, 6), expected, 1.0e-6);
  EXPECT_NEAR(mix({0.2f, 0.1f}, {0.7f, 0.3f}, {60.0f, 50.0f}, 6), expected, 1.0e-6);
}

TEST(MixingRules, LowPressureGasRules) {
  const std::vector<float> x = {0.4f, 0.6f}, m = {16.04f, 44.1f};
  const std::vector<float> mu = {1.1e-5f, 8.0e-6f};
  // Wilke's rule for the viscosity.
  auto phi = [&](int i, int j) {
    const double r = std::sqrt(mu[i] / mu[j]) * std::pow(m[j] / m[i], 0.25);
    return (1 + r) * (1 + r) / std::sqrt(8.0 * (1 + m[i] / m[j]));
  };
  const double wilke =
      x[0] * mu[0] / (x[0] + x[1] * phi(0, 1)) + x[1] * mu[1] / (x[1] + x[0] * phi(1, 0));
  EXPECT_NEAR(mix(mu, x, m, 8), wilke, 1.0e-11);
  // Lindsay-Bromley for the conductivity, with Sutherland constants 1.5 Tb,
  // but never below 79 (methane's 1.5 x 111.7 K is above, a light gas's not).
  const std::vector<float> k = {0.034f, 0.018f}, tb = {40.0f, 231.0f};
  const double t = 300.0;
  const double s0 = 79.0, s1 = 1.5 * 231.0;
  auto a = [&](int i, int j, double si, double sj) {
    const double r = std::sqrt((t + si) * mu[i] / std::pow(m[i], 0.75)) /
                     std::sqrt((t + sj) * mu[j] / std::pow(m[j], 0.75));
    return (std::sqrt(si * sj) + t) / (t + si) * (r + 1) * (r + 1) / 4.0;
  };
  const double lb =
      x[0] * k[0] / (x[0] + x[1] * a(0, 1, s0, s1)) + x[1] * k[1] / (x[1] + x[0] * a(1, 0, s1, s0));
  EXPECT_NEAR(mix(k, x, m, 7, mu, tb, 300.0f), lb, 1.0e-7);
}

TEST(PseudoCriticalTemperature, OfTheLiquidAtEachGridPoint) {
  resetCommons();
  PPCMPD& c = ppcmpd;
  c.TCRIT(1) = 190.0f;
  c.VCRIT(1) = 0.099f;
  c.TCRIT(2) = 370.0f;
  c.VCRIT(2) = 0.2f;
  PPGRID& g = ppgrid;
  // Point 1 pure component 2, point 2 an equimolar binary, point 3 with an
  // amount below 1E-6 of component 1.
  g.XGRID(1, 1) = 0.0f;
  g.XGRID(2, 1) = 1.0f;
  g.XGRID(1, 2) = 0.5f;
  g.XGRID(2, 2) = 0.5f;
  g.XGRID(1, 3) = 5.0e-7f;
  g.XGRID(2, 3) = 1.0f;
  PPTPCM(7, 3, 1, 2);
  const PPTERR& e = ppterr;
  EXPECT_NEAR(e.PCTEMP(1, 7), 370.0f, 1.0e-3f);
  const double v1 = std::pow(0.099, 0.33333), v2 = std::pow(0.2, 0.33333);
  const double w11 = 0.25 * std::pow(2 * v1, 3), w22 = 0.25 * std::pow(2 * v2, 3),
               w12 = 0.25 * std::pow(v1 + v2, 3);
  EXPECT_NEAR(e.PCTEMP(2, 7),
              (w11 * 190 + w22 * 370 + 2 * w12 * std::sqrt(190.0 * 370)) / (w11 + w22 + 2 * w12),
              1.0e-3);
  EXPECT_NEAR(e.PCTEMP(3, 7), 370.0f, 1.0e-3f);
  for (int k = 4; k <= 26; ++k)
    EXPECT_EQ(e.PCTEMP(k, 7), kNoPseudoCritical);

  // A component present without a critical volume stops the computation.
  c.VCRIT(1) = kUnset;
  PPTPCM(7, 3, 1, 2);
  EXPECT_NEAR(e.PCTEMP(1, 7), 370.0f, 1.0e-3f);
  EXPECT_EQ(e.PCTEMP(2, 7), kNoPseudoCritical);
  EXPECT_EQ(e.PCTEMP(3, 7), kNoPseudoCritical);
}

}  // namespace
}  // namespace keld::engine
