/*
 * Checks how CXSCOF finds the coefficient of the stream outside the tubes: which flows, properties
 * and fluxes it hands to the routines below it, and which of their results it passes on. Doubles
 * placed in the element seams stand for the single-phase dispatcher, the boiling method and the
 * condensation method. They store their arguments in the global seen and return fixed or simply
 * computed numbers, so an expected value can be worked out by hand. The fixture holds the
 * arguments, and run() makes the call for stream 1, which is cooled, or stream 2, which is heated.
 * Several outputs are also read on entry, so tests reset them between calls. The last test puts
 * the real CCONDN back in place.
 */
#include "engine/correlations/cxscof.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/common/correlation_blocks.h"
#include "engine/control/seams.h"
#include "engine/correlations/element_seams.h"
#include "engine/correlations/tests/correlation_test_support.h"

namespace keld::engine {
namespace cxscof_test {

using correlation_test::CorrelationTest;
using correlation_test::relativelyNear;
using correlation_test::startRecording;

constexpr float kPi = 3.14159f;

struct DispatcherCall {
  // For phaseSet, 1 is liquid and 2 vapour, positive when the stream is heated (S = 2) and
  // negative when it is cooled (S = 1).
  int cls, code, phaseSet, inTubeMode;
  float Wi, W, W2, A, muw, kw, cpw;
};
// Where 0 is an expected value, as for the boiling method and the condensing flux, the field
// starts at -1, so that a call that never came cannot look right.
struct Seen {
  std::vector<DispatcherCall> dispatcher;
  int boilingCalls = 0, boilingClass = 0, boilingMode = 0, boilingMethod = -1;
  float boilingFlux = 0, boilingHV0 = 0, boilingHL0 = 0, boilingE = 0, boilingG = 0;
  float boilingTo = 0, boilingUo = 0;
  int boilingN = 0;
  int condensingCalls = 0, condensingMethod = 0, condensingOrientation = 0, condensingShear = 0;
  int condensingN = 0;
  float condensingFlux = -1, condensingHV = 0, condensingHLo = 0, condensingHL1 = 0;
  float condensingHF = 0, condensingFlow = 0, condensingW = 0;
};
// Global because the doubles are free functions without access to the fixture. It has to be
// cleared before each call whose records are counted or indexed from 0.
Seen seen;

void dispatcherDouble(int cls, int code, int, int, float Wi, float W, float W2, float A, float,
                      float, std::span<const float>, float, float, std::span<const float>, float,
                      float, int, int, int, float, const FArray<float, 2>&, float, float, float,
                      int, float, const PropertyPoint&, float muw, float kw, float cpw, float,
                      int phaseSet, int inTubeMode, int, float, float, float& hr, float& h,
                      float& G, float& n, float& eta, float& hF) {
  seen.dispatcher.push_back({cls, code, phaseSet, inTubeMode, Wi, W, W2, A, muw, kw, cpw});
  const bool liquid = phaseSet == 1 || phaseSet == -1;
  // A coefficient that shows the flow it was given.
  h = (liquid ? 900.0f : 60.0f) * (1.0f + W);
  G = A > 0.0f ? W / A : 0.0f;
  // The two exponents differ so that a test can tell which phase's exponent was passed on; the
  // boiling method has to get the liquid's 0.6.
  n = liquid ? 0.6f : 0.55f;
  eta = 0.85f;
  hr = 0.0f;
  hF = h;
}

void boilingDouble(int cls, int method, int mode, int, int, int, float G, float, float, float,
                   float, float, const PropertyPoint&, float&, float& q, float To, float Uo, float,
                   float hV0, float hL0, float e, float, float, float, float, float, float, float,
                   int, float, float, float, int N, float, float, float, FArray<float, 6>& results,
                   float& qc, int&, int& computed, FArray<int, 10>&) {
  ++seen.boilingCalls;
  seen.boilingN = N;
  seen.boilingClass = cls;
  seen.boilingMethod = method;
  seen.boilingMode = mode;
  // q is read here on entry, as the caller's estimate of the flux, and left unchanged.
  seen.boilingFlux = q;
  seen.boilingHV0 = hV0;
  seen.boilingHL0 = hL0;
  seen.boilingE = e;
  seen.boilingG = G;
  seen.boilingTo = To;
  seen.boilingUo = Uo;
  // Slot 1 comes back as both hA and JA, and slot 6 as the fin efficiency eta.
  results(1) = 5000.0f;
  results(6) = 0.7f;
  qc = 1.0e5f;
  computed = 0;
}

void condensationDouble(float, float, float&, float, float, float q, int method, int,
                        int orientation, int, const FArray<int, 3>&, float, float flow, float W,
                        int shear, int, int N, float, const FArray<float, 2>&, float, float, float,
                        float, int, float, float, float hV, float hLo, float hL1, float, float hF,
                        float&, const PropertyPoint&, FArray<float, 6>& results, int& flag,
                        int& status) {
  ++seen.condensingCalls;
  seen.condensingMethod = method;
  seen.condensingOrientation = orientation;
  seen.condensingShear = shear;
  seen.condensingN = N;
  seen.condensingFlux = q;
  seen.condensingHV = hV;
  seen.condensingHLo = hLo;
  seen.condensingHL1 = hL1;
  seen.condensingHF = hF;
  seen.condensingFlow = flow;
  seen.condensingW = W;
  // The three slots hold different numbers, so that hA, JA and eta, taken from slots 1, 5 and 6,
  // cannot be exchanged unnoticed.
  results(1) = 1100.0f;
  results(5) = 1900.0f;
  results(6) = 0.9f;
  flag = 0;
  status = 0;
}

// The stream outside the tubes: a condensing or boiling hydrocarbon, or
// single-phase, over a bank of finned tubes.
class OutsideCoefficient : public CorrelationTest {
 protected:
  void SetUp() override {
    CorrelationTest::SetUp();
    // The seams are reset before the doubles go in; the other order would remove them again.
    resetSeams();
    resetElementSeams();
    seen = Seen{};
    elementSeams().CXSHTC = &dispatcherDouble;
    elementSeams().CXBLEN = &boilingDouble;
    elementSeams().CCONDN = &condensationDouble;
    engineSeams().AIRPRP = [](float, float, float& rho, float& cp, float& mu, float& k) {
      rho = 1.1f;
      cp = 1008.0f;
      mu = 1.9e-5f;
      k = 0.027f;
    };
    // Reads tableStatus at the time of the call, so a test can change it after SetUp. The other
    // outputs stay as the caller left them.
    engineSeams().PPTINT = [this](int&, int&, int&, float&, float&, int&, int&, int&, int&, int&,
                                  float&, float&, float&, float&, float&,
                                  int& status) { status = tableStatus; };
    cxgeom.outsideDiameter = 0.0254f;
    cxgeom.insideDiameter = 0.0212f;
    cxgeom.bareArea = 0.02f;
    cxgeom.finArea = 0.5f;
    cxbund.flowArea = 0.3f;
    cxbund.elementLength = 2.0f;
    cxbund.heatedLength = 6.0f;
    // Rows and tubes per row differ widely, so that taking one for the other shows in the N passed
    // to both methods.
    cxbund.tubeRows = 6;
    cxbund.tubesPerRow = 23;
    record = correlation_test::propertyRecord({500.0f, 2700.0f, 1.0e-4f, 0.09f, 0.0f},
                                              {30.0f, 2100.0f, 9.0e-6f, 0.021f, 0.0f}, 320.0f);
    record(21) = 1.5e6f;
    // The vapour quality, which splits the flow into 0.3 vapour and 0.7 liquid; several tests
    // replace it before calling run().
    record(24) = 0.3f;
  }
  void TearDown() override {
    // The PPTINT double holds a pointer to this fixture and must not outlive it.
    resetSeams();
    resetElementSeams();
    CorrelationTest::TearDown();
  }

