#include "engine/correlations/cvoidf.h"

#include <algorithm>
#include <cmath>

#include "engine/common/last_call.h"

namespace keld::engine {

namespace {
constexpr float kPi = 3.14159f;
// Largest decimal exponent whose power of ten a float holds.
constexpr float kLargestDecade = 38.0f;
}  // namespace

void CVOIDF(float G, float x, float rhoL, float rhoV, float muL, float muV, float d, float s,
            float& S, float& alpha, int& status) {
  // 1, 2. Liquid and vapour ends.
  status = kVoidValid;
  S = 1.0f;
  alpha = 0.0f;
  if (x < 1.0e-6f) return;
  alpha = 1.0f;
  if (x > 0.9999f) return;

  // 3. Input the correlation cannot take.
  if (s < -1.0001f || s > 1.0001f || std::fabs(G) <= 0.001f || !(d > 0.0f) || !(muL > 0.0f) ||
      !(muV > 0.0f) || !(rhoV > 0.0f) || !(rhoL > 0.0f)) {
    status = kVoidInvalidInput;
    return;
  }

  status = voidSlipCorrelation(G, x, rhoL, rhoV, muL, muV, d, s, S, alpha);
}

namespace {

// The correlation's results for one state.
struct VoidSlip {
  float S = 1.0f;
  float alpha = 0.0f;
  int status = kVoidValid;
};

// The flow groups of the properties and of the mass flux. An element asks
// for its tube's void fraction at two qualities (the element's and the
// tube's mean) in the same bulk state, and each caller keeps its own mass
// flux along the tube, so the group of the last state and those of the
// last two mass fluxes are kept.
float propertyGroup(float rhoL, float rhoV, float muL, float muV) {
  static LastCall<4, float> kept;
  const auto key = inputWords(rhoL, rhoV, muL, muV);
  if (const float* Y = kept.find(key)) return *Y;
  const float Y = std::log10(rhoV / rhoL) + 0.2f * std::log10(muL / muV);
  kept.keep(key, Y);
  return Y;
}

float massFluxGroup(float G) {
  static RecentCalls<1, float, 2> kept;
  const auto key = inputWords(G);
  if (const float* Z = kept.find(key)) return *Z;
  const float Z = std::max(std::log10(std::fabs(G)), 1.0f);
  kept.keep(key, Z);
  return Z;
}

VoidSlip evaluateVoidSlip(float G, float x, float rhoL, float rhoV, float muL, float muV, float d,
                          float s) {
  VoidSlip r;
  float& S = r.S;
  float& alpha = r.alpha;
  // 4. The flow groups.
  const float X = x * rhoL / ((1.0f - x) * rhoV);
  const float lX = std::log10(X);
  const float Y = propertyGroup(rhoL, rhoV, muL, muV);
  const float Z = massFluxGroup(G);

  // 5. Inclination factor.
  float K = 0.0f;
  if (s > 0.999f) {
    K = 1.482f;
  } else if (std::fabs(s) < 0.001f) {
    K = 1.667f;
  } else if (s < -0.999f) {
    K = 1.081f;
  } else {
    const float c = std::sqrt(1.0f - s * s);
    const float theta = std::atan(s / c) * 180.0f / kPi;
    const float w = 2.0f * s * c;
    K = theta > 0.0f ? 1.667f - 0.00206f * theta + 0.247f * w
                     : 1.667f + 0.00652f * theta + 0.772f * w;
  }

  // 6, 7. Slip ratio and void fraction; 1 / (S / X + 1) written as X / (S + X)
  // so that a large slip ratio cannot overflow.
  const float E =
      -K * Y * (1.0f + (1.0f + 0.1377f * Z) * (Y + 4.007f) * 0.1292f * Y * (1.0f - 0.3792f * lX)) /
      (Z + 0.7563f);
  S = std::max(std::pow(10.0f, std::min(E, kLargestDecade)), 1.0f);
  alpha = X / (S + X);

  // 8. Range of the correlation.
  if (Y > -0.108f || Y < -3.77f || G > 9086.0f || G < 11.0f || d < 0.009f || d > 0.216f)
    r.status = kVoidOutOfRange;
  return r;
}

}  // namespace

int voidSlipCorrelation(float G, float x, float rhoL, float rhoV, float muL, float muV, float d,
                        float s, float& S, float& alpha) {
  // The condensing tube's second pass asks again for the first pass's state
  // (its mean quality and bulk properties), so the last state's results are
  // kept.
  static LastCall<8, VoidSlip> kept;
  const auto key = inputWords(G, x, rhoL, rhoV, muL, muV, d, s);
  VoidSlip r;
  if (const VoidSlip* known = kept.find(key)) {
    r = *known;
  } else {
    r = evaluateVoidSlip(G, x, rhoL, rhoV, muL, muV, d, s);
    kept.keep(key, r);
  }
  S = r.S;
  alpha = r.alpha;
  return r.status;
}

}  // namespace keld::engine
