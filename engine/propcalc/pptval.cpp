#include "engine/propcalc/pptval.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/propcalc/ppthxe.h"

namespace keld::engine {

namespace {
constexpr int kRefinementSteps = 10;
constexpr float kTemperatureTolerance = 0.01f;
}  // namespace

// Steps: the kernel; a temperature output below 1 K kept positive; for the
// cubic order with the temperature given, a bracketed Newton refinement of
// the enthalpy on the enthalpy-given evaluation.
void PPTVAL(int stream, int order, int mode, float pressure, float& t, float& h, float& x,
            float& slope, int& status) {
  PPTHXE(stream, order, mode, pressure, t, h, x, slope, status);
  const int m = std::abs(mode);
  if (t < 1.0f && (m == kThxEnthalpyGiven || m == kThxFractionGiven)) t = 1.0f / (2.0f - t);
  if (order == 0 || (mode != kThxLiquidEnd && mode != kThxVapourEnd)) return;
  if (status == kThxNoCurve) return;

  const float target = t;
  float tr = target;
  float hp = h;
  int st = 0;
  PPTHXE(stream, order, kThxEnthalpyGiven, pressure, tr, hp, x, slope, st);
  if (std::fabs(tr - target) < kTemperatureTolerance) return;
  float s = slope;

  // The bubble and dew enthalpies bound a two-phase state from both sides,
  // and a single-phase state from the side of its phase.
  float tb = 0.0f, hb = 0.0f, xb = 0.0f, sb = 0.0f;
  float td = 0.0f, hd = 0.0f, xd = 0.0f, sd = 0.0f;
  int stBubble = 0;
  int stDew = 0;
  PPTHXE(stream, order, kThxBubblePoint, pressure, tb, hb, xb, sb, stBubble);
  PPTHXE(stream, order, kThxDewPoint, pressure, td, hd, xd, sd, stDew);
  float hhi = 1.0e10f;
  float hlo = -1.0e10f;
  if (stBubble == 0 && stDew == 0) {
    if (x > 1.0e-6f && x < 0.999999f) {
      hlo = hb;
      hhi = hd;
    } else if (x < 1.0e-6f) {
      hhi = hb;
    } else if (x > 0.999999f) {
      hlo = hd;
    }
  }

  status = kThxNotConverged;
  for (int step = 0; step < kRefinementSteps; ++step) {
    const float hn = hp + (target - tr) / std::max(s, 1.0e-6f);
    float trial = hn;
    if (hn > hhi) {
      trial = (hn + hhi) / 2.0f;
    } else if (hn < hlo) {
      trial = (hn + hlo) / 2.0f;
    }
    float tn = target;
    float ht = trial;
    PPTHXE(stream, order, kThxEnthalpyGiven, pressure, tn, ht, x, slope, st);
    if (tn < target) hlo = std::max(hlo, trial);
    if (tn > target) hhi = std::min(hhi, trial);
    s = std::fabs(tn - tr) / (std::fabs(trial - hp) + 1.0e-10f);
    hp = trial;
    tr = tn;
    h = trial;
    if (std::fabs(tn - target) <= kTemperatureTolerance) {
      status = kThxDone;
      return;
    }
  }
}

}  // namespace keld::engine
