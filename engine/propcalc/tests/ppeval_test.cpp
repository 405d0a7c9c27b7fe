/*
 * Builds stream tables through fixtures, evaluates a state at a given pressure and temperature,
 * and compares numbered slots of the resulting property record with table values or hand-worked
 * figures. PPEVAL is called for the whole record and PPTPSL for its two-phase part. The tables
 * live in shared global blocks such as pptabs, ppeqtb and ppstrd, so a test must build its stream
 * before evaluating and may then alter the blocks in place. Records start out filled with a marker
 * value, which lets the tests tell a slot that was written from one left alone.
 */
#include "engine/propcalc/ppeval.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/ppthxe.h"
#include "engine/propcalc/pptpsl.h"
#include "engine/propcalc/pptval.h"
#include "engine/propcalc/property_evaluation_levels.h"
#include "engine/propcalc/tests/property_evaluation_fixtures.h"

namespace keld::engine {
namespace ppeval_test {

using namespace fixtures;

// Slots 21 to 25, 31 and 32 get real starting values: pressure, temperature and vapour fraction
// from the arguments, zero for the rest. The others hold -5, so a slot still at -5 after a call
// was not written. Slots 31 and 32 are the phase temperature offsets; zero puts both phases at the
// state temperature.
PropertyPoint stateAt(float p, float t, float x = 0.0f) {
  PropertyPoint r;
  r.fill(-5.0f);
  r(21) = p;
  r(22) = t;
  r(23) = 0.0f;
  r(24) = x;
  r(25) = 0.0f;
  r(31) = 0.0f;
  r(32) = 0.0f;
  return r;
}

// The vapour fraction handed in is always 0 here, so tests that need another one call PPEVAL
// themselves. The status starts at -9, so a 0 seen by the caller was really set by PPEVAL.
PropertyPoint eval(float p, float t, int option, int depth, int mode = kThxLiquidEnd,
                   int* status = nullptr, int stream = 1) {
  PropertyPoint r = stateAt(p, t);
  int st = -9;
  PPEVAL(stream, option, mode, 0, depth, r, st);
  if (status) *status = st;
  return r;
}

class PropertyPointRecord : public ::testing::Test {
 protected:
  void SetUp() override { setTableKernel(nullptr); }
};

TEST_F(PropertyPointRecord, DepthAndOptionSetTheValidSlots) {
  buildTwoLevelMixture();
  struct Case {
    int option;
    int depth;
    float valid;
  };
  // Depths 1 and 2 stop at slot 24 whatever the option. At depth 0 the option decides: 0, 1 and 4
  // reach slot 30, while 2 and 3 add the phase slots up to 45.
  const Case cases[] = {{0, 1, 24}, {0, 2, 24}, {0, 0, 30}, {1, 0, 30}, {4, 0, 30},
                        {2, 0, 45}, {3, 0, 45}, {2, 1, 24}, {3, 2, 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "option " << c.option << " depth " << c.depth);
    int st = -9;
    const PropertyPoint r = eval(kMixP1, 330.0f, c.option, c.depth, kThxLiquidEnd, &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(r(20), c.valid);
    for (int k = 1; k <= static_cast<int>(c.valid); ++k)
      EXPECT_NE(r(k), -5.0f) << "slot " << k;
    // These slots must have been overwritten with zero, since they started at -5.
    if (c.depth == 1) {
      for (int k : {6, 7, 8, 9, 10, 15, 16, 17, 18, 19})
        EXPECT_EQ(r(k), 0.0f) << "slot " << k;
    }
    if (c.valid < 45) {
      // Slot 33 is the first phase slot to check, because stateAt sets 31 and 32 to zero and they
      // no longer hold the marker.
      EXPECT_EQ(r(33), -5.0f) << "the phase slots are left alone";
    }
  }
}

TEST_F(PropertyPointRecord, PhaseValuesAtTheEndsOfTheTwoPhaseRangeAreTheTableValues) {
  for (auto build : {buildTwoLevelMixture, buildPureWater}) {
    build();
    for (int level = 1; level <= ppindt.NSTRIN; ++level) {
      const float p = pplevd.PLEVEL(level);
      const int nb = ppeqtb.IBUBPT(level);
      const int nd = ppeqtb.IDEWPT(level);
      for (int end : {nb, nd}) {
        const float t = ppeqtb.TPHPT(end, level);
        SCOPED_TRACE(testing::Message() << "level " << level << " T " << t);
        int st = -9;
        const PropertyPoint r =
            eval(p, t, kEvalPhaseFractions, 0, end == nb ? kThxLiquidEnd : kThxVapourEnd, &st);
        EXPECT_EQ(st, 0);
        EXPECT_NEAR(r(24), end == nb ? 0.0f : 1.0f, 1e-6f);
        EXPECT_NEAR(r(35), ppeqtb.HLIQPT(end, level), 0.5f);
        EXPECT_NEAR(r(36), ppeqtb.HVAPPT(end, level), 0.5f);
        EXPECT_FLOAT_EQ(r(37), ppeqtb.WMLPT(end, level));
        EXPECT_FLOAT_EQ(r(38), ppeqtb.WMVPT(end, level));
        EXPECT_NEAR(r(18), ppeqtb.TPHPT(nb, level), 1e-4f);
        EXPECT_NEAR(r(19), ppeqtb.TPHPT(nd, level), 1e-4f);
        // The liquid table has a point at the bubble temperature and the
        // vapour table one at the dew temperature.
        if (end == nb) {
          for (int k = 1; k <= 4; ++k) {
            int i = 1;
            // The scan has no upper limit of its own: it relies on the table holding a point at t.
            // The 1e-3 K margin lets rounding in t still match that point.
            while (pptabs.LIQTAB(i, 1, level) < t - 1e-3f)
              ++i;
            // Column 1 is temperature, so property k sits in column k + 1. The tolerance is
            // relative because the columns differ by many orders of magnitude, from viscosity to
            // specific heat.
            EXPECT_NEAR(r(k), pptabs.LIQTAB(i, k + 1, level),
                        1e-6f * std::fabs(pptabs.LIQTAB(i, k + 1, level)))
                << "slot " << k;
          }
        } else {
          for (int k = 1; k <= 4; ++k) {
            int i = 1;
            while (pptabs.VAPTAB(i, 1, level) < t - 1e-3f)
              ++i;
            EXPECT_NEAR(r(k + 10), pptabs.VAPTAB(i, k + 1, level),
                        1e-5f * std::fabs(pptabs.VAPTAB(i, k + 1, level)))
                << "slot " << k + 10;
          }
        }
      }
    }
  }
}

TEST_F(PropertyPointRecord, SaturatedEndsTakeTheMissingPhaseAtTheirSaturationTemperature) {
  buildTwoLevelMixture();
  // Superheated vapour: the liquid is taken at the dew point (360 K, a point
  // of the liquid table).
  const PropertyPoint vap = eval(kMixP1, 400.0f, kEvalSaturatedEnds, 0);
  EXPECT_NEAR(vap(24), 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(vap(1), 490.0f);
  EXPECT_FLOAT_EQ(vap(2), 2300.0f);
  // Subcooled liquid: the vapour at the bubble point (300 K, the first point
  // of the vapour table).
  const PropertyPoint liq = eval(kMixP1, 280.0f, kEvalSaturatedEnds, 0);
  EXPECT_NEAR(liq(24), 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(liq(11), 12.5f);
  EXPECT_FLOAT_EQ(liq(12), 1700.0f);
  // Without the option both phases are at the state temperature.
  EXPECT_NE(eval(kMixP1, 400.0f, kEvalAtState, 0)(1), 490.0f);
}

TEST_F(PropertyPointRecord, VapourDensityStaysBelowTheLiquidDensity) {
  buildTwoLevelMixture();
  // Column 2 is density. The 12.5 kg/m3 at the first vapour point becomes 1250, well above the
  // liquid's 520 at 330 K, which forces the cap of 0.99 times the liquid density.
  for (int i = 1; i <= pplevd.NVPPTS(1); ++i)
    pptabs.VAPTAB(i, 2, 1) *= 100.0f;
  const PropertyPoint r = eval(kMixP1, 330.0f, kEvalAtState, 1);
  EXPECT_FLOAT_EQ(r(11), 0.99f * r(1));
}

TEST_F(PropertyPointRecord, ExpansionSlopesNeedTheirPhasePresent) {
  buildTwoLevelMixture();
  struct Case {
    float x;
    bool liquid;
    bool vapour;
  };
  // A fraction within 1e-5 of either end counts as single phase, so the slope of the nearly absent
  // phase stays zero.
  const Case cases[] = {{0.0f, true, false},
                        {1.0e-5f, true, false},
                        {0.5f, true, true},
                        {0.99999f, false, true},
                        {1.0f, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    PropertyPoint r = stateAt(kMixP1, 330.0f, c.x);
    int st = -9;
    PPEVAL(1, kEvalAtState, 0, 0, 2, r, st);
    EXPECT_EQ(r(7) != 0.0f, c.liquid);
    EXPECT_EQ(r(29) != 0.0f, c.liquid);
    EXPECT_EQ(r(17) != 0.0f, c.vapour);
    if (c.liquid) {
      // Over the last kelvin the liquid density falls by 1 kg/m3 of 520.
      EXPECT_NEAR(r(7), 2.0f * 1.0f / (2.0f * 520.0f + 1.0f), 1e-5f);
    }
  }
}

TEST_F(PropertyPointRecord, SpecialStreamTypesAndTheStreamType) {
  buildTwoLevelMixture();
  PropertyPoint r = eval(kMixP1, 330.0f, kEvalAtState, 0);
  EXPECT_EQ(r(10), 1.0f) << "stream type 1 of the first level";
  EXPECT_EQ(r(30), 1.0f);
  EXPECT_NEAR(r(15), 0.0f + (1800.0f - 1700.0f) / 30.0f * r(25) * r(26), 1e-3f);

  ppstrd.ISUBFL(1) = 1;
  ppstrd.MIXPAR(1) = 1.5f;
  ppstrd.MIXREF(2, 1, 2) = 345.0f;
  r = eval(kMixP1, 330.0f, kEvalAtState, 0);
  EXPECT_EQ(r(22), 345.0f) << "a condensing state takes the outlet reference temperature";
  EXPECT_EQ(r(30), 1.5f);

  // For this type the phase amounts need not add up to 1: 1.6 liquid and 0.6 vapour give the total
  // 2.2 in slot 30, and slot 24 is the vapour share of it, about 0.273.
  ppstrd.ISUBFL(1) = 11;
  ppstrd.MIXPAR(1) = 3.0f;
  r = eval(kMixP1, 330.0f, kEvalPhaseFractions, 0);
  EXPECT_FLOAT_EQ(r(33), 1.0f + 0.6f);
  EXPECT_FLOAT_EQ(r(34), 0.6f);
  EXPECT_FLOAT_EQ(r(30), 2.2f);
  EXPECT_FLOAT_EQ(r(24), 0.6f / 2.2f);
  EXPECT_EQ(r(40), 11.0f);
}

TEST_F(PropertyPointRecord, OffsetPhasesTakeTheirFractionsFromThePhaseEnthalpies) {
  buildTwoLevelMixture();
  PropertyPoint r = stateAt(kMixP1, 330.0f);
  r(31) = -5.0f;
  r(32) = 10.0f;
  int st = -9;
  PPEVAL(1, kEvalOffsets, kThxLiquidEnd, 0, 0, r, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(r(31), -5.0f);
  EXPECT_EQ(r(32), 10.0f);
  // Lever rule on enthalpy: the state's enthalpy in slot 23 placed between the liquid's in slot 35
  // and the vapour's in slot 36. With the phases at different temperatures the share can fall
  // outside 0 to 1, hence the clamp.
  const float share = (r(23) - r(35)) / (r(36) - r(35));
  EXPECT_FLOAT_EQ(r(34), std::clamp(share, 0.0f, 1.0f));
  EXPECT_FLOAT_EQ(r(33) + r(34), 1.0f);
  // The liquid 5 K below the state and the vapour 10 K above the liquid.
  EXPECT_NEAR(r(1), 520.0f + 30.0f / 30.0f * 5.0f, 1e-3f);
}

TEST_F(PropertyPointRecord, FailuresAreReportedNotHidden) {
  buildTwoLevelMixture();
  int st = -9;
  const PropertyPoint r = eval(kMixP1, 330.0f, kEvalAtState, 0, kThxLiquidEnd, &st, 2);
  EXPECT_EQ(st, kEvalNoTable) << "a stream without tables";
  // Even on failure the record is marked valid to slot 24 and its properties are zeroed, so a
  // caller has to look at the status to notice.
  EXPECT_EQ(r(20), 24.0f);
  EXPECT_EQ(r(1), 0.0f);

  buildLiquidWater();
  eval(kWaterP, 320.0f, kEvalAtState, 0, kThxLiquidEnd, &st);
  EXPECT_EQ(st, 0) << "a single-phase state inside its tables";
  eval(kWaterP, 320.0f, kEvalSaturatedEnds, 0, kThxLiquidEnd, &st);
  EXPECT_EQ(st, kThxNoTwoPhase) << "no bubble point for the vapour";
}

TEST_F(PropertyPointRecord, TwoPhaseQuantitiesOfASinglePhaseStream) {
  buildLiquidWater();
  PropertyPoint r = stateAt(kWaterP, 320.0f);
  // stateAt leaves slot 25 at zero, so without a nonzero start the check below would pass even if
  // PPTPSL never touched it.
  r(25) = 7.0f;
  r(26) = 7.0f;
  int st = -9;
  PPTPSL(1, kWaterP, 320.0f, r, st);
  EXPECT_EQ(st, 0);
  for (int k : {6, 8, 16, 18, 19, 25, 26, 27, 28})
    EXPECT_EQ(r(k), 0.0f) << "slot " << k;
  EXPECT_FLOAT_EQ(r(9), 18.01527f);
}

TEST_F(PropertyPointRecord, TwoPhaseQuantitiesOfANarrowRangeComeFromItsEnds) {
  buildPureWater();
  const float latent = 2675726.84f - 419067.04f;
  struct Case {
    float t;
    int status;
    int point;
  };
  // Inside the range, or 0.005 K beyond it, the status is 0. At 372 and 374 K it is 1, yet the
  // slots are still filled from the end on that side: point 3 for the liquid end, point 5 for the
  // vapour end.
  const Case cases[] = {
      {373.095f, 0, 3}, {373.12f, 0, 3}, {373.155f, 0, 5}, {372.0f, 1, 3}, {374.0f, 1, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    PropertyPoint r = stateAt(kWaterP, c.t);
    int st = -9;
    PPTPSL(1, kWaterP, c.t, r, st);
    EXPECT_EQ(st, c.status);
    EXPECT_NEAR(r(8), latent, 1.0f);
    EXPECT_EQ(r(25), pptabs.THXSLP(c.point, 1, 1));
    // Slot 25 takes the first slope as it stands, slot 26 the reciprocal of the second.
    EXPECT_EQ(r(26), 1.0f / pptabs.THXSLP(c.point, 2, 1));
    EXPECT_FLOAT_EQ(r(18), kWaterBubble);
    EXPECT_FLOAT_EQ(r(19), kWaterDew);
  }
}

TEST_F(PropertyPointRecord, LatentHeatAlongTheCurveOfEachLevel) {
  buildTwoLevelMixture();
  for (int level = 1; level <= 2; ++level) {
    const float p = pplevd.PLEVEL(level);
    for (int k = ppeqtb.IBUBPT(level); k <= ppeqtb.IDEWPT(level); ++k) {
      const float t = ppeqtb.TPHPT(k, level);
      PropertyPoint r = stateAt(p, t);
      int st = -9;
      PPTPSL(1, p, t, r, st);
      EXPECT_EQ(st, 0);
      EXPECT_NEAR(r(8), pptabs.HLATPT(k, level), 1e-2f) << "level " << level << " point " << k;
      EXPECT_GT(r(26), 0.0f);
    }
    // Between the levels the latent heat lies between theirs.
  }
  // A pressure between the two levels: the bubble point must lie above that of the first level and
  // the dew point below that of the second.
  PropertyPoint r = stateAt(7.5e5f, 340.0f);
  int st = -9;
  PPTPSL(1, 7.5e5f, 340.0f, r, st);
  EXPECT_EQ(st, 0);
  EXPECT_GT(r(8), 0.0f);
  EXPECT_GT(r(18), kMixBubble1);
  EXPECT_LT(r(19), kMixDew2);
}

// A stream given by a liquid table only: the vapour set is the liquid's,
// and the liquid set keeps every property the table gives, its surface
// tension too (which the vapour call returns in its fifth result); there is
// then no vapour specific-heat slope.
TEST_F(PropertyPointRecord, ALiquidOnlyStreamKeepsEveryPropertyOfItsTable) {
  std::vector<std::string> lines = liquidWaterLines();
  const auto conductivity = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("315 ", 0) == 0;
  });
  // Must stop the test here, since inserting after a missing line would step past the end of the
  // vector.
  ASSERT_NE(conductivity, lines.end());
  lines.insert(conductivity + 1, "316 75.0 71.7 58.9");  // dyne/cm at 275, 300, 373.15 K
  buildFromLines(lines);
  int st = -9;
  const PropertyPoint r = eval(kWaterP, 300.0f, kEvalAtState, 0, kThxLiquidEnd, &st);
  EXPECT_NEAR(r(1), 996.567f, 0.01f);
  EXPECT_NEAR(r(2), 4183.1f, 0.5f);
  EXPECT_NEAR(r(3), 0.85421e-3f, 1e-8f);
  EXPECT_NEAR(r(4), 0.61029f, 1e-5f);
  EXPECT_NEAR(r(5), 0.0717f, 1e-6f) << "surface tension in N/m";
  // Slot 5 is left out because its counterpart, slot 15, holds the vapour specific-heat slope and
  // not a surface tension.
  for (int k = 1; k <= 4; ++k)
    EXPECT_EQ(r(k), r(k + 10)) << "slot " << k;
  EXPECT_EQ(r(15), 0.0f);
}

}  // namespace ppeval_test
}  // namespace keld::engine
