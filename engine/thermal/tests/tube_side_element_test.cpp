#include "engine/thermal/tube_side_element.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/common/calc_blocks.h"
#include "engine/common/correlation_blocks.h"
#include "engine/common/fouling_blocks.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/correlations/cflpat.h"
#include "engine/correlations/ctsf01.h"
#include "engine/correlations/ctsftp.h"
#include "engine/propcalc/ppeval.h"
#include "engine/propcalc/ppthxe.h"
#include "engine/propcalc/pptint.h"
#include "engine/propcalc/tests/property_evaluation_fixtures.h"
#include "engine/thermal/humid_air.h"
#include "engine/thermal/tests/plain_tube_element.h"
#include "engine/thermal/tests/tube_side_test_support.h"
#include "engine/thermal/void_fraction.h"

namespace keld::engine {
namespace tube_side_element_test {

using tube_side_test::counted;
using tube_side_test::nothingPrinted;
using tube_side_test::printed;
using tube_side_test::relativelyNear;
using tube_side_test::TubeSideTest;

using plain_tube::kDi;
using plain_tube::kDo;
constexpr double kPi = 3.14159;

// What the package's film drivers were given, for the tests that install
// doubles: the tube-side direction code and angle, the outside geometry
// class and surface class.
struct DriverArguments {
  int direction = -99;
  float angle = -99.0f;
  int configuration = -99;
  int typeCode = -99;
  float crossflow = -99.0f;
};
DriverArguments& driverArguments() {
  static DriverArguments a;
  return a;
}

void installDrivers() {
  driverArguments() = DriverArguments{};
  elementSeams().CTSCOF = [](int, const FArray<int, 2>&, int, int, int, const FArray<int, 3>&,
                             int direction, int, int, float, const PropertyPoint&, float, float&,
                             float, float, float angle, float, float, float, float, float&, float&,
                             int& recompute, float& h, float& Lc, float&, float&, FArray<float, 6>&,
                             FArray<float, 6>&, int&, FArray<int, 5>&, int&, int&, int&) {
    driverArguments().direction = direction;
    driverArguments().angle = angle;
    h = 1000.0f;
    Lc = 0.0f;
    recompute = 0;
  };
  elementSeams().CXSCOF = [](int, const FArray<int, 2>&, int, int configuration, int, int typeCode,
                             int, int, int, int, int, const FArray<int, 3>&, int, int, float, float,
                             float G1, float, float, const PropertyPoint&, int, float, float,
                             float&, float, float&, float, float&, float, float, float, float,
                             float, const FArray<float, 2>&, float&, float&, int& recompute,
                             float& hA, float& JA, float&, float&, FArray<float, 6>&,
                             FArray<float, 6>&, float& eta, int&, FArray<int, 10>&, int&) {
    driverArguments().configuration = configuration;
    driverArguments().typeCode = typeCode;
    driverArguments().crossflow = G1;
    hA = 50.0f;
    JA = 0.0f;
    eta = 0.8f;
    recompute = 0;
  };
}

// One element of fin type 1, the plain-tube element of plain_tube_element.h.
// The tube side is hot water at 1 atm and 340 K, the X-side air at 300 K.
class TubeSideElement : public TubeSideTest {
 protected:
  void SetUp() override {
    TubeSideTest::SetUp();
    fixtures::buildLiquidWater();
    plain_tube::setPlainTubeElement();
    qcntrl.JPHTSQ = 1;
    qcntrl.JSWXSQ = 1;
    qcntrl.JUNOPQ = 1;
    qtheat.MENP1Q = 1;
    qtheat.MENP2Q = 10;
    tubeHot(340.0f);
    air(300.0f);
  }

