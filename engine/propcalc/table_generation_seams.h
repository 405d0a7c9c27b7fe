#pragma once
// Seams of the table generation: the routines of the level generation that it
// calls and that this build does not contain yet (the component vapour
// pressure PPVAPR, the pure-component properties at a state PPCPRP and the
// grid properties of a level by the package's own rules PPPRPT). Each is
// replaced by the real routine once it exists, and by doubles in tests.
// Until then a call reports on the run monitor that the routine is not
// available in this build and leaves its outputs as they were.
//
// resetTableGenerationSeams() returns every seam to its default.

#include <functional>
#include "engine/common/farray.h"

namespace keld::engine {

struct TableGenerationSeams {
  // Vapour pressure p (N/m2) of phase component c at t (K) for mode 2; the
  // saturation temperature t at p for modes 1 and -1 (-1 also from the
  // component table of a component with tabulated vapour pressures only).
  std::function<void(int c, int mode, float& t, float& p)> PPVAPR;
  // Properties of phase component c at t (K) and p (N/m2; replaced by the
  // vapour pressure in modes 1 and 2): mode 1 saturated liquid, 2 saturated
  // vapour, 3 ideal gas, 4 liquid, 5 vapour. The six flags ask for density,
  // specific heat, viscosity, conductivity, surface tension (the latent heat
  // in mode 2) and specific enthalpy; only the outputs asked for are written.
  std::function<void(int c, float t, float& p, int mode, int wd, int wc, int wv, int wk, int ws,
                     int wh, float& rho, float& cp, float& visc, float& cond, float& sigma,
                     float& h)>
      PPCPRP;
  // Liquid and vapour tables, T-H-X curve and phase values of a calculated
  // level from its phase-equilibrium grid by the package's own mixing rules;
  // tc and molwt are the critical temperatures and molar masses of the
  // phase components (TCRIT, MOLWT).
  std::function<void(int level, const FArray<float, 20>& tc, const FArray<float, 20>& molwt)>
      PPPRPT;
};

// The seams in use.
TableGenerationSeams& tableGenerationSeams();
// Every seam back to its default.
void resetTableGenerationSeams();

}  // namespace keld::engine
