#pragma once
// Phase molar masses and mass-transfer data of a two-phase pressure level.

#include <span>

#include "engine/common/farray.h"
#include "engine/propdata/ppmsgw.h"

namespace keld::engine {

// Completes level L after its phase split was loaded: the stream's molar mass
// (checked against the vapour density at the dew point, warning P21), the
// vapour molar mass, molar vapour fraction and liquid molar mass at every
// two-phase point still unset (warning P22 when an estimate had to be
// limited), the split of the stream into an incondensable and a condensable
// pseudo-component with their molar masses, diffusion volumes and the
// incondensable mole fraction (from the phase compositions, or derived from
// the curve with warning P23 when doubtful), the reference diffusion
// coefficient of the vapour and, from it, the heat-to-mass-transfer analogy
// factor at every two-phase point. levstr, thxtab and wmstrm are the store's
// LEVSTR, THXTAB and WMSTRM (wmstrm is written when the molar mass was not
// known). ioctrl: the driver's output control record or its copy ICTLC.
void PPMWDF(std::span<int> ioctrl, int L, const FArray<int, 25>& levstr,
            const FArray<float, 26, 3, 25>& thxtab, FArray<float, 15>& wmstrm,
            MessageCounts& counts);

// Diffusion volume v of a component of the NEL40 list (code 1-40; m is then
// replaced by its molar mass), or for code 0 or below of a pseudo-component of
// molar mass m in a stream of type -code. A code above 40 is treated as a
// pseudo-component of unknown type.
void PPDFVL(int code, float& m, float& v);

}  // namespace keld::engine
