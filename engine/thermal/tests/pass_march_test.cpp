#include "engine/thermal/pass_march.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/common/calc_blocks.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/result_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/thermal/calc_seams.h"
#include "engine/thermal/stream_tables.h"
#include "engine/thermal/tests/tube_side_test_support.h"
#include "platform/fileio.h"

namespace keld::engine {
namespace pass_march_test {

using tube_side_test::printed;

// --- Doubles of the callees -------------------------------------------------

// The element loop: every element changes the enthalpy by the group's dH and
// the pressure by dropScale x kRun x GFTSRT^2 (a drop in the direction of the
// flow), adds 10 K to the wall sum and widens the extremes.
constexpr float kRun = 200.0f;
constexpr float kWallPerElement = 10.0f;
struct LoopDouble {
  std::map<int, float> dH;         // by KTUGT, default -1000 J/kg
  std::map<int, float> dropScale;  // by KTUGT, default 1
  int failAt = 0;                  // KTUGT whose loop ends fatally
  std::vector<GroupPosition> calls;
  float enthalpyChange(int I) const { return dH.count(I) ? dH.at(I) : -1000.0f; }
  float scale(int I) const { return dropScale.count(I) ? dropScale.at(I) : 1.0f; }
};
LoopDouble loop;

void walk(MarchWorkingSet& ws, const GroupPosition& gp, ElementCarry& carry, float sign) {
  const int g = gp.KTUGM, r = gp.KTURW;
  for (int s = gp.IMN;; s += gp.IINC) {
    ws.SHTSS(s, g, r) = ws.SHTSS(s - gp.IINC, g, r) + loop.enthalpyChange(gp.KTUGT);
    carry.PSTSL -= sign * loop.scale(gp.KTUGT) * kRun * gp.GFTSRT * gp.GFTSRT;
    carry.TTTUMA += kWallPerElement;
    for (float* x : {carry.TTTSFX, carry.TTTSWX, carry.TTARWX, carry.TTFNTX, carry.TTFNFX}) {
      x[0] -= 1.0f;
      x[1] += 2.0f;
    }
    if (s == gp.IMX) break;
  }
}
void loopForward(const MarchCase&, MarchWorkingSet& ws, const SweepControl&,
                 const GroupPosition& gp, ElementCarry& carry, int& IERFTL) {
  loop.calls.push_back(gp);
  if (gp.KTUGT == loop.failAt) {
    IERFTL = 1;
    return;
  }
  walk(ws, gp, carry, 1.0f);
}
// Marching against the flow the pressure rises towards the far end.
void loopBackward(const MarchCase&, MarchWorkingSet& ws, const SweepControl&,
                  const GroupPosition& gp, ElementCarry& carry, int& IERFTL) {
  loop.calls.push_back(gp);
  if (gp.KTUGT == loop.failAt) {
    IERFTL = 1;
    return;
  }
  walk(ws, gp, carry, -1.0f);
}

// The element at the entry boundary: fixed temperatures, the inputs kept.
std::vector<ElementInputs> elementCalls;
void elementDouble(const ElementInputs& in, float&, StepTable&, StepMarks&, ElementResults& out,
                   int&) {
  elementCalls.push_back(in);
  out = ElementResults{};
  out.TTTSF = 301.0f;
  out.TTTSW = 302.0f;
  out.TTARW = 303.0f;
  out.TTFNT = 304.0f;
  out.TTFNF = 306.0f;
  out.TTTUM = 305.0f;
}

// Tube entry kIn GFTSRT^2, tube exit a recovery of kOut GFTSRT^2.
float kIn = 100.0f;
float kOut = 30.0f;
struct EndCall {
  bool entry;
  float P;
  int pass;
};
std::vector<EndCall> endCalls;
void tubeEntryDouble(float G, float, float P, float& d, int, int pass, int, int&) {
  endCalls.push_back({true, P, pass});
  d = kIn * G * G;
}
void tubeExitDouble(float G, float, float P, float& d, int, int pass, int, int&) {
  endCalls.push_back({false, P, pass});
  d = -kOut * G * G;
}

// The header between passes: 500 Pa x the pass number.
struct HeaderCall {
  float H;
  float P;
  int offset;
  int row;
  int pass;
};
std::vector<HeaderCall> headerCalls;
void passChangeDouble(float, float H, float P, float& d, int offset, int row, int pass, int&) {
  headerCalls.push_back({H, P, offset, row, pass});
  d = 500.0f * static_cast<float>(pass);
}

// Tube-side property points: mode 2 gives the header quality the test sets;
// mode 3 the enthalpy kLiquid + x (kVapour - kLiquid), the qualities kept.
constexpr float kLiquid = 1.0e5f;
constexpr float kVapour = 1.1e6f;
float headerQuality = 0.0f;
std::vector<float> splitQualities;
void pptvalDouble(int, int, int mode, float, float& t, float& h, float& x, float&, int& flag) {
  flag = 0;
  t = 300.0f;
  if (mode == 2) x = headerQuality;
  if (mode == 3) {
    splitQualities.push_back(x);
    h = kLiquid + x * (kVapour - kLiquid);
  }
}

// --- The bundle -------------------------------------------------------------

struct Group {
  int pass;
  int row;
  int g;  // group within the row
  int tubes;
  int feeder;  // group of row - 1 feeding it (row 1: the inlet column)
};

class PassMarch : public tube_side_test::TubeSideTest {
 protected:
  void SetUp() override {
    TubeSideTest::SetUp();
    loop = LoopDouble{};
    elementCalls.clear();
    endCalls.clear();
    headerCalls.clear();
    splitQualities.clear();
    kIn = 100.0f;
    kOut = 30.0f;
    headerQuality = 0.0f;
    PassMarchCallees& c = passMarchCallees();
    c.elementLoopForward = loopForward;
    c.elementLoopBackward = loopBackward;
    c.element = elementDouble;
    c.tubeEntry = tubeEntryDouble;
    c.tubeExit = tubeExitDouble;
    c.passChange = passChangeDouble;
    streamTableServices().PPTVAL = pptvalDouble;
    calcSeams().WRTSTP = [this](const MarchWorkingSet&, const GroupPosition&, const ElementCarry&) {
      ++stepPages;
    };
    calcSeams().WRTPDT = [this](const MarchWorkingSet&, const GroupPosition&) { ++detailPages; };
    for (int k = 1; k <= 24; ++k)
      mc.JMNTR(k) = 2;
  }
  void TearDown() override {
    resetPassMarchCallees();
    resetStreamTableServices();
    resetCalcSeams();
    TubeSideTest::TearDown();
  }

