#pragma once
// Completion of the phase-component data before any stream is tabulated.

#include <span>

#include "engine/common/farray.h"
#include "engine/propdata/ppmsgw.h"

namespace keld::engine {

// Makes the data of phase components 1..ncomp in /PPCMPD/ complete and
// consistent: component and ideal-gas tables in rising temperature, missing
// vapour pressures from the correlation, vapour-pressure gradients held
// within a plausible range, missing critical constants and acentric factor
// estimated from the vapour-pressure curve, missing ideal-gas enthalpies
// integrated from the heat capacities (and heat capacities from the
// enthalpies), ideal-gas enthalpies on the datum 0 at 298.15 K, saturated-
// vapour enthalpies computed or aligned with it, and latent heats revised
// where they contradict the liquid heat capacities. kcmsrc is the data
// source of each component (KCMSRC); adjusted(c) is set to 1 for every
// component about which a message was raised (error P12, warnings P12, P13,
// P56); counts are the package's message counts.
void PPCMPC(std::span<int> ioctrl, int ncomp, const FArray<int, 20>& kcmsrc,
            FArray<int, 20>& adjusted, MessageCounts& counts);

}  // namespace keld::engine
