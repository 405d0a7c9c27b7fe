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
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assembly/engine_assembly.h"
#include "engine/assembly/tests/deck_edit_support.h"
#include "engine/assembly/tests/engine_run_support.h"
#include "engine/common/calc_blocks.h"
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
#include "engine/thermal/thermal_phases.h"
#include "engine/thermal/thermal_seams.h"
#include "keld_test_paths.h"
#include "platform/fileio.h"
#include "platform/tests/fp_traps.h"
#include "platform/tests/test_folder.h"

namespace keld::engine {
namespace march_end_to_end_test {

const std::string kExample = std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI";

using Deck = test::Lines;
using test::setRunType;
using test::setField;
using test::record;
using test::fixed;

using test::caseOf;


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
  // Overall coefficient of the last element of the forward scheme, the unit
  // sum of the overall coefficients, the bundle's tubes and steps, the tube
  // outside diameter and effective length.
  float HUARB = 0.0f;
  float HUTXS = 0.0f;
  int NTUBN = 0;
  int NTUSP = 0;
  float DITUE = 0.0f;
  float ZDTUE = 0.0f;
  int limitWarnings = 0;  // 3503 and 3508
  std::string notBuilt;   // the monitor line of a marching routine not in the build
  std::vector<std::string> fatal;
};

class MarchEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    test::startAssembledEngine(true);
    EngineSeams& s = engineSeams();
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
  void TearDown() override { test::stopAssembledEngine(); }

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
    r.HUARB = marchWorkingSet(MarchDriver::Forward).elementEnd.HUARB;
    r.HUTXS = qhunit.HUTXSQ;
    r.NTUBN = qgbund.NTUBNQ;
    r.NTUSP = qgtube.NTUSPQ;
    r.DITUE = qgtube.DITUEQ(1);
    r.ZDTUE = qgtube.ZDTUEQ;
    for (int n : {3503, 3508})
      r.limitWarnings +=
          messageRecords.records[static_cast<std::size_t>(messageIndex(n))].occurrences;
  }

  // Runs one case's deck; the rating its main calculations left.
  Rating run(const Deck& deck) {
    rating = Rating{};
    const std::string path = folder.file("CASE.KDI");
    test::writeLines(path, deck);
    resetCommons();
    {
      platform::test::FpTraps traps;
      test::runDeck(path, folder.path());
    }
    for (const std::string& line : test::fileLines(folder.file("CASE.KDE")))
      if (line.find(" ** FATAL") != std::string::npos) rating.fatal.push_back(line);
    // With KELD_MARCH_RUNS set to a folder, each run's deck and files are
    // kept there, to be read or run again with keldrun.
    if (const char* keep = std::getenv("KELD_MARCH_RUNS"); keep != nullptr && *keep != '\0') {
      const std::string stem = std::string(keep) + "/RUN" + std::to_string(++runs);
      for (const char* ext : {".KDI", ".KDE", ".KDL", ".KDM"}) {
        std::error_code ignored;
        std::filesystem::copy_file(folder.file(std::string("CASE") + ext), stem + ext,
                                   std::filesystem::copy_options::overwrite_existing, ignored);
      }
    }
    return rating;
  }

  platform::test::TestFolder folder;
  Rating rating;
  int runs = 0;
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

