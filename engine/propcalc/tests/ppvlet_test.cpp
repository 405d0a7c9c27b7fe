// Temperature grid and phase-equilibrium table of a pressure level.

#include "engine/propcalc/ppvlet.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/propcalc/ppkval.h"
#include "engine/propcalc/pptgrd.h"
#include "vle_fixture.h"

namespace keld::engine {
namespace ppvlet_test {

constexpr int kIdeal = 0;

struct Grid {
  std::vector<float> t;
  int ib = -1, id = -1;
};

Grid grid(int n, float t1, float t2, float tb, float td) {
  Grid g;
  g.t.assign(24, -1.0f);
  PPTGRD(n, t1, t2, tb, td, 3.0f, g.ib, g.id, g.t);
  g.t.resize(static_cast<std::size_t>(n));
  return g;
}

void expectRising(const Grid& g) {
  for (std::size_t k = 1; k < g.t.size(); ++k)
    EXPECT_GT(g.t[k], g.t[k - 1]) << k;
}

TEST(TemperatureGrid, PlacesBubbleAndDewPointsAsGridPoints) {
  struct Case {
    int n;
    float t1, t2, tb, td;
    const char* why;
  };
  const Case cases[] = {
      {12, 200.0f, 400.0f, 250.0f, 350.0f, "both inside the limits"},
      {12, 150.0f, 400.0f, 192.9f, 339.2f, "the test mixture at 2 MPa"},
      {12, 200.0f, 300.0f, 250.0f, 350.0f, "dew point above the upper limit"},
      {12, 200.0f, 400.0f, 150.0f, 350.0f, "bubble point below the lower limit"},
      {12, 200.0f, 400.0f, 150.0f, 450.0f, "two-phase range spans the limits"},
      {12, 200.0f, 400.0f, 120.0f, 180.0f, "two-phase range below the limits"},
      {12, 200.0f, 400.0f, 420.0f, 480.0f, "two-phase range above the limits"},
      {12, 200.0f, 400.0f, 300.0f, 300.05f, "a pure component"},
      {24, 200.0f, 400.0f, 210.0f, 390.0f, "the largest grid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Grid g = grid(c.n, c.t1, c.t2, c.tb, c.td);
    expectRising(g);
    ASSERT_GT(g.ib, 0);
    ASSERT_GT(g.id, 0);
    EXPECT_EQ(g.t[static_cast<std::size_t>(g.ib - 1)], c.tb);
    EXPECT_EQ(g.t[static_cast<std::size_t>(g.id - 1)], c.td);
    EXPECT_LT(g.ib, g.id);
    // The ends: the lower limit or the bubble point below it, the upper limit
    // (reached by adding up the steps) or the dew point above it.
    EXPECT_LE(g.t.front(), std::min(c.t1, c.tb));
    EXPECT_GE(g.t.back(), std::max(c.t2, c.td) - 1.0e-3f);
  }
}

TEST(TemperatureGrid, EndPointsAndSpacing) {
  // No bubble or dew point: even spacing, no indices.
  Grid g = grid(12, 200.0f, 310.0f, 0.0f, 0.0f);
  EXPECT_EQ(g.ib, 0);
  EXPECT_EQ(g.id, 0);
  for (std::size_t k = 0; k < 12; ++k)
    EXPECT_NEAR(g.t[k], 200.0f + 10.0f * static_cast<float>(k), 1.0e-3f);
  // A bubble point 0.5 K above the lower limit moves the limit to Tb - 1.
  g = grid(12, 200.0f, 400.0f, 200.5f, 350.0f);
  EXPECT_EQ(g.t[0], 199.5f);
  EXPECT_EQ(g.t[static_cast<std::size_t>(g.ib - 1)], 200.5f);
  // A bubble point below T1 becomes T(1), followed by T1; a dew point above T2
  // becomes T(N), preceded by T2.
  g = grid(12, 200.0f, 300.0f, 150.0f, 350.0f);
  EXPECT_EQ(g.ib, 1);
  EXPECT_EQ(g.t[1], 200.0f);
  EXPECT_EQ(g.id, 12);
  EXPECT_NEAR(g.t[10], 300.0f, 1.0e-3f);
  // Bubble and dew within 0.1 K: the dew index follows the bubble index.
  g = grid(12, 200.0f, 400.0f, 300.0f, 300.05f);
  EXPECT_EQ(g.id, g.ib + 1);
  // A pure component's bubble and dew points at one temperature stay two grid
  // points of that temperature, the rest of the grid rising around them.
  g = grid(12, 200.0f, 400.0f, 320.12f, 320.12f);
  ASSERT_GT(g.ib, 1);
  EXPECT_EQ(g.id, g.ib + 1);
  EXPECT_EQ(g.t[static_cast<std::size_t>(g.ib - 1)], 320.12f);
  EXPECT_EQ(g.t[static_cast<std::size_t>(g.id - 1)], 320.12f);
  for (std::size_t k = 1; k < g.t.size(); ++k) {
    if (static_cast<int>(k) + 1 != g.id) {
      EXPECT_GT(g.t[k], g.t[k - 1]) << k;
    }
  }
  // The two-phase range gets three times the points per kelvin.
  g = grid(24, 200.0f, 400.0f, 250.0f, 350.0f);
  const float single =
      (g.t[static_cast<std::size_t>(g.ib - 1)] - g.t[0]) / static_cast<float>(g.ib - 1);
  const float twoPhase =
      g.t[static_cast<std::size_t>(g.ib)] - g.t[static_cast<std::size_t>(g.ib - 1)];
  EXPECT_NEAR(single / twoPhase, 3.0f, 0.8f);
}

TEST(TemperatureGrid, SmallGridsStayRising) {
  for (int n = 2; n <= 6; ++n) {
    for (const std::array<float, 2>& bd :
         {std::array<float, 2>{250.0f, 350.0f}, std::array<float, 2>{150.0f, 450.0f},
          std::array<float, 2>{0.0f, 0.0f}}) {
      SCOPED_TRACE(testing::Message() << n << " points, " << bd[0] << " " << bd[1]);
      const Grid g = grid(n, 200.0f, 400.0f, bd[0], bd[1]);
      expectRising(g);
      for (int idx : {g.ib, g.id}) {
        EXPECT_GE(idx, 0);
        EXPECT_LE(idx, n);
      }
      if (g.ib > 0) {
        EXPECT_EQ(g.t[static_cast<std::size_t>(g.ib - 1)], bd[0]);
      }
      if (g.id > 0) {
        EXPECT_EQ(g.t[static_cast<std::size_t>(g.id - 1)], bd[1]);
      }
    }
  }
}

class Level : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCommons();
    vletest::setAlkanes();
    z = vletest::feed();
  }
  void run(int npts, int package, int method, int phase, float p = 2.0e6f) {
    PPVLET(1, 5, npts, 0, package, method, phase, p, 150.0f, 400.0f, z, status);
  }
  std::array<float, kPpComponents> z{};
  GridStatus status;
};

TEST_F(Level, SinglePhaseLevelsTakeTheFeedOnBothSides) {
  for (int phase : {0, 1}) {
    SCOPED_TRACE(phase);
    ppbudw.TBUBL = 123.0f;
    run(12, kVleOwn, kKvalRks, phase);
    const PPBUDW& b = ppbudw;
    EXPECT_EQ(b.PBDLST, 2.0e6f);
    EXPECT_EQ(b.TBUBL, 0.0f);
    EXPECT_EQ(b.TDEWP, 0.0f);
    EXPECT_EQ(b.KBDSTA, phase);
    EXPECT_EQ(b.VFFIX, static_cast<float>(phase));
    const PPGRID& g = ppgrid;
    EXPECT_EQ(g.NGRID, 12);
    EXPECT_EQ(g.IBUBG, 0);
    EXPECT_EQ(g.IDEWG, 0);
    EXPECT_EQ(g.TGRID(1), 150.0f);
    EXPECT_NEAR(g.TGRID(12), 400.0f, 1.0e-3f);
    for (int k = 1; k <= 12; ++k) {
      EXPECT_EQ(g.VFGRID(k), static_cast<float>(phase));
      EXPECT_EQ(status(k), 0);
      for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(g.XGRID(i, k), z[static_cast<std::size_t>(i - 1)]);
        EXPECT_EQ(g.YGRID(i, k), z[static_cast<std::size_t>(i - 1)]);
      }
    }
  }
}

