#include "engine/thermal/march_iteration.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "engine/common/array_printers.h"
#include "engine/common/calc_blocks.h"
#include "engine/common/correlation_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/messages.h"
#include "engine/control/run_stop.h"
#include "engine/correlations/cpkmsg.h"
#include "engine/thermal/element_monitor.h"
#include "engine/thermal/monitor_lines.h"

// The main iteration of a rating: sweeps over all passes and groups until the
// node enthalpies and the enthalpy at the computed end have settled, then one
// final sweep in which the messages and the unit heat-transfer sums are
// collected. The forward and backward schemes differ only in the sweep they
// call, the end whose enthalpy they compute and their message at the limit.

namespace keld::engine {

MarchIterationCallees& marchIterationCallees() {
  static MarchIterationCallees callees = [] {
    MarchIterationCallees c;
    c.MFITCC = MFITCC;
    c.MBITCC = MBITCC;
    c.PXACAL = PXACAL;
    return c;
  }();
  return callees;
}

void resetMarchIterationCallees() {
  MarchIterationCallees& c = marchIterationCallees();
  c.MFITCC = MFITCC;
  c.MBITCC = MBITCC;
  c.PXACAL = PXACAL;
}

namespace {

bool on(const MarchCase& mc, int level) { return mc.JMNTR(level) == 1; }

// What tells the two schemes apart.
struct Scheme {
  bool forward;
  const char* iteration;  // routine names in the monitor output
  const char* test;
  const char* previousName;  // SHTSOP or SHTSIP
  int limitMessage;          // 3503 forward, 3508 backward
};

constexpr Scheme kForward{true, "MFITBB", "MFITBE", "SHTSOP", 3503};
constexpr Scheme kBackward{false, "MBITBB", "MBITBE", "SHTSIP", 3508};

void clearUnitSums() {
  qhunit.ESARSQ.fill(0.0f);
  qhunit.HRTFSQ = 0.0f;
  qhunit.HRXFSQ = 0.0f;
  qhunit.HTTSSQ = 0.0f;
  qhunit.HTXSSQ = 0.0f;
  qhunit.HUTXSQ = 0.0f;
}

// The messages of the final sweep are the ones reported: the calculation
// messages and the correlation package's record of the earlier sweeps go.
void startFinalIteration(const MarchCase& mc) {
  MSGREC(-1);
  cpkmsb.recording = 0;
  CPKMSG(0);
  cpkmsb.recording = 1;
  if (mc.JMNTR(3) != 2)
    writeTraceBlock(std::string("*** FINAL ITERATION") + " MONITOR OUTPUT ***", {});
}

// Error measures of one test that only the monitor output shows.
struct TestTrace {
  float BDFTSA = 0.0f;
  float BDFTS = 0.0f;  // of the last node visited
  float error = 0.0f;  // its percentage error
  float ERTSAV = 0.0f;
  float previous = 0.0f;  // the end enthalpy of the previous test
  int IERMX = 0;
  int JERMX = 0;
  int KERMX = 0;
};

void writeNodeStates(const MarchWorkingSet& ws, const char* name) {
  const int unit = monitorUnit();
  if (unit <= 0) return;
  const int NTUSP = ws.NTUSP;
  const int NTUGM = ws.NTUGM;
  const int NTURW = ws.NTURW;
  if (NTUSP < 1 || NTUGM < 1 || NTURW < 1) return;
  writeTraceBlock(std::string("S/R ") + name, {});
  const std::vector<int>& states = ws.iitcn();
  const auto row = [&](int r) {
    writeTraceBlock("IITCN(0:NTUSP,1:NTUGM," + std::to_string(r) + ")", {});
    const std::size_t at = ws.nodeIndex(0, 1, r);
    DARRPB(std::span<const int>(states.data() + at, static_cast<std::size_t>(NTUSP + 1) * NTUGM), 0,
           NTUSP, NTUSP, 1, NTUGM, NTUGM, unit);
  };
  if (NTUGM >= 2) row(1);
  if (NTURW >= 2) {
    const int middle = NTUGM / 2 + 1;
    writeTraceBlock("", {}, {{"NTUGM/2=", middle}});
    std::vector<int> column;
    column.reserve(static_cast<std::size_t>(NTUSP + 1) * NTURW);
    for (int r = 1; r <= NTURW; ++r)
      for (int k = 0; k <= NTUSP; ++k)
        column.push_back(ws.IITCN(k, middle, r));
    DARRPB(column, 0, NTUSP, NTUSP, 1, NTURW, NTURW, unit);
  }
  if (NTUGM >= 2) row(NTURW);
}

void writeTestLines(const Scheme& s, const MarchCase& mc, const MarchWorkingSet& ws,
                    const ConvergenceMeasures& cm, const TestTrace& t, float SHTSI, float SHTSO,
                    int IIT, int JITMX) {
  const float end = s.forward ? SHTSO : SHTSI;
  const auto history = [&] {
    writeTraceBlock("", {{"ERTSOV", cm.ERTSOV}, {"ERTSAV", t.ERTSAV}, {"ERTSMX", cm.ERTSMX}},
                    {{"IIT", IIT}, {"IERMX", t.IERMX}, {"JERMX", t.JERMX}, {"KERMX", t.KERMX}});
  };
  const auto nodeLine = [&] {
    writeTraceBlock(
        "", {{"BDFTSA", t.BDFTSA}, {"BDFTS", t.BDFTS}, {"ERROR", t.error}, {"SHRTST", mc.SHRTS}},
        {{"NITCN", cm.NITCN}, {"NITOS", cm.NITOS}});
  };
  if (s.forward && on(mc, 4) && !on(mc, 3)) {
    if (IIT == 1) writeTraceBlock(std::string("S/R ") + s.test + " ITERATION HISTORY", {});
    history();
  } else if (on(mc, 4) && on(mc, 3) && JITMX != 1) {
    if (IIT == 1) {
      for (const char* line :
           {"IIT    ITERATION NUMBER", "ERTSOV OVERALL PERCENT.ABS.ITERATION ERROR FOR THE EXCH",
            "ERTSAV AVERAGE ABSOLUTE PERCENTAGE ERROR",
            "ERTSMX MAX.PERCENTAGE ABS. ERROR FOR ANY TUBE STEP",
            "IERMX  STEP AT WHICH ERTSMX OCCURS", "JERMX  TUBE AT WHICH ERTSMX OCCURS",
            "KERMX  ROW AT WHICH ERTSMX OCCURS"})
        writeTraceBlock(line, {});
    }
    history();
    const std::string difference = std::string(s.previousName) + (s.forward ? "-SHTSO" : "-SHTSI");
    writeTraceBlock("",
                    {{s.previousName, t.previous},
                     {"SHTSI", SHTSI},
                     {"SHTSO", SHTSO},
                     {difference.c_str(), t.previous - end},
                     {"SHTSI-SHTSO", SHTSI - SHTSO}},
                    {{"NTUGT", mc.NTUGT}, {"NTUSP", mc.NTUSP}});
    nodeLine();
  }
  if (on(mc, 3) && JITMX == 1) {
    history();
    nodeLine();
  }
  if (on(mc, 5)) writeNodeStates(ws, s.test);
}

// A span the rule below has not moved off zero (an enthalpy so large that
// 100 J/kg is below its resolution) is taken as the 100 J/kg the rule aims at.
float nonZeroSpan(float d) { return std::fabs(d) < 1e-5f ? -100.0f : d; }

// The convergence test. SHTSI and SHTSO are the inlet and outlet enthalpies;
// the degenerate balance lowers SHTSI (the given one forward, the computed
// one backward). Nodes are visited in the direction of the flow of each
// group's pass; the pass-inlet node is brought up to date without a test.
void convergenceTest(const Scheme& s, const MarchCase& mc, MarchWorkingSet& ws, float& SHTSI,
                     float SHTSO, ConvergenceMeasures& cm, int IIT, int JITMX,
                     float relaxation = 1.0f) {
  cm.NITCN = 0;
  cm.NITOS = 0;
  cm.ERTSMX = 0.0f;
  TestTrace t;
  if (std::fabs(SHTSI - SHTSO) < 1e-5f) SHTSI = SHTSO - 100.0f;
  const float span = nonZeroSpan(SHTSI - SHTSO);
  const int NTUSP = ws.NTUSP;
  t.BDFTSA = span / static_cast<float>(std::max(mc.NTSPS * NTUSP, 1));
  // Relaxed nodes moved only that share of the change the march asked for:
  // the tolerance is held against the whole change.
  const float tolerance = mc.SHRTS * relaxation;
  const TubeGroups& tg = tubeGroups;
  float sum = 0.0f;
  for (int g = 1; g <= ws.NTUGT; ++g) {
    const int pass = tg.listEntry(1, g);
    const int r = tg.listEntry(2, g);
    const int j = tg.listEntry(3, g);
    if (r < 1 || r > ws.NTURW || j < 1 || j > ws.NTUGM) continue;
    const bool odd = pass % 2 == 1;
    const int step = odd ? 1 : -1;
    const int k0 = odd ? 1 : NTUSP - 1;
    for (int n = 0; n < NTUSP; ++n) {
      const int k = k0 + step * n;
      const float BDFTS = ws.SHTSS(k, j, r) - ws.SHTSU(k, j, r);
      const float e = std::fabs(BDFTS / t.BDFTSA) * 100.0f;
      int& state = ws.IITCN(k, j, r);
      if (e < tolerance) {
        state = state <= 2 ? 2 : 3;
        ++cm.NITCN;
      } else {
        state = state <= 2 ? 1 : 5;
      }
      const float last = ws.DFTSSH(k, j, r);
      if (IIT >= 5 && std::fabs(last) > 1e-5f && std::fabs((BDFTS - last) / last) > 1.0f) {
        if (e < tolerance) {
          state = 3;
        } else {
          state = 4;
          ++cm.NITOS;
        }
      }
      sum += std::fabs(BDFTS);
      if (e > std::fabs(cm.ERTSMX)) {
        cm.ERTSMX = 100.0f * BDFTS / t.BDFTSA;
        t.IERMX = k;
        t.JERMX = j;
        t.KERMX = r;
      }
      if (n == 0) {
        const int inlet = k0 - step;
        ws.DFTSSH(inlet, j, r) = ws.SHTSS(inlet, j, r) - ws.SHTSU(inlet, j, r);
        ws.SHTSU(inlet, j, r) = ws.SHTSS(inlet, j, r);
      }
      ws.DFTSSH(k, j, r) = BDFTS;
      ws.SHTSU(k, j, r) = ws.SHTSS(k, j, r);
      t.BDFTS = BDFTS;
      t.error = e;
    }
  }
  t.ERTSAV = 100.0f * sum / (static_cast<float>(std::max(ws.NTUGT * NTUSP, 1)) * t.BDFTSA);
  const float end = s.forward ? SHTSO : SHTSI;
  t.previous = cm.previousEnd;
  cm.ERTSOV = 100.0f * (cm.previousEnd - end) / span;
  writeTestLines(s, mc, ws, cm, t, SHTSI, SHTSO, IIT, JITMX);
  cm.previousEnd = end;
}

// Watches the error of the end enthalpy for a limit cycle: an error above
// the tolerance that repeats itself, within 2 %, with a period of 2 to
// kLongestPeriod tests over two periods. A converging iteration shrinks its
// error and is never taken for one. Each cycle seen halves the relaxation of
// the nodes that oscillate (down to kLeastRelaxation), so that the iterates
// close in on the state between those they swing between.
class CycleWatch {
 public:
  float relaxation() const { return relaxation_; }

