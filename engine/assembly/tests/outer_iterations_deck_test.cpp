// The outer iterations of calculation options 2 to 8 through the assembled
// engine on the glycol cooler of the example deck, with the floating-point
// traps on: each option meets its target within its own criterion, and the
// reported results come from a final run with full convergence. What the main
// calculations leave is taken as MAINSW returns; the final calculations and
// the output phase stay behind their seams.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/assembly/engine_assembly.h"
#include "engine/assembly/tests/engine_run_support.h"
#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/fouling_blocks.h"
#include "engine/common/fixed_text.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/result_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/engrun.h"
#include "engine/control/messages.h"
#include "engine/control/seams.h"
#include "engine/inputphase/input_phase_seams.h"
#include "engine/propdata/property_seams.h"
#include "engine/thermal/calc_seams.h"
#include "engine/thermal/humid_air.h"
#include "engine/thermal/thermal_seams.h"
#include "keld_test_paths.h"
#include "platform/fileio.h"
#include "platform/tests/fp_traps.h"
#include "platform/tests/test_folder.h"

namespace keld::engine {
namespace outer_iterations_deck_test {

const std::string kExample = std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI";

std::vector<std::string> readLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

// Field `field` (1..6: columns 5-14, 15-24, ...) of a deck line.
void setField(std::string& line, int field, const char* text) {
  line.resize(std::max<std::size_t>(line.size(), 64), ' ');
  char buf[16];
  std::snprintf(buf, sizeof buf, "%10s", text);
  line.replace(4 + 10 * static_cast<std::size_t>(field - 1), 10, buf);
  while (!line.empty() && line.back() == ' ')
    line.pop_back();
}

// The first case of the example deck under run type `type`, with full
// convergence asked for (item 10.3 = 1, so that the options end with their
// final run), without its X-side inlet distribution (lines 601-604, which
// options 2, 4, 6 and 7 refuse) and with the tube-side outlet temperature
// (item 204.2, C) `outlet` when given.
std::vector<std::string> firstCase(const char* type, const char* outlet) {
  std::vector<std::string> out;
  bool tubeSide = false;
  for (std::string line : readLines(kExample)) {
    if (out.empty() && line.rfind("START", 0) != 0) continue;
    if (line.rfind("60", 0) == 0) continue;
    if (line.rfind("010 ", 0) == 0) setField(line, 3, "1");
    if (line.rfind("201 PROC S TUBESIDE", 0) == 0) tubeSide = true;
    if (tubeSide && outlet != nullptr && line.rfind("204 ", 0) == 0) {
      setField(line, 2, outlet);
      tubeSide = false;
    }
    out.push_back(line);
    if (line.rfind("EXEC", 0) == 0) break;
  }
  const std::size_t at = out.front().find("SIMU ");
  if (at != std::string::npos) out.front().replace(at, 5, type);
  out.push_back("FINISH");
  return out;
}

// What the main calculations of a case leave, and the runs of its scheme.
struct Outcome {
  bool ran = false;
  int status = 0;
  int runs = 0;
  int lastJFINLQ = -1;
  int lastJCNVGQ = -1;
  float target = 0.0f;  // the specified outlet enthalpy as the driver started
  float startFlow = 0.0f;  // the tube-side flow GFTSIU as the driver started
  UTSINL inl;
  UTSOUT out;
  UPUNIT flows;
  UARINL airIn;
  int JPHAR = 0;
  FArray<float, 13> drops;
  float HTFACW = 0.0f, HTFRCW = 0.0f, HRTFIQ = 0.0f, VUXSRQ = 0.0f, PDXSRQ = 0.0f;
  float QDTSIQ = 0.0f;
  float ACBNFQ = 0.0f;
  int faceUnits = 0;
  std::vector<std::string> fatal;
  std::vector<int> warnings;
  MessageRecord beyondTables;  // the record of 3541 as the main calculations left it
  MessageRecord reynoldsRange;  // and of 4503
};

class OuterIterationsOnTheExample : public ::testing::Test {
 protected:
  void SetUp() override {
    test::startAssembledEngine(true);
    EngineSeams& s = engineSeams();
    const auto mainsw = s.MAINSW;
    s.MAINSW = [this, mainsw](int& status) {
      o.target = utsout.SHTSOU;
      o.startFlow = utsinl.GFTSIU;
      mainsw(status);
      take(status);
    };
    s.UACALC = [](int&) {};
    s.WOUTPT = [](int&, int&, RunControl&) {};
    CalcSeams& c = calcSeams();
    for (auto* scheme : {&c.MFITAA, &c.MCITAA}) {
      const auto real = *scheme;
      *scheme = [this, real](int& status) {
        ++o.runs;
        o.lastJFINLQ = qcntrl.JFINLQ;
        o.lastJCNVGQ = qcntrl.JCNVGQ;
        real(status);
      };
    }
  }
  void TearDown() override {
    platform::closeAllUnits();
    platform::takeIoFailure();
    resetSeams();
    resetPropertySeams();
    resetInputPhaseSeams();
    resetCalcSeams();
    resetCommons();
  }
  void take(int status) {
    o.ran = true;
    o.status = status;
    o.inl = utsinl;
    o.out = utsout;
    o.flows = upunit;
    o.airIn = uarinl;
    o.JPHAR = qcntrl.JPHARQ;
    o.drops = wpdarx.PDARXW;
    o.HTFACW = whunit.HTFACW;
    o.HTFRCW = whunit.HTFRCW;
    o.HRTFIQ = qtfoul.HRTFIQ;
    o.VUXSRQ = qpbund.VUXSRQ;
    o.PDXSRQ = qpbund.PDXSRQ;
    o.QDTSIQ = qtheat.QDTSIQ;
    o.ACBNFQ = qgbund.ACBNFQ;
    o.faceUnits = qgbund.NTURMQ * qgtube.NTUSPQ * qgunit.NBYUNQ * qgunit.NBNBYQ;
    for (const int n : {3504, 3505, 3506, 3519, 3521, 3522, 3541, 4031, 4503})
      if (messageRecords.records[static_cast<std::size_t>(messageIndex(n))].occurrences > 0)
        o.warnings.push_back(n);
    o.beyondTables = messageRecords.records[static_cast<std::size_t>(messageIndex(3541))];
    o.reynoldsRange = messageRecords.records[static_cast<std::size_t>(messageIndex(4503))];
  }
  Outcome run(const char* type, const char* outlet) {
    o = Outcome{};
    const std::string path = folder.file("CASE.KDI");
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      std::vector<std::string> deck = firstCase(type, outlet);
      if (edit) edit(deck);
      for (const std::string& line : deck)
        out << line << "\n";
    }
    resetCommons();
    RunControl rc;
    int a = 0, b = 0;
    {
      platform::test::FpTraps traps;
      ENGRUN(2, rc, path, folder.path(), folder.path(), folder.path(), "", "", "", 3, a, b);
    }
    for (const std::string& line : readLines(folder.file("CASE.KDE")))
      if (line.find(" ** FATAL") != std::string::npos) o.fatal.push_back(line);
    return o;
  }

