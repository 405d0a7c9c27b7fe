// The bundled example deck read by the assembled engine's input phase. Its
// first case, in fixed format, in free format (with keywords for the yes/no
// switches) and with every line indented, reads without a message into the
// same blocks, and its values arrive in internal units. The reader takes 64
// columns of a line, so the sixth field of an indented line lies in columns
// 56-64. Its second case gets its stream tables from databank components.
// A case with a property table the package refuses ends its input phase, and
// a whole run, with a fatal error.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assembly/engine_assembly.h"
#include "engine/assembly/tests/engine_run_support.h"
#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/input_blocks.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/result_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/deck_writer.h"
#include "engine/control/engrun.h"
#include "engine/control/messages.h"
#include "engine/control/seams.h"
#include "engine/inputphase/inprun.h"
#include "engine/inputphase/input_phase_seams.h"
#include "engine/propcalc/ppucnv.h"
#include "engine/propdata/property_seams.h"
#include "engine/reports/report_seams.h"
#include "engine/thermal/thermal_seams.h"
#include "engine/thermal/written_results.h"
#include "keld_test_paths.h"
#include "platform/fileio.h"
#include "platform/tests/test_folder.h"

namespace keld::engine {
namespace {

const std::string kFixed = std::string(KELD_SOURCE_DIR) + "/examples/aircooler.KDI";
const std::string kFree = std::string(KELD_TEST_DIR) + "/decks/aircooler_free.KDI";
const std::string kIndented = std::string(KELD_TEST_DIR) + "/decks/aircooler_indented.KDI";

// What one reading of a deck leaves.
struct Reading {
  int status = 0;
  InputBlocks blocks;
  FArray<int, Bounds{0, 46}> junit;
  std::string itemTag, itemTitle;
  std::array<std::string, 3> comments;
  FArray<int, 3> inputErrors;
  FArray<float, 6, 75, 25> streamValues;
  int streamSets = 0;
  int streamUnitSet = 0;
  int messagesCounted = 0;
  int messagesPrinted = 0;
  std::vector<std::string> monitor;
  std::vector<std::string> errorsFile;  // the errors-and-warnings output
  std::vector<std::string> scratchPad;  // the property package's scratch pad
  // What the input phase handed the property driver, and the errors it found.
  PropertyStreams driverStreams;
  int driverErrors = -1;
  // How often the input phase gave the written-result blocks their start
  // values (INPCLR).
  int resultResets = 0;
  // The case's table state (1 liquid only, 2 two-phase, 3 vapour only) and
  // the first pressure level of the package's stream 1: its phase, T-H-X
  // curve with bubble and dew indices, table point counts and feed.
  int tableState = 0;
  int phase = -1;
  int bubble = 0, dew = 0;
  int liquidPoints = 0, vapourPoints = 0;
  std::vector<float> t, h, x;
  std::array<float, 2> feed{};
};

using test::kErrorsUnit;
using test::recordsOf;

// Reads the first `cases` cases of the deck one after the other through the
// input phase of the assembled engine, the property driver included, and
// keeps what the last of them leaves. The reading stops at a case that ends
// its input phase with a fatal error.
Reading readDeck(const std::string& path, int cases = 1) {
  EXPECT_TRUE(test::startInputPhase(path, 2)) << path;
  Reading r;
  engineSeams().MonitorPrintLine = [&r](std::string_view t) { r.monitor.emplace_back(t); };
  InputPhaseSeams& phase = inputPhaseSeams();
  phase.PPDRIV = [&r, driver = phase.PPDRIV](PackageControl& control,
                                             const PropertyStreams& streams, int& errors) {
    r.driverStreams = streams;
    const bool ran = driver(control, streams, errors);
    r.driverErrors = errors;
    return ran;
  };
  phase.INPCLR = [&r, clear = phase.INPCLR] {
    ++r.resultResets;
    clear();
  };

  int status = 2, jexec = 2, jinput = 2;
  RunControl rc;
  for (int ncase = 1; ncase <= cases && status == 2; ++ncase)
    INPRUN(status, jexec, jinput, ncase, rc);
  r.status = status;
  r.blocks = inputBlocks;
  r.junit = qcntrl.JUNIT;
  r.itemTag = qcntrl.ITMTAG;
  r.itemTitle = qcntrl.ITMTTL;
  r.comments = qcntrl.OPTCOM;
  r.inputErrors = deckReader.IERRDT;
  r.streamValues = ppindt.SINDAT;
  r.streamSets = ppindt.NSTRIN;
  r.streamUnitSet = ppindt.SUNSYS(1);
  for (const MessageRecord& m : messageRecords.records)
    r.messagesCounted += m.occurrences;
  r.messagesPrinted = qcntrl.NMSGCQ(1, 0) + qcntrl.NMSGCQ(2, 0);
  r.errorsFile = recordsOf(kErrorsUnit);
  r.scratchPad = recordsOf(kUnitPROPAD);
  r.tableState = qcntrl.JPHTSQ;
  constexpr int L = 1;
  r.phase = pplevd.KPHASE(L);
  r.bubble = pplevd.IBUBDW(1, L);
  r.dew = pplevd.IBUBDW(2, L);
  r.liquidPoints = pplevd.NLQPTS(L);
  r.vapourPoints = pplevd.NVPPTS(L);
  for (int i = 1; i <= std::clamp(pplevd.IBUBDW(3, L), 0, 26); ++i) {
    r.t.push_back(pptabs.THXTAB(i, 1, L));
    r.h.push_back(pptabs.THXTAB(i, 2, L));
    r.x.push_back(pptabs.THXTAB(i, 3, L));
  }
  r.feed = {ppstrd.ZFEED(1, 1), ppstrd.ZFEED(2, 1)};
  platform::closeAllUnits();
  resetSeams();
  resetPropertySeams();
  resetInputPhaseSeams();
  return r;
}

TEST(ExampleDeck, ReadsWithoutAMessageInEveryForm) {
  for (const std::string& deck : {kFixed, kFree, kIndented}) {
    SCOPED_TRACE(deck);
    const Reading r = readDeck(deck);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.messagesCounted, 0) << "no warning counted";
    EXPECT_EQ(r.messagesPrinted, 0) << "no message printed";
    EXPECT_EQ(r.inputErrors(1), 0);
    EXPECT_EQ(r.inputErrors(3), 0) << "no input warning of the reader or the property lines";
    EXPECT_TRUE(r.monitor.empty()) << "nothing for the run monitor";
    EXPECT_EQ(r.resultResets, 1) << "the result blocks start the case from their start values";
    EXPECT_EQ(r.streamSets, 1);
  }
}

TEST(ExampleDeck, EveryFormGivesTheSameBlocks) {
  const Reading fixed = readDeck(kFixed);
  for (const std::string& deck : {kFree, kIndented}) {
    SCOPED_TRACE(deck);
    const Reading r = readDeck(deck);
    EXPECT_EQ(r.blocks.DTOP, fixed.blocks.DTOP);
    EXPECT_EQ(r.blocks.DTGM, fixed.blocks.DTGM);
    EXPECT_EQ(r.blocks.DTPR, fixed.blocks.DTPR);
    EXPECT_EQ(r.blocks.DTDS, fixed.blocks.DTDS);
    EXPECT_EQ(r.blocks.DTPF, fixed.blocks.DTPF);
    EXPECT_EQ(r.blocks.IDTOP, fixed.blocks.IDTOP);
    EXPECT_EQ(r.blocks.IDTGM, fixed.blocks.IDTGM);
    EXPECT_EQ(r.blocks.IDTPR, fixed.blocks.IDTPR);
    EXPECT_EQ(r.blocks.IDTDS, fixed.blocks.IDTDS);
    EXPECT_EQ(r.blocks.IDTPF, fixed.blocks.IDTPF);
    EXPECT_EQ(r.junit, fixed.junit);
    EXPECT_EQ(r.streamValues, fixed.streamValues) << "the stream property lines";
    EXPECT_EQ(r.itemTag, fixed.itemTag);
    EXPECT_EQ(r.itemTitle, fixed.itemTitle);
    EXPECT_EQ(r.comments, fixed.comments);
    // A block title stays in columns 12-64 of its key line, indented or not.
    for (int k = 1; k <= kBlockTitleCount; ++k)
      EXPECT_EQ(trimBoth(r.blocks.BLKTXT(k)), trimBoth(fixed.blocks.BLKTXT(k))) << k;
  }
}

// Written back as a deck by the engine's deck writer, from internal units
// into British units, the case reads again into the same values, the stream
// property lines included: the writer takes the package's stream data as
// the line reader filed them.
TEST(ExampleDeck, WrittenBackItReadsIntoTheSameCase) {
  const Reading first = readDeck(kFixed);
  ASSERT_EQ(first.status, 2);
  const std::string path =
      ::testing::TempDir() + "/keld_example_back_" + std::to_string(::getpid()) + ".KDI";
  ASSERT_TRUE(test::writeCaseBack(first.blocks, first.streamValues, first.streamSets, 2, path));
  const Reading back = readDeck(path);
  std::remove(path.c_str());
  EXPECT_EQ(back.status, 2);
  EXPECT_EQ(back.messagesPrinted, 0);
  EXPECT_EQ(back.junit(1), 2) << "read as a British deck";
  const auto near = [](float a, float b) {
    return std::fabs(static_cast<double>(a) - b) <= 2e-4 * std::fabs(static_cast<double>(b)) + 1e-6;
  };
  const auto compare = [&](const auto& got, const auto& want, const char* block) {
    for (std::size_t k = 0; k < want.size(); ++k)
      EXPECT_TRUE(near(got.data()[k], want.data()[k]))
          << block << " word " << k << ": " << got.data()[k] << " for " << want.data()[k];
  };
  compare(back.blocks.DTGM, first.blocks.DTGM, "DTGM");
  compare(back.blocks.DTPR, first.blocks.DTPR, "DTPR");
  compare(back.blocks.DTDS, first.blocks.DTDS, "DTDS");
  compare(back.blocks.DTPF, first.blocks.DTPF, "DTPF");
  ASSERT_EQ(back.streamSets, 1);
  // The stream lines were written in British units and the package keeps
  // them as read, in the unit set of their key line: back in SI they are the
  // values of the deck.
  EXPECT_EQ(back.streamUnitSet, 2);
  const auto quantity = [](int row, int item) {
    if (row == 2) return std::array<int, 6>{8, 11, 0, 1, 1, 0}[static_cast<std::size_t>(item - 1)];
    if (row >= 4 && row <= 39) {
      static constexpr int kGroups[] = {1, 3, 4, 5, 6, 7, 1, 9, 0};  // 311-316, 321-323
      return kGroups[(row - 4) / 4];
    }
    return 0;
  };
  int compared = 0;
  for (int row = 1; row <= 75; ++row) {
    for (int item = 1; item <= 6; ++item) {
      const float want = first.streamValues(item, row, 1);
      const float got = back.streamValues(item, row, 1);
      ASSERT_EQ(VALSET(got), VALSET(want)) << row << "." << item;
      if (VALSET(want) == 0) continue;
      const int q = quantity(row, item);
      EXPECT_TRUE(near(q == 0 ? got : PPUCNV(q, 2, 1, got), want))
          << "row " << row << " item " << item << ": " << got << " for " << want;
      ++compared;
    }
  }
  EXPECT_EQ(compared, 3 + 4 + 9 * 6) << "302, 303 and the nine table lines";
}

// The values a process engineer reads in the deck, as the engine holds them.
TEST(ExampleDeck, ValuesArriveInInternalUnits) {
  const Reading r = readDeck(kFixed);
  const InputBlocks& b = r.blocks;
  struct Item {
    float value;
    float expected;
    const char* what;
  };
  const Item items[] = {
      {b.DTGM(2, 34), 5.944f, "effective tube length 5944 mm"},
      {b.DTGM(4, 34), 0.0635f, "transverse pitch 63.5 mm"},
      {b.DTGM(2, 35), 0.0254f, "tube outside diameter 25.4 mm"},
      {b.DTGM(2, 36), 433.0f, "433 fins per metre"},
      {b.DTGM(4, 36), 0.0004f, "fin thickness 0.4 mm"},
      {b.DTGM(3, 58), 2.743f, "fan diameter 2743 mm"},
      {b.DTPR(2, 1), 10.0f, "glycol 36000 kg/h"},
      {b.DTPR(1, 6), 368.15f, "inlet 95 C"},
      {b.DTPR(2, 6), 318.15f, "outlet 45 C"},
      {b.DTPR(3, 6), 5.0e5f, "inlet pressure 5 bar"},
      {b.DTPR(4, 6), 0.7e5f, "allowed pressure drop 0.7 bar"},
      {b.DTPR(2, 14), 0.00035f, "glycol fouling 0.00035 m2 K/W"},
      {b.DTPR(2, 18), 220000.0f / 3600.0f, "air 220000 kg/h"},
      {b.DTPR(1, 28), 303.15f, "air inlet 30 C"},
      {b.DTPR(5, 28), 263.15f, "winter design temperature -10 C"},
      {b.DTDS(2, 26), 304.65f, "element 11 at 31.5 C"},
      {b.DTPF(1, 3), 3000.0f, "the first point of the insert's curve"},
  };
  for (const Item& it : items)
    EXPECT_NEAR(it.value, it.expected, 2e-5f * it.expected) << it.what;
  EXPECT_EQ(trimRight(r.itemTag), "E-1401");
}

// The second case of the deck, an LPG condenser: its tube-side stream is
// calculated from two databank components, propane and n-butane, of equal
// mass flows. Its input phase ends clean, through the real property driver,
// with a two-phase table of the stream.
TEST(ExampleDeck, TheCondenserCaseGetsTwoPhaseTablesFromTheDatabank) {
  const Reading r = readDeck(kFixed, 2);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.messagesCounted, 0);
  EXPECT_EQ(r.messagesPrinted, 0);
  EXPECT_EQ(r.inputErrors(1), 0);
  EXPECT_EQ(r.inputErrors(3), 0);
  for (const std::string& line : r.monitor)
    EXPECT_EQ(line.rfind(" WRTECH: ", 0), 0u) << line;
  EXPECT_EQ(r.resultResets, 2) << "once per case";
  EXPECT_EQ(r.driverErrors, 0);
  // The scratch pad holds the clean-case line of each case, and nothing else.
  EXPECT_EQ(r.scratchPad.size(), 2u);
  for (const std::string& line : r.scratchPad)
    EXPECT_EQ(trimRight(line), " *** NO PROPERTIES PACKAGE ERRORS OR WARNINGS");

