#pragma once
// Water and steam properties of the forty-component databank: the steam-table routine
// IAPS84 (IAPS Formulation 1984 with the IAPS 1985 transport formulations), the
// saturation-line routine WSATLN (IAPS 1986 auxiliary equations) and the databank's
// water handler NLWATR, which fills the water block (engine/common/water_blocks.h).
// All three are on the formulations' own temperature scale (IPTS-68): the normal
// boiling point is 373.15 K.

#include "engine/common/farray.h"

namespace keld::engine {

// Output record of IAPS84, SI units:
//  1 temperature used, K (the saturation temperature in modes 5 and 6)
//  2 pressure, Pa (the saturation pressure in modes 3 and 4)
//  3 density, kg/m3
//  4 (dP/dT) at constant density, Pa/K
//  5 (dP/drho) at constant temperature, Pa/(kg/m3)
//  6 cv, J/(kg K)           7 cp, J/(kg K)            8 entropy, J/(kg K)
//  9 enthalpy = item 2 / item 3 + item 10, J/kg     10 internal energy, J/kg
// 11 speed of sound, m/s
// 12 isothermal throttling coefficient v - T (dv/dT)p, m3/kg
// 13 Joule-Thomson coefficient, -item 12 / cp, K/Pa
// 14 (dv/dT) at constant pressure, m3/(kg K)
// 15 dynamic viscosity, Pa s  16 thermal conductivity, W/(m K)
// Energies and entropies are zero for the liquid at the triple point.
using SteamRecord = FArray<double, 16>;

// Water and steam properties.
//   mode 2: state at temperature t (K) and pressure p (Pa), phase found by the
//           saturation test (253.15 to 1273.5 K, 1 Pa up to about 500 to 1500 MPa);
//   mode 3 / 4: saturated liquid / vapour at t (at most 646.1501 K, else clamped);
//   mode 5 / 6: saturated liquid / vapour at p (126.6 Pa to 21.799 MPa, above clamped);
//               t is written back as the saturation temperature.
// phase: 1 vapour (also every state above 646.1501 K), 2 liquid. status: 0 normal;
// 1 the input was clamped (t written back in modes 3 and 4, the pressure in item 2)
// and the results hold for the clamped value; 2 no solution (all outputs 0, phase 0),
// also when a saturation iteration does not converge within its pass limit.
// Keeps no state between calls.
void IAPS84(double& t, double p, int mode, SteamRecord& out, int& phase, int& status);

// Enthalpy of vaporisation of water (J/kg) at t (K) from the IAPS 1986 auxiliary
// saturation equations. flag: 0 normally; 1 when t was at or below 273.16 K and was
// replaced by 273.16 K; 2 when t was above 647.14 K and was replaced by it (result 0).
void WSATLN(double t, double& hvap, int& flag);

// Water handler of the forty-component databank: evaluates water at the request's
// state with IAPS84 and fills the water block with molar values (kmol, J, K, Pa)
// referred to the databank's ideal-gas reference.
//   option: the databank request option 1..7 (2 liquid at t and p, 3 vapour at t and p,
//           4 saturation at t, 5 saturation at p, 6 phase found at t and p; 1 and 7
//           are not evaluated);
//   t, p:   the request's temperature (K) and pressure (Pa); option 4 sets p to the
//           saturation pressure, option 5 sets t to the saturation temperature;
//   tEval, pEval: the working temperature and pressure of the evaluation;
//   phase:  option 6 only: the phase found, 1 vapour or 2 liquid;
//   status: 0 after a successful evaluation; -1 for options 1 and 7 or when a steam-
//           table call failed, in which case both water flags are cleared.
void NLWATR(int option, float& t, float& p, float& tEval, float& pEval, int& phase, int& status);

}  // namespace keld::engine
