#include "engine/propcalc/ppprpt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>

#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propcalc/ppprpt_seams.h"
#include "engine/propcalc/property_evaluation_levels.h"

namespace keld::engine {

namespace {

// Components present in a phase below this mole fraction keep the defaults.
constexpr float kPresent = 1.0e-6f;
// ln 0.95: the pressure step of the bubble- and dew-point slopes.
constexpr float kLnStep = -0.0512933f;
constexpr float kPseudoCriticalLimit = 9999.0f;

using ComponentValues = std::array<float, kPpComponents>;

// A stream's components first..last and the spans the mixing rules take.
struct Range {
  int first;
  int last;
  int n() const { return last - first + 1; }
  std::span<const float> of(const ComponentValues& v) const {
    return std::span<const float>(v.data(), static_cast<std::size_t>(n()));
  }
  // Element (i) of a store array indexed by component number.
  template <typename A> std::span<const float> store(const A& a) const {
    return std::span<const float>(&a(first), static_cast<std::size_t>(n()));
  }
};

float mix(const Range& r, const ComponentValues& p, const ComponentValues& d,
          const ComponentValues& tb, const ComponentValues& x, std::span<const float> m, int code,
          float t) {
  float c = 0.0f;
  generationCalls().PPMIXR(r.first, r.last, r.of(p), r.of(d), r.of(tb), r.of(x), m, code, t, c);
  return c;
}

float mix(const Range& r, const ComponentValues& p, const ComponentValues& x,
          std::span<const float> m, int code) {
  static const ComponentValues kNone{};
  return mix(r, p, kNone, kNone, x, m, code, 0.0f);
}

// A composition by component number (column k of XGRID or YGRID, or a
// vector of the bubble and dew block) over the range.
template <typename Get> ComponentValues composition(const Range& r, Get get) {
  ComponentValues x{};
  for (int i = r.first; i <= r.last; ++i)
    x[static_cast<std::size_t>(i - r.first)] = get(i);
  return x;
}

// The mode in which a component of a liquid phase is evaluated. It is a
// liquid whatever the level pressure against its own vapour pressure: "liquid
// at P" would turn a dissolved light component whose vapour pressure exceeds
// the level pressure into vapour, and a liquid of mostly heavy component would
// take a vapour's density. So the saturated liquid at its temperature, which
// is what "liquid at P" gives wherever it stays liquid. Within 0.1 K of its
// critical temperature and above it every mode but the ideal gas is a fluid
// of the equation of state; "liquid at P" keeps its dense root there.
int liquidComponentMode(float te, float tc) {
  return te > tc - 0.1f ? kCompLiquidAtP : kCompSaturatedLiquid;
}

// Liquid properties of the components at their scaled temperatures.
struct Liquid {
  ComponentValues rho, cp, visc, cond, sigma, h;
};

Liquid liquidComponents(const Range& r, const FArray<float, 20>& tc, float t, float tpc,
                        const ComponentValues& x, bool scaled, bool enthalpyOnly) {
  Liquid l;
  l.rho.fill(1000.0f);
  l.cp.fill(1000.0f);
  l.visc.fill(0.001f);
  l.cond.fill(0.1f);
  l.sigma.fill(0.0f);
  l.h.fill(0.0f);
  const int all = enthalpyOnly ? 0 : 1;
  for (int i = r.first; i <= r.last; ++i) {
    const auto k = static_cast<std::size_t>(i - r.first);
    if (x[k] <= kPresent) continue;
    const float te = scaled ? scaledLiquidTemperature(t, tpc, tc(i), x[k]) : t;
    float p = ppgrid.PGRID;
    generationCalls().PPCPRP(i, te, p, liquidComponentMode(te, tc(i)), all, all, all, all, all, 1,
                             l.rho[k], l.cp[k], l.visc[k], l.cond[k], l.sigma[k], l.h[k]);
  }
  return l;
}

// Ideal-gas properties of the components at (t, p).
struct Vapour {
  ComponentValues cp, visc, cond, h;
};

Vapour vapourComponents(const Range& r, float t, float p, const ComponentValues& y,
                        bool enthalpyOnly) {
  Vapour v;
  v.cp.fill(1000.0f);
  v.visc.fill(1.0e-5f);
  v.cond.fill(0.01f);
  v.h.fill(0.0f);
  const int all = enthalpyOnly ? 0 : 1;
  for (int i = r.first; i <= r.last; ++i) {
    const auto k = static_cast<std::size_t>(i - r.first);
    if (y[k] <= kPresent) continue;
    float pp = p;
    float rho = 0.0f, sigma = 0.0f;
    generationCalls().PPCPRP(i, t, pp, kCompIdealGasAtP, 0, all, all, all, 0, 1, rho, v.cp[k],
                             v.visc[k], v.cond[k], sigma, v.h[k]);
  }
  return v;
}

// Specific enthalpy (J/kg) and molar mass of the real vapour y at (t, p):
// the ideal-gas mixture plus the RKS departure per kilogram.
struct VapourEnthalpy {
  float h;
  float m;
};

VapourEnthalpy vapourEnthalpy(const Range& r, std::span<const float> mw, float t, float p,
                              const ComponentValues& y) {
  const Vapour v = vapourComponents(r, t, p, y, true);
  const float hig = mix(r, v.h, y, mw, kRuleMassAverage);
  const ComponentValues molar = composition(r, [&](int i) { return mw[std::size_t(i - r.first)]; });
  const float m = mix(r, molar, y, mw, kRuleMolar);
  float vol = 0.0f, hdep = 0.0f, cpdep = 0.0f;
  generationCalls().PPRKSP(r.first, r.last, kRksVapour, 3, t, p, r.of(y), vol, hdep, cpdep);
  return {m > 0.0f ? hdep / m + hig : hig, m};
}

}  // namespace

float scaledLiquidTemperature(float t, float tpc, float tc, float x) {
  if (VALSET(tpc) != 1 || !(tpc < kPseudoCriticalLimit) || tpc <= 0.0f || tc <= 0.0f) return t;
  float r = t / tpc;
  if (r > 0.9f) r = 0.9f + 0.1f * (r - 0.9f) / (r - 0.8f);
  return tc * std::min(std::max(r, 0.9f), ((1.0f - x) * r * tc + x * t) / tc);
}

// Steps: table sizes from the grid's bubble and dew indices; the pseudo-
// critical liquid temperatures; the liquid, vapour and curve values at each
// grid point; the extra bubble and dew points; the slopes in ln P.
void PPPRPT(int lev, const FArray<float, 20>& tc, const FArray<float, 20>& m) {
  if (!validLevel(lev)) return;
  const int s = pplevd.LEVSTR(lev);
  if (!validStream(s)) return;
  const Range r{ppstrd.ICOMP1(s), ppstrd.ICOMPN(s)};
  if (r.first < 1 || r.last > kPpComponents || r.first > r.last) return;
  const int n = ppgrid.NGRID;
  if (n < 1 || n > kPpTablePoints) return;
  const int ibub = ppgrid.IBUBG;
  const int idew = ppgrid.IDEWG;
  if (ibub < 0 || ibub > n || idew < 0 || idew > n) return;

  PPLEVD& lv = pplevd;
  PPTABS& tb = pptabs;
  PPEQTB& eq = ppeqtb;
  const std::span<const float> mw = r.store(m);
  const ComponentValues molar = composition(r, [&](int i) { return m(i); });

  lv.IBUBDW(1, lev) = ibub;
  lv.IBUBDW(2, lev) = idew;
  lv.IBUBDW(3, lev) = n;
  int badd = 0, dadd = 0;
  bool close = false;

  if (ibub == 0 && idew == 0 && std::fabs(ppgrid.VFGRID(n) - ppgrid.VFGRID(1)) < 0.001f) {
    if (ppgrid.VFGRID(1) > 0.9f) {
      lv.KPHASE(lev) = 1;
      lv.NLQPTS(lev) = 0;
      lv.NVPPTS(lev) = n;
    } else {
      lv.KPHASE(lev) = 0;
      lv.NLQPTS(lev) = n;
      lv.NVPPTS(lev) = 0;
    }
  } else {
    lv.NLQPTS(lev) = idew == 0 ? n : idew;
    lv.NVPPTS(lev) = ibub <= 1 ? n : n - ibub + 1;
    eq.KLSRC1(lev) = 2;
    eq.KLSRC2(lev) = 2;
    if (ibub == 0 && ppbudw.TBUBL > 1.0f) {
      lv.IBUBDW(1, lev) = 1;
      lv.IBUBDW(2, lev) += 1;
      lv.IBUBDW(3, lev) += 1;
      badd = 1;
    }
    if (idew == 0) {
      lv.IBUBDW(3, lev) += 1;
      lv.IBUBDW(2, lev) = lv.IBUBDW(3, lev);
      dadd = 1;
    }
    if (ibub > 0 && idew > 0 && std::fabs(ppgrid.TGRID(idew) - ppgrid.TGRID(ibub)) < 0.1f) {
      close = true;
      lv.NLQPTS(lev) -= 1;
      lv.NVPPTS(lev) -= 1;
    }
  }
  const int phase = lv.KPHASE(lev);
  const int nl = lv.NLQPTS(lev);
  const int nv = lv.NVPPTS(lev);

  lv.KTABST(lev) = 1;
  if (phase == 2) ppstrd.KSIGOK(s) = 1;
  if (phase != 1) generationCalls().PPTPCM(lev, nl, r.first, r.last);

  const bool scaled = lv.KMIXRL(lev) != 3;
  ComponentValues tBoil{};
  ComponentValues none{};
  float mvLast = 0.0f;
  for (int k = 1; k <= n; ++k) {
    const float t = ppgrid.TGRID(k);
    const int kv = k + nv - n;
    const int kt = k + badd;
    if (nl > 0) tb.LIQTAB(k, 1, lev) = t;
    if (kv > 0 && nv > 0) tb.VAPTAB(kv, 1, lev) = t;
    float ml = 0.0f, vfm = 0.0f, hv = 0.0f, hl = 0.0f, mv = 0.0f;

    if (phase != 1 && k <= nl) {
      const ComponentValues x = composition(r, [&](int i) { return ppgrid.XGRID(i, k); });
      const Liquid c = liquidComponents(r, tc, t, ppterr.PCTEMP(k, lev), x, scaled, false);
      for (int i = r.first; i <= r.last; ++i) {
        const auto j = static_cast<std::size_t>(i - r.first);
        if (x[j] > kPresent && c.sigma[j] < 1.0e-10f && x[j] >= 0.01f) ppstrd.KSIGOK(s) = 0;
      }
      tb.LIQTAB(k, 2, lev) = mix(r, c.rho, x, mw, kRuleDensity);
      tb.LIQTAB(k, 3, lev) = mix(r, c.cp, x, mw, kRuleMassAverage);
      tb.LIQTAB(k, 4, lev) = mix(r, c.visc, x, mw, kRuleLogAverage);
      tb.LIQTAB(k, 5, lev) = mix(r, c.cond, x, mw, kRulePairwise);
      tb.LIQTAB(k, 6, lev) = kUnset;
      if (ppstrd.KSIGOK(s) != 0)
        tb.LIQTAB(k, 6, lev) = mix(r, c.sigma, c.rho, none, x, mw, kRuleSurfaceTension, t);
      hl = mix(r, c.h, x, mw, kRuleMassAverage);
      ml = mix(r, molar, x, mw, kRuleMolar);
      tb.WMTAB(k, 1, lev) = ml;
    }

    if (kv > 0 && phase != 0) {
      if (kv == 1) {
        for (int i = r.first; i <= r.last; ++i) {
          float ts = 0.0f, p = 100000.0f;
          generationCalls().PPVAPR(i, kVaprSaturationTemperature, ts, p);
          tBoil[static_cast<std::size_t>(i - r.first)] = ts;
        }
      }
      const ComponentValues y = composition(r, [&](int i) { return ppgrid.YGRID(i, k); });
      const Vapour c = vapourComponents(r, t, ppgrid.PGRID, y, false);
      tb.VAPTAB(kv, 3, lev) = mix(r, c.cp, y, mw, kRuleMassAverage);
      tb.VAPTAB(kv, 4, lev) = mix(r, c.visc, y, mw, kRuleGasViscosity);
      tb.VAPTAB(kv, 5, lev) = mix(r, c.cond, c.visc, tBoil, y, mw, kRuleGasConductivity, t);
      const float hig = mix(r, c.h, y, mw, kRuleMassAverage);
      mv = mix(r, molar, y, mw, kRuleMolar);
      mvLast = mv;
      tb.WMTAB(kv, 2, lev) = mv;
      const float vf = ppgrid.VFGRID(k);
      const float den = mv * vf + (1.0f - vf) * ml;
      vfm = den > 0.0f ? mv * vf / den : vf;
      float v = 0.0f, hdep = 0.0f, cpdep = 0.0f;
      generationCalls().PPRKSP(r.first, r.last, kRksVapour, 3, t, ppgrid.PGRID, r.of(y), v, hdep,
                               cpdep);
      if (v > 0.0f) tb.VAPTAB(kv, 2, lev) = mv / v;
      if (mv > 0.0f) {
        tb.VAPTAB(kv, 3, lev) += cpdep / mv;
        hv = hdep / mv + hig;
      } else {
        hv = hig;
      }
      float rhor = 0.0f, dvisc = 0.0f, dcond = 0.0f;
      generationCalls().PPDNSC(r.first, r.last, v, r.of(y), rhor, dvisc, dcond);
      tb.VAPTAB(kv, 4, lev) += dvisc;
      tb.VAPTAB(kv, 5, lev) += dcond;
    }

    tb.THXTAB(kt, 1, lev) = t;
    tb.THXTAB(kt, 2, lev) = vfm * hv + (1.0f - vfm) * hl;
    tb.THXTAB(kt, 3, lev) = vfm;
    eq.TPHPT(kt, lev) = t;
    eq.HLIQPT(kt, lev) = hl;
    eq.HVAPPT(kt, lev) = hv;
    eq.WMLPT(kt, lev) = ml;
    eq.WMVPT(kt, lev) = mv;
    // The two coincident points of a pure component take each other's
    // missing phase.
    if (close && kv == 1 && kt > 1) {
      eq.WMLPT(kt, lev) = mv;
      eq.HLIQPT(kt, lev) = eq.HLIQPT(kt - 1, lev);
      eq.WMVPT(kt - 1, lev) = mv;
      eq.HVAPPT(kt - 1, lev) = eq.HVAPPT(kt, lev);
    }
  }
  eq.KBUBX(lev) = badd;
  eq.KDEWX(lev) = dadd;

  const ComponentValues z = composition(r, [&](int i) { return ppstrd.ZFEED(i, s); });
  auto liquidEnthalpy = [&](float t, float tpc, const ComponentValues& xScale,
                            const ComponentValues& xMix) {
    const Liquid c = liquidComponents(r, tc, t, tpc, xScale, scaled, true);
    return mix(r, c.h, xMix, mw, kRuleMassAverage);
  };

  if (badd == 1) {
    const float t = ppbudw.TBUBL;
    tb.THXTAB(1, 1, lev) = t;
    tb.THXTAB(1, 3, lev) = 0.0f;
    eq.TPHPT(1, lev) = t;
    const float h = liquidEnthalpy(t, ppterr.PCTEMP(1, lev), z, z);
    tb.THXTAB(1, 2, lev) = h;
    eq.HLIQPT(1, lev) = h;
    const ComponentValues y = composition(r, [](int i) { return ppbudw.YBUBL(i); });
    const VapourEnthalpy v = vapourEnthalpy(r, mw, t, ppgrid.PGRID, y);
    eq.HVAPPT(1, lev) = v.h;
    eq.WMLPT(1, lev) = ppstrd.WMSTRM(s);
    eq.WMVPT(1, lev) = v.m;
  }
  if (dadd == 1) {
    const int j = lv.IBUBDW(3, lev);
    const float t = ppbudw.TDEWP;
    tb.THXTAB(j, 1, lev) = t;
    tb.THXTAB(j, 3, lev) = 1.0f;
    eq.TPHPT(j, lev) = t;
    const VapourEnthalpy v = vapourEnthalpy(r, mw, t, ppgrid.PGRID, z);
    tb.THXTAB(j, 2, lev) = v.h;
    eq.HVAPPT(j, lev) = v.h;
    const ComponentValues xd = composition(r, [](int i) { return ppbudw.XDEWP(i); });
    eq.HLIQPT(j, lev) = liquidEnthalpy(t, ppterr.PCTEMP(std::max(nl, 1), lev), z, xd);
    eq.WMLPT(j, lev) = mix(r, molar, xd, mw, kRuleMolar);
    eq.WMVPT(j, lev) = ppstrd.WMSTRM(s);
  }

  tb.DTDLNP(1, lev) = ppbudw.DTBDLP;
  tb.DTDLNP(2, lev) = ppbudw.DTDDLP;
  if (ibub == 0 && idew == 0) {
    tb.DHDLNP(1, lev) = 1.0f;
    tb.DHDLNP(2, lev) = 1.0f;
    return;
  }
  const float p2 = 0.95f * ppgrid.PGRID;
  {
    const float t = ppbudw.TDEWP + kLnStep * ppbudw.DTDDLP;
    const Vapour c = vapourComponents(r, t, p2, z, true);
    const float hig = mix(r, c.h, z, mw, kRuleMassAverage);
    float v = 0.0f, hdep = 0.0f, cpdep = 0.0f;
    generationCalls().PPRKSP(r.first, r.last, kRksVapour, 3, t, p2, r.of(z), v, hdep, cpdep);
    const float h = mvLast > 0.0f ? hdep / mvLast + hig : hig;
    tb.DHDLNP(2, lev) = (h - tb.THXTAB(lv.IBUBDW(2, lev), 2, lev)) / kLnStep;
  }
  if (ibub != 0 || badd == 1) {
    const float t = ppbudw.TBUBL + kLnStep * ppbudw.DTBDLP;
    const float h = liquidEnthalpy(t, ppterr.PCTEMP(1, lev), z, z);
    tb.DHDLNP(1, lev) = (h - tb.THXTAB(lv.IBUBDW(1, lev), 2, lev)) / kLnStep;
  } else {
    tb.DTDLNP(1, lev) = tb.DTDLNP(2, lev);
    tb.DHDLNP(1, lev) = tb.DHDLNP(2, lev);
  }
}

}  // namespace keld::engine
