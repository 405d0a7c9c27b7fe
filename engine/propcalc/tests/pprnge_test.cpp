/*
 * Runs PPRNGE on small point sets and checks the slopes d and the flag ier that it leaves. Point
 * ranges count from 1, so 1 and 3 cover a whole vector of three. The argument before d sets the
 * treatment: 0 gives natural ends, 1 keeps the end slopes already in d, and 10 limits the slopes
 * against the neighbouring secants. Expected values come from the spline conditions, worked by
 * hand or through curvature.
 */
#include "engine/propcalc/pprnge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace keld::engine {
namespace {

// Second derivative of the Hermite cubic of interval i at its left (left =
// true) or right end, with slopes d: what a spline keeps continuous.
float curvature(const std::vector<float>& x, const std::vector<float>& y,
                const std::vector<float>& d, std::size_t i, bool left) {
  const float h = x[i + 1] - x[i];
  const float s = (y[i + 1] - y[i]) / h;
  return left ? (6 * s - 4 * d[i] - 2 * d[i + 1]) / h : (4 * d[i + 1] + 2 * d[i] - 6 * s) / h;
}

TEST(SplineSlopes, NaturalSplineThroughAParabola) {
  const std::vector<float> x = {0, 1, 2};
  const std::vector<float> y = {0, 1, 4};
  std::vector<float> d(3, 99.0f);
  // Starts at a value that no test expects, so a flag that PPRNGE left untouched would show.
  int ier = 9;
  PPRNGE(1, 3, x, y, 0, d, ier);
  EXPECT_EQ(ier, 0);
  // The secants are 1 and 3. Natural ends ask 2*d0 + d1 = 3 and d1 + 2*d2 = 9, the middle asks d0
  // + 4*d1 + d2 = 12, which gives 0.5, 2 and 3.5. The parabola's own end slopes would be 0 and 4.
  EXPECT_FLOAT_EQ(d[0], 0.5f);
  EXPECT_FLOAT_EQ(d[1], 2.0f);
  EXPECT_FLOAT_EQ(d[2], 3.5f);
}

TEST(SplineSlopes, SlopesMakeTheCurvatureContinuous) {
  const std::vector<float> x = {300, 310, 325, 330, 350, 380, 390};
  const std::vector<float> y = {1.0f, 1.4f, 2.5f, 2.6f, 4.1f, 7.0f, 7.2f};
  std::vector<float> d(x.size());
  int ier = 9;
  PPRNGE(1, static_cast<int>(x.size()), x, y, 0, d, ier);
  ASSERT_EQ(ier, 0);
  // Compares the right end of interval i - 1 with the left end of interval i at each interior
  // point. The steps in x vary from 5 to 30, so a solver that assumed equal spacing would fail
  // here.
  for (std::size_t i = 1; i + 1 < x.size(); ++i) {
    EXPECT_NEAR(curvature(x, y, d, i - 1, false), curvature(x, y, d, i, true), 2.0e-3f) << i;
  }
  EXPECT_NEAR(curvature(x, y, d, 0, true), 0.0f, 1.0e-5f) << "natural end";
}

TEST(SplineSlopes, FailureFlags) {
  struct Case {
    std::vector<float> x;
    int first;
    int last;
    int ier;
    const char* why;
  };
  // The row of four zeros also has equal neighbours but expects 1, so the missing span is reported
  // ahead of flag 2.
  const std::vector<Case> cases = {
      {{0, 1, 0.5f, 2}, 1, 4, 1, "x rising with one pair falling"},
      {{0, 0, 0, 0}, 1, 4, 1, "no span"},
      {{0, 1, 1, 2}, 1, 4, 2, "two equal x values"},
      {{0, 1, 2, 3}, 3, 2, 3, "last before first"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::vector<float> y = {0, 1, 2, 3};
    std::vector<float> d = {5, 5, 5, 5};
    int ier = 9;
    PPRNGE(c.first, c.last, c.x, y, 0, d, ier);
    EXPECT_EQ(ier, c.ier);
  }
  // Interior slopes are zeroed on the way to the monotony failure.
  const std::vector<float> x = {0, 1, 0.5f, 2};
  const std::vector<float> y = {0, 1, 2, 3};
  std::vector<float> d = {5, 5, 5, 5};
  int ier = 0;
  PPRNGE(1, 4, x, y, 0, d, ier);
  EXPECT_EQ(d, (std::vector<float>{0, 0, 0, 0}));
}

TEST(SplineSlopes, TwoPointsAndGivenEnds) {
  const std::vector<float> x = {1, 3};
  const std::vector<float> y = {2, 6};
  std::vector<float> d = {9, 9};
  int ier = 9;
  // Two points leave only the secant, (6 - 2) / (3 - 1) = 2, for both ends.
  PPRNGE(1, 2, x, y, 10, d, ier);
  EXPECT_EQ(ier, 0);
  EXPECT_FLOAT_EQ(d[0], 2.0f);
  EXPECT_FLOAT_EQ(d[1], 2.0f);
  d = {7, 8};
  PPRNGE(1, 2, x, y, 1, d, ier);
  EXPECT_EQ(d, (std::vector<float>{7, 8})) << "given end slopes stand";

  // Given ends on more points stay as given; the interior is solved.
  const std::vector<float> x3 = {0, 1, 2};
  const std::vector<float> y3 = {0, 1, 4};
  std::vector<float> d3 = {0.0f, 0.0f, 4.0f};
  // With the ends held at 0 and 4 the middle condition is 0 + 4*d1 + 4 = 12, so d1 = 2.
  PPRNGE(1, 3, x3, y3, 1, d3, ier);
  EXPECT_EQ(ier, 0);
  EXPECT_FLOAT_EQ(d3[0], 0.0f);
  EXPECT_FLOAT_EQ(d3[1], 2.0f);
  EXPECT_FLOAT_EQ(d3[2], 4.0f);
}

TEST(SplineSlopes, LimitKeepsSlopesBelow299TimesTheSmallerSecant) {
  // A flat start and a steep rise: the unlimited spline overshoots the flat part.
  const std::vector<float> x = {0, 1, 2, 3, 4, 5};
  const std::vector<float> y = {0, 0.01f, 0.02f, 5, 10, 10.01f};
  std::vector<float> free(x.size());
  std::vector<float> limited(x.size());
  int ier = 9;
  PPRNGE(1, 6, x, y, 0, free, ier);
  ASSERT_EQ(ier, 0);
  PPRNGE(1, 6, x, y, 10, limited, ier);
  ASSERT_EQ(ier, 0);
  std::vector<float> s;
  for (std::size_t i = 0; i + 1 < x.size(); ++i)
    s.push_back((y[i + 1] - y[i]) / (x[i + 1] - x[i]));
  bool freeExceeds = false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    // An end point has a single secant, which then stands for both sides.
    const float left = i == 0 ? s[0] : s[i - 1];
    const float right = i + 1 == x.size() ? s.back() : s[i];
    // The secants are 0.01, 0.01, 4.98, 5 and 0.01, so the cap is 0.0299 everywhere but at point
    // 4, where it is about 14.9. Taking the plain minimum relies on data that rise throughout.
    const float cap = 2.99f * std::min(left, right);
    EXPECT_LE(limited[i], cap * (1 + 1e-6f)) << "point " << i + 1;
    freeExceeds = freeExceeds || free[i] > cap;
  }
  EXPECT_TRUE(freeExceeds) << "the case needs the limit";
}

}  // namespace
}  // namespace keld::engine
