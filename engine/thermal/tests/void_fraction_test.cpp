/*
 * Compares PGVOID, which turns quality, mass flux, densities and viscosities into a void fraction
 * alpha and a slip ratio S, with the same correlation evaluated in double precision by slipByHand.
 * The tests follow the ways a call can end: an early return at the quality ends, a stop on
 * unusable input, or a correlation result with or without range warning 4512. Each call passes
 * status in as 2, and it comes back as 2 unless the input made the routine stop, which sets it to
 * 1.
 */
#include "engine/thermal/void_fraction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/thermal/tests/tube_side_test_support.h"

namespace keld::engine {
namespace void_fraction_test {

using tube_side_test::counted;
using tube_side_test::nothingPrinted;
using tube_side_test::printed;
using tube_side_test::relativelyNear;
using tube_side_test::TubeSideTest;

using VoidFraction = TubeSideTest;

// The slip correlation written out in double precision from its published
// form, with the inclination constant C given: S and alpha.
struct Slip {
  double S;
  double alpha;
};
// With C = 1.667 and the hydrocarbon below at G = 500 and x = 0.2: R = 160 / 16 = 10, L1 = 1, L2 =
// -1.358, L3 = 2.699 and Q = 0.604, so S = 10^0.396 = 2.488 and alpha = 1 / 1.2488 = 0.801. Needs
// x strictly between 0 and 1, because R divides by 1 - x and S / R divides by R.
Slip slipByHand(double C, double G, double x, double rhoL, double rhoV, double muL, double muV) {
  const double R = x * rhoL / ((1.0 - x) * rhoV);
  const double L1 = std::log10(R);
  const double L2 = std::log10(rhoV / rhoL) + 0.2 * std::log10(muL / muV);
  // The floor of 1 makes a mass flux below 10 act as 10.
  const double L3 = std::max(std::log10(G), 1.0);
  const double Q = 1.0 + 0.1292 * L2 * (1.0 - 0.3792 * L1) * (L2 + 4.007) * (1.0 + 0.1377 * L3);
  const double S = std::max(std::pow(10.0, -C * L2 * Q / (L3 + 0.7563)), 1.0);
  return {S, 1.0 / (1.0 + S / R)};
}

// A hydrocarbon of density ratio 40 at 500 kg/m2 s in a 0.02 m tube.
constexpr float kRhoL = 800.0f, kRhoV = 20.0f, kMuL = 2.0e-4f, kMuV = 1.2e-5f, kD = 0.02f;

TEST_F(VoidFraction, InclinationConstantByAngle) {
  struct Case {
    const char* why;
    float angle;
    double C;
  };
  const double rad = 3.14159 / 180.0;
  // The tolerance is tight enough to tell the vertical constants from the inclined formula: at 90
  // degrees the formula gives 1.667 - 0.1854 = 1.4816 instead of 1.482, which moves S by about
  // 2E-4, ten times the 2E-5 allowed.
  const Case cases[] = {
      {"horizontal", 0.0f, 1.667},
      {"vertical upflow", 90.0f, 1.482},
      {"vertical downflow", -90.0f, 1.081},
      {"45 degrees up: 1.667 - 0.00206 x 45 + 0.247 x sin 90", 45.0f, 1.8213},
      {"30 degrees down", -30.0f, 1.667 + 0.00652 * -30.0 + 0.772 * std::sin(-60.0 * rad)},
      {"below 1E-5 rad counts as horizontal", 0.0005f, 1.667},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Neither result can be -1, so a call that leaves them unwritten fails.
    float alpha = -1.0f, S = -1.0f;
    int status = 2;
    PGVOID(c.angle, kD, kRhoV, kRhoL, 500.0f, kMuV, kMuL, 0.2f, alpha, S, status);
    // PGVOID takes vapour before liquid, slipByHand takes liquid before vapour; a swapped pair
    // would still compile.
    const Slip expected = slipByHand(c.C, 500.0, 0.2, kRhoL, kRhoV, kMuL, kMuV);
    EXPECT_TRUE(relativelyNear(S, expected.S, 2.0e-5));
    EXPECT_TRUE(relativelyNear(alpha, expected.alpha, 2.0e-5));
    EXPECT_EQ(status, 2);
  }
  // The horizontal case against the correlation package's reference script
  // (engine/correlations/tests/reference/intube_reference.py).
  float alpha = 0.0f, S = 0.0f;
  int status = 2;
  PGVOID(0.0f, kD, kRhoV, kRhoL, 500.0f, kMuV, kMuL, 0.2f, alpha, S, status);
  EXPECT_TRUE(relativelyNear(S, 2.487791, 2.0e-5));
  EXPECT_TRUE(relativelyNear(alpha, 0.8007822, 2.0e-5));
  EXPECT_EQ(counted(4512), 0);
}

TEST_F(VoidFraction, QualityEndsNeedNoOtherInput) {
  struct Case {
    const char* why;
    float x;
    float alpha;
  };
  const Case cases[] = {
      {"quality 0 is all liquid", 0.0f, 0.0f},
      {"just below 1E-5 is liquid", 0.99e-5f, 0.0f},
      {"quality 1 is all vapour", 1.0f, 1.0f},
      {"above 0.99999 is vapour", 0.999995f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    float alpha = -1.0f, S = -1.0f;
    int status = 2;
    // No flow and no properties: the ends are returned before any test.
    PGVOID(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, c.x, alpha, S, status);
    EXPECT_EQ(alpha, c.alpha);
    EXPECT_EQ(S, 1.0f);
    EXPECT_EQ(status, 2);
  }
  EXPECT_TRUE(nothingPrinted());
  EXPECT_EQ(counted(4512), 0);
}

TEST_F(VoidFraction, SlipBelowOneIsHomogeneous) {
  // A vapour denser than the liquid gives a computed slip below 1 (and lies
  // outside the correlation's range: 4512).
  float alpha = 0.0f, S = 0.0f;
  int status = 2;
  // Passing kMuV for both viscosities removes the viscosity term, so L2 = log10(40 / 20) = 0.301
  // is positive, the exponent turns negative and S is held at 1. With R = 6 / 28 = 0.214, alpha is
  // 0.214 / 1.214 = 0.176.
  PGVOID(0.0f, kD, 40.0f, 20.0f, 500.0f, kMuV, kMuV, 0.3f, alpha, S, status);
  const double R = 0.3 * 20.0 / (0.7 * 40.0);
  EXPECT_EQ(S, 1.0f);
  EXPECT_TRUE(relativelyNear(alpha, 1.0 / (1.0 + 1.0 / R), 1.0e-6));
  EXPECT_EQ(status, 2);
  EXPECT_EQ(counted(4512), 1);
}

TEST_F(VoidFraction, StatesOutsideTheCorrelationWarnAndKeepTheirValues) {
  struct Case {
    const char* why;
    float G;
    float d;
    double expectedG;  // the mass flux the correlation works with
  };
  const Case cases[] = {
      {"mass flux below 10 works as 10", 5.0f, kD, 10.0},
      {"mass flux 10.5 below the range end 11", 10.5f, kD, 10.5},
      {"mass flux above 9086", 10000.0f, kD, 10000.0},
      {"diameter below 0.009 m", 500.0f, 0.008f, 500.0},
      {"diameter above 0.216 m", 500.0f, 0.25f, 500.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The count runs on over the cases, so each one is measured from its own start.
    const int before = counted(4512);
    float alpha = 0.0f, S = 0.0f;
    int status = 2;
    PGVOID(0.0f, c.d, kRhoV, kRhoL, c.G, kMuV, kMuL, 0.2f, alpha, S, status);
    // The diameter has no place in the formula; outside 0.009 to 0.216 m it raises the warning and
    // leaves the result alone.
    const Slip expected = slipByHand(1.667, c.expectedG, 0.2, kRhoL, kRhoV, kMuL, kMuV);
    EXPECT_TRUE(relativelyNear(S, expected.S, 2.0e-5));
    EXPECT_TRUE(relativelyNear(alpha, expected.alpha, 2.0e-5));
    EXPECT_EQ(status, 2);
    EXPECT_EQ(counted(4512), before + 1);
  }
}

TEST_F(VoidFraction, SuspectInputStopsWith4511) {
  struct Case {
    const char* why;
    float G, d, rhoV, rhoL, muV, muL;
  };
  const Case cases[] = {
      {"no mass flux", 0.0f, kD, kRhoV, kRhoL, kMuV, kMuL},
      {"negative mass flux", -500.0f, kD, kRhoV, kRhoL, kMuV, kMuL},
      {"no diameter", 500.0f, 0.0f, kRhoV, kRhoL, kMuV, kMuL},
      {"no liquid viscosity", 500.0f, kD, kRhoV, kRhoL, kMuV, 0.0f},
      {"no vapour viscosity", 500.0f, kD, kRhoV, kRhoL, 0.0f, kMuL},
      {"no vapour density", 500.0f, kD, 0.0f, kRhoL, kMuV, kMuL},
      {"no liquid density", 500.0f, kD, kRhoV, 0.0f, kMuV, kMuL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    float alpha = 0.0f, S = 0.0f;
    int status = 2;
    // A quality of 0.5 keeps the call away from the early returns at the ends, so the input checks
    // are reached.
    PGVOID(10.0f, c.d, c.rhoV, c.rhoL, c.G, c.muV, c.muL, 0.5f, alpha, S, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(alpha, 1.0f);
    EXPECT_EQ(S, 1.0f);
  }
  EXPECT_TRUE(printed(4511));
}

TEST_F(VoidFraction, MonitorLevelsWriteInputsAndResults) {
  constexpr int kMonitor = 62;
  ASSERT_TRUE(platform::openUnitMemory(kMonitor, "monitor"));
  qdvice.MONTRQ = kMonitor;
  float alpha = 0.0f, S = 0.0f;
  int status = 2;
  PGVOID(0.0f, kD, kRhoV, kRhoL, 500.0f, kMuV, kMuL, 0.2f, alpha, S, status);
  EXPECT_TRUE(platform::memoryRecords(kMonitor)->empty()) << "both levels off";
  qmontr.JMNTRQ(6) = 1;
  qmontr.JMNTRQ(17) = 1;
  PGVOID(0.0f, kD, kRhoV, kRhoL, 500.0f, kMuV, kMuL, 0.2f, alpha, S, status);
  std::string text;
  for (const std::string& r : *platform::memoryRecords(kMonitor))
    text += r + "\n";
  // Searching for fragments leaves the rest of the layout free. XGTSL must echo the quality 0.2
  // and IERFTL the status 2.
  EXPECT_NE(text.find(" S/R PGVOID INPUT TRACE"), std::string::npos) << text;
  EXPECT_NE(text.find(" S/R PGVOID MONITOR OUTPUT"), std::string::npos) << text;
  EXPECT_NE(text.find("XGTSL =  2.0000E-01"), std::string::npos) << text;
  EXPECT_NE(text.find("IERFTL =  2"), std::string::npos) << text;
}

}  // namespace void_fraction_test
}  // namespace keld::engine
