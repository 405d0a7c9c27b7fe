/*
 * Hands the program's property tables to the library's line writers, one function for each kind of
 * table. Every line they produce comes back through a sink that puts it in the deck, so this code
 * decides only which table, stream, component and level are written.
 */
#include "app/inputfile/property_table_writer.h"

#include <string>

#include "app/inputaccess/inputmgr.h"
#include "app/util/program_state.h"
#include "datamodel/model/number_text.h"
#include "datamodel/writer/property_table_lines.h"

namespace keld::app {
namespace {

// The lines are laid out by the library's writer of the same tables: the
// program's deck and the library's hold the same property lines.
datamodel::PropertyTable tableOf(const PropertyLineFamily& f) {
  return datamodel::PropertyTable{*f.records, *f.items, *f.data};
}

// The sink keeps a reference to the deck, so it must not be used after the deck is gone.
datamodel::DeckLineSink sinkOf(DeckOutput& deck) {
  return [&deck](const std::string& line) { deck.sb_PutDeckLine(line); };
}

}  // namespace

void sb_WriteComponentPropertyTables(DeckOutput& deck, const PropertyLineTables& tables,
                                     std::int16_t iColumn, std::int16_t iComp,
                                     std::int16_t iGroup) {
  datamodel::writeComponentTableLines(tableOf(tables.component), iColumn, iComp, iGroup,
                                      sinkOf(deck));
}

void sb_WriteStreamPropertyTables(DeckOutput& deck, const PropertyLineTables& tables,
                                  std::int16_t iStream, std::int16_t iGroup) {
  datamodel::ItemDataType choice;
  std::int16_t type = 0;
  // The choice is read for the same stream and level as the tables. Its text is parsed, not its
  // integer; text without a number counts as 0, so the last line of record 321 waits.
  sb_getInputValue(304, 18, iStream, giPressureLevel, choice, type);
  datamodel::writeStreamTableLines(
      tableOf(tables.mixture), iStream, giPressureLevel, iGroup,
      datamodel::readLeadingNumber(datamodel::trimBlanks(choice.sStrVal())), sinkOf(deck));
}

bool sb_WriteRecord350(DeckOutput& deck, const PropertyLineTables& tables, std::int16_t iCount,
                       std::int16_t iStream, std::int16_t iLevel) {
  // The level comes from the caller here, not from giPressureLevel.
  return datamodel::writePhaseComponentLines(tableOf(tables.phaseComponent), iCount, iStream,
                                             iLevel, sinkOf(deck));
}

bool sb_WriteRecords35x(DeckOutput& deck, const PropertyLineTables& tables, std::int16_t iCount,
                        std::int16_t iStream, std::int16_t iLevel) {
  return datamodel::writePhaseCompositionLines(tableOf(tables.phaseComposition), iCount, iStream,
                                               iLevel, sinkOf(deck));
}

}  // namespace keld::app
