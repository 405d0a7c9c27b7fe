#pragma once
// Molecular weight of the liquid or vapour phase of a stream.

namespace keld::engine {

// Molecular weight wm (kg/kmol) of phase 1 (liquid) or 2 (vapour) of stream
// `stream` at temperature t (K) and pressure |p| (N/m2), from the phase
// molecular weights stored with its property tables; inside each table
// linear in temperature with the end value held beyond it, between two
// levels linear in pressure. A negative temperature gives the stream's mean
// molecular weight. status: 0 valid; 1 no value (no table of either phase,
// no stored phase molecular weights, or an unset mean molecular weight); wm
// is then 0 (the unset mean for a negative temperature).
void PPFLPT(int stream, int phase, float t, float p, float& wm, int& status);

}  // namespace keld::engine
