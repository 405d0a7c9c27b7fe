// The detailed results graph's lines from averages set here: where the
// points of each quantity lie, the even passes drawn back from the far end,
// colours and legends, the rules of old files, and counts the graph cannot
// draw.

#include <gtest/gtest.h>

#include <cmath>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/results/menu/detailed_graph_points.h"
#include "app/results/results_store.h"
#include "app/results/results_texts.h"
#include "app/util/program_state.h"

namespace keld::app {
namespace {

// Gives each test a cleared store with 4 passes, 6 rows and a 10 m tube in 4 steps, so
// neighbouring nodes lie 2.5 m apart. The averages come from a function the test supplies, which
// lets a plotted value be traced to its source.
class DetailedGraphPoints : public ::testing::Test {
 protected:
  void SetUp() override {
    // The state and the store are cleared before the values below are set, so nothing from an
    // earlier test remains.
    resetProgramState();
    clearResultsStore();
    sb_InitUnitTables();
    sb_InitUnitLabelList();
    sb_BuildResultsTexts();
    gfResultsVersion = 13.1f;
    giNumPasses = 4, giTubeRows = 6;
    gfTubeLength2 = 10.0f;
    giIntervalSteps = 4;
    // More sets than there are passes or rows, so the number of lines follows from those counts
    // until a test lowers this bound.
    averages.sets = 50;
    // A value that names its set, node and slot.
    averages.value = [](int set, int node, int slot) {
      // Set 1, node 1, slot 6 gives 1016, so a wrong index shows up in the value itself.
      return static_cast<float>(1000 * set + 10 * node + slot);
    };
  }
  void TearDown() override {
    clearResultsStore();
    clearResultsTexts();
  }
  static std::vector<float> xs(const DetGraphLine& l) {
    std::vector<float> x;
    for (const auto& p : l.points)
      x.push_back(p.first);
    return x;
  }
  DetAverages averages;
};

// Quantity 2 has a point at each of the 5 nodes, quantity 5 one at the end of each of the 4 steps,
// and quantity 9 one in the middle of each step, at 1250 for the first.
TEST_F(DetailedGraphPoints, PositionsOfEachKindOfQuantity) {
  // SI lengths are shown in millimetres, the small-length unit.
  const DetGraph nodes = detailedGraph(2, true, 1, averages);
  ASSERT_EQ(nodes.lines.size(), 6u);
  EXPECT_EQ(nodes.pointCount, 5);
  EXPECT_EQ(xs(nodes.lines[0]), (std::vector<float>{0, 2500, 5000, 7500, 10000}));
  EXPECT_EQ(nodes.lines[0].points[0].second, 1000 + 0 + 3) << "set 1, node 0, slot 3";
  const DetGraph ends = detailedGraph(5, true, 1, averages);
  EXPECT_EQ(xs(ends.lines[0]), (std::vector<float>{2500, 5000, 7500, 10000}));
  EXPECT_EQ(ends.lines[0].points[0].second, 1000 + 10 + 6) << "node 1 at dx";
  const DetGraph middles = detailedGraph(9, true, 1, averages);
  EXPECT_EQ(xs(middles.lines[0]), (std::vector<float>{1250, 3750, 6250, 8750}));
  EXPECT_EQ(nodes.yTitle, "T/S Temp., " + gsResultUnitLabels[2][1]);
  EXPECT_EQ(nodes.xTitle, "Tube length, " + gsResultUnitLabels[6][1]);
}

// The second and fourth passes start at the far end, so their first point lies at 10000 and their
// last at 0. Lines drawn per row keep the forward order.
TEST_F(DetailedGraphPoints, EvenPassesRunBackAndRowsDoNot) {
  const DetGraph passes = detailedGraph(0, false, 1, averages);
  ASSERT_EQ(passes.lines.size(), 4u);
  EXPECT_EQ(xs(passes.lines[0]), (std::vector<float>{0, 2500, 5000, 7500, 10000}));
  EXPECT_EQ(xs(passes.lines[1]), (std::vector<float>{10000, 7500, 5000, 2500, 0}));
  EXPECT_EQ(xs(passes.lines[2]), xs(passes.lines[0]));
  EXPECT_EQ(xs(passes.lines[3]), xs(passes.lines[1]));
  EXPECT_EQ(passes.lines[0].legend, "Pass  1");
  for (const DetGraphLine& l : detailedGraph(0, true, 1, averages).lines)
    EXPECT_EQ(xs(l), xs(passes.lines[0])) << l.legend;
  EXPECT_EQ(detailedGraph(0, true, 1, averages).lines[0].legend, "Row  1");
  // British lengths in feet.
  const DetGraph british = detailedGraph(0, false, 2, averages);
  // Point 4 is the last node, at the full 10 m, so it shows the length factor alone.
  EXPECT_FLOAT_EQ(british.lines[0].points[4].first, 10.0f * gfResultUnitFactors[6][2]);
}

TEST_F(DetailedGraphPoints, ColoursRepeatEveryFifteenSets) {
  giNumPasses = 40;
  const DetGraph g = detailedGraph(3, false, 1, averages);
  ASSERT_EQ(g.lines.size(), 40u);
  EXPECT_EQ(g.lines[0].colour, 0);
  EXPECT_EQ(g.lines[15].colour, 0) << "set 16";
  EXPECT_EQ(g.lines[16].colour, 1);
  // These sets lie 15 apart, so the special colour -1 comes round with the same period as the
  // others.
  for (int set : {8, 23, 38})
    EXPECT_EQ(g.lines[static_cast<std::size_t>(set - 1)].colour, -1) << set;
  averages.sets = 12;
  EXPECT_EQ(detailedGraph(3, false, 1, averages).lines.size(), 12u) << "the averages' bound";
}

// With version 6.29 the first point does not come from node 0. It repeats the second point, except
// on the first pass of a tube-side temperature or pressure, which starts from the stored inlet
// value.
TEST_F(DetailedGraphPoints, OldFilesFirstPoints) {
  gfResultsVersion = 6.29f;
  const DetGraph rows = detailedGraph(0, true, 1, averages);
  for (const DetGraphLine& l : rows.lines)
    EXPECT_EQ(l.points[0].second, l.points[1].second) << l.legend;
  gfInletTemp[1] = 373.15f;
  const DetGraph british = detailedGraph(2, false, 2, averages);
  EXPECT_FLOAT_EQ(british.lines[0].points[0].second, 212.0f);
  EXPECT_EQ(british.lines[1].points[0].second, british.lines[1].points[1].second);
  // A tolerance is needed because 373.15 is not exact as a float.
  EXPECT_NEAR(detailedGraph(2, false, 1, averages).lines[0].points[0].second, 100.0f, 1e-4);
  gfInletPressure[1] = 5.0e5f;
  EXPECT_FLOAT_EQ(detailedGraph(0, false, 1, averages).lines[0].points[0].second, 5.0f);
  EXPECT_EQ(detailedGraph(4, false, 1, averages).lines[0].points[0].second, 1000 + 10 + 5)
      << "quantities after 2 read their nodes as in new files";
}

// A step count, quantity or unit set outside its range gives a graph without lines instead of a
// failure. For the bad step counts the y title is still filled in.
TEST_F(DetailedGraphPoints, WhatTheGraphCannotDraw) {
  for (int steps : {0, 21, -1}) {
    giIntervalSteps = static_cast<std::int16_t>(steps);
    const DetGraph g = detailedGraph(2, false, 1, averages);
    EXPECT_TRUE(g.lines.empty()) << steps;
    EXPECT_FALSE(g.yTitle.empty());
  }
  giIntervalSteps = 4;
  EXPECT_TRUE(detailedGraph(11, false, 1, averages).lines.empty());
  EXPECT_TRUE(detailedGraph(-1, false, 1, averages).lines.empty());
  EXPECT_TRUE(detailedGraph(2, false, 7, averages).lines.empty());
  for (const DetGraphLine& l : detailedGraph(10, false, 3, averages).lines)
    for (const auto& [x, y] : l.points)
      EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
}

}  // namespace
}  // namespace keld::app
