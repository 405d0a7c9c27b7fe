// Boiling on the outside of a tube bundle: the method codes, the mixture
// corrections, low fins and the mean over a quality interval.

#include <cmath>

#include "engine/common/correlation_blocks.h"
#include "engine/correlations/cxboil.h"
#include "engine/correlations/cxsf01.h"
#include "engine/correlations/tests/twophase_records.h"

namespace keld::engine {
namespace {

using correlation_test::CorrelationTest;
using correlation_test::mixtureRecord;
using correlation_test::relativelyNear;
using correlation_test::startRecording;
using correlation_test::steamRecord;

using BundleBoiling = CorrelationTest;

struct BundleCall {
  int method = 102;
  float G = 50.0f, T = 373.15f, P = 1.01325e5f, x = 0.2f, Tw = 383.15f, q = 3.0e4f;
  float kf = 200.0f, hV0 = 100.0f, hL0 = 1200.0f, e = 0.8f, D = 0.025f;
  int layout = 1;
  float c = 0.0f, n = 0.0f;
  FArray<float, 6> results;
  int status = -7, flag = -7;
  void run(const PropertyPoint& r) {
    CXBOIL(method, G, T, P, x, r, Tw, q, kf, hV0, hL0, e, D, layout, c, n, results, status, flag);
  }
};

// The convective part of the nucleate methods, as the method states it.
double convectivePart(const PropertyPoint& r, const BundleCall& b) {
  const double x = b.x, hL = b.hL0 * std::pow(1.0 - x, b.e);
  const double Fb =
      b.layout == 3 ? 0.75 : std::fmin(std::fmax(0.07 * std::pow(b.G, 0.53), 1.2), 3.2);
  const double Rr = (double{r(1)} / r(11)) * std::pow(double{r(13)} / r(3), 0.2);
  const double Phi = ((Rr - 1.0) * (std::pow(x, 1.8) + Fb * std::pow((1.0 - x) * x, 0.9)) + 1.0) /
                     std::pow(1.0 - x, 1.8);
  return hL * std::fmax(0.9 * std::pow(Phi, 0.445), 1.0);
}

TEST_F(BundleBoiling, PureFluidNucleateMethods) {
  const PropertyPoint r = steamRecord();
  // Method 102: bubble-parameter nucleate boiling hr (dT / dTr)^2.0675 at
  // the reference flux 2E4, combined with the convective part.
  BundleCall b;
  b.run(r);
  EXPECT_EQ(b.status, kBoilNucleate);
  EXPECT_EQ(b.flag, -7) << "no mixture correction evaluated";
  EXPECT_EQ(b.results(4), 1.0f);
  EXPECT_EQ(b.results(5), 0.0f) << "no sensible-heat resistance";
  const double rhoL = r(1), rhoV = r(11), kL = r(4), cpL = r(2), sigma = r(5), hfg = r(8);
  const double Db = 0.51100004 * std::sqrt(2.0 * sigma / ((rhoL - rhoV) * 9.807));
  const double a = kL / (rhoL * cpL);
  const double hr = 0.23 * (kL / Db) * std::pow(2.0e4 * Db / (kL * b.T), 0.674) *
                    std::pow(rhoV / rhoL, 0.297) * std::pow(hfg * Db * Db / (a * a), 0.371) *
                    std::pow((rhoL - rhoV) / rhoL, -1.73) *
                    std::pow(a * a * rhoL / (Db * sigma), 0.35);
  const double hn = hr * std::pow(10.0 / (2.0e4 / hr), 2.0674849);
  EXPECT_TRUE(relativelyNear(b.results(2), hn, 1e-4));
  EXPECT_TRUE(relativelyNear(b.results(3), convectivePart(r, b), 1e-5));
  EXPECT_TRUE(relativelyNear(b.results(1), std::hypot(hn, convectivePart(r, b)), 1e-4));
  // The nucleate form is self-consistent: at its own flux hn dT it gives hn
  // as hr q^0.674 would, hr at 2E4.
  EXPECT_TRUE(relativelyNear(hn, hr * std::pow(hn * 10.0 / 2.0e4, 0.674), 1e-4));
  // Method 0 is method 102.
  BundleCall zero = b;
  zero.method = 0;
  zero.run(r);
  EXPECT_EQ(zero.results(1), b.results(1));

  // Method 103: the reduced-pressure form C^3 dT^2 with the package's 45.
  BundleCall cooper = b;
  cooper.method = 103;
  cooper.run(r);
  const double pr = b.P / r(27);
  const double C = 45.0 * std::pow(pr, 0.12) * std::pow(-std::log10(pr), -0.55) / std::sqrt(r(9));
  EXPECT_TRUE(relativelyNear(cooper.results(2), C * C * C * 100.0, 1e-4));
}

TEST_F(BundleBoiling, NoWallSuperheatLeavesTheConvectivePart) {
  const PropertyPoint r = steamRecord();
  for (int method : {102, 103, 111}) {
    SCOPED_TRACE(method);
    BundleCall b;
    b.method = method;
    b.Tw = b.T;
    b.c = 3.0f;
    b.n = 0.7f;
    b.run(r);
    EXPECT_EQ(b.results(2), 0.0f);
    EXPECT_TRUE(relativelyNear(b.results(1), convectivePart(r, b), 1e-5));
  }
}

TEST_F(BundleBoiling, GivenPowerLawAlone) {
  // Method 112: the nucleate part alone, no mixture factor, no convective
  // part, no sensible-heat resistance, even for a mixture.
  const PropertyPoint r = mixtureRecord(300.0f, 0.3f);
  BundleCall b;
  b.method = 112;
  b.T = 300.0f;
  b.Tw = 308.0f;
  b.c = 2.5f;
  b.n = 0.7f;
  b.results(5) = -1.0f;
  b.run(r);
  EXPECT_TRUE(
      relativelyNear(b.results(1), std::pow(2.5, 1.0 / 0.3) * std::pow(8.0, 0.7 / 0.3), 1e-4));
  EXPECT_EQ(b.results(5), -1.0f);
  EXPECT_LT(b.results(4), 1.0f) << "the mixture factor is still reported";
}

TEST_F(BundleBoiling, SteepPowerLawFarFromTheWallStaysFinite) {
  // n' = 0.95 makes the exponent n'/(1 - n') = 19: a wall 500 K above the
  // stream would overflow the power; the nucleate part is held at 1E12.
  BundleCall b;
  b.method = 111;
  b.c = 1.0f;
  b.n = 0.95f;
  b.Tw = b.T + 500.0f;
  b.run(steamRecord());
  EXPECT_TRUE(std::isfinite(b.results(1)));
  EXPECT_FLOAT_EQ(b.results(2), 1.0e12f * 500.0f / 500.0f);
}

TEST_F(BundleBoiling, ConvectiveMethodForAMixtureBeforeAnyNucleateCall) {
  // Method 101 for a mixture whose liquid sensible heat leaves a latent
  // share below 0.4: the convective part of the sensible-heat step is the
  // call's own coefficient, so the result is 1 / (1/h + Z/hV) and finite
  // in the first call of the run.
  startRecording();
  PropertyPoint r = mixtureRecord(305.0f, 0.3f);
  r(25) = 5.0e-4f;
  BundleCall b;
  b.method = 101;
  b.T = 305.0f;
  b.x = 0.3f;
  b.Tw = 315.0f;
  b.run(r);
  EXPECT_EQ(b.status, kBoilConvective);
  EXPECT_LE(b.flag, 0);
  EXPECT_GE(b.flag, -3);
  EXPECT_EQ(cpkmsb.count(6) > 0, b.flag == -3);
  ASSERT_TRUE(std::isfinite(b.results(1)));
  EXPECT_GT(b.results(1), 0.0f);
  const double Z = 0.3 * r(12) * r(25);
  const double hV = b.hV0 * std::pow(0.3, b.e);
  EXPECT_TRUE(relativelyNear(b.results(5), hV / Z, 1e-5));
  // The same case for a pure fluid: no correction, no flag.
  BundleCall pure = b;
  pure.flag = -7;
  pure.run(steamRecord());
  EXPECT_EQ(pure.flag, -7);
  EXPECT_EQ(pure.results(4), 1.0f);
}

TEST_F(BundleBoiling, LowFinsReferToThePlainTube) {
  startRecording();
  const PropertyPoint r = steamRecord();
  BundleCall plain;
  plain.run(r);
  cxgeom.finType10 = 1;
  cxgeom.finRootDiameter = 0.022f;
  cxgeom.finTipDiameter = 0.025f;
  cxgeom.finHeight = 0.0015f;
  cxgeom.finThickness = 0.0003f;
  cxgeom.finSpacing = 0.0009f;
  cxgeom.bareArea = 0.03f;
  cxgeom.finArea = 0.12f;
  BundleCall finned;
  finned.run(r);
  float eta = 0.0f;
  ASSERT_GT(finned.results(6), 0.0f);
  EXPECT_LE(finned.results(6), 1.0f);
  // The referred coefficient is (eta Af + Ab) h / (pi D) of the surface
  // coefficient, whose efficiency it is.
  const double hSurface = finned.results(1) * 3.14159 * finned.D /
                          (finned.results(6) * cxgeom.finArea + cxgeom.bareArea);
  CXSF02(static_cast<float>(hSurface), finned.kf, eta);
  EXPECT_NEAR(eta, finned.results(6), 1e-5);
  EXPECT_EQ(cpkmsb.count(23), 0);
  // Without a critical pressure the low-fin method takes 0.75 hp (message 23).
  float h = 0.0f;
  CLFPBL(3.0e4f, 1000.0f, 1.0e5f, 0.0f, h);
  EXPECT_EQ(h, 750.0f);
  EXPECT_EQ(cpkmsb.count(23), 1);
  // With one it is not below the plain-tube minimum hp AR^(0.9 - 0.3 pr^0.3) / AR.
  CLFPBL(3.0e4f, 1000.0f, 1.0e5f, 4.0e6f, h);
  const double AR = (0.03 + 0.12) / (3.14159 * 0.022);
  EXPECT_GE(h * AR, 1000.0 * std::pow(AR, 0.9 - 0.3 * std::pow(0.025, 0.3)) * (1.0 - 1e-5));
}

TEST_F(BundleBoiling, MeanOverAQualityInterval) {
  const PropertyPoint r = steamRecord();
  BundleCall b;
  b.x = 0.3f;
  b.run(r);
  float hm = 0.0f;
  int flag = 0, status = -1;
  CXBAVG(102, b.G, b.T, b.P, 0.3f, 0.3f, r, b.Tw, b.q, b.kf, b.hV0, b.hL0, b.e, b.D, b.layout, 0.0f,
         0.0f, hm, flag, status);
  EXPECT_FLOAT_EQ(hm, b.results(1));
  EXPECT_EQ(status, 0);
  // Simpson's rule over 0.1 to 0.5.
  double sum = 0.0;
  const double w[5] = {1, 4, 2, 4, 1};
  for (int i = 0; i < 5; ++i) {
    BundleCall bi = b;
    bi.x = 0.1f + static_cast<float>(i) * 0.1f;
    bi.run(r);
    sum += w[i] * bi.results(1);
  }
  CXBAVG(102, b.G, b.T, b.P, 0.1f, 0.5f, r, b.Tw, b.q, b.kf, b.hV0, b.hL0, b.e, b.D, b.layout, 0.0f,
         0.0f, hm, flag, status);
  EXPECT_TRUE(relativelyNear(hm, sum / 12.0, 1e-5));
}

}  // namespace
}  // namespace keld::engine
