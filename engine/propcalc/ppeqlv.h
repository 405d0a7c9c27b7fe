#pragma once
// Phase split tables (/PPEQTB/) of two-phase pressure levels: at each point
// of the level's T-H-X curve the temperature, the vapour fraction, the
// enthalpy, molar mass and composition of each phase, with the constants of
// the level's components.

namespace keld::engine {

// Loads the phase split of calculated level L of stream s from the level's
// phase-equilibrium grid (/PPGRID/) and the bubble and dew results
// (/PPBUDW/): one point per grid point, with the bubble point as an extra
// first point and the dew point as an extra last point when they lie outside
// the grid; an extrapolated bubble point gets its phase enthalpies and molar
// masses refined from the first grid points. h1 is the enthalpy of the first
// point of the level's curve, p the level pressure.
void PPEQLV(int s, int L, float h1, float p);

// Builds the phase split of level L whose curve comes from input (or whose
// calculated curve the user's T-H-X data replaced): the curve's temperatures,
// vapour fractions and bubble and dew indices, and, unless the input gave the
// phase enthalpies, a liquid and a vapour enthalpy at each two-phase point
// from the phase specific heats of the level's tables, such that the
// mass-weighted mean of the two reproduces the curve's enthalpy.
void PPEQTX(int L);

}  // namespace keld::engine
