#pragma once
// Phase properties and the T-H-X curve of a calculated pressure level along
// its phase-equilibrium grid, with the package's own mixing rules.

#include "engine/common/farray.h"

namespace keld::engine {

// Fills the liquid and vapour property tables, the T-H-X curve with the phase
// enthalpies and molar masses at each of its points, and the bubble- and
// dew-point slopes in ln P of level `lev` from the grid of /PPGRID/ and the
// bubble and dew results of /PPBUDW/. tc and m are the components' critical
// temperatures (K) and molar masses (kg/kmol), TCRIT and MOLWT of the store.
// A bubble point below the grid becomes an extra first curve point, a dew
// point above it an extra last one. Component properties missing in the
// data keep neutral defaults, so every table entry gets a value. A level
// without a valid stream, component range or grid (1 to 24 points) is left
// untouched. No messages.
void PPPRPT(int lev, const FArray<float, 20>& tc, const FArray<float, 20>& m);

// Evaluation temperature of a component's liquid near the pseudo-critical
// temperature tpc of the mixture (10000 or more, or unset = not available:
// t itself):
// the reduced temperature r = t / tpc is compressed above 0.9 into 0.9..1.0,
// and the result is tc min(max(r, 0.9), ((1 - x) r tc + x t) / tc) for a
// component of critical temperature tc and liquid mole fraction x.
float scaledLiquidTemperature(float t, float tpc, float tc, float x);

}  // namespace keld::engine
