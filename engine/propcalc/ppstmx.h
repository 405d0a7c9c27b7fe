#pragma once
// Set-up of a steam-mixture stream: a process stream mixed with steam, air or
// a second stream in a given mass proportion, as a new stream of the
// property table store.

#include "engine/propdata/ppmsgw.h"

namespace keld::engine {

// Databank parts of a steam mixture (part2 below 1).
inline constexpr int kMixSteam = -1;
inline constexpr int kMixAir = -2;
inline constexpr int kMixTwoPhaseSteam = -3;

// Builds stream `stream` (0 = the next free stream number, returned) from
// part 1, the stream part1, and part 2 (a stream number, or kMixSteam,
// kMixAir, kMixTwoPhaseSteam), with mass fraction w of part 2. The new stream
// gets one pressure level for each level of part 1 after the levels in use;
// each level's T-H-X curve, liquid and vapour tables, phase enthalpies and
// molar masses are filled point by point from the two parts' property-point
// records (PPMXPT), then completed as the property-package driver completes a
// level, named "= Streamxx (xxxx%) + STEAM (xxxx%)" and printed with the
// output control copy ICTLC. Nothing is done when the stream number or the
// levels do not fit the store, or when a part has no data. A level that
// would need more than 26 curve points is refused with error P35; the
// stream is then removed from the store again.
void PPSTMX(int part1, int part2, float w, int& stream, MessageCounts& counters);

}  // namespace keld::engine