  // Groups in NTUSS order (by pass, then row), NTUSP steps, passes of
  // `tubesPerPass` tubes; every pass laid out with `rowsPerPass` rows of
  // `tubesPerRow` tubes.
  void build(const std::vector<Group>& groups, int passes, int tubesPerPass, int rowsPerPass = 1,
             int tubesPerRow = 4, int NTUSP = 4) {
    TubeGroups& tg = tubeGroups;
    tg.NTUGP.fill(0);
    tg.NTUSG.fill(0);
    tg.NTUSS.fill(0);
    tg.NTUST.fill(0);
    tg.NTUGS = 0;
    int rows = 0, perRow = 0;
    for (const Group& gr : groups) {
      rows = std::max(rows, gr.row);
      perRow = std::max(perRow, gr.g);
    }
    tg.NTURM = 4;
    tg.NTURW = rows;
    tg.NTUGM = perRow;
    tg.NTUGT = static_cast<int>(groups.size());
    int I = 0;
    for (const Group& gr : groups) {
      ++I;
      tg.group(gr.g, gr.row, 1) = gr.g;
      tg.group(gr.g, gr.row, 2) = gr.tubes;
      tg.group(gr.g, gr.row, 3) = gr.pass;
      tg.feed(gr.g, gr.row, 1) = gr.feeder;
      tg.feed(gr.g, gr.row, 2) = 1;
      const int entries[5] = {gr.pass, gr.row, gr.g, gr.feeder, 1};
      for (int k = 1; k <= 5; ++k)
        tg.listEntry(k, I) = entries[k - 1];
      if (tg.NTUST(1, gr.pass)++ == 0) tg.NTUST(2, gr.pass) = I;
      tg.NTUGS = std::max(tg.NTUGS, tg.NTUST(1, gr.pass));
    }
    qgbund.NTSPSQ = passes;
    qgbund.NTURWQ = rows;
    qgbund.NTURMQ = 4;
    qgbund.NRPBNQ = 1;
    qgbund.JLYBNQ = 1;
    qgbund.NTURPQ = rowsPerPass;
    qgbund.NTUTRQ = tubesPerRow;
    qgtube.NTUSPQ = NTUSP;
    for (int p = 1; p <= passes; ++p)
      qgunit.NTUPSQ(p) = tubesPerPass;
    qairdv.JIDARQ = 2;
    qairdv.NBNDIQ = qairdv.NBNDJQ = qairdv.NBNDLQ = qairdv.NBNDHQ = 1;

    mc.GFTSI = 2.0f;
    mc.NTSPS = passes;
    mc.NTUGM = tg.NTUGM;
    mc.NTUGT = tg.NTUGT;
    mc.NTUGS = tg.NTUGS;
    mc.NTURM = 4;
    mc.NTURW = rows;
    mc.NTUSP = NTUSP;
    mc.NRPBN = 1;
    mc.JIDAR = 2;
    mc.NBNDI = 1;
    mc.JCNVG = 1;
    ws.sizeNodes(NTUSP, tg.NTUGM, rows, tg.NTUGT);
    int status = 2;
    ws.field.size(status);
    ASSERT_EQ(status, 2);
  }

