#pragma once
// Critical heat flux of water in tubes from the package's table.

namespace keld::engine {

// The critical heat flux chf (W/m2) of water at `pressure` (Pa), `massFlux`
// (kg/m2 s) and thermodynamic `quality`, interpolated linearly in each of the
// three; outside the axes the quality is held at its end value and mass flux
// and pressure extrapolate linearly from the end interval. An extrapolation
// that would fall below zero gives 0.
void CCHFLK(float pressure, float massFlux, float quality, float& chf);

}  // namespace keld::engine
