// The main iteration and its convergence test, with a scripted sweep in place
// of the pass marching and a counting double of the X-side field.

#include "engine/thermal/march_iteration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/correlation_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/messages.h"
#include "engine/thermal/tests/xside_test_support.h"

namespace keld::engine {
namespace {

constexpr float kInlet = 400000.0f;
constexpr float kOutlet = 350000.0f;
constexpr float kGDARI = 1.1f;
constexpr float kPSARI = 101000.0f;

// What a sweep saw when it was called.
struct SweepCall {
  int IIT;
  int JITMX;
  int JDSTS;
  float startEnthalpy;
  int state;  // IITCN of the watched node after the test before
  float relaxation;
};

// Two single-group passes of four steps in one row: pass 1 (group 1) from
// node 0 to node 4, pass 2 (group 2) back from node 4 to node 0. The scripted
// sweep lays the enthalpy linearly along that path from the start enthalpy
// to the end enthalpy of the script, plus an offset per node.
class MarchIteration : public xside_test::XsideTest {
 protected:
  void SetUp() override {
    XsideTest::SetUp();
    TubeGroups& tg = tubeGroups;
    tg.NTUGT = 2;
    tg.listEntry(1, 1) = 1;
    tg.listEntry(2, 1) = 1;
    tg.listEntry(3, 1) = 1;
    tg.listEntry(1, 2) = 2;
    tg.listEntry(2, 2) = 1;
    tg.listEntry(3, 2) = 2;
    mc.NTSPS = 2;
    mc.NTUSP = 4;
    mc.NTUGM = 2;
    mc.NTURW = 1;
    mc.NTUGT = 2;
    mc.IITMX = 50;
    mc.JCNVG = 1;
    mc.JDSTS = 2;
    mc.SHRTO = 0.1f;
    mc.SHRTS = 0.5f;
    mc.GFARF = 20.0f;
    mc.PSARIU = kPSARI;
    ws.sizeNodes(4, 2, 1, 2);

    MarchIterationCallees& c = marchIterationCallees();
    c.MFITCC = [this](const MarchCase&, MarchWorkingSet& w, const SweepControl& sc, float p,
                      float h, float& pOut, float& hOut,
                      int& status) { sweep(w, sc, p, h, pOut, hOut, status, true); };
    c.MBITCC = [this](const MarchCase&, MarchWorkingSet& w, const SweepControl& sc, float p,
                      float h, float& pOut, float& hOut,
                      int& status) { sweep(w, sc, p, h, pOut, hOut, status, false); };
    c.PXACAL = [this](float GDARI, float GFARF, float PSARI, XsideField&, int& status) {
      ++fieldCalls;
      EXPECT_EQ(GDARI, kGDARI);
      EXPECT_EQ(GFARF, 20.0f);
      EXPECT_EQ(PSARI, kPSARI);
      if (fieldFailsAt == static_cast<int>(calls.size())) status = 1;
    };
  }
  void TearDown() override {
    resetMarchIterationCallees();
    XsideTest::TearDown();
  }

  // Position of node k of pass p along the path, 0..8.
  static int along(int k, int pass) { return pass == 1 ? k : 8 - k; }

  void sweep(MarchWorkingSet& w, const SweepControl& sc, float p, float h, float& pOut, float& hOut,
             int& status, bool forward) {
    calls.push_back({sc.IIT, sc.JITMX, sc.JDSTS, h, w.IITCN(watchK, watchJ, 1), sc.relaxation});
    qhunit.HTTSSQ += 1.0f;
    cpkmsb.count(3) += 1;
    if (warnAt == sc.IIT) raiseMessage(3502, {{1.0f}});
    const float end = end_(sc.IIT, h);
    const float in = forward ? h : end;
    const float out = forward ? end : h;
    for (int pass = 1; pass <= 2; ++pass)
      for (int k = 0; k <= 4; ++k)
        w.SHTSS(k, pass, 1) =
            in + (out - in) * static_cast<float>(along(k, pass)) / 8.0f + offset(sc.IIT, k, pass);
    pOut = p - 1000.0f;
    hOut = end;
    if (sweepFailsAt == sc.IIT) status = 1;
  }

