/*
 * Checks PPLVPR, which prepares one pressure level before its properties are completed. It builds
 * or turns round the heat load curve, spreads out close table temperatures, works out the
 * composition and phase, and compares the level's pressure with the stream's other levels and the
 * exchanger. The tests start input records, run checkPropertyData, adjust the case or the shared
 * blocks, and then call prepare for one level at a time. Outcomes are read from the shared blocks,
 * the error count and the printed messages.
 */
#include "engine/propcalc/pplvpr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propcalc/tests/table_generation_fixtures.h"

namespace keld::engine {
namespace pplvpr_test {

using namespace fixtures;

// Amounts, their basis and the exchanger pressures come from the case, so a test must set them
// before this call; molar masses and vapour pressure sources come from ppcmpd.
void prepare(GenerationCase& g, int s, int L) {
  PPLVPR(g.ioctrl, s, L, g.basis, g.amount, ppcmpd.MOLWT, g.pstr, ppcmpd.KVPSRC, g.counts);
}

size_t count(const std::string& start) { return recordsStartingWith(kGenPadUnit, start).size(); }

// Integrating (cp0 + (cp1 - cp0)(T - T0)/(T1 - T0)) dT by trapezoids is
// exact: the curve of a liquid from a two-point table is the quadratic
// enthalpy in five equal steps.
TEST(LevelPreparation, LiquidFromTwoTablePointsGetsAFiveStepCurve) {
  GenerationCase g;
  startLiquidOil(g);
  checkPropertyData(g, 1);
  prepare(g, 1, 1);
  EXPECT_EQ(g.counts(1), 0);
  // Five equal steps of 10 K from 300 to 350 K make six points.
  ASSERT_EQ(pplevd.IBUBDW(3, 1), 6);
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    const float t = 300.0f + 10.0f * static_cast<float>(k - 1);
    const float dt = t - 300.0f;
    EXPECT_NEAR(pptabs.THXTAB(k, 1, 1), t, 1.0e-3f);
    // The specific heat rises from 2000 to 2400 J/(kg K) over 50 K, which is 8 for each kelvin. At
    // point 3, dt is 20 and the enthalpy 40000 + 1600 = 41600 J/kg.
    EXPECT_NEAR(pptabs.THXTAB(k, 2, 1), 2000.0f * dt + 0.5f * 8.0f * dt * dt, 0.05f);
    EXPECT_EQ(pptabs.THXTAB(k, 3, 1), 0.0f);
  }
  // Phase code 0 is liquid only, so there are no bubble or dew points and their indices stay 0.
  EXPECT_EQ(pplevd.KPHASE(1), 0);
  EXPECT_EQ(pplevd.IBUBDW(1, 1), 0);
  EXPECT_EQ(pplevd.IBUBDW(2, 1), 0);
  EXPECT_EQ(pplevd.IPMODE(1), 1) << "a single level";
  for (int i = 1; i <= kPpTablePoints; ++i)
    EXPECT_EQ(pptabs.WMTAB(i, 1, 1), 0.0f);
}

// A heat load given with a flowrate, listed from hot to cold, is turned
// round: the enthalpies change sign and the points run from cold to hot. The
// checks and the turn round take the same flowrates as heat-load flowrates:
// 1.0005 kg/s (3601.8 kg/h), within a thousandth of 1, is one for both.
TEST(LevelPreparation, HeatLoadReleasedFromHotToColdIsTurnedRound) {
  for (const char* flowrate : {"2", "3601.8"}) {
    SCOPED_TRACE(flowrate);
    GenerationCase g;
    startGeneration(g, {
                           "301 S    4 COOLED OIL",
                           "302 1 * 0 1",
                           std::string("303 2 ") + flowrate + " 250 250 400",
                           "304 1",
                           "311 300 350",
                           "312 900 860",
                           "313 2.0 2.4",
                           "314 1.0 0.5",
                           "315 0.13 0.12",
                           "321 350 330 300",
                           "322 0 50 110",
                       });
    checkPropertyData(g, 1);
    ASSERT_EQ(g.counts(1), 0);
    // Makes sure that the flowrate counts as one given with the heat load; without it the curve
    // would not be turned round.
    ASSERT_TRUE(isHeatLoadFlowrate(pplevd.FLWHL(1)));
    // The enthalpies are saved first because prepare reverses the curve in place.
    float h[4];
    for (int k = 1; k <= 3; ++k)
      h[k] = pptabs.THXTAB(k, 2, 1);
    prepare(g, 1, 1);
    EXPECT_EQ(g.counts(1), 0);
    ASSERT_EQ(pplevd.IBUBDW(3, 1), 3);
    for (int k = 1; k <= 3; ++k) {
      // Point k takes the negated enthalpy of point 4 - k. The input 0, 50 and 110 at 350, 330 and
      // 300 K becomes, in proportion, -110, -50 and 0 at 300, 330 and 350 K, so temperature and
      // enthalpy rise together.
      EXPECT_EQ(pptabs.THXTAB(k, 2, 1), -h[4 - k]) << k;
      EXPECT_EQ(pptabs.THXTAB(k, 3, 1), 0.0f) << k;
    }
    EXPECT_EQ(pptabs.THXTAB(1, 1, 1), 300.0f);
    EXPECT_EQ(pptabs.THXTAB(3, 1, 1), 350.0f);
  }
}

// Without a flowrate the same curve is an error: its temperature falls as
// the enthalpy rises.
TEST(LevelPreparation, CurveWhoseTemperatureFallsIsAnError) {
  GenerationCase g;
  startGeneration(g, {
                         "301 S    4 COOLED OIL",
                         "302 1 * 0 1",
                         "303 2 * 250 250 400",
                         "304 1",
                         "311 300 350",
                         "312 900 860",
                         "313 2.0 2.4",
                         "314 1.0 0.5",
                         "315 0.13 0.12",
                         "321 350 330 300",
                         "322 0 50 110",
                     });
  checkPropertyData(g, 1);
  // The asterisk in record 303 leaves the flowrate out, so the points keep their order and the
  // check of the curve rejects them.
  prepare(g, 1, 1);
  EXPECT_EQ(g.counts(1), 1);
  EXPECT_EQ(count(" *** ERROR P18 *** ENTHALPIES FOR STREAM 1 DO NOT INCREASE"), 1u);
}

TEST(LevelPreparation, CloseTableTemperaturesAreMovedApart) {
  GenerationCase g;
  startGeneration(g, {
                         "301 S    4 OIL",
                         "302 1 * 0 1",
                         "303 2 * 250 250 400",
                         "304 1",
                         "311 300 300.005 310 320",
                         "312 900 899 890 880",
                         "313 2.0 2.0 2.1 2.2",
                         "314 1.0 1.0 0.9 0.8",
                         "315 0.13 0.13 0.128 0.126",
                     });
  checkPropertyData(g, 1);
  ASSERT_EQ(pplevd.NLQPTS(1), 4);
  prepare(g, 1, 1);
  EXPECT_EQ(g.counts(1), 0);
  // The second temperature is only 0.005 K above the first, so 0.01 K is added to it. Points 3 and
  // 4 move by the same 0.01 K, which keeps their distances from it.
  EXPECT_NEAR(pptabs.LIQTAB(2, 1, 1), 300.015f, 1.0e-4f);
  EXPECT_NEAR(pptabs.LIQTAB(3, 1, 1), 310.01f, 1.0e-4f) << "later points move with it";
  EXPECT_NEAR(pptabs.LIQTAB(4, 1, 1), 320.01f, 1.0e-4f);
}

// A calculated two-component stream: mole and mass fractions from the
// caller's amounts, and the stream's molar mass.
TEST(LevelPreparation, CompositionOfTheFirstCalculatedLevel) {
  struct Basis {
    int basis;
    const char* why;
  };
  for (const Basis b : {Basis{0, "amounts in moles"}, Basis{1, "amounts in mass"}}) {
    SCOPED_TRACE(b.why);
    GenerationCase g;
    startGeneration(g, {"301 S    4 TWO COMPONENTS", "302 1 2 2 3", "303 5 * * 250 400"},
                    kTwoComponentLines);
    checkPropertyData(g, 1);
    ASSERT_EQ(g.counts(1), 0);
    g.basis(1) = b.basis;
    // Amounts of 2 and 3 give fractions of 0.4 and 0.6, so the result also shows that the amounts
    // are normalised.
    g.amount(1, 1) = 2.0f;
    g.amount(2, 1) = 3.0f;
    prepare(g, 1, 1);
    EXPECT_EQ(g.counts(1), 0);
    const float m1 = 44.1f;
    const float m2 = 100.2f;
    // In moles, the mass fraction is 17.64 / 77.76, about 0.227, and the stream's molar mass
    // 77.76. In mass, the mole fraction is about 0.602 and the molar mass about 66.41.
    float z1 = 0.4f;
    float w1 = 0.4f * m1 / (0.4f * m1 + 0.6f * m2);
    if (b.basis == 1) {
      w1 = 0.4f;
      z1 = (0.4f / m1) / (0.4f / m1 + 0.6f / m2);
    }
    EXPECT_NEAR(ppstrd.ZFEED(1, 1), z1, 1.0e-6f);
    EXPECT_NEAR(ppstrd.ZFEED(2, 1), 1.0f - z1, 1.0e-6f);
    EXPECT_NEAR(ppstrd.WFEED(1, 1), w1, 1.0e-6f);
    EXPECT_NEAR(ppstrd.WFEED(2, 1), 1.0f - w1, 1.0e-6f);
    EXPECT_NEAR(ppstrd.WMSTRM(1), z1 * m1 + (1.0f - z1) * m2, 1.0e-3f);
  }
}

TEST(LevelPreparation, PhaseFromTheComponents) {
  struct PhaseCase {
    int kvpsrc;
    int phase;
    const char* why;
  };
  const PhaseCase cases[] = {
      {1, 1, "only non-condensable components: vapour only"},
      {0, 0, "only components without vapour pressure: liquid only"},
  };
  for (const PhaseCase& c : cases) {
    SCOPED_TRACE(c.why);
    GenerationCase g;
    startGeneration(g, {"301 S    4 TWO COMPONENTS", "302 1 2 2 3", "303 5 * * 250 400"},
                    kTwoComponentLines);
    checkPropertyData(g, 1);
    // Both components get the same source code, which leaves only one phase possible for the
    // stream.
    ppcmpd.KVPSRC(1) = ppcmpd.KVPSRC(2) = c.kvpsrc;
    g.amount(1, 1) = g.amount(2, 1) = 1.0f;
    prepare(g, 1, 1);
    EXPECT_EQ(pplevd.KPHASE(1), c.phase);
    EXPECT_EQ(g.counts(1), 0);
    // The phase code is printed at the end of the text compared, so a warning for the wrong phase
    // would not be counted.
    EXPECT_EQ(count(" ** WARNING P51 ** ALL COMPONENT DATA FOR STREAM 1 HAVE PHASE =" +
                    std::string(c.phase == 1 ? " 1" : " 0")),
              1u);
  }
  GenerationCase g;
  startGeneration(g, {"301 S    4 TWO COMPONENTS", "302 1 2 2 3", "303 5 * * 250 400"},
                  kTwoComponentLines);
  checkPropertyData(g, 1);
  // Only the second component is made liquid only. Beside a component of another kind this is an
  // error, not a choice of phase.
  ppcmpd.KVPSRC(2) = 0;
  g.amount(1, 1) = g.amount(2, 1) = 1.0f;
  prepare(g, 1, 1);
  EXPECT_EQ(g.counts(1), 1);
  EXPECT_EQ(count(" *** ERROR P13 *** COMPONENT  2 OF STREAM  1 IS LIQUID ONLY:"), 1u);
}

// Levels of stream 1 (liquid oil) at the pressures given (bar), and the
// check of their order.
std::vector<std::string> oilLevels(std::initializer_list<const char*> pressures) {
  std::vector<std::string> lines;
  for (const char* p : pressures) {
    // Each pressure makes a complete block of records, all with stream number 1 in record 302, so
    // the blocks become successive levels of one stream.
    for (const char* l : {"301 S    4 OIL", "302 1 * 0 1"})
      lines.emplace_back(l);
    lines.push_back(std::string("303 ") + p);
    for (const char* l :
         {"304 1", "311 300 350", "312 900 860", "313 2.0 2.4", "314 1.0 0.5", "315 0.13 0.12"})
      lines.emplace_back(l);
  }
  return lines;
}

TEST(LevelPreparation, LevelsOfAStreamAreOrderedByPressure) {
  struct OrderCase {
    std::vector<std::string> lines;
    const char* message;
    const char* why;
  };
  const OrderCase cases[] = {
      {oilLevels({"5", "10", "7"}), " *** ERROR P52 *** PRESSURE LEVEL 10.000", "a peak"},
      {oilLevels({"10", "5", "7"}), " *** ERROR P52 *** PRESSURE LEVEL  5.000", "a trough"},
      {oilLevels({"5", "5.0003"}), " *** ERROR P53 *** TWO PRESSURE LEVELS FOR STREAM  1",
       "two levels 0.006 % apart"},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.why);
    GenerationCase g;
    startGeneration(g, {}, c.lines);
    checkPropertyData(g, 1);
    // The input checks accept these levels, so the error counted below comes from their
    // preparation.
    ASSERT_EQ(g.counts(1), 0);
    for (int L = ppstrd.LEVRNG(1, 1); L <= ppstrd.LEVRNG(2, 1); ++L)
      prepare(g, 1, L);
    EXPECT_EQ(g.counts(1), 1);
    EXPECT_EQ(count(c.message), 1u);
    // Mode 2 stands for a stream with several levels, against mode 1 for a single one.
    EXPECT_EQ(pplevd.IPMODE(ppstrd.LEVRNG(2, 1)), 2) << "one mode for all levels of the stream";
  }
  GenerationCase g;
  startGeneration(g, {}, oilLevels({"5", "7", "10"}));
  checkPropertyData(g, 1);
  for (int L = 1; L <= 3; ++L)
    prepare(g, 1, L);
  // A steady rise is the valid order and must bring no error.
  EXPECT_EQ(g.counts(1), 0) << "rising pressures";
}

