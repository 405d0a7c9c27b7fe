#include "engine/thermal/xside_row_pressure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/geometry_blocks.h"
#include "engine/thermal/humid_air.h"
#include "engine/thermal/tests/xside_test_support.h"

namespace keld::engine {
namespace xside_row_pressure_test {

using xside_test::relativelyNear;
using Messages = std::vector<int>;

constexpr float kPressure = 101325.0f;
constexpr float kTemperature = 300.0f;
constexpr float kSentinel = -7.0f;  // a PDBNR that a refused call must leave alone

// A four-row bundle of one fin zone of high fins on 25.4 mm tubes, staggered
// (layout code 2), dry air at 1 atm and 300 K.
class RowPressure : public xside_test::XsideTest {
 protected:
  void SetUp() override {
    XsideTest::SetUp();
    qcntrl.JPHARQ = 1;
    qcntrl.JSWXSQ = 1;
    qgtube.XDTUPQ = 0.052f;
    qgtube.YDTUPQ = 0.060f;
    qgtube.DDTUPQ = std::hypot(0.052f, 0.030f);
    qgtube.JLYTUQ = 2;
    qgtube.NTUSPQ = 10;
    qgtube.ZDTUEQ = 9.0f;
    qgbund.NTURWQ = 4;
    qgbund.NTURMQ = 30;
    qgbund.JTPBNQ = 2;
    qgbund.ACBNFQ = 1.0f;
    for (int k = 0; k <= 4; ++k) {
      qgtube.ACBNSQ(k) = 0.5f;
      qgbund.DIBNHQ(k) = 0.012f;
      qgtube.NFNLRQ(k) = k == 0 ? 0 : 4;
    }
    for (int k = 1; k <= 4; ++k) {
      qgtube.DITUEQ(k) = 0.0254f;
      qgtube.DIFNRQ(k) = 0.0254f;
      qgtube.DIFNTQ(k) = 0.0572f;
      qgtube.RDFNHQ(k) = 0.0159f;
      qgtube.ZDFNSQ(k) = 0.002138f;
      qgtube.ZDFNTQ(k) = 0.0004f;
      qgtube.ZDFNFQ(k) = 394.0f;
      qgtube.JTPFNQ(k) = 1;
    }
    float rhoL = 0, cp = 0, cpL = 0, muL = 0, k = 0, kL = 0;
    int status = 2;
    AIRPRP(0.0f, kPressure, kTemperature, rho_, rhoL, cp, cpL, mu_, muL, k, kL, 1, status);
  }

  // PXTUBE at the fixture's air state; the status and PDBNR (kSentinel when
  // the call leaves it alone).
  float rowDrop(float flow, int row, int& status) {
    float dp = kSentinel;
    PXTUBE(flow, 0.0f, kPressure, kTemperature, dp, 3, 7, row, status);
    return dp;
  }
  float rowDrop(float flow, int row) {
    int status = 0;
    const float dp = rowDrop(flow, row, status);
    EXPECT_EQ(status, 2);
    return dp;
  }

