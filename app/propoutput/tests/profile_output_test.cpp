// The profile table and plot, the fin performance output and the
// performance points table, over a recording sheet, window and plot.

#include <gtest/gtest.h>

#include <cmath>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/propoutput/pp_output.h"
#include "app/propoutput/profile_output.h"
#include "app/propoutput/prop_windows.h"
#include "app/propoutput/spread_utils.h"
#include "app/propoutput/tests/plot_fakes.h"
#include "app/propoutput/tests/property_fixture.h"
#include "app/propoutput/tests/spread_fakes.h"
#include "app/util/number_text.h"

namespace keld::app {
namespace profile_output_test {

// Drives the profile table and plot, the fin plot and table, and the performance points table
// against recording fakes. The data lives in global stores counted from 1, which the fixtures fill
// before each test and clear after it. A test picks a selection or sets the global choice flags,
// calls one output object, and reads the cells, curves, captions and button states it left behind.
// The output code writes corrected steps back into the selection and switches off surplus fin
// flags, so the tests check those as well.
constexpr std::uint32_t kBlue = 0xFF0000;
// Row numbers in the unit tables, used below as the unit quantity of a property.
constexpr int kDistance = 18, kTemperature = 2;

// Three streams over 30 points: stream 1 points 1 to 10, stream 2 points
// 11 to 30, stream 3 points 5 to 3 (first above last). Property 1 the
// distance (m), 2 a temperature (K), 3 a quantity without unit, 5 a
// pressure (Pa).
class Profiles : public test::PropertyRead {
 protected:
  void SetUp() override {
    // The base fixture runs first, and TearDown goes the other way: the stores filled here are
    // cleared before the base's own cleanup.
    PropertyRead::SetUp();
    sb_InitUnitLabelList();
    gPropStore.giPropStreamCount = 3;
    giRunEngineCode = 21;
    const int points = 30;
    giProfilePointCount = points;
    // One element more than the points, because element 0 is not used.
    gfProfileDistance.assign(points + 1, 0);
    gfProfileWallTemp.assign(points + 1, 0);
    gvProfileData.assign(points + 1, 4, kProfilePropCount + 1);
    for (int p = 1; p <= points; ++p) {
      gfProfileDistance[std::size_t(p)] = 0.5f * float(p);
      gfProfileWallTemp[std::size_t(p)] = 290.0f + float(p);
      for (int s = 1; s <= 3; ++s) {
        gvProfileData.at(std::size_t(p), std::size_t(s), 1) = 0.5f * float(p);
        // Point and stream both enter the value, so a cell taken from a neighbouring row or stream
        // is noticed: stream 1 at point 6 is 307 K and stream 2 is 308 K.
        gvProfileData.at(std::size_t(p), std::size_t(s), 2) = 300.0f + float(p + s);
        gvProfileData.at(std::size_t(p), std::size_t(s), 3) = float(p) * 0.25f;
        gvProfileData.at(std::size_t(p), std::size_t(s), 5) = 1.0e5f * float(s);
      }
    }
    giProfileFirstPoint = {0, 1, 11, 5};
    giProfileLastPoint = {0, 10, 30, 3};
    // The sign decides which end is the inlet: with 1 the first point is headed Inlet, with -1
    // Outlet.
    giProfileStreamDirection = {0, 1, -1, 0};
    // Streams 1 and 2 are shown and stream 3 is not, so its end points 5 and 3 must not add rows
    // to the tables.
    gbProfileCurveShown = {false, true, true, false, false};
    giProfileUnitQty = {};
    giProfileUnitQty[1] = kDistance;
    giProfileUnitQty[2] = kTemperature;
    // Property 4 is the wall temperature, so it takes the same unit as property 2 but has its own
    // format with one decimal.
    giProfileUnitQty[4] = kTemperature;
    giProfileUnitQty[5] = 3;
    for (auto& f : gsProfileFormats)
      f = {"", "", "", ""};
    for (int set = 1; set <= 3; ++set) {
      gsProfileFormats[1][std::size_t(set)] = "##0.00";
      gsProfileFormats[2][std::size_t(set)] = "##0.00";
      gsProfileFormats[4][std::size_t(set)] = "##0.0";
      gsProfileFormats[5][std::size_t(set)] = "##0.000";
    }
    gsProfileQuantityNames = {};
    gsProfileQuantityNames[1] = "Distance";
    gsProfileQuantityNames[2] = "Temperature";
    gsProfileQuantityNames[3] = "Quality";
    gsProfileQuantityNames[4] = "Wall temperature";
    gsProfileQuantityNames[5] = "Pressure";
    // The sheet starts larger than the tables, so a smaller count afterwards comes from the code
    // under test.
    window.sheet.maxColumns = 40;
    window.sheet.maxRows = 40;
  }
  void TearDown() override {
    sb_ClearProfileStore();
    sb_ClearFinStore();
    gsPerfTitle.clear();
    PropertyRead::TearDown();
  }
  ProfileSelection selection(std::int16_t first, std::int16_t last, std::int16_t step) {
    ProfileSelection s;
    s.showWall = true;
    s.property = 2;
    s.first = first;
    s.last = last;
    s.step = step;
    s.displaySet = 1;
    s.requestedSet = 1;
    // Limits far above what 30 rows need; a test that wants a small window lowers them itself.
    s.largestHeight = 30000;
    s.largestWidth = 30000;
    return s;
  }
  // The point numbers of the table's rows.
  std::vector<std::string> pointRows() {
    std::vector<std::string> out;
    // Row 1 is the heading and column 1 the point number. cell takes the column first, then the
    // row.
    for (int r = 2; r <= window.sheet.maxRows; ++r)
      out.push_back(window.sheet.cell(1, r));
    return out;
  }
  test::FakeSpreadWindow window;
  test::FakePlotWindow plot;
};

TEST_F(Profiles, TableHeadingsColumnsAndCells) {
  ProfileSelection s = selection(1, 30, 5);
  // Step 5 gives points 1, 6, 11, 16, 21 and 26. Point 11 is also stream 2's first point and must
  // appear once, so 30 and 10 bring the rows to eight and the heading makes nine.
  gobjProfileOutput().SetupSelection(window, s);
  EXPECT_EQ(window.sheet.maxColumns, 5);  // point, distance, wall, streams 1 and 2
  EXPECT_EQ(window.sheet.rowTexts(1),
            (std::vector<std::string>{"Point ", "Distance  (m)", "Wall ", "Stream   1",
                                      "Stream   2"}));
  // Points 1, 6, ..., 26, the last point 30, stream 1's last 10, stream 2's first 11.
  EXPECT_EQ(pointRows(), (std::vector<std::string>{" 1", " 6", " 10", " 11", " 16", " 21",
                                                   " 26", " 30"}));
  EXPECT_EQ(window.sheet.maxRows, 9);
  // Row of point 6: distance 3 m, wall 296 K in degrees C, stream 1 at 307 K.
  EXPECT_EQ(window.sheet.rowTexts(3), (std::vector<std::string>{" 6", "3.00", "22.9", "33.85", "34.85"}));
  EXPECT_TRUE(window.sheet.visible);
  EXPECT_TRUE(window.morePoints.enabled);
}

TEST_F(Profiles, EngineTwentyThreeAndNoStreamDropColumns) {
  giRunEngineCode = 23;
  ProfileSelection s = selection(1, 30, 10);
  gobjProfileOutput().SetupSelection(window, s);
  // The wall column is dropped under this engine code although the selection asks for it, which
  // moves stream 1 from column 4 to column 3.
  EXPECT_EQ(window.sheet.maxColumns, 4);
  EXPECT_EQ(window.sheet.cell(3, 1), "Stream   1");

  giRunEngineCode = 21;
  gbProfileCurveShown = {false, false, false, false, false};
  s.showWall = false;
  gobjProfileOutput().SetupSelection(window, s);
  EXPECT_EQ(window.sheet.maxColumns, 2);
  // Without a shown stream no stream end is added: point 10 is missing, and 11 is there only
  // because the step of 10 reaches it.
  EXPECT_EQ(pointRows(), (std::vector<std::string>{" 1", " 11", " 21", " 30"}));
}

TEST_F(Profiles, EndPointsStayRowsAndTheButtonsFollowTheStep) {
  ProfileSelection s = selection(1, 30, 16);
  gobjProfileOutput().FewerPoints(window, s);  // step 32
  EXPECT_EQ(s.step, 32);
  // From point 1 a step of 32 goes straight past 30, so the other rows are just the stream ends
  // and the last point.
  EXPECT_EQ(pointRows(), (std::vector<std::string>{" 1", " 10", " 11", " 30"}));
  EXPECT_FALSE(window.fewerPoints.enabled);  // 32 > 30 - 1 + 1
  EXPECT_TRUE(window.morePoints.enabled);

  s.step = 2;
  gobjProfileOutput().MorePoints(window, s);
  // More points halves the step and fewer points doubles it. At 1 no finer step is left, so that
  // button is switched off.
  EXPECT_EQ(s.step, 1);
  EXPECT_FALSE(window.morePoints.enabled);
  EXPECT_TRUE(window.fewerPoints.enabled);
  EXPECT_EQ(window.sheet.maxRows, 31);
}

TEST_F(Profiles, FitToWindowDoublesAndHalvesTheStep) {
  // Room for 10 rows of 270 twips: 30 points need a step that leaves
  // fewer than 9 rows.
  ProfileSelection s = selection(1, 30, 1);
  s.fit = true;
  s.largestHeight = 2700;
  gobjProfileOutput().SetupSelection(window, s);
  // Step 4 would give points 1, 5, 9, 13, 17, 21, 25 and 29 plus 10, 11 and 30, which is eleven
  // rows. Step 8 gives 1, 9, 17 and 25 plus the same three, which is seven.
  EXPECT_EQ(s.step, 8);
  EXPECT_EQ(window.sheet.visibleRows, 8);  // 7 points and the heading
  // Every point fits: the step halves pass by pass, never below 1.
  s.step = 16;
  s.largestHeight = 30000;
  gobjProfileOutput().SetupSelection(window, s);
  EXPECT_EQ(s.step, 1);
  EXPECT_EQ(window.sheet.maxRows, 31);
}

TEST_F(Profiles, TextValuesUnitsAndBadNumbers) {
  // A store cell can hold a text in place of a number; it must reach the sheet as it is, with no
  // conversion or format.
  gvProfileData.at(6, 1, 2) = std::string("-");
  ProfileSelection s = selection(1, 30, 5);
  s.requestedSet = 2;
  s.displaySet = 2;
  gobjProfileOutput().SetupSelection(window, s);
  EXPECT_EQ(window.sheet.cell(4, 3), "-");
  EXPECT_EQ(window.sheet.cell(2, 1), "Distance  (ft)");
  // Stream 2 at point 6: 308 K in degrees F.
  EXPECT_EQ(window.sheet.cell(5, 3), formatNumberPattern(308.0 * 9 / 5 - 459.67, "##0.00"));
  // A step of 0 or -2 counts as 1 and the table is built; a range beyond
  // the store and property 17 leave cells empty.
  for (std::int16_t step : {0, -2}) {
    // The range -5 to 99 is cut to the stored points 1 to 30, hence 30 rows and the heading.
    ProfileSelection bad = selection(-5, 99, step);
    bad.property = 17;
    gobjProfileOutput().SetupSelection(window, bad);
    EXPECT_EQ(bad.step, 1);
    EXPECT_EQ(window.sheet.maxRows, 31);
    EXPECT_EQ(window.sheet.cell(4, 2), "");
  }
  // Unit sets 0 and 7: the label table is refused plainly.
  for (std::int16_t set : {0, 7}) {
    ProfileSelection bad = selection(1, 30, 5);
    bad.displaySet = set;
    // Set 0 is a valid index whose labels are blank, so the table is built with empty brackets.
    // Set 7 lies past the label table and throws.
    if (set == 0) {
      gobjProfileOutput().SetupSelection(window, bad);
      EXPECT_EQ(window.sheet.cell(2, 1), "Distance  ()");
    } else {
      EXPECT_THROW(gobjProfileOutput().SetupSelection(window, bad), std::out_of_range);
    }
  }
}

TEST_F(Profiles, PlotTemperaturesWithTheWallCurve) {
  gbProfileCurveShown = {false, true, true, true, true};
  // Only stream 1 gets an item row here, and its item 4 is the text added to the curve name.
  // Stream 2 shows that a row outside the table is tolerated.
  gobjStreamResultItems.assign(2, std::vector<IntoutItem>(5));
  gobjStreamResultItems[1][4].Value(std::string("WATER"));
  // The three numbers after the wall flag are the mode, the display set and the requested set.
  // Display set 1 supplies the distance unit, while requested set 4 keeps temperatures in kelvin.
  gobjProfileOutput().Plot(plot, 2, true, 1, 1, 4, {0, 0, 0, 0});
  test::FakeGraph& g = plot.graph();
  EXPECT_EQ(plot.caption, "Temperature (deg K)");
  EXPECT_EQ(g.axes[1].title, plot.caption);
  EXPECT_EQ(g.axes[0].title, "Distance (m)");
  // The curve count is asserted because the lines below index into the list. Three streams come
  // first and the wall is last.
  ASSERT_EQ(g.curves.size(), 4u);
  EXPECT_EQ(g.curves[0].name, "Stream  1 WATER");
  EXPECT_EQ(g.curves[1].name, "Stream  2");  // no item: nothing added
  // First point above last: a name and no points.
  EXPECT_EQ(g.curves[2].name, "Stream  3");
  EXPECT_TRUE(g.curves[2].points.empty());
  EXPECT_EQ(g.curves[3].name, "Wall ");
  EXPECT_EQ(g.curves[3].colour, 0x0000FFu);  // red: entry 4
  EXPECT_EQ(g.curves[3].points.size(), 30u);
  EXPECT_DOUBLE_EQ(g.curves[3].points[0].second, 291.0);  // kelvin in set 4
  EXPECT_EQ(g.curves[0].colour, kBlue);
  EXPECT_EQ(g.curves[0].pattern, 0x2FFFFu);
  ASSERT_EQ(g.curves[0].points.size(), 10u);
  EXPECT_NEAR(g.curves[0].points[0].first, 0.5, 1e-6);
  // Stream 1 at point 1 holds 300 + 1 + 1 = 302 K.
  EXPECT_NEAR(g.curves[0].points[0].second, 302.0, 1e-4);
  EXPECT_TRUE(plot.shown);
  EXPECT_FALSE(plot.nextStream.visible);
}

TEST_F(Profiles, PlotDifferencesNinthCurveAndEmptySelection) {
  // Mode 2: no wall curve even with the wall selected; differences to the
  // wall, times 9/5 in set 2.
  gbProfileCurveShown = {false, true, false, false, true};
  gobjProfileOutput().Plot(plot, 2, true, 2, 2, 2, {});
  test::FakeGraph& g = plot.graph();
  EXPECT_EQ(plot.caption, "Temperature Difference (" + gsResultUnitLabels[2][2] + ")");
  ASSERT_EQ(g.curves.size(), 1u);
  // A difference is only scaled: 302 - 291 = 11 K becomes 19.8 degrees F, without the offset of
  // 459.67 that a plain temperature needs.
  EXPECT_NEAR(g.curves[0].points[0].second, (302.0 - 291.0) * 9 / 5, 1e-4);
  EXPECT_NEAR(g.curves[0].points[0].first, 0.5 * 3.2808, 1e-4);

  // Nine streams: the ninth curve is blue again and dashed.
  gPropStore.giPropStreamCount = 9;
  // The store has room for three streams only, so streams 4 to 9 also check that a shown stream
  // without data still gets its curve.
  gbProfileCurveShown.assign(11, true);
  test::FakePlotWindow nine;
  gobjProfileOutput().Plot(nine, 5, false, 1, 1, 1, {});
  ASSERT_EQ(nine.graph().curves.size(), 9u);
  EXPECT_EQ(nine.caption, "Pressure (bar)");
  // There are eight colours. The ninth curve starts them again, and the changed line pattern is
  // what tells it from the first.
  EXPECT_EQ(nine.graph().curves[8].colour, kBlue);
  EXPECT_EQ(nine.graph().curves[8].pattern, 0xFF00u);
  EXPECT_EQ(nine.graph().curves[7].pattern, 0x2FFFFu);
  EXPECT_NEAR(nine.graph().curves[1].points[0].second, 2.0, 1e-6);  // 2E5 Pa in bar

  gbProfileCurveShown.assign(11, false);
  test::FakePlotWindow none;
  gobjProfileOutput().Plot(none, 2, false, 1, 1, 1, {});
  // With no stream chosen the user gets one message, and no area is added or window shown.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "No streams selected");
  EXPECT_TRUE(none.graphs.empty());
  EXPECT_FALSE(none.shown);
}

TEST_F(Profiles, PlotOfPropertiesOutsideTheStoreAddsNoPoints) {
  // Property 0 lies inside the array but is no property, while 17 and -1 lie outside it. All three
  // keep the named curves and leave them without points.
  for (std::int16_t property : {0, 17, -1}) {
    test::FakePlotWindow w;
    gobjProfileOutput().Plot(w, property, false, 1, 1, 1, {});
    ASSERT_EQ(w.graph().curves.size(), 2u);
    EXPECT_TRUE(w.graph().curves[0].points.empty());
  }
}

// ---- fins ----

class Fins : public Profiles {
 protected:
  void fins(int count, int points) {
    giFinTypeCount = std::int16_t(count);
    giFinPerfPoints.assign(std::size_t(count) + 1, std::int16_t(points));
    giFinPerfMaxPoints = std::int16_t(points);
    // The middle index is 1 for the Reynolds number, 2 for the friction factor and 3 for the
    // Colburn factor.
    gfFinPerfData.assign(std::size_t(count) + 1, 4, std::size_t(points) + 1);
    for (int i = 1; i <= count; ++i)
      for (int k = 1; k <= points; ++k) {
        gfFinPerfData.at(std::size_t(i), 1, std::size_t(k)) = 1000.0f * float(k);
        // Dividing by point times fin makes the curves differ from fin to fin: 0.1 for fin 1 at
        // point 1 and 0.05 for fin 2.
        gfFinPerfData.at(std::size_t(i), 2, std::size_t(k)) = 0.1f / float(k * i);
        gfFinPerfData.at(std::size_t(i), 3, std::size_t(k)) = 0.01f / float(k * i);
      }
    gbFinCurveShown.assign(std::size_t(count) + 1, true);
    gbFinCurveShown[0] = false;
  }
};

TEST_F(Fins, TenFinsTwoFactorsGiveSixteenCurves) {
  fins(10, 3);
  gbFinPlotFriction = gbFinPlotColburn = true;
  gobjFinOutput().Plot(plot, {});
  test::FakeGraph& g = plot.graph();
  EXPECT_EQ(plot.caption, "Friction and Colburn j Factor");
  EXPECT_EQ(g.axes[0].title, "Reynold's number");
  for (int a : {0, 1}) {
    EXPECT_EQ(g.axes[std::size_t(a)].scaleKind, 1);
    EXPECT_EQ(g.axes[std::size_t(a)].flags, (std::vector<std::pair<int, bool>>{{2, true}}));
  }
  // The plot takes at most 16 curves. Ten fins with two factors would need 20, so fins 9 and 10
  // are switched off in the global flags, and the choice stays changed after the call.
  ASSERT_EQ(g.curves.size(), 16u);
  EXPECT_FALSE(gbFinCurveShown[9]);
  EXPECT_FALSE(gbFinCurveShown[10]);
  EXPECT_TRUE(gbFinCurveShown[8]);
  EXPECT_EQ(g.curves[0].name, "Fin  1 Friction factor");
  // The friction curves of all eight fins come before the Colburn curves, so index 8 is fin 1
  // again. It shares the colour of index 0 and differs by pattern.
  EXPECT_EQ(g.curves[8].name, "Fin  1 Colburn j factor");
  EXPECT_EQ(g.curves[0].colour, kBlue);
  EXPECT_EQ(g.curves[8].colour, kBlue);
  EXPECT_EQ(g.curves[7].pattern, 0x2FFFFu);
  EXPECT_EQ(g.curves[8].pattern, 0xFF00u);
  // Index 9 is fin 2's Colburn curve. The expected values are divided as floats and then widened,
  // as the store does, so that the comparison can be exact.
  EXPECT_EQ(g.curves[9].points,
            (std::vector<std::pair<double, double>>{
                {1000.0, double(0.01f / 2)}, {2000.0, double(0.01f / 4)}, {3000.0, double(0.01f / 6)}}));
}

TEST_F(Fins, SeventeenFinsOneFactorAndEmptyChoices) {
  fins(17, 2);
  gbFinPlotFriction = false;
  gbFinPlotColburn = true;
  gobjFinOutput().Plot(plot, {});
  EXPECT_EQ(plot.caption, "Colburn j Factor");
  // One factor leaves room for 16 fins, so only the seventeenth is switched off.
  EXPECT_EQ(plot.graph().curves.size(), 16u);
  EXPECT_FALSE(gbFinCurveShown[17]);

  gbFinPlotColburn = false;
  test::FakePlotWindow noFactor;
  // Fins are still chosen at this point, so the message must be about the quantities. The next
  // call has a quantity but no fin.
  gobjFinOutput().Plot(noFactor, {});
  gbFinCurveShown.assign(18, false);
  gbFinPlotFriction = true;
  test::FakePlotWindow noFin;
  gobjFinOutput().Plot(noFin, {});
  EXPECT_EQ(boxes, (std::vector<std::string>{"No quantities selected", "No fins selected"}));
  EXPECT_FALSE(noFactor.shown);
  EXPECT_FALSE(noFin.shown);
}

TEST_F(Fins, TableOfThreeColumnsPerFin) {
  fins(2, 8);
  // Fin 1 gets fewer points than the store holds, so the table length must come from the longest
  // fin: 2 heading rows and 8 points make 10.
  giFinPerfPoints[1] = 5;
  gobjFinOutput().SetupSpread(window, {"", "####0", "0.0000", "0.00000"}, 30000, 30000);
  test::FakeSheet& sh = window.sheet;
  EXPECT_EQ(sh.maxRows, 10);
  EXPECT_EQ(sh.maxColumns, 6);
  EXPECT_EQ(sh.rowsFrozen, 2);
  EXPECT_EQ(sh.colsFrozen, 0);
  // Each fin takes three columns, and its name stands over the middle one: column 2 for fin 1 and
  // column 5 for fin 2.
  EXPECT_EQ(sh.rowTexts(1), (std::vector<std::string>{"", "Fin  1", "", "", "Fin  2", ""}));
  EXPECT_EQ(sh.rowTexts(2), (std::vector<std::string>{"Re", "f", "Cj", "Re", "f", "Cj"}));
  EXPECT_EQ(sh.rowTexts(3), (std::vector<std::string>{"1000", "0.1000", "0.01000", "1000",
                                                      "0.0500", "0.00500"}));
  // Points start in row 3, so row 7 is point 5, the last that fin 1 has.
  EXPECT_EQ(sh.cell(1, 7), "5000");
  EXPECT_EQ(sh.cell(1, 8), "");  // beyond fin 1's five points
  EXPECT_EQ(sh.cell(4, 10), "8000");
  // White first two columns but in row 2; row 2 grey across; row 1 grey from column 3.
  EXPECT_EQ(sh.colourOf(1, 5), int(kWhiteColour));
  EXPECT_EQ(sh.colourOf(2, 1), int(kWhiteColour));
  EXPECT_EQ(sh.colourOf(1, 2), int(kButtonFaceColour));
  EXPECT_EQ(sh.colourOf(3, 1), int(kButtonFaceColour));
  EXPECT_EQ(sh.colourOf(3, 5), -1);
}

TEST_F(Fins, CountsBeyondTheStoreReadNothingOutside) {
  fins(3, 4);
  giFinTypeCount = 25;        // more fins than the store holds
  // The point count claims 9 while the table holds 4, so the reading must stop at the table's own
  // size.
  giFinPerfPoints.assign(26, 9);  // more points than the table holds
  gbFinCurveShown.assign(26, true);
  gbFinPlotFriction = true;
  gbFinPlotColburn = false;
  gobjFinOutput().Plot(plot, {});
  ASSERT_EQ(plot.graph().curves.size(), 16u);
  EXPECT_EQ(plot.graph().curves[0].points.size(), 4u);
  // Index 5 is fin 6, which the store does not hold; its curve exists but stays empty.
  EXPECT_TRUE(plot.graph().curves[5].points.empty());
  gobjFinOutput().SetupSpread(window, {}, 30000, 30000);
  EXPECT_EQ(window.sheet.cell(1, 6), "4000");
  // Column 10 is the first column of fin 4, one fin past the stored three.
  EXPECT_EQ(window.sheet.cell(10, 3), "");
}

// ---- the performance points table ----

class PerformancePoints : public Profiles {
 protected:
  PerformanceSelection perf(std::int16_t stream, std::int16_t columns) {
    PerformanceSelection s;
    s.stream = stream;
    s.columns = columns;
    // The step follows from the stream and the wanted column count, as it does when the buttons
    // change either, so a selection made here starts consistent.
    s.step = NORVPerformanceOutput::stepFor(stream, columns);
    s.rows = 6;
    s.displaySet = 1;
    s.requestedSet = 1;
    return s;
  }
};

TEST_F(PerformancePoints, EightColumnsOverPointsElevenToThirty) {
  gsPerfTitle = "Performance points of stream";
  PerformanceSelection s = perf(2, 8);
  EXPECT_EQ(s.step, 3);
  window.sheet.visibleCols = 5;
  gobjPerformanceOutput().SetupSpread(window, s);
  test::FakeSheet& sh = window.sheet;
  // Two columns for name and unit come before the points. Step 3 from 11 gives seven points up to
  // 29, and the inlet point 30 is added as the eighth.
  EXPECT_EQ(sh.maxColumns, 10);
  EXPECT_EQ(sh.rowTexts(1), (std::vector<std::string>{"Point Number ", "Units", " 11(Outlet)",
                                                      " 14", " 17", " 20", " 23", " 26", " 29",
                                                      " 30(Inlet)"}));
  // Property n stands in row n + 1, so row 3 is property 2.
  EXPECT_EQ(sh.rowTexts(3)[0], "Temperature");
  EXPECT_EQ(sh.rowTexts(3)[1], gsResultUnitLabels[2][1]);
  EXPECT_EQ(window.caption, "Performance points of stream 2");
  EXPECT_EQ(sh.leftCol, 2);
  EXPECT_TRUE(window.morePoints.enabled);
  EXPECT_TRUE(window.fewerPoints.enabled);
  EXPECT_TRUE(window.nextStream.enabled);
}

TEST_F(PerformancePoints, StepOneEveryPointAndFewColumns) {
  PerformanceSelection s = perf(1, 20);
  EXPECT_EQ(s.step, 1);
  gobjPerformanceOutput().SetupSpread(window, s);
  // Stream 1 has only ten points, so asking for 20 columns gives ten and the two leading columns.
  EXPECT_EQ(window.sheet.maxColumns, 12);
  EXPECT_FALSE(window.morePoints.enabled);
  EXPECT_EQ(window.sheet.cell(3, 1), " 1(Inlet)");
  EXPECT_EQ(window.sheet.cell(12, 1), " 10(Outlet)");
  EXPECT_FALSE(window.prevStream.enabled);

  PerformanceSelection few = perf(1, 3);  // points 1, 6, 10: 5 columns
  gobjPerformanceOutput().SetupSpread(window, few);
  EXPECT_EQ(window.sheet.maxColumns, 5);
  EXPECT_FALSE(window.fewerPoints.enabled);
}

// Set 2 gives degrees F: 300 * 9 / 5 - 459.67 = 80.33. Sets 1 and 3 give degrees C: 300 - 273.15 =
// 26.85. Sets above 3 are shown through one of the first three, but temperatures stay in kelvin
// and are labelled so.
TEST_F(PerformancePoints, TemperatureInEachRequestedSet) {
  gvProfileData.at(1, 1, 2) = 300.0f;
  gvProfileData.at(1, 1, 3) = std::string("n/a");
  gsProfileFormats[2] = {"", "0.00", "0.00", "0.00"};
  const std::pair<std::int16_t, std::string> cases[] = {
      {2, "80.33"}, {1, "26.85"}, {3, "26.85"}, {4, "300.00"}, {5, "300.00"}, {6, "300.00"}};
  for (const auto& [requested, text] : cases) {
    PerformanceSelection s = perf(1, 20);
    s.requestedSet = requested;
    s.displaySet = displayUnitSet(requested);
    gobjPerformanceOutput().SetupSpread(window, s);
    EXPECT_EQ(window.sheet.cell(3, 3), text) << requested;
    // Row 4 is property 3, whose text must come through unchanged in every requested set.
    EXPECT_EQ(window.sheet.cell(3, 4), "n/a");
    EXPECT_EQ(window.sheet.cell(2, 3), requested > 3 ? "deg K" : gsResultUnitLabels[2][std::size_t(displayUnitSet(requested))]);
  }
}

TEST_F(PerformancePoints, PointButtonsKeepTheLeftPointAndStepsFinish) {
  PerformanceSelection s = perf(2, 8);
  window.sheet.visibleCols = 4;
  window.sheet.leftCol = 5;  // point 11 + 3 * 2 = 17 leftmost
  gobjPerformanceOutput().MorePoints(window, s);
  EXPECT_EQ(s.columns, 16);
  EXPECT_EQ(s.step, 2);
  EXPECT_EQ(s.leftPoint, 4);  // (17 - 11) / 2 + 1
  // The nth point stands in column n + 2, so the fourth point, 17, is in column 6. The same point
  // stays leftmost although the step changed from 3 to 2.
  EXPECT_EQ(window.sheet.leftCol, 6);
  gobjPerformanceOutput().FewerPoints(window, s);
  EXPECT_EQ(s.columns, 8);
  EXPECT_EQ(s.step, 3);
  // Columns 1 and step 0 count as 2 and 1: the table is built and ends.
  PerformanceSelection bad = perf(2, 1);
  bad.step = 0;
  gobjPerformanceOutput().SetupSpread(window, bad);
  EXPECT_EQ(bad.step, 1);
  // A step of 0 would never reach the last point. Counted as 1, it gives all 20 points of stream 2
  // and the two leading columns.
  EXPECT_EQ(window.sheet.maxColumns, 22);
  EXPECT_EQ(NORVPerformanceOutput::stepFor(2, 1), 20);
  EXPECT_EQ(NORVPerformanceOutput::stepFor(2, -4), 20);
}

TEST_F(PerformancePoints, StreamStepsStopAtTheEnds) {
  PerformanceSelection s = perf(1, 8);
  gobjPerformanceOutput().NextStream(window, s);
  EXPECT_EQ(s.stream, 2);
  // The step is worked out again for the new stream, since stream 2 has twice the points of stream
  // 1.
  EXPECT_EQ(s.step, 3);
  EXPECT_EQ(window.sheet.cell(3, 1), " 11(Outlet)");
  gobjPerformanceOutput().NextStream(window, s);
  EXPECT_EQ(s.stream, 3);  // first point above last: headings only
  EXPECT_EQ(window.sheet.maxColumns, 2);
  EXPECT_FALSE(window.nextStream.enabled);
  gobjPerformanceOutput().NextStream(window, s);
  // Stepping past the last stream must leave the selection as it was, so the table on show and the
  // selection still agree.
  EXPECT_EQ(s.stream, 3);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "No data available for stream  4");
  PerformanceSelection first = perf(1, 8);
  gobjPerformanceOutput().PreviousStream(window, first);
  EXPECT_EQ(first.stream, 1);
  // Both refused moves, past the last stream and before the first, raise a message of their own.
  EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(PerformancePoints, ClearingTheStoreEmptiesTheProfiles) {
  sb_ClearPropertyOutput();
  // The count must drop together with the arrays; a count left at 30 would send the tables below
  // into empty storage.
  EXPECT_EQ(giProfilePointCount, 0);
  EXPECT_TRUE(gfProfileDistance.empty());
  EXPECT_TRUE(gvProfileData.empty());
  ProfileSelection s = selection(1, 30, 1);
  gobjProfileOutput().SetupSelection(window, s);
  EXPECT_EQ(window.sheet.maxRows, 1);
  // stepFor also runs on the emptied store here and must still return a step, after which the
  // table has only its name and unit columns.
  PerformanceSelection p = perf(1, 8);
  gobjPerformanceOutput().SetupSpread(window, p);
  EXPECT_EQ(window.sheet.maxColumns, 2);
}

}  // namespace profile_output_test
}  // namespace keld::app