  int sweeps() const { return static_cast<int>(calls.size()); }
  int finalSweeps() const {
    int n = 0;
    for (const SweepCall& c : calls)
      n += c.JITMX == 1;
    return n;
  }

  void forward(int JSWEEP = 0) {
    hIn = kInlet;
    pOut = -1.0f;
    hOut = -1.0f;
    JDSTS = mc.JDSTS;
    MFITBB(mc, ws, JSWEEP, kGDARI, 2.0e5f, hIn, pOut, hOut, JDSTS, status);
  }
  void backward(int JSWEEP = 0) {
    hIn = -1.0f;
    pOut = -1.0f;
    JDSTS = mc.JDSTS;
    MBITBB(mc, ws, JSWEEP, kGDARI, 2.0e5f, kOutlet, pOut, hIn, JDSTS, status);
  }

  MarchCase mc;
  MarchWorkingSet ws;
  // The script: the enthalpy at the computed end in iteration IIT from the
  // start enthalpy, and an offset per node.
  std::function<float(int, float)> end_ = [](int, float h) {
    return h == kOutlet ? kInlet : kOutlet;
  };
  std::function<float(int, int, int)> offset = [](int, int, int) { return 0.0f; };
  int watchK = 2;
  int watchJ = 1;
  int sweepFailsAt = 0;
  int fieldFailsAt = 0;
  int warnAt = 0;
  std::vector<SweepCall> calls;
  int fieldCalls = 0;
  int status = 2;
  float hIn = 0.0f;
  float pOut = 0.0f;
  float hOut = 0.0f;
  int JDSTS = 0;
};

// A case that settles at once is still iterated to iteration 9 before
// convergence is declared; iteration 10 is the final one. At the limit the
// final iteration is the limit and the warning is recorded, also when
// convergence was declared just before it.
TEST_F(MarchIteration, IterationCountsAndTheLimit) {
  struct Case {
    int IITMX;
    int sweeps;
    bool warned;
    const char* why;
  };
  const Case cases[] = {
      {50, 10, false, "declared at 9, final 10"},
      {11, 10, false, "the final iteration lies below the limit"},
      {10, 10, true, "declared at IITMX - 1: the final iteration is the limit"},
      {5, 5, true, "the limit before convergence"},
      {1, 1, true, "a single iteration is the final one"},
  };
  for (bool isForward : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.why) + (isForward ? " (forward)" : " (backward)"));
      clearMessages();
      calls.clear();
      fieldCalls = 0;
      ws.sizeNodes(4, 2, 1, 2);
      mc.IITMX = c.IITMX;
      status = 2;
      if (isForward)
        forward();
      else
        backward();
      EXPECT_EQ(status, 2);
      ASSERT_EQ(sweeps(), c.sweeps);
      EXPECT_EQ(finalSweeps(), 1);
      EXPECT_EQ(calls.back().JITMX, 1) << "the last sweep is the final one";
      EXPECT_EQ(calls.back().IIT, c.sweeps);
      EXPECT_EQ(fieldCalls, c.sweeps - 1) << "no field update after the first sweep's march";
      const int limit = isForward ? 3503 : 3508;
      EXPECT_EQ(recordOf(limit).occurrences, c.warned ? 1 : 0);
      if (c.warned) {
        EXPECT_EQ(recordOf(limit).intValues(1), c.IITMX);
      }
      EXPECT_EQ(recordOf(isForward ? 3508 : 3503).occurrences, 0);
      EXPECT_TRUE(fatals().empty());
      if (isForward) {
        EXPECT_EQ(hOut, kOutlet);
        EXPECT_EQ(pOut, 2.0e5f - 1000.0f);
      } else {
        EXPECT_EQ(hIn, kInlet);
      }
    }
  }
}

