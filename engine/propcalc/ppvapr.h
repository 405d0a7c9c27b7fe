#pragma once
// Vapour pressure and saturation temperature of one phase component.

namespace keld::engine {

// PPVAPR modes.
inline constexpr int kSatTempFromTable = -1;  // saturation T at p, tabulated-only allowed
inline constexpr int kSatTemp = 1;            // saturation T at p
inline constexpr int kVapourPressure = 2;     // vapour pressure at T

// Vapour pressure p (N/m2) of phase component icomp at t (K) with mode 2, or
// its saturation temperature t at p with modes 1 and -1. The source is the
// component's correlation (Wagner, or Antoine when VPCOFD is 1E15 or more)
// between TVPLOW and TCRIT, a straight line in ln p against 1/T through the
// ends of that range outside it, or the component table (ln p linear in 1/T,
// the critical point as the last point). Mode -1 also reads the table of a
// component whose vapour pressure is tabulated only. A component without a
// usable source gets the neutral value 1.0.
void PPVAPR(int icomp, int mode, float& t, float& p);

}  // namespace keld::engine
