#include "engine/control/deck_rows.h"

#include <array>

#include "engine/common/commons.h"
#include "engine/common/input_blocks.h"
#include "engine/common/value_helpers.h"

namespace keld::engine {

namespace {

// A run of rows of one array: `count` rows from `first`, filled by record
// `record` with the sub-record letters from `firstSub` on.
struct RowRun {
  int first;
  int record;
  int count;
  int firstSub = 0;
};

template <std::size_t N, std::size_t R>
constexpr std::array<RowKey, N + 1> buildRows(const RowRun (&runs)[R]) {
  std::array<RowKey, N + 1> rows{};
  for (const RowRun& run : runs) {
    for (int k = 0; k < run.count; ++k)
      rows[static_cast<std::size_t>(run.first + k)] = RowKey{run.record, run.firstSub + k};
  }
  return rows;
}

constexpr RowRun kOptionRuns[] = {
    {1, 10, 1}, {2, 11, 1}, {3, 12, 1}, {4, 13, 1}, {5, 14, 1}, {6, 15, 1}, {7, 20, 1}, {8, 21, 1},
};
constexpr auto kOptionRows = buildRows<NDTOP>(kOptionRuns);

constexpr RowRun kGeometryRuns[] = {
    {1, 102, 1},  {2, 103, 1},  {3, 104, 1},  {4, 105, 1},  {5, 106, 1},  {6, 107, 1},
    {7, 108, 27},  // 108, 108A-108Z
    {34, 109, 1}, {35, 110, 1}, {36, 111, 1}, {37, 112, 1}, {38, 113, 1}, {39, 114, 1},
    {40, 115, 1}, {41, 116, 1}, {42, 117, 1}, {43, 118, 1}, {44, 119, 1}, {45, 120, 1},
    {46, 121, 1}, {47, 122, 1}, {48, 123, 1}, {49, 124, 1}, {50, 141, 1}, {51, 142, 1},
    {52, 143, 1}, {53, 144, 1}, {54, 145, 1}, {55, 146, 1}, {56, 160, 1}, {57, 161, 1},
    {58, 162, 1}, {59, 163, 1}, {60, 164, 1}, {61, 165, 1}, {62, 166, 1}, {63, 170, 1},
};
constexpr auto kGeometryRows = buildRows<NDTGM>(kGeometryRuns);

constexpr RowRun kProcessRuns[] = {
    // tubeside
    {1, 202, 1},
    {2, 203, 4},  // 203, 203A-203C
    {6, 204, 1},
    {7, 205, 1},
    {8, 206, 1},
    {9, 210, 1},
    {10, 211, 1},
    {11, 220, 1},
    {12, 221, 1},
    {13, 230, 1},
    {14, 240, 1},
    {15, 241, 1},
    {16, 242, 1},
    {17, 243, 1},
    // X-side
    {18, 202, 1},
    {19, 203, 4},
    {23, 204, 1},
    {24, 205, 1},
    {25, 206, 1},
    {26, 210, 1},
    {27, 250, 1},
    {28, 251, 1},
    {29, 252, 1},
    {30, 253, 1},
    {31, 254, 1},
    {32, 255, 1},
    {33, 256, 1},
    {34, 257, 1},
    {35, 258, 1},
    {36, 259, 1},
    {37, 260, 1},
    {38, 261, 1},
    {39, 262, 1},
    {40, 265, 1},
    {41, 270, 1},
};
constexpr auto kProcessRows = buildRows<NDTPR>(kProcessRuns);

constexpr RowRun kDistributionRuns[] = {
    {1, 602, 1},
    {2, 603, 24},   // 603, 603A-603W
    {26, 604, 24},  // 604, 604A-604W
};
constexpr auto kDistributionRows = buildRows<NDTDS>(kDistributionRuns);

constexpr auto kPerformanceRows = [] {
  std::array<RowKey, NDTPF + 1> rows{};
  for (int k = 0; k < kPerformanceCurves; ++k) {
    const int base = kRowsPerCurve * k;
    rows[static_cast<std::size_t>(base + 1)] = RowKey{702, 0};
    rows[static_cast<std::size_t>(base + 2)] = RowKey{703, 0};
    for (int j = 0; j < 8; ++j)
      rows[static_cast<std::size_t>(base + 3 + j)] = RowKey{710, j};
  }
  return rows;
}();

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

// Items of a row that have no meaning (data flag 5 at the start of a case).
struct NotApplicable {
  InputArray array;
  int row;
  int firstItem;
  int lastItem;
};
constexpr NotApplicable kNotApplicable[] = {
    {InputArray::DTOP, 1, 6, 6},   // 010
    {InputArray::DTOP, 3, 2, 6},   // 012
    {InputArray::DTOP, 7, 5, 6},   // 020
    {InputArray::DTGM, 1, 6, 6},   // 102
    {InputArray::DTGM, 2, 6, 6},   // 103
    {InputArray::DTGM, 3, 5, 6},   // 104
    {InputArray::DTGM, 5, 3, 6},   // 106
    {InputArray::DTGM, 6, 2, 6},   // 107
    {InputArray::DTGM, 37, 3, 6},  // 112
    {InputArray::DTGM, 40, 3, 6},  // 115
    {InputArray::DTGM, 42, 3, 6},  // 117
    {InputArray::DTGM, 44, 3, 6},  // 119
    {InputArray::DTGM, 38, 5, 6},  // 113
    {InputArray::DTGM, 51, 6, 6},  // 142
    {InputArray::DTGM, 53, 1, 6},  // 144
    {InputArray::DTGM, 54, 1, 6},  // 145
    {InputArray::DTGM, 55, 1, 6},  // 146
    {InputArray::DTGM, 56, 4, 6},  // 160
    {InputArray::DTGM, 59, 1, 6},  // 163
    {InputArray::DTGM, 60, 1, 6},  // 164
    {InputArray::DTGM, 61, 1, 6},  // 165
    {InputArray::DTGM, 62, 1, 6},  // 166
    {InputArray::DTGM, 63, 5, 6},  // 170
    {InputArray::DTPR, 6, 5, 6},   // 204 tubeside
    {InputArray::DTPR, 23, 5, 6},  // 204 X-side
    {InputArray::DTPR, 7, 5, 6},   // 205 tubeside
    {InputArray::DTPR, 24, 2, 6},  // 205 X-side
    {InputArray::DTPR, 8, 4, 6},   // 206 tubeside
    {InputArray::DTPR, 25, 4, 6},  // 206 X-side
    {InputArray::DTPR, 9, 3, 6},   // 210 tubeside
    {InputArray::DTPR, 26, 3, 6},  // 210 X-side
    {InputArray::DTPR, 12, 3, 6},  // 221
    {InputArray::DTPR, 15, 3, 6},  // 241
    {InputArray::DTPR, 17, 4, 6},  // 243
    {InputArray::DTPR, 22, 3, 6},  // 203C X-side
    {InputArray::DTPR, 29, 1, 6},  // 252
    {InputArray::DTPR, 35, 5, 6},  // 258
    {InputArray::DTPR, 40, 3, 6},  // 265
    {InputArray::DTDS, 1, 4, 6},   // 602
    {InputArray::DTPF, 1, 4, 6},   // 702 of the first curve
};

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
  const auto pick = [row](const auto& rows) {
    return row >= 1 && row < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row)]
                                                           : RowKey{};
  };
  switch (array) {
  case InputArray::DTOP: return pick(kOptionRows);
  case InputArray::DTGM: return pick(kGeometryRows);
  case InputArray::DTPR: return pick(kProcessRows);
  case InputArray::DTDS: return pick(kDistributionRows);
  case InputArray::DTPF: break;
  }
  return pick(kPerformanceRows);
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
  for (const NotApplicable& n : kNotApplicable) {
    for (int item = n.firstItem; item <= n.lastItem; ++item)
      flagOf(n.array, item, n.row) = 5;
  }
  b.BLKTXT.fill(blankText(kBlockTitleWidth));

  jexec = 2;
  qcntrl.JUNIT.fill(1);
}

}  // namespace keld::engine
