// The three result layouts of the example deck's first case, through the real
// output phase: golden pages in SI, British and Metric units, with 85, 60 and
// 40 lines per page, each printed layout choice (MWOUTQ 1, 2 and 3), two units
// passes, round and oval tubes.
//
// The files in tests/golden/result_pages_* were checked by hand once against
// the layouts and the case's data (result_pages_fixture.h says how the values
// hang together). They hold the records of each output, one line each. After
// an intended change, rewrite them with
//
//   KELD_UPDATE_GOLDEN=1 build/asan/engine/reports/keld_engine_reports_tests
//   --gtest_filter='ResultPagesGolden.*'
//
// and review the diff before committing it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/common/commons.h"
#include "engine/control/messages.h"
#include "engine/control/seams.h"
#include "engine/reports/output_phase.h"
#include "engine/reports/report_seams.h"
#include "engine/reports/tests/result_pages_fixture.h"
#include "engine/thermal/calc_seams.h"
#include "keld_test_paths.h"
#include "platform/fileio.h"
#include "platform/tests/fp_traps.h"

namespace keld::engine {
namespace result_pages_golden_test {

namespace fs = std::filesystem;
namespace io = keld::platform;
using Lines = std::vector<std::string>;

constexpr int kMonitor = 14;
constexpr int kLineprinter = 16;
constexpr int kEighty = 17;
constexpr int kSummary = 19;
constexpr int kErrors = 23;

Lines records(int unit) {
  const std::vector<std::string>* r = io::memoryRecords(unit);
  return r == nullptr ? Lines{} : *r;
}

std::string joined(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\n";
  return text;
}

void expectGolden(const std::string& name, const Lines& lines) {
  const fs::path golden = fs::path(KELD_TEST_DIR) / "golden" / name;
  const std::string text = joined(lines);
  if (std::getenv("KELD_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(golden, std::ios::binary | std::ios::trunc) << text;
    return;
  }
  ASSERT_TRUE(fs::exists(golden)) << "no golden file " << golden;
  std::ifstream in(golden, std::ios::binary);
  const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(expected, text) << name;
}

struct PageRun {
  const char* name;
  int units, repeat, linesPerPage, layouts;
  bool oval;
  int warnings;
  bool suspect;
};

// The output phase of the case under the server's floating-point traps.
void runOutputPhase(const PageRun& r) {
  resetCommons();
  resetSeams();
  resetReportSeams();
  resetCalcSeams();
  io::closeAllUnits();
  installReportRoutines();
  // The fixture gives no inlet grid: the distribution page is not these pages' concern.
  reportSeams().WRTDST = [](const OutputWorkingSet&) {};
  engineSeams().MonitorPrintLine = [](std::string_view) {};
  for (int unit : {kMonitor, kLineprinter, kEighty, kSummary, kErrors})
    ASSERT_TRUE(io::openUnitMemory(unit, "unit " + std::to_string(unit)));
  qdvice.MONTRQ = kMonitor;
  qdvice.MLNPRQ = qdvice.MLNP1Q = qdvice.MLNP2Q = kLineprinter;
  qdvice.MVDUSQ = kEighty;
  qdvice.MSUM1Q = kSummary;
  qdvice.MWARNQ = kErrors;
  runState.reportPhase = 4;
  test::setUpGlycolCooler(r.oval);
  qcntrl.JUNOPQ = r.units;
  qcntrl.JUNRSQ = r.repeat;
  qdvice.MLNMXQ = r.linesPerPage;
  qdvice.MWOUTQ = r.layouts;
  qcntrl.NMSGCQ(1, 0) = r.warnings;
  if (r.suspect) {
    // A main iteration that reached its limit: the counted warning sets the
    // verdict when the output phase prints the case's messages.
    ++messageRecords.records[static_cast<std::size_t>(messageIndex(3503))].occurrences;
  }
  int ncase = 1;
  int status = 2;
  RunControl rc;
  {
    platform::test::FpTraps traps;
    WOUTPT(ncase, status, rc);
  }
  EXPECT_EQ(status, 2);
}

TEST(ResultPagesGolden, ExampleCaseInEveryUnitsSystemAndLayout) {
  const PageRun runs[] = {
      // S.I. with a Metric repeat, 85 lines, both layouts, round tubes.
      {"result_pages_si", 1, 3, 85, 3, false, 0, false},
      // British, 60 lines (the page in two parts), lineprinter only, oval
      // tubes, three warnings.
      {"result_pages_british_oval", 2, 0, 60, 2, true, 3, false},
      // Metric with a British repeat, 40 lines, 80-column output only,
      // results suspect.
      {"result_pages_metric", 3, 2, 40, 1, false, 0, true},
      // Metric, 40 lines (one header over 60 lines), lineprinter only, oval
      // tubes.
      {"result_pages_metric_oval", 3, 0, 40, 2, true, 1, false},
  };
  for (const PageRun& r : runs) {
    SCOPED_TRACE(r.name);
    runOutputPhase(r);
    const std::string base = r.name;
    if (r.layouts >= 2) expectGolden(base + ".KDL", records(kLineprinter));
    if (r.layouts != 2) expectGolden(base + ".KDT", records(kEighty));
    expectGolden(base + ".KDV", records(kSummary));
    if (r.layouts == 1) {
      EXPECT_TRUE(records(kLineprinter).empty());
    }
    if (r.layouts == 2) {
      EXPECT_TRUE(records(kEighty).empty()) << "no title box, no final page";
    }
  }
  io::closeAllUnits();
  resetSeams();
  resetReportSeams();
  resetCommons();
}

}  // namespace result_pages_golden_test
}  // namespace keld::engine
