#pragma once
// The routines the iteration control (MFITBB, MBITBB) calls each iteration:
// the sweep over passes and groups and the X-side pressure field. They are
// called through this table so that tests can put doubles in their place;
// production code always runs the real routines (the defaults).

#include <functional>

#include "engine/thermal/march_state.h"
#include "engine/thermal/xside_pressure_field.h"

namespace keld::engine {

struct MarchIterationCallees {
  using Sweep = std::function<void(const MarchCase&, MarchWorkingSet&, const SweepControl&, float,
                                   float, float&, float&, int&)>;
  using Field = std::function<void(float, float, float, XsideField&, int&)>;

  Sweep MFITCC;
  Sweep MBITCC;
  Field PXACAL;
};

// The table in use: the real routines until a test replaces an entry.
MarchIterationCallees& marchIterationCallees();
// Puts the real routines back into every entry.
void resetMarchIterationCallees();

}  // namespace keld::engine
