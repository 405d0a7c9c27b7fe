#pragma once
// The effective-velocity block of the correlations of banks of high-finned
// tubes in crossflow: the flow resistance K of the tubes and fins and the
// effective resistance Ke once the flow through the gaps between the fin
// tips is allowed for. The X-side heat transfer of the bank (its NORV3
// method) and the X-side bundle pressure drop both use it, each with its
// own fin count.

#include "engine/common/correlation_blocks.h"

namespace keld::engine {

// The terms of the block that depend on the geometry alone: with D the tube
// diameter, Dt the tip diameter, Pl and Pt the pitches, Nr the rows, nf the
// fins per metre and t their thickness,
//   (Pt/D - 1)^1.86 and D^1.3 of the tubes' share;
//   Kf = 0.0265 Sf (Dt/(Dt - De))^1.7 with Sf = pi (Dt^2 - D^2) nf Nr / (2 Dt)
//   and De = (Dt - D) nf t + D;
//   Kg = (Nr - 1) atan(Pt/2 / Pl) (gd + hf) / gt with the diagonal gap
//   gd = sqrt(Pl^2 + (Pt/2)^2) - Dt, the transverse gap gt = Pt - Dt (at
//   least 1E-5 in magnitude) and the fin height hf = (Dt - root)/2.
// Not usable where the fins fill the tube spacing (Dt <= De) or Kg is not
// positive (one row, overlapping fins).
FinBankTerms finBankTerms(const FinBankGeometry& g);

// The terms of `g`, formed again only when the geometry differs from the one
// `memo` holds.
const FinBankTerms& keptFinBankTerms(FinBankMemo& memo, const FinBankGeometry& g);

// K = nu^0.3 4.75 / (Pt/D - 1)^1.86 Nr Pl / D^1.3 + Kf and
// Ke = K / (Dt/Pt + (K/Kg)^(1/1.7) (1 - Dt/Pt))^1.7 at the kinematic
// viscosity nu (m2/s); false where the terms are not usable or the blockage
// term is not positive (fins wider than the transverse pitch).
bool finBankResistance(const FinBankGeometry& g, const FinBankTerms& t, float nu, float& K,
                       float& Ke);

}  // namespace keld::engine
