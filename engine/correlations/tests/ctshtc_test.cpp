#include "engine/correlations/ctshtc.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/common/correlation_blocks.h"
#include "engine/correlations/element_seams.h"
#include "engine/correlations/tests/correlation_test_support.h"
#include "engine/correlations/tests/element_doubles.h"

namespace keld::engine {
namespace ctshtc_test {

using correlation_test::CorrelationTest;
using correlation_test::DriverReply;
using correlation_test::outsideScript;
using correlation_test::relativelyNear;
using correlation_test::startRecording;
using correlation_test::tubeScript;

constexpr float kDo = 0.0254f;
constexpr float kDi = 0.0212f;

// The element iteration with both film-coefficient drivers replaced by
// scripts: stream 1 (hot) at TA outside the tubes, stream 2 inside at TB.
class ElementIteration : public CorrelationTest {
 protected:
  void SetUp() override {
    CorrelationTest::SetUp();
    resetElementSeams();
    correlation_test::installDriverDoubles();
    cxgeom.outsideDiameter = kDo;
    cxgeom.insideDiameter = kDi;
    streams(1) = 2;
    streams(2) = 1;
    outside =
        correlation_test::propertyRecord(correlation_test::kAir, correlation_test::kAir, 350.0f);
    tube =
        correlation_test::propertyRecord(correlation_test::kWater, correlation_test::kAir, 300.0f);
    outside(24) = 1.0f;  // a gas
    tube(24) = 0.0f;     // a liquid
    tubeScript().reply = [](int) { return DriverReply{1500.0f, 0.0f, 1}; };
    outsideScript().reply = [](int) { return DriverReply{60.0f, 0.0f, 1}; };
  }
  void TearDown() override {
    resetElementSeams();
    CorrelationTest::TearDown();
  }

  // One call with the hot stream outside (S = 1), phases 1 (outside) and 0.
  void run(int S = 1, int phaseOutside = 1, int phaseTube = 0) {
    const PropertyPoint& r1 = S == 1 ? outside : tube;
    const PropertyPoint& r2 = S == 1 ? tube : outside;
    const int p1 = S == 1 ? phaseOutside : phaseTube;
    const int p2 = S == 1 ? phaseTube : phaseOutside;
    CTSHTC(S, streams, p1, p2, 1, 1, 1, 0, 0, 0, 0, options, 0, 0, 0, 1, 0.0f, r1, r2, R, fouling,
           0.1f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, kf, 0, 0.0f, 0.0f, hA, JA, hB, LB, boiling,
           condensation, eta, q, U, 0, 0.0f, 0.0f, hr, TsA, TwA, TsB, TwB, qcA, qcB, 0.0f, split,
           failed, outsideStatus, tubeStatus, singlePhase, propertyStatus);
  }