  // The composition reaches the driver: mass flows (record 202 item 5) of
  // 6000 kg/h each, in the first two component slots.
  EXPECT_EQ(r.driverStreams.compositionSwitches[0], 1);
  EXPECT_NEAR(r.driverStreams.componentFlows(1, 1), 6000.0f / 3600.0f, 1e-5f) << "kg/s";
  EXPECT_NEAR(r.driverStreams.componentFlows(2, 1), 6000.0f / 3600.0f, 1e-5f);
  EXPECT_FLOAT_EQ(r.driverStreams.componentFlows(3, 1), 0.0f);
  EXPECT_NEAR(r.driverStreams.referencePressures[0], 12.25e5f, 1.0f) << "inlet less half the drop";
  // Equal masses in mole fractions, with the molar masses of the reference
  // constants (44.09562 and 58.1222 kg/kmol).
  const float propane = (1.0f / 44.09562f) / (1.0f / 44.09562f + 1.0f / 58.1222f);
  EXPECT_NEAR(r.feed[0], propane, 1e-4f);
  EXPECT_NEAR(r.feed[1], 1.0f - propane, 1e-4f);

  EXPECT_EQ(r.tableState, 2) << "a two-phase stream";
  EXPECT_EQ(r.phase, 2);
  const int n = static_cast<int>(r.t.size());
  ASSERT_GE(n, 5);
  ASSERT_GE(r.bubble, 1);
  ASSERT_GT(r.dew, r.bubble);
  ASSERT_LE(r.dew, n);
  // The tables run from the air inlet (30 C) to the stream's inlet (75 C).
  EXPECT_NEAR(r.t.front(), 303.15f, 0.01f);
  EXPECT_NEAR(r.t.back(), 348.15f, 0.01f);
  EXPECT_EQ(r.x.front(), 0.0f);
  EXPECT_EQ(r.x.back(), 1.0f);
  EXPECT_LT(r.x[static_cast<std::size_t>(r.bubble - 1)], 1e-6f) << "liquid at the bubble point";
  EXPECT_GT(r.x[static_cast<std::size_t>(r.dew - 1)], 0.99999f) << "vapour at the dew point";
  for (int i = 2; i <= n; ++i) {
    SCOPED_TRACE("point " + std::to_string(i));
    const auto k = static_cast<std::size_t>(i - 1);
    EXPECT_GT(r.t[k], r.t[k - 1]);
    EXPECT_GT(r.h[k], r.h[k - 1]) << "the enthalpy rises with temperature";
    EXPECT_GE(r.x[k], r.x[k - 1]);
  }
  EXPECT_GE(r.liquidPoints, r.bubble);
  EXPECT_GE(r.vapourPoints, n - r.dew + 1);
  // The case's VLE method is 0 (ideal), so the bubble and dew points follow
  // Raoult's law with the databank's vapour pressures. With those of the
  // reference tables (17-propane.csv, 18-butane.csv; ln p linear in 1/T
  // between their points) it gives 324.51 K and 339.52 K at 12.25 bar. The
  // databank's rows follow the reference within a fraction of a per cent; a
  // composition read as mole fractions would put both points 3 K higher.
  EXPECT_NEAR(r.t[static_cast<std::size_t>(r.bubble - 1)], 324.51f, 0.3f);
  EXPECT_NEAR(r.t[static_cast<std::size_t>(r.dew - 1)], 339.52f, 0.3f);
}

