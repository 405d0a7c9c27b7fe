// The formatted input echo of whole decks through the assembled engine's
// input phase: both cases of the example deck, and a fixture deck that gives
// every record the echo prints, in S.I. and, written by the deck writer in
// British and metric units and read again, in those units. The pages of the
// echo (the lineprinter pages of the formatted-input-data section, headers
// included) are compared exactly with tests/golden/; see the README there
// for how they were checked and how to refresh them.
//
// The deck written in another unit set must echo the same page as the first
// deck printed in that unit set: every value agrees within its printed
// decimals, whatever the deck writer rounded.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assembly/engine_assembly.h"
#include "engine/assembly/tests/engine_run_support.h"
#include "engine/common/commons.h"
#include "engine/common/input_blocks.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/control/deck_writer.h"
#include "engine/control/seams.h"
#include "engine/inputphase/inprun.h"
#include "engine/inputphase/input_phase_seams.h"
#include "engine/propdata/property_seams.h"
#include "engine/reports/input_echo.h"
#include "keld_test_paths.h"
#include "platform/fileio.h"

namespace keld::engine {
namespace input_echo_golden_test {

const std::string kExample = std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI";
const std::string kEveryRecord = std::string(KELD_TEST_DIR) + "/decks/echo_every_record.KDI";

using test::kPrinterUnit;
using test::recordsOf;

// The lines of the pages whose header names the formatted input data; each
// page from its "1" line.
std::string echoPages(const std::vector<std::string>& lines) {
  std::string out;
  bool keep = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == "1") {
      keep = false;
      for (std::size_t k = i + 1; k < lines.size() && k < i + 11; ++k)
        if (lines[k].find("FORMATTED INPUT DATA") != std::string::npos) keep = true;
    }
    if (keep) out += lines[i] + "\n";
  }
  return out;
}

// What reading a deck leaves: the echo pages, the blocks and the property
// package's stream lines of the last case read.
struct Reading {
  int status = 0;
  std::string pages;
  bool echoed = false;  // the echo's first title anywhere on the lineprinter output
  InputBlocks blocks;
  FArray<int, Bounds{0, 46}> junit;
  FArray<float, 6, 75, 25> streamValues;
  int streamSets = 0;
};

Reading readDeck(const std::string& path, int cases, int level = 2) {
  EXPECT_TRUE(test::startInputPhase(path, level)) << path;
  engineSeams().MonitorPrintLine = [](std::string_view) {};
  qdvice.MWOUTQ = 2;
  int status = 2, jexec = 2, jinput = 2;
  RunControl rc;
  for (int ncase = 1; ncase <= cases && jinput == 2; ++ncase) {
    status = 2;
    runState.reportPhase = 3;
    INPRUN(status, jexec, jinput, ncase, rc);
  }
  Reading r;
  r.status = status;
  r.pages = echoPages(recordsOf(kPrinterUnit));
  for (const std::string& l : recordsOf(kPrinterUnit))
    if (l.find("**** OPTIONS DATA ****") != std::string::npos) r.echoed = true;
  r.blocks = inputBlocks;
  r.junit = qcntrl.JUNIT;
  r.streamValues = ppindt.SINDAT;
  r.streamSets = ppindt.NSTRIN;
  platform::closeAllUnits();
  resetSeams();
  resetPropertySeams();
  resetInputPhaseSeams();
  return r;
}

// The deck of `first` written by the deck writer in unit set `units`.
std::string writtenDeck(const Reading& first, int units) {
  const std::string path = ::testing::TempDir() + "/keld_echo_" + std::to_string(::getpid()) + "_" +
                           std::to_string(units) + ".KDI";
  EXPECT_TRUE(test::writeCaseBack(first.blocks, first.streamValues, first.streamSets, units, path));
  return path;
}

void compareGolden(const std::string& name, const std::string& taken) {
  const std::string golden = std::string(KELD_TEST_DIR) + "/golden/" + name;
  if (std::getenv("KELD_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(golden, std::ios::binary | std::ios::trunc) << taken;
    return;
  }
  std::ifstream in(golden, std::ios::binary);
  ASSERT_TRUE(in) << "no golden file " << golden;
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(taken, expected.str()) << name;
}

// The echo lines of WRTECH on the blocks in the given unit sets, without
// page headers.
std::vector<std::string> echoLines(const InputBlocks& blocks,
                                   const FArray<int, Bounds{0, 46}>& units) {
  resetSeams();
  platform::closeAllUnits();
  qdvice.MLNPRQ = kPrinterUnit;
  EXPECT_TRUE(platform::openUnitMemory(kPrinterUnit, "lineprinter"));
  engineSeams().WRTHDR = [](int, int, int) {};
  WRTECH(blocks, units);
  std::vector<std::string> lines = recordsOf(kPrinterUnit);
  platform::closeAllUnits();
  resetSeams();
  return lines;
}

// Records that the deck writer does not write (the comments, the options
// other than 010, 011 and 020, the boiling curve and the X-side outlet
// conditions), whose echo therefore shows what the input phase makes of
// their absence.
bool notWritten(int record) {
  for (int r : {2, 3, 4, 5, 12, 13, 14, 15, 21, 211, 252})
    if (r == record) return true;
  return false;
}

// Compares two echo lines field by field: texts exactly, numbers within one
// unit of their last printed decimal or 5E-5 of their value (the deck
// writer converts with the property package's factors, the range check and
// the echo with the engine's unit table, whose pound per hour is the exact
// 0.45359237/3600 kg/s and the package's 0.000125998: 1.7 parts in a million
// apart),
// the status letters of the labels left out (a default written into the
// deck reads back as a given value).
void compareLines(const std::string& want, const std::string& got) {
  auto masked = [](std::string l) {
    for (std::size_t k : {std::size_t{6}, std::size_t{66}})
      if (k < l.size()) l[k] = ' ';
    return l;
  };
  std::istringstream a(masked(want)), b(masked(got));
  std::string x, y;
  while (a >> x) {
    ASSERT_TRUE(b >> y) << want << "\n" << got;
    char* end = nullptr;
    const double u = std::strtod(x.c_str(), &end);
    const bool number =
        end != x.c_str() && *end == '\0' && x.find_first_of("0123456789") != std::string::npos;
    if (!number) {
      EXPECT_EQ(x, y) << want << "\n" << got;
      continue;
    }
    const double v = std::strtod(y.c_str(), nullptr);
    double tolerance = 5.0e-5 * std::fabs(u);
    const std::size_t point = x.find('.');
    if (x.find('E') == std::string::npos) {
      const int decimals = point == std::string::npos ? 0 : static_cast<int>(x.size() - point - 1);
      tolerance = std::max(tolerance, 1.01 * std::pow(10.0, -decimals));
    }
    EXPECT_NEAR(u, v, tolerance) << want << "\n" << got;
  }
  EXPECT_FALSE(b >> y) << want << "\n" << got;
}

// The example deck with option 011.6 "FORMATTED INPUT DATA" set to `option`.
std::string exampleWithEcho(const std::string& option) {
  std::ifstream in(kExample);
  const std::string path =
      ::testing::TempDir() + "/keld_echo_option_" + std::to_string(::getpid()) + ".KDI";
  std::ofstream out(path);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("011 ", 0) == 0)
      l = l.substr(0, 54) + std::string(10 - option.size(), ' ') + option;
    out << l << "\n";
  }
  return path;
}

