#include "engine/thermal/thermal_phases.h"

#include <gtest/gtest.h>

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
#include "engine/thermal/calc_seams.h"
#include "platform/fileio.h"
#include "platform/tests/fp_traps.h"

namespace keld::engine {
namespace {

constexpr int kErrorsUnit = 23;
constexpr int kMonitorUnit = 14;

const MessageRecord& recordOf(int number) {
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
TEST_F(ThermalPhases, AStepNotInThisBuildSaysSoAndIsFatal) {
  resetCalcSeams();
  platform::openUnitMemory(kMonitorUnit, "NORVMN");
  qcntrl.JOPTNQ = 9;
  qgunit.JFOTSQ = 2;
  int status = 2;
  MAINSW(status);
  EXPECT_EQ(status, 1);
  const std::string line = " MFITAA: the forward marching scheme is not available in this build";
  EXPECT_EQ(monitor, std::vector<std::string>{line});
  EXPECT_EQ(*platform::memoryRecords(kMonitorUnit), std::vector<std::string>{line});

  monitor.clear();
  status = 2;
  UACALC(status);
  EXPECT_EQ(status, 1);
  ASSERT_EQ(monitor.size(), 2u) << "the heat loads and the weights";
  EXPECT_EQ(monitor[0].rfind(" UQCALC: ", 0), 0u);
  EXPECT_EQ(monitor[1].rfind(" UWCALC: ", 0), 0u);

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

}  // namespace
}  // namespace keld::engine
