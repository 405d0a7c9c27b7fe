#pragma once
// Installs the routines of the thermal calculation into the run control's seam
// table (engine/control/seams.h), for the one who assembles the engine.

namespace keld::engine {

// Sets the three calculation phases of a case to the phase drivers INICAL,
// MAINSW and UACALC (the steps that this build does not contain stay behind
// the thermal calculation's own seams, engine/thermal/calc_seams.h), and the
// humid-air property set of the property selector: the properties of the
// X-side stream at the selector's pressure and temperature, with the humidity
// ratio of the X-side inlet state (GHARIU of /UARINL/) and the X-side phase
// indicator JPHARQ of /QCNTRL/.
void installThermalSeams();

}  // namespace keld::engine
