#pragma once
// Test fixtures of the phase-equilibrium kernels: a light-hydrocarbon mixture
// set into the component data of the property store, and an independent
// double-precision calculation by the Soave-Redlich-Kwong equation of state
// (Soave, Chem. Eng. Sci. 27 (1972) 1197) with the package's constants and
// all interaction parameters 0.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"

namespace keld::engine::vletest {

struct Component {
  const char* name;
  double tc;     // K
  double pc;     // N/m2
  double omega;  // acentric factor
  double mw;     // kg/kmol
  double rhoc;   // critical density, kg/m3
};

// Critical constants and acentric factors: Poling, Prausnitz and O'Connell,
// The Properties of Gases and Liquids, 5th ed. (2001), Appendix A. Molar
// masses and critical densities: /work/shared/reference/components/
// constants.csv (CoolProp 6.6.0).
inline constexpr std::array<Component, 5> kAlkanes = {{
    {"methane", 190.56, 4.599e6, 0.011, 16.0428, 162.66},
    {"ethane", 305.32, 4.872e6, 0.099, 30.06904, 206.18},
    {"propane", 369.83, 4.248e6, 0.152, 44.09562, 220.4781},
    {"n-butane", 425.12, 3.796e6, 0.200, 58.1222, 228.0},
    {"n-pentane", 469.7, 3.370e6, 0.252, 72.14878, 232.0},
}};

// The test mixture, mole fractions of components 1 to 5.
inline constexpr std::array<double, 5> kFeed = {0.4, 0.2, 0.2, 0.1, 0.1};

// Vapour pressure of the fixture components: Wilson's correlation
// ln(ps/pc) = 5.373 (1 + omega) (1 - Tc/T) (Wilson, 1968), which is the
// package's Wagner form with a = -5.373 (1 + omega) and b = c = d = 0.
inline double wilsonLnP(const Component& c, double t) {
  return std::log(c.pc) + 5.373 * (1.0 + c.omega) * (1.0 - c.tc / t);
}

// Sets components first .. first + n - 1 of the store to the fixture
// components, starting from component `from` of the list (component data
// completion normally fills these fields).
inline void setAlkanes(int first = 1, int from = 0, int n = 5) {
  PPCMPD& c = ppcmpd;
  for (int k = 0; k < n; ++k) {
    const Component& a = kAlkanes[static_cast<std::size_t>(from + k)];
    const int i = first + k;
    c.TCRIT(i) = static_cast<float>(a.tc);
    c.PCRIT(i) = static_cast<float>(a.pc);
    c.OMEGA(i) = static_cast<float>(a.omega);
    c.MOLWT(i) = static_cast<float>(a.mw);
    c.VCRIT(i) = static_cast<float>(a.mw / a.rhoc);
    c.KVPSRC(i) = 2;
    c.VPCOFA(i) = static_cast<float>(-5.373 * (1.0 + a.omega));
    c.VPCOFB(i) = 0.0f;
    c.VPCOFC(i) = 0.0f;
    c.VPCOFD(i) = 0.0f;
    c.TVPLOW(i) = static_cast<float>(0.3 * a.tc);
    c.VPLNLO(i) = static_cast<float>(wilsonLnP(a, 0.3 * a.tc));
    for (int j = 1; j <= kPpComponents; ++j) {
      c.KIJ(i, j) = 0.0f;
      c.KIJ(j, i) = 0.0f;
    }
  }
}

// The feed as the engine passes it: indexed by component number.
inline std::array<float, kPpComponents> feed(int first = 1) {
  std::array<float, kPpComponents> z{};
  for (std::size_t k = 0; k < kFeed.size(); ++k)
    z[static_cast<std::size_t>(first - 1) + k] = static_cast<float>(kFeed[k]);
  return z;
}

// ---------------------------------------------------------------------------
// Independent double-precision Soave-Redlich-Kwong equilibrium.

inline constexpr double kR = 8314.3;

struct SrkMixture {
  std::vector<Component> comps;
  std::vector<double> ai, bi;
  void at(double t) {
    ai.clear();
    bi.clear();
    for (const Component& c : comps) {
      const double m = 0.48 + 1.574 * c.omega - 0.176 * c.omega * c.omega;
      const double s = 1.0 + m * (1.0 - std::sqrt(t / c.tc));
      ai.push_back(0.42748 * kR * kR * c.tc * c.tc / c.pc * s * s);
      bi.push_back(0.08664 * kR * c.tc / c.pc);
    }
  }
};

// Real roots of Z^3 - Z^2 + (A - B - B^2) Z - A B = 0, ascending.
inline std::vector<double> srkRoots(double a, double b) {
  const double c2 = -1.0, c1 = a - b - b * b, c0 = -a * b;
  const double q = (3.0 * c1 - c2 * c2) / 9.0;
  const double r = (9.0 * c2 * c1 - 27.0 * c0 - 2.0 * c2 * c2 * c2) / 54.0;
  const double d = q * q * q + r * r;
  std::vector<double> z;
  if (d > 0.0) {
    const double s = std::cbrt(r + std::sqrt(d));
    const double u = std::cbrt(r - std::sqrt(d));
    z.push_back(s + u - c2 / 3.0);
  } else {
    const double th = std::acos(r / std::sqrt(-q * q * q));
    for (int k = 0; k < 3; ++k)
      z.push_back(2.0 * std::sqrt(-q) * std::cos((th + 2.0 * M_PI * k) / 3.0) - c2 / 3.0);
    std::sort(z.begin(), z.end());
  }
  return z;
}

// ln of the fugacity coefficients of composition x at (t, p), liquid or
// vapour root.
inline std::vector<double> srkLnPhi(SrkMixture& mix, double t, double p,
                                    const std::vector<double>& x, bool liquid) {
  mix.at(t);
  const std::size_t n = x.size();
  double sa = 0.0, b = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    sa += x[i] * std::sqrt(mix.ai[i]);
    b += x[i] * mix.bi[i];
  }
  const double a = sa * sa;
  const double A = a * p / (kR * kR * t * t), B = b * p / (kR * t);
  const std::vector<double> roots = srkRoots(A, B);
  const double z = liquid ? roots.front() : roots.back();
  std::vector<double> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    out[i] = mix.bi[i] / b * (z - 1.0) - std::log(z - B) -
             A / B * (2.0 * std::sqrt(mix.ai[i]) / sa - mix.bi[i] / b) * std::log(1.0 + B / z);
  }
  return out;
}

