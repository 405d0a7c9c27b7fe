#include "engine/control/deck_rows.h"

#include <array>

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

int& flagOf(InputArray array, int item, int row) {
  InputBlocks& b = inputBlocks;
  switch (array) {
  case InputArray::DTOP: return b.IDTOP(item, row);
  case InputArray::DTGM: return b.IDTGM(item, row);
  case InputArray::DTPR: return b.IDTPR(item, row);
  case InputArray::DTDS: return b.IDTDS(item, row);
  case InputArray::DTPF: break;
  }
  return b.IDTPF(item, row);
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

int findRow(int blockCode, int record, int subRecord) {
  const SearchRange range = searchRange(blockCode);
  const InputArray array = blockArray(blockCode);
  for (int row = range.first; row <= range.last; ++row) {
    const RowKey key = rowKey(array, row);
    if (key.record == record && key.subRecord == subRecord) return row;
  }
  return 0;
}

void CLRINP(int& jexec) {
  for (std::string& line : qcntrl.OPTCOM)
    line = blankText(64);
  qcntrl.ITMTAG = blankText(8);
  qcntrl.ITMTTL = blankText(52);
  qcntrl.RUNID = blankText(5);
  deckReader.caseNames.fill(blankText(40));
  deckReader.packageValueA = 0.0f;
  deckReader.packageValueB = 0.0f;
  deckReader.packageValueC = 0.0f;

  InputBlocks& b = inputBlocks;
  b.DTOP.fill(kUnset);
  b.DTGM.fill(kUnset);
  b.DTPR.fill(kUnset);
  b.DTDS.fill(kUnset);
  b.DTPF.fill(kUnset);
  b.IDTOP.fill(0);
  b.IDTGM.fill(0);
  b.IDTPR.fill(0);
  b.IDTDS.fill(0);
  b.IDTPF.fill(0);
  // Flag 5 on the items that have no meaning; of the performance curves the
  // first curve's.
  for (InputArray array :
       {InputArray::DTOP, InputArray::DTGM, InputArray::DTPR, InputArray::DTDS, InputArray::DTPF}) {
    const int rows = array == InputArray::DTOP   ? NDTOP
                     : array == InputArray::DTGM ? NDTGM
                     : array == InputArray::DTPR ? NDTPR
                     : array == InputArray::DTDS ? NDTDS
                                                 : kRowsPerCurve;
    for (int row = 1; row <= rows; ++row) {
      const RowFacts& f = rowFacts(array, row);
      for (int item = 1; item <= 6; ++item)
        if (f.items[static_cast<std::size_t>(item - 1)].notApplicable) flagOf(array, item, row) = 5;
    }
  }
  b.BLKTXT.fill(blankText(kBlockTitleWidth));

  jexec = 2;
  qcntrl.JUNIT.fill(1);
}

}  // namespace keld::engine
