#pragma once
// X-side heat transfer of tube banks in crossflow without high fins: plain
// tubes with a row correction (CXSF05) and low-finned tubes (CXSF04), which
// takes the plain-tube value as its floor at low Reynolds numbers.

namespace keld::engine {

// The coefficient h (W/m2 K, on the tube surface) of a bank of plain tubes of
// outside diameter D with mass flow W through the flow area A; Prandtl
// numbers Pr in the bulk and Prw at the wall, conductivity k, viscosity mu,
// layout code (3 in-line). Row correction: mode 0 the factor of row N, mode
// 1 the factor of a bank of N rows; N of 0 or less, or any other mode, no
// correction. m is the Reynolds exponent used. Without a flow area,
// viscosity or diameter h = 0; without a wall Prandtl number no property
// correction.
void CXSF05(int mode, float W, float A, float Pr, float Prw, float D, float k, float mu, int layout,
            int N, float& h, float& m);

// The coefficient h (on the plain surface of the fin root diameter) of a bank
// of low-finned tubes of the fin geometry of /CXGEOM/, with mass flow W
// through the flow area A, viscosity mu, conductivity k, Prandtl number Pr and
// layout code (3 in-line); below a Reynolds number of 2000 on the root
// diameter it is at least 0.7 hp, hp the plain-tube coefficient. n is the
// Reynolds exponent used. Without a flow area, viscosity or Prandtl number,
// or without the fin dimensions, h = 0 and n = 0.
void CXSF04(float& h, float hp, float W, float A, float mu, float k, float Pr, int layout,
            float& n);

}  // namespace keld::engine
