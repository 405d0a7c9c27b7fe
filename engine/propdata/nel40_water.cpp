/*
 * Forwards the water handler call unchanged to NLWATR, and gets the vaporisation enthalpy from
 * WSATLN by widening the temperature to double and narrowing the result to float.
 */
#include "engine/propdata/nel40_water.h"

#include "engine/common/propdata_blocks.h"
#include "engine/common/water_blocks.h"
#include "engine/propdata/water_steam.h"

namespace keld::engine {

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

}  // namespace keld::engine
