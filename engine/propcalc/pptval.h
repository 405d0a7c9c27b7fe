#pragma once
// The T-H-X evaluation entry of the engine: the curve evaluation kernel with
// temperatures kept positive and, for the cubic order, an enthalpy that the
// enthalpy-given evaluation turns back into the given temperature.

namespace keld::engine {

// Status word of PPTVAL beside those of PPTHXE: the consistency refinement did
// not reach the given temperature within 0.01 K in ten steps.
inline constexpr int kThxNotConverged = -1;

// The arguments and modes of PPTHXE (engine/propcalc/ppthxe.h). A temperature
// that the enthalpy-given or fraction-given modes return below 1 K is replaced
// by 1 / (2 - T), which lies in (0, 1]. With an order other than 0 and the
// temperature given (modes 1 and -1), the enthalpy is refined until the
// enthalpy-given evaluation returns the temperature within 0.01 K; the vapour
// fraction and slope are then those of the last enthalpy-given evaluation.
void PPTVAL(int stream, int order, int mode, float pressure, float& t, float& h, float& x,
            float& slope, int& status);

}  // namespace keld::engine
