#include "engine/thermal/unit_heat_loads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/result_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/messages.h"
#include "engine/control/seams.h"
#include "engine/thermal/humid_air.h"
#include "engine/thermal/stream_tables.h"
#include "engine/thermal/tests/message_capture.h"
#include "platform/fileio.h"
#include "platform/tests/fp_traps.h"

namespace keld::engine {
namespace unit_heat_loads_test {

using test::fatalMessages;
using test::unitText;
using test::warningCount;

constexpr int kErrorsUnit = 23;
constexpr int kMonitorUnit = 24;
constexpr float kPi = 3.14159f;
constexpr float kBubbleEnthalpy = 4.0e5f;  // tube-side bubble and dew point, J/kg
constexpr float kDewEnthalpy = 2.4e6f;

// Per-element values of the representative set that the /QHUNIT/ sums are
// formed from: every element alike, so that the unit means must give them
// back.
constexpr float kOverall = 30.0f;      // W/m2 K
constexpr float kTubeFilm = 1500.0f;   // W/m2 K
constexpr float kXsideFilm = 45.0f;    // W/m2 K
constexpr float kTubeFouling = 2e-4f;  // m2 K/W
constexpr float kXsideFouling = 1e-4f;
constexpr float kFinEfficiency = 0.85f;

// A bundle of 92 circular tubes of 25.4 mm (21.2 mm inside) in 4 rows, 6 m
// effective length, 4 tube steps, one fin type; the representative set is
// half the bundle (NRPBNQ = 2) in two groups of the last row, 2 bundles per
// unit. Tube side: a liquid cooled from 3E5 to 2E5 J/kg, 1.5 kg/s per
// section (6 kg/s for the unit). X side: dry air heated from 300 K to 320 K.
class UnitHeatLoads : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCommons();
    resetSeams();
    xsideElementLoads = XsideElementLoads{};
    platform::closeAllUnits();
    qdvice.MWARNQ = kErrorsUnit;
    platform::openUnitMemory(kErrorsUnit, "NORVER");
    qmontr.JMNTRQ.fill(2);
    qcntrl.JOPTNQ = 0;
    qcntrl.JCNVGQ = 1;
    qcntrl.JPHTSQ = 1;
    qcntrl.JPHARQ = 1;

    QGTUBE& t = qgtube;
    QGBUND& b = qgbund;
    t.JSHTUQ = 0;
    t.NFNTPQ = 1;
    t.NFNLRQ(1) = 4;
    t.JTPFNQ(1) = 1;
    t.DITUEQ(1) = 0.0254f;
    t.DITUIQ(1) = 0.0212f;
    t.DIFNRQ(1) = 0.0274f;
    t.ARRTBQ(1) = 20.0f;
    t.CNEXMQ(1) = 50.0f;
    t.CNEXMQ(2) = 200.0f;
    t.ZDTUEQ = 6.0f;
    t.NTUSPQ = 4;
    b.NTUBNQ = 92;
    b.NTUFNQ(1) = 92;
    b.NTURWQ = 4;
    b.NRPBNQ = 2;
    qgunit.NBNBYQ = 2;
    qgunit.NBYUNQ = 1;
    whunit.HTFACW = 1.0f;

    tubeGroups.NTUGM = 2;
    tubeGroups.NTUGR(1) = 20;
    tubeGroups.NTUGR(2) = 26;
    setUniformSums();

    utsinl.GFTSIU = 1.5f;
    utsinl.PSTSIU = 5.0e5f;
    utsout.PSTSOU = 4.0e5f;
    utsinl.SHTSIU = 3.0e5f;
    utsout.SHTSOU = 2.0e5f;
    utsinl.XGTSIU = 0.0f;
    utsout.XGTSOU = 0.0f;
    qtheat.QDTSIQ = 1e-20f;
    qpbund.QDARIQ = 1e-20f;

    uarinl.GHARIU = 0.0f;
    uarinl.PSARIU = 101325.0f;
    uarinl.TTARIU = 300.0f;
    uarinl.TTARAU = 300.0f;
    uarout.GHAROU = 0.0f;
    uarout.PSAROU = 101200.0f;
    uarout.TTAROU = 320.0f;
    upunit.GFARBU = 14.9f;
    leaveEveryStepAt(0.0f, 320.0f);