// The checks every finished rating must pass: the heat balance within
// `balance` percent, by default the convergence criterion of the case.
void expectSoundRating(const Rating& r, const char* driver, double balance = -1.0) {
  ASSERT_TRUE(r.ran) << "the main calculations were not reached";
  ASSERT_EQ(r.drivers, std::vector<std::string>{driver});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.fatal, std::vector<std::string>{});
  EXPECT_EQ(r.limitWarnings, 0) << "converged within the iteration limit";
  const Loads q = loadsOf(r);
  ASSERT_GT(std::fabs(q.tube), 1.0e3) << "a load to balance";
  const double percent = 100.0 * std::fabs(q.tube - q.xside) / std::fabs(q.tube);
  EXPECT_LE(percent, balance < 0.0 ? r.SHRTO : balance)
      << "tube side " << q.tube << " W, X side " << q.xside << " W";
  std::printf("  %s: tube side %.1f W, X side %.1f W, %.4f %% apart; outlet %.3f K, inlet %.3f K\n",
              driver, q.tube, q.xside, percent, r.out.TTTSOU, r.inl.TTTSIU);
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
  const Deck base = caseOf(test::fileLines(kExample), c.number);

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

  // The inlet option: the outlet temperature (deck item 204.2, C), pressure
  // and quality (202.4) that option 0 computed.
  Deck inlet = base;
  setRunType(inlet, "SIM1 ");
  setField(inlet, "201 PROC S TUBESIDE", "204", 2, fixed(r0.out.TTTSOU - 273.15, 3));
  // The outlet pressure too (item 204.4, the drop in bar): in the two-phase
  // range the temperature gives the state only at its pressure.
  setField(inlet, "201 PROC S TUBESIDE", "204", 4,
           fixed((static_cast<double>(r0.inl.PSTSIU) - r0.out.PSTSOU) / 1.0e5, 5));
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

// Bad input through the whole engine, with the floating-point traps on: the
// rating ends with its numbered fatal message.
TEST_F(MarchEndToEnd, BadCasesEndWithTheirFatalMessage) {
  struct BadCase {
    const char* what;
    const char* type;
    const char* key;
    int field;
    const char* value;
    int message;
  };
  const BadCase cases[] = {
      {"no main iterations", "SIMU ", "021", 1, "0", 5503},
      {"no main iterations, backward", "SIM1 ", "021", 1, "0", 5503},
      {"an outlet 0.1 K above the air inlet: the backward march crosses the air temperature",
       "SIM1 ", "204", 2, "30.1", 3516},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    Deck d = caseOf(test::fileLines(kExample), 1);
    setRunType(d, c.type);
    setField(d, std::string(c.key) == "204" ? "201 PROC S TUBESIDE" : "", c.key, c.field, c.value);
    const Rating r = run(d);
    SKIP_WHILE_NOT_BUILT(r);
    ASSERT_TRUE(r.ran) << "the main calculations were not reached";
    EXPECT_EQ(r.status, 1);
    const std::string heading = " ** FATAL ERROR " + std::to_string(c.message) + " **";
    EXPECT_NE(std::find(r.fatal.begin(), r.fatal.end(), heading), r.fatal.end())
        << heading << (r.fatal.empty() ? std::string(" (none)") : " (first: " + r.fatal[0] + ")");
  }
}

// ---------------------------------------------------------------------------
// The effectiveness-NTU reference: the first case of the example reduced to
// one pass of one row of 23 tubes, with fixed X-side and tube-side
// coefficients (records 206), a tube-side stream of constant specific heat
// (2.5 kJ/kg K), no fouling, no insert and a uniform air inlet. The tube
// side is then one mixed stream and the air unmixed across the tube: the
// single-row crossflow of Kays and London (Compact Heat Exchangers, 3rd ed.,
// crossflow with one fluid mixed),
//   tube side Cmin:  e = 1 - exp(-(1/Cr) (1 - exp(-Cr NTU)))
//   tube side Cmax:  e = (1/Cr) (1 - exp(-Cr (1 - exp(-NTU))))
// 0.5448 and 0.5420 at NTU 1, Cr 0.5 (0.5647 for counterflow, 0.5179 for
// parallel flow). A first rating at the deck's flows gives UA and the
// capacity rates, from which the flows are scaled to NTU 1 and Cr 0.5.
//
// The step balance takes the heat of a step from the arithmetic means of the
// temperatures at its ends, on the X side across the whole row: finer tube
// steps remove the error along the tube but not the one across the row. A
// row of X-side NTU Na = UA/Ca then heats the air by e_a = Na/(1 + Na/2) of
// the difference instead of 1 - exp(-Na), and the rating tends, as the tube
// steps rise, to
//   e = (Ct/Cmin) (1 - exp(-(Ca/Ct) e_a)),
// 0.5507 (tube side Cmin, Na = 0.5) and 0.5669 (tube side Cmax, Na = 1),
// above the published values by the error of the mean across the row; with
// more rows (below) each row's Na falls and the rating approaches the exact
// arrangement. The decks converge to 0.02 % so that the heat balance holds
// to 0.2 % in the slowest of them.

