/*
 * Holds the shared shell geometry; its reset leaves the ShellChannels lanes untouched.
 */
#include "engine/common/shell_geometry.h"

namespace keld::engine {

ShellGeometry shellGeometry;

void resetShellGeometry() { shellGeometry = ShellGeometry{}; }

}  // namespace keld::engine
