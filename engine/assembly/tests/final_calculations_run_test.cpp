// The final calculations through the assembled engine on the example deck,
// with the floating-point traps on: the heat loads of the unit (UQCALC)
// against the states the marching leaves, the written-result blocks of a
// case run after another against the same case run alone, and the effective
// mean temperature difference of passes against the air flow against the
// logarithmic mean of the end temperatures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/assembly/engine_assembly.h"
#include "engine/assembly/tests/deck_edit_support.h"
#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/correlation_blocks.h"
#include "engine/common/fixed_text.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/result_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/engrun.h"
#include "engine/control/messages.h"
#include "engine/control/seams.h"
#include "engine/correlations/cxsf03.h"
#include "engine/correlations/cxshtc.h"
#include "engine/correlations/element_seams.h"
#include "engine/inputphase/input_phase_seams.h"
#include "engine/propdata/property_seams.h"
#include "engine/thermal/calc_seams.h"
#include "engine/thermal/humid_air.h"
#include "engine/thermal/thermal_seams.h"
#include "engine/thermal/unit_heat_loads.h"
#include "keld_test_paths.h"
#include "platform/fileio.h"
#include "platform/tests/fp_traps.h"
#include "platform/tests/test_folder.h"

namespace keld::engine {
namespace final_calculations_run_test {

const std::string kExample = std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI";

using Deck = std::vector<std::string>;
using test::setField;
using test::record;
using test::fixed;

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


// The written-result blocks of a case as the output phase finds them.
struct Written {
  WGFTSX flows;
  WHUNIT unit;
  WNOISE noise;
  WSTPRP properties;
  WEIGHT weights;
};

// What UQCALC of a case leaves, taken as it returns.
struct Loads {
  bool ran = false;
  int status = 0;
  UTSINL inl;
  UTSOUT out;
  UARINL airIn;
  UAROUT airOut;
  WHUNIT unit;
  int NRPBN = 0, NBNBY = 0, NBYUN = 0, JPHTS = 0, JPHAR = 0;
  float GFARBU = 0.0f;
  float minimumFlowArea = 0.0f;  // of one bundle, the area of the lineprinter page
  float balance = 0.0f;
  int warned = 0;  // 5002 and 5003
};

class FinalCalculationsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    test::startAssembledEngine(true);
    EngineSeams& s = engineSeams();
    const auto logged = [this](const char* name, std::function<void(int&)> real) {
      return [this, name, real](int& status) {
        phases.emplace_back(name);
        real(status);
      };
    };
    s.INICAL = logged("INICAL", s.INICAL);
    s.MAINSW = logged("MAINSW", s.MAINSW);
    s.UACALC = logged("UACALC", s.UACALC);
    s.WOUTPT = [this](int& ncase, int&, RunControl&) {
      phases.push_back("WOUTPT " + std::to_string(ncase));
      written.push_back({wgftsx, whunit, wnoise, wstprp, weight});
    };
    CalcSeams& c = calcSeams();
    c.UQCALC = [this, real = c.UQCALC](int& status) {
      real(status);
      Loads l;
      l.ran = true;
      l.status = status;
      l.inl = utsinl;
      l.out = utsout;
      l.airIn = uarinl;
      l.airOut = uarout;
      l.unit = whunit;
      l.NRPBN = qgbund.NRPBNQ;
      l.NBNBY = qgunit.NBNBYQ;
      l.NBYUN = qgunit.NBYUNQ;
      l.JPHTS = qcntrl.JPHTSQ;
      l.JPHAR = qcntrl.JPHARQ;
      l.GFARBU = upunit.GFARBU;
      l.minimumFlowArea = static_cast<float>(qgbund.NTURMQ) *
                          static_cast<float>(qgtube.NTUSPQ) * qgtube.ACBNSQ(1);
      l.balance = unitHeatLoadState().balance;
      for (int n : {5002, 5003})
        l.warned += messageRecords.records[static_cast<std::size_t>(messageIndex(n))].occurrences;
      loads.push_back(l);
    };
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

