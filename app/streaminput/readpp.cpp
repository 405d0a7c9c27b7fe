/*
 * Cuts property-table lines into fields and stores each given number in the cell that its item,
 * its column and its component or pressure level select. Apart from record 350, a reader finds the
 * record's first item, takes the first of six value positions from column 4 and adds the start of
 * the component's or level's block. The position or counter argument carries state from one line
 * to the next, so the caller must keep it between calls and pass the lines in deck order.
 */
#include "app/streaminput/readpp.h"

#include <cfloat>
#include <cmath>

#include "app/inputaccess/lookup/record_lookup.h"
#include "app/util/program_state.h"
#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "datamodel/writer/property_table_lines.h"

namespace keld::app {
namespace {

using datamodel::add16;
using datamodel::mul16;

// The trimmed text of an item's field; empty when the line ends before it.
std::string fieldOf(const std::string& line, const datamodel::ItemType& item) {
  // Databank offsets count from 1, so offset 5 starts at line[4]. A line that ends inside the
  // field gives the part it has.
  if (item.iInpOffset < 1 || item.iInpSize < 1) return "";
  const auto start = static_cast<std::size_t>(item.iInpOffset - 1);
  if (start >= line.size()) return "";
  return datamodel::trimBlanks(line.substr(start, static_cast<std::size_t>(item.iInpSize)));
}

// Stores the field of item `itemIndex` at `slot` when it gives a value.
void storeField(const PropertyLineFamily& family, const std::string& line,
                std::int16_t itemIndex, std::int16_t column, std::int16_t slot) {
  const std::string text = fieldOf(line, *family.items->Item(itemIndex));
  if (text.empty() || text == "*") return;
  std::string packed;
  // Blanks inside the field go before the number is read, so "1 2.5" is taken as 12.5.
  for (char c : text)
    if (c != ' ') packed += c;
  const double value = datamodel::readLeadingNumber(packed);
  // This has to come before the cast, since converting a double outside the float range is
  // undefined. Fields stored earlier from the same line stay stored when it raises.
  if (!std::isfinite(value) || std::fabs(value) > FLT_MAX)
    datamodel::raise(datamodel::ErrorKind::Overflow, "Overflow");
  family.data->Item(column, slot, static_cast<float>(value));
}

// The tables hold kPressureLevels levels of a stream: a line of a later
// level has no place.
bool levelInTables() { return giPressureLevel >= 1 && giPressureLevel <= kPressureLevels; }

// A line shorter than four characters counts as a continuation here, while positionOfLetter takes
// it as a first line.
bool isFirstLine(const std::string& line) { return line.size() >= 4 && line[3] == ' '; }

// The first position of a line placed by its letter: blank (or a line that
// ends before it) 0, "A" to "C" 6, 12, 18; -1 for any other letter.
std::int16_t positionOfLetter(const std::string& line) {
  if (line.size() < 4 || line[3] == ' ') return 0;
  char letter = line[3];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter >= 'A' && letter <= 'C') return static_cast<std::int16_t>(6 * (letter - 'A' + 1));
  return -1;
}

}  // namespace

PropertyLineFamily lineFamily(datamodel::RecordTypes& records, datamodel::ItemTypes& items,
                              datamodel::SingleTypes& data) {
  // The family only points at the three tables, so they must outlive it. The counts are taken
  // once; after a table changes size the family has to be built again.
  PropertyLineFamily f;
  f.records = &records;
  f.items = &items;
  f.data = &data;
  f.recordCount = datamodel::to16(records.Count(), "record count");
  f.itemCount = datamodel::to16(items.Count(), "item count");
  f.points = items.NumberOfPropertyPoints();
  return f;
}

PropertyLineTables propertyLineTablesOf(datamodel::DBDataSet& dataSet) {
  PropertyLineTables tables;
  tables.component = lineFamily(*dataSet.gxtCompSprdShtRecords(), *dataSet.gxtCompSprdShtItems(),
                                *dataSet.gfCompSprdShtData());
  tables.mixture = lineFamily(*dataSet.gxtMixtureSprdShtRecords(),
                              *dataSet.gxtMixtureSprdShtItems(), *dataSet.gfMixtureSprdShtData());
  tables.phaseComponent =
      lineFamily(*dataSet.gxtPhaseComponentRecords(), *dataSet.gxtPhaseComponentItems(),
                 *dataSet.gfPhaseComponentData());
  tables.phaseComposition =
      lineFamily(*dataSet.gxtPhaseCompositionRecords(), *dataSet.gxtPhaseCompositionItems(),
                 *dataSet.gfPhaseCompositionData());
  return tables;
}

std::int16_t phaseComponentSlot(const PropertyLineFamily& family, std::int16_t level,
                                std::int16_t n, std::int16_t p) {
  // The library's reader and writer address the table the same way.
  return datamodel::to16(
      datamodel::phaseComponentCell(*family.records->Item(0), family.itemCount, level, n, p),
      "phase-component slot");
}

// Without an item count in the record the stride is 3, the number of values sb_Read350Data stores
// per phase component. The slot returned is then that of value 2 of component index 19 at level
// 10.
std::int16_t phaseComponentLastSlot(const PropertyLineFamily& family) {
  const datamodel::RecordType& record = *family.records->Item(0);
  const std::int16_t stride = record.iItemCount > 0 ? record.iItemCount : std::int16_t{3};
  return phaseComponentSlot(family, kPressureLevels, kPhaseComponentsPerLevel - 1,
                            static_cast<std::int16_t>(stride - 1));
}

