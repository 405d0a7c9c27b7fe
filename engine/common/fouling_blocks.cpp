/*
 * Defines the shared fouling block and resets it by assigning a fresh one.
 */
#include "engine/common/fouling_blocks.h"

namespace keld::engine {

QTFOUL qtfoul;

void resetFoulingBlocks() { qtfoul = QTFOUL{}; }

}  // namespace keld::engine
