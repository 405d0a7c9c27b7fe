#pragma once
// Preparation of one pressure level of a stream before its tables are
// generated or completed.

#include <span>

#include "engine/common/farray.h"
#include "engine/propdata/ppmsgw.h"

namespace keld::engine {

// Checks and prepares level L of stream s: the stream has data and
// components, its levels are grouped and ordered by pressure (errors P10,
// P13, P51, P52, P53; warning P51 when the components fix the phase); on the
// stream's first calculated level its composition in mass and mole fractions
// and mean molar mass (errors P11, P15), and whether the NEL40 mixing rules
// and the PPDS source may be used (warnings P31, P32, P41, P43); the level's
// pressure mode; the level's input T-H-X curve sorted and checked (error
// P18), its vapour fractions completed and its bubble and dew indices and
// phase set, or for a single-phase level without a curve one integrated from
// its property table; and, at the stream's last level, a warning P54 when the
// exchanger pressure lies far outside the stream's levels.
// basis: composition basis of each stream (0 mole, 1 mass, -1 as stored);
// amount: the caller's composition amounts by input slot; molwt: MOLWT;
// pstr: the exchanger pressure of each stream; kvpsrc: KVPSRC.
// Errors P10, P15 and P18 end the preparation at once. A stream without
// levels gets error P10 whatever L is (the driver passes 0 for it).
void PPLVPR(std::span<int> ioctrl, int s, int L, const FArray<int, 15>& basis,
            const FArray<float, 20, 15>& amount, const FArray<float, 20>& molwt,
            const FArray<float, 15>& pstr, const FArray<int, 20>& kvpsrc, MessageCounts& counts);

}  // namespace keld::engine
