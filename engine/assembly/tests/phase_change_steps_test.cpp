// Condensers, evaporators and boilers through the whole engine at 5, 10 and
// 20 tube steps (item 20.2), with the floating-point traps on.
//
// The printed mean coefficients, U and EMTD of a phase-change case must not
// depend on the step count: they move by at most 1 % between 10 and 20 steps
// and by at most 3 % between 5 and 20. The printed mean U and tube-side
// coefficient of a condenser must agree with a length-weighted integration,
// done here, of the local coefficients that the final sweep evaluated along
// every tube. And the forward iteration of the cases that used to swing
// between two states until its limit converges at every step count (no
// warning 3503), with the tube-side and X-side duties balanced within the
// main convergence criterion (item 21.3, 0.2 %).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assembly/tests/deck_edit_support.h"
#include "engine/assembly/tests/engine_run_support.h"
#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/stream_blocks.h"
#include "engine/control/seams.h"
#include "engine/thermal/element.h"
#include "engine/thermal/element_march.h"
#include "engine/thermal/element_state.h"
#include "engine/thermal/humid_air.h"
#include "engine/thermal/pass_march.h"
#include "keld_test_paths.h"
#include "platform/fileio.h"
#include "platform/tests/fp_traps.h"
#include "platform/tests/test_folder.h"

namespace keld::engine {
namespace phase_change_steps_test {

namespace fs = std::filesystem;

std::string phaseDeck(const char* name) {
  return std::string(KELD_TEST_DIR) + "/decks/phase_change/" + name + ".KDI";
}
const std::string kLpgCondenser = std::string(KELD_SOURCE_DIR) + "/examples/lpg_condenser.KDI";

// What the performance page prints: the mean tube-side and X-side film
// coefficients (line 21), the overall coefficient (24), the effective mean
// temperature difference (26) and the total calculated duties of both sides
// (16), with the warnings the errors file names.
struct Printed {
  double hT = 0.0, hX = 0.0, U = 0.0, EMTD = 0.0, dutyTube = 0.0, dutyX = 0.0;
  bool iterationLimit = false;  // warning 3503
  bool complete = false;
  // The heat balance of the main calculations, as they left it: the percent
  // by which the tube-side and X-side loads of the bundle differ, and the
  // main convergence criterion (item 21.3).
  double imbalance = -1.0;
  double criterion = 0.0;
};

// The tube-side load of the bundle, (SHTSIU - SHTSOU) times the flow of its
// tubes, against the X-side load, the enthalpy rise of the air from its inlet
// (the flux-weighted mean of the inlet distribution) to its mixed outlet
// state times the bundle's X-side flow; in percent of the tube-side load.
double imbalanceOfTheMainCalculations() {
  const double tube =
      (static_cast<double>(utsinl.SHTSIU) - utsout.SHTSOU) * qgbund.NRPBNQ * utsinl.GFTSIU;
  float hIn = 0.0f, hOut = 0.0f, hd = 0.0f, td = 0.0f;
  float tIn = uarinl.TTARAU > 1.0f ? uarinl.TTARAU : uarinl.TTARIU;
  float tOut = uarout.TTAROU;
  int st = 2;
  XXTHG(uarinl.GHARIU, uarinl.PSARIU, hIn, tIn, hd, td, qcntrl.JPHARQ, 1, st);
  XXTHG(uarout.GHAROU, uarout.PSAROU, hOut, tOut, hd, td, qcntrl.JPHARQ, 1, st);
  const double xside = (static_cast<double>(hOut) - hIn) * upunit.GFARBU;
  if (!(std::fabs(tube) > 0.0)) return -1.0;
  return 100.0 * std::fabs(tube - xside) / std::fabs(tube);
}

double leadingNumber(const std::string& field) { return std::atof(field.c_str()); }

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t start = line.find_first_not_of(' ', at);
    if (start == std::string::npos) break;
    const std::size_t end = line.find(' ', start);
    out.push_back(line.substr(start, end == std::string::npos ? end : end - start));
    at = end == std::string::npos ? line.size() : end;
  }
  return out;
}

