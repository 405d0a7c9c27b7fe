#pragma once
// Properties of one phase component at a temperature and pressure from its
// component data.

namespace keld::engine {

// Modes of PPCPRP.
inline constexpr int kCompSatLiquid = 1;
inline constexpr int kCompSatVapour = 2;
inline constexpr int kCompIdealGas = 3;
inline constexpr int kCompLiquid = 4;
inline constexpr int kCompVapour = 5;

// Properties of phase component c at t (K) and p (N/m2) in the given mode;
// modes 1 and 2 replace p by the vapour pressure at t. Each flag wd, wc, wv,
// wk, ws, wh set to 1 asks for density rho (kg/m3), specific heat cp
// (J/(kg K)), viscosity visc (N s/m2), thermal conductivity cond (W/(m K)),
// surface tension sigma (N/m; in mode 2 the latent heat, J/kg) and specific
// enthalpy h (J/kg); only those are written.
//
// Liquid and saturation values come from the component table CMPTAB, with
// the density and specific heat scaled by PPCSTS, the viscosity log-linear
// in 1/T, the surface tension by a power law in Tc - T, and the latent heat
// beyond the table by a Watson-type power law. Vapour values come from the
// ideal-gas table CIGTAB, with RKS departures and dense-fluid corrections for
// a real vapour. A liquid at a pressure below 95 % of its vapour pressure is
// taken as vapour, a vapour above 105 % as liquid, and above Tc - 0.1 K
// every mode but the ideal gas is vapour. A component without a vapour
// pressure is always liquid; a non-condensable gas always an ideal gas at
// the caller's pressure. The gas constant here is 8314.2 J/(kmol K).
void PPCPRP(int c, float t, float& p, int mode, int wd, int wc, int wv, int wk, int ws, int wh,
            float& rho, float& cp, float& visc, float& cond, float& sigma, float& h);

// Corresponding-states factor f, proportional to the saturated-liquid density
// at t of a component with critical temperature tc and acentric factor omega.
void PPCSTS(float t, float tc, float omega, float& f);

}  // namespace keld::engine
