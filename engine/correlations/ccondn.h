#pragma once
// Condensation coefficient of a condensing stream inside or outside the
// tubes: the condensate film in series with the vapour's sensible-heat
// (gas-phase) resistance and, for mixtures, the condensate's sensible heat;
// superheated vapour condenses only where the wall is below the dew point.

#include "engine/common/farray.h"
#include "engine/propcalc/ppeval.h"

namespace keld::engine {

// Condensation methods of CCONDN.
inline constexpr int kCondenseOutside = 1;           // outside tubes (CCNDOT)
inline constexpr int kCondenseInsideInclined = 2;    // inside vertical or inclined tubes (CCNDIN)
inline constexpr int kCondenseOutsideSplit = 3;      // outside, with the sensible-heat split
inline constexpr int kCondenseInsideHorizontal = 4;  // inside horizontal tubes (CCNDIN)

// Effective coefficient of a condensing stream at bulk temperature T (K) and
// quality x. Ts: interface (film-surface) temperature, read and written (it
// restarts at (Tdew + Tw) / 2 when the curve has a slope and Ts is at T or
// below Tw + 1E-5); Tw the wall temperature; Tc the other stream's
// temperature; q the heat flux (inside tubes, for the suction of the film).
// method: 1-4 above. JWDTSQ 1: wet-wall treatment of superheated vapour.
// orientation, filmMode, condensateFlow, shearMethod, JVSTSQ, NTURMQ,
// tubeLength, kf, b1, b2, layout, hLo, hL1: passed to the outside film method
// (CCNDOT); options (word 3), xref, angle, dpdz: to the in-tube film method
// (CCNDIN) with W (per tube inside, through the element outside), q, Do and
// Di. hV the vapour coefficient, U' the conductance from the wall side of
// the film to the other stream, hF the coefficient of the liquid film alone.
// record: property-point record (slots 2, 12, 15, 19, 25, 26 here, the phase
// properties in the film methods).
// Written: split the sensible-heat split fraction (methods 3 and 4, else 0);
// results 1 the effective coefficient h, 2 the condensate film coefficient
// (1E20 when no film method ran), 3, 4 and 6 from the film method, 5 the
// film-surface coefficient; flag 1 when the in-tube film method made the
// stratified analysis (else 0); status 0. A mass-flux correction exponent of
// 85 or more raises package message 19 (correction 0.1).
void CCONDN(float T, float x, float& Ts, float Tw, float Tc, float q, int method, int JWDTSQ,
            int orientation, int filmMode, const FArray<int, 3>& options, float xref,
            float condensateFlow, float W, int shearMethod, int JVSTSQ, int NTURMQ,
            float tubeLength, const FArray<float, 2>& kf, float b1, float b2, float Do, float Di,
            int layout, float angle, float dpdz, float hV, float hLo, float hL1, float Uprime,
            float hF, float& split, const PropertyPoint& record, FArray<float, 6>& results,
            int& flag, int& status);

}  // namespace keld::engine
