#pragma once
// The X-side air inlet state as the input checks and the input transfer derive
// it: the atmospheric pressure at the site's altitude and the humidity ratio of
// moist air from its relative humidity. The saturation pressure psat of water
// at the inlet temperature is the caller's (the liquid-water function WATPRP,
// property code 8).

namespace keld::engine {

// Atmospheric pressure (Pa) at altitude z (m above sea level), a cubic fit:
// 101326.2 Pa at sea level.
float atmosphericPressure(float z);

// Saturation humidity ratio (kg vapour per kg dry air) of moist air at total
// pressure p with the saturation pressure psat (both Pa), as the input checks
// test a given humidity ratio against it: 0.621547 psat / (p - psat). Returns
// false, leaving w unchanged, when psat is not below p: the air then has no
// saturation humidity ratio (the water boils at that pressure).
bool saturationHumidityRatio(float psat, float p, float& w);

// Humidity ratio of moist air at total pressure p from its relative humidity
// (per cent) and the saturation pressure psat, as the input transfer forms
// it: 0.622 phi psat / (p - phi psat), phi = percent / 100. Returns false,
// leaving w unchanged, when the vapour pressure phi psat is not below p: the
// relative humidity then stands for no humidity ratio.
bool humidityRatioFromRelative(float percent, float psat, float p, float& w);

}  // namespace keld::engine
