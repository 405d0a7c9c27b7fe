#pragma once
// Routines of the correlation package that the X-side dispatcher calls in
// the package's in-tube half, reached through one table so that tests can
// install their own. resetCorrelationSeams() puts the real routines back; a
// caller that finds an entry empty refuses its branch with a zero
// coefficient.

#include "engine/propcalc/ppeval.h"

namespace keld::engine {

// The single-phase coefficient inside tubes: mode, mass flux G, inside
// diameter D, distance x from the start of heating, heated length L,
// direction code, heating code, wall temperature Tw, wall viscosity muW, the
// property-point record; written the laminar Nusselt number, the smaller of
// the two Nusselt numbers, the turbulent Nusselt number, the coefficient h
// (read as a starting estimate, none below 0.001) and the status (0, or -11
// when the mixed-convection iteration failed).
using CtssphRoutine = void (*)(int mode, float G, float D, float x, float L, int direction,
                               int heating, float Tw, float muW, const PropertyPoint& record,
                               float& NuL, float& NuMin, float& NuT, float& h, int& status);

struct CorrelationSeams {
  CtssphRoutine CTSSPH;
  CorrelationSeams();
};

// The table in use.
CorrelationSeams& correlationSeams();
// Every entry back to its default.
void resetCorrelationSeams();

}  // namespace keld::engine
