/*
 * Turns the state of the stream outside the tubes into one film coefficient by picking a
 * correlation from the geometry class, fin code and phase. Stream properties come from the liquid
 * or vapour half of the record. Crossflow banks and two-zone banks both start from a plain-tube
 * value, which then limits the finned result from below; rod bundles and tube-like passages go to
 * CXRODB, the in-tube seam or CXIFHT. Fin data travel through the shared blocks /CXGEOM/ and
 * /CXIFIN/, so these must be filled before the call.
 */
#include "engine/correlations/cxshtc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/common/correlation_blocks.h"
#include "engine/correlations/cpkmsg.h"
#include "engine/correlations/cxrads.h"
#include "engine/correlations/cxsf01.h"
#include "engine/correlations/cxsf03.h"
#include "engine/correlations/cxsf05.h"
#include "engine/correlations/package_seams.h"

namespace keld::engine {

namespace {

constexpr float kPi = 3.14159f;

// The in-tube single-phase coefficient with its Nusselt numbers, through the
// package's seam; false (and h = 0) while it is not installed.
bool inTube(int mode, float G, float D, float x, float L, int direction, int heating, float Tw,
            float muW, const PropertyPoint& record, float& h, float& n) {
  const CtssphRoutine ctssph = correlationSeams().CTSSPH;
  h = 0.0f;
  if (ctssph == nullptr) return false;
  float nuL = 0.0f;
  float nuMin = 0.0f;
  float nuT = 0.0f;
  int status = 0;
  ctssph(mode, G, D, x, L, direction, heating, Tw, muW, record, nuL, nuMin, nuT, h, status);
  // n is the mass-flow exponent that goes with the larger of the two Nusselt numbers. It is not
  // written when the seam is empty.
  n = nuL > nuT ? 1.0f : 0.795f;
  return true;
}

// One zone of a two-zone bank: the plain-tube value hp and, for low fins,
// the low-fin value with its plain-land correction.
float zoneCoefficient(int code, float W, float A, float Pr, float Prw, float D, float k, float mu,
                      int layout, int row, const FArray<float, 2>& kf, float Lz, float Lc, float& n,
                      float& eta) {
  // eta is written for code 2 only; for plain tubes the caller's value stays.
  float hp = 0.0f;
  CXSF05(0, W, A, Pr, Prw, D, k, mu, layout, row, hp, n);
  if (code != 2) return hp;
  float hl = 0.0f;
  CXSF04(hl, hp, W, A, mu, k, Pr, layout, n);
  CXSF02(hl, kf(1), eta);
  float h = 0.0f;
  CXSF01(hl, eta, D, hp, h);
  // lp is the unfinned part of the length Lz - Lc and is weighted with hp. With Lz = 0.5, Lc =
  // 0.02, studWidth = 0.03 and finTipDiameter = 0.02, lp = 0.03 and h becomes 0.9375 h + 0.0625
  // hp.
  if (cxgeom.finElements > 0 && Lz > 0.304f && Lz - Lc > 0.0f) {
    const float lp = cxgeom.studWidth < Lc ? 0.0f : cxgeom.studWidth + cxgeom.finTipDiameter - Lc;
    h = ((Lz - Lc - lp) * h + lp * hp) / (Lz - Lc);
  }
  return h;
}

}  // namespace

void CXSHTC(int geometryClass, int code, int phase, int method, float Wi, float W, float W2,
            float A, float A1z, float Ai, std::span<const float> G1, float A4z, float Di,
            std::span<const float> G2, float L, float phi, int Nz, int Nt, int row, float Rf,
            const FArray<float, 2>& kf, float Lz, float Lc, float D, int layout, float segmentWidth,
            const PropertyPoint& record, float muw, float kw, float cpw, float Tw, int phaseSet,
            int inTubeMode, int radiation, float y1, float y2, float& hr, float& h, float& G,
            float& n, float& eta, float& hF) {
  // Property set of the stream: liquid or vapour half of the record.
  const int set = std::abs(phaseSet);
  // An unknown property set zeroes every output. Past this point each branch writes only the
  // outputs it computes, and a combination that matches no branch writes none.
  if (set != 1 && set != 2) {
    hr = h = G = n = eta = hF = 0.0f;
    return;
  }
  const int base = set == 1 ? 0 : 10;
  const float rho = record(base + 1);
  const float cp = record(base + 2);
  const float mu = record(base + 3);
  const float k = record(base + 4);
  const float Tb = record(22);
  const float Pr = k > 0.0f ? cp * mu / k : 0.0f;
  const float Prw = kw > 0.0f ? cpw * muw / kw : 0.0f;
  const bool radiates = radiation == 1;

  if (geometryClass >= 1 && geometryClass <= 4) {
    // Tube bank in crossflow.
    const int rowMode = geometryClass >= 3 ? 1 : 0;
    // hp is needed for every code: it is the plain-tube answer, the low-Reynolds floor in CXSF04
    // and the lower limit in CXSF01. Classes 3 and 4 take the row factor of a whole bank, 1 and 2
    // that of a single row.
    float hp = 0.0f;
    CXSF05(rowMode, W, A, Pr, Prw, D, k, mu, layout, row, hp, n);
    int conv = 0;
    hr = 0.0f;
    if (radiates) CXRADS(y1, y2, hp, layout, code, kf, Tb, Tw, hr, conv);
    h = hp + hr;
    if (code == 2) {
      float hl = 0.0f;
      CXSF04(hl, hp, W, A, mu, k, Pr, layout, n);
      // hr is formed again from the finned surface's own coefficient, so the plain-tube value must
      // not carry over.
      hr = 0.0f;
      if (radiates) CXRADS(y1, y2, hl, layout, code, kf, Tb, Tw, hr, conv);
      CXSF02(hl + hr, kf(1), eta);
      CXSF01(hl + hr, eta, D, hp, h);
    } else if (code >= 3) {
      float hf = 0.0f;
      float hout = 0.0f;
      float tout = 0.0f;
      // If CXSF03 refuses the geometry, hf is 0; without radiation CXSF01 then returns a positive
      // hp and raises message 21.
      CXSF03(W, A, rho, mu, cp, Pr, D, layout, hout, tout, Tb, Tw, kf(2), hf, n, code, method);
      hr = 0.0f;
      if (radiates) CXRADS(y1, y2, hf, layout, code, kf, Tb, Tw, hr, conv);
      // The fin efficiency with the correlation's fin height and thickness.
      const float height = cxgeom.finHeight;
      // The actual fin height is read before the override, because CXSF06 takes it as an argument
      // while CXSF02 reads height and thickness from the block.
      const FinDimensionsOverride effective(hout, tout);
      if (method == 3)
        CXSF06(hf + hr, kf(2), height, segmentWidth, code, eta);
      else
        CXSF02(hf + hr, kf(2), eta);
      CXSF01(hf + hr, eta, D, hp, h);
    }
    G = A > 0.0f ? W / A : 0.0f;
    return;
  }

  // Tested before the two-zone branch, which would otherwise catch phase 4 for codes 1 and 2.
  if ((geometryClass == 5 || geometryClass == 6) && phase == 4) {
    CXRODB(Wi, L, G2, G1, mu, k, Pr, muw, h);
    return;
  }

  if ((geometryClass == 5 || geometryClass == 6) && (code == 1 || code == 2)) {
    // Two-zone bank: rows of the second zone weigh three rows each.
    const float h1 =
        zoneCoefficient(code, W, A, Pr, Prw, D, k, mu, layout, row, kf, Lz, Lc, n, eta);
    G = A > 0.0f ? W / A : 0.0f;
    float h2 = 0.0f;
    if (Nz > 0)
      h2 = zoneCoefficient(code, W2, A, Pr, Prw, D, k, mu, layout, row, kf, Lz, Lc, n, eta);
    h = h1;
    if (Nt > 0) {
      // The weight is capped at the total: Nt = 10 and Nz = 2 give 0.6 h2 + 0.4 h1, while Nz = 4
      // gives h2 alone.
      const int w = std::min(3 * Nz, Nt);
      h = (static_cast<float>(w) / static_cast<float>(Nt)) * h2 +
          (static_cast<float>(Nt - w) / static_cast<float>(Nt)) * h1;
    }
    if (A4z > 0.0f) {
      // The fraction phi sees a flow reduced by the area ratio r, with the exponent n of the last
      // zone computed. For r = 0.5, n = 0.6 and phi = 0.2, h is multiplied by about 0.93.
      const float r = A1z / A4z;
      if (r >= 0.0f && r < 1.0f) h = h * ((1.0f - phi) + std::pow(r, n) * phi);
    }
    return;
  }

  if ((geometryClass == 7 || geometryClass == 8) && phase == 0) {
    if (code == 1 || code == 2) {
      G = Ai > 0.0f ? Wi / Ai : 0.0f;
      inTube(3, G, Di, 0.0f, L, 2, phaseSet, Tw, muw, record, h, n);
    } else if (code == 20 || code == 21) {
      G = Ai > 0.0f ? Wi / Ai : 0.0f;
      // The sign of phaseSet, dropped when choosing the property set, still reaches the in-tube
      // routines here.
      CXIFHT(inTubeMode == 2 ? 2 : 1, G, D, Di, 0.0f, L, 0, phaseSet, Tw, muw, record, Rf, kf(2), h,
             hF, n);
    }
  }
}

void CXIFHT(int mode, float G, float D, float Di, float x0, float L, int direction, int heating,
            float Tw, float muw, const PropertyPoint& record, float Rf, float kf, float& h,
            float& hF, float& n) {
  const float fins = static_cast<float>(cxifin.finCount);
  // Each fin adds two sides and a tip, and its root is taken off the bare wall. Ten fins of height
  // 0.002 and thickness 0.0005 in D = 0.02 give pf = 0.045 and pb = 0.0578.
  const float pf = 2.0f * fins * cxifin.finHeight + fins * cxifin.finThickness;
  const float pb = kPi * D - fins * cxifin.finThickness;
  cxifin.finPerimeter = pf;
  cxifin.barePerimeter = pb;
  const float perimeter = pf + pb;
  // A stored hydraulic length replaces L and restarts the entry position at zero.
  if (cxifin.hydraulicLength > 1.0e-6f) {
    L = cxifin.hydraulicLength;
    x0 = 0.0f;
  }
  float hi = 0.0f;
  inTube(mode, G, Di, x0, L, direction, heating, Tw, muw, record, hi, n);
  // Fouling is put in series before the fin efficiency is found, so both hF and h already contain
  // Rf.
  hF = hi > 0.0f ? 1.0f / (1.0f / hi + Rf) : 0.0f;
  float eta = 0.0f;
  CXSF02(hF, kf, eta);
  cxifin.finEfficiency = eta;
  h = 0.0f;
  if (perimeter > 0.0f && D > 0.0f) {
    h = (eta * pf + pb) * hF / perimeter;
    h = h * perimeter / (kPi * D);
  }
}

void CXRODB(float W, float L, std::span<const float> G2, std::span<const float> G1, float mu,
            float k, float Pr, float muw, float& h) {
  // Laminar (1) and turbulent (2) constants.
  struct Set {
    float m, b0, b1, b2, c0, c1, d0, d1, e;
  };
  constexpr Set kSets[2] = {
      {0.6f, 0.96f, 0.2697f, -0.01705f, 0.182f, 0.172f, 0.12f, 0.0533f, -6.15f},
      {0.8f, 0.96f, 0.2437f, -0.01614f, 0.042f, 0.04167f, 0.023f, 0.01167f, -4.96f},
  };
  h = 0.0f;
  if (G1.size() < 3 || G2.size() < 4) return;
  const float dh = G2[0];
  const float length = G2[2];
  if (!(G1[0] > 0.0f) || !(mu > 0.0f) || !(dh > 0.0f) || !(length > 0.0f) || !(muw > 0.0f) ||
      Pr < 0.0f)
    return;
  const float Re = dh * W / (G1[0] * mu);
  const float s2 = G1[2] / G1[0] + 0.1f;
  if (!(Re >= 0.0f) || s2 < 0.0f) return;
  const float s = std::sqrt(s2);

  float nu[2];
  bool outOfRange[2];
  for (int j = 0; j < 2; ++j) {
    const Set& c = kSets[j];
    // The cap of 80 keeps the exponential within float range when G2[3] is negative.
    const float C = (c.c0 - s * c.c1) + (c.d0 - s * c.d1) * std::exp(std::fmin(G2[3] * c.e, 80.0f));
    const float q = L / length - 1.0f;
    float F = c.b0 + c.b1 * std::exp(c.b2 * q * q);
    // The flag is taken before clamping. At L = length, q is 0 and the laminar F is 0.96 + 0.2697
    // = 1.2297, which is flagged and cut to 1.2.
    outOfRange[j] = F < 1.0f || F > 1.2f;
    F = std::clamp(F, 1.0f, 1.2f);
    nu[j] = std::pow(Pr, 0.4f) * std::pow(Re, c.m) * C * F;
  }
  float Nu = 0.0f;
  bool noted = false;
  if (Re <= 1900.0f) {
    Nu = nu[0];
    noted = outOfRange[0];
  } else if (Re > 2100.0f) {
    Nu = nu[1];
    noted = outOfRange[1];
  } else {
    // Linear blend that meets both regimes at its ends; Re = 2000 gives their mean. Message 22
    // depends only on the regimes that contribute.
    Nu = nu[0] + (nu[1] - nu[0]) * (Re - 1900.0f) / 200.0f;
    noted = outOfRange[0] || outOfRange[1];
  }
  if (noted) CPKMSG(22);
  h = Nu * k / dh * std::pow(mu / muw, 0.14f);
}

}  // namespace keld::engine
