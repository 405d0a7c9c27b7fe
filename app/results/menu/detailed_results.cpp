/*
 * Averages the blocks of the results store into the pass and row tables. Each call clears the
 * tables, flags the quantities that hold data, adds up weighted values and weights side by side,
 * then divides one by the other in place. The file version picks the branch: newer results weight
 * by tube count and place inlet values, older ones count each block once. The store must be filled
 * first.
 */
#include "app/results/menu/detailed_results.h"

#include <algorithm>
#include <cmath>

#include "app/inputaccess/dataset/unit_tables.h"

namespace keld::app {

PassTable gfPassAverages{};
PassWeights giPassWeights{};
RowTable gfRowAverages{};
RowWeights giRowWeights{};
std::int16_t giAverageMode = 0;
std::int16_t gvDetQuantity = 0;

namespace {

// Divides each sum by its own weight in place, so it must run once per filling. An entry no block
// reached has weight 0 and stays at 0, and quantity 11 stays a sum unless divideHeat is set.
template <class Values, class Weights>
void finish(Values& sums, Weights& weights, int count, int firstPosition, int ns, bool divideHeat) {
  for (int p = 1; p <= count; ++p)
    for (int s = firstPosition; s <= ns; ++s)
      for (int q = 1; q <= 11; ++q) {
        if (q == 11 && !divideHeat) continue;
        const std::int32_t w = weights[q][s][p];
        if (w > 0) sums[q][s][p] = sums[q][s][p] / static_cast<float>(w);
      }
}

}  // namespace

void sb_Prepare_Detailed_Results(std::array<std::int16_t, 11>& quantityHasData) {
  for (auto& a : gfPassAverages)
    for (auto& b : a) b.fill(0.0f);
  for (auto& a : giPassWeights)
    for (auto& b : a) b.fill(0);
  for (auto& a : gfRowAverages)
    for (auto& b : a) b.fill(0.0f);
  for (auto& a : giRowWeights)
    for (auto& b : a) b.fill(0);
  quantityHasData.fill(0);

  // Counts from the store are clamped to the table sizes before they serve as loop bounds.
  const int blocks = std::clamp<int>(giIntervalCount, 0, kMaxIntervalBlocks);
  if (blocks == 0) return;
  const int ns = std::clamp<int>(giIntervalSteps, 0, kMaxIntervalSteps);
  const int np = std::clamp<int>(giNumPasses, 0, kMaxPasses);
  const int nr = std::clamp<int>(giTubeRows, 0, kMaxTubeRows);

  for (int n = 1; n <= blocks; ++n)
    for (int q = 1; q <= 11; ++q) {
      // A value that is not a number fails this test and does not count as data. Blocks with a
      // pass or row out of range still count here, though the averages skip them.
      bool any = q <= 3 && std::fabs(gfIntervalHeader[q][n]) > 0.0f;
      for (int s = 1; s <= ns && !any; ++s) any = std::fabs(gfIntervalData[q][s][n]) > 0.0f;
      if (any) quantityHasData[q - 1] = 1;
    }

  const auto passOf = [](int n) { return static_cast<int>(giIntervalValue4[n]); };
  const auto rowOf = [](int n) { return static_cast<int>(giIntervalValue6[n]); };
  const auto inPass = [&](int n) { return passOf(n) >= 1 && passOf(n) <= np; };
  const auto inRow = [&](int n) { return rowOf(n) >= 1 && rowOf(n) <= nr; };
  const auto odd = [&](int n) { return passOf(n) % 2 != 0; };

  if (gfResultsVersion > 6.29f) {
    // Weighted by the blocks' tube counts; inlet values at the inlet end.
    for (int p = 1; p <= np; ++p)
      for (int n = 1; n <= blocks; ++n) {
        // A block needs both a valid pass and a valid row, so the pass and row tables draw on the
        // same blocks.
        if (passOf(n) != p || !inRow(n)) continue;
        const float w = giIntervalValue3[n];
        for (int s = 1; s <= ns; ++s)
          for (int q = 1; q <= 11; ++q) {
            giPassWeights[q][s][p] += giIntervalValue3[n];
            // Tube counts of 10 and 30 with values 100 and 200 sum to 7000 over a weight of 40, a
            // mean of 175.
            gfPassAverages[q][s][p] += w * gfIntervalData[q][s][n];
          }
      }
    for (int p = 1; p <= np; ++p)
      for (int n = 1; n <= blocks; ++n) {
        if (passOf(n) != p || !inRow(n)) continue;
        const float w = giIntervalValue3[n];
        for (int q = 1; q <= 3; ++q) {
          giPassWeights[q][0][p] += giIntervalValue3[n];
          gfPassAverages[q][0][p] += w * gfIntervalHeader[q][n];
        }
      }
    finish(gfPassAverages, giPassWeights, np, 0, ns, false);

    for (int t = 1; t <= nr; ++t)
      for (int n = 1; n <= blocks; ++n) {
        if (rowOf(n) != t || !inPass(n)) continue;
        const float w = giIntervalValue3[n];
        for (int s = 1; s <= ns; ++s) {
          const int line = odd(n) ? s : ns - s + 1;
          for (int q = 1; q <= 11; ++q) {
            const int at = (q <= 3 && !odd(n)) ? s - 1 : s;
            giRowWeights[q][at][t] += giIntervalValue3[n];
            gfRowAverages[q][at][t] += w * gfIntervalData[q][line][n];
          }
        }
      }
    for (int t = 1; t <= nr; ++t)
      for (int n = 1; n <= blocks; ++n) {
        if (rowOf(n) != t || !inPass(n)) continue;
        const float w = giIntervalValue3[n];
        const int at = odd(n) ? 0 : ns;
        for (int q = 1; q <= 3; ++q) {
          giRowWeights[q][at][t] += giIntervalValue3[n];
          gfRowAverages[q][at][t] += w * gfIntervalHeader[q][n];
        }
      }
    finish(gfRowAverages, giRowWeights, nr, 0, ns, false);
    return;
  }

  // Older results: no inlet values, every block counts once, and the heat
  // of a step becomes the heat per unit tube length. A tube length of zero
  // gives no length to divide by: the step's heat then counts as 0.
  const int set = std::clamp<int>(giResultsUnitSet, 0, 3);
  const float length = gfTubeLength2 * gfResultUnitFactors[18][set];
  // A step is length / ns long: a heat of 50 with ns = 10 and length 5 gives 10 * 50 / 5 = 100 per
  // unit length.
  const auto value = [&](int q, int line, int n) {
    if (q != 11) return gfIntervalData[q][line][n];
    if (length == 0.0f || !std::isfinite(length)) return 0.0f;
    return static_cast<float>(ns) * gfIntervalData[11][line][n] / length;
  };
  for (int p = 1; p <= np; ++p)
    for (int n = 1; n <= blocks; ++n) {
      if (passOf(n) != p || !inRow(n)) continue;
      for (int s = 1; s <= ns; ++s)
        for (int q = 1; q <= 11; ++q) {
          giPassWeights[q][s][p] += 1;
          gfPassAverages[q][s][p] += value(q, s, n);
        }
    }
  // Starts at 1, as this branch fills no position 0; heat is divided too and becomes a mean.
  finish(gfPassAverages, giPassWeights, np, 1, ns, true);
  for (int t = 1; t <= nr; ++t)
    for (int n = 1; n <= blocks; ++n) {
      if (rowOf(n) != t || !inPass(n)) continue;
      for (int s = 1; s <= ns; ++s) {
        const int line = odd(n) ? s : ns - s + 1;
        for (int q = 1; q <= 11; ++q) {
          giRowWeights[q][s][t] += 1;
          gfRowAverages[q][s][t] += value(q, line, n);
        }
      }
    }
  finish(gfRowAverages, giRowWeights, nr, 1, ns, true);
}

}  // namespace keld::app
