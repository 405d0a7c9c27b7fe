#pragma once
// Phase enthalpies of a stream whose liquid and vapour need not be at one
// temperature.

namespace keld::engine {

// Modes of PPPHEN.
inline constexpr int kPhenTemperatures = 1;    // TL and TV given
inline constexpr int kPhenLiquidEnthalpy = 2;  // HL given, TL sought (TL below 0.1: no start)
inline constexpr int kPhenBubblePoint = 4;
inline constexpr int kPhenDewPoint = 5;

// Liquid-phase enthalpy HL at TL and vapour-phase enthalpy HV at TV (J/kg, K)
// of stream `stream` at `pressure`, from the phase table of its levels, with
// the bubble and dew points shifted to the pressure as the T-H-X evaluation
// shifts them; modes 4 and 5 give both phases at the bubble or the dew point.
// order 0 interpolates linearly; any other order is handed to the table
// kernel. status: 0; 1 for a stream without a two-phase part (the T-H-X
// evaluation then gives the one phase's pair) and for a liquid temperature
// that did not converge within ten corrections (the last trial is returned).
void PPPHEN(int stream, int order, int mode, float pressure, float& tl, float& tv, float& hl,
            float& hv, int& status);

}  // namespace keld::engine
