#pragma once
// What the correlation package's condensation and boiling routines keep
// between calls. Every other value of theirs is set anew in each call.

namespace keld::engine {

struct TwoPhaseState {
  // Fin efficiency last reached by the low-fin iteration of the outside
  // condensate film (CCNDOT result word 6; 0 before any).
  float lowFinEfficiency = 0.0f;
  // Bundle parameter of the pool-boiling critical heat flux (CPLCHF): a kind
  // and layout code outside its cases use the value of the last call that
  // set it (0 before any).
  float bundleParameter = 0.0f;
  // Convective number of the last Shah-chart evaluation of the channel
  // boiling coefficient (CTSBOI method 10; 1 before any), which the other
  // methods below 20 use for their convective part.
  float shahConvectiveNumber = 1.0f;
};

extern TwoPhaseState twoPhaseState;

// Returns the kept values to their start values.
void resetTwoPhaseState();

}  // namespace keld::engine