// The first case of the example deck, written as a deck of its own.
std::string writeFirstCase(const std::string& path) {
  test::writeLines(path, test::caseOf(test::fileLines(kFixed), 1));
  return path;
}

// The first case of the example deck with the enthalpies of its T-H-X
// table (line 322) falling with temperature, written as a deck of its own.
std::string writeCaseWithFallingEnthalpies(const std::string& path) {
  test::Lines deck = test::caseOf(test::fileLines(kFixed), 1);
  for (std::string& line : deck)
    if (line.rfind("322 ", 0) == 0)
      line = "322         0.   -44.247   -90.187  -137.785  -187.005  -237.811";
  test::writeLines(path, deck);
  return path;
}

// A property table the package refuses (error P18) is a fatal input error of
// the case: status 1 and message 559, the P message on the scratch pad, and
// the result blocks are not reset for a calculation.
TEST(ExampleDeck, ABadPropertyTableEndsTheInputPhaseWithMessage559) {
  platform::test::TestFolder folder;
  const Reading r = readDeck(writeCaseWithFallingEnthalpies(folder.file("falling.KDI")));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.driverErrors, 1);
  EXPECT_NE(std::find(r.errorsFile.begin(), r.errorsFile.end(), " ** FATAL ERROR  559 **"),
            r.errorsFile.end());
  EXPECT_EQ(r.messagesPrinted, 1) << "559 alone";
  const auto p18 = std::find_if(r.scratchPad.begin(), r.scratchPad.end(), [](const std::string& l) {
    return l.rfind(" *** ERROR P18 *** ENTHALPIES FOR STREAM 1 DO NOT INCREASE", 0) == 0;
  });
  EXPECT_NE(p18, r.scratchPad.end());
  for (const std::string& line : r.scratchPad)
    EXPECT_EQ(line.find("NO PROPERTIES PACKAGE ERRORS"), std::string::npos) << line;
  EXPECT_EQ(r.resultResets, 0) << "no calculation follows: the result blocks are not reset";
}

