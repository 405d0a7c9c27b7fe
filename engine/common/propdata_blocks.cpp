#include "engine/common/propdata_blocks.h"

namespace keld::engine {

NelWorkingSet nelWorkingSet;
NelWaterBlock nelWaterBlock;

void resetPropdataBlocks() {
  nelWorkingSet = NelWorkingSet{};
  nelWaterBlock = NelWaterBlock{};
}

}  // namespace keld::engine
