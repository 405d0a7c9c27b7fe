/*
 * Binds four groups of the program's tables into the one structure that the deck's line parsers
 * and writers take; each group's three pointers are dereferenced here, so they must be set
 * beforehand.
 */
#include "app/inputfile/program_tables.h"

#include "app/shell/databanks.h"
#include "app/util/program_state.h"

namespace keld::app {
namespace {

PropertyLineFamily familyOf(const SpreadsheetGroup& group) {
  return lineFamily(*group.records, *group.items, *group.data);
}

}  // namespace

PropertyLineTables programPropertyLineTables() {
  PropertyLineTables tables;
  tables.component = familyOf(gxtCompSprdSht);
  tables.mixture = familyOf(gxtMixtureSprdSht);
  tables.phaseComponent = familyOf(gxtPhaseComponent);
  tables.phaseComposition = familyOf(gxtPhaseComposition);
  return tables;
}

}  // namespace keld::app
