#include "engine/correlations/ctschf.h"

#include <algorithm>
#include <cmath>

#include "engine/correlations/cchflk.h"
#include "engine/correlations/cpkmsg.h"

namespace keld::engine {

namespace {
constexpr int kTrue = -1;
constexpr int kFalse = 0;
// Package message: density ratio of the tube-side critical heat flux out of
// the normal range.
constexpr int kDensityRatioMessage = 20;

// Density ratio rhoL / rhoV, 0 without a vapour density.
float densityRatio(float rhoL, float rhoV) { return rhoV > 1.0e-6f ? rhoL / rhoV : 0.0f; }

// Flags of a superficial velocity j against the bounds `high` vc and `low`
// vc; without a critical velocity any flow counts as high.
void velocityFlags(float j, float vc, float high, float low, int& fhigh, int& flow, int& fmid) {
  const bool above = vc > 0.0f ? j / vc > high : j > 0.0f;
  const bool below = vc > 0.0f ? j / vc < low : !(j > 0.0f);
  fhigh = above ? kTrue : kFalse;
  flow = below ? kTrue : kFalse;
  fmid = !above && !below ? kTrue : kFalse;
}
}  // namespace

void CTSCHF(float L, float d, float s, float G, const PropertyPoint& record, float dh, float& qc) {
  const float rhoL = record(1);
  const float sigma = record(5);
  const float hfg = record(8);
  const float rhoV = record(11);
  const float x = record(24);
  // 1. Table quality: negative for a subcooled stream.
  float xe = x;
  if (record(22) - record(18) < -0.1f && hfg > 0.0f) xe = -dh / hfg;
  // 2. Range of the water scaling.
  const float r = densityRatio(rhoL, rhoV);
  if (r > 1623.3f || r < 2.9f) CPKMSG(kDensityRatioMessage);
  // 3, 4. A channel of no inclination counts as upward flow.
  const float sPrime = std::fabs(s) < 0.01f ? 1.0f : s;
  CCHFSC(d, rhoV, rhoL, sPrime, hfg, L, G, x, xe, sigma, qc);
}

void CCHFSC(float d, float rhoV, float rhoL, float s, float hfg, float L, float G, float x,
            float xe, float sigma, float& qc) {
  // 1. Water of the same density ratio.
  float hw = 0.0f, Pw = 0.0f, Sw = 0.0f;
  CWATEQ(densityRatio(rhoL, rhoV), hw, Pw, Sw);
  // 2. Water mass flux G Sw / sqrt(sigma rhoL); without a surface tension the
  // mass flux is taken as it is.
  const float group = sigma * rhoL;
  float Gw = 0.0f;
  if (G > 1.0e-6f) Gw = group > 0.0f ? G * Sw / std::sqrt(group) : G;
  // 3, 4. Table value and the scale factor of the heat flux.
  float qw = 0.0f;
  CCHFLK(Pw, Gw, xe, qw);
  const float F = G > 1.0e-6f ? G * hfg / (Gw * hw) : hfg / hw;
  qc = qw * F;
  // 5. Channel corrections.
  CCHFKF(d, rhoV, rhoL, s, L, G, x, F, Pw, qc);
}

void CWATEQ(float r, float& hw, float& Pw, float& Sw) {
  // 1. Pressure of water with the density ratio r.
  if (r <= 1.39f) {
    Pw = 22060906.0f;
  } else {
    const float lr = std::log10(r);
    if (r <= 10.75f) {
      Pw = 4.792e6f + 1.7393e7f * std::exp(-0.95f * std::pow(lr, 2.51f));
    } else if (r <= 84.6f) {
      Pw = 3.7022e5f + 2.532e7f * std::exp(-0.82f * std::pow(lr, 1.84f));
    } else if (r <= 1624.5f) {
      Pw = 8468.0f + 5.3003e7f * std::exp(-1.4f * std::pow(lr, 1.3f));
    } else {
      Pw = 98459.266f;
    }
  }
  // 2-4. sqrt(sigma rhoL) and the latent heat of water at Pw.
  const float p = Pw / 2.21e7f;
  const float p2 = p * p, p3 = p2 * p, p4 = p3 * p, p5 = p4 * p;
  if (Pw <= 1.0e5f) {
    Sw = 7.444186f;
  } else if (Pw <= 2.0e6f) {
    Sw = 7.7f - 59.6f * p + 693.0f * p2 - 3449.0f * p3;
  } else if (Pw <= 2.05e7f) {
    Sw = 6.646f - 15.86f * p + 32.26f * p2 - 51.45f * p3 + 44.23f * p4 - 15.67f * p5;
  } else if (Pw <= 2.19e7f) {
    Sw = -32.4f + 75.63f * p - 43.167f * p2;
  } else {
    Sw = 0.15633348f;
  }
  if (Pw <= 1.0e5f) {
    hw = 2193331.2f;
  } else if (Pw <= 8.0e6f) {
    hw = 2.214e6f - 4.6275e6f * p + 1.3276e7f * p2 - 1.7924e7f * p3;
  } else if (Pw <= 2.1e7f) {
    hw = 3.1021e6f - 1.1492e7f * p + 3.4372e7f * p2 - 5.7226e7f * p3 + 4.7189e7f * p4 -
         1.565e7f * p5;
  } else if (Pw <= 2.19e7f) {
    hw = -8.4338e7f + 1.79794e8f * p - 9.531e7f * p2;
  } else {
    hw = 236167.11f;
  }
}

void CCHFKF(float d, float rhoV, float rhoL, float s, float L, float G, float x, float F, float Pw,
            float& qc) {
  // 1. Diameter factor.
  float K1 = 0.0f;
  if (d < 0.002f) {
    K1 = 1.587401f;
  } else if (d > 0.032f) {
    K1 = 0.62996054f;
  } else {
    K1 = std::pow(0.008f / d, 0.33333334f);
  }
  // 2. Homogeneous void fraction.
  const float alpha =
      x > 1.0e-6f && rhoL > 0.0f ? 1.0f / ((rhoV / rhoL) * (1.0f - x) / x + 1.0f) : 0.0f;
  // 3. Horizontal flow: stratification below the critical mass fluxes of the
  // liquid and the vapour.
  float Kh = 1.0f;
  if (std::fabs(s) <= 1.0e-6f && x > 1.0e-6f) {
    if (std::fabs(1.0f - x) <= 1.0e-6f) {
      Kh = 0.0f;
    } else {
      const float xp = std::max(x, 0.05f);
      int high = 0, low = 0, mid = 0;
      float vL = 0.0f, vV = 0.0f;
      CVLCRT(d, rhoV, rhoL, G, xp, high, low, mid, vL);
      CVGCRT(d, rhoV, rhoL, G, xp, high, low, mid, vV);
      const float GL = vL * rhoL / (1.0f - xp);
      const float GV = vV * rhoV / xp;
      if (G > GV) {
        Kh = 1.0f;
      } else if (G < GL) {
        Kh = 0.0f;
      } else {
        Kh = GV - GL > 1.0e-6f ? std::pow((G - GL) / (GV - GL), 0.8f) : 0.0f;
      }
      if (x < 0.05f) Kh = 1.0f - (1.0f - Kh) * 20.0f * x;
    }
  }
  // 4. Downflow at low mass flux (no factor where there is no flux to scale).
  float Kd = 1.0f;
  if (s < -1.0e-6f && G <= 400.0f && qc > 0.0f) {
    float q0 = 0.0f;
    CCHFLK(Pw, 0.0f, 0.0f, q0);
    q0 *= F;
    const float C =
        alpha < 0.8f ? 1.0f : (rhoL - 0.8f * (rhoL - rhoV)) / (rhoL - alpha * (rhoL - rhoV));
    Kd = ((q0 / qc + 1.0f) / 2.0f) * (1.0f - alpha) * C;
  }
  // 5. Short heated length.
  const float Kl = L > 0.0f && L / d <= 5.0f ? std::exp((d / L) * std::exp(2.0f * alpha)) : 1.0f;
  // 6.
  qc = Kd * qc * Kh * Kl * K1;
}

void CVGCRT(float d, float rhoV, float rhoL, float G, float x, int& fhigh, int& flow, int& fmid,
            float& vc) {
  const float jV = rhoV > 0.0f ? G * x / rhoV : 0.0f;
  const float jL = rhoL > 0.0f ? G * (1.0f - x) / rhoL : 0.0f;
  vc = 0.0f;
  if (rhoV > 0.0f && rhoL > rhoV) {
    if (rhoV / rhoL > 0.03f) {
      vc = std::sqrt(19.6133f * (rhoL - rhoV) * std::max(d, 0.0f) / rhoV);
    } else {
      const float C = d < 0.127f ? 11.5f - 28.6f * d : 7.9f;
      vc = C * std::pow(rhoL, 0.14f) / std::sqrt(rhoV) * std::pow(std::max(jL, 0.0f), 0.28f);
    }
  }
  velocityFlags(jV, vc, 1.5f, 0.67f, fhigh, flow, fmid);
}

void CVLCRT(float d, float rhoV, float rhoL, float G, float x, int& fhigh, int& flow, int& fmid,
            float& vc) {
  const float jV = rhoV > 0.0f ? G * x / rhoV : 0.0f;
  const float jL = rhoL > 0.0f ? G * (1.0f - x) / rhoL : 0.0f;
  vc = 0.284f * std::pow(9.80665f * std::max(d, 0.0f), 0.455f) *
       std::pow(std::max(jV, 0.0f), 0.091f);
  velocityFlags(jL, vc, 2.0f, 0.5f, fhigh, flow, fmid);
}

}  // namespace keld::engine
