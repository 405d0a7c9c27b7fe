#include "engine/propcalc/ppphen.h"

#include <algorithm>
#include <cmath>

#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/ppthxe.h"
#include "engine/propcalc/pptval.h"
#include "engine/propcalc/property_evaluation_levels.h"

namespace keld::engine {

namespace {

constexpr int kCorrections = 10;
constexpr float kConverged = 0.005f;

// Enthalpy of one phase over points i1..i2 of the phase table of `level` at
// temperature tq, with its slope dh/dT.
void phaseEnthalpy(int level, const FArray<float, kPpCurvePoints, kPpLevels>& column, int i1,
                   int i2, int order, float tq, float& h, float& slope) {
  const auto& temps = ppeqtb.TPHPT;
  if (i2 <= i1) {
    h = column(i1, level);
    slope = 0.0f;
    return;
  }
  if (order != 0) {
    interpolateTable(i1, i2, tableColumn(temps, level), tableColumn(column, level), order, tq, h,
                     slope);
    return;
  }
  const int k = curveInterval(i1, i2, tq, tableColumn(temps, level));
  const float width = temps(k + 1, level) - temps(k, level);
  slope = (column(k + 1, level) - column(k, level)) / std::max(width, 0.001f);
  h = width <= 0.001f ? column(k + 1, level) : column(k, level) + (tq - temps(k, level)) * slope;
}

}  // namespace

// Steps: a stream without a two-phase part is handed to the T-H-X evaluation;
// otherwise the bracketing levels of the phase table and the pressure slopes
// of the bubble and dew values; once per call the bubble and dew values at
// the working pressure (the bubble- and dew-point modes end there); per level
// the phase enthalpies on the level's own table, moved by the shifts of the
// bubble-point liquid and the dew-point vapour, blended linearly in pressure.
// With the liquid enthalpy given, the liquid temperature is corrected by
// Newton steps and then regula falsi until it settles within 0.005 K.
void PPPHEN(int stream, int order, int mode, float pressure, float& tl, float& tv, float& hl,
            float& hv, int& status) {
  status = 0;
  const int first = validStream(stream) ? ppstrd.LEVRNG(1, stream) : 0;
  const int last = validStream(stream) ? ppstrd.LEVRNG(2, stream) : 0;

  // Without a two-phase part the T-H-X evaluation gives the pair of the
  // curve's phase; with the liquid enthalpy given, that enthalpy is the one
  // evaluated whatever the phase.
  auto onePhase = [&]() {
    const bool liquid = !validLevel(first) || pptabs.THXTAB(1, 3, first) < 0.5f;
    float x = 0.0f;
    float slope = 0.0f;
    int st = 0;
    if (liquid) {
      PPTVAL(stream, 1, mode, pressure, tl, hl, x, slope, st);
    } else {
      if (mode == kPhenLiquidEnthalpy) hv = hl;
      PPTVAL(stream, 1, mode, pressure, tv, hv, x, slope, st);
      if (mode == kPhenLiquidEnthalpy) tl = tv;
    }
    status = st == kThxNoCurve ? kThxNoCurve : 1;
  };
  if (!validLevel(first) || !validLevel(last) ||
      (pplevd.IBUBDW(1, first) == 0 && pplevd.IBUBDW(2, first) == 0)) {
    onePhase();
    return;
  }

  const PressureChoice pc = choosePressureMode(pressure, first);
  int a = first;
  int b = first;
  if (pc.mode != 1) bracketLevels(first, last, pc.p, pplevd.PLEVEL, a, b);
  keepTwoPhaseLevel(ppeqtb.IBUBPT(a), ppeqtb.IBUBPT(b), a, b);
  for (int level : {a, b}) {
    if (ppeqtb.IBUBPT(level) < 1 || ppeqtb.IDEWPT(level) < ppeqtb.IBUBPT(level)) {
      // A two-phase curve without its phase table: the curve stands in.
      onePhase();
      return;
    }
  }
  const bool single = a == b;
  const auto& T = ppeqtb.TPHPT;
  const auto& HL = ppeqtb.HLIQPT;
  const auto& HV = ppeqtb.HVAPPT;

  float sTb = pptabs.DTDLNP(1, a);
  float sTd = pptabs.DTDLNP(2, a);
  float sHLb = pptabs.DHDLNP(1, a);
  float sHVb = sHLb;
  float sHVd = pptabs.DHDLNP(2, a);
  float sHLd = sHVd;
  if (!single) {
    const float r = std::log(pplevd.PLEVEL(b) / pplevd.PLEVEL(a));
    const int ba = ppeqtb.IBUBPT(a), bb = ppeqtb.IBUBPT(b);
    const int da = ppeqtb.IDEWPT(a), db = ppeqtb.IDEWPT(b);
    sTb = (T(bb, b) - T(ba, a)) / r;
    sHLb = (HL(bb, b) - HL(ba, a)) / r;
    sHVb = (HV(bb, b) - HV(ba, a)) / r;
    sTd = (T(db, b) - T(da, a)) / r;
    sHLd = (HL(db, b) - HL(da, a)) / r;
    sHVd = (HV(db, b) - HV(da, a)) / r;
  }

  const float h0 = hl;
  float tlLo = 0.0f, hlLo = 0.0f, tlHi = 0.0f, hlHi = 0.0f;
  bool shifted = false;
  float Tb = 0.0f, Td = 0.0f, HLb = 0.0f, HVb = 0.0f, HLd = 0.0f, HVd = 0.0f;
  for (int trial = 0;; ++trial) {
    float hlOut = 0.0f, hvOut = 0.0f, dhl = 0.0f;
    float hl1 = 0.0f, hv1 = 0.0f, dhl1 = 0.0f;
    for (int pass = 1; pass <= (single ? 1 : 2); ++pass) {
      const int level = pass == 1 ? a : b;
      const float sh = pc.mode == 2 ? std::log(pc.p / pplevd.PLEVEL(level)) : 0.0f;
      const int nb = ppeqtb.IBUBPT(level);
      const int nd = ppeqtb.IDEWPT(level);
      const int n = std::max(ppeqtb.NPHPT(level), nd);
      const float Tb0 = T(nb, level), Td0 = T(nd, level);
      const float HLb0 = HL(nb, level), HVb0 = HV(nb, level);
      const float HLd0 = HL(nd, level), HVd0 = HV(nd, level);
      if (!shifted) {
        Tb = shiftedTemperature(Tb0, sTb, sh, single);
        Td = shiftedTemperature(Td0, sTd, sh, single);
        if (Tb > Td) Tb = Td = (Tb + Td) / 2.0f;
        HLb = HLb0 + sHLb * sh;
        HVd = HVd0 + sHVd * sh;
        HVb = HVb0 + sHVb * sh;
        HLd = HLd0 + sHLd * sh;
        if (HLb > HVd) {
          HLb = HLd = (HLb + HVd) / 2.0f;
          HVd = HVb = HLb + 1.0f;
        }
        shifted = true;
        if (mode == kPhenBubblePoint || mode == kPhenDewPoint) {
          const bool bubble = mode == kPhenBubblePoint;
          tl = tv = bubble ? Tb : Td;
          hl = bubble ? HLb : HLd;
          hv = bubble ? HVb : HVd;
          return;
        }
        if (mode == kPhenLiquidEnthalpy && tl < 0.1f) {
          // Starting temperature from the liquid-enthalpy column.
          if (h0 < HLb) {
            tl = Tb - std::min(Tb / 2.0f, 10.0f);
          } else if (h0 > HLd) {
            tl = Td + 10.0f;
          } else if (nd > nb) {
            const float hq = h0 - (HLb - HLb0);
            const int k = curveInterval(nb, nd, hq, tableColumn(HL, level));
            const float rise = (HL(k + 1, level) - HL(k, level)) / (T(k + 1, level) - T(k, level));
            const float tq = std::fabs(rise) <= 0.1f ? T(k + 1, level)
                                                     : T(k, level) + (hq - HL(k, level)) / rise;
            tl = tq + (Tb - Tb0);
          } else {
            tl = Tb;
          }
        }
      }
      if (Td - Tb < 0.1f && tl >= Tb - 0.01f && tl <= Td + 0.01f) {
        hl = HLb;
        hv = HVd;
        return;
      }

      const float tlq = tl - (Tb - Tb0);
      const float tvq = tv - (Td - Td0);
      float hlP = 0.0f, hvP = 0.0f, dP = 0.0f, unused = 0.0f;
      phaseEnthalpy(level, HL, tlq > Tb - 0.01f ? nb : 1, nd, order, tlq, hlP, dP);
      phaseEnthalpy(level, HV, nb, tvq < Td + 0.01f ? nd : n, order, tvq, hvP, unused);
      // A superheated liquid or a subcooled vapour keeps the latent heat of
      // the nearer end of the table.
      if (tl > Td) hlP = hvP - (HV(nd, level) - HL(nd, level));
      if (tv < Tb) hvP = hlP + (HV(nb, level) - HL(nb, level));
      hlP += HLb - HLb0;
      hvP += HVd - HVd0;
      if (pass == 1) {
        hl1 = hlOut = hlP;
        hv1 = hvOut = hvP;
        dhl1 = dhl = dP;
      } else {
        const float w = (pc.p - pplevd.PLEVEL(a)) / (pplevd.PLEVEL(b) - pplevd.PLEVEL(a));
        hlOut = hl1 + (hlP - hl1) * w;
        hvOut = hv1 + (hvP - hv1) * w;
        dhl = dhl1 + (dP - dhl1) * w;
      }
    }
    hl = hlOut;
    hv = hvOut;
    if (mode != kPhenLiquidEnthalpy) return;

    float dT = (hl - h0) / dhl;
    if (std::fabs(dT) < kConverged) {
      tl -= dT;
      return;
    }
    if (trial >= kCorrections) {
      status = 1;
      return;
    }
    if (hl > h0) {
      tlHi = tl;
      hlHi = hl;
    } else if (hl < h0) {
      tlLo = tl;
      hlLo = hl;
    }
    if (tlHi > 0.1f && tlLo > 0.1f) {
      tl = tlLo + (tlHi - tlLo) * (h0 - hlLo) / (hlHi - hlLo);
      if (std::fabs(tlHi - tlLo) < kConverged) return;
    } else {
      if (dT < 0.0f) dT = std::min(dT, -1.0f);
      if (dT > 0.0f) dT = std::max(dT, 1.1f);
      tl -= dT;
    }
  }
}

}  // namespace keld::engine
