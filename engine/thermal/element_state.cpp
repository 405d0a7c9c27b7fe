/*
 * Defines the one shared element state and its reset to defaults.
 */
#include "engine/thermal/element_state.h"

namespace keld::engine {

ElementState elementState;

void resetElementState() { elementState = ElementState{}; }

}  // namespace keld::engine
