#include "engine/common/thermal_blocks.h"

namespace keld::engine {

UARINL uarinl;
MessagePosition messagePosition;
XsideRadiation xsideRadiation;

void resetThermalBlocks() {
  uarinl = UARINL{};
  messagePosition = MessagePosition{};
  xsideRadiation = XsideRadiation{};
}

}  // namespace keld::engine
