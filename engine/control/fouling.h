#pragma once
// Tube-side fouling resistance of one point of the calculation, by the fouling
// option JTFSWQ of /QTFOUL/ (engine/common/fouling_blocks.h). Resistances are
// in m2 K/W, referred to the tube inside surface.
//
// The routines raise no message: the status they return tells the caller which
// one to raise, and the values of that message are already stored in its
// message record (messageRecords):
//   0  in range
//   1  the table parameter lies outside the table: message 4001 (value, and the
//      two parameter values of the table interval nearest to it)
//   2  the velocity is below the recommended minimum of the velocity
//      correlation: message 4002 (velocity and recommended minimum)
//   3  the velocity is below the minimum of the correlation: message 4003
//      (velocity and minimum)
//   11 the fouling option (or the correlation curve of option 3) lies outside
//      what the routine knows; the resistance is 0

namespace keld::engine {

// Fouling resistance at x by the fouling option:
//   1 the fixed resistance HRTFIQ;
//   2 the layer thickness DDTFIQ over its conductivity CNTFMQ;
//   3 the velocity correlation of curve JTFCSQ at the velocity x (m/s), when
//     JTFFIQ is 1 (else 0); the correlation takes velocities below 0.001 m/s
//     as 0.001;
//   4 to 7 the three-point table ZZTFPQ / HRTFVQ at x (TABLIN);
//   8 HRTFPQ by phase (0 liquid, 1 vapour, 2 two-phase with x the vapour
//     fraction: the liquid value below -0.00001, the vapour value above
//     0.99999, the two-phase value in between).
// After options 1 to 8, when CNTFMQ > 0.00001 and DDTFIQ < 0, the layer
// thickness DDTFLQ becomes CNTFMQ times the resistance.
void TABEVL(float x, int phase, int& status, float& resistance);

// Linear interpolation in the three-point table ZZTFPQ (parameters, rising) /
// HRTFVQ (resistances) of /QTFOUL/; a third parameter below 0 marks a
// two-point table. Outside the table the resistance of the nearest end point
// is taken and status becomes 1; otherwise status is left as it was given.
// With status 1 (set here or given) the values of message 4001 are stored.
void TABLIN(float x, int& status, float& resistance);

}  // namespace keld::engine
