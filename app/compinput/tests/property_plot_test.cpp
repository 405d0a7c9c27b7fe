/*
 * Builds plots from small grids of cell texts held in memory and checks the points, axis limits,
 * interval counts and titles that come back. Each grid stands in for a table: buildPropertyPlot
 * asks it for its current row and for cell texts by column and row. The source argument decides
 * the first column, how leading empty cells are met and how the axis is divided. The last test
 * also watches the message box shown when no curve can be drawn.
 */
#include "app/compinput/property_plot.h"

#include <gtest/gtest.h>

#include <map>

#include "app/compinput/tests/comp_fixture.h"
#include "app/util/language.h"

namespace keld::app {
namespace {

using testing::ScriptedPrompt;

// A grid of cell texts: the temperature row and the plotted row.
class Grid : public CellTextSource {
 public:
  // Both lists start at firstColumn and may differ in length, so a test can give more values than
  // temperatures.
  Grid(int row, std::vector<std::string> temperatures, std::vector<std::string> values,
       int temperatureRow, int firstColumn)
      : row_(row) {
    for (std::size_t i = 0; i < temperatures.size(); ++i)
      cells_[{firstColumn + static_cast<int>(i), temperatureRow}] = temperatures[i];
    for (std::size_t i = 0; i < values.size(); ++i)
      cells_[{firstColumn + static_cast<int>(i), row}] = values[i];
  }
  // A cell that was not filled reads as empty text, so a run also ends where the given columns
  // end.
  std::string cellText(int column, int row) const override {
    auto at = cells_.find({column, row});
    return at == cells_.end() ? std::string() : at->second;
  }
  int currentRow() const override { return row_; }

 private:
  int row_;
  std::map<std::pair<int, int>, std::string> cells_;
};

TEST(PropertyPlot, TheAxisTakesMultiplesOfFiveAroundTheTemperatures) {
  struct Case {
    std::vector<std::string> temperatures;
    int source;
    double lo, hi;
    int intervals;
  };
  // With source 1 the range is cut into 5 intervals: 101.3 to 148.2 widens to 100 to 150. With
  // source 0 an interval is 5 wide: 0 to 20 gives 4. Equal temperatures have no width, so 100 and
  // 100 open to 95 and 105, with 2 intervals for either source.
  for (const Case& c : {Case{{"20", "40", "60"}, 1, 20, 60, 5}, Case{{"101.3", "148.2"}, 1, 100, 150, 5},
                        Case{{"-42", "-3"}, 1, -45, 0, 5}, Case{{"10", "14"}, 1, 10, 15, 5},
                        Case{{"10", "14"}, 0, 10, 15, 1}, Case{{"100", "100"}, 1, 95, 105, 2},
                        Case{{"100", "100"}, 0, 95, 105, 2}, Case{{"0", "20"}, 0, 0, 20, 4}}) {
    SCOPED_TRACE(c.temperatures[0] + " " + c.temperatures[1] + " source " + std::to_string(c.source));
    // The points begin in column 1 for source 1 and in column 2 for source 0.
    const int first = c.source ? 1 : 2;
    const Grid grid(2, c.temperatures, {"1", "2", "3"}, 1, first);
    const PlotData plot = buildPropertyPlot(grid, c.source, 12, "T", "Density");
    ASSERT_TRUE(plot.drawn);
    EXPECT_EQ(plot.x.size(), c.temperatures.size());
    EXPECT_DOUBLE_EQ(plot.xMin, c.lo);
    EXPECT_DOUBLE_EQ(plot.xMax, c.hi);
    EXPECT_EQ(plot.intervals, c.intervals);
    EXPECT_EQ(plot.xTitle, "T");
    EXPECT_EQ(plot.yTitle, "Density");
  }
}

TEST(PropertyPlot, TheRunEndsAtTheFirstMissingTemperature) {
  const Grid three(2, {"20", "40", "60", ""}, {"1", "2", "3", "4"}, 1, 1);
  EXPECT_EQ(buildPropertyPlot(three, 1, 12, "", "").x, (std::vector<double>{20, 40, 60}));
  // A "*" is no temperature 0: the run ends there.
  const Grid star(2, {"20", "40", "*", "80"}, {"1", "2", "3", "4"}, 1, 1);
  EXPECT_EQ(buildPropertyPlot(star, 1, 12, "", "").x.size(), 2u);
  // The stream table passes over leading empty cells.
  const Grid late(3, {"", "", "20", "40", "*", "60"}, {"", "", "5", "6", "7", "8"}, 1, 2);
  // The temperatures lie in columns 2 to 7, so 20 is in column 4. The 60 behind the "*" is not
  // picked up again.
  const PlotData stream = buildPropertyPlot(late, 0, 24, "", "");
  EXPECT_EQ(stream.x, (std::vector<double>{20, 40}));
  EXPECT_EQ(stream.y, (std::vector<double>{5, 6}));
  // A missing value takes the one before it.
  const Grid gap(2, {"20", "40", "60", "80"}, {"1", "2", "", "4"}, 1, 1);
  EXPECT_EQ(buildPropertyPlot(gap, 1, 12, "", "").y, (std::vector<double>{1, 2, 2, 4}));
  const Grid none(2, {"20", "40"}, {"", "3"}, 1, 1);
  // A first value that is missing has none before it and becomes 0.
  EXPECT_EQ(buildPropertyPlot(none, 1, 12, "", "").y, (std::vector<double>{0, 3}));
  // The component table's rows from 11 plot against row 10.
  const Grid gas(12, {"300", "400"}, {"1", "2"}, 10, 1);
  // Row 1 is empty here, so the plot can be drawn only if the temperatures come from row 10.
  EXPECT_TRUE(buildPropertyPlot(gas, 1, 12, "", "").drawn);
  EXPECT_EQ(streamTemperatureRow(15), 14);
  EXPECT_EQ(streamTemperatureRow(8), 7);
  EXPECT_EQ(streamTemperatureRow(7), 1);
}

// With source 1 a leading empty cell is not passed over: the run ends at once, although 40 and 60
// follow.
TEST(PropertyPlot, FewerThanTwoTemperaturesGiveMessageNineAndNoCurve) {
  // The texts must be loaded first, because the box is compared by its wording.
  LoadMessageTexts();
  ScriptedPrompt message({platform::kIdOk});
  const Grid empty(2, {"", "40", "60"}, {"1", "2", "3"}, 1, 1);
  const PlotData plot = buildPropertyPlot(empty, 1, 12, "", "");
  EXPECT_FALSE(plot.drawn);
  EXPECT_TRUE(plot.x.empty());
  ASSERT_EQ(message.boxes.size(), 1u);
  EXPECT_EQ(message.boxes[0].text, "Graph requires at least two reference temperatures.");
}

}  // namespace
}  // namespace keld::app
