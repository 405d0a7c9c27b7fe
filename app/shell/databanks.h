#pragma once
// The physical-property databank PPPDB.DAT loaded into the program's six
// groups of old-style tables, and the sizes of their value tables.

#include <cstdint>

#include "app/util/program_state.h"
#include "datamodel/model/error.h"

namespace keld::app {

// Groups 5 and 6, which only the shell and the property windows use.
// gxtPhaseComponentRecords ... gfPhaseComponentData
extern SpreadsheetGroup gxtPhaseComponent;
// gxtPhaseCompositionRecords ... gfPhaseCompositionData
extern SpreadsheetGroup gxtPhaseComposition;
extern std::int16_t giCompSprdShtRepeat;
extern std::int16_t giMixtureSprdShtRepeat;

// The last row of gfPhaseComponentData: room for every level's phase
// components at the slots the deck reader and writer address through the one
// addressing function, phaseComponentSlot (at least 200 rows).
std::int16_t fn_iPhaseComponentLastRow();

// The number of entries of a property table, 0 for one never loaded.
template <class Table> std::int16_t fn_iLoadedCount(const Table& table) {
  try {
    return datamodel::to16(table.Count(), "table count");
  } catch (const datamodel::DatabaseError& error) {
    if (error.kind() != datamodel::ErrorKind::OutOfRange) throw;
    return 0;
  }
}

// Reads and checks the whole of the program folder's PPPDB.DAT before any
// table changes. A missing, damaged or short file, or a repeat count below 1,
// shows message 55 with the file's name and fault beside its text, sets
// gbQuitProgram and leaves every table as it was. A
// load sets the record and item counts of the stream and component groups.
bool sb_LocateDatabanks();

void resetDatabankGroups();

}  // namespace keld::app
