// The marching schemes through the assembled engine on real cases: each case
// of the example deck run on its own through the engine entry, with the
// floating-point traps on, under the standard simulation (option 9: the
// counter-current scheme for passes against the X-side flow, else the forward
// one), the tube-side outlet option (0, the forward scheme) and the
// tube-side inlet option (1, the backward scheme). The final calculations
// stay behind their seams; what the main calculations leave is taken as
// MAINSW returns.
//
// Every rating must end without a fatal message and within its iteration
// limit (no 3503 or 3508), and its heat balance must close within the
// convergence criterion: the tube-side load, (SHTSIU - SHTSOU) times the
// flow of the bundle's tubes NRPBN GFTSIU, against the X-side load, the
// enthalpy rise of the air from its inlet to the stored outlet state times
// the bundle's X-side flow GFARBU (the inlet at the flux-weighted mean
// temperature of the inlet distribution, as the marching feeds it).
//
// Until every routine of the marching is in the build, a rating stops at a
// routine that names itself as not available; the tests are then skipped.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assembly/engine_assembly.h"
#include "engine/common/commons.h"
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
#include "engine/thermal/march_drivers.h"
#include "engine/thermal/thermal_seams.h"
#include "keld_test_paths.h"
#include "platform/fileio.h"
#include "platform/tests/fp_traps.h"
#include "platform/tests/test_folder.h"

namespace keld::engine {
namespace {

const std::string kExample = std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI";

using Deck = std::vector<std::string>;

Deck readLines(const std::string& path) {
  std::ifstream in(path);
  Deck lines;
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  return lines;
}

// Case n (1 the first) of a deck, START to EXEC, as a deck of its own.
Deck caseOf(const Deck& deck, int n) {
  Deck out;
  int seen = 0;
  for (const std::string& line : deck) {
    if (line.rfind("START", 0) == 0) ++seen;
    if (seen != n) continue;
    out.push_back(line);
    if (line.rfind("EXEC", 0) == 0) break;
  }
  out.push_back("FINISH");
  return out;
}

// The run type of the START line ("SIMU ", "SIM0 ", "SIM1 ").
void setRunType(Deck& deck, const char* type) {
  for (std::string& line : deck) {
    if (line.rfind("START", 0) != 0) continue;
    const std::size_t at = line.find("SIMU ");
    ASSERT_NE(at, std::string::npos) << line;
    line.replace(at, 5, type);
  }
}

// Replaces field `field` (1..6: columns 5-14, 15-24, ...) of the first line
// with key `key` after the line that starts with `after` (empty: from the
// start).
void setField(Deck& deck, const std::string& after, const std::string& key, int field,
              const std::string& text) {
  bool open = after.empty();
  for (std::string& line : deck) {
    if (!open) {
      open = line.rfind(after, 0) == 0;
      continue;
    }
    if (line.rfind(key + " ", 0) != 0) continue;
    line.resize(std::max<std::size_t>(line.size(), 64), ' ');
    const std::size_t start = 4 + 10 * static_cast<std::size_t>(field - 1);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%10s", text.c_str());
    line.replace(start, 10, buf);
    while (!line.empty() && line.back() == ' ')
      line.pop_back();
    return;
  }
  ADD_FAILURE() << "no line " << key << " after " << after;
}

std::string fixed(double v, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", digits, v);
  return buf;
}

// What the main calculations of a case leave.
struct Rating {
  bool ran = false;
  int status = 0;
  std::vector<std::string> drivers;
  UTSINL inl;
  UTSOUT out;
  UARINL airIn;
  UAROUT airOut;
  UPUNIT flows;
  WPDTSX drops;
  float SHRTO = 0.0f;
  int NRPBN = 0;
  int JPHAR = 0;
  int JPHTS = 0;
  int JFOTS = 0;
  int limitWarnings = 0;  // 3503 and 3508
  std::string notBuilt;   // the monitor line of a marching routine not in the build
  std::vector<std::string> fatal;
};

class MarchEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCommons();
    resetSeams();
    resetPropertySeams();
    resetInputPhaseSeams();
    resetCalcSeams();
    platform::closeAllUnits();
    installEngineRoutines();
    installThermalSeams();
    EngineSeams& s = engineSeams();
    s.MonitorStatus = [](std::string_view, std::string_view) {};
    s.MonitorRunLine = [](std::string_view) {};
    s.MonitorPrintLine = [this](std::string_view t) {
      const std::string line(trimRight(t));
      if (line.find("the tube-marching scheme is not available") != std::string::npos &&
          rating.notBuilt.empty())
        rating.notBuilt = line;
    };
    const auto mainsw = s.MAINSW;
    s.MAINSW = [this, mainsw](int& status) {
      mainsw(status);
      take(status);
    };
    s.UACALC = [](int&) {};
    s.WOUTPT = [](int&, int&, RunControl&) {};
    CalcSeams& c = calcSeams();
    const auto named = [this](const char* name, std::function<void(int&)> real) {
      return [this, name, real](int& status) {
        rating.drivers.emplace_back(name);
        real(status);
      };
    };
    c.MFITAA = named("MFITAA", c.MFITAA);
    c.MBITAA = named("MBITAA", c.MBITAA);
    c.MCITAA = named("MCITAA", c.MCITAA);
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
    Rating& r = rating;
    r.ran = true;
    r.status = status;
    r.inl = utsinl;
    r.out = utsout;
    r.airIn = uarinl;
    r.airOut = uarout;
    r.flows = upunit;
    r.drops = wpdtsx;
    r.SHRTO = qcntrl.SHRTOQ;
    r.NRPBN = qgbund.NRPBNQ;
    r.JPHAR = qcntrl.JPHARQ;
    r.JPHTS = qcntrl.JPHTSQ;
    r.JFOTS = qgunit.JFOTSQ;
    for (int n : {3503, 3508})
      r.limitWarnings +=
          messageRecords.records[static_cast<std::size_t>(messageIndex(n))].occurrences;
  }

