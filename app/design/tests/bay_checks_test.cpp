// The fan, bay and bundle checks of a selected point, the alternative
// designs and the results of the selected point.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/design/bbdsgscr.h"
#include "app/design/other_des_calcs.h"
#include "app/design/tests/design_fixture.h"

namespace keld::app::design::testing {
namespace bay_checks_test {

// The tests put their inputs into the shared globals, run one or more design procedures and read
// the outcome back from those globals: giAltDesign and gfAltDesign hold the layouts,
// giDesignStatus how far the check got, and prompt.boxes the messages shown. The globals outlive a
// call, so a loop over cases resets them before each case. sb_SelectedDesignResults works from row
// 1 of the alternatives, so it runs after the checks or after that row has been filled by hand.
class BayChecks : public DesignTest {};

TEST_F(BayChecks, AlternativesOfADefaultPoint) {
  defaultPoint();
  sb_CheckBaysAndBundles();
  ASSERT_EQ(giDesignStatus, 2) << (prompt.boxes.empty() ? "" : prompt.boxes[0]);
  ASSERT_FALSE(gbDesignCalcError);
  EXPECT_TRUE(prompt.boxes.empty());
  int rows = 0;
  for (int r = 1; r <= kAltDesigns; ++r) {
    const auto& row = giAltDesign[static_cast<std::size_t>(r)];
    const auto& real = gfAltDesign[static_cast<std::size_t>(r)];
    // Column 4 is the tubes per bundle row. A 0 there marks an unused row, whose other integer
    // columns must be 0 as well.
    if (row[4] == 0) {
      for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(row[static_cast<std::size_t>(c)], 0);
      continue;
    }
    ++rows;
    SCOPED_TRACE("row " + std::to_string(r));
    // Fans plus bundles over the whole design: 2 bays with 3 bundles and 2 fans each give 2 * (3 +
    // 2) = 10.
    EXPECT_EQ(row[1], row[2] * (row[3] + row[6]));
    EXPECT_EQ(row[5], 2);
    EXPECT_GE(real[2], gfMinFanCoverage);
    EXPECT_LE(real[2], gfMaxFanCoverage);
    // A strict lower bound of 0.1 that holds besides gfMinFanCoverage; FanChoice below tests the
    // exact value.
    EXPECT_GT(real[2], 0.1f);
    // The bays cover the selected width, the ratio is whole bays over the exact number.
    const double nbays = gdSelWidth / (gfDesTubePitch * row[3] * row[4]);
    // Adding 0.99 instead of 1 forgives a shortfall of up to a hundredth of a bay: 2.005 bays stay
    // 2, while 2.02 bays become 3.
    EXPECT_EQ(row[2], static_cast<int>(std::floor(nbays + 0.99)));
    EXPECT_NEAR(real[1], std::floor(nbays + 0.99) / nbays, 1e-6);
    EXPECT_GE(row[4], giBundleTubesMin);
    EXPECT_LE(row[4], giBundleTubesMax);
    // The cut-off is relative to the ratio of row 1, not to 1.0. Rows beyond it carry -1 and stay
    // out of the ordering checked below.
    EXPECT_EQ(row[7], real[1] / gfAltDesign[1][1] > gfCutOffAreaRatio ? -1 : 1);
  }
  // With fewer than two rows the ordering loop below would compare nothing and pass.
  EXPECT_GE(rows, 2);
  // The rows inside the cut-off are in ascending fans + bundles.
  for (int r = 2; r <= rows; ++r)
    if (giAltDesign[static_cast<std::size_t>(r)][7] == 1) {
      EXPECT_LE(giAltDesign[static_cast<std::size_t>(r - 1)][1],
                giAltDesign[static_cast<std::size_t>(r)][1]);
    }

  sb_SelectedDesignResults();
  ASSERT_FALSE(gbDesignCalcError);
  EXPECT_EQ(giSelTubesPerRow, 164) << "10.4 m at 0.0635 m is 163.78 tubes";
  // The overall resistance is the tube side and the air side in series, and the overall
  // coefficient is its reciprocal.
  EXPECT_FLOAT_EQ(gfSelResistance, 1.0f / gfSelTubeHtc + 1.0f / gfSelAirHtc);
  EXPECT_FLOAT_EQ(gfSelOverallHtc * gfSelResistance, 1.0f);
  EXPECT_NEAR(gfSelTubeHtc / gfSelTubeHtcRef, std::pow(2.0 / 164.0, 0.8), 1e-6);
  // Outside surface of the bare tubes: 9 m long, 164 per row, 4 rows, 25.4 mm in diameter, about
  // 471 m2.
  EXPECT_NEAR(gfSelArea, 9.0 * 164 * 4 * 3.14159 * 0.0254, 1e-2);
  const auto& first = giAltDesign[1];
  // The width ratio uses the layout of row 1, bays * bundles * tubes per row * pitch, over the
  // selected width of 10.4 m.
  EXPECT_NEAR(gfSelWidthRatio, first[2] * first[3] * first[4] * 0.0635 / 10.4, 1e-6);
}

TEST_F(BayChecks, LimitsAndTheirStops) {
  struct Case {
    void (*set)();
    const char* title;
    std::string text;
  };
  const Case kCases[] = {
      {[] {
         // One fan needs 1.5 * 2.0 = 3.0 m of tube, more than the 2.9 m selected, so the whole
         // number of fans is 0 for all four diameters.
         gdSelTubeLength = 2.9;
         gfFanDiaAllowance = 1.5f;
         gfFanDia = {2.0f, 2.0f, 2.0f, 2.0f};
       },
       "Fan Check",
       "The selected tube length is too small for any fans to be fitted.\nPlease select a smaller "
       "fan or longer tubes."},
      {[] {
         // With an allowance of 2.0 a bay must be at least 2 D wide, while a coverage of 0.59
         // permits at most about 0.67 D, so the limits cross whatever the diameter.
         gfMinFanCoverage = 0.59f;
         gfMaxFanCoverage = 0.6f;
         gfFanDiaAllowance = 2.0f;
       },
       "Bay Width Check",
       "The minimum bay width is bigger than the permissible maximum bay width, please try\n(1) "
       "different fan sizes and/or \n(2) a smaller minimum fan coverage ratio and/or\n(3) a larger "
       "maximum fan coverage ratio and/or\n(4) a smaller fan allowance ratio"},
      {[] { gfMinBundleWidth = 3.0f; }, "Bundle Width Check",
       "Minimum bundle width is bigger than the maximum bundle width, please check bundle widths"},
      {[] {
         // The minimum stays below the maximum so that the bundle width check passes and the
         // comparison with the bay width is reached.
         gfMinBundleWidth = 7.0f;
         gfMaxBundleWidth = 8.0f;
       },
       "Bay/bundle Check",
       "Maximum bay width is smaller than the minimum bundle width, please check fan diameters "
       "and/or bundle widths"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.title);
    resetDesignGlobals();
    prompt.boxes.clear();
    defaultPoint();
    c.set();
    sb_CheckBaysAndBundles();
    // A design refused by a limit is a normal outcome: it sets gbDesignCheckFailed and status 1,
    // but not the calculation error flag.
    EXPECT_FALSE(gbDesignCalcError);
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0],
              std::string(c.title) + "|" + c.text + "|" + std::to_string(kWarning));
    EXPECT_EQ(giDesignStatus, 1);
    EXPECT_TRUE(gbDesignCheckFailed);
    EXPECT_FALSE(gbDesignCalcError);
  }
}