    // Tube side (stream 1): bubble and dew point; the X-side stream's own
    // tables (stream 2, JPHARQ = 3): h = 1000 T.
    streamTableServices().PPTVAL = [this](int stream, int, int mode, float, float& tt, float& h,
                                          float&, float&, int& flag) {
      flag = 0;
      if (stream == 2 && mode == 1) {
        h = 1000.0f * tt;
      } else if (stream == 1 && mode == 4 && !failBubble) {
        tt = 380.0f;
        h = kBubbleEnthalpy;
      } else if (stream == 1 && mode == 5) {
        tt = 390.0f;
        h = kDewEnthalpy;
      } else {
        flag = 1;
      }
    };
  }
  void TearDown() override {
    resetStreamTableServices();
    platform::closeAllUnits();
  }

  // The sums of the 46 tubes x 4 steps of the representative set.
  void setUniformSums() {
    const float n = 46.0f * 4.0f;
    qhunit.HUTXSQ = n * kOverall;
    qhunit.HTTSSQ = n * kOverall / kTubeFilm;
    qhunit.HTXSSQ = n * kOverall / kXsideFilm;
    qhunit.HRTFSQ = n * kOverall * kTubeFouling;
    qhunit.HRXFSQ = n * kOverall * kXsideFouling;
    qhunit.ESARSQ(1) = n * kFinEfficiency;
  }

  void leaveEveryStepAt(float w, float t) {
    xsideLeaving.NTUSP = qgtube.NTUSPQ;
    for (int s = 1; s <= qgtube.NTUSPQ; ++s) {
      for (int g = 1; g <= tubeGroups.NTUGM; ++g) {
        xsideLeaving.ghar(s, g) = w;
        xsideLeaving.ttar(s, g) = t;
      }
    }
  }

  int run() {
    int status = 2;
    UQCALC(status);
    return status;
  }

  static float xsideEnthalpy(float w, float p, float t, int phase) {
    float h = 0.0f, hdew = 0.0f, tdew = 0.0f;
    int status = 2;
    XXTHG(w, p, h, t, hdew, tdew, phase, 1, status);
    return h;
  }

  bool failBubble = false;
  platform::test::FpTraps traps;
};

// Uniform elements: the unit means are the element values; the areas are
// those of 92 tubes of 6 m; the effective mean temperature difference closes
// the rating equation Q = U A dT.
TEST_F(UnitHeatLoads, MeansOfUniformElementsAreTheElementValues) {
  ASSERT_EQ(run(), 2);
  const WHUNIT& w = whunit;
  const float bare = 92.0f * kPi * 0.0254f * 6.0f;
  EXPECT_NEAR(w.ARBNBW, bare, 1e-5f * bare);
  EXPECT_NEAR(w.ARBNEW, 20.0f * bare, 2e-4f * bare);
  EXPECT_NEAR(w.ARTFTW, 40.0f * bare, 4e-4f * bare);
  EXPECT_NEAR(w.ARRTBW, 20.0f, 1e-5f);
  EXPECT_NEAR(w.HUTXBW, kOverall, 1e-4f);
  EXPECT_NEAR(w.HRTXBW, 1.0f / kOverall, 1e-7f);
  EXPECT_NEAR(w.HTTSBW, kTubeFilm, 0.01f);
  EXPECT_NEAR(w.HRTSBW, 1.0f / kTubeFilm, 1e-8f);
  EXPECT_NEAR(w.HTXSBW, kXsideFilm, 1e-3f);
  EXPECT_NEAR(w.HRXSBW, 1.0f / kXsideFilm, 1e-7f);
  EXPECT_NEAR(w.HRTFBW, kTubeFouling, 1e-9f);
  EXPECT_NEAR(w.HRXFBW, kXsideFouling, 1e-9f);
  EXPECT_NEAR(w.ESARFW(1), kFinEfficiency, 1e-6f);
  EXPECT_EQ(w.ESARFW(2), 0.0f) << "fin types beyond NFNTPQ are not written";

  const float q1 = std::fabs(w.QDTOTW(1));
  EXPECT_NEAR(q1, 6.0e5f, 0.1f) << "6 kg/s through 1E5 J/kg";
  EXPECT_NEAR(w.TDEFMW * w.HTFACW * w.HUTXBW * w.ARBNBW * 2.0f, q1, 1e-5f * q1);
  EXPECT_NEAR(wgftsx.GFTSUW, 6.0f, 1e-6f);
}

