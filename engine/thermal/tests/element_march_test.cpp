// Tests of the element marching along one tube: the X-side flow through a
// step, the step balance, the element stores and the element loops of both
// schemes. The element and the row pressure drop are replaced by doubles with
// fixed coefficients, and the tube-side stream by a liquid of constant
// specific heat, so that the results can be checked by hand and against the
// effectiveness of a crossflow row; the X-side is the engine's dry or humid
// air.

#include "engine/thermal/element_march.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/fouling_blocks.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/propcalc/tests/property_evaluation_fixtures.h"
#include "engine/thermal/humid_air.h"
#include "engine/thermal/stream_tables.h"
#include "engine/thermal/tests/element_test_support.h"
#include "engine/thermal/tests/message_capture.h"
#include "platform/fileio.h"

namespace keld::engine {
namespace element_march_test {

constexpr int kWarningsUnit = 61;
constexpr float kCp = 4180.0f;  // the tube-side liquid, J/(kg K)

float liquidEnthalpy(float t) { return (t - 273.15f) * kCp; }

void liquidTables(int, int, int mode, float, float& t, float& h, float& x, float& w, int& flag) {
  if (mode == 2) {
    t = 273.15f + h / kCp;
  } else {
    h = liquidEnthalpy(t);
  }
  x = 0.0f;
  w = 0.0f;
  flag = 0;
}

float airEnthalpy(float w, float t, int phase = 1) {
  float h = 0.0f, hdew = 0.0f, tdew = 0.0f;
  int st = 2;
  XXTHG(w, 1.0e5f, h, t, hdew, tdew, phase, 1, st);
  return h;
}

// The element double: fixed coefficients, the tube-side temperature of the
// liquid, and a record of every call.
struct ElementDouble {
  float HUARB = 50.0f;
  float ARTUS = 1.0f;
  float PGTSL = 0.0f;
  float GXALL = 0.0f;
  float ZDTUS = 1.0f;
  std::vector<ElementInputs> calls;
};
ElementDouble element;

void elementDouble(const ElementInputs& in, float& ZDTUS, StepTable&, StepMarks&,
                   ElementResults& out, int& IERFTL) {
  element.calls.push_back(in);
  ZDTUS = element.ZDTUS;
  out = ElementResults{};
  out.ARTUS = element.ARTUS;
  out.GFARS = 0.01f;
  out.GXALL = element.GXALL;
  out.HUARB = element.HUARB;
  out.PGTSL = element.PGTSL;
  out.PGTSF = element.PGTSL;
  out.TTTSL = 273.15f + in.SHTSL / kCp;
  out.TTTSF = out.TTTSW = out.TTTUM = out.TTTSL;
  out.TTARW = out.TTFNF = out.TTFNT = in.TTARL;
  IERFTL = 2;
}

struct RowDropCall {
  int row;
  float GHARM;
  float TTARM;
};
std::vector<RowDropCall> rowDrops;

void rowDropDouble(float, float GHARM, float, float TTARM, float& PDBNR, int, int, int KTURW,
                   int& IERFTL) {
  rowDrops.push_back({KTURW, GHARM, TTARM});
  PDBNR = 10.0f * static_cast<float>(KTURW + 1);
  IERFTL = 2;
}

// One tube of NTUSP steps of 1 m in a bundle of rows of 30 tubes, dry air at
// 300 K entering, the tube-side liquid entering at 360 K (cooled).
class ElementMarchTest : public element_test::ElementTest {
 protected:
  void SetUp() override {
    ElementTest::SetUp();
    ASSERT_TRUE(platform::openUnitMemory(kWarningsUnit, "warnings"));
    qdvice.MWARNQ = kWarningsUnit;
    element = ElementDouble{};
    rowDrops.clear();
    elementMarchCallees().QACALC = &elementDouble;
    elementMarchCallees().PXTUBE = &rowDropDouble;
    streamTableServices().PPTVAL = &liquidTables;
    whunit.HTFACW = 1.0f;
    qcntrl.JPHARQ = 1;
    utsinl.TTTSIU = 360.0f;
    utsinl.SHTSIU = liquidEnthalpy(360.0f);
    utsout.SHTSOU = liquidEnthalpy(250.0f);
    uarinl.TTARIU = uarinl.TTARNU = uarinl.TTARXU = 300.0f;
    shape(4, 1, 1);
  }
  void TearDown() override {
    resetElementMarchCallees();
    ElementTest::TearDown();
  }

  // NTUSP steps, NTUGM groups of one tube per row, NTURW rows.
  void shape(int NTUSP, int NTUGM, int NTURW) {
    qgtube.NTUSPQ = NTUSP;
    qgtube.ZDTUTQ = qgtube.ZDTUEQ = static_cast<float>(NTUSP);
    qgbund.NTURMQ = 30;
    qgbund.NTURWQ = NTURW;
    qgbund.JTPBNQ = 2;
    setStepFlow(0.05f);
    qairdv.JIDARQ = 2;
    qairdv.NBNDIQ = qairdv.NBNDJQ = qairdv.NBNDLQ = qairdv.NBNDHQ = 1;
    tubeGroups.NTUGM = NTUGM;
    tubeGroups.NTURM = 30;
    tubeGroups.NTURW = NTURW;
    for (int r = 1; r <= NTURW; ++r) {
      for (int g = 1; g <= NTUGM; ++g) {
        tubeGroups.group(g, r, 2) = 1;
        tubeGroups.feed(g, r, 2) = 1;
      }
    }
    mc = MarchCase{};
    mc.JIDAR = 2;
    mc.JPHAR = 1;
    mc.JPHTS = 1;
    mc.JCNVG = 1;
    mc.NBNDI = mc.NBNDJ = mc.NBNDL = mc.NBNDH = 1;
    mc.NTUSP = NTUSP;
    mc.NTUGM = NTUGM;
    mc.NTURW = NTURW;
    mc.NTURM = 30;
    mc.JMNTR.fill(2);
    qmontr.JMNTRQ.fill(2);
    ws.sizeNodes(NTUSP, NTUGM, NTURW, NTUGM * NTURW);
    int st = 2;
    ws.field.size(st);
    ASSERT_EQ(st, 2);
    ws.field.PSAR7 = 1.0e5f;
    for (int k = 0; k <= NTURW; ++k)
      for (int g = 1; g <= NTUGM; ++g)
        for (int s = 1; s <= NTUSP; ++s) {
          ws.field.TTARS(s, g, k) = 300.0f;
          ws.field.GHARS(s, g, k) = 0.0f;
        }
    forward(1);
  }

