#include "engine/common/thermal_blocks.h"

#include <type_traits>

#include "engine/common/cleared_memory.h"

namespace keld::engine {

UARINL uarinl;
MessagePosition messagePosition;
TubeGroups tubeGroups;
WHUNIT whunit;
XsideRadiation xsideRadiation;

void TubeGroups::clear() {
  // Whole numbers only, each starting at 0: the start values are all zero
  // bytes.
  static_assert(std::is_trivially_copyable_v<TubeGroups>);
  clearMemory(this, sizeof(TubeGroups));
}

void resetThermalBlocks() {
  uarinl = UARINL{};
  messagePosition = MessagePosition{};
  tubeGroups.clear();
  whunit = WHUNIT{};
  xsideRadiation = XsideRadiation{};
}

}  // namespace keld::engine