TEST_F(Level, TwoPhaseGridOfTheTestMixture) {
  run(12, kVleOwn, kKvalRks, 2);
  const PPGRID& g = ppgrid;
  const PPBUDW& b = ppbudw;
  ASSERT_GT(g.IBUBG, 0);
  ASSERT_GT(g.IDEWG, g.IBUBG);
  EXPECT_EQ(g.TGRID(g.IBUBG), b.TBUBL);
  EXPECT_EQ(g.TGRID(g.IDEWG), b.TDEWP);
  EXPECT_NEAR(b.TBUBL, 192.9f, 0.1f);
  EXPECT_NEAR(b.TDEWP, 339.2f, 0.1f);
  float vPrev = -1.0f;
  for (int k = 1; k <= g.NGRID; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(status(k), 0);
    const float v = g.VFGRID(k);
    EXPECT_GE(v, vPrev);
    vPrev = v;
    if (k < g.IBUBG) {
      EXPECT_EQ(v, 0.0f);
    }
    if (k > g.IDEWG) {
      EXPECT_EQ(v, 1.0f);
    }
    // Every component conserved at every point, within the flash tolerance.
    for (int i = 1; i <= 5; ++i)
      EXPECT_NEAR((1.0f - v) * g.XGRID(i, k) + v * g.YGRID(i, k),
                  z[static_cast<std::size_t>(i - 1)], 1.5e-3f);
  }
}

