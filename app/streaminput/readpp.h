#pragma once
// The parsers of the property-table lines of a deck (module READPP): each cuts
// a line into values at the columns the property databank gives for its
// record and stores every given value as a single in its value table. A blank
// or "*" field leaves its cell as it was; other fields read by the deck's
// leading-number rule. A value beyond the single range is an overflow error
// (datamodel::DatabaseError), and a cell outside its table an out-of-range
// error, both for the reader's error handling; nothing is written outside a
// table.

#include <cstdint>
#include <string>

#include "datamodel/model/data_set.h"
#include "datamodel/model/schema.h"
#include "datamodel/model/watched.h"

namespace keld::app {

// One family of property-table definitions and its value table [column, slot].
struct PropertyLineFamily {
  datamodel::RecordTypes* records = nullptr;
  datamodel::ItemTypes* items = nullptr;
  datamodel::SingleTypes* data = nullptr;
  std::int16_t recordCount = 0;
  std::int16_t itemCount = 0;  // the slot stride of a component or a pressure level
  std::int16_t points = 0;     // value positions a record holds
};

// The four families the parsers fill.
struct PropertyLineTables {
  PropertyLineFamily component;         // records 405 to 499, gfCompSprdShtData
  PropertyLineFamily mixture;           // records 307 to 349, gfMixtureSprdShtData
  PropertyLineFamily phaseComponent;    // record 350, gfPhaseComponentData
  PropertyLineFamily phaseComposition;  // records 351 to 399, gfPhaseCompositionData
};

// One family over its tables (counts from their sizes).
PropertyLineFamily lineFamily(datamodel::RecordTypes& records, datamodel::ItemTypes& items,
                              datamodel::SingleTypes& data);
// The families of a data set whose property databank is loaded.
PropertyLineTables propertyLineTablesOf(datamodel::DBDataSet& dataSet);

// The phase components one pressure level has room for (the engine's limit).
inline constexpr std::int16_t kPhaseComponentsPerLevel = 20;
inline constexpr std::int16_t kPressureLevels = 10;

// The slot of value p (0 to 2) of phase component n (0-based) at pressure
// level L (1-based): each level takes the family's item count of cells (room
// for kPhaseComponentsPerLevel phase components in the property databank).
// The reader, the writer and the phase-component window address the table
// through this one function, which is the library's (phaseComponentCell).
std::int16_t phaseComponentSlot(const PropertyLineFamily& family, std::int16_t level,
                                std::int16_t n, std::int16_t p);
// The highest slot the phase-component table needs for every level.
std::int16_t phaseComponentLastSlot(const PropertyLineFamily& family);

enum class PropertyLineResult {
  Stored,    // the line was read (fields given were stored)
  NoRecord,  // the record lookup found no record (it showed its message)
  Refused,   // a line the tables cannot place; the reader names it and skips it
};

// Records 405 to 499 of component `component` (1-based) into column
// `column`. Column 4 blank: positions 0 to 5; else (or a line shorter than
// four characters) the six positions after `position`. `position` returns
// the last position of the line. A line of record 411 is mirrored into 431.
PropertyLineResult sb_Read411Data(const PropertyLineTables& tables, std::int16_t recordNumber,
                                  const std::string& line, std::int16_t column,
                                  std::int16_t component, std::int16_t& position);
// A line of a pressure level beyond kPressureLevels is refused by the two
// readers below.
// Records 307 to 349 of stream `stream` (0-based) at giPressureLevel: column
// 4 blank gives positions 0 to 5, "A" to "C" (either case) 6 to 11, 12 to 17
// and 18 to 23; any other letter is refused. `position` returns the last
// position of the line.
PropertyLineResult sb_Read311Data(const PropertyLineTables& tables, std::int16_t recordNumber,
                                  const std::string& line, std::int16_t stream,
                                  std::int16_t& position);
// Record 350: phase component `counter` of the level, counter then + 1; the
// component beyond kPhaseComponentsPerLevel is refused. Records 351 to 399:
// the phase compositions, placed by column 4 as sb_Read311Data places them;
// `counter` returns the last position of the line.
PropertyLineResult sb_Read350Data(const PropertyLineTables& tables, std::int16_t recordNumber,
                                  const std::string& line, std::int16_t stream,
                                  std::int16_t& counter);

}  // namespace keld::app
