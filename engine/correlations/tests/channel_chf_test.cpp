// Critical heat flux of flow boiling in a channel, scaled onto water.

#include <cmath>

#include "engine/common/correlation_blocks.h"
#include "engine/correlations/cchflk.h"
#include "engine/correlations/ctschf.h"
#include "engine/correlations/tests/twophase_records.h"

namespace keld::engine {
namespace {

using correlation_test::CorrelationTest;
using correlation_test::relativelyNear;
using correlation_test::startRecording;
using correlation_test::steamRecord;

using ChannelCriticalHeatFlux = CorrelationTest;

// The correction factors alone: upward flow in a long channel with qc = 1.
float factorsAlone(float d, float s, float L, float G, float x, const PropertyPoint& r) {
  float qc = 1.0f;
  CCHFKF(d, r(11), r(1), s, L, G, x, 1.0f, 1.0e7f, qc);
  return qc;
}

TEST_F(ChannelCriticalHeatFlux, DiameterFactor) {
  const PropertyPoint r = steamRecord();
  EXPECT_EQ(factorsAlone(0.008f, 1.0f, 10.0f, 1000.0f, 0.3f, r), 1.0f);
  EXPECT_EQ(factorsAlone(0.001f, 1.0f, 10.0f, 1000.0f, 0.3f, r), 1.587401f);
  EXPECT_EQ(factorsAlone(0.05f, 1.0f, 10.0f, 1000.0f, 0.3f, r), 0.62996054f);
  EXPECT_TRUE(
      relativelyNear(factorsAlone(0.016f, 1.0f, 10.0f, 1000.0f, 0.3f, r), std::cbrt(0.5), 1e-6));
  // A short heated length (L / d = 4): exp((d / L) exp(2 alpha)).
  const double alpha = 1.0 / ((r(11) / double{r(1)}) * 0.7 / 0.3 + 1.0);
  EXPECT_TRUE(relativelyNear(factorsAlone(0.008f, 1.0f, 0.032f, 1000.0f, 0.3f, r),
                             std::exp(0.25 * std::exp(2.0 * alpha)), 1e-5));
}

TEST_F(ChannelCriticalHeatFlux, EquivalentWaterState) {
  float hw = 0.0f, Pw = 0.0f, Sw = 0.0f;
  CWATEQ(1.39f, hw, Pw, Sw);
  EXPECT_EQ(Pw, 22060906.0f) << "the critical pressure";
  EXPECT_EQ(Sw, 0.15633348f);
  EXPECT_EQ(hw, 236167.11f);
  CWATEQ(1624.5f, hw, Pw, Sw);
  const double l = std::log10(1624.5);
  EXPECT_TRUE(relativelyNear(Pw, 8468.0 + 5.3003e7 * std::exp(-1.4 * std::pow(l, 1.3)), 1e-5))
      << "1624.5 still takes the last formula";
  EXPECT_EQ(Sw, 7.444186f) << "below 1 bar";
  CWATEQ(1625.0f, hw, Pw, Sw);
  EXPECT_EQ(Pw, 98459.266f);
  // Water at about 70 bar has rhoL / rhoV = 740 / 36.5 = 20.3; the fits give
  // its latent heat (1.505E6 J/kg in the steam tables) within 2 %.
  CWATEQ(740.0f / 36.5f, hw, Pw, Sw);
  EXPECT_TRUE(relativelyNear(Pw, 7.0e6, 0.05));
  EXPECT_TRUE(relativelyNear(hw, 1.505e6, 0.02));
}

TEST_F(ChannelCriticalHeatFlux, VerticalChannelIsTheScaledTableValue) {
  // Steam at 1 bar in a vertical 8 mm tube: no horizontal or downflow factor,
  // K1 = 1, long tube; qc = qw G hfg / (Gw hw).
  const PropertyPoint r = steamRecord();
  const float G = 500.0f;
  float qc = 0.0f;
  CTSCHF(2.0f, 0.008f, 1.0f, G, r, 0.0f, qc);
  float hw = 0.0f, Pw = 0.0f, Sw = 0.0f;
  CWATEQ(r(1) / r(11), hw, Pw, Sw);
  const float Gw = G * Sw / std::sqrt(r(5) * r(1));
  float qw = 0.0f;
  CCHFLK(Pw, Gw, r(24), qw);
  EXPECT_TRUE(relativelyNear(qc, double{qw} * G * r(8) / (double{Gw} * hw), 1e-5));
  // |s| below 0.01 counts as upward flow.
  float almostLevel = 0.0f;
  CTSCHF(2.0f, 0.008f, 0.005f, G, r, 0.0f, almostLevel);
  EXPECT_EQ(almostLevel, qc);
  // Zero mass flux: the table at G = 0 scaled by hfg / hw.
  float still = 0.0f;
  CTSCHF(2.0f, 0.008f, 1.0f, 0.0f, r, 0.0f, still);
  CCHFLK(Pw, 0.0f, r(24), qw);
  EXPECT_TRUE(relativelyNear(still, double{qw} * r(8) / hw, 1e-5));
  // A subcooled stream reads the table at -dh / hfg.
  PropertyPoint sub = r;
  sub(22) = 363.15f;
  float subcooled = 0.0f;
  CTSCHF(2.0f, 0.008f, 1.0f, G, sub, 4216.0f * 10.0f, subcooled);
  CCHFLK(Pw, Gw, -4216.0f * 10.0f / r(8), qw);
  EXPECT_TRUE(relativelyNear(subcooled, double{qw} * G * r(8) / (double{Gw} * hw), 1e-5));
}

TEST_F(ChannelCriticalHeatFlux, HorizontalFlowFactor) {
  const PropertyPoint r = steamRecord();
  const float d = 0.02f;
  // Dry-out reached: quality 1 gives Kh = 0, no flow-pattern check.
  EXPECT_EQ(factorsAlone(d, 0.0f, 10.0f, 300.0f, 1.0f, r), 0.0f);
  EXPECT_EQ(factorsAlone(d, 0.0f, 10.0f, 300.0f, 0.0f, r),
            factorsAlone(d, 1.0f, 10.0f, 300.0f, 0.0f, r));
  // Between the critical mass fluxes of the liquid and the vapour the factor
  // is ((G - GL) / (GV - GL))^0.8, with the critical velocities of the two
  // superficial velocities: for steam at 1 bar (rhoV / rhoL below 0.03) and
  // for the hydrocarbon mixture at 15 bar (above 0.03).
  const float x = 0.3f;
  int blended = 0;
  for (const PropertyPoint& p : {r, correlation_test::mixtureRecord(310.0f, x)}) {
    const double rhoL = p(1), rhoV = p(11);
    for (float G : {20.0f, 50.0f, 100.0f, 150.0f, 200.0f, 400.0f, 800.0f}) {
      SCOPED_TRACE(G);
      const double jV = G * x / rhoV, jL = G * (1.0 - x) / rhoL;
      const double vL = 0.284 * std::pow(9.80665 * d, 0.455) * std::pow(jV, 0.091);
      const double vV = rhoV / rhoL > 0.03 ? std::sqrt(19.6133 * (rhoL - rhoV) * d / rhoV)
                                           : (11.5 - 28.6 * d) * std::pow(rhoL, 0.14) /
                                                 std::sqrt(rhoV) * std::pow(jL, 0.28);
      const double GL = vL * rhoL / (1.0 - x), GV = vV * rhoV / x;
      const double Kh = G > GV ? 1.0 : G < GL ? 0.0 : std::pow((G - GL) / (GV - GL), 0.8);
      if (Kh > 0.0 && Kh < 1.0) ++blended;
      EXPECT_NEAR(factorsAlone(d, 0.0f, 10.0f, G, x, p) / factorsAlone(d, 1.0f, 10.0f, G, x, p), Kh,
                  1e-4);
    }
  }
  EXPECT_GT(blended, 0) << "the cases reach the blended range";
  // Below quality 0.05 the factor returns linearly to 1 at x = 0.
  const float G = 100.0f;
  const float at005 =
      factorsAlone(d, 0.0f, 10.0f, G, 0.05f, r) / factorsAlone(d, 1.0f, 10.0f, G, 0.05f, r);
  const float at002 =
      factorsAlone(d, 0.0f, 10.0f, G, 0.02f, r) / factorsAlone(d, 1.0f, 10.0f, G, 0.02f, r);
  EXPECT_NEAR(at002, 1.0f - (1.0f - at005) * 20.0f * 0.02f, 1e-4);
  // The velocity flags.
  int high = 0, low = 0, mid = 0;
  float vc = 0.0f;
  const float rhoL = r(1), rhoV = r(11);
  CVGCRT(d, rhoV, rhoL, 1000.0f, 0.5f, high, low, mid, vc);
  EXPECT_EQ(high, -1);
  EXPECT_EQ(low + mid, 0);
  CVLCRT(d, rhoV, rhoL, 0.0f, 0.5f, high, low, mid, vc);
  EXPECT_EQ(vc, 0.0f);
  EXPECT_EQ(low, -1) << "no flow, no critical velocity: low";
}

TEST_F(ChannelCriticalHeatFlux, DownflowFactorAtLowMassFlux) {
  const PropertyPoint r = steamRecord();
  const float G = 200.0f, x = 0.1f, F = 0.8f, Pw = 1.0e7f, q = 1.5e6f;
  float qc = q;
  CCHFKF(0.008f, r(11), r(1), -1.0f, 10.0f, G, x, F, Pw, qc);
  float q0 = 0.0f;
  CCHFLK(Pw, 0.0f, 0.0f, q0);
  const double alpha = 1.0 / ((r(11) / double{r(1)}) * 0.9 / 0.1 + 1.0);
  const double rhoL = r(1), rhoV = r(11);
  const double C =
      alpha < 0.8 ? 1.0 : (rhoL - 0.8 * (rhoL - rhoV)) / (rhoL - alpha * (rhoL - rhoV));
  EXPECT_TRUE(relativelyNear(qc, ((q0 * F / q + 1.0) / 2.0) * (1.0 - alpha) * C * q, 1e-5));
  qc = q;
  CCHFKF(0.008f, r(11), r(1), -1.0f, 10.0f, 401.0f, x, F, Pw, qc);
  EXPECT_EQ(qc, q) << "above 400 kg/m2 s no downflow factor";
  qc = 0.0f;
  CCHFKF(0.008f, r(11), r(1), -1.0f, 10.0f, G, x, F, Pw, qc);
  EXPECT_EQ(qc, 0.0f) << "no flux to scale, no division by it";
}

TEST_F(ChannelCriticalHeatFlux, DensityRatioOutOfRangeCountsMessage20) {
  startRecording();
  PropertyPoint r = steamRecord();
  float qc = 0.0f;
  CTSCHF(2.0f, 0.008f, 1.0f, 500.0f, r, 0.0f, qc);  // ratio 1603: in range
  EXPECT_EQ(cpkmsb.count(20), 0);
  r(11) = 0.5f;  // ratio 1917
  CTSCHF(2.0f, 0.008f, 1.0f, 500.0f, r, 0.0f, qc);
  EXPECT_EQ(cpkmsb.count(20), 1);
  r(11) = 0.0f;  // no vapour density: ratio 0, the equivalent water state at the critical point
  CTSCHF(2.0f, 0.008f, 1.0f, 500.0f, r, 0.0f, qc);
  EXPECT_EQ(cpkmsb.count(20), 2);
  EXPECT_TRUE(std::isfinite(qc));
}

}  // namespace
}  // namespace keld::engine
