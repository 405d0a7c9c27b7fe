// The bundled example deck read by the assembled engine's input phase: in
// fixed format, in free format (with keywords for the yes/no switches) and
// with every line indented it reads without a message into the same blocks,
// and its values arrive in internal units. The reader takes 64 columns of a
// line, so the sixth field of an indented line lies in columns 56-64.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/assembly/engine_assembly.h"
#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/input_blocks.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/deck_writer.h"
#include "engine/control/seams.h"
#include "engine/inputphase/inprun.h"
#include "engine/inputphase/input_phase_seams.h"
#include "engine/propcalc/ppucnv.h"
#include "engine/propdata/property_seams.h"
#include "platform/fileio.h"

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
};

constexpr int kDeckUnit = 41;
constexpr int kEightyUnit = 42;
constexpr int kPrinterUnit = 43;
constexpr int kErrorsUnit = 44;
constexpr int kMonitorUnit = 45;

// Reads the first case of the deck through the input phase of the assembled
// engine, the property driver included.
Reading readDeck(const std::string& path) {
  resetCommons();
  resetSeams();
  resetPropertySeams();
  resetInputPhaseSeams();
  platform::closeAllUnits();
  installEngineRoutines();
  Reading r;
  engineSeams().MonitorPrintLine = [&r](std::string_view t) { r.monitor.emplace_back(t); };
  qcntrl.INOUTQ = 2;
  qdvice.MREADQ = kDeckUnit;
  qdvice.MVDUSQ = kEightyUnit;
  qdvice.MLNPRQ = kPrinterUnit;
  qdvice.MWARNQ = kErrorsUnit;
  qdvice.MONTRQ = kMonitorUnit;
  qdvice.MLNMXQ = 85;
  for (int u : {kEightyUnit, kPrinterUnit, kErrorsUnit, kMonitorUnit})
    EXPECT_TRUE(platform::openUnitMemory(u, "out"));
  EXPECT_TRUE(platform::openUnit(kDeckUnit, path, platform::OpenStatus::Old)) << path;

  int status = 2, jexec = 2, jinput = 2, ncase = 1;
  RunControl rc;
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
    // The monitor hears only of the echo and of the counters of the
    // calculation phases, which this build does not contain.
    for (const std::string& line : r.monitor) {
      const bool reports = line.rfind(" WRTECH: ", 0) == 0 || line.rfind(" INPCLR: ", 0) == 0;
      EXPECT_TRUE(reports) << line;
    }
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
  installEngineRoutines();
  InputBlocks blocks = first.blocks;
  qcntrl.JUNIT.fill(0);  // the blocks hold internal units after the input phase
  ppindt.SINDAT = first.streamValues;
  ppindt.NSTRIN = first.streamSets;
  ppindt.SUNSYS(1) = 1;
  ASSERT_TRUE(WRTDCK(1, 2, path, blocks));
  resetSeams();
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

}  // namespace
}  // namespace keld::engine
