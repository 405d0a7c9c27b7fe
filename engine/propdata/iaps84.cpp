// Water and steam properties by the IAPS Formulation 1984 (the Haar-Gallagher-Kell
// Helmholtz function: base, residual and ideal-gas parts), with viscosity and thermal
// conductivity from the IAPS 1985 industrial formulations and phase decisions and start
// values from the IAPS 1986 auxiliary saturation equations. The published coefficients
// are in iaps_tables.cpp; the checks, defaults, phase logic, iteration controls, start
// estimates and the output record are this routine's own.
//
// Every call works from its own temperature terms and Helmholtz parts; nothing is kept
// between calls.

#include "engine/propdata/water_steam.h"

#include <algorithm>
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

}  // namespace

// b(T), B(T) with their derivatives, (T0/T)^l, and the ideal-gas bracket
// Psi(x) = 1 + (C1/x + C2) ln x + sum C_i x^(i-6), x = T/100 K, with its T-derivatives.
TemperatureTerms temperatureTerms(double t) {
  TemperatureTerms tt;
  tt.t = t;
  tt.rt = kR * t;
  const double th = kT0 / t;
  tt.theta[0] = 1.0;
  for (int l = 1; l <= 6; ++l)
    tt.theta[l] = tt.theta[l - 1] * th;
  const double th2 = tt.theta[2];
  const double th3 = tt.theta[3];
  const double th4 = tt.theta[4];
  const double th5 = tt.theta[5];
  const double t2 = t * t;
  tt.b = kBLn * std::log(t / kT0) + kB0 + kB3 * th3 + kB5 * th5;
  tt.bT = (kBLn - 3.0 * kB3 * th3 - 5.0 * kB5 * th5) / t;
  tt.bTT = (-kBLn + 12.0 * kB3 * th3 + 30.0 * kB5 * th5) / t2;
  tt.virial = kVirial0 + kVirial1 * th + kVirial2 * th2 + kVirial4 * th4;
  tt.virialT = -(kVirial1 * th + 2.0 * kVirial2 * th2 + 4.0 * kVirial4 * th4) / t;
  tt.virialTT = (2.0 * kVirial1 * th + 6.0 * kVirial2 * th2 + 20.0 * kVirial4 * th4) / t2;

  const double x = t / kIdealGasTemperatureScale;
  const double lnx = std::log(x);
  const double c1 = kIdealGas[0];
  const double c2 = kIdealGas[1];
  double psi = 1.0 + (c1 / x + c2) * lnx;
  double dpsi = -c1 * lnx / (x * x) + (c1 / x + c2) / x;
  double d2psi = c1 * (2.0 * lnx - 3.0) / (x * x * x) - c2 / (x * x);
  double xn = 1.0 / (x * x * x);  // x^(i-6) for i = 3
  for (int i = 3; i <= 18; ++i) {
    const int n = i - 6;
    const double c = kIdealGas[static_cast<std::size_t>(i - 1)];
    psi += c * xn;
    dpsi += n * c * xn / x;
    d2psi += n * (n - 1) * c * xn / (x * x);
    xn *= x;
  }
  tt.ideal = psi;
  tt.idealT = dpsi / kIdealGasTemperatureScale;
  tt.idealTT = d2psi / (kIdealGasTemperatureScale * kIdealGasTemperatureScale);
  return tt;
}

