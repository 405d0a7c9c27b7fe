/*
 * Checks how a stream sheet column is found in the property databank and how one of its cells is
 * addressed in the data set's mixture sheet. A column number is first resolved to its record's
 * position, row count and first item; together with stream, level and row this gives a zero-based
 * stream and one flat item index. Columns and rows count from 0, streams and levels from 1. Both
 * lookups answer an index out of range, or a data set without the bank, with an empty optional.
 */
#include "datamodel/model/stream_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "datamodel/model/data_set.h"
#include "datamodel/model/databank_names.h"
#include "datamodel/model/schema.h"
#include "datamodel/model/thermo_streams.h"
#include "test_support.h"

namespace keld::datamodel {
namespace stream_sheet_test {

std::unique_ptr<DBDataSet> withPropertyBank() {
  auto ds = std::make_unique<DBDataSet>();
  ds->ProgramName("KELD");
  EXPECT_TRUE(ds->sb_ReadPPPCompiledDataBank(std::string(KELD_PROGRAM_DIR) + "/" + kPropertyDatabankName));
  return ds;
}

}  // namespace stream_sheet_test

// The property databank's stream group holds the row-count lines and line
// 326 among the columns: each column is its own line's record, never the
// record at its position.
TEST(StreamSheet, EachColumnIsTheRecordOfItsDeckLine) {
  auto ds = stream_sheet_test::withPropertyBank();
  RecordTypes& records = *ds->gxtMixtureSprdShtRecords();
  // The extra records are what let this case tell a lookup by record number from one by position.
  ASSERT_GT(records.Count(), kStreamSheetColumns);
  EXPECT_NE(records.Item(0)->iRecNum, 311) << "position 0 is the liquid row count";
  for (int k = 0; k < kStreamSheetColumns; ++k) {
    SCOPED_TRACE("column " + std::to_string(k));
    const std::optional<StreamSheetColumn> c = fn_StreamSheetColumn(records, k);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->record, kStreamSheetRecords[k]);
    EXPECT_EQ(records.Item(c->position)->iRecNum, kStreamSheetRecords[k]);
    EXPECT_EQ(c->rows, 24) << "the stream tables hold 24 points";
  }
  EXPECT_FALSE(fn_StreamSheetColumn(records, -1));
  EXPECT_FALSE(fn_StreamSheetColumn(records, kStreamSheetColumns));
  EXPECT_EQ(fn_iThermoPointLimit(records), 24);
}

TEST(StreamSheet, CellsLieByStreamThenLevelTimesItemCountPlusItem) {
  auto ds = stream_sheet_test::withPropertyBank();
  const std::int32_t itemCount = ds->gxtMixtureSprdShtItems()->Count();
  const StreamSheetColumn density = *fn_StreamSheetColumn(*ds->gxtMixtureSprdShtRecords(), 1);
  const std::optional<StreamSheetCell> cell = fn_StreamSheetCell(*ds, 1, 3, 2, 5);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->stream, 2);
  // Stream 3 becomes index 2. Level 2 skips one level of itemCount items, then come the column's
  // first item and row 5.
  EXPECT_EQ(cell->item, itemCount + density.firstItem + 5);
  // Every cell of ten levels fits the data set's sheet, sized for 16 streams.
  SingleTypes& sheet = *ds->gfMixtureSprdShtData();
  // The far corner of the sheet: level 10 gives item 9 * itemCount + firstItem + 23, on stream
  // index 15.
  const std::optional<StreamSheetCell> last = fn_StreamSheetCell(*ds, 17, 16, 10, 23);
  ASSERT_TRUE(last);
  sheet.Item(last->stream, last->item, 1.5f);
  EXPECT_EQ(sheet.Item(last->stream, last->item), 1.5f);

  // Outside the sheet: no address, never the next table's cells.
  struct Case {
    int column, stream, level, row;
  } outside[] = {{1, 0, 1, 0}, {1, 17, 1, 0}, {1, 1, 0, 0}, {1, 1, 11, 0},
                 {1, 1, 1, -1}, {1, 1, 1, 24}, {18, 1, 1, 0}, {-1, 1, 1, 0}};
  // Each case puts one index out of range and keeps the other three valid, so a failure points to
  // a single bound.
  for (const Case& c : outside)
    EXPECT_FALSE(fn_StreamSheetCell(*ds, c.column, c.stream, c.level, c.row))
        << c.column << " " << c.stream << " " << c.level << " " << c.row;
  // An item index beyond 16 bits is refused, not wrapped.
  EXPECT_FALSE(fn_StreamSheetCell(density, 4000, 1, 10, 0));
}

TEST(StreamSheet, WithoutThePropertyBankThereIsNoColumn) {
  DBDataSet ds;
  EXPECT_FALSE(fn_StreamSheetColumn(*ds.gxtMixtureSprdShtRecords(), 0));
  EXPECT_FALSE(fn_StreamSheetCell(ds, 0, 1, 1, 0));
  // With no column to take a row count from, the limit falls back to kThermoGridPoints.
  EXPECT_EQ(fn_iThermoPointLimit(*ds.gxtMixtureSprdShtRecords()), kThermoGridPoints);
}

TEST(StreamSheet, EmptyCellsAreAboveTenToTheTwentyOrNotFinite) {
  // The bound is strict and signed: 1.0e20 itself is a value and so is -1.0e30, while both
  // infinities and NaN are empty.
  const std::pair<float, bool> cases[] = {
      {1.0e30f, true},  {1.0e25f, true}, {std::numeric_limits<float>::quiet_NaN(), true},
      {std::numeric_limits<float>::infinity(), true}, {-std::numeric_limits<float>::infinity(), true},
      {1.0e20f, false}, {0.0f, false},  {-1.0e30f, false}, {998.2f, false}};
  for (const auto& [value, empty] : cases)
    EXPECT_EQ(fn_bStreamSheetEmpty(value), empty) << value;
  EXPECT_TRUE(fn_bStreamSheetEmpty(kStreamSheetCleared));
}

}  // namespace keld::datamodel
