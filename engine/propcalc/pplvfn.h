#pragma once
// Completion and checks of a pressure level: the last step of the table
// generation of a level.

#include <span>

#include "engine/propdata/ppmsgw.h"

namespace keld::engine {

// Completes level lev:
// 1. on a calculated level with T-H-X code 3, moves the calculated bubble and
//    dew points to the user's temperatures and regenerates the properties on
//    the moved grid; with codes 4 and 5 replaces the curve by the user's
//    points (code 4 taking their vapour fractions from the calculated curve);
// 2. makes enthalpy and temperature rise strictly along the curve (error P18
//    where an enthalpy still falls, warning P24 where the vapour fraction
//    falls with temperature);
// 3. settles the level's phase (warning P55 when it differs from the
//    stream's first level);
// 4. sets the slopes of the bubble and dew points in ln P, from two
//    consecutive levels of the stream (error P54 when implausibly close,
//    warning P57 when falling) or, for a single two-phase input level, by
//    Clausius-Clapeyron;
// 5. estimates the stream's critical point from its two-phase envelope,
//    applies the default liquid surface tension sigdef (dyne/cm, 0 = none;
//    warning P53) and records whether the level's property tables line up
//    with its curve (KTABST).
// A two-phase curve left open at an end because it could not take another
// point is reported as error P18. ctl: the driver's output control record,
// also handed to the databank routine; counts: the message counts.
void PPLVFN(std::span<int> ctl, int lev, int sigdef, MessageCounts& counts);

}  // namespace keld::engine
