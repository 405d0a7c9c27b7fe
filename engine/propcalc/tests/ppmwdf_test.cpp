#include "engine/propcalc/ppmwdf.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propcalc/ppeqlv.h"
#include "engine/propcalc/pptint.h"
#include "engine/propcalc/tests/table_generation_fixtures.h"
#include "platform/tests/fp_traps.h"

namespace keld::engine {
namespace {

using namespace fixtures;

void molarMasses(GenerationCase& g, int L) {
  PPMWDF(g.ioctrl, L, pplevd.LEVSTR, pptabs.THXTAB, ppstrd.WMSTRM, g.counts);
}

TEST(MassTransferData, DiffusionVolumes) {
  struct VolumeCase {
    int code;
    float m;
    float v;
    float mAfter;
    const char* why;
  };
  const VolumeCase cases[] = {
      {1, 0.0f, 13.1f, 18.0f, "water from the component list, with its molar mass"},
      {17, 10.0f, 66.2f, 44.0f, "propane"},
      {40, 0.0f, 132.6f, 171.0f, "the last of the list"},
      {0, 2.5f, 6.12f, 2.5f, "lighter than 3: hydrogen-like"},
      {-4, 4.0f, 2.67f, 4.0f, "3 to 5: helium-like, whatever the type"},
      {-1, 50.0f, 75.0f, 50.0f, "hydrocarbon"},
      {-2, 50.0f, 38.0f, 50.0f, "refrigerant"},
      {-4, 50.0f, 13.1f, 50.0f, "aqueous"},
      {-5, 50.0f, 19.7f, 50.0f, "air"},
      {-3, 50.0f, 60.0f, 50.0f, "other organic"},
      {41, 50.0f, 60.0f, 50.0f, "beyond the list: a pseudo-component"},
  };
  for (const VolumeCase& c : cases) {
    SCOPED_TRACE(c.why);
    float m = c.m;
    float v = 0.0f;
    PPDFVL(c.code, m, v);
    EXPECT_FLOAT_EQ(v, c.v);
    EXPECT_FLOAT_EQ(m, c.mAfter);
  }
}

// Two components with their phase compositions: the one with the smaller
// liquid-to-vapour ratio at the dew point is the incondensable part.
TEST(MassTransferData, TwoComponentSplitFromThePhaseCompositions) {
  GenerationCase g;
  startTwoLevelMixture(g, true);
  checkPropertyData(g, 1);
  ppdiff.KMWEST(1) = -1;
  generateLevels(g, 1, 250.0f, 420.0f);
  ASSERT_EQ(g.counts(1), 0);
  const int ib = ppeqtb.IBUBPT(1);
  EXPECT_NEAR(ppdiff.WMPSC(1, 1), 44.09562f, 1.0e-4f) << "propane";
  EXPECT_NEAR(ppdiff.WMPSC(2, 1), 100.202f, 1.0e-3f);
  EXPECT_FLOAT_EQ(ppdiff.DIFVOL(1, 1), 66.2f);
  EXPECT_FLOAT_EQ(ppdiff.DIFVOL(2, 1), 148.3f);
  // The propane of the dew-point vapour, capped by the vapour fraction at the
  // first point after the bubble point.
  EXPECT_FLOAT_EQ(ppdiff.XINC(1), std::min(0.36007f, ppeqtb.VFPT(ib + 1, 1)));
  EXPECT_EQ(ppdiff.KMWEST(1), 1) << "a reference diffusion coefficient was given";
  EXPECT_FLOAT_EQ(ppdiff.DIFREF(1), 1.0e-5f);
  EXPECT_FLOAT_EQ(ppdiff.TDFREF(1), 360.0f);
}

// A stream may leave a component number below its largest without a
// component: the same two components as numbers 1 and 3 give the split of
// numbers 1 and 2, and the empty number (no molar mass, a vapour fraction of
// the unset value) adds nothing, with the traps on (its product was a
// denormal number).
TEST(MassTransferData, AComponentNumberWithoutAComponentTakesNoPart) {
  GenerationCase g;
  startTwoLevelMixture(g, true);
  checkPropertyData(g, 1);
  ppdiff.KMWEST(1) = -1;
  generateLevels(g, 1, 250.0f, 420.0f);
  ASSERT_EQ(g.counts(1), 0);
  const float m1 = ppdiff.WMPSC(1, 1), m2 = ppdiff.WMPSC(2, 1);
  const float v1 = ppdiff.DIFVOL(1, 1), v2 = ppdiff.DIFVOL(2, 1);
  const float xinc = ppdiff.XINC(1);

  PPEQTB& e = ppeqtb;
  e.NCMPPT(1) = 3;
  for (int q = 1; q <= 6; ++q)
    e.CMPLEV(q, 3, 1) = e.CMPLEV(q, 2, 1);
  e.CMPLEV(1, 2, 1) = 0.0f;
  for (int q = 2; q <= 6; ++q)
    e.CMPLEV(q, 2, 1) = kUnset;
  for (int k = 1; k <= 26; ++k) {
    e.XLIQPT(3, k, 1) = e.XLIQPT(2, k, 1);
    e.YVAPPT(3, k, 1) = e.YVAPPT(2, k, 1);
    e.XLIQPT(2, k, 1) = 0.0f;
    e.YVAPPT(2, k, 1) = kUnset;
  }
  ppdiff.WMPSC(1, 1) = ppdiff.WMPSC(2, 1) = 0.0f;
  ppdiff.DIFVOL(1, 1) = ppdiff.DIFVOL(2, 1) = 0.0f;
  ppdiff.XINC(1) = 0.0f;
  {
    const platform::test::FpTraps traps;
    molarMasses(g, 1);
  }
  EXPECT_FLOAT_EQ(ppdiff.WMPSC(1, 1), m1);
  EXPECT_FLOAT_EQ(ppdiff.WMPSC(2, 1), m2);
  EXPECT_FLOAT_EQ(ppdiff.DIFVOL(1, 1), v1);
  EXPECT_FLOAT_EQ(ppdiff.DIFVOL(2, 1), v2);
  EXPECT_FLOAT_EQ(ppdiff.XINC(1), xinc);
}

// The analogy factor follows the given diffusion coefficient, scaled with
// (T / Tref)^1.75, and the vapour properties of the level.
TEST(MassTransferData, AnalogyFactorFromTheGivenDiffusionCoefficient) {
  GenerationCase g;
  startTwoLevelMixture(g, true);
  checkPropertyData(g, 1);
  generateLevels(g, 1, 250.0f, 420.0f);
  ASSERT_EQ(g.counts(1), 0);
  const float p = ppeqtb.PPHPT(1);
  for (int k = ppeqtb.IBUBPT(1); k <= ppeqtb.IDEWPT(1); ++k) {
    SCOPED_TRACE(k);
    const float t = ppeqtb.TPHPT(k, 1);
    float rho = 0.0f, cp = 0.0f, cond = 0.0f, u = 0.0f;
    int st = 0;
    PPTINT(1, 0, 2, t, p, 1, 1, 0, 1, 0, rho, cp, u, cond, u, st);
    const float d = 1.0e-5f * std::pow(t / 360.0f, 1.75f);
    const float expected =
        std::pow(rho * cp * d / cond, 0.66666f) * ppdiff.WMPSC(2, 1) * p / (8314.3f * t * rho * cp);
    EXPECT_NEAR(ppdiff.DIFEQ(k, 1), expected, 1.0e-5f * expected);
  }
}

TEST(MassTransferData, DiffusionCoefficientEstimatedWhenNotGiven) {
  GenerationCase g;
  startTwoLevelMixture(g, true);
  checkPropertyData(g, 1);
  ppdiff.DIFREF(1) = kUnset;
  ppdiff.KMWEST(1) = -1;
  generateLevels(g, 1, 250.0f, 420.0f);
  ASSERT_EQ(g.counts(1), 0);
  EXPECT_EQ(ppdiff.KMWEST(1), 2) << "two components";
  // Fuller, Schettler and Giddings at the dew point: bar, m2/s.
  const float roots = std::pow(148.3f, 0.33333f) + std::pow(66.2f, 0.33333f);
  const float d = 1.01325e-7f * std::pow(360.0f, 1.75f) *
                  std::sqrt(1.0f / 100.202f + 1.0f / 44.09562f) / (5.0f * roots * roots);
  EXPECT_NEAR(ppdiff.DIFREF(1), d, 1.0e-4f * d);
  EXPECT_GT(ppdiff.DIFEQ(ppeqtb.IBUBPT(1), 1), 0.0f);
}

// From the curve alone: a curve that reaches its bubble point has no
// incondensable part; the second level of the stream takes the smaller of the
// two levels' fractions and the mean of their molar masses.
TEST(MassTransferData, CurveWithoutCompositionsAndTheAgreementOfTwoLevels) {
  GenerationCase g;
  startTwoLevelMixture(g, false);
  checkPropertyData(g, 1);
  ppdiff.KMWEST(1) = ppdiff.KMWEST(2) = -1;
  generateLevels(g, 1, 250.0f, 450.0f);
  ASSERT_EQ(g.counts(1), 0);
  for (int L = 1; L <= 2; ++L) {
    SCOPED_TRACE(L);
    EXPECT_EQ(ppdiff.XINC(L), 0.0f);
    EXPECT_EQ(ppdiff.KMWEST(L), 1) << "the diffusion coefficient of line 306";
  }
  EXPECT_EQ(ppdiff.WMPSC(1, 1), ppdiff.WMPSC(1, 2));
  EXPECT_EQ(ppdiff.WMPSC(2, 1), ppdiff.WMPSC(2, 2));
  EXPECT_EQ(ppdiff.DIFVOL(1, 1), ppdiff.DIFVOL(1, 2));
  EXPECT_FLOAT_EQ(ppdiff.DIFVOL(2, 2), 1.5f * ppdiff.WMPSC(2, 2)) << "a hydrocarbon stream";
}

// The liquid molar mass at a point depends on that point's data only, not on
// a bound computed for another level in an earlier call.
TEST(MassTransferData, LiquidMolarMassIgnoresBoundsOfAnEarlierCall) {
  GenerationCase g;
  startTwoLevelMixture(g, true);
  checkPropertyData(g, 1);
  ASSERT_EQ(g.counts(1), 0);
  ppstrd.WMSTRM(1) = 80.0f;
  PPEQTB& e = ppeqtb;
  const int L = 1;
  auto prepareSplit = [&] {
    PPEQTX(L);
    e.IBUBPT(L) = 3;
    e.IDEWPT(L) = 7;
    for (int k = 3; k <= 7; ++k) {
      e.WMVPT(k, L) = 80.0f;
      e.WMLPT(k, L) = 80.0f;
      e.VFPT(k, L) = 0.5f;
    }
  };
  // An earlier call that estimates every vapour molar mass.
  prepareSplit();
  for (int k = 3; k <= 6; ++k)
    e.WMVPT(k, L) = kUnset;
  molarMasses(g, L);
  // This call: the vapour molar mass given, the liquid's to be estimated.
  prepareSplit();
  e.WMVPT(5, L) = 156.0f;
  e.WMLPT(5, L) = kUnset;
  molarMasses(g, L);
  // M (1 - q) / (1 - v) with q = v Mv / M.
  const float q = 0.5f * 156.0f / 80.0f;
  EXPECT_FLOAT_EQ(e.WMLPT(5, L), 80.0f * (1.0f - q) / 0.5f);
}

}  // namespace
}  // namespace keld::engine
