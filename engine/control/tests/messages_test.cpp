/*
 * Exercises the numbered-message code from look-up to printed text. MSGREC and raiseMessage update
 * per-message records, and MSGREC(-2) later prints what was counted; a fatal message given to
 * raiseMessage, or a direct MSGPRT call, prints at once without touching those counts. The
 * expected results live in shared global blocks (messageRecords, qcntrl, qdvice), so tests reset
 * them first. The printing tests send output to in-memory units and compare whole lines, so a
 * changed space in a heading or text breaks them.
 */
#include "engine/control/messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/common/commons.h"
#include "engine/control/message_texts.h"
#include "engine/control/seams.h"
#include "engine/control/unit_sets.h"
#include "platform/fileio.h"

namespace keld::engine {
namespace messages_test {

using Lines = std::vector<std::string>;

// Nineteen blanks match the width of labels such as " PROGRAM RESPONSE: ", so continuation lines
// align with the text that follows the label.
const std::string kBlankLabel(19, ' ');

// ---------------------------------------------------------------------------
// Look-up

TEST(MessageLookup, NumbersMapOntoTheNineRanges) {
  struct Case {
    int number;
    int range;
    int index;
  };
  // The rows probe both ends of the ranges and numbers in the gaps. Indices run on without a hole
  // from one range to the next: range 1 has 20 numbers, so 501 gets index 20 and 620 gets 20 + 119
  // = 139, then 3001 gets 140. A number in no range gives range 0 and index -1.
  const Case cases[] = {
      {0, 0, -1},     {1, 1, 0},      {20, 1, 19},    {21, 0, -1},    {500, 0, -1},
      {501, 2, 20},   {620, 2, 139},  {621, 0, -1},   {3001, 3, 140}, {3080, 3, 219},
      {3501, 4, 220}, {3542, 4, 261}, {3543, 0, -1},  {4001, 5, 262}, {4035, 5, 296},
      {4501, 6, 297}, {4530, 6, 326}, {5001, 7, 327}, {5020, 7, 346}, {5501, 8, 347},
      {5510, 8, 356}, {6001, 9, 357}, {6032, 9, 388}, {6033, 0, -1},  {-2, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(messageRange(c.number), c.range);
    EXPECT_EQ(messageIndex(c.number), c.index);
    // An entry pointer is null exactly when the index is -1, so callers may test either one.
    EXPECT_EQ(messageEntry(c.number) != nullptr, c.index >= 0);
  }
}

TEST(MessageLookup, TheTableHoldsBothTextTablesInAscendingOrder) {
  EXPECT_EQ(inputMessageEntries().size() + calculationMessageEntries().size(),
            static_cast<std::size_t>(kMessageRecordCount));
  const MessageEntry* table = messageTable();
  for (int i = 0; i < kMessageRecordCount; ++i) {
    if (i > 0) {
      // Strictly ascending order also rules out the same number appearing twice.
      EXPECT_LT(table[i - 1].number, table[i].number);
    }
    // A message's position in the table equals its messageIndex, which is also the subscript used
    // for messageRecords.records.
    EXPECT_EQ(messageIndex(table[i].number), i);
    EXPECT_EQ(messageEntry(table[i].number), &table[i]);
  }
  // Goes from the two source tables to the combined one, so a wrong text or severity shows up
  // under its message number.
  for (const auto& part : {inputMessageEntries(), calculationMessageEntries()}) {
    for (const MessageEntry& e : part) {
      ASSERT_NE(messageEntry(e.number), nullptr) << e.number;
      EXPECT_STREQ(messageEntry(e.number)->text, e.text) << e.number;
      EXPECT_EQ(messageEntry(e.number)->severity, e.severity) << e.number;
    }
  }
}

// ---------------------------------------------------------------------------
// MSGTXT

TEST(MessageValues, PlaceholdersByKind) {
  struct Case {
    const char* field;
    double value;
    int kind;
    // The unit set matters for kind 4, which takes the value as a unit kind and prints that unit's
    // label in this set.
    int set;
    const char* expected;
    const char* why;
  };
  // Each result is exactly as long as its field, "$" included, so the text around a placeholder
  // never shifts. For example 1234.5 with two decimals would need seven characters in the six of
  // "$RR.RR"; dropping one decimal gives "1234.5". Unsupported widths, unit set 0 and unknown
  // kinds leave the placeholder as it was.
  const Case cases[] = {
      {"$RR.RR", 1234.5, 1, 1, "1234.5", "too large for F6.2: one decimal fewer"},
      {"$RRRRR", 1.0e8, 1, 1, "1.E+08", "too large for F6.0: the exponent form"},
      {"$R.RRR", 0.01234, 1, 1, " 0.012", "three decimals"},
      {"$RRR.RR", 80.3296, 1, 1, "  80.33", "two decimals"},
      {"$RR.RR", -1.5, 1, 1, " -1.50", "negative value"},
      {"$.RRR", 0.5, 1, 1, "0.500", "the field starts with the point"},
      {"$RRRRR.", 1234.4, 1, 1, "  1234.", "a point at the end gives no decimals"},
      {"$RRRRR", 99.6, 1, 1, "  100.", "no point: no decimals"},
      {"$R", 7.3, 1, 1, "7.", "a two-character field gets no decimals"},
      {"$RRRRRRRRR", 123456.0, 1, 1, "   123456.", "ten columns is the widest fixed field"},
      {"$RRRRRRRR.RR", 1.0, 1, 1, "$RRRRRRRR.RR", "a wider fixed field is left unchanged"},
      {"$EEEEEEEEE", 12345.0, 2, 1, "1.2345E+04", "one digit before the point, four after"},
      {"$EEEEEEEEE", 0.000123456, 2, 1, "1.2346E-04", "small value, rounded"},
      {"$EEEEEEEEE", 0.0, 2, 1, "0.0000E+00", "zero"},
      {"$EEEEEEEEE", -12345.0, 2, 1, "-1.234E+04", "a negative value: a digit fewer"},
      {"$I", 7.0, 3, 1, " 7", "the \"$\" is part of the field"},
      {"$III", -12.9, 3, 1, " -12", "truncated toward zero"},
      {"$III", 12.9, 3, 1, "  12", "truncated, right-justified"},
      {"$I", 123.0, 3, 1, "**", "too large for its field"},
      {"$IIIIIIIII", 1e12, 3, 1, "1.0000E+12", "too large for the field: the exponent form"},
      {"$II", 12345.0, 3, 1, "***", "too narrow for any form"},
      {"$IIIIIIIIIII", 5.0, 3, 1, "$IIIIIIIIIII", "a wider integer field is left unchanged"},
      {"$UUUUUU", 13, 4, 1, "BAR    ", "label without its parentheses"},
      {"$U", 13, 4, 1, "BA", "a short field keeps the first characters"},
      {"$UU", 13, 4, 1, "BAR", "the closing parenthesis falls outside the field"},
      {"$UUUUU", 21, 4, 2, "1/FT  ", "the label without closing parenthesis"},
      {"$UUUUUUUUUUUUUUU", 7, 4, 2, "BTU/H FT2 F     ", "wider than the label"},
      {"$UUUU", 13, 4, 0, "$UUUU", "unit set 0 leaves the field"},
      {"$UUUU", 45, 4, 1, "     ", "kinds 40 to 49 have blank labels"},
      {"$RR.RR", 1.0, 7, 1, "$RR.RR", "unknown placeholder kind"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // MSGTXT rewrites the string in place, so each case works on its own copy of the field.
    std::string field = c.field;
    MSGTXT(c.value, field, c.kind, c.set);
    EXPECT_EQ(field, c.expected);
  }
}

TEST(MessageValues, TemperatureInBritishUnits) {
  std::string value = "$RRR.RR";
  // The conversion is done by toUnitSet before MSGTXT, which only formats: 300 K is 300 x 1.8 -
  // 459.67 = 80.33 F. Passing the stored value straight to MSGTXT would print kelvins beside an
  // "F" label.
  MSGTXT(toUnitSet(300.0f, 2, 3), value, 1, 2);
  EXPECT_EQ(value, "  80.33");
  std::string unit = "$U";
  // For a label the value argument is the unit kind, here 3 for temperature, and not a quantity.
  MSGTXT(3, unit, 4, 2);
  EXPECT_EQ(unit, "F ");
}

// ---------------------------------------------------------------------------
// Counting

TEST(MessageCounting, CountsNumbersAndUnrecognisedOnes) {
  resetCommons();
  MSGREC(501);
  MSGREC(501);
  MSGREC(6032);
  // 21 lies in the gap after range 1, 7000 lies above the last range and -3 is not a command. All
  // three land in the one unrecognised counter.
  MSGREC(21);
  MSGREC(7000);
  MSGREC(-3);
  EXPECT_EQ(messageRecords.records[messageIndex(501)].occurrences, 2);
  EXPECT_EQ(messageRecords.records[messageIndex(6032)].occurrences, 1);
  EXPECT_EQ(messageRecords.unrecognised, 3);
  // Zero is a command, not a message number: it clears the counts of all messages together with
  // the unrecognised counter.
  MSGREC(0);
  for (const MessageRecord& rec : messageRecords.records)
    EXPECT_EQ(rec.occurrences, 0);
  EXPECT_EQ(messageRecords.unrecognised, 0);
}

TEST(MessageCounting, CalculationResetKeepsInputAndInstallationMessages) {
  resetCommons();
  // Ranges 1 to 3 are kept. Range 6 is split by number: 4501, 4502, 4515, 4519 to 4521 and 4526
  // stay, while its neighbours 4503, 4514 and 4530 are cleared, so a test on the range alone would
  // not be enough.
  const int kept[] = {1, 20, 501, 620, 3001, 3080, 4501, 4502, 4515, 4519, 4520, 4521, 4526};
  const int cleared[] = {3501, 3502, 3542, 4001, 4035, 4503, 4514,
                         4530, 5001, 5020, 5501, 5510, 6001, 6032};
  for (int n : kept)
    MSGREC(n);
  for (int n : cleared)
    MSGREC(n);
  MSGREC(9999);
  // The command -1 is the partial reset. It clears the unrecognised counter too, although the
  // input messages keep their counts.
  MSGREC(-1);
  for (int n : kept)
    EXPECT_EQ(messageRecords.records[messageIndex(n)].occurrences, 1) << n;
  for (int n : cleared)
    EXPECT_EQ(messageRecords.records[messageIndex(n)].occurrences, 0) << n;
  EXPECT_EQ(messageRecords.unrecognised, 0);
}

// ---------------------------------------------------------------------------
// Printing

constexpr int kErrorsUnit = 23;
constexpr int kLineprinterUnit = 16;
constexpr int kEightyColumnUnit = 17;

// Arguments of one WRTHDR call. The defaulted comparison lets a test compare a whole vector of
// calls at once.
struct PageCall {
  int lines;
  int section;
  int newPage;
  bool operator==(const PageCall&) const = default;
};

// Fixture that routes the three message destinations to memory units and records page-header
// requests. SetUp can be called again inside a test to start a new case, so it must undo whatever
// the previous case left behind.
class MessagePrinting : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCommons();
    resetSeams();
    // Closing first matters on a repeated SetUp: the units are opened anew below and must not
    // carry records from the case before.
    platform::closeAllUnits();
    pageCalls.clear();
    qdvice.MWARNQ = kErrorsUnit;
    qdvice.MLNPRQ = kLineprinterUnit;
    qdvice.MVDUSQ = kEightyColumnUnit;
    // Device 1 selects the eighty-column unit alone, and output level 2 is needed for that copy to
    // be written at all. Tests that want other destinations change these after SetUp.
    qdvice.MWOUTQ = 1;
    qcntrl.INOUTQ = 2;
    ASSERT_TRUE(platform::openUnitMemory(kErrorsUnit, "errors"));
    ASSERT_TRUE(platform::openUnitMemory(kLineprinterUnit, "lineprinter"));
    ASSERT_TRUE(platform::openUnitMemory(kEightyColumnUnit, "eighty"));
    // The callback holds this fixture's address, so TearDown has to reset the seams before the
    // fixture is destroyed.
    engineSeams().WRTHDR = [this](int lines, int section, int newPage) {
      pageCalls.push_back({lines, section, newPage});
    };
  }
  void TearDown() override {
    platform::closeAllUnits();
    resetSeams();
    resetCommons();
  }

  static Lines printed(int unit = kErrorsUnit) {
    const std::vector<std::string>* records = platform::memoryRecords(unit);
    // A unit with no memory records yields an empty list. Otherwise the caller gets a copy, which
    // later printing does not alter.
    return records ? *records : Lines{};
  }
  // The headings among the printed lines.
  static Lines headings(int unit = kErrorsUnit) {
    Lines out;
    for (const std::string& line : printed(unit)) {
      // Searching backwards from position 0 can match at the very start only, so this is a "begins
      // with" test.
      if (line.rfind(" ** ", 0) == 0) out.push_back(line);
    }
    return out;
  }

  std::vector<PageCall> pageCalls;
};

TEST_F(MessagePrinting, FatalMessagePrintsAtOnceInTheUsersUnits) {
  // Tube inside diameter 25.4 mm against the outside diameter 25.4 mm of tube type 1.
  raiseMessage(508, {{0.0254f, 1}, {0.0254f, 1}}, {1, 1}, 1);
  // Stored lengths are in metres and unit set 1 shows millimetres: 0.0254 becomes 25.40. The
  // integers {1, 1} fill the tube type numbers, independently of the reals.
  const Lines expected{
      "",
      " ** FATAL ERROR  508 **",
      " REASON:           TUBE INSIDE DIAMETER( 1)( 25.40 MM) IS GREATER THAN OR",
      "                   EQUAL TO TUBE OUTSIDE DIAMETER( 1)( 25.40 MM).",
      " PROGRAM RESPONSE: KELD HAS CONTINUED CHECKING THE INPUT DATA FOR FURTHER",
      "                   ERRORS AND STOPPED EXECUTING.",
      " ACTION REQUIRED:  PLEASE CORRECT THE INPUT DATA AND TRY AGAIN.",
      kBlankLabel,
  };
  EXPECT_EQ(printed(), expected);
  EXPECT_EQ(printed(kEightyColumnUnit), expected);
  EXPECT_TRUE(printed(kLineprinterUnit).empty());
  // Printed at once, not counted for the counted-messages pass.
  EXPECT_EQ(messageRecords.records[messageIndex(508)].occurrences, 0);
  // NMSGCQ is indexed by kind, 1 for warnings and 2 for fatal messages, then by range; column 0 is
  // the total of the kind. Message 508 belongs to range 2.
  EXPECT_EQ(qcntrl.NMSGCQ(2, 0), 1);
  EXPECT_EQ(qcntrl.NMSGCQ(2, 2), 1);
}

TEST_F(MessagePrinting, ValuesPrintInTheUnitSetOfTheirBlock) {
  // Tube-side pressure drop 0.5 bar against an inlet pressure of 10 bar.
  struct Case {
    int set;
    const char* line1;
    const char* line2;
  };
  // The same two stored pressures go through each set: 50000 Pa is 0.5 bar, 7.3 psi or 0.5
  // kgf/cm2. In set 0 the six-column field cannot hold "50000.0", so the decimal goes and "50000."
  // remains.
  const Case cases[] = {
      {1, "THE TUBESIDE PRESSURE DROP (   0.5 BAR    ) MUST BE LESS",
       "THAN THE INLET PRESSURE (    10.0 BAR    )."},
      {2, "THE TUBESIDE PRESSURE DROP (   7.3 PSI    ) MUST BE LESS",
       "THAN THE INLET PRESSURE (   145.0 PSI    )."},
      {3, "THE TUBESIDE PRESSURE DROP (   0.5 KGF/CM2) MUST BE LESS",
       "THAN THE INLET PRESSURE (    10.2 KGF/CM2)."},
      // Set 0: the values as stored (pascals, wider than the fields ask), the
      // unit text left.
      {0, "THE TUBESIDE PRESSURE DROP (50000. $UUUUUU) MUST BE LESS",
       "THAN THE INLET PRESSURE (1000000. $UUUUUU)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    // Starts the case with empty units; without it the lines of the previous set would still be
    // there and the size check would fail.
    SetUp();
    raiseMessage(523, {{50000.0f, 13}, {1.0e6f, 13}}, {}, c.set);
    const Lines lines = printed();
    // One message takes eight lines: a blank, the heading and two lines each for reason, response
    // and action.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[2], std::string(" REASON:           ") + c.line1);
    EXPECT_EQ(lines[3], kBlankLabel + c.line2);
  }
}

TEST_F(MessagePrinting, TemperaturesPressuresAndPlainValuesInOneMessage) {
  // Inlet temperature, pressure, quality (no unit) and saturation temperature.
  struct Case {
    int set;
    float inlet;
    const char* line1;
    const char* line2;
    const char* line3;
  };
  // 453.15 K is 180.0 C or 356.0 F. The quality has no unit kind, so 0.25 is not converted in
  // either set.
  const Case cases[] = {
      {2, 300.0f, "THE INLET TEMPERATURE (  80.3 F ) IS INCONSISTENT WITH A",
       "PRESSURE (   145.0 PSIA   ) AND A QUALITY (0.250).",
       "THE SATURATION TEMPERATURE ( 356.0 F ) HAS BEEN USED."},
      {1, 300.15f, "THE INLET TEMPERATURE (  27.0 C ) IS INCONSISTENT WITH A",
       "PRESSURE (    10.0 BAR ABS) AND A QUALITY (0.250).",
       "THE SATURATION TEMPERATURE ( 180.0 C ) HAS BEEN USED."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    SetUp();
    raiseMessage(3048, {{c.inlet, 3}, {1.0e6f, 12}, {0.25f}, {453.15f, 3}}, {}, c.set);
    // 3048 is a warning, so raising it merely counts it and stores its values; the -2 pass does
    // the printing.
    MSGREC(-2);
    const Lines lines = printed();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[2], std::string(" REASON:           ") + c.line1);
    EXPECT_EQ(lines[3], kBlankLabel + c.line2);
    EXPECT_EQ(lines[4], std::string(" PROGRAM RESPONSE: ") + c.line3);
  }
}

TEST_F(MessagePrinting, CountedWarningPrintsOnceWithItsLastValues) {
  for (int iterations : {11, 12, 13, 14, 25})
    raiseMessage(3503, {}, {iterations});
  // D-header radius, raised in three unit sets; the last raising wins.
  raiseMessage(3026, {{0.5f, 1}, {0.6f, 1}}, {}, 1);
  // The unit set is stored with the values, so the last raise decides both: 0.0254 m and 0.0508 m
  // in set 2 print as 1.0 IN and 2.0 IN.
  raiseMessage(3026, {{0.1f, 1}, {0.2f, 1}}, {}, 3);
  raiseMessage(3026, {{0.0254f, 1}, {0.0508f, 1}}, {}, 2);
  EXPECT_TRUE(printed().empty());
  MSGREC(-2);
  const Lines lines = printed();
  // Eight raises collapse into two messages of eight lines, in number order although 3503 was
  // raised first.
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1],
            " ** WARNING 3026 OCCURRED   3 TIME(S) ** (VALUES GIVEN ARE FOR LAST OCCURANCE)");
  EXPECT_EQ(lines[2],
            " REASON:           THE CALCULATED VALUE OF THE D-HEADER RADIUS (  1.0 IN) IS");
  EXPECT_EQ(lines[5], kBlankLabel + "(  2.0 IN).");
  EXPECT_EQ(lines[8], "");
  EXPECT_EQ(lines[9],
            " ** WARNING 3503 OCCURRED   5 TIME(S) ** (VALUES GIVEN ARE FOR LAST OCCURANCE)");
  const Lines iterations{
      " REASON:           THE NUMBER OF FORWARD ITERATIONS FOR THE MAIN CALCULATIONS",
      kBlankLabel + "HAS REACHED THE MAXIMUM ALLOWED (  25).",
      " PROGRAM RESPONSE: THE RESULTS ARE FOR THE LAST ITERATION.",
      kBlankLabel,
      " ACTION REQUIRED:  PLEASE INCREASE THE MAIN ITERATIONS (ITEM 21.1) OR REDUCE",
      kBlankLabel + "THE STEPS PER TUBE (ITEM 20.2) AND TRY AGAIN.",
  };
  EXPECT_EQ(Lines(lines.begin() + 10, lines.end()), iterations);
  // Printing does not clear the counts.
  EXPECT_EQ(messageRecords.records[messageIndex(3503)].occurrences, 5);
  MSGREC(-2);
  // Since the counts survive, the second pass prints both messages again: two headings from each
  // pass.
  EXPECT_EQ(headings().size(), 4u);
}

TEST_F(MessagePrinting, OnlySixLinesOfALongerTextPrint) {
  raiseMessage(3026, {{0.5f, 1}, {0.6f, 1}}, {}, 1);
  MSGREC(-2);
  const Lines expected{
      "",
      " ** WARNING 3026 OCCURRED   1 TIME(S) ** (VALUES GIVEN ARE FOR LAST OCCURANCE)",
      " REASON:           THE CALCULATED VALUE OF THE D-HEADER RADIUS (500.0 MM) IS",
      "                   LESS THAN HALF THE HEADER WIDTH.",
      " PROGRAM RESPONSE: THE RADIUS HAS BEEN SET EQUAL TO HALF THE HEADER WIDTH",
      "                   (600.0 MM).",
      " ACTION REQUIRED:  PLEASE CHECK THE OUTPUT CAREFULLY.",
      "                   CHANGE THE INPUT DATA AND",
  };
  EXPECT_EQ(printed(), expected);
}

TEST_F(MessagePrinting, MessagesWithoutTextOrOutOfUse) {
  for (int n = 618; n <= 620; ++n)
    MSGREC(n);
  MSGREC(6016);
  MSGREC(4029);
  MSGREC(-2);
  // A message without text is still counted; it is the printing pass that leaves it out. 4029
  // differs: its text is blank, yet it prints with a heading and empty labels.
  EXPECT_EQ(messageRecords.records[messageIndex(618)].occurrences, 1);
  const Lines expected{
      "",
      " ** WARNING 4029 OCCURRED   1 TIME(S) ** (VALUES GIVEN ARE FOR LAST OCCURANCE)",
      " REASON:           ",
      kBlankLabel,
      " PROGRAM RESPONSE: ",
      kBlankLabel,
      " ACTION REQUIRED:  ",
      kBlankLabel,
  };
  EXPECT_EQ(printed(), expected);
}

TEST_F(MessagePrinting, CountedPassRunsInAscendingOrderWithSeverityKinds) {
  // 501 is fatal, 502 a warning: the pass prints each by its severity.
  MSGREC(6006);
  MSGREC(502);
  MSGREC(501);
  MSGREC(501);
  MSGREC(2);
  MSGREC(-2);
  // Order follows the message numbers, not the calls. The fatal heading shows no count even though
  // 501 was counted twice.
  const Lines expected{
      " ** WARNING    2 OCCURRED   1 TIME(S) ** (VALUES GIVEN ARE FOR LAST OCCURANCE)",
      " ** FATAL ERROR  501 **",
      " ** WARNING  502 OCCURRED   1 TIME(S) ** (VALUES GIVEN ARE FOR LAST OCCURANCE)",
      " ** WARNING 6006 OCCURRED   1 TIME(S) ** (VALUES GIVEN ARE FOR LAST OCCURANCE)",
  };
  EXPECT_EQ(headings(), expected);
}

TEST_F(MessagePrinting, UnrecognisedNumbersAreReportedLastAsOneWarning) {
  // An unknown number is counted as unrecognised and its value has no message to go into. With 21
  // and -5 this gives the 3 reported under number 0.
  raiseMessage(7777, {{1.0f, 1}});
  MSGREC(21);
  MSGREC(-5);
  MSGREC(6001);
  MSGREC(-2);
  const Lines lines = printed();
  ASSERT_EQ(lines.size(), 16u);
  const Lines expected{
      "",
      " ** WARNING    0 OCCURRED   3 TIME(S) ** (VALUES GIVEN ARE FOR LAST OCCURANCE)",
      " REASON:           ERROR NUMBER OUT OF RANGE.",
      kBlankLabel,
      " PROGRAM RESPONSE: THIS IS AN UNKNOWN ERROR.",
      kBlankLabel,
      " ACTION REQUIRED:  PLEASE CONTACT NORV IF THIS MESSAGE OCCURS.",
      kBlankLabel,
  };
  EXPECT_EQ(Lines(lines.begin() + 8, lines.end()), expected);
  EXPECT_EQ(lines[1].substr(0, 16), " ** WARNING 6001");
  // Counted among all warnings, in no range.
  EXPECT_EQ(qcntrl.NMSGCQ(1, 0), 2);
  EXPECT_EQ(qcntrl.NMSGCQ(1, 9), 1);
}

TEST_F(MessagePrinting, RunVerdictFollowsTheConvergenceWarnings) {
  struct Case {
    std::vector<int> counted;
    int verdict;
    const char* why;
  };
  // Verdict 2 is the normal result, also for an empty run. One of the convergence warnings is
  // enough to turn it into 1, whatever else was counted.
  const std::vector<Case> cases = {
      {{}, 2, "nothing counted"},
      {{3501, 3507, 5001}, 2, "other calculation messages"},
      {{3502}, 1, "main calculation accuracy"},
      {{3506}, 1, "natural convection iterations"},
      {{5003}, 1, "heat-load balance"},
      {{3501, 3504, 5002}, 1, "one suspect warning among others"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SetUp();
    for (int n : c.counted)
      MSGREC(n);
    // The verdict is read after the printing pass, which goes through the counted messages.
    MSGREC(-2);
    EXPECT_EQ(qcntrl.JWARNQ, c.verdict);
  }
}

TEST_F(MessagePrinting, CountersPerGroupAndKind) {
  MSGPRT(501, 0, 1);   // fatal, group 2
  MSGPRT(3026, 4, 2);  // warning, group 3
  MSGPRT(6009, 0, 1);  // fatal, group 9
  MSGPRT(7000, 0, 1);  // fatal, outside every group
  MSGPRT(5001, 1, 3);  // neutral kind counts as fatal, group 7
  MSGPRT(3503, 2, 2);  // warning, group 4
  // Row 0 stays unused because kinds start at 1. The fatal total of 4 comes from 501, 6009, 7000
  // and 5001; 7000 has no range, so the range columns of that row add up to 3 only.
  int expected[3][10] = {};
  expected[1][0] = 2;
  expected[1][3] = 1;
  expected[1][4] = 1;
  expected[2][0] = 4;
  expected[2][2] = 1;
  expected[2][9] = 1;
  expected[2][7] = 1;
  for (int kind = 1; kind <= 2; ++kind) {
    for (int k = 0; k <= 9; ++k)
      EXPECT_EQ(qcntrl.NMSGCQ(kind, k), expected[kind][k]) << kind << "," << k;
  }
  const Lines heads = headings();
  ASSERT_EQ(heads.size(), 6u);
  EXPECT_EQ(heads[3], " ** FATAL ERROR 7000 **");
  // Kind 3 has a neutral heading of its own, though it shares the fatal counters.
  EXPECT_EQ(heads[4], " ** ERROR/WARNING MESSAGE 5001 **");
  // A message printed directly leaves the counts of the counted pass alone.
  EXPECT_EQ(messageRecords.records[messageIndex(3503)].occurrences, 0);
}

TEST_F(MessagePrinting, DestinationsByDeviceAndOutputLevel) {
  struct Case {
    int device;
    int level;
    bool eighty;
    bool lineprinter;
  };
  // Device 1 is the eighty-column unit, 2 the line printer and 3 both. These copies need level 2;
  // the errors unit receives the message in every row.
  const Case cases[] = {
      {1, 2, true, false},  {2, 2, false, true},  {3, 2, true, true},
      {3, 1, false, false}, {1, 0, false, false}, {2, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "MWOUTQ " << c.device << " INOUTQ " << c.level);
    for (int kind : {1, 2}) {
      SetUp();
      // Must follow SetUp, which writes its own device and level.
      qdvice.MWOUTQ = c.device;
      qcntrl.INOUTQ = c.level;
      MSGPRT(3026, 1, kind);
      EXPECT_EQ(printed().size(), 8u);
      EXPECT_EQ(printed(kEightyColumnUnit).size(), c.eighty ? 8u : 0u);
      EXPECT_EQ(printed(kLineprinterUnit).size(), c.lineprinter ? 8u : 0u);
      if (c.lineprinter) {
        EXPECT_EQ(printed(kLineprinterUnit), printed());
        // The line printer is paged, so the header routine is told that eight lines are coming.
        // The section is 17 for a fatal message and 18 for a warning.
        EXPECT_EQ(pageCalls, (std::vector<PageCall>{{8, kind == 1 ? 17 : 18, 0}}));
      } else {
        EXPECT_TRUE(pageCalls.empty());
      }
    }
  }
}

TEST_F(MessagePrinting, MissingValuesLeaveTheirPlaceholders) {
  // Only the first real is given: its number and unit are filled, the second stays.
  raiseMessage(3026, {{0.5f, 1}}, {}, 1);
  MSGREC(-2);
  const Lines lines = printed();
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[2],
            " REASON:           THE CALCULATED VALUE OF THE D-HEADER RADIUS (500.0 MM) IS");
  // Slots fill from the left, number then unit for each real, so a missing second real leaves both
  // of its placeholders visible.
  EXPECT_EQ(lines[5], kBlankLabel + "($RR.R $U).");
}

TEST_F(MessagePrinting, EachRaiseFillsAsManySlotsAsItsValues) {
  // The placeholders of a text are found once; each raise still fills as many
  // of them as it brings values (number and unit of each real).
  const auto slotsAfter = [](std::initializer_list<MessageReal> reals) {
    // Returns the slot count right after the raise: two reals with units give 2 x 2 = 4 slots.
    raiseMessage(3026, reals, {}, 1);
    return messageRecords.records[static_cast<std::size_t>(messageIndex(3026))].slotCount;
  };
  EXPECT_EQ(slotsAfter({{0.5f, 1}, {0.25f, 1}}), 4);
  EXPECT_EQ(slotsAfter({{0.5f, 1}}), 2);
  EXPECT_EQ(slotsAfter({}), 0);
  // Going back to two values after fewer shows that a short raise does not lose the remaining
  // placeholder positions.
  EXPECT_EQ(slotsAfter({{0.5f, 1}, {0.25f, 1}}), 4);
}

TEST_F(MessagePrinting, RealsWithoutUnitKindPrintAsStored) {
  // 5003: heat loads differ by a percentage, no unit.
  raiseMessage(5003, {{12.34f}});
  MSGREC(-2);
  const Lines lines = printed();
  ASSERT_EQ(lines.size(), 8u);
  // Without a unit kind 12.34 is only rounded to the field, giving 12.3.
  EXPECT_EQ(lines[3], kBlankLabel + "DIFFER BY  12.3 PERCENT.");
}

}  // namespace messages_test
}  // namespace keld::engine
