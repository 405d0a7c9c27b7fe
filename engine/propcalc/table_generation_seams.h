#pragma once
// Seams of the table generation: the routines of the level generation that it
// calls and that this build does not contain yet (the grid properties of a
// level by the package's own rules, PPPRPT). Each is replaced by the real
// routine once it exists, and by doubles in tests.
// Until then a call reports on the run monitor that the routine is not
// available in this build and leaves its outputs as they were.
//
// resetTableGenerationSeams() returns every seam to its default.

#include "engine/common/farray.h"
#include <functional>

namespace keld::engine {

struct TableGenerationSeams {
  // Liquid and vapour tables, T-H-X curve and phase values of a calculated
  // level from its phase-equilibrium grid by the package's own mixing rules;
  // tc and molwt are the critical temperatures and molar masses of the
  // phase components (TCRIT, MOLWT).
  std::function<void(int level, const FArray<float, 20>& tc, const FArray<float, 20>& molwt)>
      PPPRPT;
};

// The seams in use.
TableGenerationSeams& tableGenerationSeams();
// Every seam back to its default.
void resetTableGenerationSeams();

}  // namespace keld::engine
