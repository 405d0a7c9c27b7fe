#include "engine/thermal/thermal_phases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/messages.h"
#include "engine/control/seams.h"
#include "engine/thermal/bundle_geometry.h"
#include "engine/thermal/calc_seams.h"
#include "platform/fileio.h"
#include "platform/tests/fp_traps.h"

namespace keld::engine {
namespace thermal_phases_test {

constexpr int kErrorsUnit = 23;
constexpr int kMonitorUnit = 14;

MessageRecord& recordOf(int number) {
  return messageRecords.records[static_cast<std::size_t>(messageIndex(number))];
}

// Every seam of the thermal calculation replaced by a double that records its
// call and leaves the status word that the test gives it (2 by default).
class ThermalPhases : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    results.clear();
    actions.clear();
    monitor.clear();
    resetCommons();
    resetSeams();
    resetCalcSeams();
    platform::closeAllUnits();
    qdvice.MWARNQ = kErrorsUnit;
    qdvice.MONTRQ = kMonitorUnit;
    platform::openUnitMemory(kErrorsUnit, "NORVER");
    engineSeams().MonitorPrintLine = [this](std::string_view t) { monitor.emplace_back(t); };
    CalcSeams& s = calcSeams();
    const auto step = [this](const char* name) {
      return [this, name](int& status) {
        calls.emplace_back(name);
        const auto found = results.find(name);
        if (found != results.end()) status = found->second;
        if (const auto act = actions.find(name); act != actions.end()) act->second();
      };
    };
    s.IRTGRP = step("IRTGRP");
    s.IPASSC = step("IPASSC");
    s.IQLOAD = step("IQLOAD");
    s.MFITAA = step("MFITAA");
    s.MBITAA = step("MBITAA");
    s.MCITAA = step("MCITAA");
    s.MAOPT2 = step("MAOPT2");
    s.MAOPT3 = step("MAOPT3");
    s.MAOPT4 = step("MAOPT4");
    s.MAOPT5 = step("MAOPT5");
    s.MAOPT6 = step("MAOPT6");
    s.MAOPT7 = step("MAOPT7");
    s.MAOPT8 = step("MAOPT8");
    s.MDXPER = step("MDXPER");
    s.MDTPER = step("MDTPER");
    s.UQCALC = step("UQCALC");
    s.UAPROP = step("UAPROP");
    s.UAFANS = step("UAFANS");
    s.UCWOUT = step("UCWOUT");
    s.UWCALC = step("UWCALC");
    s.WRTSAH = [this](int mode) { calls.push_back("WRTSAH " + std::to_string(mode)); };
  }
  void TearDown() override {
    platform::closeAllUnits();
    platform::takeIoFailure();
    resetCalcSeams();
    resetSeams();
    resetCommons();
  }

  // The numbers of the fatal messages printed to the errors-and-warnings file.
  std::vector<int> fatalMessages() const {
    std::vector<int> numbers;
    if (const std::vector<std::string>* lines = platform::memoryRecords(kErrorsUnit)) {
      for (const std::string& l : *lines) {
        int n = 0;
        if (std::sscanf(l.c_str(), " ** FATAL ERROR %d **", &n) == 1) numbers.push_back(n);
      }
    }
    return numbers;
  }

  std::vector<std::string> calls;
  std::map<std::string, int> results;                    // status a double leaves
  std::map<std::string, std::function<void()>> actions;  // what a double does besides
  std::vector<std::string> monitor;
};

struct Route {
  int option;
  int JFOTSQ;
  int JSHTUQ;
  std::vector<std::string> calls;
  std::vector<int> fatal;
  const char* why;
};

