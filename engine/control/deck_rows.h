#pragma once
// The rows of the input data blocks: which record line (record number and
// sub-record letter) fills which row, the record-to-row search of the deck
// reader, and the clearing of a case at its START line.

namespace keld::engine {

// The five block arrays.
enum class InputArray { DTOP, DTGM, DTPR, DTDS, DTPF };

// Block codes of the record-to-row search: 1 options, 2 geometry, 3 tubeside,
// 4 X-side, 5 distribution, 5 + k performance curve k (1-20).
inline constexpr int kBlockOptions = 1;
inline constexpr int kBlockGeometry = 2;
inline constexpr int kBlockTubeside = 3;
inline constexpr int kBlockXside = 4;
inline constexpr int kBlockDistribution = 5;

// Record number and sub-record index (0 blank, 1-26 A-Z) of a row.
struct RowKey {
  int record = 0;
  int subRecord = 0;
};

// The record line that fills row `row` of an array; {0, 0} outside the array.
RowKey rowKey(InputArray array, int row);

// The array that a block code searches.
InputArray blockArray(int blockCode);

// The first row of the block's search range whose record line matches, or 0.
// Search ranges: options 1-8, geometry 1-63, tubeside 1-17, X-side 18-41,
// distribution 1-49, performance curve k from 10(k-1)+1 to 200. A block code
// outside 1-25 has an empty range.
int findRow(int blockCode, int record, int subRecord);

// Clears the case at a START line: the run texts and name texts blank, the
// three case values zero, every block value 1E-20 and every data flag 0, then
// flag 5 (not applicable) on the items that have no meaning, the block titles
// blank, JEXEC 2 and every block unit set 1.
void CLRINP(int& jexec);

}  // namespace keld::engine
