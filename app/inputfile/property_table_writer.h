#pragma once
// The property-table records of a deck: the component and stream tables
// (gfCompSprdShtData, gfMixtureSprdShtData) and the phase components and
// their compositions, laid out by the property databank's definitions. Every
// line is 64 characters; a record's values go six to a line, each line of a
// group lettered by its group ("A" the second), a line written only when it
// holds a value. A value is written in the form that keeps the most digits in
// its field; 1E+30 and above (not given) leave the field blank.

#include <cstdint>

#include "app/inputfile/deck_output.h"
#include "app/streaminput/readpp.h"

namespace keld::app {

// Records of component iComp (1-based) from column iColumn: iGroup 0 the
// records up to 416, 1 those from 431, any other all.
void sb_WriteComponentPropertyTables(DeckOutput& deck, const PropertyLineTables& tables,
                                     std::int16_t iColumn, std::int16_t iComp,
                                     std::int16_t iGroup);
// Records of stream iStream (0-based) at giPressureLevel: iGroup 0 the
// records up to 323, 1 those from 321, any other all. The last line of record
// 321 waits for the first written line of 322 unless record 304 item 18 is
// above 1; it is written before the next record in any case.
void sb_WriteStreamPropertyTables(DeckOutput& deck, const PropertyLineTables& tables,
                                  std::int16_t iStream, std::int16_t iGroup);

// One record-350 line per phase component of the stream at the level; false
// (nothing written) for more than nine phase components, whose 35x and 37x
// labels would clash.
bool sb_WriteRecord350(DeckOutput& deck, const PropertyLineTables& tables, std::int16_t iCount,
                       std::int16_t iStream, std::int16_t iLevel);
// Records 351 to 35(iCount), then 371 to 37(iCount); each card its own line
// with its own letter. False (nothing written) for more than nine.
bool sb_WriteRecords35x(DeckOutput& deck, const PropertyLineTables& tables, std::int16_t iCount,
                        std::int16_t iStream, std::int16_t iLevel);

}  // namespace keld::app
