// The initial calculations of three fixture decks through the assembled
// engine: one pass over four rows; four passes of one row turning through box
// headers, with an inlet distribution; a bundle described pass by pass with
// U-bends in every pass and its connections read from the U file beside the
// deck. Each case must complete its initial calculations without a fatal
// message; the tube map, the groups, the sorted group list, the pass and
// header results and the messages counted are then written as text and
// compared exactly with the golden file of the deck (tests/golden/), which
// was checked by hand once (see tests/golden/README.md).
//
// The command that refreshes them after a deliberate change stands in that
// README; review the diff before committing.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assembly/engine_assembly.h"
#include "engine/assembly/tests/engine_run_support.h"
#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/engrun.h"
#include "engine/control/messages.h"
#include "engine/control/seams.h"
#include "engine/inputphase/input_phase_seams.h"
#include "engine/propdata/property_seams.h"
#include "engine/thermal/calc_seams.h"
#include "engine/thermal/thermal_seams.h"
#include "keld_test_paths.h"
#include "platform/fileio.h"
#include "platform/tests/test_folder.h"

namespace keld::engine {
namespace {

namespace fs = std::filesystem;

std::string real(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.6g", static_cast<double>(v));
  return b;
}

// The results of the initial calculations as text, one labelled line each.
std::string snapshot() {
  std::ostringstream o;
  const TubeGroups& t = tubeGroups;
  o << "GROUPS NTURM " << t.NTURM << " NTURW " << t.NTURW << " NTUGM " << t.NTUGM << " NTUGT "
    << t.NTUGT << " NTUGS " << t.NTUGS << "\n";
  for (int plane = 1; plane <= 2; ++plane) {
    for (int r = 0; r <= t.NTURW; ++r) {
      o << "TUBE MAP " << (plane == 1 ? "PASS " : "GROUP") << " ROW " << r << ":";
      for (int k = 1; k <= t.NTURM; ++k)
        o << " " << t.tubeMap(k, r, plane);
      o << "\n";
    }
  }
  for (int r = 1; r <= t.NTURW; ++r) {
    for (int g = 1; g <= t.NTURM && t.group(g, r, 2) != 0; ++g) {
      o << "ROW " << r << " GROUP " << g << ": TUBE " << t.group(g, r, 1) << " TUBES "
        << t.group(g, r, 2) << " PASS " << t.group(g, r, 3);
      if (g <= t.NTUGM) o << " FED BY " << t.feed(g, r, 1) << " INLET " << t.feed(g, r, 2);
      o << "\n";
    }
  }
  for (int n = 1; n <= t.NTUGT; ++n) {
    o << "LIST " << n << ":";
    for (int item = 1; item <= 5; ++item)
      o << " " << t.listEntry(item, n);
    o << "\n";
  }
  const QGUNIT& u = qgunit;
  for (int p = 1; p <= qgbund.NTSPSQ; ++p) {
    o << "PASS " << p << ": GROUPS " << t.NTUST(1, p) << " FIRST " << t.NTUST(2, p) << " TUBES "
      << u.NTUPSQ(p) << " ALONG " << real(u.DDPSHQ(p)) << " ACROSS " << real(u.DDPSVQ(p))
      << " TURN " << (p < qgbund.NTSPSQ ? u.JTPPCQ(p) : 0) << "\n";
  }
  o << "NTUGR:";
  for (int g = 1; g <= t.NTUGM; ++g)
    o << " " << t.NTUGR(g);
  o << "\n";
  o << "HEADER SECTIONS ACHDPQ:";
  for (int p = 0; p <= qgbund.NTSPSQ; ++p)
    o << " " << real(u.ACHDPQ(p));
  o << "\n";
  o << "HEADERS DIHDIQ " << real(u.DIHDIQ) << " DIHDOQ " << real(u.DIHDOQ) << " DDHDLQ "
    << real(u.DDHDLQ) << " DDHDWQ " << real(u.DDHDWQ) << " DDHDXQ " << real(u.DDHDXQ) << "\n";
  o << "U-BEND FEED:";
  for (int n = 1; n <= t.NTUGT; ++n)
    o << " " << u.NTUPCG(n);
  o << "\n";
  o << "U-BEND LIST:";
  for (int n = 1; n <= kTubeGroupsMax && u.NTUPCQ(n) != 0; ++n)
    o << " " << u.NTUPCQ(n);
  o << "\n";
  o << "BUNDLE JLYBNQ " << qgbund.JLYBNQ << " JBNUBQ " << u.JBNUBQ << " JFOTSQ " << u.JFOTSQ
    << "\n";
  o << "MESSAGES COUNTED:";
  for (std::size_t i = 0; i < messageRecords.records.size(); ++i)
    if (messageRecords.records[i].occurrences > 0) o << " " << messageTable()[i].number;
  o << "\n";
  return o.str();
}

class InitialCalculationsGolden : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    test::startAssembledEngine(true);
    EngineSeams& s = engineSeams();
    // The main calculations take the snapshot of what the initial ones left.
    s.MAINSW = [this](int& status) {
      ++mainCalls;
      taken = snapshot();
      status = 2;
    };
    s.UACALC = [](int&) {};
    s.WOUTPT = [](int&, int&, RunControl&) {};
  }
  void TearDown() override { test::stopAssembledEngine(); }

  platform::test::TestFolder folder;
  std::string taken;
  int mainCalls = 0;
};

TEST_P(InitialCalculationsGolden, DeckCompletesItsInitialCalculations) {
  const std::string name = GetParam();
  const fs::path decks = fs::path(KELD_TEST_DIR) / "decks";
  const std::string deck = folder.file(name + ".KDI");
  fs::copy_file(decks / (name + ".KDI"), deck);
  if (fs::exists(decks / (name + ".KDU")))
    fs::copy_file(decks / (name + ".KDU"), folder.file(name + ".KDU"));

  const int result = test::runDeck(deck, folder.path());
  std::string errors;
  for (const std::string& l : test::fileLines(folder.file(name + ".KDE")))
    errors += l + "\n";
  ASSERT_EQ(mainCalls, 1) << "the initial calculations did not complete:\n" << errors;
  EXPECT_EQ(result, -1) << errors;
  EXPECT_EQ(errors.find(" ** FATAL"), std::string::npos) << errors;

  const std::string golden = std::string(KELD_TEST_DIR) + "/golden/" + name + ".txt";
  if (std::getenv("KELD_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(golden, std::ios::binary | std::ios::trunc) << taken;
    GTEST_SKIP() << "golden file rewritten: " << golden;
  }
  std::ifstream in(golden, std::ios::binary);
  ASSERT_TRUE(in) << "no golden file " << golden;
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(taken, expected.str());
}

INSTANTIATE_TEST_SUITE_P(FixtureDecks, InitialCalculationsGolden,
                         ::testing::Values("inical_one_pass", "inical_four_passes",
                                           "inical_ubends"));

}  // namespace
}  // namespace keld::engine