// The wall resistance of a circular tube against the exact conduction
// resistance of a cylinder, Do ln(Do/Di) / 2k (the mean-perimeter form is
// within 0.3 % of it for this wall); the fin foot is added for fin types 4,
// 5, 6 and 9 only, as the shell between the tube and the fin root diameter.
TEST_F(UnitHeatLoads, WallAndFootResistanceOfCircularTubes) {
  const float Do = 0.0254f, Di = 0.0212f, Dr = 0.0274f;
  const float wall = Do * std::log(Do / Di) / (2.0f * 50.0f);
  const float foot = Do * std::log(Dr / Do) / (2.0f * 200.0f);
  for (int type = 1; type <= 15; ++type) {
    SCOPED_TRACE(type);
    SetUp();
    qgtube.JTPFNQ(1) = type;
    ASSERT_EQ(run(), 2);
    const bool footed = type == 4 || type == 5 || type == 6 || type == 9;
    const float expected = wall + (footed ? foot : 0.0f);
    EXPECT_NEAR(whunit.HRTWBW, expected, 0.005f * expected);
  }
}

// Elliptical and flat-oval tubes: the fin foot adds the conduction
// resistance of a layer of its full thickness, about t/k for a thin foot
// (not t/2k).
TEST_F(UnitHeatLoads, FootOfNonCircularTubesCountsItsFullThickness) {
  const float thickness = 0.0005f;
  const float conductivity = 200.0f;
  for (int shape : {1, 2}) {
    SCOPED_TRACE(shape == 1 ? "elliptical" : "flat oval");
    auto wallWith = [&](int type) {
      SetUp();
      QGTUBE& t = qgtube;
      t.JSHTUQ = shape;
      t.DMTUEQ(1) = 0.036f;
      t.DNTUEQ(1) = 0.014f;
      t.DMTUIQ(1) = 0.033f;
      t.DNTUIQ(1) = 0.011f;
      t.DDFNRQ(1) = thickness;
      t.CNEXMQ(2) = conductivity;
      t.JTPFNQ(1) = type;
      EXPECT_EQ(run(), 2);
      return whunit.HRTWBW;
    };
    const float bareWall = wallWith(1);
    const float footed = wallWith(4);
    EXPECT_GT(bareWall, 0.0f);
    EXPECT_NEAR(footed - bareWall, thickness / conductivity, 0.05f * thickness / conductivity);
  }
}

// The tube-side load split by region: every branch of the cut at the bubble
// (4E5 J/kg) and dew point (2.4E6 J/kg), cooled and heated, and the
// single-phase streams. A region not passed through has no load.
TEST_F(UnitHeatLoads, TubeSideLoadSplitsAtTheBubbleAndDewPoints) {
  constexpr float e = 0.0f;
  struct Case {
    int phase;
    float hi, ho;
    float q1, q2, q3;  // J/kg of each region, or e
    const char* why;
  };
  const Case kCases[] = {
      {1, 3e5f, 2e5f, e, e, 1e5f, "liquid cooled"},
      {1, 2e5f, 3e5f, -e, -e, -1e5f, "liquid heated"},
      {3, 3e6f, 2.9e6f, 1e5f, e, e, "vapour cooled"},
      {1, 2e5f, 2e5f, e, e, e, "no change: no load"},
      {2, 3e5f, 1e5f, e, e, 2e5f, "subcooled liquid only"},
      {2, 1e6f, 1e5f, e, 6e5f, 3e5f, "condensing into subcooling"},
      {2, 2e6f, 5e5f, e, 1.5e6f, e, "inside the two-phase range"},
      {2, 2.4e6f, 4e5f, e, 2e6f, e, "dew to bubble point exactly"},
      {2, 2.9e6f, 2.5e6f, 4e5f, e, e, "superheated vapour only"},
      {2, 2.9e6f, 1e6f, 5e5f, 1.4e6f, e, "desuperheating and condensing"},
      {2, 2.9e6f, 1e5f, 5e5f, 2e6f, 3e5f, "superheated in, subcooled out"},
      {2, 1e5f, 3e5f, -e, -e, -2e5f, "liquid heated below the bubble point"},
      {2, 1e5f, 1e6f, -e, -6e5f, -3e5f, "heated into boiling"},
      {2, 5e5f, 2e6f, -e, -1.5e6f, -e, "boiling inside the range"},
      {2, 2.5e6f, 2.9e6f, -4e5f, -e, -e, "vapour heated"},
      {2, 1e6f, 2.9e6f, -5e5f, -1.4e6f, -e, "boiling into superheat"},
      {2, 1e5f, 2.9e6f, -5e5f, -2e6f, -3e5f, "subcooled in, superheated out"},
  };
  const float G = 6.0f;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    SetUp();
    qcntrl.JPHTSQ = c.phase;
    utsinl.SHTSIU = c.hi;
    utsout.SHTSOU = c.ho;
    run();
    const float expected[3] = {c.q1, c.q2, c.q3};
    float total = 0.0f;
    for (int k = 1; k <= 3; ++k) {
      const float x = expected[k - 1];
      const float load = std::fabs(x) == e ? x : x * G;
      EXPECT_NEAR(whunit.QDTSTW(k), load, std::fabs(load) * 1e-6f) << "region " << k;
      total += whunit.QDTSTW(k);
    }
    EXPECT_FLOAT_EQ(whunit.QDTOTW(1), total);
    if (c.hi != c.ho) {
      EXPECT_NEAR(total, (c.hi - c.ho) * G, 1e-6f * std::fabs(total));
    }
  }
}

