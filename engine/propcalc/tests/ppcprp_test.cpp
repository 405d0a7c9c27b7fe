#include "engine/propcalc/ppcprp.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/common/commons.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/pprks.h"
#include "engine/propcalc/ppvapr.h"
#include "vle_fixture.h"

namespace keld::engine {
namespace ppcprp_test {

// Saturated propane at three temperatures (reference/components/17-propane.csv,
// CoolProp 6.6.0): T, liquid density, liquid cp (J/kmol K), liquid viscosity,
// liquid conductivity, surface tension, vapour pressure, hvap (J/kmol), and
// the ideal-gas cp (J/kmol K), low-pressure gas viscosity and conductivity.
struct Row {
  double t, rho, cpl, mul, kl, sigma, psat, hvap, cpig, mug, kg;
};
constexpr Row kRows[3] = {
    {220.245, 593.172, 96991.2, 0.000223579, 0.13587, 0.0171207, 61308.2, 1.92541e7, 59209.2,
     6.07658e-06, 0.0106838},
    {253.925, 553.488, 104303, 0.00015346, 0.116437, 0.0126272, 251410, 1.7631e7, 64996.5,
     6.97618e-06, 0.0137549},
    {287.605, 508.302, 115216, 0.000108289, 0.0989083, 0.0083117, 720683, 1.55812e7, 71289.7,
     7.87434e-06, 0.0171567},
};

// Component 1: propane with the rows above as its component and ideal-gas
// tables (enthalpies: the liquid from 0 at the first point along its cp, the
// saturated vapour that plus the latent heat, the ideal gas along its cp).
void setPropane(int points) {
  resetCommons();
  vletest::setAlkanes(1, 2, 1);
  PPCMPD& c = ppcmpd;
  const double m = c.MOLWT(1);
  c.NCTPTS(1) = points;
  c.NCIPTS(1) = points;
  c.KSIGCM(1) = 1;
  double hl = 0.0, hig = 0.0;
  for (int k = 1; k <= points; ++k) {
    const Row& r = kRows[k - 1];
    if (k > 1) {
      const Row& q = kRows[k - 2];
      hl += 0.5 * (r.cpl + q.cpl) / m * (r.t - q.t);
      hig += 0.5 * (r.cpig + q.cpig) / m * (r.t - q.t);
    }
    const float vals[9] = {static_cast<float>(r.t),
                           static_cast<float>(r.rho),
                           static_cast<float>(r.cpl / m),
                           static_cast<float>(r.mul),
                           static_cast<float>(r.kl),
                           static_cast<float>(r.sigma),
                           static_cast<float>(r.psat),
                           static_cast<float>(r.hvap / m),
                           static_cast<float>(hl + r.hvap / m)};
    for (int q = 1; q <= 9; ++q)
      c.CMPTAB(k, q, 1) = vals[q - 1];
    const float ig[5] = {static_cast<float>(r.t), static_cast<float>(hig),
                         static_cast<float>(r.cpig / m), static_cast<float>(r.mug),
                         static_cast<float>(r.kg)};
    for (int q = 1; q <= 5; ++q)
      c.CIGTAB(k, q, 1) = ig[q - 1];
  }
}

struct Props {
  float p, rho = -1, cp = -1, visc = -1, cond = -1, sigma = -1, h = -1;
};

Props eval(float t, float p, int mode) {
  Props r{p};
  PPCPRP(1, t, r.p, mode, 1, 1, 1, 1, 1, 1, r.rho, r.cp, r.visc, r.cond, r.sigma, r.h);
  return r;
}

float factor(float t) {
  float f = 0.0f;
  PPCSTS(t, ppcmpd.TCRIT(1), ppcmpd.OMEGA(1), f);
  return f;
}

float vapourPressure(float t) {
  float p = 0.0f;
  PPVAPR(1, kVapourPressure, t, p);
  return p;
}

TEST(CorrespondingStates, PackageFormOfGunnYamada) {
  // f = 1 / ((1 + Gamma omega) V0), Gamma = 0.29607 - 0.09045 Tr + 0.04842 Tr^2:
  // the signs the package uses (the published Gamma has - 0.04842 Tr^2 and the
  // factor 1 - omega Gamma).
  for (double tr : {0.5, 0.9}) {
    SCOPED_TRACE(tr);
    double v0;
    if (tr > 0.8) {
      const double x = 1 - tr;
      v0 = 1 + 1.3 * std::sqrt(x) * std::log10(x) - (0.50879 + 0.91534 * x) * x;
    } else {
      v0 = 0.33593 - 0.33953 * tr + 1.51941 * tr * tr - 2.02512 * std::pow(tr, 3) +
           1.11422 * std::pow(tr, 4);
    }
    const double gamma = 0.29607 - 0.09045 * tr + 0.04842 * tr * tr;
    float f = 0.0f;
    PPCSTS(static_cast<float>(tr * 400.0), 400.0f, 0.2f, f);
    EXPECT_NEAR(f, 1.0 / ((1.0 + gamma * 0.2) * v0), 1.0e-5);
  }
  // The reduced temperature is held within 0.2 .. 0.9999.
  float lo = 0, lo2 = 0, hi = 0, hi2 = 0;
  PPCSTS(10.0f, 400.0f, 0.2f, lo);
  PPCSTS(80.0f, 400.0f, 0.2f, lo2);
  PPCSTS(420.0f, 400.0f, 0.2f, hi);
  PPCSTS(399.96f, 400.0f, 0.2f, hi2);
  EXPECT_EQ(lo, lo2);
  EXPECT_EQ(hi, hi2);
}

TEST(ComponentProperties, TablePointsReturnTheTabulatedValues) {
  setPropane(3);
  const PPCMPD& c = ppcmpd;
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    const float t = c.CMPTAB(k, 1, 1);
    const Props l = eval(t, 1.0e5f, kCompSatLiquid);
    EXPECT_NEAR(l.p, vapourPressure(t), 1.0e-3f * l.p);
    EXPECT_NEAR(l.rho, c.CMPTAB(k, 2, 1), 1.0e-4f * l.rho);
    EXPECT_NEAR(l.cp, c.CMPTAB(k, 3, 1), 1.0e-4f * l.cp);
    EXPECT_NEAR(l.visc, c.CMPTAB(k, 4, 1), 1.0e-4f * l.visc);
    EXPECT_NEAR(l.cond, c.CMPTAB(k, 5, 1), 1.0e-4f * l.cond);
    EXPECT_NEAR(l.sigma, c.CMPTAB(k, 6, 1), 1.0e-4f * l.sigma);
    EXPECT_NEAR(l.h, c.CMPTAB(k, 9, 1) - c.CMPTAB(k, 8, 1), 1.0f);
    // Mode 2: the saturated vapour's enthalpy, and the latent heat in sigma.
    const Props v = eval(t, 1.0e5f, kCompSatVapour);
    EXPECT_NEAR(v.h, c.CMPTAB(k, 9, 1), 1.0f);
    EXPECT_NEAR(v.sigma, c.CMPTAB(k, 8, 1), 1.0e-4f * v.sigma);
    // ... and the density of the RKS vapour at the vapour pressure.
    float vol = 0, hdep = 0, cpdep = 0;
    const float one[1] = {1.0f};
    PPRKSP(1, 1, kRksVapourRoot, 2, t, v.p, one, vol, hdep, cpdep);
    EXPECT_NEAR(v.rho, c.MOLWT(1) / vol, 1.0e-4f * v.rho);
  }
  // Between points: the values lie between their neighbours.
  const Props a = eval(230.0f, 1.0e5f, kCompSatLiquid);
  EXPECT_LT(a.rho, c.CMPTAB(1, 2, 1));
  EXPECT_GT(a.rho, c.CMPTAB(2, 2, 1));
  EXPECT_LT(a.visc, c.CMPTAB(1, 4, 1));
  EXPECT_GT(a.visc, c.CMPTAB(2, 4, 1));
  EXPECT_GT(a.h, c.CMPTAB(1, 9, 1) - c.CMPTAB(1, 8, 1));
  EXPECT_LT(a.h, c.CMPTAB(2, 9, 1) - c.CMPTAB(2, 8, 1));
}

TEST(ComponentProperties, OnePointTable) {
  setPropane(1);
  const PPCMPD& c = ppcmpd;
  const float t = 240.0f, t1 = c.CMPTAB(1, 1, 1), tc = c.TCRIT(1);
  const Props l = eval(t, 1.0e5f, kCompSatLiquid);
  EXPECT_NEAR(l.rho, c.CMPTAB(1, 2, 1) * factor(t) / factor(t1), 1.0e-3f);
  EXPECT_NEAR(l.cp, c.CMPTAB(1, 3, 1) * factor(t1) / factor(t), 1.0e-2f);
  EXPECT_EQ(l.visc, c.CMPTAB(1, 4, 1));
  EXPECT_EQ(l.cond, c.CMPTAB(1, 5, 1));
  EXPECT_NEAR(l.sigma, c.CMPTAB(1, 6, 1) * std::pow((tc - t) / (tc - t1), 1.22f), 1.0e-7f);
  const Props v = eval(t, 1.0e5f, kCompSatVapour);
  EXPECT_NEAR(v.sigma, c.CMPTAB(1, 8, 1) * std::pow((tc - t) / (tc - t1), 0.38f), 1.0f);
}

TEST(ComponentProperties, PhaseByPressureAndTemperature) {
  setPropane(3);
  const PPCMPD& c = ppcmpd;
  const float t = 250.0f, ps = vapourPressure(t);
  // Mode 4 below 95 % of the vapour pressure is a vapour at that pressure;
  // mode 5 above 105 % is the saturated liquid.
  const Props lowLiquid = eval(t, 0.9f * ps, kCompLiquid);
  const Props vapour = eval(t, 0.9f * ps, kCompVapour);
  EXPECT_EQ(lowLiquid.rho, vapour.rho);
  EXPECT_LT(vapour.rho, 20.0f);
  const Props highVapour = eval(t, 1.1f * ps, kCompVapour);
  const Props liquid = eval(t, 1.1f * ps, kCompLiquid);
  EXPECT_EQ(highVapour.rho, liquid.rho);
  EXPECT_GT(liquid.rho, 500.0f);
  // A liquid at its pressure has the surface tension of the saturated liquid
  // (the grid properties ask for it so); a vapour has none.
  const Props saturated = eval(t, 1.0e5f, kCompSatLiquid);
  EXPECT_GT(saturated.sigma, 0.0f);
  EXPECT_EQ(liquid.sigma, saturated.sigma);
  EXPECT_EQ(highVapour.sigma, saturated.sigma);
  EXPECT_EQ(vapour.sigma, -1.0f) << "not written";
  // The real vapour: density from the RKS volume, enthalpy with its departure.
  float v = 0, hdep = 0, cpdep = 0;
  const float one[1] = {1.0f};
  PPRKSP(1, 1, kRksVapourRoot, 2, t, 0.9f * ps, one, v, hdep, cpdep);
  EXPECT_NEAR(vapour.rho, c.MOLWT(1) / v, 1.0e-4f * vapour.rho);
  const Props ideal = eval(t, 0.9f * ps, kCompIdealGas);
  EXPECT_NEAR(ideal.rho, c.MOLWT(1) * 0.9f * ps / (8314.2f * t), 1.0e-5f * ideal.rho);
  EXPECT_NEAR(vapour.h - ideal.h, hdep / c.MOLWT(1), 0.01f);
  EXPECT_LT(vapour.h, ideal.h);
  // Within 0.1 K of Tc and above, every mode but the ideal gas is a vapour.
  const float hot = c.TCRIT(1) - 0.05f;
  const Props ref = eval(hot, 3.0e6f, kCompVapour);
  for (int mode : {kCompLiquid, kCompVapour}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(eval(hot, 3.0e6f, mode).rho, ref.rho);
  }
  EXPECT_NE(eval(hot, 3.0e6f, kCompIdealGas).rho, ref.rho);
}

TEST(ComponentProperties, ComponentsWithoutAVapourPressure) {
  setPropane(3);
  // Without vapour pressure: always the liquid.
  ppcmpd.KVPSRC(1) = 0;
  const Props liquid = eval(250.0f, 1.0e5f, kCompVapour);
  EXPECT_GT(liquid.rho, 500.0f);
  // A non-condensable gas: the ideal gas at the caller's pressure, in every mode.
  ppcmpd.KVPSRC(1) = 1;
  for (int mode : {kCompSatLiquid, kCompLiquid, kCompVapour}) {
    SCOPED_TRACE(mode);
    const Props g = eval(250.0f, 2.0e5f, mode);
    EXPECT_EQ(g.p, 2.0e5f);
    EXPECT_NEAR(g.rho, ppcmpd.MOLWT(1) * 2.0e5f / (8314.2f * 250.0f), 1.0e-5f * g.rho);
  }
}

}  // namespace ppcprp_test
}  // namespace keld::engine
