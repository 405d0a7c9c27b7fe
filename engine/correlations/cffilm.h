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

// The local coefficient of a condensate film in its length scale, h* = h Lf /
// kL with Lf = (muL^2/(rhoL^2 g))^(1/3), at film Reynolds number Re (> 0)
// and Prandtl number Pr (> 0): laminar below Re 30, then laminar-wavy,
// wavy and turbulent, with transition Reynolds numbers from Pr and the
// Kapitza number Ka = g muL^4 / (rhoL sigma^3) (0 when the surface tension
// is unknown). The film of type 1 above and the condensate film on the fins
// of a dehumidifying coil.
float localFilmCoefficient(float Re, float Pr, float Ka);

}  // namespace keld::engine
