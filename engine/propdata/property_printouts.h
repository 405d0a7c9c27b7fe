#pragma once
// The printouts of the property package: component data sets (PPWSRC with the
// interaction data PPWINT), stream compositions (PPWCMP), the echo of a stream
// input data set (PPWSET) and the stream heading and property tables (PPWTAB).
//
// Each takes the print control record (words 1 to 7: print units 1 and 2,
// lines per page, lines used, page number, run number, unit-system code) and
// keeps the page count in it. The bodies live with the printouts; the data
// checks of this library reach them through the printout seams of
// property_seams.h, which installPropertyPrintouts() points at these routines.

#include <span>
#include <string>

namespace keld::engine {

// Component data set `number` (c), or for a negative number the component
// list of stream -number. selection: the print selection code in mode 2, the
// unit written to in mode 3. mode: 0 and 1 input echo with line numbers (0
// reserves one line less), 2 results printout, 3 bank copy. layout: 0 row
// layout, 1 card layout (mode 2 always uses the row layout).
void PPWSRC(std::span<int> control, int selection, int mode, int number, int layout);

// Interaction data of component c with the component data sets up to `last`;
// bankCodes holds the databank code of each component data set (element 1 first).
void PPWINT(std::span<int> control, int selection, int mode, int c, int last,
            std::span<const int> bankCodes);

// Liquid and vapour compositions of stream data set s at each table point.
// numbers: the component slots of the stream; names: the component names;
// dimension: the length of the per-component arrays; massFractions,
// moleFractions and molecularWeights by component.
void PPWCMP(std::span<int> control, int selection, int s, int lo, int hi,
            std::span<const int> numbers, std::span<const std::string> names, int dimension,
            std::span<const float> massFractions, std::span<const float> moleFractions,
            std::span<const float> molecularWeights);

// Stream input data set s as read, on print unit 1 only.
void PPWSET(std::span<int> control, int s);

// Stream data set s: heading, identification and control data, property
// tables. selection is the unit written to in mode 3; mode and layout as for
// PPWSRC.
void PPWTAB(std::span<int> control, int selection, int mode, int s, int layout);

// Points the printout seams of property_seams.h at the routines above.
void installPropertyPrintouts();

}  // namespace keld::engine
