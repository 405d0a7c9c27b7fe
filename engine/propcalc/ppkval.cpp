/*
 * Computes K-values by one of three routes: PPKSTM for negative methods, a ratio of fugacity
 * coefficients for RKS, and vapour pressure over p for the rest. In the RKS route each PPRKSV call
 * fills the mixture parameters and pair matrices for one composition, and PPSRKF has to use them
 * before the next call overwrites them. The matrices and coefficient arrays are shared static
 * storage, so two evaluations must not run at the same time.
 */
#include "engine/propcalc/ppkval.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdlib>

#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/ppvapr.h"

namespace keld::engine {
namespace {

constexpr float kR = 8314.3f;

// Working storage of the RKS K-values.
struct KvalWork {
  RksPairMatrix a, b;
  std::array<float, kPpComponents> lnphiV{}, lnphiL{};
};
KvalWork kvalWork;

}  // namespace

// Value and slope are continuous at the limits, because the logarithm starts from ln 1 = 0 with
// slope 1. An input of 30 gives 20 + ln 11 = 22.4.
float limitLnK(float l) {
  if (l > 20.0f) l = 20.0f + std::log(l - 19.0f);
  if (l < -20.0f) l = -20.0f - std::log(-19.0f - l);
  return std::clamp(l, -75.0f, 75.0f);
}

void PPSRKF(int first, int last, float t, float p, float v, std::span<const float> x, float am,
            float bm, const RksPairMatrix& a, const RksPairMatrix& b, std::span<float> lnphi) {
  const float rt = kR * t;
  const float z = p * v / rt;
  // v must exceed bm for this logarithm to exist, and both am and bm must be nonzero for the
  // divisions below.
  const float lnVolume = std::log((v - bm) * p / rt);
  const float lnRepulsion = std::log(1.0f + bm / v);
  const float ratio = am / (rt * bm);
  for (int i = first; i <= last; ++i) {
    float sa = 0.0f, sb = 0.0f;
    for (int j = first; j <= last; ++j) {
      const float xj = x[static_cast<std::size_t>(j - first)];
      sa += xj * a(i, j);
      sb += xj * b(i, j);
    }
    lnphi[static_cast<std::size_t>(i - first)] =
        (z - 1.0f) * (2.0f * sb / bm - 1.0f) - lnVolume -
        ratio * (2.0f * sa / am + 1.0f - 2.0f * sb / bm) * lnRepulsion;
  }
}

void PPKVAL(int first, int last, int method, float t, float p, std::span<const float> x,
            std::span<const float> y, std::span<float> k, RootCheck& iroot, int& status) {
  assert(first >= 1 && first <= last && last <= kPpComponents && "component range of a stream");
  const PPCMPD& c = ppcmpd;
  status = 0;
  iroot(1) = 1;
  iroot(2) = 2;
  if (method < 0) {
    PPKSTM(first, last, method, t, p, x, y, k, iroot, status);
    return;
  }
  const auto K = [&](int i) -> float& { return k[static_cast<std::size_t>(i - 1)]; };
  if (method != kKvalRks) {
    for (int i = first; i <= last; ++i) {
      if (c.KVPSRC(i) == 1) {
        K(i) = kKNonCondensable;
      } else if (method != kKvalNotIdeal) {
        float tt = t, ps = 0.0f;
        PPVAPR(i, kVapourPressure, tt, ps);
        K(i) = ps / p;
      }
    }
    return;
  }

  KvalWork& w = kvalWork;
  const auto range = [&](std::span<const float> v) {
    // Shifts from component numbering to spans that start at `first`: with first = 3, two leading
    // entries are dropped.
    return v.subspan(static_cast<std::size_t>(first - 1));
  };
  const std::span<float> lnV(w.lnphiV), lnL(w.lnphiL);
  float vl = 0.0f, vv = 0.0f, am = 0.0f, bm = 0.0f;
  int phaseV = 0, phaseL = 0;
  // Vapour: the largest root of the vapour composition.
  PPRKSV(first, last, t, p, range(y), vl, vv, am, bm, w.a, w.b, phaseV);
  PPSRKF(first, last, t, p, vv, range(y), am, bm, w.a, w.b, lnV);
  if (phaseV == kRksLiquidLike) iroot(2) = 1;
  // Liquid: the smallest root of the liquid composition.
  PPRKSV(first, last, t, p, range(x), vl, vv, am, bm, w.a, w.b, phaseL);
  PPSRKF(first, last, t, p, vl, range(x), am, bm, w.a, w.b, lnL);
  if (phaseL == kRksVapourLike) iroot(1) = 2;
  if (phaseV == phaseL && phaseV != kRksThreeRoots) status = -1;

  for (int i = first; i <= last; ++i) {
    K(i) = kKNonCondensable;
    // Non-condensables leave before the test below, so their huge K-value cannot clear a possible
    // trivial solution.
    if (c.KVPSRC(i) == 1) continue;
    const auto e = static_cast<std::size_t>(i - first);
    K(i) = std::exp(limitLnK(lnL[e] - lnV[e]));
    // One clearly non-unit ratio clears the trivial-solution flag.
    if (std::fabs(K(i) - 1.0f) > 0.1f) status = 0;
  }
}

}  // namespace keld::engine
