#include "engine/correlations/ctsboi.h"

#include <algorithm>
#include <cmath>

#include "engine/common/twophase_state.h"
#include "engine/correlations/bounded_power.h"
#include "engine/correlations/cpkmsg.h"

namespace keld::engine {

namespace {
constexpr float kGravity = 9.81f;
// Package messages: tube-side boiling did not converge; mixture correction
// factor below 0.4.
constexpr int kNoConvergenceMessage = 2;
constexpr int kMixtureFactorMessage = 6;
// Pass counter limit: passes 0 to 11, twelve in all.
constexpr int kLastPass = 10;
// Largest exponent of the Clausius-Clapeyron pressure difference: far
// beyond any boiling superheat, below the float overflow of its cube.
constexpr float kLargestExponent = 20.0f;

// Largest nucleate coefficient the power forms return, W/m2 K: a wall
// temperature far off in an iteration must not overflow them.
constexpr double kLargestCoefficient = 1.0e12;
// Largest step of the wall temperature from the stream in the heat-flux mode,
// K: a coefficient near 0 would otherwise put the wall at q / h, far beyond
// any temperature the property tables or the boiling forms have a meaning
// at (film boiling sets in hundreds of kelvin below it).
constexpr float kLargestWallStep = 1000.0f;

// Mixture correction of the convective methods below 20: the factor R of the
// mass-transfer suppression, limited to 1, and Fc = 1 - R m / (m + 1) held
// between 0.4 and 1. status and package message 6 report a limit.
float mixtureCorrection(float S, float phi, float bPrime, float density, float m, int& status) {
  const float a1 = -1.8166f - 58.0f * bPrime;
  const float a2 = 80.0f * bPrime - 0.0566f;
  const float a3 = 91.0f * bPrime - 3.6503f;
  float R = (std::sin(phi) * (1.0f - (1.0f - S) * a1 + S * S * a2) + std::cos(phi) * a3 * S) /
            (1.0f - density * (1.0f - S) * S * 3.99f);
  if (R > 1.0f) {
    status = -1;
    R = 1.0f;
  }
  float Fc = 1.0f - R * m / (m + 1.0f);
  if (Fc > 1.0f) {
    status = -2;
    Fc = 1.0f;
  } else if (Fc < 0.4f) {
    status = -3;
    CPKMSG(kMixtureFactorMessage);
    Fc = 0.4f;
  }
  return Fc;
}

// Enhancement E of the package's convective form for the boiling number Bo
// and the convection number C.
float convectiveEnhancement(float Bo, float C, float Co) {
  float b = 0.42f;
  if (Co >= 2.15f) {
    b = 0.5f;
  } else if (Co > 0.1f) {
    b = 0.45f + 0.06f * std::log10(Co);
  }
  return std::max({std::pow(200.0f * Bo, b) * std::pow(56.7f + 11.02f * std::pow(C, -1.12f), 0.65f),
                   std::pow(1.0f + 5.83f * std::pow(C, -2.4f), 0.33333f), 230.0f * std::sqrt(Bo)});
}
}  // namespace

void CTSBOI(int mode, int method, float G, float d, float s, float& q, float& Tw, float To,
            float hL, float hV, float Uo, const PropertyPoint& record, float c, float nPrime,
            FArray<float, 6>& results, int& status) {
  const float rhoL = record(1);
  const float cpL = record(2);
  const float muL = record(3);
  const float kL = record(4);
  const float sigma = record(5);
  const float bubbleSlope = record(6);
  const float hfg = record(8);
  const float rhoV = record(11);
  const float cpV = record(12);
  const float muV = record(13);
  const float kV = record(14);
  const float Tb = record(18);
  const float Td = record(19);
  const float P = record(21);
  const float T = record(22);
  const float x = record(24);
  const float dTdh = record(25);
  if (method == 0) method = std::fabs(s) >= 0.5f ? 31 : 10;
  const bool horizontal = std::fabs(s) < 0.5f;

  // Preparation 1, 2: the vapour coefficient, and nearly dry vapour at once.
  status = kChannelBoilingConverged;
  const float hv = std::max(d > 0.0f ? 3.66f * kV / d : 0.0f, hV);
  const float xp = std::max(x, 0.001f);
  if (xp > 0.99f) {
    results(1) = hv;
    for (int i = 2; i <= 5; ++i)
      results(i) = 0.0f;
    return;
  }
  // Properties the boiling forms cannot use give no coefficient; a mixture
  // needs the vapour coefficient too, for the vapour's sensible heat.
  const float range = Td - Tb;
  const bool mixture = range > 0.1f;
  if (!(d > 0.0f && rhoL > rhoV && rhoV > 0.0f && cpL > 0.0f && muL > 0.0f && kL > 0.0f &&
        muV > 0.0f && hfg > 0.0f && T > 0.0f && (hv > 0.0f || !mixture))) {
    for (int i = 1; i <= 5; ++i)
      results(i) = 0.0f;
    return;
  }

  // 3-5. Liquid Reynolds and Prandtl numbers, the starting state, the
  // liquid-alone coefficient (Dittus-Boelter when none is given).
  const float Ts = std::max(T, Tb);
  const float ReL = (1.0f - xp) * G * d / muL;
  const float PrL = cpL * muL / kL;
  if (mode == 1) {
    if (Tw < 0.1f) Tw = q / 1000.0f + T;
  } else if (mode == 2) {
    if (q < 1.0f) q = (Tw - T) * 1000.0f;
  } else if (Uo > 0.0f) {
    q = (To - T) / (1.0f / Uo + 0.001f);
    Tw = To - q / Uo;
  }
  const float hLp =
      hL >= 1.0e-6f ? hL
                    : 0.023f * std::pow(std::max(ReL, 0.0f), 0.8f) * std::pow(PrL, 0.4f) * kL / d;

  // 6, 7. Martinelli group 1/Xtt and the mixture factor.
  const float X =
      std::pow(xp / (1.0f - xp), 0.9f) * std::sqrt(rhoL / rhoV) * std::pow(muV / muL, 0.1f);
  float m = 0.0f;
  float Fm = 1.0f;
  if (method == 21 || !mixture) {
    if (mixture) Fm = std::max(std::exp(-0.027f * range), 0.1f);
  } else {
    m = 0.35f * std::pow(std::max(cpV * dTdh, 0.0f), 0.16f) * std::pow(range, 0.21f);
    Fm = 1.0f / (1.0f + m);
  }
  results(4) = Fm;

  // 8. Froude and convection numbers.
  const float Fr = G * G / (rhoL * rhoL * kGravity * d);
  const float Co = std::pow((1.0f - xp) / xp, 0.8f) * std::sqrt(rhoV / rhoL);

  // Values of the first pass that later passes keep.
  float S = 0.0f, phi = 0.0f;       // mixture suppression (methods below 20)
  float href = 0.0f, dTref = 0.0f;  // nucleate reference (methods 30 and above)
  const bool powerLaw = method == 111 || method == 112;
  const float exponent = powerLaw ? (nPrime < 1.0f ? nPrime / (1.0f - nPrime) : 0.0f) : 1.9411767f;

  float h = 0.0f;
  for (int pass = 0;; ++pass) {
    if (method < 20) {
      // Convective forms: Shah's chart (10) or the package's form.
      const float Bo = G > 0.0f ? std::max(q, 0.0f) / (G * hfg) : 0.0f;
      float E = 1.0f;
      float psiC = twoPhaseState.shahConvectiveNumber;
      if (method == 10) {
        const float N =
            Fr < 0.04f && Fr > 0.0f && horizontal ? 0.38f * std::pow(Fr, -0.3f) * Co : Co;
        psiC = 1.8f / std::pow(N, 0.8f);
        if (N > 1.0f) {
          const float psiN = Bo > 3.0e-5f ? 230.0f * std::sqrt(Bo) : 1.0f + 46.0f * std::sqrt(Bo);
          E = std::max(psiN, psiC);
        } else {
          float F = 15.43f;
          if (Bo >= 0.0011f) {
            F = 14.7f;
          } else if (Bo > 0.001f) {
            F = 22.73f - 7300.0f * Bo;
          }
          const float psiB = N > 0.1f ? F * std::sqrt(Bo) * std::exp(2.74f * std::pow(N, -0.1f))
                                      : F * std::sqrt(Bo) * std::exp(2.47f * std::pow(N, -0.15f));
          E = std::max(psiB, psiC);
        }
        twoPhaseState.shahConvectiveNumber = psiC;
      } else {
        float C = Co;
        if (Fr <= 0.04f && Co <= 1.25f && std::fabs(s) <= 0.5f) {
          // Stratified flow.
          const float a = Fr < 0.002f ? 0.412f * std::pow(1000.0f * Fr, 0.2f)
                                      : 0.398f * std::pow(1000.0f * Fr, 0.25f);
          const float u1 = 1.8f * a * std::pow(Co, -0.8f);
          const float u2 = 1.7f * std::pow(Co, -0.14f);
          const float v = std::pow(std::pow(u1, 8.0f) + std::pow(u2, 8.0f), 0.125f);
          C = std::pow(5.83f / (v * v * v - 1.0f), 0.417f);
        }
        E = convectiveEnhancement(Bo, C, Co);
      }
      h = hLp * E;
      results(3) = std::max(psiC, 1.0f) * hLp;
      if (mixture) {
        if (pass == 0) {
          float F = 2.43f * std::pow(X, 0.73f) + 0.35f;
          if (X <= 0.1f) F = 1.0f;
          if (X <= 5.0f)
            F = 2.43f * std::pow(X, 0.73f) + 0.35f + 0.199f * std::exp(10.0f * (0.1f - X));
          S = 1.0f / (1.0f + 2.53e-6f * std::pow(std::pow(F, 1.25f) * ReL, 1.17f));
          phi = 1.5708f * S;
        }
        h *= mixtureCorrection(S, phi, Bo * G / 226.0f, std::pow(rhoV / rhoL, 0.052f), m, status);
      }
      h = std::max(h, hLp);
    } else if (method < 30) {
      // Chen's superposition with Forster-Zuber nucleate boiling.
      const float F = X > 0.1f ? 2.35f * std::pow(X + 0.213f, 0.736f) : 1.0f;
      const float Sc = 1.0f / (1.0f + 2.53e-6f * std::pow(std::pow(F, 1.25f) * ReL, 1.17f));
      const float dTw = Tw - Ts;
      results(2) = 0.0f;
      if (dTw > 1.0e-6f && bubbleSlope > 0.0f && sigma > 0.0f) {
        // The saturation pressure difference of the superheat, from the slope
        // of the bubble temperature against ln P; its cube in double.
        const double dp = double{P} * std::expm1(std::min(dTw / bubbleSlope, kLargestExponent));
        const float Ja = dTw * cpL * rhoL / (hfg * rhoV);
        const float group = static_cast<float>(
            std::pow(dp * dp * dp * rhoL / (double{sigma} * sigma * muL * muL), 0.25));
        const float hFZ = 0.00122f * kL * std::pow(PrL, 0.21f) * std::pow(Ja, 0.24f) * group;
        results(2) = hFZ * dTw / (Tw - T);
      }
      h = hLp * F + Sc * Fm * results(2);
      results(3) = hLp * F;
    } else {
      // Cube-root combination of nucleate and convective boiling.
      if (pass == 0) {
        const float qr = 2.0e4f;
        if (powerLaw) {
          href = c * std::pow(qr, nPrime);
        } else if (sigma > 0.0f) {
          const float Db = 35.0f * 0.0146f * std::sqrt(2.0f * sigma / ((rhoL - rhoV) * kGravity));
          const float a = kL / (rhoL * cpL);
          href = 0.23f * (kL / Db) * std::pow(qr * Db / (T * kL), 0.674f) *
                 std::pow(rhoV / rhoL, 0.25f) * std::pow(Db * Db * hfg / (a * a), 0.371f) *
                 std::pow(a * a * rhoL / (Db * sigma), 0.365f) /
                 std::pow(1.0f - rhoV / rhoL, 1.73f);
        }
        if (method != 112) href *= Fm;
        dTref = href > 0.0f ? std::fabs(qr / href) : 0.0f;
      }
      results(2) = 0.0f;
      if (Tw - Ts > 1.0e-6f && dTref > 0.0f) {
        const float hn = static_cast<float>(
            boundedPower(href, double{std::fabs(Tw - Ts)} / dTref, exponent, kLargestCoefficient));
        results(2) = (Tw - Ts) * hn / (Tw - T);
        if (method < 111) results(2) *= std::pow(d / 0.01f, -0.4f);
      }
      if (pass == 0) {
        if (method == 30) {
          // Liquid-only and vapour-only coefficients and their two factors,
          // combined as 1 / sqrt(1/(hlo F1)^2 + 1/(hlo F2)^2).
          const float F1 = std::pow(std::pow(1.0f - xp, 1.5f) + 1.9f * std::pow(xp, 0.6f) *
                                                                    std::pow(1.0f - xp, 0.01f) *
                                                                    std::pow(rhoL / rhoV, 0.35f),
                                    1.1f);
          const float hlo = hLp / std::pow(1.0f - xp, 0.8f);
          const float hvo = hv / std::pow(xp, 0.8f);
          const float A = hlo * F1;
          const float B = hvo * std::pow(xp, 0.01f) *
                          (1.0f + 8.0f * std::pow(1.0f - xp, 0.7f) * std::pow(rhoL / rhoV, 0.67f));
          const float norm = std::hypot(A, B);
          results(3) = norm > 0.0f ? A * B / norm : 0.0f;
        } else {
          const float xc = std::min(xp, 0.98f);
          const float Y =
              std::max(std::sqrt(rhoL / rhoV) * cpL * T / (T * cpL + hfg) - 1.0f, 0.001f);
          results(3) = hLp * (4.0f * std::pow(std::pow(xc / (1.0f - xc), 0.9f) * Y, 0.78f) + 1.0f);
        }
      }
      h = method == 112
              ? results(2)
              : std::pow(std::pow(results(2), 3.0f) + std::pow(results(3), 3.0f), 0.3333333f);
    }

    // After every pass: the vapour's sensible heat for mixtures.
    results(5) = 0.0f;
    if (mixture && method != 112 && h > 0.0f) {
      const float Z = xp * cpV * dTdh;
      const float Yl = std::clamp(1.0f - (1.0f - xp) * cpL * dTdh, 0.0f, 1.0f);
      if (Yl < 0.4f && results(3) > 0.0f) {
        h = 1.0f / (Z / hv + Yl / h + (1.0f - Yl) / results(3));
      } else {
        h = 1.0f / (1.0f / h + Z / hv);
      }
      if (Z > 0.0f) results(5) = hv / Z;
    }
    results(1) = h;

    // Update of the wall temperature or the heat flux.
    bool ended = false;
    if (mode == 1) {
      const float TwPrev = Tw;
      if (h > 1.0e-6f) Tw = (TwPrev + T + std::clamp(q / h, -kLargestWallStep, kLargestWallStep)) / 2.0f;
      ended = method < 20 || std::fabs(Tw - TwPrev) < 0.1f;
    } else if (mode == 2) {
      const float qPrev = q;
      q = (Tw - T) * h;
      ended = method >= 20 || (qPrev != 0.0f ? std::fabs((qPrev - q) / qPrev) < 0.005f : q == 0.0f);
    } else {
      const float TwPrev = Tw;
      const float qPrev = q;
      if (h + Uo > 0.0f) Tw = TwPrev / 2.0f + ((T * h + To * Uo) / 2.0f) / (h + Uo);
      q = (Tw - T) * h;
      ended = std::fabs(Tw - TwPrev) < 0.1f ||
              (qPrev != 0.0f ? std::fabs((qPrev - q) / qPrev) < 0.005f : q == 0.0f);
    }
    if (ended) return;
    // The third mode stops after three passes, the others after twelve; the
    // limit reached unconverged is reported (status 1, package message 2).
    if ((mode != 1 && mode != 2 && pass >= 2) || pass > kLastPass) {
      status = kChannelBoilingFailed;
      CPKMSG(kNoConvergenceMessage);
      return;
    }
  }
}

}  // namespace keld::engine
