/*
 * Defines the one shared water block and resets it by assigning a default-built one.
 */
#include "engine/common/water_blocks.h"

namespace keld::engine {

WaterBlock waterBlock;

void resetWaterBlocks() { waterBlock = WaterBlock{}; }

}  // namespace keld::engine
