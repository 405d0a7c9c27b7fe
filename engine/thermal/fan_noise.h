#pragma once
// Fan performance and noise of the final calculations (UAFANS): from the
// converged X-side flow and the fan pressure rise, per fan the volume flow,
// two estimates of the rotational speed from two power coefficients, the
// absorbed power at the design and at the winter design temperature, the
// sound power level per fan and per unit and the sound pressure levels 1 m
// from the fan and 0.3 m from the bundle.
//
// Reads the fan hardware and characteristic (/QFANHW/, /QFANCH/), the unit
// arrangement and bundle face (/QGUNIT/, /QGBUND/), the X-side inlet and
// outlet states, the flows per fan and per bundle (/UPUNIT/), the fan element
// PDARXW(5) (a drop: negative when the fans raise the pressure) and the
// standard density GDARSW that UAPROP writes just before. Writes /WNOISE/;
// element 3 of the level arrays is never written, element 3 of RVFANW only
// with a fan characteristic. Without fans (JTPFAQ 3 and above) or without a
// fan pressure rise of at least 0.00001 N/m2 only the volume flows are
// written.

namespace keld::engine {

// Warnings (status 2, counted): 5004 winter power of a unit that is not
// forced draught (WWFAWW = 0); 5016 a zero fan diameter, number of fans or
// flow per fan (speeds, powers and levels not written); 5017 a zero bundle
// face area or number of bundles per bay (the sound pressure levels not
// written); 5018 a zero fan drive or static efficiency (the powers not
// written); 5019 a zero winter design temperature (WWFAWW = 0).
void UAFANS(int& status);

}  // namespace keld::engine