  platform::test::TestFolder folder;
  Outcome o;
  std::function<void(std::vector<std::string>&)> edit;  // applied to each deck before it runs
};

float enthalpyError(const Outcome& r) {
  return std::fabs((r.out.SHTSOU - r.target) / (r.inl.SHTSIU - r.target));
}

// Each row states the option's target and checks the result against it.
TEST_F(OuterIterationsOnTheExample, EachOptionMeetsItsTarget) {
  struct Row {
    const char* type;
    const char* target;
    const char* outlet = nullptr;  // item 204.2 in place of the deck's
  };
  const Row rows[] = {
      {"SIM2 ", "X-side pressure changes without the fan within 1 % of the draught"},
      {"SIM3 ", "tube-side flow giving the outlet enthalpy within 0.001 (4 rows)"},
      {"SIM4 ", "X-side flow giving an outlet of 55 C within 0.001", "55."},
      {"SIM5 ", "fouling resistance giving an outlet of 60 C within 0.001", "60."},
      {"SIM6 ", "the X-side flow of a face velocity of 3.0 m/s, one run"},
      {"SIM7 ", "X-side flow giving log10 of the bundle drop within 1E-4 of log10 200 Pa"},
      {"CHEC ", "heat-transfer factor at which the load reaches the duty, to 0.001"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.target);
    const Outcome r = run(row.type, row.outlet);
    ASSERT_TRUE(r.ran);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.fatal, std::vector<std::string>{});
    const bool single = row.type[3] == '6';
    if (!single) {
      EXPECT_EQ(r.lastJFINLQ, 1) << "a final run";
      EXPECT_EQ(r.lastJCNVGQ, 1) << "with full convergence";
    }
    float result = 0.0f;
    switch (row.type[3]) {
    case '2': {
      float sum = 0.0f;
      for (int k = 1; k <= 13; ++k)
        if (k != 5) sum += r.drops(k);
      result = std::fabs(sum / r.drops(13));
      EXPECT_LE(result, 0.01f);
      EXPECT_GT(r.flows.GFARUU, 0.0f);
      EXPECT_FLOAT_EQ(r.flows.GFARFU, r.flows.GFARUU / 2.0f) << "two fans in the bay";
      break;
    }
    case '3':
    case '4':
    case '5':
      result = enthalpyError(r);
      EXPECT_LE(result, 0.001f);
      EXPECT_EQ(r.warnings, std::vector<int>{});
      break;
    case '6': {
      EXPECT_EQ(r.runs, 1);
      EXPECT_FLOAT_EQ(r.VUXSRQ, 3.0f);
      float rho = 0, rl = 0, cp = 0, cpl = 0, mu = 0, mul = 0, k = 0, kl = 0;
      int st = 2;
      AIRPRP(r.airIn.GHARIU, r.airIn.PSARIU, r.airIn.TTARIU, rho, rl, cp, cpl, mu, mul, k, kl,
             r.JPHAR, st);
      result = r.flows.GFARUU / (rho * r.ACBNFQ * static_cast<float>(r.faceUnits));
      EXPECT_NEAR(result, 3.0f, 1e-4f) << "face velocity, m/s";
      break;
    }
    case '7':
      EXPECT_FLOAT_EQ(r.PDXSRQ, 200.0f);
      result = static_cast<float>(std::fabs(1.0 - std::log10(r.drops(9)) / std::log10(200.0)));
      EXPECT_LE(result, 0.0001f);
      break;
    default: {
      result = r.HTFACW;
      const float rounded = std::round(r.HTFACW * 1000.0f) / 1000.0f;
      EXPECT_FLOAT_EQ(r.HTFACW, rounded) << "a resolution of 0.001";
      EXPECT_FLOAT_EQ(r.HTFRCW, 1.0f / r.HTFACW);
      EXPECT_LT(r.HTFACW, 2.0f);
      break;
    }
    }
    std::string warned;
    for (const int n : r.warnings)
      warned += " " + std::to_string(n);
    std::printf("  %s %-70s result %.6g after %d runs;%s\n", row.type, row.target, result, r.runs,
                warned.c_str());
  }
}

