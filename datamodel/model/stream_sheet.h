#pragma once
// The stream property sheet of a data set (gxtMixtureSprdShtRecords,
// gxtMixtureSprdShtItems, gfMixtureSprdShtData): its eighteen columns, each
// found by the record number of its deck line, and the address of one cell.
//
// The property databank's stream group holds more records than the sheet's
// columns (the row-count lines 310, 320, 330, line 326 and the lines 341 to
// 347 lie among them), so a column is never taken by its position in the
// record table: column k is the record of kStreamSheetRecords[k]. Its
// iItemIndex is the column's first item, its iItemCount the column's rows.
//
// A cell of stream s (1-based), pressure level L (1-based, at most
// kStreamSheetLevels), column k and row r (0-based, below the column's rows)
// lies at SingleTypes index (s - 1, (L - 1) * item count + first item + r),
// the item count being gxtMixtureSprdShtItems.Count (the cells of one
// level). The library's reader and writer of the property tables place the
// tables the same way; the data browser and the desktop program's stream
// property input read and write the sheet through this map.

#include <cstdint>
#include <optional>

namespace keld::datamodel {

class DBDataSet;
class RecordTypes;

inline constexpr int kStreamSheetColumns = 18;
// The pressure levels the sheet holds per stream.
inline constexpr int kStreamSheetLevels = 10;
// The streams the sheet holds.
inline constexpr int kStreamSheetStreams = 16;

// The deck line (record number) of each column: liquid temperature,
// density, specific heat, viscosity, thermal conductivity, surface tension
// (311 to 316); the enthalpy row's temperature, specific enthalpy, quality,
// liquid and vapour phase enthalpies (321 to 325); the liquid and vapour
// phase molecular weights (327, 328); vapour temperature, density, specific
// heat, viscosity, thermal conductivity (331 to 335).
inline constexpr std::int16_t kStreamSheetRecords[kStreamSheetColumns] = {
    311, 312, 313, 314, 315, 316, 321, 322, 323, 324, 325, 327, 328, 331, 332, 333, 334, 335};

// The quantity code each column's values convert with (the data model's
// quantity positions: 16 temperature, 3 density, 15 specific heat, 21
// viscosity, 17 conductivity, 24 surface tension, 9 enthalpy, 14 none).
inline constexpr std::int32_t kStreamSheetQuantities[kStreamSheetColumns] = {
    16, 3, 15, 21, 17, 24, 16, 9, 14, 9, 9, 14, 14, 16, 3, 15, 21, 17};
// The quantity code of the level pressures.
inline constexpr std::int32_t kStreamSheetPressureQuantity = 12;

// The column groups: 0 to 5 liquid, 6 to 12 the enthalpy rows, 13 to 17
// vapour; each keeps its own row count.
inline constexpr int kSheetLiquidTemperature = 0;
inline constexpr int kSheetEnthalpyTemperature = 6;
inline constexpr int kSheetVapourTemperature = 13;

// One column of a loaded sheet.
struct StreamSheetColumn {
  std::int16_t record = 0;     // its deck line
  std::int16_t position = 0;   // its position in the record table
  std::int16_t firstItem = 0;  // iItemIndex
  std::int16_t rows = 0;       // iItemCount
};

// Column k (0 to 17) of the sheet records, or nothing when k lies outside,
// the records are not loaded or hold no record of the column's line.
std::optional<StreamSheetColumn> fn_StreamSheetColumn(RecordTypes& records, int column);

// One cell's SingleTypes index pair.
struct StreamSheetCell {
  std::int16_t stream = 0;  // index 1: stream - 1
  std::int16_t item = 0;    // index 2: (level - 1) * item count + first item + row
};

// The cell of stream s, level L and row r of a column, given the sheet's
// item count per level; nothing when the stream lies outside 1 to 16, the
// level outside 1 to 10, the row outside the column's rows, or the index
// beyond 16 bits.
std::optional<StreamSheetCell> fn_StreamSheetCell(const StreamSheetColumn& column,
                                                  std::int32_t itemCount, int stream, int level,
                                                  int row);

// The same over a data set whose property databank is loaded: nothing too
// when the databank is not loaded or has no such column.
std::optional<StreamSheetCell> fn_StreamSheetCell(DBDataSet& dataSet, int column, int stream,
                                                  int level, int row);

// A cell value that counts as empty: above 1E20, or not a finite number.
bool fn_bStreamSheetEmpty(float value);
// The value that clears a cell.
inline constexpr float kStreamSheetCleared = 1.0e30f;

}  // namespace keld::datamodel
