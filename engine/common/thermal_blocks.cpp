#include "engine/common/thermal_blocks.h"

namespace keld::engine {

UARINL uarinl;
MessagePosition messagePosition;

void resetThermalBlocks() {
  uarinl = UARINL{};
  messagePosition = MessagePosition{};
}

}  // namespace keld::engine
