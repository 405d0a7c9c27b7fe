#pragma once
// Condensate film coefficient on the outside of the tubes of a bundle.

#include "engine/common/farray.h"
#include "engine/propcalc/ppeval.h"

namespace keld::engine {

// Bundle orientations of CCNDOT.
inline constexpr int kCondensateHorizontal = 1;
inline constexpr int kCondensateVertical = 2;

// Condensate film coefficient outside the tubes: horizontal bundles
// (orientation 1) from the film Reynolds number for plain tubes, with the
// surface-tension drainage of low-finned tubes (fin type 10 of /CXGEOM/,
// iterated with the fin efficiency), vertical bundles (2) the falling film of
// the condensate flow `condensateFlow`; with the vapour-shear option
// JVSTSQ = 1 combined with a shear coefficient 1.26 Xtt^-0.78 hLo.
// mode: 0 in this engine. x the quality; W the mass flow; record slots 1-5,
// 11, 13; shearMethod 1 in this engine; N the tube count NTURMQ; L the tube
// length; kf the fin conductivities (1 low fins); b1, b2 the two plain-land
// lengths of the segmented-fin correction; Do the outside diameter; layout
// the tube layout code; hLo the liquid-alone coefficient; hL1 the
// single-phase liquid coefficient.
// Written: results 2 the film coefficient (outside surface), 3 the film
// coefficient before the shear combination, 4 the shear coefficient, 6 the
// fin efficiency last reached by the low-fin iteration in this or an earlier
// call (kept in twoPhaseState, 0 before any). A vertical bundle with a
// condensate flow below 1E-6 writes only results 2 = 1E6. g = 9.807 m/s2.
void CCNDOT(int mode, float condensateFlow, float x, float W, const PropertyPoint& record,
            int orientation, int shearMethod, int JVSTSQ, int N, float L,
            const FArray<float, 2>& kf, float b1, float b2, float Do, int layout, float hLo,
            float hL1, FArray<float, 6>& results);

}  // namespace keld::engine
