// The interface file of whole runs of the example deck with the assembled
// engine (the calculation phases are stand-ins that succeed, or one that
// fails): a reader written here from the record rules alone parses every
// section of the .KDF beside the deck, for both cases and for a failed case,
// and finds in it the values the writer was given: the deck's lines, the
// run's control values, the message counts and the property tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assembly/engine_assembly.h"
#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/control/engrun.h"
#include "engine/control/seams.h"
#include "engine/inputphase/input_phase_seams.h"
#include "engine/propdata/property_seams.h"
#include "engine/reports/report_seams.h"
#include "keld_test_paths.h"
#include "platform/fileio.h"
#include "platform/tests/fp_traps.h"
#include "platform/tests/test_folder.h"

namespace keld::engine {
namespace {

using Lines = std::vector<std::string>;

const std::string kExample = std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI";

Lines fileLines(const std::string& path) {
  std::ifstream in(path);
  Lines lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// --- The reader ---------------------------------------------------------------
// A marker is a line whose first non-blank characters are "%%"; a case's
// sections start at "%%CONTROL"; a value record of a known marker holds N
// values, N/6 lines of 78 characters, value 1 = N and value N = 2E20.

struct Section {
  std::string marker;
  Lines lines;
};
using Case = std::vector<Section>;

std::vector<Case> cases(const Lines& file) {
  std::vector<Case> out;
  for (const std::string& l : file) {
    const std::size_t first = l.find_first_not_of(' ');
    if (first != std::string::npos && l.compare(first, 2, "%%") == 0) {
      const std::string marker(trimRight(l.substr(first)));
      if (marker == "%%CONTROL") out.emplace_back();
      if (out.empty()) {
        ADD_FAILURE() << "a section before the first control section: " << marker;
        continue;
      }
      out.back().push_back({marker, {}});
    } else if (!out.empty() && !out.back().empty()) {
      out.back().back().lines.push_back(l);
    } else {
      ADD_FAILURE() << "a line before the first section: " << l;
    }
  }
  return out;
}

std::vector<double> numbers(const Lines& lines) {
  std::vector<double> v;
  for (const std::string& l : lines) {
    if (l.rfind(" %*", 0) == 0) continue;
    std::istringstream in(l);
    for (std::string token; in >> token;) {
      char* end = nullptr;
      v.push_back(std::strtod(token.c_str(), &end));
      EXPECT_EQ(*end, '\0') << token;
    }
  }
  return v;
}

int recordLength(const std::string& marker) {
  static const std::map<std::string, int> lengths = {
      {"%%CONTROL", 24}, {"%%DIAGNOSTIC", 24}, {"%%GEOM", 690}, {"%%PROC", 180}, {"%%STRE", 240},
      {"%%MISC", 174},   {"%%TSPD", 306},      {"%%XSPD", 18},  {"%%DESI", 24}};
  if (marker.rfind("%%FINS Fin", 0) == 0) return 30;
  const auto it = lengths.find(marker);
  return it == lengths.end() ? 0 : it->second;
}

std::vector<double> record(const Section& s) {
  SCOPED_TRACE(s.marker);
  const int N = recordLength(s.marker);
  const auto n = static_cast<std::size_t>(N / 6);
  EXPECT_GE(s.lines.size(), n);
  if (N == 0 || s.lines.size() < n) return {};
  const Lines lines(s.lines.begin(), s.lines.begin() + static_cast<std::ptrdiff_t>(n));
  for (const std::string& l : lines)
    EXPECT_EQ(l.size(), 78u);
  const std::vector<double> v = numbers(lines);
  EXPECT_EQ(v.size(), static_cast<std::size_t>(N));
  if (v.size() != static_cast<std::size_t>(N)) return {};
  EXPECT_EQ(v.front(), N);
  EXPECT_NEAR(v.back(), 2e20, 1e15);
  return v;
}

const Section* find(const Case& c, const std::string& marker, int nth = 1) {
  for (const Section& s : c) {
    if (s.marker == marker && --nth == 0) return &s;
  }
  return nullptr;
}

// The lines of case `n` of the deck, as the input copy gives them.
Lines deckCase(const Lines& deck, int n) {
  Lines out;
  int seen = 1;
  for (const std::string& l : deck) {
    const std::size_t first = l.find_first_not_of(' ');
    const bool ends = first != std::string::npos &&
                      (l.compare(first, 4, "EXEC") == 0 || l.compare(first, 4, "FINI") == 0);
    if (seen == n) out.push_back(" " + fixedText(l, 80));
    if (ends && seen++ == n) break;
  }
  return out;
}

// --- Whole runs ---------------------------------------------------------------

class InterfaceFileRun : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCommons();
    resetSeams();
    resetPropertySeams();
    resetInputPhaseSeams();
    platform::closeAllUnits();
    installEngineRoutines();
    installReportRoutines();
    EngineSeams& s = engineSeams();
    s.MonitorStatus = [](std::string_view, std::string_view) {};
    s.MonitorPrintLine = [](std::string_view) {};
    s.MonitorRunLine = [](std::string_view) {};
    s.INICAL = [](int&) {};
    s.MAINSW = [](int&) {};
    s.UACALC = [](int&) {};
    deck = folder.file("aircooler.KDI");
    std::filesystem::copy_file(kExample, deck);
  }
  void TearDown() override {
    platform::closeAllUnits();
    platform::takeIoFailure();
    resetSeams();
    resetReportSeams();
    resetPropertySeams();
    resetInputPhaseSeams();
  }

