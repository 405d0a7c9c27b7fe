/*
 * Checks table lookup from the bottom up: CBRACK finds the nodes around a value, INTRP1 turns a
 * value into one or two nodes with weights, and LOOKUP interpolates in a flat table of one to
 * seven dimensions. Nodes are numbered from 1, and the first coordinate runs fastest in the table.
 * Notices go to the monitor print line, which the fixture redirects into printed_, so tests can
 * compare them as well as the numbers.
 */
#include "engine/correlations/lookup.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/control/seams.h"
#include "engine/correlations/tests/correlation_test_support.h"

namespace keld::engine {
namespace {

using correlation_test::CorrelationTest;

// Lines that the routines write on the monitor print line.
class LookupTest : public CorrelationTest {
 protected:
  void SetUp() override {
    CorrelationTest::SetUp();
    resetSeams();
    // The view need not outlive the call, so the text is copied. The closure holds a pointer to
    // this fixture, which is why TearDown resets the seams.
    engineSeams().MonitorPrintLine = [this](std::string_view text) { printed_.emplace_back(text); };
  }
  void TearDown() override {
    resetSeams();
    CorrelationTest::TearDown();
  }
  std::vector<std::string> printed_;
};

constexpr std::array<float, 4> kAxis{0.0f, 1.0f, 2.0f, 3.0f};

TEST(LookupBracket, FindsTheIntervalOrTheNode) {
  struct Case {
    float x;
    int lower;
    int upper;
    const char* why;
  };
  // Equal numbers mean the value sits on a node; a 0 marks the side on which there is none. 2.999
  // is a relative 3E-4 short of the last node, too far to count as on it.
  const Case cases[] = {
      {-1.0f, 0, 1, "below the axis"},
      {0.0f, 1, 1, "the first node"},
      {0.5f, 1, 2, "inside the first interval"},
      {1.0000005f, 2, 2, "within a relative 1E-6 above a node"},
      {0.9999995f, 2, 2, "within a relative 1E-6 below a node"},
      {1.5f, 2, 3, "inside"},
      {2.999f, 3, 4, "inside the last interval"},
      {3.0f, 4, 4, "the last node"},
      {3.5f, 4, 0, "above the axis"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    int upper = -9;
    int lower = -9;
    CBRACK(c.x, 4, kAxis, upper, lower);
    EXPECT_EQ(lower, c.lower);
    EXPECT_EQ(upper, c.upper);
  }
  // An uneven axis: the even-spacing start is far off and the search walks.
  constexpr std::array<float, 6> uneven{1.0f, 2.0f, 4.0f, 8.0f, 100.0f, 1000.0f};
  // Evenly spaced nodes would be 999 / 5 = 199.8 apart, which puts 50 in the first interval and
  // 500 in the third; they lie in the fourth and the fifth.
  for (const auto& [x, lo] :
       {std::pair{1.5f, 1}, std::pair{7.0f, 3}, std::pair{50.0f, 4}, std::pair{500.0f, 5}}) {
    int upper = 0;
    int lower = 0;
    CBRACK(x, 6, uneven, upper, lower);
    EXPECT_EQ(lower, lo) << x;
    EXPECT_EQ(upper, lo + 1) << x;
  }
}

TEST_F(LookupTest, OneDimensionalPointsAndWeights) {
  constexpr std::array<float, 2> two{0.0f, 10.0f};
  constexpr std::array<float, 3> three{0.0f, 10.0f, 20.0f};
  constexpr std::array<float, 1> one{5.0f};
  struct Case {
    int order;
    float x;
    std::span<const float> axis;
    int extrapolate;
    int count;
    int index1, index2;
    float weight1, weight2;
    int rangeFlag;  // 7 = left as it was
    const char* why;
  };
  // The interpolated value is the weighted sum over the points, with the nearer node first outside
  // the axis: at 15 it is 1.5 * 10 - 0.5 * 0 = 15. The lowest bit of the extrapolation flag is set
  // in -1 and clear in 2. Order 0 leaves the range flag alone even outside the axis, while the
  // one-point axis sets it to -1.
  const Case cases[] = {
      {1, 15.0f, two, 1, 2, 2, 1, 1.5f, -0.5f, -1, "above, extrapolated from the end interval"},
      {1, 15.0f, two, -1, 2, 2, 1, 1.5f, -0.5f, -1, "-1 extrapolates as 1 does"},
      {1, 15.0f, two, 0, 1, 2, 0, 1.0f, 0.0f, -1, "above, held at the end value"},
      {1, 15.0f, two, 2, 1, 2, 0, 1.0f, 0.0f, -1, "only the lowest bit of the flag counts"},
      {1, -5.0f, two, 1, 2, 1, 2, 1.5f, -0.5f, -1, "below, extrapolated"},
      {1, -5.0f, two, 0, 1, 1, 0, 1.0f, 0.0f, -1, "below, held"},
      {1, 2.5f, two, 0, 2, 1, 2, 0.75f, 0.25f, 7, "inside: the range flag stays"},
      {1, 10.0f, three, 0, 1, 2, 2, 1.0f, 0.0f, 7, "on a node"},
      {-3, 2.5f, two, 0, 2, 1, 2, 0.75f, 0.25f, 7, "a negative order is linear"},
      {1, 9.0f, one, 1, 1, 1, 0, 1.0f, 0.0f, -1, "a one-point axis holds its value"},
      {0, 12.0f, three, 1, 1, 2, 0, 1.0f, 0.0f, 7, "order 0: the lower neighbour"},
      {0, -1.0f, three, 1, 1, 1, 0, 1.0f, 0.0f, 7, "order 0 below: the first point"},
      {0, 30.0f, three, 1, 1, 3, 0, 1.0f, 0.0f, 7, "order 0 above: the last point"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    int count = 0;
    FArray<int, 2> index;
    FArray<float, 2> weight;
    int rangeFlag = 7;
    INTRP1(c.order, c.x, static_cast<int>(c.axis.size()), c.axis, c.extrapolate, count, index,
           rangeFlag, weight);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(index(1), c.index1);
    EXPECT_FLOAT_EQ(weight(1), c.weight1);
    if (c.count == 2) {
      EXPECT_EQ(index(2), c.index2);
      EXPECT_FLOAT_EQ(weight(2), c.weight2);
    }
    EXPECT_EQ(rangeFlag, c.rangeFlag);
  }
  EXPECT_TRUE(printed_.empty());
}

TEST_F(LookupTest, HigherOrdersAreReportedOnTheMonitorAndRunLinear) {
  constexpr std::array<float, 2> two{0.0f, 10.0f};
  for (int call = 1; call <= 2; ++call) {
    int count = 0;
    FArray<int, 2> index;
    FArray<float, 2> weight;
    int rangeFlag = 0;
    INTRP1(3, 2.5f, 2, two, 0, count, index, rangeFlag, weight);
    EXPECT_EQ(count, 2);
    EXPECT_FLOAT_EQ(weight(1), 0.75f);
  }
  EXPECT_EQ(printed_, (std::vector<std::string>{
                          " <<<INTRP1>>> Interpolation scheme for Order 3 not coded yet.",
                          " <<<INTRP1>>> Order 1 used instead.",
                          " <<<INTRP1>>> Interpolation scheme for Order 3 not coded yet.",
                          " <<<INTRP1>>> Order 1 used instead."}))
      << "every call reports again";
}

// f(x, y, z) is linear in each coordinate, so multilinear interpolation and
// per-dimension linear extrapolation reproduce it everywhere.
float trilinear(float x, float y, float z) {
  return 1.0f + 2.0f * x - 3.0f * y + 0.5f * z + 0.25f * x * y - 0.1f * y * z + 0.05f * x * y * z;
}

TEST_F(LookupTest, MultilinearInterpolationReproducesAMultilinearFunction) {
  const std::vector<float> X{0.0f, 1.0f, 3.0f, 4.0f};
  const std::vector<float> Yax{-2.0f, 0.0f, 5.0f};
  const std::vector<float> Z{10.0f, 11.0f, 12.5f, 20.0f, 21.0f};
  std::vector<float> table;
  // The loop over x is innermost, so node (i, j, k) is entry (i - 1) + 4 (j - 1) + 12 (k - 1) of
  // 60. Three different axis lengths make an exchanged stride show.
  for (float z : Z)
    for (float y : Yax)
      for (float x : X)
        table.push_back(trilinear(x, y, z));
  FArray<int, 7> order;
  order.fill(1);
  FArray<int, 7> n;
  n(1) = 4;
  n(2) = 3;
  n(3) = 5;
  FArray<int, 7> extrapolate;
  extrapolate.fill(1);
  struct Point {
    float x, y, z;
    bool outside;
  };
  // The outside points leave all three axes at once, so the flag of the first axis is enough for
  // the check below. (4, 5, 21) is the last node of each axis and still counts as inside.
  for (const Point p : {Point{0.5f, -1.0f, 10.5f, false}, Point{3.9f, 4.0f, 20.5f, false},
                        Point{1.0f, 0.0f, 12.5f, false}, Point{4.0f, 5.0f, 21.0f, false},
                        Point{5.0f, -3.0f, 22.0f, true}, Point{-1.0f, 6.0f, 9.0f, true}}) {
    SCOPED_TRACE(::testing::Message() << p.x << ", " << p.y << ", " << p.z);
    FArray<float, 7> x;
    x(1) = p.x;
    x(2) = p.y;
    x(3) = p.z;
    FArray<int, 7> rangeFlag;
    float result = -1.0f;
    LOOKUP(table, 3, order, x, n, X, Yax, Z, {}, {}, {}, {}, extrapolate, rangeFlag, result);
    EXPECT_TRUE(correlation_test::relativelyNear(result, trilinear(p.x, p.y, p.z), 2e-6));
    EXPECT_EQ(rangeFlag(1) == -1, p.outside);
  }
}

TEST_F(LookupTest, SevenDimensionsUseAllOneHundredAndTwentyEightCorners) {
  const std::vector<float> axis{0.0f, 2.0f};
  std::vector<float> table(128);
  // f = sum of k * coordinate k over the seven dimensions.
  for (int flat = 0; flat < 128; ++flat) {
    // Bit k of the entry number picks the value 0 or 2 of coordinate k + 1: entry 5 has bits 0 and
    // 2 set and holds 1 * 2 + 3 * 2 = 8.
    float v = 0.0f;
    for (int k = 0; k < 7; ++k)
      v += static_cast<float>(k + 1) * (((flat >> k) & 1) ? 2.0f : 0.0f);
    table[static_cast<std::size_t>(flat)] = v;
  }
  FArray<int, 7> order;
  order.fill(1);
  FArray<int, 7> n;
  n.fill(2);
  FArray<int, 7> extrapolate;
  FArray<float, 7> x;
  float expected = 0.0f;
  // The coordinates run from 0.25 to 1.75, so the expected value is 0.25 times the sum of the
  // squares of 1 to 7, 0.25 * 140 = 35.
  for (int k = 1; k <= 7; ++k) {
    x(k) = 0.25f * static_cast<float>(k);
    expected += static_cast<float>(k) * x(k);
  }
  FArray<int, 7> rangeFlag;
  float result = 0.0f;
  LOOKUP(table, 7, order, x, n, axis, axis, axis, axis, axis, axis, axis, extrapolate, rangeFlag,
         result);
  EXPECT_TRUE(correlation_test::relativelyNear(result, expected, 1e-6));
  EXPECT_EQ(rangeFlag(7), 0) << "x(7) = 1.75 lies on the axis";
}

TEST_F(LookupTest, AxesLongerThanTheWorkVectorsGiveNoValue) {
  std::vector<float> axis(31);
  for (std::size_t i = 0; i < axis.size(); ++i)
    axis[i] = static_cast<float>(i);
  const std::vector<float> table(31, 1.0f);
  FArray<int, 7> order;
  order.fill(1);
  FArray<int, 7> n;
  n(1) = 31;
  FArray<float, 7> x;
  x(1) = 3.5f;
  FArray<int, 7> extrapolate;
  FArray<int, 7> rangeFlag;
  // The table holds only ones and the result starts at 5, so a 0 can come only from the refusal:
  // 31 nodes against a limit of 30.
  float result = 5.0f;
  LOOKUP(table, 1, order, x, n, axis, {}, {}, {}, {}, {}, {}, extrapolate, rangeFlag, result);
  EXPECT_EQ(result, 0.0f);
  EXPECT_EQ(printed_,
            (std::vector<std::string>{
                " <<<LOOKUP>>> Size of vectors exceeds limit ( 30)",
                " <<<LOOKUP>> Request from the Custodian of LOOKUP  to increase VCSZMX to more "
                "than  31"}));

  // A size beyond ndim counts too, as does a malformed request.
  printed_.clear();
  // Four nodes on the first axis are acceptable, so the two notices come from the fifth size,
  // although only one dimension is in use.
  n(1) = 4;
  n(5) = 40;
  LOOKUP(table, 1, order, x, n, axis, {}, {}, {}, {}, {}, {}, extrapolate, rangeFlag, result);
  EXPECT_EQ(printed_.size(), 2u);
  // Cleared so that the zero results below come from the dimension count, 0 or 8 against a range
  // of 1 to 7, and not from the size.
  n(5) = 0;
  for (int ndim : {0, 8}) {
    result = 5.0f;
    LOOKUP(table, ndim, order, x, n, axis, {}, {}, {}, {}, {}, {}, extrapolate, rangeFlag, result);
    EXPECT_EQ(result, 0.0f) << ndim;
  }
  // Set back to 5 because the calls before left 0. Three entries cannot hold the four nodes of
  // n(1).
  result = 5.0f;
  LOOKUP(std::span<const float>(table).first(3), 1, order, x, n, axis, {}, {}, {}, {}, {}, {},
         extrapolate, rangeFlag, result);
  EXPECT_EQ(result, 0.0f) << "a table shorter than its sizes";
}

}  // namespace
}  // namespace keld::engine