// Whole runs of the engine entry with the assembled engine, their files in a
// folder of their own. The initial calculations of this build stop at the
// first step that it does not contain; where a run is to go on past the input
// phase the calculation phases are stand-ins that succeed, and every phase
// records that it was called.
class WholeRun : public ::testing::Test {
 protected:
  void SetUp() override {
    test::startAssembledEngine(false);
    EngineSeams& s = engineSeams();
    s.MonitorStatus = [this](std::string_view code, std::string_view text) {
      statuses.push_back(std::string(code) + " " + std::string(trimRight(text)));
    };
    s.INICAL = [this](int&) { phases.push_back("INICAL"); };
    s.MAINSW = [this](int&) { phases.push_back("MAINSW"); };
    s.UACALC = [this](int&) { phases.push_back("UACALC"); };
    s.WOUTPT = [this](int&, int&, RunControl&) { phases.push_back("WOUTPT"); };
  }
  void TearDown() override { test::stopAssembledEngine(); }

  // Runs the deck; the result of the entry (-1 without a fatal error).
  int run(const std::string& deck) { return test::runDeck(deck, folder.path()); }
  std::vector<std::string> errorsFile(const std::string& deck) const {
    std::vector<std::string> lines = test::fileLines(deck.substr(0, deck.size() - 1) + "E");
    for (std::string& line : lines)
      line = std::string(trimRight(line));
    return lines;
  }

