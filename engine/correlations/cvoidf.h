#pragma once
// Slip ratio and void fraction of a two-phase flow in an inclined channel.

namespace keld::engine {

// Status values of CVOIDF.
inline constexpr int kVoidValid = 0;
inline constexpr int kVoidInvalidInput = 1;
inline constexpr int kVoidOutOfRange = -1;  // valid, outside the correlation's range

// Slip ratio S and void fraction alpha of a flow of mass flux G (kg/m2 s) at
// quality x with the phase densities rhoL, rhoV and viscosities muL, muV in a
// channel of diameter d whose axis rises at the sine s. A quality below 1E-6
// gives alpha 0, above 0.9999 alpha 1, both with S 1 and status 0. Otherwise
// status 1 (alpha 1, S 1) for |s| above 1.0001, |G| of 0.001 or less, or d, a
// viscosity or a density of 0 or less; status -1 for a valid state outside
// the correlation's range (density-viscosity group, mass flux or diameter).
void CVOIDF(float G, float x, float rhoL, float rhoV, float muL, float muV, float d, float s,
            float& S, float& alpha, int& status);

// The correlation of CVOIDF for a state that has passed its tests (0 < x < 1,
// |s| at most 1.0001, G, d, the viscosities and densities above 0): S at
// least 1 and alpha; returns kVoidValid or kVoidOutOfRange. log10 |G| below 1
// counts as 1. The tube-side element's void fraction shares it.
int voidSlipCorrelation(float G, float x, float rhoL, float rhoV, float muL, float muV, float d,
                        float s, float& S, float& alpha);

}  // namespace keld::engine
