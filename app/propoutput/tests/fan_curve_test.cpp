// The fan curve window's point sets from a fan section of the results.

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/inputaccess/dataset/unit_tables.h"
#include "app/propoutput/fan_curve.h"
#include "app/results/results_store.h"
#include "app/util/services/case_names.h"

namespace keld::app {
namespace {

// Feeds the fan graph builders from the global results store and compares the point sets they
// return. SetUp fills the unit tables, empties the store and writes twelve fan points and one
// operating point. Each test may then alter those globals before calling fanPowerCurves or
// fanPressureCurves with a unit set from 1. The power graph returns three sets: fan curve,
// vertical operating line and horizontal operating line. The pressure graph puts a resistance
// curve in second place, which moves its operating lines to indexes 2 and 3.
class FanCurve : public ::testing::Test {
 protected:
  void SetUp() override {
    sb_InitUnitTables();
    sb_InitUnitLabelList();
    clearResultsStore();
    // A falling fan curve (pressure 500 to 60, power 20 to 9) over flows
    // 0 to 22 and a resistance rising with the square of the flow.
    for (int p = 1; p <= 12; ++p) {
      const float flow = 2.0f * float(p - 1);
      gfFanCurve[p][10] = flow;
      gfFanCurve[p][11] = 500.0f - 40.0f * float(p - 1);
      gfFanCurve[p][12] = 20.0f - float(p - 1);
      gfFanCurve[p][14] = flow * flow;
    }
    // Element 1 is the operating flow, 2 the operating pressure and 9 the operating power, so the
    // lines start from (10, 100) in one graph and (10, 5) in the other.
    gfFanOperatingPoint[1] = 10.0f;
    gfFanOperatingPoint[2] = 100.0f;
    gfFanOperatingPoint[9] = 5.0f;
  }
  void TearDown() override { clearResultsStore(); }
};

TEST_F(FanCurve, OperatingLinesRunToZeroInElevenEvenSteps) {
  // Factors of 1 for pressure (21), power (28) and flow (30) let the expected values below be the
  // stored numbers themselves.
  for (int q : {21, 28, 30})
    gfResultUnitFactors[q][1] = 1.0f;
  const FanCurveGraph power = fanPowerCurves(1);
  ASSERT_EQ(power.sets.size(), 3u);
  const FanCurveSet& down = power.sets[1];
  const FanCurveSet& back = power.sets[2];
  ASSERT_EQ(down.points.size(), 12u);
  ASSERT_EQ(back.points.size(), 12u);
  for (const auto& pt : down.points)
    EXPECT_FLOAT_EQ(pt.x, 10.0f);
  // Only the power graph lifts its vertical line by 0.001.
  EXPECT_FLOAT_EQ(down.points[0].y, 5.001f);
  // Twelve points make eleven steps, so the power falls by 5 / 11 = 0.454545 a step: 5 - 0.454545
  // + 0.001 = 4.54645. The lift is still there at the end, which is why the last point is 0.001
  // and not 0.
  EXPECT_NEAR(down.points[1].y, 4.54645f, 1e-5);
  EXPECT_NEAR(down.points[11].y, 0.001f, 1e-6);
  for (const auto& pt : back.points)
    EXPECT_FLOAT_EQ(pt.y, 5.0f);
  EXPECT_FLOAT_EQ(back.points[0].x, 10.0f);
  EXPECT_NEAR(back.points[1].x, 9.090909f, 1e-5);
  EXPECT_NEAR(back.points[11].x, 0.0f, 1e-5);

  const FanCurveGraph pressure = fanPressureCurves(1);
  ASSERT_EQ(pressure.sets.size(), 4u);
  EXPECT_FLOAT_EQ(pressure.sets[2].points[0].y, 100.0f);
  // The pressure line has no lift, so it ends at 0 itself.
  EXPECT_NEAR(pressure.sets[2].points[11].y, 0.0f, 1e-5);
  EXPECT_FLOAT_EQ(pressure.sets[3].points[5].y, 100.0f);
}

TEST_F(FanCurve, SetsCarryTheirLegendsColoursAndLineStyles) {
  const FanCurveGraph power = fanPowerCurves(1);
  EXPECT_EQ(power.xTitle, "Volume Flow," + gsResultUnitLabels[30][1]);
  EXPECT_EQ(power.yTitle, "Power," + gsResultUnitLabels[28][1]);
  EXPECT_EQ(power.sets[0].legend, "Actual fan performance");
  EXPECT_EQ(power.sets[0].colour, 11);
  EXPECT_EQ(power.sets[0].lineStyle, kFanLineMarked);
  EXPECT_EQ(power.sets[2].legend, "");
  for (int s : {1, 2}) {
    EXPECT_EQ(power.sets[s].colour, 9);
    EXPECT_EQ(power.sets[s].lineStyle, kFanLineSolid);
  }
  // Point s + 1 holds the power 20 - s, and set 1's factor is applied here because this test
  // leaves the unit tables as SetUp filled them.
  for (int s = 0; s < 12; ++s)
    EXPECT_FLOAT_EQ(power.sets[0].points[s].y, (20.0f - float(s)) * gfResultUnitFactors[28][1]);

  const FanCurveGraph pressure = fanPressureCurves(1);
  EXPECT_EQ(pressure.yTitle, "St.Pressure," + gsResultUnitLabels[21][1]);
  EXPECT_EQ(pressure.sets[1].legend, "System resistance");
  EXPECT_EQ(pressure.sets[1].colour, 12);
  EXPECT_EQ(pressure.sets[1].lineStyle, kFanLineDashed);
  EXPECT_EQ(pressure.sets[3].legend, "");

  // The kind of point names both graphs' operating lines.
  struct Case {
    std::int16_t kind;
    const char* legend;
  };
  for (const Case c : {Case{1, "Fan operating point"}, Case{0, "Exchanger operating point"},
                       Case{2, "Exchanger operating point"}}) {
    // The mode is read when the curves are built, so both graphs are built again for each kind.
    // Only kind 1 gives the fan wording; 0 and 2 share the other.
    giFanCurveMode = c.kind;
    EXPECT_EQ(fanPowerCurves(1).sets[1].legend, c.legend) << c.kind;
    EXPECT_EQ(fanPressureCurves(1).sets[2].legend, c.legend) << c.kind;
  }
}

TEST_F(FanCurve, ResistanceStopsOnceAboveBothPressures) {
  // Resistances 0, 4, 16, 36, 64, 100, 144, 196, 256, ...; operating
  // pressure 100, first fan pressure 150. Point p is left out when both
  // r(p-2) > 100 and r(p) > 150, that is from point 9 (r(7) = 144).
  gfFanCurve[1][11] = 150.0f;
  const FanCurveSet resistance = fanPressureCurves(1).sets[1];
  for (int p = 1; p <= 12; ++p) {
    const auto& pt = resistance.points[std::size_t(p - 1)];
    // Point 8 is the edge case: r(8) = 196 is above 150, but r(6) is exactly 100 and not above it,
    // so the point is still drawn.
    EXPECT_EQ(pt.leftOut, p >= 9) << p;
    if (!pt.leftOut) {
      EXPECT_FLOAT_EQ(pt.y, gfFanCurve[p][14]) << p;
    }
  }
  // Points 1 and 2 are always drawn, whatever their resistance.
  gfFanCurve[1][14] = gfFanCurve[2][14] = 1.0e6f;
  // Point 3 looks back to point 1 and point 4 to point 2, so raising all four meets both
  // conditions for points 3 and 4.
  gfFanCurve[3][14] = gfFanCurve[4][14] = 1.0e6f;
  const FanCurveSet high = fanPressureCurves(1).sets[1];
  EXPECT_FALSE(high.points[0].leftOut);
  EXPECT_FALSE(high.points[1].leftOut);
  EXPECT_TRUE(high.points[2].leftOut);
  EXPECT_TRUE(high.points[3].leftOut);
}

TEST_F(FanCurve, UnitSetsConvertAndOutsideSetsFallBackToSi) {
  // The argument is a selection counted from 0 and the result a unit set counted from 1. A
  // selection outside 0 to 2 gives set 1.
  EXPECT_EQ(fanCurveUnitSet(0), 1);
  EXPECT_EQ(fanCurveUnitSet(2), 3);
  EXPECT_EQ(fanCurveUnitSet(-1), 1);  // no selection
  EXPECT_EQ(fanCurveUnitSet(3), 1);
  const FanCurveGraph british = fanPowerCurves(2);
  // Index 3 is the fourth point: flow 2 * 3 = 6 and power 20 - 3 = 17, each times its factor in
  // set 2.
  EXPECT_FLOAT_EQ(british.sets[0].points[3].x, 6.0f * gfResultUnitFactors[30][2]);
  EXPECT_FLOAT_EQ(british.sets[0].points[3].y, 17.0f * gfResultUnitFactors[28][2]);
  EXPECT_EQ(british.xTitle, "Volume Flow," + gsResultUnitLabels[30][2]);
  // The fallback belongs to fanCurveUnitSet alone; the curve builder itself refuses a set outside
  // the tables.
  EXPECT_THROW(fanPowerCurves(4), std::out_of_range);
}

TEST_F(FanCurve, WithoutAFanSectionTheCurvesAreZeros) {
  clearResultsStore();
  gsCaseStem = "/cases/demo";
  const FanCurveGraph power = fanPowerCurves(1);
  for (const auto& set : power.sets)
    for (const auto& pt : set.points)
      EXPECT_NEAR(pt.y, 0.0f, 0.0011f);
  EXPECT_EQ(fanCurveUnitSet(0), 1);
  EXPECT_EQ(fanCurveFileCaption(), "File: /cases/demo");
  gsCaseStem.clear();
}

}  // namespace
}  // namespace keld::app
