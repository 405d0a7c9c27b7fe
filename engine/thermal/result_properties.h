#pragma once
// Result stream properties of the final calculations (UAPROP): the physical
// properties of both streams at the exchanger inlet and outlet, the Reynolds
// and Prandtl numbers, the tube-side, nozzle and X-side velocities, the face
// velocity at actual and at standard conditions with the standard air
// density, and the inclination correction of the X-side pressure drops of
// A- and V-frame bundles.
//
// Reads the converged inlet and outlet states (/UTSINL/, /UTSOUT/, /UARINL/,
// /UAROUT/), the unit flows (/UPUNIT/), the tube and bundle geometry and the
// X-side pressure drops PDARXW; writes /WSTPRP/, the velocities of /WGFTSX/,
// the face velocities and standard conditions of /WNOISE/, and rescales
// PDARXW(8) and PDARXW(9) by the inclination factor. SI units.

namespace keld::engine {

// Tube-end dimensions used with the inlet ("first") or outlet ("second")
// values, m and m2: inside, outside and hydraulic inside diameter, X-side
// hydraulic diameter, inside flow area of a non-circular tube.
struct TubeEnd {
  float Di = 0.0f;
  float Do = 0.0f;
  float Dh = 0.0f;
  float Dx = 0.0f;
  float Ai = 0.0f;
};

// The tube ends by the flow arrangement JFOTSQ: counter-current (1 and
// below) takes the inlet at the last fin type and the outlet at fin type 1,
// co-current (2) the other way round, a single pass (3 and above) the mean
// over the fin types for both.
void resultTubeEnds(TubeEnd& first, TubeEnd& second);

// Inclination factor of the X-side steam-coil and bundle pressure drops at
// the bundle angle theta (degrees from the horizontal, 90 - |ANTUIQ|) and
// the face velocity v (m/s). The table's columns stand for the face
// velocities 2.5, 3.0, 3.5 and 4.0 m/s, its rows for the angles 70 down to
// 5 degrees in steps of 5; the factor is interpolated linearly in both. A
// velocity is taken into 2.5 .. 3.9999 m/s for the lookup. 1 at 70 degrees
// and above and at 5 degrees and below.
float inclinationFactor(float theta, float v);

// Warnings (status 2, counted): 3538 tube-side outlet temperature within
// 0.05 K of the X-side inlet temperature; 5005, 5006 X-side velocity of the
// first or last row above half the speed of sound; 5007, 5008 face velocity
// of an inclined bundle below 2 or above 4 m/s; 5020 a zero number of tubes
// in the first or last pass, nozzle count or nozzle diameter (the velocity
// concerned is not written).
void UAPROP(int& status);

}  // namespace keld::engine
