#include "engine/propcalc/ppcprp.h"

#include <algorithm>
#include <cmath>

#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/ppdnsc.h"
#include "engine/propcalc/pprks.h"
#include "engine/propcalc/ppvapr.h"

namespace keld::engine {
namespace {

constexpr float kR = 8314.2f;

// Where t lies in a table of n rising temperatures: interval j (upper point
// j, lower point j - 1) holding it, the last one above the table, the first
// one below it; j = 1 for a table of one point.
struct Interval {
  enum Where { kSingle, kAbove, kInside, kBelow };
  int j = 1;
  Where where = kSingle;
  float tlo = 0.0f;
  float thi = 0.0f;
};

template <typename Temp> Interval findInterval(int n, float t, Temp temp) {
  Interval iv;
  if (n <= 1) {
    iv.thi = temp(1);
    iv.tlo = iv.thi;
    return iv;
  }
  iv.j = 0;
  for (int j = 2; j <= n; ++j) {
    if (temp(j - 1) <= t && t <= temp(j)) {
      iv.j = j;
      break;
    }
  }
  if (iv.j == 0) iv.j = (t > temp(n)) ? n : 2;
  iv.tlo = temp(iv.j - 1);
  iv.thi = temp(iv.j);
  iv.where = t > iv.thi ? Interval::kAbove : (t < iv.tlo ? Interval::kBelow : Interval::kInside);
  return iv;
}

float linear(float t, float t1, float v1, float t2, float v2) {
  return v1 + (v2 - v1) * (t - t1) / (t2 - t1);
}

// Enthalpy from point enthalpies hp and specific heats cpt: the upper point
// carried along its cp above the table (or for one point), the lower point
// below it, and inside the chord less the curvature of a linear cp.
template <typename H, typename C> float enthalpy(const Interval& iv, float t, H hp, C cpt) {
  const int j = iv.j;
  if (iv.where == Interval::kSingle || iv.where == Interval::kAbove)
    return hp(j) + (t - iv.thi) * cpt(j);
  if (iv.where == Interval::kBelow) return hp(j - 1) + (t - iv.tlo) * cpt(j - 1);
  const float span = iv.thi - iv.tlo;
  return hp(j - 1) + (hp(j) - hp(j - 1)) * (t - iv.tlo) / span -
         0.5f * (t - iv.tlo) * (iv.thi - t) * (cpt(j) - cpt(j - 1)) / span;
}

// Thermal conductivity linear in T, held within half the smaller and one and
// a half times the larger of the two points.
template <typename K> float conductivity(const Interval& iv, float t, K k) {
  const int j = iv.j;
  if (iv.where == Interval::kSingle) return k(j);
  const float lo = std::min(k(j - 1), k(j));
  const float hi = std::max(k(j - 1), k(j));
  return std::clamp(linear(t, iv.tlo, k(j - 1), iv.thi, k(j)), 0.5f * lo, 1.5f * hi);
}

}  // namespace

// The reduced-volume polynomials are those of Gunn and Yamada. Their
// published correction is V/Vsc = V0 (1 - omega Gamma) with
// Gamma = 0.29607 - 0.09045 Tr - 0.04842 Tr^2; this package uses
// + 0.04842 Tr^2 and the factor (1 + Gamma omega), and those signs are kept.
void PPCSTS(float t, float tc, float omega, float& f) {
  const float tr = std::clamp(t / tc, 0.2f, 0.9999f);
  const float x = 1.0f - tr;
  float v0;
  if (tr > 0.8f) {
    v0 = 1.0f + 1.3f * std::sqrt(x) * std::log10(x) - (0.50879f + 0.91534f * x) * x;
  } else {
    const float tr2 = tr * tr;
    v0 = 0.33593f - 0.33953f * tr + 1.51941f * tr2 - 2.02512f * tr2 * tr + 1.11422f * tr2 * tr2;
  }
  const float gamma = 0.29607f - 0.09045f * tr + 0.04842f * tr * tr;
  f = 1.0f / ((1.0f + gamma * omega) * v0);
}

void PPCPRP(int c, float t, float& p, int mode, int wd, int wc, int wv, int wk, int ws, int wh,
            float& rho, float& cp, float& visc, float& cond, float& sigma, float& h) {
  const PPCMPD& d = ppcmpd;
  const float tc = d.TCRIT(c);
  const float mw = d.MOLWT(c);
  const float omega = d.OMEGA(c);
  if (wh == 1) h = 0.0f;

  // 1. Vapour pressure and the effective mode.
  const float pCaller = p;
  float tt = t, ps = 0.0f;
  PPVAPR(c, kVapourPressure, tt, ps);
  if (mode == kCompSatLiquid || mode == kCompSatVapour) p = ps;
  int m = mode;
  if (m == kCompLiquid && p < 0.95f * ps) m = kCompVapour;
  if (m == kCompVapour && p > 1.05f * ps) m = kCompLiquid;
  if (m == kCompLiquid) m = kCompSatLiquid;
  if (m != kCompIdealGas && t > tc - 0.1f) m = kCompVapour;
  if (d.KVPSRC(c) == 0) m = kCompSatLiquid;
  if (d.KVPSRC(c) == 1) {
    m = kCompIdealGas;
    p = pCaller;
  }

  // 2. Liquid and saturation-line values from the component table.
  if (m == kCompSatLiquid || (m == kCompSatVapour && (ws == 1 || wh == 1))) {
    const int n = std::clamp(d.NCTPTS(c), 0, kPpComponentPoints);
    const auto col = [c](int q) { return [c, q](int k) { return ppcmpd.CMPTAB(k, q, c); }; };
    const auto tT = col(1);
    const auto rhoT = col(2);
    const auto cpT = col(3);
    const auto muT = col(4);
    const auto kT = col(5);
    const auto sigT = col(6);
    const auto latT = col(8);
    const auto hvT = col(9);
    const Interval iv = findInterval(n, t, tT);
    const int j = iv.j;
    const bool single = iv.where == Interval::kSingle;
    const bool liquid = m == kCompSatLiquid;

    float fT = 0.0f, fHi = 0.0f, fLo = 0.0f;
    if (liquid && (wd == 1 || wc == 1)) {
      PPCSTS(t, tc, omega, fT);
      PPCSTS(iv.thi, tc, omega, fHi);
      if (!single) PPCSTS(iv.tlo, tc, omega, fLo);
    }
    if (liquid && wd == 1) {
      if (single || iv.where == Interval::kAbove)
        rho = rhoT(j) * fT / fHi;
      else if (iv.where == Interval::kBelow)
        rho = rhoT(j - 1) * fT / fLo;
      else
        rho = linear(t, iv.tlo, rhoT(j - 1) * fT / fLo, iv.thi, rhoT(j) * fT / fHi);
    }
    if (liquid && wc == 1) {
      if (single || iv.where == Interval::kAbove)
        cp = cpT(j) * fHi / fT;
      else if (iv.where == Interval::kBelow)
        cp = cpT(j - 1) * fLo / fT;
      else
        cp = linear(t, iv.tlo, cpT(j - 1), iv.thi, cpT(j));
    }
    if (liquid && wv == 1) {
      if (single) {
        visc = muT(j);
      } else {
        const float l1 = std::log(muT(j - 1));
        const float l2 = std::log(muT(j));
        float l = l1 + (l2 - l1) * (iv.tlo - t) * iv.thi / ((iv.tlo - iv.thi) * t);
        l = std::clamp(l, std::min(l1, l2) - 1.0f, std::max(l1, l2) + 1.0f);
        visc = std::exp(l);
      }
    }
    if (liquid && wk == 1) cond = conductivity(iv, t, kT);
    if (ws == 1 && liquid && d.KSIGCM(c) != 0 && t <= tc - 0.1f) {
      float e = 1.22f;
      if (!single) {
        e = std::log(sigT(j) / sigT(j - 1)) / std::log((tc - iv.thi) / (tc - iv.tlo));
        e = std::clamp(e, 0.7f, 1.4f);
      }
      sigma = sigT(j) * std::pow((tc - t) / (tc - iv.thi), e);
    }

    // Latent heat by the Watson-type law, for the extrapolation above the
    // table and for the latent heat asked in mode 2.
    const bool extrapolate = d.KVPSRC(c) == 2 && t > iv.thi && n >= 2;
    float lx = 0.0f;
    if (extrapolate || (m == kCompSatVapour && ws == 1)) {
      float e = 0.38f;
      if (!single) {
        e = std::log(latT(j) / latT(j - 1)) / std::log((tc - tT(j)) / (tc - tT(j - 1)));
        e = std::clamp(e, 0.237f, 0.589f);
      }
      lx = latT(j) * std::pow((tc - t) / (tc - tT(j)), e);
      if (m == kCompSatVapour && ws == 1) sigma = lx;
    }
    if (wh == 1) {
      if (extrapolate) {
        const auto hm = [&](int k) { return hvT(k) - 0.5f * latT(k); };
        const float hmT = linear(t, iv.tlo, hm(j - 1), iv.thi, hm(j));
        h = liquid ? hmT - 0.5f * lx : hmT + 0.5f * lx;
      } else if (liquid) {
        const auto hl = [&](int k) { return hvT(k) - latT(k); };
        h = enthalpy(iv, t, hl, cpT);
      } else if (single) {
        h = hvT(j) + (t - iv.thi) * d.CIGTAB(1, 3, c);
      } else {
        h = linear(t, iv.tlo, hvT(j - 1), iv.thi, hvT(j));
      }
    }
  }

  // 3. Vapour values from the ideal-gas table, with the RKS departures and
  // the dense-fluid corrections for a real vapour.
  if (m == kCompSatVapour || m == kCompIdealGas || m == kCompVapour) {
    const int n = std::clamp(d.NCIPTS(c), 0, kPpComponentPoints);
    const auto col = [c](int q) { return [c, q](int k) { return ppcmpd.CIGTAB(k, q, c); }; };
    const auto tT = col(1);
    const auto hT = col(2);
    const auto cpT = col(3);
    const auto muT = col(4);
    const auto kT = col(5);
    const Interval iv = findInterval(n, t, tT);
    const int j = iv.j;
    const bool inside = iv.where == Interval::kInside;
    const int j0 = iv.where == Interval::kBelow ? 1 : j;
    const float tx = tT(j0);
    if (wd == 1) rho = mw * p / (kR * t);
    if (wc == 1) cp = inside ? linear(t, iv.tlo, cpT(j - 1), iv.thi, cpT(j)) : cpT(j0);
    if (wv == 1) {
      const float mua = muT(j0) * std::sqrt(t / tx);
      visc = mua;
      if (inside) {
        const float mub = muT(j - 1) * std::sqrt(t / iv.tlo);
        const float w = (iv.thi - t) * iv.tlo / ((iv.thi - iv.tlo) * t);
        visc = mua / ((mua / mub - 1.0f) * w + 1.0f);
      }
    }
    if (wk == 1) cond = conductivity(iv, t, kT);
    if (wh == 1 && m != kCompSatVapour) h = enthalpy(iv, t, hT, cpT);

    if (m != kCompIdealGas) {
      const float one[1] = {1.0f};
      const int root =
          (mode == kCompLiquid && (t > tc || p > 0.95f * ps)) ? kRksLiquidRoot : kRksVapourRoot;
      const int deriv = (wc == 1 || wh == 1) ? 2 : 1;
      float v = 0.0f, hdep = 0.0f, cpdep = 0.0f;
      PPRKSP(c, c, root, deriv, t, p, one, v, hdep, cpdep);
      if (wd == 1) rho = mw / v;
      if (m == kCompVapour && wh == 1) h += hdep / mw;
      if (wc == 1) cp += cpdep / mw;
      if (wv == 1 || wk == 1) {
        float rhor = 0.0f, dmu = 0.0f, dk = 0.0f;
        PPDNSC(c, c, v, one, rhor, dmu, dk);
        if (wv == 1) visc += dmu;
        if (wk == 1) cond += dk;
      }
    }
  }
}

}  // namespace keld::engine
