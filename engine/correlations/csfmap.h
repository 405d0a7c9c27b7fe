#pragma once
// Two-phase flow-pattern map for flow across the outside of tube bundles.

#include "engine/common/farray.h"
#include "engine/propcalc/ppeval.h"

namespace keld::engine {

// Map orientations of CSFMAP.
inline constexpr int kBundleMapHorizontal = 1;
inline constexpr int kBundleMapVertical = 2;

// Flow pattern of a flow of mass velocity G at quality x across a tube
// bundle, from the Lockhart-Martinelli parameter Xtt and the dimensionless
// vapour velocity x G / sqrt(2 L g rhoV (rhoL - rhoV)) (record slots 1, 3,
// 11, 13; L a length of the bundle geometry; g = 9.81 m/s2), on the vertical
// (orientation 2) or the horizontal (1) map. pattern is written only for
// these two orientations. Gb, the mass velocity at the governing boundary,
// is written only when x > 1E-6. flags: 1 Xtt outside the map's range, 2
// dimensionless velocity above 3.2, 3 intermittent flow on the horizontal
// map, 4-6 always 0 (set flags are 1). status 1 when any flag is set, else 0.
void CSFMAP(float G, float x, const PropertyPoint& record, float L, float& Gb, int orientation,
            int& pattern, FArray<int, 6>& flags, int& status);

}  // namespace keld::engine
