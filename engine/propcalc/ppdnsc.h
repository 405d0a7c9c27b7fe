#pragma once
// Dense-fluid corrections of the viscosity and thermal conductivity of a
// vapour mixture.

#include <span>

namespace keld::engine {

// Reduced density rhor = Vc,mix / v of the vapour of composition y (a span
// over first..last, element 0 for component first) at molar volume v
// (m3/kmol), and the excess viscosity dvisc (Pa s, Jossi-Stiel-Thodos) and
// excess thermal conductivity dcond (W/(m K), Stiel-Thodos) that the caller
// adds to the low-pressure values. The pseudo-critical constants are
// mole-fraction averages.
void PPDNSC(int first, int last, float v, std::span<const float> y, float& rhor, float& dvisc,
            float& dcond);

}  // namespace keld::engine