  // One group of every pass from position 1 of each row: the usual bundle of
  // these tests, two passes of one row each with groups of 3 and 1 tubes.
  void buildTwoPasses() {
    build({{1, 1, 1, 3, 1}, {1, 1, 2, 1, 1}, {2, 2, 1, 3, 1}, {2, 2, 2, 1, 2}}, 2, 4);
  }

  void forward(int IIT = 1, int JITMX = 0, int JDSTS = 2) {
    sc.IIT = IIT;
    sc.JITMX = JITMX;
    sc.JDSTS = JDSTS;
    MFITCC(mc, ws, sc, kInlet, kInletEnthalpy, P, H, status);
  }
  void backward(int IIT = 1, int JITMX = 0, int JDSTS = 2) {
    sc.IIT = IIT;
    sc.JITMX = JITMX;
    sc.JDSTS = JDSTS;
    MBITCC(mc, ws, sc, kInlet, kInletEnthalpy, P, H, status);
  }

  // Tube entry + run + exit of group I at its flow per tube, as the doubles
  // give them (forward: a drop along the flow).
  float groupDrop(int I, float G) const {
    return kIn * G * G + loop.scale(I) * kRun * G * G * static_cast<float>(mc.NTUSP) - kOut * G * G;
  }

  static constexpr float kInlet = 2.0e5f;
  static constexpr float kInletEnthalpy = 3.0e5f;
  MarchCase mc;
  MarchWorkingSet ws;
  SweepControl sc;
  float P = 0.0f;
  float H = 0.0f;
  int status = 2;
  int stepPages = 0;
  int detailPages = 0;
};

// --- Sweeps -----------------------------------------------------------------

TEST_F(PassMarch, ForwardSweepMixesEachPassAndChainsThePressuresThroughTheHeaders) {
  buildTwoPasses();
  loop.dH = {{1, -1000.0f}, {2, -3000.0f}, {3, -500.0f}, {4, -2500.0f}};
  forward();
  ASSERT_EQ(status, 2);

  // Odd passes run from boundary 0, even passes back from NTUSP.
  ASSERT_EQ(loop.calls.size(), 4u);
  EXPECT_EQ(loop.calls[0].IMN, 1);
  EXPECT_EQ(loop.calls[0].IMX, 4);
  EXPECT_EQ(loop.calls[0].IINC, 1);
  EXPECT_EQ(loop.calls[2].IMN, 3);
  EXPECT_EQ(loop.calls[2].IMX, 0);
  EXPECT_EQ(loop.calls[2].IINC, -1);

  // The flow per tube NRPBN GFTSI / NTUPSQ = 0.5 kg/s; the pass carries GFTSI
  // over 3 + 1 tubes, so the mix is the tube-weighted mean of the far ends.
  const double F = 0.5;
  const double h1 = kInletEnthalpy + (3 * 4 * -1000.0 + 1 * 4 * -3000.0) / 4.0;
  const double h2 = h1 + (3 * 4 * -500.0 + 1 * 4 * -2500.0) / 4.0;
  EXPECT_NEAR(H, h2, 0.05);
  EXPECT_FLOAT_EQ(ws.SHTSS(4, 1, 2), static_cast<float>(h1)) << "pass 2 enters at its NTUSP end";

  const double dIn = kIn * F * F, dRun = kRun * F * F * 4, dOut = -kOut * F * F;
  for (int p = 1; p <= 2; ++p) {
    SCOPED_TRACE(p);
    EXPECT_NEAR(wpdtsx.passDrop(p, 1, 2), dIn, 1e-3);
    EXPECT_NEAR(wpdtsx.passDrop(p, 2, 2), dRun, 1e-3);
    EXPECT_NEAR(wpdtsx.passDrop(p, 3, 2), dOut, 1e-3);
    // Stored as an array of NTSPS rows, as the pressure-drop pages read it.
    EXPECT_NEAR(wpdtsx.PDTSPW(2 + p), dRun, 1e-3);
  }
  const double dPm = dIn + dRun + dOut;
  ASSERT_EQ(headerCalls.size(), 1u);
  EXPECT_EQ(headerCalls[0].offset, 0);
  EXPECT_EQ(headerCalls[0].pass, 1);
  EXPECT_EQ(headerCalls[0].row, 1) << "the row of the pass's last group";
  EXPECT_NEAR(headerCalls[0].H, h1, 0.05);
  EXPECT_NEAR(headerCalls[0].P, kInlet - dPm, 0.05);
  EXPECT_FLOAT_EQ(wpdtsx.PDTSCW(1), 500.0f);
  // Every group of pass 2 starts at the pressure after the header.
  EXPECT_NEAR(endCalls[4].P, kInlet - dPm - 500.0, 0.05);
  EXPECT_TRUE(endCalls[4].entry) << "the forward group routine starts at the tube entry";
  EXPECT_NEAR(P, kInlet - 2 * dPm - 500.0, 0.05);
}

TEST_F(PassMarch, BackwardSweepRunsFromTheLastPassAgainstTheFlow) {
  buildTwoPasses();
  backward();
  ASSERT_EQ(status, 2);
  ASSERT_EQ(loop.calls.size(), 4u);
  EXPECT_EQ(loop.calls[0].KTSPS, 2);
  EXPECT_EQ(loop.calls[0].IMN, 1) << "an even pass runs from boundary 0 backward";
  EXPECT_EQ(loop.calls[0].IMX, 4);
  EXPECT_EQ(loop.calls[2].KTSPS, 1);
  EXPECT_EQ(loop.calls[2].IMN, 3);
  EXPECT_EQ(loop.calls[2].IMX, 0);

  const double F = 0.5;
  const double dPm = (kIn + kRun * 4 - kOut) * F * F;
  // The tube exit comes first: the entry end of a backward group is the
  // outlet of the tube, Pe = P + dPout; the run rises towards the tube entry.
  ASSERT_FALSE(endCalls.empty());
  EXPECT_FALSE(endCalls[0].entry);
  EXPECT_FLOAT_EQ(endCalls[0].P, kInlet);
  EXPECT_TRUE(endCalls[1].entry);
  EXPECT_NEAR(endCalls[1].P, kInlet - kOut * F * F + kRun * 4 * F * F, 0.05);
  EXPECT_NEAR(wpdtsx.passDrop(2, 2, 2), kRun * 4 * F * F, 1e-3) << "the run change is a drop";

  ASSERT_EQ(headerCalls.size(), 1u);
  EXPECT_EQ(headerCalls[0].offset, -1);
  EXPECT_EQ(headerCalls[0].pass, 2);
  EXPECT_NEAR(headerCalls[0].P, kInlet + dPm, 0.05);
  EXPECT_FLOAT_EQ(wpdtsx.PDTSCW(1), 1000.0f) << "the header before pass 2";
  EXPECT_NEAR(P, kInlet + 2 * dPm + 1000.0, 0.05);
  EXPECT_NEAR(H, kInletEnthalpy - 8000.0, 0.05);
}

TEST_F(PassMarch, SinglePassBundleMakesNoHeaderCall) {
  build({{1, 1, 1, 3, 1}, {1, 1, 2, 1, 1}}, 1, 4);
  wpdtsx.PDTSCW(1) = -7.0f;
  for (const bool isForward : {true, false}) {
    SCOPED_TRACE(isForward);
    isForward ? forward() : backward();
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(headerCalls.empty());
    EXPECT_EQ(wpdtsx.PDTSCW(1), -7.0f);
  }
}

// --- Flow sharing -----------------------------------------------------------

// Groups 1 and 2 of pass 1 (3 and 1 tubes) with run drops in the ratio 1 : 4.
TEST_F(PassMarch, FlowIsSharedByPressureDropOnlyInTheStatesOfEachScheme) {
  struct Case {
    bool forward;
    int JDSTS;
    double exponent;  // 0: no sharing
  };
  const Case cases[] = {
      {true, 2, 0.0},  {true, 3, 0.25}, {true, 4, 0.25}, {true, 5, 0.25},
      {false, 2, 0.0}, {false, 3, 0.0}, {false, 4, 0.5}, {false, 5, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.forward ? "forward" : "backward") << " JDSTS " << c.JDSTS);
    build({{1, 1, 1, 3, 1}, {1, 1, 2, 1, 1}}, 1, 4);
    loop.dropScale = {{1, 1.0f}, {2, 4.0f}};
    status = 2;
    c.forward ? forward(1, 0, c.JDSTS) : backward(1, 0, c.JDSTS);
    ASSERT_EQ(status, 2);
    const double F = 0.5;
    if (c.exponent == 0.0) {
      EXPECT_EQ(ws.GFTSRG(1), 0.5f);
      EXPECT_EQ(ws.GFTSRG(2), 0.5f);
      continue;
    }
    // dPm is the tube- and flow-weighted mean; each flow grows by
    // (dPm/dPg)^e and the pass is scaled back to GFTSI.
    const double d1 = groupDrop(1, 0.5f), d2 = groupDrop(2, 0.5f);
    const double dPm = (3 * F * d1 + F * d2) / 2.0;
    const double g1 = F * std::pow(dPm / d1, c.exponent), g2 = F * std::pow(dPm / d2, c.exponent);
    const double S = 3 * g1 + g2;
    EXPECT_NEAR(ws.GFTSRG(1), g1 * 2.0 / S, 1e-6);
    EXPECT_NEAR(ws.GFTSRG(2), g2 * 2.0 / S, 1e-6);
    EXPECT_NEAR(3 * ws.GFTSRG(1) + ws.GFTSRG(2), 2.0, 1e-5) << "the pass carries GFTSI";
    EXPECT_GT(ws.GFTSRG(1), ws.GFTSRG(2)) << "the group with the larger drop loses flow";
  }
}

TEST_F(PassMarch, WithoutSharingTheFlowPerTubeStaysTheUniformShareOfEachPass) {
  buildTwoPasses();
  qgunit.NTUPSQ(2) = 5;  // a pass of other size: its own share
  mc.NRPBN = 2;
  loop.dropScale = {{1, 1.0f}, {2, 6.0f}, {3, 0.2f}, {4, 3.0f}};
  for (int IIT = 1; IIT <= 3; ++IIT) {
    forward(IIT, IIT == 3 ? 1 : 0, 2);
    ASSERT_EQ(status, 2);
    EXPECT_EQ(ws.GFTSRG(1), 2.0f * 2.0f / 4.0f);
    EXPECT_EQ(ws.GFTSRG(2), 2.0f * 2.0f / 4.0f);
    EXPECT_EQ(ws.GFTSRG(3), 2.0f * 2.0f / 5.0f);
    EXPECT_EQ(ws.GFTSRG(4), 2.0f * 2.0f / 5.0f);
  }
}

TEST_F(PassMarch, OppositeSignsOfGroupAndPassDropStopTheCaseWith3518) {
  // Group 2 recovers pressure along its run while the pass drops.
  build({{1, 1, 1, 3, 1}, {1, 1, 2, 1, 1}}, 1, 4);
  loop.dropScale = {{1, 1.0f}, {2, -2.0f}};
  forward(1, 0, 3);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(printed(3518));
  EXPECT_NE(ws.GFTSRG(1), 0.5f) << "the group treated before keeps its new factor";
  EXPECT_EQ(ws.GFTSRG(2), 0.5f);

  // The backward scheme shares nothing in state 3, and without sharing
  // nothing is tested.
  for (const bool isForward : {false, true}) {
    build({{1, 1, 1, 3, 1}, {1, 1, 2, 1, 1}}, 1, 4);
    status = 2;
    isForward ? forward(1, 0, 2) : backward(1, 0, 3);
    EXPECT_EQ(status, 2);
  }
}

TEST_F(PassMarch, SharingWithoutAPressureDropGives5504InsteadOfADivisionByZero) {
  // No tube-end changes; group 2 has no run drop (its group drop is 0), then
  // neither group has one (the pass drop is 0).
  kIn = kOut = 0.0f;
  for (const bool noneAtAll : {false, true}) {
    SCOPED_TRACE(noneAtAll);
    build({{1, 1, 1, 3, 1}, {1, 1, 2, 1, 1}}, 1, 4);
    loop.dropScale = {{1, noneAtAll ? 0.0f : 1.0f}, {2, 0.0f}};
    status = 2;
    forward(1, 0, 5);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(printed(5504));
    EXPECT_EQ(tube_side_test::recordOf(5504).intValues(1), 1) << "the pass";
    EXPECT_EQ(tube_side_test::recordOf(5504).intValues(2), noneAtAll ? 0 : 2) << "the group";
    EXPECT_EQ(ws.GFTSRG(2), 0.5f);
  }
}

// --- Two-phase header split ------------------------------------------------

// One pass of three rows with one group of 2 tubes each (2 tubes per row):
// each row takes a third of GFTSI.
class TwoPhaseSplit : public PassMarch {
 protected:
  void buildThreeRows() {
    build({{1, 1, 1, 2, 1}, {1, 2, 1, 2, 1}, {1, 3, 1, 2, 1}}, 1, 6, 3, 2);
    mc.GFTSI = 1.2f;
  }
};

TEST_F(TwoPhaseSplit, IsMadeAtHeaderQualitiesFromExactly003To097) {
  struct Case {
    float x;
    int JDSTS;
    bool split;
  };
  const Case cases[] = {
      {0.0299f, 5, false}, {0.03f, 5, true},    {0.5f, 5, true},
      {0.97f, 5, true},    {0.9701f, 5, false}, {0.5f, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " JDSTS " << c.JDSTS);
    buildThreeRows();
    splitQualities.clear();
    headerQuality = c.x;
    status = 2;
    forward(1, 0, c.JDSTS);
    ASSERT_EQ(status, 2);
    EXPECT_EQ(splitQualities.size(), c.split ? 3u : 0u);
    if (!c.split) {
      for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(ws.SHTSS(0, 1, r), kInletEnthalpy);
    }
  }
  // The backward scheme never splits.
  buildThreeRows();
  splitQualities.clear();
  headerQuality = 0.5f;
  backward(1, 0, 5);
  EXPECT_TRUE(splitQualities.empty());
}

TEST_F(TwoPhaseSplit, GivesTheLiquidToTheGroupsInListOrderRowByRow) {
  // Liquid 0.6 kg/s over rows of 0.4: saturated liquid, half and half, vapour.
  buildThreeRows();
  headerQuality = 0.5f;
  forward(1, 0, 5);
  ASSERT_EQ(status, 2);
  ASSERT_EQ(splitQualities.size(), 3u);
  EXPECT_EQ(splitQualities[0], 0.0f);
  EXPECT_NEAR(splitQualities[1], 0.5f, 1e-5);
  EXPECT_EQ(splitQualities[2], 1.0f);
  EXPECT_EQ(ws.SHTSS(0, 1, 1), kLiquid);
  EXPECT_EQ(ws.SHTSS(0, 1, 3), kVapour);
}

TEST_F(TwoPhaseSplit, AGroupTakingExactlyTheRowFlowLeavesSaturatedVapourForTheNext) {
  struct Case {
    float liquid;
    float x;
    float left;
  };
  // Row flow Fr = 4 tubes x 0.25 kg/s = 1.
  const Case cases[] = {
      {1.0f, 0.0f, 0.0f},          // exactly one row: liquid, nothing left
      {0.0f, 1.0f, 0.0f},          // the next group: vapour
      {0.00009f, 1.0f, 0.00009f},  // below 0.0001 counts as placed
      {0.25f, 0.75f, 0.0f},        // the group where the liquid runs out
      {2.5f, 0.0f, 1.5f},          // more than a row: liquid, the rest passed on
  };
  build({{1, 1, 1, 2, 1}, {1, 2, 1, 2, 1}}, 1, 4, 2, 4);
  ws.GFTSRG(1) = 0.25f;
  GroupPosition gp;
  gp.KTUGT = 1;
  gp.KTUGM = 1;
  gp.KTURW = 1;
  gp.IMN = 1;
  gp.IINC = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.liquid);
    splitQualities.clear();
    float liquid = c.liquid;
    MFITCS(2.0e5f, ws, liquid, gp, 4, status);
    ASSERT_EQ(status, 2);
    ASSERT_EQ(splitQualities.size(), 1u);
    EXPECT_FLOAT_EQ(splitQualities[0], c.x);
    EXPECT_FLOAT_EQ(liquid, c.left);
    EXPECT_FLOAT_EQ(ws.SHTSS(0, 1, 1), kLiquid + c.x * (kVapour - kLiquid));
  }
}

