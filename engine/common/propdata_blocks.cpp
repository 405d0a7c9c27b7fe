/*
 * Holds the shared databank working set; resetting restores kNelUnset markers, not zeros, in its
 * results.
 */
#include "engine/common/propdata_blocks.h"

#include "engine/common/water_blocks.h"

namespace keld::engine {

NelWorkingSet nelWorkingSet;

void resetPropdataBlocks() {
  nelWorkingSet = NelWorkingSet{};
  resetWaterBlocks();
}

}  // namespace keld::engine