  void test(float ERTSOV, float tolerance) {
    if (!(std::fabs(ERTSOV) >= tolerance)) {
      count_ = 0;
      return;
    }
    if (count_ == kKept) {
      for (int i = 1; i < kKept; ++i)
        errors_[i - 1] = errors_[i];
      --count_;
    }
    errors_[count_++] = ERTSOV;
    for (int period = 2; period <= kLongestPeriod; ++period) {
      if (count_ < 2 * period) break;
      bool repeats = true;
      for (int i = count_ - period; i < count_ && repeats; ++i) {
        const float a = errors_[i];
        const float b = errors_[i - period];
        repeats = std::fabs(a - b) <= kSame * std::max(std::fabs(a), std::fabs(b));
      }
      if (!repeats) continue;
      relaxation_ = std::max(0.5f * relaxation_, kLeastRelaxation);
      count_ = 0;
      return;
    }
  }

 private:
  static constexpr int kLongestPeriod = 8;
  static constexpr int kKept = 2 * kLongestPeriod;
  static constexpr float kSame = 0.02f;
  static constexpr float kLeastRelaxation = 1.0f / 256.0f;
  float errors_[kKept] = {};
  int count_ = 0;
  float relaxation_ = 1.0f;
};

// The iteration. hStart is the enthalpy at the starting end (SHTSI forward,
// SHTSO backward), hEnd the one the sweeps compute. The first iteration
// number follows the sweep number of the counter-current scheme (0 for a
// plain rating); a sweep of that scheme other than the last forward one runs
// a single iteration. Convergence is declared at iteration 9 at the
// earliest; the iteration after it is the final one.
void iterate(const Scheme& s, const MarchCase& mc, MarchWorkingSet& ws, int JSWEEP, float GDARI,
             float pStart, float& hStart, float& pEnd, float& hEnd, int& JDSTS, int& IERFTL) {
  if (on(mc, 5)) {
    writeTraceBlock(std::string("S/R ") + s.iteration + " INPUT TRACE", {},
                    {{"JCNVG", mc.JCNVG},
                     {"JDSTS", JDSTS},
                     {"JMNTR(2)", mc.JMNTR(2)},
                     {"JMNTR(4)", mc.JMNTR(4)},
                     {"MONTR", mc.MONTR}});
  }
  const int IITMX = mc.IITMX;
  int IIT = JSWEEP <= 1 ? 0 : JSWEEP - 1;
  // A sweep that could run no iteration would leave results that no march
  // computed: the case stops instead.
  if (IIT >= IITMX) {
    raiseStatusMessage(5503, IERFTL, {}, {IITMX});
    return;
  }
  const bool singleIteration = s.forward ? JSWEEP == 2 : (JSWEEP == 1 || JSWEEP == 3);
  const MarchIterationCallees& callees = marchIterationCallees();
  const MarchIterationCallees::Sweep& sweep = s.forward ? callees.MFITCC : callees.MBITCC;
  const int nodesTested = ws.NTUSP * ws.NTUGT;

  int JITMX = 0;
  ConvergenceMeasures cm;
  CycleWatch cycle;
  clearUnitSums();
  while (JITMX < 2 && IIT < IITMX) {
    ++IIT;
    if (IIT >= IITMX) JITMX = 1;
    cm.NITCN = 0;
    cm.NITOS = 0;
    if (JITMX == 1) startFinalIteration(mc);

    const SweepControl sc{IIT, JITMX, JDSTS, 0, cycle.relaxation()};
    sweep(mc, ws, sc, pStart, hStart, pEnd, hEnd, IERFTL);
    if (IERFTL != 2) return;
    if (IIT > 1) {
      callees.PXACAL(GDARI, mc.GFARF, mc.PSARIU, ws.field, IERFTL);
      if (IERFTL != 2) return;
    }
    if (s.forward)
      convergenceTest(s, mc, ws, hStart, hEnd, cm, IIT, JITMX, sc.relaxation);
    else
      convergenceTest(s, mc, ws, hEnd, hStart, cm, IIT, JITMX, sc.relaxation);
    if (!mainIterationCheck(IIT, cm.ERTSOV, IERFTL)) return;
    if (IIT >= 5) cycle.test(cm.ERTSOV, mc.SHRTO);

    if (JITMX > 0 || singleIteration) {
      JITMX = 2;
    } else if (std::fabs(cm.ERTSOV) < mc.SHRTO * sc.relaxation) {
      if (JDSTS == 1) {
        JDSTS = 4;
      } else if (JDSTS == 3) {
        JDSTS = 5;
      } else if (IIT >= 9 && (mc.JCNVG == 2 || cm.NITCN >= nodesTested)) {
        JITMX = 1;
      }
    }
    if (JITMX == 1) clearUnitSums();
  }
  if (IIT >= IITMX) raiseStatusMessage(s.limitMessage, IERFTL, {}, {IIT});
}

}  // namespace

void MFITBB(const MarchCase& mc, MarchWorkingSet& ws, int JSWEEP, float GDARI, float PSTSPI,
            float& SHTSI, float& PSTSPO, float& SHTSO, int& JDSTS, int& IERFTL) {
  iterate(kForward, mc, ws, JSWEEP, GDARI, PSTSPI, SHTSI, PSTSPO, SHTSO, JDSTS, IERFTL);
}

void MBITBB(const MarchCase& mc, MarchWorkingSet& ws, int JSWEEP, float GDARI, float PSTSPE,
            float SHTSO, float& PSTSPF, float& SHTSI, int& JDSTS, int& IERFTL) {
  iterate(kBackward, mc, ws, JSWEEP, GDARI, PSTSPE, SHTSO, PSTSPF, SHTSI, JDSTS, IERFTL);
}

void MFITBE(const MarchCase& mc, MarchWorkingSet& ws, float& SHTSI, float SHTSO,
            ConvergenceMeasures& cm, int IIT, int JITMX) {
  convergenceTest(kForward, mc, ws, SHTSI, SHTSO, cm, IIT, JITMX);
}

void MBITBE(const MarchCase& mc, MarchWorkingSet& ws, float& SHTSI, float SHTSO,
            ConvergenceMeasures& cm, int IIT, int JITMX) {
  convergenceTest(kBackward, mc, ws, SHTSI, SHTSO, cm, IIT, JITMX);
}

}  // namespace keld::engine
