/*
 * Checks the auxiliary saturation equations and WSATLN against tabulated figures, against the same
 * sums rebuilt with std::pow, and against the full formulation in IAPS84. The auxiliary equations
 * return MPa and g/cm3 while WSATLN and IAPS84 give SI values, so the first test scales before it
 * compares. The tests share no state, and the loops name the failing temperature or case through
 * SCOPED_TRACE.
 */
#include "engine/propdata/water_steam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/propdata/iaps_formulation.h"
#include "engine/propdata/iaps_tables.h"

namespace keld::engine {
namespace {

// Values of the IAPS 1986 auxiliary equations at the normal boiling point (IPTS-68):
// p = 101325 Pa, rho' = 958.37 kg/m3, rho'' = 0.59746 kg/m3.
TEST(WaterSaturationLine, AuxiliaryEquationsAtTheNormalBoilingPoint) {
  EXPECT_NEAR(iaps::auxVapourPressure(373.15) * 1.0e6, 101325.0, 1.0);
  EXPECT_NEAR(iaps::auxLiquidDensity(373.15) * 1000.0, 958.37, 0.005);
  EXPECT_NEAR(iaps::auxVapourDensity(373.15) * 1000.0, 0.59746, 5.0e-6);
}

// The powers of tau built by products are those of the published exponents.
TEST(WaterSaturationLine, EquationsUseThePublishedExponents) {
  const auto sum = [](const std::array<iaps::AuxiliaryTerm, 6>& terms, double tau) {
    double s = 0.0;
    for (const iaps::AuxiliaryTerm& a : terms)
      s += a.coefficient * std::pow(tau, a.exponent);
    return s;
  };
  // At 646 K tau is about 0.00176 and tau^6 about 3e-17, below the 1e-15 cut-off in
  // auxLiquidDensity, so the list also reaches the branch that sets the highest powers to zero.
  for (double t : {253.15, 300.0, 373.15, 500.0, 600.0, 640.0, 646.0}) {
    SCOPED_TRACE(t);
    const double tau = 1.0 - t / iaps::kAuxTc;
    const double ps =
        iaps::kAuxPc * std::exp(sum(iaps::kAuxVapourPressure, tau) * iaps::kAuxTc / t);
    EXPECT_NEAR(iaps::auxVapourPressure(t), ps, 1.0e-13 * ps);
    EXPECT_NEAR(iaps::auxLiquidDensity(t),
                iaps::kAuxRhoc * (1.0 + sum(iaps::kAuxLiquidDensity, tau)), 1.0e-13);
    EXPECT_NEAR(iaps::auxVapourDensity(t),
                iaps::kAuxRhoc * std::exp(sum(iaps::kAuxVapourDensity, tau)),
                1.0e-13 * iaps::auxVapourDensity(t));
    // A central difference over 2 mK carries truncation and rounding error of its own, hence the
    // looser 1e-7 tolerance on the slope.
    const double dt = 1.0e-3;
    const double slope =
        (iaps::auxVapourPressure(t + dt) - iaps::auxVapourPressure(t - dt)) / (2 * dt);
    EXPECT_NEAR(iaps::auxVapourPressureSlope(t, iaps::auxVapourPressure(t)), slope, 1.0e-7 * slope);
  }
}

struct HvapCase {
  double t;
  double hvap;    // J/kg
  // Zero asks for an exact result: at the critical temperature tau is 0, both densities equal
  // kAuxRhoc and their reciprocals cancel.
  double within;  // J/kg
  int flag;
  const char* why;
};

TEST(WaterSaturationLine, EnthalpyOfVaporisationWithItsRangeFlag) {
  const HvapCase cases[] = {
      {373.15, 2.2568e6, 50.0, 0, "normal boiling point"},
      {273.16, 2.5003e6, 50.0, 0, "the triple point itself is in range"},
      {273.1599999999999, 2.5003e6, 50.0, 1, "at or below 273.16 K the triple point is used"},
      {250.0, 2.5003e6, 50.0, 1, "250 K is evaluated at 273.16 K"},
      {647.14, 0.0, 0.0, 0, "zero at the critical point"},
      {700.0, 0.0, 0.0, 2, "above 647.14 K: the critical point, zero"},
  };
  for (const HvapCase& c : cases) {
    SCOPED_TRACE(c.why);
    // Neither start value is a valid result, so an output left unset fails the case.
    double hvap = -1.0;
    int flag = -1;
    WSATLN(c.t, hvap, flag);
    EXPECT_EQ(flag, c.flag);
    EXPECT_NEAR(hvap, c.hvap, c.within);
  }
}

// Below the critical point the saturation-line value is close to the full
// formulation's h'' - h' (the auxiliary equations are fitted to it).
TEST(WaterSaturationLine, EnthalpyOfVaporisationFollowsTheSteamTables) {
  for (double t : {280.0, 373.15, 450.0, 550.0, 620.0}) {
    SCOPED_TRACE(t);
    SteamRecord l;
    SteamRecord v;
    int phase = 0;
    int status = 0;
    // IAPS84 takes the temperature by reference and may write it back, so each call gets its own
    // copy.
    double tl = t;
    double tv = t;
    IAPS84(tl, 0.0, 3, l, phase, status);
    IAPS84(tv, 0.0, 4, v, phase, status);
    double hvap = 0.0;
    int flag = 0;
    WSATLN(t, hvap, flag);
    EXPECT_NEAR(hvap, v(9) - l(9), 2.0e-3 * (v(9) - l(9)));
  }
}

}  // namespace
}  // namespace keld::engine