  // Runs one case's deck; the rating its main calculations left.
  Rating run(const Deck& deck) {
    rating = Rating{};
    const std::string path = folder.file("CASE.KDI");
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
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
      if (line.find(" ** FATAL") != std::string::npos) rating.fatal.push_back(line);
    return rating;
  }

  platform::test::TestFolder folder;
  Rating rating;
};

// Tube-side and X-side heat loads of the bundle, W.
struct Loads {
  double tube = 0.0;
  double xside = 0.0;
};

Loads loadsOf(const Rating& r) {
  Loads q;
  q.tube = (static_cast<double>(r.inl.SHTSIU) - r.out.SHTSOU) * r.NRPBN * r.inl.GFTSIU;
  float hIn = 0.0f, hOut = 0.0f, hd = 0.0f, td = 0.0f;
  float tIn = r.airIn.TTARAU > 1.0f ? r.airIn.TTARAU : r.airIn.TTARIU;
  float tOut = r.airOut.TTAROU;
  int st = 2;
  XXTHG(r.airIn.GHARIU, r.airIn.PSARIU, hIn, tIn, hd, td, r.JPHAR, 1, st);
  EXPECT_EQ(st, 2);
  XXTHG(r.airOut.GHAROU, r.airOut.PSAROU, hOut, tOut, hd, td, r.JPHAR, 1, st);
  EXPECT_EQ(st, 2);
  q.xside = (static_cast<double>(hOut) - hIn) * r.flows.GFARBU;
  return q;
}

// The checks every finished rating must pass.
void expectSoundRating(const Rating& r, const char* driver) {
  ASSERT_TRUE(r.ran) << "the main calculations were not reached";
  ASSERT_EQ(r.drivers, std::vector<std::string>{driver});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.fatal, std::vector<std::string>{});
  EXPECT_EQ(r.limitWarnings, 0) << "converged within the iteration limit";
  const Loads q = loadsOf(r);
  ASSERT_GT(std::fabs(q.tube), 1.0e3) << "a load to balance";
  const double percent = 100.0 * std::fabs(q.tube - q.xside) / std::fabs(q.tube);
  EXPECT_LE(percent, r.SHRTO) << "tube side " << q.tube << " W, X side " << q.xside << " W";
  EXPECT_GT(q.tube * q.xside, 0.0) << "the air takes the heat the stream gives";
}

