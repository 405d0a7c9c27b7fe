#pragma once
// The phase drivers of the thermal calculation that the run control calls
// once per case: the initial calculations (status KD2), the main
// calculations with the dispatch on the calculation option (KD3) and the
// final calculations (KD4), and the design route of option 10. They fix the
// order of the steps, when a step runs and what follows a fatal status; the
// steps that this build does not contain are reached through the seam table
// of engine/thermal/calc_seams.h. The status word: 1 fatal (the run control
// skips the remaining phases of the case), 2 carry on.

namespace keld::engine {

// Initial calculations: the recorded message counts cleared; the bundle
// geometry; per fin type the tube-side flow area, the tube and fin geometry,
// the equivalent diameters of non-circular tubes and the pitch checks (3062,
// 3027, 3028, 3031, 3032, 3069); the bundle size; the reference configuration
// of fin type 1 (3079, 3080 when it has fewer than two tubes in its row); the
// per-row fouled dimensions and the geometry of every row; the size checks of
// the working arrays (3002); the representative tube groups with the X-side
// inlet distribution check (3058); the U-bend connection list (3071, 3072);
// headers and passes with the pass check (3036); radiation, heat load and
// humid-air inlet set-up.
void INICAL(int& status);

// Main calculations: JFINLQ = 0, then the route of the calculation option
// JOPTNQ: 0 the forward scheme; 1 MAOPT1; 2-8 the outer iteration of the
// option; 9 the forward scheme when JFOTSQ is 2 or more, else the
// counter-current scheme; 10 message 3525 for non-circular tubes (JSHTUQ above
// 0), else MDESGN. Any other option does nothing.
void MAINSW(int& status);

// Option 1: the backward scheme.
void MAOPT1(int& status);

// Design route of option 10: the X-side design flow, then, when that carries
// on, the design candidates.
void MDESGN(int& status);

// Final calculations: heat loads, coefficients and resistances, result stream
// properties, unit dimensions and (not for natural convection, option 2) fans
// and noise; a fatal status of the first two skips to the written-result dump
// (monitor level 20) and the weights, which always follow.
void UACALC(int& status);

}  // namespace keld::engine
