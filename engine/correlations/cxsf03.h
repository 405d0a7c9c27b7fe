#pragma once
// X-side heat transfer of banks of high-finned tubes in crossflow by fin
// geometry type: annular fins (3), the annular fins of type 4, studs of five
// shapes (5 circular, 6 rectangular, 7 elliptical, 8 lens, 9 the shape of
// type 9) and serrated fins (10), by the X-side method (1 "P.F.R.(1976)",
// 2 "NORV3 METHOD", 3 "E.S.D.U."; any other as 1).

namespace keld::engine {

// The coefficient h on the whole finned surface of a bank of tubes of outside
// diameter D with mass flow W through the flow area A, density rho,
// viscosity mu, specific heat cp and Prandtl number Pr; the tube layout code
// (3 in-line); and, for method 3, the bulk and wall temperatures Tb and Tw
// (K) and the fin conductivity kf. Geometry from /CXGEOM/, rows, tube length
// and (method 3) the crossflow area from /CXBUND/.
//
// Written: Hout and tout, the fin height and thickness for the fin
// efficiency (Schmidt's equivalent height of annular and serrated fins, the
// equivalent thickness of studs); nout, the Reynolds exponent of the Nusselt
// form (the j-factor exponent plus 1).
//
// A type above 300 is type - 300 by method 2; the caller's method stays as
// it is. A geometry type outside 3 to 10, method 2 for a type other than 3,
// and geometry or properties that the correlation cannot use (no flow area,
// viscosity, Prandtl number or area ratio; method 2 with overlapping fins or
// a single row; method 3 without crossflow area or fin spacing) are refused:
// h = 0 and nout = 0. No flow gives h = 0.
void CXSF03(float W, float A, float rho, float mu, float cp, float Pr, float D, int layout,
            float& Hout, float& tout, float Tb, float Tw, float kf, float& h, float& nout, int type,
            int method);

}  // namespace keld::engine