  // Runs a deck through the engine entry; the fatal headings of its errors file.
  std::vector<std::string> run(const Deck& deck) {
    phases.clear();
    written.clear();
    loads.clear();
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
    std::vector<std::string> fatal;
    for (const std::string& line : readLines(folder.file("CASE.KDE")))
      if (line.find(" ** FATAL") != std::string::npos) fatal.push_back(line);
    return fatal;
  }

  platform::test::TestFolder folder;
  std::vector<std::string> phases;
  std::vector<Written> written;
  std::vector<Loads> loads;
};

// X-side enthalpy at (w, p, t), J/kg.
float airEnthalpy(float w, float p, float t, int phase) {
  float h = 0.0f, hd = 0.0f, td = 0.0f;
  int st = 2;
  XXTHG(w, p, h, t, hd, td, phase, 1, st);
  EXPECT_EQ(st, 2);
  return h;
}

// (a) Both cases: the two sides balance within 5 % (no 5002, no 5003), and
// the tube-side load is the enthalpy change times the flow of the unit, the
// bundle's tubes NRPBN times the bundles of the unit NBNBY NBYUN times the
// flow of a tube GFTSIU.
TEST_F(FinalCalculationsRun, HeatLoadsOfTheUnitCloseOnTheExampleDeck) {
  EXPECT_EQ(run(readLines(kExample)), std::vector<std::string>{});
  ASSERT_EQ(loads.size(), 2u) << "UQCALC ran for both cases";
  for (std::size_t k = 0; k < loads.size(); ++k) {
    const Loads& l = loads[k];
    SCOPED_TRACE("case " + std::to_string(k + 1));
    EXPECT_EQ(l.status, 2);
    EXPECT_EQ(l.warned, 0) << "balance " << l.balance << " %";
    EXPECT_LT(l.balance, 5.0f);
    const double flow = static_cast<double>(l.NRPBN) * l.NBNBY * l.NBYUN * l.inl.GFTSIU;
    const double tube = (static_cast<double>(l.inl.SHTSIU) - l.out.SHTSOU) * flow;
    ASSERT_GT(std::fabs(tube), 1.0e3);
    // Float sums of up to three regional loads, and the 1e-5 W of each
    // region the stream does not pass through.
    EXPECT_NEAR(l.unit.QDTOTW(1), tube, 1e-6 * std::fabs(tube) + 1e-4);
    // The X-side load has the sign of the X side's enthalpy fall.
    EXPECT_NEAR(-l.unit.QDTOTW(2), tube, 0.05 * std::fabs(tube));
    // The air enters at the flow-weighted mean of the inlet distribution
    // that the marching is fed, humid or dry.
    EXPECT_NEAR(l.airIn.SHARIU, airEnthalpy(l.airIn.GHARIU, l.airIn.PSARIU, l.airIn.TTARAU, l.JPHAR),
                1.0e-6f * std::fabs(l.airIn.SHARIU) + 1.0f);
    std::printf("  case %zu: phase %d, QDTOTW %.2f W (tube side), %.2f W (X side), "
                "(SHTSIU-SHTSOU) G %.2f W, balance %.4f %%, TDEFMW %.4f K\n",
                k + 1, l.JPHTS, l.unit.QDTOTW(1), l.unit.QDTOTW(2), tube, l.balance, l.unit.TDEFMW);
  }
}

// The X-side load is the flow-weighted enthalpy change of the air that
// crosses the bundle: with the first case's inlet distribution (elements at
// 31.5, 30 and 30 C with fluxes 0.95, 1.05, 1.0; mean 30.475 C against the
// 30 C of the inlet item) the two sides agree within 0.5 %, for humid air as
// for dry. With humid air taken in at 30 C the X side was 1054 kW against
// 1023 kW on the tube side (3.0 %).
TEST_F(FinalCalculationsRun, XsideLoadOfAnInletDistributionBalancesHumidAndDry) {
  for (const char* air : {"4", "3"}) {
    SCOPED_TRACE(std::string("X-side kind ") + air);
    Deck d = caseOf(readLines(kExample), 1);
    setField(d, "201 PROC S X-SIDE", "250", 1, air);
    EXPECT_EQ(run(d), std::vector<std::string>{});
    ASSERT_EQ(loads.size(), 1u);
    const Loads& l = loads[0];
    EXPECT_EQ(l.JPHAR, air[0] == '4' ? 2 : 1);
    EXPECT_NEAR(l.airIn.TTARAU - 273.15f, 30.475f, 0.001f);
    const float tube = l.unit.QDTOTW(1);
    const float xside = -l.unit.QDTOTW(2);
    ASSERT_GT(tube, 1.0e5f);
    EXPECT_NEAR(xside, tube, 0.005f * tube);
    std::printf("  X-side kind %s: tube side %.1f W, X side %.1f W\n", air, tube, xside);
  }
}

// Index of the first float in which two blocks of floats differ, or -1.
template <class Block> int firstDifference(const Block& a, const Block& b) {
  static_assert(std::is_trivially_copyable_v<Block>);
  static_assert(sizeof(Block) % sizeof(float) == 0);
  float x[sizeof(Block) / sizeof(float)];
  float y[sizeof(Block) / sizeof(float)];
  std::memcpy(x, &a, sizeof(Block));
  std::memcpy(y, &b, sizeof(Block));
  for (std::size_t i = 0; i < sizeof(Block) / sizeof(float); ++i)
    if (std::memcmp(&x[i], &y[i], sizeof(float)) != 0) return static_cast<int>(i);
  return -1;
}

template <class Block> void expectSameBytes(const char* name, const Block& a, const Block& b) {
  const int i = firstDifference(a, b);
  if (i < 0) return;
  float x = 0.0f, y = 0.0f;
  std::memcpy(&x, reinterpret_cast<const char*>(&a) + i * sizeof(float), sizeof(float));
  std::memcpy(&y, reinterpret_cast<const char*>(&b) + i * sizeof(float), sizeof(float));
  ADD_FAILURE() << name << " differs first at float " << i << ": " << x << " after case 1, " << y
                << " alone";
}

// (b) The whole deck takes both cases through the initial, main and final
// calculations to the output phase; the second case then writes the same
// results, to the bit, as when it runs alone: nothing of the first case
// stays behind in the final calculations.
TEST_F(FinalCalculationsRun, SecondCaseWritesWhatItWritesAlone) {
  EXPECT_EQ(run(readLines(kExample)), std::vector<std::string>{});
  EXPECT_EQ(phases, (std::vector<std::string>{"INICAL", "MAINSW", "UACALC", "WOUTPT 1", "INICAL",
                                              "MAINSW", "UACALC", "WOUTPT 2"}));
  ASSERT_EQ(written.size(), 2u);
  const Written afterFirst = written[1];
  const Written first = written[0];

  EXPECT_EQ(run(caseOf(readLines(kExample), 2)), std::vector<std::string>{});
  EXPECT_EQ(phases, (std::vector<std::string>{"INICAL", "MAINSW", "UACALC", "WOUTPT 1"}));
  ASSERT_EQ(written.size(), 1u);
  const Written& alone = written[0];
  expectSameBytes("/WGFTSX/", afterFirst.flows, alone.flows);
  expectSameBytes("/WHUNIT/", afterFirst.unit, alone.unit);
  expectSameBytes("/WNOISE/", afterFirst.noise, alone.noise);
  expectSameBytes("/WSTPRP/", afterFirst.properties, alone.properties);
  expectSameBytes("/WEIGHT/", afterFirst.weights, alone.weights);
  // The cases differ, so the comparison has something to see.
  EXPECT_NE(first.unit.QDTOTW(1), alone.unit.QDTOTW(1));
  EXPECT_GT(alone.weights.GWUNEW, 0.0f);
  EXPECT_GT(alone.noise.VUFACW, 0.0f);
  std::printf("  case 2: QDTOTW(1) %.2f W, TDEFMW %.4f K, unit dry %.2f kg, face velocity "
              "%.4f m/s\n",
              alone.unit.QDTOTW(1), alone.unit.TDEFMW, alone.weights.GWUNEW, alone.noise.VUFACW);
}

// (c) The first case (one row per pass, passes against the air) with fixed
// film coefficients, a tube-side stream of constant specific heat
// (2.5 kJ/kg K), no fouling and no insert, in 1, 2, 4 and 8 passes of one
// row of 23 tubes each, the flows a quarter of the deck's times the passes:
// NTU 1.31 and Cr 0.40 (the tube side Cmin) in every arrangement. With
// constant capacities and coefficient the effective mean difference
// Q/(UA) is F times the logarithmic mean of the end temperatures, F the NTU
// of counterflow at the rating's effectiveness over its NTU: as the passes
// rise F climbs to 1. A short march of the same arrangement (400 air lanes,
// each unmixed through the rows, the tube side mixed in the headers and its
// direction reversed from pass to pass, the row's X-side heat from the mean
// temperature as in the step balance) gives F 0.9403, 0.9790, 0.9944 and
// 0.9986 (with the exact exponential across each row 0.9212, 0.9737, 0.9930
// and 0.9982); the same march gives the effectiveness of the marching test
// at NTU 1, Cr 0.5 (0.5507, 0.5601, 0.5635, 0.5644).
// Multiplies field 2 (the flow) of the first record 202 after `after`.
void scaleFlow(Deck& d, const char* after, double factor) {
  bool open = false;
  for (const std::string& line : d) {
    if (!open) {
      open = line.rfind(after, 0) == 0;
      continue;
    }
    if (line.rfind("202 ", 0) == 0) {
      setField(d, after, "202", 2, fixed(std::stod(line.substr(14, 10)) * factor, 1));
      return;
    }
  }
  ADD_FAILURE() << "no flow after " << after;
}

Deck fixedCoefficientPasses(int passes, double flows) {
  const Deck example = caseOf(readLines(kExample), 1);
  Deck d;
  bool dropBlock = false;
  for (const std::string& line : example) {
    if (line.rfind("601 ", 0) == 0 || line.rfind("701 ", 0) == 0) dropBlock = true;
    if (line.rfind("EXEC", 0) == 0) dropBlock = false;
    if (dropBlock) continue;
    if (line.rfind("220 ", 0) == 0 || line.rfind("240 ", 0) == 0 || line.rfind("253 ", 0) == 0)
      continue;
    d.push_back(line);
    if (line.rfind("204 ", 0) == 0) d.push_back(record("206", {"10000."}));
    if (line.rfind("202          2", 0) == 0) d.push_back(record("206", {"", "", "400."}));
  }
  setField(d, "", "020", 2, "20");
  setField(d, "", "021", 3, "0.02");
  setField(d, "", "105", 1, std::to_string(passes));
  setField(d, "", "105", 2, std::to_string(passes));
  setField(d, "", "106", 1, "1");
  setField(d, "", "109", 1, std::to_string(23 * passes));
  if (passes == 1) setField(d, "", "110", 6, "1");
  setField(d, "201 PROC S TUBESIDE", "204", 2, "60.");
  for (int f = 1; f <= 6; ++f) {
    setField(d, "", "313", f, "2.5");
    setField(d, "", "322", f, fixed(2.5 * 18.106 * (f - 1), 3));
  }
  scaleFlow(d, "201 PROC S TUBESIDE", flows);
  scaleFlow(d, "201 PROC S X-SIDE", flows);
  return d;
}

TEST_F(FinalCalculationsRun, ManyPassesAgainstTheAirApproachTheLogMeanDifference) {
  struct PassCase {
    int passes;
    double F;
  };
  const PassCase cases[] = {{1, 0.9403}, {2, 0.9790}, {4, 0.9944}, {8, 0.9986}};
  double previous = 0.0;
  for (const PassCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.passes) + " passes");
    EXPECT_EQ(run(fixedCoefficientPasses(c.passes, 0.25 * c.passes)), std::vector<std::string>{});
    ASSERT_EQ(loads.size(), 1u);
    const Loads& l = loads[0];
    const double ti = l.inl.TTTSIU, to = l.out.TTTSOU;
    const double ai = l.airIn.TTARIU, ao = l.airOut.TTAROU;
    const double d1 = ti - ao, d2 = to - ai;
    ASSERT_GT(d1, 0.0);
    ASSERT_GT(d2, 0.0);
    ASSERT_GT(std::fabs(d1 - d2), 1e-3);
    const double lmtd = (d1 - d2) / std::log(d1 / d2);
    const double ratio = l.unit.TDEFMW / lmtd;
    // NTU and Cr of the rating from its end temperatures and UA = Q/TDEFMW.
    const double dt = ti - to, da = ao - ai;
    const double q = std::fabs(l.unit.QDTOTW(1));
    const double ntu = q / (l.unit.TDEFMW * q / dt);
    std::printf("  %d passes: TDEFMW %.4f K, LMTD %.4f K, ratio %.5f (F %.4f); NTU %.4f Cr %.4f "
                "e %.5f; balance %.4f %%\n",
                c.passes, l.unit.TDEFMW, lmtd, ratio, c.F, ntu, da / dt, dt / (ti - ai), l.balance);
    EXPECT_EQ(l.warned, 0);
    EXPECT_GT(dt, da) << "the tube side Cmin";
    EXPECT_NEAR(ntu, 1.31, 0.03);
    EXPECT_NEAR(ratio, c.F, 1e-3);
    EXPECT_GT(ratio, previous) << "more passes, closer to counterflow";
    EXPECT_LE(ratio, 1.0 + 1e-3) << "never above the counterflow mean";
    previous = ratio;
  }
  EXPECT_NEAR(previous, 1.0, 5e-3) << "eight passes: the logarithmic mean";
}