// Dry air: the X-side load is the enthalpy change times the unit's flow, all
// of it sensible; every element's load is that of its share of the flow, so
// that with every element leaving at the outlet state they add up to the
// unit's X-side load.
TEST_F(UnitHeatLoads, DryAirLoadsOfTheUnitAndOfItsElements) {
  ASSERT_EQ(run(), 2);
  const float hin = xsideEnthalpy(0.0f, 101325.0f, 300.0f, 1);
  const float hout = xsideEnthalpy(0.0f, 101200.0f, 320.0f, 1);
  EXPECT_FLOAT_EQ(uarinl.SHARIU, hin);
  EXPECT_FLOAT_EQ(uarout.SHAROU, hout);
  const float q2 = (hin - hout) * 29.8f;
  EXPECT_NEAR(whunit.QDTOTW(2), q2, 1e-5f * std::fabs(q2));
  EXPECT_NEAR(q2 / 29.8f / -20.0f, 1007.0f, 5.0f) << "cp of air near 310 K";
  EXPECT_FLOAT_EQ(whunit.QDXSTW(1), whunit.QDTOTW(2));
  EXPECT_EQ(whunit.QDXSTW(2), 0.0f);
  EXPECT_EQ(whunit.QDXSTW(3), 0.0f);
  const WGFTSX& g = wgftsx;
  EXPECT_FLOAT_EQ(g.GFARUW, 29.8f);
  EXPECT_FLOAT_EQ(g.GFARNW, 29.8f);
  EXPECT_EQ(g.GFARCW, 0.0f);

  const XsideElementLoads& e = xsideElementLoads;
  float sum = 0.0f;
  for (int s = 1; s <= 4; ++s) {
    for (int j = 1; j <= 2; ++j) {
      const std::size_t k = e.index(s, j);
      sum += e.QDXTDU.flat(k);
      EXPECT_EQ(e.QDXGDU.flat(k), e.QDXTDU.flat(k));
      EXPECT_EQ(e.QDXCDU.flat(k), 0.0f);
      EXPECT_EQ(e.QDXLDU.flat(k), 0.0f);
    }
  }
  EXPECT_NEAR(sum, whunit.QDTOTW(2), 1e-5f * std::fabs(sum));
  EXPECT_NEAR(e.QDXTDU.flat(e.index(1, 2)) / e.QDXTDU.flat(e.index(1, 1)), 26.0f / 20.0f, 1e-5f);
}

