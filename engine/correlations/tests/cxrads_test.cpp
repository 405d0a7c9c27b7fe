#include "engine/correlations/cxrads.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/common/correlation_blocks.h"
#include "engine/correlations/tests/correlation_test_support.h"
#include "engine/correlations/tests/xside_bank.h"

namespace keld::engine {
namespace {

using correlation_test::CorrelationTest;
using correlation_test::relativelyNear;

class FlueGasRadiation : public CorrelationTest {
 protected:
  void SetUp() override {
    CorrelationTest::SetUp();
    correlation_test::setAnnularFinBank();
    kf_(1) = 50.0f;
    kf_(2) = 200.0f;
  }
  struct Result {
    float hr = -1.0f;
    int conv = -1;
  };
  Result radiation(int type, float Tg, float Tw, int layout = 1, float y1 = 0.1f, float y2 = 0.15f,
                   float h = 50.0f) {
    Result r;
    CXRADS(y1, y2, h, layout, type, kf_, Tg, Tw, r.hr, r.conv);
    return r;
  }
  FArray<float, 2> kf_;
};

// A stud bank on an "other" layout at an angle, as the reference script has it.
RadiationGeometry studGeometry(float angle) {
  RadiationGeometry g;
  g(1) = 0.0254f;
  g(2) = 0.0554f;
  g(3) = 0.0635f;
  g(4) = angle;
  g(7) = 4.0f;
  g(8) = 0.0127f;
  g(9) = 100.0f;
  g(10) = 12.0f;
  g(11) = 0.00635f;
  g(14) = 0.015f;
  return g;
}

// Expected values from reference/xside_reference.py, an independent double-
// precision evaluation of the radiation method.
TEST_F(FlueGasRadiation, CoefficientAndFinTipTemperature) {
  Result r = radiation(3, 900.0f, 500.0f);
  EXPECT_TRUE(relativelyNear(r.hr, 0.5008682, 1e-4));
  EXPECT_EQ(r.conv, 1);
  EXPECT_TRUE(relativelyNear(correlationState.radiationFinTip, 594.7732, 1e-5));

  r = radiation(3, 1100.0f, 450.0f, 3);
  EXPECT_TRUE(relativelyNear(r.hr, 0.6850494, 1e-4)) << "in-line: pitches as given";
  EXPECT_TRUE(relativelyNear(correlationState.radiationFinTip, 604.325, 1e-5));
  cxgeom.finRootDiameter = cxgeom.outsideDiameter;
  EXPECT_EQ(radiation(303, 900.0f, 500.0f).hr, radiation(3, 900.0f, 500.0f).hr)
      << "type 303 is the annular fin of type 3";

  struct StudCase {
    float angle;
    double hr;
    const char* why;
  };
  const RadiationCodes codes = [] {
    RadiationCodes c;
    c(1) = 6;
    c(2) = 6;
    c(3) = 1;
    return c;
  }();
  for (const StudCase& c : {StudCase{40.0f, 1.319412, "nominal 45 degrees"},
                            StudCase{37.5f, 1.275836, "37.5 degrees takes 45"},
                            StudCase{37.4f, 1.303633, "below 37.5: 30 degrees"},
                            StudCase{52.5f, 1.396962, "52.5 degrees takes 60"},
                            StudCase{52.4f, 1.509418, "below 52.5: 45 degrees"}}) {
    SCOPED_TRACE(c.why);
    float hr = 0.0f;
    float tf = 0.0f;
    int conv = 0;
    CXRADC(60.0f, 0.12f, 0.08f, studGeometry(c.angle), 40.0f, 1000.0f, 550.0f, codes, hr, tf, conv);
    EXPECT_TRUE(relativelyNear(hr, c.hr, 1e-4));
    EXPECT_EQ(conv, 1);
  }
}

TEST_F(FlueGasRadiation, NoRadiationAtOrBelow67315K) {
  for (int type : {1, 2, 3, 4, 5, 8, 10, 303}) {
    SCOPED_TRACE(type);
    const Result r = radiation(type, 673.15f, 500.0f);
    EXPECT_EQ(r.hr, 0.0f);
    EXPECT_EQ(r.conv, 1);
  }
  // Plain tubes and the fins of type 4: the linear law only above 673.15 K,
  // so never the negative values it gives below about 367 K.
  for (int type : {1, 4}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(radiation(type, 300.0f, 290.0f).hr, 0.0f);
    EXPECT_EQ(radiation(type, 500.0f, 290.0f).hr, 0.0f);
    EXPECT_FLOAT_EQ(radiation(type, 800.0f, 400.0f).hr, 0.0255f * 800.0f - 9.363f);
    EXPECT_EQ(correlationState.radiationFinTip, 400.0f) << "the fin stays at the wall";
  }
}

TEST_F(FlueGasRadiation, NoRadiatingGasNoRadiation) {
  const Result r = radiation(3, 900.0f, 500.0f, 1, 0.0f, 0.0f);
  EXPECT_EQ(r.hr, 0.0f);
  EXPECT_EQ(r.conv, 1);
  // The tip temperature of one fin pass with the convective coefficient alone.
  const double Dt = 0.05715, D = 0.0254, t = 0.0004, kf = 200.0, ht = 1.5 * 50.0;
  const double X = std::sqrt(ht * Dt * Dt / (2 * kf * t));
  const double x = 2.683 * X * std::pow(1 - D / Dt, 1.023);
  const double ratio = x * x * std::exp(x) / std::pow(std::exp(x) - 1, 2);
  EXPECT_TRUE(relativelyNear(correlationState.radiationFinTip, 500.0 + 400.0 * (1 - ratio), 1e-5));
}

TEST_F(FlueGasRadiation, CoefficientIsNeverNegative) {
  // A cold wall under a gas just above 673.15 K: the method's a-factor turns
  // negative (the reference script gives -0.1125 without the limit).
  const Result r = radiation(3, 680.0f, 100.0f);
  EXPECT_EQ(r.hr, 0.0f);
  EXPECT_EQ(r.conv, 1);
}

TEST_F(FlueGasRadiation, TypesWithoutFinCodesAreRefused) {
  for (int type : {0, 11, 20, 302}) {
    SCOPED_TRACE(type);
    const Result r = radiation(type, 900.0f, 500.0f);
    EXPECT_EQ(r.hr, 0.0f);
    EXPECT_EQ(r.conv, 0);
  }
}

}  // namespace
}  // namespace keld::engine
