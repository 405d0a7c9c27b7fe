#pragma once
// Film coefficient of the stream outside the tubes (the X side) for one
// element, at the current outside wall temperature: one step of the element
// iteration CTSHTC.

#include "engine/common/farray.h"
#include "engine/propcalc/ppeval.h"

namespace keld::engine {

// Outside film coefficient of single-phase liquid or vapour (the outside-tube
// dispatcher CXSHTC), boiling (S = 2: the hot stream is inside, this stream
// is heated; CXBLEN) or condensing (S = 1; CCONDN), referred to the bare
// outside tube surface.
//
// Read: S; streams (PRPSEL numbers; this stream's is word 1 for S = 1, word
// 2 for S = 2); the phase code; the configuration code (1 tubes within 5
// degrees of horizontal, 2 inclined: the dispatcher's class, orientation 1 or
// 2 of the film and map methods); the calculation mode (1); the tube and fin
// type code 1-10; the dispatcher's phase selector; JWDTSQ; the post-dryout
// flag (0); JVSTSQ; `method`, the boiling method code of CXBLEN; the option
// block; `arrangement`, the shell arrangement of CXBLEN; the X-side method;
// the dispatcher's segment width; W, the flow through the element; G1, G2,
// the crossflow and second-zone flows; the condensate flow of vertical
// bundles; the stream record; the radiation switch and the two mole
// fractions of radiating gases; `unused52` (not read); the wall temperature
// Tw; TB, the tube-side temperature; the two qualities (passed on); U' = 1 /
// (1/hB + R); the outside fouling resistance Rf; the fin conductivities (1
// low fins, 2 high fins). /CXGEOM/ and /CXBUND/ give the geometry; the
// crossflow area of the element, the flow area per unit length times the
// tube length, is written into /CXBUND/ and is the flow area of every
// dispatcher call.
// Read and written: Ts, the film-surface temperature (the condensation
// method moves it); q (boiling: the flux estimate; condensing: set to 0,
// which is what the condensation method gets); hA, the coefficient (a value
// below 1E-6 is taken as 10000 for the first flux estimate in boiling).
// Written: hr, the gas radiation coefficient; the sensible-heat split
// fraction; qc, the critical heat flux when boiling (times the finned area
// over pi Do for type codes 2 and 3; 0 otherwise); recompute 1 whenever a
// coefficient was computed; JA, the film-surface coefficient (0 for a single
// phase); hV, hL, the vapour- and liquid-alone coefficients; the six boiling
// and six condensation results; eta, the fin efficiency (from the dispatcher,
// or result 6 of the boiling or condensation method); the post-dryout method
// (0); the ten boiling status words of CXBLEN; the condensation status. The
// wall-property status raises message 24 (1) or 25 (2); it is cleared before
// each call, so that a value the property selector does not write never
// raises a message.
void CXSCOF(int S, const FArray<int, 2>& streams, int phase, int configuration, int mode,
            int typeCode, int dispatcherPhase, int JWDTSQ, int postDryout, int JVSTSQ, int method,
            const FArray<int, 3>& options, int arrangement, int xsideMethod, float segmentWidth,
            float W, float G1, float G2, float condensateFlow, const PropertyPoint& record,
            int radiation, float y1, float y2, float& hr, float unused52, float& split, float Tw,
            float& Ts, float TB, float x1, float x2, float Uprime, float Rf,
            const FArray<float, 2>& kf, float& q, float& qc, int& recompute, float& hA, float& JA,
            float& hV, float& hL, FArray<float, 6>& boiling, FArray<float, 6>& condensation,
            float& eta, int& postDryoutMethod, FArray<int, 10>& boilingStatus,
            int& condensationStatus);

}  // namespace keld::engine
