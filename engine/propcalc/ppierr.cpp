/*
 * Measures how far PPTHXE and PPTVAL differ when they read the same curve at the same enthalpies.
 * Interval results go to elements 2 upwards, which leaves element 1 free for the weighted summary.
 */
#include "engine/propcalc/ppierr.h"

#include <algorithm>
#include <cmath>

#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/ppthxe.h"
#include "engine/propcalc/pptval.h"

namespace keld::engine {

void PPIERR(int L, float lo, float hi) {
  if (L < 1 || L > kPpLevels) return;
  PPTERR& er = ppterr;
  const PPTABS& tb = pptabs;
  for (int K = 1; K <= kPpCurvePoints; ++K) {
    er.ERRT(K, L) = 0.0f;
    er.ERRX(K, L) = 0.0f;
  }
  const int s = pplevd.LEVSTR(L);
  const float p = pplevd.PLEVEL(L);
  const int n = std::min(pplevd.IBUBDW(3, L), kPpCurvePoints);
  float sumT = 0.0f;
  float sumX = 0.0f;
  float hmin = 1.0e10f;
  float hmax = -1.0e10f;
  for (int K = 2; K <= n; ++K) {
    const float ha = tb.THXTAB(K - 1, 2, L);
    const float h = tb.THXTAB(K, 2, L);
    const float step = (h - ha) / 4.0f;
    float eT = 0.0f;
    float eX = 0.0f;
    for (int m = 1; m <= 3; ++m) {
      float hq = ha + static_cast<float>(m) * step;
      float t1 = 0.0f, x1 = 0.0f, t2 = 0.0f, x2 = 0.0f, slope = 0.0f;
      int status = 0;
      PPTHXE(s, 0, kThxEnthalpyGiven, p, t1, hq, x1, slope, status);
      // Set again so that both evaluations start from the same enthalpy even if the first changes
      // its argument.
      hq = ha + static_cast<float>(m) * step;
      PPTVAL(s, 1, kThxEnthalpyGiven, p, t2, hq, x2, slope, status);
      eT += std::fabs(t2 - t1);
      eX += std::fabs(x2 - x1);
    }
    // This is the trapezoidal mean with no difference at the interval ends: gaps of 1, 2 and 1 K
    // give 1 K.
    eT *= 0.25f;
    eX *= 0.25f;
    er.ERRT(K, L) = eT;
    er.ERRX(K, L) = eX;
    // Overlap with the range, widened by 0.1 K, is enough; an interval partly outside counts with
    // its full enthalpy width.
    if (tb.THXTAB(K, 1, L) < hi + 0.1f && tb.THXTAB(K - 1, 1, L) > lo - 0.1f) {
      sumT += (h - ha) * eT * eT;
      sumX += (h - ha) * eX * eX;
      hmin = std::min(hmin, ha);
      hmax = std::max(hmax, h);
    }
  }
  // With no interval inside the range the span is negative and the sums 0.
  const float span = hmax - hmin;
  if (span == 0.0f) return;
  er.ERRT(1, L) = std::sqrt(std::fabs(sumT / span));
  er.ERRX(1, L) = std::sqrt(std::fabs(sumX / span));
}

}  // namespace keld::engine