// Natural convection finds its own X-side flow: without one on the deck it
// starts from its estimate and reaches the same balance as with the deck's.
TEST_F(OuterIterationsOnTheExample, NaturalConvectionNeedsNoXsideFlow) {
  const Outcome given = run("SIM2 ", nullptr);
  ASSERT_TRUE(given.ran);
  edit = [](std::vector<std::string>& deck) {
    bool xside = false;
    for (std::string& line : deck) {
      if (line.rfind("201 PROC S X-SIDE", 0) == 0) xside = true;
      if (xside && line.rfind("202 ", 0) == 0) {
        setField(line, 2, "*");
        return;
      }
    }
    ADD_FAILURE() << "no X-side record 202";
  };
  const Outcome blank = run("SIM2 ", nullptr);
  ASSERT_TRUE(blank.ran) << (blank.fatal.empty() ? "" : blank.fatal.front());
  EXPECT_EQ(blank.fatal, std::vector<std::string>{});
  EXPECT_EQ(blank.status, 2);
  EXPECT_NEAR(blank.flows.GFARUU, given.flows.GFARUU, 0.01f * given.flows.GFARUU);
  std::printf("  natural convection: %.4f kg/s from the deck's flow, %.4f kg/s without one\n",
              given.flows.GFARUU, blank.flows.GFARUU);
}

