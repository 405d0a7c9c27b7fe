/*
 * Checks the in-tube flow pattern maps at two levels. CFLPAT is given a flow state, chooses a map
 * by the inclination s, and returns the two coordinates with a pattern code. CFLPVT and CFLPHZ are
 * given coordinates directly, which lets the tests sit exactly on a boundary or sweep a whole map.
 * The closing tests check that a result does not depend on earlier calls and that states without
 * usable coordinates are reported as outside the map.
 */
#include "engine/correlations/cflpat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/correlations/tests/correlation_test_support.h"

namespace keld::engine {
namespace {

using correlation_test::CorrelationTest;
using correlation_test::relativelyNear;

using FlowPatternMaps = CorrelationTest;

// The coordinates change meaning with the map: X with F, K or T in horizontal flow, rhoL jL^2 with
// rhoG jG^2 in upflow, and jL with jG in downflow.
struct Point {
  float abscissa = 0.0f;
  float ordinate = 0.0f;
  int code = 0;
};

// A hydrocarbon (600 and 30 kg/m3, liquid 2E-4 Pa s) in a 0.02 m tube.
Point cflpat(float x, float G, float s, float fL = 0.008f, float fG = 0.005f, float rhoG = 30.0f) {
  Point p;
  CFLPAT(600.0f, rhoG, 2.0e-4f, 1.2e-5f, x, G, s, fL, fG, 0.02f, p.abscissa, p.ordinate, p.code);
  return p;
}

// Horizontal coordinates of reference/intube_reference.py.
struct HorizontalCase {
  const char* why;
  float x;
  float G;
  float fL;
  float fG;
  int code;
  double X;
  double ordinate;
};

// The ordinate returned is the one that decided the pattern, so it differs from case to case. X
// does not depend on G, and K = F sqrt(ReL) varies as G^1.5, which is why the smooth case at a
// third of the wavy case's flux keeps its X and divides K by 3^1.5. In the first case X =
// sqrt(0.008 / 0.005) * (0.7 / 0.3) * sqrt(30 / 600) = 0.660.
TEST_F(FlowPatternMaps, HorizontalMapPatternsAndCoordinates) {
  const HorizontalCase cases[] = {
      {"annular with dispersed liquid: X below 1.6, F above curve A; ordinate F", 0.3f, 300.0f,
       0.008f, 0.005f, kAnnularDispersed, 0.6599663, 1.554037},
      {"intermittent: X above 1.6, T below TD; ordinate T", 0.05f, 50.0f, 0.008f, 0.005f,
       kIntermittent, 5.374012, 0.02319837},
      {"dispersed bubble: T above TD", 0.01f, 2000.0f, 0.008f, 0.005f, kDispersedBubble, 28.00143,
       0.9670057},
      {"stratified wavy: F below curve A, K above KC; ordinate K", 0.6f, 30.0f, 0.02f, 0.01f,
       kStratifiedWavy, 0.2108185, 10.76668},
      {"stratified smooth: K below KC", 0.6f, 10.0f, 0.02f, 0.01f, kStratifiedSmooth, 0.2108185,
       10.76668 / std::pow(3.0, 1.5)},
      {"outside the map (X above 10000): -1 with X and T", 0.00001f, 300.0f, 0.008f, 0.005f,
       kOutsideMap, 0.2828427 * 0.99999 / 0.00001,
       std::sqrt(4.0 * 0.008 * 300.0 * 300.0 * 0.99999 * 0.99999 / (2.0 * 600.0 * 0.02) /
                 (570.0 * 9.807))},
  };
  for (const HorizontalCase& c : cases) {
    SCOPED_TRACE(c.why);
    const Point p = cflpat(c.x, c.G, 0.0f, c.fL, c.fG);
    EXPECT_EQ(p.code, c.code);
    EXPECT_TRUE(relativelyNear(p.abscissa, c.X, 1.0e-5));
    EXPECT_TRUE(relativelyNear(p.ordinate, c.ordinate, 1.0e-5));
  }
}

// The vertical maps take over at s = 0.5 and -0.5, ends included; 0.4999 on either side still uses
// the horizontal map. The velocities are jG = 0.3 * 300 / 30 and jL = 0.7 * 300 / 600.
TEST_F(FlowPatternMaps, InclinationChoosesTheMap) {
  // x 0.3 at 300 kg/m2 s: jG = 3, jL = 0.35 m/s.
  const Point up = cflpat(0.3f, 300.0f, 0.5f);
  EXPECT_TRUE(relativelyNear(up.abscissa, 600.0 * 0.35 * 0.35, 1.0e-5)) << "rhoL jL^2";
  EXPECT_TRUE(relativelyNear(up.ordinate, 30.0 * 3.0 * 3.0, 1.0e-5)) << "rhoG jG^2";
  EXPECT_EQ(up.code, kUpflowAnnular) << "PG 270: B4 = 0.82 < PL 73.5 <= B5 = 1150";
  const Point down = cflpat(0.3f, 300.0f, -0.5f);
  EXPECT_TRUE(relativelyNear(down.abscissa, 0.35, 1.0e-5));
  EXPECT_TRUE(relativelyNear(down.ordinate, 3.0, 1.0e-5));
  // At jL = 0.35 the annular line lies at 1.3046 * 0.35 - 0.262 = 0.195, far below jG = 3.
  EXPECT_EQ(down.code, kDownflowAnnular);
  const Point level = cflpat(0.3f, 300.0f, 0.4999f);
  EXPECT_TRUE(relativelyNear(level.abscissa, 0.6599663, 1.0e-5)) << "the Martinelli parameter";
  EXPECT_EQ(level.code, kAnnularDispersed);
  EXPECT_EQ(cflpat(0.3f, 300.0f, -0.4999f).code, kAnnularDispersed);

  // Downflow: liquid-rich, slow vapour gives bubble-slug flow.
  EXPECT_EQ(cflpat(0.001f, 1000.0f, -1.0f).code, kDownflowBubbleSlug);
  // Upflow below PG 0.01 lies outside its map.
  EXPECT_EQ(cflpat(0.0001f, 100.0f, 1.0f).code, kOutsideMap);
}

// The pattern numbers belong to one map each: outside is 4 in downflow but 6 in upflow.
struct MapCase {
  const char* why;
  float abscissa;
  float ordinate;
  int pattern;
};

TEST_F(FlowPatternMaps, VerticalMapBoundaries) {
  // Points on a line belong to the region above it. At jL = 0 the annular line is at -0.262, so
  // even a tube without flow counts as annular.
  const MapCase downflow[] = {
      {"on the annular line jG = 1.3046 jL - 0.262: annular", 1.0f, 1.0426f, 1},
      {"just below it: oscillatory", 1.0f, 1.0425f, 2},
      {"on the lower line jG = jL - 0.4: oscillatory", 1.0f, 0.6f, 2},
      {"below the lower line: bubble-slug", 1.0f, 0.5f, 3},
      {"no flow at all: annular", 0.0f, 0.0f, 1},
      {"a negative velocity: outside", -0.1f, 1.0f, 4},
  };
  for (const MapCase& c : downflow) {
    SCOPED_TRACE(c.why);
    // 0 is not expected by any case, so a call that writes no pattern fails.
    int pattern = 0;
    CFLPVT(kDownwardFlow, c.abscissa, c.ordinate, pattern);
    EXPECT_EQ(pattern, c.pattern);
  }
  // PL comes first and PG second. A PG on the limit between two bands belongs to the lower band:
  // at PL 5200.1, PG 10 still has B2 = 5200.16 and gives bubbly slug, while PG 10.001 has B2 =
  // 5200 and gives bubbly.
  const MapCase upflow[] = {
      {"PG 1000: B5 = 1150, annular up to it", 1150.0f, 1000.0f, 1},
      {"PG 1000: wispy annular above 1150", 1151.0f, 1000.0f, 2},
      {"PG 200: churn at or below B4 = 1.75", 1.0f, 200.0f, 3},
      {"PG 100 takes the 57-100 rule: bubbly above PL 5200", 5300.0f, 100.0f, 5},
      {"PG 100: churn at or below 5200", 5000.0f, 100.0f, 3},
      {"PG 57 takes the 32-57 band (B1 = 5200.12, B2 = 5200): churn", 5000.0f, 57.0f, 3},
      {"PG 50: bubbly slug between B1 = 3090 and 5200", 4000.0f, 50.0f, 4},
      {"PG 10 lies in the 3.2-10 band (B2 = 5200.16): bubbly slug", 5200.1f, 10.0f, 4},
      {"PG just above 10 takes the 10-32 band (B2 = 5200): bubbly", 5200.1f, 10.001f, 5},
      {"PG 0.5: churn below B1 = 13.1", 10.0f, 0.5f, 3},
      {"PG 5000: wispy annular above B5 = 2355", 2400.0f, 5000.0f, 2},
      {"PG 5000: annular between B4 = 0.00054 and B5", 0.1f, 5000.0f, 1},
      {"PG below 0.01: outside", 100.0f, 0.005f, 6},
      {"PL below 0.1: outside", 0.05f, 100.0f, 6},
      {"PG above 100000: outside", 100.0f, 200000.0f, 6},
  };
  for (const MapCase& c : upflow) {
    SCOPED_TRACE(c.why);
    int pattern = 0;
    CFLPVT(kUpwardFlow, c.abscissa, c.ordinate, pattern);
    EXPECT_EQ(pattern, c.pattern);
  }
  // Starts from 7 so that the 0 below must have been written by the call.
  int pattern = 7;
  CFLPVT(kHorizontalFlow, 1.0f, 1.0f, pattern);
  EXPECT_EQ(pattern, 0) << "no vertical map for the horizontal class";
}

TEST_F(FlowPatternMaps, HorizontalMapBoundaries) {
  const float X = 1.6f;
  // Curve A at X = 1.6 is 1 / 5.842, about 0.171. It is computed in float because one case needs F
  // to fall on the curve itself, where the flow counts as stratified.
  const float FA = 1.0f / (0.7f * X * X + 2.0f * X + 0.85f);
  struct HzCase {
    const char* why;
    float X, F, K, T;
    int pattern;
  };
  const HzCase cases[] = {
      {"X 1.6 above curve A: annular dispersed liquid", 1.6f, 2.0f * FA, 1.0f, 100.0f, 3},
      {"X just above 1.6: intermittent by T", 1.6001f, 2.0f * FA, 1.0f, 0.01f, 4},
      {"X just above 1.6: dispersed bubble by T", 1.6001f, 2.0f * FA, 1.0f, 100.0f, 5},
      {"F equal to curve A: stratified", 1.6f, FA, 0.01f, 100.0f, 1},
      {"stratified wavy above KC", 1.6f, FA, 100.0f, 100.0f, 2},
      {"X below 0.001: outside", 0.0009f, 1.0f, 1.0f, 1.0f, 6},
      {"X above 10000: outside", 10001.0f, 1.0f, 1.0f, 1.0f, 6},
      {"stratified side with F below 0.001: outside", 1000.0f, 0.0005f, 1.0f, 1.0f, 6},
      {"F above 10: outside", 1.0f, 11.0f, 1.0f, 1.0f, 6},
  };
  for (const HzCase& c : cases) {
    SCOPED_TRACE(c.why);
    int pattern = 0;
    CFLPHZ(c.X, c.F, c.K, c.T, pattern);
    EXPECT_EQ(pattern, c.pattern);
  }
}

// Every point with non-negative velocities gets a pattern of the downflow
// map, and every point inside the ranges of the other two maps one of theirs.
TEST_F(FlowPatternMaps, EveryPointOfAMapGetsAPattern) {
  for (float jL = 0.0f; jL <= 20.0f; jL += 0.05f) {
    for (float jG = 0.0f; jG <= 30.0f; jG += 0.05f) {
      int pattern = 0;
      CFLPVT(kDownwardFlow, jL, jG, pattern);
      // ASSERT stops at the first gap; EXPECT could print a line for thousands of grid points.
      ASSERT_TRUE(pattern >= 1 && pattern <= 3) << jL << " " << jG;
    }
  }
  // The ranges span seven decades, so the steps are factors; a fixed step would miss the narrow
  // bands at the low end.
  for (float PL = 0.1f; PL <= 1.0e6f; PL *= 1.05f) {
    for (float PG = 0.01f; PG <= 1.0e5f; PG *= 1.05f) {
      int pattern = 0;
      CFLPVT(kUpwardFlow, PL, PG, pattern);
      ASSERT_TRUE(pattern >= 1 && pattern <= 5) << PL << " " << PG;
    }
  }
  for (float X = 0.001f; X <= 1.0e4f; X *= 1.1f) {
    for (float F = 0.001f; F <= 10.0f; F *= 1.1f) {
      // K and T take the same low, middle or high value, since which of them decides depends on X
      // and F.
      for (float KT : {0.001f, 1.0f, 1000.0f}) {
        int pattern = 0;
        CFLPHZ(X, F, KT, KT, pattern);
        ASSERT_TRUE(pattern >= 1 && pattern <= 5) << X << " " << F;
      }
    }
  }
}

// The same state gives the same point whatever was evaluated before it.
TEST_F(FlowPatternMaps, ResultDependsOnlyOnTheState) {
  struct State {
    float x, G, s, rhoG;
  };
  // The states use all three maps, and include one beyond the horizontal range and one with no
  // vapour density, so that a refused state is also tried as a predecessor.
  const State states[] = {
      {0.3f, 300.0f, 0.0f, 30.0f},     {0.05f, 50.0f, 0.0f, 30.0f}, {0.3f, 300.0f, 1.0f, 30.0f},
      {0.001f, 1000.0f, -1.0f, 30.0f}, {0.6f, 10.0f, 0.2f, 30.0f},  {0.00001f, 300.0f, 0.0f, 30.0f},
      {0.3f, 300.0f, 0.0f, 0.0f},      {0.9f, 3000.0f, 0.7f, 5.0f}, {0.5f, 200.0f, -0.8f, 100.0f}};
  std::vector<Point> first;
  for (const State& s : states)
    first.push_back(cflpat(s.x, s.G, s.s, 0.008f, 0.005f, s.rhoG));
  // Again in reverse order, each after an evaluation of every other state.
  for (std::size_t i = std::size(states); i-- > 0;) {
    // In the first pass a state followed only those listed before it; here it follows the whole
    // list, so a value kept between calls would show.
    for (const State& other : states)
      cflpat(other.x, other.G, other.s, 0.008f, 0.005f, other.rhoG);
    const State& s = states[i];
    const Point p = cflpat(s.x, s.G, s.s, 0.008f, 0.005f, s.rhoG);
    // Compared exactly: the same inputs must go through the same arithmetic, and a tolerance could
    // hide a small leftover.
    EXPECT_EQ(p.code, first[i].code) << i;
    EXPECT_EQ(p.abscissa, first[i].abscissa) << i;
    EXPECT_EQ(p.ordinate, first[i].ordinate) << i;
  }
}

TEST_F(FlowPatternMaps, RefusesStatesNoMapCanTake) {
  // jG = x G / rhoG has no value at zero vapour density, so both coordinates come back as 0 with
  // the outside code.
  const Point noVapour = cflpat(0.3f, 300.0f, 1.0f, 0.008f, 0.005f, 0.0f);
  EXPECT_EQ(noVapour.code, kOutsideMap);
  EXPECT_EQ(noVapour.abscissa, 0.0f);
  EXPECT_EQ(noVapour.ordinate, 0.0f);
  // X has both x and the vapour friction factor in its denominator, and F divides by the density
  // difference, so each of these horizontal states would lead to a division by zero.
  EXPECT_EQ(cflpat(0.0f, 300.0f, 0.0f).code, kOutsideMap) << "horizontal at x 0";
  EXPECT_EQ(cflpat(0.3f, 300.0f, 0.0f, 0.008f, 0.0f).code, kOutsideMap) << "no vapour factor";
  EXPECT_EQ(cflpat(0.3f, 300.0f, 0.0f, 0.008f, 0.005f, 600.0f).code, kOutsideMap)
      << "no density difference";
  EXPECT_EQ(cflpat(0.3f, -300.0f, 0.0f).code, kOutsideMap) << "negative mass flux";
}

}  // namespace
}  // namespace keld::engine
