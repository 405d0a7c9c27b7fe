#pragma once
// The property package driver: one call per case turns the stream and
// component property data of the case into the property tables of the store
// (engine/common/propcalc_blocks.h), which the calculation phases then only
// read through the evaluation entries.

#include <span>
#include <string_view>

#include "engine/common/farray.h"
#include "engine/propdata/ppmsgw.h"

namespace keld::engine {

// Caller's control record KPPCTL:
//  1     printout unit of the caller (printout mode 1)
//  3     lines per page
//  4     printout mode: 1 on the caller's unit, continuing its line count and
//        page number (words 11 and 12, returned updated); any other value on
//        the package's property results file, counting from 0
//  5     units system of the printout
//  6     streams to treat (0 or above 15: 15)
//  7     1 = the caller's streams in reverse order
//  8     run number of the page heading
//  9     0 = prepare every level before any table is generated, otherwise
//        each level just before its tables
//  11, 12 line count and page number of the caller's printout
//  13    default liquid surface tension of the level completion, dyne/cm
//  14    1 = the stream molecular weight is required (stream data checks)
// Words 2, 10 and 15-20 are not read.
using DriverControl = FArray<int, 20>;

// Runs the property package for one case:
// - ncrows, nstr: composition rows per stream and streams the caller gives;
// - basis(nstr): composition basis of each stream (0 mole fractions, 1 mass
//   fractions, -1 whichever the data give);
// - amount(ncrows, nstr), column by column: composition amounts;
// - pstr(nstr): pressure of each stream, N/m2 (below 0.1: error P16, 1E5);
// - t1, t2: the end temperatures of the case, K, in either order;
// - caller: five-character name printed in the package banner.
// status: errors, sign of the last message, warnings. Prints the banner, the
// tables of every level and stream, the component data and a closing
// heading on the printout; messages also go to the scratch pad, which ends
// with " *** NO PROPERTIES PACKAGE ERRORS OR WARNINGS" after a clean case.
void PPDRIV(DriverControl& ctl, int ncrows, int nstr, std::span<const int> basis,
            std::span<const float> amount, std::span<const float> pstr, float t1, float t2,
            std::string_view caller, MessageCounts& status);

// What the table generation of one driver call works from: the package
// streams with the caller's pressure, composition basis and amounts (by
// input column), the case's end temperatures, and the two options of the
// control record that the generation reads.
struct TableGeneration {
  int streams = 0;
  FArray<float, 15> pressure;
  FArray<int, 15> basis;
  FArray<float, 20, 15> amount;
  float t1 = 0.0f;
  float t2 = 0.0f;
  bool prepareFirst = true;  // KPPCTL(9) = 0
  int surfaceTension = 0;    // KPPCTL(13)
  // Written: components whose constants the component completion reset, and
  // the temperature range of each level's generated tables.
  FArray<int, 20> adjusted;
  FArray<float, 2, 25> range;
};

// The generation steps of PPDRIV after the data checks (none when these
// counted errors): the default range of every level's tables (the case's
// temperatures, at most 1473.15 K), the component completion, the first pass (level
// preparation, temperature ranges) and, without errors so far, the second
// pass over every level of every stream: phase equilibrium and grid
// properties (or the databank's mixture tables) of a calculated level, curve
// slopes, phase split, molar masses, completion, interpolation error and the
// level's printouts. ioctrl: the driver's output control record.
void generatePropertyTables(std::span<int> ioctrl, TableGeneration& g, MessageCounts& status);

}  // namespace keld::engine
