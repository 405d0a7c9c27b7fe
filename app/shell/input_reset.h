#pragma once
// The reset of the whole input to a new case (module INIT): every value at
// the default of its definition, the calculation modes from the start block,
// the unit set of every block position with the real values converted into
// it, the property tables emptied, and the per-case counters and flags
// cleared. Runs without a window: the captions and the unit-system code go to
// MainForm(), whose stand-in keeps nothing.

#include <array>
#include <cstdint>
#include <string>

#include "datamodel/model/item_data.h"
#include "datamodel/model/item_tables.h"
#include "datamodel/model/schema.h"

namespace keld::app {

// The stored code of the default unit set ("S" unless the INI file names one).
extern std::string gsDefaultUnits;
// The key LinkUnits of section General, 0 when absent.
extern std::int16_t giLinkUnits;
extern bool gbMultiCaseDeck;

// Sets the value to the default of its definition (that of the base value at
// item position iItem of the block).
void sb_SetItemDefault(datamodel::ItemDataTypes& block, std::int16_t iItem,
                       datamodel::ItemDataType& value);
// The same with the old-style definition iItem of the property items.
void sb_SetPropertyItemDefault(datamodel::ItemDataType& value, datamodel::ItemTypes& itemTypes,
                               std::int16_t iItem);
// Sets value (iIndex, iItem) of the block to its default; a "Units" item
// records its unit set for that position in giUnitsCurrentBlocks.
void sb_SetBlockDefaults(datamodel::ItemDataTypes& block, std::int16_t iIndex, std::int16_t iItem);
// Sets every item of property set iSet (0 to 9) of stream iStream (0 to 15)
// to its default.
void sb_SetPropertyDefaults(std::int16_t iStream, std::int16_t iSet);

// Returns the input of the program's data set to a new case, its case shape
// included (app/util/case_shape.h: no 108, 107 or 600 lines, no fin sets, no
// 402 lines). Needs the compiled databank loaded and, with property blocks,
// the property tables sized (sb_DimInputArrays).
void sb_ResetInputData();

void resetInputResetState();

}  // namespace keld::app
