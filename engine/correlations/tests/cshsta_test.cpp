#include "engine/correlations/cshsta.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/common/correlation_blocks.h"
#include "engine/correlations/cshgin.h"
#include "engine/correlations/ctbeul.h"
#include "engine/correlations/ctsf01.h"
#include "engine/correlations/tests/correlation_test_support.h"

namespace keld::engine {
namespace {

using correlation_test::CorrelationTest;
using correlation_test::relativelyNear;

constexpr float kMuL = 8.5e-4f, kMuG = 1.8e-5f, kRhoL = 996.0f, kRhoG = 1.2f;

class ShellFlow : public CorrelationTest {
 protected:
  void SetUp() override {
    CorrelationTest::SetUp();
    cxgeom.layoutCode = 1;  // the bank laws of kinds 1 and 7
    int status = -1;
    CSHGIN(0.5f, 0.01905f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0254f, 1, 0, 0, 25.0f, 0.015f, 0, 1, 1, 2, 1,
           300, 0.3f, 0.0008f, 0.004f, 0.006f, 0.03f, 0.3f, 0.2f, status);
    ASSERT_EQ(status, kShellGeometryValid);
    ShellStreamTable A, L, b, D;
    CSHSTG(A, L, b, D, status);
    ASSERT_EQ(status, kShellGeometryValid);
  }
};

TEST_F(ShellFlow, StreamAnalysisConservesTheFlow) {
  ShellStreamTable flows;
  float window = 0, rest = 0;
  FArray<float, 2> L, corrections;
  FArray<int, 2> status;
  L.fill(0.3f);
  const float W = 10.0f;
  CSHSTA(W, 0.0f, 0, kMuL, kMuG, kRhoL, kRhoG, 1, 1, 5.0f, L, flows, window, rest, corrections,
         status);
  ASSERT_EQ(status(2), kShellFlowConverged);
  EXPECT_TRUE(relativelyNear(flows(1) + flows(2) + flows(3) + flows(5) + flows(6), W, 1e-5));
  EXPECT_FLOAT_EQ(flows(4), flows(1) + flows(2) + flows(3));
  EXPECT_GT(window, 0.0f);
  EXPECT_GT(rest, 0.0f);
  // A liquid gets no heat-transfer correction.
  EXPECT_EQ(corrections(1), 1.0f);
  // The window drop is that of stream 4 at its conductance: 2 velocity heads
  // of the window area.
  const float A4 = shellGeometry.streamArea(4, 1);
  EXPECT_TRUE(relativelyNear(window, flows(4) * flows(4) * 2.0 / (2.0 * kRhoL * A4 * A4), 1e-4));

  // A vapour gets correction factors of at least 1.
  CSHSTA(W / 100.0f, 1.0f, 1, kMuL, kMuG, kRhoL, kRhoG, 1, 1, 0.7f, L, flows, window, rest,
         corrections, status);
  EXPECT_GE(corrections(1), 1.0f);
  EXPECT_GE(corrections(2), 1.0f);
  EXPECT_GT(corrections(1), 1.0f);

  // No flow or no density is refused without a division.
  CSHSTA(0.0f, 0.0f, 0, kMuL, kMuG, kRhoL, kRhoG, 1, 1, 5.0f, L, flows, window, rest, corrections,
         status);
  EXPECT_EQ(status(2), kShellFlowRefused);
  CSHSTA(W, 0.0f, 0, kMuL, kMuG, 0.0f, kRhoG, 1, 1, 5.0f, L, flows, window, rest, corrections,
         status);
  EXPECT_EQ(status(2), kShellFlowRefused);
  EXPECT_EQ(window, 0.0f);
}

TEST_F(ShellFlow, HeatTransferCorrectionFactor) {
  // NTU = (f / 2) Pr^(-2/3) 4 L / D, factor 1 / (1 - (1 - exp(-NTU)) / NTU).
  FArray<float, 2> W, A, D, L, factor;
  W.fill(0.5f);
  A.fill(0.01f);
  D.fill(0.02f);
  L.fill(0.5f);
  CSHLKC(W, A, D, kMuG, 0.7f, L, factor);
  for (int i = 1; i <= 2; ++i) {
    const double Re = 0.5 * 0.02 / (0.01 * kMuG);
    const double ntu = CTSF01(float(Re), 0, i) / 2.0 * std::pow(0.7, -0.666667) * 4.0 * 0.5 / 0.02;
    const double expected =
        std::max(1.0, 1.0 / (1.0 - (1.0 - std::exp(-std::min(ntu, 50.0))) / std::min(ntu, 50.0)));
    EXPECT_TRUE(relativelyNear(factor(i), expected, 1e-4)) << i;
  }
  A(2) = 0.0f;
  CSHLKC(W, A, D, kMuG, 0.7f, L, factor);
  EXPECT_EQ(factor(2), 1.0f);
}

TEST_F(ShellFlow, LongitudinalSplitEqualisesTheDrops) {
  float dP = 0, W1 = 0, W2 = 0;
  int status = -1;
  const float A1 = 0.02f, A2 = 0.005f, D1 = 0.02f, D2 = 0.008f, L1 = 200.0f, L2 = 400.0f;
  // Tube type 3 carries no further loss.
  shellGeometry.tubeType = 3;
  CSHLFS(5.0f, 0.0f, 0, kMuL, kMuG, kRhoL, kRhoG, 1, A1, A2, D1, D2, L1, L2, 0.1f, 0.02f, 0.03f,
         1.5f, 1.2f, 2.0f, dP, W1, W2, status);
  ASSERT_EQ(status, kShellFlowConverged);
  EXPECT_TRUE(relativelyNear(W1 + W2, 5.0, 1e-6));
  auto drop = [](float W, float A, float D, float L) {
    const float Re = W * D / (A * kMuL);
    return double(W) * W * CTSF01(Re, 0, 0) * L / (2.0 * kRhoL * A * A);
  };
  EXPECT_TRUE(relativelyNear(drop(W1, A1, D1, L1), drop(W2, A2, D2, L2), 0.03));
  EXPECT_TRUE(relativelyNear(dP, drop(W1, A1, D1, L1), 1e-5));

  // The further loss of the other tube types.
  shellGeometry.tubeType = 0;
  float dPx = 0;
  CSHLFS(5.0f, 0.0f, 0, kMuL, kMuG, kRhoL, kRhoG, 1, A1, A2, D1, D2, L1, L2, 0.1f, 0.02f, 0.03f,
         1.5f, 1.2f, 2.0f, dPx, W1, W2, status);
  const double Re = 0.1 * 5.0 / (kMuL * 0.02);
  const double F = std::clamp(1.0 + 0.22 * std::exp(-0.02015 * 0.25 * 0.25), 1.0, 1.25);
  const double Eu =
      (48732.0 * std::exp(-6.8915 * 0.02 / 0.03) / Re + 1.2053 * std::exp(-1.6229 * 0.02 / 0.03)) *
      F;
  EXPECT_TRUE(relativelyNear(dPx - dP, 25.0 * Eu / 2.0 / (2.0 * kRhoL * 0.02 * 0.02), 1e-4));

  // No second channel: everything in the first. Zero flow: no drop.
  CSHLFS(5.0f, 0.0f, 0, kMuL, kMuG, kRhoL, kRhoG, 1, A1, 0.0f, D1, D2, L1, L2, 0.1f, 0.0f, 0.03f,
         1.5f, 1.2f, 2.0f, dP, W1, W2, status);
  EXPECT_EQ(W1, 5.0f);
  EXPECT_EQ(W2, 0.0f);
  CSHLFS(0.0f, 0.0f, 0, kMuL, kMuG, kRhoL, kRhoG, 1, A1, A2, D1, D2, L1, L2, 0.1f, 0.02f, 0.03f,
         1.5f, 1.2f, 2.0f, dP, W1, W2, status);
  EXPECT_EQ(status, kShellFlowConverged);
  EXPECT_EQ(dP, 0.0f);
  CSHLFS(5.0f, 0.0f, 0, 0.0f, kMuG, kRhoL, kRhoG, 1, A1, A2, D1, D2, L1, L2, 0.1f, 0.02f, 0.03f,
         1.5f, 1.2f, 2.0f, dP, W1, W2, status);
  EXPECT_EQ(status, kShellFlowRefused);
}

// Euler number of the published polynomials, Eu = sum c_k / Re^k.
double polynomial(const double (&c)[5], double Re) {
  double s = 0.0;
  for (int k = 0; k < 5; ++k)
    s += c[k] / std::pow(Re, k);
  return s;
}

TEST_F(ShellFlow, PlainTubeBankEulerNumbers) {
  const float d = 0.02f, rho = 1000.0f, mu = 0.001f, A = 0.1f, N = 10;
  float dP = 0, value = 0, low = 0, high = 0;
  int status = -1;
  // W such that Re = W d / (A mu).
  auto flowFor = [&](double Re) { return float(Re * A * mu / d); };
  auto head = [&](float W) {
    const double u = W / (A * rho);
    return N * rho * u * u / 2.0;
  };
  // In-line square bank, a = b = 1.5, at Re 1000 (Zukauskas: 0.263 + 86.7 /
  // Re - 2.02 / Re^2), isothermal; the in-line arrangement correction at
  // (a - 1) / (b - 1) = 1 and Re 1000 is 1.009.
  const double inline15[5] = {0.263, 86.7, -2.02, 0.0, 0.0};
  float W = flowFor(1000.0);
  CTBEUL(W, A, rho, mu, mu, d, 1.5f * d, 1.5f * d, N, kInLineBank, 1, dP, status, value, low, high);
  ASSERT_EQ(status, kEulerValid);
  EXPECT_TRUE(relativelyNear(dP, head(W) * polynomial(inline15, 1000.0) * 1.009, 1e-4));

  // Staggered equilateral bank between the tables 1.25 and 1.5, at Re 5E4:
  // log-log interpolation of the two polynomials; a / b = 1.155 takes no
  // arrangement correction.
  const double st125[5] = {0.245, 0.339e4, -0.984e7, 0.132e11, -0.599e13};
  const double st15[5] = {0.203, 0.248e4, -0.758e7, 0.104e11, -0.482e13};
  W = flowFor(5.0e4);
  const float a = 1.4f;
  CTBEUL(W, A, rho, mu, mu, d, a * d, a * d * 0.866f, N, kStaggeredBank, 1, dP, status, value, low,
         high);
  ASSERT_EQ(status, kEulerValid);
  const double e1 = polynomial(st125, 5.0e4), e2 = polynomial(st15, 5.0e4);
  const double s = std::log(a / 1.25) / std::log(1.5 / 1.25);
  const double Eu = std::exp(std::log(e1) + s * (std::log(e2) - std::log(e1)));
  EXPECT_TRUE(relativelyNear(dP, head(W) * Eu, 1e-4));

  // A hotter wall (the fluid heated): (muW / mu)^p with p = 0.776 exp(-0.545 Re^0.256).
  float dPh = 0;
  CTBEUL(W, A, rho, mu, 0.5f * mu, d, a * d, a * d * 0.866f, N, kStaggeredBank, 1, dPh, status,
         value, low, high);
  const double p = 0.776 * std::exp(-0.545 * std::pow(5.0e4, 0.256));
  EXPECT_TRUE(relativelyNear(dPh / dP, std::pow(0.5, p), 1e-4));

  // Out of range: the pitch ratio, and Re below the in-line 2.5 table's 600.
  CTBEUL(W, A, rho, mu, mu, d, 3.0f * d, 3.0f * d, N, kInLineBank, 1, dP, status, value, low, high);
  EXPECT_EQ(status, kEulerPitchOutOfRange);
  EXPECT_FLOAT_EQ(value, 3.0f);
  EXPECT_EQ(dP, 0.0f);
  CTBEUL(flowFor(300.0), A, rho, mu, mu, d, 2.5f * d, 2.5f * d, N, kInLineBank, 1, dP, status,
         value, low, high);
  EXPECT_EQ(status, kEulerReynoldsOutOfRange);
  EXPECT_FLOAT_EQ(low, 600.0f);
  EXPECT_FLOAT_EQ(high, 2.0e6f);
  CTBEUL(W, 0.0f, rho, mu, mu, d, 2.0f * d, 2.0f * d, N, kInLineBank, 1, dP, status, value, low,
         high);
  EXPECT_EQ(status, kEulerInputRefused);
}

}  // namespace
}  // namespace keld::engine