Deck fixedCoefficientBundle(int steps, int passes, const char* type) {
  const Deck example = caseOf(test::fileLines(kExample), 1);
  Deck d;
  bool dropBlock = false;
  for (const std::string& line : example) {
    if (line.rfind("601 ", 0) == 0 || line.rfind("701 ", 0) == 0) dropBlock = true;
    if (line.rfind("EXEC", 0) == 0) dropBlock = false;
    if (dropBlock) continue;
    // Twisted-tape insert, tube-side and X-side fouling.
    if (line.rfind("220 ", 0) == 0 || line.rfind("240 ", 0) == 0 || line.rfind("253 ", 0) == 0)
      continue;
    d.push_back(line);
    // The tube side's liquid coefficient, the X-side gas coefficient (W/m2 K).
    if (line.rfind("204 ", 0) == 0) d.push_back(record("206", {"10000."}));
    if (line.rfind("202          2", 0) == 0) d.push_back(record("206", {"", "", "400."}));
  }
  setRunType(d, type);
  setField(d, "", "020", 2, std::to_string(steps));
  setField(d, "", "021", 3, "0.02");
  setField(d, "", "105", 1, std::to_string(passes));
  setField(d, "", "105", 2, std::to_string(passes));
  setField(d, "", "106", 1, "1");
  setField(d, "", "109", 1, std::to_string(23 * passes));
  if (passes == 1) setField(d, "", "110", 6, "1");  // the X-side method a single row takes
  setField(d, "201 PROC S TUBESIDE", "204", 2, "60.");
  for (int f = 1; f <= 6; ++f) {
    setField(d, "", "313", f, "2.5");
    setField(d, "", "322", f, fixed(2.5 * 18.106 * (f - 1), 3));
  }
  return d;
}

Deck singleRowFixedCoefficients(int steps) { return fixedCoefficientBundle(steps, 1, "SIM0 "); }

// The rating's measures: capacity rates from the enthalpy changes, UA of
// the bundle from the constant overall coefficient, the effectiveness.
struct Exchange {
  double Ct = 0.0, Ca = 0.0, UA = 0.0, NTU = 0.0, Cr = 0.0, e = 0.0;
  bool tubeMin = true;
};

Exchange exchangeOf(const Rating& r) {
  Exchange x;
  const Loads q = loadsOf(r);
  const double dTt = static_cast<double>(r.inl.TTTSIU) - r.out.TTTSOU;
  const double dTa = static_cast<double>(r.airOut.TTAROU) - r.airIn.TTARIU;
  if (dTt <= 0.0 || dTa <= 0.0) {
    ADD_FAILURE() << "no heat exchanged: " << dTt << " K, " << dTa << " K";
    return x;
  }
  x.Ct = q.tube / dTt;
  x.Ca = q.xside / dTa;
  x.UA = static_cast<double>(r.HUARB) * 3.14159265 * r.DITUE * r.ZDTUE * r.NTUBN;
  x.tubeMin = x.Ct <= x.Ca;
  const double cmin = std::min(x.Ct, x.Ca);
  x.NTU = x.UA / cmin;
  x.Cr = cmin / std::max(x.Ct, x.Ca);
  x.e = q.tube / (cmin * (static_cast<double>(r.inl.TTTSIU) - r.airIn.TTARIU));
  return x;
}

double crossflowOneMixed(double NTU, double Cr, bool tubeMin) {
  if (tubeMin) return 1.0 - std::exp(-(1.0 / Cr) * (1.0 - std::exp(-Cr * NTU)));
  return (1.0 / Cr) * (1.0 - std::exp(-Cr * (1.0 - std::exp(-NTU))));
}

