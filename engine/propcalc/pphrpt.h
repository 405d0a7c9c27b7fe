#pragma once
// Points of a heat-release curve of a stream between two temperatures.

#include "engine/common/farray.h"

namespace keld::engine {

using HeatReleasePoints = FArray<float, 24>;

// Temperature (K), specific enthalpy (J/kg) and vapour mass fraction of at
// most 24 points of stream `stream` between t1 and t2 (either order), at the
// pressure of its first level: the two ends, the tabulated T-H-X points
// between them (with the bubble and dew points), then points removed (never
// the bubble and dew points) or added (at the largest enthalpy gaps) until
// there are nmax (0: no request). x1, x2 are the end vapour fractions: x1
// at the lower temperature when irev is 0, at the higher one otherwise. The
// points come in rising temperature for irev 0, else falling.
void PPHRPT(int stream, int nmax, int irev, float t1, float t2, float x1, float x2, int& npt,
            HeatReleasePoints& tout, HeatReleasePoints& hout, HeatReleasePoints& xout);

}  // namespace keld::engine