// A_base = R T [f(y) + rho (B - gamma b) + ln(rho R T / p0)], y = b rho / 4, with
// f(y) = -ln(1-y) - (beta-1)/(1-y) + (alpha+beta+1)/(2 (1-y)^2) - (alpha-beta+3)/2;
// plus the 36 polynomial and 4 exponential residual terms.
HelmholtzParts baseResidual(const TemperatureTerms& tt, double rho) {
  HelmholtzParts h;
  const double t = tt.t;
  const double rt = tt.rt;

  const double y = tt.b * rho / 4.0;
  const double w = 1.0 / (1.0 - y);
  const double w2 = w * w;
  const double w3 = w2 * w;
  const double ab1 = kAlpha + kBeta + 1.0;
  const double f =
      -std::log(1.0 - y) - (kBeta - 1.0) * w + ab1 * w2 / 2.0 - (kAlpha - kBeta + 3.0) / 2.0;
  const double f1 = w - (kBeta - 1.0) * w2 + ab1 * w3;
  const double f2 = w2 - 2.0 * (kBeta - 1.0) * w3 + 3.0 * ab1 * w3 * w;
  const double vb = tt.virial - kGamma * tt.b;
  const double vbT = tt.virialT - kGamma * tt.bT;
  const double vbTT = tt.virialTT - kGamma * tt.bTT;
  const double yT = tt.bT * rho / 4.0;
  const double yTT = tt.bTT * rho / 4.0;
  const double phi = f + rho * vb + std::log(rho * rt / kP0);
  const double phiD = f1 * tt.b / 4.0 + vb + 1.0 / rho;
  const double phiDD = f2 * tt.b * tt.b / 16.0 - 1.0 / (rho * rho);
  const double phiT = f1 * yT + rho * vbT + 1.0 / t;
  const double phiTT = f2 * yT * yT + f1 * yTT + rho * vbTT - 1.0 / (t * t);
  const double phiDT = f2 * yT * tt.b / 4.0 + f1 * tt.bT / 4.0 + vbT;
  h.a = rt * phi;
  h.aRho = rt * phiD;
  h.aRhoRho = rt * phiDD;
  h.aT = kR * phi + rt * phiT;
  h.aTT = 2.0 * kR * phiT + rt * phiTT;
  h.aRhoT = kR * phiD + rt * phiDT;

  // Polynomial terms (g/k) (T0/T)^l q^k, q = 1 - exp(-rho).
  const double e = std::exp(-rho);
  const double q = -std::expm1(-rho);
  double qk[10];
  qk[0] = 1.0;
  for (int k = 1; k <= 9; ++k)
    qk[k] = qk[k - 1] * q;
  double a = 0.0, aD = 0.0, aDD = 0.0, aT = 0.0, aTT = 0.0, aDT = 0.0;
  for (const ResidualPolynomialTerm& term : kResidualPolynomial) {
    const int k = term.k;
    const int l = term.l;
    const double c = term.g * tt.theta[l];
    const double cq = c * qk[k] / k;
    const double cq1 = c * qk[k - 1] * e;
    a += cq;
    aD += cq1;
    aDD += (k > 1 ? c * (k - 1) * qk[k - 2] * e * e : 0.0) - cq1;
    aT -= l * cq / t;
    aTT += l * (l + 1) * cq / (t * t);
    aDT -= l * cq1 / t;
  }

  // Exponential terms g delta^l exp(-alpha delta^k - beta tau^2).
  for (const ResidualExponentialTerm& term : kResidualExponential) {
    double delta = rho / term.rho - 1.0;
    if (std::fabs(delta) < 1.0e-10) delta = 1.0e-10;
    const double tau = t / term.t - 1.0;
    const double ex = -term.alpha * ipow(delta, term.k) - term.beta * tau * tau;
    const double ee = ex <= -70.0 ? 3.9754e-31 : std::exp(ex);
    const double pw = ipow(delta, term.l);
    const double pwD = term.l >= 1 ? term.l * ipow(delta, term.l - 1) / term.rho : 0.0;
    const double pwDD =
        term.l >= 2 ? term.l * (term.l - 1) * ipow(delta, term.l - 2) / (term.rho * term.rho) : 0.0;
    const double exD = -term.alpha * term.k * ipow(delta, term.k - 1) / term.rho;
    const double exDD =
        -term.alpha * term.k * (term.k - 1) * ipow(delta, term.k - 2) / (term.rho * term.rho);
    const double exT = -2.0 * term.beta * tau / term.t;
    const double exTT = -2.0 * term.beta / (term.t * term.t);
    const double ge = term.g * ee;
    a += ge * pw;
    aD += ge * (pwD + pw * exD);
    aDD += ge * (pwDD + 2.0 * pwD * exD + pw * (exDD + exD * exD));
    aT += ge * pw * exT;
    aTT += ge * pw * (exTT + exT * exT);
    aDT += ge * exT * (pwD + pw * exD);
  }

  h.a += a;
  h.aRho += aD;
  h.aRhoRho += aDD;
  h.aT += aT;
  h.aTT += aTT;
  h.aRhoT += aDT;
  return h;
}

