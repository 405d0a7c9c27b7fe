#include "engine/correlations/cplchf.h"

#include <cmath>

#include "engine/common/twophase_state.h"

namespace keld::engine {

namespace {
constexpr float kPi = 3.14159f;
constexpr float kGravity = 9.807f;
}  // namespace

void CPLCHF(int kind, float D, float p, int layout, float A, const PropertyPoint& record,
            float dTsub, float N, float& qc, FArray<int, 2>& flags) {
  flags(1) = 0;
  flags(2) = 0;
  const float rhoL = record(1);
  const float cpL = record(2);
  const float sigma = record(5);
  const float hfg = record(8);
  const float rhoV = record(11);
  if (!(D > 0.0f && sigma > 0.0f && rhoL > rhoV && rhoV > 0.0f && hfg > 0.0f)) {
    qc = 0.0f;  // no critical heat flux without the properties of the form
    return;
  }
  // 1-3. Zuber's critical heat flux with the Lienhard-Dhir factor of the
  // dimensionless radius (0.118 for large cylinders, 0.123 / R'^0.25 below
  // R' = 1.17).
  const float drho = rhoL - rhoV;
  const float Rp = 0.5f * D * std::sqrt(drho * kGravity / sigma);
  const float C = Rp >= 1.17f ? 0.118f : 0.123f / std::pow(Rp, 0.25f);
  qc = C * std::sqrt(rhoV) * hfg * std::pow(drho * kGravity * sigma, 0.25f);
  // 4. Subcooling.
  if (dTsub > 0.1f) qc *= 1.0f + 0.1f * std::pow(rhoL / rhoV, 0.75f) * cpL * dTsub / hfg;
  // 5. Bundle parameter; a kind or layout outside the cases keeps the last.
  float& psi = twoPhaseState.bundleParameter;
  if (kind == 0 || kind == 1) {
    if (D * N > 0.0f) psi = A / (kPi * D * N);
  } else if (kind == 2 && A * D > 0.0f) {
    if (layout == 1 || layout == 2) {
      psi = 0.351f * p * p / (A * D);
    } else if (layout == 3 || layout == 4) {
      psi = 0.405f * p * p / (A * D);
    }
  }
  // 6. Bundle factor qc (1/Fb^4 + 1)^(-1/4), written as qc Fb / (Fb^4 + 1)^(1/4),
  // which is 0 for a bundle parameter of 0.
  if (kind >= 0 && kind <= 2) {
    const float Fb = 6.306f * std::pow(std::fmax(psi, 0.0f), 0.975f);
    qc *= Fb / std::pow(Fb * Fb * Fb * Fb + 1.0f, 0.25f);
  }
}

void CFBHOR(float D, float Tw, float T, float u, float rhoL, float rhoV, float cpV, float muV,
            float kV, float hfg, float& h) {
  const float dT = Tw - T;
  if (!(dT > 0.0f && D > 0.0f && muV > 0.0f && rhoL > rhoV && rhoV > 0.0f)) {
    h = 0.0f;  // film boiling needs a wall above the liquid
    return;
  }
  // 1. Latent heat with the vapour superheat, hfg (1 + 0.68 cpV dT / hfg).
  const float hfgp = hfg + 0.68f * cpV * dT;
  // 2. Free convection (Bromley, 0.62); 3. forced convection past the tube.
  const float hn =
      0.62f *
      std::pow(kV * kV * kV * (rhoL - rhoV) * rhoV * kGravity * hfgp / (dT * D * muV), 0.25f);
  const float hf = 2.7f * std::sqrt(std::fmax(u, 0.0f) * kV * rhoV * hfgp / (dT * D));
  // 4.
  h = std::pow(hf * hf * hf + hn * hn * hn, 0.33333f);
}

void CFBFLT(float Tw, float T, float rhoL, float rhoV, float cpV, float muV, float kV, float hfg,
            float sigma, float x, float& h) {
  const float dT = Tw - T;
  if (!(dT > 0.0f && muV > 0.0f && sigma > 0.0f && rhoL > rhoV && rhoV > 0.0f)) {
    h = 0.0f;
    return;
  }
  // 1, 2. Berenson's flat-surface form (0.425).
  const float hfgp = hfg + 0.5f * cpV * dT;
  const float drho = rhoL - rhoV;
  h = 0.425f * std::pow(std::pow(drho, 1.5f) * kV * kV * kV * std::pow(kGravity, 1.5f) * rhoV *
                            hfgp / (std::sqrt(sigma) * dT * muV),
                        0.25f);
  // 3, 4. Homogeneous void fraction.
  const float alpha = x > 1.0e-6f && x < 1.0f - 1.0e-6f ? x / ((1.0f - x) * rhoV / rhoL + x) : 0.0f;
  h *= std::sqrt(1.0f - alpha);
}

}  // namespace keld::engine
