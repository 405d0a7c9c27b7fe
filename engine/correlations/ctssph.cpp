#include "engine/correlations/ctssph.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/common/calc_blocks.h"
#include "engine/common/last_call.h"
#include "engine/common/value_helpers.h"
#include "engine/correlations/cpkmsg.h"
#include "engine/correlations/ctsf01.h"

namespace keld::engine {

namespace {

constexpr float kPi = 3.14159f;
constexpr float kGravity = 9.81f;
constexpr float kThird = 0.33333f;
// Fully developed laminar Nusselt number.
constexpr float kNu0 = 4.36f;
// Package message: incorrect input to the in-tube single-phase heat transfer.
constexpr int kIncorrectInputMessage = 13;
constexpr int kPasses = 10;

float cube(float v) { return v * v * v; }

// The phase half of a property record that a heating code selects.
struct Phase {
  float rho;
  float cp;
  float mu;
  float k;
  float beta;
};

Phase phaseOf(const PropertyPoint& record, int heating) {
  const int base = std::abs(heating) == 2 ? 10 : 0;
  return {record(base + 1), record(base + 2), record(base + 3), record(base + 4), record(base + 7)};
}

// What both paths of CTSSPH need.
bool acceptable(int mode, float G, float D, int heating, const Phase& p) {
  const int phase = std::abs(heating);
  return mode >= kTurbulentOnly && mode <= kNoNaturalConvection && (phase == 1 || phase == 2) &&
         D > 0.0f && G >= 0.0f && p.mu > 0.0f && p.cp > 0.0f && p.k > 0.0f;
}

// What the correlations need besides `acceptable`.
bool wallAcceptable(int heating, float Tw, float muW, float Tb, int boundary) {
  return boundary == kGivenWallTemperature && muW > 0.0f &&
         !(heating == 2 && !(Tb > 0.0f && Tw > 0.0f));
}

// What the correlations take from the bulk state, the tube and its length
// alone. The element's passes ask for them again with only the wall changed,
// the liquid and the vapour of a two-phase element taking turns, so the
// terms of the last four calls are kept.
struct BulkTerms {
  bool natural = false;
  float Pr = 0.0f;
  float Gr1 = 0.0f;  // Grashof number per kelvin
  float Re = 0.0f;
  float Ftr = 0.0f;  // transition factor
  float Lp = 0.0f;   // length, at least 1 mm
  float Gz = 0.0f;
  float Nud = 0.0f;
  float NuL0 = 0.0f;
  float NuT0 = 0.0f;
  float NudBound = 0.0f;  // of the larger-value mode: see laminarBound
};

// Mode 2 without natural convection ends at the larger of the laminar and
// the turbulent value: neither the transition factor nor the laminar value
// without wall correction enters it.
bool largerOnly(const BulkTerms& b, int mode) { return mode == kLargerNusselt && !b.natural; }

// An upper bound of the laminar value with its wall correction,
// (4.36^3 + (psi Nud)^3)^0.33333 with psi = r^e and Nud = 1.9 Gz^0.33333,
// without a power: the sum of the cubes is above 1, so its power 0.33333 is
// at most its cube root, which is at most 4.36 + psi Nud; r^e is at most 1
// for r <= 1 and at most 1 + e (r - 1) above (0 < e < 1), Gz^0.33333 at most
// 1 for Gz <= 1 and at most the cube root of Gz above (NudBound, 1.9 times
// the larger of 1 and that root). The last factor is far more than the
// rounding of the float operations on the way.
float graetzBound(float Gz) { return 1.9f * std::max(1.0f, cubeRoot(Gz)); }

float laminarBound(float ratio, float exponent, float NudBound) {
  // A wall viscosity a million times below the bulk one is no case for the
  // bound (whose linear term could overflow where the power does not): the
  // laminar value is then formed.
  if (!(ratio < 1.0e6f)) return std::numeric_limits<float>::infinity();
  const float psi = ratio > 1.0f ? 1.0f + exponent * (ratio - 1.0f) : 1.0f;
  return (kNu0 + psi * NudBound) * 1.001f;
}

BulkTerms bulkTerms(int mode, float G, float D, float L, const Phase& p) {
  static RecentCalls<9, BulkTerms, 4> kept;
  const auto key = inputWords(mode, G, D, L, p.rho, p.cp, p.mu, p.k, p.beta);
  if (const BulkTerms* terms = kept.find(key)) return *terms;
  BulkTerms b;
  b.Pr = p.cp * p.mu / p.k;

  // 1. Natural convection: Grashof number per kelvin (0 when not considered,
  // so that the combination then sees no buoyancy).
  b.natural = mode == kFullCalculation && p.beta >= 1.0e-10f;
  b.Gr1 = b.natural ? p.beta * kGravity * D * D * D * p.rho * p.rho / (p.mu * p.mu) : 0.0f;

  // 2. Reynolds number and the transition factor (0.1 wherever the floor
  // holds, so the power cannot overflow at small Re).
  b.Re = G * D / p.mu;
  const float ratio = b.Re > 22.0f ? 2200.0f / b.Re : 100.0f;
  // At a very large Re the fifth power adds nothing to 1 and would only
  // underflow: the flow is then fully turbulent.
  if (!largerOnly(b, mode))
    b.Ftr = ratio < 1.0e-6f ? 1.0f : std::max(1.0f / (std::pow(ratio, 5.0f) + 1.0f), 0.1f);

  // 3-5. Graetz number, laminar and turbulent values. L is the heated
  // length from the thermal entry (the header the pass starts at): the
  // laminar value 1.9 Gz^(1/3), blended with the fully developed 4.36, is the
  // mean Nusselt number over that length, of the form of Sieder and Tate
  // (Ind. Eng. Chem. 28 (1936) 1429: 1.86 (Re Pr D / L)^(1/3), which is
  // 2.02 Gz^(1/3) in this Gz = pi D Re Pr / (4 L)).
  b.Lp = std::max(std::fabs(L), 0.001f);
  b.Gz = kPi * D * b.Re * b.Pr / (4.0f * b.Lp);
  if (!largerOnly(b, mode)) {
    b.Nud = 1.9f * std::pow(b.Gz, kThird);
    b.NuL0 = std::pow(cube(kNu0) + cube(b.Nud), kThird);
  } else {
    b.NudBound = graetzBound(b.Gz);
  }
  b.NuT0 = 0.02246f * std::pow(b.Re, 0.795f) * std::pow(b.Pr, 0.495f - 0.0225f * std::log(b.Pr));
  kept.keep(key, b);
  return b;
}

// What CTSSPN gives for input it refuses.
void refused(float& NuL, float& NuT, float& h, int& failure) {
  NuL = 0.0f;
  NuT = 0.0f;
  h = 0.0f;
  failure = kWorkerRefused;
}

// CTSSPN for the phase p of the record, which `acceptable` took; with
// `nusselt` false the caller reads h and the failure alone, and NuL is not
// formed where h does not need it.
void correlations(int mode, float G, float D, float x, float L, int direction, int heating,
                  float Tw, float muW, const PropertyPoint& record, const Phase& p, int boundary,
                  bool nusselt, float& NuL, float& NuT, float& h, int& failure) {
  failure = kWorkerConverged;
  const float Tb = record(22);
  if (!wallAcceptable(heating, Tw, muW, Tb, boundary)) return refused(NuL, NuT, h, failure);
  const float muB = p.mu;
  const float hStart = h;

  // 1-5. The bulk terms: natural convection, Reynolds number and transition,
  // Graetz number, laminar and turbulent values.
  const BulkTerms b = bulkTerms(mode, G, D, L, p);
  const bool natural = b.natural;
  const float Pr = b.Pr;
  const float Gr1 = b.Gr1;
  const float Re = b.Re;
  const float Ftr = b.Ftr;
  const float Lp = b.Lp;
  const float Gz = b.Gz;
  const float NuL0 = b.NuL0;
  const float NuT0 = b.NuT0;

  // Wall corrections of the turbulent and the laminar values.
  float phi = 1.0f;
  switch (heating) {
  case -1: phi = std::pow(muB / muW, 0.25f); break;
  case 1: phi = std::pow(muB / muW, 0.11f); break;
  case 2: phi = std::pow(Tb / Tw, 0.47f); break;
  default:  // -2
    break;
  }
  const float psiExponent = heating < 0 ? 0.14f : 0.11f;

  // Mode 2 without natural convection: h from the larger of the two values,
  // so that a turbulent value above the laminar one's bound is h's alone.
  if (!nusselt && largerOnly(b, mode) && x <= 0.001f) {
    NuT = NuT0 * phi;
    if (NuT > laminarBound(muB / muW, psiExponent, b.NudBound)) {
      NuL = 0.0f;
      h = NuT * p.k / D;
      return;
    }
  }
  const float psi = std::pow(muB / muW, psiExponent);
  // The larger-value mode forms the Graetz term only here, where it is read.
  const float Nud = largerOnly(b, mode) ? 1.9f * std::pow(Gz, kThird) : b.Nud;

  const bool horizontal = direction == 0;
  const bool aided = (direction > 0) == (heating > 0);
  float nuLIter = NuL0;  // NuL of the vertical natural-convection iteration

  // a, b. Turbulent value; mode 0 ends here.
  NuT = NuT0 * phi;
  if (mode == kTurbulentOnly) {
    NuL = NuL0;
    h = std::max(NuT, 4.23f) * p.k / D;
    return;
  }

  // c, d. Laminar value with its wall correction, as the mean over the tube
  // beyond x. Like everything below that the wall heat flux does not enter,
  // it is the same in every pass and so is formed once.
  float NuLc = std::pow(cube(kNu0) + cube(psi * Nud), kThird);
  if (x > 0.001f) {
    const float xp = std::min(x, 0.9f * Lp);
    const float Gzx = std::max(L, 0.001f) * Gz / xp;
    const float NuLx = std::pow(cube(kNu0) + cube(psi * 1.9f * std::pow(Gzx, kThird)), kThird);
    NuLc = (Lp * NuLc - xp * NuLx) / (Lp - xp);
  }
  // The horizontal tube's mixed-convection value and its combination with
  // the turbulent one, from the first pass.
  float horizontalNuL = 0.0f;
  float horizontalNuT = 0.0f;

  // 6. Passes on the wall heat flux.
  for (int pass = 1; pass <= kPasses; ++pass) {
    NuT = NuT0 * phi;

    // e, f. Starting coefficient and the wall heat flux.
    if (pass == 1 && hStart < 0.001f) h = std::max(NuLc, NuT) * p.k / D;
    const float q = (Tw - Tb) * h;

    // g. Mixed convection.
    double Grq = 0.0;
    if (!natural) {
      NuL = NuLc;
    } else {
      const float Gr = std::fabs(Tb - Tw) * Gr1;
      Grq = double{std::fabs(q)} * Gr1 * D / p.k;
      if (horizontal) {
        if (pass == 1) {
          const float NuN = psi * 0.354f * std::pow(Gr * Pr, 0.25f);
          horizontalNuL = std::pow(cube(NuLc) + cube(NuN), kThird);
        }
        NuL = horizontalNuL;
      } else {
        const float Ra = Gr * Pr * (D / Lp) * (muB / muW);
        const float N = aided ? 0.0722f * std::pow(Ra, 0.84f)
                              : std::max(-0.0722f * std::pow(Ra, 0.75f), -0.6002f * Gz);
        // The floor on an opposing N keeps NuL0^3 + 5.36 N F positive: N F
        // is at least -0.6002 Gz and NuL0^3 at least 6.859 Gz.
        for (int inner = 0; inner < kPasses; ++inner) {
          float F = 0.0f;
          if (Gz > 0.0f) {
            const float y = kPi * nuLIter / Gz;
            F = 1.0f / (1.0f + 0.5f * y + 0.11f * y * y + 0.008f * y * y * y);
          }
          const float next = std::pow(cube(NuL0) + 5.36f * N * F, kThird);
          const float change = next / nuLIter;
          nuLIter = next;
          if (change >= 0.999f && change <= 1.001f) break;
        }
        // Carry the wall correction over to the mixed-convection value.
        if (NuLc > NuL0 && nuLIter > NuL0) {
          nuLIter = std::max(NuLc, nuLIter);
        } else if (NuLc < NuL0 && nuLIter < NuL0) {
          nuLIter = std::min(NuLc, nuLIter);
        } else {
          const float r1 = nuLIter / NuL0;
          const float r3 = cube(r1) * NuLc / NuL0;
          if ((r1 >= 1.0f && r3 < 1.0f) || (r1 < 1.0f && r3 > 1.0f)) nuLIter *= r3;
        }
        NuL = nuLIter;
      }
    }

    // h. Mode 2: the larger of the two, no combination.
    if (mode == kLargerNusselt) {
      h = std::max(NuL, NuT) * p.k / D;
      return;
    }

    // i. Combination of the laminar and turbulent values.
    float Nu = 0.0f;
    if (horizontal) {
      if (pass == 1) {
        const float Nutr = std::exp((std::min(Re, 10000.0f) - 2200.0f) / 730.0f) * NuL;
        horizontalNuT = NuT > 0.0f && Nutr > 0.0f
                            ? std::pow(1.0f / (NuT * NuT) + 1.0f / (Nutr * Nutr), -0.5f)
                            : 0.0f;
      }
      NuT = horizontalNuT;
      Nu = std::max(NuL, NuT);
    } else if (aided) {
      const double Bo = Grq * 1000000.0 /
                        (std::pow(double{Pr}, 0.8) * std::pow(std::max(double{Re}, 0.01), 3.425));
      const float F1 = Bo < 1.0e10 ? static_cast<float>(1.0 / (1.0 + 0.05 * Bo * Bo)) : 0.0f;
      const float lBo = Bo > 1.0 ? static_cast<float>(std::log10(Bo)) : 0.0f;
      const float F2 = Bo <= 1.0 ? 0.2f : 2.0f * (lBo + 0.2f) / (lBo + 2.0f);
      NuT = std::max({F1, F2, 0.6f}) * NuT * Ftr;
      Nu = std::max(NuL, NuT);
    } else {
      NuT = Ftr * NuT;
      Nu = std::pow(cube(NuL) + cube(NuT), kThird);
    }

    // j. New coefficient; further passes only with natural convection.
    const float hNew = Nu * p.k / D;
    const bool settled = std::fabs(hNew - h) < 0.01f * hNew;
    h = hNew;
    if (settled || !natural) return;
  }
  failure = kWorkerNotConverged;
}

// CTSSPH; `nusselt` as in `correlations`.
void singlePhase(int mode, float G, float D, float x, float L, int direction, int heating, float Tw,
                 float muW, const PropertyPoint& record, bool nusselt, float& NuL, float& NuMin,
                 float& NuT, float& h, int& status) {
  auto refuse = [&] {
    NuL = 0.0f;
    NuMin = 0.0f;
    NuT = 0.0f;
    h = 0.0f;
    status = kSinglePhaseRefused;
    CPKMSG(kIncorrectInputMessage);
  };
  status = 0;
  const Phase p = phaseOf(record, heating);
  if (!acceptable(mode, G, D, heating, p)) return refuse();

  if (!singlePhaseReadsWallViscosity(direction)) {
    // 2. The Colburn factor of the tube-side performance table.
    const float Pr = p.cp * p.mu / p.k;
    const float Re = G * D / p.mu;
    float f = 0.0f;
    float j = 0.0f;
    CTSUTB(enhancementPoints.firstSet, Re, f, j);
    // The element's second pass asks again with the first pass's bulk state,
    // so the power of the last Prandtl number is kept.
    static LastCall<1, float> keptPower;
    const auto key = inputWords(Pr);
    const float* kept = keptPower.find(key);
    const float power = kept != nullptr ? *kept : std::pow(Pr, 0.66667f);
    if (kept == nullptr) keptPower.keep(key, power);
    h = j * G * p.cp / power;
  } else {
    // 3. The correlations.
    int failure = kWorkerConverged;
    correlations(mode, G, D, x, L, direction, heating, Tw, muW, record, p, kGivenWallTemperature,
                 nusselt, NuL, NuT, h, failure);
    if (failure == kWorkerRefused) return refuse();
    if (failure == kWorkerNotConverged) status = kMixedConvectionFailed;
  }

  // 4.
  NuT = std::max(NuT, 1.0f);
  NuMin = std::min(NuL, NuT);
}

}  // namespace

void CTSSPN(int mode, float G, float D, float x, float L, int direction, int heating, float Tw,
            float muW, const PropertyPoint& record, int boundary, float& NuL, float& NuT, float& h,
            int& failure) {
  const Phase p = phaseOf(record, heating);
  if (!acceptable(mode, G, D, heating, p)) return refused(NuL, NuT, h, failure);
  correlations(mode, G, D, x, L, direction, heating, Tw, muW, record, p, boundary, true, NuL, NuT,
               h, failure);
}

void CTSSPH(int mode, float G, float D, float x, float L, int direction, int heating, float Tw,
            float muW, const PropertyPoint& record, float& NuL, float& NuMin, float& NuT, float& h,
            int& status) {
  singlePhase(mode, G, D, x, L, direction, heating, Tw, muW, record, true, NuL, NuMin, NuT, h,
              status);
}

void singlePhaseCoefficient(int mode, float G, float D, float x, float L, int direction,
                            int heating, float Tw, float muW, const PropertyPoint& record, float& h,
                            int& status) {
  float NuL = 0.0f, NuMin = 0.0f, NuT = 0.0f;
  singlePhase(mode, G, D, x, L, direction, heating, Tw, muW, record, false, NuL, NuMin, NuT, h,
              status);
}

bool singlePhaseCorrelationAccepts(int mode, float G, float D, int direction, int heating, float Tw,
                                   float muW, const PropertyPoint& record) {
  return singlePhaseReadsWallViscosity(direction) &&
         acceptable(mode, G, D, heating, phaseOf(record, heating)) &&
         wallAcceptable(heating, Tw, muW, record(22), kGivenWallTemperature);
}

bool singlePhaseReadsWallViscosity(int direction) {
  return direction == kDispatcherDirection || enhancementPoints.firstSet == 0;
}

}  // namespace keld::engine
