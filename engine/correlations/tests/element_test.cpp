// The element iteration with the package's own routines on both sides:
// elements of an air-cooled hydrocarbon condenser, of a steam condenser with
// non-condensables and of a tube side that boils, each converging to
// coefficients that make physical sense together.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/common/correlation_blocks.h"
#include "engine/control/seams.h"
#include "engine/correlations/ctshtc.h"
#include "engine/correlations/element_seams.h"
#include "engine/correlations/tests/correlation_test_support.h"

namespace keld::engine {
namespace element_test {

using correlation_test::CorrelationTest;
using correlation_test::PhaseProperties;
using correlation_test::relativelyNear;
using correlation_test::startRecording;

constexpr float kDo = 0.0254f;
constexpr float kDi = 0.0212f;

// Air at about 1 bar and 310 K.
constexpr PhaseProperties kCoolingAir{1.14f, 1007.0f, 1.9e-5f, 0.027f, 3.2e-3f};

// The X-side stream record: air at T.
PropertyPoint airRecord(float T) {
  PropertyPoint r = correlation_test::propertyRecord(kCoolingAir, kCoolingAir, T);
  r(21) = 1.0e5f;
  r(24) = 1.0f;
  return r;
}

// A light hydrocarbon at 15 bar condensing between 330 and 300 K (a glide of
// 30 K over 3.3E5 J/kg), at T and quality x.
PropertyPoint hydrocarbonRecord(float T, float x) {
  PropertyPoint r = correlation_test::propertyRecord({500.0f, 2700.0f, 1.0e-4f, 0.090f, 0.0f},
                                                     {32.0f, 2100.0f, 9.0e-6f, 0.021f, 0.0f}, T);
  r(5) = 0.006f;
  r(8) = 3.0e5f;
  r(9) = 50.0f;
  r(15) = 200.0f;
  r(18) = 300.0f;
  r(19) = 330.0f;
  r(21) = 1.5e6f;
  r(24) = x;
  r(25) = x > 0.0f && x < 1.0f ? 30.0f / 3.3e5f : 1.0f / 2400.0f;
  r(26) = 3.0e5f;
  r(27) = 4.0e6f;
  return r;
}

// Steam with air at 1 bar: dew point 372 K, the non-condensable share making
// the condensation glide down to 330 K.
PropertyPoint steamAirRecord(float T, float x) {
  PropertyPoint r = correlation_test::propertyRecord({960.0f, 4210.0f, 2.9e-4f, 0.675f, 0.0f},
                                                     {0.62f, 1950.0f, 1.2e-5f, 0.025f, 0.0f}, T);
  r(5) = 0.059f;
  r(8) = 2.26e6f;
  r(9) = 19.0f;
  r(15) = 100.0f;
  r(18) = 330.0f;
  r(19) = 372.0f;
  r(21) = 1.0e5f;
  r(24) = x;
  r(25) = 42.0f / 1.5e6f;
  r(26) = 1.5e6f;
  r(27) = 2.2e7f;
  return r;
}

// Saturated water boiling at 1 bar (steam-table values at 373.15 K).
PropertyPoint boilingWaterRecord(float x) {
  PropertyPoint r =
      correlation_test::propertyRecord({958.4f, 4216.0f, 2.82e-4f, 0.679f, 0.0f},
                                       {0.598f, 2080.0f, 1.227e-5f, 0.0251f, 0.0f}, 373.15f);
  r(5) = 0.0589f;
  r(6) = 29.3f;
  r(8) = 2.257e6f;
  r(9) = 18.015f;
  r(18) = 373.15f;
  r(19) = 373.15f;
  r(21) = 1.01325e5f;
  r(24) = x;
  r(26) = 2.257e6f;
  r(27) = 2.2064e7f;
  return r;
}

class ElementHeatTransfer : public CorrelationTest {
 protected:
  void SetUp() override {
    CorrelationTest::SetUp();
    resetSeams();
    resetElementSeams();
    // Wall properties: the tube-side tables give the record's own phase
    // values, the X-side set those of air.
    engineSeams().PPTINT = [this](int&, int&, int& phase, float&, float&, int&, int&, int&, int&,
                                  int&, float& r1, float& r2, float& r3, float& r4, float&,
                                  int& status) {
      const int base = phase == 1 ? 0 : 10;
      r1 = tubeRecord(base + 1);
      r2 = tubeRecord(base + 2);
      r3 = tubeRecord(base + 3);
      r4 = tubeRecord(base + 4);
      status = 0;
    };
    engineSeams().AIRPRP = [](float, float, float& rho, float& cp, float& mu, float& k) {
      rho = kCoolingAir.density;
      cp = kCoolingAir.specificHeat;
      mu = kCoolingAir.viscosity;
      k = kCoolingAir.conductivity;
    };
    // Plain 25.4 mm tubes on a 63.5 mm triangular pitch, 2 m elements.
    cxgeom.outsideDiameter = kDo;
    cxgeom.insideDiameter = kDi;
    cxgeom.tubePitch = 0.0635f;
    cxgeom.pitchRatio = 2.5f;
    cxgeom.layoutCode = 1;
    cxgeom.wallThickness = (kDo - kDi) / 2.0f;
    cxgeom.bareArea = 3.14159f * kDo;
    cxbund.flowArea = 0.0762f;  // the gap between two tubes over the 2 m element
    cxbund.elementLength = 2.0f;
    cxbund.heatedLength = 2.0f;  // a tube of one element
    cxbund.tubeRows = 4;
    cxbund.row = 2;
  }
  void TearDown() override {
    resetSeams();
    resetElementSeams();
    CorrelationTest::TearDown();
  }