  void run(int S, int phase, int configuration = 1, int typeCode = 3) {
    // The element routine's numbers: the outside stream is evaluated as the
    // X side (2), the tube-side stream from its tables (1).
    if (!ownNumbers) {
      // The stream under test gets number 2 whichever side it is on, and the other stream gets 1.
      streams(1) = S == 1 ? 2 : 1;
      streams(2) = S == 1 ? 1 : 2;
    }
    // The temperature on the far side lies above the stream's 320 K when it is heated and below
    // when it is cooled, which gives the heat flux its direction.
    const float TB = S == 2 ? 400.0f : 290.0f;
    CXSCOF(S, streams, phase, configuration, 1, typeCode, 0, 0, 0, 0, 0, options, 0, 1, 0.0f, W, G1,
           G2, 0.0f, record, 0, 0.0f, 0.0f, hr, 0.0f, split, Tw, Ts, TB, 0.3f, 0.3f, Uprime,
           0.0001f, kf, q, qc, recompute, hA, JA, hV, hL, boiling, condensation, eta, postDryout,
           boilingStatus, condensationStatus);
  }

  FArray<int, 2> streams;
  FArray<int, 3> options;
  FArray<float, 2> kf;
  PropertyPoint record;
  float W = 2.0f, G1 = 2.0f, G2 = 0.0f, Tw = 310.0f, Ts = 315.0f, Uprime = 800.0f;
  // hA is an input as well: the value from the last pass enters the flux estimate for boiling, and
  // 0 means there is none yet.
  float hr = 0, split = 0, q = -1, qc = -1, hA = 0, JA = -1, hV = 0, hL = 0, eta = 0;
  int recompute = 0, postDryout = -1, condensationStatus = -1, tableStatus = 0;
  // When true, run() leaves the stream numbers as the test has set them.
  bool ownNumbers = false;
  FArray<float, 6> boiling, condensation;
  FArray<int, 10> boilingStatus;
};

TEST_F(OutsideCoefficient, SinglePhaseFromTheDispatcher) {
  startRecording();
  struct Case {
    int S, phase, code;
    float x, h;
  };
  const Case cases[] = {{2, 0, 1, 0.0f, 900.0f * 3.0f},
                        {1, 0, -1, 0.0f, 900.0f * 3.0f},
                        {2, 1, 2, 1.0f, 60.0f * 3.0f},
                        {1, 1, -2, 1.0f, 60.0f * 3.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    seen = Seen{};
    // The quality is set to match the phase, 0 for liquid and 1 for vapour.
    record(24) = c.x;
    recompute = 0;
    run(c.S, c.phase, 2);
    // Asserted, not just expected, because the element is read straight after.
    ASSERT_EQ(seen.dispatcher.size(), 1u);
    const DispatcherCall& d = seen.dispatcher[0];
    EXPECT_EQ(d.cls, 2);
    EXPECT_EQ(d.code, 3);
    EXPECT_EQ(d.phaseSet, c.code);
    EXPECT_EQ(d.inTubeMode, c.phase);
    EXPECT_FLOAT_EQ(d.W, G1);
    // The element's flow over the element's free-flow area: the element's
    // length (2 m here) is in both already.
    EXPECT_FLOAT_EQ(d.A, 0.3f);
    // These three are the air values of the AIRPRP double, which shows where the wall properties
    // of stream 2 come from.
    EXPECT_FLOAT_EQ(d.muw, 1.9e-5f);
    EXPECT_FLOAT_EQ(d.kw, 0.027f);
    EXPECT_FLOAT_EQ(d.cpw, 1008.0f);
    EXPECT_FLOAT_EQ(hA, c.h);
    EXPECT_EQ(JA, 0.0f);
    EXPECT_EQ(recompute, 1);
    EXPECT_FLOAT_EQ(eta, 0.85f);
  }
  EXPECT_FLOAT_EQ(cxbund.crossflowArea, 0.0f) << "the geometry's block is read, not written";
  // The X-side property set writes no status: no property message.
  EXPECT_EQ(cpkmsb.count(24) + cpkmsb.count(25), 0);
  // Under the tube-side stream's number the tables' status counts.
  ownNumbers = true;
  streams(1) = 1;
  streams(2) = 1;
  tableStatus = 1;
  run(1, 0);
  EXPECT_EQ(cpkmsb.count(24), 1);
}

TEST_F(OutsideCoefficient, BoilingOutsideTheTubes) {
  for (int typeCode : {1, 2, 3}) {
    SCOPED_TRACE(typeCode);
    seen = Seen{};
    // The pass before left 5000 here, which would replace the default of 10000 in the flux
    // estimate.
    hA = 0.0f;
    run(2, 2, 1, typeCode);
    // Whole-flow liquid, its liquid part, whole-flow vapour, its vapour part.
    ASSERT_EQ(seen.dispatcher.size(), 4u);
    EXPECT_FLOAT_EQ(seen.dispatcher[1].Wi, 0.7f * W);
    // 0.7 x 2 = 1.4, so the liquid part has a coefficient of 900 x 2.4 = 2160, against 2700 for
    // the whole flow as liquid.
    EXPECT_FLOAT_EQ(seen.dispatcher[1].W, 0.7f * G1);
    EXPECT_FLOAT_EQ(seen.dispatcher[3].Wi, 0.3f * W);
    EXPECT_FLOAT_EQ(hL, 900.0f * (1.0f + 0.7f * G1));
    EXPECT_FLOAT_EQ(hV, 60.0f * (1.0f + 0.3f * G1));
    // One evaluation of the bundle method with the whole-flow coefficients;
    // the first flux estimate takes 10000 for the missing coefficient.
    ASSERT_EQ(seen.boilingCalls, 1);
    EXPECT_EQ(seen.boilingMode, 4);
    EXPECT_EQ(seen.boilingClass, 1);
    EXPECT_EQ(seen.boilingMethod, 0);
    // Two resistances in series: 80 K / (0.00125 + 0.0001) gives about 59259 W/m2.
    EXPECT_TRUE(
        relativelyNear(seen.boilingFlux, (400.0 - 320.0) / (1.0 / 800.0 + 1.0 / 10000.0), 1e-6));
    EXPECT_FLOAT_EQ(seen.boilingHL0, 900.0f * 3.0f);
    EXPECT_FLOAT_EQ(seen.boilingHV0, 60.0f * 3.0f);
    EXPECT_FLOAT_EQ(seen.boilingE, 0.6f);
    EXPECT_FLOAT_EQ(seen.boilingG, G1 / 0.3f);
    EXPECT_EQ(seen.boilingN, 23) << "the tubes per row, not the 6 rows";
    EXPECT_FLOAT_EQ(seen.boilingTo, 400.0f);
    EXPECT_FLOAT_EQ(seen.boilingUo, Uprime);
    EXPECT_FLOAT_EQ(hA, 5000.0f);
    EXPECT_FLOAT_EQ(JA, 5000.0f);
    EXPECT_FLOAT_EQ(eta, 0.7f);
    EXPECT_EQ(recompute, 1);
    // The critical flux is scaled by the total outside area over that of the bare tube, 0.52 /
    // 0.0798 or about 6.52 here. Type 1 takes no such factor.
    const float area = typeCode == 1 ? 1.0f : (0.02f + 0.5f) / (kPi * 0.0254f);
    EXPECT_TRUE(relativelyNear(qc, 1.0e5 * area, 1e-6));
  }
  // A coefficient from the last pass is the estimate's.
  hA = 2500.0f;
  // With 2500 the estimate falls to 80 / (0.00125 + 0.0004), about 48485 W/m2.
  run(2, 2);
  EXPECT_TRUE(
      relativelyNear(seen.boilingFlux, (400.0 - 320.0) / (1.0 / 800.0 + 1.0 / 2500.0), 1e-6));
}

TEST_F(OutsideCoefficient, PartsOfTheFlowAtTheEndsOfTheQuality) {
  record(24) = 1.0f - 1.0e-7f;
  run(2, 2);
  // The quality used for the split stops at 0.999, so a liquid part of 0.002 remains out of a flow
  // of 2.
  EXPECT_FLOAT_EQ(seen.dispatcher[1].Wi, (1.0f - 0.999f) * W);
  seen = Seen{};
  record(24) = 1.0e-7f;
  run(2, 2);
  // At the other end the quality is held at 0.001, and the vapour part does not vanish either.
  EXPECT_FLOAT_EQ(seen.dispatcher[3].Wi, 0.001f * W);
}

TEST_F(OutsideCoefficient, CondensingOutsideTheTubes) {
  G2 = 0.5f;
  // A leftover flux, to show that it is set to 0 before the condensation method sees it.
  q = 123.0f;
  run(1, 2, 2);
  ASSERT_EQ(seen.condensingCalls, 1);
  EXPECT_EQ(seen.condensingFlux, 0.0f);
  EXPECT_EQ(q, 0.0f);
  EXPECT_EQ(seen.condensingMethod, 1);
  EXPECT_EQ(seen.condensingOrientation, 2);
  EXPECT_EQ(seen.condensingShear, 1);
  EXPECT_EQ(seen.condensingN, 23) << "the tubes per row, not the 6 rows";
  EXPECT_FLOAT_EQ(seen.condensingW, 23.0f * W) << "the flow of the row, W being that of a column";
  // Film coefficients at the actual velocities of the two phases (W itself
  // is not scaled).
  const double x = 0.3;
  // The share of the flow area taken by the vapour, about 0.738 at this quality and density ratio.
  const double a = 1.0 / ((1.0 / x - 1.0) * std::pow(30.0 / 500.0, 0.67) + 1.0);
  // The four calls for whole flows and their parts come first, as in boiling; the film and the
  // vapour at their actual velocities follow.
  ASSERT_EQ(seen.dispatcher.size(), 6u);
  const DispatcherCall& film = seen.dispatcher[4];
  const DispatcherCall& vapour = seen.dispatcher[5];
  EXPECT_EQ(film.phaseSet, -1);
  // Dividing by the phase's share of the area gives the flow that would fill the whole passage at
  // the same velocity: 1.4 / 0.262 = 5.35 for the film and 0.6 / 0.738 = 0.81 for the vapour.
  EXPECT_TRUE(relativelyNear(film.W, (1.0 - x) * G1 / (1.0 - a), 1e-5));
  EXPECT_TRUE(relativelyNear(film.W2, (1.0 - x) * G2 / (1.0 - a), 1e-5));
  EXPECT_TRUE(relativelyNear(film.Wi, (1.0 - x) * W, 1e-6));
  EXPECT_EQ(vapour.phaseSet, -2);
  EXPECT_TRUE(relativelyNear(vapour.W, x * G1 / a, 1e-5));
  EXPECT_TRUE(relativelyNear(seen.condensingHF, 900.0 * (1.0 + film.W), 1e-5));
  EXPECT_TRUE(relativelyNear(seen.condensingHV, 60.0 * (1.0 + vapour.W), 1e-5));
  EXPECT_FLOAT_EQ(seen.condensingHLo, 900.0f * (1.0f + 0.7f * G1));  // liquid alone
  EXPECT_FLOAT_EQ(seen.condensingHL1, 900.0f * (1.0f + G1));         // the whole flow as liquid
  EXPECT_FLOAT_EQ(hA, 1100.0f);
  EXPECT_FLOAT_EQ(JA, 1900.0f);
  EXPECT_FLOAT_EQ(eta, 0.9f);
  EXPECT_EQ(recompute, 1);
  EXPECT_EQ(seen.boilingCalls, 0);
}

// The condensate film of a horizontal bank is that of one column of tubes: at
// the same flow per pitch a bundle twice as wide condenses with the same
// coefficient (the film Reynolds number does not shrink with the tubes per
// row).
TEST_F(OutsideCoefficient, CondensingFilmDoesNotDependOnTheBundleWidth) {
  // Only the condensation method is the real one here; its single-phase coefficients still come
  // from the dispatcher double.
  elementSeams().CCONDN = &CCONDN;
  float coefficient[2] = {0.0f, 0.0f};
  // Doubling the tubes at the same W also doubles the flow of the row, from 46 to 92, so the
  // condensate per tube is unchanged.
  const int widths[2] = {23, 46};
  for (int k = 0; k < 2; ++k) {
    cxbund.tubesPerRow = widths[k];
    // Cleared so that the second width cannot inherit results from the first.
    condensation = FArray<float, 6>{};
    run(1, 2, 1);
    coefficient[k] = hA;
    EXPECT_GT(hA, 0.0f);
  }
  EXPECT_FLOAT_EQ(coefficient[1], coefficient[0]);
  std::printf("  condensing film: %.1f W/m2 K at 23 tubes per row, %.1f at 46\n", coefficient[0],
              coefficient[1]);
}

}  // namespace cxscof_test
}  // namespace keld::engine
