#pragma once
// Single-phase heat transfer in a tube with a twisted-tape insert.

#include "engine/propcalc/ppeval.h"

namespace keld::engine {

// Coefficient h (W/m2 K, on the inside surface) of a liquid or vapour of mass
// flux G in a tube of inside diameter d with the twisted tape of /QTINSR/,
// over the element between the distances x1 and x2 from the start of heating:
// the laminar swirl-flow correlation of Manglik and Bergles up to Re 3500
// (with the Graetz, swirl and Rayleigh numbers), their turbulent correlation
// above Re 1E4, and a linear blend between. code: the heating code, 1 liquid
// heated, -1 liquid cooled, 2 vapour heated, -2 vapour cooled; it selects the
// half of the property record (density, specific heat, viscosity,
// conductivity, expansion; slot 22 the bulk temperature) and the wall
// correction. Tw: wall temperature, K; muW: viscosity at the wall.
//
// Without a twisted tape in the row (insert code other than 2) h is left as
// the caller gave it. The routine keeps nothing between calls. Input it cannot
// evaluate is refused with h = 0 and package message 13 (incorrect input to
// the in-tube single-phase heat transfer): a heating code other than +-1,
// +-2, d, the twist pitch, the viscosity, specific heat or conductivity, or
// muW of 0 or less, a negative G, a tape too thick for the tube (4 thickness
// / d not below pi), and for a vapour a bulk or wall temperature of 0 or
// less. An expansion coefficient of 0 or less leaves out the free-convection
// term.
void CTTINS(float G, float d, float x1, float x2, int code, float Tw, float muW,
            const PropertyPoint& record, float& h);

}  // namespace keld::engine
