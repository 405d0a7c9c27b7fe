#include "engine/common/propdata_blocks.h"

#include "engine/common/water_blocks.h"

namespace keld::engine {

void resetPropdataBlocks() { resetWaterBlocks(); }

}  // namespace keld::engine