// Without an iteration to run nothing is marched: 5503 stops the case and
// the results stay as they were. The counter-current sweeps start at
// iteration 1, 2 and 3, so their last forward sweep needs four.
TEST_F(MarchIteration, NoIterationToRunStopsTheCase) {
  struct Case {
    bool forward;
    int JSWEEP;
    int IITMX;
  };
  const Case cases[] = {{true, 0, 0}, {false, 0, 0}, {true, 0, -1},
                        {true, 4, 3}, {false, 3, 2}, {true, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.JSWEEP) + " " + std::to_string(c.IITMX));
    clearMessages();
    calls.clear();
    mc.IITMX = c.IITMX;
    status = 2;
    if (c.forward)
      forward(c.JSWEEP);
    else
      backward(c.JSWEEP);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(sweeps(), 0);
    EXPECT_EQ(fieldCalls, 0);
    EXPECT_EQ(fatals(), std::vector<int>{5503});
    EXPECT_EQ(recordOf(5503).intValues(1), c.IITMX);
    EXPECT_EQ(recordOf(3503).occurrences + recordOf(3508).occurrences, 0);
    EXPECT_EQ(pOut, -1.0f);
    EXPECT_EQ(c.forward ? hOut : hIn, -1.0f);
  }
}

// The sweeps of the counter-current scheme: backward 1, forward 2 and
// backward 3 run one iteration each without a final one; forward 4 iterates
// from iteration 4 to convergence.
TEST_F(MarchIteration, CounterCurrentSweepNumbers) {
  struct Case {
    bool forward;
    int JSWEEP;
    std::vector<int> iterations;
  };
  const Case cases[] = {
      {false, 1, {1}}, {true, 2, {2}}, {false, 3, {3}}, {true, 4, {4, 5, 6, 7, 8, 9, 10}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.JSWEEP);
    clearMessages();
    calls.clear();
    fieldCalls = 0;
    ws.sizeNodes(4, 2, 1, 2);
    status = 2;
    if (c.forward)
      forward(c.JSWEEP);
    else
      backward(c.JSWEEP);
    EXPECT_EQ(status, 2);
    std::vector<int> seen;
    for (const SweepCall& s : calls)
      seen.push_back(s.IIT);
    EXPECT_EQ(seen, c.iterations);
    EXPECT_EQ(finalSweeps(), c.JSWEEP == 4 ? 1 : 0);
    EXPECT_EQ(fieldCalls, c.JSWEEP == 1 ? 0 : static_cast<int>(seen.size()));
    EXPECT_EQ(recordOf(3503).occurrences + recordOf(3508).occurrences, 0);
  }
}

// The end enthalpy settles at iteration 13, so the end test is first met at
// iteration 14. With JDSTS 1 or 3 that switches the distribution state and
// the iteration goes on; convergence follows one iteration later.
TEST_F(MarchIteration, DistributionStateSwitchesOnFirstMeetingTheEndTest) {
  end_ = [](int IIT, float) { return kOutlet + (IIT < 13 ? 1000.0f * (13 - IIT) : 0.0f); };
  struct Case {
    int JDSTS;
    int after;
    int sweeps;
    int switchedFrom;  // first iteration whose sweep sees the new state
  };
  const Case cases[] = {{1, 4, 16, 15}, {3, 5, 16, 15}, {2, 2, 15, 0}, {0, 0, 15, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.JDSTS);
    calls.clear();
    ws.sizeNodes(4, 2, 1, 2);
    mc.JDSTS = c.JDSTS;
    status = 2;
    forward();
    EXPECT_EQ(JDSTS, c.after);
    EXPECT_EQ(mc.JDSTS, c.JDSTS) << "the case's copy is not touched";
    ASSERT_EQ(sweeps(), c.sweeps);
    for (const SweepCall& s : calls) {
      const bool switched = c.switchedFrom > 0 && s.IIT >= c.switchedFrom;
      EXPECT_EQ(s.JDSTS, switched ? c.after : c.JDSTS) << "iteration " << s.IIT;
    }
  }
  // A case that settles at once switches at iteration 2 and still takes ten.
  end_ = [](int, float) { return kOutlet; };
  calls.clear();
  ws.sizeNodes(4, 2, 1, 2);
  mc.JDSTS = 1;
  forward();
  EXPECT_EQ(sweeps(), 10);
  EXPECT_EQ(calls[1].JDSTS, 1);
  EXPECT_EQ(calls[2].JDSTS, 4);
}

