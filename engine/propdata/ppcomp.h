#pragma once
// Checks and conversion of the component and stream data sets after their
// headers were checked (PPSTRM): every value of a component data set entered
// by the user and every value of a stream data set's lines 304 to 350 is
// checked against the limits of its quantity and stored in SI; gaps in the
// tables are filled from the neighbouring points; a set whose checks raised
// errors is printed as entered; heat loads given with a flowrate become
// specific enthalpies.

#include <span>

#include "engine/common/farray.h"
#include "engine/propdata/ppmsgw.h"

namespace keld::engine {

// Work table of one stream data set: rows 1-24, columns 1-6 the packed liquid
// rows (T, density, cp, viscosity, conductivity, surface tension), 11-13 the
// T-h-x rows (T, h, quality), 21-25 the packed vapour rows (T, density, cp,
// viscosity, conductivity); unset where not given.
using StreamWorkTable = FArray<float, 24, 25>;

// options: the package option record of the driver (element 4 below 10 sends
// the printout of an error-free stream set to print unit 1 only; element 10
// chooses the input echo PPWSET (0) or the tables PPWTAB (1); element 15
// equal to 1 starts every stream set's diffusion flag at -1).
void PPCOMP(std::span<int> control, std::span<const int> options, MessageCounts& counts);

// Checks and converts lines 304.4-304.6, 306, the liquid, T-h-x and vapour
// rows of the work table, the phase enthalpies and molecular weights and the
// phase components of stream data set s (pressure level `level` of its
// stream) into the store.
void PPSETC(std::span<int> control, int s, int level, int liquidRows, int thxPoints, int vapourRows,
            StreamWorkTable& work, MessageCounts& counts);

}  // namespace keld::engine
