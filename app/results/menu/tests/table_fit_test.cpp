// The fit of a spreadsheet into its window's room, over a sheet that sizes
// itself to its visible counts as the real one does: a border, the visible
// columns' widths, and a horizontal scroll bar once columns are hidden.

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "app/results/menu/table_fit.h"

namespace keld::app {
namespace {

struct FakeSheet {
  static constexpr int kBorder = 15;
  static constexpr int kScrollBar = 255;
  std::vector<int> colWidths, rowHeights;
  int visibleCols = 1, visibleRows = 1;
  std::vector<std::string> log = {};

  int MaxCols() const { return int(colWidths.size()); }
  int MaxRows() const { return int(rowHeights.size()); }
  int VisibleCols() const { return visibleCols; }
  int VisibleRows() const { return visibleRows; }
  void VisibleCols(int n) {
    visibleCols = n;
    log.push_back("cols " + std::to_string(n));
  }
  void VisibleRows(int n) {
    visibleRows = n;
    log.push_back("rows " + std::to_string(n));
  }
  int Width() const {
    return kBorder + std::accumulate(colWidths.begin(), colWidths.begin() + visibleCols, 0);
  }
  int Height() const {
    const int bar = visibleCols < MaxCols() ? kScrollBar : 0;
    return kBorder + bar +
           std::accumulate(rowHeights.begin(), rowHeights.begin() + visibleRows, 0);
  }
};

TEST(TableFit, VisibleCountsFollowTheRoom) {
  struct Case {
    const char* what;
    int roomWidth, roomHeight;
    int cols, rows;
  };
  // Five columns of 1000 and eight rows of 250: 5015 by 2015 when all show.
  const Case cases[] = {
      {"a table that fits keeps everything", 6000, 3000, 5, 8},
      {"exactly the room still fits", 5015, 2015, 5, 8},
      {"one twip short hides one column, and the bar costs rows", 5014, 2015, 4, 6},
      {"too narrow for one column keeps one", 10, 2015, 1, 6},
      {"too low for one row keeps one", 6000, 10, 5, 1},
      {"a negative room keeps one of each", -200, -200, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeSheet sheet{std::vector<int>(5, 1000), std::vector<int>(8, 250)};
    resultsmenu::fitTableToRoom(sheet, c.roomWidth, c.roomHeight);
    EXPECT_EQ(sheet.visibleCols, c.cols);
    EXPECT_EQ(sheet.visibleRows, c.rows);
  }
}

TEST(TableFit, ColumnsFromAllBeforeRowsFromAll) {
  FakeSheet sheet{{1000, 1000, 1000}, {300, 300, 300}};
  sheet.visibleCols = 1;  // counts a previous table left
  sheet.visibleRows = 2;
  resultsmenu::fitTableToRoom(sheet, 2100, 900);
  EXPECT_EQ(sheet.log, (std::vector<std::string>{"cols 3", "cols 2", "rows 3", "rows 2"}));
  // Two columns of three leave the bar, so two rows fit in 900.
  EXPECT_LE(sheet.Height(), 900);
  EXPECT_EQ(sheet.Width(), 2015);
}

TEST(TableFit, AnEmptySheetIsLeftAlone) {
  FakeSheet sheet;
  resultsmenu::fitTableToRoom(sheet, 100, 100);
  EXPECT_EQ(sheet.visibleCols, 0);
  EXPECT_EQ(sheet.visibleRows, 0);
}

}  // namespace
}  // namespace keld::app
