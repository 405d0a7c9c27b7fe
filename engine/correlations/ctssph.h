#pragma once
// Single-phase heat transfer inside tubes: CTSSPH and its worker CTSSPN.

#include "engine/propcalc/ppeval.h"

namespace keld::engine {

// Modes of CTSSPH.
inline constexpr int kTurbulentOnly = 0;    // turbulent coefficient only
inline constexpr int kFullCalculation = 1;  // with natural convection
inline constexpr int kLargerNusselt = 2;    // h from the larger Nusselt number, no blending
inline constexpr int kNoNaturalConvection = 3;

// Direction code of the outside-tube dispatcher's in-tube branch: upward
// flow, and never the tube-side performance table.
inline constexpr int kDispatcherDirection = 2;

// Status of CTSSPH.
inline constexpr int kSinglePhaseRefused = 1;       // input refused, message 13, h = 0
inline constexpr int kMixedConvectionFailed = -11;  // no convergence in 10 passes

// Boundary condition of CTSSPN: the wall temperature is given.
inline constexpr int kGivenWallTemperature = 1;

// Failure values of CTSSPN.
inline constexpr int kWorkerConverged = 0;
inline constexpr int kWorkerNotConverged = 1;
inline constexpr int kWorkerRefused = 2;

// Heat-transfer coefficient h (W/m2 K, inside surface) and the laminar (mixed
// convection) and turbulent Nusselt numbers NuL, NuT of a single-phase fluid
// of mass flux G in a tube of inside diameter D, at the distance x from the
// start of the heated length L. direction: 1 (or any positive code) upward,
// -1 downward, 0 horizontal; 2 counts as upward and excludes the performance
// table. heating: 1 liquid heated, -1 liquid cooled, 2 vapour heated, -2
// vapour cooled; it selects the half of the property record (slots 1-4 and 7
// or 11-14 and 17; slot 22 the bulk temperature). Tw, muW: wall temperature
// (K) and the viscosity there. h is read as a starting estimate (none below
// 0.001). mode: 0, 1, 2 or 3 above. With a tube-side performance table (and
// a direction other than 2) h = j G cp / Pr^0.66667 with j from the table;
// NuL and NuT then stay as they came. Finally NuT is at least 1 and NuMin =
// min(NuL, NuT). status 0, or -11 when the mixed-convection iteration did not
// converge (the last values returned). Input it cannot evaluate (a mode or
// heating code outside those above, D, the viscosity, specific heat or
// conductivity of 0 or less, a negative G; on the correlation path also muW
// of 0 or less, and for a heated vapour a bulk or wall temperature of 0 or
// less) is refused: h and the Nusselt numbers 0, status 1 and package message
// 13. Keeps nothing between calls.
void CTSSPH(int mode, float G, float D, float x, float L, int direction, int heating, float Tw,
            float muW, const PropertyPoint& record, float& NuL, float& NuMin, float& NuT, float& h,
            int& status);

// The coefficient h and the status of CTSSPH alone, for a caller that reads
// neither Nusselt number: the same h and status as CTSSPH, with the same
// messages, and no laminar value formed where the larger-value mode takes the
// turbulent one.
void singlePhaseCoefficient(int mode, float G, float D, float x, float L, int direction,
                            int heating, float Tw, float muW, const PropertyPoint& record, float& h,
                            int& status);

// Whether CTSSPH takes these arguments on its correlation path (not the
// performance table's) without refusing them: it then raises no message.
bool singlePhaseCorrelationAccepts(int mode, float G, float D, int direction, int heating, float Tw,
                                   float muW, const PropertyPoint& record);

// Whether CTSSPH reads its wall viscosity muW for this direction: not when
// the tube-side performance table gives the coefficient.
bool singlePhaseReadsWallViscosity(int direction);

// The correlations behind CTSSPH: developing laminar flow (4.36 and the
// Leveque term, means over the tube beyond x), turbulent flow with its wall
// correction, transition and, in mode 1 with an expansion coefficient of
// 1E-10 or more, natural convection in horizontal tubes and aided or opposed
// in vertical ones, iterated on the wall heat flux for at most 10 passes. In
// mode 0 NuL is the developing laminar value without wall correction. Tw is
// taken by value, so the caller's is never changed. boundary: only
// kGivenWallTemperature. failure: 0; 1 no convergence in 10 passes; 2 input
// refused as in CTSSPH (or another boundary code), with h, NuL and NuT 0.
void CTSSPN(int mode, float G, float D, float x, float L, int direction, int heating, float Tw,
            float muW, const PropertyPoint& record, int boundary, float& NuL, float& NuT, float& h,
            int& failure);

}  // namespace keld::engine
