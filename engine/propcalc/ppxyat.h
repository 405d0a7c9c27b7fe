#pragma once
// Liquid and vapour compositions of a stream at a state.

#include "engine/common/farray.h"

namespace keld::engine {

using ComponentFractions = FArray<float, 20>;

// Liquid (xl) and vapour (yv) compositions of stream `stream` at pressure p
// (N/m2, with the pressure modes of the T-H-X evaluation) and temperature t
// (K), by component number (0 outside the stream's range), in mass fractions
// when imass is 1, else mole fractions. Inside the two-phase range they are
// interpolated along the phase-split table of the level and linearly in
// pressure between two levels; outside it, or for a narrow boiling range,
// both are the feed composition. icf, icl receive the stream's first and last
// component; ireg the region: 0 liquid, 1 vapour, 2 two-phase.
void PPXYAT(int stream, int imass, float p, float t, int& icf, int& icl, ComponentFractions& xl,
            ComponentFractions& yv, int& ireg);

}  // namespace keld::engine
