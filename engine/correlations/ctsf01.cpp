#include "engine/correlations/ctsf01.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>

#include "engine/common/calc_blocks.h"
#include "engine/common/correlation_blocks.h"
#include "engine/common/shell_blocks.h"
#include "engine/correlations/cpkmsg.h"
#include "engine/propdata/numeric_kernels.h"

namespace keld::engine {

namespace {

constexpr float kPi = 3.14159f;
// Largest natural logarithm whose exponential a float holds, and the
// smallest whose exponential is a normal float (a smaller one would give a
// denormal, which no later operation can take).
constexpr float kLargestLog = 88.0f;
constexpr float kSmallestLog = -87.0f;

// A factor from its logarithm: held within the float range, 0 below it.
float fromLog(float v) { return v < kSmallestLog ? 0.0f : std::exp(std::min(v, kLargestLog)); }

// Package message: performance data extrapolated.
constexpr int kExtrapolatedMessage = 29;

// Plain-tube law: laminar 16 / Re, then for a single phase (codes 0, 1)
// 0.0035 + 0.264 Re^-0.42, for one phase of a two-phase flow (code 2) a
// constant 0.011043 up to Re 3000 and 0.0014 + 0.125 Re^-0.32 beyond; both
// join their laminar branch (Re > 0 here).
float plainTube(float Re, int phase) {
  if (phase == 0 || phase == 1) {
    if (Re <= 836.0f) return 16.0f / Re;
    return 0.0035f + 0.264f * std::pow(Re, -0.42f);
  }
  if (phase == 2) {
    if (Re <= 1448.88f) return 16.0f / Re;
    if (Re <= 3000.0f) return 0.011043f;
    return 0.0014f + 0.125f * std::pow(Re, -0.32f);
  }
  return 0.0f;
}

// Kinds 5 and 6: the larger of the plain-tube value fP and the laminar law of
// a rectangular channel of aspect ratio c = a / depth.
float rectangularChannel(float Re, float fP, float depth) {
  const float a = shellChannels.a;
  if (!(a > 0.0f) || !(depth > 0.0f)) return fP;
  const float c = a / depth;
  const float cc = std::max(c, 0.4f);
  const float A = c < 4.0f ? 13.54f : 19.12f;
  const float B = c < 4.0f ? 64.51f : 16.59f;
  const float fRe = A * cc + B;
  const float m = std::max((4.0f - cc) / 12.0f, 0.0f);
  const float n = 1.0f + m * Re / (Re + 1.0f);
  const float Ren = std::pow(Re, n);
  const float fL = fRe / ((Ren + Ren) * c);
  return std::max(fP, fL);
}

// Kinds 1 and 7: flow across the tube bank, by the low-fin flag and the
// layout code of /CXGEOM/ (Re > 0 here).
float tubeBank(float Re) {
  const CXGEOM& g = cxgeom;
  if (g.finType10 != 0) {
    const float dR = g.finRootDiameter;
    const float dT = g.finTipDiameter;
    const float s = g.finSpacing;
    const float h = g.finHeight;
    const float pT = g.transversePitch;
    const float pL = g.longitudinalPitch;
    const float aB = g.flowAreaLength;
    if (!(dR > 0.0f && dT > 0.0f && s > 0.0f && h > 0.0f && pT > 0.0f && pL > 0.0f && aB > 0.0f))
      return 0.0f;
    // Below Re 100 (the unscaled argument) the formula is evaluated at Re 100
    // and extended as 1 / Re, so that the law is continuous there.
    const bool low = Re < 100.0f;
    const float ReS = (low ? 100.0f : Re) * dR / aB;
    float f = 3.805f * std::pow(ReS, -0.2336f) * std::pow(s / dT, 0.2512f) *
              std::pow(dR / dT, 0.7292f) * std::pow(h / s, 0.7593f) * std::pow(pT / pL, 0.3791f) *
              std::pow(dR / pT, 0.7085f);
    if (low) f *= 100.0f / Re;
    if (g.layoutCode == 3) f *= 0.666f;
    return f;
  }
  switch (g.layoutCode) {
  case 1:
  case 2: {
    float f = 0.0f;
    if (Re <= 10.0f) {
      f = 17.4f * std::pow(Re, -0.99f);
    } else if (Re <= 133.8f) {
      f = 9.66f * std::pow(Re, -0.73f);
    } else {
      f = 0.944f * std::pow(Re, -0.255f);
    }
    if (g.layoutCode == 2) f *= 0.75f;
    return f;
  }
  case 3: {
    const float gap = g.pitchRatio - 1.0f;
    if (!(gap > 0.0f)) return 0.0f;
    if (Re < 37.5f) return 13.3f * std::pow(Re, -0.966f);
    if (Re < 881.1f * std::pow(gap, 1.136f)) return 5.623f * std::pow(Re, -0.73f);
    if (Re <= 31031.0f * std::pow(gap, 2.44f)) return 0.0144f * std::pow(Re, 0.15f) / gap;
    return std::pow(Re, -0.26f);
  }
  case 4:
    if (Re < 25.0f) return 11.0f * std::pow(Re, -0.939f);
    if (Re < 100.7f) return 5.623f * std::pow(Re, -0.73f);
    return 0.511f * std::pow(Re, -0.21f);
  default: return 0.0f;
  }
}

}  // namespace

float CTSF01(float Re, int phase, int kind) {
  if (kind == kExchangerTubeChannel && enhancementPoints.firstSet != 0) {
    float y1 = 0.0f;
    float y2 = 0.0f;
    CTSUTB(enhancementPoints.firstSet, Re, y1, y2);
    return y1;
  }
  if (kind == kExchangerTubeChannel && qtinsr.insertCode > 1) {
    float f = 0.0f;
    CTSTTF(Re, cxgeom.insideDiameter, f);
    return f;
  }
  if (kind == kFrictionlessChannel || !(Re > 0.0f)) return 0.0f;
  if (kind == kBankChannel || kind == 7) return tubeBank(Re);
  if (kind == kGapChannel || kind == 3) {
    if (Re <= 80.0f) return 11.0f / Re;
    return 0.28f * std::pow(Re, -0.162f);
  }
  const float fP = plainTube(Re, phase);
  if (kind == kRectangularChannel) return rectangularChannel(Re, fP, shellChannels.b);
  if (kind == 6) return rectangularChannel(Re, fP, shellChannels.b2);
  return fP;
}

void CTSTTF(float Re, float D, float& f) {
  f = 0.0f;
  if (qtinsr.insertCode != 2) return;
  if (!(Re > 0.0f) || !(D > 0.0f) || !(qtinsr.tapeTwistPitch > 0.0f)) return;
  const float y = qtinsr.tapeTwistPitch / D;
  const float t = qtinsr.tapeThickness / D;
  const float open = kPi - 4.0f * t;
  if (!(open > 0.0f)) return;

  const float w = kPi / (2.0f * y);
  const float S1 = std::sqrt(1.0f + w * w);
  const float S2 = kPi / open;
  const float S3 = (kPi + 2.0f - 2.0f * t) / open;
  const float Sw = Re * S1 * S2 / std::sqrt(y);
  const float fL = (15.767f / Re) * S1 * S1 * S2 * S3 * S3 *
                   std::pow(1.0f + 0.000001f * std::pow(Sw, 2.55f), 0.166667f);
  const float fT = (0.0791f / std::pow(Re, 0.25f)) * std::pow(S2, 1.75f) * std::pow(S3, 1.25f) *
                   (1.0f + 2.757f / std::pow(y, 1.29f));
  const float ratio = fT / fL;
  if (ratio > 10.0f) {
    f = fT;
  } else if (ratio < 0.1f) {
    f = fL;
  } else {
    // (fL^10 + fT^10)^0.1, scaled by the larger so that no power leaves the
    // range of a float.
    const float m = std::max(fL, fT);
    f = m * std::pow(std::pow(fL / m, 10.0f) + std::pow(fT / m, 10.0f), 0.1f);
  }
}

namespace {

// The points a lookup reads are compared and copied as a whole set's worth
// from its first point, which stays a fixed-size copy.
using SetPoints = std::array<float, kPointsPerSet>;
constexpr int kAllPoints = kEnhancementSets * kPointsPerSet;

// The factors of the last lookup with the points they came from. The tube
// side asks for the factors at one Reynolds number several times per element
// (the check that the package can carry them, both passes of the
// coefficient), so a lookup of the same set and Reynolds number in the same
// points gives the kept factors.
struct KeptFactors {
  bool known = false;
  int set = 0;
  std::uint32_t reynolds = 0;
  int first = 0;
  int last = 0;
  SetPoints lnRe{}, lnF{}, lnJ{};
  float y1 = 0.0f;
  float y2 = 0.0f;
  bool outside = false;
};
KeptFactors keptFactors;

bool samePoints(const FArray<float, kAllPoints>& column, int first, const SetPoints& kept) {
  return std::memcmp(column.data() + (first - 1), kept.data(), sizeof(SetPoints)) == 0;
}

void copyPoints(const FArray<float, kAllPoints>& column, int first, SetPoints& kept) {
  std::memcpy(kept.data(), column.data() + (first - 1), sizeof(SetPoints));
}

// The factors from the points first..last of the set.
bool tableFactors(int first, int last, float Re, float& y1, float& y2) {
  const EnhancementPoints& e = enhancementPoints;
  const std::span<const float> lnRe(e.lnReynolds.data(), e.lnReynolds.size());
  const std::span<const float> lnF(e.lnFriction.data(), e.lnFriction.size());
  const std::span<const float> lnJ(e.lnColburn.data(), e.lnColburn.size());
  const float u = std::log(Re);
  float v1 = 0.0f;
  float v2 = 0.0f;
  interpolateLinearPair(first, last, lnRe, lnF, lnJ, u, v1, v2);
  y1 = fromLog(v1);
  y2 = fromLog(v2);
  // The points are in increasing Reynolds number. The kernel also reports a
  // value exactly at the last point as extrapolated; only a Reynolds number
  // outside the tabulated range counts.
  return u < e.lnReynolds(first) || u > e.lnReynolds(last);
}

}  // namespace

bool performanceTableFactors(int set, float Re, float& y1, float& y2) {
  y1 = 0.0f;
  y2 = 0.0f;
  if (set < 1 || set > kEnhancementSets || !(Re > 0.0f)) return false;
  const EnhancementPoints& e = enhancementPoints;
  const int first = e.startIndex(set);
  const int last = e.endIndex(set);
  if (first < 1 || last < first) return false;
  if (first + kPointsPerSet - 1 > kAllPoints || last - first + 1 > kPointsPerSet)
    return tableFactors(first, last, Re, y1, y2);

  KeptFactors& k = keptFactors;
  const auto reynolds = std::bit_cast<std::uint32_t>(Re);
  if (k.known && k.set == set && k.reynolds == reynolds && k.first == first && k.last == last &&
      samePoints(e.lnReynolds, first, k.lnRe) && samePoints(e.lnFriction, first, k.lnF) &&
      samePoints(e.lnColburn, first, k.lnJ)) {
    y1 = k.y1;
    y2 = k.y2;
    return k.outside;
  }
  k.known = false;
  const bool outside = tableFactors(first, last, Re, y1, y2);
  copyPoints(e.lnReynolds, first, k.lnRe);
  copyPoints(e.lnFriction, first, k.lnF);
  copyPoints(e.lnColburn, first, k.lnJ);
  k.set = set;
  k.reynolds = reynolds;
  k.first = first;
  k.last = last;
  k.y1 = y1;
  k.y2 = y2;
  k.outside = outside;
  k.known = true;
  return outside;
}

void CTSUTB(int set, float Re, float& y1, float& y2) {
  if (performanceTableFactors(set, Re, y1, y2)) CPKMSG(kExtrapolatedMessage);
}

}  // namespace keld::engine
