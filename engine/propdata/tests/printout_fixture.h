#pragma once
// Fixture stores of the property printout tests: property data lines read
// through the package's line reader, then moved into the property table store
// in SI as the stream and component checks leave them, then completed with
// the values the property driver leaves for the printouts, from a small
// hand-written table.

#include <string>
#include <vector>

namespace keld::engine::test {

// The fixture deck: two streams (a two-component mixture whose tables the
// package computes, and a stream given by its tables) and the two component
// data sets of the mixture, in SI (system 1) or British (system 2) units.
const std::vector<std::string>& fixtureDeck(int system);

// Clears the property blocks and reads the lines through PPRDIN, in fixed
// ten-column fields (format 2) or free format (72).
void readPropertyLines(const std::vector<std::string>& lines, int format);

// Moves what was read into the store, converted to SI from each set's units
// system: component data, stream and level data, tables from input, stream
// ranges and compositions.
void transferInput();

// The values the property driver leaves for the printouts of the fixture:
// the computed tables of the mixture's level, its phase-equilibrium grid and
// bubble and dew results, the phase split and error estimates of both levels,
// and the specific enthalpies of the level given with heat loads.
void applyDriverResults();

}  // namespace keld::engine::test