// --- U-bends ----------------------------------------------------------------

// Pass 1 in row 1 (groups 1 and 2), pass 2 in rows 2 and 3; through U-bends
// group 3 is fed by group 2 and group 4 by group 1.
class UBends : public PassMarch {
 protected:
  void buildUBends(int turn) {
    build({{1, 1, 1, 2, 1}, {1, 1, 2, 2, 1}, {2, 2, 1, 2, 2}, {2, 3, 1, 2, 1}}, 2, 4);
    qgbund.JLYBNQ = 2;
    qgunit.NRWPNQ(1) = 1;
    qgunit.NRWPNQ(2) = 2;
    qgunit.NTRPNQ(1) = qgunit.NTRPNQ(2) = 2;
    qgunit.JTPPCQ(1) = turn;
    qgunit.NTUPCG(3) = 2;
    qgunit.NTUPCG(4) = 1;
    loop.dH = {{1, -1000.0f}, {2, -3000.0f}, {3, -500.0f}, {4, -700.0f}};
  }
};

TEST_F(UBends, APassFedThroughUBendsTakesItsFeedersStateAndIsNeverSplit) {
  headerQuality = 0.5f;
  buildUBends(1);
  forward(1, 0, 5);
  ASSERT_EQ(status, 2);
  EXPECT_TRUE(splitQualities.empty()) << "pass 1 has one row, pass 2 is fed through U-bends";
  EXPECT_EQ(ws.SHTSS(4, 1, 2), ws.SHTSS(4, 2, 1)) << "group 3 from group 2";
  EXPECT_EQ(ws.SHTSS(4, 1, 3), ws.SHTSS(4, 1, 1)) << "group 4 from group 1";
  EXPECT_FLOAT_EQ(ws.SHTSS(4, 1, 2), kInletEnthalpy - 12000.0f);

  // Through a header the same pass gets the two-phase split.
  buildUBends(2);
  forward(1, 0, 5);
  ASSERT_EQ(status, 2);
  EXPECT_EQ(splitQualities.size(), 2u);
}

