// The design option through the assembled engine on the glycol cooler of the
// example deck in design mode (decks/design_glycol.KDI), with the
// floating-point traps on: the design section of the lineprinter output (the
// X-side design flow, the stream conditions, the candidates that are designs
// with their step tables, the design laws and the coefficient ratios) is compared
// exactly with tests/golden/design_glycol.txt, checked by hand once (see
// tests/golden/README.md). The page headers are left out (their run date
// changes), and the design-results block must hold the laws the section
// prints.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assembly/engine_assembly.h"
#include "engine/common/commons.h"
#include "engine/common/stream_blocks.h"
#include "engine/control/engrun.h"
#include "engine/control/seams.h"
#include "engine/inputphase/input_phase_seams.h"
#include "engine/propdata/property_seams.h"
#include "engine/thermal/calc_seams.h"
#include "engine/thermal/thermal_seams.h"
#include "keld_test_paths.h"
#include "platform/fileio.h"
#include "platform/tests/fp_traps.h"
#include "platform/tests/test_folder.h"

namespace keld::engine {
namespace {

namespace fs = std::filesystem;

// One run of the design deck in the assembled engine (the page headers are
// not written); the design-results block and the status as the main
// calculations leave them.
struct DesignRun {
  UDESGN laws;
  int mainStatus = 0;
};
DesignRun runDesignDeck(const platform::test::TestFolder& folder) {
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
  s.MonitorPrintLine = [](std::string_view) {};
  s.MonitorRunLine = [](std::string_view) {};
  s.WRTHDR = [](int, int, int) {};
  s.WOUTPT = [](int&, int&, RunControl&) {};
  DesignRun r;
  const auto mainsw = s.MAINSW;
  s.MAINSW = [&](int& status) {
    mainsw(status);
    r.mainStatus = status;
    r.laws = udesgn;
  };
  const std::string deck = folder.file("design_glycol.KDI");
  if (!fs::exists(deck)) {
    fs::copy_file(fs::path(KELD_TEST_DIR) / "decks" / "design_glycol.KDI", deck);
  }
  RunControl rc;
  int a = 0, b = 0;
  {
    platform::test::FpTraps traps;
    ENGRUN(2, rc, deck, folder.path(), folder.path(), folder.path(), "", "", "", 3, a, b);
  }
  platform::closeAllUnits();
  return r;
}

void resetAll() {
  platform::closeAllUnits();
  resetSeams();
  resetPropertySeams();
  resetInputPhaseSeams();
  resetCalcSeams();
  resetCommons();
}

TEST(DesignGolden, TheGlycolCoolerInDesignMode) {
  platform::test::TestFolder folder;
  const DesignRun run = runDesignDeck(folder);
  const UDESGN& laws = run.laws;
  EXPECT_EQ(run.mainStatus, 2);

  std::string taken;
  {
    std::ifstream in(folder.file("design_glycol.KDL"));
    bool open = false;
    for (std::string l; std::getline(in, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      open = open || l.find("S/R MDXPER - DESIGN RESULTS") != std::string::npos;
      if (l.find("FINISH") != std::string::npos) break;
      if (open) taken += l + "\n";
    }
  }
  ASSERT_FALSE(taken.empty()) << "no design section";
  EXPECT_GT(laws.CKTDPU, 0.0f);
  EXPECT_GT(laws.CITDPU, 0.0f) << "pressure losses growing with the flux";
  EXPECT_GT(laws.CITDHU, 0.0f);
  EXPECT_LT(laws.ZDTDLU(1), laws.ZDTDLU(2));
  EXPECT_LT(laws.ZDTDLU(3), laws.ZDTDLU(4));

  // The printed fit states its largest deviation from its points: recomputed
  // here from the four printed lines (flux, point and law of each of the two
  // laws), in per cent of the point.
  {
    std::istringstream lines(taken);
    std::string l;
    while (std::getline(lines, l) && l.find("DESIGN EQUATIONS") == std::string::npos) {
    }
    std::getline(lines, l);
    std::getline(lines, l);
    double worstP = 0.0, worstH = 0.0;
    for (int i = 0; i < 4; ++i) {
      ASSERT_TRUE(std::getline(lines, l));
      double g = 0, pg = 0, pgLaw = 0, ht = 0, htLaw = 0;
      ASSERT_EQ(std::sscanf(l.c_str(), "%lf %lf %lf %lf %lf", &g, &pg, &pgLaw, &ht, &htLaw), 5)
          << l;
      worstP = std::max(worstP, 100.0 * std::fabs(pgLaw - std::fabs(pg)) / std::fabs(pg));
      worstH = std::max(worstH, 100.0 * std::fabs(htLaw - ht) / ht);
    }
    ASSERT_TRUE(std::getline(lines, l));
    double printedP = -1, printedH = -1;
    ASSERT_EQ(std::sscanf(l.c_str(), " LARGEST DEVIATION FROM THE POINTS: PGT %lf %% HTT %lf %%",
                          &printedP, &printedH),
              2)
        << l;
    EXPECT_NEAR(printedP, worstP, 0.05);
    EXPECT_NEAR(printedH, worstH, 0.05);
  }

  const std::string golden = std::string(KELD_TEST_DIR) + "/golden/design_glycol.txt";
  if (std::getenv("KELD_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(golden, std::ios::binary | std::ios::trunc) << taken;
    GTEST_SKIP() << "golden file rewritten: " << golden;
  }
  std::ifstream in(golden, std::ios::binary);
  ASSERT_TRUE(in) << "no golden file " << golden;
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(taken, expected.str());
  resetAll();
}

// A case starts its element iterations afresh: the design deck run again in
// the same process, after itself, gives the same design laws and candidates
// to the last bit (the coefficient iteration of the design tube's first
// element once started from the last element of the run before).
TEST(DesignGolden, ARunDoesNotInheritTheRunBeforeIt) {
  platform::test::TestFolder folder;
  const DesignRun first = runDesignDeck(folder);
  const DesignRun second = runDesignDeck(folder);
  ASSERT_EQ(first.mainStatus, 2);
  ASSERT_EQ(second.mainStatus, 2);
  EXPECT_EQ(second.laws.CKTDPU, first.laws.CKTDPU);
  EXPECT_EQ(second.laws.CITDPU, first.laws.CITDPU);
  EXPECT_EQ(second.laws.CKTDHU, first.laws.CKTDHU);
  EXPECT_EQ(second.laws.CITDHU, first.laws.CITDHU);
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(second.laws.GXTDFU(i), first.laws.GXTDFU(i));
    EXPECT_EQ(second.laws.HTTDCU(i), first.laws.HTTDCU(i));
    EXPECT_EQ(second.laws.PGTDLU(i), first.laws.PGTDLU(i));
  }
  resetAll();
}

}  // namespace
}  // namespace keld::engine
