#pragma once
// The routines that the pass and group marching (MFITCC, MBITCC, MFITDD,
// MBITDD, MFITCS) call outside this file, reached through one table so that
// tests can put doubles in place of the element loop, the element and the
// tube-end and header pressure changes. Production code always runs with the
// defaults, which are the real routines. The tube-side property points go
// through streamTableServices() (stream 1) and the step pages through the
// WRTSTP and WRTPDT seams of calcSeams(); both are replaceable on their own.

#include "engine/thermal/element.h"
#include "engine/thermal/march_state.h"
#include "engine/thermal/tube_side_local_drops.h"

namespace keld::engine {

struct PassMarchCallees {
  decltype(&MFITDE) elementLoopForward;   // MFITDE
  decltype(&MBITDE) elementLoopBackward;  // MBITDE
  decltype(&QACALC) element;              // QACALC at the entry boundary of a group
  decltype(&PTUINL) tubeEntry;            // PTUINL
  decltype(&PTUOUT) tubeExit;             // PTUOUT
  decltype(&PTPASS) passChange;           // PTPASS
  PassMarchCallees();
};

// The table in use, and every entry back to the real routine.
PassMarchCallees& passMarchCallees();
void resetPassMarchCallees();

// The quality limits of the two-phase header split of the forward scheme: a
// header state of quality x with kSplitQualityLow <= x <= kSplitQualityHigh
// is shared among the groups of the pass by phases.
inline constexpr float kSplitQualityLow = 0.03f;
inline constexpr float kSplitQualityHigh = 0.97f;

}  // namespace keld::engine