TEST_F(ThermalPhases, MainCalculationsTakeTheRouteOfTheOption) {
  const Route routes[] = {
      {0, 1, 0, {"MFITAA"}, {}, "option 0 marches forward even counter-current"},
      {0, 3, 0, {"MFITAA"}, {}, "option 0, one pass"},
      {1, 1, 0, {"MBITAA"}, {}, "option 1 through MAOPT1: the backward scheme"},
      {2, 1, 0, {"MAOPT2"}, {}, "natural convection"},
      {3, 2, 0, {"MAOPT3"}, {}, "tubeside flowrate"},
      {4, 2, 0, {"MAOPT4"}, {}, "X-side flowrate"},
      {5, 2, 0, {"MAOPT5"}, {}, "tubeside fouling resistance"},
      {6, 2, 0, {"MAOPT6"}, {}, "X-side face velocity"},
      {7, 2, 0, {"MAOPT7"}, {}, "X-side bundle pressure drop"},
      {8, 2, 0, {"MAOPT8"}, {}, "checking option"},
      {9, 1, 0, {"MCITAA"}, {}, "standard simulation, counter-current"},
      {9, 2, 0, {"MFITAA"}, {}, "standard simulation, co-current"},
      {9, 3, 0, {"MFITAA"}, {}, "standard simulation, one pass"},
      {10, 1, 0, {"MDXPER", "MDTPER"}, {}, "design with circular tubes"},
      {10, 1, 1, {}, {3525}, "design with oval tubes stops before any design work"},
      {10, 1, 2, {}, {3525}, "design with flat tubes"},
      {11, 1, 0, {}, {}, "no such option"},
      {-1, 1, 0, {}, {}, "no such option"},
  };
  for (const Route& r : routes) {
    SCOPED_TRACE(r.why);
    SetUp();
    qcntrl.JOPTNQ = r.option;
    qgunit.JFOTSQ = r.JFOTSQ;
    qgtube.JSHTUQ = r.JSHTUQ;
    qcntrl.JFINLQ = 1;
    int status = 2;
    MAINSW(status);
    EXPECT_EQ(calls, r.calls);
    EXPECT_EQ(fatalMessages(), r.fatal);
    EXPECT_EQ(status, r.fatal.empty() ? 2 : 1);
    EXPECT_EQ(qcntrl.JFINLQ, 0);
  }
}

// The status that the chosen routine leaves is the main calculations'; the
// design candidates follow only an X-side design flow that carries on.
TEST_F(ThermalPhases, MainCalculationsReturnTheStatusOfTheirRoute) {
  qcntrl.JOPTNQ = 10;
  results["MDXPER"] = 1;
  int status = 2;
  MAINSW(status);
  EXPECT_EQ(calls, std::vector<std::string>{"MDXPER"});
  EXPECT_EQ(status, 1);

  SetUp();
  qcntrl.JOPTNQ = 3;
  results["MAOPT3"] = 1;
  status = 2;
  MAINSW(status);
  EXPECT_EQ(status, 1);
}

struct FinalCase {
  int option;
  int uqcalc;  // status left by UQCALC
  int uaprop;  // status left by UAPROP
  int dump;    // JMNTRQ(20)
  std::vector<std::string> calls;
  bool dimensions;
  int status;
  const char* why;
};

TEST_F(ThermalPhases, FinalCalculationsSkipToTheDumpAndTheWeightsAfterAFatalStatus) {
  const FinalCase cases[] = {
      {9, 2, 2, 2, {"UQCALC", "UAPROP", "UAFANS", "UWCALC"}, true, 2, "every step"},
      {9, 2, 2, 1, {"UQCALC", "UAPROP", "UAFANS", "UCWOUT", "UWCALC"}, true, 2, "with the dump"},
      {2, 2, 2, 2, {"UQCALC", "UAPROP", "UWCALC"}, true, 2, "natural convection: no fans"},
      {9, 1, 2, 1, {"UQCALC", "UCWOUT", "UWCALC"}, false, 1, "heat loads fatal"},
      {9, 1, 2, 2, {"UQCALC", "UWCALC"}, false, 1, "heat loads fatal, no dump"},
      {0, 2, 1, 1, {"UQCALC", "UAPROP", "UCWOUT", "UWCALC"}, false, 1, "properties fatal"},
  };
  for (const FinalCase& c : cases) {
    SCOPED_TRACE(c.why);
    SetUp();
    qcntrl.JOPTNQ = c.option;
    qmontr.JMNTRQ.fill(2);
    qmontr.JMNTRQ(20) = c.dump;
    qgbund.DDBNLQ = 6.0f;
    qgbund.DDBNHQ = 0.3f;
    results["UQCALC"] = c.uqcalc;
    results["UAPROP"] = c.uaprop;
    int status = 2;
    UACALC(status);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(whunit.DDUNLW, c.dimensions ? 6.0f : 0.0f);
    EXPECT_EQ(whunit.DDUNDW, c.dimensions ? 0.3f : 0.0f);
  }
}