TEST_F(UBends, BackwardEachGroupTakesTheStateOfTheGroupItFeeds) {
  buildUBends(1);
  backward();
  ASSERT_EQ(status, 2);
  EXPECT_EQ(ws.SHTSS(4, 1, 1), ws.SHTSS(4, 1, 3)) << "group 1 from group 4";
  EXPECT_EQ(ws.SHTSS(4, 2, 1), ws.SHTSS(4, 1, 2)) << "group 2 from group 3";
  EXPECT_FLOAT_EQ(ws.SHTSS(4, 2, 1), kInletEnthalpy - 2000.0f);
  EXPECT_NE(ws.SHTSS(4, 1, 1), ws.SHTSS(4, 2, 1));
}

// --- The group routine ------------------------------------------------------

TEST_F(PassMarch, GroupStoresItsWallTemperaturesAndMeanWall) {
  buildTwoPasses();
  forward();
  ASSERT_EQ(status, 2);
  // Entry values 301..306 from the element, then four elements each take the
  // lowest 1 K down and the highest 2 K up; the wall sum adds 10 K each.
  EXPECT_FLOAT_EQ(wtttux.TTTUWW(2, 2), (305.0f + 4 * kWallPerElement) / 5.0f);
  const float entry[5] = {301.0f, 302.0f, 303.0f, 304.0f, 306.0f};
  for (int m = 1; m <= 5; ++m) {
    SCOPED_TRACE(m);
    EXPECT_FLOAT_EQ(wtttux.TTTUXW(2, 2, m), entry[m - 1] - 4.0f);
    EXPECT_FLOAT_EQ(wtttux.TTTUXW(2, 2, m + 5), entry[m - 1] + 8.0f);
  }
}

