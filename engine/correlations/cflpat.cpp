/*
 * Turns phase densities, mass flux, quality and the sine of the channel's slope into one
 * flow-pattern code. CFLPAT derives superficial velocities, sorts the flow by direction and builds
 * the coordinates of the matching map; CFLPVT or CFLPHZ then finds the region by comparing them
 * with fitted boundary curves. Each map numbers its regions from 1 and has its own out-of-range
 * number, and CFLPAT converts that local number to the public code.
 */
#include "engine/correlations/cflpat.h"

#include <cmath>

namespace keld::engine {

namespace {

constexpr float kGravity = 9.807f;
// Out-of-range patterns of the maps.
constexpr int kHorizontalOut = 6;
constexpr int kUpflowOut = 6;
// Differs from kUpflowOut because 4 is a real region of the upflow map; CFLPAT tests each result
// against the constant of its own map.
constexpr int kDownflowOut = 4;

// Hewitt-Roberts upflow map; PL, PG the liquid and vapour momentum fluxes.
int upflowPattern(float PL, float PG) {
  if (PG > 100000.0f || PG < 0.01f || PL < 0.1f || PL > 1000000.0f) return kUpflowOut;
  // Region 4 lies between B1 and B2. B1 climbs from 525 at PG = 32 to about 5200 at PG = 57, where
  // it meets B2 and the region closes; hence the single limit 5200 from there up to PG = 100.
  if (PG <= 57.0f) {
    float B1 = 0.0f;
    float B2 = 5200.0f;
    if (PG <= 1.0f) {
      B1 = 6.5f * std::pow(PG / 0.1f, 0.4375f);
      B2 = 32000.0f * std::pow(PG / 1.15f, -1.4175f);
    } else if (PG <= 3.2f) {
      B1 = 17.8f * std::pow(PG, 0.7496f);
      B2 = 32000.0f * std::pow(PG / 1.15f, -1.4175f);
    } else if (PG <= 10.0f) {
      B1 = 17.8f * std::pow(PG, 0.7496f);
      B2 = 7500.0f * std::pow(PG / 3.2f, -0.3214f);
    } else if (PG <= 32.0f) {
      B1 = 100.0f * std::pow(PG / 10.0f, 1.4256f);
    } else {
      B1 = 525.0f * std::pow(PG / 32.0f, 3.9719f);
    }
    if (PL > B2) return 5;
    if (PL > B1) return 4;
    return 3;
  }
  if (PG <= 100.0f) return PL > 5200.0f ? 5 : 3;
  const float B4 = 10.0f * std::pow(PG / 100.0f, -2.5129f);
  float B5 = 1150.0f;
  if (PG > 3200.0f) {
    B5 = 1575.0f * std::pow(PG / 3200.0f, 0.9016f);
  } else if (PG > 1000.0f) {
    B5 = 1150.0f * std::pow(PG / 1000.0f, 0.2704f);
  }
  if (PL > B5) return 2;
  if (PL > B4) return 1;
  return 3;
}

// Golan-Stenning downflow map; jL, jG the superficial velocities.
int downflowPattern(float jL, float jG) {
  if (jL < 0.0f || jG < 0.0f) return kDownflowOut;
  // For jL of 0 or more this boundary lies above the next one, so the order of the tests matters.
  // jL = 2 has the limits 2.347 and 1.6, and jG = 1.8 gives 2.
  if (jG >= 1.3046f * jL - 0.262f) return 1;
  if (jG >= jL - 0.4f) return 2;
  return 3;
}

}  // namespace

void CFLPAT(float rhoL, float rhoG, float muL, float /*muG*/, float x, float G, float s, float fL,
            float fG, float D, float& abscissa, float& ordinate, int& code) {
  abscissa = 0.0f;
  ordinate = 0.0f;
  code = kOutsideMap;
  if (!(rhoL > 0.0f) || !(rhoG > 0.0f)) return;

  // 1, 2. Superficial velocities and the direction class.
  const float jG = G * x / rhoG;
  const float jL = G * (1.0f - x) / rhoL;
  const int direction = std::fabs(s) < 0.5f ? kHorizontalFlow
                        : s <= -0.5f        ? kDownwardFlow
                                            : kUpwardFlow;
  int pattern = 0;

  if (direction == kDownwardFlow) {
    abscissa = jL;
    ordinate = jG;
    CFLPVT(direction, abscissa, ordinate, pattern);
    code = pattern == kDownflowOut ? kOutsideMap : 20 + pattern;
    return;
  }
  if (direction == kUpwardFlow) {
    abscissa = rhoL * jL * jL;
    ordinate = rhoG * jG * jG;
    CFLPVT(direction, abscissa, ordinate, pattern);
    code = pattern == kUpflowOut ? kOutsideMap : 10 + pattern;
    return;
  }

  // 3. Horizontal.
  if (!(x > 0.0f) || x > 1.0f || G < 0.0f || !(D > 0.0f) || !(muL > 0.0f) || !(fG > 0.0f) ||
      fL < 0.0f || !(rhoL > rhoG))
    return;
  const float oneMinusX = 1.0f - x;
  const float buoyancy = (rhoL - rhoG) * kGravity;
  const float dPL = 4.0f * fL * G * G * oneMinusX * oneMinusX / (2.0f * rhoL * D);
  // x = 0 was rejected above, so the division holds; x = 1 passes and gives X = 0, which CFLPHZ
  // reports as outside the map.
  const float X = std::sqrt(fL * rhoG / (fG * rhoL)) * oneMinusX / x;
  const float F = std::sqrt(rhoG / (buoyancy * D)) * jG;
  const float K = F * std::sqrt(rhoL * jL * D / muL);
  const float T = std::sqrt(dPL / buoyancy);
  CFLPHZ(X, F, K, T, pattern);
  code = pattern == kHorizontalOut ? kOutsideMap : pattern;
  abscissa = X;
  ordinate = pattern == 1 || pattern == 2 ? K : pattern == 3 ? F : T;
}

void CFLPHZ(float X, float F, float K, float T, int& pattern) {
  pattern = kHorizontalOut;
  if (X < 0.001f || X > 10000.0f) return;
  // 2.303 is ln 10, so L is the decimal logarithm of X and exp(2.303 y) below is 10^y. X = 1 gives
  // L = 0, FA = 0.282 and KC = 5.87.
  const float L = std::log(X) / 2.303f;
  const float FA = 1.0f / (0.7f * X * X + 2.0f * X + 0.85f);
  if (F <= FA) {
    if (F < 0.001f) return;
    const float KC = std::exp(2.303f * (0.778f - 0.2118f * (L + 0.2076f) * (L + 0.2076f)));
    pattern = K <= KC ? 1 : 2;
    return;
  }
  if (F < 0.001f || F > 10.0f) return;
  if (X <= 1.6f) {
    pattern = 3;
    return;
  }
  const float TD = std::exp(2.303f * (0.065f - 0.0569f * (L + 0.283f) * (L + 0.283f)));
  pattern = T <= TD ? 4 : 5;
}

void CFLPVT(int direction, float abscissa, float ordinate, int& pattern) {
  if (direction == kDownwardFlow) {
    pattern = downflowPattern(abscissa, ordinate);
  } else if (direction == kUpwardFlow) {
    pattern = upflowPattern(abscissa, ordinate);
  } else {
    pattern = 0;
  }
}

}  // namespace keld::engine