// With JCNVG other than 2 every visited node must also have settled; a pass's
// inlet node (node 0 of an odd pass, node NTUSP of an even one) is not
// tested.
TEST_F(MarchIteration, NodesMustSettleUnlessTheEndAloneDecides) {
  struct Case {
    int JCNVG;
    int k;
    int pass;
    int sweeps;
    const char* why;
  };
  const Case cases[] = {
      {2, 2, 1, 10, "the end enthalpy alone decides"},
      {1, 2, 1, 30, "a drifting node in the middle of pass 1"},
      {1, 0, 2, 30, "the last node of the even pass"},
      {1, 0, 1, 10, "the inlet node of the odd pass is not tested"},
      {1, 4, 2, 10, "the inlet node of the even pass is not tested"},
  };
  mc.IITMX = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    clearMessages();
    calls.clear();
    ws.sizeNodes(4, 2, 1, 2);
    mc.JCNVG = c.JCNVG;
    offset = [c](int IIT, int k, int pass) {
      return k == c.k && pass == c.pass ? 100.0f * static_cast<float>(IIT) : 0.0f;
    };
    forward();
    EXPECT_EQ(sweeps(), c.sweeps);
    EXPECT_EQ(recordOf(3503).occurrences, c.sweeps == 30 ? 1 : 0);
  }
}

// A node whose change alternates in sign is put in state 4 from iteration 5
// on, not before.
TEST_F(MarchIteration, AlternatingNodeIsMarkedOscillatingFromIterationFive) {
  offset = [](int IIT, int k, int pass) {
    return k == 2 && pass == 1 ? (IIT % 2 == 0 ? 100.0f : -100.0f) : 0.0f;
  };
  mc.IITMX = 8;
  forward();
  ASSERT_EQ(sweeps(), 8);
  // calls[n].state is the state after the test of iteration n.
  EXPECT_EQ(calls[3].state, 1) << "iteration 3";
  EXPECT_EQ(calls[4].state, 1) << "iteration 4";
  for (int n = 5; n < 8; ++n)
    EXPECT_EQ(calls[static_cast<std::size_t>(n)].state, 4) << "iteration " << n;
  EXPECT_EQ(ws.IITCN(2, 1, 1), 4);
  EXPECT_EQ(ws.IITCN(3, 1, 1), 2);
}

// An end enthalpy that swings between two values is a limit cycle: once its
// error has repeated itself over two periods (tests from iteration 5 on, so
// at iteration 8), the sweeps relax the nodes that oscillate to half of each
// new value, and to a quarter when the cycle goes on; the final sweep is
// relaxed as the one before it. A swing that shrinks is a converging
// iteration and is never relaxed. A sweep that keeps swinging whatever the
// relaxation truly cannot converge: the limit and its warning stay.
TEST_F(MarchIteration, LimitCycleRelaxesTheOscillatingNodesAndKeepsTheLimit) {
  const float span = kInlet - kOutlet;
  for (bool shrinking : {false, true}) {
    SCOPED_TRACE(shrinking ? "a shrinking swing" : "a lasting swing");
    clearMessages();
    calls.clear();
    end_ = [&](int IIT, float) {
      const float swing = shrinking ? 0.01f * std::pow(0.6f, static_cast<float>(IIT)) : 0.01f;
      return kOutlet + (IIT % 2 == 0 ? swing : -swing) * span;
    };
    mc.IITMX = 20;
    status = 2;
    forward();
    ASSERT_EQ(sweeps(), shrinking ? 10 : 20);
    for (const SweepCall& c : calls) {
      SCOPED_TRACE(c.IIT);
      float expected = 1.0f;
      if (!shrinking && c.IIT >= 9) expected = 0.5f;
      if (!shrinking && c.IIT >= 13) expected = 0.25f;
      if (!shrinking && c.IIT >= 17) expected = 0.125f;
      EXPECT_EQ(c.relaxation, expected);
    }
    EXPECT_EQ(recordOf(3503).occurrences, shrinking ? 0 : 1);
  }
}

// No heat exchanged: the forward scheme lowers its inlet enthalpy by
// 100 J/kg and marches from there; the backward scheme lowers its computed
// inlet enthalpy.
TEST_F(MarchIteration, DegenerateBalanceLowersTheInletEnthalpy) {
  end_ = [](int, float) { return kInlet; };
  mc.IITMX = 12;
  forward();
  EXPECT_EQ(status, 2);
  EXPECT_EQ(hIn, kInlet - 100.0f);
  ASSERT_GE(sweeps(), 2);
  EXPECT_EQ(calls[0].startEnthalpy, kInlet);
  EXPECT_EQ(calls[1].startEnthalpy, kInlet - 100.0f);

  calls.clear();
  ws.sizeNodes(4, 2, 1, 2);
  end_ = [](int, float h) { return h; };
  backward();
  EXPECT_EQ(status, 2);
  EXPECT_EQ(hIn, kOutlet - 100.0f);
  for (const SweepCall& s : calls)
    EXPECT_EQ(s.startEnthalpy, kOutlet);
}