// The tube-side flow option: everything that follows from the flow into the
// tubes, the header and nozzle flows among it, is that of the flow it
// converged to, not of the deck's; and without a flow on the deck it starts
// from its estimate and converges to the same flow.
TEST_F(OuterIterationsOnTheExample, TubeSideFlowOptionCarriesItsFlowToTheHeaders) {
  const Outcome given = run("SIM3 ", nullptr);
  ASSERT_TRUE(given.ran);
  ASSERT_EQ(given.fatal, std::vector<std::string>{});
  const float deckFlow = given.startFlow;
  EXPECT_GT(std::fabs(given.inl.GFTSIU - deckFlow), 0.05f * deckFlow) << "the flow moved";
  EXPECT_FLOAT_EQ(given.inl.GFTHIU, given.inl.GFTSIU) << "box headers, no frame";
  EXPECT_FLOAT_EQ(given.out.GFTHOU, given.inl.GFTSIU);

  edit = [](std::vector<std::string>& deck) {
    bool tubeSide = false;
    for (std::string& line : deck) {
      if (line.rfind("201 PROC S TUBESIDE", 0) == 0) tubeSide = true;
      if (tubeSide && line.rfind("202 ", 0) == 0) {
        setField(line, 2, "*");
        return;
      }
    }
    ADD_FAILURE() << "no tube-side record 202";
  };
  const Outcome blank = run("SIM3 ", nullptr);
  ASSERT_TRUE(blank.ran);
  EXPECT_EQ(blank.fatal, std::vector<std::string>{});
  EXPECT_EQ(blank.status, 2);
  EXPECT_LE(enthalpyError(blank), 0.001f);
  EXPECT_NEAR(blank.inl.GFTSIU, given.inl.GFTSIU, 0.01f * given.inl.GFTSIU);
  EXPECT_FLOAT_EQ(blank.inl.GFTHIU, blank.inl.GFTSIU);
  EXPECT_FLOAT_EQ(blank.out.GFTHOU, blank.inl.GFTSIU);
  std::printf("  tube-side flow option: GFTSIU %.5f kg/s from the deck's %.5f, %.5f from none\n",
              given.inl.GFTSIU, deckFlow, blank.inl.GFTSIU);
}

// Natural convection and the range of the X-side correlation: with the
// P.F.R. method (item 110.6 = 1) the bundle's pressure-drop correlation holds
// for Reynolds numbers of 400 to 10000. The deck's flow lies inside; the
// flow that natural convection converges to lies below, and the warning of
// the correlation is the one the final run at that flow counted.
TEST_F(OuterIterationsOnTheExample, NaturalConvectionWarnsOfAReynoldsNumberOutsideTheCorrelation) {
  edit = [](std::vector<std::string>& deck) {
    for (std::string& line : deck)
      if (line.rfind("110 ", 0) == 0) setField(line, 6, "1");
  };
  const Outcome forced = run("SIMU ", nullptr);
  ASSERT_TRUE(forced.ran);
  EXPECT_EQ(std::count(forced.warnings.begin(), forced.warnings.end(), 4503), 0);
  const Outcome natural = run("SIM2 ", nullptr);
  ASSERT_TRUE(natural.ran);
  EXPECT_EQ(natural.status, 2);
  EXPECT_EQ(natural.lastJFINLQ, 1) << "the counts are those of the final run";
  ASSERT_EQ(std::count(natural.warnings.begin(), natural.warnings.end(), 4503), 1);
  EXPECT_LT(natural.reynoldsRange.realValues(1), 400.0f);
  std::printf("  natural convection, P.F.R. method: %.4f kg/s, Reynolds number %.0f\n",
              natural.flows.GFARUU, natural.reynoldsRange.realValues(1));
}

