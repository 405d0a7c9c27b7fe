/*
 * Derives slopes and latent heats along a two-phase level's curve and extends the curve to a phase
 * boundary it does not reach. The shared tables first hold one value per interval; these are
 * averaged in place to point values, and the end slopes then drive the extrapolation. The bubble
 * point is inserted before the dew point is appended, so the second step works on the renumbered
 * points. When the stream has an earlier level, that level's curve and DTDLNP must already be in
 * place, because they guide both extrapolations.
 */
#include "engine/propcalc/ppthxd.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propcalc/pptint.h"

namespace keld::engine {

namespace {

float specificHeat(int s, int phase, float t, float p) {
  float r1 = 0.0f, cp = 0.0f, r3 = 0.0f, r4 = 0.0f, r5 = 0.0f;
  int status = 0;
  PPTINT(s, 0, phase, t, p, 0, 1, 0, 0, 0, r1, cp, r3, r4, r5, status);
  return cp;
}

// A fraction within 1e-6 of 0 or 1 counts as a phase boundary, so a curve ending there gets no
// extrapolated point.
bool twoPhase(float x) { return x >= 1.0e-6f && x <= 0.999999f; }

// Moves every per-point array of the level up by one place (points 1..q).
void shiftPointsUp(int lev, int q) {
  PPTABS& tb = pptabs;
  PPEQTB& e = ppeqtb;
  // Runs from the top down, since going upward would copy point 1 over all later ones. There must
  // be room for q + 1 points.
  for (int K = q; K >= 1; --K) {
    for (int j = 1; j <= 3; ++j)
      tb.THXTAB(K + 1, j, lev) = tb.THXTAB(K, j, lev);
    for (int j = 1; j <= 2; ++j)
      tb.THXSLP(K + 1, j, lev) = tb.THXSLP(K, j, lev);
    tb.HLATPT(K + 1, lev) = tb.HLATPT(K, lev);
    e.HLIQPT(K + 1, lev) = e.HLIQPT(K, lev);
    e.HVAPPT(K + 1, lev) = e.HVAPPT(K, lev);
    e.WMLPT(K + 1, lev) = e.WMLPT(K, lev);
    e.WMVPT(K + 1, lev) = e.WMVPT(K, lev);
  }
}

}  // namespace

void PPTHXD(int lev, const FArray<int, 25>& kphase) {
  if (lev < 1 || lev > kPpLevels) return;
  PPTABS& tb = pptabs;
  PPEQTB& e = ppeqtb;
  PPLEVD& lv = pplevd;
  // Cleared before the phase test, so that a level that is not two-phase holds zeros and not
  // values of an earlier call.
  for (int K = 1; K <= kPpCurvePoints; ++K) {
    tb.HLATPT(K, lev) = 0.0f;
    tb.THXSLP(K, 1, lev) = 0.0f;
    tb.THXSLP(K, 2, lev) = 0.0f;
  }
  if (kphase(lev) != 2) return;

  auto T = [&](int K) -> float& { return tb.THXTAB(K, 1, lev); };
  auto H = [&](int K) -> float& { return tb.THXTAB(K, 2, lev); };
  auto X = [&](int K) -> float& { return tb.THXTAB(K, 3, lev); };
  auto S1 = [&](int K) -> float& { return tb.THXSLP(K, 1, lev); };
  auto S2 = [&](int K) -> float& { return tb.THXSLP(K, 2, lev); };
  auto HL = [&](int K) -> float& { return tb.HLATPT(K, lev); };
  const int q = std::min(lv.IBUBDW(3, lev), kPpCurvePoints);
  int r = lv.IBUBDW(1, lev);
  int s = lv.IBUBDW(2, lev);
  const float P = lv.PLEVEL(lev);
  const int S = lv.LEVSTR(lev);
  if (q < 1 || S < 1 || S > kPpStreams) return;
  // An end inside the two-phase region overrides the stored index: r = 0 marks a missing bubble
  // point, s = q + 1 a missing dew point. The end-slope floors and both extrapolations depend on
  // these marks.
  if (twoPhase(X(1))) r = 0;
  if (twoPhase(X(q))) s = q + 1;

  // Two-phase specific heat at the points of the two-phase range.
  std::array<float, kPpCurvePoints + 1> W{};
  for (int K = 1; K <= q; ++K) {
    if (K < r || K > s) continue;
    const float cpL = specificHeat(S, 1, T(K), P);
    const float cpV = specificHeat(S, 2, T(K), P);
    W[K] = X(K) * cpV + (1.0f - X(K)) * cpL;
  }
  if (s <= kPpCurvePoints && q < s) W[s] = W[q];

  const int r1 = std::max(r, 1);
  const int c = std::min(q, s);
  // Intervals run from r1 to c1, the points up to c. With a single point there is no slope to
  // extrapolate from, so the extension is skipped too.
  const int c1 = c - 1;
  // Without an interval in the two-phase range there is nothing to derive.
  if (c1 < r1) return;
  const float M = std::fabs(T(r1) - T(c));
  const float N = std::max(std::fabs(H(r1) - H(c)), 1.0f);
  const float O = std::max(std::fabs(X(r1) - X(c)), 1.0e-5f);
  const float tolH = std::fabs(H(1) - H(q)) * 1.0e-4f;

  // Interval values: slopes, sensible fraction C and latent heat.
  std::array<float, kPpCurvePoints + 1> C{};
  bool carry = false;
  int capped = 0;
  float lPrev = 0.0f;
  for (int K = r1; K <= c1; ++K) {
    const float dT = std::fabs(T(K + 1) - T(K));
    const float dH = std::max(std::fabs(H(K + 1) - H(K)), 1.0f);
    float dX = X(K + 1) - X(K);
    if (std::fabs(dX) < 1.0e-5f) dX = 1.0e-5f;
    // An enthalpy step within 1e-4 of the curve's span is too small to divide by. It takes the
    // slopes of the interval before it, or the mean over the two-phase range while no usable step
    // has come yet.
    if (dH > tolH) {
      S1(K) = dT / dH;
      S2(K) = dX / dH;
      carry = true;
    } else if (carry) {
      S1(K) = S1(K - 1);
      S2(K) = S2(K - 1);
    } else {
      S1(K) = M / N;
      S2(K) = O / N;
      carry = false;
    }
    // Share of the enthalpy step that only warms the phases. A mean specific heat of 2000, dT = 5
    // and dH = 50000 give 0.2; with dX = 0.1 the latent heat is 0.8 * 50000 / 0.1 = 400000 J/kg.
    C[K] = (W[K] + W[K + 1]) / 2.0f * dT / dH;
    if (C[K] > 0.99499f) {
      C[K] = 0.995f;
      ++capped;
    }
    HL(K) = std::min(std::max(2.0e4f * C[K] + 1000.0f, (1.0f - C[K]) * dH / std::max(dX, 1.0e-6f)),
                     3.0e6f);
    if (lPrev < 1.0f && C[K] < 0.99499f) lPrev = HL(K);
  }
  // Intervals almost all sensible heat take the latent heat of the interval
  // before them (of the first valid one, for those before it).
  if (capped > 0 && lPrev > 1.0f) {
    for (int K = r1; K <= c1; ++K) {
      if (C[K] > 0.99499f) {
        HL(K) = lPrev;
      } else {
        lPrev = HL(K);
      }
    }
  }

  // Point values: the mean of the two intervals at each inner point.
  HL(c) = HL(c1);
  S1(c) = S1(c1);
  S2(c) = S2(c1);
  // Going downward, interval K - 1 is still unaveraged when point K needs it.
  for (int K = c1; K >= r1 + 1; --K) {
    HL(K) = (HL(K - 1) + HL(K)) / 2.0f;
    S1(K) = (S1(K - 1) + S1(K)) / 2.0f;
    S2(K) = (S2(K - 1) + S2(K)) / 2.0f;
  }

  // End slopes: the interval slope carried on from the next point, kept
  // positive.
  const float sB1r = S1(r1);
  const float sB2r = S2(r1);
  const float sB1c = S1(c);
  const float sB2c = S2(c);
  {
    // The interval slope is taken as the mean of its two ends: 0.002 with 0.0015 at the next point
    // gives 0.0025 here. The floor is higher where the bubble point is missing, as the
    // extrapolation starts from this slope.
    const float g = r1 == r ? 0.001f : 0.66f;
    S1(r1) = std::max(g * sB1r, 2.0f * sB1r - S1(r1 + 1));
    S2(r1) = std::max(g * sB2r, 2.0f * sB2r - S2(r1 + 1));
  }
  {
    const float g = c == s ? 0.001f : 0.66f;
    S1(c) = std::max(g * sB1c, 2.0f * sB1c - S1(c1));
    S2(c) = std::max(g * sB2c, 2.0f * sB2c - S2(c1));
  }

  const bool previousLevel = ppstrd.LEVRNG(1, S) < lev && lev > 1;
  int points = q;

  // Missing bubble point: extrapolated and inserted as point 1.
  if (r == 0 && points < kPpCurvePoints) {
    const float T1 = T(1);
    const float H1 = H(1);
    const float X1 = X(1);
    const float dT12 = T(2) - T1;
    float A = 0.0f, B = 0.0f, Tb = 0.0f, Hb = 0.0f;
    if (dT12 > 0.01f) {
      // A step in 1/T along the curve's slope dT/dx.
      const float t1 = S1(1) / S2(1);
      const float t0 = sB1r / sB2r;
      const float u = std::max(0.51f * std::fabs(t1), 2.0f * t1 - t0);
      // A step in 1/T keeps Tb above zero however large u is. T1 = 350, X1 = 0.2 and u = 50 give
      // 340.3 K.
      Tb = 1.0f / (X1 * std::fabs(u / (T1 * T1)) + 1.0f / T1);
      if (previousLevel) {
        const int ibp = std::max(lv.IBUBDW(1, lev - 1), 1);
        const float Tp =
            tb.THXTAB(ibp, 1, lev - 1) + std::log(P / lv.PLEVEL(lev - 1)) * tb.DTDLNP(1, lev - 1);
        // The previous level's bubble point, moved to this pressure, may change the step by at
        // most 20 percent: a = 10 and b = 15 give 12 K.
        const float a = T1 - Tb;
        const float b = T1 - Tp;
        Tb = T1 - std::min(std::max(0.8f * a, b), 1.2f * a);
      }
      Tb = std::max(Tb, std::sqrt(1.0e-4f * P) + 0.1f * T1);
      A = std::max(0.51f * std::fabs(S1(1)), 2.0f * S1(1) - sB1r);
      const float dHb = (T1 - Tb) / A;
      Hb = H1 - dHb;
      if (VALSET(e.HLIQPT(1, lev)) && VALSET(e.HLIQPT(2, lev))) {
        // Guided by the liquid enthalpy carried back with its own slope.
        const float cpL = (e.HLIQPT(2, lev) - e.HLIQPT(1, lev)) / dT12;
        const float D = (T1 - Tb) * cpL;
        const float HbL = e.HLIQPT(1, lev) - D;
        const float lo = std::max(H1 - 1.3f * dHb, e.HLIQPT(1, lev) - 1.3f * D);
        const float hi = std::min(H1 - 0.7f * dHb, e.HLIQPT(1, lev) - 0.7f * D);
        // Each estimate allows 30 percent either way on its own enthalpy step. If the two windows
        // do not overlap, Hb goes to the edge of the curve's window on the side of the liquid
        // estimate.
        if (lo < hi) {
          Hb = std::min(std::max((Hb + HbL) / 2.0f, lo), hi);
        } else {
          if (HbL > Hb) Hb = H1 - 0.7f * dHb;
          if (HbL < Hb) Hb = H1 - 1.3f * dHb;
        }
      }
      B = A / u;
    } else {
      // A near-vertical end: along the tangent of the end slopes.
      A = 2.0f * S1(1) - sB1r;
      B = 2.0f * S2(1) - sB2r;
      Tb = T1 - X1 * A / B;
      Hb = H1 - X1 / B;
    }
    lv.IBUBDW(3, lev) += 1;
    lv.IBUBDW(2, lev) += 1;
    lv.IBUBDW(1, lev) = 1;
    shiftPointsUp(lev, points);
    ++points;
    T(1) = Tb;
    H(1) = Hb;
    X(1) = 0.0f;
    HL(1) = HL(2);
    S1(1) = std::max(0.001f * A, 2.0f * A - S1(2));
    S2(1) = std::max(0.001f * B, 2.0f * B - S2(2));
    // Keeps the vapour-liquid enthalpy difference of the former first point, now point 2. At x = 0
    // the liquid enthalpy equals that of the stream.
    e.HVAPPT(1, lev) = e.HVAPPT(2, lev) - e.HLIQPT(2, lev) + Hb;
    e.HLIQPT(1, lev) = Hb;
    e.WMLPT(1, lev) = ppstrd.WMSTRM(S);
    e.KBUBX(lev) = 2;
  }

  // Missing dew point: extrapolated and appended.
  if (q < s && points < kPpCurvePoints) {
    const int l = points;
    const float Tl = T(l);
    const float Hl = H(l);
    const float Xl = X(l);
    float A = 0.0f, B = 0.0f, Td = 0.0f, Hd = 0.0f;
    if (Tl - T(l - 1) > 0.01f) {
      const float t1 = S1(l) / S2(l);
      const float t0 = sB1c / sB2c;
      const float u = std::max(0.51f * std::fabs(t1), 2.0f * t1 - t0);
      Td = Tl + (1.0f - Xl) * u;
      if (previousLevel) {
        const int idp = std::max(lv.IBUBDW(2, lev - 1), 1);
        const float Tp =
            tb.THXTAB(idp, 1, lev - 1) + std::log(P / lv.PLEVEL(lev - 1)) * tb.DTDLNP(2, lev - 1);
        const float a = Td - Tl;
        const float b = Tp - Tl;
        Td = Tl + std::min(std::max(0.8f * a, b), 1.2f * a);
      }
      // Limits the extrapolation: at 1e6 N/m2 the dew point lies at most 600 K above the last
      // point.
      Td = std::min(Td, Tl + 500.0f + 1.0e-4f * P);
      A = std::max(0.51f * std::fabs(S1(l)), 2.0f * S1(l) - sB1c);
      Hd = (Td - Tl) / A + Hl;
      B = A / u;
    } else {
      A = 2.0f * S1(l) - sB1c;
      B = 2.0f * S2(l) - sB2c;
      Td = Tl + (1.0f - Xl) * A / B;
      Hd = (1.0f - Xl) / B + Hl;
    }
    lv.IBUBDW(3, lev) = l + 1;
    lv.IBUBDW(2, lev) = l + 1;
    T(l + 1) = Td;
    H(l + 1) = Hd;
    X(l + 1) = 1.0f;
    HL(l + 1) = HL(l);
    S1(l + 1) = std::max(0.001f * A, 2.0f * A - S1(l));
    S2(l + 1) = std::max(0.001f * B, 2.0f * B - S2(l));
    e.HVAPPT(l + 1, lev) = Hd;
    e.HLIQPT(l + 1, lev) = Hd - (e.HVAPPT(l, lev) - e.HLIQPT(l, lev));
    e.WMVPT(l + 1, lev) = ppstrd.WMSTRM(S);
    e.KDEWX(lev) = 2;
  }
}

}  // namespace keld::engine
