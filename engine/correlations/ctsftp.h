#pragma once
// Tube-side friction factor and pressure gradients, single-phase and
// two-phase: CTSFTP (friction factor and two-phase multiplier), CTSF03 (the
// frictional gradient of one tube) and CTSF02 (the accelerational gradient of
// a changing quality). Gradients are in Pa/m, negative for a pressure fall.
//
// Codes: phase 0 liquid only, 1 vapour only, 2 two-phase; channel kind as in
// CTSF01; duty 1 the fluid is heated (its quality rises), 2 it is cooled, 3
// the two-phase multiplier is the laminar asymptote alone.

namespace keld::engine {

// Friction factor f of the flow W (kg/s) through the flow area A (m2) of a
// channel of diameter D at quality x, with the phase viscosities and
// densities: for a single phase the factor of the whole flow as that phase;
// for a two-phase flow the factor referred to the liquid flowing alone times
// the two-phase multiplier phi2. Re is the Reynolds number of the whole flow
// as liquid (ReLO) when the liquid branch ran, else as vapour (ReGO). A
// quality below 0.00001 or above 0.99999 is single-phase whatever the code.
// Kinds 0, 4, 5, 6 and 8 take the Lockhart-Martinelli route (by duty: the
// C-coefficient method, the laminar-turbulent blend or the laminar asymptote),
// every other kind the liquid-only route.
//
// Refused with f = 0, phi2 = 1 and Re = 0 (no factor, never a value of an
// earlier call): a phase code outside 0 to 2; a liquid-only code with x above
// 0.99999 or a vapour-only code with x below 0.00001 (neither branch applies);
// A, D, a viscosity or a density of 0 or less where the branch needs it; a
// two-phase flow whose phase-alone factors are 0 (no flow); and the blend with
// a liquid density not above the vapour density.
void CTSFTP(float D, float W, float A, float x, float muL, float muG, float rhoL, float rhoG,
            float& Re, float& f, float& phi2, int phase, int kind, int duty);

// Frictional pressure gradient of one tube of inside diameter D carrying W
// (kg/s) at quality x: -2 f W^2 / (A^2 D rho) with A = 0.7854 D^2, f from
// CTSFTP on the exchanger tube side (kind 8) and rho the density of the phase
// it is referred to. A two-phase code with x below 0.00001 or above 0.99999
// is taken as liquid or vapour. `unused` is not read. 0 when CTSFTP refuses.
void CTSF03(float W, float x, int phase, float muL, float muG, float rhoL, float rhoG, float unused,
            float D, int duty, float& gradient);

// Accelerational pressure gradient of a two-phase flow W (kg/s) in the flow
// area A whose quality changes by the wall heat flux q (W/m2) over the heated
// perimeter P with the reciprocal latent heat rLatent (kg/J). mode 1:
// separated flow (Zivi void fraction) with falling quality; 2: homogeneous
// flow with rising quality; any other mode: 0. A quality above 1 - 0.000001
// is taken as 0.99; mode 1 gives 0 at or below 0.01. 0 for A, W or a density
// of 0 or less.
void CTSF02(float A, float P, float rLatent, float W, float q, float x, float rhoG, float rhoL,
            int mode, float& gradient);

}  // namespace keld::engine