  float rho_ = 0.0f;
  float mu_ = 0.0f;
};

// ------------------------------------------------------- correlation values

// Expected values from tests/reference/xside_row_pressure.py (double
// precision, written from the published forms).
TEST_F(RowPressure, CorrelationsMatchTheReferenceScript) {
  struct Case {
    int layout;
    float expected;
    const char* why;
    float (*call)();
  };
  const Case cases[] = {
      {2, 7.186463911f, "high fins, X = 4.33: the 1.8/150 form",
       [] {
         float dp = 0;
         int s = 2;
         PXHFIN(0.012f, 1.2f, 5.0f, 3000.0f, dp, s);
         return dp;
       }},
      {1, 6.036629686f, "serrated fins in line: c = 0.84",
       [] {
         float dp = 0;
         int s = 2;
         PXSERF(0.012f, 1.2f, 5.0f, 3000.0f, dp, s);
         return dp;
       }},
      {2, 6.539682159f, "studs of type 12: c = 0.91",
       [] {
         float dp = 0;
         int s = 2;
         PXSTUD(0.012f, 1.2f, 5.0f, 3000.0f, dp, 12, s);
         return dp;
       }},
      {2, 5.375345688f, "tube-in-plate",
       [] {
         float dp = 0;
         int s = 2;
         PXTIPL(0.012f, 1.2f, 5.0f, 3000.0f, dp, s);
         return dp;
       }},
      {2, 28.98170045f, "bundle correlation at a face velocity of 3.1 m/s",
       [] {
         float dp = 0;
         int s = 2;
         PXHFBN(0.0254f, 0.0254f, 0.0572f, 30, 4, 0.052f, 0.060f, 394.0f, 0.0004f, 9.0f, 0.2f, 1.2f,
                1.85e-5f, dp, 0.5f, s);
         return dp;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    qgtube.JLYTUQ = c.layout;
    EXPECT_TRUE(relativelyNear(c.call(), c.expected, 2e-5));
  }
  EXPECT_EQ(raised(), Messages{}) << "all inside their ranges";
}

TEST_F(RowPressure, HighFinFormsMeetAtXOfFourAndTheRangeEndsRaiseNothing) {
  // X = XDTUPQ / dh = 4 exactly in binary: the 13.5 form, which differs from
  // the other by 2 % there.
  qgtube.XDTUPQ = 0.0625f;
  float dp = 0.0f;
  int status = 2;
  PXHFIN(0.015625f, 1.2f, 5.0f, 3000.0f, dp, status);
  EXPECT_TRUE(relativelyNear(dp, 7.113133550, 2e-5));
  PXHFIN(0.015624f, 1.2f, 5.0f, 3000.0f, dp, status);
  EXPECT_LT(dp, 7.0f) << "just above X = 4 the 1.8/150 form";

  for (float re : {400.0f, 10000.0f})
    PXHFIN(0.012f, 1.2f, 5.0f, re, dp, status);
  EXPECT_EQ(raised(), Messages{});
  PXHFIN(0.012f, 1.2f, 5.0f, 399.9f, dp, status);
  EXPECT_EQ(raised(), Messages{4503});
  EXPECT_EQ(recordOf(4503).realValues(1), 399.9f);
  PXSERF(0.012f, 1.2f, 5.0f, 10000.5f, dp, status);
  EXPECT_EQ(recordOf(4503).occurrences, 2);
  EXPECT_EQ(status, 2) << "a warning";
  EXPECT_GT(dp, 0.0f) << "the value outside the range is still given";
  PXSTUD(0.012f, 1.2f, 5.0f, 50.0f, dp, 11, status);
  EXPECT_EQ(recordOf(4503).occurrences, 2) << "studs have no range";
}

TEST_F(RowPressure, LowFinCorrelationIsContinuousAtReynolds200AndChecksItsRange) {
  EXPECT_NEAR(3.805 * std::pow(200.0, -0.2336), 1.1037, 5e-5);
  qgtube.XDTUPQ = 0.040f;
  qgtube.YDTUPQ = 0.048f;
  qgbund.NTURWQ = 8;
  const auto lowFin = [](float re, int& status) {
    float dp = 0.0f;
    PXLFIN(0.0190f, 0.0222f, 1.2f, 8.0f, 0.0016f, re, 0.0011f, dp, status);
    return dp;
  };
  int status = 2;
  EXPECT_TRUE(relativelyNear(lowFin(5000.0f, status), 17.20356532, 2e-5));
  const float below = lowFin(199.999f, status);
  EXPECT_TRUE(relativelyNear(below, lowFin(200.0f, status), 1e-4));
  EXPECT_EQ(recordOf(4504).occurrences, 2) << "Re below 1000 is outside the range";

  struct Case {
    float re;
    float longitudinal;
    int rows;
    int layout;
    Messages expected;
    float factor;
    const char* why;
  };
  const Case cases[] = {
      {5000.0f, 0.040f, 8, 2, {}, 1.0f, "inside every range"},
      {25000.0f, 0.040f, 8, 2, {}, 0.0f, "the upper end of the range"},
      {25001.0f, 0.040f, 8, 2, {4504}, 0.0f, "above the range"},
      {5000.0f, 0.050f, 8, 2, {4505}, 0.0f, "longitudinal pitch above the transverse"},
      {5000.0f, 0.040f, 5, 2, {4506}, 1.0f, "fewer than 6 rows"},
      {5000.0f, 0.040f, 8, 5, {4507}, 0.666f, "in line: factor 0.666"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    clearMessages();
    qgtube.XDTUPQ = c.longitudinal;
    qgbund.NTURWQ = c.rows;
    qgtube.JLYTUQ = c.layout;
    status = 2;
    const float dp = lowFin(c.re, status);
    EXPECT_EQ(raised(), c.expected);
    EXPECT_EQ(status, 2);
    if (c.factor > 0.0f) {
      EXPECT_TRUE(relativelyNear(dp, c.factor * 17.20356532, 2e-5));
    }
  }
}

TEST_F(RowPressure, PlainTubeBankByLayoutAndItsChecks) {
  qgbund.NTURWQ = 8;
  struct Case {
    int layout;
    float pitch;
    int rows;
    float re;
    Messages expected;
    int status;
    float reference;  // 0: not compared
    const char* why;
  };
  const float pitch = qgtube.DDTUPQ;
  const Case cases[] = {
      {1, pitch, 8, 1e4f, {}, 2, 7.509112249f, "layout 1"},
      {2, pitch, 8, 1e4f, {}, 2, 7.845498858f, "layout 2"},
      {3, pitch, 8, 1e4f, {}, 2, 9.690338593f, "layout 3"},
      {4, pitch, 8, 1e4f, {}, 2, 9.690338593f, "layout 4: as 3"},
      {5, pitch, 8, 1e4f, {4510}, 1, 0.0f, "no constants for layout 5"},
      {3, 0.028f, 8, 1e4f, {4508}, 2, 0.0f, "pitch ratio 1.1"},
      {3, pitch, 4, 1e4f, {4506}, 2, 0.0f, "four rows"},
      {3, pitch, 8, 0.5f, {4509}, 2, 0.0f, "Reynolds number below 0.9"},
      {3, pitch, 8, 1.2e6f, {4509}, 2, 0.0f, "Reynolds number above 1.1E6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    clearMessages();
    qgtube.JLYTUQ = c.layout;
    qgtube.DDTUPQ = c.pitch;
    qgbund.NTURWQ = c.rows;
    float dp = kSentinel;
    int status = 2;
    PXPLTB(0.0254f, 1.2f, 6.0f, c.re, dp, status);
    EXPECT_EQ(raised(), c.expected);
    EXPECT_EQ(status, c.status);
    if (c.status == 1) {
      EXPECT_EQ(dp, kSentinel);
    }
    if (c.reference > 0.0f) {
      EXPECT_TRUE(relativelyNear(dp, c.reference, 2e-5));
    }
  }
  // Plausibility: the per-row loss coefficient of the staggered bank
  // (pitch ratio 2.36, Re 1E4) against the published bank charts, whose
  // Euler numbers per row lie near 0.3 to 0.4 there.
  const float K = 9.690338593f / ((7.0f / 8.0f) * (0.052f / 0.0254f) * 36.0f / 2.4f);
  EXPECT_GT(K, 0.25f);
  EXPECT_LT(K, 0.45f);
}

// ------------------------------------------------------------------ PXTUBE

// Oval tubes give dp = 1.255 (G/rho)^1.685 whatever the fin type, so the zone
// (by its flow area) and the row flow factor show in the result.
TEST_F(RowPressure, RowZoneAndRowFlowFactor) {
  qgtube.JSHTUQ = 1;
  qgbund.NTURWQ = 8;
  for (int k = 1; k <= 4; ++k) {
    qgtube.NFNLRQ(k) = 2 * k;
    qgtube.ACBNSQ(k) = 0.1f * static_cast<float>(k);
  }
  struct Case {
    int row;
    int bundleType;
    int zone;
    float factor;
    const char* why;
  };
  const Case cases[] = {
      {1, 2, 1, 1.0f, "row 1 in zone 1"},
      {4, 2, 2, 1.0f, "row NFNLRQ(2) belongs to zone 2"},
      {5, 2, 3, 1.0f, "the next row to zone 3"},
      {8, 2, 4, 1.0f, "the last row to zone 4"},
      {2, 4, 1, 29.0f / 30.0f, "bundle type 4: even rows carry one tube fewer"},
      {1, 4, 1, 1.0f, "bundle type 4: odd rows full"},
      {1, 5, 1, 29.0f / 30.0f, "bundle type 5: odd rows carry one tube fewer"},
      {2, 5, 1, 1.0f, "bundle type 5: even rows full"},
  };
  const float flow = 0.3f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    qgbund.JTPBNQ = c.bundleType;
    const double G = c.factor * flow / (0.1 * c.zone);
    EXPECT_TRUE(relativelyNear(rowDrop(flow, c.row), 1.255 * std::pow(G / rho_, 1.685), 2e-5));
  }
}

TEST_F(RowPressure, MachNumberOfExactlyPointNinePassesAndAboveStops) {
  // The flow whose Mach number in the minimum section is 0.9 in the
  // routine's own arithmetic (A_min = 0.5, F = 1).
  const float sonic = std::sqrt(1.4f * kPressure * rho_);
  float flow = 0.9f * sonic * 0.5f;
  while ((flow / 0.5f) / sonic > 0.9f)
    flow = std::nextafter(flow, 0.0f);
  while ((std::nextafter(flow, 1e9f) / 0.5f) / sonic <= 0.9f)
    flow = std::nextafter(flow, 1e9f);
  ASSERT_EQ((flow / 0.5f) / sonic, 0.9f);
  int status = 0;
  EXPECT_NE(rowDrop(flow, 1, status), kSentinel);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(fatals(), Messages{});

  const float faster = std::nextafter(flow, 1e9f);
  EXPECT_EQ(rowDrop(faster, 1, status), kSentinel);
  EXPECT_EQ(status, 1);
  qcntrl.JOPTNQ = 4;
  EXPECT_EQ(rowDrop(faster, 1, status), kSentinel);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(fatals(), (Messages{3523, 3524}));
  EXPECT_NEAR(recordOf(3524).realValues(1), 0.9f, 1e-6f);
}

TEST_F(RowPressure, CorrelationByFinTypeShapeAndMethod) {
  const float flow = 2.5f;  // G = 5 in the minimum section, Gf = 2.5 at the face
  const float G = 5.0f;
  const float Re = G * 0.012f / mu_;
  struct Case {
    int finType;
    int method;
    int shape;
    const char* why;
    float (*direct)(float rho, float mu, float G, float Re);
  };
  const Case cases[] = {
      {1, 1, 0, "high fins, method 1: PXHFIN",
       [](float rho, float, float G, float Re) {
         float dp = 0;
         int s = 2;
         PXHFIN(0.012f, rho, G, Re, dp, s);
         return dp;
       }},
      {3, 2, 0, "high fins, another method: PXHFBN",
       [](float rho, float mu, float, float) {
         float dp = 0;
         int s = 2;
         PXHFBN(0.0254f, 0.0254f, 0.0572f, 30, 4, 0.052f, 0.060f, 394.0f, 0.0004f, 9.0f, 2.5f, rho,
                mu, dp, 0.5f, s);
         return dp;
       }},
      {7, 1, 0, "tube-in-plate",
       [](float rho, float, float G, float Re) {
         float dp = 0;
         int s = 2;
         PXTIPL(0.012f, rho, G, Re, dp, s);
         return dp;
       }},
      {9, 2, 0, "serrated fins, any method",
       [](float rho, float, float G, float Re) {
         float dp = 0;
         int s = 2;
         PXSERF(0.012f, rho, G, Re, dp, s);
         return dp;
       }},
      {13, 1, 0, "studs",
       [](float rho, float, float G, float Re) {
         float dp = 0;
         int s = 2;
         PXSTUD(0.012f, rho, G, Re, dp, 13, s);
         return dp;
       }},
      {8, 2, 1, "oval tubes whatever the fin type and method",
       [](float rho, float, float G, float) {
         return static_cast<float>(1.255 * std::pow(G / rho, 1.685));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    qgtube.JTPFNQ(1) = c.finType;
    qcntrl.JSWXSQ = c.method;
    qgtube.JSHTUQ = c.shape;
    EXPECT_TRUE(relativelyNear(rowDrop(flow, 2), c.direct(rho_, mu_, G, Re), 1e-5));
  }
}

// Plausibility: the high-fin correlation (on the hydraulic diameter) and the
// bundle correlation (on the fin geometry) are independent published forms;
// on the fixture's bank of 1 in. tubes with 2.25 in. fins at 10 per inch and
// a face velocity of 3 m/s they agree, at the 25 to 35 Pa per row that such
// air-cooler bundles show.
TEST_F(RowPressure, TwoHighFinCorrelationsAgreeOnATypicalBank) {
  const float face = 0.9f * 0.060f;  // one transverse pitch over one 0.9 m step
  qgbund.ACBNFQ = face;
  // Free area: the pitch less the tube and the fins' blockage, 49 %.
  qgtube.ACBNSQ(1) = face * (0.060f - 0.0254f - 2.0f * 0.0159f * 0.0004f * 394.0f) / 0.060f;
  // Hydraulic diameter 4 A_min L / A, with the outside surface of 1.69 m2
  // per metre of tube.
  qgbund.DIBNHQ(1) = 4.0f * (qgtube.ACBNSQ(1) / 0.9f) * 0.052f / 1.69f;
  const float flow = 3.0f * rho_ * face;
  qcntrl.JSWXSQ = 1;
  const float highFin = rowDrop(flow, 2);
  qcntrl.JSWXSQ = 2;
  const float bundle = rowDrop(flow, 2);
  EXPECT_TRUE(relativelyNear(highFin, bundle, 0.10));
  for (float dp : {highFin, bundle}) {
    EXPECT_GT(dp, 25.0f);
    EXPECT_LT(dp, 35.0f);
  }
  EXPECT_EQ(raised(), Messages{});
}

TEST_F(RowPressure, TwoPointUserDataInterpolateWithinTheirRangeOnly) {
  qgtube.JSHTUQ = 1;  // oval tubes: the user data take precedence
  qpbund.JPIXSQ(1) = 1;
  qpbund.JMIXSQ(1) = 1;
  qpbund.JFIXSQ(1) = 1;
  qpbund.GXAR1Q(1) = 2.0f;
  qpbund.GXAR2Q(1) = 8.0f;
  qpbund.PDAR1Q(1) = 10.0f;
  qpbund.PDAR2Q(1) = 40.0f;
  struct Case {
    float faceFlux;  // = the flow, with ACBNFQ = 1
    float expected;  // 0: refused
    int message;
    const char* why;
  };
  const Case cases[] = {
      {2.0f, 10.0f, 0, "exactly at point 1"},
      {8.0f, 40.0f, 0, "exactly at point 2"},
      {4.0f, 20.0f, 0, "between: the log-log line of slope 1"},
      {2.0f - 0.5e-5f, 10.0f, 0, "within 1E-5 below point 1"},
      {8.0f + 0.5e-5f, 40.0f, 0, "within 1E-5 above point 2"},
      {1.9f, 0.0f, 4516, "below the data"},
      {8.1f, 0.0f, 4517, "above the data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    clearMessages();
    int status = 0;
    const float dp = rowDrop(c.faceFlux, 1, status);
    if (c.message == 0) {
      EXPECT_EQ(status, 2);
      EXPECT_EQ(raised(), Messages{});
      EXPECT_TRUE(relativelyNear(dp, c.expected, 1e-5));
    } else {
      EXPECT_EQ(status, 1);
      EXPECT_EQ(dp, kSentinel);
      EXPECT_EQ(fatals(), Messages{c.message});
      EXPECT_EQ(recordOf(c.message).realValues(1), c.faceFlux);
      EXPECT_EQ(recordOf(c.message).unitKinds(1), 5) << "a mass flux";
    }
  }
}

// Power-law data lie on one straight line on log-log axes, so the
// interpolation between the completed points returns the power law itself.
TEST_F(RowPressure, PowerLawUserDataReturnThePowerLaw) {
  qpbund.JPIXSQ(1) = 1;
  qpbund.JMIXSQ(1) = 2;
  qpbund.JFIXSQ(1) = 1;
  qpbund.PPXSCQ(1) = 3.0f;
  qpbund.PPXSEQ(1) = 1.8f;
  EXPECT_TRUE(relativelyNear(rowDrop(2.5f, 1), 3.0 * std::pow(2.5, 1.8), 1e-5));
  EXPECT_FLOAT_EQ(qpbund.GXAR1Q(1), 0.25f) << "the points are placed at 0.1 and 10 Gf";
  EXPECT_FLOAT_EQ(qpbund.GXAR2Q(1), 25.0f);

  // Friction factor f = C Re^e on the hydraulic diameter (basis 3) with
  // dp = f G^2 / (2 rho): at the minimum-section flux G = Gf ACBNFQ/ACBNSQ.
  qpbund.JPIXSQ(1) = 2;
  qpbund.JFIXSQ(1) = 3;
  qpbund.PPXSCQ(1) = 2.0f;
  qpbund.PPXSEQ(1) = -0.3f;
  const auto friction = [this](float faceFlux) {
    const double G = faceFlux / 0.5;
    return 2.0 * std::pow(G * 0.012 / mu_, -0.3) * 0.5 * G * G / rho_;
  };
  EXPECT_TRUE(relativelyNear(rowDrop(2.5f, 1), friction(2.5f), 1e-4));
  EXPECT_EQ(raised(), Messages{});
  EXPECT_FLOAT_EQ(qpbund.FPXS1Q(1), 1000.0f);
  // Re = 5 x 0.012 / mu, about 3200, lies between the points; a face flux
  // of 0.5 gives Re about 650, below the first point: extrapolated with 4513.
  EXPECT_TRUE(relativelyNear(rowDrop(0.5f, 1), friction(0.5f), 1e-4));
  EXPECT_EQ(raised(), Messages{4513});
}

TEST_F(RowPressure, SteamCoilRowOnlyWithASteamCoil) {
  qgtube.ACBNSQ(0) = 0.25f;
  qgbund.DIBNHQ(0) = 0.010f;
  EXPECT_EQ(rowDrop(2.5f, 0), kSentinel) << "no steam coil";
  qfanhw.JSCIDQ = 1;
  qcntrl.JSWXSQ = 2;  // row 0 does not consult the X-side method
  const float G0 = 2.5f / 0.25f;
  float expected = 0.0f;
  int status = 2;
  PXHFIN(0.010f, rho_, G0, G0 * 0.010f / mu_, expected, status);
  EXPECT_TRUE(relativelyNear(rowDrop(2.5f, 0), expected, 1e-5));
}

TEST_F(RowPressure, FouledXsideChangesTheRowGeometryButNotTheFinFrequency) {
  qcntrl.JSWXSQ = 2;  // the bundle correlation reads every dimension
  const float clean = rowDrop(2.5f, 2);
  qxfoul.DDAF2Q = 1e-4f;
  qxfoul.ACAFSQ(2) = 0.48f;
  qxfoul.DIAFHQ(2) = 0.0118f;
  qxfoul.DIAFEQ(2) = 0.0256f;
  qxfoul.DIAFRQ(2) = 0.0256f;
  qxfoul.DIAFTQ(2) = 0.0574f;
  qxfoul.RDAFHQ(2) = 0.0159f;
  qxfoul.ZDAFSQ(2) = 0.0019f;
  qxfoul.ZDAFTQ(2) = 0.0006f;
  const float fouled = rowDrop(2.5f, 2);
  EXPECT_GT(fouled, clean);
  // The row with the fouled diameters and thickness and the clean fin
  // frequency of 394 per metre ...
  float direct = 0.0f;
  int status = 2;
  PXHFBN(0.0256f, 0.0256f, 0.0574f, 30, 4, 0.052f, 0.060f, 394.0f, 0.0006f, 9.0f, 2.5f, rho_, mu_,
         direct, 0.48f, status);
  EXPECT_FLOAT_EQ(fouled, direct);
  // ... whose correlation the reference script confirms.
  PXHFBN(0.0256f, 0.0256f, 0.0574f, 30, 4, 0.052f, 0.060f, 394.0f, 0.0006f, 9.0f, 0.2f, 1.2f,
         1.85e-5f, direct, 0.48f, status);
  EXPECT_TRUE(relativelyNear(direct, 33.47874371, 2e-5));
}

TEST_F(RowPressure, NoAirFlowGivesNoPressureDrop) {
  for (int finType : {1, 7, 8, 9, 10, 12}) {
    SCOPED_TRACE(finType);
    qgtube.JTPFNQ(1) = finType;
    EXPECT_EQ(rowDrop(0.0f, 1), 0.0f);
    EXPECT_EQ(rowDrop(1e-22f, 1), 0.0f) << "a flow whose squared mass flux is no normal real";
  }
  EXPECT_EQ(raised(), Messages{});
}

// Geometry and data that no correlation can use stop the row with a message
// and without a floating-point fault.
TEST_F(RowPressure, UnusableGeometryOrDataStopsTheRow) {
  struct Case {
    void (*set)();
    int message;
    const char* why;
  };
  const Case cases[] = {
      {[] { qgtube.ACBNSQ(1) = 0.0f; }, 4527, "no minimum flow area"},
      {[] { qgbund.ACBNFQ = 0.0f; }, 4527, "no face area"},
      {[] { qgbund.DIBNHQ(1) = 0.0f; }, 4527, "no hydraulic diameter"},
      {[] { qgtube.XDTUPQ = 0.0f; }, 4527, "no longitudinal pitch"},
      {[] {
         qcntrl.JSWXSQ = 2;
         qgbund.NTURWQ = 1;
       },
       4527, "bundle correlation for one row"},
      {[] {
         qcntrl.JSWXSQ = 2;
         qgtube.YDTUPQ = 0.02f;
       },
       4527, "transverse pitch below do"},
      {[] {
         qcntrl.JSWXSQ = 2;
         qgtube.DIFNTQ(1) = 0.1f;
       },
       4527, "bundle correlation with fins wider than the transverse pitch"},
      {[] {
         qcntrl.JSWXSQ = 2;
         qgtube.ZDFNTQ(1) = 0.01f;
       },
       4527, "fins fill the gap"},
      {[] {
         qgtube.JTPFNQ(1) = 8;
         qgtube.DITUEQ(1) = 0.0f;
       },
       4527, "plain tube of no diameter"},
      {[] {
         qgtube.JTPFNQ(1) = 8;
         qgtube.DDTUPQ = 0.0254f;
       },
       4527, "plain tubes touching"},
      {[] {
         qgtube.JTPFNQ(1) = 10;
         qgtube.ZDFNSQ(1) = 0.0f;
       },
       4527, "low fins without a gap"},
      {[] {
         qgbund.JTPBNQ = 4;
         qgbund.NTURMQ = 0;
       },
       4527, "no tubes per row"},
      {[] {
         qpbund.JPIXSQ(1) = 1;
         qpbund.GXAR1Q(1) = 1.0f;
         qpbund.GXAR2Q(1) = 8.0f;
         qpbund.PDAR2Q(1) = 40.0f;
       },
       4528, "a user point without a pressure drop"},
      {[] {
         qpbund.JPIXSQ(1) = 1;
         qpbund.GXAR1Q(1) = 2.5f;
         qpbund.GXAR2Q(1) = 2.5f;
         qpbund.PDAR1Q(1) = 10.0f;
         qpbund.PDAR2Q(1) = 40.0f;
       },
       4528, "two user points at one mass flux"},
      {[] {
         qpbund.JPIXSQ(1) = 1;
         qpbund.JMIXSQ(1) = 2;
         qpbund.JFIXSQ(1) = 1;
         qpbund.PPXSCQ(1) = 1.0f;
         qpbund.PPXSEQ(1) = 60.0f;
       },
       4528, "a power law beyond the range of a real"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TearDown();
    SetUp();
    c.set();
    int status = 0;
    EXPECT_EQ(rowDrop(2.5f, 1, status), kSentinel);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(fatals(), Messages{c.message});
  }
  // Humid air with a humidity ratio of -0.62, which would put the vapour
  // fraction's denominator at zero.
  clearMessages();
  qcntrl.JPHARQ = 2;
  float dp = kSentinel;
  int status = 0;
  PXTUBE(2.5f, -0.621547f, kPressure, kTemperature, dp, 1, 1, 1, status);
  EXPECT_EQ(dp, kSentinel);
  EXPECT_EQ(fatals(), Messages{4527});
}

TEST_F(RowPressure, MonitorLevelFiveTracesInputAndOutput) {
  qmontr.JMNTRQ(5) = 1;
  rowDrop(2.5f, 2);
  const std::vector<std::string> lines = monitorLines();
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], " S/R PXTUBE INPUT TRACE");
  EXPECT_NE(lines[1].find("GFARSP"), std::string::npos);
  EXPECT_EQ(lines[3], " S/R PXTUBE OUTPUT TRACE");
  EXPECT_NE(lines[7].find("          2"), std::string::npos) << "the row";
}

}  // namespace xside_row_pressure_test
}  // namespace keld::engine