#define SKIP_WHILE_NOT_BUILT(r)                                                                    \
  if (!(r).notBuilt.empty()) GTEST_SKIP() << (r).notBuilt

struct ExampleCase {
  int number;
  int JFOTS;  // the overall pass arrangement: 1 against the X-side flow
  const char* what;
};

class ExampleCases : public MarchEndToEnd, public ::testing::WithParamInterface<ExampleCase> {};

// The standard simulation and the outlet option from the deck's inlet state;
// then the inlet option from the outlet state that the outlet option found
// (its temperature, and its quality when it is two-phase), which must give
// back the deck's inlet enthalpy within the convergence criterion of the
// load.
TEST_P(ExampleCases, ConvergeAndBalanceTheirHeatLoads) {
  const ExampleCase& c = GetParam();
  SCOPED_TRACE(c.what);
  const Deck base = caseOf(readLines(kExample), c.number);

  Deck simulation = base;
  const Rating r9 = run(simulation);
  SKIP_WHILE_NOT_BUILT(r9);
  {
    SCOPED_TRACE("option 9");
    EXPECT_EQ(r9.JFOTS, c.JFOTS);
    expectSoundRating(r9, r9.JFOTS < 2 ? "MCITAA" : "MFITAA");
  }

  Deck outlet = base;
  setRunType(outlet, "SIM0 ");
  const Rating r0 = run(outlet);
  SKIP_WHILE_NOT_BUILT(r0);
  {
    SCOPED_TRACE("option 0");
    expectSoundRating(r0, "MFITAA");
    EXPECT_LT(r0.out.TTTSOU, r0.inl.TTTSIU) << "the stream is cooled";
    EXPECT_GT(r0.out.TTTSOU, r0.airIn.TTARIU) << "not below the air inlet";
    EXPECT_LT(r0.out.PSTSOU, r0.inl.PSTSIU) << "the pressure falls along the stream";
  }

  // The inlet option: the outlet temperature (deck item 204.2, C) and the
  // outlet quality (202.4) that option 0 computed.
  Deck inlet = base;
  setRunType(inlet, "SIM1 ");
  setField(inlet, "201 PROC S TUBESIDE", "204", 2, fixed(r0.out.TTTSOU - 273.15, 3));
  if (r0.JPHTS == 2) setField(inlet, "201 PROC S TUBESIDE", "202", 4, fixed(r0.out.XGTSOU, 4));
  const Rating r1 = run(inlet);
  SKIP_WHILE_NOT_BUILT(r1);
  {
    SCOPED_TRACE("option 1");
    expectSoundRating(r1, "MBITAA");
    const double load = std::fabs(static_cast<double>(r0.inl.SHTSIU) - r0.out.SHTSOU);
    EXPECT_LE(std::fabs(static_cast<double>(r1.inl.SHTSIU) - r0.inl.SHTSIU),
              2.0 * 0.01 * r1.SHRTO * load)
        << "back to the deck's inlet: " << r1.inl.TTTSIU - 273.15f << " C";
    EXPECT_GT(r1.inl.PSTSIU, r1.out.PSTSOU);
  }
}

INSTANTIATE_TEST_SUITE_P(
    ExampleDeck, ExampleCases,
    ::testing::Values(ExampleCase{1, 1, "glycol cooler, four passes against the air"},
                      ExampleCase{2, 1, "LPG condenser, two passes against the air"}),
    [](const ::testing::TestParamInfo<ExampleCase>& info) {
      return "Case" + std::to_string(info.param.number);
    });

}  // namespace
}  // namespace keld::engine