TEST_F(BayChecks, BundleTubesMeetingAtOne) {
  defaultPoint();
  // At 0.1 m the widths below are 25.1 and 24.7 pitches; half a pitch less gives the figures
  // beside them. Without side frames nothing else comes off, and both limits end at 25, a range of
  // one value.
  gfDesTubePitch = 0.1f;
  gfSideFrameWidth = 0.0f;
  gfMaxBundleWidth = 2.51f;  // 24.6 pitches
  gfMinBundleWidth = 2.47f;  // 24.2 pitches
  sb_CheckFanAndBayLimits();
  EXPECT_EQ(giBundleTubesMax, 25);
  EXPECT_EQ(giBundleTubesMin, 25);
  // Fans: Int(9 / (1.15 D)) along the tube, bay widths from the coverage limits.
  EXPECT_EQ(giFansPerBayOfFan[0], 2);
  EXPECT_EQ(giFansPerBayOfFan[3], 1);
  // Area of two fans per metre of tube, about 1.62 m. Coverage 0.4 gives a widest bay of 4.05 m.
  // Coverage 0.6 would allow 2.70 m, but the allowance needs 1.15 * 3.048 = 3.51 m, so that
  // decides the minimum.
  const double a = 3.14159 / 4 * 3.048 * 3.048 * 2 / 9.0;
  EXPECT_NEAR(gfBayWidthMaxFan[0], a / 0.4, 1e-5);
  EXPECT_NEAR(gfBayWidthMinFan[0], std::max(a / 0.6, 1.15 * 3.048), 1e-5);
}

