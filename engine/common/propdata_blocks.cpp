#include "engine/common/propdata_blocks.h"

namespace keld::engine {

void resetPropdataBlocks() {}

}  // namespace keld::engine