// The final sweep reports only its own messages and unit sums: the earlier
// sweeps' calculation warnings and package counts are discarded.
TEST_F(MarchIteration, FinalSweepKeepsOnlyItsOwnMessagesAndSums) {
  for (int at : {3, 10}) {
    SCOPED_TRACE(at);
    clearMessages();
    calls.clear();
    ws.sizeNodes(4, 2, 1, 2);
    cpkmsb.count.fill(0);
    cpkmsb.recording = 0;
    warnAt = at;
    forward();
    ASSERT_EQ(sweeps(), 10);
    EXPECT_EQ(recordOf(3502).occurrences, at == 10 ? 1 : 0);
    EXPECT_EQ(qhunit.HTTSSQ, 1.0f);
    EXPECT_EQ(cpkmsb.count(3), 1);
    EXPECT_EQ(cpkmsb.recording, 1);
  }
}

// A fatal status of the sweep or of the field ends the iteration at once.
TEST_F(MarchIteration, FatalStatusEndsTheIterationAtOnce) {
  sweepFailsAt = 3;
  forward();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(sweeps(), 3);
  EXPECT_EQ(fieldCalls, 1);

  sweepFailsAt = 0;
  fieldFailsAt = 2;
  calls.clear();
  fieldCalls = 0;
  status = 2;
  backward();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(sweeps(), 2);
  EXPECT_EQ(fieldCalls, 1);
  EXPECT_EQ(recordOf(3508).occurrences, 0);
}