// Length: the bundle and both header depths; width: the bundles side by side
// in every bay with 0.1524 m (6 in) of frame each, none without fans; depth:
// the bundle's. By hand: 6.096 + 0.3 + 0.15 = 6.546 m; (2.4 + 0.1524) x 2 x 3
// = 15.3144 m; without fans 2.4 x 2 x 3 = 14.4 m.
TEST_F(ThermalPhases, UnitDimensionsOfTheFinalCalculations) {
  qcntrl.JOPTNQ = 9;
  qgbund.DDBNLQ = 6.096f;
  qgbund.DDBNWQ = 2.4f;
  qgbund.DDBNHQ = 0.254f;
  qgunit.DDHDIQ = 0.3f;
  qgunit.DDHDOQ = 0.15f;
  qgunit.NBNBYQ = 2;
  qgunit.NBYUNQ = 3;
  qgunit.JTPFAQ = 1;
  int status = 2;
  UACALC(status);
  EXPECT_FLOAT_EQ(whunit.DDUNLW, 6.546f);
  EXPECT_FLOAT_EQ(whunit.DDUNWW, 15.3144f);
  EXPECT_FLOAT_EQ(whunit.DDUNDW, 0.254f);
  qgunit.JTPFAQ = 3;
  UACALC(status);
  EXPECT_FLOAT_EQ(whunit.DDUNWW, 14.4f);
}

// The defaults: a calculation step that this build does not contain is fatal
// and names itself on the run monitor and in the monitor file; the
// front-header page only says once per case that it is missing.
TEST_F(ThermalPhases, EveryStepIsBuiltAndAMissingPageSaysSo) {
  resetCalcSeams();
  platform::openUnitMemory(kMonitorUnit, "NORVMN");
  // The outer iteration of option 2 is the real one: on empty blocks its
  // input check of its options stops it with its own message.
  qcntrl.JOPTNQ = 2;
  int status = 2;
  MAINSW(status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(monitor.empty());
  EXPECT_EQ(fatalMessages(), std::vector<int>{3527});

  monitor.clear();
  status = 2;
  UACALC(status);
  EXPECT_EQ(status, 1);
  // Every step of the final calculations is built: on the empty bundle the
  // heat loads stop with their own message.
  EXPECT_TRUE(monitor.empty());

  monitor.clear();
  for (int k = 0; k < 2; ++k)
    calcSeams().WRTSAH(1);
  ASSERT_EQ(monitor.size(), 1u);
  EXPECT_EQ(monitor[0], " WRTSAH: the front header page (an optional output; the case goes on) "
                        "is not available in this build");
  newCalcCase();
  calcSeams().WRTSAH(1);
  EXPECT_EQ(monitor.size(), 2u) << "once more in the next case";
}

// ---------------------------------------------------------------------------
// Initial calculations on a bundle set up as the input transfer leaves it.

constexpr int kConnectionUnit = 70;

// The bundle of the example deck's glycol cooler: 92 tubes of 25.4 mm in 4
// rows, staggered at 30 degrees on a 63.5 mm transverse pitch, integral fins
// 57.15 mm over the tips, 0.4 mm thick, 433 per m; 4 passes of one row;
// tubes 6.096 m long, 5.944 m finned, 10 steps; no X-side fouling, no
// radiation, uniform X-side inlet at 30 C.
class InitialCalculations : public ThermalPhases {
 protected:
  void SetUp() override {
    ThermalPhases::SetUp();
    QGBUND& b = qgbund;
    QGTUBE& t = qgtube;
    QGUNIT& u = qgunit;
    b.NTUBNQ = 92;
    b.NTURWQ = 4;
    b.NTSPSQ = 4;
    b.JTPBNQ = 2;
    b.JLYBNQ = 1;
    b.NTURPQ = 1;
    b.NTUTRQ = 23;
    t.NFNTPQ = 1;
    t.NFNLRQ(1) = 4;
    t.JTPFNQ(1) = 1;
    t.DITUIQ(1) = 0.02118f;
    t.DITUEQ(1) = 0.0254f;
    t.DIFNRQ(1) = 0.0254f;
    t.DIFNTQ(1) = 0.05715f;
    t.ZDFNFQ(1) = 433.0f;
    t.ZDFNTQ(1) = 0.0004f;
    t.ARENFQ(1) = 1.0f;
    t.YDTUPQ = 0.0635f;
    t.ANLYTQ = 30.0f;
    t.XDTUPQ = 1e-20f;
    t.NTUSPQ = 10;
    t.ZDTUEQ = 5.944f;
    t.ZDTUTQ = 6.096f;
    u.JBNUBQ = 1;
    u.JTPHDQ = 1;
    u.JFOTSQ = 1;
    u.DDHDIQ = 1e-20f;
    u.DDHDOQ = 1e-20f;
    qcntrl.JOPTNQ = 9;
    qcntrl.JSWXRQ = 2;
    qcntrl.JUNOPQ = 1;
    qcntrl.JDSTSQ = 2;
    qcntrl.JPHTSQ = 1;
    qcntrl.JUCONQ = 2;
    qdvice.MWOUTQ = 2;
    qdvice.MUCONQ = kConnectionUnit;
    qmontr.JMNTRQ.fill(2);
    qairdv.JIDARQ = 2;
    uarinl.TTARIU = 303.15f;
    // The header set-up leaves a flow area at every pass boundary.
    actions["IPASSC"] = [] {
      for (int m = 1; m < qgbund.NTSPSQ; ++m)
        qgunit.ACHDPQ(m) = 0.01f;
    };
  }

  int run() {
    int status = 2;
    INICAL(status);
    return status;
  }
};

// A clean case runs every step in order up to the humid-air inlet; the
// geometry steps fill the fin type, the reference configuration and every
// row. The tube-side flow area uses the engine's pi/4 = 0.7853975.
TEST_F(InitialCalculations, ACleanCaseRunsEveryStepInOrder) {
  platform::test::FpTraps traps;
  recordOf(3062).occurrences = 4;  // of an earlier case
  ASSERT_EQ(run(), 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"IRTGRP", "IPASSC", "IQLOAD"}));
  EXPECT_EQ(fatalMessages(), std::vector<int>{});
  EXPECT_EQ(recordOf(3062).occurrences, 0) << "the counts of the previous case are cleared";
  EXPECT_EQ(qgtube.ACTUIQ(1), 0.7853975f * 0.02118f * 0.02118f);
  EXPECT_EQ(qgtube.DIFNTQ(1), 0.05715f);
  EXPECT_GT(qgtube.ARRTBQ(1), 20.0f);
  EXPECT_GT(qgtube.ACBNSQ(0), qgtube.ACBNSQ(1)) << "the reference row has twice the pitch";
  for (int r = 1; r <= 4; ++r)
    EXPECT_EQ(qxfoul.AFRTBQ(r), qgtube.ARRTBQ(1)) << "row " << r;
  EXPECT_EQ(uarinl.TTARAU, 303.15f);

  // The design option has no tube map and no pass set-up.
  SetUp();
  qcntrl.JOPTNQ = 10;
  ASSERT_EQ(run(), 2);
  EXPECT_EQ(calls, std::vector<std::string>{"IQLOAD"});
}