  FArray<int, 2> streams;
  FArray<int, 3> options;
  FArray<float, 2> fouling, kf;
  PropertyPoint outside, tube;
  float R = 0.0002f;
  float hA = 40.0f, JA = 0.0f, hB = 1000.0f, LB = 0.0f, eta = 0.0f, q = -1.0f, U = -1.0f;
  float hr = 0.0f, TsA = 0.0f, TwA = 0.0f, TsB = 0.0f, TwB = 0.0f, qcA = -1.0f, qcB = -1.0f;
  float split = 0.0f;
  int failed = -1, singlePhase = 0, propertyStatus = 0;
  FArray<float, 6> boiling, condensation;
  FArray<int, 10> outsideStatus;
  FArray<int, 5> tubeStatus;
};

TEST_F(ElementIteration, NoDrivingDifferenceComputesNothing) {
  tube(22) = 350.0f - 0.05f;
  run();
  EXPECT_TRUE(tubeScript().calls.empty());
  EXPECT_TRUE(outsideScript().calls.empty());
  EXPECT_EQ(U, 0.0f);
  EXPECT_EQ(q, 0.0f);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(TsA, 350.0f);
  EXPECT_EQ(TwA, 350.0f);
  EXPECT_EQ(TsB, 349.95f);
  EXPECT_EQ(TwB, 349.95f);
  EXPECT_EQ(hA, 40.0f);  // the caller's values
  EXPECT_EQ(hB, 1000.0f);
}

TEST_F(ElementIteration, FixedCoefficientsOnBothSidesRunTwoPasses) {
  cpkfix.coefficient(2) = 55.0f;    // outside vapour
  cpkfix.coefficient(4) = 2400.0f;  // tube-side liquid, inside surface
  cpkfix.multiplier(2) = 2.0f;      // multipliers of computed coefficients only
  cpkfix.multiplier(4) = 3.0f;
  run();
  EXPECT_TRUE(tubeScript().calls.empty());
  EXPECT_TRUE(outsideScript().calls.empty());
  const double hi = 2400.0 * kDi / kDo;
  const double Ufixed = 1.0 / (1.0 / 55.0 + R + 1.0 / hi);
  EXPECT_TRUE(relativelyNear(U, Ufixed, 1e-6));
  EXPECT_TRUE(relativelyNear(q, 50.0 * Ufixed, 1e-6));
  EXPECT_FLOAT_EQ(hA, 55.0f);
  EXPECT_TRUE(relativelyNear(hB, hi, 1e-6));
  EXPECT_EQ(failed, 0);
  // Two passes of damping 0.5 from the first estimate with the caller's
  // coefficients: a quarter of the way left to the target.
  const double U0 = 1.0 / (1.0 / 40.0 + R + 1.0 / 1000.0);
  const double start = 300.0 - (300.0 - 350.0) * U0 / 1000.0;
  const double target = 300.0 - (300.0 - 350.0) * Ufixed / hi;
  EXPECT_NEAR(TwB, target + 0.25 * (start - target), 1e-3);
}

TEST_F(ElementIteration, FixedOutsideCoefficientSkipsTheOutsideBranch) {
  cpkfix.coefficient(2) = 55.0f;
  cpkfix.multiplier(2) = 2.0f;
  cpkfix.multiplier(4) = 1.5f;  // tube side, phase code 0
  run();
  EXPECT_TRUE(outsideScript().calls.empty());
  EXPECT_FALSE(tubeScript().calls.empty());
  EXPECT_FLOAT_EQ(hA, 55.0f);
  EXPECT_FLOAT_EQ(hB, 1.5f * 1500.0f);
  EXPECT_TRUE(relativelyNear(U, 1.0 / (1.0 / 55.0 + R + 1.0 / 2250.0), 1e-6));
}

TEST_F(ElementIteration, StopsOnceTheOverallCoefficientSettles) {
  const double hB0 = 1500.0;
  auto uOf = [&](double h) { return 1.0 / (1.0 / h + R + 1.0 / hB0); };
  // U changes by `change` between passes 2 and 3, then stays.
  for (double change : {0.004, 0.006}) {
    SCOPED_TRACE(change);
    SetUp();
    const double U2 = uOf(50.0);
    const double U3 = U2 / (1.0 - change);
    const float h3 = static_cast<float>(1.0 / (1.0 / U3 - R - 1.0 / hB0));
    outsideScript().reply = [h3](int call) {
      return DriverReply{call == 1 ? 100.0f : call == 2 ? 50.0f : h3, 0.0f, 1};
    };
    run();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(outsideScript().calls.size(), change < 0.005 ? 3u : 4u);
    EXPECT_EQ(tubeScript().calls.size(), outsideScript().calls.size());
    EXPECT_TRUE(relativelyNear(q, 50.0 * U, 1e-6));
  }
}

TEST_F(ElementIteration, DampingByPassAndTheIterationLimit) {
  startRecording();
  // A coefficient that never settles: 100 and 200 in turn.
  auto hOf = [](int call) { return call % 2 == 1 ? 100.0f : 200.0f; };
  outsideScript().reply = [hOf](int call) { return DriverReply{hOf(call), 0.0f, 1}; };
  run();
  ASSERT_EQ(outsideScript().calls.size(), static_cast<size_t>(kElementPasses));
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(cpkmsb.count(1), 1);
  // The outside wall temperature after pass n is seen by call n + 1 (and, for
  // the last pass, returned): the damping w of pass n is its distance to the
  // target over that of the previous value.
  const auto& calls = outsideScript().calls;
  auto wallAfter = [&](int n) { return n < kElementPasses ? calls[n].Tw : TwA; };
  auto damping = [&](int n) {
    const double h = hOf(n);
    const double Un = 1.0 / (1.0 / h + R + 1.0 / 1500.0);
    const double target = 350.0 - (350.0 - 300.0) * Un / h;
    return (wallAfter(n) - target) / (wallAfter(n - 1) - target);
  };
  EXPECT_NEAR(damping(2), 0.5, 1e-3);
  EXPECT_NEAR(damping(20), 0.5, 1e-3);
  EXPECT_NEAR(damping(21), 0.75, 1e-3);
  EXPECT_NEAR(damping(30), 0.75, 1e-3);
  EXPECT_NEAR(damping(31), 0.25, 1e-3);
  EXPECT_NEAR(damping(36), 0.25, 1e-3);
}

TEST_F(ElementIteration, CriticalHeatFluxByTheBoilingSide) {
  startRecording();
  // The tube side boils with the hot stream outside: its critical heat flux
  // is compared and word 2 of the tube-side status set.
  tube(24) = 0.5f;
  tubeScript().reply = [](int) { return DriverReply{3000.0f, 3000.0f, 1, 3000.0f, 10.0f}; };
  run(1, 1, 2);
  EXPECT_EQ(cpkmsb.count(3), 1);
  EXPECT_EQ(tubeStatus(2), 1);
  EXPECT_FLOAT_EQ(qcB, 10.0f);
  // Dried out at quality 1: no comparison, no message, and the flag of the
  // earlier element does not stay.
  startRecording();
  tube(24) = 1.0f;
  tubeScript().reply = [](int) { return DriverReply{3000.0f, 3000.0f, 1, 3000.0f, 0.0f}; };
  run(1, 1, 2);
  EXPECT_EQ(cpkmsb.count(3), 0);
  EXPECT_EQ(tubeStatus(2), 0);
  // Below the critical heat flux nothing is raised.
  tube(24) = 0.5f;
  tubeScript().reply = [](int) { return DriverReply{3000.0f, 3000.0f, 1, 3000.0f, 1.0e7f}; };
  run(1, 1, 2);
  EXPECT_EQ(cpkmsb.count(3), 0);
  // The channel's critical flux is one of the inside surface: a critical
  // flux between the outside-referred flux q and the inside flux q Do / Di
  // is exceeded (dry-out found at the element where it happens, not Do/Di
  // later), one just above the inside flux is not.
  const float outsideFlux = q;
  ASSERT_GT(outsideFlux, 0.0f);
  for (const auto& [critical, exceeded] :
       {std::pair{outsideFlux * (1.0f + kDo / kDi) / 2.0f, true},
        std::pair{outsideFlux * kDo / kDi * 1.01f, false}}) {
    startRecording();
    tubeScript().reply = [c = critical](int) {
      return DriverReply{3000.0f, 3000.0f, 1, 3000.0f, c};
    };
    run(1, 1, 2);
    EXPECT_FLOAT_EQ(q, outsideFlux);
    EXPECT_EQ(cpkmsb.count(3), exceeded ? 1 : 0) << critical;
    EXPECT_EQ(tubeStatus(2), exceeded ? 1 : 0) << critical;
  }
  // The outside stream boils with the hot stream inside.
  startRecording();
  outsideScript().reply = [](int) { return DriverReply{2000.0f, 2000.0f, 1, 2000.0f, 10.0f}; };
  tubeScript().reply = [](int) { return DriverReply{1500.0f, 0.0f, 1}; };
  outside(22) = 300.0f;
  tube(22) = 350.0f;
  run(2, 2, 0);
  EXPECT_EQ(cpkmsb.count(3), 1);
  EXPECT_EQ(tubeStatus(2), 0);
  EXPECT_FLOAT_EQ(qcA, 10.0f);
}

TEST_F(ElementIteration, FilmWithoutCoefficientLeavesNoHeatFlow) {
  tubeScript().reply = [](int) { return DriverReply{0.0f, 0.0f, 1}; };
  run();
  EXPECT_EQ(U, 0.0f);
  EXPECT_EQ(q, 0.0f);
  EXPECT_EQ(failed, 0);
  // The whole difference lies across the tube-side film: both walls move
  // towards the outside stream's temperature, three quarters of the way in
  // the two passes that U = 0 takes to settle.
  const double U0 = 1.0 / (1.0 / 40.0 + R + 1.0 / 1000.0);
  EXPECT_NEAR(TwB, 350.0 + 0.25 * (300.0 + 50.0 * U0 / 1000.0 - 350.0), 1e-3);
  EXPECT_NEAR(TwA, 350.0 + 0.25 * (350.0 - 50.0 * U0 / 40.0 - 350.0), 1e-3);
}

TEST_F(ElementIteration, FilmSurfaceTemperaturesFollowTheirCoefficients) {
  outsideScript().reply = [](int) { return DriverReply{60.0f, 80.0f, 1}; };
  run();
  EXPECT_EQ(failed, 0);
  // Constant coefficients settle U at once: two passes of damping 0.5 leave
  // each temperature a quarter of its way from the start to the target. The
  // outside film surface starts at TA (no film coefficient came in).
  ASSERT_EQ(outsideScript().calls.size(), 2u);
  const double U0 = 1.0 / (1.0 / 40.0 + R + 1.0 / 1000.0);
  auto twoPasses = [](double start, double target) { return target + 0.25 * (start - target); };
  EXPECT_NEAR(TsA, twoPasses(350.0, 350.0 - 50.0 * U / 80.0), 1e-3);
  EXPECT_NEAR(TwA, twoPasses(350.0 - 50.0 * U0 / 40.0, 350.0 - 50.0 * U / 60.0), 1e-3);
  EXPECT_NEAR(TwB, twoPasses(300.0 + 50.0 * U0 / 1000.0, 300.0 + 50.0 * U / 1500.0), 1e-3);
  EXPECT_EQ(TsB, 300.0f);  // no tube-side film-surface coefficient
}

}  // namespace ctshtc_test
}  // namespace keld::engine
