// The stream property and heat-release plots over a recording plot window.

#include <gtest/gtest.h>

#include <cmath>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/propoutput/pp_output.h"
#include "app/propoutput/prop_windows.h"
#include "app/propoutput/stream_tables.h"
#include "app/propoutput/tests/plot_fakes.h"
#include "app/propoutput/tests/property_fixture.h"
#include "app/util/number_text.h"

namespace keld::app {
namespace {

using test::Row;

// Draws stream property and heat-release plots into a recording window and compares captions,
// axes, curves and buttons with a store of known numbers. The fixture reads three streams whose
// sets are numbered on through the file: 1 and 2 for stream 1, 3 to 5 for stream 2, and 6 for
// stream 3. Point values follow simple formulas, so the expected ratios and conversions can be
// worked out by hand. The colours here keep red in the lowest byte, so blue is 0xFF0000, and brown
// is red 128 with green 64.
constexpr std::uint32_t kBlue = 0xFF0000, kGreen = 0x00FF00, kCyan = 0xFFFF00, kRed = 0x0000FF,
                        kBrown = 128 + 256 * 64, kGrey = 128 + 256 * 128 + 65536 * 128,
                        kLightGrey = 192 + 256 * 192 + 65536 * 192;

// Temperatures run 310, 320 and so on, and the density of point p is 900 - p + shift. The shift
// sets the levels apart: point 1 has 900 at level 1 and 901 at level 2. The last column holds
// 1e-20, the unset mark.
std::vector<Row> liquid(int n, double shift = 0) {
  std::vector<Row> rows;
  for (int p = 1; p <= n; ++p)
    rows.push_back({300.0 + 10 * p, 900.0 - p + shift, 4000.0 + p, 0.001 * p, 0.6, 1e-20});
  return rows;
}
// Starts at 410 and differs from the liquid in its size of values, so curves of the two phases
// cannot be confused.
std::vector<Row> vapour(int n, double shift = 0) {
  std::vector<Row> rows;
  for (int p = 1; p <= n; ++p)
    rows.push_back({400.0 + 10 * p, 2.0 + p + shift, 2000.0 + p, 1e-5 * p, 0.02, 18});
  return rows;
}

// Stream 1: two levels with liquid and vapour points and their heat-release
// curves; stream 2: three levels with liquid points only, the last with
// none; stream 3: one liquid point.
class StreamPlots : public test::PropertyRead {
 protected:
  void SetUp() override {
    PropertyRead::SetUp();
    sb_InitUnitLabelList();
    std::string s = test::conp(3, 6);
    for (int k = 1; k <= 2; ++k) {
      test::Prop p{.stream = 1, .set = double(k), .pressure = 5.0e5 * k};
      // The level number is the shift, which puts the largest liquid density of stream 1 in level
      // 2.
      p.liquid = liquid(3, k);
      p.vapour = vapour(4, k);
      // Column 3, the quality, runs 0, unset, 1. A true zero stands beside the mark 1e-20, so the
      // two must be told apart.
      p.twoPhase = {{330, 1.0e5, 0, 2.0e5, 1e-20, 1e-20},
                    {340, 2.0e5, 1e-20, 1.9e5, 1e-20, 1e-20},
                    {350, 3.0e5, 1, 1e-20, 1e-20, 1e-20}};
      s += test::prop(p) + test::sthx(1, k, 2, 300 + k);
    }
    for (int k = 3; k <= 5; ++k) {
      // Sets 3 to 5 lie at 2, 3 and 4 x 1.0e5 Pa.
      test::Prop p{.stream = 2, .set = double(k), .pressure = 1.0e5 * (k - 1)};
      if (k < 5) p.liquid = liquid(4);
      s += test::prop(p);
    }
    test::Prop one{.stream = 3, .set = 6, .pressure = 1.0e5};
    one.liquid = liquid(1);
    readProperties(s + test::prop(one));
    ASSERT_TRUE(boxes.empty()) << boxes.front();
  }
  // Builds the pressure text expected in captions and curve names, with the same factor, pattern
  // and label as the tables: 5.0e5 Pa in set 1 gives " At 5.0 bar". The cast keeps the product in
  // the stored value's precision.
  static std::string pressure(double pa, int set = 1) {
    return " At " + formatNumberPattern(float(pa) * gfResultUnitFactors[3][std::size_t(set)], "###0.0") +
           " " + gsResultUnitLabels[3][std::size_t(set)];
  }
  test::FakePlotWindow window;
};

TEST_F(StreamPlots, DefaultRelativePlotOfTheLowestLevel) {
  // The set is passed by reference: 0 asks for the stream's lowest level, and the plot writes the
  // level it chose back.
  std::int16_t set = 0;
  NORVStreamPropOutput out;
  out.Plot(window, 10, 1, set, 10, 1, 1, true, {}, true, false);
  EXPECT_EQ(set, 1);
  EXPECT_EQ(giPropCurrentSet, 1);
  EXPECT_EQ(window.caption, "Stream  1" + pressure(5.0e5));
  ASSERT_EQ(window.graphs.size(), 1u);
  test::FakeGraph& g = window.graph();
  EXPECT_EQ(g.title, "Ratio to maximum value for given property");
  EXPECT_EQ(g.axes[1].title, "");
  EXPECT_EQ(g.axes[0].title, "Temperature  (" + gsResultUnitLabels[2][1] + ")");
  // Five liquid properties and four vapour properties.
  ASSERT_EQ(g.curves.size(), 9u);
  // The colours start again with the vapour, so blue stands for both densities; the line pattern
  // is what separates the phases.
  const std::uint32_t colours[] = {kBlue, kGreen, kRed, kBrown, kGrey, kBlue, kGreen, kRed, kBrown};
  for (std::size_t c = 0; c < 9; ++c) {
    EXPECT_EQ(g.curves[c].colour, colours[c]) << c;
    EXPECT_EQ(g.curves[c].pattern, c < 5 ? 196607u : 65280u) << c;
  }
  EXPECT_EQ(g.curves[0].name, "Liquid Density");
  EXPECT_EQ(g.curves[5].name, "Vapour Density");
  // Liquid density of point 1 over the largest liquid density of both levels.
  ASSERT_EQ(g.curves[0].points.size(), 3u);
  EXPECT_NEAR(g.curves[0].points[0].first, 310 - 273.15, 1e-4);
  // Point 1 of level 1 is 900 - 1 + 1 = 900, and the maximum is taken over both levels, 900 - 1 +
  // 2 = 901. The curve therefore does not reach 1, and levels stay comparable.
  EXPECT_NEAR(g.curves[0].points[0].second, 900.0 / 901.0, 1e-6);
  // The unset mark of the surface tension is drawn at its real temperature.
  EXPECT_EQ(g.curves[4].points.size(), 3u);
  // The lowest of two levels can only step upwards, and the first stream only forwards.
  EXPECT_TRUE(window.nextPressure.enabled);
  EXPECT_FALSE(window.prevPressure.enabled);
  EXPECT_FALSE(window.prevStream.enabled);
  EXPECT_TRUE(window.nextStream.enabled);
  EXPECT_TRUE(window.nextStream.visible && window.prevPressure.visible);
  EXPECT_EQ(window.refreshes, 1);
  EXPECT_TRUE(window.shown);
  EXPECT_EQ(window.geometry.width, 0) << "sizes 0 keep the window's";
}

TEST_F(StreamPlots, PerLevelPlotOfOneQuantity) {
  std::int16_t set = 3;
  NORVStreamPropOutput out;
  out.Plot(window, 3, 2, set, 10, 1, 1, true, {9000, 6000, 100, 200}, true, false);
  test::FakeGraph& g = window.graph();
  EXPECT_EQ(window.caption, "Stream  2");
  EXPECT_EQ(g.title, "Liquid/Viscosity for Stream  2");
  EXPECT_EQ(g.axes[1].title, "Viscosity (" + gsResultUnitLabels[9][1] + ")");
  // One curve for each of the stream's three levels, not just for the set passed in.
  ASSERT_EQ(g.curves.size(), 3u);
  const std::uint32_t colours[] = {kBlue, kGreen, kCyan};
  for (std::size_t c = 0; c < 3; ++c) {
    EXPECT_EQ(g.curves[c].colour, colours[c]);
    EXPECT_EQ(g.curves[c].pattern, 196607u);
  }
  EXPECT_EQ(g.curves[0].name, pressure(2.0e5));
  EXPECT_EQ(g.curves[2].name, pressure(4.0e5));
  EXPECT_EQ(g.curves[0].points.size(), 4u);
  // The second point's viscosity is 0.001 x 2.
  EXPECT_NEAR(g.curves[0].points[1].second, 0.002f * gfResultUnitFactors[9][1], 1e-6);
  EXPECT_TRUE(g.curves[2].points.empty()) << "a level without points keeps its curve";
  // All levels are in the picture already, so neither pressure step has a use.
  EXPECT_FALSE(window.nextPressure.enabled || window.prevPressure.enabled);
  EXPECT_TRUE(window.prevStream.enabled && window.nextStream.enabled);
  EXPECT_EQ(window.geometry.width, 9000);
  // The four geometry values are width, height, left and top.
  EXPECT_EQ(window.geometry.top, 200);
}

TEST_F(StreamPlots, TooFewPointsSayNotEnoughData) {
  for (std::int16_t stream : {2, 3}) {
    test::FakePlotWindow w;
    std::int16_t set = 0;
    // Stream 2 has liquid points only, so vapour density finds none; stream 3 has a single point
    // for all its properties. Both fall below the two points a curve needs.
    const std::int16_t choice = stream == 2 ? 6 : 10;  // vapour density; all properties
    NORVStreamPropOutput().Plot(w, choice, stream, set, 10, 1, 1, true, {}, true, false);
    EXPECT_TRUE(w.graphs.empty());
    EXPECT_FALSE(w.shown);
  }
  EXPECT_EQ(boxes, std::vector<std::string>(
                       2, "Not enough data for a graph (ie only 0 or 1 data points)"));
}

TEST_F(StreamPlots, RelativePlotSkipsAPhaseWithoutPointsAndTemperatureScales) {
  std::int16_t set = 3;
  NORVStreamPropOutput out;
  out.Plot(window, 10, 2, set, 10, 1, 4, true, {}, true, false);
  test::FakeGraph& g = window.graph();
  ASSERT_EQ(g.curves.size(), 5u);
  for (const auto& c : g.curves)
    EXPECT_EQ(c.name.rfind("Liquid", 0), 0u);
  EXPECT_EQ(g.axes[0].title, "Temperature  (deg K)");
  // Requested set 4 leaves the first liquid temperature, 310 K, as stored.
  EXPECT_NEAR(g.curves[0].points[0].first, 310.0, 1e-4);
  // Set 3 is the lowest of stream 2's levels, although its number is not 1.
  EXPECT_TRUE(window.nextPressure.enabled);
  EXPECT_FALSE(window.prevPressure.enabled);

  // The kept unit set: a later plot that uses it draws in British.
  test::FakePlotWindow british;
  out.Plot(british, 1, 1, set, 10, 2, 2, false, {}, true, false);
  test::FakePlotWindow later;
  // Display set 1 is passed, but the final true makes the plot use the set kept from the previous
  // call, 2. So 310 K is drawn at 310 x 9 / 5 - 459.67 = 98.33. The false before it leaves the
  // window unshown.
  out.Plot(later, 1, 1, set, 10, 1, 2, false, {}, false, true);
  EXPECT_EQ(later.graph().axes[1].title, "Density (" + gsResultUnitLabels[8][2] + ")");
  EXPECT_NEAR(later.graph().curves[0].points[0].first, 310.0 * 9 / 5 - 459.67, 1e-3);
  EXPECT_FALSE(later.shown);
}

TEST_F(StreamPlots, HeatReleaseStandardPlot) {
  NORVTHXOutput out;
  out.Plot(window, 2, 1, 1, 1, 1, true, {}, true, false);
  test::FakeGraph& g = window.graph();
  EXPECT_EQ(window.caption, "Stream  1");
  EXPECT_EQ(g.title, "Temperature/Specific Enthalpy Plot  for Stream  1");
  EXPECT_EQ(g.axes[1].title, "Temperature (" + gsResultUnitLabels[2][1] + ")");
  EXPECT_EQ(g.axes[0].title, "Specific Enthalpy (" + gsResultUnitLabels[12][1] + ")");
  // Each of the two levels gives an interpolated curve and a curve of its own points; the
  // interpolated ones come first.
  ASSERT_EQ(g.curves.size(), 4u);
  for (int c : {0, 1}) {
    EXPECT_EQ(g.curves[std::size_t(c)].name, "Interpolated");
    EXPECT_EQ(g.curves[std::size_t(c)].colour, kLightGrey);
    EXPECT_EQ(g.curves[std::size_t(c)].pattern, 196607u);
    EXPECT_EQ(g.curves[std::size_t(c)].points.size(), 120u);
  }
  // The interpolated curve of set 2: temperature 302 + k over 1000 k J/kg.
  EXPECT_NEAR(g.curves[1].points[0].first, 1000.0 * gfResultUnitFactors[12][1], 1e-6);
  EXPECT_NEAR(g.curves[1].points[0].second, 303 - 273.15, 1e-3);
  EXPECT_EQ(g.curves[2].colour, kBlue);
  EXPECT_EQ(g.curves[3].colour, kGreen);
  for (int c : {2, 3}) {
    EXPECT_EQ(g.curves[std::size_t(c)].marker, 4);
    EXPECT_FLOAT_EQ(g.curves[std::size_t(c)].markerSize, 0.25f);
    // Pattern 0 with a marker draws the points alone, so the grey interpolated line shows between
    // them.
    EXPECT_EQ(g.curves[std::size_t(c)].pattern, 0u);
    EXPECT_EQ(g.curves[std::size_t(c)].points.size(), 3u);
  }
  EXPECT_EQ(g.curves[3].name, pressure(1.0e6));
  EXPECT_TRUE(window.nextStream.visible && window.prevStream.visible);
  EXPECT_FALSE(window.prevStream.enabled);
  EXPECT_TRUE(window.nextStream.enabled);
  EXPECT_FALSE(window.nextPressure.visible || window.prevPressure.visible);

  // Quality over enthalpy: a converted y in the unset band is left out;
  // kelvin with requested set 4.
  test::FakePlotWindow quality;
  out.Plot(quality, 1, 3, 1, 1, 4, false, {}, true, false);
  EXPECT_EQ(quality.graph().axes[0].title, "Temperature (deg K)");
  // Of the qualities 0, 1e-20 and 1, the middle one is unset and dropped; the real 0 stays.
  EXPECT_EQ(quality.graph().curves[2].points.size(), 2u);
  EXPECT_NEAR(quality.graph().curves[2].points[0].first, 330.0, 1e-4);
}

TEST_F(StreamPlots, HeatReleaseLatentHeatOfTenLevels) {
  std::string s = test::conp(1, 10);
  for (int k = 1; k <= 10; ++k) {
    test::Prop p{.stream = 1, .set = double(k), .pressure = 1.0e5 * k};
    p.twoPhase = {{330, 1.0e5, 0, 2.0e5, 1e-20, 1e-20}, {340, 2.0e5, 0.5, 1.9e5, 1e-20, 1e-20}};
    s += test::prop(p);
  }
  // Replaces the fixture's store with one stream of ten levels, more than there are colours.
  readProperties(s);
  NORVTHXOutput().Plot(window, 2, 4, 1, 1, 1, true, {}, true, false);
  test::FakeGraph& g = window.graph();
  // No interpolated sections were read, so there is just one curve for each level.
  ASSERT_EQ(g.curves.size(), 10u);
  // The ninth curve starts the colours again at blue, and a second line pattern tells it from the
  // first.
  for (std::size_t c = 0; c < 10; ++c)
    EXPECT_EQ(g.curves[c].pattern, c < 8 ? 196607u : 52428u) << c;
  EXPECT_EQ(g.curves[8].colour, kBlue);
  EXPECT_EQ(g.curves[9].colour, kGreen);
  EXPECT_EQ(g.curves[0].points.size(), 2u);
  // Without interpolated curves beneath them the points are joined by a line and carry no marker.
  EXPECT_EQ(g.curves[0].marker, -1);
  // Stream 1 of 1: both stream buttons shown and off.
  EXPECT_TRUE(window.nextStream.visible && window.prevStream.visible);
  EXPECT_FALSE(window.nextStream.enabled || window.prevStream.enabled);
}

TEST_F(StreamPlots, HeatReleaseColumnsOutsideTheTableAreRefused) {
  NORVTHXOutput out;
  // 4 on x and 5 on y lie outside the columns. On y, 4 is still accepted, as the latent heat plot
  // shows.
  EXPECT_THROW(out.Plot(window, 4, 1, 1, 1, 1, true, {}, true, false), std::out_of_range);
  EXPECT_THROW(out.Plot(window, 2, 5, 1, 1, 1, true, {}, true, false), std::out_of_range);
  // The columns are checked before any graph is made, so a refused call leaves the window empty.
  EXPECT_TRUE(window.graphs.empty());
  // A stream without sets: titles and no curves.
  out.Plot(window, 2, 1, 9, 1, 1, true, {}, true, false);
  // Stream 9 does not exist; the heat-release plot still builds its graph, where the property plot
  // would show a message and none.
  EXPECT_TRUE(window.graph().curves.empty());
}

}  // namespace
}  // namespace keld::app
