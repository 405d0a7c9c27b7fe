#pragma once
// Pool-boiling critical heat flux on horizontal tubes (CPLCHF) and the film
// boiling coefficients on a horizontal tube in cross flow (CFBHOR) and in
// the flat-surface form (CFBFLT). g = 9.807 m/s2.
//
// The outside and tube-side film coefficient routines follow their own
// algorithms, which call neither film-boiling routine; both are kept here
// for the package's other exchanger types.

#include "engine/common/farray.h"
#include "engine/propcalc/ppeval.h"

namespace keld::engine {

// Critical heat flux qc (W/m2) of pool boiling on a horizontal tube of
// outside diameter D: Zuber's form with the Lienhard-Dhir factor of the
// dimensionless radius, a subcooling correction when dTsub > 0.1, and for
// kind 0 to 2 a bundle factor (kinds 0, 1: bundle parameter from the area A
// and the tube count N; 2: from the pitch p and the layout code 1-4; other
// kinds: no bundle factor). record slots 1, 2, 5, 8, 11. flags: both 0.
// A kind 2 with a layout code outside 1-4 uses the bundle parameter of the
// last call that set it (twoPhaseState).
void CPLCHF(int kind, float D, float p, int layout, float A, const PropertyPoint& record,
            float dTsub, float N, float& qc, FArray<int, 2>& flags);

// Film-boiling coefficient h on a horizontal tube of diameter D at wall
// temperature Tw above the bulk temperature T, vapour velocity u past the
// tube: (hf^3 + hn^3)^(1/3) of Bromley's free-convection form (0.62) and a
// forced-convection term. Vapour properties cpV, muV, kV, densities rhoL,
// rhoV, latent heat hfg.
void CFBHOR(float D, float Tw, float T, float u, float rhoL, float rhoV, float cpV, float muV,
            float kV, float hfg, float& h);

// Film-boiling coefficient h in Berenson's flat-surface form (0.425) with the
// surface tension sigma, reduced by sqrt(1 - alpha) with the homogeneous
// void fraction alpha of quality x (0 at x = 0 and x = 1).
void CFBFLT(float Tw, float T, float rhoL, float rhoV, float cpV, float muV, float kV, float hfg,
            float sigma, float x, float& h);

}  // namespace keld::engine
