#pragma once
// Condensate film coefficient inside tubes (CCNDIN) and the shear-controlled
// film coefficient from the universal velocity and temperature profiles
// (CFILMH).

#include "engine/common/farray.h"
#include "engine/propcalc/ppeval.h"

namespace keld::engine {

// Film coefficient of condensate inside a tube of inside diameter D inclined
// by `angle` degrees: below 5 horizontal (a Nusselt-type gravity film over
// the upper share epsilon of the perimeter, raised by vapour shear, and a
// shear-controlled annular film over the rest), from 85 vertical (falling
// film and shear film combined as sqrt(hF^2 + hA^2)), between interpolated
// by angle / 90. Ts, Tw: interface and wall temperatures (K); W the mass flow
// per tube; q the heat flux (the suction of the condensing vapour corrects
// the wall shear); x the quality; record slots 1-4, 8, 11, 13, 26; dpdz the
// frictional pressure gradient of the two-phase flow (Pa/m, negative); xref
// and option: reference quality and option word (option 0: xref unused).
// Written: results 2 the film coefficient, 3 and 4 the regime's two
// component coefficients (horizontal: gravity, shear; vertical: falling
// film, shear; inclined: horizontal, vertical); flag 1 when the stratified
// (horizontal or inclined) analysis was made, else 0. A suction parameter of
// 85 or more raises package message 19 and keeps the uncorrected shear.
// g = 9.81 m/s2.
void CCNDIN(float Ts, float Tw, float W, float q, float x, const PropertyPoint& record, float dpdz,
            float D, float angle, float xref, int option, FArray<float, 6>& results, int& flag);

// Coefficient h of a liquid film of film Reynolds number Re and Prandtl
// number Pr (specific heat cp, density rho) under the wall shear stress tau:
// h = sqrt(rho tau) cp / T+ with the dimensionless film thickness d+ from Re
// and T+ from d+ and Pr.
void CFILMH(float Re, float Pr, float cp, float rho, float tau, float& h);

}  // namespace keld::engine