// The node rules of the convergence test, one node at a time (the others
// unchanged and so converged): BDFTSA = 1000 / 8 = 125 J/kg, so a change of
// 100 J/kg is an error of 80 %, one of 0.5 J/kg 0.4 % (below 0.5 %).
TEST_F(MarchIteration, ConvergenceTestNodeRules) {
  struct Case {
    int before;
    float change;  // this test's change of the node
    float last;    // the change found at the previous test
    int IIT;
    int after;
    int NITCN;
    int NITOS;
    const char* why;
  };
  const Case cases[] = {
      {0, 0.0f, 0.0f, 1, 2, 8, 0, "unchanged: converged"},
      {0, 100.0f, 0.0f, 1, 1, 7, 0, "a large change: not converged"},
      {4, 0.5f, 0.4f, 6, 3, 8, 0, "converged after oscillation"},
      {4, 100.0f, 90.0f, 6, 5, 7, 0, "not converged after oscillation"},
      {1, 100.0f, -100.0f, 5, 4, 7, 1, "a reversal from iteration 5"},
      {1, 100.0f, -100.0f, 4, 1, 7, 0, "a reversal before iteration 5"},
      {1, 100.0f, 40.0f, 5, 4, 7, 1, "more than doubled"},
      {1, 100.0f, 60.0f, 5, 1, 7, 0, "less than doubled"},
      {2, 0.5f, -0.4f, 5, 3, 8, 0, "a small reversal still converges"},
      {1, 100.0f, 1e-6f, 5, 1, 7, 0, "a last change of 1E-5 or less is not compared"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ws.sizeNodes(4, 2, 1, 2);
    for (int j = 1; j <= 2; ++j)
      for (int k = 0; k <= 4; ++k) {
        ws.SHTSS(k, j, 1) = 1000.0f;
        ws.SHTSU(k, j, 1) = 1000.0f;
      }
    ws.SHTSS(2, 2, 1) += c.change;
    ws.DFTSSH(2, 2, 1) = c.last;
    ws.IITCN(2, 2, 1) = c.before;
    ConvergenceMeasures cm;
    cm.previousEnd = 2000.0f;
    float SHTSI = 3000.0f;
    MFITBE(mc, ws, SHTSI, 2000.0f, cm, c.IIT, 0);
    EXPECT_EQ(ws.IITCN(2, 2, 1), c.after);
    EXPECT_EQ(cm.NITCN, c.NITCN);
    EXPECT_EQ(cm.NITOS, c.NITOS);
    EXPECT_EQ(ws.DFTSSH(2, 2, 1), c.change);
    EXPECT_EQ(ws.SHTSU(2, 2, 1), ws.SHTSS(2, 2, 1));
    EXPECT_FLOAT_EQ(cm.ERTSMX, c.change == 0.0f ? 0.0f : 100.0f * c.change / 125.0f);
    EXPECT_EQ(cm.ERTSOV, 0.0f);
  }
}

// The pass-inlet node is brought up to date without a test; the overall
// error compares the end enthalpy with the one of the test before.
TEST_F(MarchIteration, ConvergenceTestMeasures) {
  ws.sizeNodes(4, 2, 1, 2);
  ws.SHTSS(0, 1, 1) = 500.0f;  // inlet of the odd pass
  ws.SHTSS(4, 2, 1) = 600.0f;  // inlet of the even pass
  ws.IITCN(0, 1, 1) = 7;
  ConvergenceMeasures cm;
  cm.previousEnd = 2100.0f;
  float SHTSI = 3000.0f;
  MFITBE(mc, ws, SHTSI, 2000.0f, cm, 1, 0);
  EXPECT_EQ(ws.SHTSU(0, 1, 1), 500.0f);
  EXPECT_EQ(ws.DFTSSH(0, 1, 1), 500.0f);
  EXPECT_EQ(ws.SHTSU(4, 2, 1), 600.0f);
  EXPECT_EQ(ws.IITCN(0, 1, 1), 7) << "not tested";
  EXPECT_EQ(cm.NITCN, 8);
  EXPECT_FLOAT_EQ(cm.ERTSOV, 10.0f);
  EXPECT_EQ(cm.previousEnd, 2000.0f);

  // Backward: the computed inlet enthalpy is the end compared.
  cm.previousEnd = 3100.0f;
  SHTSI = 3000.0f;
  MBITBE(mc, ws, SHTSI, 2000.0f, cm, 2, 0);
  EXPECT_FLOAT_EQ(cm.ERTSOV, 10.0f);
  EXPECT_EQ(cm.previousEnd, 3000.0f);

  // No heat exchanged: the inlet enthalpy is lowered by 100 J/kg and the
  // measures stay finite.
  for (bool isForward : {true, false}) {
    cm.previousEnd = 0.0f;
    SHTSI = 2000.0f + 5e-6f;
    if (isForward)
      MFITBE(mc, ws, SHTSI, 2000.0f, cm, 3, 0);
    else
      MBITBE(mc, ws, SHTSI, 2000.0f, cm, 3, 0);
    EXPECT_EQ(SHTSI, 1900.0f);
    EXPECT_TRUE(std::isfinite(cm.ERTSOV));
    EXPECT_FLOAT_EQ(cm.ERTSOV, 100.0f * (0.0f - (isForward ? 2000.0f : 1900.0f)) / -100.0f);
  }
}

// The monitor output of the iteration and its test with every level on.
TEST_F(MarchIteration, MonitorOutput) {
  for (int level : {3, 4, 5})
    mc.JMNTR(level) = 1;
  forward();
  std::string text;
  for (const std::string& line : monitorLines())
    text += line + "\n";
  for (const char* expected : {"S/R MFITBB INPUT TRACE", "*** FINAL ITERATION MONITOR OUTPUT ***",
                               "IIT    ITERATION NUMBER", "KERMX  ROW AT WHICH ERTSMX OCCURS",
                               "SHTSOP", "SHRTST", "S/R MFITBE", "IITCN(0:NTUSP,1:NTUGM,1)"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  EXPECT_EQ(text.find("ARRAY NOT PRINTED"), std::string::npos);

  mc.JMNTR.fill(2);
  platform::closeUnit(xside_test::kMonitorUnit);
  platform::openUnitMemory(xside_test::kMonitorUnit, "monitor");
  calls.clear();
  ws.sizeNodes(4, 2, 1, 2);
  backward();
  EXPECT_TRUE(monitorLines().empty());
}

}  // namespace
}  // namespace keld::engine