// Targets beyond what the case can reach. The tube-side table of the example
// (lines 311 to 323) runs from 23.212 to 113.742 C: the inlet option with an
// outlet of 70 C needs an inlet above its end, and says so; with the outlet
// of the deck (45 C) the inlet stays on the table. The X-side flow option
// asked for an outlet 0.5 K above the air inlet needs more air than the
// bundle passes below sonic speed, and says that, not that the air went
// sonic. A given inlet beyond the table warns as well.
TEST_F(OuterIterationsOnTheExample, TargetsBeyondTheCaseSaySo) {
  const Outcome onTable = run("SIM1 ", nullptr);
  ASSERT_TRUE(onTable.ran);
  EXPECT_EQ(onTable.status, 2);
  EXPECT_LT(onTable.inl.TTTSIU - 273.15f, 113.742f);
  EXPECT_EQ(std::count(onTable.warnings.begin(), onTable.warnings.end(), 3541), 0);

  const Outcome beyond = run("SIM1 ", "70.");
  ASSERT_TRUE(beyond.ran);
  EXPECT_EQ(beyond.status, 2) << "a warning: the case goes on";
  EXPECT_EQ(beyond.fatal, std::vector<std::string>{});
  EXPECT_GT(beyond.inl.TTTSIU - 273.15f, 113.742f);
  ASSERT_EQ(std::count(beyond.warnings.begin(), beyond.warnings.end(), 3541), 1);
  const MessageRecord& m = beyond.beyondTables;
  EXPECT_EQ(m.intValues(1), 1) << "the tube-side stream";
  EXPECT_FLOAT_EQ(m.realValues(1), beyond.inl.TTTSIU);
  EXPECT_NEAR(m.realValues(2) - 273.15f, 23.212f, 0.01f);
  EXPECT_NEAR(m.realValues(3) - 273.15f, 113.742f, 0.01f);
  std::printf("  inlet option, outlet 70 C: inlet %.1f C beyond the table's %.1f C\n",
              beyond.inl.TTTSIU - 273.15f, m.realValues(3) - 273.15f);

  // A deck's own inlet beyond the table (130 C) says so as a computed one
  // does, with the value and the table's range.
  edit = [](std::vector<std::string>& deck) {
    bool tubeSide = false;
    for (std::string& line : deck) {
      if (line.rfind("201 PROC S TUBESIDE", 0) == 0) tubeSide = true;
      if (tubeSide && line.rfind("204 ", 0) == 0) {
        setField(line, 1, "130.");
        break;
      }
    }
  };
  const Outcome hot = run("SIMU ", nullptr);
  edit = nullptr;
  ASSERT_TRUE(hot.ran);
  EXPECT_EQ(hot.status, 2);
  ASSERT_EQ(std::count(hot.warnings.begin(), hot.warnings.end(), 3541), 1);
  EXPECT_EQ(hot.beyondTables.intValues(1), 1);
  EXPECT_NEAR(hot.beyondTables.realValues(1) - 273.15f, 130.0f, 0.01f);
  EXPECT_NEAR(hot.beyondTables.realValues(3) - 273.15f, 113.742f, 0.01f);

  const Outcome sonic = run("SIM4 ", "30.5");
  ASSERT_TRUE(sonic.ran);
  EXPECT_EQ(sonic.status, 1);
  EXPECT_EQ(sonic.fatal, std::vector<std::string>{" ** FATAL ERROR 3542 **"});
  EXPECT_GT(sonic.out.TTTSOU - 273.15f, 30.5f) << "the largest flow run fell short of the target";
  std::printf("  X-side flow option, outlet 30.5 C: stopped after %d runs, last outlet %.2f C\n",
              sonic.runs, sonic.out.TTTSOU - 273.15f);
}

}  // namespace outer_iterations_deck_test
}  // namespace keld::engine