struct FlashResult {
  double v = 0.0;
  std::vector<double> x, y;
};

// Isothermal flash by successive substitution with a bisected Rachford-Rice
// equation, from Wilson's K-values.
inline FlashResult srkFlash(const std::vector<Component>& comps, const std::vector<double>& z,
                            double t, double p) {
  SrkMixture mix{comps, {}, {}};
  const std::size_t n = z.size();
  std::vector<double> k(n);
  for (std::size_t i = 0; i < n; ++i)
    k[i] = std::exp(wilsonLnP(comps[i], t)) / p;
  FlashResult r;
  r.x.assign(n, 0.0);
  r.y.assign(n, 0.0);
  for (int it = 0; it < 2000; ++it) {
    double lo = 0.0, hi = 1.0;
    for (int b = 0; b < 200; ++b) {
      const double v = 0.5 * (lo + hi);
      double f = 0.0;
      for (std::size_t i = 0; i < n; ++i)
        f += z[i] * (k[i] - 1.0) / (1.0 + v * (k[i] - 1.0));
      (f > 0.0 ? lo : hi) = v;
    }
    r.v = 0.5 * (lo + hi);
    for (std::size_t i = 0; i < n; ++i) {
      r.x[i] = z[i] / (1.0 + r.v * (k[i] - 1.0));
      r.y[i] = k[i] * r.x[i];
    }
    const std::vector<double> fl = srkLnPhi(mix, t, p, r.x, true);
    const std::vector<double> fv = srkLnPhi(mix, t, p, r.y, false);
    double change = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      const double kn = std::exp(fl[i] - fv[i]);
      change = std::max(change, std::fabs(std::log(kn / k[i])));
      k[i] = kn;
    }
    if (change < 1e-12) break;
  }
  return r;
}

