#include "engine/propdata/lee_kesler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace keld::engine {
namespace {

struct Lk {
  float z, vr, hd, cd, sd;
};

Lk evaluate(float tr, float pr, float omega, float p = 101325.0f) {
  Lk r{};
  int status = -1;
  LKEVAL(tr, pr, p, omega, r.vr, r.hd, r.cd, r.sd, status);
  EXPECT_EQ(status, 0);
  r.z = r.vr * pr / tr;
  return r;
}

// Lee and Kesler, AIChE J. 21 (1975) 510, tables of Z, (H - H0)/RTc and
// (S - S0)/R of the simple and the reference fluid: Tr 1.5, Pr 1.0.
TEST(LeeKesler, SimpleAndReferenceFluidAtTr15Pr10) {
  const Lk simple = evaluate(1.5f, 1.0f, 0.0f);
  EXPECT_NEAR(simple.z, 0.9103, 5e-4);
  EXPECT_NEAR(1.0 / simple.vr, 0.7323, 5e-4);
  EXPECT_NEAR(simple.hd, -0.5048, 5e-4);
  EXPECT_NEAR(simple.sd, -0.2458, 5e-4);
  const Lk reference = evaluate(1.5f, 1.0f, 0.3978f);
  EXPECT_NEAR(reference.z, 0.9447, 5e-4);
  EXPECT_NEAR(reference.hd, -0.5244, 5e-4);
}

// n-Butane at 510 K and 25 bar (Tc 425.1 K, pc 37.96 bar, omega 0.200): the
// textbook values Z0 0.865, Z1 0.038 and Z 0.873 (Smith, Van Ness and Abbott,
// Introduction to Chemical Engineering Thermodynamics, example 3.10).
TEST(LeeKesler, ButaneTextbookCase) {
  const float tr = 510.0f / 425.1f, pr = 25.0f / 37.96f;
  const float z0 = evaluate(tr, pr, 0.0f).z;
  const float zr = evaluate(tr, pr, 0.3978f).z;
  const float z1 = (zr - z0) / 0.3978f;
  EXPECT_NEAR(z0, 0.865, 1e-3);
  EXPECT_NEAR(z1, 0.038, 1e-3);
  EXPECT_NEAR(evaluate(tr, pr, 0.200f).z, 0.873, 1e-3);
}

TEST(LeeKesler, MixesTheTwoFluidsLinearlyInOmega) {
  const Lk a = evaluate(1.2f, 0.8f, 0.0f), b = evaluate(1.2f, 0.8f, 0.3978f),
           m = evaluate(1.2f, 0.8f, 0.1989f);
  EXPECT_NEAR(m.z, 0.5 * (a.z + b.z), 1e-5);
  EXPECT_NEAR(m.hd, 0.5 * (a.hd + b.hd), 1e-5);
  EXPECT_NEAR(m.sd, 0.5 * (a.sd + b.sd), 1e-5);
  EXPECT_NEAR(m.cd, 0.5 * (a.cd + b.cd), 1e-5);
}

TEST(LeeKesler, LimitCurveAndLiquidLikeExtrapolation) {
  double rhoLim = 0, prLim = 0;
  int flag = -1;
  LKSATL(1, 0.7, 0.5, rhoLim, prLim, flag);
  EXPECT_EQ(flag, 1);
  EXPECT_NEAR(prLim, 0.23935, 5e-5);
  EXPECT_NEAR(rhoLim, 0.49607, 5e-5);
  LKSATL(1, 0.7, 0.1, rhoLim, prLim, flag);
  EXPECT_EQ(flag, 0);
  LKSATL(1, 0.2, 0.1, rhoLim, prLim, flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(rhoLim, 0.0);
  // Above the limit the density is the one linear step beyond it.
  const Lk liquid = evaluate(0.7f, 0.5f, 0.0f);
  LKSATL(1, 0.7, 0.5, rhoLim, prLim, flag);
  const double rhoExt = rhoLim + (0.5 - prLim) / LKDPDR(1, 0.7, rhoLim);
  EXPECT_NEAR(1.0 / liquid.vr, rhoExt, 1e-5 * rhoExt);
  EXPECT_TRUE(std::isfinite(liquid.hd) && std::isfinite(liquid.sd) && std::isfinite(liquid.cd));
}

TEST(LeeKesler, DensitySolverMeetsTheTargetPressure) {
  struct Case {
    double tr, pr;
    const char* why;
  };
  const Case cases[] = {{1.0, 1.0, "critical point, tight tolerance"},
                        {1.2, 2.0, "Pr above Tr starts at rho 1"},
                        {0.9, 0.3, "vapour below the critical temperature"},
                        {3.0, 5.0, "hot dense gas"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    double rho = 0;
    int it = 0, ev = 0;
    LKRHOS(1, c.tr, c.pr, c.pr > c.tr ? 1.0 : c.pr / c.tr, rho, it, ev);
    const bool tight = c.tr > 0.99 && c.tr < 1.03;
    EXPECT_NEAR(LKPRES(1, c.tr, rho), c.pr, (tight ? 1e-8 : 1e-6) * c.pr);
  }
}

// Just below the critical temperature the start density lies near the end of the vapour
// branch, where dPr/drho is small; a full Newton step from there overshoots past zero.
// The solver keeps the density positive and meets the target; a low-pressure state is
// then nearly ideal (Z 1, entropy departure -ln(p / 101325)).
TEST(LeeKesler, DensityStaysPositiveNearTheCriticalTemperature) {
  for (int k = 1; k <= 2; ++k) {
    for (double tr = 0.95; tr < 1.0; tr += 0.0007) {
      for (double lp = -9.0; lp <= -1.0; lp += 0.37) {
        const double pr = std::pow(10.0, lp);
        double rho = 0, lim = 0, prLim = 0;
        int it = 0, ev = 0, flag = 0;
        LKSATL(k, tr, pr, lim, prLim, flag);
        ASSERT_EQ(flag, 0);
        const double y = std::cbrt(1.0 / tr - 1.0);
        const double py =
            y * (-0.780317 + y * (-6.07767 + y * (7.61763 + y * (-8.29541 + y * 1.64715))));
        LKRHOS(k, tr, pr, std::min(0.99 / std::exp(-1.22269 - py), 2.8), rho, it, ev);
        ASSERT_GT(rho, 0.0) << "fluid " << k << " Tr " << tr << " Pr " << pr;
        EXPECT_NEAR(LKPRES(k, tr, rho), pr, 1e-5 * pr)
            << "fluid " << k << " Tr " << tr << " Pr " << pr;
      }
    }
  }
  const Lk gas = evaluate(0.981583f, 1.89301e-07f, -0.0747f, 1.0f);
  EXPECT_NEAR(gas.z, 1.0, 1e-5);
  EXPECT_NEAR(gas.sd, std::log(101325.0), 1e-4);
}

// Above the critical pressure the fluid is one dense phase at every temperature:
// below Tc as above it, the density is a root of the fluid's equation on a
// rising branch (not a step beyond the vapour branch's limit), it falls
// steadily with the temperature through Tc, and the heat-capacity departure
// stays the slope of the enthalpy departure. Each fluid alone (omega 0 and
// 0.3978) and CO2's omega between them.
TEST(LeeKesler, AboveTheCriticalPressureEveryTemperatureIsOneDensePhase) {
  for (const float omega : {0.0f, 0.22394f, 0.3978f}) {
    for (const float pr : {1.02f, 1.22f, 2.0f, 5.0f, 13.0f}) {
      double last = 1e30;
      for (float tr = 0.35f; tr < 1.5f; tr += 0.0025f) {
        SCOPED_TRACE("omega " + std::to_string(omega) + " Tr " + std::to_string(tr) + " Pr " +
                     std::to_string(pr));
        const Lk s = evaluate(tr, pr, omega);
        const double rho = 1.0 / s.vr;
        ASSERT_LT(rho, last);
        last = rho;
        ASSERT_TRUE(std::isfinite(s.hd) && std::isfinite(s.sd) && std::isfinite(s.cd));
        for (int k = 1; k <= 2; ++k) {
          if (omega != (k == 1 ? 0.0f : 0.3978f)) continue;
          EXPECT_NEAR(LKPRES(k, tr, rho), pr, 2e-3 * pr);
          EXPECT_GT(LKDPDR(k, tr, rho), 1e-3 * tr);
        }
      }
    }
  }
  // CO2 at 90 bar and 30 C (Tr 0.9968, Pr 1.22), just below its critical
  // temperature, and at 25 C.
  for (const float tr : {0.9968f, 0.9803f}) {
    const float pr = 1.22f, h = 5e-4f;
    const double slope =
        (evaluate(tr + h, pr, 0.22394f).hd - evaluate(tr - h, pr, 0.22394f).hd) / (2.0 * h);
    const float cd = evaluate(tr, pr, 0.22394f).cd;
    EXPECT_NEAR(cd, slope, 0.01 * std::fabs(slope)) << "Tr " << tr;
  }
}

// A state without a positive temperature or pressure is not evaluated.
TEST(LeeKesler, ZeroTemperatureOrPressureIsNotEvaluated) {
  for (const auto& [tr, pr] : {std::pair{0.0f, 0.5f}, std::pair{1.2f, 0.0f}}) {
    float vr = -7, hd = -7, cd = -7, sd = -7;
    int status = 0;
    LKEVAL(tr, pr, pr * 4.6e6f, 0.1f, vr, hd, cd, sd, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(vr, -7.0f);
    EXPECT_EQ(sd, -7.0f);
  }
}

TEST(LeeKesler, HeatCapacityDepartureMatchesTheEnthalpySlope) {
  // Cd = d(Hd Tc)/dT at constant p, in reduced units: d Hd / d Tr.
  const float pr = 0.5f, tr = 1.3f, h = 1e-3f;
  const double slope = (evaluate(tr + h, pr, 0.2f).hd - evaluate(tr - h, pr, 0.2f).hd) / (2.0 * h);
  EXPECT_NEAR(evaluate(tr, pr, 0.2f).cd, slope, 2e-3);
}

}  // namespace
}  // namespace keld::engine
