#include "engine/propdata/water_steam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/propdata/iaps_formulation.h"
#include "engine/propdata/iaps_tables.h"
#include "engine/propdata/tests/water_reference.h"

namespace keld::engine {
namespace {

using testing::CsvTable;
using testing::readWaterReference;

struct Result {
  SteamRecord out;
  double t = 0.0;
  int phase = -1;
  int status = -1;
};

Result call(double t, double p, int mode) {
  Result r;
  r.t = t;
  IAPS84(r.t, p, mode, r.out, r.phase, r.status);
  return r;
}

double rel(double got, double want) { return std::fabs(got - want) / std::fabs(want); }

// The Helmholtz function at fixed (T, rho), before any iteration: pressure, energies and
// derivatives against the same formulation computed independently (points include the
// near-critical and high-pressure exponential terms).
TEST(IAPS84, HelmholtzFunctionMatchesIndependentValuesAtFixedDensity) {
  const CsvTable c = readWaterReference("helmholtz-check-values.csv");
  ASSERT_EQ(c.rows.size(), 10u);
  for (std::size_t i = 0; i < c.rows.size(); ++i) {
    const double t = c.number(i, "T_K");
    const double rho = c.number(i, "rho_kg_m3");
    SCOPED_TRACE("T = " + c.rows[i].at("T_K") + " K, rho = " + c.rows[i].at("rho_kg_m3"));
    const iaps::ThermoState s = iaps::thermoState(iaps::temperatureTerms(t), rho / 1000.0);
    const double rSI = 461.522;
    const double h = rSI * t * s.uRT + s.p * 1.0e6 / rho;
    // The reference rounds p to 10 digits, h to 0.01 J/kg and s to 1e-4 J/(kg K).
    EXPECT_LT(rel(s.p, c.number(i, "p_MPa")), 2.0e-6);
    EXPECT_NEAR(h, c.number(i, "h_J_kg"), 0.01);
    EXPECT_NEAR(rSI * s.sR, c.number(i, "s_J_kgK"), 1.0e-4);
    EXPECT_LT(rel(rSI * s.cvR, c.number(i, "cv_J_kgK")), 1.0e-8);
    EXPECT_LT(rel(rSI * s.cpR, c.number(i, "cp_J_kgK")), 1.0e-8);
    EXPECT_LT(rel(s.dpdrho, c.number(i, "dPdrho_T_MPa_cm3_per_g")), 1.0e-8);
    EXPECT_LT(rel(s.dpdt, c.number(i, "dPdT_rho_MPa_K")), 1.0e-8);
  }
}

// Every check point: liquid, vapour, supercritical, saturation by T and by p, with the
// mode and phase the reference gives. Density, enthalpy and entropy within 1e-5, heat
// capacity, viscosity and conductivity within 1e-4; the saturation pressure (modes 3, 4)
// and temperature (modes 5, 6) within 1e-7.
TEST(IAPS84, AgreesWithTheCheckValuesAtEveryPoint) {
  const CsvTable c = readWaterReference("check-values.csv");
  ASSERT_EQ(c.rows.size(), 31u);
  for (std::size_t i = 0; i < c.rows.size(); ++i) {
    SCOPED_TRACE(c.rows[i].at("id") + " " + c.rows[i].at("state"));
    const int mode = static_cast<int>(c.number(i, "engine_mode"));
    const double t = c.number(i, "T_K");
    const double p = c.number(i, "p_MPa") * 1.0e6;
    const Result r = call(mode >= 5 ? 300.0 : t, p, mode);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.phase, static_cast<int>(c.number(i, "engine_phase")));
    EXPECT_LT(rel(r.out(1), t), 1.0e-7);
    EXPECT_LT(rel(r.out(2), p), 1.0e-7);
    EXPECT_EQ(r.t, r.out(1));
    EXPECT_LT(rel(r.out(3), c.number(i, "rho_kg_m3")), 1.0e-5);
    EXPECT_LT(rel(r.out(9), c.number(i, "h_J_kg")), 1.0e-5);
    EXPECT_LT(rel(r.out(8), c.number(i, "s_J_kgK")), 1.0e-5);
    EXPECT_LT(rel(r.out(7), c.number(i, "cp_J_kgK")), 1.0e-4);
    EXPECT_LT(rel(r.out(15), c.number(i, "mu_Pa_s")), 1.0e-4);
    EXPECT_LT(rel(r.out(16), c.number(i, "lambda_W_mK")), 1.0e-4);
  }
}

struct LimitCase {
  double t;
  double p;  // Pa
  int mode;
  int status;
  int phase;
  double tBack;  // temperature written back (the input when none is)
  const char* why;
};

TEST(IAPS84, RangeLimitsAndClamps) {
  const LimitCase cases[] = {
      {300.0, 800.0e6, 2, 0, 2, 300.0, "300 K: 800 MPa is below the limit of about 812 MPa"},
      {300.0, 900.0e6, 2, 2, 0, 300.0, "300 K: 900 MPa is above it"},
      {450.0, 1500.0e6, 2, 0, 2, 450.0, "above 423.15 K the limit is 1500 MPa"},
      {450.0, 1501.0e6, 2, 2, 0, 450.0, "and 1501 MPa is beyond it"},
      {647.0, 22.0e6, 2, 2, 0, 647.0, "inside the near-critical band"},
      {647.0, 23.0e6, 2, 0, 1, 647.0, "above the band at the same temperature"},
      {300.0, 0.5, 2, 2, 0, 300.0, "below 1 Pa"},
      {253.14, 101325.0, 2, 2, 0, 253.14, "below 253.15 K"},
      {253.15, 101325.0, 2, 0, 2, 253.15, "253.15 K is the lowest temperature"},
      {1273.6, 101325.0, 2, 2, 0, 1273.6, "above 1273.5 K"},
      {1273.5, 1.0, 2, 0, 1, 1273.5, "1273.5 K at 1 Pa is the hot, thin corner"},
      {650.0, 0.0, 3, 1, 2, 646.1501, "saturated liquid above 646.1501 K is clamped to it"},
      {650.0, 0.0, 4, 1, 1, 646.1501, "so is the saturated vapour"},
      {1300.0, 0.0, 3, 2, 0, 1300.0, "but above 1273.5 K mode 3 has no solution"},
      {300.0, 25.0e6, 5, 1, 2, 646.150463, "saturation above 21.799 MPa is clamped to it"},
      {300.0, 100.0, 6, 2, 0, 300.0, "saturation below 126.6 Pa has no solution"},
      {300.0, 126.6, 6, 0, 1, 253.2567, "126.6 Pa is the lowest saturation pressure"},
      {300.0, 101325.0, 1, 2, 0, 300.0, "mode 1 is not provided"},
      {300.0, 101325.0, 7, 2, 0, 300.0, "mode 7 is unknown"},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.why);
    const Result r = call(c.t, c.p, c.mode);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.phase, c.phase);
    EXPECT_NEAR(r.t, c.tBack, 1.0e-4);
    if (c.status == 2) {
      for (double v : r.out)
        EXPECT_EQ(v, 0.0);
    } else {
      EXPECT_GT(r.out(3), 0.0);
    }
  }
}