TEST(LevelPreparation, LevelsOfTwoStreamsMustNotInterleave) {
  std::vector<std::string> lines = oilLevels({"5"});
  for (const char* l : {"301 S    4 OTHER", "302 2 * 0 1", "303 3", "304 1", "311 300 350",
                        "312 900 860", "313 2.0 2.4", "314 1.0 0.5", "315 0.13 0.12"})
    lines.emplace_back(l);
  for (const std::string& l : oilLevels({"10"}))
    lines.push_back(l);
  GenerationCase g;
  startGeneration(g, {}, lines);
  checkPropertyData(g, 2);
  // Stream 1 owns levels 1 and 3, so its range from first to last also takes in level 2, which
  // belongs to stream 2.
  ASSERT_EQ(ppstrd.LEVRNG(1, 1), 1);
  ASSERT_EQ(ppstrd.LEVRNG(2, 1), 3);
  for (int L = 1; L <= 3; ++L)
    prepare(g, 1, L);
  // All three levels are prepared, yet the mix-up must be reported only once.
  EXPECT_EQ(count(" *** ERROR P51 *** PRESSURE LEVELS FOR STREAMS  1 AND 2 MIXED UP:"), 1u);
}

TEST(LevelPreparation, ExchangerPressureFarOutsideTheLevelsIsWarned) {
  struct PressureCase {
    float exchanger;
    size_t warnings;
    const char* why;
  };
  const PressureCase cases[] = {
      {2.5e5f, 1, "25 % above the only level"},
      {2.3e5f, 0, "15 % above"},
      {1.5e5f, 1, "25 % below"},
  };
  for (const PressureCase& c : cases) {
    SCOPED_TRACE(c.why);
    GenerationCase g;
    startLiquidOil(g);
    checkPropertyData(g, 1);
    // The level itself is at 2 bar. The cases put the limit for a warning above between 15 % and
    // 25 %, and show that a pressure 25 % below is warned of too.
    g.pstr(1) = c.exchanger;
    prepare(g, 1, 1);
    EXPECT_EQ(count(" ** WARNING P54 ** STREAM 1 DATA INPUT/CALCULATED AT   2.00 bar"), c.warnings);
    EXPECT_EQ(count(std::string(19, ' ') + "CHECK INPUT DATA CAREFULLY."), c.warnings)
        << "the line of pressure mode 1";
  }
}

// A curve count beyond the 26 points of a level is refused before anything
// is read or written past the tables.
TEST(LevelPreparation, CurveCountBeyondTheTableIsRefused) {
  GenerationCase g;
  startTwoLevelMixture(g, false);
  checkPropertyData(g, 1);
  // 27 points, one more than the table can hold.
  pplevd.IBUBDW(3, 1) = kPpCurvePoints + 1;
  // The whole curve table is copied so that the comparison after the call covers every level and
  // column.
  const auto curve = pptabs.THXTAB;
  prepare(g, 1, 1);
  EXPECT_EQ(g.counts(1), 1);
  // The refusal uses the same message as a curve whose enthalpies do not increase.
  EXPECT_EQ(count(" *** ERROR P18 *** ENTHALPIES FOR STREAM 1 DO NOT INCREASE"), 1u);
  EXPECT_EQ(pptabs.THXTAB, curve);
}

}  // namespace pplvpr_test
}  // namespace keld::engine