// The fatal status of a later step ends the initial calculations at once.
TEST_F(InitialCalculations, AFatalStepEndsThemAtOnce) {
  for (const char* step : {"IRTGRP", "IPASSC", "IQLOAD"}) {
    SCOPED_TRACE(step);
    SetUp();
    results[step] = 1;
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(calls.back(), step);
  }
}

struct FinCase {
  int JTPBNQ;
  int finType;
  float tip;
  float XDTUPQ;
  float ARENFQ;
  std::vector<int> fatal;
  int warnings3062;
  const char* why;
};

// In line the diagonal pitch is the transverse pitch, 63.5 mm.
TEST_F(InitialCalculations, FinTipsAndEnhancementAreCheckedPerFinType) {
  const FinCase cases[] = {
      {1, 1, 0.0635f, 0.07f, 1.0f, {}, 0, "a tip equal to the diagonal pitch passes"},
      {1, 1, 0.0636f, 0.07f, 1.0f, {3027}, 0, "a larger tip stops the case"},
      {1, 1, 0.0635f, 0.06f, 1.0f, {3069}, 0, "in line the longitudinal pitch too"},
      {1, 8, 0.0700f, 0.06f, 1.0f, {}, 0, "a plain tube has no fin tip"},
      {1, 7, 0.0700f, 0.06f, 1.0f, {}, 0, "nor has a tube in plate fins"},
      {2, 1, 0.0636f, 0.07f, 1.0f, {3027}, 0, "staggered: no longitudinal check"},
      {1, 1, 0.0500f, 0.07f, 1.00001f, {}, 0, "an enhancement of 1.00001 is none"},
      {1, 1, 0.0500f, 0.07f, 1.0001f, {}, 1, "1.0001 is one"},
      {1, 1, 0.0636f, 0.07f, 1.0001f, {3027}, 1, "the warning keeps the fatal status"},
  };
  for (const FinCase& c : cases) {
    SCOPED_TRACE(c.why);
    SetUp();
    qgbund.JTPBNQ = c.JTPBNQ;
    qgtube.ANLYTQ = c.JTPBNQ == 1 ? 90.0f : 30.0f;
    qgtube.XDTUPQ = c.XDTUPQ;
    qgtube.JTPFNQ(1) = c.finType;
    qgtube.DIFNTQ(1) = c.tip;
    qgtube.ARENFQ(1) = c.ARENFQ;
    const int status = run();
    EXPECT_EQ(fatalMessages(), c.fatal);
    EXPECT_EQ(status, c.fatal.empty() ? 2 : 1);
    EXPECT_EQ(calls.empty(), !c.fatal.empty()) << "a fatal fin type stops before the groups";
    EXPECT_EQ(recordOf(3062).occurrences, c.warnings3062);
    if (c.warnings3062 > 0) {
      EXPECT_EQ(recordOf(3062).intValues(1), 1);
      EXPECT_EQ(recordOf(3062).realValues(1), c.ARENFQ);
    }
  }
  // The tip message names its fin type: 3028 for the second.
  SetUp();
  qgbund.JTPBNQ = 1;
  qgtube.ANLYTQ = 90.0f;
  qgtube.XDTUPQ = 0.07f;
  qgtube.NFNTPQ = 2;
  qgtube.NFNLRQ(1) = 2;
  qgtube.NFNLRQ(2) = 4;
  for (FArray<float, 4>* a :
       {&qgtube.DITUIQ, &qgtube.DITUEQ, &qgtube.DIFNRQ, &qgtube.ZDFNFQ, &qgtube.ZDFNTQ})
    (*a)(2) = (*a)(1);
  qgtube.ARENFQ(2) = 1.0f;
  qgtube.JTPFNQ(2) = 1;
  qgtube.DIFNTQ(2) = 0.064f;
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(fatalMessages(), std::vector<int>{3028});
  EXPECT_EQ(recordOf(3028).realValues(1), 0.064f);
  EXPECT_EQ(recordOf(3028).realValues(2), 0.0635f);
}