TEST_F(PassMarch, StepPagesAreWrittenOnlyOnTheFinalSweep) {
  struct Case {
    int JITMX;
    int JCNVG;
    int JPRTR4;
    int steps;
    int details;
  };
  const Case cases[] = {
      {0, 1, 1, 0, 0},
      {1, 1, 2, 4, 0},
      {1, 1, 1, 4, 4},
      {1, 2, 1, 0, 0},  // JCNVG = 2 stores no step results
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.JITMX << " " << c.JCNVG << " " << c.JPRTR4);
    buildTwoPasses();
    mc.JCNVG = c.JCNVG;
    qcntrl.JPRTRQ(4) = c.JPRTR4;
    stepPages = detailPages = 0;
    forward(1, c.JITMX);
    EXPECT_EQ(stepPages, c.steps);
    EXPECT_EQ(detailPages, c.details);
  }
}

// Row 2 is fed by group 2 of row 1. TTARS(s, g, k) = 100 k + 10 g + s.
TEST_F(PassMarch, GroupEntersWithTheAirOfItsUpstreamGroupAndLaterTheMeanWithItsOwn) {
  build({{1, 1, 1, 2, 1}, {1, 1, 2, 2, 1}, {1, 2, 1, 2, 2}}, 1, 6);
  XsideField& f = ws.field;
  for (int k = 0; k <= 2; ++k)
    for (int g = 1; g <= 2; ++g)
      for (int s = 1; s <= 4; ++s)
        f.TTARS(s, g, k) = static_cast<float>(100 * k + 10 * g + s);
  forward(1);
  ASSERT_EQ(elementCalls.size(), 3u);
  // Row 1 takes level 0 at its own position (the inlet state of each group).
  EXPECT_EQ(elementCalls[0].TTARL, 11.0f);
  EXPECT_EQ(elementCalls[1].TTARL, 21.0f);
  EXPECT_EQ(elementCalls[2].TTARL, 121.0f);
  EXPECT_EQ(elementCalls[2].KTUSP, 0);
  EXPECT_EQ(elementCalls[2].KTUSPO, 4);
  EXPECT_EQ(elementCalls[2].JDTSW, 2) << "the entry element stays out of the unit sums";

  elementCalls.clear();
  forward(2);
  ASSERT_EQ(elementCalls.size(), 3u);
  EXPECT_EQ(elementCalls[0].TTARL, (11.0f + 111.0f) / 2.0f);
  EXPECT_EQ(elementCalls[2].TTARL, (121.0f + 211.0f) / 2.0f);
  EXPECT_EQ(elementCalls[2].GXARL, 1.0f) << "a uniform inlet";
}

