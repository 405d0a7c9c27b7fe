#pragma once
// Property tables from the forty-component databank (NEL40): the mixture
// tables of a calculated pressure level with the databank's own mixing rules
// (PPNELC), the component tables and constants of a component data set from
// the databank (PPNELP), and the mass-to-mole conversion of the databank's
// working set (PPMFRC).
//
// Values the databank could not compute (its marker -1E20) are stored as the
// store's unset marker 1E-20.

#include <span>

#include "engine/propdata/ppmsgw.h"

namespace keld::engine {

// Fills the liquid and vapour tables with their molar masses, the T-H-X curve
// and its phase enthalpies and molar masses, the table counts, the bubble and
// dew indices and the slopes in ln P of the level (stream data set) `level`
// from the databank, at the grid points of /PPGRID/ and the bubble and dew
// results of /PPBUDW/ that the phase equilibrium of the level left. A bubble
// point below the grid (but above 0.9 of its first temperature) becomes an
// extra first curve point, a dew point above it an extra last one. Databank
// failures and extrapolations raise error or warning P35 (stream, level) and
// the databank's note; the tables keep the values. A level without a valid
// stream, component range or grid (1 to 24 points) is refused with error
// P35.
void PPNELC(std::span<int> ioctrl, int level, MessageCounts& counts);

// Fills the constants (molar mass, critical temperature, pressure and
// density, acentric factor, lower temperature and the logarithm of its vapour
// pressure), the names and the 12-point saturated-liquid and ideal-gas tables
// of component data set c from databank code `code`, over the run-wide
// temperature range tLow..tHigh (K, either order). A code the databank does
// not hold gives error P33 and counts(2) = 2. Extrapolated or failed values
// raise P34 and the databank's note.
void PPNELP(std::span<int> ioctrl, int c, int code, float tLow, float tHigh, MessageCounts& counts);

// Mole fractions of the first n components of the databank's working set
// from their mass fractions and molar masses.
void PPMFRC(int n);

// Installs PPNELC and PPNELP in the property-data seams
// (engine/propdata/property_seams.h).
void installNel40Tables();

}  // namespace keld::engine
