#include "engine/correlations/ctsftp.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/common/calc_blocks.h"
#include "engine/common/correlation_blocks.h"
#include "engine/correlations/ctsf01.h"
#include "engine/correlations/tests/correlation_test_support.h"

namespace keld::engine {
namespace ctsftp_test {

using correlation_test::CorrelationTest;
using correlation_test::relativelyNear;

using TwoPhaseGradients = CorrelationTest;

// A condensing hydrocarbon in a tube of 0.02 m (values of the reference
// script intube_reference.py).
constexpr float kD = 0.02f;
constexpr float kA = 0.7854f * kD * kD;
constexpr float kRhoL = 600.0f;
constexpr float kRhoG = 30.0f;
constexpr float kMuL = 2.0e-4f;
constexpr float kMuG = 1.2e-5f;

struct Result {
  float Re = -1.0f;
  float f = -1.0f;
  float phi2 = -1.0f;
};

Result ctsftp(float W, float x, float muL, float muG, int phase, int kind, int duty, float A = kA) {
  Result r;
  CTSFTP(kD, W, A, x, muL, muG, kRhoL, kRhoG, r.Re, r.f, r.phi2, phase, kind, duty);
  return r;
}

TEST_F(TwoPhaseGradients, MultipliersByRouteAndMethod) {
  // Viscosities that give ReL = ReG: x = 0.3 with muL / muG = 0.7 / 0.3.
  constexpr float muL = 2.1e-4f;
  constexpr float muG = 9.0e-5f;
  const float W1500 = 0.45f * kA / kD;  // ReL = ReG = 1500
  const float W2600 = 0.78f * kA / kD;  // ReL = ReG = 2600
  struct MultiplierCase {
    const char* why;
    float W;
    float muL;
    float muG;
    int kind;
    int duty;
    double phi2;
    double fL;  // liquid-alone factor (the liquid-only factor on that route)
  };
  const MultiplierCase cases[] = {
      {"C-coefficient method: Gm 100 enters as 0.025 x 200^2 + 300 = 1300", 100.0f * kA, kMuL, kMuG,
       8, 1, 11.36331, 0.04873823 / (0.49 * 11.36331)},
      {"C-coefficient method: Gm 300 enters as itself", 300.0f * kA, kMuL, kMuG, 8, 1, 15.73899,
       0.05069694 / (0.49 * 15.73899)},
      {"C-coefficient method for a heated flow in a plain tube (kind 0, duty 2)", 100.0f * kA, kMuL,
       kMuG, 0, 2, 11.36331, 0.04873823 / (0.49 * 11.36331)},
      {"blend at ReL = ReG = 1500 returns phiC", W1500, muL, muG, 8, 2, 14.25662, 0.011043},
      {"blend at ReL = ReG = 2600 returns phiT", W2600, muL, muG, 8, 2, 16.25332, 0.011043},
      {"the blend also serves a heated flow outside kind 8", W2600, muL, muG, 0, 1, 16.25332,
       0.011043},
      {"duty 3: laminar asymptote only", W1500, muL, muG, 8, 3, 49.35095, 0.011043},
      {"duty 3 whatever the Reynolds numbers", W2600, muL, muG, 8, 3, 49.35095, 0.011043},
      {"liquid-only route (kind 2)", 1000.0f * kA, kMuL, kMuG, 2, 1, 5.463289, 0.04336687},
  };
  for (const MultiplierCase& c : cases) {
    SCOPED_TRACE(c.why);
    const Result r = ctsftp(c.W, 0.3f, c.muL, c.muG, 2, c.kind, c.duty);
    EXPECT_TRUE(relativelyNear(r.phi2, c.phi2, 1.0e-4));
    const double weight = c.kind == 2 ? 1.0 : 0.49;  // f = fL (1 - x)^2 phi2, or fLO phi2
    EXPECT_TRUE(relativelyNear(r.f, c.fL * weight * c.phi2, 1.0e-4));
    EXPECT_TRUE(relativelyNear(r.Re, c.W * kD / (kA * c.muL), 1.0e-5)) << "ReLO";
  }
  // Kind 4 carries no friction in any method.
  for (int duty : {1, 2, 3}) {
    const Result r = ctsftp(W2600, 0.3f, muL, muG, 2, 4, duty);
    EXPECT_EQ(r.f, 0.0f) << duty;
    EXPECT_EQ(r.phi2, 1.0f) << duty;
  }
}

// The blend moves continuously from phiC through the laminar asymptote to
// phiT as the phase-alone Reynolds numbers pass 1500 and 2500.
TEST_F(TwoPhaseGradients, BlendIsContinuousInTheFlow) {
  double before = ctsftp(0.1f * kA / kD, 0.3f, 2.1e-4f, 9.0e-5f, 2, 8, 2).phi2;
  for (float wd = 0.1f; wd < 3.0f; wd *= 1.00002f) {
    const double phi2 = ctsftp(wd * kA / kD, 0.3f, 2.1e-4f, 9.0e-5f, 2, 8, 2).phi2;
    ASSERT_LT(std::fabs(phi2 / before - 1.0), 1.0e-3) << "ReL = ReG = " << wd * 3333.3f;
    before = phi2;
  }
}

TEST_F(TwoPhaseGradients, SinglePhaseAndRefusedCombinations) {
  const float W = 0.05f;
  const float ReLO = W * kD / (kA * kMuL);
  const float ReGO = W * kD / (kA * kMuG);
  struct SingleCase {
    const char* why;
    float x;
    int phase;
    float Re;
    float f;
  };
  const SingleCase cases[] = {
      {"liquid only", 0.0f, 0, ReLO, CTSF01(ReLO, 0, 8)},
      {"vapour only", 1.0f, 1, ReGO, CTSF01(ReGO, 1, 8)},
      {"two-phase code below x 0.00001: liquid-only factor on the two-phase law", 0.000005f, 2,
       ReLO, CTSF01(ReLO, 2, 8)},
      {"two-phase code above x 0.99999: vapour-only factor", 0.999995f, 2, ReGO,
       CTSF01(ReGO, 2, 8)},
      {"liquid code with x above 0.99999: no branch applies, refused", 0.999995f, 0, 0.0f, 0.0f},
      {"vapour code with x below 0.00001: refused", 0.000005f, 1, 0.0f, 0.0f},
      {"phase code 3: refused", 0.3f, 3, 0.0f, 0.0f},
  };
  for (const SingleCase& c : cases) {
    SCOPED_TRACE(c.why);
    const Result r = ctsftp(W, c.x, kMuL, kMuG, c.phase, 8, 1);
    EXPECT_FLOAT_EQ(r.Re, c.Re);
    EXPECT_FLOAT_EQ(r.f, c.f);
    EXPECT_EQ(r.phi2, 1.0f);
  }
  // Input the correlations cannot take gives no factor rather than a trap.
  EXPECT_EQ(ctsftp(W, 0.3f, kMuL, kMuG, 2, 8, 1, 0.0f).f, 0.0f) << "no flow area";
  EXPECT_EQ(ctsftp(W, 0.3f, kMuL, 0.0f, 2, 8, 1).f, 0.0f) << "no vapour viscosity";
  EXPECT_EQ(ctsftp(0.0f, 0.3f, kMuL, kMuG, 2, 8, 2).f, 0.0f) << "no flow";
  Result r;
  CTSFTP(kD, W, kA, 0.3f, kMuL, kMuG, 30.0f, 30.0f, r.Re, r.f, r.phi2, 2, 8, 2);
  EXPECT_EQ(r.f, 0.0f) << "the blend needs the liquid denser than the vapour";
}

// The Lockhart-Martinelli route of a two-phase flow reads the phases' own
// factors alone; the whole flow's are still asked of the exchanger tube's
// performance table, whose message they raise where they lie beyond it (here
// the whole flow as vapour, Re 2.7E5, above the table's 2E5; the phases' and
// the whole flow as liquid within it).
TEST_F(TwoPhaseGradients, WholeFlowFactorsStillRaiseThePerformanceTablesMessage) {
  const float W = 0.05f;
  const float x = 0.5f;
  ASSERT_GT(W * kD / (kA * kMuG), 2.0e5f);
  ASSERT_LT(x * W * kD / (kA * kMuG), 2.0e5f);
  correlation_test::setPerformanceTable(1.0e3f, 2.0e5f, 0.01f, 0.004f, 0.004f, 0.002f);
  for (const int duty : {2, 3}) {
    SCOPED_TRACE(duty);
    correlation_test::startRecording();
    const Result r = ctsftp(W, x, kMuL, kMuG, 2, kExchangerTubeChannel, duty);
    EXPECT_GT(r.f, 0.0f);
    EXPECT_EQ(cpkmsb.count(29), 1);
  }
}

// CTSF03 at the ends of the two-phase range equals the single-phase
// gradient of the liquid or the vapour: 4 f G^2 / (2 rho D) with the
// single-phase law (reference values from intube_reference.py).
TEST_F(TwoPhaseGradients, FrictionGradientAtTheEndsIsSinglePhase) {
  const float W = 0.05f;
  struct EndCase {
    const char* why;
    float x;
    int phase;
    double gradient;
  };
  const EndCase cases[] = {
      {"liquid only", 0.0f, 0, -33.93291},
      {"x 0.000005: liquid only with rhoL", 0.000005f, 2, -33.93291},
      {"vapour only", 1.0f, 1, -413.0573},
      {"x 0.999995: vapour only with rhoG", 0.999995f, 2, -413.0573},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.why);
    for (int duty : {1, 2}) {
      float gradient = 0.0f;
      CTSF03(W, c.x, c.phase, kMuL, kMuG, kRhoL, kRhoG, 123.0f, kD, duty, gradient);
      EXPECT_TRUE(relativelyNear(gradient, c.gradient, 1.0e-4)) << duty;
    }
  }
  // In between, the two-phase gradient -2 f W^2 / (A^2 D rhoL).
  float gradient = 0.0f;
  CTSF03(100.0f * kA, 0.3f, 2, kMuL, kMuG, kRhoL, kRhoG, 0.0f, kD, 1, gradient);
  EXPECT_TRUE(relativelyNear(gradient, -2.0 * 0.04873823 * 100.0 * 100.0 / (kD * kRhoL), 1.0e-4));
  CTSF03(0.05f, 0.3f, 2, kMuL, kMuG, kRhoL, kRhoG, 0.0f, 0.0f, 1, gradient);
  EXPECT_EQ(gradient, 0.0f) << "no diameter";
}

// Momentum flux of a separated flow with Zivi's void fraction, for the
// finite-difference check of its derivative.
double momentumFlux(double x, double rhoG, double rhoL) {
  const double Sz = std::pow(rhoG / rhoL, 0.67);
  const double a = 1.0 / (1.0 + (1.0 / x - 1.0) * Sz);
  return x * x / (a * rhoG) + (1.0 - x) * (1.0 - x) / ((1.0 - a) * rhoL);
}

TEST_F(TwoPhaseGradients, AccelerationGradient) {
  // Flow area and perimeter of the 0.02 m tube, 1 / latent heat of 3E5
  // J/kg, 0.05 kg/s and 20 kW/m2.
  const float P = 3.14159f * kD;
  const float rLatent = 1.0f / 3.0e5f;
  const float W = 0.05f;
  const float q = 2.0e4f;
  const double G = W / kA;
  const double dxdz = q * P * rLatent / W;
  auto ctsf02 = [&](float x, int mode) {
    float gradient = -1.0f;
    CTSF02(kA, P, rLatent, W, q, x, kRhoG, kRhoL, mode, gradient);
    return gradient;
  };

  // Separated flow: -(dx/dz G^2 dM/dx) with dx/dz negated for a falling
  // quality; the derivative as a central difference of the momentum flux.
  for (float x : {0.05f, 0.3f, 0.7f, 0.95f}) {
    SCOPED_TRACE(x);
    const double h = 1.0e-6;
    const double dM =
        (momentumFlux(x + h, kRhoG, kRhoL) - momentumFlux(x - h, kRhoG, kRhoL)) / (2.0 * h);
    EXPECT_TRUE(relativelyNear(ctsf02(x, 1), dxdz * G * G * dM, 2.0e-4));
    EXPECT_TRUE(relativelyNear(ctsf02(x, 2), -(1.0 / kRhoG - 1.0 / kRhoL) * G * G * dxdz, 1.0e-5))
        << "homogeneous flow";
  }
  EXPECT_EQ(ctsf02(0.005f, 1), 0.0f) << "separated flow at or below x 0.01";
  EXPECT_EQ(ctsf02(0.9999995f, 1), ctsf02(0.99f, 1)) << "x above 1 - 1E-6 is taken as 0.99";
  EXPECT_EQ(ctsf02(0.3f, 0), 0.0f) << "mode 0";
  EXPECT_EQ(ctsf02(0.3f, 3), 0.0f) << "mode 3";
  float gradient = -1.0f;
  CTSF02(kA, P, rLatent, 0.0f, q, 0.3f, kRhoG, kRhoL, 1, gradient);
  EXPECT_EQ(gradient, 0.0f) << "no flow";
}

}  // namespace ctsftp_test
}  // namespace keld::engine
