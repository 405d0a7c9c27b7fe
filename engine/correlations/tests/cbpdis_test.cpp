#include "engine/correlations/cbpdis.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/common/correlation_blocks.h"
#include "engine/correlations/ctsf01.h"
#include "engine/correlations/tests/correlation_test_support.h"

namespace keld::engine {
namespace {

using correlation_test::CorrelationTest;
using correlation_test::relativelyNear;
using correlation_test::startRecording;

// A triangular bundle of 25.4 mm tubes on a 31.75 mm pitch.
class BypassSplit : public CorrelationTest {
 protected:
  void SetUp() override {
    CorrelationTest::SetUp();
    cxgeom.outsideDiameter = 0.0254f;
    cxgeom.tubePitch = 0.03175f;
    cxgeom.pitchRatio = 1.25f;
    cxgeom.transversePitch = 0.03175f;
    cxgeom.longitudinalPitch = 0.0275f;
    cxgeom.flowAreaLength = 0.00635f;
    cxgeom.layoutCode = 1;
  }
  // Water at 300 K.
  static constexpr float kMuL = 8.5e-4f, kMuG = 1.0e-5f, kRhoL = 996.0f, kRhoG = 1.2f;
};

TEST_F(BypassSplit, GeometryCountsTubesAcrossAndShapesTheLanes) {
  int n = 0;
  BypassStreams A, D, b, a;
  // Free width 0.6 - 2 (0.02 - 0.003175) - (0.015 - 0.00635) = 0.557699: 17 tubes.
  CBPGEO(0.6f, 2.0f, 0.02f, 0.0f, 0.0f, 0.015f, 0.8f, 1, n, A, D, b, a);
  EXPECT_EQ(n, 17);
  const float s1 = 0.02f - 0.003175f;
  const float s2 = 0.015f - 0.03175f + 0.0254f;
  EXPECT_TRUE(relativelyNear(A(1), 17.0f * 0.00635f * 2.0f, 1e-6));
  EXPECT_FLOAT_EQ(D(1), 0.00635f);
  EXPECT_FLOAT_EQ(b(1), 0.0f);
  EXPECT_TRUE(relativelyNear(a(1), 4.0f / 0.0275f, 1e-6));
  EXPECT_TRUE(relativelyNear(A(2), 2.0f * s1 * 2.0f, 1e-5));
  EXPECT_TRUE(relativelyNear(D(2), A(2) / (s1 + 2.0f), 1e-5));
  EXPECT_TRUE(relativelyNear(b(2), 2.0f * 0.2f / 0.0275f, 1e-5));
  EXPECT_FLOAT_EQ(a(2), 72.0f);  // trunc(2 / pX) outside the in-line layout
  EXPECT_TRUE(relativelyNear(A(3), s2 * 2.0f, 1e-4));
  EXPECT_TRUE(relativelyNear(D(3), 2.0f * A(3) / (s2 + 2.0f), 1e-4));

  // In-line layout keeps 4 / pX; case codes 2 and 3 close the lanes.
  cxgeom.layoutCode = 3;
  CBPGEO(0.6f, 2.0f, 0.02f, 0.0f, 0.0f, 0.015f, 0.8f, 3, n, A, D, b, a);
  EXPECT_TRUE(relativelyNear(a(2), 4.0f / 0.0275f, 1e-6));
  EXPECT_EQ(A(2), 0.0f);
  EXPECT_EQ(A(3), 0.0f);
  EXPECT_EQ(D(2), 0.0f);
  EXPECT_EQ(D(3), 0.0f);

  // A bundle narrower than two pitches still has two tubes across.
  CBPGEO(0.04f, 2.0f, 0.02f, 0.0f, 0.0f, 0.015f, 0.8f, 1, n, A, D, b, a);
  EXPECT_EQ(n, 2);
}

TEST_F(BypassSplit, StreamsSeeTheSameDrop) {
  startRecording();
  float dP = 0, W1 = 0, W2 = 0, W3 = 0, A1 = 0;
  int n = 0, status = -1;
  const float W = 20.0f;
  CBPDIS(W, 0.0f, 0, kMuL, kMuG, kRhoL, kRhoG, 2.0f, 0.6f, 1.0f, 0.02f, 1, 0.0f, 0.0f, 0.015f, 1,
         dP, W1, W2, W3, A1, n, status);
  ASSERT_EQ(status, kSplitConverged);
  EXPECT_LT(dP, 0.0f);
  EXPECT_TRUE(relativelyNear(W1 + W2 + W3, W, 1e-5));
  EXPECT_GT(W1, W2);
  EXPECT_EQ(cpkmsb.count(17) + cpkmsb.count(18), 0);

  // Independent evaluation of each stream's drop at the returned flows from
  // the single-phase factors of the channel kinds 1 to 3.
  BypassStreams A, D, b, a;
  CBPGEO(0.6f, 2.0f, 0.02f, 0.0f, 0.0f, 0.015f, 1.0f, 1, n, A, D, b, a);
  const float flows[4] = {0.0f, W1, W2, W3};
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    const float Re = flows[i] * D(i) / (A(i) * kMuL);
    const float K = CTSF01(Re, 0, i) * a(i) + b(i);
    const double drop = double(flows[i]) * flows[i] * K / (2.0 * A(i) * A(i) * kRhoL);
    EXPECT_TRUE(relativelyNear(drop, -dP, 0.005));
  }
  EXPECT_FLOAT_EQ(A1, A(1));
}

TEST_F(BypassSplit, CaseCodesAndWeights) {
  startRecording();
  float dP = 0, W1 = 0, W2 = 0, W3 = 0, A1 = 0;
  int n = 0, status = -1;
  // Case code 3 closes both lanes in the second case: all the flow goes through
  // the bundle there, less the floors of the two empty streams.
  CBPDIS(20.0f, 0.0f, 0, kMuL, kMuG, kRhoL, kRhoG, 2.0f, 0.6f, 0.0f, 0.02f, 3, 0.0f, 0.0f, 0.015f,
         1, dP, W1, W2, W3, A1, n, status);
  EXPECT_EQ(status, kSplitConverged);
  EXPECT_FLOAT_EQ(W2, 0.000001f);
  EXPECT_FLOAT_EQ(W3, 0.000001f);
  EXPECT_TRUE(relativelyNear(W1, 20.0f, 1e-6));
  const float closedDrop = dP;

  // The weight mixes the two cases linearly.
  float dP1 = 0, W11 = 0, W21 = 0, W31 = 0;
  CBPDIS(20.0f, 0.0f, 0, kMuL, kMuG, kRhoL, kRhoG, 2.0f, 0.6f, 1.0f, 0.02f, 3, 0.0f, 0.0f, 0.015f,
         1, dP1, W11, W21, W31, A1, n, status);
  CBPDIS(20.0f, 0.0f, 0, kMuL, kMuG, kRhoL, kRhoG, 2.0f, 0.6f, 0.25f, 0.02f, 3, 0.0f, 0.0f, 0.015f,
         1, dP, W1, W2, W3, A1, n, status);
  // The weight also enters the lane loss b, so only the bundle-only case is
  // independent of it.
  EXPECT_LT(dP, 0.0f);
  EXPECT_LT(closedDrop, dP1);  // closing the lanes raises the drop

  // Case code 1 defines a result only for the weight 1.
  CBPDIS(20.0f, 0.0f, 0, kMuL, kMuG, kRhoL, kRhoG, 2.0f, 0.6f, 0.5f, 0.02f, 1, 0.0f, 0.0f, 0.015f,
         1, dP, W1, W2, W3, A1, n, status);
  EXPECT_EQ(status, kSplitUndefined);
  EXPECT_EQ(dP, 0.0f);
  EXPECT_EQ(W1 + W2 + W3, 0.0f);
  CBPDIS(20.0f, 0.0f, 0, kMuL, kMuG, kRhoL, kRhoG, 2.0f, 0.6f, 1.0f, 0.02f, 4, 0.0f, 0.0f, 0.015f,
         1, dP, W1, W2, W3, A1, n, status);
  EXPECT_EQ(status, kSplitUndefined);
}

TEST_F(BypassSplit, NearlyLiquidTwoPhaseFlowIsLiquid) {
  float dPl = 0, W1l = 0, W2l = 0, W3l = 0, A1 = 0;
  float dPt = 0, W1t = 0, W2t = 0, W3t = 0;
  int n = 0, status = -1;
  CBPDIS(20.0f, 0.0f, 0, kMuL, kMuG, kRhoL, kRhoG, 2.0f, 0.6f, 1.0f, 0.02f, 1, 0.0f, 0.0f, 0.015f,
         1, dPl, W1l, W2l, W3l, A1, n, status);
  CBPDIS(20.0f, 0.000005f, 2, kMuL, kMuG, kRhoL, kRhoG, 2.0f, 0.6f, 1.0f, 0.02f, 1, 0.0f, 0.0f,
         0.015f, 1, dPt, W1t, W2t, W3t, A1, n, status);
  EXPECT_FLOAT_EQ(dPt, dPl);
  EXPECT_FLOAT_EQ(W1t, W1l);
  // A real two-phase flow has a larger lane contraction loss and so sends
  // more of the flow through the bundle.
  CBPDIS(20.0f, 0.3f, 2, kMuL, kMuG, kRhoL, kRhoG, 2.0f, 0.6f, 1.0f, 0.02f, 1, 0.0f, 0.0f, 0.015f,
         1, dPt, W1t, W2t, W3t, A1, n, status);
  EXPECT_NE(W1t, W1l);
}

TEST_F(BypassSplit, IterationLimitReportsItsMessage) {
  startRecording();
  BypassStreams A, D, b, a;
  int n = 0;
  CBPGEO(0.6f, 2.0f, 0.02f, 0.0f, 0.0f, 0.015f, 1.0f, 1, n, A, D, b, a);
  float W1 = 0, W2 = 0, W3 = 0, dP = 0;
  int status = -1;
  // One pass cannot test convergence: the limit is reached at once.
  CBPSPL(20.0f, 0.0f, kMuL, kMuG, kRhoL, kRhoG, 0, 1, A, D, b, a, 1, W1, W2, W3, dP, status);
  EXPECT_NE(status, kSplitConverged);
  EXPECT_EQ(cpkmsb.count(17) + cpkmsb.count(18), 1);
  EXPECT_LT(dP, 0.0f);

  // Friction that cannot be evaluated (zero viscosity) fails with message 18.
  startRecording();
  CBPSPL(20.0f, 0.0f, 0.0f, kMuG, kRhoL, kRhoG, 0, 1, A, D, b, a, 20, W1, W2, W3, dP, status);
  EXPECT_EQ(status, kSplitFailed);
  EXPECT_EQ(cpkmsb.count(18), 1);
  EXPECT_EQ(dP, 0.0f);
}

}  // namespace
}  // namespace keld::engine
