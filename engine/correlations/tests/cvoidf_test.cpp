/*
 * Checks the slip ratio S and the void fraction alpha of two-phase flow in a tube, with the status
 * that goes with them. A table covers inclination, range limits, the single-phase ends and invalid
 * input through CVOIDF. A second test calls voidSlipCorrelation in chosen orders, so that an
 * answer carried over from another state would show. The last one sweeps the quality at several
 * inclinations and checks bounds and monotony instead of fixed values.
 */
#include "engine/correlations/cvoidf.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>

#include "engine/correlations/tests/correlation_test_support.h"

namespace keld::engine {
namespace {

using correlation_test::CorrelationTest;
using correlation_test::relativelyNear;

using VoidFraction = CorrelationTest;

// A hydrocarbon of density ratio 40 at 500 kg/m2 s in a 0.02 m tube; the
// expected values are those of reference/intube_reference.py.
struct VoidCase {
  const char* why;
  float G;
  float x;
  float rhoV;
  float muV;
  float d;
  float s;
  double S;
  // Follows from the slip as 1 / (1 + S (1 - x) / x rhoV / rhoL). In the horizontal case that is 1
  // / (1 + 2.4878 x 4 x 0.025) = 0.8008.
  double alpha;
  // 0 is a normal result, -1 a result computed outside the range of the method, and 1 invalid
  // input, for which S and alpha both come back as 1.
  int status;
};

TEST_F(VoidFraction, SlipAndVoidByInclinationAndRange) {
  const VoidCase cases[] = {
      {"horizontal", 500.0f, 0.2f, 20.0f, 1.2e-5f, 0.02f, 0.0f, 2.487791, 0.8007822, 0},
      {"rising at 30 degrees", 500.0f, 0.2f, 20.0f, 1.2e-5f, 0.02f, 0.5f, 2.703526, 0.7871830, 0},
      {"falling at 30 degrees", 500.0f, 0.2f, 20.0f, 1.2e-5f, 0.02f, -0.5f, 1.551044, 0.8657226, 0},
      {"sine exactly 0.999 takes the formula", 500.0f, 0.2f, 20.0f, 1.2e-5f, 0.02f, 0.999f,
       2.281838, 0.8142104, 0},
      {"above 0.999 the vertical factor 1.482", 500.0f, 0.2f, 20.0f, 1.2e-5f, 0.02f, 0.9991f,
       2.248471, 0.8164284, 0},
      {"vertical up", 500.0f, 0.2f, 20.0f, 1.2e-5f, 0.02f, 1.0f, 2.248471, 0.8164284, 0},
      {"below -0.999 the downflow factor 1.081", 500.0f, 0.2f, 20.0f, 1.2e-5f, 0.02f, -0.9991f,
       1.805816, 0.8470401, 0},
      {"mass flux above 9086: outside the range", 10000.0f, 0.2f, 20.0f, 1.2e-5f, 0.02f, 0.0f,
       1.832100, 0.8451585, -1},
      {"equal phases: homogeneous, Y above -0.108", 500.0f, 0.2f, 800.0f, 2.0e-4f, 0.02f, 0.0f, 1.0,
       0.2, -1},
      {"x 0: all liquid", 500.0f, 0.0f, 20.0f, 1.2e-5f, 0.02f, 0.0f, 1.0, 0.0, 0},
      {"x 0.99995: all vapour", 500.0f, 0.99995f, 20.0f, 1.2e-5f, 0.02f, 0.0f, 1.0, 1.0, 0},
      {"G 0: invalid", 0.0f, 0.5f, 20.0f, 1.2e-5f, 0.02f, 0.0f, 1.0, 1.0, 1},
      {"sine above 1.0001: invalid", 500.0f, 0.5f, 20.0f, 1.2e-5f, 0.02f, 1.01f, 1.0, 1.0, 1},
      {"no diameter: invalid", 500.0f, 0.5f, 20.0f, 1.2e-5f, 0.0f, 0.0f, 1.0, 1.0, 1},
      {"no vapour density: invalid", 500.0f, 0.5f, 0.0f, 1.2e-5f, 0.02f, 0.0f, 1.0, 1.0, 1},
  };
  for (const VoidCase& c : cases) {
    SCOPED_TRACE(c.why);
    // None of the three start values is an expected result, so an output that is not written fails
    // the case.
    float S = -1.0f;
    float alpha = -1.0f;
    int status = 99;
    CVOIDF(c.G, c.x, 800.0f, c.rhoV, 2.0e-4f, c.muV, c.d, c.s, S, alpha, status);
    EXPECT_TRUE(relativelyNear(S, c.S, 2.0e-5));
    EXPECT_TRUE(relativelyNear(alpha, c.alpha, 2.0e-5));
    EXPECT_EQ(status, c.status);
  }
}

// The void fraction lies between the quality and 1 and rises with the
// quality; a slip of 1 or more never puts it above the homogeneous value.
TEST_F(VoidFraction, KeptResultsServeOnlyTheirOwnState) {
  struct Result {
    float S = 0.0f, alpha = 0.0f;
    int status = -1;
    // Compares exactly, without a tolerance: the same state has to give the same bits whatever was
    // asked before it.
    bool operator==(const Result&) const = default;
  };
  using Args = std::array<float, 8>;  // G, x, rhoL, rhoV, muL, muV, d, s
  const auto call = [](const Args& a) {
    Result r;
    r.status = voidSlipCorrelation(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], r.S, r.alpha);
    return r;
  };
  // The result of a state computed afresh: another state is asked for first.
  const auto fresh = [&](const Args& a) {
    Args other = a;
    // A mass flux half as large again makes the state before a different one, so the second call
    // cannot be a mere repeat.
    other[0] = a[0] * 1.5f;
    call(other);
    return call(a);
  };
  const Args base = {500.0f, 0.3f, 800.0f, 20.0f, 3.0e-4f, 1.2e-5f, 0.02f, 0.0f};
  // The diameter enters only the range test: 0.3 m lies outside it.
  const float changed[8] = {600.0f, 0.35f, 700.0f, 25.0f, 2.0e-4f, 1.0e-5f, 0.3f, 0.5f};
  const Result first = fresh(base);
  EXPECT_EQ(call(base), first) << "the same state again";
  // One argument at a time differs from the base state. If the comparison of states left that
  // argument out, one of the two calls below would get the other state's answer.
  for (std::size_t k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    Args a = base;
    a[k] = changed[k];
    const Result expected = fresh(a);
    EXPECT_EQ(call(base), first) << "the first state after this one";
    const Result got = call(a);
    EXPECT_EQ(got, expected);
    // Without a difference between the two answers the checks above could not reveal a mix-up. For
    // the diameter it can lie in the status alone.
    EXPECT_NE(got, first) << "each argument moves the answer";
  }
}

TEST_F(VoidFraction, VoidRisesWithQualityBelowTheHomogeneousValue) {
  for (float s : {-1.0f, -0.5f, 0.0f, 0.7f, 1.0f}) {
    float before = 0.0f;
    // The sweep stays clear of both ends of the quality, where the flow counts as all liquid or
    // all vapour.
    for (float x = 0.001f; x < 0.9999f; x += 0.001f) {
      float S = 0.0f;
      float alpha = 0.0f;
      int status = 0;
      CVOIDF(800.0f, x, 700.0f, 8.0f, 3.0e-4f, 1.1e-5f, 0.025f, s, S, alpha, status);
      // The void fraction at slip 1, for example 1 / (1 + 8 / 700) = 0.9887 at x = 0.5.
      const float homogeneous = 1.0f / (1.0f + (1.0f - x) / x * 8.0f / 700.0f);
      ASSERT_GE(S, 1.0f);
      ASSERT_GE(alpha, before) << x;
      // The small factor only allows for rounding in single precision.
      ASSERT_LE(alpha, homogeneous * 1.000001f) << x;
      // Holds as long as the slip stays below the density ratio, here 700 / 8 = 87.5.
      ASSERT_GE(alpha, x) << x;
      before = alpha;
    }
  }
}

}  // namespace
}  // namespace keld::engine
