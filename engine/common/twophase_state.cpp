/*
 * Defines the shared state; the reset restores the member defaults, so shahConvectiveNumber
 * returns to 1, not 0.
 */
#include "engine/common/twophase_state.h"

namespace keld::engine {

TwoPhaseState twoPhaseState;

void resetTwoPhaseState() { twoPhaseState = TwoPhaseState{}; }

}  // namespace keld::engine
