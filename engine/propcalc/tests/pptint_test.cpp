/*
 * Tests the interpolation of stream properties in temperature and pressure: PPTINT with its slot
 * flags, the fixed-slot entries tableProperties and tableViscosity, and the selector PRPSEL, which
 * reaches the stream tables through an installed seam. A test builds a fixture in the global
 * blocks, may then alter pptabs or pplevd in place, and evaluates, mostly through the tint helper.
 * Because a build fills the blocks anew, an in-place change has to follow the build and come
 * before the call it is meant for.
 */
#include "engine/propcalc/pptint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/common/propcalc_blocks.h"
#include "engine/control/prpsel.h"
#include "engine/control/seams.h"
#include "engine/propcalc/property_evaluation.h"
#include "engine/propcalc/property_evaluation_levels.h"
#include "engine/propcalc/tests/property_evaluation_fixtures.h"

namespace keld::engine {
namespace pptint_test {

using namespace fixtures;

// The starting values -7 and -9 are markers that no expected result equals, so a slot or status
// the call did not write can be told from one it did.
struct Props {
  std::array<float, 5> r{-7.0f, -7.0f, -7.0f, -7.0f, -7.0f};
  int status = -9;
};

// A flag of 1 asks for its slot and 0 leaves it out. Outputs start from fresh markers at each
// call, so nothing carries over from the call before.
Props tint(int order, int phase, float t, float p, std::array<int, 5> flags = {1, 1, 1, 1, 1},
           int stream = 1) {
  Props out;
  PPTINT(stream, order, phase, t, p, flags[0], flags[1], flags[2], flags[3], flags[4], out.r[0],
         out.r[1], out.r[2], out.r[3], out.r[4], out.status);
  return out;
}

class PropertyTables : public ::testing::Test {
 protected:
  // Set to null before each test, so that a kernel set earlier in the same run does not take part.
  void SetUp() override { setTableKernel(nullptr); }
};

TEST_F(PropertyTables, ReproduceEveryTablePointOfEachFixture) {
  for (auto build : {buildLiquidWater, buildTwoLevelMixture, buildPureWater}) {
    build();
    for (int level = 1; level <= ppindt.NSTRIN; ++level) {
      // At the level's own pressure no other level is blended in and the vapour density's pressure
      // factor is 1, so the table's own numbers must come back.
      const float p = pplevd.PLEVEL(level);
      for (int order : {0, 1}) {
        for (int i = 1; i <= pplevd.NLQPTS(level); ++i) {
          SCOPED_TRACE(testing::Message()
                       << "level " << level << " liquid point " << i << " order " << order);
          const Props got = tint(order, 1, pptabs.LIQTAB(i, 1, level), p, {1, 1, 1, 1, 0});
          EXPECT_EQ(got.status, 0);
          // Slot k + 1 is held in column k + 2, because column 1 is the temperature. The tolerance
          // is relative since the viscosity, for one, passes through its logarithm and back.
          for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(got.r[k], pptabs.LIQTAB(i, k + 2, level),
                        1e-6f * std::fabs(pptabs.LIQTAB(i, k + 2, level)))
                << "slot " << k + 1;
        }
        for (int i = 1; i <= pplevd.NVPPTS(level); ++i) {
          SCOPED_TRACE(testing::Message()
                       << "level " << level << " vapour point " << i << " order " << order);
          const Props got = tint(order, 2, pptabs.VAPTAB(i, 1, level), p, {1, 1, 1, 1, 0});
          EXPECT_EQ(got.status, 0);
          for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(got.r[k], pptabs.VAPTAB(i, k + 2, level),
                        2e-6f * std::fabs(pptabs.VAPTAB(i, k + 2, level)))
                << "slot " << k + 1;
        }
      }
    }
  }
}

TEST_F(PropertyTables, LiquidViscosityIsInterpolatedInLogarithms) {
  resetPropcalcBlocks();
  readPropertyLines({
      "301 S    4 VISCOUS",
      "302 1 0 0 1",
      "303 2",
      "311 300 400",
      "312 900 800",
      "313 2 3",
      "314 1 100",
      "315 0.1 0.1",
      "321 300 400",
      "322 0 200",
      "323 0 0",
  });
  copyInputTablesToStore();
  completeInputLevels();
  // The cards' 1 and 100 cP are stored as 0.001 and 0.1; halfway in logarithms is their geometric
  // mean, sqrt(0.001 * 0.1) = 0.01.
  const Props mid = tint(0, 1, 350.0f, 2.0e5f, {0, 0, 1, 0, 0});
  EXPECT_NEAR(mid.r[2], 0.01f, 1e-7f) << "10 cP, not 50.5 cP";
  EXPECT_EQ(mid.r[0], -7.0f) << "a slot that is not asked for keeps its content";

  // 200 interval widths above the table: the fraction stops at 101 widths.
  const Props far = tint(0, 1, 300.0f + 200.0f * 100.0f, 2.0e5f);
  // With the fraction stopped at 101, the straight line would put the density at 900 - 100 * 101 =
  // -9200, so the floor of half of 800 takes over. The logarithm of the viscosity would be about
  // -6.9 + 101 * 4.6 = 458 and is cut to 10.
  EXPECT_FLOAT_EQ(far.r[1], 2000.0f + 1000.0f * 101.0f) << "specific heat";
  EXPECT_FLOAT_EQ(far.r[0], 400.0f) << "the density is held at half the smaller end value";
  EXPECT_FLOAT_EQ(far.r[2], std::exp(10.0f)) << "ln mu is limited to 10";
}

// The logarithms of the viscosities are kept between calls; a table whose
// viscosities change (another case, another stream set) is interpolated in
// its new values.
TEST_F(PropertyTables, AChangedViscosityTableIsInterpolatedInItsNewValues) {
  const auto read = [] {
    resetPropcalcBlocks();
    readPropertyLines({
        "301 S    4 VISCOUS",
        "302 1 0 0 1",
        "303 2",
        "311 300 400",
        "312 900 800",
        "313 2 3",
        "314 1 100",
        "315 0.1 0.1",
        "321 300 400",
        "322 0 200",
        "323 0 0",
    });
    copyInputTablesToStore();
    completeInputLevels();
  };
  read();
  ASSERT_EQ(pptabs.LIQTAB(1, 4, 1), 0.001f);
  EXPECT_NEAR(tint(0, 1, 350.0f, 2.0e5f).r[2], 0.01f, 1e-7f);
  // The expected results are 0.02, 0.1 and 0.01. The last value restores the original table, so
  // logarithms left over from the step before would show.
  for (const float changed : {0.004f, 0.1f, 0.001f}) {
    SCOPED_TRACE(changed);
    pptabs.LIQTAB(1, 4, 1) = changed;
    EXPECT_NEAR(tint(0, 1, 350.0f, 2.0e5f).r[2], std::sqrt(changed * 0.1f), 1e-7f);
  }
  read();
  // Now the upper end changes while point 1 holds the same 0.001 as at the last call. Noticing
  // changes by the first point alone would still give 0.01 here instead of sqrt(0.001 * 0.009) =
  // 0.003.
  pptabs.LIQTAB(2, 4, 1) = 0.009f;
  EXPECT_NEAR(tint(0, 1, 350.0f, 2.0e5f).r[2], 0.003f, 1e-7f);
}

TEST_F(PropertyTables, PressureSelectsAndBlendsTheLevels) {
  buildTwoLevelMixture();
  const float t = 340.0f;
  const Props at1 = tint(0, 2, t, kMixP1);
  const Props at2 = tint(0, 2, t, kMixP2);
  struct Case {
    float p;
    float share;  // of the way from level 1 to level 2
    const char* why;
  };
  const Case cases[] = {
      {0.0f, 0.0f, "no pressure: the first level, its density unscaled"},
      {1.0e5f, 0.0f, "below the first level: its values"},
      {-kMixP1, 0.0f, "a negative pressure counts as its magnitude"},
      {20.0e5f, 1.0f, "beyond the last level: no pressure extrapolation"},
      {7.5e5f, 0.5f, "halfway: linear in pressure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Props got = tint(0, 2, t, c.p);
    EXPECT_EQ(got.status, 0);
    // Slots 2 to 4 depend on the pressure through the blend alone; the density in slot 1 is also
    // scaled and is checked separately.
    for (int k = 1; k < 4; ++k)
      EXPECT_NEAR(got.r[k], at1.r[k] + (at2.r[k] - at1.r[k]) * c.share,
                  1e-5f * std::fabs(at1.r[k]));
    // The vapour density of each level is scaled to the pressure first.
    const float pa = std::fabs(c.p);
    // At 7.5 bar between levels at 5 and 10 bar the scale factors are 1.5 and 0.75, each weighted
    // by one half. Below 0.001 the scaling is left out, as it would bring the density to zero.
    const float rho =
        pa < 0.001f ? at1.r[0]
                    : (1.0f - c.share) * at1.r[0] * pa / kMixP1 + c.share * at2.r[0] * pa / kMixP2;
    EXPECT_NEAR(got.r[0], rho, 1e-5f * rho);
  }
}

TEST_F(PropertyTables, MissingPhaseTablesAreReplacedOnceAndReported) {
  buildLiquidWater();
  const Props vap = tint(0, 2, 320.0f, kWaterP);
  const Props liq = tint(0, 1, 320.0f, kWaterP);
  EXPECT_EQ(vap.status, kPptintLiquidUsed);
  EXPECT_EQ(liq.status, kPptintDone);
  // Equality is exact, because a replaced phase must give the very values of the phase used, with
  // the status alone telling them apart. Slot 5 is not compared.
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(vap.r[k], liq.r[k]);

  // A stream whose only table is the vapour's: liquid asked, vapour given,
  // with the specific-heat slope in slot 5 instead of a surface tension.
  buildPureWater();
  // Setting the point count to 0 is enough to take the table away; its rows stay in pptabs.
  pplevd.NLQPTS(1) = 0;
  const Props got = tint(0, 1, 380.0f, kWaterP);
  EXPECT_EQ(got.status, kPptintVapourUsed);
  // Column 3 is the specific heat, so this is its rise per kelvin over the first interval of the
  // vapour table.
  const float slope = (pptabs.VAPTAB(2, 3, 1) - pptabs.VAPTAB(1, 3, 1)) /
                      (pptabs.VAPTAB(2, 1, 1) - pptabs.VAPTAB(1, 1, 1));
  EXPECT_FLOAT_EQ(got.r[4], slope);

  // No table of either phase: nothing evaluated, and the status says so.
  pplevd.NVPPTS(1) = 0;
  const Props none = tint(0, 1, 380.0f, kWaterP);
  EXPECT_EQ(none.status, kPptintNoTable);
  EXPECT_EQ(none.r[0], -7.0f);
  EXPECT_EQ(tint(0, 1, 300.0f, kWaterP, {1, 1, 1, 1, 1}, 0).status, kPptintNoTable)
      << "a stream number outside the store";
  EXPECT_EQ(tint(0, 1, 300.0f, kWaterP, {1, 1, 1, 1, 1}, 5).status, kPptintNoTable)
      << "a stream without levels";
}

TEST_F(PropertyTables, NoSlotAskedGivesTheStatusAlone) {
  // The status of a call that asks for no slot is that of the full call,
  // and every slot keeps what it held; each slot asked for alone is the
  // full call's value of it.
  struct Case {
    const char* fixture;
    void (*build)();
    int phase;
    float t;
  };
  const Case cases[] = {{"liquid only, liquid", &buildLiquidWater, 1, 320.0f},
                        {"liquid only, vapour", &buildLiquidWater, 2, 320.0f},
                        {"both phases, vapour", &buildPureWater, 2, 380.0f},
                        {"both phases, liquid", &buildPureWater, 1, 330.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    c.build();
    for (const float p : {kWaterP, 0.0f, 3.0f * kWaterP}) {
      const Props full = tint(0, c.phase, c.t, p);
      const Props none = tint(0, c.phase, c.t, p, {0, 0, 0, 0, 0});
      EXPECT_EQ(none.status, full.status);
      for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(none.r[k], -7.0f);
        // The array starts as zeros and gets a single 1. The comparison has no tolerance, since a
        // slot's value must not depend on which others are asked for.
        std::array<int, 5> one{};
        one[static_cast<std::size_t>(k)] = 1;
        EXPECT_EQ(tint(0, c.phase, c.t, p, one).r[k], full.r[k]) << k;
      }
    }
  }
  buildPureWater();
  pplevd.NLQPTS(1) = 0;
  pplevd.NVPPTS(1) = 0;
  EXPECT_EQ(tint(0, 1, 380.0f, kWaterP, {0, 0, 0, 0, 0}).status, kPptintNoTable);
}

TEST_F(PropertyTables, VapourDensityBelowTheTableRisesToACeiling) {
  buildPureWater();
  const float t1 = pptabs.VAPTAB(1, 1, 1);
  const float rho1 = pptabs.VAPTAB(1, 2, 1);
  float last = rho1;
  // The temperatures fall from call to call, so each density must exceed the one before. Pressure
  // 0 keeps the table's density unscaled.
  for (float t : {370.0f, 300.0f, 100.0f, 10.0f, 0.1f}) {
    const Props got = tint(0, 2, t, 0.0f, {1, 0, 0, 0, 0});
    EXPECT_GT(got.r[0], last) << t;
    // rho (T + c) is held within 0.8 of its smaller value at the first two
    // points, c being chosen so that it reaches 1.1 rho1 at zero temperature.
    EXPECT_LE(got.r[0], 1.1f * rho1 / 0.8f) << t;
    last = got.r[0];
  }
  // Growth as 1/T would reach 10 * t1 times rho1 at 0.1 K. The limit here is a hundredth of that,
  // while the ceiling checked above is 1.1 / 0.8 = 1.375 times rho1.
  EXPECT_LT(last, 0.01f * rho1 * t1 / 0.1f) << "far below the ideal-gas growth";

  // A single vapour point: rho follows rho1 T1 / T, proportional to pressure.
  pplevd.NVPPTS(1) = 1;
  // Doubling the temperature halves the density and doubling the pressure doubles it, so the two
  // cancel and rho1 is expected.
  const Props one = tint(0, 2, 2.0f * t1, 2.0f * kWaterP, {1, 0, 0, 0, 0});
  EXPECT_NEAR(one.r[0], rho1, 1e-5f * rho1);
}

// The entries of fixed slots give what PPTINT gives with the same flags, to
// the bit, with its status, and keep the slots it keeps: over each fixture's
// levels, at every table point of either phase, between points, at and
// beyond the tables' ends, at, between and beyond the levels' pressures, with
// no pressure, in a phase a stream has no table of, and for a stream with no
// tables at all.
TEST_F(PropertyTables, FixedSlotEntriesAgreeWithTheFlaggedInterpolation) {
  // Bit patterns are compared because == takes 0 and -0 as equal and a NaN as unequal to itself.
  const auto same = [](float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
  };
  int differingGrids = 0;
  for (auto build : {buildLiquidWater, buildSteam, buildTwoLevelMixture, buildPureWater}) {
    build();
    std::vector<float> temperatures;
    std::vector<float> pressures = {0.0f, 1.0f};
    for (int level = 1; level <= ppindt.NSTRIN; ++level) {
      const float pl = pplevd.PLEVEL(level);
      pressures.insert(pressures.end(), {pl, 0.5f * pl, 2.0f * pl, -pl});
      if (level > 1) pressures.push_back(0.5f * (pl + pplevd.PLEVEL(level - 1)));
      const int nl = pplevd.NLQPTS(level);
      const int nv = pplevd.NVPPTS(level);
      // Grids differ if their point counts differ or a shared index has another temperature. Such
      // a level is needed to expose an entry that uses the interval found in one phase's grid for
      // the other, so the count is checked at the end.
      bool differ = nl != nv;
      for (int i = 1; i <= std::min(nl, nv); ++i)
        differ = differ || pptabs.LIQTAB(i, 1, level) != pptabs.VAPTAB(i, 1, level);
      if (nl > 0 && nv > 0 && differ) ++differingGrids;
      for (const auto& column : {tableColumn(pptabs.LIQTAB, 1, level).first(nl),
                                 tableColumn(pptabs.VAPTAB, 1, level).first(nv)}) {
        for (std::size_t i = 0; i < column.size(); ++i) {
          temperatures.push_back(column[i]);
          if (i + 1 < column.size()) {
            temperatures.push_back(0.5f * (column[i] + column[i + 1]));
            // This is the largest float below the next table point and still belongs to the
            // interval before it, so a search that is off by one at the boundary shows.
            temperatures.push_back(std::nextafter(column[i + 1], 0.0f));
          }
        }
        if (!column.empty()) {
          // A table with a single point has no interval, so 10 K stands in for the width.
          const float width = column.size() > 1 ? column[1] - column[0] : 10.0f;
          // Half a width outside stays within the extrapolation range, while 200 widths goes past
          // the point where the fraction is stopped, so both branches are reached at either end.
          temperatures.insert(temperatures.end(),
                              {column.front() - 0.5f * width, column.front() - 200.0f * width,
                               column.back() + 0.5f * width, column.back() + 200.0f * width});
        }
      }
    }
    for (int stream : {1, 2}) {
      // Phase 3 is neither liquid (1) nor vapour (2); the fixed entries must treat it just as
      // PPTINT does.
      for (int phase : {1, 2, 3}) {
        for (float p : pressures) {
          for (float t : temperatures) {
            SCOPED_TRACE(testing::Message()
                         << "stream " << stream << " phase " << phase << " t " << t << " p " << p);
            const Props all = tint(0, phase, t, p, {1, 1, 1, 1, 1}, stream);
            // Starts from the same markers as the outputs in tint, so a slot that both leave alone
            // compares equal and one that a single side writes does not.
            Props fixed;
            tableProperties(stream, phase, t, p, fixed.r[0], fixed.r[1], fixed.r[2], fixed.r[3],
                            fixed.r[4], fixed.status);
            EXPECT_EQ(fixed.status, all.status);
            for (int k = 0; k < 5; ++k)
              EXPECT_TRUE(same(fixed.r[k], all.r[k]))
                  << "slot " << k + 1 << ": " << fixed.r[k] << " against " << all.r[k];
            // The viscosity entry is set against a call asking for slot 3 alone, so both sides
            // answer the same request.
            const Props alone = tint(0, phase, t, p, {0, 0, 1, 0, 0}, stream);
            float viscosity = -7.0f;
            int status = -9;
            tableViscosity(stream, phase, t, p, viscosity, status);
            EXPECT_EQ(status, alone.status);
            EXPECT_TRUE(same(viscosity, alone.r[2])) << viscosity << " against " << alone.r[2];
          }
        }
      }
    }
  }
  EXPECT_GT(differingGrids, 0) << "a level whose liquid and vapour grids differ";
}

TEST(PropertyEvaluationSeams, PropertySelectorReachesTheStreamTables) {
  resetSeams();
  installPropertyEvaluationSeams();
  EXPECT_TRUE(packageTableInterpolationInstalled());
  buildTwoLevelMixture();
  int stream = 1, order = 0, phase = 1, f1 = 1, f2 = 0, f3 = 1, f4 = 1, f5 = 0, status = -1;
  // The results start at 9, so that slot 2, which is cleared, can be told from slot 5, which is
  // left as it was, though neither is asked for.
  float t = 300.0f, p = kMixP1, r1 = 9, r2 = 9, r3 = 9, r4 = 9, r5 = 9;
  PRPSEL(stream, order, phase, t, p, f1, f2, f3, f4, f5, r1, r2, r3, r4, r5, status);
  EXPECT_EQ(status, 0);
  EXPECT_FLOAT_EQ(r1, 550.0f);
  EXPECT_EQ(r2, 0.0f) << "the selector clears slot 2, which is not asked for";
  EXPECT_NEAR(r3, 0.22e-3f, 1e-10f) << "interpolated in logarithms";
  EXPECT_FLOAT_EQ(r4, 0.12f);
  EXPECT_EQ(r5, 9.0f);
  // The seams are global, so they are put back to keep the installed tables from reaching later
  // tests.
  resetSeams();
  EXPECT_FALSE(packageTableInterpolationInstalled()) << "the seam's own default";
}

}  // namespace pptint_test
}  // namespace keld::engine
