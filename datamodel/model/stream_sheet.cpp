/*
 * Turns a sheet column, stream, level and row into the index pair of one value. The column is
 * first looked up by its record number, then the arithmetic overload checks the ranges and
 * computes the pair; the data set overload chains both steps. A request that cannot be met, a
 * DatabaseError included, yields an empty optional.
 */
#include "datamodel/model/stream_sheet.h"

#include <cmath>

#include "datamodel/model/data_set.h"
#include "datamodel/model/error.h"
#include "datamodel/model/schema.h"

namespace keld::datamodel {

std::optional<StreamSheetColumn> fn_StreamSheetColumn(RecordTypes& records, int column) {
  if (column < 0 || column >= kStreamSheetColumns) return std::nullopt;
  try {
    const std::int32_t count = records.Count();
    // Item takes a 16-bit position, hence the second bound; the wider counter can pass 32767 and
    // end the loop.
    for (std::int32_t r = 0; r < count && r <= 32767; ++r) {
      const std::shared_ptr<RecordType> record = records.Item(static_cast<std::int16_t>(r));
      if (record && record->iRecNum == kStreamSheetRecords[column])
        return StreamSheetColumn{record->iRecNum, static_cast<std::int16_t>(r), record->iItemIndex,
                                 record->iItemCount};
    }
  } catch (const DatabaseError&) {
    // the property databank is not loaded
  }
  return std::nullopt;
}

std::optional<StreamSheetCell> fn_StreamSheetCell(const StreamSheetColumn& column,
                                                  std::int32_t itemCount, int stream, int level,
                                                  int row) {
  if (stream < 1 || stream > kStreamSheetStreams || level < 1 || level > kStreamSheetLevels ||
      row < 0 || row >= column.rows || itemCount < 0)
    return std::nullopt;
  // Worked in 64 bits so that the 16-bit check sees the true sum. With 100 items per level, first
  // item 20, level 3 and row 4, the item is 2 * 100 + 20 + 4 = 224.
  const std::int64_t item =
      std::int64_t{level - 1} * itemCount + std::int64_t{column.firstItem} + row;
  if (item < 0 || item > 32767) return std::nullopt;
  return StreamSheetCell{static_cast<std::int16_t>(stream - 1), static_cast<std::int16_t>(item)};
}

std::optional<StreamSheetCell> fn_StreamSheetCell(DBDataSet& dataSet, int column, int stream,
                                                  int level, int row) {
  try {
    const std::optional<StreamSheetColumn> c = fn_StreamSheetColumn(*dataSet.gxtMixtureSprdShtRecords(), column);
    if (!c) return std::nullopt;
    return fn_StreamSheetCell(*c, dataSet.gxtMixtureSprdShtItems()->Count(), stream, level, row);
  } catch (const DatabaseError&) {
    return std::nullopt;
  }
}

// The finite test is needed for NaN, which compares false with 1E20. Large negative finite values
// count as filled.
bool fn_bStreamSheetEmpty(float value) { return !std::isfinite(value) || value > 1.0e20f; }

}  // namespace keld::datamodel
