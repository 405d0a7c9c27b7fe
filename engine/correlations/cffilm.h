#pragma once
// Falling-film coefficients of a liquid film flowing down a tube wall.

#include "engine/propcalc/ppeval.h"

namespace keld::engine {

// Film types of CFFILM.
inline constexpr int kLocalCondensingFilm = 1;  // h* = h L / kL with L = (muL^2/(rhoL^2 g))^(1/3)
inline constexpr int kFallingFilm = 4;          // from the laminar and turbulent film thicknesses

// Coefficient h (W/m2 K) of a film of liquid mass flow W (kg/s, one tube) on
// a tube of diameter D (m), from the film Reynolds number 4 W / (pi D muL):
// type 1 laminar, wavy-laminar and turbulent forms with transition Reynolds
// numbers from the Prandtl and Kapitza numbers; type 4 from the laminar and
// turbulent film thicknesses. record slots 1-5 (surface tension 1E-6 or less
// counts as unknown). W below 1E-6 gives h = 1E6. g = 9.807 m/s2.
void CFFILM(float W, float D, const PropertyPoint& record, int type, float& h);

}  // namespace keld::engine
