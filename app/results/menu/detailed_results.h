#pragma once
// The detailed results along the tubes, averaged per tube pass and per tube
// row for the detailed-results page and its graph window. The engine reports
// them in blocks (one per representative tube group of a pass and a row),
// each with up to twenty steps and eleven quantities: 1 to 3 are node values
// (line s at the end of step s, the block's inlet value at the start of step
// 1), 4 to 11 step values. Blocks of odd passes run from position 0 to NS,
// those of even passes from NS to 0.
//
// The tables are sized for the most passes and tube rows a results file can
// hold; sb_Prepare_Detailed_Results clears them whole and fills positions 0
// to NS of passes 1 to giNumPasses and rows 1 to giTubeRows. Weight sums are
// 32-bit, which hold any sum of 500 blocks of 16-bit weights.

#include <array>
#include <cstdint>

#include "app/results/results_store.h"

namespace keld::app {

// (quantity 0..21, position 0..20, pass 0..50 or row 0..100)
using PassTable = Table3<float, 21, 20, kMaxPasses>;
using PassWeights = Table3<std::int32_t, 21, 20, kMaxPasses>;
using RowTable = Table3<float, 21, 20, kMaxTubeRows>;
using RowWeights = Table3<std::int32_t, 21, 20, kMaxTubeRows>;

// Pass averages in flow order (position 0 the pass's inlet), row averages in
// tube-length order. Quantity 11 (heat transferred) holds the weighted sum
// in results above version 6.29 and the mean per unit tube length below.
extern PassTable gfPassAverages;
extern PassWeights giPassWeights;
extern RowTable gfRowAverages;
extern RowWeights giRowWeights;
// 0 pass averages, 1 row averages: what the graph window draws.
extern std::int16_t giAverageMode;
// The quantity chosen, 0 to 10 (quantity q - 1).
extern std::int16_t gvDetQuantity;

// Rebuilds the averages from the results store; element q - 1 of
// quantityHasData becomes 1 when quantity q is non-zero anywhere (its inlet
// values included), else 0.
void sb_Prepare_Detailed_Results(std::array<std::int16_t, 11>& quantityHasData);

}  // namespace keld::app
