#pragma once
// The property-point record of a two-part mixture (a process stream with
// steam, air or a second stream) from the records of its two parts.

#include "engine/common/farray.h"
#include "engine/propcalc/ppeval.h"

namespace keld::engine {

// Classes of the record slots: 0 liquid (1-7, 29, 37), 1 vapour (11-14, 16,
// 17, 38, 41-45), 2 the others.
int mixtureSlotClass(int slot);

// Forms the mixture record rout from the parts' records rec1, rec2 at the
// mixture's state.
// - ireg: 0 liquid only (vapour slots left unset), 1 vapour only (liquid
//   slots left unset), 2 two-phase.
// - ipart: phase type of each part (0 liquid only, 1 vapour only, 2 both).
// - iqmass: 1 = vfrac is a vapour mass fraction, otherwise molar.
// - iprev > 0: rprev is the previous point of the mixture's table, from which
//   the enthalpy is carried with the mean heat capacities and latent heat.
// - xp, yp: mole fractions of the parts in the liquid and in the vapour; wp
//   their mass fractions in the mixture; tbub, tdew the mixture's bubble and
//   dew temperatures (K).
// Liquid slots mix with xp and the parts' liquid molecular weights, vapour
// slots with yp and their vapour molecular weights, the curve slopes and
// critical estimates with the overall mole fractions (mixing rules PPMIXR);
// a phase present in only one part is copied from that part. Slots not
// formed hold 1E-20.
void PPMXPT(int ireg, const FArray<int, 2>& ipart, int iqmass, int iprev,
            const PropertyPoint& rprev, const PropertyPoint& rec1, const PropertyPoint& rec2,
            const FArray<float, 2>& xp, const FArray<float, 2>& yp, const FArray<float, 2>& wp,
            float tbub, float tdew, float vfrac, PropertyPoint& rout);

}  // namespace keld::engine
