#pragma once
// Conversion of single values and of whole blocks between a unit set and the
// internal units, with the tables of unit_tables.h and the data model's
// arithmetic.

#include <cstdint>
#include <string>

#include "datamodel/model/item_tables.h"
#include "datamodel/model/schema.h"
#include "datamodel/model/watched.h"

namespace keld::app {

// Mode 0 converts fValuein from the unit set iUnitsIn into internal units,
// any other mode the other way; writes the result, the stored label (blanks
// kept; "K" for a kelvin temperature) and the stored quantity name. Never
// reports a failure: an output it cannot make stays as it was (a unit set
// without a conversion row keeps the value and the label and still writes
// the name; a quantity outside 0 to 48 keeps all three; a division by the
// zero factor of quantity 0, or a result beyond the single range, keeps the
// value). Unit set 0 copies the value and leaves both texts.
void ConvertUnits(std::int16_t iConvertMode, std::int16_t iUnitsIn, std::int16_t iPositionInTable,
                  float fValuein, float& fValueOut, std::string& sUnitTextOut,
                  std::string& sUnitNameOut);

// The value of quantity iQuantity held in unit set iFrom, in unit set iTo
// (0: the internal units): formed in one double-precision step with the
// exact factors (the Fahrenheit degree 5/9, the inch 0.0254 m), and the
// nearest single value of it; so a change of unit set and its reverse give
// every value back, and 40 C gives 104 F. A value that cannot be converted
// (a set without conversions, quantity 0, a result beyond the single range)
// comes back as it was.
float fn_fConvertBetweenUnitSets(std::int16_t iQuantity, std::int16_t iFrom, std::int16_t iTo,
                                 float fValue);

// Converts the given real values of positions 0 to iLast of a block, for one
// index number, from iOldUnits to iNewUnits.
void sb_ConvertBlockUnits(std::int16_t iLast, datamodel::NewItemTypes& xtItems,
                          datamodel::ItemDataTypes& xtBlock, std::int16_t iIndexNumber,
                          std::int16_t iOldUnits, std::int16_t iNewUnits);
// Converts the given real values of positions b x n to b x n + n - 1 of one
// column of an old-style value table; then marks the property data and the
// input as changed.
void sb_ConvertItemUnits(std::int16_t iItemCount, datamodel::ItemTypes& xtItems,
                         datamodel::DataTypes& xtValues, std::int16_t iColumn, std::int16_t iBlock,
                         std::int16_t iOldUnits, std::int16_t iNewUnits);
// Converts the given non-zero real values of a block from internal units into
// iNewUnits.
void sb_ConvertItemToUnits(std::int16_t iLast, datamodel::NewItemTypes& xtItems,
                           datamodel::ItemDataTypes& xtBlock, std::int16_t iIndexNumber,
                           std::int16_t iNewUnits);

}  // namespace keld::app
