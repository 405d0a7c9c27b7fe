#include "engine/correlations/cffilm.h"

#include <cmath>

#include "engine/common/value_helpers.h"

namespace keld::engine {

namespace {
constexpr float kPi = 3.14159f;
constexpr float kGravity = 9.807f;
}  // namespace

float localFilmCoefficient(float Re, float Pr, float Ka) {
  // Transition Reynolds numbers. The onset of turbulence 5100 Pr^-1.05 is
  // the package's constant; the published form of the correlation has
  // 5800 Pr^-1.06.
  float ReT = 5100.0f * std::pow(Pr, -1.05f);
  float ReW = 0.0f;
  float ReT2 = 0.0f;
  if (Ka > 0.0f) {
    ReW = 4.98f * std::pow(Ka, -0.2f);
    ReT2 = 230800.0f * std::pow(Ka, 0.11f) * std::pow(Pr, -1.625f);
  } else {
    ReW = 2460.0f * std::pow(Pr, -0.65f);
    ReT2 = 7663.0f * std::pow(Pr, -1.267f);
  }
  ReW = std::fmax(ReW, 40.0f);
  ReT = std::fmax(ReT, 40.0f);
  ReT2 = std::fmax(ReT2, 50.0f);
  const bool wavy = !(ReT <= ReW);
  const float ReLow = wavy ? ReW : ReT;

  // Laminar, wavy-laminar and turbulent forms.
  if (Re <= 30.0f) return 1.1f / cubeRoot(Re);
  if (Re <= ReLow) return 0.756f * std::pow(Re, -0.22f);
  if (wavy && Re <= ReT2) return 0.756f * std::pow(ReW, -0.22f);
  return 0.0038f * std::pow(Re, 0.4f) * std::pow(Pr, 0.65f);
}

void CFFILM(float W, float D, const PropertyPoint& record, int type, float& h) {
  // 1. No film: the film resistance vanishes.
  if (W < 1.0e-6f) {
    h = 1.0e6f;
    return;
  }
  const float rhoL = record(1);
  const float cpL = record(2);
  const float muL = record(3);
  const float kL = record(4);
  const float sigma = record(5);
  // Properties or a diameter the film forms cannot use give no coefficient.
  if (!(D > 0.0f && rhoL > 0.0f && cpL > 0.0f && muL > 0.0f && kL > 0.0f)) {
    h = 0.0f;
    return;
  }
  const float Re = 4.0f * (W / (kPi * D)) / muL;
  const float Pr = cpL * muL / kL;
  const float Lf = std::cbrt(muL * muL / (rhoL * rhoL * kGravity));

  if (type == kLocalCondensingFilm) {
    const float Ka =
        sigma > 1.0e-6f ? kGravity * std::pow(muL, 4.0f) / (rhoL * std::pow(sigma, 3.0f)) : 0.0f;
    h = localFilmCoefficient(Re, Pr, Ka) * kL / Lf;
    return;
  }

  if (type == kFallingFilm) {
    // 5. Laminar and turbulent film thicknesses.
    const float A = 0.91f * Lf * cubeRoot(Re);
    const float B = 0.2077f * Lf * std::pow(Re, 0.5333f);
    const float R = Re / 4.0f;
    const float PrF = std::pow(Pr, 0.344f);
    if (R < 400.0f) {
      h = R < 615.0f * std::pow(Pr, -0.646f) ? 1.88f * kL / A
                                             : 0.0614f * (kL / A) * std::pow(R, 0.5333f) * PrF;
    } else if (R < 800.0f) {
      h = 0.00105f * (kL / B) * std::pow(R, 1.2f) * PrF;
    } else {
      h = 0.00621f * (kL / B) * std::pow(R, 0.9333f) * PrF;
    }
    return;
  }
  // The callers pass only the two types above.
  h = 0.0f;
}

}  // namespace keld::engine
