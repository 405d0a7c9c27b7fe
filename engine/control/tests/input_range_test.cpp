#include "engine/control/input_range.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/input_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/control/deck_rows.h"
#include "engine/control/messages.h"
#include "engine/control/seams.h"
#include "engine/control/tests/deck_test_support.h"
#include "platform/fileio.h"

namespace keld::engine {
namespace {

namespace io = keld::platform;
using Lines = std::vector<std::string>;
using testing::DeckHarness;

const std::string kStars = " " + std::string(78, '*');

int occurrences(int number) {
  return messageRecords.records[static_cast<std::size_t>(messageIndex(number))].occurrences;
}

// ---------------------------------------------------------------------------
// Input warnings

class InputWarnings : public ::testing::Test {
 protected:
  static constexpr int kPrinter = 61;
  static constexpr int kEighty = 62;

  void SetUp() override {
    resetCommons();
    resetSeams();
    io::closeAllUnits();
    ASSERT_TRUE(io::openUnitMemory(kPrinter, "printer"));
    ASSERT_TRUE(io::openUnitMemory(kEighty, "eighty"));
    engineSeams().WRTHDR = [this](int lines, int section, int newPage) {
      pages.push_back({lines, section, newPage});
    };
  }
  void TearDown() override {
    io::closeAllUnits();
    resetSeams();
  }

  std::vector<std::array<int, 3>> pages;
  std::array<int, 3> counters{0, 0, 0};
};

TEST_F(InputWarnings, IncorrectCharacterShowsTheLineAndMarksTheColumn) {
  const std::array<int, 7> devices{kPrinter, kEighty, 60, 0, 0, 0, 1};
  const std::string line = "101 GEOX S GEOMETRY";
  INPWRN(devices, 2, 101, 8, line, counters);

  std::string marker = std::string(80, ' ');
  marker[7] = '*';
  const Lines body{
      "",
      kStars,
      "",
      "    " + fixedText(line, 80),
      "    " + marker,
      "",
      " ** WARNING I2 **  LINE 101 ,  CHARACTER  8  IS INCORRECT :-",
      std::string(18, ' ') + " SOME INPUT DATA MAY BE MIS-INTERPRETED",
  };
  Lines printed = body;
  printed.push_back("");
  printed.push_back(kStars);
  EXPECT_EQ(DeckHarness::records(kPrinter), printed) << "the lineprinter closes with stars";
  EXPECT_EQ(DeckHarness::records(kEighty), body) << "the 80-column output does not";
  EXPECT_EQ(counters, (std::array<int, 3>{0, -1, 1}));
  // Room asked for before every write on the lineprinter.
  EXPECT_EQ(pages.size(), 5u);
  for (const auto& p : pages)
    EXPECT_EQ(p, (std::array<int, 3>{2, 0, 0}));
}

TEST_F(InputWarnings, TooManyBlocksNamesTheKeyLine) {
  const std::array<int, 7> devices{kPrinter, kEighty, 60, 0, 0, 0, 1};
  counters = {0, 0, 4};
  INPWRN(devices, 3, 701, 0, "701 PERF S CURVE 21", counters);
  const Lines body{
      "",
      kStars,
      "",
      " ** WARNING I3 **  TOO MANY INPUT BLOCKS BEGINNING LINE 701",
      std::string(18, ' ') + " SUBSEQUENT DATA IN THIS BLOCK ARE IGNORED",
  };
  EXPECT_EQ(DeckHarness::records(kEighty), body);
  EXPECT_EQ(counters, (std::array<int, 3>{0, -1, 5}));
}

TEST_F(InputWarnings, UnitsThatAreZeroOrNotOpenAreLeftOut) {
  io::takeIoFailure();
  const std::array<int, 7> devices{0, 77, 60, 0, 0, 0, 1};
  INPWRN(devices, 2, 0, 3, "STXRT KELD6", counters);
  EXPECT_EQ(io::takeIoFailure(), std::nullopt) << "nothing was written to a unit not open";
  EXPECT_EQ(counters, (std::array<int, 3>{0, -1, 1})) << "the warning still counts";
}

TEST(InputWarningSeam, TheReaderPrintsItsWarningsThroughTheRealRoutine) {
  DeckHarness h;
  h.start();
  ASSERT_EQ(h.readLines({"START KELD6 FIX T SIMU", "101 GEOX S GEOMETRY", "EXEC"}), 2);
  const Lines out = DeckHarness::records(DeckHarness::kEightyUnit);
  EXPECT_NE(std::find(out.begin(), out.end(),
                      " ** WARNING I2 **  LINE 101 ,  CHARACTER  8  IS INCORRECT :-"),
            out.end());
  EXPECT_EQ(deckReader.IERRDT(3), 1);
  h.stop();
}

// ---------------------------------------------------------------------------
// Range messages

class RangeCheck : public ::testing::Test {
 protected:
  static constexpr int kPrinter = 63;
  static constexpr int kEighty = 64;

