// The generic table filler, the sheet's fit into a room and the window's
// fit around its sheet, over a recording sheet and window.

#include <gtest/gtest.h>

#include <cmath>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/propoutput/spread_utils.h"
#include "app/propoutput/tests/spread_fakes.h"
#include "app/util/number_text.h"

namespace keld::app {
namespace {

// Checks the generic table from its data to the final window size. InitSpread writes labels in
// column 1, units in column 2 and values from column 3, converting by unit code and unit set;
// ResizeSpread counts the rows and columns that fit a room, and fitWindowToSpread sizes the window
// around the sheet. The main window's size comes through the host callbacks, which read fixture
// members at call time, so a test can change it between two fits. ChangeUnits repeats the drawing
// from properties stored in the object beforehand.
class SpreadUtils : public ::testing::Test {
 protected:
  void SetUp() override {
    sb_InitUnitTables();
    sb_InitUnitLabelList();
    propOutputHost() = {};
    propOutputHost().mainScaleWidth = [this] { return mainWidth; };
    propOutputHost().mainScaleHeight = [this] { return mainHeight; };
  }
  void TearDown() override { propOutputHost() = {}; }

  // Makes an item holding a number, which the table converts and formats; an item made by text()
  // is printed as it stands.
  static IntoutItem number(double v) {
    IntoutItem item;
    item.Value(v);
    return item;
  }
  static IntoutItem text(const std::string& t) {
    IntoutItem item;
    item.Value(t);
    return item;
  }

  // A table of three rows (temperature, pressure, no unit) and two columns.
  void fill(std::int16_t display, std::int16_t requested, std::vector<std::string> headings,
            std::vector<std::int16_t> include = {0, 1, 1, 1}, std::int16_t cols = 2) {
    // Items are indexed by column and then row, both from 1, so each column starts with an empty
    // item. Column 2 holds a text in the pressure row to mix both kinds in a row with a unit.
    NORVSpreadUtils::Items items(3);
    items[1] = {IntoutItem{}, number(300), number(2.0e5), text("A")};
    items[2] = {IntoutItem{}, number(400), text("n/a"), number(1.5)};
    // Patterns are indexed by unit set and then row. The rows differ in their decimals, so a
    // pattern taken from the wrong row shows in the text.
    NORVSpreadUtils::Formats formats(4, {"", "0.00", "0.000", "0.0"});
    utils.InitSpread(window, window.sheet, display, requested, 3000, cols, 3, 21, headings, items,
                     {0, 2, 3, 0}, formats, {"", "Temp", "Press\nure", "Label"}, include, 0, 0,
                     250, 225, true);
  }

