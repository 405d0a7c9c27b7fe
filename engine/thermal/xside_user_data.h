#pragma once
// X-side heat-transfer coefficient of an element from the user's X-side
// performance data of its fin type.

#include "engine/common/farray.h"

namespace keld::engine {

// Where x lies for a straight line in log-log coordinates between (x1, y1)
// and (x2, y2).
enum class LogLine {
  inside,    // y is computed
  below,     // x below x1 by more than 1E-5; y untouched
  above,     // x above x2 by more than 1E-5; y untouched
  unusable,  // a value not above 0, or equal x ends with different y; y untouched
};

// The log-log interpolation of INTLOG (engine/common/value_helpers.h) with
// its range test, for data that the logarithms may not take: a value of 0 or
// less, or equal range ends, is reported instead of computed.
LogLine logLine(float x1, float x2, float x, float y1, float y2, float& y);
// The same line without the range test (extrapolated beyond the ends).
LogLine logLineExtended(float x1, float x2, float x, float y1, float y2, float& y);

// X-side coefficient (W/m2 K) of the element of fin type t at the face-based
// X-side mass flux G (kg/m2 s) with the X-side gas density, specific heat,
// viscosity and conductivity, from the user data of /QPBUND/ for that fin
// type, into slot 2 of `slots` (the coefficient slots of /CPKFIX/). The data
// form JHIXSQ(t): 1 coefficient, 2 j-factor, 3 Nusselt number against the
// flow parameter JFIXSQ(t) (1 face mass flux, 2 Reynolds number on DITUEQ(t),
// 3 on DIBNHQ(t)), as two points (JMIXSQ(t) = 1) or a power law C x^E
// (JMIXSQ(t) = 2); 4 the fixed coefficient HTARFQ(3). Both end points become
// coefficients at face mass fluxes and the coefficient is interpolated
// between them on log-log scales. The generated ranges and end values are
// written back into /QPBUND/.
//
// Messages (fatal, status 1, the routine returns): 4024 and 4025 a Reynolds
// number of point data below or above the range; 4006 and 4007 a mass flux of
// mass-flux point data below or above the range (within 1E-5 of a range end
// counts as inside). Power-law data are extrapolated along their law without
// a message (status 2). For mass-flux data (JFIXSQ(t) = 1) the j-factor and
// Nusselt forms take the power law in the mass flux and the free-flow mass
// fluxes of the range ends.
// Input that the interpolation cannot take (a range end, a coefficient at a
// range end or a gas property not above 0, equal range ends, a free-flow
// area of 0) raises message 4530 (fatal).
void QXSUSR(float G, float density, float specificHeat, float viscosity, float conductivity,
            FArray<float, 6>& slots, int t, int& status);

}  // namespace keld::engine