TEST_F(Level, UserTemperaturesGainTheDewAndBubblePoints) {
  ppgrid.TGRID(1) = 300.0f;
  ppgrid.TGRID(2) = 250.0f;
  ppgrid.TGRID(3) = 360.0f;
  run(-3, kVleOwn, kKvalRks, 2);
  const PPGRID& g = ppgrid;
  ASSERT_EQ(g.NGRID, 5);
  const float expected[5] = {ppbudw.TBUBL, 250.0f, 300.0f, ppbudw.TDEWP, 360.0f};
  for (int k = 1; k <= 5; ++k)
    EXPECT_EQ(g.TGRID(k), expected[k - 1]) << k;
  EXPECT_EQ(g.IBUBG, 1);
  EXPECT_EQ(g.IDEWG, 4);
  EXPECT_EQ(g.VFGRID(5), 1.0f);
  // The two-phase user points: the flash of the grid, close to the settled
  // split of the reference (0.4104 at 250 K and 2 MPa would need the flash's
  // K-values at the final compositions; the grid uses those of its start).
  EXPECT_NEAR(g.VFGRID(2), 0.4104f, 0.005f);
  // A single user temperature is a list of one, not 24 entries.
  resetCommons();
  vletest::setAlkanes();
  ppgrid.TGRID(1) = 250.0f;
  run(-1, kVleOwn, kKvalRks, 2);
  EXPECT_EQ(ppgrid.NGRID, 3);
  EXPECT_EQ(ppgrid.TGRID(2), 250.0f);
}

TEST_F(Level, PointCountsOutsideTheRangeGive24) {
  for (int n : {0, 1, 30}) {
    SCOPED_TRACE(n);
    run(n, kVleOwn, kIdeal, 2);
    EXPECT_EQ(ppgrid.NGRID, 24);
  }
}

TEST_F(Level, GridStartingInsideTheTwoPhaseRange) {
  // Methane as a non-condensable gas: no bubble point is tracked, the grid
  // starts two-phase at the shortcut's vapour fraction, and the bubble
  // temperature is re-estimated below the first grid point.
  ppcmpd.KVPSRC(1) = 1;
  run(12, kVleOwn, kIdeal, 2);
  const PPGRID& g = ppgrid;
  EXPECT_EQ(ppbudw.KBDSTA, 1);
  EXPECT_EQ(g.IBUBG, 0);
  ASSERT_GT(g.IDEWG, 1);
  EXPECT_GT(g.VFGRID(1), 0.0f);
  EXPECT_LT(g.VFGRID(1), 1.0f);
  EXPECT_LT(ppbudw.TBUBL, g.TGRID(1));
  EXPECT_GT(ppbudw.TBUBL, 0.0f);
  EXPECT_EQ(ppbudw.TBUBL2, ppbudw.TBUBL);
}

TEST_F(Level, DataSourceSixUsesTheOwnEquilibrium) {
  // Package 2 without an active external package: the same grid as the own
  // package, with real bubble and dew points.
  run(12, kVleOwn, kKvalRks, 2);
  const PPGRID own = ppgrid;
  const PPBUDW ownBd = ppbudw;
  resetCommons();
  vletest::setAlkanes();
  run(12, kVleExternal, kKvalRks, 2);
  EXPECT_EQ(ppbudw.TBUBL, ownBd.TBUBL);
  EXPECT_EQ(ppbudw.TDEWP, ownBd.TDEWP);
  EXPECT_EQ(ppgrid.TGRID, own.TGRID);
  EXPECT_EQ(ppgrid.VFGRID, own.VFGRID);
  for (int k = 1; k <= 12; ++k)
    EXPECT_EQ(status(k), 0);
}

TEST_F(Level, UnansweredExternalPackageIsNoSuccess) {
  // With the external package active its empty entries answer nothing: the
  // bubble, dew and flash points are reported as not answered, never as 0.
  packageFiles.ppdsOption = 2;
  ppbudw.TBUBL = ppbudw.TBUBL2 = 200.0f;
  ppbudw.TDEWP = 330.0f;
  ppbudw.KBDSTA = 0;
  run(12, kVleExternal, kKvalRks, 2);
  const PPGRID& g = ppgrid;
  ASSERT_GT(g.IBUBG, 0);
  EXPECT_EQ(status(g.IBUBG), kVleNotAnswered);
  EXPECT_EQ(status(g.IDEWG), kVleNotAnswered);
  int unanswered = 0;
  for (int k = g.IBUBG + 1; k < g.IDEWG; ++k) {
    EXPECT_EQ(status(k), kVleNotAnswered) << k;
    ++unanswered;
  }
  EXPECT_GT(unanswered, 0);
}

}  // namespace ppvlet_test
}  // namespace keld::engine
