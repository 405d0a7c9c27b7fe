/*
 * Turns a coefficient row and a temperature into a property value, and integrates the T2 heat
 * capacity in closed form. The functions keep no state; a flag picks the separate water or
 * hydrogen branch. Some take T and divide by k.Tc themselves, while others expect the caller to
 * pass tr, formed with the same Tc. nel40fit.cpp calls them to score trial rows and measure
 * deviations, but its linear fits spell out the same terms again, so a changed form needs its fit
 * changed too.
 */
#pragma once
// The databank's property forms in double precision, as the fit tool
// evaluates them: the same forms as the engine's routines, one per table.

#include <array>
#include <cmath>

namespace nel40fit {

inline constexpr double kR = 8314.41;  // J/(kmol K)

struct Constants {
  // Filled by position from kOwnConstants and from columns 4 to 10 of constants.csv, so the order
  // is fixed. Units are kg/kmol, K, Pa and kg/m3.
  double M, Tm, Tb, Tc, pc, rhoc, omega;
};

using Row6 = std::array<double, 6>;
using Row7 = std::array<double, 7>;

// T1: vapour pressure, Pa (water uses its own 1-1.5-2.5-6.5-7.5 form).
inline double psat(const Row6& c, const Constants& k, double T, bool water) {
  // At Tc tau is 0 and the result is exactly pc; above Tc the fractional powers give NaN.
  const double tr = T / k.Tc, tau = 1.0 - tr;
  double s;
  if (water) {
    s = c[0] * tau + c[1] * std::pow(tau, 1.5) + c[2] * std::pow(tau, 2.5) +
        c[3] * std::pow(tau, 6.5) + c[4] * std::pow(tau, 7.5);
  } else {
    s = c[0] * tau + c[1] * std::pow(tau, 1.5) + c[2] * std::pow(tau, 3) + c[3] * std::pow(tau, 6);
  }
  return k.pc * std::exp(s / tr);
}

// T2: ideal-gas heat capacity, J/(kmol K).
inline double cpIdeal(const Row7& c, double T, bool water, bool hydrogen) {
  if (water) return c[0] / T + c[1] + c[2] * T + c[3] * T * T + c[4] * T * T * T;
  // The fitted row is bypassed here, and fitComponent drops hydrogen points below 85 K to match.
  // At 60 K, r = 15 gives about 20941 J/(kmol K).
  if (hydrogen && T < 85.0) {
    const double r = T > 45.0 ? T - 45.0 : 0.0;
    return 1000.0 * (20.786 + 0.00208 * r + 0.00055 * r * r);
  }
  const double y = T / (T + c[0]);
  const double p = c[3] + c[4] * y + c[5] * y * y + c[6] * y * y * y;
  // The factor (y - 1) removes p at y = 1, so cp runs from R c[1] at y = 0 to R c[2] whatever the
  // polynomial holds.
  double e = y * y * (1.0 + (y - 1.0) * p);
  if (e < 0.0 && !hydrogen) e = 0.0;
  return kR * (c[1] + (c[2] - c[1]) * e);
}

// T3: saturated-liquid heat capacity, J/(kmol K).
inline double cpLiquid(const Row6& c, double tr) {
  const double t = 1.0 - tr;
  return kR * (c[0] / t + c[1] + c[2] * t + c[3] * t * t + c[4] * t * t * t + c[5] * t * t * t * t);
}

// T4: low-pressure gas viscosity, Pa s.
inline double muGas(const Row6& c, const Constants& k, double T, bool water) {
  const double tr = T / k.Tc;
  if (water) {
    const double y = std::min(1.0 / tr, 2.5);
    double mu = std::sqrt(tr) / (c[0] + c[1] * y + c[2] * y * y + c[3] * y * y * y);
    // Below tr 0.4 y stays at 2.5 and this factor takes over; it is 1 at 0.4, so the curve has no
    // jump.
    if (tr < 0.4) mu *= tr / 0.4;
    return mu;
  }
  // The sign of c[0] selects the form: fitT4 stores a negative sigma to mark a kinetic-theory row.
  if (c[0] > 0.0)
    return c[0] * tr / std::pow(1.0 + c[1] * (tr - 1.0) * std::pow(tr, c[2]), 1.0 / 6.0);
  const double sigma = -c[0], ts = T / c[1], delta = c[2];
  const double omega = 1.16145 * std::pow(ts, -0.14874) + 0.52487 * std::exp(-0.7732 * ts) +
                       2.16178 * std::exp(-2.43787 * ts) + 0.2 * delta * delta / ts;
  return 2.669e-6 * std::sqrt(k.M * T) / (sigma * sigma * omega);
}

// T5: saturated-liquid viscosity, Pa s.
inline double muLiquid(const Row6& c, const Constants& k, double T, bool water) {
  if (water) {
    if (T >= k.Tc) return 3.906e-5;
    const double x = k.Tc / T - 1.0;
    double s = c[0] * std::cbrt(x) + c[1] * x + c[2] * x * x + c[3] * std::pow(x, 7.0 / 3.0) +
               c[4] * std::pow(x, 10);
    // The term is zero at x = 0.0027, about 1.7 K below Tc, so it joins smoothly in value.
    if (x >= 0.0 && x <= 0.0027) s += 0.0139 * std::log(0.0027 / x);
    return 3.906e-5 * std::exp(s);
  }
  if (T >= k.Tc) return c[4];
  // fitT5 keeps c[2] at or above Tc and c[3] below the data, since a negative x would make the 4/3
  // power NaN.
  const double x = (c[2] - c[3]) / (T - c[3]) - 1.0;
  return c[4] * std::exp(c[0] * std::cbrt(x) + c[1] * std::pow(x, 4.0 / 3.0));
}

// T6: low-pressure gas thermal conductivity, W/(m K).
inline double kGas(const Row6& c, double tr) {
  return std::sqrt(tr) / (c[0] + c[1] / tr + c[2] / (tr * tr) + c[3] / (tr * tr * tr));
}

// T7: saturated-liquid thermal conductivity, W/(m K).
inline double kLiquid(const Row7& c, double tr, bool water) {
  if (water) {
    // The tau^-0.6 term diverges at Tc; the cap holds that power to about 63.
    tr = std::min(tr, 0.999);
    const double tau = 1.0 - tr, t4 = tr * tr * tr * tr;
    return c[5] +
           (c[0] + c[1] * tr + c[2] * tr * tr + c[3] * tr * tr * tr + c[4] * t4) *
               std::pow(tau, 2.0 / 3.0) / t4 +
           c[6] * t4 * std::pow(tau, -0.6);
  }
  const double x = std::cbrt(1.0 - tr);
  return c[0] * (1.0 + c[1] * x + c[2] * x * x + c[3] * (1.0 - tr));
}

// T8: saturated-liquid density, kg/m3.
inline double rhoLiquid(const Row6& c, const Constants& k, double T, bool water) {
  if (water) {
    // Water reduces with its own 647.3 and 315.5 and ignores k.
    const double y = std::pow(647.3 / T - 1.0, 0.3333333);
    return 315.5 * std::exp(c[0] * y + c[1] * y * y + c[2] * y * y * y + c[3] * std::pow(y, 4) +
                            c[4] * std::pow(y, 5));
  }
  const double tau = 1.0 - T / k.Tc, u = std::pow(tau, 0.333333);
  return k.rhoc + c[0] * std::pow(tau, 0.35) + c[1] * u * u + c[2] * u * u * u +
         c[3] * u * u * u * u;
}

// T9: enthalpy of vaporisation, J/kmol.
inline double hVap(const Row6& c, const Constants& k, double tr) {
  const double tau = 1.0 - tr;
  // Also keeps a negative tau out of the fractional power above Tc.
  if (tau <= 1e-6) return 0.0;
  const double x = std::pow(tau, 0.3333333);
  return kR * k.Tc *
         (c[0] * x + c[1] * x * x + c[2] * x * x * x + c[3] * tau * tau + c[4] * std::pow(tau, 6));
}

// T10: surface tension, N/m.
inline double sigma(const Row6& c, double tr) {
  const double tau = 1.0 - tr;
  return c[0] * std::pow(tau, c[1]) * (1.0 + c[2] * tau);
}

// Ideal-gas enthalpy and entropy integrals without the constants H0, S0, S1:
// the values that the constants cancel at 298.15 K.
inline void idealIntegrals(const Row7& c, double T, bool water, double& h, double& s) {
  const double L = std::log(T);
  if (water) {
    h = c[0] * L + c[1] * T + c[2] * T * T / 2 + c[3] * T * T * T / 3 + c[4] * T * T * T * T / 4;
    s = -c[0] / T + c[1] * L + c[2] * T + c[3] * T * T / 2 + c[4] * T * T * T / 3;
    return;
  }
  double hc = 0.0, sc = 0.0;
  // With c[0] = 0, y would be 1 and the logarithm infinite. Monatomic rows skip this and keep the
  // constant R c[2].
  if (c[0] >= 1e-9) {
    const double y = T / (T + c[0]), l = std::log(1.0 - y);
    // With y as variable, dT = c[0] dy / (1 - y)^2; f1 to f4 are the integrals of -y^n / (1 - y)
    // for n = 2 to 5.
    const double f1 = y + y * y / 2 + l, f2 = f1 + y * y * y / 3, f3 = f2 + std::pow(y, 4) / 4,
                 f4 = f3 + std::pow(y, 5) / 5;
    hc = (c[2] - c[1]) * kR * c[0] * (y + 2 * l + c[3] * f1 + c[4] * f2 + c[5] * f3 + c[6] * f4);
    sc = (c[2] - c[1]) * (std::log(y) + y * (1 + c[3] * y / 2 + c[4] * y * y / 3 +
                                             c[5] * y * y * y / 4 + c[6] * std::pow(y, 4) / 5));
  }
  h = kR * c[2] * T + hc;
  s = kR * (c[2] * L - sc);
}

}  // namespace nel40fit
