#include "engine/correlations/ctsftp.h"

#include <algorithm>
#include <cmath>

#include "engine/common/calc_blocks.h"
#include "engine/correlations/ctsf01.h"

namespace keld::engine {

namespace {

// Quality limits of a two-phase flow: below the first it is liquid, above
// the second vapour.
constexpr float kLiquidQuality = 0.00001f;
constexpr float kVapourQuality = 0.99999f;

// Laminar asymptote of the two-phase multiplier at the Martinelli parameter X.
float laminarAsymptote(float X) {
  const float a1 = std::pow(0.25f * X, 2.5f);
  const float a2 = std::pow(0.0558f * std::pow(X, 0.667f), 2.5f);
  return 0.0625f * std::pow(1.0f / a1 + 1.0f / a2, 0.8f);
}

// Homogeneous density at quality x.
bool lockhartMartinelliKind(int kind) {
  return kind == 0 || kind == 4 || kind == 5 || kind == 6 || kind == 8;
}

// Whether a flow of phase code 2 at quality x reads the factors of the whole
// flow as vapour and as liquid: not on the Lockhart-Martinelli route of a
// two-phase flow, which reads only the phases' own, unless the exchanger
// tube's performance table may raise a message for them.
bool wholeFlowRead(float x, int kind) {
  const bool twoPhase = !(x > kVapourQuality || x < kLiquidQuality);
  if (!twoPhase || !lockhartMartinelliKind(kind)) return true;
  return kind == kExchangerTubeChannel && enhancementPoints.firstSet != 0;
}

float homogeneousDensity(float x, float rhoL, float rhoG) {
  return 1.0f / (x / rhoG + (1.0f - x) / rhoL);
}

}  // namespace

void CTSFTP(float D, float W, float A, float x, float muL, float muG, float rhoL, float rhoG,
            float& Re, float& f, float& phi2, int phase, int kind, int duty) {
  auto refuse = [&] {
    Re = 0.0f;
    f = 0.0f;
    phi2 = 1.0f;
  };
  refuse();
  if (phase < 0 || phase > 2) return;
  const bool vapourSide = phase != 0 && x >= kLiquidQuality;
  const bool liquidSide = phase != 1 && x <= kVapourQuality;
  if (!vapourSide && !liquidSide) return;
  if (!(A > 0.0f) || !(D > 0.0f)) return;
  if ((vapourSide && !(muG > 0.0f)) || (liquidSide && !(muL > 0.0f))) return;

  // 1, 2. The whole flow as vapour and as liquid (where read), and each
  // phase alone.
  const bool wholeFlow = phase != 2 || wholeFlowRead(x, kind);
  float provisional = 0.0f;
  float fGO = 0.0f;
  float fG = 0.0f;
  float ReG = 0.0f;
  float fLO = 0.0f;
  float fL = 0.0f;
  float ReL = 0.0f;
  if (vapourSide) {
    const float ReGO = W * D / (A * muG);
    if (wholeFlow) fGO = CTSF01(ReGO, phase, kind);
    if (phase == 2) {
      ReG = x * ReGO;
      fG = CTSF01(ReG, phase, kind);
    }
    Re = ReGO;
    provisional = fGO;
  }
  if (liquidSide) {
    const float ReLO = W * D / (A * muL);
    if (wholeFlow) fLO = CTSF01(ReLO, phase, kind);
    if (phase == 2) {
      ReL = (1.0f - x) * ReLO;
      fL = CTSF01(ReL, phase, kind);
    }
    Re = ReLO;
    provisional = fLO;
  }

  // 3. Single phase.
  phi2 = 1.0f;
  f = provisional;
  if (x > kVapourQuality || x < kLiquidQuality || phase < 2) return;

  // Two-phase from here: both branches ran.
  if (!(rhoL > 0.0f) || !(rhoG > 0.0f)) return refuse();
  const bool lockhartMartinelli = lockhartMartinelliKind(kind);

  // 5. Liquid-only route.
  if (!lockhartMartinelli) {
    if (!(fLO > 0.0f)) return refuse();
    const float R = (fGO / fLO) * (rhoL / rhoG);
    float B = x + 0.15f * std::sqrt(x);
    if (x > 0.98f) B -= 0.15f * std::pow(x, 400.0f);
    if (R < 1.0f) B = std::min(B, 1.0f);
    phi2 = std::max((R - 1.0f) * B + 1.0f, 0.000001f);
    f = fLO * phi2;
    return;
  }

  // 6. Lockhart-Martinelli route.
  if (kind == kFrictionlessChannel) {
    f = 0.0f;
    return;
  }
  if (!(fL > 0.0f) || !(fG > 0.0f)) return refuse();
  const float oneMinusX = 1.0f - x;
  const float X2 = (oneMinusX * oneMinusX * rhoG * fL) / (x * x * rhoL * fG);
  const float X = std::sqrt(X2);

  if (duty == 3) {
    phi2 = laminarAsymptote(X);
  } else if ((duty == 1 && kind != kExchangerTubeChannel) ||
             (duty == 2 && kind == kExchangerTubeChannel)) {
    // 6b. Blend of the laminar asymptote, the turbulent mixture factor and the
    // C-coefficient form by the phase-alone Reynolds numbers.
    if (!(rhoL > rhoG)) return refuse();
    float Cb = 5.0f;
    if (ReL > 2500.0f) {
      Cb = 10.0f;
    } else if (ReL > 1500.0f) {
      Cb = 5.0f + (ReL - 1500.0f) / 200.0f;
    }
    // Each factor is formed only where the Reynolds numbers of the phases
    // read it: the laminar asymptote below ReL 2500, the turbulent mixture
    // factor from ReL 1500, the two only from ReG 1500.
    const float phiC = 1.0f + Cb / X + 1.0f / X2;
    const auto turbulent = [&] {
      const float rhoH = homogeneousDensity(x, rhoL, rhoG);
      const float S = std::sqrt(rhoL / rhoH);
      const float K = 1.0f / (std::sqrt(rhoL / rhoG) - 1.0f);
      const float V = (x / rhoG + S * oneMinusX / rhoL) *
                      (((S - 1.0f) * (S - 1.0f) * K + 1.0f) * oneMinusX / S + x);
      const float muM = (x * muG / rhoG + oneMinusX * muL / rhoL) / V;
      const float ReM = W * D / (A * muM);
      const float fM = 0.0067f + 0.145f * std::pow(ReM, -0.3286f);
      return (fM / fL) * V * rhoL / (oneMinusX * oneMinusX);
    };
    const auto liquidBlend = [&] {
      if (ReL > 2500.0f) return turbulent();
      if (ReL < 1500.0f) return laminarAsymptote(X);
      const float phiT = turbulent();
      const float phiA = laminarAsymptote(X);
      return phiA + (ReL - 1500.0f) / 1000.0f * (phiT - phiA);
    };
    if (ReG > 2500.0f) {
      phi2 = liquidBlend();
    } else if (ReG < 1500.0f) {
      phi2 = phiC;
    } else {
      phi2 = phiC + (ReG - 1500.0f) / 1000.0f * (liquidBlend() - phiC);
    }
  } else {
    // 6a. C-coefficient method.
    const float Y = (rhoG / rhoL) * std::pow(muL / muG, 0.2f);
    const float L = std::max(std::log10(Y) + 2.5f, 0.0f);
    float Gm = W / A;
    if (Gm < 300.0f) Gm = 0.025f * (300.0f - Gm) * (300.0f - Gm) + 300.0f;
    const float t = 1.0f - 0.16f * L * L;
    const float C1 = 2.0f + 32.0f * (t * t * t) / (1.0f + 0.005664f * std::pow(Gm, 0.8f));
    const float Ch = std::sqrt(rhoL / rhoG) + std::sqrt(rhoG / rhoL);
    const float rhoH = homogeneousDensity(x, rhoL, rhoG);
    const float C2 = std::sqrt(std::pow(rhoL / rhoG, 0.25f) * rhoH / rhoG);
    const float C = std::max(C1, std::min(Ch, C2));
    phi2 = 1.0f + C / X + 1.0f / X2;
  }
  f = fL * oneMinusX * oneMinusX * phi2;
}

void CTSF03(float W, float x, int phase, float muL, float muG, float rhoL, float rhoG,
            float /*unused*/, float D, int duty, float& gradient) {
  gradient = 0.0f;
  int p = phase;
  // The integer part of x + 0.1: liquid below the two-phase range, vapour
  // above it.
  if (p == 2 && (x > kVapourQuality || x < kLiquidQuality)) p = x > kVapourQuality ? 1 : 0;
  const float rho = p == 1 ? rhoG : rhoL;
  const float A = 0.7854f * D * D;
  float Re = 0.0f;
  float f = 0.0f;
  float phi2 = 1.0f;
  CTSFTP(D, W, A, x, muL, muG, rhoL, rhoG, Re, f, phi2, p, kExchangerTubeChannel, duty);
  const float denominator = A * A * D * rho;
  if (f == 0.0f || !(denominator > 0.0f)) return;
  gradient = -2.0f * f * W * W / denominator;
}

void CTSF02(float A, float P, float rLatent, float W, float q, float x, float rhoG, float rhoL,
            int mode, float& gradient) {
  gradient = 0.0f;
  if (mode != 1 && mode != 2) return;
  if (!(A > 0.0f) || !(W > 0.0f) || !(rhoG > 0.0f) || !(rhoL > 0.0f)) return;
  const float G = W / A;
  float dxdz = q * P * rLatent / W;
  if (mode == 1) dxdz = -dxdz;
  const float xq = x > 1.0f - 0.000001f ? 0.99f : x;

  if (mode == 2) {
    gradient = -(1.0f / rhoG - 1.0f / rhoL) * G * G * dxdz;
    return;
  }
  if (xq <= 0.01f) return;
  // Zivi's void fraction and the derivative of the momentum flux
  // x^2 / (a rhoG) + (1 - x)^2 / ((1 - a) rhoL) with respect to the quality.
  const float Sz = std::pow(rhoG / rhoL, 0.67f);
  const float a = std::min(1.0f / (1.0f + (1.0f / xq - 1.0f) * Sz), 0.9999f);
  const float U = xq / a;
  const float Vl = (1.0f - xq) / (1.0f - a);
  const float dM = 2.0f * (U / rhoG - Vl / rhoL) - (U * U / rhoG - Vl * Vl / rhoL) * Sz / (U * U);
  gradient = -(dxdz * G * G * dM);
}

}  // namespace keld::engine
