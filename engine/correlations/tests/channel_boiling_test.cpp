// Flow-boiling coefficient in a channel: Shah's chart form, the package's
// convective form, Chen's superposition (against the published equations)
// and the cube-root combination; the wall-temperature and heat-flux
// iterations and their limits.

#include <cmath>

#include "engine/common/correlation_blocks.h"
#include "engine/common/twophase_state.h"
#include "engine/correlations/ctsboi.h"
#include "engine/correlations/tests/twophase_records.h"

namespace keld::engine {
namespace {

using correlation_test::CorrelationTest;
using correlation_test::mixtureRecord;
using correlation_test::relativelyNear;
using correlation_test::startRecording;
using correlation_test::steamRecord;

using ChannelBoiling = CorrelationTest;

// One CTSBOI call in a 20 mm channel.
struct Boil {
  int mode = 2, method = 10;
  float G = 300.0f, d = 0.02f, s = 1.0f, q = 5.0e4f, Tw = 383.15f, To = 0.0f;
  float hL = 0.0f, hV = 0.0f, Uo = 0.0f, c = 0.0f, n = 0.0f;
  FArray<float, 6> results;
  int status = -7;
  void run(const PropertyPoint& r) {
    CTSBOI(mode, method, G, d, s, q, Tw, To, hL, hV, Uo, r, c, n, results, status);
  }
};

TEST_F(ChannelBoiling, NearlyDryVapourReturnsTheVapourCoefficientAtOnce) {
  PropertyPoint r = steamRecord();
  r(24) = 0.995f;
  Boil b;
  b.hV = 2.0f;
  b.run(r);
  EXPECT_FLOAT_EQ(b.results(1), 3.66f * r(14) / b.d);
  EXPECT_EQ(b.status, 0);
  EXPECT_EQ(b.q, 5.0e4f) << "no iteration";
  b.hV = 900.0f;
  b.run(r);
  EXPECT_EQ(b.results(1), 900.0f);
}

TEST_F(ChannelBoiling, ShahFactorBetweenTheBoilingNumbers) {
  // Bo = 0.00105 lies between 0.001 and 0.0011: F = 22.73 - 7300 Bo = 15.065.
  // Mode 1 makes one pass with the given flux; vertical flow, N = Co.
  const PropertyPoint r = steamRecord();
  Boil b;
  b.mode = 1;
  b.q = 0.00105f * b.G * r(8);
  b.hL = 2000.0f;
  b.run(r);
  const double Co = std::sqrt(double{r(11)} / r(1));  // x = 0.5
  ASSERT_LT(Co, 0.1);
  const double psiB = 15.065 * std::sqrt(0.00105) * std::exp(2.47 * std::pow(Co, -0.15));
  const double psiC = 1.8 / std::pow(Co, 0.8);
  EXPECT_TRUE(relativelyNear(b.results(1), b.hL * std::fmax(psiB, psiC), 1e-5));
  EXPECT_TRUE(relativelyNear(b.results(3), b.hL * std::fmax(psiC, 1.0), 1e-5));
  EXPECT_EQ(b.results(4), 1.0f) << "a pure fluid";
  EXPECT_EQ(b.results(5), 0.0f) << "no sensible-heat resistance";
  // One pass: the wall temperature moved once, (Tw + T + q / h) / 2.
  EXPECT_FLOAT_EQ(b.Tw, (383.15f + 373.15f + b.q / b.results(1)) / 2.0f);
  EXPECT_EQ(b.status, 0);
  EXPECT_TRUE(relativelyNear(twoPhaseState.shahConvectiveNumber, psiC, 1e-5));
}

TEST_F(ChannelBoiling, MethodZeroChoosesByInclination) {
  const PropertyPoint r = steamRecord();
  for (float s : {0.2f, 1.0f}) {
    SCOPED_TRACE(s);
    Boil chosen, named;
    chosen.method = 0;
    named.method = s < 0.5f ? 10 : 31;
    chosen.s = named.s = s;
    chosen.run(r);
    resetCommons();
    named.run(r);
    EXPECT_EQ(chosen.results(1), named.results(1));
    EXPECT_EQ(chosen.q, named.q);
  }
}

TEST_F(ChannelBoiling, ChenAgreesWithThePublishedEquations) {
  // Chen (1966): h = F hl + S hFZ with hl Dittus-Boelter for the liquid
  // fraction, F = 2.35 (1/Xtt + 0.213)^0.736, S = 1 / (1 + 2.53E-6 Re_tp^1.17),
  // Re_tp = Re_l F^1.25, and Forster-Zuber
  // hFZ = 0.00122 k^0.79 cp^0.45 rho^0.49 / (sigma^0.5 mu^0.29 hfg^0.24
  // rhoV^0.24) dT^0.24 dp^0.75, with the same pressure difference dp.
  // Steam at its saturation temperature, 10 K wall superheat.
  // The values quoted are those of reference/boiling_reference.py.
  const PropertyPoint r = steamRecord();
  const struct {
    float x;
    double h;
  } quoted[] = {{0.05f, 14213.0}, {0.2f, 28096.9}, {0.6f, 50792.6}};
  for (const auto& [x, hQuoted] : quoted) {
    SCOPED_TRACE(x);
    PropertyPoint p = r;
    p(24) = x;
    Boil b;
    b.method = 20;
    b.run(p);
    const double rhoL = r(1), cp = r(2), mu = r(3), k = r(4), sigma = r(5), hfg = r(8);
    const double rhoV = r(11), muV = r(13), d = b.d, G = b.G, dT = 10.0;
    const double Rel = (1.0 - x) * G * d / mu, Pr = cp * mu / k;
    const double hl = 0.023 * std::pow(Rel, 0.8) * std::pow(Pr, 0.4) * k / d;
    const double invXtt =
        std::pow(x / (1.0 - x), 0.9) * std::sqrt(rhoL / rhoV) * std::pow(muV / mu, 0.1);
    const double F = invXtt > 0.1 ? 2.35 * std::pow(invXtt + 0.213, 0.736) : 1.0;
    const double S = 1.0 / (1.0 + 2.53e-6 * std::pow(Rel * std::pow(F, 1.25), 1.17));
    const double dp = r(21) * (std::exp(dT / r(6)) - 1.0);
    const double hFZ =
        0.00122 * std::pow(k, 0.79) * std::pow(cp, 0.45) * std::pow(rhoL, 0.49) /
        (std::sqrt(sigma) * std::pow(mu, 0.29) * std::pow(hfg, 0.24) * std::pow(rhoV, 0.24)) *
        std::pow(dT, 0.24) * std::pow(dp, 0.75);
    EXPECT_TRUE(relativelyNear(b.results(2), hFZ, 2e-5));
    EXPECT_TRUE(relativelyNear(b.results(3), F * hl, 2e-5));
    EXPECT_TRUE(relativelyNear(b.results(1), F * hl + S * hFZ, 2e-5));
    EXPECT_TRUE(relativelyNear(b.results(1), hQuoted, 5e-5));
    EXPECT_TRUE(relativelyNear(b.results(2), 8319.83, 5e-5));
    EXPECT_FLOAT_EQ(b.q, 10.0f * b.results(1)) << "mode 2: one pass, q = (Tw - T) h";
  }
}

TEST_F(ChannelBoiling, MixtureFactorAndSensibleHeatOfTheVapour) {
  // The hydrocarbon mixture boiling at 310 K (range 30 K): Fm = 1/(1 + m)
  // with m = 0.35 (cpV dT/dh)^0.16 range^0.21, and the vapour's sensible
  // heat in series, 1 / (1/h + Z / hv) with Z = x cpV dT/dh.
  const PropertyPoint r = mixtureRecord(310.0f, 0.4f);
  Boil b;
  b.method = 31;
  b.Tw = 320.0f;
  b.hL = 1500.0f;
  b.hV = 300.0f;
  b.run(r);
  const double m = 0.35 * std::pow(r(12) * r(25), 0.16) * std::pow(30.0, 0.21);
  EXPECT_TRUE(relativelyNear(b.results(4), 1.0 / (1.0 + m), 1e-5));
  const double Z = 0.4 * r(12) * r(25);
  const double hv = std::fmax(3.66 * r(14) / b.d, 300.0);
  EXPECT_TRUE(relativelyNear(b.results(5), hv / Z, 1e-5));
  const double combined =
      std::cbrt(std::pow(double{b.results(2)}, 3) + std::pow(double{b.results(3)}, 3));
  EXPECT_TRUE(relativelyNear(b.results(1), 1.0 / (1.0 / combined + Z / hv), 1e-4));
  // The exponential mixture factor of method 21.
  Boil b21 = b;
  b21.method = 21;
  b21.run(r);
  EXPECT_TRUE(relativelyNear(b21.results(4), std::exp(-0.027 * 30.0), 1e-5));
}

TEST_F(ChannelBoiling, GivenPowerLawIsSelfConsistent) {
  // Method 112: the nucleate power law h = c q^n' of the caller alone, at
  // the wall superheat dT: h = c^(1/(1-n')) dT^(n'/(1-n')), whatever the
  // mixture factor and the channel diameter.
  for (const PropertyPoint& r : {steamRecord(), mixtureRecord(300.0f, 0.3f)}) {
    Boil b;
    b.method = 112;
    b.c = 2.5f;
    b.n = 0.7f;
    b.Tw = r(18) + 8.0f;
    b.d = 0.05f;
    b.run(r);
    EXPECT_TRUE(
        relativelyNear(b.results(1), std::pow(2.5, 1.0 / 0.3) * std::pow(8.0, 0.7 / 0.3), 1e-4));
    EXPECT_EQ(b.results(5), 0.0f);
  }
}

TEST_F(ChannelBoiling, SteepPowerLawFarFromTheWallStaysFinite) {
  Boil b;
  b.method = 111;
  b.c = 1.0f;
  b.n = 0.95f;
  b.Tw = 873.15f;
  b.hL = 2000.0f;
  b.run(steamRecord());
  EXPECT_TRUE(std::isfinite(b.results(1)));
  EXPECT_FLOAT_EQ(b.results(2), 1.0e12f);
}

// Inputs that divided by zero, overflowed a power or threw the wall
// temperature off, each with the traps on.
TEST_F(ChannelBoiling, DegenerateInputsStayFiniteWithTheTrapsOn) {
  // A mixture without a vapour conductivity or a vapour coefficient: the
  // vapour's sensible heat has no coefficient to go with, so no coefficient.
  {
    PropertyPoint r = mixtureRecord(310.0f, 0.4f);
    r(14) = 0.0f;
    Boil b;
    b.method = 31;
    b.Tw = 320.0f;
    b.hL = 1500.0f;
    b.run(r);
    for (int i = 1; i <= 5; ++i)
      EXPECT_EQ(b.results(i), 0.0f) << i;
  }
  // A power law of exponent n' / (1 - n') = 1E5 at a wall 600 K above
  // saturation: the nucleate coefficient is held at its largest value.
  {
    Boil b;
    b.method = 111;
    b.c = 1.0f;
    b.n = 0.99999f;
    b.Tw = 973.15f;
    b.hL = 2000.0f;
    b.run(steamRecord());
    EXPECT_FLOAT_EQ(b.results(2), 1.0e12f);
    EXPECT_TRUE(std::isfinite(b.results(1)));
  }
  // The heat-flux mode with a liquid coefficient near 0 and the wall below
  // saturation: q / h would put the wall at 1E10 K; it moves at most
  // 1000 K from the stream on each pass.
  {
    const PropertyPoint r = steamRecord();
    Boil b;
    b.mode = 1;
    b.method = 31;
    b.q = 5.0e4f;
    b.hL = 1.0e-5f;
    b.Tw = r(22) - 1.0f;
    b.run(r);
    EXPECT_TRUE(std::isfinite(b.results(1)));
    EXPECT_LE(b.Tw, r(22) + 1000.0f);
    EXPECT_GT(b.Tw, r(22));
  }
}

TEST_F(ChannelBoiling, ConvectiveFormMixtureCorrectionIsLimited) {
  // Method 1 (the package's convective form) for the mixture: the
  // suppression correction is evaluated on every pass and limited.
  startRecording();
  const PropertyPoint r = mixtureRecord(310.0f, 0.3f);
  Boil b;
  b.method = 1;
  b.mode = 1;
  b.hL = 1500.0f;
  b.run(r);
  // Before the vapour's sensible heat the coefficient is never below the
  // liquid-alone one.
  const double Z = 0.3 * r(12) * r(25);
  const double hv = 3.66 * r(14) / b.d;
  EXPECT_GE(1.0 / (1.0 / b.results(1) - Z / hv), b.hL * (1.0 - 1e-5));
  EXPECT_LE(b.status, 0);
  EXPECT_EQ(cpkmsb.count(6) > 0, b.status == -3);
}

TEST_F(ChannelBoiling, IterationLimitsAreReported) {
  startRecording();
  const PropertyPoint r = steamRecord();
  // Mode 1 from a wall 1E4 K above the stream (q / 1000 + T): twelve passes
  // do not settle it.
  Boil far;
  far.mode = 1;
  far.method = 31;
  far.Tw = 0.0f;
  far.q = 1.0e7f;
  far.hL = 2000.0f;
  far.run(r);
  EXPECT_EQ(far.status, kChannelBoilingFailed);
  EXPECT_EQ(cpkmsb.count(2), 1);
  EXPECT_TRUE(std::isfinite(far.results(1)));
  // The third mode stops after three passes and reports it when unsettled.
  Boil third;
  third.mode = 3;
  third.method = 31;
  third.To = 873.15f;
  third.Uo = 1.0e5f;
  third.hL = 2000.0f;
  third.run(r);
  EXPECT_EQ(third.status, kChannelBoilingFailed);
  EXPECT_EQ(cpkmsb.count(2), 2);
  // A settled case reports nothing.
  Boil settled;
  settled.mode = 1;
  settled.method = 31;
  settled.q = 3.0e4f;
  settled.Tw = 380.0f;
  settled.hL = 2000.0f;
  settled.run(r);
  EXPECT_EQ(settled.status, 0);
  EXPECT_EQ(cpkmsb.count(2), 2);
  EXPECT_NEAR(settled.Tw - 373.15f, settled.q / settled.results(1), 0.1);
}

}  // namespace
}  // namespace keld::engine