TEST_F(PassMarch, GroupTakesTheInletShareOfTheElementAtItsEntryEnd) {
  // With two steps the backward pass 1 has IMN = 1 but is entered at NTUSP.
  for (const int NTUSP : {4, 2}) {
    SCOPED_TRACE(NTUSP);
    build({{1, 1, 1, 2, 1}}, 1, 2, 1, 4, NTUSP);
    qairdv.JIDARQ = 1;
    qairdv.NBNDIQ = 2;
    mc.JIDAR = 1;
    mc.NBNDI = 2;
    qairdv.GXARI.flat(gridIndex(2, 1, 1)) = 0.8f;
    qairdv.GXARI.flat(gridIndex(2, 2, 1)) = 1.2f;
    elementCalls.clear();
    forward();
    backward();
    ASSERT_EQ(elementCalls.size(), 2u);
    EXPECT_EQ(elementCalls[0].GXARL, 0.8f) << "forward pass 1 enters at boundary 0";
    EXPECT_EQ(elementCalls[1].GXARL, 1.2f) << "backward pass 1 enters at NTUSP";
  }
}

TEST_F(PassMarch, GroupDropBlockFollowsEveryPassButTheLastForwardAndEveryPassBackward) {
  constexpr int kMonitor = 62;
  ASSERT_TRUE(platform::openUnitMemory(kMonitor, "monitor"));
  qdvice.MONTRQ = kMonitor;
  build({{1, 1, 1, 3, 1}, {1, 1, 2, 1, 1}, {2, 2, 1, 4, 1}, {3, 3, 1, 4, 1}}, 3, 4);
  mc.JMNTR(17) = 1;
  auto blocks = [&](const char* heading) {
    int n = 0;
    for (const std::string& l : *platform::memoryRecords(kMonitor))
      if (l.find(heading) != std::string::npos) ++n;
    return n;
  };
  forward();
  EXPECT_EQ(blocks("S/R MFITCC MONITOR OUTPUT  -  PASS NO. ="), 2);
  backward();
  EXPECT_EQ(blocks("S/R MBITCC MONITOR OUTPUT  -  PASS NO. ="), 3);
  EXPECT_EQ(blocks("PRESSURE DROP OVER EACH TUBE GROUP"), 5);
  EXPECT_EQ(blocks("S/R MFITDD MONITOR OUTPUT"), 0) << "levels 10 and 16 are off";
}

// --- Faults -----------------------------------------------------------------

TEST_F(PassMarch, AFatalCalleeEndsTheSweepBeforeThePassIsStored) {
  buildTwoPasses();
  wpdtsx.passDrop(1, 2, 2) = -7.0f;
  loop.failAt = 2;
  forward(1, 1);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(loop.calls.size(), 2u);
  EXPECT_EQ(wpdtsx.passDrop(1, 2, 2), -7.0f);
  EXPECT_TRUE(headerCalls.empty());
  EXPECT_EQ(stepPages, 1) << "only the group that finished";
}

TEST_F(PassMarch, NoTubeSideFlowStopsTheSweepWithAMessage) {
  buildTwoPasses();
  mc.GFTSI = 0.0f;
  for (const bool isForward : {true, false}) {
    status = 2;
    isForward ? forward() : backward();
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(printed(3532));
    EXPECT_TRUE(loop.calls.empty());
  }
}

}  // namespace pass_march_test
}  // namespace keld::engine
