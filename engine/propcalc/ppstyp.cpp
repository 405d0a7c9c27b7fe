/*
 * Prepares a substitute for a stream: inlet and outlet states are moved along the stream's own
 * curves, and changed T-H-X curves are stored under a second stream number. ISUBST leads from the
 * stream to its substitute and ISORIG leads back. States are completed through PPTVAL, where a
 * negative stream number reads the own curves and the substitute's number reads the new ones, so
 * curves must be stored before states are completed on them. The new curves are a shifted copy, a
 * rebuild from the phase-split points or a remainder curve, by type.
 */
#include "engine/propcalc/ppstyp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/ppphas.h"
#include "engine/propcalc/ppphen.h"
#include "engine/propcalc/ppthxe.h"
#include "engine/propcalc/pptval.h"
#include "engine/propcalc/property_evaluation_levels.h"

namespace keld::engine {

namespace {

constexpr int kCubic = 1;
constexpr float kTiny = 1.0e-10f;

// A point holds temperature, enthalpy and vapour fraction, in the column order of THXTAB.
struct CurvePoint {
  float t = 0.0f;
  float h = 0.0f;
  float x = 0.0f;
};

// Completes a state (P, T, h, X) on the curves of `stream` (negative: the
// stream's own curves) with T-H-X mode `mode`.
void complete(int stream, int mode, SubstituteState& st) {
  float slope = 0.0f;
  int status = 0;
  PPTVAL(stream, kCubic, mode, st(1), st(2), st(3), st(4), slope, status);
}

// The mode says which member of given is the input; PPTVAL works on the local copy, so the
// caller's point is not changed.
CurvePoint curveAt(int stream, int mode, float p, CurvePoint given) {
  float slope = 0.0f;
  int status = 0;
  PPTVAL(stream, kCubic, mode, p, given.t, given.h, given.x, slope, status);
  return given;
}

CurvePoint withFraction(int stream, float p, float x) {
  return curveAt(stream, kThxFractionGiven, p, {0.0f, 0.0f, x});
}
CurvePoint bubblePoint(int stream, float p) { return curveAt(stream, kThxBubblePoint, p, {}); }

// Phase enthalpies of the stream's own phase table at (t, p).
struct PhaseEnthalpies {
  float hl = 0.0f;
  float hv = 0.0f;
};
PhaseEnthalpies phaseEnthalpies(int s, float t, float p) {
  PhaseEnthalpies e;
  // PPPHEN takes one temperature for each phase; both are the same here.
  float tl = t, tv = t;
  int status = 0;
  PPPHEN(s, kCubic, kPhenTemperatures, p, tl, tv, e.hl, e.hv, status);
  return e;
}

// Phase molar masses and the liquid's temperature slope at (t, p).
struct PhaseMasses {
  float ml = 0.0f;
  float mv = 0.0f;
  float dml = 0.0f;
};
PhaseMasses phaseMasses(int s, float t, float p) {
  float q = 0.0f;
  PhaseComponentData a;
  int status = 0;
  PPPHAS(s, kCubic, t, p, q, a, status);
  return {a(1), a(2), a(11)};
}

// Levels in use by any stream, and a stream number that none uses.
int highestLevelInUse() {
  int high = 0;
  for (int k = 1; k <= kPpStreams; ++k)
    high = std::max({high, ppstrd.LEVRNG(1, k), ppstrd.LEVRNG(2, k)});
  for (int l = 1; l <= kPpLevels; ++l)
    if (pplevd.LEVSTR(l) != 0) high = std::max(high, l);
  return high;
}

int freeStream(int s) {
  for (int k = 1; k <= kPpStreams; ++k) {
    // A number is free only when it has no level range, is no other stream's substitute and owns
    // no level.
    if (k == s || ppstrd.LEVRNG(1, k) != 0 || ppstrd.LEVRNG(2, k) != 0 || ppstrd.ISORIG(k) != 0)
      continue;
    bool used = false;
    for (int l = 1; l <= kPpLevels; ++l)
      used = used || pplevd.LEVSTR(l) == k;
    if (!used) return k;
  }
  return 0;
}

// The curve of a level as built, before it is stored.
using Curve = std::vector<CurvePoint>;

// The curve must not exceed kPpCurvePoints; the builders below keep to that. The indices are
// stored twice because the level data and the phase table each hold their own.
void storeCurve(int lp, const Curve& c, int bubble, int dew) {
  for (std::size_t k = 0; k < c.size(); ++k) {
    const int j = static_cast<int>(k) + 1;
    pptabs.THXTAB(j, 1, lp) = c[k].t;
    pptabs.THXTAB(j, 2, lp) = c[k].h;
    pptabs.THXTAB(j, 3, lp) = c[k].x;
  }
  pplevd.IBUBDW(1, lp) = bubble;
  pplevd.IBUBDW(2, lp) = dew;
  pplevd.IBUBDW(3, lp) = static_cast<int>(c.size());
  ppeqtb.IBUBPT(lp) = bubble;
  ppeqtb.IDEWPT(lp) = dew;
}

// Pressure, mode and pressure derivatives are taken over as they are; a shift in temperature does
// not touch them.
void copyLevelData(int l, int lp) {
  pplevd.PLEVEL(lp) = pplevd.PLEVEL(l);
  pplevd.IPMODE(lp) = pplevd.IPMODE(l);
  for (int k = 1; k <= 2; ++k) {
    pptabs.DTDLNP(k, lp) = pptabs.DTDLNP(k, l);
    pptabs.DHDLNP(k, lp) = pptabs.DHDLNP(k, l);
  }
}

// The stream's own curves shifted in temperature by dt.
void shiftedCopy(int s, int ns, int pairs, float dt) {
  for (int i = 0; i < pairs; ++i) {
    const int l = ppstrd.LEVRNG(1, s) + i;
    const int lp = ppstrd.LEVRNG(1, ns) + i;
    for (int k = 1; k <= 3; ++k)
      pplevd.IBUBDW(k, lp) = pplevd.IBUBDW(k, l);
    ppeqtb.IBUBPT(lp) = ppeqtb.IBUBPT(l);
    ppeqtb.IDEWPT(lp) = ppeqtb.IDEWPT(l);
    copyLevelData(l, lp);
    const int n = std::clamp(pplevd.IBUBDW(3, l), 0, kPpCurvePoints);
    for (int k = 1; k <= n; ++k) {
      // Only the temperature moves; enthalpy and vapour fraction of each point stay.
      pptabs.THXTAB(k, 1, lp) = pptabs.THXTAB(k, 1, l) + dt;
      pptabs.THXTAB(k, 2, lp) = pptabs.THXTAB(k, 2, l);
      pptabs.THXTAB(k, 3, lp) = pptabs.THXTAB(k, 3, l);
    }
  }
  ppstrd.KSIGOK(ns) = ppstrd.KSIGOK(s);
}

// A type-3 curve of level l: from the bubble point moved to the target
// liquid molar mass, along the phase-split points of the level between the
// first level's bubble and dew indices, to a dew point mirrored about the
// level's own. False when the curve is not monotonic.
bool rebuiltCurve(int s, int l, int ib0, int id0, float dt, float mTarget, float tout, float mlo,
                  Curve& c) {
  const float p = pplevd.PLEVEL(l);
  float t1 = bubblePoint(-s, p).t + dt;
  const PhaseMasses m1 = phaseMasses(s, t1, p);
  float g = m1.dml;
  // When the liquid molar mass hardly changes with temperature at t1, the secant to the outlet
  // temperature serves as the slope, provided the two temperatures differ.
  if (std::fabs(g) < 0.01f && std::fabs(tout - t1) > 0.01f) g = (mlo - m1.ml) / (tout - t1);
  if (std::fabs(g) > 0.01f) {
    const float limit = std::fabs(0.2f * dt);
    // One Newton step towards the target molar mass, held to a fifth of the shift. With slope 0.5
    // and 1 missing the step would be 2 degrees, but for dt = 5 only 1 is taken.
    t1 += std::clamp((mTarget - m1.ml) / g, -limit, limit);
  }
  c.clear();
  c.push_back({t1, phaseEnthalpies(s, t1, p).hl, 0.0f});
  // Room is kept for the dew point: 26 points in all.
  const int last = std::min(id0, kPpCurvePoints);
  for (int j = std::max(ib0, 1); j <= last; ++j) {
    if (static_cast<int>(c.size()) >= kPpCurvePoints - 1) break;
    const float tj = ppeqtb.TPHPT(j, l);
    if (!(tj > t1)) continue;
    const float wl = ppeqtb.WMLPT(j, l);
    const float wv = ppeqtb.WMVPT(j, l);
    if (std::fabs(wl - wv) < kTiny || mTarget <= 0.0f) return false;
    // The lever rule gives the mole fraction of vapour, and the next line turns it into a mass
    // fraction. With wl = 50, wv = 30 and target 44, v = 6 / 20 = 0.3 and x = 0.3 * 30 / 44 =
    // 0.205.
    const float v = (wl - mTarget) / (wl - wv);
    const float x = v * wv / mTarget;
    const float h = x * ppeqtb.HVAPPT(j, l) + (1.0f - x) * ppeqtb.HLIQPT(j, l);
    // Fractions may not fall and enthalpies must rise strictly. As the first point has x = 0, this
    // also refuses negative fractions.
    if (x > 1.0f || x < c.back().x || h <= c.back().h) return false;
    c.push_back({tj, h, x});
  }
  const float tx = withFraction(-s, p, c.back().x).t;
  // The new dew point lies as far above the level's dew temperature as the own curve's temperature
  // at the last fraction lies below it: 400 and 395 give 405.
  const float td = 2.0f * ppeqtb.TPHPT(std::clamp(id0, 1, kPpCurvePoints), l) - tx;
  const float hv = phaseEnthalpies(s, td, p).hv;
  if (hv <= c.back().h) return false;
  c.push_back({td, hv, 1.0f});
  return true;
}

// The curve of a condensable part with a non-condensable remainder, on the
// level lp at the mean pressure of the inlet and outlet.
void remainderCurve(int s, int ns, int lp, int modout, float toutEntry, SubstituteState& stin,
                    SubstituteState& stout) {
  const float pm = 0.5f * (stin(1) + stout(1));
  const CurvePoint b0 = bubblePoint(-s, pm);
  const PhaseEnthalpies e0 = phaseEnthalpies(s, b0.t, pm);
  const float ml0 = phaseMasses(s, b0.t, pm).ml;
  const float m = ppstrd.WMSTRM(s);
  const float hin = stin(3);
  float t = toutEntry;
  float xl = 0.0f;
  for (int it = 0; it < 10; ++it) {
    const PhaseEnthalpies e = phaseEnthalpies(s, t, pm);
    const float mv = phaseMasses(s, t, pm).mv;
    if (std::fabs(ml0 - mv) < kTiny) break;
    // The condensable share is set so that bubble-point liquid and the vapour at t together have
    // the stream's molar mass: for 50, 30 and a mean of 35 it is 5 / 20 = 0.25.
    xl = (m - mv) / (ml0 - mv);
    // MIXPAR holds the share plus 1, as it does for the parameter of the other types.
    ppstrd.MIXPAR(s) = xl + 1.0f;
    float r = 0.0f;
    if (modout == kThxEnthalpyGiven) {
      if (std::fabs(hin - stout(3)) < kTiny) break;
      // For a given outlet enthalpy r compares the enthalpy change reached at t with the one asked
      // for.
      r = (hin - xl * e0.hl - (1.0f - xl) * e.hv) / (hin - stout(3));
    } else if (modout == kThxFractionGiven) {
      // For a given outlet fraction, condensed share and vapour must add up to 1.
      r = xl + stout(4);
    } else {
      // In the other modes the outlet temperature stands, and the loop only serves to find xl
      // once.
      break;
    }
    if (std::fabs(r - 1.0f) <= 0.005f) break;
    // Each pass changes the distance from the bubble temperature by about a tenth at most; the
    // search ends within half a percent or after ten passes.
    r = std::clamp(r, 0.9f, 1.1f);
    t = modout == kThxEnthalpyGiven ? b0.t - r * (b0.t - t) : b0.t - (b0.t - t) / r;
  }
  const float tend = t;
  const float mvEnd = phaseMasses(s, tend, pm).mv;
  // With the inlet above the bubble temperature, point 11 is the dew point and point 12 the inlet;
  // otherwise the inlet itself is the dew point.
  const int dew = b0.t < stin(2) ? 11 : 12;
  const float tdew = dew == 11 ? b0.t : stin(2);
  Curve c(12);
  // The enthalpy of the condensable share as bubble-point liquid is taken out of the curve, here
  // and at point 11.
  c[11] = {stin(2), hin - xl * e0.hl, 1.0f};
  if (dew == 11) c[10] = {b0.t, b0.h - xl * e0.hl, 1.0f};
  c[0] = {tend, (1.0f - xl) * phaseEnthalpies(s, tend, pm).hv, 1.0f - xl};
  const float step = (tdew - tend) / static_cast<float>(dew - 1);
  for (int k = 2; k < dew; ++k) {
    const float tk = tend + static_cast<float>(k - 1) * step;
    const PhaseMasses mk = phaseMasses(s, tk, pm);
    const PhaseEnthalpies ek = phaseEnthalpies(s, tk, pm);
    const float den = mk.ml - mk.mv;
    // The lever rule again, for a remainder whose molar mass is that of the outlet vapour. With xl
    // = 0.25, mvEnd = 30, liquid 50 and vapour 32 the fraction is 0.75 * 20 / 18 = 0.83; at the
    // outlet temperature it is 1 - xl.
    const float x = std::fabs(den) < kTiny ? 1.0f - xl : (1.0f - xl) * (mk.ml - mvEnd) / den;
    c[static_cast<std::size_t>(k - 1)] = {tk, x * ek.hv + (1.0f - xl - x) * ek.hl, x};
  }
  storeCurve(lp, c, 1, dew);
  pplevd.PLEVEL(lp) = pm;
  pplevd.IPMODE(lp) = 1;
  ppstrd.KSIGOK(ns) = ppstrd.KSIGOK(s);
}

}  // namespace

// Steps: switching; type, parameter and reference states; the first level's
// two-phase range; the substitute stream and its levels; the inlet and outlet
// moved on the own curves; the shifted, rebuilt or remainder curves; the
// property tables of the levels and the substitute's reference states.
void PPSTYP(int s, int itype, int modin, int modout, float param, SubstituteState& stin,
            SubstituteState& stout, float& ratio, float& dt, int& istat) {
  istat = kStypDone;
  if (!validStream(s)) return;
  PPSTRD& st = ppstrd;
  if (itype == kSubstituteOff) {
    // The sign alone switches the substitute, so its number is kept: 5 becomes -5 and later 5
    // again.
    st.ISUBST(s) = -std::abs(st.ISUBST(s));
    return;
  }
  if (itype == kSubstituteOn) {
    st.ISUBST(s) = std::abs(st.ISUBST(s));
    return;
  }

  st.ISUBFL(s) = itype;
  if (itype <= kRebuiltFromSplit) st.MIXPAR(s) = param + 1.0f;
  complete(-s, modin, stin);
  complete(-s, modout, stout);
  ratio = 1.0f;
  dt = 0.0f;
  for (int k = 1; k <= 4; ++k) {
    st.MIXREF(k, s, 1) = stin(k);
    st.MIXREF(k, s, 2) = stout(k);
  }
  // The outlet is kept as entered because stout is moved below, while the shift and the targets
  // need the original.
  const SubstituteState outEntry = stout;

  const int l0 = st.LEVRNG(1, s);
  const int ib0 = validLevel(l0) ? pplevd.IBUBDW(1, l0) : 0;
  const int id0 = validLevel(l0) ? pplevd.IBUBDW(2, l0) : 0;
  // Without a bubble and a dew point on the first level there is no range to substitute, and the
  // stream stands for itself.
  if (ib0 < 1 || id0 < 1 || ib0 > kPpCurvePoints || id0 > kPpCurvePoints) {
    st.ISUBST(s) = s;
    return;
  }
  const float tb = pptabs.THXTAB(ib0, 1, l0);
  const float td = pptabs.THXTAB(id0, 1, l0);

  int ns = s;
  // A range narrower than 0.1 degrees is treated as a single temperature, and no second curve is
  // made.
  const bool single =
      itype == kSingleTemperature || (itype <= kRebuiltFromSplit && std::fabs(tb - td) < 0.1f);
  if (single) {
    st.ISUBFL(s) = kSingleTemperature;
    st.ISUBST(s) = s;
  } else {
    // The substitute made for s before, when it is still there; never s itself.
    ns = std::abs(st.ISUBST(s));
    // The old substitute is used again only if it still points back to s and has a valid level.
    if (ns == s || !validStream(ns) || st.ISORIG(ns) != s || !validLevel(st.LEVRNG(1, ns))) ns = 0;
    if (ns == 0) {
      const int fresh = freeStream(s);
      if (fresh == 0) {
        istat = kStypNoStream;
        return;
      }
      // Stream number and level are both found before the links and ranges are written, so a
      // failure here leaves ISUBST and ISORIG as they were.
      const int high = highestLevelInUse();
      if (high >= kPpLevels) {
        istat = kStypNoLevel;
        return;
      }
      const int count = itype > kLastShiftedType ? 1 : st.LEVRNG(2, s) - st.LEVRNG(1, s) + 1;
      const int first = high + 1;
      int last = first + count - 1;
      // When the store is nearly full the substitute gets the levels that are left, and work goes
      // on with fewer pairs.
      if (last > kPpLevels) {
        last = kPpLevels;
        istat = kStypLevelsCut;
      }
      ns = fresh;
      st.ISUBST(s) = ns;
      st.ISORIG(ns) = s;
      for (int k = 1; k <= 5; k += 2) {
        st.LEVRNG(k, ns) = first;
        st.LEVRNG(k + 1, ns) = last;
      }
      for (int l = first; l <= last; ++l)
        pplevd.LEVSTR(l) = ns;
    }
  }
  // Levels are paired from the first one on, as far as both streams have them.
  const int pairs =
      itype > kLastShiftedType && !single
          ? 1
          : std::min(st.LEVRNG(2, s) - st.LEVRNG(1, s), st.LEVRNG(2, ns) - st.LEVRNG(1, ns)) + 1;

  if (itype > kLastShiftedType && !single) {
    remainderCurve(s, ns, st.LEVRNG(1, ns), modout, outEntry(2), stin, stout);
    complete(ns, kThxEnthalpyGiven, stin);
    complete(ns, kThxFractionGiven, stout);
  } else {
    // Outlet and inlet moved on the own curves.
    const float dh = stout(3) - stin(3);
    // For an outlet that is practically all vapour, ratio tells how much larger the whole enthalpy
    // change is than the part up to x = 0.999: 300 against 250 gives 1.2.
    if (stout(4) > 0.999f) {
      const float hq = withFraction(-s, stout(1), 0.999f).h;
      if (std::fabs(hq - stin(3)) > kTiny) ratio = dh / (hq - stin(3));
    }
    // With ratio 1 and param 0.25 the share is 0.8, so an outlet fraction of 0.5 moves to 0.4 and
    // the enthalpy change shrinks to 0.8 of its value.
    const float share = std::fabs(ratio + param) > kTiny ? ratio / (ratio + param) : 1.0f;
    const float xq = std::min(stout(4), 0.999f) * share;
    const CurvePoint q = withFraction(-s, stout(1), xq);
    stout(2) = q.t;
    stout(3) = q.h;
    stout(4) = xq;
    const float tbi = bubblePoint(-s, stin(1)).t;
    // The inlet is set back from the moved outlet by the reduced enthalpy change.
    stin(3) = stout(3) - dh * share;
    complete(-s, kThxEnthalpyGiven, stin);

    // The stored type is tested, not itype, because a narrow range has changed it above.
    if (st.ISUBFL(s) != kSingleTemperature) {
      // The shift puts the moved outlet back at the temperature entered: 400 entered and 396 on
      // the curve give 4 degrees.
      dt = outEntry(2) - stout(2);
      stin(2) += dt;
      stout(2) += dt;
      bool rebuilt = false;
      if (itype == kRebuiltFromSplit) {
        const PhaseEnthalpies eo = phaseEnthalpies(s, outEntry(2), outEntry(1));
        const PhaseMasses mo = phaseMasses(s, outEntry(2), outEntry(1));
        const float den = ratio + param;
        const float m = st.WMSTRM(s);
        // Mixes ratio parts of the stream with param parts of outlet liquid. Ratio 1, param 0.25
        // and molar masses 40 and 50 give 52.5 / 1.25 = 42; the target enthalpy follows the same
        // rule.
        const float mTarget = std::fabs(den) > kTiny ? (ratio * m + param * mo.ml) / den : m;
        const float hTarget =
            std::fabs(den) > kTiny ? (ratio * stin(3) + param * eo.hl) / den : stin(3);
        // Every level's curve is built before the first is stored, so one that is not monotonic
        // sends all levels to the shifted copy instead of leaving a mixture of both.
        std::vector<Curve> curves(static_cast<std::size_t>(pairs));
        rebuilt = true;
        for (int i = 0; i < pairs && rebuilt; ++i)
          rebuilt = rebuiltCurve(s, st.LEVRNG(1, s) + i, ib0, id0, dt, mTarget, outEntry(2), mo.ml,
                                 curves[static_cast<std::size_t>(i)]);
        if (rebuilt) {
          for (int i = 0; i < pairs; ++i) {
            const Curve& c = curves[static_cast<std::size_t>(i)];
            const int lp = st.LEVRNG(1, ns) + i;
            storeCurve(lp, c, 1, static_cast<int>(c.size()));
            copyLevelData(st.LEVRNG(1, s) + i, lp);
          }
          st.KSIGOK(ns) = st.KSIGOK(s);
          const CurvePoint bn = bubblePoint(ns, stin(1));
          // The inlet may not lie above the bubble point of the new curve.
          stin(3) = std::min(hTarget, bn.h);
          complete(ns, kThxEnthalpyGiven, stin);
          stout(4) = xq;
          complete(ns, kThxFractionGiven, stout);
          // For a rebuilt curve the reported shift is the difference of the two bubble
          // temperatures at the inlet pressure.
          dt = bn.t - tbi;
        } else {
          istat = kStypNotMonotonic;
        }
      }
      if (!rebuilt) shiftedCopy(s, ns, pairs, dt);
    }
  }

  for (int i = 0; i < pairs; ++i) {
    const int l = st.LEVRNG(1, s) + i;
    const int lp = st.LEVRNG(1, ns) + i;
    // A stream that stands for itself keeps its tables; copying is needed only for a separate
    // substitute, whose phase tables are not shifted.
    if (l == lp) continue;
    pplevd.NLQPTS(lp) = pplevd.NLQPTS(l);
    pplevd.NVPPTS(lp) = pplevd.NVPPTS(l);
    for (int c = 1; c <= 6; ++c)
      for (int k = 1; k <= kPpTablePoints; ++k)
        pptabs.LIQTAB(k, c, lp) = pptabs.LIQTAB(k, c, l);
    for (int c = 1; c <= 5; ++c)
      for (int k = 1; k <= kPpTablePoints; ++k)
        pptabs.VAPTAB(k, c, lp) = pptabs.VAPTAB(k, c, l);
  }
  // Without a separate substitute ns is s, and the references stored at the start are replaced by
  // the moved states.
  for (int k = 1; k <= 4; ++k) {
    st.MIXREF(k, ns, 1) = stin(k);
    st.MIXREF(k, ns, 2) = stout(k);
  }
}

}  // namespace keld::engine