PropertyLineResult sb_Read411Data(const PropertyLineTables& tables, std::int16_t recordNumber,
                                  const std::string& line, std::int16_t column,
                                  std::int16_t component, std::int16_t& position) {
  const PropertyLineFamily& f = tables.component;
  const std::int16_t record = fn_iFindRecordInList(*f.records, f.recordCount, recordNumber);
  std::int16_t mirror = -1;
  if (recordNumber == 411) {
    const std::int16_t r431 = fn_iFindRecordInList(*f.records, f.recordCount, 431);
    if (r431 >= 0) mirror = f.records->Item(r431)->iItemIndex;
  }
  if (record < 0) return PropertyLineResult::NoRecord;
  // After a first line the position is 5, so the next line fills 6 to 11. A first line ignores the
  // incoming position, which therefore needs no reset between records.
  const std::int16_t first = isFirstLine(line) ? std::int16_t{0} : add16(position, 1);
  const std::int16_t last = add16(first, 5);
  const std::int16_t base = f.records->Item(record)->iItemIndex;
  // Each component owns a block of itemCount slots. With 100 items, component 3 starts at slot
  // 200, and position 2 of a record whose items begin at 40 goes to slot 242.
  const std::int16_t componentBase = mul16(component - 1, f.itemCount);
  for (std::int16_t p = first; p <= last && p < f.points; ++p) {
    const std::int16_t itemIndex = add16(base, p);
    storeField(f, line, itemIndex, column, add16(componentBase, itemIndex));
    if (mirror >= 0) {
      // The mirror copies the cell just stored, so both records hold the same single. The test
      // repeats the one in storeField: without it a blank or "*" field would still overwrite the
      // 431 cell with the old 411 value.
      const std::string text = fieldOf(line, *f.items->Item(itemIndex));
      if (!text.empty() && text != "*")
        f.data->Item(column, add16(add16(componentBase, mirror), p),
                     f.data->Item(column, add16(componentBase, itemIndex)));
    }
  }
  // Moves on by the full six even when fields were blank or the loop stopped at f.points, so the
  // next continuation line keeps its place.
  position = last;
  return PropertyLineResult::Stored;
}

PropertyLineResult sb_Read311Data(const PropertyLineTables& tables, std::int16_t recordNumber,
                                  const std::string& line, std::int16_t stream,
                                  std::int16_t& position) {
  const PropertyLineFamily& f = tables.mixture;
  const std::int16_t record = fn_iFindRecordInList(*f.records, f.recordCount, recordNumber);
  if (record < 0) return PropertyLineResult::NoRecord;
  // The level is checked before it enters the slot arithmetic. Every early return of this reader
  // leaves the position as it was.
  if (!levelInTables()) return PropertyLineResult::Refused;
  const std::int16_t first = positionOfLetter(line);
  if (first < 0) return PropertyLineResult::Refused;
  const std::int16_t base = f.records->Item(record)->iItemIndex;
  // With 120 items, level 3 starts at slot 240. A "B" line of a record whose items begin at 24
  // then fills slots 276 to 281.
  const std::int16_t levelBase = mul16(giPressureLevel - 1, f.itemCount);
  for (std::int16_t p = first; p <= first + 5 && p < f.points; ++p) {
    const std::int16_t itemIndex = add16(base, p);
    storeField(f, line, itemIndex, stream, add16(levelBase, itemIndex));
  }
  position = static_cast<std::int16_t>(first + 5);
  return PropertyLineResult::Stored;
}

// The counter has two meanings. For record 350 it is the 0-based index of the next phase component
// and must be 0 at the first line of a level; for the other records it is only an output, the last
// position of the line.
PropertyLineResult sb_Read350Data(const PropertyLineTables& tables, std::int16_t recordNumber,
                                  const std::string& line, std::int16_t stream,
                                  std::int16_t& counter) {
  if (!levelInTables()) return PropertyLineResult::Refused;
  if (recordNumber == 350) {
    const PropertyLineFamily& f = tables.phaseComponent;
    if (counter < 0 || counter >= kPhaseComponentsPerLevel) return PropertyLineResult::Refused;
    // No record lookup is needed here: items 0 to 2 of the family describe the three fields, and
    // only the slot depends on level and counter.
    for (std::int16_t p = 0; p < 3; ++p)
      storeField(f, line, p, stream, phaseComponentSlot(f, giPressureLevel, counter, p));
    // A line with nothing but blank fields still uses up its phase component, so later lines keep
    // their order.
    ++counter;
    return PropertyLineResult::Stored;
  }
  const PropertyLineFamily& f = tables.phaseComposition;
  // A card is placed by its letter, as the engine places it.
  const std::int16_t first = positionOfLetter(line);
  if (first < 0) return PropertyLineResult::Refused;
  // Set ahead of the record lookup, so the counter changes even when the result is NoRecord.
  counter = static_cast<std::int16_t>(first + 5);
  const std::int16_t record = fn_iFindRecordInList(*f.records, f.recordCount, recordNumber);
  if (record < 0) return PropertyLineResult::NoRecord;
  const std::int16_t base = f.records->Item(record)->iItemIndex;
  const std::int16_t levelBase = mul16(giPressureLevel - 1, f.itemCount);
  for (std::int16_t p = first; p <= first + 5 && p < 24; ++p) {
    const std::int16_t itemIndex = add16(base, p);
    storeField(f, line, itemIndex, stream, add16(levelBase, itemIndex));
  }
  return PropertyLineResult::Stored;
}

}  // namespace keld::app
