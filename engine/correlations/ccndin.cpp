#include "engine/correlations/ccndin.h"

#include <algorithm>
#include <cmath>

#include "engine/correlations/cffilm.h"
#include "engine/correlations/cpkmsg.h"

namespace keld::engine {

namespace {
constexpr float kPi = 3.14159f;
constexpr float kGravity = 9.81f;
constexpr float kQuarterPi = 0.7854f;
// Package message: mass-transfer correction of condensation out of range.
constexpr int kMassTransferMessage = 19;
}  // namespace

void CFILMH(float Re, float Pr, float cp, float rho, float tau, float& h) {
  // 1. Dimensionless film thickness.
  float dPlus = 0.0f;
  if (Re <= 50.0f) {
    dPlus = Re > 0.0f ? 0.7071f * std::sqrt(Re) : 0.0f;
  } else if (Re <= 1483.0f) {
    dPlus = 0.6323f * std::pow(Re, 0.5286f);
  } else {
    dPlus = 0.0504f * std::pow(Re, 0.875f);
  }
  // 2. Dimensionless temperature.
  float TPlus = 0.0f;
  if (dPlus <= 5.0f) {
    TPlus = dPlus * Pr;
  } else if (dPlus <= 30.0f) {
    TPlus = 5.0f * (Pr + std::log(1.0f + Pr * (0.2f * dPlus - 1.0f)));
  } else {
    TPlus = 5.0f * (Pr + std::log(1.0f + 5.0f * Pr) + 0.5f * std::log(dPlus / 30.0f));
  }
  // 3. No film, no shear or no Prandtl number: no coefficient.
  h = TPlus > 0.0f && rho * tau > 0.0f ? std::sqrt(rho * tau) * cp / TPlus : 0.0f;
}

void CCNDIN(float Ts, float Tw, float W, float q, float x, const PropertyPoint& record, float dpdz,
            float D, float angle, float /*xref*/, int /*option*/, FArray<float, 6>& results,
            int& flag) {
  // 1. Regime and properties.
  flag = 0;
  const bool horizontal = angle < 5.0f;
  const bool vertical = angle >= 85.0f;
  const float rhoL = record(1);
  const float cpL = record(2);
  const float muL = record(3);
  const float kL = record(4);
  const float hfg = record(8);
  const float rhoV = record(11);
  const float muV = record(13);
  const float dhdx = record(26);
  if (!(D > 0.0f && rhoL > rhoV && rhoV > 0.0f && cpL > 0.0f && muL > 0.0f && kL > 0.0f &&
        muV > 0.0f && hfg > 0.0f)) {
    // The film forms cannot use these properties: no coefficient.
    results(2) = 0.0f;
    results(3) = 0.0f;
    results(4) = 0.0f;
    return;
  }
  const float PrL = cpL * muL / kL;

  // 2, 3. Wall shear, corrected for the suction of the condensing vapour.
  const float area = kQuarterPi * D * D;
  const float tau0 = -(D / 4.0f) * dpdz;
  const float uV = x * W / (area * rhoV);
  const float m = dhdx != 0.0f ? q / dhdx : 0.0f;
  const float b = tau0 > 0.0f ? m * uV / tau0 : 0.0f;
  float f = 1.0f;
  if (b > 0.001f && b < 85.0f) {
    f = b / (1.0f - std::exp(-b));
  } else if (b >= 85.0f) {
    CPKMSG(kMassTransferMessage);
  }
  const float tau = -(D / 4.0f) * f * dpdz;

  // 4, 5. Gravity-controlled share of the perimeter and the phase Reynolds
  // numbers.
  const float G = W / area;
  float eps = x >= 1.0f - 1.0e-5f ? 1.0f : 0.0f;
  const float xc = x > 1.0f - 1.0e-5f ? 0.99f : x;
  const float ReV = xc * G * D / muV;
  const float ReL = (1.0f - xc) * G * D / muL;

  // 6. Stratified analysis.
  if (!vertical && ReV >= 1.0e-5f && x < 1.0f - 1.0e-5f) {
    flag = 1;
    const float Ga = (rhoL - rhoV) * rhoL * D * D * D * kGravity / (muL * muL);
    if (ReL >= 1.0e-5f && std::sqrt(ReL) * std::pow(ReV, 0.6f) > 6.4e-5f * Ga) {
      eps = 1.74e-5f * Ga / std::sqrt(ReV * ReL);
    } else {
      eps = 0.27f * std::pow(ReV, 0.1f);
    }
    eps = std::min(eps, 1.0f);
  }

  // 7. Gravity-controlled film over the upper part, raised by vapour shear.
  float hS = 0.0f;
  if (!vertical && eps > 1.0e-5f) {
    const float t = eps * kPi;
    const float C = 0.9036f - t * t * (0.0153f + 2.57e-5f * std::pow(t, 4.0f));
    const float dT = std::fabs(Ts - Tw);
    const float K =
        (Ts - Tw) * D * rhoL * kL * tau * tau / ((rhoL - rhoV) * muL * muL * muL * hfg * kGravity);
    float F = 1.0f;
    if (K > 416.7f) {
      const float L = std::log10(PrL);
      const float denominator = K + 6000.0f - 2000.0f * L;
      if (denominator > 0.0f) {
        const float Kp = K * std::pow(K - 416.66f, 0.29f) / denominator;
        F = std::max(((0.0524f - 0.0062f * L) * L + 0.02f) * Kp + 1.0f, 1.0f);
      }
    }
    hS = dT > 1.0e-5f
             ? C * F *
                   std::pow(rhoL * (rhoL - rhoV) * kGravity * hfg * kL * kL * kL / (muL * D * dT),
                            0.25f)
             : 1.0e20f;
  }

  // 8. Shear-controlled annular film.
  float hA = 0.0f;
  if (!horizontal || 1.0f - eps > 1.0e-5f) CFILMH(ReL, PrL, cpL, rhoL, tau, hA);

  // 9. Combination by regime.
  const float hH = eps * hS + (1.0f - eps) * hA;
  if (horizontal) {
    results(2) = hH;
    results(3) = hS;
    results(4) = hA;
    return;
  }
  float hF = 0.0f;
  CFFILM((1.0f - xc) * W, D, record, kLocalCondensingFilm, hF);
  const float hV = std::sqrt(hF * hF + hA * hA);
  if (vertical) {
    results(2) = hV;
    results(3) = hF;
    results(4) = hA;
    return;
  }
  const float w = angle / 90.0f;
  results(2) = (1.0f - w) * hH + w * hV;
  results(3) = hH;
  results(4) = hV;
}

}  // namespace keld::engine