struct SizeCase {
  int rows;
  int tubes;
  int passes;
  int NTUGT;
  int NTUGM;
  std::vector<int> values;  // of 3002; none when every check passes
  const char* why;
};

TEST_F(InitialCalculations, WorkingArraysAreCheckedAgainstTheirLimits) {
  const SizeCase cases[] = {
      {59, 59 * 113, 4, 1, 1, {20001, 20000}, "3 x 113 tubes x 59 rows is one too many"},
      {66, 66 * 101, 4, 1, 1, {13534, 13466}, "3 x 101 x 66 = 19998 passes the first check"},
      {4, 92, 50, 1, 1, {}, "2 x 50 passes is the limit"},
      {4, 92, 51, 1, 1, {102, 100}, "51 passes"},
      {4, 92, 4, 10000, 1, {}, "5 x 10000 groups is the limit"},
      {4, 92, 4, 10001, 1, {50005, 50000}, "10001 groups"},
      {4, 92, 4, 1, 1666, {}, "2 x 1666 groups in a row x 4 rows = 13328"},
      {4, 92, 4, 1, 1667, {13336, 13333}, "1667 groups in a row"},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.why);
    SetUp();
    qgbund.NTURWQ = c.rows;
    qgbund.NTUBNQ = c.tubes;
    qgbund.NTSPSQ = c.passes;
    qgtube.NFNLRQ(1) = c.rows;
    actions["IRTGRP"] = [&c] {
      tubeGroups.NTUGT = c.NTUGT;
      tubeGroups.NTUGM = c.NTUGM;
    };
    const int status = run();
    if (c.values.empty()) {
      EXPECT_EQ(status, 2);
      EXPECT_EQ(fatalMessages(), std::vector<int>{});
      continue;
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(fatalMessages(), std::vector<int>{3002});
    EXPECT_EQ(recordOf(3002).intValues(1), c.values[0]);
    EXPECT_EQ(recordOf(3002).intValues(2), c.values[1]);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "IPASSC"), 0);
  }
}