  platform::test::TestFolder folder;
  std::vector<std::string> statuses;
  std::vector<std::string> phases;
};

// With calculations that succeed, the run reads both cases of the example
// deck, and the errors-and-warnings file gets the property package's
// clean-case line for each.
TEST_F(WholeRun, BothCasesOfTheExampleDeckReadClean) {
  const std::string deck = folder.file("aircooler.KDI");
  std::filesystem::copy_file(kFixed, deck);
  EXPECT_EQ(run(deck), -1);
  EXPECT_EQ(std::count(phases.begin(), phases.end(), "INICAL"), 2);
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "KD1 -- processing user input data"), 3)
      << "two cases and the FINISH line";
  const std::vector<std::string> errors = errorsFile(deck);
  EXPECT_EQ(
      std::count(errors.begin(), errors.end(), " *** NO PROPERTIES PACKAGE ERRORS OR WARNINGS"), 2);
  for (const std::string& line : errors)
    EXPECT_EQ(line.find(" ** "), std::string::npos) << line;
}

// With calculations that succeed, both cases of the example deck go through
// the real output phase: it ends each with status 2, writes the run title box
// of each case on the 80-column output, prints the three result layouts of
// each case (the deck asks for both printed layouts) and names no page as
// missing on the run monitor.
TEST_F(WholeRun, BothCasesOfTheExampleDeckGoThroughTheOutputPhase) {
  installReportRoutines();
  std::vector<std::string> monitor;
  engineSeams().MonitorPrintLine = [&](std::string_view t) { monitor.emplace_back(trimRight(t)); };
  const std::string deck = folder.file("aircooler.KDI");
  std::filesystem::copy_file(kFixed, deck);
  EXPECT_EQ(run(deck), -1);
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "KD5 -- processing output"), 2);
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "KD5 -- fatal error detected in output"),
            0);
  // Every page of the output phase is in this build.
  EXPECT_EQ(std::count_if(monitor.begin(), monitor.end(),
                          [](const std::string& l) {
                            return l.find("not available in this build") != std::string::npos;
                          }),
            0);
  std::ifstream eighty(deck.substr(0, deck.size() - 1) + "T");
  int boxes = 0;
  for (std::string line; std::getline(eighty, line);)
    if (line.find("CALCULATION OPTION: ") != std::string::npos) ++boxes;
  EXPECT_EQ(boxes, 2) << "a title box for each case";
  auto countIn = [&](char letter, std::string_view text) {
    std::ifstream file(deck.substr(0, deck.size() - 1) + letter);
    int n = 0;
    for (std::string line; std::getline(file, line);)
      if (line.find(text) != std::string::npos) ++n;
    return n;
  };
  EXPECT_EQ(countIn('T', " FINAL RESULTS"), 2) << "a final results page for each case";
  EXPECT_EQ(countIn('L', "PERFORMANCE OF THE UNIT"), 2) << "a main result page for each case";
  EXPECT_EQ(countIn('V', "  Brief Output"), 2) << "a brief output for each case";
  EXPECT_EQ(countIn('L', "  X-SIDE INLET DISTRIBUTION"), 2) << "the deck gives an inlet grid";
  for (const std::string& line : errorsFile(deck))
    EXPECT_EQ(line.find(" ** "), std::string::npos) << "the output phase raised " << line;
}