  // X-side flow through one step of one tube, kg/s.
  void setStepFlow(float GFARSP) {
    upunit.GFARBU = GFARSP * 30.0f * static_cast<float>(qgtube.NTUSPQ);
  }

  // Group 1 of row 1 in pass `pass` of the forward (odd passes from boundary
  // 0) or the backward scheme (odd passes from the far end).
  void forward(int pass, bool backward = false) {
    gp = GroupPosition{};
    gp.KTUGT = gp.KTUGM = gp.KTURW = gp.NTUGAR = gp.inletGroup = gp.tubes = 1;
    gp.KTSPS = pass;
    gp.GFTSRT = 0.1f;
    const bool fromZero = (pass % 2 == 1) != backward;
    gp.IINC = fromZero ? 1 : -1;
    gp.IMN = fromZero ? 1 : mc.NTUSP - 1;
    gp.IMX = fromZero ? mc.NTUSP : 0;
  }

  int entry() const { return gp.IMN - gp.IINC; }

  // The carried state at the tube entry, as the group routine leaves it.
  ElementCarry entryCarry(float PSTSL = 1.0e6f) const {
    ElementCarry c;
    c.ARTUSP = element.ARTUS;
    c.HUARB = element.HUARB;
    c.PGTSL = c.PGTSF = element.PGTSL;
    c.GXARS = element.GXALL;
    c.ZDTUS = element.ZDTUS;
    c.PSTSL = PSTSL;
    return c;
  }

  // One sweep of the group from the entry enthalpy h0.
  int sweep(bool backward, int IIT, int JITMX, float h0, ElementCarry* out = nullptr) {
    sc.IIT = IIT;
    sc.JITMX = JITMX;
    ws.SHTSS(entry(), gp.KTUGM, gp.KTURW) = h0;
    ElementCarry c = entryCarry();
    int st = 2;
    if (backward) {
      MBITDE(mc, ws, sc, gp, c, st);
    } else {
      MFITDE(mc, ws, sc, gp, c, st);
    }
    if (out) *out = c;
    return st;
  }

  std::vector<int> fatals() const { return test::fatalMessages(kWarningsUnit); }

  MarchCase mc;
  MarchWorkingSet ws;
  SweepControl sc;
  GroupPosition gp;
};

// --- X-side flow through a step ---------------------------------------------

TEST_F(ElementMarchTest, StepFlowTakesTheShareOfTheInletCellAndMixesNearItsEdges) {
  struct Case {
    int NBNDI, NTUSP, n;
    float share;
    const char* why;
  };
  // Cell factors 0.6, 1.2, 1.5 along the tube.
  const Case cases[] = {
      {2, 2, 1, 0.6f, "a step middle in the middle of its cell takes the cell's factor"},
      {2, 4, 2, 0.6f, "a step half a step from the edge stays in its cell"},
      {2, 3, 2, 0.9f, "a step middle on the edge of two cells mixes them equally"},
      {3, 4, 2, 1.0f, "1/6 step from the lower edge: 1/3 of cell 1, 2/3 of cell 2"},
      {3, 4, 3, 1.3f, "1/6 step from the upper edge: 2/3 of cell 2, 1/3 of cell 3"},
      {3, 3, 3, 1.5f, "one cell per step"},
  };
  qairdv.JIDARQ = 1;
  qairdv.NBNDJQ = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    qairdv.NBNDIQ = c.NBNDI;
    qgtube.NTUSPQ = c.NTUSP;
    const float factors[] = {0.6f, 1.2f, 1.5f};
    for (int i = 1; i <= c.NBNDI; ++i)
      qairdv.GXARI.flat(gridIndex(c.NBNDI, i, 1)) = factors[i - 1];
    upunit.GFARBU = 120.0f;
    float GFARSP = 0.0f, share = 0.0f;
    MFITGA(c.n, 0, 1, 1, 1, GFARSP, share);
    EXPECT_NEAR(share, c.share, 1e-5f);
    EXPECT_NEAR(GFARSP, 120.0f * c.share / (30.0f * c.NTUSP), 1e-5f);
    // The backward numbering reaches the same step from boundary n - 1.
    float GFARSPb = 0.0f, shareb = 0.0f;
    MFITGA(c.n - 1, 1, 1, 1, 1, GFARSPb, shareb);
    EXPECT_EQ(shareb, share);
  }
}

TEST_F(ElementMarchTest, StepFlowOfTheShortRowsOfStaggeredBundles) {
  struct Case {
    int JTPBN, row;
    bool raised;
  };
  const Case cases[] = {{4, 2, true}, {4, 1, false}, {5, 1, true}, {5, 2, false}, {2, 2, false}};
  upunit.GFARBU = 120.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.JTPBN * 10 + c.row);
    qgbund.JTPBNQ = c.JTPBN;
    float GFARSP = 0.0f, share = 0.0f;
    MFITGA(1, 0, 2, 1, c.row, GFARSP, share);
    EXPECT_EQ(share, 1.0f);
    const float full = 120.0f / (30.0f * 4.0f);
    EXPECT_FLOAT_EQ(GFARSP, c.raised ? full * 30.0f / 29.0f : full);
  }
}

// --- Step balance -------------------------------------------------------------

