/*
 * Checks how a heating curve that stops short of a phase boundary is completed: a missing bubble
 * point goes in front, a missing dew point at the end. Cases are given as input cards and run
 * through checkPropertyData and then generateLevels, and the results are read from the blocks
 * pplevd, pptabs, ppeqtb and ppstrd. These blocks are global, so a value needed from one case has
 * to be copied before the next is generated. The last test calls PPTHXD directly on a curve with
 * no free place, then PPLVFN to see the error counted and printed.
 */
#include "engine/propcalc/ppthxd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/pplvfn.h"
#include "engine/propcalc/tests/table_generation_fixtures.h"

namespace keld::engine {
namespace {

using namespace fixtures;

// A condensing stream whose curves at 5 and 10 bar start inside the
// two-phase region (vapour fraction 0.3 at the first point); with `oneLevel`
// only the 10-bar level.
void openCurves(GenerationCase& g, bool oneLevel) {
  if (oneLevel) {
    // These cards equal the second level of the set below, so the 10-bar curve begins at 340 K in
    // both variants and its results can be compared between them.
    startGeneration(g, {
                           "301 S    4 OPEN AT 10 BAR",
                           "302 1 * 2 1",
                           "303 10 * 80 200 450",
                           "304 1 0 0 1",
                           "311 250 290 325 355 385",
                           "312 605 570 540 510 480",
                           "313 2.0 2.08 2.15 2.25 2.35",
                           "314 0.42 0.27 0.19 0.14 0.105",
                           "315 0.132 0.124 0.117 0.108 0.099",
                           "321 340 355 370 385 410 440",
                           "322 150 255 340 400 450 510",
                           "323 0.3 0.6 0.85 1 1 1",
                           "331 325 355 385 410 440",
                           "332 29.6 27.1 25.0 23.5 21.9",
                           "333 1.8 1.9 2.0 2.08 2.18",
                           "334 0.0087 0.0093 0.0099 0.0104 0.011",
                           "335 0.0195 0.0215 0.0235 0.025 0.027",
                       });
    return;
  }
  // The 5-bar cards become level 1 and the 10-bar cards level 2. The fraction first reaches 1 at
  // the fourth curve point, 360 K and 385 K, which is the dew point before anything is inserted.
  startGeneration(g, {
                         "301 S    4 OPEN AT 5 BAR",
                         "302 1 * 2 1",
                         "303 5 * 80 200 450",
                         "304 1 0 0 1",
                         "311 250 275 300 330 360",
                         "312 600 575 550 520 490",
                         "313 2.0 2.05 2.1 2.2 2.3",
                         "314 0.4 0.3 0.22 0.16 0.12",
                         "315 0.13 0.125 0.12 0.11 0.10",
                         "321 315 330 345 360 390 420",
                         "322 120 230 320 380 440 500",
                         "323 0.3 0.6 0.85 1 1 1",
                         "331 300 330 360 390 420",
                         "332 16.04 14.58 13.36 12.34 11.46",
                         "333 1.7 1.8 1.9 2.0 2.1",
                         "334 0.0080 0.0086 0.0092 0.0098 0.0104",
                         "335 0.017 0.019 0.021 0.023 0.025",
                         "301 S    4 OPEN AT 10 BAR",
                         "302 1 * 2 1",
                         "303 10 * 80 200 450",
                         "304 1 0 0 1",
                         "311 250 290 325 355 385",
                         "312 605 570 540 510 480",
                         "313 2.0 2.08 2.15 2.25 2.35",
                         "314 0.42 0.27 0.19 0.14 0.105",
                         "315 0.132 0.124 0.117 0.108 0.099",
                         "321 340 355 370 385 410 440",
                         "322 150 255 340 400 450 510",
                         "323 0.3 0.6 0.85 1 1 1",
                         "331 325 355 385 410 440",
                         "332 29.6 27.1 25.0 23.5 21.9",
                         "333 1.8 1.9 2.0 2.08 2.18",
                         "334 0.0087 0.0093 0.0099 0.0104 0.011",
                         "335 0.0195 0.0215 0.0235 0.025 0.027",
                     });
}

TEST(CurveEnds, MissingBubblePointIsInsertedAsTheFirstPoint) {
  GenerationCase g;
  openCurves(g, false);
  checkPropertyData(g, 1);
  ASSERT_EQ(g.counts(1), 0);
  generateLevels(g, 1, 250.0f, 450.0f);
  ASSERT_EQ(g.counts(1), 0);
  for (int L = 1; L <= 2; ++L) {
    SCOPED_TRACE(L);
    // The three entries are the bubble index, the dew index and the number of points: six given
    // points with the dew point at 4 become seven with the dew point at 5.
    EXPECT_EQ(pplevd.IBUBDW(1, L), 1);
    EXPECT_EQ(pplevd.IBUBDW(2, L), 5) << "the dew point moved up by one";
    EXPECT_EQ(pplevd.IBUBDW(3, L), 7);
    EXPECT_EQ(ppeqtb.KBUBX(L), 2);
    EXPECT_EQ(pptabs.THXTAB(1, 3, L), 0.0f);
    EXPECT_EQ(pptabs.THXTAB(2, 3, L), 0.3f) << "the former first point follows";
    const float t2 = pptabs.THXTAB(2, 1, L);
    EXPECT_LT(pptabs.THXTAB(1, 1, L), t2);
    // The new point must lie less than 40 K below the given first one, for level 1 between 275 K
    // and 315 K, which catches a runaway extrapolation.
    EXPECT_GT(pptabs.THXTAB(1, 1, L), t2 - 40.0f);
    EXPECT_LT(pptabs.THXTAB(1, 2, L), pptabs.THXTAB(2, 2, L));
    EXPECT_GT(pptabs.THXSLP(1, 1, L), 0.0f);
    EXPECT_GT(pptabs.HLATPT(1, L), 0.0f);
    // With fraction 0 the liquid is the whole stream, so its WMLPT value must be the stream's own
    // WMSTRM value.
    EXPECT_EQ(ppeqtb.WMLPT(1, L), ppstrd.WMSTRM(1));
  }
}

// The second level's bubble point is pulled towards the first level's,
// carried along its slope in ln P, but by no more than 20 % of its own step.
TEST(CurveEnds, LaterLevelIsGuidedByThePreviousLevel) {
  // Run alone, the 10-bar level has no earlier level to guide it, so its distance from 340 K down
  // to the inserted point is the curve's own step.
  GenerationCase alone;
  openCurves(alone, true);
  checkPropertyData(alone, 1);
  generateLevels(alone, 1, 250.0f, 450.0f);
  ASSERT_EQ(alone.counts(1), 0);
  // Copied by value, because generating the second case overwrites pptabs.
  const float t1 = pptabs.THXTAB(2, 1, 1);
  const float ownStep = t1 - pptabs.THXTAB(1, 1, 1);
  ASSERT_GT(ownStep, 0.0f);

  GenerationCase two;
  openCurves(two, false);
  checkPropertyData(two, 1);
  generateLevels(two, 1, 250.0f, 450.0f);
  ASSERT_EQ(two.counts(1), 0);
  // t1 serves here too, since point 2 of level 2 is the same given 340 K.
  const float guidedStep = t1 - pptabs.THXTAB(1, 1, 2);
  EXPECT_GE(guidedStep, 0.8f * ownStep - 1.0e-3f);
  EXPECT_LE(guidedStep, 1.2f * ownStep + 1.0e-3f);
  // With 5 and 10 bar the logarithm is 0.693, so a slope of 30 K per unit of ln P would put the
  // guide 20.8 K above level 1's bubble point.
  const float guide =
      pptabs.THXTAB(1, 1, 1) + std::log(pplevd.PLEVEL(2) / pplevd.PLEVEL(1)) * pptabs.DTDLNP(1, 1);
  // The guide is turned into a step below t1 and then limited: with an own step of 20 K the band
  // is 16 K to 24 K, and a guide asking for 30 K gives 24 K.
  const float wanted = std::clamp(t1 - guide, 0.8f * ownStep, 1.2f * ownStep);
  EXPECT_NEAR(guidedStep, wanted, 0.05f);
}

TEST(CurveEnds, MissingDewPointIsAppended) {
  GenerationCase g;
  startGeneration(g, {
                         "301 S    4 OPEN AT THE TOP",
                         "302 1 * 2 1",
                         "303 5 * 80 200 450",
                         "304 1 0 0 1",
                         "311 250 275 300 330 360",
                         "312 600 575 550 520 490",
                         "313 2.0 2.05 2.1 2.2 2.3",
                         "314 0.4 0.3 0.22 0.16 0.12",
                         "315 0.13 0.125 0.12 0.11 0.10",
                         "321 250 275 300 315 330 345",
                         "322 -100 -50 0 120 230 320",
                         "323 0 0 0 0.3 0.6 0.85",
                         "331 300 330 360 390 420",
                         "332 16.04 14.58 13.36 12.34 11.46",
                         "333 1.7 1.8 1.9 2.0 2.1",
                         "334 0.0080 0.0086 0.0092 0.0098 0.0104",
                         "335 0.017 0.019 0.021 0.023 0.025",
                     });
  checkPropertyData(g, 1);
  generateLevels(g, 1, 250.0f, 450.0f);
  ASSERT_EQ(g.counts(1), 0);
  // Appending shifts nothing, so the bubble index stays at 3, the last point with fraction 0,
  // while the dew index and the point count both become 7.
  EXPECT_EQ(pplevd.IBUBDW(1, 1), 3);
  EXPECT_EQ(pplevd.IBUBDW(2, 1), 7);
  EXPECT_EQ(pplevd.IBUBDW(3, 1), 7);
  EXPECT_EQ(ppeqtb.KDEWX(1), 2);
  EXPECT_EQ(pptabs.THXTAB(7, 3, 1), 1.0f);
  EXPECT_GT(pptabs.THXTAB(7, 1, 1), 345.0f);
  EXPECT_LT(pptabs.THXTAB(7, 1, 1), 400.0f);
  // The last given enthalpy, 320 on the card, is held as 320000 in the table, and the dew point
  // must lie above it.
  EXPECT_GT(pptabs.THXTAB(7, 2, 1), 320000.0f);
  EXPECT_NEAR(ppeqtb.HVAPPT(7, 1), pptabs.THXTAB(7, 2, 1), 1.0f);
  EXPECT_EQ(ppeqtb.WMVPT(7, 1), ppstrd.WMSTRM(1));
}

// A curve that already fills the 26 points cannot take its missing bubble
// point: it is left as it is, and the level completion reports it.
TEST(CurveEnds, FullCurveIsNotExtendedAndIsReported) {
  GenerationCase g;
  startTwoLevelMixture(g, false);
  checkPropertyData(g, 1);
  generateLevels(g, 1, 250.0f, 450.0f);
  ASSERT_EQ(g.counts(1), 0);
  // The regular case above has filled the blocks; now level 1's curve alone is overwritten up to
  // its last place, leaving no room for an insertion.
  for (int k = 1; k <= kPpCurvePoints; ++k) {
    pptabs.THXTAB(k, 1, 1) = 300.0f + 2.0f * static_cast<float>(k);
    pptabs.THXTAB(k, 2, 1) = 1.0e4f * static_cast<float>(k);
    // The fraction is 0.98 at point 22 and would be 1.02 at point 23, where it is cut to 1; hence
    // the dew index of 23 below. Index 0 marks the bubble point as missing.
    pptabs.THXTAB(k, 3, 1) = std::min(0.1f + 0.04f * static_cast<float>(k), 1.0f);
  }
  pplevd.IBUBDW(1, 1) = 0;
  pplevd.IBUBDW(2, 1) = 23;
  pplevd.IBUBDW(3, 1) = kPpCurvePoints;
  // The copy is taken before the call so that a shifted or overwritten point shows.
  const auto before = pptabs.THXTAB;
  PPTHXD(1, pplevd.KPHASE);
  EXPECT_EQ(pplevd.IBUBDW(3, 1), kPpCurvePoints);
  EXPECT_EQ(pplevd.IBUBDW(1, 1), 0);
  for (int k = 1; k <= kPpCurvePoints; ++k)
    EXPECT_EQ(pptabs.THXTAB(k, 1, 1), before(k, 1, 1)) << k;
  EXPECT_EQ(pptabs.THXTAB(1, 1, 2), before(1, 1, 2)) << "the next level is untouched";
  EXPECT_GT(pptabs.THXSLP(2, 1, 1), 0.0f) << "the slopes are still derived";

  PPLVFN(g.ioctrl, 1, 0, g.counts);
  EXPECT_EQ(g.counts(1), 1);
  EXPECT_EQ(
      recordsStartingWith(kGenPadUnit, " *** ERROR P18 *** ENTHALPIES FOR STREAM 1 DO NOT INCREASE")
          .size(),
      1u);
}

}  // namespace
}  // namespace keld::engine
