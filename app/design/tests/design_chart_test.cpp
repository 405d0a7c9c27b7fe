// The design chart's computation without a window (sets, cross, axis ends,
// zoom window, envelope corners, the pointer's feasibility and the typed
// selection) and the alternative designs table's cells and sort.

#include "app/design/design_chart.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/design/design_globals.h"
#include "app/design/tests/design_fixture.h"
#include "app/results/results_store.h"
#include "app/results/results_texts.h"

namespace keld::app::design::testing {
namespace design_chart_test {

// The chart case has 40 candidate tube lengths from 2.25 m to 12 m in steps of 0.25 m, with a duty
// line of width 60 / length. The helpers set the range, draw, and then locate the envelope
// corners, all on one state object. The zoom range is built from the corners already in that
// state, so a test either draws the full chart first or sets the corners itself. The selection and
// pointer tests likewise read what an earlier draw left there.
class DesignChart : public DesignTest {
 protected:
  void SetUp() override {
    DesignTest::SetUp();
    envelopeChartCase();
  }
  DesignChartPicture full(DesignChartOptions options = {}) {
    setFullRange(state);
    // The limits are lowest width, highest width, shortest length and longest length, passed on as
    // left, top, right and bottom. This is a reference, so it shows the range just set.
    const auto& l = state.m_dChartLimits;
    auto picture = drawDesignChart(state, l[2], l[1], l[3], l[0], options);
    // The corners come last and stay in the state for a later zoomed draw.
    locateEnvelopeCorners(state);
    return picture;
  }
  DesignChartPicture zoomed(DesignChartOptions options = {}) {
    options.zoomed = true;
    // Reads the corners left by the previous draw. The call after drawing locates them again, so
    // corners set by hand last for one zoomed draw.
    setZoomRange(state);
    const auto& l = state.m_dChartLimits;
    auto picture = drawDesignChart(state, l[2], l[1], l[3], l[0], options);
    locateEnvelopeCorners(state);
    return picture;
  }
  DesignChartState state;
};

TEST_F(DesignChart, SetsColoursLegendsTitlesAndAxisEndsInSIAndBritish) {
  auto picture = full();
  ASSERT_EQ(picture.sets.size(), 4u);
  const int colours[] = {12, 9, 2, 0};
  for (std::size_t s = 0; s < 4; ++s) {
    EXPECT_EQ(picture.sets[s].colour, colours[s]);
    EXPECT_EQ(picture.sets[s].legend, "");
    ASSERT_EQ(picture.sets[s].points.size(), 40u);
  }
  // Point 1 lies at 2.25 m, and the duty line there is 60 / 2.25 = 26.67 m wide.
  EXPECT_NEAR(picture.sets[0].points[0].x, 2.25, 1e-6);
  EXPECT_NEAR(picture.sets[0].points[0].y, 60.0 / 2.25, 1e-5);
  EXPECT_NEAR(picture.sets[1].points[39].y, 18.0, 1e-6);
  EXPECT_EQ(picture.sets[2].points[5].y, 12.0);
  EXPECT_EQ(picture.sets[3].points[5].y, 2.0);
  EXPECT_EQ(picture.leftTitle, "Overall Exch.Width, m");
  EXPECT_EQ(picture.bottomTitle, "Tube Length, m");
  // Top: the highest width 26.7 m up to the next 10; bottom: Int(5 - 1) = 4
  // lies above the maximum-velocity width, so Int(2 - 1); sides Int(2.25 - 1)
  // and Int(12 + 1).
  EXPECT_EQ(picture.yMax, 30.0);
  EXPECT_EQ(picture.yMin, 1.0);
  EXPECT_EQ(picture.xMin, 1.0);
  EXPECT_EQ(picture.xMax, 13.0);

  picture = full({.unitSet = 2, .legend = true});
  EXPECT_EQ(picture.leftTitle, "Overall Exch.Width, ft");
  EXPECT_EQ(picture.bottomTitle, "Tube Length, ft");
  // The width uses 3.2808 feet per metre, giving 98.424. Dividing by 0.3048 would give 98.425,
  // outside the tolerance.
  EXPECT_NEAR(picture.yMax, 30.0 * 3.2808, 1e-4);
  EXPECT_NEAR(picture.sets[0].points[39].x, 12.0 / 0.3048, 1e-4);
  EXPECT_EQ(picture.xMax, std::floor(12.0 / 0.3048 + 1.0));
  // 2 m is 6.56 ft; less 1 and cut to a whole number the axis starts at 5.
  EXPECT_EQ(picture.yMin, std::floor(2.0 / 0.3048 - 1.0));
  EXPECT_EQ(picture.sets[0].legend, "Thermal Duty");
  EXPECT_EQ(picture.sets[1].legend, "Max.T/S Press.Drop");
  EXPECT_EQ(picture.sets[2].legend, "Min.T/S Velocity");
  EXPECT_EQ(picture.sets[3].legend, "Max.T/S Velocity");
}

TEST_F(DesignChart, SelectedPointCrossHasEightPointsWithTheFourthHidden) {
  gdSelWidth = 8.0;
  gdSelTubeLength = 6.0;
  auto picture = full({.legend = true, .selectedTab = true});
  ASSERT_EQ(picture.sets.size(), 5u);
  const auto& cross = picture.sets[4];
  EXPECT_EQ(cross.legend, "Selected Point");
  EXPECT_EQ(cross.colour, 0);
  // Half the cross is a twentieth of the longest length, 0.6 m, and in height the same share of
  // the highest width, 1.33 m, so both arms keep their proportion to the data.
  const double d = 12.0 / 20.0, h = d * (60.0 / 2.25) / 12.0;
  // The vertical stroke comes first. The hidden fourth point breaks the line, so that no diagonal
  // joins it to the horizontal stroke.
  const ChartPoint expected[] = {{6, 8 - h, false},     {6, 8, false}, {6, 8 + h, false},
                                 {6 - d, 8 - h, true},  {6 - d, 8, false},
                                 {6, 8, false},         {6 + d, 8, false}};
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_NEAR(cross.points[i].x, expected[i].x, 1e-5) << i;
    EXPECT_NEAR(cross.points[i].y, expected[i].y, 1e-5) << i;
    EXPECT_EQ(cross.points[i].hidden, expected[i].hidden) << i;
  }
  // The points after the cross stay hidden, or the line would run on from its last end.
  for (std::size_t i = 7; i < cross.points.size(); ++i) EXPECT_TRUE(cross.points[i].hidden);
}

TEST_F(DesignChart, CornersZoomWindowAndZoomedAxes) {
  full();
  // The duty line reaches the minimum-velocity width of 12 m at 60 / 5, which is point 12. The
  // pressure drop line meets it at 8 m, point 24.
  EXPECT_EQ(state.m_iCornerDutyMinVel, 12);
  EXPECT_EQ(state.m_iCornerDpMinVel, 24);
  auto picture = zoomed();
  // The window takes one point on either side of the corners: 11 to 25, stored as an offset of 10
  // and a last point of 25, so 15 points.
  EXPECT_EQ(state.m_vWindowOffset, 10);
  EXPECT_EQ(state.m_iWindowLast, 25);
  EXPECT_EQ(picture.sets[0].points.size(), 15u);
  EXPECT_NEAR(picture.sets[0].points[0].x, 4.75, 1e-6);
  // The zoomed length axis starts at the first shown point; the width axis
  // top comes in steps of 5 from the width at point 11 (12.6 m).
  EXPECT_EQ(picture.xMin, 3.0);
  EXPECT_EQ(picture.xMax, 9.0);
  EXPECT_EQ(picture.yMax, 15.0);
  EXPECT_NEAR(state.m_dChartLimits[0], 2.0, 1e-9);
  EXPECT_NEAR(state.m_dChartLimits[3], 8.25, 1e-9);

  // Lines that never come near the minimum-velocity width.
  gdWidthMinVelocity = 100.0;
  full();
  EXPECT_EQ(state.m_iCornerDutyMinVel, 1);
  EXPECT_EQ(state.m_iCornerDpMinVel, 40);
}

TEST_F(DesignChart, CrossedCornersGiveATwoPointWindowAndAShortCross) {
  state.m_iCornerDutyMinVel = 30;
  state.m_iCornerDpMinVel = 5;
  gdSelWidth = 4.0;
  gdSelTubeLength = 9.5;
  auto picture = zoomed({.selectedTab = true});
  // The window would run from 29 to 6. Its end is moved so that two points remain, 29 and 30, and
  // the cross is cut to that number.
  EXPECT_EQ(state.m_vWindowOffset, 28);
  EXPECT_EQ(state.m_iWindowLast, 30);
  ASSERT_EQ(picture.sets[4].points.size(), 2u);
  EXPECT_FALSE(picture.sets[4].points[1].hidden);
  // Both corners at the last point: the window is its last two points.
  state.m_iCornerDutyMinVel = 40;
  state.m_iCornerDpMinVel = 40;
  setZoomRange(state);
  EXPECT_EQ(state.m_vWindowOffset, 38);
  EXPECT_EQ(state.m_iWindowLast, 40);
  // A zoom of five points shows the cross's first five.
  state.m_iCornerDutyMinVel = 10;
  state.m_iCornerDpMinVel = 12;
  picture = zoomed({.selectedTab = true});
  ASSERT_EQ(picture.sets[4].points.size(), 5u);
  EXPECT_TRUE(picture.sets[4].points[3].hidden);
}

TEST_F(DesignChart, CandidatesWithoutADesignAreHiddenAndLeftOutOfTheRanges) {
  // A tube length of 0 marks a candidate without a design.
  for (std::size_t k : {0u, 38u, 39u}) gdCandTubeLength[k] = 0.0;  // points 1, 39, 40
  auto picture = full();
  EXPECT_TRUE(picture.sets[0].points[0].hidden);
  EXPECT_TRUE(picture.sets[1].points[39].hidden);
  // The velocity lines are constant widths and do not depend on a candidate, so their last point
  // stays visible.
  EXPECT_FALSE(picture.sets[2].points[39].hidden);
  EXPECT_FALSE(picture.sets[0].points[1].hidden);
  // The ranges now run from point 2 at 2.5 m, with a width of 24 m, to point 38 at 11.5 m. That
  // puts 11.75 m, the former point 39, out of range.
  EXPECT_NEAR(state.m_dChartLimits[1], 60.0 / 2.5, 1e-9);
  EXPECT_NEAR(state.m_dChartLimits[3], 11.5, 1e-9);
  EXPECT_EQ(picture.xMin, 1.0);
  EXPECT_EQ(picture.xMax, 12.0);
  EXPECT_TRUE(tubeLengthInRange(11.0));
  EXPECT_FALSE(tubeLengthInRange(11.75));

  // No candidate with a design: empty lines, no corner, no click in range.
  gdCandTubeLength = {};
  picture = full({.selectedTab = true});
  for (const auto& p : picture.sets[0].points) EXPECT_TRUE(p.hidden);
  EXPECT_EQ(state.m_iCornerDutyMinVel, 1);
  EXPECT_EQ(state.m_iCornerDpMinVel, 40);
  // A length of 0 equals the empty entries but must not count as a match.
  EXPECT_FALSE(tubeLengthInRange(0.0));
  EXPECT_FALSE(pointerStatus(state, 5, 5, 0, 13, 0, 30).feasible);
  // Only candidate 1.
  gdCandTubeLength[0] = 2.25;
  full();
  EXPECT_TRUE(tubeLengthInRange(2.25));
  EXPECT_EQ(state.m_iCornerDpMinVel, 40);
}

TEST_F(DesignChart, PointerStatusOverTheChart) {
  full();
  struct Case {
    double x, y;
    double widthMaxVel;
    const char* caption;
    int colour, shape;
  } cases[] = {
      {6.5, 10.0, 2.0, "Feasible Design Area", 2, 3},
      {7.0, 12.5, 2.0, "Non-feasible Design Area", 4, 0},   // above the minimum velocity
      {6.5, 10.0, 10.5, "Non-feasible Design Area", 4, 0},  // below the maximum velocity
      {3.0, 10.0, 2.0, "Non-feasible Design Area", 4, 0},   // left of the duty line
      {8.0, 10.0, 2.0, "Non-feasible Design Area", 4, 0},   // below the pressure drop
      {20.0, 10.0, 2.0, "Outside design envelope", 0, 0},
  };
  // At 6.5 m the duty line is at 9.23 m, so a width of 10 m lies above it and below the 12 m of
  // the minimum velocity. At 3 m the duty line is at 20 m, so the same width falls short. Raising
  // the maximum-velocity width to 10.5 m shuts out the first point too.
  for (const auto& c : cases) {
    state.m_dChartWidthMaxVel = c.widthMaxVel;
    const auto s = pointerStatus(state, c.x, c.y, 1, 13, 1, 30);
    EXPECT_EQ(s.caption, c.caption) << c.x << ", " << c.y;
    EXPECT_EQ(s.colour, c.colour) << c.x << ", " << c.y;
    EXPECT_EQ(s.pointerShape, c.shape) << c.x << ", " << c.y;
  }
  // The last case left the maximum-velocity width at 2.0, so this point is feasible again. The
  // texts carry two decimals, and outside the envelope both become a blank.
  auto s = pointerStatus(state, 6.5, 10.0, 1, 13, 1, 30);
  EXPECT_EQ(s.width, "10.00");
  EXPECT_EQ(s.length, "6.50");
  s = pointerStatus(state, 20.0, 10.0, 1, 13, 1, 30);
  EXPECT_EQ(s.width, " ");
  EXPECT_EQ(s.length, " ");
}

TEST_F(DesignChart, CalculateFromTypedWidthOrTubeLength) {
  full();
  using K = CalculateOutcome::Kind;
  // The last two arguments are the current width and length, which are kept when an entry gives no
  // new value. Text of blanks counts as empty.
  auto r = calculateSelection(state, "  ", "", 1, 1.0, 2.0);
  EXPECT_EQ(r.kind, K::BothEmpty);
  EXPECT_EQ(r.message, "Please enter overall exch.width and/or tube length.");
  // The duty line is highest at 26.67 m, so 30 m has no point on it.
  r = calculateSelection(state, "30", "", 1, 1.0, 2.0);
  EXPECT_EQ(r.kind, K::WidthOutOfRange);
  EXPECT_EQ(r.message, "Parameter out of range.  Please enter smaller overall exch.width.");
  r = calculateSelection(state, "", "2.0", 1, 1.0, 2.0);
  EXPECT_EQ(r.kind, K::LengthOutOfRange);
  EXPECT_EQ(r.message, "Parameter out of range.  Please enter larger tube length.");
  // Between points 16 (L 6, D 10) and 17 (L 6.25, D 9.6) on the duty line.
  r = calculateSelection(state, "9.8", " ", 1, 1.0, 2.0);
  EXPECT_EQ(r.kind, K::Selected);
  EXPECT_NEAR(r.width, 9.8, 1e-12);
  // 9.8 lies halfway between 10 and 9.6, so the length is halfway between 6 and 6.25.
  EXPECT_NEAR(r.tubeLength, 6.125, 1e-9);
  r = calculateSelection(state, "", "6.1", 1, 1.0, 2.0);
  EXPECT_NEAR(r.tubeLength, 6.1, 1e-12);
  // 6.1 is 0.4 of the way from 6 to 6.25, so the width is 10 - 0.4 * 0.4 = 9.84.
  EXPECT_NEAR(r.width, 9.84, 1e-9);
  // A width never above the duty line keeps the length.
  r = calculateSelection(state, "4", "", 1, 1.0, 2.0);
  EXPECT_EQ(r.kind, K::Selected);
  // The line ends at 60 / 12 = 5 m, above the 4 m entered, so the current length of 2.0 is
  // returned.
  EXPECT_EQ(r.tubeLength, 2.0);
  // Both given, in feet, with a point whatever the locale.
  r = calculateSelection(state, "32.808", "16.404", 2, 1.0, 2.0);
  // Feet are divided by 3.2808 here. Multiplying by 0.3048 would give 9.99988 and miss the
  // tolerance.
  EXPECT_NEAR(r.width, 10.0, 1e-6);
  EXPECT_NEAR(r.tubeLength, 5.0, 1e-6);
  // A pasted number beyond the range of a single is refused, the point
  // kept; one too small for it reads as 0.
  r = calculateSelection(state, "1E400", "", 1, 1.0, 2.0);
  EXPECT_EQ(r.kind, K::WidthOutOfRange);
  EXPECT_EQ(r.width, 1.0);
  EXPECT_EQ(r.tubeLength, 2.0);
  // 4e38 fits a double but not a single, whose largest value is about 3.4e38. The message asks for
  // a smaller length here, unlike the one for 2.0 above.
  r = calculateSelection(state, "3", "4e38", 1, 1.0, 2.0);
  EXPECT_EQ(r.kind, K::LengthOutOfRange);
  EXPECT_EQ(r.message, "Parameter out of range.  Please enter smaller tube length.");
  r = calculateSelection(state, "1e-400", "3", 1, 1.0, 2.0);
  EXPECT_EQ(r.kind, K::Selected);
  EXPECT_EQ(r.width, 0.0);
}

TEST(DesignApply, ReadsTheEntriesAndRefusesBeforeAskingOrStoring) {
  using K = ApplyDecision::Kind;
  const std::string passes = "The Number of Passes chosen is outside the limits of 1 min and 8 max";
  const std::string rows = "The Number of Rows chosen is outside the limits of 1 min and 100 max";
  struct Case {
    int index;
    const char *passes, *rows;
    K kind;
    std::string message;
  } cases[] = {
      {0, " 2", " 4", K::Go, ""},        {0, "99999", " 4", K::PassesRefused, passes},
      {0, " 9", " 4", K::PassesRefused, passes}, {0, "abc", " 4", K::PassesRefused, passes},
      {0, " 2", "0", K::RowsRefused, rows},      {0, " 2", "101", K::RowsRefused, rows},
      {0, " 2", "abc", K::RowsRefused, rows},    {0, " 2", "1E400", K::RowsRefused, rows},
  };
  for (const auto& c : cases) {
    // The arguments after the two texts are the current flow index, passes and rows, followed by
    // the limits for the passes. The rows have the fixed range 1 to 100.
    const auto d = applyDecision(c.index, c.passes, c.rows, 0, 2, 4, 1, 8);
    EXPECT_EQ(d.kind, c.kind) << c.passes << " " << c.rows;
    EXPECT_EQ(d.message, c.message) << c.passes << " " << c.rows;
    // A refused entry must not also carry a question, or the user would be asked to confirm a
    // value that is not accepted.
    if (c.kind != K::Go) {
      EXPECT_EQ(d.question, "");
    }
  }
  auto d = applyDecision(0, " 2", " 4", 0, 2, 4, 1, 8);
  EXPECT_FALSE(d.flowChanged || d.rowsChanged || d.passesChanged);
  EXPECT_EQ(d.question, "");
  d = applyDecision(2, "2.5", "6", 0, 2, 4, 1, 8);
  EXPECT_EQ(d.flowOrient, -1);
  // 2.5 becomes 2, the current number, so the passes count as unchanged and the question names the
  // flow and the rows.
  EXPECT_EQ(d.passes, 2) << "halves to even";
  EXPECT_EQ(d.rows, 6);
  EXPECT_EQ(d.question,
            "The Tubeside Flow Orientation and the Number of Rows have changed. Design parameters "
            "will be recalculated.  Do you want to continue?");
  d = applyDecision(1, "3", " 4", 0, 2, 4, 1, 8);
  // The orientation is 1 minus the list index. A change is judged by the index, so index 1 after 0
  // counts as changed although the new orientation is 0.
  EXPECT_EQ(d.flowOrient, 0);
  // Changed passes are reported in this flag, but the question does not mention them.
  EXPECT_TRUE(d.passesChanged);
  EXPECT_EQ(d.question,
            "The Tubeside Flow Orientation has changed. Design parameters will be recalculated.  "
            "Do you want to continue?");
  d = applyDecision(0, " 2", "5", 0, 2, 4, 1, 8);
  EXPECT_EQ(d.question,
            "The Number of Rows has changed. Design parameters will be recalculated.  Do you "
            "want to continue?");
}

// ---- alternative designs table ----

void altDesign(int d, float ratio, float coverage, int bays, int fansPerBay) {
  auto& gi = giAltDesign[static_cast<std::size_t>(d)];
  auto& gf = gfAltDesign[static_cast<std::size_t>(d)];
  // Column 1 is fans plus bundles. The added 2 stands for the bundles of two bays with one bundle
  // each, so a call with another number of bays needs a different term.
  gi = {0, static_cast<std::int16_t>(bays * fansPerBay + 2), static_cast<std::int16_t>(bays), 1,
        40, 1, static_cast<std::int16_t>(fansPerBay), 1};
  gf = {0, ratio, coverage, 3.048f};
}

class AltDesignTableTest : public DesignTest {
 protected:
  void SetUp() override {
    DesignTest::SetUp();
    // Runs before a table is built, because the column titles come from these texts.
    sb_BuildResultsTexts();
    gfSelAirFlow = 100.0f;
    gfDesAirPressDrop = 187.0f;
    gfDesignValue14 = 1.1f;
  }
};

TEST_F(AltDesignTableTest, TitlesCellsAndAirPowerInSIAndBritish) {
  altDesign(1, 1.12f, 0.333f, 2, 3);
  altDesign(2, 1.05f, 0.5f, 2, 0);
  auto t = altDesignTable(1);
  EXPECT_EQ(t.titles[0], "No.");
  EXPECT_EQ(t.titles[2], "Face Area (act/req)");
  EXPECT_EQ(t.titles[3], "Fan Coverage\r\n(%)");
  EXPECT_EQ(t.titles[8], "Fan Diameter\r\n(m)");
  EXPECT_EQ(t.titles[9], "Approx.*\r\nAir Power\r\n/Fan (kW)");
  ASSERT_EQ(t.cells.size(), 2u);
  // The power is flow / density * pressure drop per fan: 100 / 1.1 * 187 = 17 000 W over 2 * 3
  // fans is 2.83 kW each, or 3.8 hp.
  const std::array<std::string, 10> row1 = {" 1", "8", "1.120", "33.3", "2", "1", "40", "3",
                                            "3.05", "2.8"};
  EXPECT_EQ(t.cells[0], row1);
  // The power is shared among the fans, so a count of 0 leaves the cell blank instead of dividing
  // by zero.
  EXPECT_EQ(t.cells[1][9], "");  // no fans per bay

  t = altDesignTable(2);
  EXPECT_EQ(t.titles[8], "Fan Diameter\r\n(ft)");
  EXPECT_EQ(t.titles[9], "Approx.*\r\nAir Power\r\n/Fan (hp)");
  EXPECT_EQ(t.cells[0][8], "10.00");
  EXPECT_EQ(t.cells[0][9], "3.8");
  // Unit set 3 shows the power in kW, as set 1 does.
  EXPECT_EQ(altDesignTable(3).cells[0][9], "2.8");

  // The density is a divisor too, so 0 blanks the power here as well.
  gfDesignValue14 = 0.0f;  // no inlet density
  EXPECT_EQ(altDesignTable(1).cells[0][9], "");
}

TEST_F(AltDesignTableTest, SortByAColumnAndBack) {
  auto t = altDesignTable(1);
  EXPECT_TRUE(t.cells.empty());
  EXPECT_EQ(sortAltDesignTable(t, 2), 0);

  altDesign(1, 1.12f, 0.333f, 2, 3);
  t = altDesignTable(1);
  // A single row needs no sorting and its texts stay as they were, with the trailing zero kept.
  EXPECT_EQ(sortAltDesignTable(t, 2), 0);
  EXPECT_EQ(t.cells[0][2], "1.120");

  altDesign(2, 1.05f, 0.333f, 2, 3);
  altDesign(3, 1.08f, 0.333f, 2, 3);
  t = altDesignTable(1);
  EXPECT_EQ(sortAltDesignTable(t, 2), 2);
  // Sorting turns the cells into numbers and back, so 1.050 returns as 1.05 with a leading blank.
  // This applies to the other columns as well, as the coverage shows.
  EXPECT_EQ(t.cells[0][2], " 1.05");
  EXPECT_EQ(t.cells[1][2], " 1.08");
  EXPECT_EQ(t.cells[2][2], " 1.12");
  EXPECT_EQ(t.cells[0][3], " 33.3");
  // Whole rows move together: the number 2 stays with the ratio 1.05.
  EXPECT_EQ(t.cells[0][0], " 2");
  // The number column still holds the original order, so sorting by it undoes the sort by ratio.
  EXPECT_EQ(sortAltDesignTable(t, 0), 2);
  EXPECT_EQ(t.cells[0][0], " 1");
  EXPECT_EQ(t.cells[2][0], " 3");
  // The columns run from 0 to 9, so 10 is outside the table.
  EXPECT_EQ(sortAltDesignTable(t, 10), 0);
}

}  // namespace design_chart_test
}  // namespace keld::app::design::testing
