/*
 * Drives QTSENH with one liquid and one vapour record and compares its heat transfer coefficients,
 * multipliers and friction gradient with values worked out in the tests. Each test chooses a
 * method through the shared qtheat fields, then calls run(), which presets the outputs so that an
 * untouched one can be recognised. The qtheat settings persist from one run to the next within a
 * test, so later steps build on earlier ones.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/common/calc_blocks.h"
#include "engine/thermal/tests/tube_side_test_support.h"
#include "engine/thermal/tube_side_element.h"

namespace keld::engine {
namespace {

using tube_side_test::counted;
using tube_side_test::nothingPrinted;
using tube_side_test::printed;
using tube_side_test::relativelyNear;
using tube_side_test::TubeSideTest;

// A liquid (slots 1-4) and its vapour (11-14).
constexpr float kRhoL = 850.0f, kCpL = 2100.0f, kMuL = 1.2e-3f, kKL = 0.13f;
constexpr float kRhoV = 12.0f, kCpV = 1800.0f, kMuV = 1.0e-5f, kKV = 0.02f;
// Prandtl number cp mu / k of the liquid, about 19.4, kept in double so that the expected values
// add no float rounding of their own.
constexpr double kPrL = 2100.0 * 1.2e-3 / 0.13;

class Enhancement : public TubeSideTest {
 protected:
  void SetUp() override {
    TubeSideTest::SetUp();
    record(1) = kRhoL;
    record(2) = kCpL;
    record(3) = kMuL;
    record(4) = kKL;
    record(11) = kRhoV;
    record(12) = kCpV;
    record(13) = kMuV;
    record(14) = kKV;
  }
  // The mass flux of a liquid Reynolds number in a tube of diameter di.
  static float massFlux(double Re, float di) { return static_cast<float>(Re * kMuL / di); }
  // Status goes in as 2, which the tests expect back after a warning or a normal call; 1 means a
  // stop. Insert goes in as -1, different from both the 0 and the 1 that are checked, so either
  // result proves that the routine wrote it.
  void run(float di, float G, float x, int mode) {
    coefficients.fill(-1.0f);
    multipliers.fill(-1.0f);
    gradient = -7.0f;
    insert = -1;
    status = 2;
    QTSENH(di, G, record, x, multipliers, coefficients, gradient, mode, insert, status);
  }
  PropertyPoint record;
  FArray<float, 6> coefficients, multipliers;
  float gradient = 0.0f;
  int insert = 0;
  int status = 0;
};

TEST_F(Enhancement, InsertCorrelationsByDiameterAndType) {
  qtheat.JESTSQ = 5;
  struct Case {
    const char* why;
    float di;
    int type;
    double C, n;    // Nusselt number C Re^n Pr^0.333
    double Cf, nf;  // friction gradient -Cf Re^nf G^2 / (di rhoL)
  };
  // The rows at exactly 0.02 m pin the limit as inclusive: that diameter still takes the
  // smaller-tube set.
  const Case cases[] = {
      {"type 1 at di = 0.02 m: the di <= 0.02 set", 0.02f, 1, 8.613, 0.392, 6.706, -0.532},
      {"type 1 above 0.02 m", 0.021f, 1, 10.06, 0.348, 0.356, -0.312},
      {"type 0 counts as type 1", 0.021f, 0, 10.06, 0.348, 0.356, -0.312},
      {"type 2 at di = 0.02 m", 0.02f, 2, 2.378, 0.447, 0.342, -0.511},
      {"type 2 above 0.02 m", 0.021f, 2, 4.52, 0.348, 0.1462, -0.159},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    qtheat.JEITSQ = c.type;
    const double Re = 500.0;
    // At di = 0.02 m this is 500 x 1.2E-3 / 0.02 = 30 kg/m2 s.
    const float G = massFlux(Re, c.di);
    run(c.di, G, 0.0f, kEnhanceHeatTransfer);
    EXPECT_EQ(insert, 1);
    // Nu k / di: type 1 at 0.02 m gives Nu of about 264 and so about 1717 W/m2 K.
    EXPECT_TRUE(relativelyNear(coefficients(4),
                               c.C * std::pow(Re, c.n) * std::pow(kPrL, 0.333) * kKL / c.di, 2e-5));
    // Quality 0 is liquid flow, so the vapour slot must keep its preset.
    EXPECT_EQ(coefficients(5), -1.0f);
    run(c.di, G, 0.0f, kEnhanceFriction);
    EXPECT_EQ(insert, 1);
    // Type 1 at 0.02 m gives about -13.0 Pa/m. These fits carry no factor 2, unlike the user
    // friction factor tested further down.
    EXPECT_TRUE(relativelyNear(gradient,
                               -c.Cf * std::pow(Re, c.nf) * double(G) * G / (c.di * kRhoL), 2e-5));
  }
  EXPECT_TRUE(nothingPrinted());
}

TEST_F(Enhancement, InsertsOutsideTheirRangeKeepThePlainTube) {
  qtheat.JESTSQ = 5;
  qtheat.JEITSQ = 1;
  struct Case {
    const char* why;
    float di;
    double Re;
    int mode;
    int message;  // 0 none
  };
  // The diameter window depends on the mode: 0.0231 m is refused for friction but accepted for
  // heat transfer. The Reynolds rows sit just either side of each limit, far enough away that
  // rounding G to float cannot move them across.
  const Case cases[] = {
      {"friction below 0.01699 m", 0.0169f, 500.0, kEnhanceFriction, 4522},
      {"friction above 0.02301 m", 0.0231f, 500.0, kEnhanceFriction, 4522},
      {"heat transfer takes 0.0231 m", 0.0231f, 500.0, kEnhanceHeatTransfer, 0},
      {"heat transfer above 0.02501 m", 0.0251f, 500.0, kEnhanceHeatTransfer, 4522},
      {"Re 184", 0.02f, 184.0, kEnhanceFriction, 4523},
      {"Re 1101", 0.02f, 1101.0, kEnhanceHeatTransfer, 4523},
      {"Re 186 inside", 0.02f, 186.0, kEnhanceHeatTransfer, 0},
      {"Re 1099 inside", 0.02f, 1099.0, kEnhanceFriction, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Several rows raise the same message and its count carries over between them, so only the
    // increase is checked.
    const int before = c.message ? counted(c.message) : 0;
    run(c.di, massFlux(c.Re, c.di), 0.0f, c.mode);
    // An insert outside its range is a warning, not a stop: status stays 2 and the outputs keep
    // their presets.
    EXPECT_EQ(status, 2);
    if (c.message) {
      EXPECT_EQ(counted(c.message), before + 1);
      EXPECT_EQ(insert, 0);
      EXPECT_EQ(gradient, -7.0f);
      EXPECT_EQ(coefficients(4), -1.0f);
    } else {
      EXPECT_EQ(insert, 1);
    }
  }
}

TEST_F(Enhancement, UserFrictionAndJFactorData) {
  qtheat.JESTSQ = 2;
  qtheat.JPITSQ = 1;
  qtheat.RETS1Q = 1000.0f;
  qtheat.RETS2Q = 10000.0f;
  qtheat.CFTS1Q = 0.01f;
  qtheat.CFTS2Q = 0.005f;
  qtheat.HJTS1Q = 0.004f;
  qtheat.HJTS2Q = 0.003f;
  const float di = 0.02f;
  const double Re = 3000.0;
  const float G = massFlux(Re, di);
  // By hand: straight lines in log-log between the two points.
  const double s = std::log10(Re / 1000.0);
  // With s = 0.477 this gives f of about 0.00718, and the next line j of about 0.00349.
  const double f = 0.01 * std::pow(10.0, s * std::log10(0.5));
  const double j = 0.004 * std::pow(10.0, s * std::log10(0.75));
  run(di, G, 0.0f, kEnhanceFriction);
  EXPECT_TRUE(relativelyNear(gradient, -2.0 * f * double(G) * G / (di * kRhoL), 2e-5));
  // Nu = j Re Pr^(1/3); the routine's j / Pr^0.6667 Re Pr differs by 1E-4.
  run(di, G, 0.0f, kEnhanceHeatTransfer);
  EXPECT_TRUE(relativelyNear(coefficients(4), j * Re * std::cbrt(kPrL) * kKL / di, 2e-4));
  // Vapour data go to slot 5 with the vapour's properties.
  const float Gv = static_cast<float>(Re * kMuV / di);
  // The mass flux is rebuilt from the vapour viscosity to hold Re at 3000: 1.5 kg/m2 s here
  // against 180 for the liquid.
  run(di, Gv, 1.0f, kEnhanceHeatTransfer);
  const double PrV = double(kCpV) * kMuV / kKV;
  EXPECT_TRUE(relativelyNear(coefficients(5), j * Re * std::cbrt(PrV) * kKV / di, 2e-4));
  EXPECT_EQ(coefficients(4), -1.0f);
  EXPECT_TRUE(nothingPrinted());

  // The table is not extrapolated: Re 900 lies below its first point and 11000 above its last, and
  // both stop the calculation.
  run(di, massFlux(900.0, di), 0.0f, kEnhanceFriction);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(printed(4008));
  EXPECT_EQ(gradient, -7.0f);
  run(di, massFlux(11000.0, di), 0.0f, kEnhanceHeatTransfer);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(printed(4009));
  // Two-phase flow: warning 4010 and nothing applied.
  run(di, G, 0.5f, kEnhanceHeatTransfer);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(counted(4010), 1);
  EXPECT_EQ(coefficients(4), -1.0f);
  // Data the logarithms cannot take.
  qtheat.CFTS1Q = 0.0f;
  run(di, G, 0.0f, kEnhanceFriction);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(printed(4530));
}

// A table factor of 1E30 (the user data have no upper limit) at a high
// Reynolds number gives a result no real can hold: 4530, and nothing stored,
// under the floating-point traps.
TEST_F(Enhancement, UserDataTooLargeForARealStopWith4530) {
  qtheat.JESTSQ = 2;
  qtheat.JPITSQ = 1;
  qtheat.RETS1Q = 3e7f;
  qtheat.RETS2Q = 5e7f;
  qtheat.CFTS1Q = 1e30f;
  qtheat.CFTS2Q = 1e30f;
  qtheat.HJTS1Q = 1e30f;
  qtheat.HJTS2Q = 1e30f;
  const float di = 0.02f;
  // Re 4E7 lies between the two points, so the range check passes. G is 2.4E6, and 2 f G^2 / (di
  // rho) comes to about 6.8E41, past the float limit of 3.4E38.
  const float G = massFlux(4e7, di);
  run(di, G, 0.0f, kEnhanceFriction);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(printed(4530));
  EXPECT_EQ(gradient, -7.0f);
  // Here the result is about 7E38, only twice the float limit, so this case is sensitive to the
  // size of the chosen inputs.
  run(di, G, 0.0f, kEnhanceHeatTransfer);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(coefficients(4), -1.0f);
}

TEST_F(Enhancement, UserCoefficientsAndMultipliersByPhase) {
  qtheat.JHITSQ = 1;
  qtheat.HTTSFQ(1) = 2000.0f;  // liquid
  qtheat.HTTSFQ(2) = 5000.0f;  // two-phase
  qtheat.HTTSFQ(3) = 800.0f;   // vapour
  // All three coefficients are stored whatever the quality. The input order is liquid, two-phase,
  // vapour, while the slots run liquid 4, vapour 5, two-phase 6.
  run(0.02f, 300.0f, 0.5f, kEnhanceHeatTransfer);
  EXPECT_EQ(coefficients(4), 2000.0f);
  EXPECT_EQ(coefficients(5), 800.0f);
  EXPECT_EQ(coefficients(6), 5000.0f);
  EXPECT_EQ(counted(4010), 0) << "user coefficients need no Reynolds number";

  qtheat.JHITSQ = 2;
  qtheat.JESTSQ = 1;
  qtheat.HTTSMQ = 1.8f;
  struct Case {
    float x;
    int slot;
  };
  // Unlike the coefficients, the single multiplier goes only to the slot of the phase that the
  // quality selects.
  for (const Case& c : {Case{0.0f, 4}, Case{1.0f, 5}, Case{0.4f, 6}}) {
    SCOPED_TRACE(c.slot);
    run(0.02f, 300.0f, c.x, kEnhanceHeatTransfer);
    for (int slot = 4; slot <= 6; ++slot)
      EXPECT_EQ(multipliers(slot), slot == c.slot ? 1.8f : -1.0f);
  }
}

}  // namespace
}  // namespace keld::engine
