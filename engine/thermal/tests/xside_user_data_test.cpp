/*
 * Gives QXSUSR user heat-transfer data, as two points or as a power law, and checks the
 * coefficient, status and messages that come back. A test fills entry 1 of the shared qpbund block
 * through points or powerLaw and then calls coefficient, which starts each call with a fresh set
 * of slots. The block keeps its values between calls within a test, and QXSUSR writes derived
 * range ends back into it. Expected values are worked out separately in double precision.
 */
#include "engine/thermal/xside_user_data.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/common/calc_blocks.h"
#include "engine/common/geometry_blocks.h"
#include "engine/thermal/tests/tube_side_test_support.h"

namespace keld::engine {
namespace xside_user_data_test {

using tube_side_test::counted;
using tube_side_test::nothingPrinted;
using tube_side_test::printed;
using tube_side_test::recordOf;
using tube_side_test::relativelyNear;
using tube_side_test::TubeSideTest;

// Air at about 300 K.
constexpr float kRho = 1.177f, kCp = 1007.0f, kMu = 1.85e-5f, kK = 0.0263f;
// Prandtl number cp mu / k, about 0.708.
constexpr double kPr = 1007.0 * 1.85e-5 / 0.0263;

// Fin type 1 with a free-flow area half the face area (Gm = 2 G), tubes of
// 25.4 mm, a hydraulic diameter of 10 mm.
class UserXside : public TubeSideTest {
 protected:
  void SetUp() override {
    TubeSideTest::SetUp();
    qgbund.ACBNFQ = 2.0f;
    qgtube.ACBNSQ(1) = 1.0f;
    qgtube.DITUEQ(1) = 0.0254f;
    qgbund.DIBNHQ(1) = 0.01f;
  }
  // The coefficient of slot 2 at G (slot 2 starts at -1), and the status.
  float coefficient(float G, int* status = nullptr, float mu = kMu) {
    // The -1 lets a test see by exact comparison that a refused call wrote nothing to slot 2.
    FArray<float, 6> slots;
    slots(2) = -1.0f;
    int s = 2;
    QXSUSR(G, kRho, kCp, mu, kK, slots, 1, s);
    if (status) *status = s;
    return slots(2);
  }
  // In these tests form 1 is a coefficient, 2 a j-factor, 3 a Nusselt number and 4 a fixed
  // coefficient. Parameter 1 is the face mass flux, 2 the Reynolds number on the tube diameter and
  // 3 that on the hydraulic diameter. The range fields of the parameter not chosen keep their
  // earlier values.
  void points(int form, int parameter, float x1, float x2, float h1, float h2) {
    qpbund.JHIXSQ(1) = form;
    qpbund.JFIXSQ(1) = parameter;
    qpbund.JMIXSQ(1) = 1;
    if (parameter == 1) {
      qpbund.GXAR1Q(1) = x1;
      qpbund.GXAR2Q(1) = x2;
    } else {
      qpbund.FPXS1Q(1) = x1;
      qpbund.FPXS2Q(1) = x2;
    }
    qpbund.HTAR1Q(1) = h1;
    qpbund.HTAR2Q(1) = h2;
  }
  // No range is set here, because for method 2 QXSUSR places the two points itself.
  void powerLaw(int form, int parameter, float C, float E) {
    qpbund.JHIXSQ(1) = form;
    qpbund.JFIXSQ(1) = parameter;
    qpbund.JMIXSQ(1) = 2;
    qpbund.HPXSCQ(1) = C;
    qpbund.HPXSEQ(1) = E;
  }
};

TEST_F(UserXside, MassFluxPointsInterpolateOnLogScalesAndNeverExtrapolate) {
  // The slope is ln(80/40) / ln(8/2) = 0.5, so G = 4 gives 40 x 2^0.5, about 56.6.
  points(1, 1, 2.0f, 8.0f, 40.0f, 80.0f);
  struct Case {
    const char* why;
    float G;
    double h;
  };
  const Case cases[] = {
      {"exactly at the lower point", 2.0f, 40.0},
      {"exactly at the upper point", 8.0f, 80.0},
      {"geometric middle: 40 x 2^0.5", 4.0f, 40.0 * std::sqrt(2.0)},
      {"within 1E-5 below the range", 2.0f - 0.8e-5f, 40.0},
      {"within 1E-5 above the range", 8.0f + 0.8e-5f, 80.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    int status = 0;
    EXPECT_TRUE(relativelyNear(coefficient(c.G, &status), c.h, 1.0e-5));
    EXPECT_EQ(status, 2);
  }
  // Must come before the two refused calls below, which do print.
  EXPECT_TRUE(nothingPrinted());

  int status = 2;
  EXPECT_EQ(coefficient(1.9f, &status), -1.0f);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(printed(4006));
  EXPECT_EQ(recordOf(4006).realValues(1), 1.9f);
  EXPECT_EQ(recordOf(4006).realValues(2), 2.0f);
  EXPECT_EQ(recordOf(4006).intValues(1), 1);
  EXPECT_EQ(coefficient(8.1f, &status), -1.0f);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(printed(4007));
}

TEST_F(UserXside, FixedCoefficientStaysUnlessPointsAreGiven) {
  qpbund.HTARFQ(3) = 55.0f;
  // Zero coefficients at both points count as no points, so the fixed 55 is returned. Once both
  // are filled in, they win although the form is still 4.
  points(4, 1, 2.0f, 8.0f, 0.0f, 0.0f);
  EXPECT_EQ(coefficient(4.0f), 55.0f);
  qpbund.HTAR1Q(1) = 40.0f;
  qpbund.HTAR2Q(1) = 80.0f;
  EXPECT_TRUE(relativelyNear(coefficient(4.0f), 40.0 * std::sqrt(2.0), 1.0e-5));
}

TEST_F(UserXside, ReynoldsNumberPointsTestTheirRange) {
  points(1, 2, 1000.0f, 5000.0f, 40.0f, 90.0f);
  // Re = Gm do / mu with Gm = 2 G.
  const auto massFlux = [](double Re) { return static_cast<float>(Re * kMu / (2.0 * 0.0254)); };
  // About 0.504, so Re = 3000 gives 40 x 3^0.504, about 69.6.
  const double exponent = std::log(90.0 / 40.0) / std::log(5.0);
  int status = 0;
  EXPECT_TRUE(relativelyNear(coefficient(massFlux(3000.0), &status), 40.0 * std::pow(3.0, exponent),
                             2.0e-5));
  EXPECT_EQ(status, 2);
  // The lower end Re = 1000 is a free-flow flux of about 0.728, halved to a face flux of about
  // 0.364.
  EXPECT_TRUE(relativelyNear(qpbund.GXAR1Q(1), 1000.0 * kMu / 0.0254 / 2.0, 1.0e-6))
      << "the range as face mass fluxes";
  EXPECT_EQ(coefficient(massFlux(900.0), &status), -1.0f) << "slot 2 untouched";
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(printed(4024));
  coefficient(massFlux(5100.0), &status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(printed(4025));
}

TEST_F(UserXside, PowerLawsAreTheirOwnLineAtAnyFlow) {
  struct Case {
    const char* why;
    int form;
    int parameter;
    float C;
    float E;
    float G;
    double h;  // by hand from the law at the element
  };
  // The 2 turns the face mass flux into the free-flow one.
  const auto Re = [](double G, double d) { return 2.0 * G * d / kMu; };
  const Case cases[] = {
      {"coefficient against mass flux", 1, 1, 10.0f, 0.6f, 3.0f, 10.0 * std::pow(3.0, 0.6)},
      {"coefficient against mass flux, large flow", 1, 1, 10.0f, 0.6f, 300.0f,
       10.0 * std::pow(300.0, 0.6)},
      {"j-factor against Re on the hydraulic diameter", 2, 3, 0.2f, -0.35f, 3.0f,
       2.0 * 3.0 * 0.2 * std::pow(Re(3.0, 0.01), -0.35) * kCp * std::pow(kPr, -0.667)},
      {"j-factor beyond the generated Reynolds range", 2, 3, 0.2f, -0.35f, 0.5f,
       2.0 * 0.5 * 0.2 * std::pow(Re(0.5, 0.01), -0.35) * kCp * std::pow(kPr, -0.667)},
      {"Nusselt number against Re on the tube diameter", 3, 2, 0.3f, 0.62f, 3.0f,
       0.3 * std::pow(Re(3.0, 0.0254), 0.62) * std::pow(kPr, 0.333) * kK / 0.0254},
  };
  // Generated points must be renewed on each call: G = 3 leaves a range of 0.3 to 30, which would
  // refuse the next case at G = 300. The case at G = 0.5 has Re of about 540, below the generated
  // 1000, and must still follow the law without a message.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    powerLaw(c.form, c.parameter, c.C, c.E);
    int status = 0;
    EXPECT_TRUE(relativelyNear(coefficient(c.G, &status), c.h, 5.0e-5));
    EXPECT_EQ(status, 2);
    if (c.parameter == 1) {
      EXPECT_EQ(qpbund.GXAR1Q(1), 0.1f * c.G);
      EXPECT_EQ(qpbund.GXAR2Q(1), 10.0f * c.G);
    } else {
      EXPECT_EQ(qpbund.FPXS1Q(1), 1000.0f);
      EXPECT_EQ(qpbund.FPXS2Q(1), 2.0e6f);
    }
  }
  EXPECT_TRUE(nothingPrinted());
}

TEST_F(UserXside, JFactorPointsAgainstMassFluxUseTheRangeEnds) {
  points(2, 1, 2.0f, 8.0f, 0.0f, 0.0f);
  // j-factors have their own fields, so the zero coefficients passed to points above must not be
  // taken as bad data.
  qpbund.HPXS1Q(1) = 0.01f;
  qpbund.HPXS2Q(1) = 0.006f;
  // h = Gm j cp Pr^-0.667 at the free-flow mass fluxes 4 and 16 of the ends.
  const double st = kCp * std::pow(kPr, -0.667);
  EXPECT_TRUE(relativelyNear(coefficient(2.0f), 4.0 * 0.01 * st, 1.0e-5));
  EXPECT_TRUE(relativelyNear(coefficient(8.0f), 16.0 * 0.006 * st, 1.0e-5));
}

TEST_F(UserXside, DataTheLogarithmsCannotTakeStopWith4530) {
  struct Case {
    const char* why;
    int parameter;
    float x1, x2, h1, h2, mu;
  };
  const Case cases[] = {
      {"a coefficient of 0 at one end", 1, 2.0f, 8.0f, 0.0f, 50.0f, kMu},
      {"equal ends with different coefficients", 1, 4.0f, 4.0f, 40.0f, 50.0f, kMu},
      {"no gas viscosity for Reynolds-number data", 2, 1000.0f, 5000.0f, 40.0f, 50.0f, 0.0f},
  };
  // A zero coefficient has no logarithm, equal ends make the slope's denominator ln(4/4) = 0, and
  // zero viscosity leaves no Reynolds number. The second case is refused although G = 4 lies
  // exactly on both points.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    points(1, c.parameter, c.x1, c.x2, c.h1, c.h2);
    int status = 2;
    EXPECT_EQ(coefficient(4.0f, &status, c.mu), -1.0f);
    EXPECT_EQ(status, 1);
  }
  EXPECT_TRUE(printed(4530));
  // Unusable data must not also be reported as a flow below the range.
  EXPECT_EQ(counted(4006), 0);
}

}  // namespace xside_user_data_test
}  // namespace keld::engine
