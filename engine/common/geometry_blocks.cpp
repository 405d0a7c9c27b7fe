/*
 * Defines the bundle, tube and unit blocks; a reset replaces all three.
 */
#include "engine/common/geometry_blocks.h"

namespace keld::engine {

QGBUND qgbund;
QGTUBE qgtube;
QGUNIT qgunit;

void resetGeometryBlocks() {
  qgbund = QGBUND{};
  qgtube = QGTUBE{};
  qgunit = QGUNIT{};
}

}  // namespace keld::engine