// Bubble (bubble = true: sum K z = 1 with the incipient vapour) or dew
// temperature (sum z/K = 1) of the feed at p, bisected between t1 and t2.
inline double srkSaturation(const std::vector<Component>& comps, const std::vector<double>& z,
                            double p, bool bubble, double t1, double t2) {
  SrkMixture mix{comps, {}, {}};
  const std::size_t n = z.size();
  auto residual = [&](double t) {
    std::vector<double> k(n), w(n);
    for (std::size_t i = 0; i < n; ++i)
      k[i] = std::exp(wilsonLnP(comps[i], t)) / p;
    double s = 1.0;
    for (int it = 0; it < 500; ++it) {
      s = 0.0;
      for (std::size_t i = 0; i < n; ++i) {
        w[i] = bubble ? k[i] * z[i] : z[i] / k[i];
        s += w[i];
      }
      for (std::size_t i = 0; i < n; ++i)
        w[i] /= s;
      const std::vector<double> fl = srkLnPhi(mix, t, p, bubble ? z : w, true);
      const std::vector<double> fv = srkLnPhi(mix, t, p, bubble ? w : z, false);
      double change = 0.0;
      for (std::size_t i = 0; i < n; ++i) {
        const double kn = std::exp(fl[i] - fv[i]);
        change = std::max(change, std::fabs(std::log(kn / k[i])));
        k[i] = kn;
      }
      if (change < 1e-12) break;
    }
    return std::log(s);
  };
  double lo = t1, hi = t2, flo = residual(lo);
  for (int b = 0; b < 100; ++b) {
    const double m = 0.5 * (lo + hi);
    const double fm = residual(m);
    if ((fm > 0.0) == (flo > 0.0)) {
      lo = m;
      flo = fm;
    } else {
      hi = m;
    }
  }
  return 0.5 * (lo + hi);
}

// ---------------------------------------------------------------------------
// Raoult's law with the fixture's vapour pressures, in double precision.

inline double raoultK(const Component& c, double t, double p) {
  return std::exp(wilsonLnP(c, t)) / p;
}

// Bubble (sum K z = 1) or dew (sum z / K = 1) temperature, by bisection.
inline double raoultSaturation(const std::vector<Component>& comps, const std::vector<double>& z,
                               double p, bool bubble) {
  double lo = 50.0, hi = 1000.0;
  for (int b = 0; b < 200; ++b) {
    const double t = 0.5 * (lo + hi);
    double s = 0.0;
    for (std::size_t i = 0; i < z.size(); ++i)
      s += bubble ? z[i] * raoultK(comps[i], t, p) : z[i] / raoultK(comps[i], t, p);
    ((bubble ? s < 1.0 : s > 1.0) ? lo : hi) = t;
  }
  return 0.5 * (lo + hi);
}

// Vapour fraction of the Rachford-Rice equation with Raoult K-values.
inline double raoultFlash(const std::vector<Component>& comps, const std::vector<double>& z,
                          double t, double p) {
  double lo = 0.0, hi = 1.0;
  for (int b = 0; b < 200; ++b) {
    const double v = 0.5 * (lo + hi);
    double f = 0.0;
    for (std::size_t i = 0; i < z.size(); ++i) {
      const double k = raoultK(comps[i], t, p);
      f += z[i] * (k - 1.0) / (1.0 + v * (k - 1.0));
    }
    (f > 0.0 ? lo : hi) = v;
  }
  return 0.5 * (lo + hi);
}

inline std::vector<Component> alkanes() { return {kAlkanes.begin(), kAlkanes.end()}; }
inline std::vector<double> feedVector() { return {kFeed.begin(), kFeed.end()}; }

}  // namespace keld::engine::vletest
