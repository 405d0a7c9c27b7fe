#include "engine/correlations/ccndot.h"

#include <algorithm>
#include <cmath>

#include "engine/common/correlation_blocks.h"
#include "engine/common/twophase_state.h"
#include "engine/common/value_helpers.h"
#include "engine/correlations/cffilm.h"
#include "engine/correlations/cxsf01.h"

namespace keld::engine {

namespace {
constexpr float kPi = 3.14159f;
constexpr float kGravity = 9.807f;
// Surface tension taken when the record has none, N/m.
constexpr float kDefaultSurfaceTension = 0.03f;
// Passes of the fin-efficiency iteration of low-finned tubes; a fixed
// refinement (the efficiency changes little after the first pass).
constexpr int kLowFinPasses = 4;
// Smallest film Reynolds number of the horizontal forms: no condensate at
// all would give an infinite coefficient.
constexpr float kSmallestReynolds = 1.0e-6f;

// Low-finned tube (fin type 10 of /CXGEOM/): surface-tension drainage with a
// flooded share F of the fins at the plain-tube coefficient hP and the
// drained rest at the finned-surface form, iterated with the fin efficiency.
// Returns the coefficient referred to the plain tube surface pi Do.
float lowFinCoefficient(float Re, float hP, float kL, float Lf, float rhoL, float sigma,
                        float kfLow, float Do) {
  const float Dt = cxgeom.finTipDiameter;
  const float Dr = cxgeom.finRootDiameter;
  const float s = cxgeom.finSpacing;
  const float AB = cxgeom.bareArea;
  const float AF = cxgeom.finArea;
  const float Bo = Dt > 0.0f && s > 0.0f ? sigma / (rhoL * kGravity * Dt * s) : 0.5f;
  // Flooded fins, or a geometry without fins: the plain-tube coefficient.
  const float Lfin = Dt > 0.0f ? kPi * (Dt * Dt - Dr * Dr) / (4.0f * Dt) : 0.0f;
  if (Bo >= 0.5f || !(Lfin > 0.0f && Dr > 0.0f && AB + AF > 0.0f && Do > 0.0f)) return hP;

  const float z = std::fabs(1.0f - 4.0f * Bo);
  const float root = 1.0f - z * z;
  const float F = root > 0.0f ? (kPi / 2.0f - std::atan(z / std::sqrt(root))) / kPi : 0.0f;
  float eta = 1.0f;
  float h = hP;
  for (int pass = 1; pass <= kLowFinPasses; ++pass) {
    const float Aeff = eta * AF + AB;
    const float De = std::pow(1.3f * eta * AF / (Aeff * std::pow(Lfin, 0.25f)) +
                                  AB / (Aeff * std::pow(Dr, 0.25f)),
                              -4.0f);
    const float r = Aeff / (kPi * De);
    const float hStar = Re <= 30.0f ? 0.9f / cubeRoot(Re) * cubeRoot(r)
                                    : 0.612f * std::pow(Re, -0.22f) * cubeRoot(r);
    const float hB = hStar * kL / Lf;
    h = F * hP + (1.0f - F) * hB;
    float next = 0.0f;
    CXSF02(h, kfLow, next);
    const float change = std::fabs(next - eta);
    eta = next;
    twoPhaseState.lowFinEfficiency = eta;
    if (change <= 0.0005f) break;
  }
  return (AB + AF) * h / (kPi * Do);
}

}  // namespace

void CCNDOT(int /*mode*/, float condensateFlow, float x, float W, const PropertyPoint& record,
            int orientation, int shearMethod, int JVSTSQ, int N, float L,
            const FArray<float, 2>& kf, float b1, float b2, float Do, int layout, float hLo,
            float /*hL1*/, FArray<float, 6>& results) {
  // 1. Vertical bundle without condensate.
  const bool vertical = orientation == kCondensateVertical;
  if (vertical && condensateFlow < 1.0e-6f) {
    results(2) = 1.0e6f;
    return;
  }
  const float rhoL = record(1);
  const float cpL = record(2);
  const float muL = record(3);
  const float kL = record(4);
  const float rhoV = record(11);
  const float muV = record(13);

  // 2, 3. Vapour-shear coefficient.
  const float xc = std::min(x, 0.99f);
  float hSh = 0.0f;
  if (JVSTSQ == 1 && xc > 1.0e-6f && rhoL > 0.0f && rhoV > 0.0f && muL > 0.0f && muV > 0.0f) {
    const float Xtt =
        std::sqrt(rhoV / rhoL) * std::pow((1.0f - xc) / xc, 0.9f) * std::pow(muL / muV, 0.1f);
    hSh = 1.26f * std::pow(Xtt, -0.78f) * hLo;
  }

  float hH = 0.0f;
  if (!vertical) {
    // 4. Horizontal bundle.
    if (rhoL > 0.0f && cpL > 0.0f && muL > 0.0f && kL > 0.0f && L > 0.0f) {
      const int tubes = std::max(N, 1);
      float Wc = (1.0f - xc) * W;
      if (N > 1 && layout != 3) Wc *= 0.5f;
      const float Re =
          std::max(2.0f * Wc / (static_cast<float>(tubes) * L * muL), kSmallestReynolds);
      const float PrL = cpL * muL / kL;
      const float Lf = cubeRoot(muL * muL / (rhoL * rhoL * kGravity));
      const float hStar = Re < 15.0f
                              ? 0.9f / cubeRoot(Re)
                              : std::max(0.663f * std::pow(Re, -0.22f),
                                         0.01925f * std::pow(Re, 0.24f) * std::pow(PrL, 0.66f));
      const float hP = hStar * kL / Lf;
      hH = hP;
      if (cxgeom.finType10 == 1) {
        const float sigma = record(5) > 1.0e-6f ? record(5) : kDefaultSurfaceTension;
        hH = lowFinCoefficient(Re, hP, kL, Lf, rhoL, sigma, kf(1), Do);
        // 5. Segmented low fins: the plain land of each segment gap at hP
        // (the segment flag is a count of fin elements around the tube).
        const float c = b1 - b2;
        if (cxgeom.finElements > 0 && std::fabs(c) > 1.0e-12f) {
          const float w = cxgeom.studWidth;
          const float a = w < b2 ? 0.0f : (w + cxgeom.finTipDiameter) - b2;
          hH = ((c - a) * hH + a * hP) / c;
        }
      }
    }
    // 6. With the vapour-shear option.
    results(2) = JVSTSQ == 1 && shearMethod == 1 ? std::sqrt(hH * hH + hSh * hSh) : hH;
  } else {
    // 5. Vertical bundle: falling film of the condensate flow.
    CFFILM(condensateFlow, Do, record, kLocalCondensingFilm, hH);
    results(2) = JVSTSQ == 1 ? std::max(hH, hSh) : hH;
  }
  results(3) = hH;
  results(4) = hSh;
  results(6) = twoPhaseState.lowFinEfficiency;
}

}  // namespace keld::engine