// One layout at a time: t tubes per bundle row, bays b pitches wide.
void oneLayout(int t, int b, double width) {
  // Must come first, since the lines below overwrite part of what it loads.
  defaultPoint();
  gfDesTubePitch = 0.1f;
  giBundleTubesMin = giBundleTubesMax = static_cast<std::int16_t>(t);
  giBayPitchesMin = giBayPitchesMax = static_cast<std::int16_t>(b);
  gfBayWidthMax = 100.0f;
  // Set by hand because the callers go straight to sb_EnumerateBayLayouts, without the step that
  // derives the fans per bay.
  giFansPerBayOfFan = {2, 2, 2, 1};
  // Wide coverage limits and a tiny allowance keep the fan choice from rejecting the layout under
  // test.
  gfMinFanCoverage = 0.0001f;
  gfMaxFanCoverage = 1.0f;
  gfFanDiaAllowance = 0.01f;
  gdSelWidth = width;
}

TEST_F(BayChecks, BaysFillingTheWidth) {
  struct Case {
    double bays;
    float ratio;
  };
  // The bays are rounded by Int(n + 0.99): 3.005 gives 3 and a ratio just under 1, 3.02 gives 4
  // and a ratio of 1.32, and exactly 2 stays 2.
  for (const Case& c : {Case{3.005, 3.0f / 3.005f}, Case{3.02, 4.0f / 3.02f}, Case{2.0, 1.0f}}) {
    SCOPED_TRACE(c.bays);
    resetDesignGlobals();
    // A bay of 20 pitches of 0.1 m is 2.0 m wide, so the width is the wanted number of bays times
    // 2.
    oneLayout(20, 20, c.bays * 2.0);
    sb_EnumerateBayLayouts();
    ASSERT_EQ(giDesignStatus, 2);
    EXPECT_NEAR(gfAltDesign[1][1], c.ratio, 1e-6);
    EXPECT_EQ(giAltDesign[1][3], 1);
    EXPECT_EQ(giAltDesign[1][4], 20);
  }
}