TEST(IAPS84, ClampedSaturationGivesTheStateAtTheLimit) {
  const Result hot = call(650.0, 0.0, 3);
  const Result limit = call(646.1501, 0.0, 3);
  ASSERT_EQ(hot.status, 1);
  ASSERT_EQ(limit.status, 0);
  for (int k = 1; k <= 16; ++k)
    EXPECT_EQ(hot.out(k), limit.out(k)) << "item " << k;

  const Result high = call(300.0, 25.0e6, 5);
  const Result atLimit = call(300.0, 21.799e6, 5);
  ASSERT_EQ(high.status, 1);
  EXPECT_EQ(high.out(2), 21.799e6);
  EXPECT_EQ(high.out(1), atLimit.out(1));
  EXPECT_EQ(high.out(3), atLimit.out(3));
}

// On the formulation's own scale (IPTS-68) water boils at 373.15 K under 101325 Pa; the
// 373.12 K of modern tables is the ITS-90 value.
TEST(IAPS84, NormalBoilingPointIs37315K) {
  for (int mode : {5, 6}) {
    const Result r = call(0.0, 101325.0, mode);
    ASSERT_EQ(r.status, 0);
    EXPECT_NEAR(r.t, 373.15, 1.0e-3);
  }
}

TEST(IAPS84, PhaseNearTheSaturationLineIsDecidedByTheFormulation) {
  // At 373.15 K the auxiliary line gives 101325.35 Pa, the formulation 101321.997 Pa:
  // between the two the state is liquid.
  EXPECT_EQ(call(373.15, 101323.5, 2).phase, 2);
  EXPECT_EQ(call(373.15, 101326.0, 2).phase, 2);
  EXPECT_EQ(call(373.15, 101321.9, 2).phase, 1);
  for (double t : {280.0, 373.15, 500.0, 620.0, 646.0}) {
    SCOPED_TRACE(t);
    const double ps = call(t, 0.0, 3).out(2);
    EXPECT_EQ(call(t, ps * (1.0 + 1.0e-10), 2).phase, 2);
    EXPECT_EQ(call(t, ps * (1.0 - 1.0e-10), 2).phase, 1);
  }
}

