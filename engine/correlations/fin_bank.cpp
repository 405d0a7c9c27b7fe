/*
 * Works out the resistance of a high-finned tube bank in two stages: the powers and areas that
 * need only the geometry, then the part that changes with viscosity. The first stage is kept in a
 * memo owned by the caller, so repeated calls for one bank skip the costly powers. The second
 * stage tests the usable mark before it divides by any kept term.
 */
#include "engine/correlations/fin_bank.h"

#include <cmath>

namespace keld::engine {

namespace {

constexpr float kPi = 3.14159f;
// 1/1.7, the exponent of the blockage term.
constexpr float kBlockageExponent = 0.58823526f;

}  // namespace

FinBankTerms finBankTerms(const FinBankGeometry& g) {
  FinBankTerms t;
  const float D = g.tubeDiameter;
  const float dt = g.tipDiameter;
  const float pl = g.longitudinalPitch;
  const float pt = g.transversePitch;
  const float rows = static_cast<float>(g.rows);
  // The negated comparisons also turn away NaN, and pt > D keeps the base of the 1.86 power
  // positive.
  if (!(D > 0.0f) || !(dt > 0.0f) || !(pl > 0.0f) || !(pt > D)) return t;
  t.pitchPower = std::pow(pt / D - 1.0f, 1.86f);
  t.diameterPower = std::pow(D, 1.3f);
  const float sf = kPi * (dt * dt - D * D) * (g.fins * rows) / (2.0f * dt);
  const float de = (dt - D) * (g.fins * g.finThickness) + D;
  if (!(dt - de > 0.0f)) return t;
  t.finTerm = 0.0265f * sf * std::pow(dt / (dt - de), 1.7f);
  const float gd = std::sqrt(pl * pl + (pt / 2.0f) * (pt / 2.0f)) - dt;
  float gt = pt - dt;
  // A tiny negative gap also becomes +1E-5; a larger overlap keeps its sign and can make the gap
  // term negative, hence unusable.
  if (std::fabs(gt) < 1.0e-5f) gt = 1.0e-5f;
  const float hf = (dt - g.rootDiameter) / 2.0f;
  const float r = (gd + hf) / gt;
  const float theta = std::atan((pt / 2.0f) / pl);
  t.gapTerm = (rows - 1.0f) * theta * r;
  t.tipRatio = dt / pt;
  t.usable = t.gapTerm > 0.0f;
  return t;
}

const FinBankTerms& keptFinBankTerms(FinBankMemo& memo, const FinBankGeometry& g) {
  if (!memo.formed || !(memo.geometry == g)) {
    memo.geometry = g;
    memo.terms = finBankTerms(g);
    memo.formed = true;
  }
  return memo.terms;
}

bool finBankResistance(const FinBankGeometry& g, const FinBankTerms& t, float nu, float& K,
                       float& Ke) {
  if (!t.usable || !(nu > 0.0f)) return false;
  const float tubes = std::pow(nu, 0.3f) * 4.75f / t.pitchPower * static_cast<float>(g.rows) *
                      g.longitudinalPitch / t.diameterPower;
  K = tubes + t.finTerm;
  if (!(K > 0.0f)) return false;
  const float base =
      t.tipRatio + std::pow(K / t.gapTerm, kBlockageExponent) * (1.0f - t.tipRatio);
  // With a tip ratio of 0.8 and K equal to the gap term the base is 1, so Ke equals K.
  if (!(base > 0.0f)) return false;
  Ke = K / std::pow(base, 1.7f);
  return true;
}

}  // namespace keld::engine
