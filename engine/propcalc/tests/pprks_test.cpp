/*
 * Checks the cubic equation of state and the dense-fluid corrections, which return floats, against
 * forms worked out separately, mostly in double precision. The fixture resets the global blocks
 * and loads the alkane data, so the calls pass only a component range, the conditions and the
 * amounts. PPRKSV comes first in the chain: it yields two volumes, am, bm and the pair matrices
 * that PPSRKF then needs for the fugacity coefficients. PPRKSP takes the same inputs and gives the
 * volume of one chosen root with its enthalpy and heat-capacity departures.
 */
#include "engine/propcalc/pprks.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/ppdnsc.h"
#include "engine/propcalc/ppkval.h"
#include "vle_fixture.h"

namespace keld::engine {
namespace {

using vletest::kFeed;

constexpr float kR = 8314.3f;

class Rks : public ::testing::Test {
 protected:
  // The reset has to come first, or it would wipe the alkane data.
  void SetUp() override {
    resetCommons();
    vletest::setAlkanes();
  }
  std::vector<float> feed() const { return {kFeed.begin(), kFeed.end()}; }
};

// vl and vv differ only when phase is kRksThreeRoots; with a single root both hold the same
// volume.
struct Roots {
  float vl = 0, vv = 0, am = 0, bm = 0;
  int phase = 0;
};

// x counts from component first and not from 1, so a range of 3 to 3 with {1.0f} is pure component
// 3. The static matrices are overwritten by each call and not returned, so the fugacity test calls
// PPRKSV itself.
Roots solve(int first, int last, float t, float p, const std::vector<float>& x) {
  static RksPairMatrix a, b;
  Roots r;
  PPRKSV(first, last, t, p, x, r.vl, r.vv, r.am, r.bm, a, b, r.phase);
  return r;
}

TEST_F(Rks, LiquidRootBelowTheVapourRootWhereverBothExist) {
  // Counts the cases with two distinct volumes among the 31 * 7 * 5 = 1085 solved, so that the
  // test cannot pass without having compared such roots.
  int threeRoots = 0;
  for (float t = 150.0f; t <= 450.0f; t += 10.0f) {
    for (float p : {1.0e5f, 5.0e5f, 1.0e6f, 2.0e6f, 3.0e6f, 5.0e6f, 8.0e6f}) {
      for (int first = 1; first <= 5; ++first) {
        // Each pure component, and the mixture.
        const bool mixture = first == 5;
        const std::vector<float> x = mixture ? feed() : std::vector<float>{1.0f};
        const int lo = mixture ? 1 : first;
        const int hi = mixture ? 5 : first;
        const Roots r = solve(lo, hi, t, p, x);
        SCOPED_TRACE(testing::Message() << "T " << t << " p " << p << " first " << lo);
        if (r.phase == kRksThreeRoots) {
          ++threeRoots;
          EXPECT_LT(r.vl, r.vv);
        } else {
          EXPECT_EQ(r.vl, r.vv);
        }
        // Both roots are volumes of the equation of state: p = RT/(v-b) - a/(v(v+b)).
        for (float v : {r.vl, r.vv}) {
          // At a liquid root the two terms are large and nearly cancel, so the rounding of a float
          // volume is magnified in pv and the tolerance cannot be tight.
          const double pv = kR * t / (v - r.bm) - r.am / (v * (v + r.bm));
          EXPECT_NEAR(pv / p, 1.0, 2.0e-3);
        }
      }
    }
  }
  EXPECT_GT(threeRoots, 20);
}

TEST_F(Rks, MixtureParametersOfQuadraticMixing) {
  // am = (sum x sqrt(a))^2 and bm = sum x b with all interaction parameters 0,
  // whichever root; a pure component gives its own a and b; a component with
  // no amount contributes nothing.
  vletest::SrkMixture ref{vletest::alkanes(), {}, {}};
  // Sets ai and bi for this temperature, so it must precede their use and agree with the 250 K
  // given to solve.
  ref.at(250.0);
  double sa = 0.0, sb = 0.0;
  for (std::size_t i = 0; i < 5; ++i) {
    sa += kFeed[i] * std::sqrt(ref.ai[i]);
    sb += kFeed[i] * ref.bi[i];
  }
  const Roots r = solve(1, 5, 250.0f, 2.0e6f, feed());
  EXPECT_NEAR(r.am / (sa * sa), 1.0, 1.0e-5);
  EXPECT_NEAR(r.bm / sb, 1.0, 1.0e-5);
  const Roots pure = solve(3, 3, 250.0f, 2.0e6f, {1.0f});
  EXPECT_NEAR(pure.am / ref.ai[2], 1.0, 1.0e-5);
  EXPECT_NEAR(pure.bm / ref.bi[2], 1.0, 1.0e-5);
  const Roots padded = solve(3, 4, 250.0f, 2.0e6f, {1.0f, 0.0f});
  // Equality is exact here: a zero amount must change no bit of the sums.
  EXPECT_EQ(padded.am, pure.am);
  EXPECT_EQ(padded.bm, pure.bm);
  EXPECT_EQ(padded.vl, pure.vl);
}

TEST_F(Rks, SingleRootIsClassedByThePseudoCriticalPoint) {
  // Compressed methane below Tc: one liquid-like root. Hot gas: vapour-like.
  const Roots liquid = solve(1, 1, 180.0f, 2.0e7f, {1.0f});
  EXPECT_EQ(liquid.phase, kRksLiquidLike);
  EXPECT_EQ(liquid.vl, liquid.vv);
  const Roots gas = solve(1, 1, 400.0f, 2.0e6f, {1.0f});
  EXPECT_EQ(gas.phase, kRksVapourLike);
}

TEST_F(Rks, DepartureEnthalpyAgreesWithTheTextbookForm) {
  // H - H_ig = RT (Z - 1) - (a - T da/dT) / b ln(1 + b / v), in double with
  // analytic da/dT (Soave's alpha), against the package's single precision.
  const std::vector<float> x = feed();
  for (float t : {250.0f, 320.0f}) {
    for (bool liquidRoot : {false, true}) {
      SCOPED_TRACE(testing::Message() << t << (liquidRoot ? " liquid" : " vapour"));
      float v = 0.0f, h = 0.0f, cp = 0.0f;
      // Option 2 asks for the departures as well as the volume; with option 1, used in the next
      // test, they come back as zero.
      PPRKSP(1, 5, liquidRoot ? kRksLiquidRoot : kRksVapourRoot, 2, t, 2.0e6f, x, v, h, cp);
      double a = 0.0, tda = 0.0, b = 0.0;
      std::vector<double> ai, dai;
      for (std::size_t i = 0; i < 5; ++i) {
        const vletest::Component& c = vletest::kAlkanes[i];
        const double m = 0.48 + 1.574 * c.omega - 0.176 * c.omega * c.omega;
        const double s = 1.0 + m * (1.0 - std::sqrt(t / c.tc));
        const double a0 = 0.42748 * vletest::kR * vletest::kR * c.tc * c.tc / c.pc;
        ai.push_back(a0 * s * s);
        // Derivative of a0 * s * s: s falls with temperature by m / (2 * sqrt(t * tc)), and the 2
        // from the square cancels that 2.
        dai.push_back(-a0 * s * m / std::sqrt(t * c.tc));  // T da/dT / T
        b += kFeed[i] * 0.0866404 * vletest::kR * c.tc / c.pc;
      }
      for (std::size_t i = 0; i < 5; ++i) {
        for (std::size_t j = 0; j < 5; ++j) {
          const double aij = std::sqrt(ai[i] * ai[j]);
          a += kFeed[i] * kFeed[j] * aij;
          // The derivative of sqrt(ai * aj) is half of aij times the sum of the two relative
          // derivatives; the closing t turns it into T da/dT.
          tda += kFeed[i] * kFeed[j] * 0.5 * aij * (dai[i] / ai[i] + dai[j] / ai[j]) * t;
        }
      }
      const double rt = vletest::kR * t;
      // Uses the volume that PPRKSP returned, so the enthalpy is checked for that volume and not
      // the volume itself.
      const double z = 2.0e6 * v / rt;
      const double expected = rt * (z - 1.0) - (a - tda) / b * std::log(1.0 + b / v);
      EXPECT_NEAR(h / expected, 1.0, 2.0e-4);
      // The heat-capacity departure is the backward difference over 1 K.
      float v1 = 0.0f, h1 = 0.0f, cp1 = 0.0f;
      PPRKSP(1, 5, liquidRoot ? kRksLiquidRoot : kRksVapourRoot, 2, t - 1.0f, 2.0e6f, x, v1, h1,
             cp1);
      EXPECT_NEAR(cp, h - h1, 1.0e-3f * std::fabs(h));
    }
  }
}

TEST_F(Rks, LowPressureVapourAndVolumeOnlyCalls) {
  const std::vector<float> x = feed();
  // Starting from -1 shows that the zeros below are written by the call and not left over.
  float v = 0.0f, h = -1.0f, cp = -1.0f;
  PPRKSP(1, 5, kRksVapourRoot, 2, 300.0f, 50.0f, x, v, h, cp);
  // At 50 Pa the ideal-gas volume is expected, 8314.3 * 300 / 50 = 49885.8, with both departures
  // exactly zero.
  EXPECT_FLOAT_EQ(v, kR * 300.0f / 50.0f);
  EXPECT_EQ(h, 0.0f);
  EXPECT_EQ(cp, 0.0f);
  h = cp = -1.0f;
  PPRKSP(1, 5, kRksVapourRoot, 1, 300.0f, 2.0e6f, x, v, h, cp);
  EXPECT_EQ(h, 0.0f);
  EXPECT_EQ(cp, 0.0f);
  EXPECT_EQ(v, solve(1, 5, 300.0f, 2.0e6f, x).vv);
}

TEST_F(Rks, FugacityCoefficientsAgreeWithTheReference) {
  const std::vector<double> xd = {0.1, 0.15, 0.3, 0.2, 0.25};
  const std::vector<double> yd = {0.7, 0.2, 0.07, 0.02, 0.01};
  vletest::SrkMixture mix{vletest::alkanes(), {}, {}};
  for (bool liquid : {true, false}) {
    const std::vector<double>& comp = liquid ? xd : yd;
    const std::vector<double> ref = vletest::srkLnPhi(mix, 250.0, 2.0e6, comp, liquid);
    const std::vector<float> x(comp.begin(), comp.end());
    static RksPairMatrix a, b;
    float vl, vv, am, bm;
    int phase;
    // Has to run before PPSRKF and with the same range, conditions and composition, because am,
    // bm, a and b carry over into it.
    PPRKSV(1, 5, 250.0f, 2.0e6f, x, vl, vv, am, bm, a, b, phase);
    std::vector<float> lnphi(5);
    PPSRKF(1, 5, 250.0f, 2.0e6f, liquid ? vl : vv, x, am, bm, a, b, lnphi);
    for (std::size_t i = 0; i < 5; ++i)
      EXPECT_NEAR(lnphi[i], ref[i], 2.0e-4 + 2.0e-4 * std::fabs(ref[i])) << i;
  }
}

TEST_F(Rks, DenseFluidCorrections) {
  PPCMPD& c = ppcmpd;
  const std::vector<float> y = {1.0f};
  // A single component uses its own critical constants.
  const float vc = c.VCRIT(1);
  float rhor = 0, dmu = 0, dk = 0;
  PPDNSC(1, 1, 2.0f * vc, y, rhor, dmu, dk);
  // The reduced density is the critical volume over the given volume: vc / (2 * vc) = 0.5.
  EXPECT_FLOAT_EQ(rhor, 0.5f);
  const double zc = c.PCRIT(1) * vc / (8314.3 * c.TCRIT(1));
  // With zc as defined above, this works out to PCRIT divided by 101325.
  const double pcAtm = 8314.3 * zc * c.TCRIT(1) / (vc * 101325.0);
  const double xi = std::pow(c.TCRIT(1) / (std::pow(c.MOLWT(1), 3) * std::pow(pcAtm, 4)), 0.166667);
  const double s = 1.023 + 0.23364 * 0.5 + 0.58533 * 0.25 - 0.40758 * 0.125 + 0.093324 * 0.0625;
  EXPECT_NEAR(dmu / ((std::pow(s, 4) - 1.0) / xi * 1.0e-7), 1.0, 1.0e-5);
  const double kc = 1.31e-7 * (std::exp(0.67 * 0.5) - 1.069) / (std::pow(zc, 5) * xi * c.MOLWT(1));
  EXPECT_NEAR(dk / (kc * 418.68), 1.0, 1.0e-5);

  // Calls PPDNSC by reduced density, since the volume vc / r gives back r. Element 1 is the
  // viscosity excess and element 2 the conductivity excess.
  const auto at = [&](float r) {
    float rr, mu, k;
    PPDNSC(1, 1, vc / r, y, rr, mu, k);
    return std::array<float, 3>{rr, mu, k};
  };
  // Below a reduced density of 0.1 the viscosity excess falls linearly to 0.
  EXPECT_NEAR(at(0.05f)[1], 0.5f * at(0.1f)[1], 1.0e-6f * at(0.1f)[1]);
  // Beyond 3 (viscosity) and 2.8 (conductivity) the values are held, the
  // reduced density returned is not.
  EXPECT_FLOAT_EQ(at(4.0f)[0], 4.0f);
  EXPECT_EQ(at(4.0f)[1], at(3.0f)[1]);
  EXPECT_EQ(at(3.5f)[2], at(2.8f)[2]);
  // The conductivity excess is continuous at 0.5 and 2 within the precision of
  // its constants.
  for (float r : {0.5f, 2.0f}) {
    SCOPED_TRACE(r);
    // Compares a point just below the change of formula with the change itself, such as 1.9998
    // with 2; a step of up to one per cent is accepted.
    EXPECT_NEAR(at(r * 0.9999f)[2] / at(r)[2], 1.0, 0.01);
  }
}

}  // namespace
}  // namespace keld::engine