// A case whose property table the package refuses stops the run after its
// input phase: no calculation phase is called for it.
TEST_F(WholeRun, ABadPropertyTableStopsTheRunAfterTheInputPhase) {
  const std::string deck = writeCaseWithFallingEnthalpies(folder.file("falling.KDI"));
  EXPECT_EQ(run(deck), 0);
  EXPECT_EQ(phases, std::vector<std::string>{}) << "no calculation phase";
  EXPECT_NE(
      std::find(statuses.begin(), statuses.end(), "KD1 -- fatal error detected in input data"),
      statuses.end());
  for (const std::string& s : statuses)
    EXPECT_NE(s.rfind("KD2", 0), 0u) << s;
  EXPECT_EQ(statuses.back(), "KD9 -- KELD completed with a fatal error");
  // The scratch pad is copied to the errors-and-warnings file at the end.
  const std::vector<std::string> errors = errorsFile(deck);
  const auto has = [&](std::string_view start) {
    return std::any_of(errors.begin(), errors.end(),
                       [&](const std::string& l) { return l.rfind(start, 0) == 0; });
  };
  EXPECT_TRUE(has(" ** FATAL ERROR  559 **"));
  EXPECT_TRUE(has(" *** ERROR P18 *** ENTHALPIES FOR STREAM 1"));
  EXPECT_FALSE(has(" *** NO PROPERTIES PACKAGE ERRORS OR WARNINGS"));
}