struct InletCase {
  int JIDARQ;
  float given;    // TTARIU before
  float average;  // TTARAU that the tube groups return
  float after;    // TTARIU after
  int warnings;
  const char* why;
};

TEST_F(InitialCalculations, AnInletDistributionWhoseMeanDiffersReplacesTheInletTemperature) {
  const InletCase cases[] = {
      {1, 300.0f, 300.5f, 300.0f, 0, "within 0.5 K the given temperature stays"},
      {1, 300.0f, 299.5f, 300.0f, 0, "also below"},
      {1, 300.0f, 300.53f, 300.53f, 1, "beyond 0.5 K the mean is used"},
      {2, 300.0f, 310.0f, 300.0f, 0, "without a distribution nothing changes"},
      {1, 1e-20f, 305.0f, 305.0f, 0, "a temperature not given takes the mean"},
  };
  for (const InletCase& c : cases) {
    SCOPED_TRACE(c.why);
    SetUp();
    qairdv.JIDARQ = c.JIDARQ;
    uarinl.TTARIU = c.given;
    actions["IRTGRP"] = [&c] { uarinl.TTARAU = c.average; };
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(uarinl.TTARIU, c.after);
    EXPECT_EQ(recordOf(3058).occurrences, c.warnings);
  }
  // After a fatal grouping the warning is still given and the case still stops.
  SetUp();
  qairdv.JIDARQ = 1;
  uarinl.TTARIU = 300.0f;
  results["IRTGRP"] = 1;
  actions["IRTGRP"] = [] { uarinl.TTARAU = 302.0f; };
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(recordOf(3058).occurrences, 1);
  EXPECT_EQ(calls, std::vector<std::string>{"IRTGRP"});
}

// No flow area between two passes: 3036 for each such boundary, the front
// header page when it is asked for, and no radiation, heat-load or humid-air
// set-up.
TEST_F(InitialCalculations, PassesWithoutAFlowAreaStopBeforeTheHeatLoad) {
  struct Case {
    int JPRTRQ2;
    int MWOUTQ;
    bool page;
  };
  for (const Case& c : {Case{1, 2, true}, Case{1, 1, false}, Case{2, 2, false}}) {
    SetUp();
    qcntrl.JPRTRQ(2) = c.JPRTRQ2;
    qdvice.MWOUTQ = c.MWOUTQ;
    actions["IPASSC"] = [] {
      qgunit.ACHDPQ(1) = 0.01f;
      qgunit.ACHDPQ(3) = 0.01f;
    };
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(fatalMessages(), std::vector<int>{3036});
    EXPECT_EQ(recordOf(3036).intValues(1), 2);
    EXPECT_EQ(recordOf(3036).intValues(2), 3);
    std::vector<std::string> expected{"IRTGRP", "IPASSC"};
    if (c.page) expected.push_back("WRTSAH 1");
    EXPECT_EQ(calls, expected);
  }
}

// The U-bend connection list of a bundle with U-bends in every pass described
// pass by pass, from the deck's U file, read again from its first record in
// every case; the header set-up that consumes it follows.
TEST_F(InitialCalculations, TheUbendListIsReadBeforeThePassSetUp) {
  const auto withFile = [this](std::vector<std::string> records) {
    SetUp();
    qcntrl.JUCONQ = 1;
    qgbund.JLYBNQ = 2;
    qgunit.JBNUBQ = 3;
    platform::openUnitMemory(kConnectionUnit, "aircooler.KDU", std::move(records));
  };
  withFile({"1-2-3-4      ", "5-6"});
  std::vector<int> atPassSetUp;
  actions["IPASSC"] = [&] {
    atPassSetUp.assign(qgunit.NTUPCQ.begin(), qgunit.NTUPCQ.begin() + 7);
    qgunit.ACHDPQ(1) = qgunit.ACHDPQ(2) = qgunit.ACHDPQ(3) = 0.01f;
  };
  EXPECT_EQ(run(), 2);
  EXPECT_EQ(atPassSetUp, (std::vector<int>{1, 2, 3, 4, 5, 6, 0}));
  qgunit.NTUPCQ.fill(0);
  EXPECT_EQ(run(), 2);
  EXPECT_EQ(qgunit.NTUPCQ(6), 6) << "the second case reads the file again";

  // Too many numbers for the list, and a record that is no chain.
  const std::string full = "1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16-17-18-19-20-";
  withFile(std::vector<std::string>(kTubeGroupsMax / 20 + 1, full));
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(fatalMessages(), std::vector<int>{3071});
  EXPECT_EQ(recordOf(3071).intValues(1), kTubeGroupsMax);
  EXPECT_EQ(recordOf(3071).intValues(2), kTubeGroupsMax / 20 + 1);
  EXPECT_EQ(qgunit.NTUPCQ(kTubeGroupsMax), 20);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "IPASSC"), 0);

  withFile({"1-2", "3 4"});
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(fatalMessages(), std::vector<int>{3072});
  EXPECT_EQ(recordOf(3072).intValues(1), 2);

  // An empty file, or U-bends not in every pass: the list is untouched.
  for (const int ubends : {3, 2}) {
    withFile(ubends == 3 ? std::vector<std::string>{} : std::vector<std::string>{"1-2"});
    qgunit.JBNUBQ = ubends;
    qgunit.NTUPCQ(1) = 77;
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(qgunit.NTUPCQ(1), 77);
  }
}

