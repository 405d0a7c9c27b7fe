/*
 * Checks the K-values of PPKVAL and the limiter limitLnK. The ideal route is compared with
 * Raoult's law and the RKS route with fugacity coefficients worked out separately in double
 * precision by the vletest helpers. The fixture resets the common blocks and sets up five alkanes
 * before each PPKVAL test, so a test may change a component without affecting the next.
 */
#include "engine/propcalc/ppkval.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/propcalc_blocks.h"
#include "vle_fixture.h"

namespace keld::engine {
namespace {

using Vector = std::array<float, kPpComponents>;

class KValues : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCommons();
    vletest::setAlkanes();
  }
};

// Beyond 20 in size, the excess e enters as ln(1 + e), so the curve has no step at 20: for 25, e
// is 5 and the result 20 + ln 6. The cap of 75 is reached when ln(1 + e) is 55, that is with e
// near 7.7E23.
TEST(KValueLimits, SoftLimitsOnLnK) {
  struct Case {
    float in, out;
    const char* why;
  };
  const Case cases[] = {
      {25.0f, 20.0f + std::log(6.0f), "25 maps to 20 + ln 6, about 21.79"},
      {200.0f, 20.0f + std::log(181.0f), "200 maps to 20 + ln 181, about 25.20"},
      {-25.0f, -20.0f - std::log(6.0f), "symmetric below -20"},
      {19.5f, 19.5f, "within +-20 unchanged"},
      {1.0e30f, 75.0f, "held at 75 beyond about 7.7E23"},
      {-1.0e30f, -75.0f, "held at -75"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_FLOAT_EQ(limitLnK(c.in), c.out);
  }
  // These two check the rounded figures quoted in the case texts, without going through std::log.
  EXPECT_NEAR(limitLnK(25.0f), 21.79f, 0.005f);
  EXPECT_NEAR(limitLnK(200.0f), 25.20f, 0.005f);
}

TEST_F(KValues, IdealAndNonCondensable) {
  // Source code 1 marks the fifth component as non-condensable, so its K-value is the fixed
  // constant whatever the method.
  ppcmpd.KVPSRC(5) = 1;
  for (int method : {0, 2, kKvalNotIdeal, kKvalRks}) {
    SCOPED_TRACE(method);
    Vector k;
    // No K-value is negative, so an entry still at -7 was not written.
    k.fill(-7.0f);
    RootCheck iroot;
    int status = 9;
    Vector xx = vletest::feed(), yy = vletest::feed();
    PPKVAL(1, 5, method, 250.0f, 2.0e6f, xx, yy, k, iroot, status);
    EXPECT_EQ(k[4], kKNonCondensable);
    if (method == kKvalNotIdeal) {
      // Only the non-condensable entry is written.
      for (int i = 0; i < 4; ++i)
        EXPECT_EQ(k[static_cast<std::size_t>(i)], -7.0f);
    } else if (method != kKvalRks) {
      for (int i = 0; i < 4; ++i) {
        const double ref =
            vletest::raoultK(vletest::kAlkanes[static_cast<std::size_t>(i)], 250.0, 2.0e6);
        EXPECT_NEAR(k[static_cast<std::size_t>(i)] / ref, 1.0, 1.0e-5);
      }
      EXPECT_EQ(status, 0);
    }
  }
}

TEST_F(KValues, RksRatiosOfFugacityCoefficients) {
  const std::vector<double> xd = {0.1, 0.15, 0.3, 0.2, 0.25};
  const std::vector<double> yd = {0.7, 0.2, 0.07, 0.02, 0.01};
  vletest::SrkMixture mix{vletest::alkanes(), {}, {}};
  // The logarithm of K is the liquid's ln phi minus the vapour's, so the reference needs one call
  // for each phase with that phase's own composition.
  const std::vector<double> fl = vletest::srkLnPhi(mix, 250.0, 2.0e6, xd, true);
  const std::vector<double> fv = vletest::srkLnPhi(mix, 250.0, 2.0e6, yd, false);
  Vector x{}, y{}, k{};
  for (std::size_t i = 0; i < 5; ++i) {
    x[i] = static_cast<float>(xd[i]);
    y[i] = static_cast<float>(yd[i]);
  }
  RootCheck iroot;
  int status = 9;
  PPKVAL(1, 5, kKvalRks, 250.0f, 2.0e6f, x, y, k, iroot, status);
  EXPECT_EQ(status, 0);
  // Root code 1 stands for a liquid-like root and 2 for a vapour-like one; entry 1 belongs to the
  // liquid composition and entry 2 to the vapour.
  EXPECT_EQ(iroot(1), 1);
  EXPECT_EQ(iroot(2), 2);
  for (std::size_t i = 0; i < 5; ++i)
    EXPECT_NEAR(std::log(k[i]), fl[i] - fv[i], 5.0e-4) << i;
}

TEST_F(KValues, SameSingleRootFlagsAPossibleTrivialSolution) {
  // A supercritical gas: both compositions give one vapour-like root, and with
  // equal compositions every ratio is 1.
  Vector z = vletest::feed(), k{};
  RootCheck iroot;
  int status = 0;
  PPKVAL(1, 5, kKvalRks, 450.0f, 5.0e6f, z, z, k, iroot, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(iroot(1), 2);
  EXPECT_EQ(iroot(2), 2);
  for (int i = 0; i < 5; ++i)
    EXPECT_NEAR(k[static_cast<std::size_t>(i)], 1.0f, 1.0e-5f);
  // One clearly non-unit ratio clears the flag.
  Vector y{};
  // The vapour becomes pure first component while the liquid keeps the feed composition. Status
  // still holds -1 from the call before, so the 0 must be written by this one.
  y[0] = 1.0f;
  PPKVAL(1, 5, kKvalRks, 450.0f, 5.0e6f, z, y, k, iroot, status);
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace keld::engine
