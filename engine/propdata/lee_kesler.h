#pragma once
// Lee-Kesler corresponding-states model of the forty-component databank: the
// vapour density and the departures of enthalpy, entropy and isobaric heat
// capacity from the ideal gas, by the two-reference-fluid method (simple fluid
// k = 1 and the n-octane reference fluid k = 2, acentric factor 0.3978), on
// pseudo-critical constants of the mixture. Arithmetic in double precision.

namespace keld::engine {

// Driver. case 2: request state (stores rho/rho_c and the departures in the
// working set); case 4: one slot alone, nothing stored; case 0 or 1: the
// pseudo-critical constants only. Status 0, or that of LKEVAL.
void LKDRIV(int kase, int nc, int slot, float t, float p, float& rhoR, float& hDep, float& cpDep,
            float& sDep, int& status);

// Pseudo-critical constants and mean polarity class of the present slots.
void LKPSCR(int nc, float t);

// Both fluids at (Tr, Pr): Vr = Z Tr / Pr and the departures Hd = (H - H_ig)/(R Tc),
// Cd = (Cp - Cp_ig)/R, Sd = (S - S_ig)/R with S_ig at 101325 Pa; the departures
// only when p >= 0 (Pa). Status 0, or 1 (nothing computed) when Tr or Pr is
// not positive.
void LKEVAL(float tr, float pr, float p, float omega, float& vr, float& hDep, float& cpDep,
            float& sDep, int& status);

// Fluid functions of fluid k at reduced temperature tr and reduced density rho.
double LKPRES(int k, double tr, double rho);
double LKDPDR(int k, double tr, double rho);
void LKTDER(int k, double tr, double rho, double& dpdt, double& d2pdt2);

// Reduced density of fluid k at (tr, target pr) by damped Newton from rho0.
void LKRHOS(int k, double tr, double pr, double rho0, double& rho, int& iterations,
            int& evaluations);

// Vapour-branch limit curve of fluid k: flag 1 when pr lies above it.
void LKSATL(int k, double tr, double pr, double& rhoLim, double& prLim, int& flag);

// Corrections of the departures for a density extrapolated beyond the limit.
void LKSATC(int k, double tr, double rhoExt, double rhoLim, double& hd, double& sd, double& cd);

}  // namespace keld::engine
