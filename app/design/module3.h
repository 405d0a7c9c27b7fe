#pragma once
// The coefficient table of the crossflow correction factor (module Module3):
// the explicit approximation F = 1 - sum C(s, k, m) (1 - r)^k sin(2 m arctan R)
// of Roetzel and Nicole (J. Heat Transfer 97 (1975) 5-8), one set of 16
// constants per arrangement of rows and passes. Set 1 (one row) is zero.

namespace keld::app {

// Fills gfFCorrCoef through sb_SetFCorrCoefficients.
void sb_InitCorrectionTables();
// Set 1 to 0, then the 112 constants of sets 2 to 8, as single floats.
void sb_SetFCorrCoefficients();

}  // namespace keld::app
