// The trace dump in a whole run of the example deck with the trace switched
// on (line 013, field 1: the input-mode dump of the input phase and the
// block dump of the output phase). The marching scheme that this build lacks,
// and the final calculations that need its results, are replaced by steps
// that leave the blocks as the initial calculations left them, so both cases
// reach their output phase.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assembly/engine_assembly.h"
#include "engine/assembly/tests/engine_run_support.h"
#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/control/engrun.h"
#include "engine/control/seams.h"
#include "engine/inputphase/input_phase_seams.h"
#include "engine/propdata/property_seams.h"
#include "engine/reports/report_seams.h"
#include "engine/thermal/calc_seams.h"
#include "keld_test_paths.h"
#include "platform/fileio.h"
#include "platform/tests/test_folder.h"

namespace keld::engine {
namespace trace_dump_run_test {

const std::string kExample = std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI";

// The example deck with line 013 after each case's line 011.
void writeTracedDeck(const std::string& path) {
  std::ifstream in(kExample);
  std::ofstream out(path);
  int inserted = 0;
  for (std::string line; std::getline(in, line);) {
    out << line << '\n';
    if (line.rfind("011 ", 0) == 0) {
      out << "013          1\n";
      ++inserted;
    }
  }
  EXPECT_EQ(inserted, 2) << "the example holds two cases";
}

using test::fileLines;

class TracedRun : public ::testing::Test {
 protected:
  void SetUp() override {
    test::startAssembledEngine(false);
    EngineSeams& s = engineSeams();
    s.MonitorStatus = [this](std::string_view code, std::string_view text) {
      statuses.push_back(std::string(code) + " " + std::string(trimRight(text)));
    };
    calcSeams().MCITAA = [](int&) {};
    s.UACALC = [](int&) {};
  }
  void TearDown() override { test::stopAssembledEngine(); }

  platform::test::TestFolder folder;
  std::vector<std::string> statuses;
};

TEST_F(TracedRun, BothDumpsOfEachCaseOnTheMonitorOutput) {
  const std::string deck = folder.file("traced.KDI");
  writeTracedDeck(deck);
  test::runDeck(deck, folder.path());
  ASSERT_EQ(std::count(statuses.begin(), statuses.end(), "KD5 -- processing output"), 2)
      << "both cases reach their output phase";

  const std::vector<std::string> monitor = fileLines(folder.file("traced.KDM"));
  // Per case: the input dump (title, its two captions and ten names), then
  // the block dump (title, the 29 blocks, /QAIRDV/ titled twice).
  std::vector<std::string> seen;
  for (const std::string& l : monitor) {
    if (l == " SUBROUTINE DTWOUT TRACE") seen.push_back("title");
    if (l == " INPUT DATA BLOCK FLAG ARRAYS") seen.push_back("input");
    if (l == " COMMON /QAIRDV/" && (seen.empty() || seen.back() != "blocks"))
      seen.push_back("blocks");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"title", "input", "title", "blocks", "title", "input",
                                            "title", "blocks"}));
  EXPECT_EQ(std::count(monitor.begin(), monitor.end(), " COMMON /WTTTUX/"), 2);
  EXPECT_EQ(std::count(monitor.begin(), monitor.end(), " DTPF"), 2);
  // The first case's geometry as the block dump prints it: 4 passes, 4 rows.
  const auto bundle = std::find(monitor.begin(), monitor.end(), " COMMON /QGBUND/");
  ASSERT_LT(bundle + 8, monitor.end());
  EXPECT_EQ(bundle[5],
            "     NRPBNQ     NTSPSQ      NTUBNQ  NTUFNQ(1) NTUFNQ(2)  NTUFNQ(3)   NTUFNQ(4)");
  EXPECT_EQ(bundle[6].substr(12, 11), "          4");
  EXPECT_EQ(bundle[8].substr(23, 11), "          4");
}

}  // namespace trace_dump_run_test
}  // namespace keld::engine
