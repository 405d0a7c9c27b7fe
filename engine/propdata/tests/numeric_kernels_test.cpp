/*
 * Tests the numeric kernels: the cubic solver CUBSLV, the table interpolators PPINTP and
 * interpolateLinearPair, and the respacing routine PPSPAC. Exact and degenerate inputs are written
 * out with known answers. Random cubics are checked against a separate double-precision root
 * finder, and random rising tables against the bounds of their own segments. The linear pair is
 * compared bit for bit with two PPINTP calls. The random engines have fixed seeds, so a failing
 * case can be run again.
 */
#include "engine/propdata/numeric_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <random>
#include <vector>

#include "property_deck.h"

namespace keld::engine {
namespace {

// Coefficients run from the constant term upwards: {-4, 2, 0, 0} is 2x - 4. With count 3 the roots
// are in ascending order, and places without a root hold kNoRoot, so count stays 3 even for a
// linear equation. With count 1 they are the real root, then the real part and the positive
// imaginary part of the pair.
struct Cubic {
  std::array<float, 4> c;
  int count;
  std::array<float, 3> roots;
  const char* why;
};

TEST(Cubic, DegenerateAndExactCases) {
  const std::vector<Cubic> cases = {
      {{-4, 2, 0, 0}, 3, {2, kNoRoot, kNoRoot}, "linear: the root, then no roots"},
      {{2, -3, 1, 0}, 3, {1, 2, kNoRoot}, "quadratic: its roots and no third, sorted"},
      {{0, -1, 0, 1}, 3, {-1, 0, 1}, "no constant term: an exact 0 in its sorted place"},
      {{-1, 3, -3, 1}, 3, {1, 1, 1}, "(x - 1)^3: a triple root"},
      {{-2, 1, -2, 1}, 1, {2, 0, 1}, "(x - 2)(x^2 + 1): one real root and the pair 0 +- i"},
      {{6, -11, 6, -1}, 3, {1, 2, 3}, "three real roots, negative leading coefficient"},
  };
  for (const Cubic& k : cases) {
    SCOPED_TRACE(k.why);
    std::array<float, 3> r{};
    int count = 0;
    CUBSLV(k.c, r, count);
    EXPECT_EQ(count, k.count);
    for (int i = 0; i < 3; ++i) {
      const float want = k.roots[static_cast<std::size_t>(i)];
      EXPECT_NEAR(r[static_cast<std::size_t>(i)], want, std::fabs(want) * 1e-5f + 1e-5f) << i;
    }
  }
}

// Roots of the cubic by the Durand-Kerner iteration in double precision, an
// independent method: all three roots together, complex ones included.
std::array<std::complex<double>, 3> durandKerner(const std::array<float, 4>& c) {
  // The leading coefficient must not be zero, since the polynomial is made monic by dividing by
  // it. The caller draws its size from 0.2 upwards.
  const double a3 = c[3];
  auto p = [&](std::complex<double> x) {
    return ((x + c[2] / a3) * x + c[1] / a3) * x + c[0] / a3;
  };
  // Powers of one complex number give three distinct starting points off the real axis. Real
  // starting points would stay real under real coefficients and could not reach a complex pair.
  std::array<std::complex<double>, 3> z{std::complex<double>(0.4, 0.9),
                                        std::pow(std::complex<double>(0.4, 0.9), 2),
                                        std::pow(std::complex<double>(0.4, 0.9), 3)};
  // A fixed number of sweeps with no convergence test. The roots must stay distinct, because the
  // divisor d is the product of their differences and becomes zero when two coincide.
  for (int it = 0; it < 500; ++it) {
    for (int i = 0; i < 3; ++i) {
      std::complex<double> d = 1.0;
      for (int j = 0; j < 3; ++j) {
        if (j != i) d *= z[i] - z[j];
      }
      // Updated in place, so the roots handled later in the sweep already use the new value.
      z[i] -= p(z[i]) / d;
    }
  }
  return z;
}

TEST(Cubic, AgreesWithAnIndependentRootFinder) {
  std::mt19937 rng(20040907);
  std::uniform_real_distribution<float> root(-10.0f, 10.0f);
  std::uniform_real_distribution<float> lead(0.2f, 5.0f);
  for (int n = 0; n < 400; ++n) {
    SCOPED_TRACE(n);
    // The sign alternates with n while the kind of roots follows n modulo 3, so both kinds are met
    // with positive and negative leading coefficients.
    const float a = lead(rng) * (n % 2 == 0 ? 1.0f : -1.0f);
    std::array<float, 4> c{};
    bool threeReal = n % 3 != 0;
    if (threeReal) {
      std::array<float, 3> x{root(rng), root(rng), root(rng)};
      std::sort(x.begin(), x.end());
      // A skipped draw is not replaced, so fewer than 400 cubics may be compared. Close roots move
      // strongly with rounding in the float coefficients, which the 2e-3 tolerance could not
      // absorb.
      if (x[1] - x[0] < 0.5f || x[2] - x[1] < 0.5f) continue;  // well separated roots only
      // The product a(x - x0)(x - x1)(x - x2) multiplied out: roots 1, 2, 3 with a = 1 give {-6,
      // 11, -6, 1}.
      c = {-a * x[0] * x[1] * x[2], a * (x[0] * x[1] + x[0] * x[2] + x[1] * x[2]),
           -a * (x[0] + x[1] + x[2]), a};
    } else {
      // One real root x0 and the pair u +- i v.
      const float x0 = root(rng), u = root(rng), v = 0.5f + std::fabs(root(rng)) / 2.0f;
      const float q = u * u + v * v;
      // This is a(x - x0)(x^2 - 2ux + q) multiplied out. With x0 = 2, u = 0, v = 1 and a = 1 it
      // gives {-2, 1, -2, 1}.
      c = {-a * x0 * q, a * (q + 2.0f * u * x0), -a * (x0 + 2.0f * u), a};
    }
    const auto z = durandKerner(c);
    std::array<float, 3> r{};
    int count = 0;
    CUBSLV(c, r, count);
    ASSERT_EQ(count, threeReal ? 3 : 1);
    if (threeReal) {
      std::array<double, 3> want{z[0].real(), z[1].real(), z[2].real()};
      std::sort(want.begin(), want.end());
      for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(r[static_cast<std::size_t>(i)], want[static_cast<std::size_t>(i)], 2e-3);
    } else {
      // The iteration returns roots in no set order and leaves tiny imaginary parts, so the real
      // root is taken as the one with the smallest imaginary part.
      std::size_t real = 0;
      for (std::size_t i = 1; i < 3; ++i) {
        if (std::fabs(z[i].imag()) < std::fabs(z[real].imag())) real = i;
      }
      // Either of the other two will do: they are conjugates, and the sign is dropped in the
      // comparison below.
      const std::complex<double> pair = z[(real + 1) % 3];
      EXPECT_NEAR(r[0], z[real].real(), 2e-3);
      EXPECT_NEAR(r[1], pair.real(), 2e-3);
      EXPECT_NEAR(r[2], std::fabs(pair.imag()), 2e-3);
    }
  }
}

TEST(TableInterpolation, EndsDirectionsAndDuplicates) {
  float y = 0, slope = 0;
  int status = 9;
  // A falling table: x lies before it when it is above X(1).
  const std::array<float, 3> xf{3, 2, 1}, yf{30, 20, 10}, none{};
  // Mode 0 continues the first segment: its slope is (30 - 20) / (3 - 2) = 10, so y = 30 + 0.5 *
  // 10 = 35. Status -1 reports that x lies before the table, although y is still set.
  PPINTP(1, 3, xf, yf, none, 0, 3.5f, y, slope, status);
  EXPECT_FLOAT_EQ(y, 35.0f);
  EXPECT_EQ(status, -1);
  PPINTP(1, 3, xf, yf, none, 1, 1.5f, y, slope, status);
  EXPECT_FLOAT_EQ(y, 15.0f);
  EXPECT_EQ(status, 0);

  // Without extrapolation beyond the last point: the end value and the slope
  // set at the start (S(I1) in mode 2).
  const std::array<float, 3> x{1, 2, 3}, yy{1, 4, 9}, s{2, 4, 6};
  PPINTP(1, 3, x, yy, s, 12, 5.0f, y, slope, status);
  EXPECT_FLOAT_EQ(y, 9.0f);
  EXPECT_FLOAT_EQ(slope, 2.0f);
  EXPECT_EQ(status, 0);

  // Two first points 5e-11 apart: the first is dropped.
  const std::array<float, 4> xd{0.0f, 5e-11f, 1.0f, 2.0f}, yd{100.0f, 0.0f, 1.0f, 2.0f};
  // The line from (5e-11, 0) to (1, 1) gives 0.5; the 100 at the dropped point has no effect.
  PPINTP(1, 4, xd, yd, none, 0, 0.5f, y, slope, status);
  EXPECT_NEAR(y, 0.5f, 1e-6f);

  // No extent, and a reversed range.
  const std::array<float, 3> flat{1, 2, 1}, yv{1, 2, 3};
  // The first and last x are equal, which gives status 2 even though the point between them
  // differs. A start index above the end index gives status 3.
  PPINTP(1, 3, flat, yv, none, 0, 1.0f, y, slope, status);
  EXPECT_EQ(status, 2);
  PPINTP(2, 1, x, yy, none, 0, 1.0f, y, slope, status);
  EXPECT_EQ(status, 3);
}

TEST(TableInterpolation, MonotoneCubicStaysWithinEachSegment) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> step(0.1f, 3.0f);
  std::vector<float> x(12), y(12);
  x[0] = 0.0f;
  y[0] = 0.0f;
  for (std::size_t i = 1; i < x.size(); ++i) {
    x[i] = x[i - 1] + step(rng);
    // Every fourth step is scaled by 10 and the others by 0.1. Such sudden changes of slope are
    // where a cubic without slope limits would overshoot its end points.
    y[i] = y[i - 1] + step(rng) * step(rng) * (i % 4 == 0 ? 10.0f : 0.1f);
  }
  for (std::size_t i = 0; i + 1 < x.size(); ++i) {
    for (int k = 1; k < 10; ++k) {
      const float xv = x[i] + (x[i + 1] - x[i]) * static_cast<float>(k) / 10.0f;
      float yv = 0, slope = 0;
      int status = 0;
      // The slope table is empty, as mode 1 works without slopes from the caller.
      PPINTP(1, 12, x, y, {}, 1, xv, yv, slope, status);
      EXPECT_GE(yv, y[i]);
      EXPECT_LE(yv, y[i + 1]);
      EXPECT_TRUE(status == 0 || status == 1);
    }
  }
}

// The pair of linear interpolations gives each column exactly what PPINTP
// gives it in mode 0, wherever x falls: inside, on points, outside either end,
// in a falling table, with a duplicate end point, a single point and a table
// without extent.
TEST(TableInterpolation, LinearPairIsTwoLinearInterpolations) {
  struct Table {
    const char* why;
    std::vector<float> x, y1, y2;
  };
  const Table tables[] = {
      {"rising", {1, 2, 4, 7}, {10, 12, 11, 30}, {-1, -3, 5, 0.5f}},
      {"falling", {7, 4, 2, 1}, {10, 12, 11, 30}, {-1, -3, 5, 0.5f}},
      {"duplicate first point", {1, 1, 4, 7}, {10, 12, 11, 30}, {-1, -3, 5, 0.5f}},
      {"duplicate last point", {1, 2, 7, 7}, {10, 12, 11, 30}, {-1, -3, 5, 0.5f}},
      {"two points", {0.5f, 3}, {2, 4}, {7, -7}},
      {"one point", {2}, {5}, {6}},
      {"no extent", {3, 3, 3}, {1, 2, 3}, {4, 5, 6}},
  };
  const float xs[] = {-5.0f, 0.5f, 1.0f, 1.5f, 2.0f, 3.999f, 4.0f, 6.0f, 7.0f, 9.0f, -0.0f};
  for (const Table& t : tables) {
    SCOPED_TRACE(t.why);
    const int n = static_cast<int>(t.x.size());
    for (const float x : xs) {
      float e1 = 0.0f, e2 = 0.0f, slope = 0.0f;
      int status = 0;
      PPINTP(1, n, t.x, t.y1, {}, 0, x, e1, slope, status);
      PPINTP(1, n, t.x, t.y2, {}, 0, x, e2, slope, status);
      // Neither column should produce -99 here, so an output left unwritten shows up as a
      // mismatch.
      float y1 = -99.0f, y2 = -99.0f;
      interpolateLinearPair(1, n, t.x, t.y1, t.y2, x, y1, y2);
      // Comparing bits is stricter than comparing floats: it tells -0 from +0 and lets identical
      // NaNs match.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(y1), std::bit_cast<std::uint32_t>(e1)) << "x " << x;
      EXPECT_EQ(std::bit_cast<std::uint32_t>(y2), std::bit_cast<std::uint32_t>(e2)) << "x " << x;
    }
  }
}

TEST(TableRespacing, KeepsTheEndsAndOrder) {
  IoControl control;
  MessageCounts counts;
  test::startCase(control, counts);
  std::vector<float> x(11), y(11);
  for (int i = 0; i <= 10; ++i) {
    x[static_cast<std::size_t>(i)] = static_cast<float>(i);
    y[static_cast<std::size_t>(i)] = std::exp(0.5f * static_cast<float>(i));
  }
  std::array<float, 6> xo{}, yo{};
  float error = 0.0f;
  int status = 0;
  // Eleven points of exp(x / 2) are reduced to six. The curve's slope grows from 0.5 at x = 0 to
  // about 74 at x = 10, which is why the spacing is expected to tighten towards the end.
  PPSPAC(1, 11, x, y, 6, 1e-6f, xo, yo, error, status);
  EXPECT_FLOAT_EQ(xo[0], 0.0f);
  EXPECT_FLOAT_EQ(xo[5], 10.0f);
  for (std::size_t i = 1; i < 6; ++i) {
    EXPECT_GT(xo[i], xo[i - 1]);
    EXPECT_NEAR(yo[i], std::exp(0.5f * xo[i]), 0.02f * yo[i]);
  }
  // The steep end gets the closer points.
  EXPECT_LT(xo[5] - xo[4], xo[1] - xo[0]);
}

}  // namespace
}  // namespace keld::engine
