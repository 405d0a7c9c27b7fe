#pragma once
// Where the component forms find their values: the positions of the
// component record's items, found by their labels in the property databank,
// the property-table entries found by their record numbers, and the reads
// and writes of one component value.

#include <cstdint>
#include <string>
#include <vector>

#include "datamodel/model/item_data.h"

namespace keld::app {

// A value not given in a property-table cell.
inline constexpr float kNotGiven = 1E30F;
inline bool notGivenCell(float v) { return !(v < kNotGiven); }

// The positions of the component record's items (-1 for one the databank
// lacks).
struct CompItems {
  std::int16_t keyword = -1, streamNumber = -1, positionInStream = -1, name = -1, phase = -1,
               source = -1, code = -1, databank = -1, units = -1, amount = -1, molWeight = -1,
               critTemperature = -1, critPressure = -1, critDensity = -1, acentric = -1,
               diffusion = -1, outputToDB = -1;
  // The items the bank puts on the 402 line: one value per stream entry.
  std::vector<std::int16_t> perStreamEntry;
};
const CompItems& compItems();
// Finds the positions again (after the databank was loaded).
void refreshCompItems();

// The width of the component name's field on its line (20 when unknown).
std::int16_t componentNameWidth();

// The entry of gxtCompSprdShtRecords whose record number is given, -1 when
// the databank has none.
std::int16_t compTableEntry(std::int16_t recordNumber);
// The value-table slot of point k of entry e for component c (1-based), -1
// when the entry lacks that point.
std::int32_t compTableSlot(std::int16_t entry, std::int16_t k, std::int16_t component);
// The points of an entry (0 for one the databank lacks).
std::int16_t compTablePoints(std::int16_t entry);
float compTableValue(std::int16_t entry, std::int16_t k, std::int16_t component);
void compTableValue(std::int16_t entry, std::int16_t k, std::int16_t component, float value);
// The slot stride of one component in the table.
std::int16_t compTableStride();
// Point columns of a property record (giCompSprdShtRepeat).
std::int16_t compTableColumns();

// One value of the input (sb_getInputValue), and its type.
datamodel::ItemDataType inputValue(std::int16_t record, std::int16_t item, std::int16_t index,
                                   std::int16_t step);
// Writes a value with all three members set (the text as given).
void putValue(std::int16_t record, std::int16_t item, std::int16_t index, std::int16_t step,
              std::int16_t integer, float real, const std::string& text);
// The stored element of a component value, as it stands (no lookup text).
datamodel::ItemDataType& storedCompValue(std::int16_t item, std::int16_t row,
                                         std::int16_t component);

// The stored element of the composition value at a position (1 to 20) of
// a stream (1-based), as it stands; null outside the process block.
datamodel::ItemDataType* compositionElement(std::int16_t stream, int position);

// The display texts of a component item's choices.
std::vector<std::string> compChoiceTexts(std::int16_t item);
// The number of stream entries of a component (giCompStreamRows, bounded to
// the table's rows).
std::int16_t streamEntries(std::int16_t component);

}  // namespace keld::app