  void SetUp() override {
    resetCommons();
    resetInputBlocks();
    resetSeams();
    io::closeAllUnits();
    ASSERT_TRUE(io::openUnitMemory(kPrinter, "printer"));
    ASSERT_TRUE(io::openUnitMemory(kEighty, "eighty"));
    qdvice.MLNPRQ = kPrinter;
    qdvice.MVDUSQ = kEighty;
    qdvice.MWOUTQ = 1;
    pages.clear();
    engineSeams().WRTHDR = [this](int lines, int section, int newPage) {
      pages.push_back({lines, section, newPage});
    };
    int jexec = 0;
    CLRINP(jexec);  // every value unset, every unit set SI
    MSGREC(0);
  }
  void TearDown() override {
    io::closeAllUnits();
    resetSeams();
  }

  std::vector<std::array<int, 3>> pages;
};

TEST_F(RangeCheck, MessagesShowTheValueAsGivenWithTheItemName) {
  INRMSG(109, 2, "EFFECTIVE TUBE LENGTH", 25000.0f, 0, 4, 2);
  INRMSG(204, 3, "INLET PRESSURE", 1.5e7f, 2, 3, 2);
  INRMSG(11, 1, "FINAL OUTPUT SHEET", 3.0f, 0, 1, 1);
  const Lines expected{
      "",
      " **  ERROR  501 IN LINE  109 ITEM 2 : EFFECTIVE TUBE LENGTH                   **",
      " ** INPUT VALUE (    25000.00) IS ABOVE THE PERMITTED RANGE                   **",
      "",
      " ** WARNING 502 IN LINE  204 ITEM 3 : INLET PRESSURE                          **",
      " ** INPUT VALUE ( 1.50000E+07) IS ABOVE THE EXPECTED RANGE                    **",
      " ** ( SET  2 OF THIS INPUT DATA BLOCK )                                       **",
      "",
      " **  ERROR  501 IN LINE  011 ITEM 1 : FINAL OUTPUT SHEET                      **",
      " ** INPUT CHARACTER NOT RECOGNISED                                            **",
  };
  EXPECT_EQ(DeckHarness::records(kEighty), expected);
  for (const std::string& l : expected)
    EXPECT_TRUE(l.empty() || l.size() == 80) << l;
  EXPECT_TRUE(DeckHarness::records(kPrinter).empty()) << "MWOUTQ 1: the 80-column output only";
  EXPECT_EQ(occurrences(501), 2);
  EXPECT_EQ(occurrences(502), 1);
}

TEST_F(RangeCheck, ErrorsAlsoGoToTheErrorsFileAtEveryOutputLevel) {
  // At output level 0 the errors-and-warnings file is the run's only file:
  // the rejected value's line and item are written there, a warning is not.
  constexpr int kErrors = 65;
  for (const bool printed : {true, false}) {
    SCOPED_TRACE(printed ? "level 2" : "level 0");
    SetUp();
    ASSERT_TRUE(io::openUnitMemory(kErrors, "errors"));
    qdvice.MWARNQ = kErrors;
    if (!printed) {
      io::closeUnit(kPrinter);
      io::closeUnit(kEighty);
    }
    INRMSG(109, 2, "EFFECTIVE TUBE LENGTH", -5944.0f, 0, 1, 2);
    INRMSG(204, 3, "INLET PRESSURE", 1.5e7f, 2, 3, 2);
    INRMSG(220, 1, "INLET TEMPERATURE", 5000.0f, 1, 4, 2);
    const Lines expected{
        "",
        " **  ERROR  501 IN LINE  109 ITEM 2 : EFFECTIVE TUBE LENGTH                   **",
        " ** INPUT VALUE (    -5944.00) IS BELOW THE PERMITTED RANGE                   **",
        "",
        " **  ERROR  501 IN LINE  220 ITEM 1 : INLET TEMPERATURE                       **",
        " ** INPUT VALUE (     5000.00) IS ABOVE THE PERMITTED RANGE                   **",
        " ** ( SET  1 OF THIS INPUT DATA BLOCK )                                       **",
    };
    EXPECT_EQ(DeckHarness::records(kErrors), expected);
    if (printed) {
      EXPECT_EQ(DeckHarness::records(kEighty).size(), 11u) << "the output as before";
    }
    EXPECT_EQ(occurrences(501), 2);
    io::closeUnit(kErrors);
  }
}

TEST_F(RangeCheck, MessagesGoWhereTheOutputDestinationSays) {
  for (int destination : {1, 2, 3}) {
    SCOPED_TRACE(destination);
    SetUp();
    qdvice.MWOUTQ = destination;
    INRMSG(251, 6, "ALTITUDE", 0.5f, 2, 2, 2);
    const bool printer = destination >= 2;
    const bool eighty = destination != 2;
    EXPECT_EQ(DeckHarness::records(kPrinter).size(), printer ? 4u : 0u);
    EXPECT_EQ(DeckHarness::records(kEighty).size(), eighty ? 4u : 0u);
    if (eighty) {
      EXPECT_EQ(DeckHarness::records(kEighty)[2],
                " ** INPUT VALUE ( 5.00000E-01) IS BELOW THE EXPECTED RANGE                    **")
          << "0.5 is written in exponent form";
    }
    // The lineprinter asks for room for the heading and for the set line.
    const std::vector<std::array<int, 3>> room{{3, 1, 0}, {1, 1, 0}};
    const std::vector<std::array<int, 3>> noRoom;
    EXPECT_EQ(pages, printer ? room : noRoom);
  }
}

// One item of a case and what the range check makes of it.
struct RangeCase {
  InputArray array;
  int row;
  int item;
  int unitSet;
  float value;
  int finding;   // 0 none, 1-4 the message kind
  float stored;  // value left in the block
  const char* why;
  std::function<void(InputBlocks&)> setup = nullptr;
  int runControl = 0;
};

int blockOfRow(InputArray array, int row) {
  switch (array) {
  case InputArray::DTOP: return 0;
  case InputArray::DTGM: return 1;
  case InputArray::DTPR: return row < 18 ? 2 : 3;
  default: return 46;
  }
}

float& valueAt(InputBlocks& b, InputArray array, int item, int row) {
  switch (array) {
  case InputArray::DTOP: return b.DTOP(item, row);
  case InputArray::DTGM: return b.DTGM(item, row);
  case InputArray::DTPR: return b.DTPR(item, row);
  case InputArray::DTDS: return b.DTDS(item, row);
  case InputArray::DTPF: break;
  }
  return b.DTPF(item, row);
}

int flagAt(const InputBlocks& b, InputArray array, int item, int row) {
  switch (array) {
  case InputArray::DTOP: return b.IDTOP(item, row);
  case InputArray::DTGM: return b.IDTGM(item, row);
  case InputArray::DTPR: return b.IDTPR(item, row);
  case InputArray::DTDS: return b.IDTDS(item, row);
  case InputArray::DTPF: break;
  }
  return b.IDTPF(item, row);
}

const char* const kRangeTexts[] = {
    ") IS BELOW THE PERMITTED RANGE",
    ") IS BELOW THE EXPECTED RANGE ",
    ") IS ABOVE THE EXPECTED RANGE ",
    ") IS ABOVE THE PERMITTED RANGE",
};

TEST_F(RangeCheck, ValuesAreConvertedAndJudgedByTheirItems) {
  using A = InputArray;
  const auto fouling = [](float option) {
    return [option](InputBlocks& b) { b.DTPR(1, 14) = option; };
  };
  const RangeCase cases[] = {
      {A::DTPR, 6, 1, 1, 20.0f, 0, 293.15f, "SI inlet temperature in degrees C"},
      {A::DTPR, 6, 1, 2, 68.0f, 0, 293.15016f, "British inlet temperature in degrees F"},
      {A::DTGM, 34, 2, 1, 25000.0f, 4, 25000.0f, "25 m tube: rejected, kept as given"},
      {A::DTGM, 34, 2, 1, 9000.0f, 0, 9.0f, "a tube length in millimetres"},
      {A::DTGM, 34, 2, 1, 9.0f, 1, 9.0f, "9 mm is below the permitted length"},
      {A::DTGM, 34, 2, 1, 9.0f, 0, 9.0f, "data image values are compared as they stand", nullptr,
       3},
      {A::DTGM, 34, 1, 1, 2000.0f, 3, 2000.0f, "tube count above the expected range: kept"},
      {A::DTGM, 36, 2, 1, 60.0f, 2, 60.0f, "fin frequency below the expected range: kept"},
      {A::DTGM, 36, 2, 2, 10.0f, 0, 393.7f, "British fins per inch"},
      {A::DTGM, 35, 2, 2, 1.0f, 0, 0.0254f, "a British outside diameter of one inch"},
      {A::DTPR, 8, 4, 1, 0.0f, 0, 0.0f, "an item without meaning accepts 0"},
      {A::DTPR, 8, 4, 1, 5.0f, 4, 5.0f, "and nothing else"},
      {A::DTPR, 8, 4, 1, 1.0e-20f, 0, 1.0e-20f, "the unset marker is never checked"},
      {A::DTGM, 34, 2, 1, -1.0e-20f, 1, -1.0e-20f, "its negative is"},
      {A::DTOP, 2, 1, 2, 3.0f, 4, 3.0f, "an output switch is a code"},
      {A::DTOP, 8, 1, 2, 300.0f, 0, 300.0f, "options are never converted"},
      {A::DTPR, 23, 3, 1, 150.0f, 4, 150.0f, "X-side inlet pressure above 10 MPa"},
      {A::DTPR, 6, 3, 1, 150.0f, 3, 1.5e7f, "the tubeside takes it with a warning"},
      {A::DTPR, 2, 1, 2, 3600.0f, 0, 0.45359237f, "component flow in lb/h: 1 lb = 0.45359237 kg"},
      {A::DTPR, 16, 2, 2, 10.0f, 0, 3.048f, "fouling option 4: the parameter is a velocity",
       fouling(4.0f)},
      {A::DTPR, 16, 2, 2, 10.0f, 0, 10.0f, "fouling option 6: not converted", fouling(6.0f)},
      {A::DTPR, 16, 2, 1, 100.0f, 0, 373.15f, "fouling option 5: a temperature", fouling(5.0f)},
      {A::DTPR, 16, 2, 2, 1.0f, 0, 0.0254f, "fouling option 7: a length", fouling(7.0f)},
      {A::DTPR, 31, 2, 2, 10.0f, 0, 56.7826f, "254.2 with format 1011: a coefficient",
       [](InputBlocks& b) { b.DTPR(3, 27) = 1011.0f; }},
      {A::DTPR, 31, 2, 2, 10.0f, 0, 10.0f, "254.2 with format 2011: a plain number",
       [](InputBlocks& b) { b.DTPR(3, 27) = 2011.0f; }},
      {A::DTPR, 36, 3, 2, 4.0f, 0, 4.0f, "259.3 with format 0220: a plain number",
       [](InputBlocks& b) { b.DTPR(1, 35) = 220.0f; }},
      {A::DTDS, 26, 2, 2, 212.0f, 0, 373.15f, "a British element temperature"},
      {A::DTDS, 2, 1, 1, 127.0f, 4, 127.0f, "an element number beyond 12 x 6"},
      {A::DTPR, 28, 6, 1, -600.0f, 1, -600.0f, "an altitude below the permitted range"},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.why);
    SetUp();
    InputBlocks& b = inputBlocks;
    qcntrl.JUNIT(blockOfRow(c.array, c.row)) = c.unitSet;
    if (c.setup) c.setup(b);
    valueAt(b, c.array, c.item, c.row) = c.value;
    const int flagBefore = flagAt(b, c.array, c.item, c.row);
    int status = 2;
    INRNGE(b, c.runControl, status);

    const bool rejected = c.finding == 1 || c.finding == 4;
    EXPECT_EQ(status, rejected ? 1 : 2);
    EXPECT_EQ(flagAt(b, c.array, c.item, c.row), rejected ? 4 : flagBefore);
    EXPECT_NEAR(valueAt(b, c.array, c.item, c.row), c.stored, 2e-6f * (1 + std::fabs(c.stored)));
    const Lines out = DeckHarness::records(kEighty);
    if (c.finding == 0) {
      EXPECT_TRUE(out.empty()) << (out.empty() ? "" : out[1]);
      continue;
    }
    ASSERT_GE(out.size(), 3u);
    const std::string name = itemName(c.array, c.row, c.item);
    EXPECT_NE(out[1].find(rejected ? "ERROR  501" : "WARNING 502"), std::string::npos) << out[1];
    EXPECT_NE(out[1].find(name), std::string::npos) << "the message names the item: " << name;
    const bool code = itemCheck(c.array, c.row, c.item).level == 1;
    EXPECT_NE(out[2].find(code ? "INPUT CHARACTER NOT RECOGNISED" : kRangeTexts[c.finding - 1]),
              std::string::npos)
        << out[2];
    EXPECT_EQ(occurrences(rejected ? 501 : 502), 1);
    EXPECT_EQ(out.size() == 4u, c.array == InputArray::DTPR) << "the set line of a process side";
  }
}

TEST_F(RangeCheck, EveryRangeErrorOfACaseIsReported) {
  InputBlocks& b = inputBlocks;
  b.DTGM(2, 34) = 25000.0f;  // 109.2
  b.DTGM(3, 34) = 30000.0f;  // 109.3
  b.DTPR(3, 6) = 1000.0f;    // tubeside 204.3, 1000 bar
  b.DTPF(1, 3) = -5.0f;      // a curve point: never checked
  int status = 2;
  INRNGE(b, 0, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(occurrences(501), 3);
  EXPECT_EQ(b.IDTGM(2, 34), 4);
  EXPECT_EQ(b.IDTGM(3, 34), 4);
  EXPECT_EQ(b.IDTPR(3, 6), 4);
  EXPECT_EQ(b.DTPF(1, 3), -5.0f);
  EXPECT_EQ(b.IDTPF(1, 3), 0);
}

TEST(RangeTable, EveryCheckedItemHasOrderedLimitsAndAName) {
  using A = InputArray;
  const std::pair<A, int> blocks[] = {
      {A::DTOP, NDTOP}, {A::DTGM, NDTGM}, {A::DTPR, NDTPR}, {A::DTDS, NDTDS}};
  int checked = 0;
  for (const auto& [array, rows] : blocks) {
    for (int r = 1; r <= rows; ++r) {
      for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(std::to_string(rowKey(array, r).record) + "." + std::to_string(i) + " row " +
                     std::to_string(r));
        const ItemCheck c = itemCheck(array, r, i);
        const std::string name = itemName(array, r, i);
        EXPECT_EQ(name.size(), kItemNameWidth);
        EXPECT_NE(trimBoth(name), "") << "every row of the blocks has its names";
        EXPECT_GE(c.kind, -49);
        EXPECT_LE(c.kind, 49);
        if (c.level == 0) continue;
        ++checked;
        EXPECT_LE(c.lowPermitted, c.lowExpected);
        EXPECT_LE(c.lowExpected, c.highExpected);
        EXPECT_LE(c.highExpected, c.highPermitted);
      }
    }
  }
  EXPECT_GT(checked, 600) << "the table covers the blocks";
}

TEST(ItemNames, GeneratedAndCatalogueNames) {
  using A = InputArray;
  struct NameCase {
    A array;
    int row;
    int item;
    const char* name;
  };
  const NameCase cases[] = {
      {A::DTGM, 7, 1, "LAST TUBE NO. SET  1"},
      {A::DTGM, 10, 4, "PASS NO. SET 11"},
      {A::DTGM, 33, 6, "PASS NO. SET 81"},
      {A::DTDS, 25, 6, "NORM. X-SIDE STREAM MASS FLUX AT 72"},
      {A::DTDS, 26, 2, "TEMPERATURE AT  1"},
      {A::DTDS, 27, 1, "ELEMENT  4"},
      {A::DTGM, 34, 5, "LAYOUT ANGLE                 (DEGREES)"},
      {A::DTGM, 39, 1, "SECOND TYPE OF FIN"},
      {A::DTGM, 49, 6, "FIN ROOT THICKNESS (4)"},
      {A::DTPR, 5, 2, "MASS FLOWRATE OF COMPONENT 20"},
      {A::DTPR, 5, 3, "    *THIS ITEM IS NOT USED AT PRESENT"},
      {A::DTOP, 3, 2, "    THIS ITEM IS NOT USED AT PRESENT"},
      {A::DTPR, 1, 3, "INLET MASS QUALITY"},
      {A::DTPR, 18, 3, "MASS QUALITY -  INLET"},
      {A::DTPF, 13, 3, "COLBURN J FACTOR"},
  };
  for (const NameCase& c : cases)
    EXPECT_EQ(itemName(c.array, c.row, c.item), fixedText(c.name, kItemNameWidth)) << c.name;
}

}  // namespace
}  // namespace keld::engine
