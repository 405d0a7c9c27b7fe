#pragma once
// The property-point record of a stream at one state, as the heat-transfer
// and pressure-gradient correlations read it.

#include "engine/common/farray.h"

namespace keld::engine {

// Property-point record, slots 1-50 (SI units):
//  1-5   liquid density, specific heat, viscosity, conductivity, surface tension at TL
//  6     d(bubble temperature)/d ln P        16  d(dew temperature)/d ln P
//  7     liquid expansion over 1 K           17  vapour expansion over 1 K
//  8     latent heat                         18, 19  bubble and dew temperature
//  9     stream molecular weight             20  number of valid slots: 24, 30 or 45
//  10    stream type (KSTRTY)                21-25  P, T, h, vapour mass fraction, dT/dh
//  11-14 vapour density, specific heat, viscosity, conductivity at TV
//  15    change of the vapour specific heat per unit vapour fraction along the curve
//  26    dh/dx of the curve                  27, 28  critical pressure and temperature estimates
//  29    ln(mu_L(TL) / mu_L(TL - 1))         30  mixture factor
//  31, 32 temperature offsets of the liquid and the vapour (input of option 3)
//  33, 34 liquid and vapour mass fractions   35, 36  liquid-phase h at TL, vapour-phase h at TV
//  37, 38 liquid and vapour molecular weight 40  special stream type ISUBFL
//  41    condensable share of the vapour     42  temperature rate of the non-condensable share
//  43    molecular weight of the condensable part
//  44    vapour diffusion coefficient        45  vapour mass-transfer factor
//  39, 46-50 zero
using PropertyPoint = FArray<float, 50>;

// Options of PPEVAL.
inline constexpr int kEvalAtState = 0;         // (and 1) both phases at the state temperature
inline constexpr int kEvalPhaseFractions = 2;  // as 0, with phase data; fractions from x
inline constexpr int kEvalOffsets = 3;         // liquid at T + slot 31, vapour 32 above it
inline constexpr int kEvalSaturatedEnds = 4;   // missing phase at the dew or bubble point

// Status of PPEVAL when the stream has no property table of either phase:
// only slots 20-25 are then valid.
inline constexpr int kEvalNoTable = 3;

// Fills the property-point record of stream `stream`. mode 0 takes the state
// in slots 21-25 as given; any other mode is the T-H-X mode with which the
// state is first completed (cubic order). depth 1 fills slots 1-25, depth 2
// also the expansion and viscosity slopes, any other depth everything that
// the option asks for. `unused` is not read. status: 0, or the last status
// that an evaluation reported (T-H-X curve, two-phase data, phase
// enthalpies), or kEvalNoTable.
void PPEVAL(int stream, int option, int mode, int unused, int depth, PropertyPoint& record,
            int& status);

}  // namespace keld::engine
