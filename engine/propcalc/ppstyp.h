#pragma once
// Stream types with substitute T-H-X curves: a stream marked as a special
// type is served by the curves of a substitute stream that pass through a
// given inlet and outlet state.

#include "engine/common/farray.h"

namespace keld::engine {

// A stream state: pressure (N/m2), temperature (K), specific enthalpy (J/kg),
// vapour mass fraction.
using SubstituteState = FArray<float, 4>;

// Types of PPSTYP.
inline constexpr int kSubstituteOff = 0;
inline constexpr int kSubstituteOn = -1;
inline constexpr int kSingleTemperature = 1;
inline constexpr int kRebuiltFromSplit = 3;
inline constexpr int kLastShiftedType = 10;

// Status words of PPSTYP.
inline constexpr int kStypDone = 0;
inline constexpr int kStypNoStream = 1;
inline constexpr int kStypNoLevel = 2;
inline constexpr int kStypLevelsCut = -2;
inline constexpr int kStypNotMonotonic = -3;

// Marks stream s as of type itype and, for most types, builds a substitute
// stream whose curves pass through the inlet state stin and outlet state
// stout (completed on the stream's own curves with the T-H-X modes modin and
// modout, and returned as moved onto the substitute's curves):
// - 0 switches the substitute off, -1 on again (the sign of ISUBST);
// - 1 single-temperature condensation on the stream's own curves;
// - 2 to 10 the own curves shifted in temperature by dt (3: rebuilt from the
//   phase split so that the condensing part follows the outlet composition);
// - above 10 a condensable part with a non-condensable remainder, on one
//   level at the mean pressure.
// param is the type parameter, ratio the duty ratio. The substitute takes a
// stream number that no stream uses and the levels after the highest in use;
// the substitute already made for s is reused. istat: kStypDone,
// kStypNoStream, kStypNoLevel (nothing beyond the type and the reference
// states changed), kStypLevelsCut (the substitute's levels end at 25),
// kStypNotMonotonic (a rebuilt curve was not monotonic: the shifted copy was
// used).
void PPSTYP(int s, int itype, int modin, int modout, float param, SubstituteState& stin,
            SubstituteState& stout, float& ratio, float& dt, int& istat);

}  // namespace keld::engine
