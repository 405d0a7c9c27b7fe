#include "engine/propcalc/ppeqlv.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propcalc/pptint.h"

namespace keld::engine {

namespace {

// Slot of component c of stream s in the phase split's composition columns.
int slotOf(int c, int s) {
  const int k = ppstrd.KCMPOS(c, s);
  return k >= 1 && k <= kPpComponents ? k : c;
}

// Liquid (phase 1) or vapour (phase 2) specific heat of stream s at (t, p).
float specificHeat(int s, int phase, float t, float p) {
  float r1 = 0.0f, cp = 0.0f, r3 = 0.0f, r4 = 0.0f, r5 = 0.0f;
  int status = 0;
  PPTINT(s, 0, phase, t, p, phase == 2 ? 1 : 0, 1, 0, 0, 0, r1, cp, r3, r4, r5, status);
  return cp;
}

}  // namespace

void PPEQLV(int s, int L, float h1, float p) {
  if (s < 1 || s > kPpStreams || L < 1 || L > kPpLevels) return;
  PPEQTB& e = ppeqtb;
  const PPGRID& g = ppgrid;
  const PPBUDW& bd = ppbudw;
  const int first = std::max(ppstrd.ICOMP1(s), 1);
  const int last = ppstrd.ICOMP1(s) >= 1 ? std::min(ppstrd.ICOMPN(s), kPpComponents) : 0;
  const int grid = std::clamp(g.NGRID, 0, kPpTablePoints);

  const int j0 = e.KBUBX(L) > 0 ? 1 : 0;
  e.IBUBPT(L) = j0 + g.IBUBG;
  e.IDEWPT(L) = j0 + g.IDEWG;
  e.NPHPT(L) = j0 + grid;
  if (e.KDEWX(L) > 0) {
    e.NPHPT(L) += 1;
    e.IDEWPT(L) = e.NPHPT(L);
  }
  e.PPHPT(L) = p;

  for (int i = 1; i <= kPpTablePoints; ++i) {
    const int K = i + j0;
    e.TPHPT(K, L) = g.TGRID(i);
    e.VFPT(K, L) = g.VFGRID(i);
    for (int c = first; c <= last; ++c) {
      const int j = slotOf(c, s);
      e.XLIQPT(j, K, L) = g.XGRID(c, i);
      e.YVAPPT(j, K, L) = g.YGRID(c, i);
    }
  }
  if (e.KBUBX(L) > 0) {
    // The liquid at the bubble point has the feed composition.
    e.TPHPT(1, L) = bd.TBUBL;
    e.VFPT(1, L) = 0.0f;
    for (int c = first; c <= last; ++c) {
      const int j = slotOf(c, s);
      e.XLIQPT(j, 1, L) = ppstrd.ZFEED(c, s);
      e.YVAPPT(j, 1, L) = bd.YBUBL(c);
    }
  }
  if (e.KDEWX(L) > 0) {
    // The vapour at the dew point has the feed composition.
    const int n = e.NPHPT(L);
    e.TPHPT(n, L) = bd.TDEWP;
    e.VFPT(n, L) = 1.0f;
    for (int c = first; c <= last; ++c) {
      const int j = slotOf(c, s);
      e.XLIQPT(j, n, L) = bd.XDEWP(c);
      e.YVAPPT(j, n, L) = ppstrd.ZFEED(c, s);
    }
  }

  if (e.KBUBX(L) == 2) {
    // The extrapolated bubble point (point 1; points 2 and 3 are the first two
    // grid points): latent heat linear in the liquid enthalpy from points 2
    // and 3, within 20 % of that at point 2.
    e.HLIQPT(1, L) = h1;
    const float d1 = e.HLIQPT(2, L) - e.HLIQPT(1, L);
    const float lambda2 = e.HVAPPT(2, L) - e.HLIQPT(2, L);
    float lambda = lambda2;
    if (e.NPHPT(L) > 2 && g.IDEWG > 3) {
      const float d3 = e.HLIQPT(3, L) - e.HLIQPT(1, L);
      const float lambda3 = e.HVAPPT(3, L) - e.HLIQPT(3, L);
      if (d3 != d1) lambda = lambda3 - (lambda3 - lambda2) * d3 / (d3 - d1);
      lambda = std::min(std::max(lambda, 0.8f * lambda2), 1.2f * lambda2);
    }
    e.HVAPPT(1, L) = e.HLIQPT(1, L) + lambda;
    e.WMLPT(1, L) = e.WMVPT(e.IDEWPT(L), L);
    // Vapour molar mass carried back from point 2 to vapour fraction 0, the
    // change at most twice the step from point 2 to 3, within 20 %.
    const float dW = e.WMVPT(3, L) - e.WMVPT(2, L);
    const float dV = e.VFPT(3, L) - e.VFPT(2, L);
    float change = dV != 0.0f ? dW / dV * e.VFPT(2, L) : 2.0f * dW;
    if (change > 0.0f) change = std::min(change, 2.0f * dW);
    if (change < 0.0f) change = std::max(change, 2.0f * dW);
    const float r = std::clamp(1.0f - change / e.WMVPT(2, L), 0.8f, 1.2f);
    e.WMVPT(1, L) = r * e.WMVPT(2, L);
  }

  e.KXYBAS(L) = 2;
  e.NCMPPT(L) = std::clamp(pplevd.NCMPLV(L), 0, kPpComponents);
  e.KLSRC3(L) = 2;
  e.KLSRC4(L) = 2;
  for (int j = 1; j <= e.NCMPPT(L); ++j) {
    const int c = ppstrd.KCSLOT(j, s);
    if (c < 1 || c > kPpComponents) {
      // A component number of the stream without a component: nothing of an
      // earlier level stays in its slot.
      e.CMPLEV(1, j, L) = 0.0f;
      for (int q = 2; q <= 6; ++q)
        e.CMPLEV(q, j, L) = kUnset;
      continue;
    }
    e.CMPLEV(1, j, L) = ppcmpd.KCMSRC(c) == 3 ? static_cast<float>(ppcmpd.KCCODE(c)) : 0.0f;
    e.CMPLEV(2, j, L) = ppcmpd.MOLWT(c);
    e.CMPLEV(3, j, L) = ppcmpd.TCRIT(c);
    e.CMPLEV(4, j, L) = ppcmpd.PCRIT(c);
    e.CMPLEV(5, j, L) = kUnset;
    e.CMPLEV(6, j, L) = kUnset;
  }
}

void PPEQTX(int L) {
  if (L < 1 || L > kPpLevels) return;
  PPEQTB& e = ppeqtb;
  const PPTABS& tb = pptabs;
  const int s = pplevd.LEVSTR(L);
  e.PPHPT(L) = pplevd.PLEVEL(L);
  for (int K = 1; K <= kPpCurvePoints; ++K)
    e.TPHPT(K, L) = tb.THXTAB(K, 1, L);
  e.IBUBPT(L) = pplevd.IBUBDW(1, L);
  e.IDEWPT(L) = pplevd.IBUBDW(2, L);
  e.NPHPT(L) = pplevd.IBUBDW(3, L);
  const int ib = e.IBUBPT(L);
  const int id = e.IDEWPT(L);
  if (ib == 0 || id == 0 || e.KLSRC1(L) != 0) return;
  if (ib < 1 || id > kPpCurvePoints || id < ib || s < 1 || s > kPpStreams) return;

  // Sensible heats of the liquid and the vapour from the bubble point, by
  // trapezoids in temperature.
  std::array<float, kPpCurvePoints + 1> SL{};
  std::array<float, kPpCurvePoints + 1> SV{};
  std::array<float, kPpCurvePoints + 1> A{};
  const float hb = tb.THXTAB(ib, 2, L);
  const float hd = tb.THXTAB(id, 2, L);
  const float tBubble = tb.THXTAB(ib, 1, L);
  const float tDew = tb.THXTAB(id, 1, L);
  const float p = pplevd.PLEVEL(L);
  float tPrev = 0.0f, cpLPrev = 0.0f, cpVPrev = 0.0f;
  for (int K = ib; K <= id; ++K) {
    const float t = tb.THXTAB(K, 1, L);
    const float cpL = specificHeat(s, 1, t, p);
    const float cpV = specificHeat(s, 2, t, p);
    if (K > ib) {
      SL[K] = SL[K - 1] + (t - tPrev) * (cpLPrev + cpL) / 2.0f;
      SV[K] = SV[K - 1] + (t - tPrev) * (cpVPrev + cpV) / 2.0f;
    }
    tPrev = t;
    cpLPrev = cpL;
    cpVPrev = cpV;
    e.HLIQPT(K, L) = hb;
    e.HVAPPT(K, L) = hd;
    e.VFPT(K, L) = tb.THXTAB(K, 3, L);
  }
  if (std::fabs(tDew - tBubble) < 0.1f) return;

  // Residual of the curve's enthalpy against the sensible heats, shared out
  // between the phases: a common part proportional to x (1 - x), the rest to
  // the liquid near the bubble point, to the vapour near the dew point.
  const float sum = SL[id] + SV[id];
  const float phi = sum != 0.0f ? SV[id] / sum : 0.5f;
  float s1 = 0.0f;
  float s2 = 0.0f;
  for (int K = ib; K <= id; ++K) {
    const float h = tb.THXTAB(K, 2, L);
    const float x = tb.THXTAB(K, 3, L);
    A[K] = h - ((1.0f - x) * SL[K] + x * SV[K]) - ((1.0f - x) * hb + x * (hd - SV[id]));
    s1 += A[K] * A[K];
    s2 += x * (1.0f - x) * A[K];
  }
  const float c = std::fabs(s2) > 0.1f && id > ib + 1 ? s1 / s2 : 0.0f;
  for (int K = ib; K <= id; ++K) {
    const float x = tb.THXTAB(K, 3, L);
    SL[K] += (1.0f - phi) * c * x;
    SV[K] += phi * c * (1.0f - x);
    const float rest = A[K] - c * x * (1.0f - x);
    if (x <= 0.1f) {
      SL[K] += rest / (1.0f - x);
    } else if (x > 0.9f) {
      SV[K] += rest / x;
    } else {
      const float f = (0.9f - x) / (0.9f - 0.1f);
      SL[K] += f * rest / (1.0f - x);
      SV[K] += (1.0f - f) * rest / x;
    }
    e.HLIQPT(K, L) = hb + SL[K];
    e.HVAPPT(K, L) = hd + SV[K] - SV[id];
  }
}

}  // namespace keld::engine