// The first case of the example deck, alone, through the real calculations:
// the bundle geometry, the fouling set-up, the representative tube groups,
// the headers and pass connections, the heat-load set-up, the
// counter-current marching scheme (four passes against the X-side flow) and
// the final calculations; no fatal numbered message.
//
// The geometry by hand from the deck (lines 105, 106, 109-111, 020): 92 tubes
// in 4 rows, 23 a row; transverse pitch 63.5 mm at 30 degrees, so the
// longitudinal pitch is 31.75 mm / tan 30 = 54.993 mm and the diagonal pitch
// sqrt(31.75^2 + 54.993^2) = 63.5 mm (an equilateral layout, code 3);
// integral fins 25.4 mm root, 57.15 mm tip, 0.4 mm thick, 433 per m: per m of
// tube the fins have 433 (2 pi/4 (Dt^2 - Dr^2) + pi Dt t) = 1.81376 m2 and
// the tube between them pi Dr (1 - 433 t) = 0.06597 m2, over the bare tube
// pi Do = 0.07980 m2 an area ratio of 23.557 with a fin share of 0.96490;
// the free width between two fins of neighbouring tubes is 63.5 - 25.4 -
// 2 x 15.875 x 0.4 x 0.433 = 32.60 mm (the diagonal gap, twice 63.5 - 25.4
// less the fins, is larger), over a step of 5.944 m / 10 = 0.5944 m
// 0.019378 m2. Four passes of one row: 23 tubes each.
TEST_F(WholeRun, TheFirstCaseOfTheExampleRunsThroughItsCalculationsWithItsGeometry) {
  installThermalSeams();
  std::vector<std::string> monitor;
  engineSeams().MonitorPrintLine = [&](std::string_view t) { monitor.emplace_back(trimRight(t)); };
  const std::string deck = writeFirstCase(folder.file("aircooler.KDI"));
  const int result = run(deck);

  for (int p = 1; p <= 4; ++p)
    EXPECT_EQ(qgunit.NTUPSQ(p), 23) << p;
  EXPECT_EQ(qgbund.NTURMQ, 23);
  EXPECT_EQ(qgtube.JLYTUQ, 3);
  EXPECT_NEAR(qgtube.XDTUPQ, 0.054993f, 1e-6f);
  EXPECT_NEAR(qgtube.DDTUPQ, 0.0635f, 1e-6f);
  EXPECT_NEAR(qgtube.ARRTBQ(1), 23.557f, 0.003f);
  EXPECT_NEAR(qgtube.ARRTFQ(1), 0.96490f, 0.0001f);
  EXPECT_NEAR(qgtube.ACBNSQ(1), 0.019378f, 0.000005f);
  // The rows have no X-side fouling: each row keeps the clean geometry.
  for (int r = 1; r <= 4; ++r) {
    EXPECT_FLOAT_EQ(qxfoul.AFRTBQ(r), qgtube.ARRTBQ(1)) << r;
    EXPECT_FLOAT_EQ(qxfoul.ACAFSQ(r), qgtube.ACBNSQ(1)) << r;
  }

  // The weights of this geometry, with the densities of its materials from
  // the table: every part weighs something, water adds weight, and the unit
  // is its bundles. The tubes alone are a lower bound of tubes with fins.
  MSGREC(0);
  UWCALC();
  const WEIGHT& w = weight;
  for (int n = 5009; n <= 5011; ++n)
    EXPECT_EQ(messageRecords.records[static_cast<std::size_t>(messageIndex(n))].occurrences, 0)
        << n;
  for (float part : {w.GWHDIW, w.GWHDOW, w.GWNZIW, w.GWNZOW, w.GWTUFW, w.GWSFTW})
    EXPECT_GT(part, 0.0f);
  const float Do = qgtube.DITUEQ(1);
  const float Di = qgtube.DITUIQ(1);
  const float tubes = static_cast<float>(qgbund.NTUBNQ) * 0.7853975f * (Do * Do - Di * Di) *
                      qgtube.ZDTUTQ * qgtube.GDEXMQ(1);
  EXPECT_GT(qgtube.GDEXMQ(1), 1000.0f);
  EXPECT_GT(w.GWTUFW, tubes);
  EXPECT_GT(w.GWBNFW, w.GWBNEW);
  const float bundles = static_cast<float>(qgunit.NBYUNQ * qgunit.NBNBYQ);
  EXPECT_FLOAT_EQ(w.GWUNEW, bundles * w.GWBNEW);
  EXPECT_FLOAT_EQ(w.GWUNFW, bundles * w.GWBNFW);

  // The ratings and the final calculations: every step of this case is in
  // the build once the marching is; the case then ends without a fatal
  // message, and the heat loads of its two sides agree (no 5002 or 5003).
  for (const std::string& line : monitor) {
    if (line.find("the tube-marching scheme is not available") != std::string::npos)
      GTEST_SKIP() << line;
  }
  EXPECT_EQ(result, -1);
  const auto has = [&](std::string_view status) {
    return std::find(statuses.begin(), statuses.end(), status) != statuses.end();
  };
  EXPECT_FALSE(has("KD2 -- fatal error detected in calclations"));
  EXPECT_TRUE(has("KD3 -- performing main calculations"));
  EXPECT_FALSE(has("KD3 -- fatal error detected in calculations"));
  EXPECT_TRUE(has("KD4 -- performing final calculations"));
  EXPECT_FALSE(has("KD4 -- fatal error detected in calculations"));
  // Only the pages that the calculations print, which this build lacks.
  for (const std::string& line : monitor) {
    if (line.find(" is not available in this build") != std::string::npos) {
      EXPECT_NE(line.find("(an optional output; the case goes on)"), std::string::npos) << line;
    }
  }
  for (const std::string& line : errorsFile(deck)) {
    EXPECT_EQ(line.find(" ** FATAL"), std::string::npos) << "no fatal message: " << line;
    EXPECT_EQ(line.find(" ** WARNING 5002"), std::string::npos) << "heat balance: " << line;
    EXPECT_EQ(line.find(" ** WARNING 5003"), std::string::npos) << "heat balance: " << line;
  }
}

