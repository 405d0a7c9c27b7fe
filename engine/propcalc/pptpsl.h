#pragma once
// Two-phase curve quantities of a stream at a state, for the property-point
// record.

#include "engine/propcalc/ppeval.h"

namespace keld::engine {

// Fills slots 6, 8, 9, 16, 18, 19 and 25 to 28 of the property-point record
// (engine/propcalc/ppeval.h) of stream `stream` at `pressure` and temperature
// t: bubble and dew temperatures and their slopes in ln P, latent heat, the
// curve slopes dT/dh and dh/dx, molecular weight and critical estimates.
// status: 0; 1 when the state lies more than 0.01 K outside the two-phase
// range (the nearer end's values are returned); 2 when the stream has no
// T-H-X curve (the slots are then cleared as for a single-phase stream).
void PPTPSL(int stream, float pressure, float t, PropertyPoint& record, int& status);

}  // namespace keld::engine
