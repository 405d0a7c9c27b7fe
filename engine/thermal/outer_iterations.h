#pragma once
// The outer iterations of calculation options 2 to 8: each wraps the inner
// marching scheme (MCITAA when JFOTSQ < 2, MFITAA otherwise, reached through
// the calculation seams), checks the given targets and flows, makes a first estimate of
// the quantity it solves for, runs the scheme until its target is met and
// then, when the case asks for full convergence (JCNVGQ = 1), runs it once
// more with JFINLQ = 1 for the reported results. MAGFTS is the first estimate
// of the tube-side flow of option 3.
//
// Every division of the iterations is guarded: a secant step whose two points
// give the same result takes a bisection step inside a bracket and otherwise
// ends the iteration with warning 4031; equal specified inlet and outlet
// enthalpies stop options 3 to 5 with message 5508 before any run.

#include "engine/common/farray.h"

namespace keld::engine {

// Option 2, natural convection: the unit X-side flow GFARUU at which the
// X-side pressure changes without the fan element sum to zero.
void MAOPT2(int& status);
// Option 3: the tube-side flow per bundle GFTSIU that meets the outlet enthalpy.
void MAOPT3(int& status);
// Option 4: the unit X-side flow GFARUU that meets the outlet enthalpy.
void MAOPT4(int& status);
// Option 5: the tube-side fouling resistance HRTFIQ that meets the outlet
// enthalpy (the given resistance is kept in HRTFKQ).
void MAOPT5(int& status);
// Option 6: one run at the X-side flow of the face velocity VUXSRQ (3.0 m/s
// when not given).
void MAOPT6(int& status);
// Option 7: the unit X-side flow at which the bundle pressure drop PDARXW(9)
// is PDXSRQ (50 Pa per row when not given); iterated in logarithms.
void MAOPT7(int& status);
// Option 8, checking: the heat-transfer factor HTFACW (resolution 0.001, at
// most 2.0) at which the calculated heat load reaches |QDTSIQ|; HTFRCW is
// its reciprocal.
void MAOPT8(int& status);

// First estimate of the total tube-side flow FT (kg/s) from the face area, the
// temperatures and the tube-side enthalpies at the inlet and outlet states.
void MAGFTS(float DDBNLQ, float DDBNWQ, int NBNBYQ, int NBYUNQ, float PSTSIU, float PSTSOU,
            float TTARIU, float TTTSIU, float TTTSOU, float XGTSIU, float XGTSOU, float& FT,
            const FArray<int, 24>& JMNTRQ, int JPHTSQ, int MONTRQ, int& status);

// The correction factor of MAGFTS at the temperature ratio R (for tests).
float magftsFactor(float R);

// One step of the bracketing secant of the outer iterations. After a run gave
// f at x, next() returns the new x, or false when no step can be formed (two
// points with the same result and no bracket to halve).
struct BracketingSecant {
  double xL = 0.0, fL = 0.0;
  double x = 0.0, f = 0.0;
  double xU = 0.0, fU = 0.0;
  bool bracketed = false;
  double target = 0.0;
  bool next(double& xNew);
};

}  // namespace keld::engine