// The same arrangement with the row's X-side heat from the arithmetic mean
// temperature of the step balance.
double crossflowMeanAcrossTheRow(double NTU, double Cr, bool tubeMin) {
  const double Ct = tubeMin ? 1.0 : 1.0 / Cr;
  const double Ca = tubeMin ? 1.0 / Cr : 1.0;
  const double Na = NTU / Ca;
  const double ea = Na / (1.0 + 0.5 * Na);
  return Ct * (1.0 - std::exp(-(Ca / Ct) * ea));
}

TEST(CrossflowReference, TheFormulasGiveThePublishedValues) {
  EXPECT_NEAR(crossflowOneMixed(1.0, 0.5, true), 0.5448, 5e-5);
  EXPECT_NEAR(crossflowOneMixed(1.0, 0.5, false), 0.5420, 5e-5);
  EXPECT_NEAR(crossflowMeanAcrossTheRow(1.0, 0.5, true), 0.5507, 5e-5);
  EXPECT_NEAR(crossflowMeanAcrossTheRow(1.0, 0.5, false), 0.5669, 5e-5);
  // A row of small X-side NTU makes the mean exact.
  EXPECT_NEAR(crossflowMeanAcrossTheRow(0.01, 0.5, true), crossflowOneMixed(0.01, 0.5, true), 1e-7);
}

// Scales the tube-side and X-side flows (records 202 of both sides) of a deck.
void scaleFlows(Deck& d, double tube, double xside) {
  const auto flowOf = [&](const char* after) {
    bool open = false;
    for (const std::string& line : d) {
      if (!open) {
        open = line.rfind(after, 0) == 0;
        continue;
      }
      if (line.rfind("202 ", 0) == 0) return std::stod(line.substr(14, 10));
    }
    return 0.0;
  };
  const double t = flowOf("201 PROC S TUBESIDE");
  const double a = flowOf("201 PROC S X-SIDE");
  setField(d, "201 PROC S TUBESIDE", "202", 2, fixed(t * tube, 1));
  setField(d, "201 PROC S X-SIDE", "202", 2, fixed(a * xside, 1));
}

struct ReferenceCase {
  bool tubeMin;
  double published;  // the formula at NTU 1, Cr 0.5
  double limit;      // with the mean across the row
  const char* what;
};

class CrossflowEffectiveness : public MarchEndToEnd,
                               public ::testing::WithParamInterface<ReferenceCase> {};

TEST_P(CrossflowEffectiveness, SingleRowTendsToTheCrossflowOfItsStepBalance) {
  const ReferenceCase& c = GetParam();
  const Rating pilot = run(singleRowFixedCoefficients(10));
  SKIP_WHILE_NOT_BUILT(pilot);
  expectSoundRating(pilot, "MFITAA", 0.2);
  const Exchange p = exchangeOf(pilot);
  ASSERT_GT(p.UA, 0.0);
  // The coefficients are fixed: the unit sum of the overall coefficient over
  // the NTUSP elements of every tube gives the same coefficient.
  const double mean = static_cast<double>(pilot.NRPBN) * pilot.HUTXS / (pilot.NTUBN * pilot.NTUSP);
  EXPECT_NEAR(mean, pilot.HUARB, 0.01 * pilot.HUARB) << "a constant overall coefficient";

  const double cmin = p.UA;  // NTU 1
  const double cmax = 2.0 * p.UA;
  std::vector<double> errors;
  double last = 0.0;
  for (int steps : {2, 5, 10, 20}) {
    SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(steps) + " steps");
    Deck d = singleRowFixedCoefficients(steps);
    scaleFlows(d, (c.tubeMin ? cmin : cmax) / p.Ct, (c.tubeMin ? cmax : cmin) / p.Ca);
    const Rating r = run(d);
    SKIP_WHILE_NOT_BUILT(r);
    expectSoundRating(r, "MFITAA", 0.2);
    const Exchange x = exchangeOf(r);
    EXPECT_EQ(x.tubeMin, c.tubeMin);
    EXPECT_NEAR(x.NTU, 1.0, 0.02);
    EXPECT_NEAR(x.Cr, 0.5, 0.01);
    const double limit = crossflowMeanAcrossTheRow(x.NTU, x.Cr, c.tubeMin);
    const double published = crossflowOneMixed(x.NTU, x.Cr, c.tubeMin);
    errors.push_back(std::fabs(x.e - limit));
    last = x.e - published;
    std::printf("  %s, %2d steps: NTU %.4f Cr %.4f effectiveness %.5f, limit %.5f, published "
                "%.5f\n",
                c.what, steps, x.NTU, x.Cr, x.e, limit, published);
  }
  for (std::size_t k = 1; k < errors.size(); ++k)
    EXPECT_LE(errors[k], errors[k - 1] + 1e-4) << "the error falls as the steps rise";
  EXPECT_LT(errors.back(), 1e-3) << "the limit of the step balance at 20 steps";
  // What is left against the published value is the mean across the row.
  EXPECT_NEAR(last, c.limit - c.published, 2e-3);
}

