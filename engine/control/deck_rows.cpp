#include "engine/control/deck_rows.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/input_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/deck_tables_generated.h"

namespace keld::engine {

namespace {

// The row tables of the blocks (row 0 empty); the performance table holds
// the rows of one curve, which every curve repeats.
using deck_tables::RowFacts;

const RowFacts& rowFacts(InputArray array, int row) {
  static constexpr RowFacts kNone{};
  const auto pick = [row](const auto& rows) -> const RowFacts& {
    return row >= 1 && row < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row)]
                                                           : kNone;
  };
  switch (array) {
  case InputArray::DTOP: return pick(deck_tables::kOptionRows);
  case InputArray::DTGM: return pick(deck_tables::kGeometryRows);
  case InputArray::DTPR: return pick(deck_tables::kProcessRows);
  case InputArray::DTDS: return pick(deck_tables::kDistributionRows);
  case InputArray::DTPF: break;
  }
  if (row < 1 || row > NDTPF) return kNone;
  return deck_tables::kCurveRows[static_cast<std::size_t>((row - 1) % kRowsPerCurve + 1)];
}

// Every row of every table is filled by a record line.
template <std::size_t N> constexpr bool everyRowHasARecord(const std::array<RowFacts, N>& rows) {
  for (std::size_t r = 1; r < N; ++r)
    if (rows[r].record == 0) return false;
  return true;
}
static_assert(everyRowHasARecord(deck_tables::kOptionRows) &&
                  everyRowHasARecord(deck_tables::kGeometryRows) &&
                  everyRowHasARecord(deck_tables::kProcessRows) &&
                  everyRowHasARecord(deck_tables::kDistributionRows) &&
                  everyRowHasARecord(deck_tables::kCurveRows),
              "the generated row tables cover every row");

struct SearchRange {
  int first;
  int last;
};

SearchRange searchRange(int blockCode) {
  switch (blockCode) {
  case kBlockOptions: return {1, NDTOP};
  case kBlockGeometry: return {1, NDTGM};
  case kBlockTubeside: return {1, 17};
  case kBlockXside: return {18, NDTPR};
  case kBlockDistribution: return {1, NDTDS};
  default: break;
  }
  const int curve = blockCode - kBlockDistribution;
  if (curve < 1 || curve > kPerformanceCurves) return {1, 0};
  return {kRowsPerCurve * (curve - 1) + 1, NDTPF};
}

}  // namespace

RowKey rowKey(InputArray array, int row) {
  const RowFacts& f = rowFacts(array, row);
  return RowKey{f.record, f.subRecord};
}

InputArray blockArray(int blockCode) {
  switch (blockCode) {
  case kBlockOptions: return InputArray::DTOP;
  case kBlockGeometry: return InputArray::DTGM;
  case kBlockTubeside:
  case kBlockXside: return InputArray::DTPR;
  case kBlockDistribution: return InputArray::DTDS;
  default: return InputArray::DTPF;
  }
}

namespace {

// The rows of one row table by record number: the rows of record r are
// rows[first[r]] to rows[first[r + 1] - 1], in increasing order, so that the
// first of them in a search range that has the sub-record is the row a
// search of the range from its start finds.
constexpr int kRecordsIndexed = 1000;
struct RecordIndex {
  std::array<std::uint16_t, kRecordsIndexed + 1> first{};
  std::vector<std::uint16_t> rows;
};

RecordIndex indexRows(InputArray array, int rowCount) {
  RecordIndex index;
  std::array<int, kRecordsIndexed> count{};
  for (int row = 1; row <= rowCount; ++row) {
    const int record = rowFacts(array, row).record;
    if (record > 0 && record < kRecordsIndexed) ++count[static_cast<std::size_t>(record)];
  }
  for (int r = 0; r < kRecordsIndexed; ++r) {
    const auto k = static_cast<std::size_t>(r);
    index.first[k + 1] = static_cast<std::uint16_t>(index.first[k] + count[k]);
  }
  index.rows.resize(index.first[kRecordsIndexed]);
  std::array<std::uint16_t, kRecordsIndexed> next{};
  for (int row = 1; row <= rowCount; ++row) {
    const int record = rowFacts(array, row).record;
    if (record <= 0 || record >= kRecordsIndexed) continue;
    const auto k = static_cast<std::size_t>(record);
    index.rows[index.first[k] + next[k]++] = static_cast<std::uint16_t>(row);
  }
  return index;
}

// The indexes of the four tables and of one performance curve's rows.
const RecordIndex& recordIndex(InputArray array) {
  static const std::array<RecordIndex, 5> kIndexes = {
      indexRows(InputArray::DTOP, NDTOP), indexRows(InputArray::DTGM, NDTGM),
      indexRows(InputArray::DTPR, NDTPR), indexRows(InputArray::DTDS, NDTDS),
      indexRows(InputArray::DTPF, kRowsPerCurve)};
  return kIndexes[static_cast<std::size_t>(array)];
}

}  // namespace

