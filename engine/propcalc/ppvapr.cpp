#include "engine/propcalc/ppvapr.h"

#include <algorithm>
#include <cmath>

#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"

namespace keld::engine {
namespace {

// ln p of the correlation at t: Wagner in tau = 1 - t/Tc (tau^1.5 as the root
// of tau^3), or Antoine with its denominator held at t/2 or above.
float correlationLnP(int i, float t) {
  const PPCMPD& c = ppcmpd;
  const float a = c.VPCOFA(i);
  const float b = c.VPCOFB(i);
  const float cc = c.VPCOFC(i);
  const float d = c.VPCOFD(i);
  if (d < 1.0e15f) {
    const float tc = c.TCRIT(i);
    const float tau = 1.0f - t / tc;
    const float tau3 = tau * tau * tau;
    return std::log(c.PCRIT(i)) +
           (tc / t) * (a * tau + b * std::sqrt(tau3) + cc * tau3 + d * tau3 * tau3);
  }
  const float cp = (-2.0f * cc > t) ? -0.5f * t : cc;
  return a - b / (t + cp);
}

// Vapour pressure of the component table at t, or the saturation temperature
// at p, with ln p linear in 1/T between two points; beyond the last point the
// critical point closes the interval.
void tableValue(int i, int mode, float& t, float& p) {
  const PPCMPD& c = ppcmpd;
  const int n = std::clamp(c.NCTPTS(i), 0, kPpComponentPoints);
  const auto lnTab = [&](int k) { return std::log(c.CMPTAB(k, 7, i)); };
  if (mode == kVapourPressure) {
    int k = 1;
    while (k < n && t > c.CMPTAB(k, 1, i))
      ++k;
    const float tk = c.CMPTAB(k, 1, i);
    const float lk = lnTab(k);
    float ta, la;
    if (n == 1 || t > tk) {
      ta = c.TCRIT(i);
      la = std::log(c.PCRIT(i));
    } else {
      const int o = (k == 1) ? 2 : k - 1;
      ta = c.CMPTAB(o, 1, i);
      la = lnTab(o);
    }
    float l = la + (lk - la) * tk * (ta - t) / (t * (ta - tk));
    // Logarithmic compression beyond ln p = +-20.
    if (l > 20.0f) l = 20.0f + std::log(l / 20.0f);
    if (l < -20.0f) l = -20.0f - std::log(-l / 20.0f);
    p = std::exp(l);
    return;
  }
  const float ls = std::log(p);
  int k = 1;
  while (k < n && ls > lnTab(k))
    ++k;
  const float tk = c.CMPTAB(k, 1, i);
  const float lk = lnTab(k);
  float ta, la;
  if (n == 1 || ls > lk) {
    ta = c.TCRIT(i);
    la = std::log(c.PCRIT(i));
  } else {
    const int o = (k == 1) ? 2 : k - 1;
    ta = c.CMPTAB(o, 1, i);
    la = lnTab(o);
  }
  t = ta / (1.0f + (ta - tk) * (ls - la) / ((lk - la) * tk));
}

}  // namespace

void PPVAPR(int icomp, int mode, float& t, float& p) {
  const PPCMPD& c = ppcmpd;
  const int i = icomp;
  if (c.KVPSRC(i) < 2) {
    if (mode == kVapourPressure)
      p = 1.0f;
    else
      t = 1.0f;
    const bool tabulated = mode == kSatTempFromTable && c.KVPSRC(i) == 0 && c.NCTPTS(i) >= 2 &&
                           VALSET(c.CMPTAB(1, 7, i)) && VALSET(c.CMPTAB(2, 7, i)) &&
                           VALSET(c.CMPTAB(2, 1, i));
    if (tabulated) tableValue(i, mode, t, p);
    return;
  }
  if (!VALSET(c.VPCOFA(i))) {
    tableValue(i, mode, t, p);
    return;
  }
  const float tc = c.TCRIT(i);
  const float lc = std::log(c.PCRIT(i));
  const float tlo = c.TVPLOW(i);
  const float llo = c.VPLNLO(i);

  if (mode == kVapourPressure) {
    if (tlo <= t && t <= tc) {
      p = std::exp(correlationLnP(i, t));
      return;
    }
  } else {
    const float ls = std::log(p);
    if (llo <= ls && ls <= lc) {
      // False position in (1/T, ln p), at most eleven evaluations.
      float tLow = tlo, lLow = llo, tHigh = tc, lHigh = lc;
      for (int n = 1;; ++n) {
        const float f = (ls - lLow) / (lHigh - lLow);
        t = 1.0f / (f / tHigh + (1.0f - f) / tLow);
        const float l = correlationLnP(i, t);
        if (n > 10 || std::fabs(ls - l) < 0.001f) return;
        if (l < ls) {
          tLow = t;
          lLow = l;
        } else if (l > ls) {
          tHigh = t;
          lHigh = l;
        }
      }
    }
  }
  // Outside the correlation's range: the line through its two ends.
  const float bp = tlo * tc * (lc - llo) / (tc - tlo);
  const float ap = lc + bp / tc;
  if (mode == kVapourPressure) {
    float l = ap - bp / t;
    if (l < -6.0f) l = -6.0f;
    p = std::exp(l);
  } else {
    t = bp / (ap - std::log(p));
  }
}

}  // namespace keld::engine
