// The stream property, heat-release and composition tables over a store
// read from property sections, drawn into a recording window.

#include <gtest/gtest.h>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/propoutput/pp_output.h"
#include "app/propoutput/prop_windows.h"
#include "app/propoutput/spread_utils.h"
#include "app/propoutput/stream_tables.h"
#include "app/propoutput/tests/property_fixture.h"
#include "app/propoutput/tests/spread_fakes.h"
#include "app/util/number_text.h"

namespace keld::app {
namespace {

using test::Row;

// Point p is counted from 1 and shifts the first five values, so a wrong row or column shows up as
// a wrong number: point 1 is 301, 901, 4001, 0.001, 0.51. The sixth value, surface tension, stays
// at the unset mark 1e-20.
std::vector<Row> liquidRows(int n) {
  std::vector<Row> rows;
  for (int p = 1; p <= n; ++p)
    rows.push_back({300.0 + p, 900.0 + p, 4000.0 + p, 0.001 * p, 0.5 + 0.01 * p, 1e-20});
  return rows;
}
// Same scheme as the liquid rows but starting at 350, so a vapour cell cannot be mistaken for a
// liquid one: point 8 has temperature 358. The molecular weight is the same 18.02 at each point.
std::vector<Row> vapourRows(int n) {
  std::vector<Row> rows;
  for (int p = 1; p <= n; ++p)
    rows.push_back({350.0 + p, 2.0 + p, 2000.0 + p, 1.0e-5 * p, 0.02 + 0.001 * p, 18.02});
  return rows;
}

// Four streams: stream 1 at two pressure levels (5 liquid and 8 vapour
// points, then one of each), stream 2 vapour only, stream 3 liquid only,
// stream 4 without points; stream 1 has components 3 to 7.
class StreamTables : public test::PropertyRead {
 protected:
  // Builds the store by way of the section reader instead of filling its arrays, so the tables are
  // tested on what a read leaves behind. The unit labels are set up first.
  void SetUp() override {
    PropertyRead::SetUp();
    sb_InitUnitLabelList();
    test::Prop s1{.stream = 1, .set = 1, .pressure = 5.0e5};
    s1.liquid = liquidRows(5);
    s1.vapour = vapourRows(8);
    // The third value is the quality and the fourth the latent heat. Qualities 1e-21 and 1e-19 sit
    // on either side of the mark 1e-20, which shows whether a value is compared with the mark
    // itself or with a threshold. Latent heat stops after the second point.
    s1.twoPhase = {{330, 1.0e5, 0, 2.0e5, 1e-20, 1e-20},
                   {340, 2.0e5, 1e-21, 1.9e5, 1e-20, 1e-20},
                   {350, 3.0e5, 1e-19, 1e-20, 1e-20, 1e-20},
                   {360, 4.0e5, 1e-20, 1e-20, 1e-20, 1e-20}};
    // A second set for stream 1, so set numbers and stream numbers part from here on: streams 2, 3
    // and 4 own sets 3, 4 and 5.
    test::Prop s1b{.stream = 1, .set = 2, .pressure = 1.0e6};
    s1b.liquid = liquidRows(1);
    s1b.vapour = vapourRows(1);
    test::Prop s2{.stream = 2, .set = 3, .pressure = 2.0e5, .name = "AIR"};
    s2.vapour = vapourRows(3);
    test::Prop s3{.stream = 3, .set = 4, .pressure = 3.0e5};
    s3.liquid = liquidRows(2);
    test::Prop s4{.stream = 4, .set = 5, .pressure = 4.0e5};
    std::vector<test::Component> comps(5);
    // Index 2 is component 5, since the list starts at component 3. It therefore lands in row 4 of
    // the composition table, below the heading and components 3 and 4.
    comps[2].source = 1;
    comps[2].phase = 0;
    readProperties(test::conp(4, 5) + test::prop(s1) + test::frac(1, 1, 3, 7, comps) +
                   test::prop(s1b) + test::prop(s2) + test::prop(s3) + test::prop(s4) +
                   test::cnam());
    // A message box during the read would mean a section was refused, and the table checks would
    // then fail for misleading reasons. The assertion stops the test here and shows the first
    // message.
    ASSERT_TRUE(boxes.empty()) << boxes.front();
    ASSERT_EQ(gPropStore.giPropSetCount, 5);
    // These globals outlive a test, so the flag that changes a column width and the window
    // pointers used by ChangeUnits start from known values.
    gbSpreadShowsStreamProps = false;
    gfrmStreamPropSpread = gfrmTHXSpread = gfrmCompSpread = nullptr;
  }
  void TearDown() override {
    // The pointers may hold the address of this fixture's window, which is destroyed after
    // TearDown. Clearing them keeps the next test from drawing into a dead object.
    gfrmStreamPropSpread = gfrmTHXSpread = gfrmCompSpread = nullptr;
    PropertyRead::TearDown();
  }
  // The requested number can differ from the unit set used for factors and labels: 4 and 5 draw
  // with sets 1 and 2 but leave temperatures in kelvin. With resize false the call stands for a
  // redraw of a window already sized, as the step buttons do.
  static SpreadDraw draw(std::int16_t requested, bool resize = true) {
    return SpreadDraw{displayUnitSet(requested), requested, {}, std::nullopt, resize};
  }
  // Expected texts go through the program's own formatter, so the tests check which value, factor
  // and pattern a cell uses and not how digits are rounded.
  static std::string f(double v, const char* format) { return formatNumberPattern(v, format); }

