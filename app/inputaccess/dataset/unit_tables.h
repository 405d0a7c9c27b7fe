#pragma once
// The units of measure tables of the program: unit-set codes (0 none, 1 SI,
// 2 British, 3 Metric, 4 SI and 6 Metric with temperatures in kelvin, 5 the
// Metric labels with kelvin but no conversion), the 48 quantities with their
// names, stored labels per unit-set row and factors (internal value = display
// value x factor), the temperature offsets and scales, and the program's own
// list of 30 result quantities (display value = internal value x factor).
//
// The quantities are the data model's one unit table; the program copies
// them into its arrays. Texts are UTF-8; the stored labels are padded by
// characters, not bytes.

#include <array>
#include <cstdint>
#include <string>

namespace keld::app {

extern std::array<std::string, 49> gsQuantityNames;
extern std::array<std::array<std::string, 49>, 4> gsUnitLabels;  // [row][quantity]
extern std::array<std::array<float, 49>, 4> gfUnitFactors;       // [row][quantity]
extern std::array<float, 4> gfTempOffsets;
extern std::array<float, 4> gfTempScales;
extern std::string gsDegreeSign, gsSquareSign, gsCubeSign;
extern std::array<std::array<std::string, 4>, 31> gsResultUnitLabels;  // [result][row]
extern std::array<std::array<float, 4>, 31> gfResultUnitFactors;       // [result][row]

// Fills the signs (from gbStdUnitChars), the names, labels, factors and the
// temperature rows.
void sb_InitUnitTables();
// Fills the result list with the signs of the last sb_InitUnitTables.
void sb_InitUnitLabelList();
// The label of the quantity in the unit set, without blanks ("K" for the
// temperature in codes 4 to 6). A code outside 0 to 6 or a quantity outside
// 0 to 48 throws std::out_of_range.
std::string GetUnitsText(std::int16_t iInputUnits, std::int16_t iPositionInTable);
// The unit-set code of a position in the unit-set choice list: 0 -> 1,
// 1 -> 2, 2 -> 3, 3 -> 4, 5 -> 6, anything else 0.
std::int16_t fn_iUnitSetFromIndex(std::int16_t index);

}  // namespace keld::app
