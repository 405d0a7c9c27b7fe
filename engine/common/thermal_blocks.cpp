#include "engine/common/thermal_blocks.h"

namespace keld::engine {

UARINL uarinl;
MessagePosition messagePosition;
TubeGroups tubeGroups;
WHUNIT whunit;
XsideRadiation xsideRadiation;

void resetThermalBlocks() {
  uarinl = UARINL{};
  messagePosition = MessagePosition{};
  tubeGroups = TubeGroups{};
  whunit = WHUNIT{};
  xsideRadiation = XsideRadiation{};
}

}  // namespace keld::engine