PressureAndSlope pressureAt(const TemperatureTerms& tt, double rho) {
  const HelmholtzParts h = baseResidual(tt, rho);
  return {rho * rho * h.aRho, 2.0 * rho * h.aRho + rho * rho * h.aRhoRho};
}

// Full state: A = base + residual - R T Psi, with the zeros of energy and entropy,
// A/RT += -E/T + S0.
ThermoState thermoState(const TemperatureTerms& tt, double rho) {
  const HelmholtzParts h = baseResidual(tt, rho);
  const double t = tt.t;
  const double a = h.a - tt.rt * tt.ideal - kR * kEnergyZero + tt.rt * kEntropyZero;
  const double aT = h.aT - kR * tt.ideal - tt.rt * tt.idealT + kR * kEntropyZero;
  const double aTT = h.aTT - 2.0 * kR * tt.idealT - tt.rt * tt.idealTT;
  ThermoState s;
  s.t = t;
  s.rho = rho;
  s.p = rho * rho * h.aRho;
  s.dpdt = rho * rho * h.aRhoT;
  s.dpdrho = 2.0 * rho * h.aRho + rho * rho * h.aRhoRho;
  const double entropy = -aT;
  const double cv = -t * aTT;
  const double dvdt = s.dpdt / (rho * rho * s.dpdrho);
  const double cp = cv + t * s.dpdt * dvdt;
  s.cvR = cv / kR;
  s.cpR = cp / kR;
  s.sR = entropy / kR;
  s.uRT = (a + t * entropy) / tt.rt;
  return s;
}

// IAPS 1985 industrial formulations for viscosity and thermal conductivity, with the
// critical enhancement of the viscosity wherever chi >= 21.93.
Transport transport(double t, double rho, double dpdt, double dpdrho) {
  const double tr = t / kTransportT;
  const double dr = rho / kTransportRho;
  const double chi = dr * kTransportP / kTransportRho * (1.0e6 / dpdrho);
  const double slope = dpdt * 1.0e-6 * kTransportT / kTransportP;

  const double sqrtT = std::sqrt(tr);
  double sumH = 0.0;
  double sumL = 0.0;
  double tPow = 1.0;
  for (int i = 0; i < 4; ++i) {
    sumH += kViscosityH0[static_cast<std::size_t>(i)] * tPow;
    sumL += kConductivityL0[static_cast<std::size_t>(i)] * tPow;
    tPow /= tr;
  }
  const double mu0 = sqrtT / sumH;
  const double lambda0 = sqrtT / sumL;

  const double u = 1.0 / tr - 1.0;
  const double v = dr - 1.0;
  double sumMu = 0.0;
  double ui = 1.0;
  for (const auto& row : kViscosityH1) {
    double vj = 1.0;
    for (double h : row) {
      sumMu += h * ui * vj;
      vj *= v;
    }
    ui *= u;
  }
  double sumLambda = 0.0;
  ui = 1.0;
  for (const auto& row : kConductivityL1) {
    double vj = 1.0;
    for (double l : row) {
      sumLambda += l * ui * vj;
      vj *= v;
    }
    ui *= u;
  }
  const double mu1 = std::exp(dr * sumMu);
  const double lambda1 = std::exp(dr * sumLambda);
  const double mu2 = chi >= kMu2ChiMin ? kMu2Factor * std::pow(chi, kMu2Exponent) : 1.0;

  const double ts = tr * slope / dr;
  const double lambda2 = kLambda2C / (mu0 * mu1) * ts * ts * std::pow(chi, kLambda2ChiExponent) *
                         std::pow(dr, kLambda2RhoExponent) *
                         std::exp(-kLambda2TCoefficient * (tr - 1.0) * (tr - 1.0) - v * v * v * v);

  Transport out;
  out.viscosity = kViscosityScale * mu0 * mu1 * mu2;
  out.conductivity = kConductivityScale * (lambda0 * lambda1 + lambda2);
  return out;
}

