#include "engine/propcalc/ppeqlv.h"

#include <gtest/gtest.h>

#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propcalc/tests/table_generation_fixtures.h"

namespace keld::engine {
namespace {

using namespace fixtures;

// A calculated two-component stream (component 1 from the NEL40 databank
// as propane, stored in slot 2; component 2 in slot 1) and the phase
// equilibrium of its level as the phase-equilibrium routines leave it: five
// grid points from 310 K to 350 K, bubble point 300 K and dew point 360 K.
void calculatedLevel(GenerationCase& g, bool bubbleOnGrid) {
  startGeneration(g, {"301 S    4 TWO COMPONENTS", "302 1 2 2 3", "303 5 * * 250 400"},
                  kTwoComponentLines);
  checkPropertyData(g, 1);
  ASSERT_EQ(g.counts(1), 0);
  ppcmpd.KCMSRC(1) = 3;
  ppcmpd.KCCODE(1) = 17;
  ppstrd.KCMPOS(1, 1) = 2;
  ppstrd.KCMPOS(2, 1) = 1;
  ppstrd.KCSLOT(1, 1) = 2;
  ppstrd.KCSLOT(2, 1) = 1;
  ppstrd.ZFEED(1, 1) = 0.4f;
  ppstrd.ZFEED(2, 1) = 0.6f;
  PPGRID& gr = ppgrid;
  gr.NGRID = 5;
  gr.IBUBG = bubbleOnGrid ? 1 : 0;
  gr.IDEWG = 0;
  for (int i = 1; i <= 5; ++i) {
    const float f = static_cast<float>(i - 1) / 4.0f;
    gr.TGRID(i) =
        bubbleOnGrid ? 300.0f + 15.0f * static_cast<float>(i - 1) : 310.0f + 10.0f * (i - 1);
    gr.VFGRID(i) = bubbleOnGrid ? f * 0.9f : 0.1f + 0.8f * f;
    gr.XGRID(1, i) = 0.4f - 0.3f * f;
    gr.XGRID(2, i) = 0.6f + 0.3f * f;
    gr.YGRID(1, i) = 0.9f - 0.4f * f;
    gr.YGRID(2, i) = 0.1f + 0.4f * f;
  }
  ppbudw.TBUBL = 300.0f;
  ppbudw.TDEWP = 360.0f;
  ppbudw.YBUBL(1) = 0.95f;
  ppbudw.YBUBL(2) = 0.05f;
  ppbudw.XDEWP(1) = 0.05f;
  ppbudw.XDEWP(2) = 0.95f;
}

TEST(PhaseSplit, CalculatedLevelTakesTheGridWithItsAddedEnds) {
  GenerationCase g;
  calculatedLevel(g, false);
  ppeqtb.KBUBX(1) = 1;
  ppeqtb.KDEWX(1) = 1;
  PPEQLV(1, 1, 0.0f, 5.0e5f);
  const PPEQTB& e = ppeqtb;
  EXPECT_EQ(e.NPHPT(1), 7);
  EXPECT_EQ(e.IBUBPT(1), 1);
  EXPECT_EQ(e.IDEWPT(1), 7);
  EXPECT_EQ(e.PPHPT(1), 5.0e5f);
  // Point 1: the bubble point, its liquid the feed; point 7 the dew point,
  // its vapour the feed. Slot 2 holds component 1.
  EXPECT_EQ(e.TPHPT(1, 1), 300.0f);
  EXPECT_EQ(e.VFPT(1, 1), 0.0f);
  EXPECT_EQ(e.XLIQPT(2, 1, 1), 0.4f);
  EXPECT_EQ(e.YVAPPT(2, 1, 1), 0.95f);
  EXPECT_EQ(e.TPHPT(7, 1), 360.0f);
  EXPECT_EQ(e.VFPT(7, 1), 1.0f);
  EXPECT_EQ(e.XLIQPT(1, 7, 1), 0.95f);
  EXPECT_EQ(e.YVAPPT(1, 7, 1), 0.6f);
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(e.TPHPT(i + 1, 1), ppgrid.TGRID(i));
    EXPECT_EQ(e.VFPT(i + 1, 1), ppgrid.VFGRID(i));
    EXPECT_EQ(e.XLIQPT(2, i + 1, 1), ppgrid.XGRID(1, i));
    EXPECT_EQ(e.YVAPPT(1, i + 1, 1), ppgrid.YGRID(2, i));
  }
  EXPECT_EQ(e.NCMPPT(1), 2);
  EXPECT_EQ(e.KLSRC3(1), 2);
  EXPECT_EQ(e.KXYBAS(1), 2);
  // Slot 1 is component 2 (input data), slot 2 component 1 (NEL40 code 17).
  EXPECT_EQ(e.CMPLEV(1, 1, 1), 0.0f);
  EXPECT_EQ(e.CMPLEV(1, 2, 1), 17.0f);
  EXPECT_EQ(e.CMPLEV(2, 1, 1), ppcmpd.MOLWT(2));
  EXPECT_EQ(e.CMPLEV(3, 2, 1), ppcmpd.TCRIT(1));
  EXPECT_EQ(VALSET(e.CMPLEV(6, 2, 1)), 0) << "left for the diffusion estimate";
}

TEST(PhaseSplit, GridHoldingBothEndsIsTheSplitPointForPoint) {
  GenerationCase g;
  calculatedLevel(g, true);
  ppgrid.IDEWG = 5;
  ppeqtb.KBUBX(1) = 0;
  ppeqtb.KDEWX(1) = 0;
  PPEQLV(1, 1, 0.0f, 5.0e5f);
  EXPECT_EQ(ppeqtb.NPHPT(1), 5);
  EXPECT_EQ(ppeqtb.IBUBPT(1), 1);
  EXPECT_EQ(ppeqtb.IDEWPT(1), 5);
  for (int i = 1; i <= 5; ++i)
    EXPECT_EQ(ppeqtb.TPHPT(i, 1), ppgrid.TGRID(i));
}

// An extrapolated bubble point: its latent heat carried from points 2 and 3
// but within 20 % of that at point 2; its vapour molar mass within 20 % of
// point 2's.
TEST(PhaseSplit, ExtrapolatedBubblePointIsRefinedWithinItsLimits) {
  GenerationCase g;
  calculatedLevel(g, false);
  ppgrid.IDEWG = 5;
  ppeqtb.KBUBX(1) = 2;
  ppeqtb.KDEWX(1) = 0;
  PPEQTB& e = ppeqtb;
  e.HLIQPT(2, 1) = 10.0e3f;
  e.HVAPPT(2, 1) = 310.0e3f;  // latent heat 300 kJ/kg at point 2
  e.HLIQPT(3, 1) = 30.0e3f;
  e.HVAPPT(3, 1) = 130.0e3f;  // 100 kJ/kg at point 3: a steep fall
  for (int k = 2; k <= 6; ++k)
    e.WMVPT(k, 1) = 60.0f + 2.0f * static_cast<float>(k);
  e.WMVPT(3, 1) = 90.0f;
  PPEQLV(1, 1, -5.0e3f, 5.0e5f);
  EXPECT_EQ(e.HLIQPT(1, 1), -5.0e3f);
  EXPECT_FLOAT_EQ(e.HVAPPT(1, 1) - e.HLIQPT(1, 1), 1.2f * 300.0e3f);
  EXPECT_EQ(e.WMLPT(1, 1), e.WMVPT(e.IDEWPT(1), 1)) << "the liquid at the bubble point is the feed";
  EXPECT_FLOAT_EQ(e.WMVPT(1, 1), 0.8f * e.WMVPT(2, 1));
}

// A level from input without phase enthalpies: the split of its enthalpy
// into a liquid and a vapour part reproduces the curve (checked on completed
// levels elsewhere); a narrow boiling range keeps the saturation enthalpies.
TEST(PhaseSplit, NarrowBoilingInputLevelKeepsTheSaturationEnthalpies) {
  GenerationCase g;
  startGeneration(g, {
                         "301 S    4 WATER",
                         "302 1 * 2 1",
                         "303 1.01325 * 18.01527 250 450",
                         "304 1",
                         "311 275 300 373.10",
                         "312 999.9 996.6 958.4",
                         "313 4.215 4.183 4.217",
                         "314 1.68 0.854 0.282",
                         "315 0.565 0.610 0.679",
                         "321 275 300 373.10 373.125 373.15 400",
                         "322 7.87 112.58 419.07 1547.4 2675.73 2729.92",
                         "323 0 0 0 0.5 1 1",
                         "331 373.15 400",
                         "332 0.5975 0.5550",
                         "333 2.044 1.999",
                         "334 0.01227 0.01328",
                         "335 0.02509 0.02702",
                     });
  checkPropertyData(g, 1);
  generateLevels(g, 1, 275.0f, 400.0f);
  ASSERT_EQ(g.counts(1), 0);
  for (int k = 3; k <= 5; ++k) {
    EXPECT_FLOAT_EQ(ppeqtb.HLIQPT(k, 1), 419.07e3f) << k;
    EXPECT_FLOAT_EQ(ppeqtb.HVAPPT(k, 1), 2675.73e3f) << k;
  }
  EXPECT_FLOAT_EQ(ppeqtb.VFPT(4, 1), 0.5f);
}

TEST(PhaseSplit, GivenPhaseEnthalpiesAreKept) {
  GenerationCase g;
  startTwoLevelMixture(g, true);
  checkPropertyData(g, 1);
  generateLevels(g, 1, 250.0f, 420.0f);
  ASSERT_EQ(g.counts(1), 0);
  ASSERT_EQ(ppeqtb.KLSRC1(1), 1);
  EXPECT_FLOAT_EQ(ppeqtb.HLIQPT(4, 1), 30.0e3f);
  EXPECT_FLOAT_EQ(ppeqtb.HVAPPT(5, 1), 343.333e3f);
  EXPECT_EQ(ppeqtb.TPHPT(4, 1), 315.0f);
}

}  // namespace
}  // namespace keld::engine