TEST(InputEchoGolden, NoEchoUnlessAskedForAtOutputLevelTwo) {
  struct Case {
    const char* option;
    int level;
    bool echo;
    const char* why;
  };
  const Case kCases[] = {{"1", 2, true, "asked for, with printed pages"},
                         {"0", 2, false, "the option is 0"},
                         {"*", 2, false, "the option is not given"},
                         {"1", 1, false, "output level 1 prints no pages"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    const std::string path = exampleWithEcho(c.option);
    const Reading r = readDeck(path, 1, c.level);
    std::remove(path.c_str());
    EXPECT_EQ(r.echoed, c.echo);
  }
}

// With short pages every block of lines that does not fit starts a new
// page with the page header, so no page runs past its length (from 40 lines
// a page on: at 30 the fin details alone hold more lines than a page leaves
// after its header, and such a block runs on over the page).
TEST(InputEchoGolden, ShortPagesBreakBeforeABlockThatDoesNotFit) {
  const Reading si = readDeck(kEveryRecord, 1);
  for (int length : {40, 50, 60, 85}) {
    SCOPED_TRACE(length);
    resetSeams();
    platform::closeAllUnits();
    installEngineRoutines();
    qcntrl.INOUTQ = 2;
    qdvice.MWOUTQ = 2;
    qdvice.MLNPRQ = kPrinterUnit;
    qdvice.MLNMXQ = length;
    runState = RunState{};
    runState.reportPhase = 3;
    ASSERT_TRUE(platform::openUnitMemory(kPrinterUnit, "lineprinter"));
    WRTECH(si.blocks, si.junit);
    const std::vector<std::string> lines = recordsOf(kPrinterUnit);
    int page = 0, longest = 0, pages = 0;
    for (const std::string& l : lines) {
      if (l == "1") {
        page = 0;
        ++pages;
      }
      longest = std::max(longest, ++page);
    }
    EXPECT_LE(longest, length);
    EXPECT_GT(pages, 300 / length);
    platform::closeAllUnits();
  }
  resetSeams();
}

TEST(InputEchoGolden, ExampleDeckBothCases) {
  const Reading r = readDeck(kExample, 2);
  ASSERT_FALSE(r.pages.empty());
  compareGolden("echo_example.KDL", r.pages);
}

TEST(InputEchoGolden, EveryRecordInEachUnitSet) {
  const Reading si = readDeck(kEveryRecord, 1);
  ASSERT_FALSE(si.pages.empty());
  compareGolden("echo_every_record_si.KDL", si.pages);
  for (int units : {2, 3}) {
    SCOPED_TRACE(units);
    const std::string path = writtenDeck(si, units);
    const Reading again = readDeck(path, 1);
    if (std::getenv("KELD_KEEP_DECKS") == nullptr) std::remove(path.c_str());
    compareGolden(units == 2 ? "echo_every_record_british.KDL" : "echo_every_record_metric.KDL",
                  again.pages);

    // The same page as the first deck's blocks printed in these units.
    FArray<int, Bounds{0, 46}> asked;
    asked.fill(units);
    const std::vector<std::string> want = echoLines(si.blocks, asked);
    const std::vector<std::string> got = echoLines(again.blocks, again.junit);
    ASSERT_EQ(want.size(), got.size());
    int record = 0;
    std::size_t compared = 0;
    for (std::size_t k = 0; k < want.size(); ++k) {
      const std::string& w = want[k];
      if (w.size() > 4 && std::isdigit(static_cast<unsigned char>(w[1])) &&
          std::isdigit(static_cast<unsigned char>(w[3])))
        record = std::stoi(w.substr(1, 3));
      if (w.rfind("  ** USER", 0) == 0) record = 2;
      if (w.rfind(" ** ", 0) == 0 || w.find("OPTION ") == 8) continue;
      if (notWritten(record)) continue;
      SCOPED_TRACE(k);
      compareLines(w, got[k]);
      ++compared;
    }
    EXPECT_GT(compared, want.size() / 2) << "most of the page is compared";
  }
}

}  // namespace input_echo_golden_test
}  // namespace keld::engine