TEST(IAPS84, SaturationTestEndsAt646_1501K) {
  // At 646.1501 K and 21.9 MPa (above the saturation pressure) the saturation test finds
  // the liquid; a hair above that temperature every state is phase 1, found from the
  // start table, and the state itself is continuous.
  const Result below = call(646.1501, 21.9e6, 2);
  const Result above = call(646.1502, 21.9e6, 2);
  ASSERT_EQ(below.status, 0);
  ASSERT_EQ(above.status, 0);
  EXPECT_EQ(below.phase, 2);
  EXPECT_EQ(above.phase, 1);
  EXPECT_LT(rel(above.out(3), below.out(3)), 1.0e-4);
  EXPECT_LT(rel(above.out(9), below.out(9)), 1.0e-4);
}

// Identities that hold whatever the formulation: h = u + p v, equal Gibbs functions of
// the coexisting phases, the Clapeyron slope of the saturation line, cp as the slope of
// h in T, and a saturation state found from T giving back T from its pressure.
TEST(IAPS84, ThermodynamicIdentities) {
  for (double t : {280.0, 373.15, 450.0, 550.0, 620.0, 645.0}) {
    SCOPED_TRACE("saturation at " + std::to_string(t) + " K");
    const Result l = call(t, 0.0, 3);
    const Result v = call(t, 0.0, 4);
    ASSERT_EQ(l.status, 0);
    ASSERT_EQ(v.status, 0);
    EXPECT_EQ(l.out(2), v.out(2));
    const double gl = l.out(9) - t * l.out(8);
    const double gv = v.out(9) - t * v.out(8);
    EXPECT_LT(std::fabs(gl - gv) / v.out(9), 1.0e-7);

    const double dt = 0.1;
    const double slope = (call(t + dt, 0.0, 3).out(2) - call(t - dt, 0.0, 3).out(2)) / (2 * dt);
    const double clapeyron = (v.out(8) - l.out(8)) / (1.0 / v.out(3) - 1.0 / l.out(3));
    EXPECT_LT(rel(clapeyron, slope), 1.0e-4);

    const Result back = call(0.0, l.out(2), 5);
    ASSERT_EQ(back.status, 0);
    EXPECT_NEAR(back.t, t, 1.0e-5);
  }

  struct State {
    double t;
    double p;
  };
  const State states[] = {
      {300.0, 101325.0}, {450.0, 10.0e6}, {500.0, 1.0e6}, {800.0, 25.0e6}, {1000.0, 1.0e3}};
  for (const State& s : states) {
    SCOPED_TRACE("cp at " + std::to_string(s.t) + " K, " + std::to_string(s.p) + " Pa");
    const Result r = call(s.t, s.p, 2);
    const double dt = 0.2;
    const double slope = (call(s.t + dt, s.p, 2).out(9) - call(s.t - dt, s.p, 2).out(9)) / (2 * dt);
    EXPECT_LT(rel(r.out(7), slope), 1.0e-4);
    EXPECT_NEAR(r.out(9), r.out(10) + r.out(2) / r.out(3), 1.0e-6 * std::fabs(r.out(9)));
    // Joule-Thomson coefficient from the slope of T along an isenthalp, in K/Pa.
    const double dp = s.p * 1.0e-2;
    const double jt =
        -(call(s.t, s.p + dp, 2).out(9) - call(s.t, s.p - dp, 2).out(9)) / (2 * dp) / r.out(7);
    EXPECT_NEAR(r.out(13), jt, 1.0e-3 * std::fabs(jt) + 1.0e-12);
  }
}

