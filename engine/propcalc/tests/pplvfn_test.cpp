/*
 * Checks PPLVFN, which completes a pressure level once its tables are filled: it repairs or
 * reports the curve, derives slopes and critical values, and works in the user's own curve. Most
 * tests start input records, run checkPropertyData and then generateLevels, in that order. Some
 * alter the tables in between; others call PPLVFN again on a level already completed. Results are
 * read from the shared blocks, from the error count in g.counts(1) and from the messages printed
 * to kGenPadUnit.
 */
#include "engine/propcalc/pplvfn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propcalc/ppprpt_seams.h"
#include "engine/propcalc/pptint.h"
#include "engine/propcalc/pptpcm.h"
#include "engine/propcalc/pptval.h"
#include "engine/propcalc/tests/table_generation_fixtures.h"
#include "engine/propdata/property_seams.h"

namespace keld::engine {
namespace pplvfn_test {

using namespace fixtures;

// Only the start of a record is compared, so the expected texts must keep the printout's exact
// spacing up to the point where they stop.
size_t count(const std::string& start) { return recordsStartingWith(kGenPadUnit, start).size(); }

// Leaves both levels of the mixture completed without errors, so that a test can spoil or replace
// single entries and call PPLVFN again on one level. Level 1 is the 5 bar level and level 2 the 10
// bar level.
void completedMixture(GenerationCase& g, bool phaseData = false) {
  startTwoLevelMixture(g, phaseData);
  checkPropertyData(g, 1);
  generateLevels(g, 1, 250.0f, 450.0f);
  ASSERT_EQ(g.counts(1), 0);
}

TEST(LevelCompletion, EqualEnthalpiesAreStepped) {
  GenerationCase g;
  startLiquidOil(g);
  checkPropertyData(g, 1);
  generateLevels(g, 1, 250.0f, 450.0f);
  auto H = [](int k) -> float& { return pptabs.THXTAB(k, 2, 1); };
  // Points 1 to 3 now share one enthalpy, which leaves no unique temperature for it.
  H(2) = H(1);
  H(3) = H(1);
  // Saved before the call because PPLVFN changes the curve in place.
  const float h4 = H(4);
  // The step is a ten-thousandth of the curve's enthalpy span, but at least 1 J/kg. This oil's
  // curve spans 110000 J/kg, so dH is 11: point 2 rises by 11 and point 3 by 22, and point 4 keeps
  // that offset of 22.
  const float dH = std::max(1.0e-4f * std::fabs(H(1) - H(6)), 1.0f);
  PPLVFN(g.ioctrl, 1, 0, g.counts);
  EXPECT_EQ(g.counts(1), 0);
  EXPECT_FLOAT_EQ(H(2), H(1) + dH);
  EXPECT_FLOAT_EQ(H(3), H(1) + 2.0f * dH);
  EXPECT_FLOAT_EQ(H(4), h4 + 2.0f * dH) << "later points keep the offset";
}

TEST(LevelCompletion, FallingEnthalpyAndVapourFractionAreReported) {
  GenerationCase g;
  completedMixture(g);
  // One fault of each kind is planted in level 2: an enthalpy 5000 J/kg below the point before it,
  // and a vapour fraction 0.01 below its predecessor. The first is an error, the second only a
  // warning, and each must be printed once.
  pptabs.THXTAB(8, 2, 2) = pptabs.THXTAB(7, 2, 2) - 5000.0f;
  pptabs.THXTAB(5, 3, 2) = pptabs.THXTAB(4, 3, 2) - 0.01f;
  PPLVFN(g.ioctrl, 2, 0, g.counts);
  EXPECT_EQ(count(" *** ERROR P18 *** ENTHALPIES FOR STREAM 1 DO NOT INCREASE"), 1u);
  EXPECT_EQ(count(" ** WARNING P24 ** STREAM 1 AT 10.000 BAR / 145.04 PSIA.  RETROGRADE"), 1u);
}

// A pure fluid: bubble and dew points 0.005 K apart, a point between them at
// the same temperature as the bubble point.
TEST(LevelCompletion, PureFluidKeepsItsEqualSaturationTemperatures) {
  GenerationCase g;
  startGeneration(g, {
                         "301 S    4 WATER",
                         "302 1 * 2 1",
                         "303 1.01325 * 18.01527 250 450",
                         "304 1",
                         "311 275 300 373.15",
                         "312 999.9 996.6 958.4",
                         "313 4.215 4.183 4.217",
                         "314 1.68 0.854 0.282",
                         "315 0.565 0.610 0.679",
                         "321 300 373.15 373.15 373.155 400",
                         "322 112.58 419.07 1547.4 2675.73 2729.92",
                         "323 0 0 0.5 1 1",
                         "331 373.15 400",
                         "332 0.5975 0.5550",
                         "333 2.044 1.999",
                         "334 0.01227 0.01328",
                         "335 0.02509 0.02702",
                     });
  checkPropertyData(g, 1);
  generateLevels(g, 1, 300.0f, 400.0f);
  EXPECT_EQ(g.counts(1), 0);
  // Bubble and dew points are the second and fourth points of the curve, with the half-evaporated
  // point between them.
  ASSERT_EQ(pplevd.IBUBDW(1, 1), 2);
  ASSERT_EQ(pplevd.IBUBDW(2, 1), 4);
  // The equality must be exact: spreading these points apart would give a pure fluid a boiling
  // range.
  EXPECT_EQ(pptabs.THXTAB(3, 1, 1), pptabs.THXTAB(2, 1, 1));
  EXPECT_FLOAT_EQ(pptabs.THXTAB(4, 1, 1), 373.155f);
  EXPECT_EQ(pplevd.KPHASE(1), 2);
}

TEST(LevelCompletion, SaturationSlopesBetweenTwoLevels) {
  GenerationCase g;
  completedMixture(g);
  // The slopes are differences between the levels divided by ln 2, about 0.693. Both saturation
  // temperatures rise by 25 K, which gives about 36.07 K for each unit of ln P; the bubble point
  // enthalpy rises by 40000 J/kg, which gives about 57708.
  const float r = std::log(10.0f / 5.0f);
  EXPECT_NEAR(pptabs.DTDLNP(1, 2), (325.0f - 300.0f) / r, 1.0e-3f);
  EXPECT_NEAR(pptabs.DTDLNP(2, 2), (385.0f - 360.0f) / r, 1.0e-3f);
  // Level 1 has no level below it, so it shares the slope of the interval above.
  EXPECT_EQ(pptabs.DTDLNP(1, 1), pptabs.DTDLNP(1, 2)) << "the first level takes the same slope";
  EXPECT_NEAR(pptabs.DHDLNP(1, 2), (40000.0f - 0.0f) / r, 0.5f);
  EXPECT_EQ(pptabs.DHDLNP(2, 1), pptabs.DHDLNP(2, 2));
  EXPECT_EQ(g.counts(3), 0);
}

TEST(LevelCompletion, SameBubbleTemperatureAtTwoLevelsIsAnError) {
  GenerationCase g;
  startTwoLevelMixture(g, false);
  checkPropertyData(g, 1);
  // The 10-bar curve moved down so that its bubble and dew points are those
  // of 5 bar.
  for (int k = 1; k <= pplevd.IBUBDW(3, 2); ++k)
    pptabs.THXTAB(k, 1, 2) -= 25.0f;
  // The shift of 25 K takes the bubble point from 325 to 300 K and the dew point from 385 to 360
  // K, just where level 1 has them.
  generateLevels(g, 1, 200.0f, 450.0f);
  // One error is counted for the bubble points and one for the dew points.
  EXPECT_EQ(g.counts(1), 2);
  EXPECT_EQ(count(" *** ERROR P54 *** BUBBLE POINTS AT PRESSURE LEVELS 1 AND 2 FOR STREAM  1,"),
            1u);
  EXPECT_EQ(count(" *** ERROR P54 ***    DEW POINTS AT PRESSURE LEVELS 1 AND 2 FOR STREAM  1,"),
            1u);
  // Both bubble points are at 300 K, which prints as 26.85 C.
  EXPECT_EQ(count(std::string(18, ' ') + "   26.85 AND   26.85 C : THESE ARE IMPLAUSIBLY CLOSE"),
            1u)
      << "the bubble temperatures of the two levels, in the printout's units";
  // Equal temperatures would give a slope of 0, so both levels get the small positive value 0.01
  // for both saturation points.
  for (int e = 1; e <= 2; ++e) {
    EXPECT_EQ(pptabs.DTDLNP(e, 1), 0.01f);
    EXPECT_EQ(pptabs.DTDLNP(e, 2), 0.01f);
  }
  EXPECT_EQ(count(" ** WARNING P57 ** "), 0u);
}

TEST(LevelCompletion, SinglePhaseLevelBesideATwoPhaseOneIsWarned) {
  GenerationCase g;
  startTwoLevelMixture(g, false);
  checkPropertyData(g, 1);
  // A vapour fraction of 1 at every point, together with phase code 1, makes level 2 vapour only
  // while level 1 stays two-phase.
  for (int k = 1; k <= pplevd.IBUBDW(3, 2); ++k)
    pptabs.THXTAB(k, 3, 2) = 1.0f;
  pplevd.KPHASE(2) = 1;
  generateLevels(g, 1, 200.0f, 450.0f);
  EXPECT_EQ(pplevd.KPHASE(2), 1);
  EXPECT_EQ(count(" ** WARNING P55 ** STREAM 1 SOME PRESSURE LEVELS ARE TWO PHASE"), 1u);
}

// One two-phase level from input: the slopes in ln P by Clausius-Clapeyron
// from its own tables.
TEST(LevelCompletion, SingleInputLevelSlopesByClausiusClapeyron) {
  GenerationCase g;
  startGeneration(g, {
                         "301 S    4 MIXTURE AT 5 BAR",
                         "302 1 * 2 1",
                         "303 5 * 80 200 450",
                         "304 1",
                         "311 250 275 300 330 360",
                         "312 600 575 550 520 490",
                         "313 2.0 2.05 2.1 2.2 2.3",
                         "314 0.4 0.3 0.22 0.16 0.12",
                         "315 0.13 0.125 0.12 0.11 0.10",
                         "321 250 275 300 315 330 345 360 390 420",
                         "322 -100 -50 0 120 230 320 380 440 500",
                         "323 0 0 0 0.3 0.6 0.85 1 1 1",
                         "331 300 330 360 390 420",
                         "332 16.04 14.58 13.36 12.34 11.46",
                         "333 1.7 1.8 1.9 2.0 2.1",
                         "334 0.0080 0.0086 0.0092 0.0098 0.0104",
                         "335 0.017 0.019 0.021 0.023 0.025",
                     });
  checkPropertyData(g, 1);
  generateLevels(g, 1, 250.0f, 450.0f);
  ASSERT_EQ(g.counts(1), 0);
  // The 5 bar of input record 303, in Pa.
  const float p = 5.0e5f;
  for (int e = 1; e <= 2; ++e) {
    SCOPED_TRACE(e);
    const int k = pplevd.IBUBDW(e, 1);
    const float t = pptabs.THXTAB(k, 1, 1);
    float rhoL = 0.0f, rhoV = 0.0f, u = 0.0f;
    int st = 0;
    // The third argument selects the phase, 1 for liquid and 2 for vapour. Only the density is
    // wanted here, so the other four results all go into u.
    PPTINT(1, 0, 1, t, p, 1, 0, 0, 0, 0, rhoL, u, u, u, u, st);
    PPTINT(1, 0, 2, t, p, 1, 0, 0, 0, 0, rhoV, u, u, u, u, st);
    // Clausius-Clapeyron gives dT/dlnP as T P (1/rhoV - 1/rhoL) divided by the latent heat. The
    // slope is not allowed below a tenth of the temperature, so at the bubble point of 300 K it is
    // at least 30 K.
    const float expected =
        std::max(0.1f * t, t * p * (1.0f / rhoV - 1.0f / rhoL) / pptabs.HLATPT(k, 1));
    EXPECT_NEAR(pptabs.DTDLNP(e, 1), expected, 1.0e-4f * expected);
  }
  EXPECT_GT(pptabs.DHDLNP(1, 1), 0.0f);
  // The stream's critical estimate lies beyond its dew point and pressure.
  EXPECT_GT(ppstrd.TCSTRM(1), 1.05f * 360.0f - 0.01f);
  // The critical pressure must be at least 5 % above the level's own, here 5.25 bar, and no higher
  // than 1.0E8 Pa. The small allowances cover float rounding.
  EXPECT_GT(ppstrd.PCSTRM(1), 1.05f * p - 1.0f);
  EXPECT_LE(ppstrd.PCSTRM(1), 1.0e8f * 1.0001f);
}

TEST(LevelCompletion, SingleComponentStreamTakesItsCriticalConstants) {
  GenerationCase g;
  startGeneration(g,
                  {
                      "301 S    4 LIGHT",
                      "302 1 1 2 1",
                      "303 10 * 44.1 200 450",
                      "304 1",
                      "311 250 275 300",
                      "312 560 520 490",
                      "313 2.3 2.5 2.7",
                      "314 0.2 0.15 0.1",
                      "315 0.12 0.105 0.09",
                      "321 250 275 300 300.005 320",
                      "322 -100 -40 20 350 380",
                      "323 0 0 0 1 1",
                      "331 300 320",
                      "332 21.0 19.5",
                      "333 1.9 2.0",
                      "334 0.0085 0.009",
                      "335 0.018 0.02",
                  },
                  {kTwoComponentLines.begin(), kTwoComponentLines.begin() + 15});
  checkPropertyData(g, 1);
  // First and last component are the same, so the stream has just one component.
  ASSERT_EQ(ppstrd.ICOMP1(1), 1);
  ASSERT_EQ(ppstrd.ICOMPN(1), 1);
  generateLevels(g, 1, 250.0f, 320.0f);
  EXPECT_EQ(g.counts(1), 0);
  // Exact equality shows that the constants are copied from the component and not estimated from
  // the dew point.
  EXPECT_EQ(ppstrd.PCSTRM(1), ppcmpd.PCRIT(1));
  EXPECT_EQ(ppstrd.TCSTRM(1), ppcmpd.TCRIT(1));
}

TEST(LevelCompletion, DefaultSurfaceTensionWhenTheStreamHasNone) {
  GenerationCase g;
  completedMixture(g);
  // Clearing the flag makes the stream count as having no surface tension. Both levels are then
  // completed again, and each must get the default of 0.012 in column 6 of its liquid table.
  ppstrd.KSIGOK(1) = 0;
  PPLVFN(g.ioctrl, 1, 12, g.counts);
  PPLVFN(g.ioctrl, 2, 12, g.counts);
  EXPECT_EQ(count(" ** WARNING P53 ** NO SURFACE TENSION DATA INPUT FOR STREAM 1"), 1u)
      << "raised at the stream's first level only";
  for (int L = 1; L <= 2; ++L) {
    for (int i = 1; i <= pplevd.NLQPTS(L); ++i)
      EXPECT_FLOAT_EQ(pptabs.LIQTAB(i, 6, L), 0.012f);
  }
}

// The user's T-H-X points replace the calculated curve (code 4): between the
// user's bubble and dew points the vapour fractions come from the
// calculated curve, the user's two-phase range stretched onto it.
TEST(LevelCompletion, UserHeatLoadCurveTakesTheCalculatedVapourFractions) {
  GenerationCase g;
  completedMixture(g);
  const int L = 1;
  // Source code 3 marks the level as calculated, and T-H-X code 4 lets the user's points replace
  // its curve.
  pplevd.KDSRC(L) = 3;
  pplevd.KTHXCD(L) = 4;
  ppgrid.PGRID = pplevd.PLEVEL(L);
  PPUTHX& u = pputhx;
  const float ut[] = {280.0f, 302.0f, 320.0f, 335.0f, 350.0f, 364.0f, 400.0f};
  const float uh[] = {-60.0e3f, 0.0f, 130.0e3f, 240.0e3f, 330.0e3f, 390.0e3f, 460.0e3f};
  u.NTHXU = 7;
  // The user's bubble and dew points are the second and sixth of the seven points, at 302 K and
  // 364 K.
  u.IBUBU = 2;
  u.IDEWU = 6;
  for (int i = 1; i <= 7; ++i) {
    u.THXUT(i) = ut[i - 1];
    u.THXUH(i) = uh[i - 1];
  }
  // The vapour fractions of the calculated curve at the mapped temperatures.
  const float ratio = (360.0f - 300.0f) / (364.0f - 302.0f);
  // These must be worked out before PPLVFN runs, because the call overwrites the curve they are
  // read from. The index starts at 1 like the tables', and only points 3 to 5 are filled.
  float expected[8] = {};
  for (int i = 3; i <= 5; ++i) {
    float t = (ut[i - 1] - 302.0f) * ratio + 300.0f;
    float h = 0.0f, x = 0.0f, slope = 0.0f;
    int st = 0;
    PPTVAL(1, 1, 1, ppgrid.PGRID, t, h, x, slope, st);
    expected[i] = x;
  }
  PPLVFN(g.ioctrl, L, 0, g.counts);
  EXPECT_EQ(g.counts(1), 0);
  EXPECT_EQ(pplevd.IBUBDW(1, L), 2);
  EXPECT_EQ(pplevd.IBUBDW(2, L), 6);
  EXPECT_EQ(pplevd.IBUBDW(3, L), 7);
  for (int i = 1; i <= 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pptabs.THXTAB(i, 1, L), ut[i - 1]);
    EXPECT_EQ(pptabs.THXTAB(i, 2, L), uh[i - 1]);
    // Up to the bubble point the fraction is 0 and from the dew point on it is 1; only the points
    // between them come from the calculated curve.
    const float x = i <= 2 ? 0.0f : (i >= 6 ? 1.0f : expected[i]);
    EXPECT_FLOAT_EQ(pptabs.THXTAB(i, 3, L), x);
  }
  EXPECT_GT(pptabs.THXSLP(4, 1, L), 0.0f) << "the slopes are derived again";
}

// T-H-X code 3 on a calculated level: the grid's bubble and dew points move
// to the user's temperatures (315 K and 410 K; the calculated ones are about
// 308.5 K and 421.5 K) and the properties are made again on the moved grid,
// by the route the stream allows. The grid properties of the own rules are
// counted by their call of the pseudo-critical temperature.
struct CodeThreeCase {
  bool nel40;
  // Expected number of PPTPCM calls. 0 means that neither making of the properties went by the own
  // rules.
  int ownRuleRuns;
  const char* why;
};

TEST(LevelCompletion, UserSaturationPointsMoveTheCalculatedLevel) {
  const CodeThreeCase cases[] = {
      {false, 2, "the own rules, first and again on the moved grid"},
      {true, 0,
       "the NEL40 rules both times: a 24th grid temperature above 1000 K left by an earlier, "
       "longer grid does not count"},
  };
  for (const CodeThreeCase& c : cases) {
    SCOPED_TRACE(c.why);
    GenerationCase g;
    startTwoComponentStream(g, {"301 S    4 TWO COMPONENTS", "302 1 2 2 3", "303 5 * * 250 420",
                                "304 3", "321 315 410", "322 -300 200", "323 0 1"});
    checkPropertyData(g, 1);
    ASSERT_EQ(g.counts(1), 0);
    // These settings open the NEL40 route: the stream flag, the source code 3 of both components,
    // and their component codes.
    if (c.nel40) {
      ppstrd.KNELOK(1) = 1;
      ppcmpd.KCMSRC(1) = ppcmpd.KCMSRC(2) = 3;
      ppcmpd.KCCODE(1) = 17;  // propane
      ppcmpd.KCCODE(2) = 22;  // heptane
      ppgrid.TGRID(kPpTablePoints) = 1500.0f;
    }
    int ownRuleRuns = 0;
    // The replacement counts the call and then passes it on to the real PPTPCM, so the results do
    // not change. It holds ownRuleRuns by reference and must not be called after this pass of the
    // loop.
    generationCalls().PPTPCM = [&](int lev, int n, int first, int last) {
      ++ownRuleRuns;
      PPTPCM(lev, n, first, last);
    };
    generateLevels(g, 1, 250.0f, 420.0f);
    EXPECT_EQ(g.counts(1), 0);
    EXPECT_EQ(ownRuleRuns, c.ownRuleRuns);
    const int ib = pplevd.IBUBDW(1, 1);
    // The saturation points are looked up by index because moving them can change their place in
    // the grid.
    const int id = pplevd.IBUBDW(2, 1);
    ASSERT_GE(ib, 1);
    ASSERT_GT(id, ib);
    EXPECT_NEAR(pptabs.THXTAB(ib, 1, 1), 315.0f, 1.0e-3f);
    EXPECT_NEAR(pptabs.THXTAB(id, 1, 1), 410.0f, 1.0e-3f);
    EXPECT_EQ(pptabs.THXTAB(ib, 3, 1), 0.0f);
    EXPECT_EQ(pptabs.THXTAB(id, 3, 1), 1.0f);
    EXPECT_EQ(ppgrid.TGRID(1), 250.0f) << "the grid's lower end lies outside both ranges";
    // The user's 410 K replaces the calculated dew point as the last grid temperature.
    EXPECT_NEAR(ppgrid.TGRID(ppgrid.NGRID), 410.0f, 1.0e-3f) << "the dew point ended the grid";
    for (int k = 2; k <= pplevd.IBUBDW(3, 1); ++k)
      EXPECT_GT(pptabs.THXTAB(k, 2, 1), pptabs.THXTAB(k - 1, 2, 1)) << k;
  }
}

// Level 2 whose three tables share the temperatures of its curve is marked
// 2, whatever the status of level 1; a level without user T-H-X points of
// its own is not compared with what the scratch record holds from another
// level.
TEST(LevelCompletion, TableAlignmentIsJudgedOnTheLevelBeingCompleted) {
  for (const bool ownPoints : {true, false}) {
    SCOPED_TRACE(ownPoints ? "user points of this level" : "points left from another level");
    GenerationCase g;
    completedMixture(g);
    const int L = 2;
    const int n = pplevd.IBUBDW(3, L);
    // Both tables take the curve's temperatures, point for point. The properties are copied from
    // the first row of level 1, so that each row holds usable values.
    for (int i = 1; i <= n; ++i) {
      pptabs.LIQTAB(i, 1, L) = pptabs.THXTAB(i, 1, L);
      pptabs.VAPTAB(i, 1, L) = pptabs.THXTAB(i, 1, L);
      for (int c = 2; c <= 5; ++c) {
        pptabs.LIQTAB(i, c, L) = pptabs.LIQTAB(1, c, 1);
        pptabs.VAPTAB(i, c, L) = pptabs.VAPTAB(1, c, 1);
      }
    }
    pplevd.NLQPTS(L) = n;
    pplevd.NVPPTS(L) = n;
    pplevd.KDSRC(L) = 3;
    // Code 2 means that the level has user points of its own, code 1 that it has none.
    pplevd.KTHXCD(L) = ownPoints ? 2 : 1;
    // The count agrees with the curve in both cases, so only the code above can tell the level's
    // own points from those left behind.
    pputhx.NTHXU = n;
    // Level 1 gets a status different from both expected results, so a judgement based on the
    // wrong level would show.
    pplevd.KTABST(1) = 1;
    pplevd.KTABST(L) = 0;
    PPLVFN(g.ioctrl, L, 0, g.counts);
    EXPECT_EQ(pplevd.KTABST(L), ownPoints ? 2 : 0);
  }
}

}  // namespace pplvfn_test
}  // namespace keld::engine
