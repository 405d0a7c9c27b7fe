#include "engine/correlations/cxblen.h"

#include <algorithm>
#include <cmath>

#include "engine/correlations/cpkmsg.h"
#include "engine/correlations/cplchf.h"
#include "engine/correlations/csfmap.h"
#include "engine/correlations/ctsboi.h"
#include "engine/correlations/ctschf.h"
#include "engine/correlations/ctssph.h"
#include "engine/correlations/cvoidf.h"
#include "engine/correlations/cxboil.h"

namespace keld::engine {

namespace {
constexpr float kPi = 3.14159f;
// Package messages: shell-side boiling did not converge; the liquid does not
// cover the tubes of a horizontal shell.
constexpr int kNoConvergenceMessage = 16;
constexpr int kLiquidLevelMessage = 8;
// Tube-bundle flags of CXBLEN.
constexpr int kFlagFailed = 1;
constexpr int kFlagSinglePhase = 5;
constexpr int kFlagMixture = 6;
constexpr int kFlagLiquidLevel = 7;
constexpr int kFlagChannel = 8;
// A coefficient below this is none: the iteration would divide by it.
constexpr float kSmallestCoefficient = 1.0e-6f;

// Liquid volume fraction of the shell's separated flow (0 for vapour).
float liquidFraction(float x, const PropertyPoint& record) {
  if (x >= 1.0f - 1.0e-6f) return 0.0f;
  const float rhoL = record(1), muL = record(3), rhoV = record(11), muV = record(13);
  if (!(rhoV > 0.0f && muL > 0.0f && muV >= 0.0f)) return 1.0f;
  const float ratio = std::max(x, 0.0f) / (1.0f - x);
  return std::clamp(
      1.0f / (1.0f + ratio * std::pow(muV / muL, 0.11111f) * std::pow(rhoL / rhoV, 0.55556f)), 0.0f,
      1.0f);
}

// Area of the circular segment of a shell of diameter Ds cut off by a chord
// at the distance h from the centre.
float segmentArea(float Ds, float h) {
  const float half = std::sqrt(std::max(Ds * Ds / 4.0f - h * h, 0.0f));
  const float theta = std::atan2(half, h);
  return Ds * Ds * (theta - std::sin(theta) * std::cos(theta)) / 4.0f;
}

// Relative change of the heat flux between passes (0 when both vanish).
bool fluxSettled(float qPrev, float q) {
  return qPrev != 0.0f ? std::fabs((qPrev - q) / qPrev) < 0.005f : q == 0.0f;
}
}  // namespace

void CXBPAT(int cls, int method, float G, float T, float P, float x, const PropertyPoint& record,
            float Tw, float q, float kf, float hV0, float hL0, float e, float c, float nPrime,
            float D, int layout, float flowAreaLength, float bundleMassFlux, int mapOrientation,
            FArray<float, 6>& results, int& status, int& flag) {
  // 1. The bundle coefficient.
  results.fill(0.0f);
  CXBOIL(method, G, T, P, x, record, Tw, q, kf, hV0, hL0, e, D, layout, c, nPrime, results, status,
         flag);
  if (cls != 5) return;
  // 2. Flow pattern and the boundary mass velocity.
  float Gb = 0.0f;
  int pattern = 0, mapStatus = 0;
  FArray<int, 6> mapFlags;
  CSFMAP(bundleMassFlux, x, record, flowAreaLength, Gb, mapOrientation, pattern, mapFlags,
         mapStatus);
  const bool separated =
      (mapOrientation == kBundleMapHorizontal && (pattern == 1 || pattern == 5)) ||
      (mapOrientation == kBundleMapVertical && (pattern == 2 || pattern == 3));
  if (!separated) return;
  // 3. Void fraction.
  float slip = 0.0f, alpha = 0.0f;
  int voidStatus = 0;
  CVOIDF(bundleMassFlux, x, record(1), record(11), record(3), record(13), flowAreaLength, 0.0f,
         slip, alpha, voidStatus);
  if (mapOrientation == kBundleMapVertical && x < 1.0f - 1.0e-6f)
    alpha = 1.0f - liquidFraction(x, record);
  // 4, 5. The mixture of the vapour's and the boiling coefficients, blended
  // by the approach to the boundary: w = (G / Gb)^6 held between 1E-12 and
  // 1; without a boundary the boiling coefficient stands.
  const float h = results(1);
  const float hg = hV0 * std::pow(std::max(x, 0.0f) / std::max(alpha, 1.0e-6f), e);
  const float hm = (1.0f - alpha) * h + alpha * hg;
  const float ratio = Gb > 0.0f ? std::clamp(bundleMassFlux / Gb, 0.01f, 1.0f) : 1.0f;
  const float w = std::pow(ratio, 6.0f);
  results(1) = w * h + (1.0f - w) * hm;
}

void CXBAXS(int mode, int method, int arrangement, int branchCode, float G, float T, float P,
            float x, const PropertyPoint& record, float& Tw, float& q, float kf, float hV0,
            float hL0, float e, float c, float nPrime, float D, int layout, int N, float Ds,
            float h1, float h2, float shellDh, FArray<float, 6>& results, int& tubesInLiquid,
            int& status, FArray<int, 10>& flags) {
  // 1.
  const int channelMode = mode >= 3 ? 2 : mode;
  const int channelMethod = method == 101 ? 10 : method;
  tubesInLiquid = N;
  status = 0;
  results.fill(0.0f);

  const bool levelModel =
      N > 1 && (branchCode == 3 || (branchCode == 1 && (arrangement == 1 || arrangement == 2)));
  if (!levelModel) {
    // 3. The shell as a channel.
    const float hLp = hL0 * std::pow(std::max(1.0f - x, 0.0f), e);
    const float hVp = hV0 * std::pow(std::max(x, 0.0f), e);
    int channelStatus = 0;
    CTSBOI(channelMode, channelMethod, G, shellDh, branchCode == 3 ? 0.0f : 1.0f, q, Tw, 0.0f, hLp,
           hVp, 0.0f, record, c, nPrime, results, channelStatus);
    flags(kFlagChannel) = channelStatus;
    status = results(1) > 0.0f ? 1 : 0;
    return;
  }

  // 2.1, 2.2. Liquid level: the free area of the (half) shell split by the
  // liquid fraction.
  const float n = static_cast<float>(N);
  const bool halfShell = arrangement == 2 || arrangement == 3;
  const float As = 0.7854f * ((halfShell ? 0.5f : 1.0f) * Ds * Ds - n * D * D);
  if (!(As > 0.0f)) return;  // no free area: no coefficient
  const float fl = liquidFraction(x, record);
  const float Al = fl * As;
  const float Av = (1.0f - fl) * As;
  // 2.3. The top and bottom segments outside the bundle.
  float AvP = Av;
  if (arrangement != 3) AvP = std::max(Av - segmentArea(Ds, h1), 0.0f);
  float AlP = Al;
  if (arrangement != 2 && arrangement != 4) {
    AlP = Al - segmentArea(Ds, h2);
    if (AlP < 0.0f) {
      flags(kFlagLiquidLevel) = 1;
      CPKMSG(kLiquidLevelMessage);
      AlP = 0.0f;
    }
  }
  // 2.4. Tubes above and below the level.
  const float open = AlP + AvP;
  if (!(open > 0.0f)) {
    tubesInLiquid = 0;
    return;
  }
  const float Nl = n * AlP / open;
  const float Nv = n * AvP / open;
  tubesInLiquid = static_cast<int>(Nl);

  // 2.5. Vapour-blanketed tubes in single-phase vapour, submerged tubes the
  // larger of single-phase liquid and pool boiling.
  float hv = 0.0f, hl = 0.0f, hb = 0.0f;
  float NuL = 0.0f, NuMin = 0.0f, NuT = 0.0f;
  int singleStatus = 0;
  if (Nv > 0.0f && Av > 0.0f) {
    CTSSPH(kTurbulentOnly, G * x * As / Av, 1.27323f * AvP / (Nv * D), 0.0f, 0.0f, 0, 2, Tw,
           record(13), record, NuL, NuMin, NuT, hv, singleStatus);
    if (singleStatus != 0) flags(kFlagSinglePhase) = singleStatus;
  }
  if (Nl > 0.0f && Al > 0.0f) {
    CTSSPH(kTurbulentOnly, (1.0f - x) * G * As / Al, 1.27323f * AlP / (Nl * D), 0.0f, 0.0f, 0, 1,
           Tw, record(3), record, NuL, NuMin, NuT, hl, singleStatus);
    if (singleStatus != 0) flags(kFlagSinglePhase) = singleStatus;
    int boilStatus = 0, mixture = 0;
    CXBOIL(method, 0.0f, T, P, x, record, Tw, q, kf, hV0, hL0, e, D, layout, c, nPrime, results,
           boilStatus, mixture);
    hb = results(1);
    if (mixture != 0) flags(kFlagMixture) = mixture;
  }
  // 2.6.
  results(1) = (hv * Nv + std::max(hb, hl) * Nl) / n;
  status = results(1) > 0.0f ? 1 : 0;
}

void CXBLEN(int cls, int method, int mode, int mapOrientation, int arrangement, int branchCode,
            float G, float T, float P, float x, float /*unused11*/, float /*unused12*/,
            const PropertyPoint& record, float& Tw, float& q, float To, float Uo, float kf,
            float hV0, float hL0, float e, float c, float nPrime, float D, float flowAreaLength,
            float bundleMassFlux, float hydraulicDiameter, float pitch, int layout, float Ds,
            float area, float heatedLength, int N, float h1, float h2, float shellDh,
            FArray<float, 6>& results, float& qc, int& tubesInLiquid, int& computed,
            FArray<int, 10>& flags) {
  // 1, 2. Flags cleared; the starting wall temperature or heat flux.
  flags.fill(0);
  if ((mode == kIterateWallTemperature || mode == kSingleEvaluation) && Tw < 0.1f) {
    Tw = q / 1000.0f + T;
  } else if (mode == kIterateHeatFlux && q < 1.0f) {
    q = (Tw - T) * 1000.0f;
  } else if (mode == kIterateBoth) {
    q = (To - Tw) * Uo;
  }

  // 3-5. Passes of the geometry branch.
  int branchStatus = 0;
  int mixture = 0;
  for (int pass = 1;; ++pass) {
    switch (cls) {
    case 1:
    case 2:
      CXBOIL(method, G, T, P, x, record, Tw, q, kf, hV0, hL0, e, D, layout, c, nPrime, results,
             branchStatus, mixture);
      break;
    case 5:
    case 6:
      CXBPAT(cls, method, G, T, P, x, record, Tw, q, kf, hV0, hL0, e, c, nPrime, D, layout,
             flowAreaLength, bundleMassFlux, mapOrientation, results, branchStatus, mixture);
      break;
    case 7:
    case 8:
      CXBAXS(mode, method, arrangement, branchCode, G, T, P, x, record, Tw, q, kf, hV0, hL0, e, c,
             nPrime, D, layout, N, Ds, h1, h2, shellDh, results, tubesInLiquid, branchStatus,
             flags);
      break;
    default:  // classes 3 and 4 compute nothing
      branchStatus = 0;
      break;
    }
    const float h = results(1);
    // Without a coefficient there is nothing to iterate with.
    bool stop = mode != kIterateWallTemperature && mode != kIterateHeatFlux && mode != kIterateBoth;
    if (!stop && !(h > kSmallestCoefficient)) stop = true;
    if (!stop) {
      if (mode == kIterateWallTemperature) {
        const float TwPrev = Tw;
        Tw = pass == 1 ? q / h + T : 0.5f * TwPrev + 0.5f * (q / h + T);
        stop = branchStatus == kBoilConvective || std::fabs(Tw - TwPrev) < 0.1f;
      } else if (mode == kIterateHeatFlux) {
        const float qPrev = q;
        q = (Tw - T) * h;
        stop = branchStatus == kBoilNucleate || fluxSettled(qPrev, q);
      } else {
        const float qPrev = q;
        const float TwPrev = Tw;
        Tw = (T * h + To * Uo) / (h + Uo);
        q = (Tw - T) * h;
        stop = std::fabs(Tw - TwPrev) < 0.1f || fluxSettled(qPrev, q);
      }
    }
    if (stop) break;
    if (pass >= kShellBoilingPasses) {
      flags(kFlagFailed) = 1;
      CPKMSG(kNoConvergenceMessage);
      break;
    }
  }

  // 6. Whether a coefficient was computed, and the branch's flags.
  computed = branchStatus == 1 || branchStatus == 2 ? 1 : 0;
  if (cls != 7 && cls != 8 && mixture != 0) flags(kFlagMixture) = mixture;

  // 7, 8. Subcooling and the critical heat flux of the bundle.
  const float subcooling = std::max(record(18) - T, 0.0f);
  const float dh = subcooling * record(2);
  const float vertical = cls % 2 == 0 ? 1.0f : 0.0f;
  if (cls == 8) {
    CTSCHF(heatedLength, hydraulicDiameter, vertical, G, record, dh, qc);
  } else {
    const int tubes = arrangement == 2 || arrangement == 3 ? 2 * N : N;
    FArray<int, 2> chfFlags;
    float qp = 0.0f;
    CPLCHF(3, D, pitch, layout, area, record, subcooling, static_cast<float>(tubes), qp, chfFlags);
    // Equivalent channel diameter of the tube layout.
    float De = 0.0f;
    if (pitch > 0.0f) {
      switch (layout) {
      case 1: De = pitch - kPi * D * D / (3.464f * pitch); break;
      case 2: De = 1.732f * pitch - kPi * D * D / (2.0f * pitch); break;
      case 3: De = pitch - kPi * D * D / (4.0f * pitch); break;
      case 4: De = 1.414f * pitch - kPi * D * D / (2.828f * pitch); break;
      default: break;
      }
    }
    float ratio = 1.0f;
    if (De > 0.0f) {
      float q1 = 0.0f, q0 = 0.0f;
      CTSCHF(heatedLength, De, 1.0f, G, record, dh, q1);
      PropertyPoint liquid = record;
      liquid(24) = 0.0f;
      CTSCHF(heatedLength, De, 1.0f, G, liquid, dh, q0);
      if (q0 > 0.0f) ratio = std::min(q1 / q0, 1.0f);
    }
    qc = ratio * qp;
  }
  // 9. Referred to the latent share of the heat.
  const float F = std::clamp(1.0f - (1.0f - record(24)) * record(2) * record(25), 0.01f, 1.0f);
  qc /= F;
}

}  // namespace keld::engine
