#pragma once
// Tube-side specific enthalpy at a given state, for the marching drivers and
// the outer iterations.

#include "engine/common/farray.h"

namespace keld::engine {

// MAZTHX: the tube-side specific enthalpy H (J/kg) at pressure P (Pa),
// temperature T (K) and vapour quality X from the tube-side property tables.
// A stream that does not cross phase boundaries (JPHTSQ other than 2) is
// evaluated at (P, T); one that does (JPHTSQ = 2) as liquid for X <= 1E-5, as
// vapour for X >= 0.99999 and at the quality X otherwise. IERFTL becomes 2,
// or 1 when the evaluation fails; H is then left unchanged. Trace: "S/R MAZTHX
// INPUT TRACE" at monitor level 5, "S/R MAZTHX MONITOR OUTPUT" with the
// enthalpy at level 15 and the temperature at level 16; `device` is the
// monitor unit, printed in the trace.
void MAZTHX(float P, float T, float X, float& H, const FArray<int, 24>& JMNTRQ, int JPHTSQ,
            int device, int& IERFTL);

}  // namespace keld::engine