  struct Result {
    float hA, hB, U, q, TwA, TwB, qcB;
    int failed;
    FArray<int, 5> tubeStatus;
  };

  // One element: the tube-side stream (record, phase, flow per tube) against
  // the outside stream. S = 1 puts the hot stream outside.
  Result run(int S, const PropertyPoint& outside, int outsidePhase, const PropertyPoint& tube,
             int tubePhase, float tubeFlow, float airFlow, int method = 0) {
    tubeRecord = tube;
    FArray<int, 2> streams;
    streams(1) = S == 1 ? 2 : 1;
    streams(2) = S == 1 ? 1 : 2;
    FArray<int, 3> options;
    FArray<float, 2> fouling, kf;
    kf(1) = kf(2) = 200.0f;
    const PropertyPoint& r1 = S == 1 ? outside : tube;
    const PropertyPoint& r2 = S == 1 ? tube : outside;
    const int p1 = S == 1 ? outsidePhase : tubePhase;
    const int p2 = S == 1 ? tubePhase : outsidePhase;
    const float W1 = S == 1 ? airFlow : tubeFlow;
    const float W2 = S == 1 ? tubeFlow : airFlow;
    Result r{};
    float JA = 0, LB = 0, eta = 0, hr = 0, TsA = 0, TsB = 0, qcA = 0, split = 0;
    int spFlag = 0, propertyStatus = 0;
    FArray<float, 6> boiling, condensation;
    FArray<int, 10> outsideStatus;
    r.hA = 50.0f;
    r.hB = 1000.0f;
    CTSHTC(S, streams, p1, p2, 1, 1, 1, 0, 0, 0, method, options, 0, 0, 0, 1, 0.0f, r1, r2, R,
           fouling, W1, W2, airFlow, 0.0f, 0.0f, tube(24), tube(24), kf, 0, 0.0f, -50.0f, r.hA, JA,
           r.hB, LB, boiling, condensation, eta, r.q, r.U, 0, 0.0f, 0.0f, hr, TsA, r.TwA, TsB,
           r.TwB, qcA, r.qcB, 0.0f, split, r.failed, outsideStatus, r.tubeStatus, spFlag,
           propertyStatus);
    return r;
  }

