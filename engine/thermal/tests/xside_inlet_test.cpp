// The X-side set-up of a rating: the capacity check, the first X-side field
// and the pressure entering the rows.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/thermal/march_iteration.h"
#include "engine/thermal/march_state.h"
#include "engine/thermal/tests/xside_test_support.h"

namespace keld::engine {
namespace {

constexpr float kInletT = 315.0f;
constexpr float kInletW = 0.008f;

// Element (i, j) of the inlet grid at 300 + 10 i + j K.
float gridT(int i, int j) { return 300.0f + 10.0f * static_cast<float>(i) + static_cast<float>(j); }

// A bundle of NTURW rows of two single-tube groups and an inlet grid of
// NBNDI x 2 elements. Row 1: group 1 takes column 2, group 2 column 1; row 2:
// group 1 takes the air of group 2 of row 1 (a higher position), group 2 that
// of group 1; every further row takes the air of group 1.
class XsideInlet : public xside_test::XsideTest {
 protected:
  void SetUp() override {
    XsideTest::SetUp();
    shape(4, 2, 3);
  }

  void shape(int NTUSP, int NBNDI, int NTURW) {
    resetThermalBlocks();
    qgtube.NTUSPQ = NTUSP;
    qgbund.NTURWQ = NTURW;
    qgbund.NTURMQ = 2;
    qgbund.NTSPSQ = 1;
    qairdv.JIDARQ = 1;
    qairdv.NBNDIQ = NBNDI;
    qairdv.NBNDJQ = 2;
    qairdv.NBNDLQ = 1;
    qairdv.NBNDHQ = 1;
    qairdv.NTUDSQ(1) = 1;
    qairdv.NTUDSQ(2) = 1;
    for (int i = 1; i <= NBNDI; ++i)
      for (int j = 1; j <= 2; ++j) {
        qairdv.TTARI.flat(gridIndex(NBNDI, i, j)) = gridT(i, j);
        qairdv.GXARI.flat(gridIndex(NBNDI, i, j)) = 1.0f;
      }
    uarinl.TTARIU = kInletT;
    uarinl.GHARIU = kInletW;
    TubeGroups& tg = tubeGroups;
    tg.NTURM = 2;
    tg.NTURW = NTURW;
    tg.NTUGM = 2;
    tg.NTUGT = 2 * NTURW;
    for (int r = 1; r <= NTURW; ++r)
      for (int g = 1; g <= 2; ++g) {
        tg.group(g, r, 1) = g;
        tg.group(g, r, 2) = 1;
        tg.group(g, r, 3) = 1;
        tg.feed(g, r, 2) = 3 - g;
      }
    tg.feed(1, 1, 1) = 2;
    tg.feed(2, 1, 1) = 1;
    if (NTURW >= 2) {
      tg.feed(1, 2, 1) = 2;
      tg.feed(2, 2, 1) = 1;
    }
    for (int r = 3; r <= NTURW; ++r) {
      tg.feed(1, r, 1) = 1;
      tg.feed(2, r, 1) = 1;
    }
    mc.load();
  }