TEST_F(BayChecks, BundlesPerBayAndTheRanking) {
  defaultPoint();
  gfDesTubePitch = 0.1f;
  giBundleTubesMin = 1;
  giBundleTubesMax = 12;
  giBayPitchesMin = giBayPitchesMax = 12;
  gfBayWidthMax = 100.0f;
  gfMinFanCoverage = 0.0001f;
  gfMaxFanCoverage = 1.0f;
  gfFanDiaAllowance = 0.01f;
  giFansPerBayOfFan = {1, 1, 1, 1};
  gdSelWidth = 1.2 * 3;  // three bays of 12 pitches: every layout fills it exactly
  sb_EnumerateBayLayouts();
  // Indexed by tubes per bundle row. A bay of 12 pitches takes 12 / t bundles where t divides 12
  // and is marked 0 otherwise, as for 5 tubes.
  const float expected[13] = {0, 12, 6, 4, 3, 0, 2, 0, 0, 0, 0, 0, 1};
  for (int t = 1; t <= 12; ++t)
    EXPECT_EQ(gfBundlesPerBay.at(t, 12), expected[t]) << t << " tubes";
  // Equal ratios keep the order found: smaller tubes per bundle row first.
  const int order[] = {1, 2, 3, 4, 6, 12};
  for (int k = 0; k < 6; ++k)
    EXPECT_EQ(giListBundleTubes[static_cast<std::size_t>(k + 1)], order[k]);

  resetDesignGlobals();
  oneLayout(4, 10, 3.0);
  sb_EnumerateBayLayouts();
  EXPECT_EQ(gfBundlesPerBay.at(4, 10), 0.0f) << "10 pitches take no 4-tube bundles";
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_EQ(prompt.boxes[0].substr(0, prompt.boxes[0].find('|')),
            "Check on No. of potential designs");
  EXPECT_NE(prompt.boxes[0].find(
                "No designs have been found, please try\n(1) a wider range of fan "
                "coverage ratios and/or\n(2) a wider range of bundle widths and/or\n(3) a "
                "smaller fan allowance ratio\n(4) different fan diameters|"),
            std::string::npos);
  EXPECT_TRUE(gbDesignCheckFailed);
}

TEST_F(BayChecks, NoFanForAnyLayout) {
  oneLayout(20, 20, 4.0);
  // Two fans of 3.048 m over a bay of 2.0 m by 9.0 m cover about 0.81. The layout itself is valid,
  // so the stop comes from the fan choice and not from the count of designs.
  gfMinFanCoverage = 0.99f;  // every fan covers less
  sb_EnumerateBayLayouts();
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_EQ(
      prompt.boxes[0],
      "Check on fans for potential designs|No suitable fans have been found for any of the "
      "potential "
      "designs. Please try\n(1) a wider range of fan coverage ratios and/or\n(2) a smaller fan "
      "allowance ratio and/or\n(3) different fan diameters|" +
          std::to_string(kWarning));
  EXPECT_EQ(giDesignStatus, 1);
}

TEST_F(BayChecks, FanChoice) {
  defaultPoint();
  gfDesTubePitch = 0.1f;
  gfSideFrameWidth = 0.0f;
  // A tube length at which fan 1 covers exactly 0.1 of the bay in single precision.
  for (int step = -200; step <= 200; ++step) {
    // The nominal length makes the bay area 7.853975 m2, ten times the area of a 1 m fan. Rounding
    // to single precision may miss 0.1f, so nearby lengths are tried in steps of 2e-8.
    gdSelTubeLength = 7.853975 * (1.0 + step * 2e-8);
    const float Af = static_cast<float>(10.0 * static_cast<double>(0.1f) * gdSelTubeLength);
    if (static_cast<float>(3.14159 / 4.0 / Af) == 0.1f) break;
  }
  gfMinFanCoverage = 0.05f;
  gfMaxFanCoverage = 0.5f;
  gfFanDiaAllowance = 0.1f;
  giFansPerBayOfFan = {1, 2, 0, 1};
  gfFanDia = {1.0f, 1.0f, 1.0f, 2.5f};
  std::int16_t fan = -1;
  float coverage = -1;
  sb_SelectFan(1.0, 9.5, fan, coverage);
  // gfFanCoverage counts fans from 1, while gfFanDia counts from 0. The assertion stops the test
  // if the search above found no exact hit, as the boundary would then go untested.
  ASSERT_EQ(gfFanCoverage[1], 0.1f) << "fan 1 covers exactly 0.1";
  EXPECT_FLOAT_EQ(gfFanCoverage[2], 0.2f);
  EXPECT_EQ(gfFanCoverage[3], 0.0f);
  EXPECT_EQ(gfFanCoverage[4], 0.0f) << "0.625 is above the maximum";
  EXPECT_EQ(fan, 2) << "0.1 itself is never chosen";
  EXPECT_FLOAT_EQ(coverage, 0.2f);

  gfFanDiaAllowance = 1.2f;  // a fan wider than the bay: none fits
  sb_SelectFan(1.0, 9.5, fan, coverage);
  // Fan 0 with a coverage of 10 is the result when no fan fits; the values of the previous call
  // must not survive.
  EXPECT_EQ(fan, 0);
  EXPECT_EQ(coverage, 10.0f);
}