// The X-side bank coefficient of every element, as the outside film
// coefficient asks the dispatcher for it: the flow, the area it divides by,
// the mass flux and the coefficient it got back. At the first call the
// effective-velocity method is evaluated once more with the element's
// geometry, that flow and area and the air of the reference script
// (reference/example_bundle_xside.py).
struct DispatcherCall {
  float W, A, G, h;
};
struct DispatcherLog {
  std::vector<DispatcherCall> calls;
  float referenceH = 0.0f;
};
DispatcherLog dispatcherLog;

template <class F> struct RecordedDispatcher;
template <class... Args> struct RecordedDispatcher<void (*)(Args...)> {
  static void call(Args... args) {
    keld::engine::CXSHTC(args...);
    const auto a = std::forward_as_tuple(args...);
    static_assert(std::tuple_size_v<decltype(a)> == 42);
    const float W = std::get<5>(a), A = std::get<7>(a);
    if (dispatcherLog.calls.empty()) {
      float height = 0.0f, thickness = 0.0f, n = 0.0f;
      const float rho = 1.1176f, cp = 1007.5f, mu = 1.9081e-5f, k = 0.027273f;
      CXSF03(W, A, rho, mu, cp, cp * mu / k, cxgeom.outsideDiameter, cxgeom.layoutCode, height,
             thickness, 313.15f, 313.15f, 178.0f, dispatcherLog.referenceH, n, 3, 2);
    }
    dispatcherLog.calls.push_back({W, A, std::get<38>(a), std::get<37>(a)});
  }
};

