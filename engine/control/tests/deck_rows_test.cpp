/*
 * Checks the mapping between deck record lines and rows of the input arrays, and the state that
 * clearing a case leaves behind. Three tests drive findRow: one from a table of known rows, one by
 * feeding the keys from rowKey back in, and one by comparing it with a plain linear search over a
 * wide grid of arguments. The last test works on the shared common blocks instead, so it resets
 * them, writes values into them, runs CLRINP and then reads them back.
 */
#include "engine/control/deck_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/input_blocks.h"
#include "engine/common/value_helpers.h"

namespace keld::engine {
namespace {

// Gives the sub-record index that findRow takes: 0 for a line without a letter, 1 for A, 26 for Z.
// Only a space or a capital letter is valid input. Record 108 starts at row 7, so 108Z lands on
// row 7 + 26 = 33.
constexpr int sub(char letter) { return letter == ' ' ? 0 : letter - 'A' + 1; }

TEST(DeckRows, RecordLinesFindTheirRows) {
  struct Case {
    int block;
    int record;
    char letter;
    // Expected row, counted from 1; 0 means that the block has no such line.
    int row;
    const char* why;
  };
  const Case cases[] = {
      {kBlockOptions, 10, ' ', 1, "first options row"},
      {kBlockOptions, 21, ' ', 8, "last options row"},
      {kBlockOptions, 16, ' ', 0, "016 has no row"},
      {kBlockGeometry, 108, ' ', 7, "108"},
      {kBlockGeometry, 108, 'A', 8, "108A"},
      {kBlockGeometry, 108, 'Z', 33, "108Z is the last tube/pass row"},
      {kBlockGeometry, 109, ' ', 34, "after the tube/pass rows"},
      {kBlockGeometry, 109, 'A', 0, "a letter that the record does not have"},
      {kBlockGeometry, 166, ' ', 62, "fan sound level"},
      {kBlockGeometry, 170, ' ', 63, "last geometry row"},
      {kBlockTubeside, 202, ' ', 1, "tubeside 202"},
      {kBlockTubeside, 203, 'C', 5, "tubeside 203C"},
      {kBlockTubeside, 243, ' ', 17, "last tubeside row"},
      {kBlockTubeside, 250, ' ', 0, "250 is an X-side record"},
      {kBlockXside, 202, ' ', 18, "X-side 202"},
      {kBlockXside, 203, 'C', 22, "X-side 203C"},
      {kBlockXside, 211, ' ', 0, "211 is a tubeside record"},
      {kBlockXside, 270, ' ', 41, "last X-side row"},
      {kBlockDistribution, 602, ' ', 1, "602"},
      {kBlockDistribution, 603, 'W', 25, "603W"},
      {kBlockDistribution, 603, 'X', 0, "603X lies beyond the element rows"},
      {kBlockDistribution, 604, ' ', 26, "604"},
      {kBlockDistribution, 604, 'W', 49, "604W"},
      {kBlockDistribution, 702, ' ', 0, "a curve line in the distribution block"},
      {kBlockDistribution + 1, 702, ' ', 1, "curve 1"},
      {kBlockDistribution + 3, 710, 'B', 25, "curve 3, third 710 line"},
      {kBlockDistribution + 20, 710, 'G', 200, "last row of the last curve"},
      {kBlockDistribution + 20, 710, 'H', 0, "a ninth 710 line"},
      {kBlockDistribution + 21, 702, ' ', 0, "a 21st curve has no rows"},
      {0, 10, ' ', 0, "no block"},
      {-4, 10, ' ', 0, "no block"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(findRow(c.block, c.record, sub(c.letter)), c.row);
  }
}

// Every row of a block's search range is the first match of its own record
// line: no two rows of a block share a record line.
TEST(DeckRows, EveryRowIsFoundByItsOwnRecordLine) {
  struct Range {
    int block;
    int first;
    int last;
  };
  // Tubeside and X-side rows lie in one array, split after row 17. Both halves hold records such
  // as 202, so the block code decides which half is meant: row 1 or row 18.
  const Range ranges[] = {
      {kBlockOptions, 1, NDTOP}, {kBlockGeometry, 1, NDTGM},     {kBlockTubeside, 1, 17},
      {kBlockXside, 18, NDTPR},  {kBlockDistribution, 1, NDTDS},
  };
  for (const Range& r : ranges) {
    for (int row = r.first; row <= r.last; ++row) {
      SCOPED_TRACE(testing::Message() << "block " << r.block << " row " << row);
      const RowKey key = rowKey(blockArray(r.block), row);
      EXPECT_GT(key.record, 0);
      EXPECT_EQ(findRow(r.block, key.record, key.subRecord), row);
    }
  }
  for (int curve = 1; curve <= kPerformanceCurves; ++curve) {
    for (int k = 1; k <= kRowsPerCurve; ++k) {
      // Curves lie one after another in DTPF, and the block code carries the curve number. With
      // ten rows per curve, the fifth row of curve 3 is 10 * 2 + 5 = 25, the 710B line in the
      // table above.
      const int row = kRowsPerCurve * (curve - 1) + k;
      const RowKey key = rowKey(InputArray::DTPF, row);
      EXPECT_EQ(findRow(kBlockDistribution + curve, key.record, key.subRecord), row);
    }
  }
  // Rows just outside the array give record 0, which no real row has.
  EXPECT_EQ(rowKey(InputArray::DTOP, 0).record, 0);
  EXPECT_EQ(rowKey(InputArray::DTOP, NDTOP + 1).record, 0);
}

// The look-up by record number finds what a search of the block's range
// from its first row finds, for every block code (and codes beyond them),
// every record number a row has and its neighbours, every sub-record index
// and the indexes beyond them: the first matching row, or 0.
TEST(DeckRows, TheLookUpFindsWhatASearchOfTheRangeFinds) {
  // The reference search. An unknown block keeps last at 0, so the loop never runs, blockArray is
  // not called and the result is 0.
  const auto search = [](int block, int record, int subRecord) {
    int first = 1;
    int last = 0;
    if (block == kBlockOptions) last = NDTOP;
    if (block == kBlockGeometry) last = NDTGM;
    if (block == kBlockTubeside) last = 17;
    if (block == kBlockXside) first = 18, last = NDTPR;
    if (block == kBlockDistribution) last = NDTDS;
    const int curve = block - kBlockDistribution;
    // The range starts at the curve's own first row, for example 21 for curve 3, so that the rows
    // of earlier curves cannot match first.
    if (curve >= 1 && curve <= kPerformanceCurves) first = kRowsPerCurve * (curve - 1) + 1, last = NDTPF;
    for (int row = first; row <= last; ++row) {
      const RowKey key = rowKey(blockArray(block), row);
      if (key.record == record && key.subRecord == subRecord) return row;
    }
    return 0;
  };
  std::vector<int> records = {-1, 0, 1, 999, 1000, 1001, 100000};
  for (InputArray array :
       {InputArray::DTOP, InputArray::DTGM, InputArray::DTPR, InputArray::DTDS, InputArray::DTPF}) {
    // NDTPF bounds the loop for the shorter arrays too; rows past their end have record 0 and are
    // dropped below.
    for (int row = 1; row <= NDTPF; ++row) {
      const int record = rowKey(array, row).record;
      if (record > 0) records.insert(records.end(), {record - 1, record, record + 1});
    }
  }
  // Sorting comes first because std::unique removes only adjacent duplicates.
  std::sort(records.begin(), records.end());
  records.erase(std::unique(records.begin(), records.end()), records.end());
  int found = 0;
  for (int block = -1; block <= kBlockDistribution + kPerformanceCurves + 2; ++block) {
    for (const int record : records) {
      // Letters use 1 to 26, so -1, 27 and 28 probe outside the valid indexes.
      for (int subRecord = -1; subRecord <= 28; ++subRecord) {
        const int row = search(block, record, subRecord);
        // ASSERT stops at the first mismatch, which keeps one error from being reported across the
        // whole grid.
        ASSERT_EQ(findRow(block, record, subRecord), row)
            << "block " << block << " record " << record << " sub-record " << subRecord;
        found += row > 0 ? 1 : 0;
      }
    }
  }
  // Without this check the test would also pass if both sides returned 0 everywhere.
  EXPECT_GT(found, 0);
}

TEST(DeckRows, ClearingACaseLeavesEveryValueUnsetAndMarksItemsWithoutMeaning) {
  resetCommons();
  // These values differ from the cleared state, so the checks on them below show that CLRINP
  // overwrites old data and does not merely find it already clear.
  inputBlocks.DTGM(1, 1) = 4.0f;
  inputBlocks.IDTGM(1, 1) = 6;
  inputBlocks.BLKTXT(3) = "OLD TITLE";
  qcntrl.JUNIT(2) = 2;
  qcntrl.ITMTAG = "AC-101  ";
  deckReader.packageValueA = 3.0f;
  int jexec = 0;
  CLRINP(jexec);

  // CLRINP reports through its argument, which went in as 0.
  EXPECT_EQ(jexec, 2);
  for (float v : inputBlocks.DTGM)
    EXPECT_EQ(v, kUnset);
  for (float v : inputBlocks.DTPF)
    EXPECT_EQ(v, kUnset);
  for (int u : qcntrl.JUNIT)
    EXPECT_EQ(u, 1);
  EXPECT_EQ(qcntrl.ITMTAG, "        ");
  EXPECT_EQ(inputBlocks.BLKTXT(3), std::string(53, ' '));
  EXPECT_EQ(deckReader.packageValueA, 0.0f);

  struct Flag {
    int row;
    int item;
    int flag;
  };
  // Geometry: 102 item 6, 107 items 2-6, 144 all items, 170 items 5-6.
  const Flag geometry[] = {{1, 5, 0},  {1, 6, 5},  {6, 1, 0},  {6, 2, 5}, {6, 6, 5},
                           {53, 1, 5}, {53, 6, 5}, {63, 4, 0}, {63, 5, 5}};
  for (const Flag& f : geometry) {
    SCOPED_TRACE(testing::Message() << "DTGM row " << f.row << " item " << f.item);
    // The item index comes first and the row second, the reverse of the order in Flag. A flag of 5
    // marks an item without meaning, 0 one that can be used.
    EXPECT_EQ(inputBlocks.IDTGM(f.item, f.row), f.flag);
  }
  // Process: 205 items 5-6 tubeside but 2-6 X-side; 203C items 3-6 on the X-side only.
  EXPECT_EQ(inputBlocks.IDTPR(4, 7), 0);
  // Row 7 is 205 on the tubeside, and row 24 is the same record 17 rows later on the X-side. Rows
  // 5 and 22 pair up in the same way for 203C.
  EXPECT_EQ(inputBlocks.IDTPR(5, 7), 5);
  EXPECT_EQ(inputBlocks.IDTPR(2, 24), 5);
  EXPECT_EQ(inputBlocks.IDTPR(3, 5), 0);
  EXPECT_EQ(inputBlocks.IDTPR(3, 22), 5);
  EXPECT_EQ(inputBlocks.IDTPR(1, 29), 5) << "252";
  // 702 of the first curve only.
  EXPECT_EQ(inputBlocks.IDTPF(4, 1), 5);
  // Row 11 is the first row of curve 2, where item 4 stays usable.
  EXPECT_EQ(inputBlocks.IDTPF(4, 11), 0);
  EXPECT_EQ(inputBlocks.IDTDS(4, 1), 5);
  EXPECT_EQ(inputBlocks.IDTOP(6, 1), 5);
  EXPECT_EQ(inputBlocks.IDTOP(2, 3), 5);
}

}  // namespace
}  // namespace keld::engine
