#pragma once
// Phase-component data of a stream at a state, for condensation in the
// presence of a non-condensable gas.

#include "engine/common/farray.h"

namespace keld::engine {

// Output array of PPPHAS (unset 1E-20 where nothing is given):
//  1, 2   liquid- and vapour-phase molecular weight      11, 12 their temperature derivatives
//  3, 4   molecular weights of the incondensable and the condensable pseudo-component
//  5      molar vapour fraction y                        15     dy/dT
//  6      condensable share of the vapour                16     max(dy/dT XINC / y^2, 0)
//  7      vapour diffusion coefficient at T, m2/s        17     temperature derivative of Q
//  13, 14 diffusion volumes of the incondensable and the condensable pseudo-component
using PhaseComponentData = FArray<float, 20>;

// Phase-component data of stream `stream` at temperature t (K) and pressure
// (N/m2, with the pressure modes of the T-H-X evaluation), interpolated over
// the two-phase range of the phase table of its levels with the table kernel
// in mode `order`. q receives the vapour's mass-transfer factor (kg K/J).
// status: 0, or the mass-transfer method KMWEST of the last level evaluated.
// A stream without a two-phase part leaves every output unset.
void PPPHAS(int stream, int order, float t, float pressure, float& q, PhaseComponentData& a,
            int& status);

}  // namespace keld::engine