// The case with its tube steps (record 020 item 2), without the X-side inlet
// distribution when `uniform`.
Deck withSteps(int number, int steps, bool uniform) {
  Deck d;
  for (const std::string& line : caseOf(readLines(kExample), number)) {
    if (uniform && line.size() >= 3 && line[0] == '6' && line[1] == '0' && line[2] >= '1' &&
        line[2] <= '4')
      continue;
    d.push_back(line);
  }
  setField(d, "", "020", 2, std::to_string(steps));
  return d;
}

// The X-side coefficient of a rating is a property of the bundle and the
// air, not of the number of elements along the tube: both cases of the
// example at 5, 10 and 20 tube steps. Measured: case 1 1069.1 W/m2 K at
// every step count, duty 1023.4, 1023.3, 1023.2 kW; case 2 1150.4 W/m2 K,
// duty 1025.3, 1029.2, 1029.7 kW (the march's step error: 0.4 % from 5 to
// 20 steps). Taken over the free area of one element times its length, the
// flux grew with the steps and the coefficient with it (974, 1402, 1968
// W/m2 K in case 1).
TEST_F(FinalCalculationsRun, XsideCoefficientDoesNotMoveWithTheTubeSteps) {
  for (int number : {1, 2}) {
    struct Result {
      float h, duty, outlet;
    };
    std::vector<Result> results;
    for (int steps : {5, 10, 20}) {
      SCOPED_TRACE("case " + std::to_string(number) + ", " + std::to_string(steps) + " steps");
      EXPECT_EQ(run(withSteps(number, steps, false)), std::vector<std::string>{});
      ASSERT_EQ(loads.size(), 1u);
      const Loads& l = loads[0];
      results.push_back({l.unit.HTXSBW, l.unit.QDTOTW(1), l.out.TTTSOU});
      std::printf("  case %d, %2d steps: X-side coefficient %.2f W/m2 K, duty %.1f W, tube-side "
                  "outlet %.3f C\n",
                  number, steps, l.unit.HTXSBW, l.unit.QDTOTW(1), l.out.TTTSOU - 273.15f);
    }
    const Result& fine = results.back();
    for (const Result& r : results) {
      EXPECT_NEAR(r.h, fine.h, 0.005f * fine.h) << "case " << number;
      EXPECT_NEAR(r.duty, fine.duty, 0.01f * fine.duty) << "case " << number;
      EXPECT_NEAR(r.outlet, fine.outlet, 0.5f) << "case " << number;
    }
  }
}

