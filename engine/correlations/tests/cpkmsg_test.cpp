/*
 * Checks how package messages are raised, counted, logged and printed. A raise through CPKMSG goes
 * to the counts in the shared block cpkmsb and to the logs open at that moment; CPKPRT later turns
 * the counts into records, and the tests read these back from in-memory units. Since the counts
 * are shared state, the tests rely on the fixture's reset between them. A test that prints must
 * open its units and switch recording on before it raises anything, because a raise with recording
 * off clears the counts instead of adding to them.
 */
#include "engine/correlations/cpkmsg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/common/correlation_blocks.h"
#include "engine/correlations/tests/correlation_test_support.h"

namespace keld::engine {
namespace {

using correlation_test::CorrelationTest;
using correlation_test::openMemoryUnit;
using correlation_test::startRecording;
using correlation_test::unitRecords;
using ::testing::ElementsAreArray;

constexpr int kUnitA = 61;
constexpr int kUnitB = 62;

// The two-digit page number follows directly, so the first page ends in "PAGE Q01".
const std::string kPageHeading =
    "1 NORV STANDARD HEAT TRANSFER AND PRESSURE GRADIENT PACKAGE: QARNE       PAGE Q";

// The eight lines of one printed message.
std::vector<std::string> messageLines(int number, char type, int count,
                                      const std::vector<std::string>& text) {
  char header[80];
  // The header takes 61 columns with a number of up to four digits and a count of up to five. A
  // wider count would stretch this text, whereas the printout keeps its field width, so the
  // asterisk test spells out its line instead of calling this helper.
  std::snprintf(header, sizeof header,
                " MESSAGE NUMBER:%4d    TYPE: %c    NUMBER OF OCCURENCES:%5d", number, type, count);
  std::vector<std::string> lines{"", "", header, ""};
  for (const std::string& t : text) {
    std::string l = " " + t;
    // One leading blank and 74 columns of text make 75; an empty text therefore becomes 75 blanks,
    // not an empty record.
    l.resize(75, ' ');
    lines.push_back(l);
  }
  return lines;
}

using PackageMessages = CorrelationTest;

TEST_F(PackageMessages, IdentityIsVersion321OfQarne) {
  float version = 0.0f;
  std::string letter = "?", id, banner;
  CPKGID(version, letter, id, banner);
  EXPECT_EQ(version, 3.21f);
  EXPECT_EQ(letter, " ");
  EXPECT_EQ(id, "QARNE ");
  ASSERT_EQ(banner.size(), 60u);
  // The banner says PRESSURE DROP where the page heading says PRESSURE GRADIENT, so the two cannot
  // share one constant. The 53 characters are padded with 7 blanks to 60.
  EXPECT_EQ(banner.substr(0, 53), "NORV STANDARD HEAT TRANSFER AND PRESSURE DROP PACKAGE");
  EXPECT_EQ(banner.substr(53), std::string(7, ' '));
}

TEST_F(PackageMessages, RaisesAreCountedOnlyWhileRecording) {
  CPKMSG(5);
  EXPECT_EQ(cpkmsb.count(5), 0) << "recording starts off";

  startRecording();
  // Numbers outside 1 to 60 must leave every count alone, including those just past either end.
  for (int n : {0, 61, -3, 1000})
    CPKMSG(n);
  for (int n = 1; n <= kPackageMessages; ++n)
    EXPECT_EQ(cpkmsb.count(n), 0) << n;
  CPKMSG(1);
  CPKMSG(60);
  CPKMSG(60);
  EXPECT_EQ(cpkmsb.count(1), 1);
  EXPECT_EQ(cpkmsb.count(60), 2);

  cpkmsb.recording = 0;
  // Even a number that has no count of its own triggers the clearing.
  CPKMSG(0);
  EXPECT_EQ(cpkmsb.count(60), 0) << "a raise with recording off clears every count";
  cpkmsb.recording = 1;
  CPKMSG(7);
  EXPECT_EQ(cpkmsb.count(7), 1);
  cpkmsb.clearCounts();
  EXPECT_EQ(cpkmsb.count(7), 0);
  EXPECT_EQ(cpkmsb.recording, 1) << "clearing the counts leaves the switch";
}

// A log holds the raises while it is open, in order, also those of a log
// opened inside it; raising it again counts them again; one raise more than
// it holds makes it incomplete (and the outer one with it).
TEST_F(PackageMessages, LogHoldsTheRaisesWhileOpenAndRaisesThemAgain) {
  startRecording();
  // The logs are declared outside the scopes that open them, so their contents can still be read
  // once the guards have closed them.
  PackageMessageLog outer;
  PackageMessageLog inner;
  {
    const OpenPackageMessageLog openOuter(outer);
    CPKMSG(5);
    {
      const OpenPackageMessageLog openInner(inner);
      CPKMSG(29);
      CPKMSG(0);  // not counted, but raised
    }
    CPKMSG(24);
  }
  CPKMSG(25);  // after the logs closed
  ASSERT_EQ(inner.count, 2);
  EXPECT_EQ(inner.numbers[0], 29);
  EXPECT_EQ(inner.numbers[1], 0);
  ASSERT_EQ(outer.count, 4);
  // The inner log's raises appear in the outer one at their place in time, between 5 and 24.
  EXPECT_THAT(std::vector<int>(outer.numbers, outer.numbers + outer.count),
              ElementsAreArray({5, 29, 0, 24}));
  EXPECT_TRUE(outer.complete);
  // Both logs are closed by now, so 5, 29 and 24 go from 1 to 2, while 25, raised after closing,
  // stays at 1.
  raiseLogged(outer);
  EXPECT_EQ(cpkmsb.count(5), 2);
  EXPECT_EQ(cpkmsb.count(29), 2);
  EXPECT_EQ(cpkmsb.count(24), 2);
  EXPECT_EQ(cpkmsb.count(25), 1);
  // Recording off: a raise again clears the counts, as the raise itself does.
  cpkmsb.recording = 0;
  // The inner log does not contain 5, so a zero count of 5 shows that all counts were cleared, not
  // just the logged ones.
  raiseLogged(inner);
  EXPECT_EQ(cpkmsb.count(5), 0);

  PackageMessageLog full;
  {
    const OpenPackageMessageLog open(outer);
    {
      const OpenPackageMessageLog openFull(full);
      // The bound is inclusive to raise one message more than fits. Recording is still off here,
      // so the log must fill whatever the switch says.
      for (int k = 0; k <= kLoggedMessages; ++k)
        CPKMSG(7);
    }
  }
  EXPECT_FALSE(full.complete);
  EXPECT_EQ(full.count, kLoggedMessages);
  EXPECT_FALSE(outer.complete) << "an incomplete inner log leaves the outer one incomplete";
}

TEST_F(PackageMessages, TableHoldsTheTextsAsWorded) {
  for (int n = 1; n <= kPackageMessages; ++n) {
    SCOPED_TRACE(n);
    const PackageMessage& m = packageMessage(n);
    // The limit of 74 keeps a text within the 75-column printed line after its leading blank;
    // messageLines would cut off anything longer.
    for (std::string_view l : m.lines)
      EXPECT_LE(l.size(), 74u);
    // Numbers 1 to 29 carry a type and texts; 30 to 60 are countable but blank.
    if (n <= 29) {
      EXPECT_THAT(std::string(1, m.type), ::testing::AnyOf("E", "W", "I"));
      EXPECT_TRUE(m.lines[0].starts_with("REASON: "));
    } else {
      EXPECT_EQ(m.type, ' ');
      for (std::string_view l : m.lines)
        EXPECT_TRUE(l.empty());
    }
  }
  // The package's own wording, misspellings and run-on lines included.
  EXPECT_EQ(packageMessage(3).lines[0], "REASON: THE CRITICAL HEAT FLUX WAS  EXCEEDED");
  EXPECT_EQ(packageMessage(5).lines[3],
            "USER ACTION: NOTE LOW HEAT TRANSFER CEFFICIENT AT LOW MASS FLUX");
  // The "1O" ends in the letter O, not a zero; correcting it would break the match.
  EXPECT_EQ(packageMessage(18).lines[0],
            "REASON: CROSSFLOW FLOW DISTRIBUTION FAILED TO CONVERGE WITHIN 1O PER CENT");
  EXPECT_EQ(packageMessage(21).lines[1],
            " IN LOW-FINNED TUBES WERE APPLIED OUTSIDE THEIR RANGE OF VALIDITY");
  EXPECT_EQ(packageMessage(29).lines[2],
            "PROGRAM ACTION: CALCULATION CONTINUEDUSER ACTION: CHECK DATA AND TREAT RES");
  // The wording wraps in the middle of a word: "TREAT RES" ends the line before and "ULTS" begins
  // this one.
  EXPECT_EQ(packageMessage(29).lines[3], "ULTS WITH CAUTION OR INPUT EXTRA PERFORMANCE DATA.");
  EXPECT_EQ(packageMessage(12).type, 'W');
  EXPECT_EQ(packageMessage(13).type, 'E');
  EXPECT_EQ(packageMessage(26).type, 'I');
  // Numbers just outside the table yield an entry with a blank type.
  EXPECT_EQ(packageMessage(0).type, ' ');
  EXPECT_EQ(packageMessage(61).type, ' ');
}

TEST_F(PackageMessages, UnpagedPrintoutHasNoHeading) {
  openMemoryUnit(kUnitA);
  openMemoryUnit(kUnitB);
  startRecording();
  // Message 12 is raised before 3, yet 3 is expected first: the printout goes by number, not by
  // order of raising.
  CPKMSG(12);
  for (int k = 0; k < 3; ++k)
    CPKMSG(3);

  CPKPRT(kUnitA, kUnitB, 60, 1);
  std::vector<std::string> expected = messageLines(
      3, 'W', 3,
      {"REASON: THE CRITICAL HEAT FLUX WAS  EXCEEDED", "", "PROGRAM ACTION: CALCULATION CONTINUED",
       "USER ACTION: CONSIDER REVISION OF DESIGN OR PROCESS DATA"});
  const std::vector<std::string> twelve =
      messageLines(12, 'W', 1,
                   {"REASON: TUBESIDE BOILING - THE CALCULATED CRITICAL HEAT FLUX WAS ABNORMAL",
                    " (DATA OUT OF RANGE OF CORRELATION)", "PROGRAM ACTION: CALCULATION CONTINUED",
                    "USER ACTION: CHECK DATA.  TREAT RESULTS WITH CAUTION"});
  expected.insert(expected.end(), twelve.begin(), twelve.end());
  EXPECT_THAT(unitRecords(kUnitA), ElementsAreArray(expected));
  EXPECT_TRUE(unitRecords(kUnitB).empty());
  EXPECT_EQ(cpkmsb.count(3), 3) << "printing leaves the counts";

  CPKPRT(kUnitA, kUnitB, 60, 1);
  EXPECT_EQ(unitRecords(kUnitA).size(), 2 * expected.size()) << "a second printout repeats";
}

TEST_F(PackageMessages, PagedPrintoutStartsAPageForEveryEightLinesThatDoNotFit) {
  openMemoryUnit(kUnitA);
  openMemoryUnit(kUnitB);
  startRecording();
  for (int n = 1; n <= 7; ++n)
    CPKMSG(n);

  CPKPRT(kUnitA, kUnitB, 60, 2);
  EXPECT_TRUE(unitRecords(kUnitA).empty());
  const std::vector<std::string> b = unitRecords(kUnitB);
  // One heading, four introductory lines, seven messages of eight lines and a second heading make
  // 62 records.
  ASSERT_EQ(b.size(), 1u + 4u + 7u * 8u + 1u);
  EXPECT_EQ(b[0], kPageHeading + "01");
  EXPECT_EQ(b[1], "");
  EXPECT_EQ(b[2], " THE FOLLOWING EXECUTION TIME MESSAGES WERE GENERATED IN THE QARNE PACKAGE");
  EXPECT_EQ(b[3], " FOR LOCAL HEAT TRANSFER AND PRESSURE GRADIENT CALCULATIONS");
  EXPECT_EQ(b[4], " (TYPE: E=ERROR, W=WARNING, I=INFORMATION)");
  // Messages 1 to 6 fill lines 5 to 53; the seventh (line 61) opens page 02.
  EXPECT_EQ(b[5 + 2], " MESSAGE NUMBER:   1    TYPE: E    NUMBER OF OCCURENCES:    1");
  // Six messages take records 5 to 52, so the second heading is record 53. The introductory lines
  // are not repeated, and message 7 starts right after it.
  EXPECT_EQ(b[5 + 6 * 8], kPageHeading + "02");
  EXPECT_EQ(b[5 + 6 * 8 + 3], " MESSAGE NUMBER:   7    TYPE: W    NUMBER OF OCCURENCES:    1");

  // The same counts through the page control itself.
  int line = 1;
  int page = 0;
  CPKPAG(kUnitB, 60, line, page, -1);
  EXPECT_EQ(line, 1) << "a negative need always starts a page and leaves line 1";
  // Stands for the four introductory lines, which are counted without asking for room.
  line += 4;
  EXPECT_EQ(line, 5);
  for (int k = 1; k <= 6; ++k)
    CPKPAG(kUnitB, 60, line, page, 8);
  EXPECT_EQ(line, 53);
  EXPECT_EQ(page, 1);
  CPKPAG(kUnitB, 60, line, page, 8);
  EXPECT_EQ(page, 2);
  EXPECT_EQ(line, 9);
}

TEST_F(PackageMessages, SelectorChoosesTheUnits) {
  struct Case {
    int selector;
    bool toA;
    bool toB;
  };
  // The value -1 has its low bits set, so a selector read as a bit mask would wrongly pick both
  // units.
  for (const Case c : {Case{1, true, false}, Case{2, false, true}, Case{3, true, true},
                       Case{0, false, false}, Case{4, false, false}, Case{-1, false, false}}) {
    SCOPED_TRACE(c.selector);
    openMemoryUnit(kUnitA);
    openMemoryUnit(kUnitB);
    startRecording();
    CPKMSG(21);
    CPKPRT(kUnitA, kUnitB, 60, c.selector);
    EXPECT_EQ(unitRecords(kUnitA).size(), c.toA ? 8u : 0u);
    EXPECT_EQ(unitRecords(kUnitB).size(), c.toB ? 1u + 4u + 8u : 0u);
    if (c.toA && c.toB) {
      const std::vector<std::string> a = unitRecords(kUnitA);
      const std::vector<std::string> b = unitRecords(kUnitB);
      // The paged copy differs only by its first five records, the heading and the introductory
      // lines.
      EXPECT_EQ(std::vector<std::string>(b.begin() + 5, b.end()), a) << "the same message";
    }
    platform::closeAllUnits();
  }
}

TEST_F(PackageMessages, UnusedNumbersPrintBlank) {
  openMemoryUnit(kUnitA);
  startRecording();
  CPKMSG(45);
  CPKPRT(kUnitA, 0, 60, 1);
  EXPECT_THAT(unitRecords(kUnitA), ElementsAreArray(messageLines(45, ' ', 1, {"", "", "", ""})));
}

TEST_F(PackageMessages, CountsTooWideForTheirFieldPrintAsAsterisks) {
  openMemoryUnit(kUnitA);
  startRecording();
  // The count is set directly, as six digits are needed to overflow the five-column field.
  cpkmsb.count(2) = 123456;
  CPKPRT(kUnitA, 0, 60, 1);
  EXPECT_EQ(unitRecords(kUnitA).at(2),
            " MESSAGE NUMBER:   2    TYPE: E    NUMBER OF OCCURENCES:*****");
}

}  // namespace
}  // namespace keld::engine
