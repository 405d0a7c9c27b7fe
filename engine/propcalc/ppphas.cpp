#include "engine/propcalc/ppphas.h"

#include <algorithm>
#include <cmath>

#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propcalc/property_evaluation_levels.h"

namespace keld::engine {

namespace {

// A value beyond the table range kept within half the bubble-dew difference
// of its end values, and not below 2 kg/kmol.
float limitedMolarMass(float m, float mb, float md) {
  const float half = std::fabs(mb - md) / 2.0f;
  const float lo = std::max(std::min(mb, md) - half, 2.0f);
  const float hi = std::max(mb, md) + half;
  return std::min(std::max(m, lo), hi);
}

float condensableShare(float y, float xinc, float small) {
  return y > 1.0e-6f ? 1.0f - std::min(xinc / y, 1.0f) : small;
}

float incondensableRate(float y, float dydt, float xinc) {
  return y > 1.0e-6f ? std::max(dydt * xinc / (y * y), 0.0f) : 0.0f;
}

// Vapour diffusion coefficient at t from the level's reference value.
float diffusionAt(int level, float t) {
  const float ref = ppdiff.DIFREF(level);
  const float tref = ppdiff.TDFREF(level);
  if (VALSET(ref) == 0 || VALSET(tref) == 0) return kUnset;
  return ref * std::pow(t / tref, 1.75f);
}

}  // namespace

// Steps: bracketing levels of the phase table and the bubble and dew
// temperatures at the pressure; per level, the working temperatures of the
// liquid and the vapour on the level's own table (scaled across the
// two-phase range when the range changes width with pressure), the phase
// molecular weights, the molar vapour fraction and the mass-transfer factor
// from the table (weighted between the ends for a narrow range), limited
// beyond the range; two levels blended linearly in the phase-table pressure.
void PPPHAS(int stream, int order, float t, float pressure, float& q, PhaseComponentData& a,
            int& status) {
  q = kUnset;
  a.fill(kUnset);
  status = 0;
  if (!validStream(stream)) return;
  const int first = ppstrd.LEVRNG(1, stream);
  const int last = ppstrd.LEVRNG(2, stream);
  if (!validLevel(first) || !validLevel(last)) return;
  if (pplevd.IBUBDW(1, first) == 0 && pplevd.IBUBDW(2, first) == 0) return;

  const PressureChoice pc = choosePressureMode(pressure, first);
  int la = first;
  int lb = first;
  bracketLevels(first, last, pc.p, ppeqtb.PPHPT, la, lb);
  keepTwoPhaseLevel(ppeqtb.IBUBPT(la), ppeqtb.IBUBPT(lb), la, lb);
  for (int level : {la, lb}) {
    if (ppeqtb.IBUBPT(level) < 1 || ppeqtb.IDEWPT(level) < ppeqtb.IBUBPT(level)) return;
  }
  const bool single = la == lb;
  const auto& T = ppeqtb.TPHPT;

  float sTb = pptabs.DTDLNP(1, la);
  float sTd = pptabs.DTDLNP(2, la);
  if (!single) {
    const float r = std::log(pplevd.PLEVEL(lb) / pplevd.PLEVEL(la));
    sTb = (T(ppeqtb.IBUBPT(lb), lb) - T(ppeqtb.IBUBPT(la), la)) / r;
    sTd = (T(ppeqtb.IDEWPT(lb), lb) - T(ppeqtb.IDEWPT(la), la)) / r;
  }

  bool shifted = false;
  float Tb = 0.0f;
  float Td = 0.0f;
  PhaseComponentData a1;
  float q1 = 0.0f, y1 = 0.0f;
  for (int pass = 1; pass <= (single ? 1 : 2); ++pass) {
    const int level = pass == 1 ? la : lb;
    const float sh = pc.mode == 2 ? std::log(pc.p / pplevd.PLEVEL(level)) : 0.0f;
    const int nb = ppeqtb.IBUBPT(level);
    const int nd = ppeqtb.IDEWPT(level);
    const float Tb0 = T(nb, level);
    const float Td0 = T(nd, level);
    const float mlb = ppeqtb.WMLPT(nb, level), mld = ppeqtb.WMLPT(nd, level);
    const float mvb = ppeqtb.WMVPT(nb, level), mvd = ppeqtb.WMVPT(nd, level);
    const float qb = ppdiff.DIFEQ(nb, level), qd = ppdiff.DIFEQ(nd, level);
    if (!shifted) {
      Tb = shiftedTemperature(Tb0, sTb, sh, single);
      Td = shiftedTemperature(Td0, sTd, sh, single);
      if (Tb > Td) Tb = Td = (Tb + Td) / 2.0f;
      shifted = true;
    }

    float tlq = t - (Tb - Tb0);
    float tvq = t - (Td - Td0);
    if (Tb <= t && t <= Td && ppeqtb.KBUBX(level) != 2 && ppeqtb.KDEWX(level) != 2 &&
        Td0 - Tb0 > 0.1f && pc.mode == 2 && Td - Tb > 0.1f) {
      const float k = (Td0 - Tb0) / (Td - Tb);
      tlq = Tb0 + (t - Tb) * k;
      tvq = Td0 + (t - Td) * k;
    }

    float ml = 0.0f, mv = 0.0f, qq = 0.0f, y = 0.0f;
    float dml = 0.0f, dmv = 0.0f, dq = 0.0f, dy = 0.0f;
    if (std::fabs(Td0 - Tb0) < 0.1f) {
      const float f = Td0 - Tb0 > 0.0001f ? (t - Tb0) / (Td0 - Tb0) : 0.0f;
      y = f;
      ml = f * mld + (1.0f - f) * mlb;
      mv = f * mvd + (1.0f - f) * mvb;
      qq = f * qd + (1.0f - f) * qb;
    } else {
      const auto temps = tableColumn(T, level);
      const int liquidEnd = ppeqtb.KDEWX(level) == 2 ? nd - 1 : nd;
      const int vapourStart = ppeqtb.KBUBX(level) == 2 ? nb + 1 : nb;
      interpolateTable(nb, liquidEnd, temps, tableColumn(ppeqtb.WMLPT, level), order, tlq, ml, dml);
      interpolateTable(vapourStart, nd, temps, tableColumn(ppeqtb.WMVPT, level), order, tvq, mv,
                       dmv);
      interpolateTable(nb, nd, temps, tableColumn(ppdiff.DIFEQ, level), order, tvq, qq, dq);
      interpolateTable(nb, nd, temps, tableColumn(ppeqtb.VFPT, level), order, tvq, y, dy);
      if (t < Tb0 || t > T(liquidEnd, level)) ml = limitedMolarMass(ml, mlb, mld);
      if (t < T(vapourStart, level) || t > Td0) mv = limitedMolarMass(mv, mvb, mvd);
      if (t < Tb0 || t > Td0) qq = std::clamp(qq, 0.8f * std::min(qb, qd), 1.2f * std::max(qb, qd));
    }
    const float yLimited = std::clamp(y, 0.0f, 1.0f);
    const float xinc = ppdiff.XINC(level);

    PhaseComponentData r;
    r.fill(kUnset);
    r(1) = ml;
    r(2) = mv;
    r(3) = ppdiff.WMPSC(1, level);
    r(4) = ppdiff.WMPSC(2, level);
    r(5) = yLimited;
    r(6) = condensableShare(yLimited, xinc, 0.0f);
    r(7) = diffusionAt(level, t);
    r(11) = dml;
    r(12) = dmv;
    r(13) = ppdiff.DIFVOL(1, level);
    r(14) = ppdiff.DIFVOL(2, level);
    r(15) = dy;
    r(16) = incondensableRate(yLimited, dy, xinc);
    r(17) = dq;
    status = ppdiff.KMWEST(level);

    if (pass == 1) {
      a = r;
      q = qq;
      if (!single) {
        a1 = r;
        q1 = qq;
        y1 = y;
      }
      continue;
    }
    // Second level: blended in pressure; the level constants move towards
    // the second level's, the diffusion volumes stay the first level's.
    const float w = (pc.p - ppeqtb.PPHPT(la)) / (ppeqtb.PPHPT(lb) - ppeqtb.PPHPT(la));
    const float yb = std::clamp(y1 + (y - y1) * w, 0.0f, 1.0f);
    r(16) = incondensableRate(yb, dy, xinc);
    for (int k : {1, 2, 3, 4, 7, 11, 12, 15, 16, 17})
      a(k) = a1(k) + (r(k) - a1(k)) * w;
    q = q1 + (qq - q1) * w;
    const float xincBlend = ppdiff.XINC(la) + (xinc - ppdiff.XINC(la)) * w;
    a(5) = yb;
    a(6) = condensableShare(yb, xincBlend, 1.0f);
  }
}

}  // namespace keld::engine
