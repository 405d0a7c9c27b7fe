#pragma once
// The package's own mixing rules for the properties of a phase.

#include <span>

namespace keld::engine {

// Rule codes of PPMIXR (the absolute value of the code; a negative code
// means the composition passed is on the other basis, see PPMIXR).
inline constexpr int kMixMolar = 1;        // molar mass of a phase
inline constexpr int kMixMassAverage = 2;  // specific heats, specific enthalpies
inline constexpr int kMixDensity = 3;      // liquid density, harmonic mean
inline constexpr int kMixLogAverage = 4;   // liquid viscosity
inline constexpr int kMixSurfaceTension = 5;
inline constexpr int kMixPairwise = 6;         // liquid thermal conductivity
inline constexpr int kMixGasConductivity = 7;  // Lindsay-Bromley with Sutherland constants
inline constexpr int kMixGasViscosity = 8;     // Wilke

// Mixture value c of the component property p of components first..last with
// composition x (mole fractions with a positive code). d is a second
// component property (code 5: liquid density; code 7: vapour viscosity), tb a
// component temperature (code 7: normal boiling temperature), m the molar
// masses, t the temperature (code 7). All arrays are spans over first..last,
// element 0 belonging to component first. Any other code gives 0.
void PPMIXR(int first, int last, std::span<const float> p, std::span<const float> d,
            std::span<const float> tb, std::span<const float> x, std::span<const float> m, int code,
            float t, float& c);

}  // namespace keld::engine
