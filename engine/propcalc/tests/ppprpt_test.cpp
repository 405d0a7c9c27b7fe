#include "engine/propcalc/ppprpt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propcalc/ppprpt_seams.h"
#include "engine/propcalc/tests/ppprpt_fakes.h"

namespace keld::engine {
namespace ppprpt_test {

constexpr float kP = 5.0e5f;

// Level 1 of stream 1, two components (molar masses 44 and 58), feed 0.5 /
// 0.5, and a grid of five points at 280, 300, ..., 360 K with the given
// bubble and dew indices and molar vapour fractions.
class GridProperties : public ::testing::Test {
 protected:
  void SetUp() override {
    resetPropcalcBlocks();
    resetGenerationCalls();
    fakes = &fakes::installGenerationFakes();
    pplevd.LEVSTR(1) = 1;
    pplevd.KPHASE(1) = 2;
    ppstrd.ICOMP1(1) = 1;
    ppstrd.ICOMPN(1) = 2;
    ppstrd.ZFEED(1, 1) = 0.5f;
    ppstrd.ZFEED(2, 1) = 0.5f;
    // The molar mass must agree with the feed: 0.5 * 44 + 0.5 * 58 = 51.
    ppstrd.WMSTRM(1) = 51.0f;
    ppcmpd.MOLWT(1) = 44.0f;
    ppcmpd.MOLWT(2) = 58.0f;
    ppcmpd.TCRIT(1) = 370.0f;
    ppcmpd.TCRIT(2) = 425.0f;
    // A pseudo-critical temperature of 10000 switches the scaling of liquid temperatures off, so
    // liquid properties are taken at the grid temperature unless a test lowers it.
    for (int k = 1; k <= 26; ++k)
      ppterr.PCTEMP(k, 1) = 10000.0f;
  }
  void TearDown() override { resetGenerationCalls(); }

  // An index of 0 for ib or id means that the grid holds no such point. The compositions are the
  // same at all five points, so mixed properties vary along the grid only through temperature.
  void grid(int ib, int id, std::array<float, 5> vf) {
    ppgrid.PGRID = kP;
    ppgrid.NGRID = 5;
    ppgrid.IBUBG = ib;
    ppgrid.IDEWG = id;
    for (int k = 1; k <= 5; ++k) {
      ppgrid.TGRID(k) = 260.0f + 20.0f * static_cast<float>(k);
      ppgrid.VFGRID(k) = vf[static_cast<std::size_t>(k - 1)];
      ppgrid.XGRID(1, k) = 0.6f;
      ppgrid.XGRID(2, k) = 0.4f;
      ppgrid.YGRID(1, k) = 0.3f;
      ppgrid.YGRID(2, k) = 0.7f;
    }
    // The dew point lies 10 K above the last grid point. These temperatures are independent of ib
    // and id, so with ib = 2 the grid's bubble point is at 300 K while TBUBL stays 290.
    ppbudw.TBUBL = 290.0f;
    ppbudw.TDEWP = 370.0f;
    ppbudw.DTBDLP = 20.0f;
    ppbudw.DTDDLP = 25.0f;
    for (int c = 1; c <= 2; ++c) {
      ppbudw.YBUBL(c) = c == 1 ? 0.8f : 0.2f;
      ppbudw.XDEWP(c) = c == 1 ? 0.2f : 0.8f;
    }
  }
  void run() { PPPRPT(1, ppcmpd.TCRIT, ppcmpd.MOLWT); }