  test::FakeSpreadWindow window;
  // Cells are addressed column first, then row, both from 1. This refers into the window above, so
  // it shows whatever was last drawn there.
  test::FakeSheet& sheet = window.sheet;
};

// Column 1 holds names, column 2 units and the points start at column 3. The longer phase sets the
// width: 2 + max(5, 8) = 10 columns, with six rows for each phase.
TEST_F(StreamTables, PropertyTableOfBothPhases) {
  NORVStreamPropOutput out;
  out.SetupSpread(window, 1, 1, 6, 6, draw(1));
  EXPECT_EQ(window.caption, "Stream  1 At 5.0 bar");
  EXPECT_EQ(sheet.maxRows, 12);
  EXPECT_EQ(sheet.maxColumns, 10);
  EXPECT_EQ(sheet.cell(1, 1), "Liquid Temperature");
  EXPECT_EQ(sheet.cell(1, 6), "Liquid Surface Tension");
  EXPECT_EQ(sheet.cell(1, 7), "Vapour Temperature");
  EXPECT_EQ(sheet.cell(1, 12), "Vapour Molecular Weight");
  // Molecular weight has no unit text.
  EXPECT_EQ(sheet.cell(2, 12), "");
  EXPECT_EQ(sheet.cell(2, 2), gsResultUnitLabels[8][1]);
  // Liquid in columns 3 to 7, vapour in 3 to 10.
  EXPECT_EQ(sheet.cell(3, 1), f(301.0 - 273.15, "####0.00"));
  EXPECT_EQ(sheet.cell(7, 1), f(305.0 - 273.15, "####0.00"));
  // Liquid ends at column 2 + 5 = 7, so column 8 is empty in the liquid rows while the vapour rows
  // run on to column 10.
  EXPECT_EQ(sheet.cell(8, 1), "");
  EXPECT_EQ(sheet.cell(10, 7), f(358.0 - 273.15, "####0.00"));
  // Molecular weight unconverted; the unset mark shown formatted.
  EXPECT_EQ(sheet.cell(10, 12), f(18.02f, "####0.00"));
  // The mark is not filtered out in this table: it is multiplied by the factor 1000 like a real
  // value and then formatted. The heat-release table leaves such a cell empty.
  EXPECT_EQ(sheet.cell(3, 6), f(1e-20 * 1000, "####0.00"));
  EXPECT_EQ(sheet.cell(3, 3), f(4001.0f * gfResultUnitFactors[10][1], "####0.000"));
  EXPECT_EQ(sheet.colourOf(3, 1), int(kWhiteColour));
  EXPECT_EQ(sheet.colourOf(2, 1), int(kButtonFaceColour));
  EXPECT_TRUE(window.plot.enabled);
  EXPECT_FALSE(window.units.visible);
  EXPECT_EQ(sheet.ColWidth(1), 2200);
  EXPECT_EQ(sheet.ColWidth(2), 900);
}

// With a single phase the table shrinks to six rows, and a set without points still gets six
// vapour labels. The stream argument stays 1 throughout, so the set number alone picks the data.
TEST_F(StreamTables, PropertyTableOfOnePhaseOrNone) {
  struct Case {
    std::int16_t set;
    const char* phase;
    int maxCols;
    bool plot;
  };
  // Columns are 2 plus the points of the longer phase, giving 5, 4, 2 and 3. Plotting needs more
  // than one point: set 4 with two can be plotted, set 2 with one point in each phase cannot. An
  // empty phase name marks the set that has both.
  const Case cases[] = {{3, "Vapour", 5, true}, {4, "Liquid", 4, true}, {5, "Vapour", 2, false},
                        {2, "", 3, false}};
  for (const Case& c : cases) {
    test::FakeSpreadWindow w;
    NORVStreamPropOutput().SetupSpread(w, 1, c.set, 6, 6, draw(1));
    EXPECT_EQ(w.sheet.maxColumns, c.maxCols) << c.set;
    EXPECT_EQ(w.plot.enabled, c.plot) << c.set;
    if (*c.phase == 0) {
      EXPECT_EQ(w.sheet.maxRows, 12);
      continue;
    }
    EXPECT_EQ(w.sheet.maxRows, 6) << c.set;
    for (int r = 1; r <= 6; ++r)
      EXPECT_EQ(w.sheet.cell(1, r).rfind(c.phase, 0), 0u) << c.set << " row " << r;
    EXPECT_NE(w.sheet.cell(2, 1), "") << c.set;
  }
}

// Requests 4 and 5 skip the shift by 273.15 but keep the other conversions of sets 1 and 2, so 301
// stays 301 while density and pressure are still scaled.
TEST_F(StreamTables, PropertyTableTemperatureScalesAndUnitColumn) {
  NORVStreamPropOutput out;
  out.SetupSpread(window, 1, 1, 6, 6, draw(4));
  EXPECT_EQ(sheet.cell(2, 1), "deg K");
  EXPECT_EQ(sheet.cell(2, 7), "deg K");
  EXPECT_EQ(sheet.cell(3, 1), f(301.0, "####0.00"));
  EXPECT_EQ(sheet.cell(2, 2), gsResultUnitLabels[8][1]);

  out.SetupSpread(window, 1, 1, 6, 6, draw(5));
  EXPECT_EQ(sheet.cell(3, 1), f(301.0, "####0.00"));
  EXPECT_EQ(sheet.cell(3, 2), f(901.0f * gfResultUnitFactors[8][2], "####0.000"));
  EXPECT_EQ(window.caption, "Stream  1 At " + f(5.0e5f * gfResultUnitFactors[3][2], "###0.0") +
                                " " + gsResultUnitLabels[3][2]);

  out.SetupSpread(window, 1, 1, 6, 6, draw(3));
  EXPECT_EQ(sheet.ColWidth(2), 900);
  // The flag is the sole difference between the two draws in set 3, so it accounts for the wider
  // unit column.
  gbSpreadShowsStreamProps = true;
  out.SetupSpread(window, 1, 1, 6, 6, draw(3));
  EXPECT_EQ(sheet.ColWidth(2), 1000);
}

// The step methods take stream and set by reference and move both. ChangeUnits gets neither, so
// the object has to remember where the last step went; otherwise a unit change would bring back
// the stream shown first.
TEST_F(StreamTables, PropertyTableStepsAndUnitChangeFollowTheStep) {
  NORVStreamPropOutput& out = gobjStreamPropOutput();
  out.Stream(1);
  giPropCurrentSet = 1;
  // ChangeUnits finds its window through this pointer, while the steps draw into the window they
  // are given.
  gfrmStreamPropSpread = &window;
  std::int16_t stream = 1, set = 1;
  out.NextStream(window, stream, set, draw(1, false));
  EXPECT_EQ(stream, 2);
  // A stream step lands on the first set of the new stream. From stream 1 that is set 3, passing
  // over set 2, which is stream 1's second pressure level.
  EXPECT_EQ(set, 3);
  EXPECT_TRUE(window.prevStream.enabled);
  EXPECT_TRUE(window.nextStream.enabled);
  EXPECT_FALSE(window.nextPressure.enabled);
  EXPECT_TRUE(window.units.visible);
  // The unit change redraws the stream the window shows.
  out.ChangeUnits(2);
  EXPECT_EQ(window.caption.substr(0, 9), "Stream  2");
  EXPECT_EQ(sheet.cell(1, 1), "Vapour Temperature");
  // The list counts from 0 and the unit sets from 1, so set 2 is entry 1.
  EXPECT_EQ(window.units.listIndex, 1);

  out.NextStream(window, stream, set, draw(1, false));
  out.NextStream(window, stream, set, draw(1, false));
  EXPECT_EQ(stream, 4);
  EXPECT_FALSE(window.nextStream.enabled);
  out.PreviousStream(window, stream, set, draw(1, false));
  out.PreviousStream(window, stream, set, draw(1, false));
  out.PreviousStream(window, stream, set, draw(1, false));
  EXPECT_EQ(stream, 1);
  EXPECT_EQ(set, 1);
  EXPECT_FALSE(window.prevStream.enabled);
  EXPECT_TRUE(window.nextPressure.enabled);

  out.NextPressure(window, stream, set, draw(1, false));
  EXPECT_EQ(set, 2);
  EXPECT_FALSE(window.nextPressure.enabled);
  EXPECT_TRUE(window.prevPressure.enabled);
  // At the last pressure level a further step leaves the set at 2 and raises no message, unlike a
  // stream step beyond the ends.
  out.NextPressure(window, stream, set, draw(1, false));
  EXPECT_EQ(set, 2);
  EXPECT_EQ(window.caption, "Stream  1 At 10.0 bar");
  out.PreviousPressure(window, stream, set, draw(1, false));
  EXPECT_EQ(set, 1);
  EXPECT_FALSE(window.prevPressure.enabled);
  EXPECT_TRUE(boxes.empty());
}

// A stream step beyond either end does move the caller's number, here to 0 and later to 5, but
// leaves the set alone, reports the missing data and keeps the old table on screen. The disabled
// button is what stops the user from going further.
TEST_F(StreamTables, StepsOntoStreamsWithoutDataSayNoData) {
  std::int16_t stream = 1, set = 1;
  NORVStreamPropOutput out;
  out.SetupSpread(window, 1, 1, 6, 6, draw(1));
  const std::string before = sheet.cell(3, 1);
  out.PreviousStream(window, stream, set, draw(1, false));
  EXPECT_EQ(stream, 0);
  EXPECT_EQ(set, 1);
  EXPECT_EQ(boxes, std::vector<std::string>{"No data available for stream  0"});
  EXPECT_EQ(sheet.cell(3, 1), before);
  EXPECT_FALSE(window.prevStream.enabled);
  // The caller's stream is still 0, so the pressure step is refused with a second message.
  out.NextPressure(window, stream, set, draw(1, false));
  EXPECT_EQ(boxes.size(), 2u);

  NORVTHXOutput thx;
  stream = 4, set = 5;
  thx.NextStream(window, stream, set, draw(1, false));
  EXPECT_EQ(stream, 5);
  EXPECT_EQ(boxes.back(), "No data available for stream  5");
  EXPECT_FALSE(window.nextStream.enabled);
}

// Here the points run downwards: one heading row plus four points makes five rows, and point n is
// in row n + 1.
TEST_F(StreamTables, HeatReleaseTable) {
  NORVTHXOutput out;
  out.SetupSpread(window, 1, 1, draw(1));
  EXPECT_EQ(window.caption, "Stream  1 At 5.0 bar");
  EXPECT_EQ(sheet.maxRows, 5);
  EXPECT_EQ(sheet.maxColumns, 4);
  EXPECT_EQ(sheet.rowTexts(1),
            (std::vector<std::string>{"Temperature (" + gsResultUnitLabels[2][1] + ")",
                                      "Spec Enth (" + gsResultUnitLabels[12][1] + ")",
                                      "Quality", "Eff Lat Heat (" + gsResultUnitLabels[12][1] + ")"}));
  EXPECT_EQ(sheet.rowTexts(2),
            (std::vector<std::string>{f(330 - 273.15, "####0.00"),
                                      f(1.0e5f * gfResultUnitFactors[12][1], "####0.00"),
                                      f(0, "####0.000"),
                                      f(2.0e5f * gfResultUnitFactors[12][1], "####0.00")}));
  // 1E-21 and 1E-19 shown, 1E-20 empty; beyond the last latent point the
  // fourth cell stays empty.
  EXPECT_EQ(sheet.cell(3, 3), f(1e-21, "####0.000"));
  EXPECT_EQ(sheet.cell(3, 4), f(1e-19, "####0.000"));
  EXPECT_EQ(sheet.cell(3, 5), "");
  // Latent heat is present at points 1 and 2, so the last latent point is 2; row 3 has a fourth
  // cell and row 4 does not.
  EXPECT_EQ(gPropStore.giPropLastLatentPoint[1], 2);
  EXPECT_NE(sheet.cell(4, 3), "");
  EXPECT_EQ(sheet.cell(4, 4), "");
  EXPECT_EQ(sheet.colourOf(2, 2), int(kWhiteColour));
  EXPECT_TRUE(window.plot.enabled);

  out.SetupSpread(window, 1, 1, draw(4));
  EXPECT_EQ(sheet.cell(1, 1), "Temperature (deg K)");
  EXPECT_EQ(sheet.cell(1, 2), f(330, "####0.00"));
  out.SetupSpread(window, 1, 1, draw(5));
  EXPECT_EQ(sheet.cell(1, 2), f(330, "####0.00"));
  EXPECT_EQ(sheet.cell(2, 2), f(1.0e5f * gfResultUnitFactors[12][2], "####0.00"));

  // Set 5 has no points, which leaves the heading row alone and nothing to plot.
  out.SetupSpread(window, 4, 5, draw(1));
  EXPECT_EQ(sheet.maxRows, 1);
  EXPECT_FALSE(window.plot.enabled);
}

// A step back from the first set changes nothing but still brings the buttons up to date.
TEST_F(StreamTables, HeatReleasePressureSteps) {
  std::int16_t stream = 1, set = 1;
  NORVTHXOutput& out = gobjTHXOutput();
  out.PreviousPressure(window, stream, set, draw(1, false));
  EXPECT_EQ(set, 1);
  EXPECT_FALSE(window.prevPressure.enabled);
  EXPECT_TRUE(window.nextPressure.enabled);
  out.NextPressure(window, stream, set, draw(1, false));
  EXPECT_EQ(set, 2);
  // Pressure() gives the set number reached, not a pressure value.
  EXPECT_EQ(out.Pressure(), 2);
  EXPECT_EQ(out.Stream(), 1);
  // The unit change redraws the set the window reached.
  gfrmTHXSpread = &window;
  out.ChangeUnits(1);
  EXPECT_EQ(window.caption, "Stream  1 At 10.0 bar");
}

// The table holds one row per component after the heading: components 3 to 7 fill rows 2 to 6.
// ChangeUnits is given a unit set only, so stream number and window pointer are put in place
// beforehand.
TEST_F(StreamTables, CompositionTable) {
  NORVStreamCompOutput out;
  gfrmCompSpread = &window;
  out.Stream(1);
  out.SetupSpread(window, 1, draw(1));
  EXPECT_EQ(window.caption, "Stream  1 composition");
  EXPECT_EQ(sheet.maxRows, 6);
  EXPECT_EQ(sheet.maxColumns, 7);
  EXPECT_EQ(sheet.cell(1, 1), "");
  EXPECT_EQ(sheet.cell(3, 1), "Data bank\nnumber");
  // The two-line heading in column 3 is why the first row has double height.
  EXPECT_EQ(sheet.RowHeight(1), 2 * sheet.RowHeight(2));
  EXPECT_EQ(sheet.cell(1, 2), gPropStore.gsComponentNames[3]);
  EXPECT_EQ(sheet.cell(1, 6), gPropStore.gsComponentNames[7]);
  const std::vector<std::string> row2 = {gPropStore.gsComponentNames[3], "Data bank", "17",
                                         "Two phase", f(44.1f, "####0.00"), "0.50", "0.25"};
  EXPECT_EQ(sheet.rowTexts(2), row2);
  EXPECT_EQ(sheet.cell(2, 4), "Direct input");
  EXPECT_EQ(sheet.cell(4, 4), "Liquid only");
  EXPECT_FALSE(window.prevStream.enabled);
  EXPECT_TRUE(window.nextStream.enabled);

  out.ChangeUnits(2);
  // None of the seven columns depends on the unit set, so the texts stay the same and just the
  // list entry moves.
  EXPECT_EQ(sheet.rowTexts(2), row2);
  EXPECT_TRUE(window.units.visible);
  EXPECT_EQ(window.units.listIndex, 1);

  // A stream without a composition section: one empty row.
  std::int16_t stream = 1;
  out.NextStream(window, stream, draw(1, false));
  EXPECT_EQ(stream, 2);
  EXPECT_EQ(out.Stream(), 2);
  EXPECT_EQ(sheet.maxRows, 2);
  EXPECT_EQ(sheet.rowTexts(2), std::vector<std::string>(7));
  // Setting the number to 3 by hand makes the step land on stream 4, the last one, where the next
  // button goes off.
  stream = 3;
  out.NextStream(window, stream, draw(1, false));
  EXPECT_FALSE(window.nextStream.enabled);
  EXPECT_TRUE(window.prevStream.enabled);
}

TEST_F(StreamTables, NumbersOutsideTheStoreReadAsNoData) {
  // Streams 0 and count + 1, sets 0 and count + 1, for each table: empty
  // tables, nothing read outside the store (AddressSanitizer watches).
  for (std::int16_t set : {0, 6, -1}) {
    test::FakeSpreadWindow w;
    NORVStreamPropOutput().SetupSpread(w, 0, set, 6, 6, draw(1));
    EXPECT_EQ(w.sheet.maxRows, 6) << set;
    EXPECT_EQ(w.sheet.maxColumns, 2) << set;
    EXPECT_EQ(w.caption, "Stream  0 At 0.0 bar") << set;
    // The same window is used again, so the row count also has to drop from the six of the
    // property table to the lone heading.
    NORVTHXOutput().SetupSpread(w, 5, set, draw(1));
    EXPECT_EQ(w.sheet.maxRows, 1) << set;
  }
  for (std::int16_t stream : {0, 5, -3}) {
    test::FakeSpreadWindow w;
    NORVStreamCompOutput().SetupSpread(w, stream, draw(1));
    EXPECT_EQ(w.sheet.maxRows, 2) << stream;
    EXPECT_EQ(w.sheet.rowTexts(2), std::vector<std::string>(7)) << stream;
  }
  // Unit sets outside 1 to 3 are refused by the unit tables.
  EXPECT_THROW(NORVStreamPropOutput().SetupSpread(window, 1, 1, 6, 6, draw(7)), std::out_of_range);
  EXPECT_THROW(NORVTHXOutput().SetupSpread(window, 1, 1, draw(-1)), std::out_of_range);
}

}  // namespace
}  // namespace keld::app
