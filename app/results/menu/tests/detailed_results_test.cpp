// The detailed results averaged per pass and per tube row.

#include <gtest/gtest.h>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/results/menu/detailed_results.h"
#include "app/results/results_store.h"
#include "app/util/program_state.h"

namespace keld::app {
namespace {

class DetailedResults : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProgramState();
    clearResultsStore();
    sb_InitUnitTables();
    sb_InitUnitLabelList();
    gfResultsVersion = 13.1f;
    giNumPasses = 2, giTubeRows = 2, giIntervalSteps = 5, giResultsUnitSet = 1;
  }
  void block(int n, int weight, int pass, int row) {
    giIntervalCount = static_cast<std::int16_t>(std::max<int>(giIntervalCount, n));
    giIntervalValue3[n] = static_cast<std::int16_t>(weight);
    giIntervalValue4[n] = static_cast<std::int16_t>(pass);
    giIntervalValue6[n] = static_cast<std::int16_t>(row);
  }
  std::array<std::int16_t, 11> flags{};
};

TEST_F(DetailedResults, NoBlocksNoData) {
  flags.fill(7);
  sb_Prepare_Detailed_Results(flags);
  for (auto f : flags) EXPECT_EQ(f, 0);
  EXPECT_EQ(gfPassAverages[3][1][1], 0);
}

TEST_F(DetailedResults, AnInletValueAloneCountsAsData) {
  block(1, 1, 1, 1);
  gfIntervalHeader[1][1] = 5;
  sb_Prepare_Detailed_Results(flags);
  EXPECT_EQ(flags[0], 1);
  EXPECT_EQ(flags[1], 0);
}

// A block of pass 2 in row 1 with NS = 5: the row averages turn its lines
// into tube-length order, node values one place back.
TEST_F(DetailedResults, AnEvenPassRunsBackAlongTheTube) {
  block(1, 1, 2, 1);
  for (int q = 1; q <= 11; ++q) {
    if (q <= 3) gfIntervalHeader[q][1] = 100.0f + q;
    for (int s = 1; s <= 5; ++s) gfIntervalData[q][s][1] = 10.0f * s + q;
  }
  sb_Prepare_Detailed_Results(flags);
  // Line 5 at row position 1 for the step values, at position 0 for the
  // node values; the inlet at position 5.
  EXPECT_FLOAT_EQ(gfRowAverages[4][1][1], 54);
  EXPECT_FLOAT_EQ(gfRowAverages[3][0][1], 53);
  EXPECT_FLOAT_EQ(gfRowAverages[3][5][1], 103);
  // In flow order: line 1 at pass position 1, the inlet at 0.
  EXPECT_FLOAT_EQ(gfPassAverages[4][1][2], 14);
  EXPECT_FLOAT_EQ(gfPassAverages[3][0][2], 103);
}

TEST_F(DetailedResults, WeightedAveragesAndTheHeatSum) {
  block(1, 3, 1, 1);
  block(2, 1, 1, 2);
  gfIntervalData[3][2][1] = 10, gfIntervalData[3][2][2] = 20;
  gfIntervalData[11][2][1] = 10, gfIntervalData[11][2][2] = 20;
  sb_Prepare_Detailed_Results(flags);
  EXPECT_FLOAT_EQ(gfPassAverages[3][2][1], 12.5f);
  EXPECT_FLOAT_EQ(gfPassAverages[11][2][1], 50);
  EXPECT_EQ(giPassWeights[3][2][1], 4);
}

TEST_F(DetailedResults, BlocksOutsideThePassesAndRowsAreLeftOut) {
  block(1, 1, 3, 1);
  block(2, 1, 1, 0);
  block(3, 1, 1, 1);
  for (int n = 1; n <= 3; ++n) gfIntervalData[4][1][n] = 10.0f * n;
  sb_Prepare_Detailed_Results(flags);
  EXPECT_FLOAT_EQ(gfPassAverages[4][1][1], 30);
  EXPECT_FLOAT_EQ(gfRowAverages[4][1][1], 30);
}

TEST_F(DetailedResults, WeightsAbove32767StayExact) {
  for (int n = 1; n <= 3; ++n) {
    block(n, 30000, 1, 1);
    gfIntervalData[4][1][n] = 2;
  }
  sb_Prepare_Detailed_Results(flags);
  EXPECT_EQ(giPassWeights[4][1][1], 90000);
  EXPECT_FLOAT_EQ(gfPassAverages[4][1][1], 2);
}

TEST_F(DetailedResults, OldResultsCountEveryBlockOnceAndTheHeatPerLength) {
  gfResultsVersion = 6.29f;
  gfTubeLength2 = 10;
  block(1, 3, 1, 1);
  block(2, 1, 1, 1);
  gfIntervalData[4][1][1] = 10, gfIntervalData[4][1][2] = 20;
  gfIntervalData[11][1][1] = 10, gfIntervalData[11][1][2] = 20;
  sb_Prepare_Detailed_Results(flags);
  EXPECT_FLOAT_EQ(gfPassAverages[4][1][1], 15);
  // 5 steps over 10 m: (5 x 10 / 10 + 5 x 20 / 10) / 2.
  EXPECT_FLOAT_EQ(gfPassAverages[11][1][1], 7.5f);
  // No tube length: no heat per length, and nothing divided by zero.
  gfTubeLength2 = 0;
  sb_Prepare_Detailed_Results(flags);
  EXPECT_FLOAT_EQ(gfPassAverages[11][1][1], 0);
}

}  // namespace
}  // namespace keld::app