// The first case of the example with the relative humidity of its air inlet
// (line 251 item 4, %) replaced: from none to 1 % every run ends without a
// fatal message and the duty moves smoothly. With so little moisture no
// condensation can occur, so the duty is that of nearly dry air: the duties
// of the table stay within 0.5 % of that at no humidity (the vapour carries
// a little more heat). A runaway dew point once gave 1 687 kW at 0.01 %
// against about 1 059 kW.
TEST_F(WholeRun, TheDutyMovesSmoothlyWithHumidityFromNoneToOnePerCent) {
  installThermalSeams();
  std::vector<std::string> monitor;
  engineSeams().MonitorPrintLine = [&](std::string_view t) { monitor.emplace_back(trimRight(t)); };
  const char* const humidities[] = {"0.", "1E-30", "1E-6", "1E-4", "1E-3", "0.01", "0.1", "1."};
  std::vector<double> duties;
  for (const char* humidity : humidities) {
    SCOPED_TRACE(humidity);
    test::Lines deck = test::caseOf(test::fileLines(kFixed), 1);
    bool changed = false;
    for (std::string& line : deck) {
      if (line.rfind("251 ", 0) != 0) continue;
      line.resize(64, ' ');
      const std::string field(humidity);
      line.replace(34, 10, std::string(10 - field.size(), ' ') + field);
      changed = true;
    }
    ASSERT_TRUE(changed);
    const std::string path = folder.file("humid.KDI");
    test::writeLines(path, deck);
    monitor.clear();
    statuses.clear();
    const int result = run(path);
    for (const std::string& line : monitor) {
      if (line.find("the tube-marching scheme is not available") != std::string::npos)
        GTEST_SKIP() << line;
    }
    EXPECT_EQ(result, -1);
    for (const std::string& line : errorsFile(path))
      EXPECT_EQ(line.find(" ** FATAL"), std::string::npos) << line;
    duties.push_back(whunit.QDTOTW(1));
  }
  ASSERT_EQ(duties.size(), std::size(humidities));
  for (std::size_t k = 0; k < duties.size(); ++k) {
    SCOPED_TRACE(humidities[k]);
    EXPECT_GT(duties[k], 0.0);
    EXPECT_NEAR(duties[k] / duties[0], 1.0, 0.005);
  }
}

}  // namespace
}  // namespace keld::engine