// The mass flux of the bank correlation is the X-side flow over the
// bundle's minimum free-flow area, the area the lineprinter page prints and
// the flux its velocity stands for, at any step count; and the coefficient
// the correlation gives for that flow and area is the one that an
// independent evaluation of the published method gives for this bundle
// (54.28 W/m2 K on the finned surface; Briggs and Young give 49.8, 9 %
// lower, within twice their standard deviation of 5.1 %).
TEST_F(FinalCalculationsRun, XsideMassFluxIsTheFlowOverTheMinimumFreeFlowArea) {
  struct Restore {
    CxshtcRoutine real = elementSeams().CXSHTC;
    ~Restore() { elementSeams().CXSHTC = real; }
  } restore;
  for (int steps : {5, 10, 20}) {
    SCOPED_TRACE(std::to_string(steps) + " steps");
    dispatcherLog = DispatcherLog{};
    elementSeams().CXSHTC = &RecordedDispatcher<CxshtcRoutine>::call;
    EXPECT_EQ(run(withSteps(1, steps, true)), std::vector<std::string>{});
    elementSeams().CXSHTC = restore.real;
    ASSERT_EQ(loads.size(), 1u);
    ASSERT_EQ(written.size(), 1u);
    ASSERT_FALSE(dispatcherLog.calls.empty());
    const Loads& l = loads[0];
    ASSERT_GT(l.minimumFlowArea, 0.0f);
    const float flux = l.GFARBU / l.minimumFlowArea;
    const float printed = written[0].flows.VUARIW * written[0].properties.GDARGW(1);
    EXPECT_NEAR(printed, flux, 0.001f * flux) << "the page's velocity times its density";
    for (const DispatcherCall& c : dispatcherLog.calls) {
      ASSERT_NEAR(c.G, flux, 0.001f * flux) << "W " << c.W << " A " << c.A;
      ASSERT_GT(c.h, 0.0f);
    }
    EXPECT_NEAR(dispatcherLog.referenceH, 54.282f, 0.005f * 54.282f);
    std::printf("  %2d steps: mass flux %.4f kg/m2 s (%.4f over the minimum area), reference "
                "bundle %.3f W/m2 K\n",
                steps, dispatcherLog.calls.front().G, flux, dispatcherLog.referenceH);
  }
}

