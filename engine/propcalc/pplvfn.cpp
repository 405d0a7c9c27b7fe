/*
 * Finishes the T-H-X curve of one pressure level, then derives the level's phase, the slopes of
 * its bubble and dew points in ln P and the stream's critical-point estimate. User data are merged
 * first and the curve is made to rise next, because the later steps read the corrected points.
 * Results go into shared blocks. A stream's levels have to be handled in rising order: slopes
 * compare a level with the one before it, and the critical point builds up from level to level.
 */
#include "engine/propcalc/pplvfn.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/external_interface.h"
#include "engine/propcalc/ppnelc.h"
#include "engine/propcalc/ppprpt.h"
#include "engine/propcalc/ppthxd.h"
#include "engine/propcalc/ppthxe.h"
#include "engine/propcalc/pptint.h"
#include "engine/propcalc/pptval.h"

namespace keld::engine {

namespace {

constexpr int kTwoPhase = 2;

void message(std::span<int> ctl, int kind, int number, int n, float x,
             std::initializer_list<int> iv, std::initializer_list<float> xv,
             MessageCounts& counts) {
  PPMSGW(ctl, kind, number, n, x, "     ", static_cast<int>(iv.size()),
         std::span<const int>(iv.begin(), iv.size()), std::span<const float>(xv.begin(), xv.size()),
         counts);
}

bool twoPhase(float x) { return x >= 1.0e-6f && x <= 0.999999f; }

// Liquid density and specific heat, and vapour density, of stream s at (t, p).
struct SaturationProps {
  float rhoL = 0.0f;
  float cpL = 0.0f;
  float rhoV = 0.0f;
};
SaturationProps saturationProps(int s, float t, float p) {
  SaturationProps sp;
  float unused = 0.0f;
  int status = 0;
  PPTINT(s, 0, 1, t, p, 1, 1, 0, 0, 0, sp.rhoL, sp.cpL, unused, unused, unused, status);
  float cpV = 0.0f;
  PPTINT(s, 0, 2, t, p, 1, 0, 0, 0, 0, sp.rhoV, cpV, unused, unused, unused, status);
  // Keeps the vapour lighter than the liquid, so that 1/rhoV - 1/rhoL in the slope formula stays
  // positive: a liquid of 500 kg/m3 caps the vapour at 450.
  sp.rhoV = std::min(sp.rhoV, 0.9f * sp.rhoL);
  return sp;
}

// Moves the calculated bubble and dew points of the grid to the user's
// temperatures (T-H-X code 3) and regenerates the level's properties.
// Returns false when the user or the curve gives neither point.
bool moveToUserSaturation(std::span<int> ctl, int lev, int S, int ib0, int id0,
                          MessageCounts& counts) {
  PPBUDW& bd = ppbudw;
  PPGRID& g = ppgrid;
  const PPUTHX& u = pputhx;
  if ((u.IBUBU < 1 && u.IDEWU < 1) || (ib0 < 1 && id0 < 1)) return false;
  const int nu = std::clamp(u.NTHXU, 0, kPpTablePoints);
  const bool userBubble = u.IBUBU >= 1 && u.IBUBU <= nu;
  const bool userDew = u.IDEWU >= 1 && u.IDEWU <= nu;
  float tbu = userBubble ? u.THXUT(u.IBUBU) : bd.TBUBL;
  float tdu = userDew ? u.THXUT(u.IDEWU) : bd.TDEWP;
  // A point the user did not give keeps its calculated distance from the given one. With
  // calculated points at 350 and 370 K and a user bubble point of 380 K, the dew point becomes 400
  // K. Two given points in the wrong order are swapped.
  if (tbu > tdu) {
    if (!userBubble) tbu = tdu - (bd.TDEWP - bd.TBUBL);
    if (!userDew) tdu = tbu + (bd.TDEWP - bd.TBUBL);
    if (tbu > tdu) std::swap(tbu, tdu);
  }
  const int n = std::clamp(g.NGRID, 1, kPpTablePoints);
  const float tBub = bd.TBUBL;
  const float tDew = bd.TDEWP;
  const float t1 = g.TGRID(1);
  const float tn = g.TGRID(n);
  // Maps the calculated two-phase range onto the user's. From 350..370 K to 352..382 K the scale
  // is 1.5, and a grid point at 360 K moves to 367 K. A range of practically no width is only
  // shifted.
  const float scale = std::fabs(tDew - tBub) <= 0.001f ? 1.0f : (tdu - tbu) / (tDew - tBub);

  // New grid ends: the last rule that applies, in this order.
  float t1New = t1;
  if (t1 < tBub && t1 < tbu) t1New = t1;
  // The end would no longer lie below the moved bubble point, so it keeps its old distance from
  // it: with t1 = 340, tBub = 350 and tbu = 338 the new end is 328 K.
  if (t1 < tBub && t1 >= tbu) t1New = tbu - (tBub - t1);
  if (t1 >= tBub) t1New = (t1 - tBub) * scale + tbu;
  if (t1 > tDew && t1 > tdu) t1New = t1;
  if (t1 > tDew && t1 <= tdu) t1New = t1 - tDew + tdu;
  float tnNew = tn;
  if (tn > tDew && tn > tdu) tnNew = tn;
  if (tn > tDew && tn <= tdu) tnNew = tn - tDew + tdu;
  if (tn <= tDew) tnNew = (tn - tBub) * scale + tbu;
  if (tn < tBub && tn < tbu) tnNew = tn;
  if (tn < tBub && tn >= tbu) tnNew = tbu - (tBub - tn);
  // These factors make the outer parts of the grid meet the moved saturation points while their
  // far ends land on t1New and tnNew. A part without width gets 1 to avoid dividing by zero.
  const float sLow = std::fabs(tBub - t1) <= 0.001f ? 1.0f : (tbu - t1New) / (tBub - t1);
  const float sHigh = std::fabs(tn - tDew) <= 0.001f ? 1.0f : (tnNew - tdu) / (tn - tDew);

  const int b = std::max(g.IBUBG, 1);
  const int d = std::min(g.IDEWG, n);
  for (int i = 1; i <= n; ++i) {
    if (i < b) {
      g.TGRID(i) = (g.TGRID(i) - t1) * sLow + t1New;
    } else if (i <= d) {
      g.TGRID(i) = (g.TGRID(i) - tBub) * scale + tbu;
    } else {
      g.TGRID(i) = (g.TGRID(i) - tDew) * sHigh + tdu;
    }
  }
  // Stored before the properties are regenerated; the route test below already reads the moved dew
  // point.
  bd.TBUBL = tbu;
  bd.TDEWP = tdu;

  // Properties on the moved grid, by the route the level's stream allows.
  int route = ppstrd.KNELOK(S);
  // Above 1000 K, from 1E8 N/m2 upwards, or with KMIXRL of 2 or more, the PPNELC route is closed.
  // The KMIXRL case also forces PPPRPT in the choice that follows.
  if (bd.TDEWP > 1000.0f || g.TGRID(n) > 1000.0f || pplevd.PLEVEL(lev) >= 1.0e8f ||
      pplevd.KMIXRL(lev) >= 2) {
    route = 0;
  }
  if (route >= 1) {
    PPNELC(ctl, lev, counts);
  } else if (ppstrd.KPPDOK(S) < 1 || pplevd.KMIXRL(lev) >= 2) {
    PPPRPT(lev, ppcmpd.TCRIT, ppcmpd.MOLWT);
  } else {
    int level = lev;
    ExtPropStubC(ctl, level, counts);
  }
  return true;
}

// Replaces the calculated curve by the user's points (T-H-X codes 4 and 5);
// code 4 takes the vapour fractions from the calculated curve, the user's
// two-phase range stretched onto the calculated one.
void takeUserCurve(int lev, int S, int ib0, int id0) {
  PPUTHX& u = pputhx;
  PPBUDW& bd = ppbudw;
  const int nu = std::clamp(u.NTHXU, 0, kPpTablePoints);
  // With any other code the vapour fractions already in THXUX are copied as they stand.
  if (pplevd.KTHXCD(lev) == 4) {
    float ratio = 0.0f;
    const bool stretch =
        ib0 >= 1 && id0 >= 1 && u.IBUBU >= 1 && u.IBUBU <= nu && u.IDEWU >= 1 && u.IDEWU <= nu;
    float tbu = 0.0f;
    if (stretch) {
      bd.TBUBL = pptabs.THXTAB(ib0, 1, lev);
      bd.TDEWP = pptabs.THXTAB(id0, 1, lev);
      tbu = u.THXUT(u.IBUBU);
      // A user range of 400..420 K against a calculated one of 395..425 K gives 1.5, so the user's
      // point at 405 K takes the fraction calculated at 402.5 K.
      ratio = (bd.TDEWP - bd.TBUBL) / (u.THXUT(u.IDEWU) - tbu);
    }
    for (int i = 1; i <= nu; ++i) {
      // Without both saturation points the fraction is a plain step: 0 up to IBUBU and 1 above it.
      u.THXUX(i) = 1.0f;
      if (i <= u.IBUBU) u.THXUX(i) = 0.0f;
      if (stretch && i > u.IBUBU && i < u.IDEWU) {
        float t = (u.THXUT(i) - tbu) * ratio + bd.TBUBL;
        float h = 0.0f, x = 0.0f, slope = 0.0f;
        int status = 0;
        PPTVAL(S, 1, kThxLiquidEnd, ppgrid.PGRID, t, h, x, slope, status);
        u.THXUX(i) = x;
      }
    }
  }
  // The curve may be overwritten only now, because the loop above still interpolates in the
  // calculated one.
  pplevd.IBUBDW(1, lev) = u.IBUBU;
  pplevd.IBUBDW(2, lev) = u.IDEWU;
  pplevd.IBUBDW(3, lev) = nu;
  for (int i = 1; i <= nu; ++i) {
    pptabs.THXTAB(i, 1, lev) = u.THXUT(i);
    pptabs.THXTAB(i, 2, lev) = u.THXUH(i);
    pptabs.THXTAB(i, 3, lev) = u.THXUX(i);
  }
}

// Critical point of a stream of several components from the level's two-phase
// envelope (bubble and dew lines in ln P).
void estimateCriticalPoint(int lev, int S, float tb, float td) {
  PPSTRD& st = ppstrd;
  const PPTABS& t = pptabs;
  const float P = pplevd.PLEVEL(lev);
  // The bubble and dew temperatures at 100000 N/m2 from this level alone.
  const int lastLevel = st.LEVRNG(2, S);
  st.LEVRNG(2, S) = lev;
  float tb1 = 0.0f, td1 = 0.0f, h = 0.0f, x = 0.0f, slope = 0.0f;
  int status = 0;
  PPTVAL(S, 0, kThxBubblePoint, -100000.0f, tb1, h, x, slope, status);
  PPTVAL(S, 0, kThxDewPoint, -100000.0f, td1, h, x, slope, status);
  // Has to be restored before anything else reads the stream's level range.
  st.LEVRNG(2, S) = lastLevel;

  const float dtb = t.DTDLNP(1, lev);
  const float dtd = t.DTDLNP(2, lev);
  // With tb1 = 340 and td1 = 380 K the mean of 360 exceeds 0.9 td1 = 342, giving 360 / 0.635 = 567
  // K. The estimate never falls below 1.05 times the dew temperature.
  const float tcx = std::max(1.05f * td, std::max(0.9f * td1, (tb1 + td1) / 2.0f) / 0.635f);
  const float tmid = (tb + td) / 2.0f;
  // An implausibly small ln P slope counts as 0.01 K, as between levels.
  const auto divisor = [](float slope) { return std::fabs(slope) < 0.01f ? 0.01f : slope; };
  // For ln P = A + B/T the slope dT/d ln P equals -T^2/B, so each line gives B = -T^2/slope and
  // the two are averaged. A temperature of 400 K with a slope of 25 K contributes -6400.
  const float B = -(td * td / divisor(dtd) + tb * tb / divisor(dtb)) / 2.0f;
  const float lnLow = std::log(1.05f * P);
  constexpr float kLnHigh = 18.420681f;  // ln 1E8
  auto limited = [&](float v) { return std::min(std::max(v, lnLow), kLnHigh); };
  float pc = std::exp(limited(std::log(P) + B * (1.0f / tcx - 1.0f / tmid)));
  // The lines can only meet above this level if the bubble point rises faster with ln P than the
  // dew point; a margin of 1 K keeps nearly parallel lines out.
  const bool converging = dtb > 0.0f && dtd > 0.0f && dtd + 1.0f < dtb;
  float px = 0.0f;
  float tx = 0.0f;
  if (converging) {
    // Where the straight bubble and dew lines in ln P meet.
    tx = (td / dtd - tb / dtb) / (1.0f / dtd - 1.0f / dtb);
    tx = std::max(1.05f * td, tx);
    const float txc = std::min(tx, tcx);
    px = std::exp(limited(std::log(P) + (txc - td) / dtd));
    pc = std::min(pc, px);
  }
  // Above the stream's first level a meeting point replaces the earlier estimate. Otherwise the
  // larger value is kept, which works because PPLVFN zeroes both values at the first level.
  if (st.LEVRNG(1, S) < lev && converging) {
    st.PCSTRM(S) = px;
    st.TCSTRM(S) = tx;
  } else {
    st.PCSTRM(S) = std::max(pc, st.PCSTRM(S));
    st.TCSTRM(S) = std::max(tcx, st.TCSTRM(S));
  }
}

}  // namespace

void PPLVFN(std::span<int> ctl, int lev, int sigdef, MessageCounts& counts) {
  if (lev < 1 || lev > kPpLevels) return;
  PPLEVD& lv = pplevd;
  PPTABS& tb = pptabs;
  PPBUDW& bd = ppbudw;
  PPSTRD& st = ppstrd;
  const int S = lv.LEVSTR(lev);
  if (S < 1 || S > kPpStreams) return;
  auto T = [&](int i) -> float& { return tb.THXTAB(i, 1, lev); };
  auto H = [&](int i) -> float& { return tb.THXTAB(i, 2, lev); };
  auto X = [&](int i) -> float& { return tb.THXTAB(i, 3, lev); };
  const float P = lv.PLEVEL(lev);
  const int ib0 = lv.IBUBDW(1, lev);
  const int id0 = lv.IBUBDW(2, lev);
  if (ib0 > 0 && ib0 <= kPpCurvePoints) bd.TBUBL = T(ib0);
  if (id0 > 0 && id0 <= kPpCurvePoints) bd.TDEWP = T(id0);

  // A two-phase curve that could not take its missing end point.
  {
    const int n = lv.IBUBDW(3, lev);
    if (lv.KPHASE(lev) == kTwoPhase && n >= kPpCurvePoints &&
        (twoPhase(X(1)) || twoPhase(X(kPpCurvePoints)))) {
      message(ctl, kPpError, 18, S, 0.0f, {lev}, {}, counts);
    }
  }

  // The user's T-H-X data on a calculated level.
  if (lv.KTHXCD(lev) >= 3 && lv.KDSRC(lev) >= 3) {
    bool changed = true;
    if (lv.KTHXCD(lev) == 3) {
      changed = moveToUserSaturation(ctl, lev, S, ib0, id0, counts);
    } else {
      takeUserCurve(lev, S, ib0, id0);
    }
    if (changed) {
      PPTHXD(lev, lv.KPHASE);
      if (ib0 > 0 && ib0 <= kPpCurvePoints) bd.TBUBL = T(ib0);
      if (id0 > 0 && id0 <= kPpCurvePoints) bd.TDEWP = T(id0);
    }
  }

  // Enthalpy and temperature rising strictly from point to point.
  {
    const int n = std::clamp(lv.IBUBDW(3, lev), 0, kPpCurvePoints);
    bool falling = false;
    bool retrograde = false;
    if (n >= 1) {
      // Smallest enthalpy step allowed: a ten-thousandth of the curve's span, but at least 1 J/kg.
      const float dH = std::max(1.0e-4f * std::fabs(H(1) - H(n)), 1.0f);
      float oH = 0.0f;
      float oT = 0.0f;
      float hp = H(1);
      float tp = T(1);
      const bool close = ib0 > 0 && id0 > 0 && std::fabs(bd.TDEWP - bd.TBUBL) < 0.01f;
      for (int i = 2; i <= n; ++i) {
        // A lift is carried on to all later points so that their spacing survives. With dH = 20,
        // enthalpies 1000, 1005 and 1100 become 1000, 1025 and 1120. A drop of dH or more is not
        // lifted, only reported below.
        H(i) += oH;
        if (std::fabs(H(i) - hp) < dH) {
          oH += dH;
          H(i) += dH;
        }
        hp = H(i);
        if (H(i) < H(i - 1)) falling = true;
        if (X(i - 1) - 1.0e-5f > X(i)) retrograde = true;
        T(i) += oT;
        // Bubble and dew points less than 0.01 K apart mean a flat boiling plateau, whose
        // temperatures are left alone.
        if (!close && T(i) < tp + 0.001f) {
          oT += 0.001f;
          T(i) += oT;
        }
        tp = T(i);
      }
    }
    if (falling) message(ctl, kPpError, 18, S, 0.0f, {lev}, {}, counts);
    if (retrograde) message(ctl, kPpWarning, 24, S, P, {}, {}, counts);
  }

  // Phase of the level.
  const int ib = lv.IBUBDW(1, lev);
  const int id = lv.IBUBDW(2, lev);
  const bool bothEnds = ib >= 1 && id >= 1 && ib <= kPpCurvePoints && id <= kPpCurvePoints;
  // A two-phase level lacking either saturation point is reclassified by its first point, as 1
  // when that is all vapour and otherwise as 0.
  if (lv.KPHASE(lev) == kTwoPhase && (ib == 0 || id == 0)) lv.KPHASE(lev) = X(1) > 0.99999f ? 1 : 0;
  const int LF = st.LEVRNG(1, S);
  if (LF >= 1 && LF < lev && lv.KPHASE(lev) != lv.KPHASE(LF)) {
    message(ctl, kPpWarning, 55, S, 0.0f, {}, {}, counts);
  }
  const bool twoPhaseLevel = lv.KPHASE(lev) == kTwoPhase && bothEnds;
  const float tBub = twoPhaseLevel ? T(ib) : 0.0f;
  const float tDew = twoPhaseLevel ? T(id) : 0.0f;

  // Slopes of the bubble and dew points in ln P.
  bool consecutive = true;
  // At KDSRC of 3 or more the slopes already stored stay in place unless the comparison with the
  // previous level replaces them.
  if (lv.KDSRC(lev) < 3) {
    tb.DTDLNP(1, lev) = tb.DTDLNP(2, lev) = 0.0f;
    tb.DHDLNP(1, lev) = tb.DHDLNP(2, lev) = 1.0f;
    if (!twoPhaseLevel) {
      consecutive = false;
    } else {
      // Clausius-Clapeyron, with the latent heat in Watson's form.
      const float lb = tb.HLATPT(ib, lev);
      const float ld = tb.HLATPT(id, lev);
      const SaturationProps atB = saturationProps(S, tBub, P);
      const SaturationProps atD = saturationProps(S, tDew, P);
      // dT/d ln P = T P (1/rhoV - 1/rhoL) / L, held at a tenth of the temperature or more: at 400
      // K it is at least 40 K.
      tb.DTDLNP(1, lev) =
          std::max(0.1f * tBub, tBub * P * (1.0f / atB.rhoV - 1.0f / atB.rhoL) / lb);
      tb.DTDLNP(2, lev) =
          std::max(0.1f * tDew, tDew * P * (1.0f / atD.rhoV - 1.0f / atD.rhoL) / ld);
      const float tm = std::max(0.9f * tDew, (tBub + tDew) / 2.0f);
      const float B = -(tDew * tDew / tb.DTDLNP(2, lev) + tBub * tBub / tb.DTDLNP(1, lev)) / 2.0f;
      // Carries the mean saturation temperature along ln P = A + B/T to 100000 N/m2; at that
      // pressure the logarithm is zero and the result is tm itself.
      const float t100 = 1.0f / (1.0f / tm - std::log(P / 100000.0f) / B);
      const float tcx = std::max(1.05f * tDew, t100 / 0.635f);
      // Derivative of a latent heat proportional to (Tc - T)^0.38. With 300000 J/kg and 190 K to
      // the critical temperature it is -600 J/(kg K). The factor 1.05 above keeps the divisor
      // positive.
      const float dLdT = -0.38f * ld / (tcx - tDew);
      tb.DHDLNP(1, lev) = atB.cpL * tb.DTDLNP(1, lev);
      // Saturated vapour enthalpy is liquid enthalpy plus latent heat, so both temperature
      // derivatives count at the dew point.
      tb.DHDLNP(2, lev) = (atD.cpL + dLdT) * tb.DTDLNP(2, lev);
    }
  }
  if (consecutive && LF >= 1 && LF < lev) {
    const int prev = lev - 1;
    const float r = std::log(P / lv.PLEVEL(prev));
    const std::array<int, 2> here{ib, id};
    const std::array<int, 2> before{lv.IBUBDW(1, prev), lv.IBUBDW(2, prev)};
    for (int e = 1; e <= 2; ++e) {
      const int k = here[static_cast<std::size_t>(e - 1)];
      const int kp = before[static_cast<std::size_t>(e - 1)];
      if (k < 1 || kp < 1 || k > kPpCurvePoints || kp > kPpCurvePoints) continue;
      const float tPrev = tb.THXTAB(kp, 1, prev);
      const float dT = T(k) - tPrev;
      // A bubble point rising from 350 to 364 K while the pressure doubles gives 14 / 0.693 = 20.2
      // K. A negative slope is reported but kept; a vanishing one is replaced by 0.01.
      float slope = dT / r;
      const float which = e == 1 ? 0.0f : 1.0f;
      if (std::fabs(dT) < 0.001f || std::fabs(slope) < 0.01f) {
        message(ctl, kPpError, 54, S, which, {prev - LF + 1, lev - LF + 1}, {tPrev, T(k)}, counts);
        slope = 0.01f;
      } else if (slope < 0.0f) {
        message(ctl, kPpWarning, 57, S, which, {prev - LF + 1, lev - LF + 1}, {tPrev, T(k)},
                counts);
      }
      const float dH = H(k) - tb.THXTAB(kp, 2, prev);
      // An enthalpy change of 1 J/kg or less leaves the slope stored earlier.
      if (std::fabs(dH) > 1.0f) tb.DHDLNP(e, lev) = dH / r;
      tb.DTDLNP(e, lev) = slope;
      // Written back as well, so the first level gets a slope at all and a middle level ends with
      // the one towards its upper neighbour.
      tb.DTDLNP(e, prev) = slope;
      tb.DHDLNP(e, prev) = tb.DHDLNP(e, lev);
    }
  }

  // Critical point of the stream.
  const int c1 = st.ICOMP1(S);
  if (c1 >= 1 && c1 <= kPpComponents && c1 == st.ICOMPN(S)) {
    st.PCSTRM(S) = ppcmpd.PCRIT(c1);
    st.TCSTRM(S) = ppcmpd.TCRIT(c1);
  } else {
    if (lev == LF) {
      st.PCSTRM(S) = 0.0f;
      st.TCSTRM(S) = 0.0f;
    }
    // A single-phase level of a mixture ends here, with the critical point left by earlier levels.
    if (lv.KPHASE(lev) != kTwoPhase) return;
    if (twoPhaseLevel) estimateCriticalPoint(lev, S, tBub, tDew);
  }

  // Default liquid surface tension.
  if (sigdef != 0 && st.KSIGOK(S) == 0 && lv.KPHASE(lev) == kTwoPhase) {
    if (lev == LF) message(ctl, kPpWarning, 53, S, 0.0f, {sigdef}, {}, counts);
    const int nl = std::clamp(lv.NLQPTS(lev), 0, kPpTablePoints);
    // sigdef counts thousandths of N/m: 20 stores 0.02.
    for (int i = 1; i <= nl; ++i)
      tb.LIQTAB(i, 6, lev) = 0.001f * static_cast<float>(sigdef);
  }

  // Do the property tables line up with the curve's bubble and dew points?
  if (!bothEnds) return;
  const int a = ib;
  const int b = lv.NLQPTS(lev);
  // Tests for a liquid table that ends at the dew point and a vapour table that starts at the
  // bubble point. c is then the dew point's place in the vapour table: ib = 4 with 9 liquid points
  // gives 6.
  const int c = b - a + 1;
  auto near = [](float u, float v) { return std::fabs(u - v) < 0.1f; };
  if (b >= 1 && b <= kPpTablePoints && c >= 1 && c <= kPpTablePoints && a <= kPpTablePoints &&
      near(T(id), tb.VAPTAB(c, 1, lev)) && near(T(ib), tb.VAPTAB(1, 1, lev)) &&
      near(T(ib), tb.LIQTAB(a, 1, lev)) && near(T(id), tb.LIQTAB(b, 1, lev))) {
    lv.KTABST(lev) = 1;
  }
  // All three tables on the same temperatures: only against the user's
  // points of this level (the driver hands them over for a calculated level
  // with a T-H-X code of 2 or more).
  const PPUTHX& u = pputhx;
  const bool userPoints = lv.KDSRC(lev) >= 3 && lv.KTHXCD(lev) >= 2;
  if (userPoints && u.NTHXU == lv.NVPPTS(lev) && lv.KTABST(lev) != 1 && u.NTHXU == lv.NLQPTS(lev) &&
      ib <= kPpTablePoints && id <= kPpTablePoints && near(T(id), tb.VAPTAB(id, 1, lev)) &&
      near(T(ib), tb.VAPTAB(ib, 1, lev)) && near(T(ib), tb.LIQTAB(ib, 1, lev)) &&
      near(T(id), tb.LIQTAB(id, 1, lev))) {
    lv.KTABST(lev) = 2;
  }
}

}  // namespace keld::engine
