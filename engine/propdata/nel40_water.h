#pragma once
// The databank's calls of the water and steam formulation: the water handler
// that fills the water block from the steam tables, and the enthalpy of
// vaporisation of the saturation-line equations.

namespace keld::engine {

// Water handler at the request's option, T and p (T and p may be moved onto
// the saturation line); status 0, or -1 when the steam-table values are not
// valid.
void callWaterHandler(int option, float& t, float& p, float& tEval, float& pEval, int& phase,
                      int& status);

// Enthalpy of vaporisation of water, J/kg, at T (K).
float waterVaporisationEnthalpy(float t);

}  // namespace keld::engine