// A case of the example with the lines whose key starts with one of `drop`
// left out (the X-side inlet distribution always: the air enters uniform).
Deck without(int number, const std::vector<std::string>& drop) {
  Deck d;
  for (const std::string& line : caseOf(readLines(kExample), number)) {
    bool dropped = line.size() >= 3 && line[0] == '6' && line[1] == '0' && line[2] >= '1' &&
                   line[2] <= '4';
    for (const std::string& key : drop)
      dropped = dropped || line.rfind(key, 0) == 0;
    if (!dropped) d.push_back(line);
  }
  return d;
}

// The first case as a liquid of constant properties (density kg/m3, heat
// capacity kJ/kg K, viscosity cP, conductivity W/m K), without the inserts
// and the enhancement.
Deck constantPropertyLiquid(double rho, double cp, double mu, double k) {
  Deck d = without(1, {"220", "701", "702", "710"});
  const double T[] = {23.212, 41.318, 59.424, 77.530, 95.636, 113.742};
  for (std::string& line : d) {
    const std::string key = line.substr(0, 3);
    const double v = key == "312"   ? rho
                     : key == "313" ? cp
                     : key == "314" ? mu
                     : key == "315" ? k
                                    : -1.0;
    if (v >= 0.0) line = record(key, std::vector<std::string>(6, fixed(v, 4)));
    if (key == "322") {
      std::vector<std::string> h;
      for (double t : T)
        h.push_back(fixed(cp * (t - T[0]), 3));
      line = record(key, h);
    }
  }
  return d;
}

