#pragma once
// Boiling coefficient on the outside of a tube bundle (CXBOIL), the low-fin
// pool-boiling method (CLFPBL) and the mean over a quality interval (CXBAVG).

#include "engine/common/farray.h"
#include "engine/propcalc/ppeval.h"

namespace keld::engine {

// Status of CXBOIL.
inline constexpr int kBoilNone = 0;
inline constexpr int kBoilNucleate = 1;    // a nucleate method was used
inline constexpr int kBoilConvective = 2;  // the convective method was used

// Boiling coefficient of a stream on the outside of a tube bundle by method
// code (method - 100, 0 as 102): 1 convective boiling with a mixture
// correction; 3 nucleate boiling by the reduced-pressure form; 2 by the
// bubble-parameter form; 11 and 12 a nucleate power law c q^n' (12 alone,
// without mixture factor or convective part); the nucleate methods combined
// with a convective part as sqrt(hn^2 + hc^2). G the mass flux, T the stream
// temperature, P the pressure, x the quality, record slots 1-5, 8, 9, 11-13,
// 18, 19, 25, 27; Tw the wall temperature, q the heat flux, kf the fin
// conductivity, hV0 and hL0 the vapour-only and liquid-only coefficients,
// e their exponent of the phase fractions, D the tube outside diameter,
// layout the tube layout code. Fin type 10 of /CXGEOM/ (low fins) uses
// CLFPBL and refers the result to the plain tube surface; mixtures (boiling
// range above 0.1 K) add the vapour's sensible-heat resistance.
// results (read and written): 1 h, 2 the nucleate part, 3 the convective
// part, 4 the mixture factor, 5 the vapour coefficient over the sensible-heat
// term, 6 the fin efficiency; a method code outside those above computes no
// coefficient and acts on the h the caller left in result 1.
// status: kBoilNucleate, kBoilConvective or kBoilNone. flag: -1, -2 or -3
// when the method-1 mixture correction was limited (-3: below 0.4, package
// message 6), written only when that correction is evaluated.
void CXBOIL(int method, float G, float T, float P, float x, const PropertyPoint& record, float Tw,
            float q, float kf, float hV0, float hL0, float e, float D, int layout, float c,
            float nPrime, FArray<float, 6>& results, int& status, int& flag);

// Low-fin pool-boiling coefficient h from the plain-tube nucleate
// coefficient hp at the heat flux qf on the finned surface, pressure P and
// critical pressure Pc (fin areas, root diameter, fin height and spacing of
// /CXGEOM/). Without a critical pressure above P: h = 0.75 hp and package
// message 23.
void CLFPBL(float qf, float hp, float P, float Pc, float& h);

// Mean hm of the CXBOIL coefficient over the qualities x1 to x2 (Simpson's
// rule on five points). flag is passed to CXBOIL; status: the last nonzero
// flag of the five calls (0 when none).
void CXBAVG(int method, float G, float T, float P, float x1, float x2, const PropertyPoint& record,
            float Tw, float q, float kf, float hV0, float hL0, float e, float D, int layout,
            float c, float nPrime, float& hm, int& flag, int& status);

}  // namespace keld::engine