Printed readPrinted(const fs::path& folder, const std::string& name) {
  Printed p;
  int found = 0;
  for (const std::string& line : test::fileLines((folder / (name + ".KDL")).string())) {
    const std::vector<std::string> w = words(line);
    if (line.find(" 21 COEFFICIENT/RESISTANCE") != std::string::npos && w.size() >= 4) {
      p.hT = leadingNumber(w[2]);
      p.hX = leadingNumber(w[3]);
      ++found;
    } else if (line.find(" 24 OVERALL COEF/RESISTANCE") != std::string::npos && w.size() >= 4) {
      p.U = leadingNumber(w[3]);
      ++found;
    } else if (line.find(" 26 EFF.MEAN TEMP.DIFF.(C)") != std::string::npos && w.size() >= 4) {
      p.EMTD = leadingNumber(w[3]);
      ++found;
    }
    const std::size_t total = line.find("16 TOTAL CALCULATED");
    if (total != std::string::npos) {
      const std::vector<std::string> d = words(line.substr(total + 19));
      if (d.size() >= 2) {
        p.dutyTube = leadingNumber(d[0]);
        p.dutyX = leadingNumber(d[1]);
        ++found;
      }
    }
  }
  const std::regex limit("WARNING +3503");
  for (const std::string& line : test::fileLines((folder / (name + ".KDE")).string()))
    if (std::regex_search(line, limit)) p.iterationLimit = true;
  p.complete = found == 4;
  return p;
}

// The local state of one node of a tube as the final sweep evaluated it.
struct Node {
  float SHTSL = 0.0f, U = 0.0f, hT = 0.0f, SHTSB = 0.0f, SHTSD = 0.0f, tubes = 0.0f;
};
// By tube group (pass, position, row): its nodes in the order of the flow,
// each the last evaluation of its step on the final sweep.
using GroupKey = std::tuple<int, int, int>;
struct Tube {
  std::vector<int> order;
  std::map<int, Node> nodes;
};
std::map<GroupKey, Tube>* capture = nullptr;

// The tube-side coefficient is the element's own, which it leaves as the
// starting value of the next element's coefficient iteration.
void record(const ElementInputs& in, const ElementResults& out, float HTTSB) {
  if (capture == nullptr || in.JITMX != 1) return;
  Tube& t = (*capture)[GroupKey{in.KTSPS, in.KTUGM, in.KTURW}];
  if (t.nodes.find(in.KTUSP) == t.nodes.end()) t.order.push_back(in.KTUSP);
  t.nodes[in.KTUSP] = Node{in.SHTSL, out.HUARB, HTTSB, out.SHTSB, out.SHTSD, in.tubesInGroup};
}

void recordingElement(const ElementInputs& in, float& ZDTUS, StepTable& DATUSP,
                      StepMarks& JWTUSP, ElementResults& out, int& IERFTL) {
  QACALC(in, ZDTUS, DATUSP, JWTUSP, out, IERFTL);
  if (IERFTL == 2) record(in, out, elementState.HTTSB);
}

class PhaseChangeSteps : public ::testing::Test {
 protected:
  void TearDown() override {
    capture = nullptr;
    resetElementMarchCallees();
    resetPassMarchCallees();
    test::stopAssembledEngine();
  }

  // The deck at `steps` tube steps, run in a folder of its own.
  Printed run(const std::string& deck, int steps, std::map<GroupKey, Tube>* nodes = nullptr) {
    test::Lines lines = test::fileLines(deck);
    test::setField(lines, "", "020", 2, std::to_string(steps));
    const std::string name = fs::path(deck).stem().string() + "_" + std::to_string(steps);
    const fs::path folder = fs::path(root.path()) / name;
    fs::create_directories(folder);
    const fs::path path = folder / (name + ".KDI");
    test::writeLines(path.string(), lines);
    test::startAssembledEngine(true);
    double imbalance = -1.0, criterion = 0.0;
    EngineSeams& seams = engineSeams();
    const auto mainsw = seams.MAINSW;
    seams.MAINSW = [&, mainsw](int& status) {
      mainsw(status);
      imbalance = imbalanceOfTheMainCalculations();
      criterion = qcntrl.SHRTOQ;
    };
    capture = nodes;
    if (nodes != nullptr) {
      elementMarchCallees().QACALC = &recordingElement;
      passMarchCallees().element = &recordingElement;
    }
    {
      platform::test::FpTraps traps;
      test::runDeck(path.string(), folder.string());
    }
    capture = nullptr;
    resetElementMarchCallees();
    resetPassMarchCallees();
    test::stopAssembledEngine();
    Printed p = readPrinted(folder, name);
    p.imbalance = imbalance;
    p.criterion = criterion;
    return p;
  }

