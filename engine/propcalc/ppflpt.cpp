/*
 * Interpolates a phase molecular weight from values stored beside the property tables, first in
 * temperature within a level and then in pressure between two levels. PPFLPT brackets the
 * pressure, falls back to the other phase when the requested one has no table there, and passes
 * the phase finally in hand to molarMassAt.
 */
#include "engine/propcalc/ppflpt.h"

#include <algorithm>
#include <cmath>

#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/property_evaluation_levels.h"

namespace keld::engine {

namespace {

int tablePoints(int phase, int level) {
  if (!validLevel(level)) return 0;
  return phase == 1 ? pplevd.NLQPTS(level) : pplevd.NVPPTS(level);
}

float tableTemperature(int phase, int i, int level) {
  return phase == 1 ? pptabs.LIQTAB(i, 1, level) : pptabs.VAPTAB(i, 1, level);
}

// Needs a level with at least one point, which PPFLPT ensures. The search stops at the first inner
// point not below t: between points 2 and 3 of five, j becomes 3.
float molarMassAt(int phase, int level, float t) {
  const int n = tablePoints(phase, level);
  if (n == 1) return pptabs.WMTAB(1, phase, level);
  int j = n;
  for (int k = 2; k <= n - 1; ++k) {
    if (t <= tableTemperature(phase, k, level)) {
      j = k;
      break;
    }
  }
  const int i = j - 1;
  const float ti = tableTemperature(phase, i, level);
  const float f = std::clamp((t - ti) / (tableTemperature(phase, j, level) - ti), 0.0f, 1.0f);
  return pptabs.WMTAB(i, phase, level) +
         (pptabs.WMTAB(j, phase, level) - pptabs.WMTAB(i, phase, level)) * f;
}

}  // namespace

void PPFLPT(int stream, int phase, float t, float p, float& wm, int& status) {
  status = 0;
  if (!validStream(stream)) {
    wm = 0.0f;
    status = 1;
    return;
  }
  if (t < 0.0f) {
    wm = ppstrd.WMSTRM(stream);
    if (wm < 1.0f) status = 1;
    return;
  }
  const float pa = std::fabs(p);
  int inHand = phase == 1 ? 1 : 2;
  int a = 0;
  int b = 0;
  for (bool switched = false;; switched = true) {
    const int first = ppstrd.LEVRNG(inHand == 1 ? 3 : 5, stream);
    const int last = ppstrd.LEVRNG(inHand == 1 ? 4 : 6, stream);
    if (!validLevel(first) || !validLevel(last)) {
      wm = 0.0f;
      status = 1;
      return;
    }
    bracketLevels(first, last, pa, pplevd.PLEVEL, a, b);
    const int na = tablePoints(inHand, a);
    const int nb = tablePoints(inHand, b);
    if (na > 0 || nb > 0) {
      // A level without a table gives way to its neighbour; a then equals b and the pressure
      // interpolation is skipped.
      if (na == 0) a = b;
      if (nb == 0) b = a;
      break;
    }
    // The other phase is tested at the levels bracketed for this one; after a switch the pressure
    // is bracketed again in its own level range.
    if (switched || (tablePoints(3 - inHand, a) == 0 && tablePoints(3 - inHand, b) == 0)) {
      // No table of either phase: no value, rather than the caller's old one.
      wm = 0.0f;
      status = 1;
      return;
    }
    inHand = 3 - inHand;
  }
  if (pptabs.WMTAB(1, inHand, a) < 0.1f || pptabs.WMTAB(1, inHand, b) < 0.1f) {
    wm = 0.0f;
    status = 1;
    return;
  }
  wm = molarMassAt(inHand, a, t);
  if (b != a) {
    const float w = (pa - pplevd.PLEVEL(a)) / (pplevd.PLEVEL(b) - pplevd.PLEVEL(a));
    wm = wm + (molarMassAt(inHand, b, t) - wm) * w;
  }
}

}  // namespace keld::engine
