#include "engine/propcalc/pptpsl.h"

#include <algorithm>
#include <cmath>

#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/ppthxe.h"
#include "engine/propcalc/property_evaluation_levels.h"

namespace keld::engine {

namespace {

void clearTwoPhaseSlots(int stream, PropertyPoint& r) {
  for (int k : {6, 8, 16, 18, 19, 25, 26, 27, 28})
    r(k) = 0.0f;
  r(9) = ppstrd.WMSTRM(stream);
}

// Derivative j (1 dT/dh, 2 dx/dh) of the curve of `level` at fraction u of
// the interval (h, h + 1): the Hermite derivative between the stored node
// slopes, limited so that it keeps the sense of the interval's secant.
float curveDerivative(int level, int h, int j, float u) {
  const auto& thx = pptabs.THXTAB;
  const float dH = thx(h + 1, 2, level) - thx(h, 2, level);
  const float s = (thx(h + 1, j == 1 ? 1 : 3, level) - thx(h, j == 1 ? 1 : 3, level)) / dH;
  if (s <= 0.0f) {
    if (j == 1) return 0.0f;
    return s < -1.0e-10f ? s : 1.0e-10f;
  }
  const float m1 = pptabs.THXSLP(h, j, level);
  const float m2 = pptabs.THXSLP(h + 1, j, level);
  float d1 = (m1 - s) / 2.0f;
  float d2 = (m2 - s) / 2.0f;
  if (s >= m1 && m2 >= s) d2 = std::min(d2, -2.0f * d1);
  if (s >= m2 && m1 >= s) d1 = std::min(d1, -2.0f * d2);
  if (m1 >= s && m2 >= s) {
    d1 = std::min(d1, s);
    d2 = std::min(d2, s);
  }
  return s + d1 + (d2 - d1) * u;
}

}  // namespace

// Steps: bracketing levels as the T-H-X kernel chooses them; the bubble and
// dew temperatures at the pressure from the first level's stored slopes; per
// level, the latent heat and the two curve derivatives at the state (the
// nearer end of the two-phase range outside it); two levels blended linearly
// in pressure, dh/dx as one over the blended dx/dh.
void PPTPSL(int stream, float pressure, float t, PropertyPoint& r, int& status) {
  status = 0;
  if (!validStream(stream)) {
    status = kThxNoCurve;
    return;
  }
  const int first = ppstrd.LEVRNG(1, stream);
  const int last = ppstrd.LEVRNG(2, stream);
  if (!validLevel(first) || !validLevel(last)) {
    clearTwoPhaseSlots(stream, r);
    status = kThxNoCurve;
    return;
  }
  const PressureChoice pc = choosePressureMode(pressure, first);
  int a = first;
  int b = first;
  if (pc.mode != 1) bracketLevels(first, last, pc.p, pplevd.PLEVEL, a, b);
  keepTwoPhaseLevel(pplevd.IBUBDW(1, a), pplevd.IBUBDW(1, b), a, b);
  if (pplevd.IBUBDW(1, a) == 0) {
    clearTwoPhaseSlots(stream, r);
    return;
  }

  const float sTb = pptabs.DTDLNP(1, a);
  const float sTd = pptabs.DTDLNP(2, a);
  float Tb = 0.0f;
  float Td = 0.0f;
  bool inside = false;
  float lat1 = 0.0f, g11 = 0.0f, g21 = 0.0f;  // values of the first level
  const int passes = a == b ? 1 : 2;
  for (int pass = 1; pass <= passes; ++pass) {
    const int level = pass == 1 ? a : b;
    const float sh = pc.mode == 2 ? std::log(pc.p / pplevd.PLEVEL(level)) : 0.0f;
    const int nb = pplevd.IBUBDW(1, level);
    const int nd = pplevd.IBUBDW(2, level);
    const float Tb0 = pptabs.THXTAB(nb, 1, level);
    const float Td0 = pptabs.THXTAB(nd, 1, level);
    if (pass == 1) {
      Tb = Tb0 + sTb * sh;
      Td = Td0 + sTd * sh;
      if (Tb > Td) Tb = Td = (Tb + Td) / 2.0f;
      r(6) = sTb;
      r(9) = ppstrd.WMSTRM(stream);
      r(16) = sTd;
      r(18) = Tb;
      r(19) = Td;
      r(27) = ppstrd.PCSTRM(stream);
      r(28) = ppstrd.TCSTRM(stream);
    }
    if (!inside) inside = !(Td - Tb < 0.1f || t < Tb || t > Td);

    float lat = 0.0f, g1 = 0.0f, g2 = 0.0f;
    if (!inside || nd <= nb) {
      const int k = t > Td ? nd : nb;
      lat = pptabs.HLATPT(k, level);
      g1 = pptabs.THXSLP(k, 1, level);
      g2 = pptabs.THXSLP(k, 2, level);
      if (t < Tb - 0.01f || t > Td + 0.01f) status = 1;
    } else {
      const float tq = Tb0 + (Td0 - Tb0) * (t - Tb) / (Td - Tb);
      const int h = curveInterval(nb, nd, tq, tableColumn(pptabs.THXTAB, 1, level));
      const float th = pptabs.THXTAB(h, 1, level);
      const float u = (tq - th) / (pptabs.THXTAB(h + 1, 1, level) - th);
      lat = pptabs.HLATPT(h, level) + (pptabs.HLATPT(h + 1, level) - pptabs.HLATPT(h, level)) * u;
      g1 = curveDerivative(level, h, 1, u);
      g2 = curveDerivative(level, h, 2, u);
    }
    if (std::fabs(g2) < 1.0e-10f) g2 = 1.0e-10f;

    if (pass == 1 && passes == 2) {
      lat1 = lat;
      g11 = g1;
      g21 = g2;
      continue;
    }
    if (pass == 2) {
      const float w = (pc.p - pplevd.PLEVEL(a)) / (pplevd.PLEVEL(b) - pplevd.PLEVEL(a));
      lat = lat1 + (lat - lat1) * w;
      g1 = g11 + (g1 - g11) * w;
      g2 = g21 + (g2 - g21) * w;
    }
    r(8) = lat;
    r(25) = g1;
    r(26) = 1.0f / g2;
  }
}

}  // namespace keld::engine
