#include "engine/correlations/cbpdis.h"

#include <algorithm>
#include <cmath>

#include "engine/common/correlation_blocks.h"
#include "engine/correlations/cpkmsg.h"
#include "engine/correlations/ctsftp.h"

namespace keld::engine {

namespace {

// A stream with an area at or below this has no flow of its own.
constexpr float kNoArea = 0.000001f;
// The smallest flow a stream keeps.
constexpr float kMinimumFlow = 0.000001f;
// Passes of each split.
constexpr int kSplitPasses = 20;

}  // namespace

void CBPGEO(float B, float L, float c1, float /*unused1*/, float /*unused2*/, float c2, float w,
            int caseCode, int& n, BypassStreams& A, BypassStreams& D, BypassStreams& b,
            BypassStreams& a) {
  const float pT = cxgeom.tubePitch;
  const float dO = cxgeom.outsideDiameter;
  const float pY = cxgeom.transversePitch;
  const float pX = cxgeom.longitudinalPitch;
  const float aB = cxgeom.flowAreaLength;

  // 1, 2. Lane widths and the tubes across the free width.
  const float h = (pT - dO) / 2.0f;
  const float s1 = std::max(c1 - h, 1e-8f);
  const float s2 = std::max(c2 - pT + dO, 1e-8f);
  const float freeWidth = B - 2.0f * s1 - s2;
  n = 2;
  if (pY > 0.0f) {
    const float across = freeWidth / pY + 0.001f;
    // Truncation as the bundle counts whole tubes; a narrow bundle keeps 2.
    if (across > 2.0f) n = across < 1.0e9f ? static_cast<int>(across) : 1000000000;
  }
  const float frictionLength = pX > 0.0f ? 4.0f / pX : 0.0f;

  // 3. Through the bundle.
  A(1) = static_cast<float>(n) * aB * L;
  D(1) = aB;
  b(1) = 0.0f;
  a(1) = frictionLength;

  // 4. The lane at the two sides.
  A(2) = caseCode >= 2 ? 0.0f : 2.0f * s1 * L;
  D(2) = A(2) > 0.0f ? A(2) / (s1 + L) : 0.0f;
  b(2) = pX > 0.0f ? 2.0f * (1.0f - w) / pX : 0.0f;
  a(2) = frictionLength;
  if (cxgeom.layoutCode != 3 && pX > 0.0f) a(2) = std::trunc(2.0f / pX);

  // 5. The lane of the second clearance.
  A(3) = caseCode == 3 ? 0.0f : s2 * L;
  D(3) = A(3) > 0.0f ? 2.0f * A(3) / (s2 + L) : 0.0f;
  b(3) = b(2);
  a(3) = a(2);
}

void CBPSPL(float W, float x, float muL, float muG, float rhoL, float rhoG, int phase, int duty,
            const BypassStreams& A, const BypassStreams& D, const BypassStreams& b,
            const BypassStreams& a, int limit, float& W1, float& W2, float& W3, float& dP,
            int& status) {
  BypassStreams flow;
  // 2. Starting split.
  const float share = A(3) <= kNoArea ? W / 2.0f : W / 3.0f;
  flow.fill(share);
  auto give = [&](float drop, int code) {
    W1 = flow(1);
    W2 = flow(2);
    W3 = flow(3);
    dP = -drop;
    status = code;
  };

  // 1. Density and contraction factors.
  const float rho = phase == 1 ? rhoG : rhoL;
  if (!(rho > 0.0f) || A(1) <= kNoArea) {
    CPKMSG(18);
    return give(0.0f, kSplitFailed);
  }
  float lanes = 1.0f;
  if (phase == 2 && rhoG > 0.0f && rhoL > 0.0f) {
    const float c = (1.0f - x) + x * std::sqrt(rhoL / rhoG);
    lanes = c * c;
  }

  // 3, 4. Passes until the drop settles.
  float previous = 0.0f;
  float change = 1.0f;
  for (int pass = 1; pass <= std::max(limit, 1); ++pass) {
    BypassStreams C;
    C.fill(0.0f);
    for (int i = 1; i <= 3; ++i) {
      if (A(i) < kNoArea) continue;
      float Re = 0.0f;
      float f = 0.0f;
      float phi2 = 1.0f;
      CTSFTP(D(i), flow(i), A(i), x, muL, muG, rhoL, rhoG, Re, f, phi2, phase, i, duty);
      const float K = f * a(i) + (i == 1 ? 1.0f : lanes) * b(i);
      if (!(K > 0.0f)) {
        // No friction could be evaluated for a stream that has an area.
        CPKMSG(18);
        return give(previous, kSplitFailed);
      }
      C(i) = A(i) / std::sqrt(K / 2.0f);
    }
    const float total = C(1) + C(2) + C(3);
    for (int i = 1; i <= 3; ++i)
      flow(i) = std::max(W * C(i) / total, kMinimumFlow);
    const float drop = flow(1) * flow(1) / (C(1) * C(1) * rho);
    if (pass >= 2) {
      change = previous > 0.0f ? std::fabs(1.0f - drop / previous) : 1.0f;
      if (change <= 0.001f) return give(drop, kSplitConverged);
    }
    previous = drop;
  }
  if (change <= 0.1f) {
    CPKMSG(17);
    return give(previous, kSplitWithinTenPercent);
  }
  CPKMSG(18);
  give(previous, kSplitFailed);
}

void CBPDIS(float W, float x, int phase, float muL, float muG, float rhoL, float rhoG, float L,
            float B, float w, float c1, int caseCode, float unused1, float unused2, float c2,
            int duty, float& dP, float& W1, float& W2, float& W3, float& A1, int& n, int& status) {
  dP = W1 = W2 = W3 = A1 = 0.0f;
  n = 0;
  const bool single = caseCode == 1;
  if (caseCode < 1 || caseCode > 3 || (single && std::fabs(w - 1.0f) > 1.0e-6f)) {
    status = kSplitUndefined;
    return;
  }

  // 1. A two-phase code at a quality of a single phase.
  int p = phase;
  if (p == 2 && (x > 0.99999f || x < 0.00001f)) p = static_cast<int>(x + 0.1f);

  // 2. The first case, both clearances.
  BypassStreams A, D, b, a;
  CBPGEO(B, L, c1, unused1, unused2, c2, w, 1, n, A, D, b, a);
  float Pa = 0.0f, W1a = 0.0f, W2a = 0.0f, W3a = 0.0f;
  CBPSPL(W, x, muL, muG, rhoL, rhoG, p, duty, A, D, b, a, kSplitPasses, W1a, W2a, W3a, Pa, status);

  // 3. The second case: without the first clearance, or without either.
  float Pb = 0.0f, W1b = 0.0f, W2b = 0.0f, W3b = 0.0f;
  if (!single) {
    CBPGEO(B, L, 0.0f, unused1, unused2, caseCode == 3 ? 0.0f : c2, w, caseCode, n, A, D, b, a);
    int second = kSplitConverged;
    CBPSPL(W, x, muL, muG, rhoL, rhoG, p, duty, A, D, b, a, kSplitPasses, W1b, W2b, W3b, Pb,
           second);
    status = std::max(status, second);
  }

  // 4. Weighted results.
  const float v = single ? 0.0f : 1.0f - w;
  const float u = single ? 1.0f : w;
  dP = u * Pa + v * Pb;
  W1 = u * W1a + v * W1b;
  W2 = u * W2a + v * W2b;
  W3 = u * W3a + v * W3b;
  A1 = A(1);
}

}  // namespace keld::engine
