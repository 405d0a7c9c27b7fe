/*
 * Holds the shared lane dimensions, which a reset replaces as a whole.
 */
#include "engine/common/shell_blocks.h"

namespace keld::engine {

ShellChannels shellChannels;

void resetShellBlocks() { shellChannels = ShellChannels{}; }

}  // namespace keld::engine
