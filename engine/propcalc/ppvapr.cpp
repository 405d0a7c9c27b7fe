#include "engine/propcalc/ppvapr.h"

#include <algorithm>
#include <cmath>

#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"

namespace keld::engine {
namespace {

// The largest natural logarithm whose exponential a float holds.
constexpr double kLargestLnFloat = 88.0;
// Saturation temperature (K) of a pressure that the table's line never
// reaches: beyond every table and correlation, and far from a float's limit.
constexpr float kNeverBoils = 1.0e6f;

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

// A table point or the critical point closes an interval only with a
// positive temperature and pressure (the unset value is positive too, so
// both are tested).
bool usablePoint(float t, float p) { return VALSET(t) && t > 0.0f && VALSET(p) && p > 0.0f; }

// Whether the float arithmetic of a quotient q with the denominator d can
// neither overflow nor divide by a denominator that a float rounds to zero.
bool floatSafe(double q, double d) { return std::fabs(q) < 1.0e30 && std::fabs(d) > 1.0e-30; }

// Vapour pressure of the component table at t, or the saturation temperature
// at p, with ln p linear in 1/T between two points; beyond the last point the
// critical point closes the interval. An interval of zero width or height
// gives the value of its point; a quotient that would overflow a float is
// taken in double. False, with nothing written, when the points that the
// interval needs are not all usable, or t (p) is not positive.
bool tableValue(int i, int mode, float& t, float& p) {
  const PPCMPD& c = ppcmpd;
  const int n = std::clamp(c.NCTPTS(i), 0, kPpComponentPoints);
  if (n < 1) return false;
  const auto tAt = [&](int k) { return c.CMPTAB(k, 1, i); };
  const auto lnTab = [&](int k) { return std::log(c.CMPTAB(k, 7, i)); };
  const auto usable = [&](int k) { return usablePoint(tAt(k), c.CMPTAB(k, 7, i)); };
  // The other end (Ta, La) of the interval at point k: the critical point
  // when the table has one point or the value lies beyond point k, else
  // point 2 for k = 1 and point k - 1 otherwise.
  const auto otherEnd = [&](int k, bool beyond, float& ta, float& la) {
    if (n == 1 || beyond) {
      if (!usablePoint(c.TCRIT(i), c.PCRIT(i))) return false;
      ta = c.TCRIT(i);
      la = std::log(c.PCRIT(i));
      return true;
    }
    const int o = (k == 1) ? 2 : k - 1;
    if (!usable(o)) return false;
    ta = tAt(o);
    la = lnTab(o);
    return true;
  };
  if (mode == kVapourPressure) {
    if (!(t > 0.0f) || !VALSET(t)) return false;
    int k = 1;
    while (k < n && t > tAt(k))
      ++k;
    if (!usable(k)) return false;
    const float tk = tAt(k);
    const float lk = lnTab(k);
    float ta = 0.0f, la = 0.0f;
    if (!otherEnd(k, t > tk, ta, la)) return false;
    double l = lk;
    if (ta != tk) {
      const double d = static_cast<double>(t) * (static_cast<double>(ta) - tk);
      const double q = static_cast<double>(tk) * (static_cast<double>(ta) - t) / d;
      if (floatSafe(q, d))
        l = la + (lk - la) * tk * (ta - t) / (t * (ta - tk));
      else
        l = la + (static_cast<double>(lk) - la) * q;
    }
    // Logarithmic compression beyond ln p = +-20; p stays a float.
    if (l > 20.0) l = 20.0f + std::log(static_cast<float>(std::min(l, 1.0e30)) / 20.0f);
    if (l < -20.0) l = -20.0f - std::log(static_cast<float>(std::min(-l, 1.0e30)) / 20.0f);
    p = std::exp(static_cast<float>(std::min(l, kLargestLnFloat)));
    return true;
  }
  if (!(p > 0.0f) || !VALSET(p)) return false;
  const float ls = std::log(p);
  int k = 1;
  while (k < n && usable(k) && ls > lnTab(k))
    ++k;
  if (!usable(k)) return false;
  const float tk = tAt(k);
  const float lk = lnTab(k);
  float ta = 0.0f, la = 0.0f;
  if (!otherEnd(k, ls > lk, ta, la)) return false;
  if (lk == la) {
    t = tk;
    return true;
  }
  // 1/T is linear in ln p through the two points: Ta / T = 1 + x. A pressure
  // beyond where that line reaches 1/T = 0 never boils.
  const double d = (static_cast<double>(lk) - la) * tk;
  const double x = (static_cast<double>(ta) - tk) * (static_cast<double>(ls) - la) / d;
  const double inverse = floatSafe(x, d)
                             ? static_cast<double>(1.0f + (ta - tk) * (ls - la) / ((lk - la) * tk))
                             : 1.0 + x;
  t = inverse > ta / kNeverBoils ? static_cast<float>(ta / inverse) : kNeverBoils;
  return true;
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
    // Without a correlation the table is the source; without a usable
    // table, the neutral value.
    if (!tableValue(i, mode, t, p)) {
      if (mode == kVapourPressure)
        p = 1.0f;
      else
        t = 1.0f;
    }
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