namespace {

// Pass limit of the saturation iterations; reaching it means no solution (status 2).
constexpr int kSaturationPassLimit = 100;

constexpr double kTmin = 253.15;       // lowest temperature of the formulation here, K
constexpr double kTmax = 1273.5;       // highest, K
constexpr double kTsatMax = 646.1501;  // highest saturation temperature used, K
constexpr double kPsatMin = 1.266e-4;  // pressure at 253.15 K on the auxiliary line, MPa
constexpr double kPsatMax = 21.799;    // highest saturation pressure used, MPa

// Auxiliary saturation line with the limits and the pressure-given search.
struct AuxSaturation {
  double t = 0.0;
  double p = 0.0;      // MPa
  double slope = 0.0;  // MPa/K
  double rhoLiquid = 0.0;
  double rhoVapour = 0.0;
  int status = 0;
};

// Start of the saturation temperature at pressure p (MPa): T = Tc (1 + sum a_k y^k),
// y = ln(p/pc).
constexpr double kTsatStart[10] = {
    0.1304794080990331,    0.006129009636190408,  -0.006588099143047308, -0.003471348234374694,
    -9.80982605247127e-4,  -1.759392352775056e-4, -2.030823294982864e-5, -1.457850155588807e-6,
    -5.914625234055186e-8, -1.035244292220581e-9,
};

AuxSaturation auxSaturationAtT(double t) {
  AuxSaturation s;
  s.t = t;
  if (t <= 253.1499999999999) {
    s.t = kTmin;
    s.status = 1;
  } else if (t > kAuxTc) {
    s.t = kAuxTc;
    s.status = 2;
  }
  s.p = auxVapourPressure(s.t);
  s.slope = auxVapourPressureSlope(s.t, s.p);
  s.rhoLiquid = auxLiquidDensity(s.t);
  s.rhoVapour = auxVapourDensity(s.t);
  return s;
}

AuxSaturation auxSaturationAtP(double p) {
  AuxSaturation s;
  bool clamped = false;
  if (p <= kPsatMin) {
    s.t = kTmin;
    s.status = 1;
    clamped = true;
  } else if (p > kAuxPc) {
    s.t = kAuxTc;
    s.status = 2;
    clamped = true;
  } else {
    const double y = std::log(p / kAuxPc);
    double sum = 0.0;
    double yk = 1.0;
    for (double a : kTsatStart) {
      yk *= y;
      sum += a * yk;
    }
    s.t = kAuxTc * (1.0 + sum);
  }
  s.p = p;
  for (int pass = 1; pass <= 5; ++pass) {
    const double ps = auxVapourPressure(s.t);
    s.slope = auxVapourPressureSlope(s.t, ps);
    if (clamped) {
      s.p = ps;
      break;
    }
    if (std::fabs(p - ps) / p < 1.0e-7) break;
    s.t = std::clamp(s.t * (1.0 + (p - ps) / (s.t * s.slope)), kTmin, kAuxTc);
  }
  s.rhoLiquid = auxLiquidDensity(s.t);
  s.rhoVapour = auxVapourDensity(s.t);
  return s;
}

// Start density (g/cm3), in single precision. kind 1 supercritical (table of Z),
// 2 compressed liquid, 3 vapour; ps the saturation pressure and rhos the saturated
// density of the phase for kinds 2 and 3.
float startDensity(float t, float p, float ps, float rhos, int kind) {
  if (p >= 21.6f && p <= 23.0f && t > 646.14f && t < 649.14f) {
    const float pa = (t - 646.14f) * 0.354f + 21.86f;
    const float pb = (t - 646.14f) * 0.2035f + 21.74f;
    if (p <= pb) return 0.22f;
    if (p < pa) return 0.2254f + 0.1932f * (p - pb) / (pa - pb);
    return 0.43f;
  }
  if (kind == 2) {
    const float pp = std::min(p, 500.0f);
    const float x = std::cbrt(1.0f - t / 647.14f);
    const float l =
        5.7239f +
        x * (-13.46502f + x * (-14.72742f + x * (64.24713f + x * (-82.02378f + 38.86058f * x))));
    return rhos * std::pow(1.0f + std::exp(l) * (pp - ps) / 22.0f, 1.0f / 9.0f);
  }
  if (kind == 3) {
    const float rt = 0.461522f * t;
    const float zs = ps / (rt * rhos);
    const float r = p / ps;
    float c = 0.0f;
    if (t > 390.0f) {
      const float tr = t / 647.14f;
      const float a =
          0.5f + 0.345952f * (1.0f - std::pow(1.0f - tr, 0.225f) * std::exp(0.225f * tr));
      const float y = 0.003649768f * (t - 373.15f);
      const float b = 0.254131f * (1.0f - std::exp(0.25f * y) * std::pow(1.0f - y, 0.25f));
      c = (r * b / a) * std::pow((1.0f - r) / (1.0f - a), (1.0f - a) / a);
    }
    const float z = 1.0f + c + (zs - 1.0f) * r;
    return p / (z * rt);
  }
  // Bilinear interpolation in the start table: the interval runs from the grid point
  // before the first one at or above the value.
  const auto& tg = kZStartTemperatures;
  const auto& pg = kZStartPressures;
  std::size_t j = 1;
  while (j < tg.size() - 1 && tg[j] < t)
    ++j;
  const double wt = (t - tg[j - 1]) / (tg[j] - tg[j - 1]);
  std::size_t i = 1;
  double wp = 0.0;
  if (p > 100.0f) {
    i = pg.size() - 1;
    wp = 1.0;
  } else if (p >= 0.10133f) {
    while (i < pg.size() - 1 && pg[i] < p)
      ++i;
    wp = (p - pg[i - 1]) / (pg[i] - pg[i - 1]);
  }
  const double z0 = kZStart[i - 1][j - 1] + wt * (kZStart[i - 1][j] - kZStart[i - 1][j - 1]);
  const double z1 = kZStart[i][j - 1] + wt * (kZStart[i][j] - kZStart[i][j - 1]);
  const float z = static_cast<float>(z0 + wp * (z1 - z0));
  return p / (z * 0.461522f * t);
}

// Density (g/cm3) at pressure p (MPa) from the start d0: a damped Newton iteration on
// the base and residual pressure, at most 31 evaluations.
double solveDensity(const TemperatureTerms& tt, double p, double d0) {
  double d = d0;
  for (int n = 1;; ++n) {
    if (d <= 0.0) d = 1.0e-8;
    if (d > 1.9) d = 1.9;
    const PressureAndSlope ps = pressureAt(tt, d);
    if (ps.dpdrho <= 0.0) {
      d *= d0 >= 0.2967 ? 1.02 : 0.98;
      if (n <= 10) continue;
    }
    const double slope = std::max(1.1 * ps.dpdrho, 0.1);
    const double e = std::fabs(p - ps.p) / p;
    if (e < 1.0e-8 || (e < 1.0e-7 && d0 > 0.5) || (e < 1.0e-6 && d0 > 0.7)) break;
    double x = (p - ps.p) / slope;
    if (std::fabs(x) > 0.1) x = std::copysign(0.1, x);
    d += x;
    if (d <= 0.0) d = 1.0e-8;
    if (n > 30) break;
  }
  return d;
}

// g(liquid) - g(vapour), reduced by R T and without the ideal-gas part, at (T, p); the
// density guesses are updated in place.
double gibbsDifference(const TemperatureTerms& tt, double p, double& dl, double& dv) {
  if (dl <= 0.38 || dl > 1.01) dl = auxLiquidDensity(tt.t);
  dl = solveDensity(tt, p, dl);
  const double gl = p / (tt.rt * dl) + baseResidual(tt, dl).a / tt.rt;
  if (dv <= 4.5e-6 || dv > 0.275) dv = auxVapourDensity(tt.t);
  dv = solveDensity(tt, p, dv);
  if (dv <= 4.5e-6 || dv > 0.275) dv = auxVapourDensity(tt.t);
  const double gv = p / (tt.rt * dv) + baseResidual(tt, dv).a / tt.rt;
  return gl - gv;
}

struct Saturation {
  double t = 0.0;
  double p = 0.0;  // MPa
  double rhoLiquid = 0.0;
  double rhoVapour = 0.0;
  TemperatureTerms terms;
};

// Saturation pressure at the temperature of tt: equal Gibbs functions, from the
// auxiliary line. False when the pass limit is reached.
bool saturationPressure(const TemperatureTerms& tt, Saturation& sat) {
  const double t = tt.t;
  const AuxSaturation aux = auxSaturationAtT(t);
  double p = aux.p;
  double dl = aux.rhoLiquid;
  double dv = aux.rhoVapour;
  const double tol = t > 643.0 ? 1.0e-8 : (t < 273.16 ? 0.01 : 5.0e-8);
  for (int pass = 1; pass <= kSaturationPassLimit; ++pass) {
    const double dg = gibbsDifference(tt, p, dl, dv);
    p += dg * tt.rt * dl * dv / (dl - dv);
    if (std::fabs(dg) <= tol) {
      sat.t = t;
      sat.p = p;
      sat.rhoLiquid = dl;
      sat.rhoVapour = dv;
      sat.terms = tt;
      return true;
    }
  }
  return false;
}

// Saturation temperature at pressure p (MPa), Newton steps with the auxiliary slope
// of the start. False when the pass limit is reached.
bool saturationTemperature(double p, Saturation& sat) {
  const AuxSaturation aux = auxSaturationAtP(p);
  double t = aux.t;
  double dl = aux.rhoLiquid;
  double dv = aux.rhoVapour;
  TemperatureTerms tt = temperatureTerms(t);
  const double tol = t > 643.0 ? 1.0e-8 : 5.0e-8;
  for (int pass = 1; pass <= kSaturationPassLimit; ++pass) {
    const double dg = gibbsDifference(tt, p, dl, dv);
    t -= dg * tt.rt * dl * dv / (dl - dv) / aux.slope;
    tt = temperatureTerms(t);
    if (std::fabs(dg) <= tol) {
      sat.t = t;
      sat.p = p;
      sat.rhoLiquid = dl;
      sat.rhoVapour = dv;
      sat.terms = tt;
      return true;
    }
  }
  return false;
}

}  // namespace
}  // namespace iaps