// Across the whole range every solved state reproduces its pressure, has finite
// properties, and lies on the side of the saturation line its phase code says.
TEST(IAPS84, EveryStateOfTheRangeIsConsistent) {
  int solved = 0;
  for (double t = 253.15; t <= 1273.5; t += t > 630.0 && t < 665.0 ? 1.1 : 23.0) {
    const double ps = t <= 646.1501 ? call(t, 0.0, 3).out(2) : 0.0;
    for (double lp = 0.0; lp <= 9.1; lp += 0.25) {
      const double p = std::pow(10.0, lp);
      const Result r = call(t, p, 2);
      if (r.status == 2) continue;
      ++solved;
      SCOPED_TRACE("T = " + std::to_string(t) + " K, p = " + std::to_string(p) + " Pa");
      ASSERT_EQ(r.status, 0);
      const iaps::ThermoState s = iaps::thermoState(iaps::temperatureTerms(t), r.out(3) / 1000.0);
      EXPECT_LT(rel(s.p * 1.0e6, p), 1.0e-4);
      for (int k = 1; k <= 16; ++k)
        EXPECT_TRUE(std::isfinite(r.out(k))) << "item " << k;
      if (t > 646.1501) {
        EXPECT_EQ(r.phase, 1);
      } else if (std::fabs(p / ps - 1.0) > 1.0e-3) {
        EXPECT_EQ(r.phase, p > ps ? 2 : 1);
      }
    }
  }
  EXPECT_GT(solved, 1000);
}

TEST(IAPS84, ModeFourEnthalpyMinusEnergyIsPressureOverDensity) {
  for (double t : {280.0, 373.15, 500.0, 645.0}) {
    SCOPED_TRACE(t);
    const Result v = call(t, 0.0, 4);
    ASSERT_EQ(v.status, 0);
    EXPECT_NEAR(v.out(9) - v.out(10), v.out(2) / v.out(3), 1.0e-12 * v.out(9));
  }
}

// A saturation iteration that cannot converge (here a temperature or pressure that is
// not a number) ends with status 2 after its pass limit instead of running forever.
TEST(IAPS84, NonConvergingSaturationEndsWithStatusTwo) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (int mode : {3, 4}) {
    SCOPED_TRACE(mode);
    const Result r = call(nan, 0.0, mode);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.phase, 0);
  }
  for (int mode : {5, 6}) {
    SCOPED_TRACE(mode);
    const Result r = call(300.0, nan, mode);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.t, 300.0);
  }
}

}  // namespace
}  // namespace keld::engine
