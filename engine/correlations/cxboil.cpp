#include "engine/correlations/cxboil.h"

#include <algorithm>
#include <cmath>

#include "engine/common/correlation_blocks.h"
#include "engine/correlations/bounded_power.h"
#include "engine/correlations/cpkmsg.h"
#include "engine/correlations/cxsf01.h"

namespace keld::engine {

namespace {
constexpr float kPi = 3.14159f;
constexpr float kGravity = 9.807f;
// Package messages: mixture correction factor below 0.4; simplified low-fin
// pool boiling without a critical pressure.
constexpr int kMixtureFactorMessage = 6;
constexpr int kNoCriticalPressureMessage = 23;

// Largest nucleate coefficient the power forms return, W/m2 K: a wall
// temperature far off in an iteration must not overflow them.
constexpr double kLargestCoefficient = 1.0e12;

// h times r^n, in double and held at the largest coefficient.
float boundedPower(float h, float r, float n) {
  return static_cast<float>(keld::engine::boundedPower(h, r, n, kLargestCoefficient));
}

// F(p) of the low-fin pool-boiling method.
float pressureFunction(float p) {
  return 1.2f * std::pow(p, 0.27f) + (2.5f + 1.0f / (1.0f - p)) * p;
}
}  // namespace

void CXBOIL(int method, float G, float T, float P, float x, const PropertyPoint& record, float Tw,
            float q, float kf, float hV0, float hL0, float e, float D, int layout, float c,
            float nPrime, FArray<float, 6>& results, int& status, int& flag) {
  const float rhoL = record(1);
  const float cpL = record(2);
  const float muL = record(3);
  const float kL = record(4);
  const float sigma = record(5);
  const float hfg = record(8);
  const float M = record(9);
  const float rhoV = record(11);
  const float cpV = record(12);
  const float muV = record(13);
  const float Tb = record(18);
  const float Td = record(19);
  const float dTdh = record(25);
  const float Pc = record(27);
  const bool lowFins = cxgeom.finType10 == 1;
  const float Ab = cxgeom.bareArea;
  const float Af = cxgeom.finArea;

  // 1-3.
  const int k = method == 0 ? 2 : method - 100;
  status = kBoilNone;
  const float range = Td - Tb;
  const bool mixture = range > 0.1f;
  const float Ts = std::max(T, Tb);
  float xp = x;
  if (x < 1.0e-6f) xp = 0.0001f;
  if (x > 1.0f - 1.0e-6f) xp = 0.9999f;
  const bool usable = rhoL > rhoV && rhoV > 0.0f && muL > 0.0f && muV > 0.0f && hfg > 0.0f;

  // 4, 5. Liquid-phase coefficient, liquid Reynolds number, 1/Xtt and the
  // mixture factor.
  const float hL = hL0 * std::pow(1.0f - xp, e);
  const float ReL = muL > 0.0f ? (1.0f - xp) * G * D / muL : 0.0f;
  const float X =
      usable ? std::pow(xp / (1.0f - xp), 0.9f) * std::sqrt(rhoL / rhoV) * std::pow(muV / muL, 0.1f)
             : 0.0f;
  float m = 0.0f;
  float Fm = 1.0f;
  if (mixture) {
    m = 0.35f * std::pow(std::max(cpV * dTdh, 0.0f), 0.16f) * std::pow(range, 0.21f);
    Fm = 1.0f / (1.0f + m);
  }
  results(4) = Fm;

  float h = results(1);
  // The convective part that the vapour's sensible heat (step 10) uses: this
  // call's own (method 1: its coefficient itself, set below).
  float hc = 0.0f;
  if (k == 1 && usable) {
    // 6. Convective boiling.
    const float Y = std::pow((1.0f - xp) / xp, 0.8f) * std::sqrt(rhoV / rhoL);
    const float B = G > 0.0f ? std::max(0.65f * q / (G * hfg), 0.0f) : 0.0f;
    float b = 0.42f;
    if (Y >= 2.15f) {
      b = 0.5f;
    } else if (Y > 0.1f) {
      b = 0.45f + 0.06f * std::log10(Y);
    }
    const float E =
        std::max({std::pow(200.0f * B, b) * std::pow(56.7f + 11.02f * std::pow(Y, -1.12f), 0.65f),
                  std::pow(1.0f + 5.83f * std::pow(Y, -2.4f), 0.33333f), 230.0f * std::sqrt(B)});
    h = hL * E;
    if (mixture) {
      float F = 2.43f * std::pow(X, 0.73f) + 0.35f;
      if (X <= 5.0f) F += 0.199f * std::exp(10.0f * (0.1f - X));
      const float S = 1.0f / (1.0f + 2.53e-6f * std::pow(std::pow(F, 1.25f) * ReL, 1.17f));
      const float phi = 1.5708f * S;
      const float bp = 0.65f * q / (226.0f * hfg);
      const float a1 = -1.8166f - 58.0f * bp;
      const float a2 = 80.0f * bp - 0.0566f;
      const float a3 = 91.0f * bp - 3.6503f;
      float R = (std::sin(phi) * (1.0f - (1.0f - S) * a1 + S * S * a2) + std::cos(phi) * a3 * S) /
                (1.0f - std::pow(rhoV / rhoL, 0.052f) * (1.0f - S) * S * 3.99f);
      flag = 0;
      if (R > 1.0f) {
        flag = -1;
        R = 1.0f;
      }
      float Fc = 1.0f - R * m / (m + 1.0f);
      if (Fc > 1.0f) {
        flag = -2;
        Fc = 1.0f;
      } else if (Fc < 0.4f) {
        flag = -3;
        CPKMSG(kMixtureFactorMessage);
        Fc = 0.4f;
      }
      h *= Fc;
    }
    status = kBoilConvective;
  } else if ((k == 2 || k == 3 || k == 11 || k == 12) && usable) {
    // 7. Nucleate boiling; on low fins at the flux of the finned surface.
    const float qf = lowFins && Ab + Af > 0.0f ? kPi * q * cxgeom.finTipDiameter / (Ab + Af) : q;
    const float superheat = Tw - Ts;
    float hn = 0.0f;
    if (k == 3) {
      // Reduced-pressure form; the package's constant is 45 where the
      // published form has 55 (the roughness term vanishes for 1 um).
      if (Pc > P && P > 0.0f && M > 0.0f) {
        const float pr = P / Pc;
        const float C =
            45.0f * std::pow(pr, 0.12f) * std::pow(-std::log10(pr), -0.55f) / std::sqrt(M);
        if (superheat > 1.0e-6f) hn = boundedPower(C * C * C, superheat, 2.0f);
      }
      if (lowFins) CLFPBL(qf, hn, P, Pc, hn);
    } else {
      // Bubble-parameter form at the reference flux 2E4 W/m2, or the given
      // power law c q^n'.
      const float qr = 2.0e4f;
      float hr = 0.0f;
      if (k == 2 && sigma > 0.0f && cpL > 0.0f && kL > 0.0f && T > 0.0f) {
        const float Db = 0.51100004f * std::sqrt(2.0f * sigma / ((rhoL - rhoV) * kGravity));
        const float a = kL / (rhoL * cpL);
        hr = 0.23f * (kL / Db) * std::pow(qr * Db / (kL * T), 0.674f) *
             std::pow(rhoV / rhoL, 0.297f) * std::pow(hfg * Db * Db / (a * a), 0.371f) *
             std::pow((rhoL - rhoV) / rhoL, -1.73f) * std::pow(a * a * rhoL / (Db * sigma), 0.35f);
      } else if (k == 11 || k == 12) {
        hr = c * std::pow(qr, nPrime);
      }
      if (k != 12) hr *= Fm;
      const float exponent =
          k == 2 ? 2.0674849f : (nPrime < 1.0f ? nPrime / (1.0f - nPrime) : 0.0f);
      if (superheat > 1.0e-6f && hr > 0.0f) {
        const float dTr = std::fabs(qr / hr);
        hn = boundedPower(hr, std::fabs(superheat) / dTr, exponent);
      }
      if (lowFins && k == 2) CLFPBL(qf, hn, P, Pc, hn);
    }
    results(2) = hn > 0.0f && Tw - T > 0.0f ? superheat * hn / (Tw - T) : 0.0f;
    status = kBoilNucleate;

    // 8. Convective part.
    if (G >= 1.0e-6f) {
      const float Fb = layout == 3 ? 0.75f : std::clamp(0.07f * std::pow(G, 0.53f), 1.2f, 3.2f);
      const float Rr = (rhoL / rhoV) * std::pow(muV / muL, 0.2f);
      const float Phi =
          ((Rr - 1.0f) * (std::pow(xp, 1.8f) + Fb * std::pow((1.0f - xp) * xp, 0.9f)) + 1.0f) /
          std::pow(1.0f - xp, 1.8f);
      hc = hL * std::max(0.9f * std::pow(Phi, 0.445f), 1.0f);
    }
    results(3) = hc;
    h = k == 12 ? results(2) : std::hypot(results(2), hc);
  }

  // 9. Low fins: the coefficient referred to the plain surface.
  if (lowFins && D > 0.0f) {
    float eta = 0.0f;
    CXSF02(h, kf, eta);
    h = (eta * Af + Ab) * h / (kPi * D);
    results(6) = eta;
  }

  // 10. Mixtures: the vapour's sensible heat in series (not for the given
  // power law alone). Method 1 has no convective part of its own: it uses its
  // own coefficient, never a value of an earlier call. Without a vapour
  // coefficient or a coefficient to add to, the term is left out.
  if (mixture && k != 12) {
    if (k == 1) hc = h;
    const float Z = xp * cpV * dTdh;
    const float hV = hV0 * std::pow(xp, e);
    const float Yl = std::clamp(1.0f - (1.0f - xp) * cpL * dTdh, 0.0f, 1.0f);
    if (hV > 0.0f && h > 0.0f) {
      if (Yl < 0.4f && G > 1.0e-6f && hc > 0.0f) {
        h = 1.0f / (Z / hV + Yl / h + (1.0f - Yl) / hc);
      } else {
        h = 1.0f / (1.0f / h + Z / hV);
      }
    }
    results(5) = Z > 0.0f ? hV / Z : 0.0f;
  }
  results(1) = h;
}

void CLFPBL(float qf, float hp, float P, float Pc, float& h) {
  // 1, 2. Area ratio; without a critical pressure above P the simplified
  // method.
  const float Dr = cxgeom.finRootDiameter;
  const float AR = Dr > 0.0f ? (cxgeom.bareArea + cxgeom.finArea) / (kPi * Dr) : 1.0f;
  if (Pc <= P) {
    CPKMSG(kNoCriticalPressureMessage);
    h = 0.75f * hp;
    return;
  }
  // 3, 4. Reduced pressure held between 0.001 and 0.97 (also where F is
  // taken at pr / sqrt(AR)); (3E4/q')^0.7952 (q'/3E4)^(0.7952 - 0.1 H/s)
  // written as the one power (q'/3E4)^(-0.1 H/s).
  const float pr = std::clamp(P / Pc, 0.001f, 0.97f);
  const float rootAR = std::sqrt(std::max(AR, 1.0e-6f));
  const float s = cxgeom.finSpacing;
  const float fluxFactor =
      qf > 0.0f && s > 0.0f ? std::pow(qf / 3.0e4f, -0.1f * cxgeom.finHeight / s) : 1.0f;
  h = 0.572f * hp / pressureFunction(pr) * fluxFactor *
      pressureFunction(std::min(pr / rootAR, 0.97f)) /
      pressureFunction(std::min(0.03f / rootAR, 0.97f));
  // 5. Not below the plain-tube minimum.
  const float hmin = hp * std::pow(std::max(AR, 1.0e-6f), 0.9f - 0.3f * std::pow(pr, 0.3f));
  if (AR * h < hmin) h = hmin / std::max(AR, 1.0e-6f);
}

void CXBAVG(int method, float G, float T, float P, float x1, float x2, const PropertyPoint& record,
            float Tw, float q, float kf, float hV0, float hL0, float e, float D, int layout,
            float c, float nPrime, float& hm, int& flag, int& status) {
  // Simpson's rule on five qualities from x1 to x2.
  constexpr float kWeights[5] = {1.0f, 4.0f, 2.0f, 4.0f, 1.0f};
  status = 0;
  float sum = 0.0f;
  for (int i = 0; i < 5; ++i) {
    const float xi = x1 + static_cast<float>(i) * (x2 - x1) / 4.0f;
    FArray<float, 6> results;
    int boilStatus = 0;
    flag = 0;
    CXBOIL(method, G, T, P, xi, record, Tw, q, kf, hV0, hL0, e, D, layout, c, nPrime, results,
           boilStatus, flag);
    if (flag != 0) status = flag;
    sum += kWeights[i] * results(1);
  }
  hm = sum / 12.0f;
}

}  // namespace keld::engine
