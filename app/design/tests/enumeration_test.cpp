// The design enumeration: the heat-release curve taken from the stream
// curve, the candidate range, the narrowing of the range between passes,
// the limit lines and the identities every feasible candidate must meet.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/design/aadsgscr.h"
#include "app/design/macalc.h"
#include "app/design/module3.h"
#include "app/design/tests/design_fixture.h"

namespace keld::app::design::testing {
namespace enumeration_test {

// Pi to five decimals is about 8e-7 off in relative terms, well inside the 1e-5 that the
// identities below allow.
constexpr double kPi = 3.14159;

// The heat-release curve itself: a straight line from To to Ti.
void straightCurve() {
  // Writes the derived curve directly, without the step that builds it from the stream curve. The
  // temperatures must be set first, as they are copied here. Positions count from 1, and 130000
  // over the 50 K of the glycol case gives its cp of 2600.
  giCurvePoints = 2;
  gfCurveTemp[1] = gfDesTubeOutT;
  gfCurveTemp[2] = gfDesTubeInT;
  gfCurveEnthalpy[1] = 0.0f;
  gfCurveEnthalpy[2] = 130000.0f;
}

// The base fixture clears the globals only around a whole test, so tests that loop over cases
// reset them again for each case.
class Enumeration : public DesignTest {};

TEST_F(Enumeration, HeatReleaseCurvesFromTheStreamCurve) {
  struct Case {
    std::vector<std::pair<double, double>> points;
    double tubeIn, tubeOut, airIn;
    std::vector<std::pair<double, double>> curve;  // expected positions 1..n
    const char* why;
  };
  // The stream points all lie on H = 10 (T - 300), which makes the expected ends easy to check:
  // 310 gives 100, 350 gives 500 and 370 gives 700.
  const Case kCases[] = {
      {{{300, 0}, {320, 200}, {340, 400}, {360, 600}, {380, 800}},
       370,
       310,
       290,
       {{310, 100}, {320, 200}, {340, 400}, {360, 600}, {370, 700}},
       "below To to above Ti: the inside points and one at each end"},
      {{{300, 0}, {309.995, 99.95}, {330, 300}, {380, 800}},
       370,
       310,
       290,
       {{310, 100}, {309.995, 99.95}, {330, 300}, {370, 700}},
       "a point within 0.01 below To counts inside, after the point at To"},
      {{{310, 100}, {330, 300}, {380, 800}},
       370,
       310,
       290,
       {{310, 100}, {330, 300}, {370, 700}},
       "a point exactly at To gets no extra point"},
      {{{320, 200}, {340, 400}, {380, 800}},
       370,
       310,
       290,
       {{310, 100}, {320, 200}, {340, 400}, {370, 700}},
       "a first point inside the range is extrapolated on its segment to the next"},
      {{{300, 0}, {320, 200}, {340, 400}, {360, 600}},
       310,
       350,
       380,
       {{320, 200}, {340, 400}, {350, 500}},
       "heating: the inside points and one at To, from position 1 ascending"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    // The order matters: glycolCase writes its own curve and temperatures, so the case's values
    // must come after it. The correction tables are filled here because the enumeration is called
    // directly and not through the screening.
    resetDesignGlobals();
    glycolCase();
    setCurve(c.points);
    gfDesTubeInT = static_cast<float>(c.tubeIn);
    gfDesTubeOutT = static_cast<float>(c.tubeOut);
    gfDesAirInT = static_cast<float>(c.airIn);
    sb_InitCorrectionTables();
    sb_EnumerateDesigns();
    ASSERT_EQ(giCurvePoints, static_cast<std::int16_t>(c.curve.size()));
    for (std::size_t j = 0; j < c.curve.size(); ++j) {
      EXPECT_NEAR(gfCurveTemp[j + 1], c.curve[j].first, 1e-3) << "point " << j + 1;
      EXPECT_NEAR(gfCurveEnthalpy[j + 1], c.curve[j].second, 1e-2) << "point " << j + 1;
    }
    // The mean cp is the slope between the curve's end points, for example (700 - 100) / (370 -
    // 310) = 10.
    EXPECT_NEAR(gfMeanCp,
                (c.curve.back().second - c.curve.front().second) /
                    (c.curve.back().first - c.curve.front().first),
                1e-3);
    // With 10 kg/s and a cp of 10, cooling over 60 K gives 6000 W. The absolute value keeps the
    // duty positive for the heating case, where the outlet is the warmer end.
    EXPECT_NEAR(gfThermalDuty, gfDesTubeFlow * gfMeanCp * std::fabs(c.tubeIn - c.tubeOut), 1.0);
  }
}

TEST_F(Enumeration, CurvesTooShortOrOutsideTheTableTakeTheErrorPath) {
  struct Case {
    int points;
    const char* why;
  };
  for (const Case& c : {Case{0, "no point"}, Case{1, "one point"}, Case{151, "beyond the table"}}) {
    SCOPED_TRACE(c.why);
    resetDesignGlobals();
    glycolCase();
    // Only the count is changed; the six points of the glycol case stay in the table.
    giHeatCurvePoints[1] = static_cast<std::int16_t>(c.points);
    // A planted value, so that the zero expected below must come from the screening itself and not
    // from the reset.
    gdWidthMinVelocity = 7.0;
    sb_DesignScreening();
    EXPECT_TRUE(gbDesignCalcError);
    EXPECT_EQ(gdWidthMinVelocity, 0.0) << "no limit lines";
  }
}

TEST_F(Enumeration, CandidateRangeAndEnds) {
  glycolCase();
  straightCurve();
  // The first and last candidates take the bounds themselves.
  sb_CandidateMTD(310.0, 350.0);
  EXPECT_FLOAT_EQ(gfCandAirOutT[0], 310.0f);
  EXPECT_FLOAT_EQ(gfCandAirOutT[39], 350.0f);

  // One row stops the first pass after the temperatures: the range as it
  // started, ended by To for co-current flow and by Ti otherwise.
  for (int orient : {-1, 0, 1}) {
    SCOPED_TRACE(orient);
    resetDesignGlobals();
    glycolCase();
    giDesRows = 1;
    giDesFlowOrient = static_cast<std::int16_t>(orient);
    sb_DesignScreening();
    // The range runs from 1 % to 99 % of the way from the air inlet to the limit: 303.30 to 318.00
    // K for co-current flow, 303.80 to 367.50 K otherwise. At the ends themselves the air would
    // take up no heat, or a temperature difference would be zero.
    const double Tlim = orient == -1 ? 318.15 : 368.15;
    EXPECT_NEAR(gfCandAirOutT[0], 303.15 + 0.01 * (Tlim - 303.15), 1e-3);
    EXPECT_NEAR(gfCandAirOutT[39], 303.15 + 0.99 * (Tlim - 303.15), 1e-3);
    EXPECT_EQ(giDesignStatus, 1);
  }
  // One message for each orientation; resetting the globals does not empty the recorder.
  EXPECT_EQ(prompt.boxes.size(), 3u);
}

TEST_F(Enumeration, NarrowingWindows) {
  struct Case {
    std::vector<std::pair<int, int>> statuses;  // (candidate from, status) runs to 40
    int first, last;
    bool noDesign;
    const char* why;
  };
  // Status 2 with a length of 8 m is status 3 after the filter, 20 m stays 2.
  const Case kCases[] = {
      {{{1, 0}, {12, 3}, {16, 0}}, 11, 16, false, "four inside widen by one on each side"},
      {{{1, 3}, {6, 0}}, 1, 6, false, "at the first candidate only the last widens"},
      {{{1, 3}, {21, 0}}, 1, 20, false, "ten or more inside: exactly their span"},
      {{{1, -1}, {21, 4}}, 20, 21, false, "a change of sign between -1 and 2"},
      {{{1, 0}}, 39, 40, true, "39 and 40 both 0: no design"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    resetDesignGlobals();
    gfDesMinTubeLength = 4.0f;
    gfDesMaxTubeLength = 12.0f;
    for (std::size_t r = 0; r < c.statuses.size(); ++r) {
      // A run ends where the next one starts. The last one ends at 41, so that candidate 40 is
      // included.
      const int end = r + 1 < c.statuses.size() ? c.statuses[r + 1].first : 41;
      for (int i = c.statuses[r].first; i < end; ++i) {
        const auto s = static_cast<std::size_t>(i - 1);
        const int code = c.statuses[r].second;
        // 3 stands for a feasible length, 4 for one above the maximum.
        giCandStatus[s] = static_cast<std::int16_t>(code >= 3 ? 2 : code);
        // Codes 3 and 4 both go in as status 2; only the length, 8 or 20 m against a maximum of
        // 12, lets the filter tell them apart.
        gdCandTubeLength[s] = code == 3 ? 8.0 : code == 4 ? 20.0 : 0.0;
        gfCandTubesPerRow[s] = code >= 3 ? 50.0f : 0.0f;
      }
    }
    // Neither value is a candidate number, so an output that is not written shows up.
    std::int16_t first = -5, last = -5;
    sb_NarrowAirOutRange(first, last);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last);
    EXPECT_EQ(giDesignStatus, c.noDesign ? 1 : 2);
    for (int i = 0; i < kCandidates; ++i)
      if (giCandStatus[static_cast<std::size_t>(i)] == 2) {
        // In the sign-change case this covers candidates 21 to 40, whose 20 m and 50 tubes must be
        // gone after the call.
        EXPECT_EQ(gdCandTubeLength[static_cast<std::size_t>(i)], 0.0)
            << "above the maximum keeps 2, length 0";
        EXPECT_EQ(gfCandTubesPerRow[static_cast<std::size_t>(i)], 0.0f);
      }
  }
  // Only the last of the five cases finds nothing, so a single box is recorded over the whole
  // loop.
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_EQ(prompt.boxes[0],
            std::string("Check for designs|No exchanger designs have been found.\r"
                        "Please check for inconsistencies in the input data.\r"
                        "If you still cannot obtain a design please contact NORV|") +
                std::to_string(kWarning));
}

TEST_F(Enumeration, NoDesignMeansNoLimitLines) {
  glycolCase();
  // The overall coefficient stays below 10 W/(m2 K), and the largest temperature difference is 65
  // K. The duty of 1.3 MW would then need more than 2000 m2.
  gfDesignValue11 = 10.0f;  // an air side too weak for the duty everywhere
  sb_DesignScreening();
  EXPECT_EQ(giDesignStatus, 1);
  EXPECT_EQ(prompt.boxes.size(), 1u);
  EXPECT_EQ(gdWidthMinVelocity, 0.0);
  EXPECT_EQ(gdWidthMaxVelocity, 0.0);
}

// Every feasible candidate of the last pass carries the duty with its area,
// factor and mean difference, takes its air at the design mass flux, and is
// as wide as its tubes.
TEST_F(Enumeration, FeasibleCandidatesMeetTheDutyAndTheAirBalance) {
  glycolCase();
  sb_DesignScreening();
  ASSERT_EQ(giDesignStatus, 2);
  ASSERT_FALSE(gbDesignCalcError);
  int feasible = 0;
  const double p = giDesPasses, Nr = giDesRows, pt = gfDesTubePitch;
  for (int i = 0; i < kCandidates; ++i) {
    const auto s = static_cast<std::size_t>(i);
    if (giCandStatus[s] != 2 && giCandStatus[s] != 3) continue;
    // A length of zero marks a candidate without a design, whatever its status, and the identities
    // would divide by it.
    if (gdCandTubeLength[s] == 0.0) continue;
    ++feasible;
    const double N = gfCandTubesPerRow[s], L = gdCandTubeLength[s];
    // The reference coefficient is scaled by passes over tubes per row, as the flow in one tube
    // is. Twice the tubes give 2^-0.8, about 0.57 of the coefficient.
    const double ht = gfTubeHtcRef * std::pow(p / N, gfDesignValue10);
    const double A = Nr * N * kPi * gfDesTubeOD * L;
    // Duty from area, factor, mean difference and the two film resistances in series, with the
    // tube side taken on the same outside area.
    const double Q = A * gfCandFFactor[s] * gfCandMTD[s] / (1.0 / gfDesignValue11 + 1.0 / ht);
    EXPECT_NEAR(Q / gfThermalDuty, 1.0, 1e-5) << "candidate " << i + 1;
    EXPECT_NEAR(gdCandWidth[s] / (pt * N), 1.0, 1e-6);
    const double Wa = candidateAirFlow(i);
    EXPECT_NEAR(Wa * gfDesignValue12 * (gfCandAirOutT[s] - gfDesAirInT) / gfThermalDuty, 1.0, 1e-5);
    EXPECT_NEAR(Wa / gfDesignValue8 / (gdCandWidth[s] * L), 1.0, 1e-5);
    // The pressure drop at the width of the maximum pressure drop is the maximum.
    const double flow = kPi * gfDesTubeID * gfDesTubeID / (4.0 * p) * Nr * gdCandWidthMaxDp[s] / pt;
    // The mass flux in one pass: width over pitch gives the tubes per row, and 4 rows in 2 passes
    // put two rows of tubes in parallel.
    const double G = gfDesTubeFlow / flow;
    EXPECT_NEAR(p * L * gfDesignValue2 * std::pow(G, gfDesignValue9) / gfDesMaxPressDrop, 1.0,
                1e-5);
  }
  // Guards against a loop that skipped nearly every candidate and so checked nothing.
  EXPECT_GT(feasible, 5);
  // At the velocity widths the tube-side velocity is the limit.
  for (auto [width, limit] : {std::pair{gdWidthMinVelocity, gfDesMinVelocity},
                              std::pair{gdWidthMaxVelocity, gfDesMaxVelocity}}) {
    // The flow area of one pass at this width. Velocity goes with the inverse of the width, so the
    // 0.5 m/s limit lies at four times the width of the 2 m/s limit.
    const double area = (width / pt) * Nr * kPi * gfDesTubeID * gfDesTubeID / (4.0 * p);
    EXPECT_NEAR(gfDesTubeFlow / (gfDesignValue13 * area) / limit, 1.0, 1e-5);
  }
}

TEST_F(Enumeration, EveryRunStartsFromClearedCandidates) {
  glycolCase();
  sb_DesignScreening();
  ASSERT_EQ(giDesignStatus, 2);
  // A second run that stops in its first pass: no width of the first run survives.
  giDesRows = 1;
  // The globals are deliberately not reset between the runs; the screening has to clear the arrays
  // itself, since stopping in the first pass writes no new widths.
  sb_DesignScreening();
  EXPECT_EQ(giDesignStatus, 1);
  for (int i = 0; i < kCandidates; ++i) {
    EXPECT_EQ(gdCandWidth[static_cast<std::size_t>(i)], 0.0);
    EXPECT_EQ(gdCandWidthMaxDp[static_cast<std::size_t>(i)], 0.0);
  }
}

TEST_F(Enumeration, ZeroDesignResultsTakeTheErrorPath) {
  struct Case {
    float* value;
    const char* why;
  };
  // Each entry points at the global that is set to zero once glycolCase has filled it.
  const Case kCases[] = {
      {&gfDesignValue3, "no coefficient factor"},     {&gfDesignValue10, "no coefficient exponent"},
      {&gfDesignValue9, "no pressure-drop exponent"}, {&gfDesignValue13, "no tube-side density"},
      {&gfDesignValue8, "no air mass flux"},          {&gfDesTubePitch, "no pitch"},
      {&gfDesTubeID, "no inside diameter"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    resetDesignGlobals();
    glycolCase();
    *c.value = 0.0f;
    sb_DesignScreening();
    // Either outcome is accepted, the error flag or no design found. What must hold in both is
    // that no infinity or NaN from a division by zero stays in the widths.
    EXPECT_TRUE(gbDesignCalcError || giDesignStatus == 1);
    for (double w : gdCandWidth)
      EXPECT_TRUE(std::isfinite(w));
    EXPECT_TRUE(std::isfinite(gdWidthMinVelocity) && std::isfinite(gdWidthMaxVelocity));
  }
  resetDesignGlobals();
  glycolCase();
  // The pass count is an integer and cannot stand in the table of float pointers. Here the error
  // flag itself is required.
  giDesPasses = 0;
  sb_DesignScreening();
  EXPECT_TRUE(gbDesignCalcError) << "no pass";
}

TEST_F(Enumeration, CandidateWithoutDesignHasNoPressureDropWidth) {
  glycolCase();
  sb_DesignScreening();
  ASSERT_EQ(giDesignStatus, 2);
  // Candidate 1 loses its design after a good screening and gets a stale width of 5. At zero
  // length the pressure drop is zero at any width, so no width can meet the maximum, and the limit
  // lines must write 0 over the 5.
  gdCandTubeLength[0] = 0.0;
  gdCandWidthMaxDp[0] = 5.0;
  sb_DesignLimitLines();
  EXPECT_FALSE(gbDesignCalcError);
  EXPECT_EQ(gdCandWidthMaxDp[0], 0.0);
  EXPECT_GT(gdCandWidthMaxDp[39] + gdCandWidthMaxDp[20], 0.0) << "the lines go on";
}

TEST_F(Enumeration, CoCurrentUsesTheCoCurrentMeanDifference) {
  glycolCase();
  giDesFlowOrient = -1;
  giDesPasses = 6;
  giDesRows = 6;
  straightCurve();
  sb_InitCorrectionTables();
  // The range stays below the tube outlet of 318.15 K. Above it the co-current difference at the
  // outlet end would be negative and its logarithm undefined.
  sb_CandidateMTD(305.0, 315.0);
  // Copied now because sb_CandidateFFactor overwrites gfCandMTD.
  const auto mtd = gfCandMTD, co = gfCandMTDCo;
  for (int i = 0; i < kCandidates; ++i) {
    const auto s = static_cast<std::size_t>(i);
    const double Tao = gfCandAirOutT[s];
    const double dTa = 368.15 - Tao, dTb = 318.15 - 303.15;
    const double counter = (dTa - dTb) / std::log(dTa / dTb);
    // 65 K is the inlet difference, 368.15 - 303.15. With air leaving at 305 K the counter-current
    // mean is about 33.5 K and the co-current one about 32.4 K, a ratio of 0.969.
    const double cocur = (65.0 - (318.15 - Tao)) / std::log(65.0 / (318.15 - Tao));
    EXPECT_NEAR(co[s] / mtd[s], cocur / counter, 1e-4);
  }
  sb_CandidateFFactor();
  // For co-current flow the co-current means replace the others exactly, and the factor is 1
  // because they need no further correction.
  EXPECT_EQ(gfCandMTD, co);
  for (float f : gfCandFFactor)
    EXPECT_EQ(f, 1.0f);
}

}  // namespace enumeration_test
}  // namespace keld::app::design::testing
