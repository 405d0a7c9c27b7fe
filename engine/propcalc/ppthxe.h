#pragma once
// The T-H-X curve evaluation kernel: temperature, specific enthalpy and vapour
// mass fraction of a stream at a pressure, from the curves of its pressure
// levels.

namespace keld::engine {

// Modes of the T-H-X evaluation. Any mode below kThxEnthalpyGiven gives the
// temperature; they differ only in the narrow boiling range (bubble and dew
// point within 0.1 K), where 1 returns the saturated liquid, -1 the saturated
// vapour and the others the vapour fraction passed in.
inline constexpr int kThxLiquidEnd = 1;
inline constexpr int kThxVapourEnd = -1;
inline constexpr int kThxEnthalpyGiven = 2;
inline constexpr int kThxFractionGiven = 3;
inline constexpr int kThxBubblePoint = 4;
inline constexpr int kThxDewPoint = 5;

// Status words of the T-H-X evaluation.
inline constexpr int kThxDone = 0;
inline constexpr int kThxNoTwoPhase = 1;  // modes 3 to 5 at a curve without a two-phase part
inline constexpr int kThxNoCurve = 2;     // the stream has no T-H-X curve: outputs untouched

// Relates temperature t (K), specific enthalpy h (J/kg) and vapour fraction x
// of stream |stream| at `pressure` (N/m2): above 0.001 with the stream's own
// pressure mode, between -0.001 and 0.001 on its first level only, at or
// below -0.001 at the magnitude with the bubble and dew points shifted in
// ln P. A negative stream number suppresses the stream's substitute curves.
// order 0 interpolates linearly along the curve; any other order is handed to
// the table kernel. slope receives dT/dh at the result (modes 1 to 3), or for
// the bubble and dew points the ratio of the temperature and enthalpy slopes
// of that line in ln P.
void PPTHXE(int stream, int order, int mode, float pressure, float& t, float& h, float& x,
            float& slope, int& status);

}  // namespace keld::engine