  PropertyPoint tubeRecord;
  float R = 0.0002f;  // wall and fouling
};

TEST_F(ElementHeatTransfer, CondenserAndBoilerElementsConverge) {
  startRecording();
  struct Case {
    const char* what;
    int S;
    PropertyPoint outside, tube;
    int outsidePhase, tubePhase;
    float tubeFlow, airFlow;
  };
  const Case cases[] = {
      {"hydrocarbon, superheated vapour", 2, airRecord(300.0f), hydrocarbonRecord(345.0f, 1.0f), 1,
       1, 0.08f, 3.0f},
      {"hydrocarbon, condensing", 2, airRecord(300.0f), hydrocarbonRecord(318.0f, 0.5f), 1, 2,
       0.08f, 3.0f},
      {"hydrocarbon, subcooled liquid", 2, airRecord(290.0f), hydrocarbonRecord(298.0f, 0.0f), 1, 0,
       0.08f, 3.0f},
      {"steam with non-condensables", 2, airRecord(300.0f), steamAirRecord(360.0f, 0.6f), 1, 2,
       0.01f, 3.0f},
      {"boiling tube side", 1, airRecord(520.0f), boilingWaterRecord(0.2f), 1, 2, 0.05f, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Result r =
        run(c.S, c.outside, c.outsidePhase, c.tube, c.tubePhase, c.tubeFlow, c.airFlow);
    EXPECT_EQ(r.failed, 0);
    ASSERT_GT(r.U, 0.0f);
    // The series resistances: U below each film coefficient (both on the
    // outside surface) and q from the bulk difference.
    EXPECT_LT(r.U, r.hA);
    EXPECT_LT(r.U, r.hB);
    EXPECT_TRUE(relativelyNear(r.U, 1.0 / (1.0 / r.hA + R + 1.0 / r.hB), 1e-5));
    EXPECT_TRUE(relativelyNear(r.q, std::fabs(c.outside(22) - c.tube(22)) * r.U, 1e-6));
    // The walls lie between the two bulk temperatures.
    const float lo = std::min(c.outside(22), c.tube(22)), hi = std::max(c.outside(22), c.tube(22));
    EXPECT_GT(r.TwA, lo);
    EXPECT_LT(r.TwA, hi);
    EXPECT_GT(r.TwB, lo);
    EXPECT_LT(r.TwB, hi);
    // The wall on the hot stream's side is the warmer one.
    if (c.S == 1) {
      EXPECT_GT(r.TwA, r.TwB);
    } else {
      EXPECT_LT(r.TwA, r.TwB);
    }
  }
  EXPECT_EQ(cpkmsb.count(1), 0);
}

TEST_F(ElementHeatTransfer, MixtureBoilingOutsideBeforeAnyNucleateCall) {
  // A hydrocarbon mixture boiling outside the tubes (method 101, the first
  // boiling call of the run) against hot water inside: the mixture
  // correction has no earlier convective coefficient to lean on.
  PropertyPoint water = correlation_test::propertyRecord(
      {965.0f, 4200.0f, 3.2e-4f, 0.67f, 6.0e-4f}, {0.4f, 2000.0f, 1.2e-5f, 0.024f, 0.0f}, 360.0f);
  water(21) = 3.0e5f;
  water(18) = water(19) = 407.0f;
  const PropertyPoint mixture = hydrocarbonRecord(315.0f, 0.3f);
  const Result r = run(2, mixture, 2, water, 0, 0.3f, 1.0f, 101);
  EXPECT_EQ(r.failed, 0);
  EXPECT_TRUE(std::isfinite(r.hA));
  EXPECT_GT(r.hA, 0.0f);
  EXPECT_TRUE(std::isfinite(r.U));
  EXPECT_LT(r.U, r.hA);
  EXPECT_LT(r.U, r.hB);
  EXPECT_TRUE(relativelyNear(r.q, 45.0 * r.U, 1e-6));
}

TEST_F(ElementHeatTransfer, DriedOutTubeSideRaisesNoCriticalHeatFluxMessage) {
  startRecording();
  const Result r = run(1, airRecord(700.0f), 1, boilingWaterRecord(1.0f), 2, 0.05f, 3.0f);
  EXPECT_EQ(r.failed, 0);
  EXPECT_GT(r.U, 0.0f);
  // The channel's critical heat flux at quality 1 in a horizontal tube is 0,
  // which any flux would exceed: dry-out has been reached already.
  EXPECT_EQ(r.qcB, 0.0f);
  EXPECT_EQ(cpkmsb.count(3), 0);
  EXPECT_EQ(r.tubeStatus(2), 0);
}

}  // namespace element_test
}  // namespace keld::engine