// The reference configuration needs two tubes in a row: one tube per row
// (NTURMQ / 2 = 0) and a first fin type with fewer tubes than two per row
// stop the case with their messages, with the floating-point traps on.
TEST_F(InitialCalculations, AReferenceRowOfFewerThanTwoTubesStopsTheCase) {
  platform::test::FpTraps traps;
  qgbund.NTUBNQ = 4;
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(fatalMessages(), std::vector<int>{3079});
  EXPECT_EQ(recordOf(3079).intValues(1), 1);
  EXPECT_TRUE(calls.empty());

  // Staggered with the extra tube in odd rows: 2 and 1 tubes in two rows.
  SetUp();
  qgbund.JTPBNQ = 4;
  qgbund.NTURWQ = 2;
  qgbund.NTUBNQ = 3;
  qgtube.NFNLRQ(1) = 2;
  qgbund.NTSPSQ = 1;
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(fatalMessages(), std::vector<int>{3080});
  EXPECT_EQ(recordOf(3080).intValues(1), 3);
  EXPECT_EQ(recordOf(3080).intValues(2), 2);
}

// Oval tubes: the inside diameter becomes the equivalent 4 A / P of the
// inside outline and the outside diameter keeps the ratio of the outside to
// the inside perimeter, by Ramanujan's perimeter with pi = 3.14159,
// computed here on its own.
TEST_F(InitialCalculations, NonCircularTubesGetEquivalentDiameters) {
  const auto perimeter = [](double a, double b) {
    a /= 2.0;
    b /= 2.0;
    const double h = (a - b) * (a - b) / ((a + b) * (a + b));
    return 3.14159 * (a + b) * (3.0 - std::sqrt(4.0 - h));
  };
  QGTUBE& t = qgtube;
  t.JSHTUQ = 1;
  t.DMTUEQ(1) = 0.036f;
  t.DNTUEQ(1) = 0.014f;
  t.DMTUIQ(1) = 0.034f;
  t.DNTUIQ(1) = 0.012f;
  t.DMFNDQ(1) = 0.056f;
  t.DNFNDQ(1) = 0.034f;
  t.DDFNRQ(1) = 0.0005f;
  t.DITUEQ(1) = 0.0f;
  t.DITUIQ(1) = 0.0f;
  t.DIFNTQ(1) = 0.0f;
  t.DIFNRQ(1) = 0.0f;
  t.YDTUPQ = 0.06f;
  ASSERT_EQ(run(), 2) << "no message";
  const double pIn = perimeter(0.034, 0.012);
  const double pOut = perimeter(0.036, 0.014);
  const double dh = 4.0 * 0.7853975 * 0.034 * 0.012 / pIn;
  EXPECT_NEAR(t.DITUIQ(1), dh, 1e-6 * dh);
  EXPECT_NEAR(t.DITUEQ(1), dh * pOut / pIn, 1e-6 * dh);
  EXPECT_EQ(t.DITUHQ(1), t.DITUIQ(1));
  EXPECT_NEAR(perimeter(4.0, 2.0), 9.6884, 5e-5) << "half axes 2 and 1";
}

}  // namespace thermal_phases_test
}  // namespace keld::engine