  platform::test::TestFolder root;
};

double change(double a, double reference) { return std::fabs(a / reference - 1.0); }

TEST_F(PhaseChangeSteps, MeanCoefficientsUAndEmtdDoNotMoveWithTheStepCount) {
  struct Case {
    const char* name;
    std::string deck;
  };
  const Case cases[] = {{"steam condenser", phaseDeck("steam_condenser")},
                        {"LPG condenser", kLpgCondenser},
                        {"propane evaporator", phaseDeck("propane_evaporator")},
                        {"LPG boiler", phaseDeck("lpg_boiler")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Printed p5 = run(c.deck, 5);
    const Printed p10 = run(c.deck, 10);
    const Printed p20 = run(c.deck, 20);
    for (const Printed* p : {&p5, &p10, &p20}) {
      ASSERT_TRUE(p->complete);
      EXPECT_FALSE(p->iterationLimit);
    }
    const auto bounds = [&](const char* what, double Printed::*v) {
      SCOPED_TRACE(what);
      EXPECT_LE(change(p10.*v, p20.*v), 0.01) << p10.*v << " at 10 steps, " << p20.*v << " at 20";
      EXPECT_LE(change(p5.*v, p20.*v), 0.03) << p5.*v << " at 5 steps, " << p20.*v << " at 20";
    };
    bounds("tube-side coefficient", &Printed::hT);
    bounds("X-side coefficient", &Printed::hX);
    bounds("overall coefficient", &Printed::U);
    bounds("EMTD", &Printed::EMTD);
  }
}

// The means over the length of every tube of U and of U/hT, from the nodes of
// the final sweep: each element is one step long, and within it each phase
// counts over the part of the step that the enthalpy, taken linear along
// the step, spends in it, with the coefficient of its own end. Weighted by
// the tubes each group stands for.
void integrate(const std::map<GroupKey, Tube>& tubes, double& U, double& hT) {
  double length = 0.0, sumU = 0.0, sumUh = 0.0;
  for (const auto& [key, tube] : tubes) {
    for (std::size_t i = 1; i < tube.order.size(); ++i) {
      const Node& a = tube.nodes.at(tube.order[i - 1]);
      const Node& b = tube.nodes.at(tube.order[i]);
      const double w = b.tubes;
      double share = 0.5;  // of the step taken with the values of a
      for (const float h : {a.SHTSB, a.SHTSD}) {
        const double t = (h - a.SHTSL) / (static_cast<double>(b.SHTSL) - a.SHTSL);
        if (t > 0.0 && t < 1.0) share = t;
      }
      length += w;
      sumU += w * (share * a.U + (1.0 - share) * b.U);
      sumUh += w * (share * a.U / a.hT + (1.0 - share) * b.U / b.hT);
    }
  }
  ASSERT_GT(length, 0.0);
  U = sumU / length;
  hT = sumU / sumUh;
}

TEST_F(PhaseChangeSteps, CondenserMeansAreLengthIntegralsOfTheLocalCoefficients) {
  std::map<GroupKey, Tube> nodes;
  const Printed p = run(phaseDeck("steam_condenser"), 20, &nodes);
  ASSERT_TRUE(p.complete);
  ASSERT_EQ(nodes.size(), 4u);  // two passes of two rows, one group a row
  for (const auto& [key, tube] : nodes) ASSERT_EQ(tube.order.size(), 21u);
  double U = 0.0, hT = 0.0;
  integrate(nodes, U, hT);
  EXPECT_NEAR(p.U, U, 0.005 * U);
  EXPECT_NEAR(p.hT, hT, 0.01 * hT);
}

TEST_F(PhaseChangeSteps, CyclingCasesConvergeAtEveryStepCount) {
  for (const char* name : {"propane_condenser", "lpg_boiler"}) {
    for (const int steps : {5, 10, 20}) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(steps) + " steps");
      const Printed p = run(phaseDeck(name), steps);
      ASSERT_TRUE(p.complete);
      EXPECT_FALSE(p.iterationLimit);
      EXPECT_GE(p.imbalance, 0.0);
      EXPECT_LE(p.imbalance, p.criterion) << "printed duties " << p.dutyTube << " and " << p.dutyX
                                          << " kW";
    }
  }
}

}  // namespace phase_change_steps_test
}  // namespace keld::engine
