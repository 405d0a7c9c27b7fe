/*
 * Mixes component critical temperatures into one value per grid point by a double sum over ordered
 * component pairs, and stores them for one level.
 */
#include "engine/propcalc/pptpcm.h"

#include <algorithm>
#include <cmath>

#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"

namespace keld::engine {

void PPTPCM(int lev, int n, int first, int last) {
  PPTERR& e = ppterr;
  const PPCMPD& c = ppcmpd;
  const PPGRID& g = ppgrid;
  if (lev < 1 || lev > kPpLevels) return;
  // Resetting the whole level first keeps the early returns below from leaving an earlier call's
  // values.
  for (int k = 1; k <= kPpCurvePoints; ++k)
    e.PCTEMP(k, lev) = kNoPseudoCritical;
  const int points = std::min(n, kPpTablePoints);
  for (int k = 1; k <= points; ++k) {
    float num = 0.0f, den = 0.0f;
    for (int i = first; i <= last; ++i) {
      const float xi = g.XGRID(i, k);
      if (xi < 1.0e-6f) continue;
      if (!VALSET(c.TCRIT(i)) || !VALSET(c.VCRIT(i))) return;
      const float vi = std::pow(c.VCRIT(i), 0.33333f);
      for (int j = first; j <= last; ++j) {
        const float xj = g.XGRID(j, k);
        if (xj < 1.0e-6f) continue;
        if (!VALSET(c.TCRIT(j)) || !VALSET(c.VCRIT(j))) return;
        const float s = vi + std::pow(c.VCRIT(j), 0.33333f);
        const float w = xi * xj * (s * s * s);
        den += w;
        // With equal volumes, equal fractions of 400 K and 900 K give (400 + 600 + 600 + 900) / 4
        // = 625 K.
        num += w * std::sqrt(c.TCRIT(i) * c.TCRIT(j));
      }
    }
    // With no component present den stays 0 and the marker stands.
    if (den > 1.0e-20f) e.PCTEMP(k, lev) = num / den;
  }
}

}  // namespace keld::engine
