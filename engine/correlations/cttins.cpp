#include "engine/correlations/cttins.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/common/correlation_blocks.h"
#include "engine/correlations/cpkmsg.h"

namespace keld::engine {

namespace {
constexpr float kPi = 3.14159f;
constexpr float kGravity = 9.805f;
// Package message: incorrect input to the in-tube single-phase heat transfer.
constexpr int kIncorrectInputMessage = 13;

// Length for the Graetz number of the element between x1 and x2: the length
// at which the mean-coefficient form gives the element's mean coefficient.
float graetzLength(float x1, float x2) {
  float L = x2;
  if (x1 >= 1.0e-4f) {
    if (std::fabs(x1 - x2) <= 1.0e-4f) {
      const float c = 1.5f * std::pow(std::fabs(x1 * x2), 1.0f / 6.0f);
      L = c * c * c;
    } else {
      const float span =
          std::pow(std::fabs(x2), 2.0f / 3.0f) - std::pow(std::fabs(x1), 2.0f / 3.0f);
      // A zero span (x2 = -x1) has no such length: the floor below.
      L = 0.0f;
      if (span != 0.0f) {
        const float c = std::fabs(x2 - x1) / span;
        L = c * c * c;
      }
    }
  }
  return std::max(L, 0.001f);
}

}  // namespace

void CTTINS(float G, float d, float x1, float x2, int code, float Tw, float muW,
            const PropertyPoint& record, float& h) {
  if (qtinsr.insertCode != 2) return;

  // 1. Properties of the phase of the heating code.
  const int phase = std::abs(code);
  const int base = phase == 2 ? 10 : 0;
  const float rho = record(base + 1);
  const float cp = record(base + 2);
  const float mu = record(base + 3);
  const float k = record(base + 4);
  const float beta = record(base + 7);
  const float T = record(22);
  const float H = qtinsr.tapeTwistPitch;
  const float delta = qtinsr.tapeThickness;
  const bool valid = (phase == 1 || phase == 2) && d > 0.0f && H > 0.0f && mu > 0.0f && cp > 0.0f &&
                     k > 0.0f && muW > 0.0f && G >= 0.0f && kPi - 4.0f * delta / d > 0.0f &&
                     (phase == 1 || (T > 0.0f && Tw > 0.0f));
  if (!valid) {
    h = 0.0f;
    CPKMSG(kIncorrectInputMessage);
    return;
  }
  const float Pr = cp * mu / k;

  // 2, 3. Graetz length, tape geometry and Reynolds number.
  const float L = graetzLength(x1, x2);
  const float y = H / d;
  const float w = kPi / (2.0f * y);
  const float S1 = std::sqrt(w * w + 1.0f);
  const float S2 = kPi / (kPi - 4.0f * delta / d);
  const float S3 = (kPi + 2.0f - 2.0f * delta / d) / (kPi - 4.0f * delta / d);
  const float Re = G * d / mu;

  // 4. Regime: 1 laminar, 2 transition, 3 turbulent.
  const int regime = Re <= 3500.0f ? 1 : Re <= 1.0e4f ? 2 : 3;

  // 5. Laminar swirl flow with free convection. The bracket is formed in
  // double: near the start of heating its terms exceed the range of a float.
  float Nul = 0.0f;
  if (regime <= 2) {
    const float Rel = regime == 1 ? Re : 3500.0f;
    const float Sw = Rel * S1 * S2 / std::sqrt(y);
    const float Gz = (kPi / 4.0f) * d * d * G * cp / (k * L);
    const float Ra = std::max(
        std::fabs(T - Tw) * d * d * d * rho * rho * kGravity * beta * Pr / (mu * mu), 0.0f);
    const double developing = std::pow(1.0 + 0.0951f * std::pow(double{Gz}, 0.894), 2.5) +
                              6.413E-9f * std::pow(Sw * std::pow(double{Pr}, 0.391), 3.835);
    const double buoyant = 2.132E-14f * std::pow(double{Rel} * S2 * Ra, 2.23);
    Nul = 4.612f * static_cast<float>(std::pow(developing * developing + buoyant, 0.1)) *
          std::pow(mu / muW, 0.14f);
  }

  // 6. Turbulent swirl flow with its wall correction.
  float Nut = 0.0f;
  if (regime >= 2) {
    const float Ret = regime == 2 ? 1.0e4f : Re;
    float phi = 1.0f;
    switch (code) {
    case -1: phi = std::pow(mu / muW, 0.3f); break;
    case 1: phi = std::pow(mu / muW, 0.18f); break;
    case -2: phi = std::pow(T / Tw, 0.15f); break;
    default:  // 2
      phi = std::pow(T / Tw, 0.45f);
      break;
    }
    Nut = 0.023f * std::pow(Ret, 0.8f) * std::pow(Pr, 0.4f) * std::pow(S2, 0.8f) *
          std::pow(S3, 0.2f) * (1.0f + 0.769f / y) * phi;
  }

  // 7. Coefficient.
  if (regime == 1) {
    h = Nul * k / d;
  } else if (regime == 2) {
    h = (k / d) * (Nul + (Nut - Nul) * (Re - 3500.0f) / 6500.0f);
  } else {
    h = Nut * k / d;
  }
}

}  // namespace keld::engine
