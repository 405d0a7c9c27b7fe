/*
 * Evaluates closed formulas for site pressure and humidity ratio; both humidity functions test the
 * pressures before dividing.
 */
#include "engine/control/air_inlet.h"

namespace keld::engine {

float atmosphericPressure(float z) {
  return ((0.0005774026f - 1.34343e-08f * z) * z - 12.01363f) * z + 101326.2f;
}

bool saturationHumidityRatio(float psat, float p, float& w) {
  if (!(psat < p)) return false;
  w = 0.621547f * psat / (p - psat);
  return true;
}

bool humidityRatioFromRelative(float percent, float psat, float p, float& w) {
  const float phi = percent / 100.0f;
  // The negated test also turns NaN away. With 50 %, psat 2000 and p 101000, w = 0.622 * 1000 /
  // 100000 = 0.00622.
  if (!(phi * psat < p)) return false;
  w = 0.622f * phi * psat / (p - phi * psat);
  return true;
}

}  // namespace keld::engine
