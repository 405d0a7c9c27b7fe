#pragma once
// Slopes and latent heats along the T-H-X curve of a pressure level, and the
// extension of a two-phase curve to its bubble and dew points.

#include "engine/common/farray.h"

namespace keld::engine {

// For a two-phase level (kphase(lev) = 2): at every point of the two-phase
// part of its T-H-X curve the slopes dT/dh and dx/dh (THXSLP) and a latent-
// heat estimate (HLATPT) that leaves out the sensible heat of the phases;
// and when the curve starts or ends inside the two-phase region, the missing
// bubble point is inserted as point 1 and the missing dew point appended,
// extrapolated from the curve's end slopes and guided by the same point of
// the stream's previous level (KBUBX, KDEWX = 2). Slopes and latent heats of
// every other level are 0. A curve that already holds 26 points is not
// extended (the level completion reports it). kphase: KPHASE of all levels.
void PPTHXD(int lev, const FArray<int, 25>& kphase);

}  // namespace keld::engine