INSTANTIATE_TEST_SUITE_P(SingleRow, CrossflowEffectiveness,
                         ::testing::Values(ReferenceCase{true, 0.5448, 0.5507, "tube side Cmin"},
                                           ReferenceCase{false, 0.5420, 0.5669, "tube side Cmax"}),
                         [](const ::testing::TestParamInfo<ReferenceCase>& info) {
                           return info.param.tubeMin ? std::string("TubeSideMin")
                                                     : std::string("TubeSideMax");
                         });

// Passes of one row each, against the air flow (the counter-current scheme),
// at NTU 1 and Cr 0.5 with the tube side Cmin: as the passes rise the
// effectiveness climbs from the single-row value towards counterflow,
// 0.5647. A short march of the same arrangement (400 air lanes, each
// unmixed through the rows, the tube side mixed in the headers, the row's
// X-side heat from the mean temperature as in the step balance) gives
// 0.5510, 0.5603, 0.5636 and 0.5645 for 1, 2, 4 and 8 passes; with the exact
// exponential across each row 0.5451, 0.5587, 0.5632 and 0.5644: the error
// of the mean falls with the X-side NTU of a row.
TEST_F(MarchEndToEnd, ManyCounterCurrentPassesApproachCounterflow) {
  const Rating pilot = run(fixedCoefficientBundle(10, 1, "SIM0 "));
  SKIP_WHILE_NOT_BUILT(pilot);
  expectSoundRating(pilot, "MFITAA", 0.2);
  const Exchange p = exchangeOf(pilot);
  ASSERT_GT(p.UA, 0.0);
  struct PassCase {
    int passes;
    double expected;
    double exact;
  };
  const PassCase cases[] = {
      {1, 0.5510, 0.5451}, {2, 0.5603, 0.5587}, {4, 0.5636, 0.5632}, {8, 0.5645, 0.5644}};
  double previous = 0.0;
  double previousError = 1.0;
  for (const PassCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.passes) + " passes");
    // UA grows with the rows: the flows for NTU 1, Cr 0.5.
    const double ua = p.UA * c.passes;
    Deck d = fixedCoefficientBundle(20, c.passes, "SIMU ");
    scaleFlows(d, ua / p.Ct, 2.0 * ua / p.Ca);
    const Rating r = run(d);
    SKIP_WHILE_NOT_BUILT(r);
    expectSoundRating(r, c.passes == 1 ? "MFITAA" : "MCITAA", 0.2);
    const Exchange x = exchangeOf(r);
    EXPECT_TRUE(x.tubeMin);
    EXPECT_NEAR(x.NTU, 1.0, 0.02);
    EXPECT_NEAR(x.Cr, 0.5, 0.01);
    std::printf("  %d passes: NTU %.4f Cr %.4f effectiveness %.5f, expected %.4f, exact %.4f\n",
                c.passes, x.NTU, x.Cr, x.e, c.expected, c.exact);
    EXPECT_NEAR(x.e, c.expected, 1e-3);
    EXPECT_GT(x.e, previous) << "more passes, closer to counterflow";
    EXPECT_LT(x.e, 0.5647) << "never above counterflow";
    const double error = std::fabs(x.e - c.exact);
    EXPECT_LT(error, previousError + 1e-4) << "closer to the exact arrangement";
    previous = x.e;
    previousError = error;
  }
}

