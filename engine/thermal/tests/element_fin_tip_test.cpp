#include <gtest/gtest.h>

#include <cmath>

#include "engine/common/value_helpers.h"
#include "engine/thermal/fin_tip.h"
#include "engine/thermal/tests/element_test_support.h"

namespace keld::engine {
namespace {

using element_test::ElementTest;
using element_test::occurrences;

using FinTip = ElementTest;

// Ratio of tip to base excess temperature that QTEMPF reports.
float tipRatio(const FinTipData& fin, float h, int* status = nullptr) {
  const float TTARL = 300.0f, TTARW = 340.0f;
  float TTFNT = 0.0f;
  int st = 2;
  QTEMPF(fin, h, TTARL, TTARW, TTFNT, 0, st);
  if (status) *status = st;
  return (TTFNT - TTARL) / (TTARW - TTARL);
}

FinTipData stud(float k, float perimeter, float section, float length) {
  FinTipData f;
  f.JTPFN = 11;
  f.CNFNM = k;
  f.DDFNP = perimeter;
  f.ACFNS = section;
  f.RDFNH = length;
  return f;
}

FinTipData annular(float k, float root, float tip, float thickness) {
  FinTipData f;
  f.JTPFN = 1;
  f.CNFNM = k;
  f.DIFNR = root;
  f.DIFNT = tip;
  f.ZDFNT = thickness;
  return f;
}

// A stud is a pin fin with a convecting tip: theta_L/theta_b = 1/(cosh mL +
// (h/mk) sinh mL), m = sqrt(h P/(k A)), evaluated here in double precision.
// The row with mk = h is where the published B = (m + h/k)/(m - h/k) has no
// value; the ratio itself is regular there.
TEST_F(FinTip, StudsArePinFinsWithAConvectingTip) {
  struct Case {
    float h, k, d, length;
    const char* why;
  };
  const Case cases[] = {
      {60.0f, 45.0f, 0.0127f, 0.019f, "steel stud in flue gas"},
      {300.0f, 16.0f, 0.006f, 0.025f, "long stainless stud: a cold tip"},
      {20.0f, 200.0f, 0.01f, 0.01f, "short aluminium stud: tip near the base"},
      {100.0f, 0.2f, 0.002f, 0.01f, "mk = h"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const double P = 3.14159 * c.d, A = 0.7853975 * c.d * c.d;
    const double m = std::sqrt(c.h * P / (c.k * A));
    const double expected =
        1.0 / (std::cosh(m * c.length) + c.h / (m * c.k) * std::sinh(m * c.length));
    EXPECT_NEAR(tipRatio(stud(c.k, static_cast<float>(P), static_cast<float>(A), c.length), c.h),
                expected, 1e-5);
  }
}

// Annular fins: X = 2.638 m' (1 - r)^1.023 with m' = sqrt(h de^2/(2 k t)),
// phi = X^2 e^X/(e^X - 1)^2; above X = ln 1E10 = 23.03 the tip is at the
// X-side bulk temperature.
TEST_F(FinTip, AnnularFinsFollowTheirRatioUpToItsCutOff) {
  const auto expected = [](double h, double k, double root, double tip, double t) {
    const double mp = std::sqrt(h * tip * tip / (2.0 * k * t));
    const double X = std::fmin(2.638 * mp * std::pow(1.0 - root / tip, 1.023), 24.0);
    const double e = std::exp(X);
    return e > 1e10 ? 0.0 : X * X * e / ((e - 1.0) * (e - 1.0));
  };
  struct Case {
    float h, k, root, tip, t;
    const char* why;
  };
  const Case cases[] = {
      {60.0f, 200.0f, 0.0254f, 0.0572f, 0.0004f, "aluminium fin in air"},
      {60.0f, 45.0f, 0.0254f, 0.0572f, 0.0004f, "steel fin in air"},
      {1.0f, 200.0f, 0.0254f, 0.0300f, 0.001f, "short thick fin"},
      {2.0e4f, 10.0f, 0.0254f, 0.2f, 0.0002f, "X above 23.03"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_NEAR(tipRatio(annular(c.k, c.root, c.tip, c.t), c.h),
                expected(c.h, c.k, c.root, c.tip, c.t), 1e-5);
  }
  EXPECT_EQ(tipRatio(annular(10.0f, 0.0254f, 0.2f, 0.0002f), 2.0e4f), 0.0f);
  EXPECT_EQ(occurrences(4032), 0);
}

TEST_F(FinTip, NoTemperatureDifferenceLeavesTheTipAtTheBulk) {
  const FinTipData fins[] = {stud(45.0f, 0.04f, 1.3e-4f, 0.02f),
                             annular(200.0f, 0.0254f, 0.0572f, 0.0004f),
                             annular(0.01f, 0.0254f, 0.3f, 0.0001f)};
  for (const FinTipData& f : fins) {
    float TTFNT = 0.0f;
    int st = 2;
    QTEMPF(f, 80.0f, 315.5f, 315.5f, TTFNT, 0, st);
    EXPECT_EQ(TTFNT, 315.5f);
    EXPECT_EQ(st, 2);
  }
}

// Non-circular tubes: plate fins take the circle of the pitch rectangle and
// the root diameter and say nothing; an elliptical fin takes 4 A/P of its
// outline and of the tube outline grown by the collar, and says so with 4032.
TEST_F(FinTip, NonCircularFinsUseEquivalentDiameters) {
  const double pi = 3.14159;
  const auto ellipseDiameter = [pi](double M, double N) {
    const double a = M / 2, b = N / 2;
    const double P = pi * (3.0 * (a + b) - std::sqrt((3.0 * a + b) * (a + 3.0 * b)));
    return pi * M * N / P;
  };
  const auto ratio = [](double h, double k, double t, double de, double r) {
    const double X = 2.638 * std::sqrt(h * de * de / (2.0 * k * t)) * std::pow(1.0 - r, 1.023);
    const double e = std::exp(X);
    return X * X * e / ((e - 1.0) * (e - 1.0));
  };
  const float h = 50.0f;
  FinTipData plate = annular(200.0f, 0.0262f, 0.0f, 0.00015f);
  plate.JTPFN = 7;
  plate.JSHTU = 1;
  plate.XDTUP = 0.0254f;
  plate.YDTUP = 0.0318f;
  plate.DMTUE = 0.036f;
  plate.DNTUE = 0.014f;
  const double dePlate = 2.0 * std::sqrt(0.0254 * 0.0318 / pi);
  EXPECT_NEAR(tipRatio(plate, h), ratio(h, 200.0, 0.00015, dePlate, 0.0262 / dePlate), 1e-5);
  EXPECT_EQ(occurrences(4032), 0);

  FinTipData oval = annular(200.0f, 0.0f, 0.0f, 0.0004f);
  oval.JSHTU = 1;
  oval.DMFND = 0.066f;
  oval.DNFND = 0.044f;
  oval.DMTUE = 0.036f;
  oval.DNTUE = 0.014f;
  oval.DDFNR = 0.0004f;
  const double de = ellipseDiameter(0.066, 0.044);
  const double root = ellipseDiameter(0.0368, 0.0148);
  EXPECT_NEAR(tipRatio(oval, h), ratio(h, 200.0, 0.0004, de, root / de), 1e-5);
  EXPECT_EQ(occurrences(4032), 1);
  EXPECT_NEAR(element_test::recordOf(4032).realValues(3), de, 1e-6);
  // Every element raises it again; the record keeps the last fin's values.
  tipRatio(oval, h);
  EXPECT_EQ(occurrences(4032), 2);
  oval.DMFND = 0.070f;
  tipRatio(oval, h);
  EXPECT_EQ(occurrences(4032), 3);
  EXPECT_EQ(element_test::recordOf(4032).realValues(1), 0.070f);
  EXPECT_NEAR(element_test::recordOf(4032).realValues(3), ellipseDiameter(0.070, 0.044), 1e-6);
}

// A fin without conductivity, thickness or stud section cannot be evaluated:
// 4033 and a fatal status, without a floating-point fault.
TEST_F(FinTip, UnusableFinDataStopWith4033) {
  const FinTipData fins[] = {annular(0.0f, 0.0254f, 0.0572f, 0.0004f),
                             annular(200.0f, 0.0254f, 0.0572f, 0.0f),
                             stud(45.0f, 0.04f, 0.0f, 0.02f)};
  int expected = 0;
  for (const FinTipData& f : fins) {
    int st = 2;
    tipRatio(f, 60.0f, &st);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(element_test::fatalCount(), ++expected);
    EXPECT_EQ(element_test::recordOf(4033).intValues(1), f.JTPFN);
  }
}

// The sums weight each element by the tubes it stands for; the surface
// effectiveness goes to the fin group of the row, rows beyond the third
// band counting for group 4.
TEST_F(FinTip, SumsWeightTheElementByItsTubes) {
  qgtube.NFNLRQ(1) = 2;
  qgtube.NFNLRQ(2) = 4;
  qgtube.NFNLRQ(3) = 6;
  qgtube.NFNLRQ(4) = 0;
  FArray<float, 4> ESARS;
  ESARS(1) = 0.9f;
  ESARS(2) = 0.8f;
  ESARS(3) = 0.7f;
  ESARS(4) = 0.6f;
  int st = 2;
  QHTSUM(ESARS, 2.0e-4f, 1.0e-4f, 50.0f, 2000.0f, 40.0f, 1, 3.0f, 0, st);
  QHTSUM(ESARS, 2.0e-4f, 1.0e-4f, 50.0f, 2000.0f, 40.0f, 7, 2.0f, 0, st);
  QHTSUM(ESARS, 2.0e-4f, 1.0e-4f, 50.0f, 2000.0f, 40.0f, 5, 1.0f, 0, st);
  const QHUNIT& u = qhunit;
  EXPECT_FLOAT_EQ(u.HUTXSQ, 6.0f * 40.0f);
  EXPECT_FLOAT_EQ(u.HTTSSQ, 6.0f * 40.0f / 2000.0f);
  EXPECT_FLOAT_EQ(u.HTXSSQ, 6.0f * 40.0f / 50.0f);
  EXPECT_FLOAT_EQ(u.HRTFSQ, 6.0f * 40.0f * 2.0e-4f);
  EXPECT_FLOAT_EQ(u.HRXFSQ, 6.0f * 40.0f * 1.0e-4f);
  EXPECT_FLOAT_EQ(u.ESARSQ(1), 3.0f * 0.9f);
  EXPECT_FLOAT_EQ(u.ESARSQ(2), 0.0f);
  EXPECT_FLOAT_EQ(u.ESARSQ(3), 1.0f * 0.7f);
  EXPECT_FLOAT_EQ(u.ESARSQ(4), 2.0f * 0.6f) << "row 7 lies beyond NFNLRQ(3)";
  EXPECT_EQ(st, 2);
}

// The coefficients an element enters the sums with when its two states
// share its length: their products in QHTSUM give the length means of U,
// U/hT, U/hX, U Rt, U Rx and the effectiveness, an unset tube-side fouling
// counting as none.
TEST_F(FinTip, LengthMeanOfTwoStatesKeepsTheSumsProducts) {
  ElementFilms a, b;
  a.HUARB = 400.0f, a.HTTSB = 1000.0f, a.HTARB = 1200.0f, a.HRTFS = 1.0e-4f, a.HRXFS = 2.0e-4f;
  b.HUARB = 200.0f, b.HTTSB = 300.0f, b.HTARB = 1100.0f, b.HRTFS = kUnset, b.HRXFS = 3.0e-4f;
  a.ESARS(1) = 0.8f;
  b.ESARS(1) = 0.6f;
  const ElementFilms m = lengthWeightedFilms(a, b, 0.25f);
  EXPECT_FLOAT_EQ(m.HUARB, 0.25f * 400.0f + 0.75f * 200.0f);
  EXPECT_FLOAT_EQ(m.HUARB / m.HTTSB, 0.25f * 0.4f + 0.75f * 200.0f / 300.0f);
  EXPECT_FLOAT_EQ(m.HUARB / m.HTARB, 0.25f * 400.0f / 1200.0f + 0.75f * 200.0f / 1100.0f);
  EXPECT_FLOAT_EQ(m.HUARB * m.HRTFS, 0.25f * 400.0f * 1.0e-4f);
  EXPECT_FLOAT_EQ(m.HUARB * m.HRXFS, 0.25f * 400.0f * 2.0e-4f + 0.75f * 200.0f * 3.0e-4f);
  EXPECT_FLOAT_EQ(m.ESARS(1), 0.25f * 0.8f + 0.75f * 0.6f);
  EXPECT_FLOAT_EQ(lengthWeightedFilms(a, b, 1.0f).HTTSB, a.HTTSB);
  EXPECT_FLOAT_EQ(lengthWeightedFilms(a, b, 0.0f).HTTSB, b.HTTSB);
}

// Each part of an element that holds a phase boundary is as long as its heat
// load needs with its coefficient and its mean temperature difference: half
// the heat at twice the coefficient takes a third of the length. Parts whose
// differences do not keep one sign have no lengths to compare: the heat
// share stands.
TEST_F(FinTip, PartsOfAPhaseBoundaryElementTakeTheLengthTheirHeatNeeds) {
  PhaseBoundaryElement e;
  e.a.HUARB = 800.0f;
  e.b.HUARB = 400.0f;
  e.TTTSA = e.TTTSB = e.boundaryTemperature = 350.0f;
  e.TTARA = e.TTARB = 300.0f;
  e.heatShareA = 0.5f;
  EXPECT_NEAR(lengthShareBeforeBoundary(e), 1.0f / 3.0f, 1e-6f);
  // Half the temperature difference at the end lengthens the part after
  // the boundary: its mean difference is 37.5 K against 50 K.
  e.TTTSB = 325.0f;
  EXPECT_NEAR(lengthShareBeforeBoundary(e), 0.25f / (0.25f + 0.5f * 50.0f / 37.5f), 1e-5f);
  e.TTTSB = 250.0f;
  EXPECT_FLOAT_EQ(lengthShareBeforeBoundary(e), 0.5f);
}

}  // namespace
}  // namespace keld::engine
