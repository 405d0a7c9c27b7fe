#pragma once
// The printouts of the property package: component data sets (PPWSRC with the
// interaction data PPWINT), stream compositions (PPWCMP), the echo of a stream
// input data set (PPWSET) and the stream heading and property tables (PPWTAB).
//
// Each takes the print control record (words 1 to 7: print units 1 and 2,
// lines per page, lines used, page number, run number, unit-system code) and
// keeps the page count in it: word 1 is the print unit with page accounting,
// word 2 a second print unit (0 or less: none), word 7 the units system (1 SI,
// 2 British, 3 metric; 4-6 the same with absolute temperatures). Values are
// read from the property table store and the property input block (SI) and
// printed in the units system of word 7. A print selection code says where a
// printout goes: 0 nowhere, 1 first unit only, 2 second unit only, other both.
//
// The bodies live with the printouts; the data checks of this library reach
// them through the printout seams of property_seams.h, which
// installPropertyPrintouts() points at these routines. The printouts in turn
// reach the page control PPWLIN and the units table PPUNTB through the
// service seams there.

#include <span>
#include <string>

namespace keld::engine {

// Modes of PPWSRC and PPWTAB: 0 the input echo with deck line numbers
// (PPWSRC reserves one line less; PPWTAB follows the set's input output
// flag), 1 the input echo on both units, 2 the results printout without line
// numbers, 3 the data set as numbered deck lines on a unit the caller names.
inline constexpr int kPrintEcho = 0;
inline constexpr int kPrintEchoBoth = 1;
inline constexpr int kPrintResults = 2;
inline constexpr int kPrintBankCopy = 3;

// Layouts of the tables.
inline constexpr int kRowLayout = 0;   // one line per point
inline constexpr int kCardLayout = 1;  // one line per property, six points a line

// Component data set `number` (c), or for a negative number the component
// list of stream -number. selection: the print selection code in mode 2, the
// unit written to in mode 3 (modes 0 and 1 write to both units). mode: 0 and
// 1 input echo with line numbers (0 reserves one line less), 2 results
// printout, 3 bank copy. layout: 0 row layout, 1 card layout (mode 2 always
// uses the row layout).
void PPWSRC(std::span<int> control, int selection, int mode, int number, int layout);

// Interaction data of component c with the component data sets up to `last`:
// in mode 2 the parameters K(c, J) of the store; in the other modes the 441
// lines entered for c. bankCodes holds the databank code of each component
// data set (element 1 first).
void PPWINT(std::span<int> control, int selection, int mode, int c, int last,
            std::span<const int> bankCodes);

// Liquid and vapour compositions of stream s (component data sets lo..hi) at
// each point of the table just generated for it (the phase-equilibrium grid
// and the bubble and dew results of the store). numbers: the component slots
// of the stream; names: the component names; dimension: the length of the
// per-component arrays; massFractions, moleFractions and molecularWeights by
// component (element 1 first). Nothing is printed when selection is 0.
void PPWCMP(std::span<int> control, int selection, int s, int lo, int hi,
            std::span<const int> numbers, std::span<const std::string> names, int dimension,
            std::span<const float> massFractions, std::span<const float> moleFractions,
            std::span<const float> molecularWeights);

// Stream input data set s as read, on print unit 1 only.
void PPWSET(std::span<int> control, int s);

// Stream data set s: heading, identification and control data, property
// tables. selection is the unit written to in mode 3 and is not read
// otherwise; mode 0 follows the set's input output flag, mode 1 writes to
// both units, mode 2 follows the set's stream output flag. Layout as for
// PPWSRC.
void PPWTAB(std::span<int> control, int selection, int mode, int s, int layout);

// Points the printout seams of property_seams.h at the routines above.
void installPropertyPrintouts();

}  // namespace keld::engine