// The step results store the X-side state leaving the bundle and write their
// second-interface-file records whatever the printed layouts: the first case
// run with the 80-column output only (MWOUTQ 1) and with both printed
// outputs (3) leaves the same state, the same records and the same final
// heat loads. The records are taken on a memory unit of their own.
TEST_F(MarchEndToEnd, StepResultsDoNotDependOnThePrintedLayouts) {
  constexpr int kRecords = 91;
  struct Outcome {
    std::vector<std::string> records;
    std::vector<float> humidity, temperature;
    std::vector<float> loads;
  };
  const auto runWith = [&](char layout) {
    Deck deck = caseOf(test::fileLines(kExample), 1);
    // Convergence on every node (item 10.3 = 1): the final sweep then keeps
    // its step results, which the end-enthalpy test alone (2) does not.
    setField(deck, "", "010", 3, "1");
    for (std::string& line : deck) {
      const std::size_t k = line.find(" FIX ");
      if (line.rfind("START", 0) == 0 && k != std::string::npos) line[k + 5] = layout;
    }
    Outcome o;
    CalcSeams& c = calcSeams();
    const auto take = [&o](auto&& page) {
      const int unit = qdvice.MINT2Q;
      platform::openUnitMemory(kRecords, "records");
      qdvice.MINT2Q = kRecords;
      page();
      qdvice.MINT2Q = unit;
      if (const std::vector<std::string>* r = platform::memoryRecords(kRecords))
        o.records.insert(o.records.end(), r->begin(), r->end());
      platform::closeUnit(kRecords);
    };
    const auto stp = c.WRTSTP;
    const auto pdt = c.WRTPDT;
    c.WRTSTP = [take, stp](const MarchWorkingSet& ws, const GroupPosition& gp,
                           const ElementCarry& carry) { take([&] { stp(ws, gp, carry); }); };
    c.WRTPDT = [take, pdt](const MarchWorkingSet& ws, const GroupPosition& gp) {
      take([&] { pdt(ws, gp); });
    };
    engineSeams().UACALC = [&o](int& status) {
      o.humidity.assign(xsideLeaving.GHARLU.begin(), xsideLeaving.GHARLU.end());
      o.temperature.assign(xsideLeaving.TTARLU.begin(), xsideLeaving.TTARLU.end());
      UACALC(status);
      o.loads = {whunit.QDTOTW(1), whunit.QDTOTW(2), whunit.QDXSTW(1), whunit.QDXSTW(2)};
    };
    run(deck);
    c.WRTSTP = stp;
    c.WRTPDT = pdt;
    return o;
  };
  const Outcome eighty = runWith('T');
  SKIP_WHILE_NOT_BUILT(rating);
  EXPECT_EQ(qdvice.MWOUTQ, 1);
  const Outcome both = runWith('B');
  EXPECT_EQ(qdvice.MWOUTQ, 3);
  ASSERT_FALSE(both.records.empty());
  EXPECT_EQ(eighty.records, both.records);
  EXPECT_EQ(eighty.humidity, both.humidity);
  EXPECT_EQ(eighty.temperature, both.temperature);
  ASSERT_EQ(both.loads.size(), 4u) << "the final calculations were reached";
  EXPECT_EQ(eighty.loads, both.loads);
  EXPECT_GT(*std::max_element(both.temperature.begin(), both.temperature.end()), 273.15f)
      << "the leaving state is stored";
  EXPECT_GT(std::fabs(both.loads[0]), 1.0e3f);
}

}  // namespace march_end_to_end_test
}  // namespace keld::engine