StepInputs hotStep() {
  StepInputs in;
  in.ARTUSP = 1.0f;
  in.GFARSP = 0.05f;
  in.GFTSRT = 0.1f;
  in.HUARB1 = in.HUARB2 = 50.0f;
  in.PSARL = 1.0e5f;
  in.PSTS1 = in.PSTS2 = 1.0e6f;
  in.SHTS1 = liquidEnthalpy(360.0f);
  in.TTAR1 = 300.0f;
  in.IIT = 4;
  in.JITMX = 1;
  in.JPHAR = 1;
  in.JPHTS = 1;
  in.KTUSP = 2;
  return in;
}

TEST_F(ElementMarchTest, StepBalanceClosesOnBothStreams) {
  for (bool backward : {false, true}) {
    SCOPED_TRACE(backward ? "backward" : "forward");
    StepInputs in = hotStep();
    float SHTS2 = in.SHTS1, TTAR2 = 300.0f;
    StepTable t;
    int st = 2;
    (backward ? MBITSB : MFITSF)(in, SHTS2, TTAR2, t, st);
    ASSERT_EQ(st, 2);
    const float Q = t(2, 9);
    // About U A (360 - 300) less the streams' own temperature changes.
    EXPECT_GT(Q, 1500.0f);
    EXPECT_LT(Q, 3000.0f);
    EXPECT_NEAR(in.GFARSP * (airEnthalpy(0.0f, TTAR2) - airEnthalpy(0.0f, 300.0f)), Q, 1e-3f * Q);
    const float tubeSide = backward ? SHTS2 - in.SHTS1 : in.SHTS1 - SHTS2;
    EXPECT_NEAR(in.GFTSRT * tubeSide, Q, 1e-3f * Q);
    EXPECT_FLOAT_EQ(t(2, 11), 273.15f + SHTS2 / kCp);
  }
}

