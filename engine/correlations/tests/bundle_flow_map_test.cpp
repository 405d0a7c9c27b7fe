// Two-phase flow-pattern map for flow across tube bundles.

#include <cmath>

#include "engine/correlations/csfmap.h"
#include "engine/correlations/tests/twophase_records.h"

namespace keld::engine {
namespace {

using correlation_test::CorrelationTest;
using correlation_test::mixtureRecord;
using correlation_test::relativelyNear;

using BundleFlowMap = CorrelationTest;

// Used both for the scale below and as an argument of CSFMAP; if the two differed, the wanted u
// and the expected Gb would no longer match the map.
constexpr float kLength = 0.05f;  // the bundle length of the map

// The map's boundary curves in y = 1/Xtt.
double B1(double y) {
  return 0.22433 * y + 0.02056 - 0.008630219 * y * y + 0.000150667 * y * y * y -
         9.14939e-7 * y * y * y * y;
}
double B3(double y) { return 2.0733 * y - 2.823328 * y * y + 2.41898 * y * y * y; }
double B4(double y) { return 0.1793 * y + 1.2244 - 0.00864747 * y * y + 0.000128097 * y * y * y; }
double H1(double y) { return 0.86506 * y - 0.03013 - 0.10834 * y * y + 0.00786774 * y * y * y; }
double H3(double y) {
  return 2.73729 - 0.205223 * y + 0.0091001 * y * y - 0.0001377247 * y * y * y;
}

struct MapCall {
  int orientation;
  double Xtt;  // wanted Martinelli parameter
  double u;    // wanted dimensionless vapour velocity
  int pattern;
  bool boundaryFromCurve;  // Gb from the curve (else ub = 20)
  double (*curve)(double);
  int flag1, flag2, flag3;
  const char* why;
};

// Each case names a wanted point of the map, and the loop solves the coordinate definitions
// backwards for the quality and mass velocity that land on it. A wrong coordinate in CSFMAP
// therefore shows up as a wrong pattern or a wrong Gb.
TEST_F(BundleFlowMap, PatternsFlagsAndBoundaryMassVelocity) {
  const PropertyPoint r = mixtureRecord(310.0f, 0.5f);
  // The property part of Xtt = K ((1 - x) / x)^0.9: r(1) and r(11) are the liquid and vapour
  // densities, r(3) and r(13) the viscosities.
  const double K = std::sqrt(double{r(11)} / r(1)) * std::pow(double{r(3)} / r(13), 0.1);
  // The vapour mass velocity G x at which u is 1, so u = G x / scale.
  const double scale = std::sqrt(2.0 * kLength * 9.81 * r(11) * (double{r(1)} - r(11)));
  const MapCall cases[] = {
      {kBundleMapVertical, 0.5, 1.0, 2, false, nullptr, 0, 0, 0,
       "vertical, Xtt 0.5 between B1 and B4: pattern 2, ub stays 20"},
      {kBundleMapVertical, 0.5, 2.0, 1, false, nullptr, 0, 0, 0, "vertical above B4"},
      {kBundleMapVertical, 0.5, 0.2, 3, false, nullptr, 0, 0, 0, "vertical below B1"},
      {kBundleMapVertical, 0.02, 3.0, 1, false, nullptr, 0, 0, 0, "vertical, Xtt below 0.026"},
      {kBundleMapVertical, 0.01, 3.5, 1, false, nullptr, 1, 1, 0, "vertical, out of range, fast"},
      {kBundleMapVertical, 3.0, 0.3, 2, true, B3, 0, 0, 0, "vertical, Xtt above 2: ub = B3"},
      {kBundleMapHorizontal, 0.1, 3.0, 1, false, nullptr, 0, 0, 0, "horizontal above H3"},
      {kBundleMapHorizontal, 0.1, 1.0, 5, false, nullptr, 0, 0, 1, "horizontal below H3"},
      {kBundleMapHorizontal, 0.5, 2.0, 4, false, nullptr, 0, 0, 0, "horizontal above H1"},
      {kBundleMapHorizontal, 3.0, 0.1, 5, true, H1, 1, 0, 1,
       "horizontal, Xtt 3.0: out of range and intermittent below H1"},
  };
  for (const MapCall& c : cases) {
    SCOPED_TRACE(c.why);
    // Xtt solved for x. With Xtt equal to K the phase ratio (1 - x) / x is 1 and x is 0.5.
    const double x = 1.0 / (1.0 + std::pow(c.Xtt / K, 1.0 / 0.9));
    const float G = static_cast<float>(c.u * scale / x);
    float Gb = -1.0f;
    int pattern = -1, status = -1;
    FArray<int, 6> flags;
    // 7 is neither flag value, so a flag left unwritten fails the checks below.
    flags.fill(7);
    CSFMAP(G, static_cast<float>(x), r, kLength, Gb, c.orientation, pattern, flags, status);
    EXPECT_EQ(pattern, c.pattern);
    EXPECT_EQ(flags(1), c.flag1);
    EXPECT_EQ(flags(2), c.flag2);
    EXPECT_EQ(flags(3), c.flag3);
    EXPECT_EQ(flags(4) + flags(5) + flags(6), 0);
    EXPECT_EQ(status, c.flag1 + c.flag2 + c.flag3 > 0 ? 1 : 0);
    // The expected boundary is a velocity ub; scale / x turns it into a mass velocity, as it did
    // for G.
    const double ub = c.boundaryFromCurve ? c.curve(1.0 / c.Xtt) : 20.0;
    EXPECT_TRUE(relativelyNear(Gb, ub * scale / x, 1e-3));
  }
  // The cases sit inside their regions.
  EXPECT_LT(B1(2.0), 1.0);
  // Xtt 0.5 gives y = 2, where B1 is about 0.436 and B4 about 1.549: u = 0.2, 1.0 and 2.0 fall
  // below, between and above them.
  EXPECT_GT(B4(2.0), 1.0);
  EXPECT_LT(B1(50.0), 3.0);
  EXPECT_GT(B3(1.0 / 3.0), 0.3);
  EXPECT_LT(H1(2.0), 2.0);
  EXPECT_LT(H3(10.0), 3.0);
  // H3(10) is about 1.457, so at Xtt 0.1 u = 1.0 lies below the curve and u = 3.0 above it.
  EXPECT_GT(H3(10.0), 1.0);
  EXPECT_GT(H1(1.0 / 3.0), 0.1);
}

TEST_F(BundleFlowMap, AllLiquidLeavesTheBoundaryUnwritten) {
  const PropertyPoint r = mixtureRecord(300.0f, 0.0f);
  float Gb = -1.0f;
  int pattern = -1, status = -1;
  FArray<int, 6> flags;
  CSFMAP(100.0f, 0.0f, r, kLength, Gb, kBundleMapVertical, pattern, flags, status);
  // At x = 0 the starting value must survive, while the range flag is still set.
  EXPECT_EQ(Gb, -1.0f);
  EXPECT_EQ(flags(1), 1) << "Xtt beyond the map";
  // Another orientation writes no pattern.
  pattern = -1;
  CSFMAP(100.0f, 0.5f, r, kLength, Gb, 3, pattern, flags, status);
  EXPECT_EQ(pattern, -1);
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace keld::engine