// With an inlet distribution the elements carry unequal shares of the air:
// each element's load is that of its share in the unit's outlet state, so
// that the elements add up to the unit's load. Here the first half of the
// tube takes three times the flux of the second (1.5 and 0.5 over two inlet
// elements) and its air leaves at 315 K against 335 K: the mix is the
// unit's outlet, 320 K. The last row holds 10 and 13 tubes of the groups.
TEST_F(UnitHeatLoads, ElementLoadsAddUpWithAnInletDistribution) {
  qairdv.JIDARQ = 1;
  qairdv.NBNDIQ = 2;
  qairdv.NBNDJQ = 1;
  qairdv.NTUDSQ(1) = 23;
  qairdv.GXARI.flat(gridIndex(2, 1, 1)) = 1.5f;
  qairdv.GXARI.flat(gridIndex(2, 2, 1)) = 0.5f;
  TubeGroups& t = tubeGroups;
  t.NTURM = 23;
  t.NTURW = 4;
  t.group(1, 4, 2) = 10;
  t.group(2, 4, 2) = 13;
  t.feed(1, 4, 2) = 1;
  t.feed(2, 4, 2) = 1;
  leaveEveryStepAt(0.0f, 320.0f);
  for (int s = 1; s <= 4; ++s) {
    for (int j = 1; j <= 2; ++j)
      xsideLeaving.ttar(s, j) = s <= 2 ? 315.0f : 335.0f;
  }
  ASSERT_EQ(run(), 2);
  XsideElementLoads& e = xsideElementLoads;
  float sum = 0.0f;
  for (int s = 1; s <= 4; ++s) {
    for (int j = 1; j <= 2; ++j)
      sum += e.total(s, j);
  }
  EXPECT_NEAR(sum, whunit.QDTOTW(2), 0.001f * std::fabs(sum));
  // Three times the flow, 15 K of rise against 35 K; 13 tubes against 10.
  EXPECT_NEAR(e.total(1, 1) / e.total(4, 1), 3.0f * 15.0f / 35.0f, 0.01f);
  EXPECT_NEAR(e.total(1, 2) / e.total(1, 1), 1.3f, 1e-4f);
}

// Without the leaving state of the final sweep (JCNVGQ = 2) a case has no
// element loads; those of an earlier case do not stand for it.
TEST_F(UnitHeatLoads, NoElementLoadsWithoutTheFinalSweepTables) {
  ASSERT_EQ(run(), 2);
  ASSERT_NE(xsideElementLoads.total(1, 1), 0.0f);
  qcntrl.JCNVGQ = 2;
  ASSERT_EQ(run(), 2);
  EXPECT_EQ(xsideElementLoads.NTUSP, 0);
  EXPECT_EQ(xsideElementLoads.QDXTDU.flat(0), 0.0f);
}

// Humid air: without condensation (also where the outlet humidity differs
// from the inlet's only by the rounding of the march's sums) the condensate,
// the latent and the liquid load are 0 and the whole load is the gas's; with
// condensation the
// latent load is the condensate times the latent heat of water near the dew
// points (2.43E6 to 2.45E6 J/kg between 20 and 31 deg C), and the three parts
// add up to the total for the unit and for every element.
TEST_F(UnitHeatLoads, HumidAirSplitsSensibleLatentAndLiquid) {
  for (float outlet : {0.01f, 0.01f * (1.0f + 3e-7f), 0.01f * (1.0f - 2e-6f)}) {
    SCOPED_TRACE(outlet);
    SetUp();
    qcntrl.JPHARQ = 2;
    uarinl.GHARIU = 0.01f;
    uarout.GHAROU = outlet;
    leaveEveryStepAt(outlet, 320.0f);
    ASSERT_EQ(run(), 2);
    EXPECT_EQ(wgftsx.GFARCW, 0.0f);
    EXPECT_EQ(wgftsx.GFARLW(2), 0.0f);
    EXPECT_EQ(whunit.QDXSTW(1), whunit.QDTOTW(2));
    EXPECT_EQ(whunit.QDXSTW(2), 0.0f);
    EXPECT_EQ(whunit.QDXSTW(3), 0.0f);
    EXPECT_EQ(xsideElementLoads.latent(1, 1), 0.0f);
    EXPECT_EQ(xsideElementLoads.liquid(1, 1), 0.0f);
    EXPECT_EQ(xsideElementLoads.sensible(1, 1), xsideElementLoads.total(1, 1));
  }

  SetUp();
  qcntrl.JPHARQ = 2;
  uarinl.GHARIU = 0.03f;
  uarinl.TTARIU = 310.0f;
  uarout.GHAROU = 0.016f;
  uarout.TTAROU = 295.0f;
  leaveEveryStepAt(0.016f, 295.0f);
  ASSERT_EQ(run(), 2);
  const WGFTSX& g = wgftsx;
  EXPECT_NEAR(g.GFARNW, 29.8f / 1.03f, 1e-5f);
  EXPECT_NEAR(g.GFARCW, 0.014f * g.GFARNW, 1e-6f);
  EXPECT_FLOAT_EQ(g.GFARLW(2), g.GFARCW);
  const float latent = whunit.QDXSTW(2) / g.GFARCW;
  EXPECT_GT(latent, 2.42e6f);
  EXPECT_LT(latent, 2.46e6f);
  const float parts = whunit.QDXSTW(1) + whunit.QDXSTW(2) + whunit.QDXSTW(3);
  EXPECT_NEAR(parts, whunit.QDTOTW(2), 1e-5f * whunit.QDTOTW(2));
  for (int s = 1; s <= 4; ++s) {
    XsideElementLoads& e = xsideElementLoads;
    EXPECT_NEAR(e.sensible(s, 2) + e.latent(s, 2) + e.liquid(s, 2), e.total(s, 2),
                1e-4f * e.total(s, 2));
    EXPECT_GT(e.latent(s, 2), 0.0f);
  }
}

