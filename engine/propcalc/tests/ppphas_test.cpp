/*
 * Checks the phase component data that PPPHAS returns for a stream at a temperature and pressure.
 * A fixture builder fills the shared property blocks, a test may then overwrite single entries,
 * and phas() makes the call and collects the outputs. The expected values come from the same
 * blocks, so the builder has to run before anything is changed or read.
 */
#include "engine/propcalc/ppphas.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propcalc/property_evaluation_levels.h"
#include "engine/propcalc/tests/property_evaluation_fixtures.h"

namespace keld::engine {
namespace ppphas_test {

using namespace fixtures;

struct Result {
  float q = -1.0f;
  PhaseComponentData a;
  // No test expects -9, so a status the routine failed to write cannot pass.
  int status = -9;
};

Result phas(float t, float p) {
  Result r;
  r.a.fill(-1.0f);
  PPPHAS(1, 1, t, p, r.q, r.a, r.status);
  return r;
}

class PhaseComponents : public ::testing::Test {
 protected:
  void SetUp() override { setTableKernel(nullptr); }
};

TEST_F(PhaseComponents, ReproduceThePhaseTableAtItsPoints) {
  buildTwoLevelMixture();
  for (int level = 1; level <= 2; ++level) {
    for (int k = ppeqtb.IBUBPT(level); k <= ppeqtb.IDEWPT(level); ++k) {
      SCOPED_TRACE(testing::Message() << "level " << level << " point " << k);
      const Result r = phas(ppeqtb.TPHPT(k, level), pplevd.PLEVEL(level));
      EXPECT_EQ(r.status, 1) << "the mass-transfer method of the level";
      EXPECT_FLOAT_EQ(r.a(1), ppeqtb.WMLPT(k, level));
      EXPECT_FLOAT_EQ(r.a(2), ppeqtb.WMVPT(k, level));
      EXPECT_FLOAT_EQ(r.a(5), ppeqtb.VFPT(k, level));
      EXPECT_FLOAT_EQ(r.q, ppdiff.DIFEQ(k, level));
      EXPECT_EQ(r.a(8), kUnset);
      EXPECT_EQ(r.a(20), kUnset);
    }
  }
}

TEST_F(PhaseComponents, NarrowRangeWeighsTheEnds) {
  buildPureWater();
  ppeqtb.WMLPT(3, 1) = 18.0f;
  ppeqtb.WMLPT(5, 1) = 20.0f;
  ppdiff.DIFEQ(3, 1) = 2.0e-3f;
  ppdiff.DIFEQ(5, 1) = 4.0e-3f;
  // Halfway between bubble and dew temperature both ends weigh one half: 18 and 20 give 19, and
  // 2E-3 and 4E-3 give 3E-3.
  const Result r = phas((kWaterBubble + kWaterDew) / 2.0f, kWaterP);
  EXPECT_NEAR(r.a(5), 0.5f, 1e-3f);
  EXPECT_NEAR(r.a(1), 19.0f, 2e-3f);
  EXPECT_NEAR(r.q, 3.0e-3f, 1e-6f);
  EXPECT_EQ(r.a(11), 0.0f) << "no slopes without an interpolation";
}

TEST_F(PhaseComponents, FarBelowTheRangeTheValuesAreLimited) {
  buildTwoLevelMixture();
  // The margin is half the span between the ends: (98 - 80) / 2 = 9 gives a liquid limit of 80 - 9
  // = 71, and (80 - 50) / 2 = 15 gives a vapour limit of 50 - 15 = 35.
  const Result r = phas(200.0f, kMixP1);
  // Liquid 80 (bubble) to 98 (dew): within 9 of the range, and not below 2.
  EXPECT_FLOAT_EQ(r.a(1), 71.0f);
  // Vapour 50 (bubble) to 80 (dew).
  EXPECT_FLOAT_EQ(r.a(2), 35.0f);
  EXPECT_EQ(r.a(5), 0.0f);
  EXPECT_EQ(r.a(6), 0.0f) << "no vapour: no condensable share";
  EXPECT_EQ(r.a(16), 0.0f);
  EXPECT_GE(r.q, 0.8f * std::min(ppdiff.DIFEQ(3, 1), ppdiff.DIFEQ(7, 1)));

  // Between the levels an absent vapour counts as all condensable.
  EXPECT_EQ(phas(200.0f, 7.5e5f).a(6), 1.0f);
}

TEST_F(PhaseComponents, DiffusionFollowsThePowerOfTemperature) {
  buildTwoLevelMixture();
  // With the exponent 1.75 a factor of 2^1.75 means a doubled temperature, so the 1E-5 of the
  // fixture belongs to 360 K.
  const Result r = phas(720.0f, kMixP1);
  EXPECT_NEAR(r.a(7), 1.0e-5f * std::pow(2.0f, 1.75f), 1e-10f);
  EXPECT_NEAR(r.a(7) / 1.0e-5f, 3.36f, 0.01f);
}

TEST_F(PhaseComponents, IncondensableShareOfTheVapour) {
  buildTwoLevelMixture();
  ppdiff.XINC(1) = 0.1f;
  const Result r = phas(330.0f, kMixP1);
  const float y = ppeqtb.VFPT(5, 1);
  // The incondensable amount 0.1 is spread over the vapour present: a vapour fraction of 0.5 would
  // leave a condensable share of 0.8.
  EXPECT_FLOAT_EQ(r.a(6), 1.0f - 0.1f / y);
  EXPECT_GE(r.a(16), 0.0f);
}

TEST_F(PhaseComponents, SinglePhaseStreamLeavesEverythingUnset) {
  buildLiquidWater();
  const Result r = phas(300.0f, kWaterP);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.q, kUnset);
  for (float v : r.a)
    EXPECT_EQ(v, kUnset);
}

}  // namespace ppphas_test
}  // namespace keld::engine
