// The interface file of whole runs of the example deck with the assembled
// engine (the calculation phases are stand-ins that succeed, or one that
// fails): a reader written here from the record rules alone parses every
// section of the .KDF beside the deck, for both cases and for a failed case,
// and finds in it the values the writer was given: the deck's lines, the
// run's control values, the message counts and the property tables. A run of
// the deck with the real calculation phases finds in the intermediate-results
// section the step records of its second interface file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assembly/engine_assembly.h"
#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/engrun.h"
#include "engine/control/seams.h"
#include "engine/inputphase/input_phase_seams.h"
#include "engine/propdata/property_seams.h"
#include "engine/reports/report_seams.h"
#include "engine/thermal/thermal_seams.h"
#include "keld_test_paths.h"
#include "platform/fileio.h"
#include "platform/tests/fp_traps.h"
#include "platform/tests/test_folder.h"

namespace keld::engine {
namespace interface_file_run_test {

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
    EXPECT_EQ(trimRight(copied[k]), trimRight(errors[k].substr(0, 80)));
}

// --- The intermediate results of a real rating --------------------------------
// Both cases of the example deck rated by the real calculation phases, with
// convergence on every node (item 10.3 = 1: the final sweep then writes the
// step records, which the end-enthalpy test alone, 2, leaves out) and with
// the tube-side pressure-change details (item 11.4 = 1). The second
// interface file is read as it stands when the interface file is written
// (the run deletes it at its end).

// Field `field` (1..6: columns 5-14, 15-24, ...) of every line with key `key`.
void setField(Lines& deck, const std::string& key, int field, const std::string& text) {
  int set = 0;
  for (std::string& line : deck) {
    if (line.rfind(key + " ", 0) != 0) continue;
    line.resize(std::max<std::size_t>(line.size(), 64), ' ');
    std::string f = text;
    f.insert(0, 10 - std::min<std::size_t>(10, f.size()), ' ');
    line.replace(4 + 10 * static_cast<std::size_t>(field - 1), 10, f);
    ++set;
  }
  EXPECT_GT(set, 0) << "no line " << key;
}

std::vector<double> numbersOf(const std::string& line) { return numbers(Lines{line}); }

TEST_F(InterfaceFileRun, StepRecordsOfARealRating) {
  Lines variant = fileLines(kExample);
  setField(variant, "010", 3, "1");
  setField(variant, "011", 4, "1");
  {
    std::ofstream out(deck, std::ios::binary | std::ios::trunc);
    for (const std::string& line : variant)
      out << line << "\n";
  }
  installThermalSeams();
  // What the case leaves for its interface file: the second interface file's
  // lines, the groups of the bundle, the steps per tube and the passes.
  struct Left {
    Lines scratch;
    int groups = 0;
    int steps = 0;
    int passes = 0;
  };
  std::vector<Left> left;
  const std::string scratch = deck.substr(0, deck.size() - 1) + "C";
  const auto writer = reportSeams().WRTITF;
  reportSeams().WRTITF = [&](OutputWorkingSet& ws, int kind, int ncase, int& status,
                             RunControl& rc) {
    writer(ws, kind, ncase, status, rc);
    left.push_back({fileLines(scratch), tubeGroups.NTUGT, qgtube.NTUSPQ, qgbund.NTSPSQ});
  };
  {
    platform::test::FpTraps traps;
    run();
  }
  EXPECT_FALSE(std::filesystem::exists(scratch)) << "the run deletes its second interface file";
  const std::vector<Case> file = cases(kdf());
  ASSERT_EQ(file.size(), 2u);
  ASSERT_EQ(left.size(), 2u);
  std::size_t before = 0;
  for (std::size_t n = 0; n < file.size(); ++n) {
    SCOPED_TRACE("case " + std::to_string(n + 1));
    const Case& c = file[n];
    // The case's own lines of the second interface file: those written after
    // the previous case's copy, which stay as they were.
    const Lines& all = left[n].scratch;
    ASSERT_GE(all.size(), before);
    if (n > 0) {
      EXPECT_TRUE(std::equal(left[n - 1].scratch.begin(), left[n - 1].scratch.end(), all.begin()));
    }
    const Lines own(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    before = all.size();
    ASSERT_FALSE(own.empty()) << "the final sweep wrote its step records";

    // The section stands between the X-side pressure drops and the design values.
    std::size_t k = 0;
    while (k < c.size() && c[k].marker != "%%INTS")
      ++k;
    ASSERT_LT(k, c.size()) << "an intermediate-results section";
    ASSERT_GT(k, 0u);
    ASSERT_LT(k + 1, c.size());
    EXPECT_EQ(c[k - 1].marker, "%%XSPD");
    EXPECT_EQ(c[k + 1].marker, "%%DESI");
    const Lines& lines = c[k].lines;
    ASSERT_EQ(lines.size(), own.size() + 2) << "the count line, the copied lines, the end line";

    // Every line of the second interface file, in order, in 81 columns.
    for (std::size_t m = 0; m < own.size(); ++m) {
      SCOPED_TRACE("line " + std::to_string(m + 1));
      EXPECT_EQ(lines[m + 1].size(), 81u);
      EXPECT_EQ(own[m].front(), ' ');
      EXPECT_EQ(trimRight(lines[m + 1]), trimRight(own[m]));
    }

    // Read as numbers the section is a value record: the count line counts
    // every value in it, its own six and the end line's among them.
    const std::vector<double> values = numbers(lines);
    const std::vector<double> count = numbersOf(lines.front());
    const std::vector<double> end = numbersOf(lines.back());
    ASSERT_EQ(count.size(), 6u);
    ASSERT_EQ(end.size(), 6u);
    EXPECT_EQ(count[0], static_cast<double>(values.size()));
    EXPECT_EQ(std::count(count.begin() + 1, count.end(), 0.0), 5);
    EXPECT_EQ(std::count(end.begin(), end.end() - 1, 0.0), 5);
    EXPECT_NEAR(end[5], 2e20, 1e15);

    // The records, group by group: a group record (steps, groups of the row,
    // tubes, pass, group, row), an inlet record whose sixth value is 1 when
    // the pressure-change records follow, the tube-side, X-side and flow
    // records of every step, and the pressure-change records of four values
    // (X, Y, flow-direction code, regime code).
    std::size_t at = 1;
    const auto next = [&](std::size_t size) {
      if (at >= lines.size()) {
        ADD_FAILURE() << "the section ends inside a group";
        return std::vector<double>{};
      }
      const std::vector<double> v = numbersOf(lines[at]);
      EXPECT_EQ(v.size(), size) << "line " << at << ": " << lines[at];
      ++at;
      return v.size() == size ? v : std::vector<double>{};
    };
    static constexpr double kInlet[2][2] = {{95.0, 0.0}, {75.0, 1.0}};
    int groups = 0;
    int twoPhase = 0;
    std::set<std::vector<double>> positions;
    for (;;) {
      const std::vector<double> head = next(6);
      ASSERT_FALSE(head.empty());
      if (head[5] > 1e19) break;
      ++groups;
      SCOPED_TRACE("group " + std::to_string(groups));
      EXPECT_EQ(head[0], left[n].steps);
      EXPECT_GE(head[2], 1.0) << "tubes in the group";
      EXPECT_GE(head[3], 1.0);
      EXPECT_LE(head[3], left[n].passes);
      EXPECT_GE(head[4], 1.0);
      EXPECT_GE(head[5], 1.0);
      EXPECT_TRUE(positions.insert({head[3], head[4], head[5]}).second)
          << "each group once: pass " << head[3] << " group " << head[4] << " row " << head[5];
      const std::vector<double> inlet = next(6);
      ASSERT_FALSE(inlet.empty());
      EXPECT_EQ(inlet[5], 1.0) << "the pressure-change records follow";
      // The first pass takes the stream as the deck gives it (deg C, quality).
      if (head[3] == 1.0) {
        EXPECT_NEAR(inlet[2], kInlet[n][0], 0.05);
        EXPECT_NEAR(inlet[1], kInlet[n][1], 1e-4);
      }
      const int steps = static_cast<int>(head[0]);
      ASSERT_GE(steps, 1);
      for (int r = 0; r < 3 * steps; ++r)
        ASSERT_FALSE(next(6).empty());
      if (std::floor(inlet[5] + 0.0001) != 2.0) {
        for (int r = 0; r < steps; ++r) {
          const std::vector<double> p = next(4);
          ASSERT_FALSE(p.empty());
          EXPECT_GE(p[2], 0.0);
          EXPECT_LE(p[2], 5.0) << "a flow-direction code";
          EXPECT_GE(p[3], 1.0);
          EXPECT_LE(p[3], 27.0) << "a regime code";
          twoPhase += p[3] < 25.0 ? 1 : 0;
        }
      }
    }
    EXPECT_EQ(at, lines.size()) << "the end record closes the section";
    EXPECT_EQ(groups, left[n].groups) << "every group of the bundle";
    // The glycol stays liquid; the LPG condenses.
    if (n == 0) {
      EXPECT_EQ(twoPhase, 0);
    } else {
      EXPECT_GT(twoPhase, 0);
    }
    std::printf("  case %zu: %d groups of %d steps, %zu lines, %d two-phase steps\n", n + 1, groups,
                left[n].steps, own.size(), twoPhase);
  }
}

// --- A run of many cases ------------------------------------------------------
// The example's first case and its second twenty times over (each with a tag
// of its own, and a title line beyond column 80, which warns): 21 cases, the
// most a run takes. Each case's input copy holds
// its own lines of the deck, and its diagnostics the lines the errors file
// gained since the copy of the case before. The output phase reads each file
// once: after the first case's copy its lines are changed on disk (its EXEC
// line no longer ends a case, the errors file's first line is split in two),
// which a later copy that read the earlier lines again would show. The last
// case's output phase fails after its interface file is written, so that the
// case is written again with its control, input and diagnostic sections.
TEST_F(InterfaceFileRun, ManyCasesEachReadFromWhereTheCaseBeforeEnded) {
  const Lines example = fileLines(kExample);
  const auto firstEnd =
      static_cast<std::size_t>(std::find(example.begin(), example.end(), "EXEC") - example.begin());
  ASSERT_LT(firstEnd + 1, example.size());
  ASSERT_EQ(example.back(), "FINISH");
  // The first case begins with some 100 kB of comment lines: when the later
  // cases are read, its lines lie beyond any read-ahead of the deck.
  Lines deckLines(1250, "* " + std::string(78, '-'));
  deckLines.insert(deckLines.end(), example.begin(),
                   example.begin() + static_cast<std::ptrdiff_t>(firstEnd) + 1);
  constexpr int kCases = 21;
  for (int n = 2; n <= kCases; ++n) {
    for (std::size_t k = firstEnd + 1; k + 1 < example.size(); ++k) {
      std::string line = example[k];
      if (line.rfind("START", 0) == 0) {
        const std::size_t tag = line.find("EX02");
        ASSERT_NE(tag, std::string::npos);
        line.replace(tag, 4, (n < 10 ? "EX0" : "EX") + std::to_string(n));
      }
      if (line.rfind("003 ", 0) == 0) line = fixedText(line, 89) + "X";
      deckLines.push_back(line);
    }
  }
  deckLines.push_back("FINISH");
  std::string deckText;
  for (const std::string& line : deckLines)
    deckText += line + "\n";
  {
    std::ofstream out(deck, std::ios::binary | std::ios::trunc);
    out << deckText;
  }
  const std::string errorsPath = deck.substr(0, deck.size() - 1) + "E";

  // Bytes of a file changed where they stand.
  const auto overwrite = [](const std::string& path, std::size_t at, const std::string& bytes) {
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(at));
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(f.good()) << path;
  };

  struct Call {
    int ncase = 0;
    Lines errors;  // what its diagnostics must copy
  };
  std::vector<Call> calls;
  std::map<int, std::size_t> caseStart;  // where each case's lines of the errors file begin
  std::size_t copied = 0;                // the errors file's lines copied so far
  const auto writer = reportSeams().WRTITF;
  reportSeams().WRTITF = [&](OutputWorkingSet& ws, int kind, int ncase, int& status,
                             RunControl& rc) {
    writer(ws, kind, ncase, status, rc);
    const Lines errors = fileLines(errorsPath);
    const std::size_t start = caseStart.emplace(ncase, copied).first->second;
    calls.push_back(
        {ncase, Lines(errors.begin() + static_cast<std::ptrdiff_t>(std::min(start, errors.size())),
                      errors.end())});
    copied = errors.size();
    if (ncase == 1) {
      overwrite(deck, deckText.find("\nEXEC\n") + 1, "XXXX");
      ASSERT_GT(errors.front().size(), 10u);
      overwrite(errorsPath, 10, "\n");
      ++copied;
    }
    if (ncase == kCases && kind == 3) status = 1;
  };
  {
    platform::test::FpTraps traps;
    ASSERT_EQ(run(), 0) << "the last case's output phase failed";
  }
  const std::vector<Case> file = cases(kdf());
  ASSERT_EQ(calls.size(), static_cast<std::size_t>(kCases) + 1);
  ASSERT_EQ(file.size(), calls.size()) << "a set of sections per call";
  for (std::size_t k = 0; k < file.size(); ++k) {
    const int ncase = calls[k].ncase;
    SCOPED_TRACE("case " + std::to_string(ncase));
    EXPECT_EQ(ncase, std::min(static_cast<int>(k) + 1, kCases));
    const Section* input = find(file[k], "%%INPUT");
    const Section* diagnostic = find(file[k], "%%DIAGNOSTIC");
    ASSERT_NE(input, nullptr);
    ASSERT_NE(diagnostic, nullptr);
    EXPECT_EQ(input->lines, deckCase(deckLines, ncase));
    ASSERT_GE(diagnostic->lines.size(), 4u);
    Lines expected;
    for (const std::string& l : calls[k].errors)
      expected.push_back(fixedText(l, 80));
    EXPECT_EQ(Lines(diagnostic->lines.begin() + 4, diagnostic->lines.end()), expected);
    EXPECT_FALSE(expected.empty()) << "each case's own messages";
  }
  EXPECT_EQ(file.back().back().marker, "%%END DIAGNOSTICS") << "the failed case's short set";
}

}  // namespace interface_file_run_test
}  // namespace keld::engine