// The heat balance on exact loads (the X-side from tables with h = 1000 T):
// 1E6 W on the tube side against X-side loads 5 and 10 per cent off raise
// 5002, more than 10 per cent 5003, less than 5 per cent nothing.
TEST_F(UnitHeatLoads, HeatBalanceMessagesAtFiveAndTenPerCent) {
  struct Case {
    float outletTemperature;  // the X-side load is 1E4 (T - 300) W
    int message;
    const char* why;
  };
  const Case kCases[] = {
      {395.0f, 5002, "exactly 5 per cent less"},
      {405.0f, 5002, "exactly 5 per cent more"},
      {390.0f, 5002, "exactly 10 per cent: 5002, not 5003"},
      {389.0f, 5003, "11 per cent"},
      {395.5f, 0, "4.5 per cent"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    SetUp();
    qcntrl.JPHARQ = 3;
    tubeGroups.NTUGM = 0;
    upunit.GFARBU = 5.0f;
    utsinl.GFTSIU = 2.5f;  // 10 kg/s through 1E5 J/kg
    uarout.TTAROU = c.outletTemperature;
    ASSERT_EQ(run(), 2);
    EXPECT_FLOAT_EQ(whunit.QDTOTW(1), 1.0e6f);
    EXPECT_EQ(warningCount(5002), c.message == 5002 ? 1 : 0);
    EXPECT_EQ(warningCount(5003), c.message == 5003 ? 1 : 0);
    if (c.message != 0) {
      const MessageRecord& r = test::messageRecord(c.message);
      EXPECT_NEAR(r.realValues(1), std::fabs(100.0f - (c.outletTemperature - 300.0f)), 1e-3f);
    }
  }
}

// Duty ratio: calculated over the specified tube-side load, else over the
// specified X-side load; options 3 and 4 take the calculated load as the
// specified one and give 1.
TEST_F(UnitHeatLoads, DutyRatioAgainstTheSpecifiedLoad) {
  struct Case {
    int option;
    float tubeSide, xside;  // specified loads, W
    float ratio;
    const char* why;
  };
  const Case kCases[] = {
      {0, 5.0e5f, 1e-20f, 1.2f, "over the tube-side load"},
      {0, 1e-20f, 4.0e5f, 1.5f, "over the X-side load"},
      {0, 1e-20f, 1e-20f, 0.0f, "nothing specified"},
      {3, 5.0e5f, 4.0e5f, 1.0f, "option 3"},
      {4, 1e-20f, 4.0e5f, 1.0f, "option 4"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    SetUp();
    qcntrl.JOPTNQ = c.option;
    qtheat.QDTSIQ = c.tubeSide;
    qpbund.QDARIQ = c.xside;
    run();
    EXPECT_NEAR(whunit.QDRTUW, c.ratio, 1e-6f);
  }
  EXPECT_NEAR(qtheat.QDTSIQ, 6.0e5f, 0.1f);
}

// Guards: what the rating cannot divide by.
TEST_F(UnitHeatLoads, GuardsAgainstMissingCountsAreasAndLoads) {
  struct Case {
    void (*change)();
    int status;
    int message;
    const char* why;
  };
  const Case kCases[] = {
      {[] { qgbund.NTURWQ = 0; }, 1, 5013, "no tube rows"},
      {[] { qgtube.NFNTPQ = 0; }, 1, 5013, "no fin types"},
      {[] { qgtube.NTUSPQ = 0; }, 1, 5013, "no tube steps"},
      {[] { qgbund.NTUBNQ = 0; }, 1, 5013, "no tubes"},
      {[] { qgtube.ZDTUEQ = 0.0f; }, 1, 5015, "no tube length: no bare area"},
      {[] { qgbund.NTUFNQ(1) = 0; }, 1, 5015, "the only fin type has no tubes: no bare area"},
      {[] {
         qgtube.NFNTPQ = 2;
         qgtube.NFNLRQ(2) = 4;
         qgtube.JTPFNQ(2) = 4;
       },
       2, 5014, "a second fin type without tubes"},
      {[] { utsout.SHTSOU = utsinl.SHTSIU; }, 2, 5012, "no tube-side load"},
      {[] { utsinl.GFTSIU = 0.0f; }, 2, 5012, "no tube-side flow"},
      {[] {
         qhunit = QHUNIT{};
         uarinl.GHARIU = -1.0f;
         qcntrl.JPHARQ = 4;
         qgunit.NBYUNQ = 0;
       },
       2, 5012, "empty sums, an unknown X-side, no bundles (no load): nothing divides by zero"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    SetUp();
    c.change();
    whunit.ESARFW(2) = 0.5f;
    const int status = run();
    EXPECT_EQ(status, c.status);
    if (c.status == 1) {
      EXPECT_EQ(fatalMessages(kErrorsUnit), std::vector<int>{c.message});
    } else {
      EXPECT_TRUE(fatalMessages(kErrorsUnit).empty());
      for (int n : {5012, 5014})
        EXPECT_EQ(warningCount(n), n == c.message ? 1 : 0) << n;
    }
    if (c.message == 5014) {
      EXPECT_EQ(whunit.ESARFW(2), 0.5f) << "left as it was";
    }
    if (c.message == 5012) {
      EXPECT_EQ(warningCount(5002) + warningCount(5003), 0);
    }
  }
}

// A failed X-side enthalpy stops the routine: the tube-side results stand,
// the X-side results, the duty ratio and the mean temperature difference keep
// their previous values. A failed bubble point stops it before the loads.
TEST_F(UnitHeatLoads, FailedPropertyEvaluationsStopTheRoutine) {
  uarout.TTAROU = 10.0f;
  wgftsx.GFARUW = 123.0f;
  whunit.QDRTUW = 0.7f;
  whunit.TDEFMW = 11.0f;
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(fatalMessages(kErrorsUnit), std::vector<int>{4013});
  EXPECT_NEAR(whunit.QDTOTW(1), 6.0e5f, 0.1f);
  EXPECT_EQ(wgftsx.GFARUW, 123.0f);
  EXPECT_EQ(whunit.QDRTUW, 0.7f);
  EXPECT_EQ(whunit.TDEFMW, 11.0f);

  SetUp();
  qcntrl.JPHTSQ = 2;
  failBubble = true;
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(fatalMessages(kErrorsUnit), std::vector<int>{3076});
}

TEST_F(UnitHeatLoads, MonitorLevelsWriteTheirBlocksOnly) {
  platform::openUnitMemory(kMonitorUnit, "NORVMN");
  qdvice.MONTRQ = kMonitorUnit;
  ASSERT_EQ(run(), 2);
  EXPECT_EQ(unitText(kMonitorUnit), "");

  qmontr.JMNTRQ(20) = 1;
  qmontr.JMNTRQ(9) = 1;
  ASSERT_EQ(run(), 2);
  const std::string text = unitText(kMonitorUnit);
  for (const char* heading :
       {"S/R UQCALC INPUT TRACE", "S/R UQCALC MONITOR OUTPUT", "HUMIDITY VARIATION LEAVING BUNDLE",
        "TEMPERATURE VARIATION LEAVING BUNDLE", "X-SIDE TOTAL HEAT LOAD", "SHARDO", "IERFTL"}) {
    EXPECT_NE(text.find(heading), std::string::npos) << heading;
  }
  EXPECT_EQ(text.find("GFTSUW"), std::string::npos) << "level 14 is off";
}

}  // namespace unit_heat_loads_test
}  // namespace keld::engine