// The second case (the LPG) at a total flow, kg/h, in equal parts.
Deck lpg(double flow) {
  Deck d = without(2, {});
  setField(d, "201 PROC S TUBESIDE", "202", 2, fixed(flow, 1));
  setField(d, "201 PROC S TUBESIDE", "203", 1, fixed(flow / 2.0, 1));
  setField(d, "201 PROC S TUBESIDE", "203", 2, fixed(flow / 2.0, 1));
  return d;
}

struct StepCase {
  const char* what;
  Deck (*deck)();
  // The phase changes along the tube: the element that holds the change
  // counts each phase over its share of the element's length.
  bool phaseChange;
};

// The tube side's results are properties of the exchanger and its streams,
// not of the number of elements along the tube: five tube sides at 5, 10
// and 20 tube steps. The laminar and transition coefficients take the
// heated length of the pass (5.944 m). Measured (coefficient on the outside
// diameter, W/m2 K, and duty, kW, at 5 / 10 / 20 steps):
//   lube oil, Re 436:         80.8 at every count, 335.5 / 335.5 / 335.5
//                             (with the step as the Graetz length it was
//                             137.5 / 173.1 / 218.0 and 479 / 547 / 617);
//   liquid in transition, Re 3270: 433.0 at every count, 889.4 / 889.4 /
//                             889.3 (537.3 / 568.3 / 590.9, 955 / 971 / 982);
//   LPG gas at 2 bar:         101.3 / 101.8 / 102.1, 101.4 / 101.3 / 101.3;
//   LPG condenser, 13 K of subcooling: 549.7 / 550.5 / 549.0, 650.4 /
//                             649.6 / 649.3;
//   LPG boiler, liquid at 40 C to the dew point: 1010.9 / 1014.9 / 1014.1,
//                             1199 / 1200 / 1199.
// Where the phase changes, each element of the tube counts with the mean
// over its length of its coefficients, and the element that holds the change
// with each phase over the part of its length that the phase's heat load
// needs. Before, each element counted with its end state alone, and the one
// that holds the change as wholly of one phase: the condenser 515.9 / 535.6 /
// 543.8, the boiler 978.7 / 1012.3 / 1020.4, with duties within 0.1 % of the
// present ones.
TEST_F(FinalCalculationsRun, TubeSideResultsDoNotMoveWithTheTubeSteps) {
  const StepCase cases[] = {
      {"laminar oil", [] { return constantPropertyLiquid(870.0, 2.0, 30.0, 0.13); }, false},
      {"liquid in transition", [] { return constantPropertyLiquid(1050.0, 2.6, 4.0, 0.25); },
       false},
      {"gas cooler",
       [] {
         Deck d = lpg(3000.0);
         setField(d, "201 PROC S TUBESIDE", "204", 1, "95.");
         setField(d, "201 PROC S TUBESIDE", "204", 3, "2.0");
         setField(d, "201 PROC S TUBESIDE", "204", 4, "0.2");
         setField(d, "301 STRE", "303", 1, "1.9");
         return d;
       },
       false},
      {"subcooling condenser", [] { return lpg(6000.0); }, true},
      {"boiler",
       [] {
         Deck d = lpg(12000.0);
         setField(d, "201 PROC S TUBESIDE", "202", 3, "0.");
         setField(d, "201 PROC S TUBESIDE", "204", 1, "40.");
         setField(d, "201 PROC S TUBESIDE", "204", 2, "75.");
         setField(d, "201 PROC S X-SIDE", "251", 1, "95.");
         setField(d, "201 PROC S X-SIDE", "251", 3, "1");
         setField(d, "201 PROC S X-SIDE", "251", 4, "0.005");
         setField(d, "301 STRE", "303", 5, "120.");
         return d;
       },
       true},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<float> h, duty;
    for (int steps : {5, 10, 20}) {
      Deck d = c.deck();
      setField(d, "", "020", 2, std::to_string(steps));
      EXPECT_EQ(run(d), std::vector<std::string>{}) << steps << " steps";
      ASSERT_EQ(loads.size(), 1u);
      h.push_back(loads[0].unit.HTTSBW);
      duty.push_back(loads[0].unit.QDTOTW(1));
      std::printf("  %s, %2d steps: tube-side coefficient %.2f W/m2 K, duty %.1f W\n", c.what,
                  steps, h.back(), duty.back());
    }
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(duty[i], duty[2], 0.005f * std::fabs(duty[2])) << i;
      if (!c.phaseChange) {
        EXPECT_NEAR(h[i], h[2], 0.01f * h[2]) << i;
      }
    }
    if (c.phaseChange) {
      // Within 1 % at 10 steps against 20 and within 3 % at 5.
      EXPECT_NEAR(h[1], h[2], 0.01f * h[2]);
      EXPECT_NEAR(h[0], h[2], 0.03f * h[2]);
    }
  }
}

