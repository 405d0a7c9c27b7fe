#pragma once
// Heat transfer of one tube element between the two streams: the film
// coefficients on both sides of the wall, the overall coefficient, the heat
// flux and the wall and film-surface temperatures, iterated with damping
// between the tube-side (CTSCOF) and outside (CXSCOF) film coefficients and
// the wall temperatures. The thermal calculation's element routine calls it
// once per element and pass.

#include "engine/common/farray.h"
#include "engine/propcalc/ppeval.h"

namespace keld::engine {

// Passes of the element iteration: after the last, flag 54 is 1 and package
// message 1 is counted.
inline constexpr int kElementPasses = 36;

// Coefficients and heat fluxes are referred to the bare outside tube surface
// (pi Do per unit length), temperatures in K, resistances in m2 K/W.
//
// Arguments in order (the numbers of the element routine's call):
//  1 S, the stream outside the tubes (1: the hot stream is outside, the
//    tube-side stream is heated; 2: the hot stream is inside);
//  2 the PRPSEL stream numbers of streams 1 and 2;
//  3, 4 phase codes of streams 1 and 2 (0 liquid, 1 vapour, 2 two-phase);
//  5 outside configuration code (1 tubes within 5 degrees of horizontal, 2
//    more); 6 calculation mode (1); 7 tube and fin type code 1-10; 8 the
//    dispatcher's phase selector (0); 9 JWDTSQ; 10 JVSTSQ; 11 the boiling
//    method code of both branches (0); 12 the option block; 13, 14 not read;
//    15 the shell arrangement of the outside boiling method (0); 16 the X-side
//    method; 17 the dispatcher's segment width;
//  18, 19 property records of streams 1 and 2 (the first 30 words are used);
//  20 R, wall and fouling resistance between the films; 21 the outside
//    fouling resistance and the inside one times Di / Do;
//  22, 23 mass flows of streams 1 and 2 (per tube inside, through the element
//    outside); 24 crossflow mass flow; 25 second-zone mass flow; 26 condensate
//    flow of vertical bundles; 27, 28 the two qualities of the tube-side
//    stream; 29 the fin conductivities; 30 tube-side flow direction (-1, 0,
//    1); 31 tube inclination, degrees; 32 tube-side frictional pressure
//    gradient;
//  33 hA (in/out: the first estimate), 34 JA (in/out), 35 hB (in/out), 36 LB
//    (in/out); 37, 38 the six boiling and six condensation results; 39 the
//    fin efficiency; 40 q; 41 U;
//  42 radiation switch; 43, 44 mole fractions of radiating gases; 45 the gas
//    radiation coefficient;
//  46, 47 outside film-surface and wall temperatures; 48, 49 tube-side
//    film-surface and wall temperatures; 50, 51 the critical heat fluxes of the
//    outside and the tube-side stream when they boil;
//  52 passed to the outside branch (not read); 53 the sensible-heat split of
//    outside condensation; 54 1 when the iteration did not converge, else 0;
//  55 the outside boiling status words; 56 the tube-side status words (word 1
//    the boiling method's status, word 2 cleared at the start and set to 1
//    when the tube-side critical heat flux is exceeded with the hot stream
//    outside); 57 the tube-side
//    single-phase method's status; 58 the tube-side property status.
//
// |TA - TB| < 0.1 computes nothing: U = q = 0, the four temperatures at the
// bulk temperatures. A coefficient given in /CPKFIX/ for a side's phase (the
// tube side's referred to the inside surface) replaces that side's branch
// and its multiplier; otherwise the branch's coefficient is multiplied by
// the /CPKFIX/ multiplier of its phase code when one is given. A film
// coefficient of 0 (a branch that could not compute one) leaves U = 0 and
// puts that film's side of the wall at the other stream's temperature. The
// heat flux above a boiling side's critical heat flux raises message 3,
// except at a tube-side quality above 1 - 1E-5, where dry-out has been
// reached already.
//
// Flattened: the outside driver CXSCOF is compiled with this routine in the
// grouped build (cxscof.cpp joins this file's group, see the folder's
// CMakeLists.txt), so its body is taken into the iteration instead of a call
// that passes some fifty arguments twice an element.
[[gnu::flatten]] void
CTSHTC(int S, const FArray<int, 2>& streams, int phase1, int phase2, int configuration, int mode,
       int typeCode, int dispatcherPhase, int JWDTSQ, int JVSTSQ, int method,
       const FArray<int, 3>& options, int unused13, int unused14, int arrangement, int xsideMethod,
       float segmentWidth, const PropertyPoint& record1, const PropertyPoint& record2, float R,
       const FArray<float, 2>& fouling, float W1, float W2, float G1, float G2,
       float condensateFlow, float x1, float x2, const FArray<float, 2>& kf, int direction,
       float angle, float dpdz, float& hA, float& JA, float& hB, float& LB,
       FArray<float, 6>& boiling, FArray<float, 6>& condensation, float& eta, float& q, float& U,
       int radiation, float y1, float y2, float& hr, float& TsA, float& TwA, float& TsB, float& TwB,
       float& qcA, float& qcB, float unused52, float& split, int& failed,
       FArray<int, 10>& outsideStatus, FArray<int, 5>& tubeStatus, int& singlePhaseFlag,
       int& propertyStatus);

}  // namespace keld::engine
