#pragma once
// Pseudo-critical temperature of the liquid at the grid points of a level.

namespace keld::engine {

// "Not available" in PCTEMP.
inline constexpr float kNoPseudoCritical = 10000.0f;

// PCTEMP(K, lev) for the first n grid points of /PPGRID/ from their liquid
// compositions over the components first..last: a volume-weighted mean of
// sqrt(Tc,i Tc,j), with weights x(i) x(j) (Vc,i^1/3 + Vc,j^1/3)^3 over the
// pairs of components present (x at least 1E-6). Every other point holds
// 10000; a component present without a critical temperature or volume stops
// the computation, leaving 10000 from that point on.
void PPTPCM(int lev, int n, int first, int last);

}  // namespace keld::engine