TEST_F(ElementMarchTest, StepBalanceCapsTheXsideEnthalpy) {
  struct Case {
    int JPHAR;
    float GHAR, TTTS, cap;
    const char* why;
  };
  const Case cases[] = {
      {1, 0.0f, 1300.0f, 1.12e6f, "dry air is capped at 1.12E6 J/kg (about 1297 K)"},
      {2, 0.9f, 1290.0f, 2.45e6f, "humid air is capped at 2.45E6 J/kg"},
      {1, 0.0f, 60.0f, -204300.0f, "the floor of dry air"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    utsinl.TTTSIU = c.TTTS;
    utsinl.SHTSIU = liquidEnthalpy(c.TTTS);
    utsout.SHTSOU = liquidEnthalpy(c.TTTS);
    StepInputs in = hotStep();
    in.JPHAR = c.JPHAR;
    in.GHAR1 = in.GHAR2 = c.GHAR;
    in.GFARSP = 1e-3f;
    in.GFTSRT = 1e3f;
    in.HUARB1 = in.HUARB2 = 1e4f;
    in.SHTS1 = liquidEnthalpy(c.TTTS);
    float SHTS2 = in.SHTS1, TTAR2 = 300.0f;
    StepTable t;
    int st = 2;
    MFITSF(in, SHTS2, TTAR2, t, st);
    ASSERT_EQ(st, 2);
    const float HAR1 = airEnthalpy(c.GHAR, 300.0f, c.JPHAR);
    EXPECT_FLOAT_EQ(t(2, 9), (c.cap - HAR1) * in.GFARSP);
    EXPECT_NEAR(airEnthalpy(c.GHAR, TTAR2, c.JPHAR), c.cap, 1e-3f * std::fabs(c.cap));
  }
}

TEST_F(ElementMarchTest, StepCoefficientIsWeightedAtTheDewPointInsideTheStep) {
  struct Case {
    float bubble, dew, expected;
    const char* why;
  };
  // The estimate runs from 418000 to 417000 J/kg; start 10, end 20 W/(m2 K).
  const Case cases[] = {
      {417250.0f, 417750.0f, 17.5f, "both inside: the dew point decides"},
      {417250.0f, 500000.0f, 12.5f, "only the bubble point inside"},
      {300000.0f, 417750.0f, 17.5f, "only the dew point inside"},
      {300000.0f, 500000.0f, 15.0f, "neither inside: the mean"},
      {418000.0f, 500000.0f, 20.0f, "a bubble point at the step start counts as inside"},
  };
  utsinl.TTTSIU = 380.0f;
  utsinl.SHTSIU = liquidEnthalpy(380.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    StepInputs twoPhase = hotStep();
    twoPhase.JPHTS = 2;
    twoPhase.SHTS1 = 418000.0f;
    twoPhase.HUARB1 = 10.0f;
    twoPhase.HUARB2 = 20.0f;
    twoPhase.SHTSBS = c.bubble;
    twoPhase.SHTSDS = c.dew;
    StepInputs fixed = twoPhase;
    fixed.JPHTS = 1;
    fixed.HUARB1 = fixed.HUARB2 = c.expected;
    StepTable a, b;
    float h2a = 417000.0f, t2a = 300.0f, h2b = 417000.0f, t2b = 300.0f;
    int st = 2;
    MFITSF(twoPhase, h2a, t2a, a, st);
    MFITSF(fixed, h2b, t2b, b, st);
    ASSERT_EQ(st, 2);
    EXPECT_EQ(a(2, 9), b(2, 9));
    EXPECT_EQ(h2a, h2b);
  }
}

TEST_F(ElementMarchTest, StepWithoutFlowStopsWithItsMessage) {
  struct Case {
    float GFARSP, GFTSRT;
    int stream;
  };
  // A flow of the unset marker would overflow the enthalpy change.
  for (const Case& c : {Case{0.0f, 0.1f, 2}, Case{0.05f, 0.0f, 1}, Case{1e-20f, 0.1f, 2}}) {
    SCOPED_TRACE(c.stream);
    StepInputs in = hotStep();
    in.GFARSP = c.GFARSP;
    in.GFTSRT = c.GFTSRT;
    float SHTS2 = in.SHTS1, TTAR2 = 300.0f;
    StepTable t;
    int st = 2;
    MFITSF(in, SHTS2, TTAR2, t, st);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(test::messageRecord(5506).intValues(1), c.stream);
    EXPECT_EQ(t(2, 9), 0.0f);
  }
  EXPECT_EQ(fatals(), (std::vector<int>{5506, 5506, 5506}));
}

TEST_F(ElementMarchTest, BackwardCrossStopsOnlyOnTheFinalSweep) {
  // Tube side heated (inlet 280 K under 300 K air), but the march from the
  // outlet meets liquid at 305 K: the air leaves above the hottest inlet air.
  utsinl.TTTSIU = 280.0f;
  utsinl.SHTSIU = liquidEnthalpy(280.0f);
  for (int JITMX : {0, 1}) {
    SCOPED_TRACE(JITMX);
    StepInputs in = hotStep();
    in.SHTS1 = liquidEnthalpy(305.0f);
    in.JITMX = JITMX;
    float SHTS2 = in.SHTS1, TTAR2 = 300.0f;
    StepTable t;
    int st = 2;
    MBITSB(in, SHTS2, TTAR2, t, st);
    EXPECT_GT(TTAR2, 300.0f);
    EXPECT_EQ(st, JITMX == 1 ? 1 : 2);
    EXPECT_EQ(t(2, 9), 0.0f);
  }
  EXPECT_EQ(test::warningCount(3516), 1);
  EXPECT_EQ(fatals(), std::vector<int>{3516});

  // The forward scheme clamps the same state instead.
  StepInputs in = hotStep();
  in.SHTS1 = liquidEnthalpy(305.0f);
  float SHTS2 = in.SHTS1, TTAR2 = 300.0f;
  StepTable t;
  int st = 2;
  MFITSF(in, SHTS2, TTAR2, t, st);
  EXPECT_EQ(st, 2);
  EXPECT_EQ(TTAR2, 300.0f);
}

TEST_F(ElementMarchTest, StepMonitorWritesTheTemperaturesInCelsius) {
  constexpr int kMonitorUnit = 62;
  ASSERT_TRUE(platform::openUnitMemory(kMonitorUnit, "monitor"));
  qdvice.MONTRQ = kMonitorUnit;
  StepInputs in = hotStep();
  float SHTS2 = in.SHTS1, TTAR2 = 300.0f;
  StepTable t;
  int st = 2;
  MFITSF(in, SHTS2, TTAR2, t, st);
  EXPECT_EQ(test::unitText(kMonitorUnit), "") << "level 16 off";
  qmontr.JMNTRQ(16) = 1;
  MBITSB(in, SHTS2, TTAR2, t, st);
  const std::string text = test::unitText(kMonitorUnit);
  EXPECT_NE(text.find("S/R MBITSB MONITOR OUTPUT"), std::string::npos);
  EXPECT_NE(text.find("8.68500E+01"), std::string::npos) << "TTTS1 = 360 K\n" << text;
}

// --- Element --------------------------------------------------------------------

TEST_F(ElementMarchTest, ElementStoresAndTheHalvingAtAnOscillatingDriedOutNode) {
  struct Case {
    bool condensing;
    int state, startState;
    bool halved;
    const char* why;
  };
  const Case cases[] = {
      {true, 4, 2, true, "dried out, oscillating, start node converged: halved"},
      {true, 4, 5, true, "start node not converged after oscillation: halved"},
      {true, 4, 4, false, "start node oscillating too: stored"},
      {true, 4, 0, false, "start node not tested: stored"},
      {true, 2, 2, false, "node not oscillating: stored"},
      {false, 4, 2, false, "humid air left: stored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    shape(4, 1, 1);
    mc.JPHAR = 2;
    for (int s = 1; s <= 4; ++s)
      ws.field.GHARS(s, 1, 0) = 0.01f;
    const int s = 2;
    ws.SHTSS(1, 1, 1) = liquidEnthalpy(360.0f);
    ws.SHTSS(2, 1, 1) = liquidEnthalpy(350.0f);
    ws.field.TTARS(2, 1, 1) = 310.0f;
    ws.field.GHARS(2, 1, 1) = 0.004f;
    ElementStep e;
    e.ARTUSP = 1.0f;
    e.GFARSP = 0.05f;
    // Enough condensation to take more than all the moisture, or none.
    e.GXALSP = c.condensing ? 1e-3f : 0.0f;
    e.HUARB1 = e.HUARB2 = 50.0f;
    e.ZDTUS = 1.0f;
    sc.IIT = 2;
    const MarchWorkingSet before = ws;
    ElementCarry plain = entryCarry();
    int st = 2;
    MFITEG(mc, ws, sc, gp, s, e, plain, st);
    ASSERT_EQ(st, 2);
    const float h = ws.SHTSS(s, 1, 1), t = ws.field.TTARS(s, 1, 1), w = ws.field.GHARS(s, 1, 1);
    EXPECT_EQ(w, c.condensing ? 0.0f : 0.01f) << "the moisture never goes negative";

    ws = before;
    ws.IITCN(s, 1, 1) = c.state;
    ws.IITCN(s - 1, 1, 1) = c.startState;
    ElementCarry carry = entryCarry();
    MFITEG(mc, ws, sc, gp, s, e, carry, st);
    ASSERT_EQ(st, 2);
    const auto towardsOld = [&](float now, float old) {
      return c.halved ? 0.5f * (now + old) : now;
    };
    EXPECT_FLOAT_EQ(ws.SHTSS(s, 1, 1), towardsOld(h, before.SHTSS(s, 1, 1)));
    EXPECT_FLOAT_EQ(ws.field.TTARS(s, 1, 1), towardsOld(t, before.field.TTARS(s, 1, 1)));
    EXPECT_FLOAT_EQ(ws.field.GHARS(s, 1, 1), towardsOld(w, before.field.GHARS(s, 1, 1)));
  }
}

TEST_F(ElementMarchTest, OnlyTheForwardElementWritesItsInputTrace) {
  constexpr int kMonitorUnit = 62;
  ASSERT_TRUE(platform::openUnitMemory(kMonitorUnit, "monitor"));
  qdvice.MONTRQ = kMonitorUnit;
  mc.JMNTR(22) = 1;
  ElementStep e;
  e.ARTUSP = 1.0f;
  e.GFARSP = 0.05f;
  e.HUARB1 = e.HUARB2 = 50.0f;
  e.ZDTUS = 1.0f;
  sc.IIT = 2;
  ws.SHTSS(0, 1, 1) = ws.SHTSS(1, 1, 1) = liquidEnthalpy(360.0f);
  ElementCarry c = entryCarry();
  int st = 2;
  MFITEG(mc, ws, sc, gp, 1, e, c, st);
  forward(1, true);
  ws.SHTSS(4, 1, 1) = ws.SHTSS(3, 1, 1) = liquidEnthalpy(340.0f);
  MBITEG(mc, ws, sc, gp, 3, e, c, st);
  ASSERT_EQ(st, 2);
  const std::string text = test::unitText(kMonitorUnit);
  EXPECT_NE(text.find("S/R MFITEG TRACE"), std::string::npos);
  EXPECT_EQ(text.find("MBITEG TRACE"), std::string::npos);
  EXPECT_EQ(text.find("MONITOR OUTPUT"), std::string::npos) << "its levels are off";
}

TEST_F(ElementMarchTest, RowPressureDropsAndTheSteamCoilRowOncePerLevel) {
  shape(4, 1, 1);
  qfanhw.JSCIDQ = 1;
  for (int n = 1; n <= 4; ++n)
    qgtube.JPDCLQ(n) = n == 3 ? 0 : 1;
  ASSERT_EQ(sweep(false, 1, 0, liquidEnthalpy(360.0f)), 2);
  // First iteration: only the steam-coil row, once for its level.
  ASSERT_EQ(rowDrops.size(), 1u);
  EXPECT_EQ(rowDrops[0].row, 0);
  EXPECT_FLOAT_EQ(rowDrops[0].TTARM, 300.0f);
  EXPECT_EQ(ws.field.PDARL(1, 1, 0), 10.0f);

  rowDrops.clear();
  ASSERT_EQ(sweep(false, 2, 1, liquidEnthalpy(360.0f)), 2);
  // Later: the row at the steps with a level, at the mean of the air entering
  // and leaving the step.
  ASSERT_EQ(rowDrops.size(), 3u);
  for (const RowDropCall& c : rowDrops)
    EXPECT_EQ(c.row, 1);
  EXPECT_NEAR(rowDrops[0].TTARM, 0.5f * (300.0f + ws.field.TTARS(1, 1, 1)), 1e-3f);
  EXPECT_EQ(ws.field.PDARL(1, 1, 1), 20.0f);
  EXPECT_EQ(ws.DTWRDT(1, 8), 20.0f);
  EXPECT_EQ(ws.DTWRDT(3, 8), 0.0f);
}

// --- Element loop ------------------------------------------------------------------

TEST_F(ElementMarchTest, PressureChangeLengthAddsTheTubeEndsAtTheFirstAndLastElements) {
  struct Case {
    int NTUSP, pass;
    bool backward;
    float total;  // length over which the gradient acts, m
    const char* why;
  };
  const Case cases[] = {
      {4, 1, false, 4.3f, "forward, odd pass"},
      {4, 2, false, 4.3f, "forward, even pass"},
      {4, 1, true, 4.3f, "backward"},
      {1, 1, false, 1.3f, "one element takes both ends"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    element.PGTSL = -100.0f;
    shape(c.NTUSP, 1, 1);
    qgtube.ZDTUEQ = static_cast<float>(c.NTUSP);
    qgtube.ZDTUTQ = qgtube.ZDTUEQ + 0.3f;
    forward(c.pass, c.backward);
    for (int IIT : {1, 2}) {
      ElementCarry out;
      ASSERT_EQ(sweep(c.backward, IIT, 0, liquidEnthalpy(360.0f), &out), 2);
      const float dP = 100.0f * c.total;
      EXPECT_NEAR(out.PSTSL, c.backward ? 1.0e6f + dP : 1.0e6f - dP, 0.2f);
      // The first element's end pressure takes its half of the tube end.
      const float first = 100.0f * (c.NTUSP == 1 ? 1.3f : 1.15f);
      EXPECT_NEAR(ws.DTWRDT(gp.IMN, 7), c.backward ? 1.0e6f + first : 1.0e6f - first, 0.2f);
    }
  }
}

TEST_F(ElementMarchTest, PressureBelowOnePascal) {
  element.PGTSL = -3.0e5f;
  EXPECT_EQ(sweep(false, 2, 0, liquidEnthalpy(360.0f)), 1);
  EXPECT_EQ(fatals(), std::vector<int>{3507});

  element.PGTSL = 3.0e5f;
  forward(1, true);
  ElementCarry out;
  EXPECT_EQ(sweep(true, 2, 0, liquidEnthalpy(340.0f), &out), 2);
  EXPECT_EQ(out.PSTSL, 1.0f) << "the backward march holds the pressure at 1 Pa";
}

TEST_F(ElementMarchTest, FirstIterationGuessesEveryEndEnthalpyAsItsStart) {
  // Whatever the nodes held before, the first sweep starts each element from
  // its start enthalpy and calls the element only to carry the state on.
  std::vector<float> results[2];
  for (int k = 0; k < 2; ++k) {
    shape(4, 1, 1);
    element.calls.clear();
    for (int s = 1; s <= 4; ++s)
      ws.SHTSS(s, 1, 1) = k == 0 ? 0.0f : 9.0e5f;
    ASSERT_EQ(sweep(false, 1, 0, liquidEnthalpy(360.0f)), 2);
    for (int s = 0; s <= 4; ++s)
      results[k].push_back(ws.SHTSS(s, 1, 1));
    ASSERT_EQ(element.calls.size(), 3u);
    for (std::size_t i = 0; i < element.calls.size(); ++i) {
      EXPECT_EQ(element.calls[i].JDTSW, 2);
      EXPECT_EQ(element.calls[i].KTUSP, static_cast<int>(i) + 1);
      EXPECT_EQ(element.calls[i].SHTSL, results[k][i + 1]) << "at the new element end";
    }
  }
  EXPECT_EQ(results[0], results[1]);

  // A later sweep evaluates every element at its end, from the nodes it finds.
  element.calls.clear();
  ws.SHTSS(2, 1, 1) = 9.0e5f;
  ASSERT_EQ(sweep(false, 2, 1, liquidEnthalpy(360.0f)), 2);
  ASSERT_EQ(element.calls.size(), 4u);
  EXPECT_EQ(element.calls[1].JDTSW, 1);
  EXPECT_EQ(element.calls[1].SHTSL, 9.0e5f);
}

TEST_F(ElementMarchTest, ElementEndStatesAndTheGroupsExtremes) {
  // Air leaving the row estimated at 320 K over 300 K entering: the first
  // forward sweep evaluates each element end at the mean of both rows, the
  // backward one at the air entering the row.
  for (bool backward : {false, true}) {
    SCOPED_TRACE(backward ? "backward" : "forward");
    shape(4, 1, 1);
    forward(1, backward);
    for (int s = 1; s <= 4; ++s)
      ws.field.TTARS(s, 1, 1) = 320.0f;
    element.calls.clear();
    ASSERT_EQ(sweep(backward, 1, 0, liquidEnthalpy(backward ? 330.0f : 360.0f)), 2);
    ASSERT_EQ(element.calls.size(), 3u);
    // Boundary 1 between step 1, just marched, and step 2, still at 320 K
    // (backward: boundary 3 between steps 4 and 3).
    const float own = 0.5f * (ws.field.TTARS(1, 1, 1) + 320.0f);
    EXPECT_FLOAT_EQ(element.calls[0].TTARL, backward ? 300.0f : 0.5f * (300.0f + own));
  }

  // Later sweeps: the last element end takes its own step alone, and the
  // extremes and the wall-temperature sum take in every element.
  shape(4, 1, 1);
  ASSERT_EQ(sweep(false, 1, 0, liquidEnthalpy(360.0f)), 2);
  const float leaving4 = ws.field.TTARS(4, 1, 1);
  element.calls.clear();
  sc.IIT = 2;
  ws.SHTSS(0, 1, 1) = liquidEnthalpy(360.0f);
  ElementCarry c = entryCarry();
  c.TTTSWX[0] = c.TTTSWX[1] = c.TTARWX[0] = c.TTARWX[1] = 400.0f;
  int st = 2;
  MFITDE(mc, ws, sc, gp, c, st);
  ASSERT_EQ(st, 2);
  ASSERT_EQ(element.calls.size(), 4u);
  EXPECT_FLOAT_EQ(element.calls[3].TTARL, 0.5f * (300.0f + leaving4));
  float lowest = 400.0f, sum = 0.0f;
  for (const ElementInputs& in : element.calls) {
    lowest = std::min(lowest, 273.15f + in.SHTSL / kCp);
    sum += 273.15f + in.SHTSL / kCp;
  }
  EXPECT_FLOAT_EQ(c.TTTSWX[0], lowest);
  EXPECT_EQ(c.TTTSWX[1], 400.0f);
  EXPECT_FLOAT_EQ(c.TTARWX[0], 300.0f + 0.5f * (leaving4 - 300.0f));
  EXPECT_NEAR(c.TTTUMA, sum, 1e-3f);

  // The first sweep leaves the extremes as the entry set them.
  ElementCarry first = entryCarry();
  first.TTTSWX[0] = first.TTTSWX[1] = 400.0f;
  sc.IIT = 1;
  MFITDE(mc, ws, sc, gp, first, st);
  EXPECT_EQ(first.TTTSWX[0], 400.0f);
}

TEST_F(ElementMarchTest, ZeroXsideFlowThroughAStepStopsTheMarch) {
  upunit.GFARBU = 0.0f;
  EXPECT_EQ(sweep(false, 2, 1, liquidEnthalpy(360.0f)), 1);
  EXPECT_EQ(fatals(), std::vector<int>{5506});
}

TEST_F(ElementMarchTest, HeatLoadsOfTheStepsCloseTheBalanceOfTheTube) {
  for (bool backward : {false, true}) {
    SCOPED_TRACE(backward ? "backward" : "forward");
    shape(5, 1, 1);
    forward(1, backward);
    const float h0 = liquidEnthalpy(backward ? 340.0f : 360.0f);
    for (int IIT = 1; IIT <= 6; ++IIT)
      ASSERT_EQ(sweep(backward, IIT, IIT == 6, h0), 2);
    double q = 0.0, air = 0.0;
    for (int s = 0; s <= 5; ++s) {
      if (s == entry()) continue;
      q += ws.DTWRDT(s, 9);
      air += ws.DTWRDT(s, 0) * (airEnthalpy(0.0f, ws.field.TTARS(s + (backward ? 1 : 0), 1, 1)) -
                                airEnthalpy(0.0f, 300.0f));
    }
    const double tube = gp.GFTSRT * (ws.SHTSS(entry(), 1, 1) - ws.SHTSS(gp.IMX, 1, 1));
    EXPECT_NEAR(backward ? -tube : tube, q, 1e-3 * q);
    EXPECT_NEAR(air, q, 1e-3 * q);
  }
}

TEST_F(ElementMarchTest, HumidityCarriesNoDistributionWithoutCondensation) {
  // Humid air through two rows with an uneven inlet along the tube: without
  // condensation every level keeps the inlet humidity exactly.
  shape(4, 1, 2);
  mc.JPHAR = 2;
  mc.JIDAR = qairdv.JIDARQ = 1;
  qairdv.NBNDIQ = 2;
  qairdv.GXARI.flat(gridIndex(2, 1, 1)) = 0.7f;
  qairdv.GXARI.flat(gridIndex(2, 2, 1)) = 1.3f;
  for (int k = 0; k <= 2; ++k)
    for (int s = 1; s <= 4; ++s)
      ws.field.GHARS(s, 1, k) = 0.01f;
  for (int IIT = 1; IIT <= 3; ++IIT) {
    for (int r = 1; r <= 2; ++r) {
      gp.KTURW = r;
      ASSERT_EQ(sweep(false, IIT, IIT == 3, liquidEnthalpy(360.0f)), 2);
    }
  }
  EXPECT_GT(ws.field.TTARS(1, 1, 1), ws.field.TTARS(4, 1, 1)) << "the temperatures do vary";
  for (int k = 0; k <= 2; ++k)
    for (int s = 1; s <= 4; ++s)
      EXPECT_EQ(ws.field.GHARS(s, 1, k), 0.01f) << s << " " << k;
}

// A single tube in a single row, the tube side mixed, the air unmixed and
// crossing once: effectiveness 1 - exp(-(1/Cr)(1 - exp(-Cr NTU))) with the
// tube side the smaller capacity (Kays and London). The step balance takes
// the air's temperature change over a step at the mean of its end
// temperatures, so the air's row effectiveness is NTUa/(1 + NTUa/2) instead of
// 1 - exp(-NTUa): the march approaches the formula with that row
// effectiveness as the steps get shorter.
TEST_F(ElementMarchTest, CrossflowRowApproachesItsEffectiveness) {
  const float cpAir = (airEnthalpy(0.0f, 330.0f) - airEnthalpy(0.0f, 300.0f)) / 30.0f;
  const double Cr = 0.5, NTU = 1.0;
  const double exact = 1.0 - std::exp(-(1.0 / Cr) * (1.0 - std::exp(-Cr * NTU)));
  const double NTUa = Cr * NTU;
  const double meanRow = 1.0 - std::exp(-(1.0 / Cr) * NTUa / (1.0 + 0.5 * NTUa));
  ASSERT_NEAR(exact, 0.5448, 1e-4);
  double previousError = 1.0;
  for (int N : {2, 5, 20}) {
    SCOPED_TRACE(N);
    shape(N, 1, 1);
    const float Ct = gp.GFTSRT * kCp;
    element.HUARB = static_cast<float>(NTU) * Ct / static_cast<float>(N);
    setStepFlow(static_cast<float>(Ct / Cr) / (cpAir * static_cast<float>(N)));
    for (int IIT = 1; IIT <= 12; ++IIT)
      ASSERT_EQ(sweep(false, IIT, 0, liquidEnthalpy(360.0f)), 2);
    const double effectiveness = (360.0 - (273.15 + ws.SHTSS(N, 1, 1) / kCp)) / 60.0;
    const double error = std::fabs(effectiveness - meanRow);
    EXPECT_LT(error, previousError);
    previousError = error;
    if (N == 20) {
      EXPECT_NEAR(effectiveness, meanRow, 2e-3 * meanRow);
      EXPECT_NEAR(effectiveness, exact, 0.015 * exact);
    }
  }
}

// The real element along a plain tube with fixed film coefficients (60 W/m2 K
// outside on the bare surface, 3000 W/m2 K inside, fouling and a steel wall),
// liquid water from its tables cooled by dry air: the group's entry state
// from the element as the group routine takes it, then sweeps until the
// nodes settle. The tube's heat load closes with the steps' loads and the
// air's, and the outlet follows the crossflow row with the overall
// coefficient of the resistances in series.
class RealElementMarch : public element_test::ElementCase {
 protected:
  void SetUp() override {
    ElementCase::SetUp();
    resetElementMarchCallees();
  }
};

TEST_F(RealElementMarch, PlainTubeWithFixedFilmsFollowsItsCrossflowEffectiveness) {
  ASSERT_TRUE(platform::openUnitMemory(kWarningsUnit, "warnings"));
  qdvice.MWARNQ = kWarningsUnit;
  fixtures::buildLiquidWater();
  qcntrl.JPHTSQ = 1;
  qgtube.JTPFNQ(1) = 8;
  qgtube.ARRTBQ(1) = 1.0f;
  qgtube.ARRTFQ(1) = 0.0f;
  qgtube.ZDTUEQ = qgtube.ZDTUTQ = 4.0f;
  qpbund.JHIXSQ(1) = 4;
  qpbund.HTARFQ(3) = 60.0f;
  qtheat.JHITSQ = 1;
  qtheat.HTTSFQ(1) = 3000.0f;
  qtheat.MENP1Q = 1;
  qtheat.MENP2Q = 1;
  qxfoul.HRAFCQ = 2.0e-4f;
  qtfoul.JTFSWQ = 1;
  qtfoul.HRTFIQ = 1.5e-4f;
  qgbund.NTURWQ = 1;
  qgbund.JTPBNQ = 2;
  whunit.HTFACW = 1.0f;
  qairdv.JIDARQ = 2;
  qairdv.NBNDIQ = qairdv.NBNDJQ = qairdv.NBNDLQ = qairdv.NBNDHQ = 1;
  tubeGroups.NTUGM = 1;
  tubeGroups.NTURM = 30;
  tubeGroups.NTURW = 1;
  tubeGroups.group(1, 1, 2) = 1;
  tubeGroups.feed(1, 1, 2) = 1;
  const float hIn = 322580.0f;  // water at about 350 K
  float tIn = 0.0f;
  {
    float h = hIn, x = 0.0f, w = 0.0f;
    int flag = 0;
    streamTableServices().PPTVAL(1, 0, 2, fixtures::kWaterP, tIn, h, x, w, flag);
    ASSERT_EQ(flag, 0);
  }
  utsinl.TTTSIU = tIn;
  utsinl.SHTSIU = hIn;
  utsout.SHTSOU = 0.0f;
  uarinl.TTARIU = uarinl.TTARNU = uarinl.TTARXU = 280.0f;

  MarchCase mc;
  mc.JIDAR = 2;
  mc.JPHAR = 1;
  mc.JPHTS = 1;
  mc.JCNVG = 1;
  mc.NTUSP = 4;
  mc.NTUGM = 1;
  mc.NTURW = 1;
  mc.JMNTR.fill(2);
  qmontr.JMNTRQ.fill(2);
  MarchWorkingSet ws;
  ws.sizeNodes(4, 1, 1, 1);
  int st = 2;
  ws.field.size(st);
  ASSERT_EQ(st, 2);
  ws.field.PSAR7 = 1.0e5f;
  for (int k = 0; k <= 1; ++k)
    for (int s = 1; s <= 4; ++s)
      ws.field.TTARS(s, 1, k) = 280.0f;
  GroupPosition gp;
  gp.KTUGT = gp.KTSPS = gp.KTURW = gp.KTUGM = gp.NTUGAR = gp.inletGroup = gp.tubes = 1;
  gp.IINC = 1;
  gp.IMN = 1;
  gp.IMX = 4;
  gp.GFTSRT = 0.005f;
  SweepControl sc;

  const int sweeps = 10;
  for (int IIT = 1; IIT <= sweeps; ++IIT) {
    sc.IIT = IIT;
    sc.JITMX = IIT == sweeps ? 1 : 0;
    ws.SHTSS(0, 1, 1) = hIn;
    in = ElementInputs{};
    in.GFTSR = gp.GFTSRT;
    in.GXARL = 1.0f;
    in.PSARL = 1.0e5f;
    in.PSTSL = fixtures::kWaterP;
    in.SHTSL = hIn;
    in.TTARL = 280.0f;
    in.JDTSW = 2;
    in.JITMX = sc.JITMX;
    in.KTSPS = in.KTURW = 1;
    in.KTUSPO = 4;
    in.tubesInGroup = 1.0f;
    ASSERT_EQ(run(), 2);
    ElementCarry carry;
    carry.ARTUSP = out.ARTUS;
    carry.GFARS = out.GFARS;
    carry.GXARS = out.GXALL;
    carry.HUARB = out.HUARB;
    carry.PGTSA = out.PGTSA;
    carry.PGTSF = out.PGTSF;
    carry.PGTSG = out.PGTSG;
    carry.PGTSL = out.PGTSL;
    carry.TTTSL = out.TTTSL;
    carry.ZDTUS = ZDTUS;
    carry.PSTSL = fixtures::kWaterP;
    MFITDE(mc, ws, sc, gp, carry, st);
    ASSERT_EQ(st, 2);
    ASSERT_LT(carry.PSTSL, fixtures::kWaterP) << "friction along the tube";
  }
  EXPECT_TRUE(test::fatalMessages(kWarningsUnit).empty());

  const double dO = 0.0254, dI = 0.0212, k = 50.0;
  const double wall = (dO - dI) * dO / (k * (dO + dI));
  const double U = 1.0 / (1.0 / 60.0 + dO / (3000.0 * dI) + 2.0e-4 + wall + 1.5e-4 * dO / dI);
  const double area = 3.14159 * dO * 4.0;

  double steps = 0.0, air = 0.0;
  for (int s = 1; s <= 4; ++s) {
    steps += ws.DTWRDT(s, 9);
    air +=
        ws.DTWRDT(s, 0) * (airEnthalpy(0.0f, ws.field.TTARS(s, 1, 1)) - airEnthalpy(0.0f, 280.0f));
  }
  const double tube = gp.GFTSRT * (hIn - ws.SHTSS(4, 1, 1));
  EXPECT_NEAR(steps, tube, 1e-3 * tube);
  EXPECT_NEAR(air, tube, 2e-3 * tube);

  const float tOut = ws.DTWRDT(4, 11);
  const double Ct = tube / (tIn - tOut);
  const double cpAir = (airEnthalpy(0.0f, 290.0f) - airEnthalpy(0.0f, 280.0f)) / 10.0;
  const double Ca = 4.0 * ws.DTWRDT(1, 0) * cpAir;
  const double NTUa = U * area / Ca;
  const double row = NTUa / (1.0 + 0.5 * NTUa);
  const double expected = 1.0 - std::exp(-(Ca / Ct) * row);
  EXPECT_GT(U * area / Ct, 0.5) << "a case that cools the water well";
  EXPECT_NEAR((tIn - tOut) / (tIn - 280.0), expected, 0.01 * expected);
}

// The step balance keeps the tube-side temperatures of its last four
// (pressure, enthalpy) pairs: a pair is answered only for its own bits (a
// negative zero is not a zero), a fifth pair pushes out the oldest, and the
// element loop's forget() empties them.
TEST(TubeTemperatures, AnswerOnlyTheirOwnPairs) {
  TubeTemperatures known;
  float t = -1.0f;
  EXPECT_FALSE(known.find(1.0e5f, 2.0e5f, t));
  known.keep(1.0e5f, 2.0e5f, 300.0f);
  known.keep(1.0e5f, 0.0f, 273.0f);
  ASSERT_TRUE(known.find(1.0e5f, 2.0e5f, t));
  EXPECT_EQ(t, 300.0f);
  EXPECT_FALSE(known.find(1.0e5f, -0.0f, t)) << "negative zero";
  EXPECT_FALSE(known.find(1.0e5f, std::nextafter(2.0e5f, 3.0e5f), t)) << "next float";
  EXPECT_FALSE(known.find(0.9e5f, 2.0e5f, t)) << "other pressure";
  known.keep(1.0e5f, 3.0e5f, 310.0f);
  known.keep(1.0e5f, 4.0e5f, 320.0f);
  known.keep(1.0e5f, 5.0e5f, 330.0f);
  EXPECT_FALSE(known.find(1.0e5f, 2.0e5f, t)) << "the oldest pair went";
  ASSERT_TRUE(known.find(1.0e5f, 0.0f, t));
  EXPECT_EQ(t, 273.0f);
  known.forget();
  EXPECT_FALSE(known.find(1.0e5f, 5.0e5f, t));
}

}  // namespace element_march_test
}  // namespace keld::engine
