/*
 * Checks PPFLPT, which finds a phase's molar mass at a temperature and pressure, against the
 * tables it reads. Each test first builds a fixture into the shared blocks, may then overwrite
 * single entries, and calls through flpt. Phase 1 is liquid and phase 2 vapour; status 0 means
 * that a value was found and 1 that none was.
 */
#include "engine/propcalc/ppflpt.h"

#include <gtest/gtest.h>

#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/tests/property_evaluation_fixtures.h"

namespace keld::engine {
namespace {

using namespace fixtures;

struct Result {
  // Neither start value is one that the tests expect, so an output left unwritten makes them fail.
  float wm = -1.0f;
  int status = -9;
};

Result flpt(int phase, float t, float p, int stream = 1) {
  Result r;
  PPFLPT(stream, phase, t, p, r.wm, r.status);
  return r;
}

TEST(PhaseMolecularWeights, ReproduceTheStoredValuesAndHoldTheEnds) {
  buildTwoLevelMixture();
  for (int level = 1; level <= 2; ++level) {
    const float p = pplevd.PLEVEL(level);
    for (int i = 1; i <= pplevd.NLQPTS(level); ++i)
      EXPECT_FLOAT_EQ(flpt(1, pptabs.LIQTAB(i, 1, level), p).wm, pptabs.WMTAB(i, 1, level));
    for (int i = 1; i <= pplevd.NVPPTS(level); ++i)
      EXPECT_FLOAT_EQ(flpt(2, pptabs.VAPTAB(i, 1, level), p).wm, pptabs.WMTAB(i, 2, level));
  }
  EXPECT_FLOAT_EQ(flpt(1, 500.0f, kMixP1).wm, pptabs.WMTAB(5, 1, 1)) << "no extrapolation";
  EXPECT_FLOAT_EQ(flpt(2, 100.0f, kMixP1).wm, pptabs.WMTAB(1, 2, 1));
  // 7.5E5 lies halfway between the pressures of the two levels, so interpolation linear in
  // pressure gives the plain mean.
  const float mid = flpt(2, 340.0f, 7.5e5f).wm;
  EXPECT_FLOAT_EQ(mid, (flpt(2, 340.0f, kMixP1).wm + flpt(2, 340.0f, kMixP2).wm) / 2.0f);
}

TEST(PhaseMolecularWeights, MissingValuesAreReported) {
  buildTwoLevelMixture();
  // A negative temperature asks for the stream's mean molar mass. A mean as small as 0.5 then
  // counts as missing.
  const Result mean = flpt(2, -1.0f, kMixP1);
  EXPECT_EQ(mean.status, 0);
  EXPECT_FLOAT_EQ(mean.wm, 80.0f);
  ppstrd.WMSTRM(1) = 0.5f;
  EXPECT_EQ(flpt(2, -1.0f, kMixP1).status, 1);

  // Between two levels both must supply a value, so one missing entry at level 2 fails the whole
  // result.
  pptabs.WMTAB(1, 2, 2) = 0.05f;
  const Result none = flpt(2, 340.0f, 7.5e5f);
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.wm, 0.0f);
  EXPECT_EQ(flpt(2, 340.0f, kMixP1).status, 0) << "level 1 alone still has its values";

  const Result noStream = flpt(1, 300.0f, kMixP1, 2);
  EXPECT_EQ(noStream.status, 1);
  EXPECT_EQ(noStream.wm, 0.0f);

  buildLiquidWater();
  pplevd.NLQPTS(1) = 0;
  const Result noTable = flpt(1, 300.0f, kWaterP);
  EXPECT_EQ(noTable.status, 1) << "no table of either phase";
  EXPECT_EQ(noTable.wm, 0.0f);
}

TEST(PhaseMolecularWeights, MissingPhaseUsesTheOther) {
  buildLiquidWater();
  const Result r = flpt(2, 300.0f, kWaterP);
  EXPECT_EQ(r.status, 0);
  EXPECT_FLOAT_EQ(r.wm, 18.01527f);
}

}  // namespace
}  // namespace keld::engine
