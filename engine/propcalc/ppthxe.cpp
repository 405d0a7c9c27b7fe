#include "engine/propcalc/ppthxe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propcalc/pptint.h"
#include "engine/propcalc/property_evaluation_levels.h"

namespace keld::engine {

namespace {

// T-H-X curve of one level: point k, column 1 temperature, 2 enthalpy, 3
// vapour mass fraction.
struct Curve {
  int level;
  float T(int k) const { return pptabs.THXTAB(k, 1, level); }
  float H(int k) const { return pptabs.THXTAB(k, 2, level); }
  float X(int k) const { return pptabs.THXTAB(k, 3, level); }
  std::span<const float> col(int c) const { return tableColumn(pptabs.THXTAB, c, level); }
};

// Specific heat of the phase of curve point k (vapour when its vapour
// fraction is above 0.99) at the point's temperature and the caller's
// pressure, for extrapolating from a curve end that stands alone.
float pointSpecificHeat(int stream, const Curve& c, int k, float pressure) {
  float cp = kUnset;
  float unused = 0.0f;
  int status = 0;
  PPTINT(stream, 0, c.X(k) > 0.99f ? 2 : 1, c.T(k), pressure, 0, 1, 0, 0, 0, unused, cp, unused,
         unused, unused, status);
  return cp;
}

// Enthalpy oh, vapour fraction ox and slope os = dT/dh at temperature tq
// along points i1..i2 of curve c: the point's specific heat at a curve that
// is one point, else the table kernel of the order, else linear. (Inline:
// the tube side's temperatures pass here several times an element.)
[[gnu::always_inline]] inline void alongCurveAtTemperature(int s, const Curve& c, int i1, int i2,
                                                           int order, float tq, float pressure,
                                                           float& oh, float& ox, float& os) {
  if (i1 == i2) {
    ox = c.X(i1);
    const float cp = pointSpecificHeat(s, c, i1, pressure);
    os = 1.0f / cp;
    oh = c.H(i1) + cp * (tq - c.T(i1));
  } else if (order != 0) {
    float dhdt = 0.0f;
    float unused = 0.0f;
    interpolateTable(i1, i2, c.col(1), c.col(2), order, tq, oh, dhdt);
    interpolateTable(i1, i2, c.col(2), c.col(3), order, oh, ox, unused);
    os = 1.0f / dhdt;
  } else {
    const int k = curveInterval(i1, i2, tq, c.col(1));
    os = (c.T(k + 1) - c.T(k)) / (c.H(k + 1) - c.H(k));
    oh = c.H(k) + (tq - c.T(k)) / os;
    ox = c.X(k) + (c.X(k + 1) - c.X(k)) * (tq - c.T(k)) / (c.T(k + 1) - c.T(k));
  }
}

// Temperature ot, vapour fraction ox and slope os = dT/dh at enthalpy hq
// along points i1..i2 of curve c, in the same three ways.
[[gnu::always_inline]] inline void alongCurveAtEnthalpy(int s, const Curve& c, int i1, int i2,
                                                        int order, float hq, float pressure,
                                                        float& ot, float& ox, float& os) {
  if (i1 == i2) {
    ox = c.X(i1);
    const float cp = pointSpecificHeat(s, c, i1, pressure);
    os = 1.0f / cp;
    ot = c.T(i1) + (hq - c.H(i1)) / cp;
  } else if (order != 0) {
    float unused = 0.0f;
    interpolateTable(i1, i2, c.col(2), c.col(1), order, hq, ot, os);
    interpolateTable(i1, i2, c.col(2), c.col(3), order, hq, ox, unused);
  } else {
    const int k = curveInterval(i1, i2, hq, c.col(2));
    os = (c.T(k + 1) - c.T(k)) / (c.H(k + 1) - c.H(k));
    ot = c.T(k) + (hq - c.H(k)) * os;
    ox = c.X(k) + (c.X(k + 1) - c.X(k)) * (hq - c.H(k)) / (c.H(k + 1) - c.H(k));
  }
}

}  // namespace

// Steps: the stream (or its substitute) and its level range; pressure mode
// and bracketing levels, with a level lacking a two-phase part replaced by
// the other; the bubble- and dew-point slopes in ln P (between the two levels
// when both have a two-phase part); then one pass per bracketing level, which
// shifts the bubble and dew points to the working pressure once, answers the
// bubble- and dew-point modes and the narrow boiling range at once, and
// otherwise maps the given quantity onto the level's own curve, interpolates
// there and maps the result back; two passes are blended linearly in pressure.
void PPTHXE(int stream, int order, int mode, float pressure, float& t, float& h, float& x,
            float& slope, int& status) {
  status = kThxDone;
  int s = std::abs(stream);
  if (!validStream(s)) {
    status = kThxNoCurve;
    return;
  }
  if (stream > 0 && ppstrd.ISUBFL(s) != 0 && validStream(ppstrd.ISUBST(s))) s = ppstrd.ISUBST(s);
  const int first = ppstrd.LEVRNG(1, s);
  const int last = ppstrd.LEVRNG(2, s);
  if (!validLevel(first) || !validLevel(last)) {
    status = kThxNoCurve;
    return;
  }

  const PressureChoice pc = choosePressureMode(pressure, first);
  int a = first;
  int b = first;
  if (pc.mode != 1) bracketLevels(first, last, pc.p, pplevd.PLEVEL, a, b);
  keepTwoPhaseLevel(pplevd.IBUBDW(1, a), pplevd.IBUBDW(1, b), a, b);
  if (pplevd.IBUBDW(3, a) < 1 || pplevd.IBUBDW(3, b) < 1) {
    status = kThxNoCurve;
    return;
  }
  // One level without a two-phase part (a liquid or a gas, the tube side of
  // most coolers) and no shift in ln P: the given temperature or enthalpy is
  // looked up along the level's whole curve, as the pass below does it, but
  // without its bubble and dew work. The pass adds its shift of 0 to the
  // result (turning -0 into +0), and so does this.
  if (a == b && pc.mode != 2 && pplevd.IBUBDW(1, a) == 0 && mode <= kThxEnthalpyGiven) {
    const Curve c{a};
    const int n = pplevd.IBUBDW(3, a);
    constexpr float kNoShift = 0.0f;
    float os = 0.0f;
    if (mode == kThxEnthalpyGiven) {
      float ot = 0.0f, ox = 0.0f;
      alongCurveAtEnthalpy(s, c, 1, n, order, h, pressure, ot, ox, os);
      t = ot + kNoShift;
      x = ox;
    } else {
      float oh = 0.0f, ox = 0.0f;
      alongCurveAtTemperature(s, c, 1, n, order, t, pressure, oh, ox, os);
      h = oh + kNoShift;
      x = ox;
    }
    slope = os;
    return;
  }
  const bool single = a == b;
  const Curve ca{a};
  const Curve cb{b};
  const int nbA = pplevd.IBUBDW(1, a);
  const int nbB = pplevd.IBUBDW(1, b);
  const int ndA = pplevd.IBUBDW(2, a);
  const int ndB = pplevd.IBUBDW(2, b);

  float sTb = pptabs.DTDLNP(1, a);
  float sTd = pptabs.DTDLNP(2, a);
  float sHb = pptabs.DHDLNP(1, a);
  float sHd = pptabs.DHDLNP(2, a);
  bool fade = false;
  float dTlim = 0.0f;
  float dHlim = 0.0f;
  if (nbA > 0 && nbB > 0 && !single) {
    const float r = std::log(pplevd.PLEVEL(b) / pplevd.PLEVEL(a));
    const float dTb = cb.T(nbB) - ca.T(nbA);
    const float dHb = cb.H(nbB) - ca.H(nbA);
    sTb = dTb / r;
    sHb = dHb / r;
    sTd = (cb.T(ndB) - ca.T(ndA)) / r;
    sHd = (cb.H(ndB) - ca.H(ndA)) / r;
    dTlim = std::max(std::fabs(dTb), 10.0f);
    dHlim = std::max(std::fabs(dHb), 10000.0f);
    fade = true;
  }
  const float xbB = nbB > 0 ? cb.X(nbB) : 0.0f;
  const float xdB = nbB > 0 ? cb.X(ndB) : 0.0f;

  const float tIn = t;
  const float hIn = h;
  const float xIn = x;
  bool shifted = false;
  float Tb = 0.0f, Td = 0.0f, Hb = 0.0f, Hd = 0.0f;
  float first1 = 0.0f, second1 = 0.0f, slope1 = 0.0f;  // outputs of the first pass
  const int passes = single ? 1 : 2;
  for (int pass = 1; pass <= passes; ++pass) {
    const int level = pass == 1 ? a : b;
    const Curve c{level};
    const float sh = pc.mode == 2 ? std::log(pc.p / pplevd.PLEVEL(level)) : 0.0f;
    const int nb = pplevd.IBUBDW(1, level);
    const int nd = pplevd.IBUBDW(2, level);
    const int n = pplevd.IBUBDW(3, level);
    int i1 = 1;
    int i2 = n;
    float Tb0 = 0.0f, Td0 = 0.0f, Hb0 = 0.0f, Hd0 = 0.0f;
    if (nb == 0) {
      if (mode >= kThxFractionGiven) {
        t = c.T(1);
        h = c.H(1);
        x = c.X(1);
        slope = 0.0f;
        status = kThxNoTwoPhase;
        return;
      }
    } else {
      Tb0 = c.T(nb);
      Td0 = c.T(nd);
      Hb0 = c.H(nb);
      Hd0 = c.H(nd);
      if (!shifted) {
        Tb = shiftedTemperature(Tb0, sTb, sh, single);
        Td = shiftedTemperature(Td0, sTd, sh, single);
        if (Tb > Td) Tb = Td = (Tb + Td) / 2.0f;
        Hb = Hb0 + sHb * sh;
        Hd = Hd0 + sHd * sh;
        if (Hb > Hd) {
          Hb = (Hb + Hd) / 2.0f;
          Hd = Hb + 1.0f;
        }
        if (single) {
          fade = true;
          dTlim = std::max(4.0f * std::fabs(Tb - Tb0), 10.0f);
          dHlim = std::max(4.0f * std::fabs(Hb - Hb0), 10000.0f);
        }
        shifted = true;
      }
      if (mode == kThxBubblePoint || mode == kThxDewPoint) {
        const bool bubble = mode == kThxBubblePoint;
        t = bubble ? Tb : Td;
        h = bubble ? Hb : Hd;
        x = c.X(bubble ? nb : nd);
        const float xB = bubble ? xbB : xdB;
        if (nbB > 0 && sh > 0.5f && x > xB + 0.01f) x = xB;
        const float sT = bubble ? sTb : sTd;
        const float sH = bubble ? sHb : sHd;
        slope = std::fabs(sH) > 1.0f ? sT / sH : 1.0f;
        return;
      }
      if (pass == 1 && Td - Tb <= 0.1f && mode <= kThxFractionGiven) {
        // Narrow boiling range: the phase change runs at one temperature, so
        // the values at the working pressure are final.
        slope = (Td - Tb) / (Hd - Hb);
        if (mode < kThxEnthalpyGiven && tIn >= Tb - 0.01f && tIn <= Td + 0.01f) {
          x = mode == kThxLiquidEnd ? 0.0f : mode == kThxVapourEnd ? 1.0f : xIn;
          h = Hb + (Hd - Hb) * x;
          return;
        }
        if (mode == kThxEnthalpyGiven && hIn >= Hb && hIn <= Hd) {
          x = (hIn - Hb) / (Hd - Hb);
          t = Tb + (Td - Tb) * x;
          return;
        }
        if (mode == kThxFractionGiven) {
          t = Tb + (Td - Tb) * xIn;
          h = Hb + (Hd - Hb) * xIn;
          return;
        }
      }
    }

    float ot = tIn, oh = hIn, ox = xIn, os = 0.0f;
    if (mode < kThxEnthalpyGiven) {
      float tq = tIn;
      float dH = 0.0f;
      bool inside = false;
      if (nb > 0) {
        if (tIn > Td) {
          i1 = nd;
          tq = tIn - (Td - Td0);
          dH = Hd - Hd0;
        } else if (tIn > Tb) {
          i1 = nb;
          i2 = nd;
          tq = Tb0 + (Td0 - Tb0) * (tIn - Tb) / (Td - Tb);
          inside = true;
        } else {
          i2 = nb;
          const float w = fade ? 1.0f - std::min(std::fabs(Tb - tIn) / dTlim, 1.0f) : 1.0f;
          tq = tIn - (Tb - Tb0) * w;
          dH = w * (Hb - Hb0);
        }
      }
      alongCurveAtTemperature(s, c, i1, i2, order, tq, pressure, oh, ox, os);
      if (inside) {
        oh = Hb + (Hd - Hb) * (oh - Hb0) / (Hd0 - Hb0);
      } else {
        oh += dH;
      }
    } else if (mode == kThxEnthalpyGiven) {
      float hq = hIn;
      float dT = 0.0f;
      bool inside = false;
      if (nb > 0) {
        if (hIn > Hd) {
          i1 = nd;
          hq = hIn - (Hd - Hd0);
          dT = Td - Td0;
        } else if (hIn > Hb) {
          i1 = nb;
          i2 = nd;
          hq = Hb0 + (Hd0 - Hb0) * (hIn - Hb) / (Hd - Hb);
          inside = true;
        } else {
          i2 = nb;
          const float w = fade ? 1.0f - std::min(std::fabs(Hb - hIn) / dHlim, 1.0f) : 1.0f;
          hq = hIn - (Hb - Hb0) * w;
          dT = w * (Tb - Tb0);
        }
      }
      alongCurveAtEnthalpy(s, c, i1, i2, order, hq, pressure, ot, ox, os);
      if (inside) {
        ot = Tb + (Td - Tb) * (ot - Tb0) / (Td0 - Tb0);
      } else {
        ot += dT;
      }
    } else if (mode == kThxFractionGiven) {
      if (nb == nd) {
        ot = c.T(nb);
        oh = c.H(nb);
        os = 0.0f;
      } else if (order != 0) {
        float unused = 0.0f;
        interpolateTable(nb, nd, c.col(3), c.col(2), order, xIn, oh, unused);
        interpolateTable(nb, nd, c.col(2), c.col(1), order, oh, ot, os);
      } else {
        const int k = curveInterval(nb, nd, xIn, c.col(3));
        oh = c.H(k) + (c.H(k + 1) - c.H(k)) * (xIn - c.X(k)) / (c.X(k + 1) - c.X(k));
        os = (c.T(k + 1) - c.T(k)) / (c.H(k + 1) - c.H(k));
        ot = c.T(k) + (oh - c.H(k)) * os;
      }
      const float fT = std::fabs(Td0 - Tb0) > 0.1f ? (ot - Tb0) / (Td0 - Tb0) : 0.0f;
      const float fH = std::fabs(Hd0 - Hb0) > 0.1f ? (oh - Hb0) / (Hd0 - Hb0) : 0.0f;
      ot = Tb + (Td - Tb) * fT;
      oh = Hb + (Hd - Hb) * fH;
    } else {
      return;
    }

    // The two outputs of the mode, in a fixed order.
    float& out1 = mode == kThxEnthalpyGiven || mode == kThxFractionGiven ? ot : oh;
    float& out2 = mode == kThxFractionGiven ? oh : ox;
    if (pass == 2) {
      const float v = (pc.p - pplevd.PLEVEL(a)) / (pplevd.PLEVEL(b) - pplevd.PLEVEL(a));
      out1 = first1 + (out1 - first1) * v;
      out2 = second1 + (out2 - second1) * v;
      os = slope1 + (os - slope1) * v;
    } else if (!single) {
      first1 = out1;
      second1 = out2;
      slope1 = os;
      continue;
    }
    if (mode < kThxEnthalpyGiven) {
      h = oh;
      x = ox;
    } else if (mode == kThxEnthalpyGiven) {
      t = ot;
      x = ox;
    } else {
      t = ot;
      h = oh;
    }
    slope = os;
  }
}

}  // namespace keld::engine