  int run() {
    RunControl rc;
    int a = 0, b = 0;
    return ENGRUN(2, rc, deck, folder.path(), folder.path(), folder.path(), "", "", "", 3, a, b);
  }
  Lines kdf() const { return fileLines(deck.substr(0, deck.size() - 1) + "F"); }

  platform::test::TestFolder folder;
  std::string deck;
};

const Lines kCaseMarkers = {"%%CONTROL",   "%%END CONTROL", "%%INPUT",
                            "%%END INPUT", "%%DIAGNOSTIC",  "%%END DIAGNOSTICS",
                            "%%TITLE",     "%%END TITLE",   "%%OUTPUT"};

TEST_F(InterfaceFileRun, BothCasesOfTheExampleDeck) {
  {
    // The curve sections evaluate the package's tables beyond their ends.
    platform::test::FpTraps traps;
    ASSERT_EQ(run(), -1);
  }
  const std::vector<Case> file = cases(kdf());
  ASSERT_EQ(file.size(), 2u) << "one complete set of sections per case";
  const Lines example = fileLines(kExample);
  for (std::size_t n = 0; n < file.size(); ++n) {
    SCOPED_TRACE("case " + std::to_string(n + 1));
    const Case& c = file[n];
    Lines m;
    for (const Section& s : c)
      m.push_back(s.marker);
    ASSERT_GE(m.size(), kCaseMarkers.size());
    EXPECT_TRUE(std::equal(kCaseMarkers.begin(), kCaseMarkers.end(), m.begin()));
    EXPECT_EQ(m.back(), "%%END OUTPUT");
    for (const Section& s : c) {
      if (recordLength(s.marker) > 0) record(s);
    }
    // Every property section closes, and counts the values it holds.
    for (std::size_t k = 0; k < c.size(); ++k) {
      const std::string& mk = c[k].marker;
      for (const char* open : {"%%PROP", "%%STHX", "%%FRAC"}) {
        if (mk.rfind(open, 0) != 0) continue;
        ASSERT_LT(k + 1, c.size());
        EXPECT_EQ(c[k + 1].marker, std::string("%%END ") + (open + 2)) << mk;
        const std::vector<double> v = numbers(c[k].lines);
        if (std::string(open) != "%%FRAC" || v.size() > 12) {
          EXPECT_EQ(v.front(), static_cast<double>(v.size())) << mk;
        }
      }
    }
    // The deck's lines of the case, in order.
    EXPECT_EQ(find(c, "%%INPUT")->lines, deckCase(example, static_cast<int>(n) + 1));
    // The control values of the run.
    const std::vector<double> control = record(*find(c, "%%CONTROL"));
    EXPECT_NEAR(control[2], 6.32, 1e-5);
    EXPECT_EQ(control[15], qcntrl.JOPTNQ) << "both cases of the example rate the same option";
    EXPECT_EQ(control[16], 2.0) << "a case without a fatal error";
    // The title's item line and the deck's path.
    const Section* title = find(c, "%%TITLE");
    ASSERT_EQ(title->lines.size(), 9u);
    EXPECT_EQ(title->lines[5], " " + fixedText(deck, 80));
    // A stream section per property table in use.
    int tables = 0;
    for (int I = 1; I <= 25; ++I)
      tables += pplevd.LEVSTR(I) > 0 ? 1 : 0;
    int streams = 0;
    for (const Section& s : c)
      streams += s.marker == "%%STRE" ? 1 : 0;
    if (n == 1) {
      EXPECT_EQ(streams, tables);
    }
  }

  // The last case's values against the blocks it leaves.
  const Case& last = file.back();
  const std::vector<double> geom = record(*find(last, "%%GEOM"));
  EXPECT_EQ(geom[56], qgtube.NFNTPQ);
  EXPECT_EQ(geom[681], qgbund.NTURWQ);
  int S = 0;
  for (int I = 1; I <= 25; ++I) {
    if (pplevd.LEVSTR(I) <= 0) continue;
    const std::vector<double> stre = record(*find(last, "%%STRE", ++S));
    EXPECT_EQ(stre[1], pplevd.LEVSTR(I));
    EXPECT_FLOAT_EQ(static_cast<float>(stre[3]), pplevd.PLEVEL(I));
    EXPECT_EQ(stre[4], pplevd.KPHASE(I));
  }
  const std::vector<double> conp = numbers(find(last, "%%CONP  - The PPP Control Block")->lines);
  EXPECT_NEAR(conp[2], 13.1, 1e-5);
  EXPECT_EQ(conp[3], 7.0);
}

// A case whose main calculations fail leaves its control, input and
// diagnostic sections, and nothing more; it is not reported as successful.
TEST_F(InterfaceFileRun, AFailedCase) {
  engineSeams().MAINSW = [](int& status) { status = 1; };
  ASSERT_EQ(run(), 0);
  const std::vector<Case> file = cases(kdf());
  ASSERT_EQ(file.size(), 1u);
  Lines m;
  for (const Section& s : file[0])
    m.push_back(s.marker);
  EXPECT_EQ(m, (Lines{"%%CONTROL", "%%END CONTROL", "%%INPUT", "%%END INPUT", "%%DIAGNOSTIC",
                      "%%END DIAGNOSTICS"}));
  EXPECT_EQ(record(file[0][0])[16], 0.0);
  EXPECT_EQ(file[0][2].lines, deckCase(fileLines(kExample), 1));
  const std::vector<double> diag = record(file[0][4]);
  ASSERT_FALSE(diag.empty());
  const Lines errors = fileLines(deck.substr(0, deck.size() - 1) + "E");
  EXPECT_GE(file[0][4].lines.size(), 4u);
  // The diagnostics copy the errors file as it stood, each line in 80 columns.
  const Lines copied(file[0][4].lines.begin() + 4, file[0][4].lines.end());
  ASSERT_LE(copied.size(), errors.size());
  for (std::size_t k = 0; k < copied.size(); ++k)
    EXPECT_EQ(trimRight(copied[k]), trimRight(errors[k]));
}

}  // namespace
}  // namespace keld::engine