  // The tube-side water at T as the hot stream.
  void tubeHot(float T) {
    PROPH = PropertyPoint{};
    PROPH(21) = 101325.0f;
    PROPH(22) = T;
    int st = 0;
    PPEVAL(1, kEvalAtState, kThxLiquidEnd, 0, 2, PROPH, st);
    THOT = T;
    QUALH = 0.0f;
    IPHASH = 0;
    IHOT = 2;
    streams(1) = 1;
    streams(2) = 2;
  }
  // Dry air at 1 atm as the cold stream.
  void air(float T) {
    PROPC = PropertyPoint{};
    float rhoL, cpL, muL, kL;
    int st = 2;
    AIRPRP(0.0f, 101325.0f, T, PROPC(11), rhoL, PROPC(12), cpL, PROPC(13), muL, PROPC(14), kL, 1,
           st);
    PROPC(21) = 101325.0f;
    PROPC(22) = T;
    PROPC(24) = 1.0f;
    TCOLD = T;
    QUALC = 1.0f;
    IPHASC = 1;
  }
  // Fixed coefficients on both sides: the X-side (bare area) and the
  // tube-side liquid (inside surface) ones.
  void fixedCoefficients(float xside, float tube) {
    qpbund.JHIXSQ(1) = 4;
    qpbund.HTARFQ(3) = xside;
    qtheat.JHITSQ = 1;
    qtheat.HTTSFQ(1) = tube;
    qtheat.HTTSFQ(2) = tube;
    qtheat.HTTSFQ(3) = tube;
  }

  void run() {
    status = 2;
    QTSHTC(angle, static_cast<float>(kPi) * kDo, GFARS, GFTSR, PROPC, PROPH, QUALC, QUALH, TCOLD,
           THOT, TTTSB, TTTSD, 0.5f, 1, IHOT, IPHASC, IPHASH, streams, 1, KTUSP, KTUSPI, KTUSPO,
           HTARB, HTTSB, HTTSI, ESARS, EFFNS, GXARS, HRTFS, HRXFS, HUARB, PGTSA, PGTSF, PGTSG,
           TTARF, TTTSF, abscissa, ordinate, code, JWTUSP, 1, KTSPS, foulingParameter, status);
  }