  MarchCase mc;
  MarchWorkingSet ws;
};

TEST_F(XsideInlet, CapacityIsCheckedBeforeAnythingChanges) {
  int status = 2;
  MFITAC(mc, ws, status);
  ASSERT_EQ(status, 2);
  ws.SHTSS(0, 1, 1) = 7.0f;
  ws.field.TTARS(1, 1, 0) = 1.0f;
  uarinl.TTARNU = 1.0f;

  // 13 x 41 x 197 = 105001 nodes; 21 x 50 x 100 = 105000 pass (below).
  MarchCase big = mc;
  big.NTUSP = 12;
  big.NTUGM = 41;
  big.NTURW = 197;
  MFITAC(big, ws, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(fatals(), std::vector<int>{3501});
  EXPECT_EQ(ws.SHTSS(0, 1, 1), 7.0f);
  EXPECT_EQ(ws.field.TTARS(1, 1, 0), 1.0f);
  EXPECT_EQ(uarinl.TTARNU, 1.0f);

  clearMessages();
  qgtube.NTUSPQ = 20;
  qgbund.NTURWQ = 100;
  qgbund.NTURMQ = 50;
  qairdv.JIDARQ = 2;
  resetThermalBlocks();
  TubeGroups& tg = tubeGroups;
  tg.NTURM = 50;
  tg.NTURW = 100;
  tg.NTUGM = 50;
  tg.NTUGT = 1;
  mc.load();
  status = 2;
  MFITAC(mc, ws, status);
  EXPECT_EQ(status, 2);
  EXPECT_TRUE(fatals().empty());
  EXPECT_EQ(ws.shtss().size(), 105000u);
}

// A uniform inlet: every level at the inlet temperature and both extremes
// equal to it.
TEST_F(XsideInlet, UniformInletEverywhere) {
  qairdv.JIDARQ = 2;
  mc.load();
  int status = 2;
  MFITAC(mc, ws, status);
  ASSERT_EQ(status, 2);
  EXPECT_EQ(uarinl.TTARNU, kInletT);
  EXPECT_EQ(uarinl.TTARXU, kInletT);
  for (float t : ws.field.ttars())
    EXPECT_EQ(t, kInletT);
  for (float w : ws.field.ghars())
    EXPECT_EQ(w, kInletW);
  EXPECT_EQ(ws.field.ttars().size(), 4u * 2u * 4u);
}

// A distributed inlet: row 1 and the air ahead of it from the grid, each row
// behind from its feeding chain (also when the feeding group has the higher
// position), the extremes over the values set, the humidity never
// distributed.
TEST_F(XsideInlet, DistributedInletFollowsTheFeedingChains) {
  int status = 2;
  MFITAC(mc, ws, status);
  ASSERT_EQ(status, 2);
  const XsideField& f = ws.field;
  // Two elements along four steps: steps 1-2 read element row 1, 3-4 row 2.
  const float group1[4] = {gridT(1, 2), gridT(1, 2), gridT(2, 2), gridT(2, 2)};
  const float group2[4] = {gridT(1, 1), gridT(1, 1), gridT(2, 1), gridT(2, 1)};
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    for (int k = 0; k <= 1; ++k) {
      EXPECT_EQ(f.TTARS(i, 1, k), group1[i - 1]);
      EXPECT_EQ(f.TTARS(i, 2, k), group2[i - 1]);
    }
    EXPECT_EQ(f.TTARS(i, 1, 2), group2[i - 1]) << "fed by group 2 of row 1";
    EXPECT_EQ(f.TTARS(i, 2, 2), group1[i - 1]);
    EXPECT_EQ(f.TTARS(i, 1, 3), group2[i - 1]);
    EXPECT_EQ(f.TTARS(i, 2, 3), group2[i - 1]);
  }
  EXPECT_EQ(uarinl.TTARNU, gridT(1, 1));
  EXPECT_EQ(uarinl.TTARXU, gridT(2, 2));
  for (float w : f.ghars())
    EXPECT_EQ(w, kInletW);
}

// The element row each step reads: nearest integer to NBNDI (i - 0.5) /
// NTUSP + 0.5, halves away from zero.
TEST_F(XsideInlet, StepsReadTheElementRowTheirMiddleFallsIn) {
  struct Case {
    int NBNDI;
    int NTUSP;
    std::vector<int> rows;
    const char* why;
  };
  const Case cases[] = {
      {2, 4, {1, 1, 2, 2}, "two steps per element"},
      {4, 4, {1, 2, 3, 4}, "one element per step"},
      {5, 5, {1, 2, 3, 4, 5}, "one element per step, odd count"},
      {1, 4, {1, 1, 1, 1}, "a single element row"},
      {1, 3, {1, 1, 1}, "a single element row, odd steps"},
      {3, 2, {1, 3}, "1.25 and 2.75 round to 1 and 3"},
      {4, 2, {2, 4}, "a step middle on an element edge takes the element after it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    shape(c.NTUSP, c.NBNDI, 1);
    int status = 2;
    MFITAC(mc, ws, status);
    ASSERT_EQ(status, 2);
    for (int i = 1; i <= c.NTUSP; ++i) {
      EXPECT_EQ(ws.field.TTARS(i, 2, 0), gridT(c.rows[i - 1], 1)) << "step " << i;
      EXPECT_EQ(ws.field.TTARS(i, 2, 1), gridT(c.rows[i - 1], 1)) << "step " << i;
    }
    // One row: only levels 0 and 1 exist.
    EXPECT_EQ(ws.field.ttars().size(), static_cast<std::size_t>(c.NTUSP) * 2u * 2u);
  }
}

// Every rating starts from a cleared working set, whatever the one before
// left; the outlet pressure that the driver starts from stays.
TEST_F(XsideInlet, EveryRatingStartsFromAClearedWorkingSet) {
  int status = 2;
  MFITAC(mc, ws, status);
  ASSERT_EQ(status, 2);
  ws.SHTSS(2, 1, 3) = 1.0f;
  ws.SHTSU(2, 1, 3) = 1.0f;
  ws.DFTSSH(2, 1, 3) = 1.0f;
  ws.IITCN(2, 1, 3) = 4;
  ws.GFTSRG(6) = 1.0f;
  ws.field.PDARL(1, 2, 3) = 1.0f;
  ws.field.PSARL(1, 2) = 1.0f;
  ws.field.PDARX(5) = 1.0f;
  ws.field.TTARS(4, 2, 3) = 1.0f;
  ws.field.GHARS(4, 2, 3) = 1.0f;
  ws.field.PSARO = 101325.0f;  // set by the driver before the set-up
  MFITAC(mc, ws, status);
  ASSERT_EQ(status, 2);
  EXPECT_EQ(ws.SHTSS(2, 1, 3), 0.0f);
  EXPECT_EQ(ws.SHTSU(2, 1, 3), 0.0f);
  EXPECT_EQ(ws.DFTSSH(2, 1, 3), 0.0f);
  EXPECT_EQ(ws.IITCN(2, 1, 3), 0);
  EXPECT_EQ(ws.GFTSRG(6), 0.0f);
  EXPECT_EQ(ws.field.PDARL(1, 2, 3), 0.0f);
  EXPECT_EQ(ws.field.PSARL(1, 2), 0.0f);
  EXPECT_EQ(ws.field.PDARX(5), 0.0f);
  EXPECT_EQ(ws.field.TTARS(4, 2, 3), gridT(2, 1));
  EXPECT_EQ(ws.field.GHARS(4, 2, 3), kInletW);
  EXPECT_EQ(ws.field.PSARO, 101325.0f);
}

// A fan section outside the inlet grid is refused by the field's sizing.
TEST_F(XsideInlet, FanSectionOutsideTheGridStops) {
  qairdv.NBNDHQ = 3;
  mc.load();
  int status = 2;
  MFITAC(mc, ws, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(fatals(), std::vector<int>{3535});
}

// One bay with two 3 m fans over a 9 m x 3 m bundle, as the field's own
// tests, with louvres of type 1 at 0 degrees.
class XsideInletPressure : public XsideInlet {
 protected:
  void SetUp() override {
    XsideInlet::SetUp();
    qcntrl.JPHARQ = 1;
    qgbund.DDBNLQ = 9.0f;
    qgbund.DDBNWQ = 3.0f;
    qgbund.DDBNHQ = 0.3f;
    qgunit.NBNBYQ = 1;
    qgunit.NBYUNQ = 1;
    qgunit.NFABYQ = 2;
    qgunit.JSHFAQ = 1;
    qfanhw.DIFAEQ = 3.0f;
    qfanhw.DHUNCQ = 1.0f;
    qfanhw.PKFAGQ = 0.1f;
    qfanhw.PKFASQ = 0.2f;
    qfanhw.PKUNEQ = 0.3f;
    qfanhw.JTPFIQ = 2;
    qfanhw.DHBNEQ = 1.0f;
    qfanhw.JTPLVQ = 1;
    uarinl.PSARIU = 101325.0f;
    uarinl.TTARIU = 300.0f;
    uarinl.GHARIU = 0.0f;
    upunit.GFARFU = 200.0f;
  }
};

// Induced draught: the rows start below the inlet pressure by the
// ground-clearance and louvre terms; forced draught and no fans at the inlet
// pressure. The density is that of dry air at 300 K and 101325 Pa,
// p / (R T) = 1.1766 kg/m3 (R = 287.05 J/(kg K)).
TEST_F(XsideInletPressure, PressureEnteringTheRowsByFanArrangement) {
  for (int arrangement : {1, 2, 3}) {
    SCOPED_TRACE(arrangement);
    qgunit.JTPFAQ = arrangement;
    mc.load();
    int status = 2;
    MFITAC(mc, ws, status);
    float GDARI = 0.0f;
    MFITAE(mc, ws, GDARI, status);
    ASSERT_EQ(status, 2);
    EXPECT_NEAR(GDARI, 101325.0 / (287.05 * 300.0), 0.005 * 1.1766);
    const FArray<float, 13>& p = ws.field.PDARX;
    if (arrangement == 2) {
      EXPECT_GT(p(1), 0.0f);
      EXPECT_GT(p(10), 0.0f);
      EXPECT_EQ(ws.field.PSAR7, 101325.0f - p(1) - p(10));
    } else {
      EXPECT_EQ(ws.field.PSAR7, 101325.0f);
    }
    if (arrangement == 3) {
      EXPECT_EQ(p(1), 0.0f);
    }
  }
}

// A fatal status of the inlet-side terms leaves the pressure entering the
// rows unset.
TEST_F(XsideInletPressure, FailureOfTheInletSideLeavesThePressureUnset) {
  qgunit.JTPFAQ = 2;
  qfanhw.ANLVOQ = 90.0f;
  mc.load();
  int status = 2;
  MFITAC(mc, ws, status);
  ws.field.PSAR7 = -1.0f;
  float GDARI = 0.0f;
  MFITAE(mc, ws, GDARI, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(ws.field.PSAR7, -1.0f);
  EXPECT_EQ(fatals(), std::vector<int>{5505});
}

// The set-up and the iteration over a scripted sweep with the real pressure
// field: the driver's outlet pressure survives the set-up, and the terms
// close the balance PSARI - PSARO in both fan arrangements.
TEST_F(XsideInletPressure, SetUpAndIterationCloseTheFieldBalance) {
  marchIterationCallees().MFITCC = [](const MarchCase&, MarchWorkingSet& w, const SweepControl&,
                                      float p, float h, float& pOut, float& hOut, int&) {
    XsideField& f = w.field;
    for (int r = 0; r <= f.NTURW; ++r)
      for (int g = 1; g <= f.NTUGM; ++g) {
        f.PDARL(1, g, r) = r == 0 ? 0.0f : 40.0f;
        for (int s = 1; s <= f.NTUSP && r > 0; ++s)
          f.TTARS(s, g, r) = 330.0f;
      }
    pOut = p - 1000.0f;
    hOut = h - 1.0e4f;
  };
  for (int arrangement : {1, 2}) {
    SCOPED_TRACE(arrangement);
    qgunit.JTPFAQ = arrangement;
    mc.load();
    mc.IITMX = 20;
    mc.JCNVG = 2;
    mc.SHRTO = 0.1f;
    mc.SHRTS = 0.5f;
    ws.field.PSARO = mc.PSARIU;
    int status = 2;
    MFITAC(mc, ws, status);
    float GDARI = 0.0f;
    MFITAE(mc, ws, GDARI, status);
    float SHTSI = 4.0e5f, PSTSPO = 0.0f, SHTSO = 0.0f;
    int JDSTS = 2;
    MFITBB(mc, ws, 0, GDARI, 2.0e5f, SHTSI, PSTSPO, SHTSO, JDSTS, status);
    ASSERT_EQ(status, 2);
    const XsideField& f = ws.field;
    EXPECT_EQ(f.PSARO, mc.PSARIU);
    EXPECT_EQ(f.TTARO, 330.0f);
    EXPECT_GT(f.PDARX(9), 0.0f);
    double sum = 0.0;
    for (int k = 1; k <= 13; ++k)
      sum += f.PDARX(k);
    EXPECT_NEAR(sum, mc.PSARIU - f.PSARO, 0.01);
    EXPECT_EQ(SHTSO, 3.9e5f);
  }
  resetMarchIterationCallees();
}

// The monitor output of both routines, with every level on.
TEST_F(XsideInletPressure, MonitorOutput) {
  qgunit.JTPFAQ = 2;
  for (int level : {5, 10, 11, 12})
    qmontr.JMNTRQ(level) = 1;
  mc.load();
  int status = 2;
  MFITAC(mc, ws, status);
  float GDARI = 0.0f;
  MFITAE(mc, ws, GDARI, status);
  ASSERT_EQ(status, 2);
  std::string text;
  for (const std::string& line : monitorLines())
    text += line + "\n";
  for (const char* expected :
       {"S/R MFITAC INPUT TRACE", "NTUSG(1:NTUGM,1:NTURW,1)", "TTARI(1:NBNDI,1:NBNDJ)",
        "X-STREAM TEMPERATURES BEFORE THE FIRST TUBE ROW",
        "X-STREAM HUMIDITIES BEFORE THE FIRST TUBE ROW", "S/R MFITAC TRACE OUTPUT",
        "S/R MFITAE INPUT TRACE", "S/R MFITAE MONITOR OUTPUT", "PSAR7", "GDARI"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  EXPECT_EQ(text.find("ARRAY NOT PRINTED"), std::string::npos);

  platform::closeUnit(xside_test::kMonitorUnit);
  platform::openUnitMemory(xside_test::kMonitorUnit, "monitor");
  qmontr.JMNTRQ.fill(2);
  mc.load();
  MFITAC(mc, ws, status);
  MFITAE(mc, ws, GDARI, status);
  EXPECT_TRUE(monitorLines().empty());
}

}  // namespace
}  // namespace keld::engine