  NORVSpreadUtils utils;
  test::FakeSpreadWindow window;
  int mainWidth = 20000, mainHeight = 12000;
};

TEST_F(SpreadUtils, HeadingRowOrNoneAndIncludedRowsCloseUp) {
  fill(1, 1, {"", "Inlet", "Outlet"});
  const test::FakeSheet& s = window.sheet;
  EXPECT_EQ(s.rowsFrozen, 1);
  // One heading row and three data rows. With the heading, data row n stands in sheet row n + 1.
  EXPECT_EQ(s.maxRows, 4);
  EXPECT_EQ(s.rowTexts(1), (std::vector<std::string>{"", "", "Inlet", "Outlet"}));
  EXPECT_EQ(s.cell(1, 2), "Temp");
  EXPECT_EQ(s.cell(3, 2), formatNumberPattern(300 - 273.15, "0.00"));
  EXPECT_EQ(s.colourOf(3, 1), int(kButtonFaceColour));

  // No heading row: data from row 1, its value cells white; an excluded
  // row takes no row.
  window = {};
  // Headings of a single space count as no heading. The pressure row is left out, so "Label"
  // closes up from row 3 to row 2.
  fill(1, 1, {"", " ", " "}, {0, 1, 0, 1});
  EXPECT_EQ(s.rowsFrozen, 0);
  EXPECT_EQ(s.maxRows, 2);
  EXPECT_EQ(s.cell(1, 1), "Temp");
  EXPECT_EQ(s.cell(1, 2), "Label");
  EXPECT_EQ(s.cell(3, 2), "A");
  // The same cell was button grey above while row 1 was the heading; now it holds a value.
  EXPECT_EQ(s.colourOf(3, 1), int(kWhiteColour));
  EXPECT_EQ(s.colourOf(4, 1), int(kWhiteColour));
  EXPECT_EQ(s.colourOf(1, 1), int(kButtonFaceColour));
  EXPECT_EQ(s.gridColour, kBlackColour);
  EXPECT_EQ(s.colsFrozen, 2);
  EXPECT_EQ(s.scrollBars, 3);
}

TEST_F(SpreadUtils, LineFeedLabelDoublesItsRowAndUnitColumnWidthFollowsTheSet) {
  fill(3, 3, {"", "a", "b"});
  // Sheet row 3 is the pressure row, whose label holds a line feed; row 1 is the single-height
  // reference.
  EXPECT_EQ(window.sheet.RowHeight(3), 2 * window.sheet.RowHeight(1));
  // Set 3 gets a unit column of 1000, sets 1 and 2 one of 700.
  EXPECT_EQ(window.sheet.ColWidth(2), 1000);
  EXPECT_EQ(window.sheet.ColWidth(1), 3000);
  EXPECT_EQ(window.sheet.ColWidth(3), 1000);
  for (std::int16_t set : {1, 2}) {
    window = {};
    fill(set, set, {"", "a", "b"});
    EXPECT_EQ(window.sheet.ColWidth(2), 700) << set;
  }
}

TEST_F(SpreadUtils, TemperatureAndFactorConversionByRequestedSet) {
  struct Case {
    std::int16_t display, requested;
    std::string unit;
    double temperature;
  };
  const Case cases[] = {
      {2, 5, "deg K", 300.0},
      {2, 2, gsResultUnitLabels[2][2], 300.0 * 9 / 5 - 459.67},
      {1, 1, gsResultUnitLabels[2][1], 300.0 - 273.15},
      {3, 3, gsResultUnitLabels[2][3], 300.0 - 273.15},
  };
  for (const Case& c : cases) {
    window = {};
    fill(c.display, c.requested, {"", "a", "b"});
    EXPECT_EQ(window.sheet.cell(2, 2), c.unit) << c.requested;
    EXPECT_EQ(window.sheet.cell(3, 2), formatNumberPattern(c.temperature, "0.00")) << c.requested;
    // The pressure label depends on the display set alone, also where the requested set is 5.
    EXPECT_EQ(window.sheet.cell(2, 3), gsResultUnitLabels[3][std::size_t(c.display)]);
    EXPECT_EQ(window.sheet.cell(3, 3),
              formatNumberPattern(2.0e5f * gfResultUnitFactors[3][std::size_t(c.display)],
                                  "0.000"))
        << c.requested;
    // A text item stays unformatted in a row with a unit.
    EXPECT_EQ(window.sheet.cell(4, 3), "n/a");
    // Unit code 0 leaves the unit cell blank.
    EXPECT_EQ(window.sheet.cell(2, 4), "");
  }
}

TEST_F(SpreadUtils, NoValueColumnsFitsTheWindowToTwoColumns) {
  fill(1, 1, {"", "a"}, {0, 1, 1, 1}, 0);
  EXPECT_EQ(window.sheet.maxColumns, 2);
  EXPECT_EQ(window.sheet.visibleCols, 2);
  // Two margins of 480 and a further 480 are added to the sheet's width, 1440 in all, before the
  // frame.
  EXPECT_EQ(window.width, window.sheet.Width() + 2 * 480 + 480 + test::FakeSpreadWindow::kFrameWidth);
}

TEST_F(SpreadUtils, FitKeepsTheWindowInsideTheMainWindowAndLeavesMinimisedOnesAlone) {
  window.sheet.visibleRows = 0;
  window.sheet.rowHeights[1] = 255;
  for (int r = 1; r <= 60; ++r)
    window.sheet.rowHeights[r] = 255;
  // Sixty rows of 255 need 15300, far above 5000, so the height is cut to the main window's and
  // the top moves to 0.
  mainHeight = 5000;
  fitWindowToSpread(window, 60, 2, 480);
  EXPECT_EQ(window.height, 5000);
  EXPECT_EQ(window.top, 0);

  // Now the main window is no limit, and the height is the sheet's plus 720 + 750 + 300 = 1770 and
  // the frame.
  mainHeight = 100000;
  fitWindowToSpread(window, 4, 2, 0);
  EXPECT_EQ(window.height, window.sheet.Height() + 2 * 360 + 2 * 375 + 300 +
                               test::FakeSpreadWindow::kFrameHeight);
  // The last argument was 0 here, so only the two margins of 480 are added.
  EXPECT_EQ(window.width, window.sheet.Width() + 2 * 480 + test::FakeSpreadWindow::kFrameWidth);

  for (int state : {1, 2}) {
    test::FakeSpreadWindow w;
    w.state = state;
    fitWindowToSpread(w, 4, 2, 480);
    // In window states 1 and 2 the fit must not touch the size, which stays at the fake's own 9000
    // by 6000.
    EXPECT_EQ(w.width, 9000);
    EXPECT_EQ(w.height, 6000);
  }
}

TEST_F(SpreadUtils, ResizeSpreadCountsRowsAndColumnsThatFit) {
  test::FakeSheet& s = window.sheet;
  s.maxRows = 10;
  s.maxColumns = 6;
  s.colWidths[1] = 2000;
  s.colWidths[2] = 700;
  s.colWidths[3] = 5000;  // later columns count 1000 whatever they are
  // With ample room the counts stop at the sheet's own 10 rows and 6 columns.
  utils.ResizeSpread(window, s, 100000, 100000);
  EXPECT_EQ(s.visibleRows, 10);
  EXPECT_EQ(s.visibleCols, 6);
  // 15 + 3 x 270 = 825 fits 825, not 826 less.
  utils.ResizeSpread(window, s, 825, 15 + 2015 + 715 + 1015);
  EXPECT_EQ(s.visibleRows, 3);
  EXPECT_EQ(s.visibleCols, 3);
  // One unit less in each direction drops a row and a column. A column costs its width plus 15, so
  // three need 15 + 2015 + 715 + 1015 = 3760, and 3759 holds two.
  utils.ResizeSpread(window, s, 824, 15 + 2015 + 715 + 1014);
  EXPECT_EQ(s.visibleRows, 2);
  EXPECT_EQ(s.visibleCols, 2);
  EXPECT_TRUE(s.visible);
  // Drawing has to be on again when the count is done.
  EXPECT_TRUE(s.redraw);
}

TEST_F(SpreadUtils, ChangeUnitsRedrawsTheStoredTable) {
  NORVSpreadUtils::Items items(2);
  items[1] = {IntoutItem{}, number(373.15)};
  // ChangeUnits gets only the window, the sheet and the sets, so everything else about the table
  // has to be stored through these setters first.
  utils.Col0Width(2500);
  utils.Cols(1);
  utils.Rows(1);
  utils.Text({"", " "});
  utils.IntoutItemProperty(items);
  utils.IntegerProperty({0, 2});
  utils.StringProperty(NORVSpreadUtils::Formats(4, {"", "0.0"}));
  utils.StringNProperty({"", "T"});
  utils.Include({0, 1});
  utils.ChangeUnits(window, window.sheet, 2, 2);
  // 373.15 K in set 2 is 373.15 x 9 / 5 - 459.67 = 212. The blank heading puts the value in row 1.
  EXPECT_EQ(window.sheet.cell(3, 1), formatNumberPattern(212.0, "0.0"));
  EXPECT_TRUE(window.units.visible);
  // Set 2 is entry 1 of the list, which counts from 0.
  EXPECT_EQ(window.units.listIndex, 1);
  EXPECT_EQ(window.sheet.ColWidth(1), 2500);
}

TEST_F(SpreadUtils, MissingItemsAndBadUnitCodes) {
  // A row without its item leaves the cell empty; a unit code beyond the
  // tables is refused, not read.
  NORVSpreadUtils::Items items(2);
  utils.InitSpread(window, window.sheet, 1, 1, 2000, 1, 2, 2, {"", " "}, items, {0, 0, 0},
                   NORVSpreadUtils::Formats{}, {"", "a", "b"}, {0, 1, 1}, 0, 0, 0, 0);
  EXPECT_EQ(window.sheet.cell(3, 1), "");
  EXPECT_FALSE(window.units.visible);
  EXPECT_THROW(utils.InitSpread(window, window.sheet, 1, 1, 2000, 1, 1, 2, {"", " "}, items,
                                {0, 31}, NORVSpreadUtils::Formats{}, {"", "a"}, {0, 1}, 0, 0, 0,
                                0),
               std::out_of_range);
  // The label table ends at set 3. Set 4 can therefore only be a requested set, never an index
  // into it.
  EXPECT_THROW(resultUnitLabel(3, 4), std::out_of_range);
  EXPECT_THROW(resultUnitFactor(-1, 1), std::out_of_range);
}

}  // namespace
}  // namespace keld::app