  // Inputs.
  PropertyPoint PROPC, PROPH;
  float GFARS = 0.3f, GFTSR = 0.2f, QUALC = 0.0f, QUALH = 0.0f, TCOLD = 0.0f, THOT = 0.0f;
  float TTTSB = 0.0f, TTTSD = 0.0f;
  int IHOT = 2, IPHASC = 1, IPHASH = 0, KTUSP = 1, KTUSPI = 1, KTUSPO = 4, KTSPS = 1;
  FArray<int, 2> streams;
  // In and out.
  float HTARB = 500.0f, HTTSB = 1000.0f, HTTSI = 0.0f, foulingParameter = 0.0f;
  // Out.
  float angle = -99.0f, EFFNS = 0.0f, GXARS = 0.0f, HRTFS = 0.0f, HRXFS = 0.0f, HUARB = 0.0f;
  float PGTSA = -99.0f, PGTSF = -99.0f, PGTSG = -99.0f, TTARF = 0.0f, TTTSF = 0.0f;
  float abscissa = -99.0f, ordinate = -99.0f;
  int code = -99, JWTUSP = 0, status = 2;
  FArray<float, 4> ESARS;
};

TEST_F(TubeSideElement, KnownElementAddsItsResistancesInSeries) {
  fixedCoefficients(60.0f, 3000.0f);
  // Starting from the fixed coefficients, the package's first estimate of
  // the surface temperatures is already its result.
  HTARB = 60.0f;
  HTTSB = 3000.0f * kDi / kDo;
  run();
  ASSERT_EQ(status, 2);
  // By hand, referred to the bare outside area: the X-side film, its
  // fouling, the wall, the tube-side fouling and film times do / di.
  const double dO = kDo, dI = kDi;
  const double wall = (dO - dI) / 2.0 / 45.0 * dO / ((dO + dI) / 2.0);
  const double tubeFouling = 0.0002 * dO / dI;
  const double hi = 3000.0 * dI / dO;
  const double U = 1.0 / (1.0 / 60.0 + 0.0001 + wall + tubeFouling + 1.0 / hi);
  EXPECT_TRUE(relativelyNear(HUARB, U, 1.0e-5));
  EXPECT_TRUE(relativelyNear(HRTFS, tubeFouling, 1.0e-6));
  EXPECT_EQ(HRXFS, 0.0001f);
  EXPECT_EQ(HTARB, 60.0f);
  EXPECT_TRUE(relativelyNear(HTTSB, hi, 1.0e-6));
  // The tube-side fouling surface lies the tube-side film's share of the
  // difference below the bulk.
  EXPECT_TRUE(relativelyNear(TTTSF, 340.0 - 40.0 * U / hi, 1.0e-6));
  EXPECT_LT(TTTSF, 340.0f);
  EXPECT_GT(TTARF, 300.0f);
  EXPECT_TRUE(relativelyNear(GXARS, 0.3 / 0.03, 1.0e-6));
  EXPECT_EQ(ESARS(1), 0.0f) << "no surface effectiveness with user X-side data";
  EXPECT_EQ(JWTUSP, 1);
  EXPECT_EQ(counted(4022), 1) << "user X-side data are used";
  EXPECT_EQ(PGTSA, 0.0f);
  EXPECT_EQ(PGTSG, 0.0f) << "horizontal";
  EXPECT_EQ(code, 0);
}

// With the correlations on, the overall coefficient of a cooling element
// lies below both film coefficients, and its sum of resistances holds.
TEST_F(TubeSideElement, WithTheCorrelationsUIsBelowBothFilms) {
  run();
  ASSERT_EQ(status, 2);
  EXPECT_GT(HTARB, 20.0f);
  EXPECT_LT(HTARB, 500.0f) << "air across bare tubes at 10 kg/m2 s";
  EXPECT_GT(HTTSB, 1000.0f) << "water in tubes";
  EXPECT_LT(HUARB, HTARB);
  EXPECT_LT(HUARB, HTTSB);
  const float HRWFS = HRTFS + HRXFS + (kDo - kDi) / 2.0f / 45.0f * kDo / ((kDo + kDi) / 2.0f);
  EXPECT_TRUE(relativelyNear(1.0 / HUARB, 1.0 / HTARB + HRWFS + 1.0 / HTTSB, 2.0e-4));
}

TEST_F(TubeSideElement, InclinationAndDirectionByPass) {
  installDrivers();
  struct Case {
    const char* why;
    float ANTUIQ;
    int pass;
    float angle;
    int configuration;
    int direction;
  };
  const Case cases[] = {
      {"horizontal", 0.0f, 1, 0.0f, 1, 0},
      {"4.9 degrees is horizontal", 4.9f, 1, 4.9f, 1, 0},
      {"5 degrees is still horizontal, rising", 5.0f, 1, 5.0f, 1, 1},
      {"5.1 degrees is inclined", 5.1f, 1, 5.1f, 2, 1},
      {"an even pass reverses the angle", 30.0f, 2, -30.0f, 2, -1},
      {"-5 degrees in an odd pass falls", -5.0f, 1, -5.0f, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    qgunit.ANTUIQ = c.ANTUIQ;
    KTSPS = c.pass;
    run();
    ASSERT_EQ(status, 2);
    EXPECT_EQ(angle, c.angle);
    EXPECT_EQ(driverArguments().configuration, c.configuration);
    EXPECT_EQ(driverArguments().direction, c.direction);
    EXPECT_EQ(driverArguments().angle, std::fabs(c.angle));
    EXPECT_EQ(driverArguments().typeCode, 1) << "bare tubes are surface class 1";
    EXPECT_EQ(driverArguments().crossflow, GFARS);
    // Gravity of the liquid: a rise costs pressure.
    const double s = std::sin(c.angle * kPi / 180.0);
    EXPECT_NEAR(PGTSG, -9.81 * s * PROPH(1), 1.0e-3 * PROPH(1));
    // The surface effectiveness of a bare tube with the fin efficiency 0.8.
    EXPECT_TRUE(relativelyNear(ESARS(1), 1.0, 1.0e-6));
  }
}

TEST_F(TubeSideElement, WallViscosityCorrectsSingleLiquidFriction) {
  fixedCoefficients(60.0f, 300.0f);
  const float mu = PROPH(3);
  // The Reynolds number as the routine forms it.
  const auto reynolds = [&](float W) { return kDi * W / (3.14159f * kDi * kDi / 4.0f * mu); };
  // The smallest flow whose Reynolds number reaches 2100.
  float at2100 = static_cast<float>(2100.0 * kPi * kDi * mu / 4.0);
  while (reynolds(at2100) < 2100.0f)
    at2100 = std::nextafter(at2100, 1.0f);
  while (reynolds(std::nextafter(at2100, 0.0f)) >= 2100.0f)
    at2100 = std::nextafter(at2100, 0.0f);
  struct Case {
    const char* why;
    float W;
    double exponent;
  };
  const Case cases[] = {
      {"laminar", at2100 / 2.0f, 0.25},
      {"just below 2100", std::nextafter(at2100, 0.0f), 0.25},
      {"Re 2100 exactly", at2100, 0.14},
      {"turbulent", at2100 * 10.0f, 0.14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    GFTSR = c.W;
    run();
    ASSERT_EQ(status, 2);
    float plain = 0.0f;
    CTSF03(c.W, 0.0f, 0, PROPH(3), PROPH(13), PROPH(1), PROPH(11), 0.5f, kDi, 2, plain);
    float r1 = 0, r2 = 0, muWall = 0, r4 = 0, r5 = 0;
    int flag = 0;
    PPTINT(1, 0, 1, TTTSF, 101325.0f, 0, 0, 1, 0, 0, r1, r2, muWall, r4, r5, flag);
    ASSERT_GT(muWall, 1.05f * mu) << "the cooled liquid's wall is well below the bulk";
    EXPECT_TRUE(relativelyNear(PGTSF, plain * std::pow(muWall / mu, c.exponent), 2.0e-6));
  }
}

TEST_F(TubeSideElement, ShapeAndGeometryErrorsStopTheElement) {
  // A non-circular tube needs user X-side data.
  qgtube.JSHTUQ = 1;
  qgtube.DMTUEQ(1) = qgtube.DNTUEQ(1) = kDo;
  qgtube.DMTUIQ(1) = qgtube.DNTUIQ(1) = kDi;
  run();
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(printed(4028));
  fixedCoefficients(60.0f, 3000.0f);
  run();
  EXPECT_EQ(status, 2) << "with user data it goes on";
  // A multiplier of the correlation's X-side coefficient goes to slot 2.
  qgtube.JSHTUQ = 0;
  qpbund.JHIXSQ(1) = 5;
  qpbund.HTARXQ(1) = 1.3f;
  run();
  EXPECT_EQ(cpkfix.multiplier(2), 1.3f);
  // No property table of the tube-side stream for the wall viscosity.
  qpbund.JHIXSQ(1) = 4;
  resetPropcalcBlocks();
  run();
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(printed(4529));
  // No inside diameter.
  cxgeom.insideDiameter = 0.0f;
  run();
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(printed(3540));
}

// The tube-side performance table has no upper limit on its factors: where
// the gradient or the coefficient they give at the element's flow is beyond
// the normal reals, the element stops with 4530 before the package forms it
// (under the floating-point traps); where the same factors give reals, it
// goes on.
TEST_F(TubeSideElement, PerformanceTableBeyondARealStopsWith4530) {
  fixedCoefficients(60.0f, 300.0f);
  struct Case {
    const char* why;
    float f;
    float j;
    float W;
    bool stops;
  };
  // Water at 0.2 kg/s: G about 640 kg/m2s, 2 G^2 / (di rho) about 4E4 and
  // G cp / Pr^(2/3) about 1E6; at 1E-4 kg/s about 1E-2 and 6E2.
  const Case cases[] = {
      {"ordinary factors", 0.01f, 0.003f, 0.2f, false},
      {"both at 1E-4 kg/s give reals", 1.0e36f, 1.0e33f, 1.0e-4f, false},
      {"friction factor 1E36 at 0.2 kg/s", 1.0e36f, 0.003f, 0.2f, true},
      {"j factor 1E33 at 0.2 kg/s", 0.01f, 1.0e33f, 0.2f, true},
      {"friction factor 1E-37: 2 f W W below the normal reals", 1.0e-37f, 0.003f, 0.2f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EnhancementPoints& e = enhancementPoints;
    e.firstSet = 1;
    e.startIndex(1) = 1;
    e.endIndex(1) = 2;
    for (int i : {1, 2}) {
      e.lnReynolds(i) = std::log(i == 1 ? 1.0e3f : 1.0e5f);
      e.lnFriction(i) = std::log(c.f);
      e.lnColburn(i) = std::log(c.j);
    }
    GFTSR = c.W;
    PGTSF = -99.0f;
    const int fatals = qcntrl.NMSGCQ(2, 0);
    run();
    EXPECT_EQ(status, c.stops ? 1 : 2);
    EXPECT_EQ(qcntrl.NMSGCQ(2, 0) - fatals, c.stops ? 1 : 0);
    EXPECT_EQ(printed(4530), c.stops);
    if (c.stops) {
      EXPECT_EQ(PGTSF, -99.0f) << "no gradient formed";
    } else {
      EXPECT_TRUE(std::isfinite(PGTSF));
      EXPECT_LT(PGTSF, 0.0f);
    }
  }
}

// The guard's quotient test takes its power only outside bounds where the
// quotient is surely normal; over magnitudes from far below to far above the
// bounds, and just inside and outside the normal range, it answers as the
// quotient formed each time does.
TEST(TubeSideTableGuard, QuotientTestAgreesWithThePowerFormedEveryTime) {
  const auto direct = [](double q, double pr) {
    const double v = std::fabs(q / std::pow(pr, 0.66667));
    return v >= std::numeric_limits<float>::min() && v <= std::numeric_limits<float>::max();
  };
  int normals = 0;
  int others = 0;
  for (int eq = -300; eq <= 300; eq += 3) {
    for (int ep = -280; ep <= 280; ep += 4) {
      for (const double mq : {1.0, 1.7, -1.3}) {
        const double q = mq * std::ldexp(1.0, eq);
        const double pr = 1.2 * std::ldexp(1.0, ep);
        const bool expected = direct(q, pr);
        EXPECT_EQ(coefficientQuotientNormal(q, pr), expected) << "q " << q << " Pr " << pr;
        ++(expected ? normals : others);
      }
    }
  }
  EXPECT_GT(normals, 0);
  EXPECT_GT(others, 0);
  // Quotients at the ends of the normal range.
  const double smallest = std::numeric_limits<float>::min();
  const double largest = std::numeric_limits<float>::max();
  for (const double q : {smallest, 0.99 * smallest, largest, std::nextafter(largest, 1e300)})
    EXPECT_EQ(coefficientQuotientNormal(q, 1.0), direct(q, 1.0)) << q;
}

TEST_F(TubeSideElement, PhaseCodesAtTheBubbleAndDewPoints) {
  fixedCoefficients(60.0f, 3000.0f);
  qcntrl.JPHTSQ = 2;
  TTTSB = 330.0f;
  TTTSD = 350.0f;
  struct Case {
    const char* why;
    bool tubeIsHot;
    float quality;
    float T;
    int expected;
  };
  const Case cases[] = {
      {"cold vapour above the dew point is vapour", false, 1.0f, 351.0f, 1},
      {"cold vapour at the dew point stays two-phase", false, 1.0f, 350.0f, 2},
      {"cold liquid below the bubble point is liquid", false, 0.0f, 329.0f, 0},
      {"cold liquid at the bubble point stays two-phase", false, 0.0f, 330.0f, 2},
      {"hot liquid at the bubble point is liquid", true, 0.0f, 330.0f, 0},
      {"hot liquid above the bubble point stays two-phase", true, 0.0f, 331.0f, 2},
      {"hot vapour is not corrected", true, 1.0f, 360.0f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    if (c.tubeIsHot) {
      tubeHot(c.T);
      air(300.0f);
      QUALH = c.quality;
      IPHASH = 2;
    } else {
      // Air at 400 K heats the tube side.
      air(400.0f);
      tubeHot(c.T);
      std::swap(PROPC, PROPH);
      std::swap(TCOLD, THOT);
      QUALC = c.quality;
      IPHASC = 2;
      QUALH = 1.0f;
      IPHASH = 1;
      IHOT = 1;
    }
    run();
    EXPECT_EQ(c.tubeIsHot ? IPHASH : IPHASC, c.expected);
  }
}

// The condensing hydrocarbon mixture at 5 bar (bubble 300 K, dew 360 K) as
// the hot tube side.
class CondensingTubeSide : public TubeSideElement {
 protected:
  void SetUp() override {
    TubeSideElement::SetUp();
    fixtures::buildTwoLevelMixture();
    qcntrl.JPHTSQ = 2;
    fixedCoefficients(60.0f, 2000.0f);
    HTTSI = HTTSB + 1000.0f;
  }
  void condensing(float T, float x) {
    PROPH = PropertyPoint{};
    PROPH(21) = fixtures::kMixP1;
    PROPH(22) = T;
    PROPH(24) = x;
    int st = 0;
    PPEVAL(1, kEvalAtState, 0, 0, 0, PROPH, st);
    THOT = T;
    QUALH = x;
    IPHASH = 2;
    IHOT = 2;
    TTTSB = fixtures::kMixBubble1;
    TTTSD = fixtures::kMixDew1;
  }
};

TEST_F(CondensingTubeSide, WithTheCorrelationsUIsBelowBothFilms) {
  qpbund.JHIXSQ(1) = 0;
  qtheat.JHITSQ = 0;
  for (float x : {0.2f, 0.6f, 0.9f}) {
    SCOPED_TRACE(x);
    condensing(x < 0.5f ? 310.0f : (x < 0.8f ? 330.0f : 350.0f), x);
    run();
    ASSERT_EQ(status, 2);
    EXPECT_GT(HTTSB, HTARB) << "a condensing film outdoes the air";
    EXPECT_LT(HUARB, HTARB);
    EXPECT_LT(HUARB, HTTSB);
    EXPECT_GT(HUARB, 0.0f);
  }
}

TEST_F(CondensingTubeSide, FlowPatternByFlowDirection) {
  condensing(330.0f, 0.6f);
  const float G = GFTSR / (0.7853975f * kDi * kDi);
  struct Case {
    const char* why;
    int JFDTSQ;
    int pass;
    float factor;
  };
  const Case cases[] = {
      {"option 1: horizontal map", 1, 1, 0.0f},
      {"odd pass flows upward", 0, 1, 1.0f},
      {"even pass flows downward", 0, 2, -1.0f},
      {"a negative option flows downward", -1, 1, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    qtheat.JFDTSQ = c.JFDTSQ;
    KTSPS = c.pass;
    run();
    ASSERT_EQ(status, 2);
    const float a = CTSF01((1.0f - 0.6f) * G / PROPH(3), 0, kExchangerTubeChannel);
    const float b = CTSF01(0.6f * G / PROPH(13), 1, kExchangerTubeChannel);
    float X = 0, Y = 0;
    int expected = 0;
    CFLPAT(PROPH(1), PROPH(11), PROPH(3), PROPH(13), 0.6f, G, c.factor, a, b, kDi, X, Y, expected);
    EXPECT_EQ(code, expected);
    EXPECT_EQ(abscissa, X);
    EXPECT_EQ(ordinate, Y);
    EXPECT_NE(code, 0);
  }
}

TEST_F(CondensingTubeSide, QualityEndsMakeNoPatternAndNoAcceleration) {
  struct Case {
    const char* why;
    float T;
    float x;
    bool pattern;
    bool acceleration;
  };
  const Case cases[] = {
      {"all liquid", 300.0f, 0.0f, false, false},
      {"quality 1E-5: the acceleration's lower bound", 300.0f, 1.0e-5f, true, false},
      {"two-phase", 330.0f, 0.6f, true, true},
      {"quality 0.99999: the upper bound", 360.0f, 0.99999f, true, false},
      {"all vapour", 360.0f, 1.0f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    condensing(c.T, c.x);
    run();
    ASSERT_EQ(status, 2);
    EXPECT_EQ(code != 0, c.pattern);
    if (!c.pattern) {
      EXPECT_EQ(abscissa, 0.0f);
      EXPECT_EQ(ordinate, 0.0f);
    }
    if (!c.acceleration) {
      EXPECT_EQ(PGTSA, 0.0f);
      continue;
    }
    // The condensing flow's accelerational gradient: its quality falls by
    // the element's heat per metre of tube over the latent heat of the
    // flow, and that heat is the outside-referred flux times the outside
    // perimeter (the same as the inside flux times the inside perimeter).
    ASSERT_GT(PROPH(26), 1.0e4f) << "the record's latent heat";
    float expected = 0.0f;
    const float q = std::fabs(THOT - TCOLD) * HUARB;
    CTSF02(0.7853975f * kDi * kDi, 3.14159f * kDo, 1.0f / PROPH(26), GFTSR, q, c.x, PROPH(11),
           PROPH(1), 1, expected);
    EXPECT_NE(PGTSA, 0.0f);
    EXPECT_TRUE(relativelyNear(PGTSA, expected, 1.0e-5));
  }
}

TEST_F(CondensingTubeSide, GravityOfACondensingTubeSideUsesTheVoidFraction) {
  qgunit.ANTUIQ = 30.0f;
  condensing(330.0f, 0.6f);
  run();
  ASSERT_EQ(status, 2);
  const float G = GFTSR / (0.7853975f * kDi * kDi);
  float alpha = 0.0f, S = 0.0f;
  int st = 2;
  PGVOID(30.0f, kDi, PROPH(11), PROPH(1), G, PROPH(13), PROPH(3), 0.6f, alpha, S, st);
  ASSERT_GT(alpha, 0.6f);
  const double mixture = (1.0 - alpha) * PROPH(1) + alpha * PROPH(11);
  EXPECT_TRUE(relativelyNear(PGTSG, -9.81 * 0.5 * mixture, 1.0e-4));
  EXPECT_TRUE(nothingPrinted());
}

}  // namespace tube_side_element_test
}  // namespace keld::engine
