#pragma once
// The marching-scheme drivers MFITAA (forward), MBITAA (backward) and MCITAA
// (counter-current), declared in march_state.h, and what they call: the
// X-side set-up, the nozzle steps, the tube-side enthalpy at a state and the
// iterations. The calls go through a callee table so that tests can put
// doubles in place of the routines; production code always runs with the
// defaults, the real routines.
//
// Each driver owns one working set and one copy of the case, kept between its
// calls (the engine is single-threaded and not re-entrant); MFITAC sets the
// working set afresh at the start of every rating, and the four sweeps of
// MCITAA share its one set.

#include <functional>

#include "engine/thermal/march_state.h"
#include "engine/thermal/nozzle_steps.h"
#include "engine/thermal/tube_side_enthalpy.h"

namespace keld::engine {

struct MarchDriverCallees {
  std::function<decltype(MFITAC)> mfitac;
  std::function<decltype(MFITAE)> mfitae;
  std::function<decltype(MFITAG)> mfitag;
  std::function<decltype(MFITAK)> mfitak;
  std::function<decltype(MBITAG)> mbitag;
  std::function<decltype(MBITAK)> mbitak;
  std::function<decltype(MAZTHX)> mazthx;
  std::function<decltype(MFITBB)> mfitbb;
  std::function<decltype(MBITBB)> mbitbb;
};

// The table in use, and every entry back to the real routine.
MarchDriverCallees& marchDriverCallees();
void resetMarchDriverCallees();

enum class MarchDriver { Forward, Backward, CounterCurrent };

// The working set and the case copy that a driver owns (for tests and for
// the checks of a finished rating).
MarchWorkingSet& marchWorkingSet(MarchDriver driver);
const MarchCase& marchCase(MarchDriver driver);

}  // namespace keld::engine
