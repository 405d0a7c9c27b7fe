#pragma once
// Printouts of the physical-property data: a component data set (PPWSRC, with
// its interaction data PPWINT), the compositions of a stream at the points of
// its table (PPWCMP), a stream data set as read (PPWSET) and a stream data set
// with its heading, data lines and property tables (PPWTAB).
//
// Every routine receives the print control record of seven words, updated in
// place: 1 first print unit (the one with page accounting), 2 second print
// unit (0 or less: none), 3 lines per page, 4 lines used on the page, 5 page
// number, 6 run number of the page heading (0: none), 7 units system (1 SI,
// 2 British, 3 metric; 4-6 the same with absolute temperatures). Values are
// read from the property table store and the property input block (SI) and
// printed in the units system of word 7. A print selection code says where a
// printout goes: 0 nowhere, 1 first unit only, 2 second unit only, other both.
//
// The printouts reach the page control and the units table of the
// property-table library through setPrintoutServices(), which that library's
// installPropertyServices() calls. Without page control the lines are written
// with no page accounting; without the units table nothing is printed.

#include <span>
#include <string>

#include "engine/propdata/ppmsgw.h"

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

// Component data set number (1-20), or minus a stream number for the list of
// the component data sets of that stream. selection is the print selection
// code in mode 2 and the unit to write to in mode 3 (modes 0 and 1 write to
// both units); mode 2 always uses the row layout.
void PPWSRC(std::span<int> control, int selection, int mode, int number, int layout);

// Interaction data of component data set c with the component data sets up
// to last: in mode 2 the parameters K(c, J) of the store with the databank
// codes of J; in the other modes the 441 lines entered for c.
void PPWINT(std::span<int> control, int selection, int mode, int c, int last,
            std::span<const int> bankCodes);

// Liquid and vapour compositions of stream s (component data sets lo..hi) at
// the points of the table just generated for it (the phase-equilibrium grid
// and the bubble and dew results of the store). numbers, names, fractions and
// molecular weights are indexed by component data set (element c - 1), of
// dimension elements each. Nothing is printed when selection is 0.
void PPWCMP(std::span<int> control, int selection, int s, int lo, int hi,
            std::span<const int> numbers, std::span<const std::string> names, int dimension,
            std::span<const float> massFractions, std::span<const float> moleFractions,
            std::span<const float> molecularWeights);

// Stream data set s as read (lines 302 to 335), on the first print unit only.
void PPWSET(std::span<int> control, int s);

// Stream data set s: heading, data lines and property tables. selection is
// the unit to write to in mode 3 and is not read otherwise; mode 0 follows
// the set's input output flag, mode 1 writes to both units, mode 2 follows
// the set's stream output flag and always uses the row layout.
void PPWTAB(std::span<int> control, int selection, int mode, int s, int layout);

// The units table of the property-table library (PPUNTB): factors that turn
// a shown value into SI, the temperature scale and offset in 1 and 2, and the
// ten-character unit labels of the 25 quantity entries of a units system.
using UnitTable = void (*)(int system, int left, std::span<float> factors,
                           std::span<std::string> labels, std::span<int> lengths);

struct PrintoutServices {
  PageControl pageControl = nullptr;
  UnitTable unitTable = nullptr;
};
void setPrintoutServices(const PrintoutServices& services);

}  // namespace keld::engine