// Input checks and dispatch by mode, then the property assembly (items 1 to 14) and the
// transport properties (15 and 16) at the chosen density and temperature.
void IAPS84(double& t, double p, int mode, SteamRecord& out, int& phase, int& status) {
  using namespace iaps;
  phase = 0;
  status = 0;
  out.fill(0.0);
  const auto fail = [&] {
    phase = 0;
    status = 2;
    out.fill(0.0);
  };
  if (mode < 2 || mode > 6) return fail();

  double temp = t;
  double pressure = p;  // Pa, item 2
  double rho = 0.0;     // g/cm3
  TemperatureTerms tt;
  if (mode <= 4) {
    if (temp > kTmax || temp < kTmin) return fail();
    tt = temperatureTerms(temp);
  }

  if (mode == 2) {
    const double pm = p * 1.0e-6;
    if (std::fabs(temp - 647.1501) < 1.0) {
      const double pa = (temp - kTsatMax) * 0.354 + 21.86;
      const double pb = (temp - kTsatMax) * 0.2035 + 21.74;
      if (pb < pm && pm < pa) return fail();
    }
    if (pm < 1.0e-6) return fail();
    if (pm > 500.0) {
      const double limit = temp > 423.15 ? 1500.0 : 100.0 * (5.0 + 0.06666667 * (temp - 253.15));
      if (pm > limit) return fail();
    }
    const float tf = static_cast<float>(temp);
    const float pf = static_cast<float>(pm);
    float d0 = 0.0f;
    if (temp > kTsatMax) {
      phase = 1;
      d0 = startDensity(tf, pf, 0.0f, 0.0f, 1);
    } else {
      const AuxSaturation aux = auxSaturationAtT(temp);
      if (aux.p * 1.0002 < pm) {
        phase = 2;
        d0 = startDensity(tf, pf, static_cast<float>(aux.p), static_cast<float>(aux.rhoLiquid), 2);
      } else if (aux.p * 0.9998 > pm) {
        phase = 1;
        d0 = startDensity(tf, pf, static_cast<float>(aux.p), static_cast<float>(aux.rhoVapour), 3);
      } else {
        Saturation sat;
        if (!saturationPressure(tt, sat)) return fail();
        const float ps = static_cast<float>(sat.p);
        if (pm >= sat.p) {
          phase = 2;
          d0 = startDensity(tf, pf, ps, static_cast<float>(sat.rhoLiquid), 2);
        } else {
          phase = 1;
          d0 = startDensity(tf, pf, ps, static_cast<float>(sat.rhoVapour), 3);
        }
      }
    }
    rho = solveDensity(tt, pm, d0);
  } else if (mode <= 4) {
    int clampStatus = 0;
    if (temp > kTsatMax) {
      temp = kTsatMax;
      clampStatus = 1;
      tt = temperatureTerms(temp);
    }
    Saturation sat;
    if (!saturationPressure(tt, sat)) return fail();
    status = clampStatus;
    t = temp;
    pressure = sat.p * 1.0e6;
    phase = mode == 3 ? 2 : 1;
    rho = mode == 3 ? sat.rhoLiquid : sat.rhoVapour;
  } else {
    double pm = p * 1.0e-6;
    if (pm < kPsatMin) return fail();
    int clampStatus = 0;
    if (pm > kPsatMax) {
      pm = kPsatMax;
      pressure = kPsatMax * 1.0e6;
      clampStatus = 1;
    }
    Saturation sat;
    if (!saturationTemperature(pm, sat)) return fail();
    status = clampStatus;
    temp = sat.t;
    t = temp;
    tt = sat.terms;
    phase = mode == 5 ? 2 : 1;
    rho = mode == 5 ? sat.rhoLiquid : sat.rhoVapour;
  }

  const ThermoState s = thermoState(tt, rho);
  constexpr double kRSI = 461.522;  // J/(kg K)
  out(1) = temp;
  out(2) = pressure;
  out(3) = rho * 1000.0;
  out(4) = s.dpdt * 1.0e6;
  out(5) = s.dpdrho * 1.0e3;
  out(6) = kRSI * s.cvR;
  out(7) = kRSI * s.cpR;
  out(8) = kRSI * s.sR;
  out(10) = kRSI * temp * s.uRT;
  out(9) = out(2) / out(3) + out(10);
  out(11) = std::sqrt(std::fabs(out(7) / out(6) * out(5)));
  out(14) = out(4) / (out(3) * out(3) * out(5));
  out(12) = 1.0 / out(3) - temp * out(14);
  out(13) = -out(12) / out(7);
  const Transport tr = transport(temp, out(3), out(4), out(5));
  out(15) = tr.viscosity;
  out(16) = tr.conductivity;
}

}  // namespace keld::engine