  // The curve's enthalpy rises with temperature, its vapour fraction runs
  // from 0 at the bubble point to 1 at the dew point.
  void expectMonotonicCurve() {
    const int n = pplevd.IBUBDW(3, 1);
    for (int j = 2; j <= n; ++j) {
      SCOPED_TRACE(j);
      EXPECT_GT(pptabs.THXTAB(j, 1, 1), pptabs.THXTAB(j - 1, 1, 1));
      EXPECT_GT(pptabs.THXTAB(j, 2, 1), pptabs.THXTAB(j - 1, 2, 1));
      // Equality is allowed because the vapour fraction stays at 0 below the bubble point and at 1
      // above the dew point.
      EXPECT_GE(pptabs.THXTAB(j, 3, 1), pptabs.THXTAB(j - 1, 3, 1));
    }
    EXPECT_FLOAT_EQ(pptabs.THXTAB(pplevd.IBUBDW(1, 1), 3, 1), 0.0f);
    EXPECT_FLOAT_EQ(pptabs.THXTAB(pplevd.IBUBDW(2, 1), 3, 1), 1.0f);
  }

  fakes::Calls* fakes = nullptr;
};

TEST_F(GridProperties, TwoPhaseGridAgainstAHandCalculation) {
  grid(2, 4, {0.0f, 0.0f, 0.4f, 1.0f, 1.0f});
  run();
  EXPECT_EQ(pplevd.IBUBDW(1, 1), 2);
  EXPECT_EQ(pplevd.IBUBDW(2, 1), 4);
  EXPECT_EQ(pplevd.IBUBDW(3, 1), 5);
  // The liquid table holds points 1 to 4 and the vapour table points 2 to 5: both include the
  // bubble and the dew point, so the two overlap on the two-phase part.
  EXPECT_EQ(pplevd.NLQPTS(1), 4);
  EXPECT_EQ(pplevd.NVPPTS(1), 4);
  EXPECT_EQ(ppeqtb.KLSRC1(1), 2);
  EXPECT_EQ(ppeqtb.KLSRC2(1), 2);
  EXPECT_EQ(pplevd.KTABST(1), 1);
  EXPECT_EQ(ppstrd.KSIGOK(1), 1);
  EXPECT_EQ(fakes->pseudoCriticalCalls, 1);
  EXPECT_EQ(ppeqtb.KBUBX(1), 0);
  EXPECT_EQ(ppeqtb.KDEWX(1), 0);

  // Point 3 (320 K): liquid x = (0.6, 0.4), vapour y = (0.3, 0.7), molar
  // vapour fraction 0.4; the stand-in mixes by mole fractions.
  const float ml = 0.6f * 44.0f + 0.4f * 58.0f;
  const float mv = 0.3f * 44.0f + 0.7f * 58.0f;
  const float hl = 0.6f * 2001.0f * 70.0f + 0.4f * 2002.0f * 70.0f;
  const float hv = 3.0e5f + 1500.0f * 70.0f;
  // The curve holds the vapour fraction by mass. With molar masses of 49.6 for the liquid and 53.8
  // for the vapour, 0.4 by moles becomes 21.52 / (21.52 + 29.76), about 0.420.
  const float vfm = mv * 0.4f / (mv * 0.4f + 0.6f * ml);
  EXPECT_FLOAT_EQ(pptabs.LIQTAB(3, 1, 1), 320.0f);
  EXPECT_FLOAT_EQ(pptabs.LIQTAB(3, 2, 1), 0.6f * 510.0f + 0.4f * 520.0f);
  EXPECT_FLOAT_EQ(pptabs.LIQTAB(3, 3, 1), 0.6f * 2001.0f + 0.4f * 2002.0f);
  EXPECT_FLOAT_EQ(pptabs.LIQTAB(3, 6, 1), 0.01f);
  EXPECT_FLOAT_EQ(pptabs.WMTAB(3, 1, 1), ml);
  // Vapour row 2 is grid point 3.
  EXPECT_FLOAT_EQ(pptabs.VAPTAB(2, 1, 1), 320.0f);
  EXPECT_FLOAT_EQ(pptabs.VAPTAB(2, 2, 1), mv * kP / (8314.3f * 320.0f));
  EXPECT_FLOAT_EQ(pptabs.VAPTAB(2, 4, 1), 1.0e-5f + 1.0e-6f) << "the dense-fluid excess added";
  EXPECT_FLOAT_EQ(pptabs.VAPTAB(2, 5, 1), 0.02f + 1.0e-3f);
  EXPECT_FLOAT_EQ(pptabs.WMTAB(2, 2, 1), mv);
  EXPECT_FLOAT_EQ(pptabs.THXTAB(3, 3, 1), vfm);
  // Enthalpies are per mass and so are weighted with the mass fraction: 0.420 of 405000 and 0.580
  // of 140098 make about 251270.
  EXPECT_FLOAT_EQ(pptabs.THXTAB(3, 2, 1), vfm * hv + (1.0f - vfm) * hl);
  EXPECT_FLOAT_EQ(ppeqtb.HLIQPT(3, 1), hl);
  EXPECT_FLOAT_EQ(ppeqtb.HVAPPT(3, 1), hv);
  EXPECT_FLOAT_EQ(ppeqtb.WMLPT(3, 1), ml);
  EXPECT_FLOAT_EQ(ppeqtb.WMVPT(3, 1), mv);
  expectMonotonicCurve();

  // Slopes in ln P: the feed's vapour 5 % below the level pressure at the dew
  // temperature moved along its slope, over ln 0.95.
  const float d = -0.0512933f;
  // The moved dew temperature is 370 - 1.28 = 368.72 K, with an enthalpy of about 478077. The
  // curve value subtracted from it belongs to grid point 4 at 340 K and is 435000, so the slope
  // comes to about -8.4E5. Changing TDEWP or the grid alters this number.
  const float hd = 3.0e5f + 1500.0f * (370.0f + d * 25.0f - 250.0f);
  EXPECT_FLOAT_EQ(pptabs.DTDLNP(2, 1), 25.0f);
  EXPECT_NEAR(pptabs.DHDLNP(2, 1), (hd - pptabs.THXTAB(4, 2, 1)) / d, 1.0f);
  const float hb = 0.5f * (2001.0f + 2002.0f) * (290.0f + d * 20.0f - 250.0f);
  EXPECT_NEAR(pptabs.DHDLNP(1, 1), (hb - pptabs.THXTAB(2, 2, 1)) / d, 1.0f);
}

TEST_F(GridProperties, BubbleBelowAndDewAboveTheGridBecomeCurveEnds) {
  grid(0, 0, {0.1f, 0.3f, 0.5f, 0.7f, 0.9f});
  ppbudw.TBUBL = 270.0f;
  run();
  EXPECT_EQ(ppeqtb.KBUBX(1), 1);
  EXPECT_EQ(ppeqtb.KDEWX(1), 1);
  EXPECT_EQ(pplevd.IBUBDW(1, 1), 1);
  // The two ends are added around the five grid points: the bubble point becomes row 1, grid point
  // k row k + 1, and the dew point row 7.
  EXPECT_EQ(pplevd.IBUBDW(2, 1), 7);
  EXPECT_EQ(pplevd.IBUBDW(3, 1), 7);
  EXPECT_FLOAT_EQ(pptabs.THXTAB(1, 1, 1), 270.0f);
  EXPECT_FLOAT_EQ(pptabs.THXTAB(1, 3, 1), 0.0f);
  EXPECT_FLOAT_EQ(pptabs.THXTAB(1, 2, 1), 0.5f * (2001.0f + 2002.0f) * 20.0f);
  EXPECT_FLOAT_EQ(ppeqtb.HVAPPT(1, 1), 3.0e5f + 1500.0f * 20.0f);
  // At the bubble point the liquid still has the feed composition (51) and the first vapour has
  // YBUBL (46.8). At the dew point the roles change: the last liquid has XDEWP (55.2) and the
  // vapour is the feed.
  EXPECT_FLOAT_EQ(ppeqtb.WMLPT(1, 1), 51.0f);
  EXPECT_FLOAT_EQ(ppeqtb.WMVPT(1, 1), 0.8f * 44.0f + 0.2f * 58.0f);
  EXPECT_FLOAT_EQ(pptabs.THXTAB(7, 1, 1), 370.0f);
  EXPECT_FLOAT_EQ(pptabs.THXTAB(7, 2, 1), 3.0e5f + 1500.0f * 120.0f);
  EXPECT_FLOAT_EQ(ppeqtb.WMLPT(7, 1), 0.2f * 44.0f + 0.8f * 58.0f);
  EXPECT_FLOAT_EQ(ppeqtb.WMVPT(7, 1), 51.0f);
  expectMonotonicCurve();
  EXPECT_FLOAT_EQ(pptabs.DHDLNP(1, 1), 1.0f) << "no bubble or dew grid point";
  EXPECT_FLOAT_EQ(pptabs.DHDLNP(2, 1), 1.0f);
}

TEST_F(GridProperties, SinglePhaseGridsFillOneTable) {
  struct Case {
    float vf;
    int phase, liquid, vapour;
    const char* why;
  };
  const Case cases[] = {{0.95f, 1, 0, 5, "above 0.9: vapour only"},
                        {0.0f, 0, 5, 0, "otherwise liquid only"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Without this second set-up the later case would start from the tables of the earlier one,
    // and the call count would carry over. The fakes pointer still refers to the same record.
    SetUp();
    grid(0, 0, {c.vf, c.vf, c.vf, c.vf, c.vf});
    run();
    EXPECT_EQ(pplevd.KPHASE(1), c.phase);
    EXPECT_EQ(pplevd.NLQPTS(1), c.liquid);
    EXPECT_EQ(pplevd.NVPPTS(1), c.vapour);
    EXPECT_EQ(pplevd.IBUBDW(3, 1), 5);
    EXPECT_EQ(ppeqtb.KBUBX(1) + ppeqtb.KDEWX(1), 0);
    // The pseudo-critical data serve the liquid, so a grid with vapour only does not ask for them.
    EXPECT_EQ(fakes->pseudoCriticalCalls, c.phase == 1 ? 0 : 1);
  }
}

TEST_F(GridProperties, CoincidentBubbleAndDewOfAPureComponent) {
  grid(3, 4, {0.0f, 0.0f, 0.0f, 1.0f, 1.0f});
  // Bubble and dew are 0.05 K apart, so there is no two-phase part to share: the liquid table ends
  // at point 3 and the vapour table starts at point 4, giving 3 and 2 rows.
  ppgrid.TGRID(4) = ppgrid.TGRID(3) + 0.05f;
  run();
  EXPECT_EQ(pplevd.NLQPTS(1), 3);
  EXPECT_EQ(pplevd.NVPPTS(1), 2);
  // The phase table still needs both phases at both points, so the liquid enthalpy of point 3 also
  // stands at point 4, and the vapour values of point 4 also stand at point 3.
  EXPECT_FLOAT_EQ(ppeqtb.HLIQPT(4, 1), ppeqtb.HLIQPT(3, 1));
  EXPECT_FLOAT_EQ(ppeqtb.HVAPPT(3, 1), ppeqtb.HVAPPT(4, 1));
  EXPECT_FLOAT_EQ(ppeqtb.WMVPT(3, 1), ppeqtb.WMVPT(4, 1));
  EXPECT_FLOAT_EQ(ppeqtb.WMLPT(4, 1), ppeqtb.WMVPT(4, 1));
}

TEST_F(GridProperties, AComponentWithoutSurfaceTensionRemovesTheStreams) {
  fakes->noSigma = {2};
  grid(2, 4, {0.0f, 0.0f, 0.4f, 1.0f, 1.0f});
  run();
  EXPECT_EQ(ppstrd.KSIGOK(1), 0);
  EXPECT_EQ(VALSET(pptabs.LIQTAB(1, 6, 1)), 0);
}

TEST_F(GridProperties, LiquidTemperaturesNearThePseudoCriticalPoint) {
  grid(0, 0, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
  for (int k = 1; k <= 5; ++k)
    ppterr.PCTEMP(k, 1) = ppgrid.TGRID(k);  // reduced temperature 1 at every point
  run();
  // At point 1 (280 K) the blend gives 140.6 + 168 = 308.6 K for component 1. That is 0.834 of its
  // critical temperature, so the cap of 0.95 does not act.
  ASSERT_GE(fakes->liquidTemperatures.size(), 2u);
  // x = 0.6 of component 1 (Tc 370): min(0.95, (0.4 * 0.95 * 370 + 0.6 * 280) / 370).
  EXPECT_FLOAT_EQ(fakes->liquidTemperatures[0],
                  370.0f * std::min(0.95f, (0.4f * 0.95f * 370.0f + 0.6f * 280.0f) / 370.0f));

  // The mixing-rule code 3 evaluates at the grid temperature itself.
  SetUp();
  grid(0, 0, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
  // The repeated SetUp() has emptied the recorded temperatures and reset the rule code, so the
  // code is set here, before run(), and index 0 is again the first request of this run.
  pplevd.KMIXRL(1) = 3;
  for (int k = 1; k <= 5; ++k)
    ppterr.PCTEMP(k, 1) = ppgrid.TGRID(k);
  run();
  EXPECT_FLOAT_EQ(fakes->liquidTemperatures[0], 280.0f);
  // Only point 1 is at 280 K, so the first two requests both belong to it and neither is shifted.
  EXPECT_FLOAT_EQ(fakes->liquidTemperatures[1], 280.0f);
}

TEST(ScaledLiquidTemperature, CompressesReducedTemperaturesAboveNineTenths) {
  struct Case {
    float t, tpc, tc, x, expected;
    const char* why;
  };
  // Both factors above 0.9 fit 1 - 0.01 / (Tr - 0.8): Tr = 1 gives 0.95 and Tr = 2 gives 0.99167,
  // and at Tr = 0.9 the expression is 0.9, so it joins the unscaled range without a step. The mole
  // fraction x blends from the scaled temperature at 0 to the actual temperature at 1.
  const Case cases[] = {
      {300.0f, 300.0f, 400.0f, 0.0f, 0.95f * 400.0f, "reduced temperature 1 gives 0.95"},
      {600.0f, 300.0f, 400.0f, 0.0f, 0.991667f * 400.0f, "reduced temperature 2 gives 0.99167"},
      {150.0f, 300.0f, 400.0f, 0.0f, 0.5f * 400.0f, "below 0.9 the reduced temperature"},
      {150.0f, 300.0f, 400.0f, 1.0f, 150.0f, "a pure liquid at its own temperature"},
      {300.0f, 10000.0f, 400.0f, 0.5f, 300.0f, "no pseudo-critical temperature"},
      {300.0f, kUnset, 400.0f, 0.5f, 300.0f, "an unset pseudo-critical temperature"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The tolerance covers the rounded factor 0.991667, which times 400 is off by about 1E-4 K.
    EXPECT_NEAR(scaledLiquidTemperature(c.t, c.tpc, c.tc, c.x), c.expected, 1e-3f);
  }
}

TEST_F(GridProperties, AnInvalidGridLeavesTheLevelAlone) {
  for (int n : {0, 25}) {
    SCOPED_TRACE(n);
    SetUp();
    grid(0, 0, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    // grid() sets the count to 5, so the invalid count has to be written after it.
    ppgrid.NGRID = n;
    run();
    // A completed run sets KTABST to 1; the 0 here is the value left by the reset, as is the row
    // count below.
    EXPECT_EQ(pplevd.KTABST(1), 0);
    EXPECT_EQ(pplevd.IBUBDW(3, 1), 0);
  }
}

}  // namespace ppprpt_test
}  // namespace keld::engine
