#pragma once
// State points of single components of the forty-component databank, and the
// two-part mixing of a steam-mixture stream.

#include "engine/common/farray.h"
#include "engine/propcalc/ppeval.h"

namespace keld::engine {

// A stream state: pressure, temperature, specific enthalpy, vapour fraction.
using StreamState = FArray<float, 4>;

// Status of PPSTCM when neither the pressure nor one other quantity is given.
inline constexpr int kStateNotGiven = 100;

// The property-point record of databank component `code` (its absolute value
// is the component's number in the databank) at the state in slots 21-24:
// mode 1 or -1 temperature given, 2 enthalpy given, 3 vapour fraction given.
// At exactly the saturation temperature mode 1 gives the saturated liquid
// (vapour fraction 0), mode -1 the saturated vapour (1), mode -2 keeps the
// fraction given. The state is completed in slots 21-25; option 0 or 1 fills
// slots 1-30, above 1 slots 1-50. status: 0, or the status of the databank
// request that failed (a request answered without values), else that of the
// last request. The fourth and fifth arguments are not used.
void PPDBPT(int code, int option, int mode, int unused4, int unused5, PropertyPoint& record,
            int& status);

// Mixes the two parts of steam-mixture stream s adiabatically: each part's
// state is completed in place (a databank part by PPDBPT, a stream part by
// PPTVAL), and the mixture takes the first part's pressure and the
// mass-weighted enthalpy (MIXFRC the share of the second part), its
// temperature and vapour fraction from PPTVAL of stream s.
void PPMXAD(int s, StreamState& state1, StreamState& state2, StreamState& mixture);

// Completes the state of a stream from its pressure and one other quantity
// (enthalpy first, then vapour fraction, then temperature). status 100 when
// not enough is given, otherwise 0, plus 1 when a given temperature differs
// from the result by more than 0.02 K and plus 2 when a given vapour fraction
// differs by more than 0.001.
void PPSTCM(int stream, int order, const StreamState& given, StreamState& result, int& status);

}  // namespace keld::engine
