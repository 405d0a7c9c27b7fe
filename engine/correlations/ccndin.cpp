#include "engine/correlations/ccndin.h"

#include <algorithm>
#include <cmath>

#include "engine/common/last_call.h"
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

namespace {

// The dimensionless film temperature T+ of a film of Reynolds number Re and
// Prandtl number Pr, from the dimensionless film thickness d+.
float filmTemperature(float Re, float Pr) {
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
  if (dPlus <= 5.0f) return dPlus * Pr;
  if (dPlus <= 30.0f) return 5.0f * (Pr + std::log(1.0f + Pr * (0.2f * dPlus - 1.0f)));
  return 5.0f * (Pr + std::log(1.0f + 5.0f * Pr) + 0.5f * std::log(dPlus / 30.0f));
}

// 3. No film, no shear or no Prandtl number: no coefficient.
float filmCoefficient(float TPlus, float cp, float rho, float tau) {
  return TPlus > 0.0f && rho * tau > 0.0f ? std::sqrt(rho * tau) * cp / TPlus : 0.0f;
}

// What the film method takes from the flow, the bulk state and the tube
// alone (not from the interface and wall temperatures, the heat flux or the
// pressure gradient).
struct FlowTerms {
  float PrL = 0.0f;
  float area = 0.0f;
  float uV = 0.0f;
  float xc = 0.0f;
  float ReL = 0.0f;
  float eps = 0.0f;
  int flag = 0;
  float C = 0.0f;      // the gravity film's perimeter factor (eps above 1E-5)
  float lgPr = 0.0f;   // log10 PrL where PrL is above 0 (see below)
  float TPlus = 0.0f;  // the shear film's T+ (where that film is formed)
};

FlowTerms flowTerms(float W, float x, float D, bool horizontal, bool vertical, float rhoL,
                    float cpL, float muL, float kL, float rhoV, float muV) {
  FlowTerms t;
  t.PrL = cpL * muL / kL;
  t.area = kQuarterPi * D * D;
  t.uV = x * W / (t.area * rhoV);

  // 4, 5. Gravity-controlled share of the perimeter and the phase Reynolds
  // numbers.
  const float G = W / t.area;
  float eps = x >= 1.0f - 1.0e-5f ? 1.0f : 0.0f;
  t.xc = x > 1.0f - 1.0e-5f ? 0.99f : x;
  const float ReV = t.xc * G * D / muV;
  t.ReL = (1.0f - t.xc) * G * D / muL;

  // 6. Stratified analysis.
  if (!vertical && ReV >= 1.0e-5f && x < 1.0f - 1.0e-5f) {
    t.flag = 1;
    const float Ga = (rhoL - rhoV) * rhoL * D * D * D * kGravity / (muL * muL);
    if (t.ReL >= 1.0e-5f && std::sqrt(t.ReL) * std::pow(ReV, 0.6f) > 6.4e-5f * Ga) {
      eps = 1.74e-5f * Ga / std::sqrt(ReV * t.ReL);
    } else {
      eps = 0.27f * std::pow(ReV, 0.1f);
    }
    eps = std::min(eps, 1.0f);
  }
  t.eps = eps;
  if (!vertical && eps > 1.0e-5f) {
    const float a = eps * kPi;
    t.C = 0.9036f - a * a * (0.0153f + 2.57e-5f * std::pow(a, 4.0f));
    // For the shear raising the gravity film; formed here only where it
    // cannot fail.
    if (t.PrL > 0.0f) t.lgPr = std::log10(t.PrL);
  }
  if (!horizontal || 1.0f - eps > 1.0e-5f) t.TPlus = filmTemperature(t.ReL, t.PrL);
  return t;
}

}  // namespace

void CFILMH(float Re, float Pr, float cp, float rho, float tau, float& h) {
  h = filmCoefficient(filmTemperature(Re, Pr), cp, rho, tau);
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
  // The element's passes ask again with only the temperatures, the flux and
  // the gradient changed, so the flow's terms of the last call are kept.
  static LastCall<10, FlowTerms> kept;
  const auto key = inputWords(W, x, D, angle, rhoL, cpL, muL, kL, rhoV, muV);
  const FlowTerms* known = kept.find(key);
  const FlowTerms t = known != nullptr
                          ? *known
                          : flowTerms(W, x, D, horizontal, vertical, rhoL, cpL, muL, kL, rhoV, muV);
  if (known == nullptr) kept.keep(key, t);
  const float eps = t.eps;
  flag = t.flag;

  // 2, 3. Wall shear, corrected for the suction of the condensing vapour.
  const float tau0 = -(D / 4.0f) * dpdz;
  const float m = dhdx != 0.0f ? q / dhdx : 0.0f;
  const float b = tau0 > 0.0f ? m * t.uV / tau0 : 0.0f;
  float f = 1.0f;
  if (b > 0.001f && b < 85.0f) {
    f = b / (1.0f - std::exp(-b));
  } else if (b >= 85.0f) {
    CPKMSG(kMassTransferMessage);
  }
  const float tau = -(D / 4.0f) * f * dpdz;

  // 7. Gravity-controlled film over the upper part, raised by vapour shear.
  float hS = 0.0f;
  if (!vertical && eps > 1.0e-5f) {
    const float C = t.C;
    const float dT = std::fabs(Ts - Tw);
    const float K =
        (Ts - Tw) * D * rhoL * kL * tau * tau / ((rhoL - rhoV) * muL * muL * muL * hfg * kGravity);
    float F = 1.0f;
    if (K > 416.7f) {
      const float L = t.PrL > 0.0f ? t.lgPr : std::log10(t.PrL);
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
  if (!horizontal || 1.0f - eps > 1.0e-5f) hA = filmCoefficient(t.TPlus, cpL, rhoL, tau);

  // 9. Combination by regime.
  const float hH = eps * hS + (1.0f - eps) * hA;
  if (horizontal) {
    results(2) = hH;
    results(3) = hS;
    results(4) = hA;
    return;
  }
  float hF = 0.0f;
  CFFILM((1.0f - t.xc) * W, D, record, kLocalCondensingFilm, hF);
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
