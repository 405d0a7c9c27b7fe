// Auxiliary saturation line of water: the vapour-pressure, saturated-liquid density and
// saturated-vapour density equations of the IAPS Supplementary Release on Saturation
// Properties of Ordinary Water Substance (1986), and the enthalpy of vaporisation that
// the databank takes from them (WSATLN). Double precision throughout.
//
// The powers of tau = 1 - T/Tc are built from tau^(1/3) and tau^(1/6) by products
// (exponents as in the release's tables, iaps_tables.cpp).

#include "engine/propdata/water_steam.h"

#include <cmath>

#include "engine/propdata/iaps_formulation.h"
#include "engine/propdata/iaps_tables.h"

namespace keld::engine {
namespace iaps {
namespace {

double ipow(double x, int n) {
  double r = 1.0;
  for (int i = 0; i < n; ++i)
    r *= x;
  return r;
}

// The sum (Tc/T) ln(ps/pc) = sum a tau^e of the vapour-pressure equation, and its
// tau-derivative G = sum e a tau^(e-1); exponents 1, 1.5, 3, 3.5, 4, 7.5.
struct VapourPressureSums {
  double s;
  double g;
};

VapourPressureSums vapourPressureSums(double tau) {
  const auto& a = kAuxVapourPressure;
  const double rt = std::sqrt(tau);
  const double t2 = tau * tau;
  const double t3 = t2 * tau;
  const double t6 = t3 * t3;
  const double s = a[0].coefficient * tau + a[1].coefficient * tau * rt + a[2].coefficient * t3 +
                   a[3].coefficient * t3 * rt + a[4].coefficient * t3 * tau +
                   a[5].coefficient * t6 * tau * rt;
  const double g = a[0].coefficient + 1.5 * a[1].coefficient * rt + 3.0 * a[2].coefficient * t2 +
                   3.5 * a[3].coefficient * t2 * rt + 4.0 * a[4].coefficient * t3 +
                   7.5 * a[5].coefficient * t6 * rt;
  return {s, g};
}

}  // namespace

double auxVapourPressure(double t) {
  const double theta = t / kAuxTc;
  return kAuxPc * std::exp(vapourPressureSums(1.0 - theta).s / theta);
}

// T dps/dT = -ps [ln(ps/pc) + G].
double auxVapourPressureSlope(double t, double ps) {
  const VapourPressureSums v = vapourPressureSums(1.0 - t / kAuxTc);
  return -ps * (std::log(ps / kAuxPc) + v.g) / t;
}

// rho'/rhoc = 1 + sum b tau^e, exponents 1/3, 2/3, 5/3, 16/3, 43/3, 110/3. The highest
// powers are dropped where they would only underflow: tau^14 is 0 when tau^6 < 1e-15,
// tau^36 is 0 when tau^14 < 1e-14.
double auxLiquidDensity(double t) {
  const auto& b = kAuxLiquidDensity;
  const double tau = 1.0 - t / kAuxTc;
  const double t13 = std::cbrt(tau);
  const double t23 = t13 * t13;
  const double tau5 = ipow(tau, 5);
  const double tau6 = tau5 * tau;
  const double tau14 = tau6 < 1.0e-15 ? 0.0 : tau6 * tau6 * tau * tau;
  const double tau36 = tau14 < 1.0e-14 ? 0.0 : tau14 * tau14 * ipow(tau, 8);
  const double sum = b[0].coefficient * t13 + b[1].coefficient * t23 +
                     b[2].coefficient * tau * t23 + b[3].coefficient * tau5 * t13 +
                     b[4].coefficient * tau14 * t13 + b[5].coefficient * tau36 * t23;
  return kAuxRhoc * (1.0 + sum);
}

// ln(rho''/rhoc) = sum c tau^e, exponents 1/3, 2/3, 4/3, 3, 37/6, 71/6.
double auxVapourDensity(double t) {
  const auto& c = kAuxVapourDensity;
  const double tau = 1.0 - t / kAuxTc;
  const double t13 = std::cbrt(tau);
  const double t16 = std::sqrt(t13);
  const double t23 = t13 * t13;
  const double tau3 = tau * tau * tau;
  const double tau6 = tau3 * tau3;
  const double sum = c[0].coefficient * t13 + c[1].coefficient * t23 +
                     c[2].coefficient * tau * t13 + c[3].coefficient * tau3 +
                     c[4].coefficient * tau6 * t16 +
                     c[5].coefficient * tau6 * ipow(tau, 5) * t23 * t16;
  return kAuxRhoc * std::exp(sum);
}

}  // namespace iaps

// Enthalpy of vaporisation = (T dps/dT)(1/rho'' - 1/rho'), from the auxiliary equations
// in MPa and g/cm3 (1 MPa cm3/g = 1000 J/kg).
void WSATLN(double t, double& hvap, int& flag) {
  flag = 0;
  if (t <= 273.1599999999999) {
    t = 273.16;
    flag = 1;
  } else if (t > iaps::kAuxTc) {
    t = iaps::kAuxTc;
    flag = 2;
  }
  const double ps = iaps::auxVapourPressure(t);
  const double tDpdt = t * iaps::auxVapourPressureSlope(t, ps);
  const double dv = 1.0 / iaps::auxVapourDensity(t) - 1.0 / iaps::auxLiquidDensity(t);
  hvap = 1000.0 * tDpdt * dv;
}

}  // namespace keld::engine