int findRow(int blockCode, int record, int subRecord) {
  if (record <= 0 || record >= kRecordsIndexed) return 0;  // no row has such a record
  const SearchRange range = searchRange(blockCode);
  if (range.first > range.last) return 0;
  const InputArray array = blockArray(blockCode);
  const RecordIndex& index = recordIndex(array);
  // A performance curve's rows repeat those of the first curve, and its
  // search starts at its own first row: the row found is the curve's own.
  const int shift = array == InputArray::DTPF ? range.first - 1 : 0;
  const auto r = static_cast<std::size_t>(record);
  for (std::size_t k = index.first[r]; k < index.first[r + 1]; ++k) {
    const int row = index.rows[k] + shift;
    if (row < range.first || row > range.last) continue;
    if (rowFacts(array, row).subRecord == subRecord) return row;
  }
  return 0;
}

// The input blocks of a case just cleared: every value 1E-20, every data
// flag 0 but 5 (not applicable) on the items that have no meaning (of the
// performance curves the first curve's), the block titles blank. Made once;
// a case is cleared by copying it.
const InputBlocks& clearedBlocks() {
  static const InputBlocks kCleared = [] {
    InputBlocks b;
    const auto clear = [](InputArray array, auto& values, auto& flags, int rows) {
      values.fill(kUnset);
      flags.fill(0);
      for (int row = 1; row <= rows; ++row) {
        const RowFacts& facts = rowFacts(array, row);
        for (int item = 1; item <= 6; ++item)
          if (facts.items[static_cast<std::size_t>(item - 1)].notApplicable) flags(item, row) = 5;
      }
    };
    clear(InputArray::DTOP, b.DTOP, b.IDTOP, NDTOP);
    clear(InputArray::DTGM, b.DTGM, b.IDTGM, NDTGM);
    clear(InputArray::DTPR, b.DTPR, b.IDTPR, NDTPR);
    clear(InputArray::DTDS, b.DTDS, b.IDTDS, NDTDS);
    clear(InputArray::DTPF, b.DTPF, b.IDTPF, kRowsPerCurve);
    b.BLKTXT.fill(blankText(kBlockTitleWidth));
    return b;
  }();
  return kCleared;
}

void CLRINP(int& jexec) {
  // The texts are blanked in place, their storage kept from case to case.
  for (std::string& line : qcntrl.OPTCOM)
    line.assign(64, ' ');
  qcntrl.ITMTAG.assign(8, ' ');
  qcntrl.ITMTTL.assign(52, ' ');
  qcntrl.RUNID.assign(5, ' ');
  for (std::string& name : deckReader.caseNames)
    name.assign(40, ' ');
  deckReader.packageValueA = 0.0f;
  deckReader.packageValueB = 0.0f;
  deckReader.packageValueC = 0.0f;

  // The blocks' strings keep their storage too.
  inputBlocks = clearedBlocks();

  jexec = 2;
  qcntrl.JUNIT.fill(1);
}

}  // namespace keld::engine