TEST_F(BayChecks, SortKeepsRowsBeyondTheCutOffInPlace) {
  // Three rows inside the cut-off and one at 1.30 against 1.25.
  const int fansAndBundles[] = {0, 30, 12, 30, 5};
  const float ratios[] = {0, 1.0f, 1.1f, 1.2f, 1.3f};
  for (int r = 1; r <= 4; ++r) {
    giAltDesign[static_cast<std::size_t>(r)][1] = static_cast<std::int16_t>(fansAndBundles[r]);
    giAltDesign[static_cast<std::size_t>(r)][4] = static_cast<std::int16_t>(r);  // marks the row
    // Row 4 has the fewest fans and bundles, so it would move to the top if the sort ignored the
    // -1.
    giAltDesign[static_cast<std::size_t>(r)][7] = r == 4 ? -1 : 1;
    gfAltDesign[static_cast<std::size_t>(r)][1] = ratios[r];
  }
  sb_SortAltDesigns();
  // Row 2 with 12 comes first; rows 1 and 3 tie at 30 and keep their order; row 4 stays last.
  const int rowOrder[] = {0, 2, 1, 3, 4};
  for (int r = 1; r <= 4; ++r) {
    EXPECT_EQ(giAltDesign[static_cast<std::size_t>(r)][4], rowOrder[r]) << "position " << r;
    // The real table has to move together with the integer table, or a layout would be paired with
    // another layout's ratio.
    EXPECT_EQ(gfAltDesign[static_cast<std::size_t>(r)][1], ratios[rowOrder[r]]);
  }
  // A row whose fans + bundles reach 10000 is sorted, not lost.
  giAltDesign[1][1] = 12000;
  giAltDesign[2][1] = 11000;
  sb_SortAltDesigns();
  EXPECT_EQ(giAltDesign[1][1], 30);
  EXPECT_EQ(giAltDesign[2][1], 11000);
  EXPECT_EQ(giAltDesign[3][1], 12000);
}

TEST_F(BayChecks, BadInputTakesTheErrorPath) {
  struct Case {
    void (*set)();
    const char* why;
  };
  const Case kCases[] = {
      {[] { gfFanDia[2] = 0.0f; }, "a fan diameter of 0"},
      {[] { gfMinFanCoverage = 0.0f; }, "a coverage limit of 0"},
      {[] { gfDesTubePitch = 0.0f; }, "a pitch of 0"},
      {[] { gfMaxBundleWidth = 1e6f; }, "a maximum bundle width of 1E6 m"},
      {[] {
         gfDesTubePitch = 0.0005f;
         gfMinBundleWidth = 0.3f;
       },
       "a pitch so small that the layouts ask for millions of cells"},
      {[] { gdSelWidth = 0.0; }, "no width"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    resetDesignGlobals();
    defaultPoint();
    c.set();
    sb_CheckBaysAndBundles();
    // The results step runs if the checks raised no error, so either step may be the one that
    // reports the bad input.
    if (!gbDesignCalcError) sb_SelectedDesignResults();
    EXPECT_TRUE(gbDesignCalcError);
    EXPECT_LE(gfBundlesPerBay.cells.size(), static_cast<std::size_t>(kMaxBayLayoutCells));
  }
  // Overflow of the actual width in 16 bits.
  resetDesignGlobals();
  defaultPoint();
  // 200 * 20 * 100 is 400 000 tubes across, far above the 16-bit limit of 32 767.
  giAltDesign[1][2] = 200;
  giAltDesign[1][3] = 20;
  giAltDesign[1][4] = 100;
  sb_SelectedDesignResults();
  EXPECT_TRUE(gbDesignCalcError);
}

}  // namespace bay_checks_test
}  // namespace keld::app::design::testing
