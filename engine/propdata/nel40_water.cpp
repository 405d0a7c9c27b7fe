#include "engine/propdata/nel40_water.h"

#include "engine/common/propdata_blocks.h"

#if __has_include("engine/propdata/water_steam.h")
#include "engine/propdata/water_steam.h"
#define KELD_HAVE_WATER_STEAM 1
#else
#include <cmath>

#include "engine/propdata/nel40_bank.h"
#endif

namespace keld::engine {

#ifdef KELD_HAVE_WATER_STEAM

void callWaterHandler(int option, float& t, float& p, float& tEval, float& pEval, int& phase,
                      int& status) {
  NLWATR(option, t, p, tEval, pEval, phase, status);
}

float waterVaporisationEnthalpy(float t) {
  double h = 0.0;
  int flag = 0;
  WSATLN(static_cast<double>(t), h, flag);
  return static_cast<float>(h);
}

#else

// Without the water and steam formulation in the build the steam-table values
// are never valid, so the databank's own water forms serve.
void callWaterHandler(int option, float& t, float& p, float& tEval, float& pEval, int& phase,
                      int& status) {
  (void)option;
  (void)t;
  (void)p;
  (void)tEval;
  (void)pEval;
  (void)phase;
  nelWaterBlock.valid = false;
  nelWaterBlock.single = false;
  status = -1;
}

// The water record's own enthalpy-of-vaporisation row stands in for the
// saturation-line equations.
float waterVaporisationEnthalpy(float t) {
  const NelRecord& w = kNelBank[0];
  const float tau = 1.0f - t / w.TC;
  if (tau <= 1.0e-6f) return 0.0f;
  const float x = std::pow(tau, 0.3333333f);
  const auto& c = w.T9;
  return 8314.41f * w.TC *
         (c[0] * x + c[1] * x * x + c[2] * x * x * x + c[3] * tau * tau + c[4] * std::pow(tau, 6.0f)) /
         w.M;
}

#endif

}  // namespace keld::engine