// The laminar oil against an independent evaluation of the published mean
// Nusselt numbers over the same tube (reference/laminar_oil_cooler.py):
// Sieder and Tate 85.18 W/m2 K and 348.4 kW, Hausen 77.01 W/m2 K and
// 323.7 kW; the engine's laminar term lies between them.
TEST_F(FinalCalculationsRun, LaminarOilAgreesWithSiederTateAndHausen) {
  Deck d = constantPropertyLiquid(870.0, 2.0, 30.0, 0.13);
  setField(d, "", "020", 2, "10");
  EXPECT_EQ(run(d), std::vector<std::string>{});
  ASSERT_EQ(loads.size(), 1u);
  const float h = loads[0].unit.HTTSBW;
  const float duty = loads[0].unit.QDTOTW(1);
  struct Method {
    const char* name;
    float h, duty;
  };
  for (const Method& m :
       {Method{"Sieder-Tate", 85.18f, 348.4e3f}, Method{"Hausen", 77.01f, 323.7e3f}}) {
    EXPECT_NEAR(h, m.h, 0.10f * m.h) << m.name;
    EXPECT_NEAR(duty, m.duty, 0.08f * m.duty) << m.name;
  }
  EXPECT_GT(h, 77.01f);
  EXPECT_LT(h, 85.18f);
}
}  // namespace final_calculations_run_test
}  // namespace keld::engine
