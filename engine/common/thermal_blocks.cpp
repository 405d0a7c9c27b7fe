#include "engine/common/thermal_blocks.h"

namespace keld::engine {

UARINL uarinl;
MessagePosition messagePosition;
TubeGroups tubeGroups;
WHUNIT whunit;

void resetThermalBlocks() {
  uarinl = UARINL{};
  messagePosition = MessagePosition{};
  tubeGroups = TubeGroups{};
  whunit = WHUNIT{};
}

}  // namespace keld::engine
