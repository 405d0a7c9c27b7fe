/*
 * Checks the text and bookkeeping of the property package's messages by calling PPMSGW, PPMSGN and
 * PPKGID and comparing whole lines. Output goes to two in-memory units, a printout with page
 * headings and a scratch pad without them. The control array ioctrl tells the writers which units,
 * page length and unit system to use, and carries the line and page counts from call to call;
 * counts gathers errors and warnings the same way. Tests that write more than once therefore
 * either clear the units or expect running totals.
 */
#include "engine/propdata/ppmsgw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/propcalc/ppservices.h"
#include "platform/fileio.h"

namespace keld::engine {
namespace ppmsgw_test {

namespace io = keld::platform;
using Lines = std::vector<std::string>;

// The writers learn these numbers only through ioctrl(1) and ioctrl(2), set in SetUp.
constexpr int kPrintout = 61;
constexpr int kPad = 62;

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
// 79 characters: a blank in the first column, where a page heading has its "1", then 78 stars.
const std::string kStars = " " + std::string(78, '*');

// The slots of ioctrl used here are 1 and 2 for the printout and pad units, 3 for the lines on a
// page, 4 for the lines used so far, 5 for the page number, 6 for the run number and 7 for the
// unit system. In counts, 1 holds the errors, 2 the severity of the last call and 3 the warnings.
class PackageMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    installPropertyServices();
    ASSERT_TRUE(io::openUnitMemory(kPrintout, "printout"));
    ASSERT_TRUE(io::openUnitMemory(kPad, "scratch pad"));
    ioctrl.fill(0);
    ioctrl(1) = kPrintout;
    ioctrl(2) = kPad;
    ioctrl(3) = 60;
    ioctrl(7) = 1;
    counts.fill(0);
  }
  void TearDown() override { io::closeAllUnits(); }

  Lines lines(int unit) const { return *io::memoryRecords(unit); }
  // Opening a memory unit again starts it empty. The values in ioctrl and counts are left as they
  // are, so line and message totals run on.
  void clear() {
    io::openUnitMemory(kPrintout, "printout");
    io::openUnitMemory(kPad, "scratch pad");
  }
  // The count gives the number of values in the lists for calls of variable length, such as the
  // banner (12) and the V.L.E. block (4). The fixed messages are sent with 0 even when iv and xv
  // hold values.
  void write(int kind, int number, int n, float x, const char* name, std::vector<int> iv,
             std::vector<float> xv, int count = 0) {
    PPMSGW(ioctrl, kind, number, n, x, name, count, iv, xv, counts);
  }

  IoControl ioctrl;
  MessageCounts counts;
};

// One call of PPMSGW with the text it has to give. The system goes into ioctrl(7) and decides
// which units the text uses; an empty body still expects the opening separator.
struct MessageCase {
  int kind;
  int number;
  int n;
  float x;
  const char* name;
  std::vector<int> iv;
  std::vector<float> xv;
  int system;
  Lines body;  // the lines after the opening separator, on the scratch pad
};

TEST_F(PackageMessages, NumberedMessagesAreWrittenAsLaidOut) {
  const std::vector<MessageCase> cases = {
      {2,
       1,
       311,
       0,
       "",
       {2},
       {},
       1,
       {"", " ** WARNING P1 ** LINE 311 SET  2 OF STREAM DATA.",
        blanks(17) + " LINE NOT RECOGNISED: DATA IGNORED."}},
      {2,
       2,
       360,
       0,
       "",
       {1},
       {},
       1,
       {"", " ** WARNING P2 ** LINE 360, IN  SET  1  OF COMPONENT DATA.",
        blanks(17) + " LINE NOT RECOGNISED: DATA IGNORED."}},
      {2,
       3,
       311,
       324.0f,
       "",
       {3},
       {},
       1,
       {"", " ** WARNING P3 ** CHANGE DATA LINE 311, IN SET  3 FOR COMP OR STRE DATA.",
        blanks(17) + " DATA ITEM ( 0.324E+03) NOT RECOGNISED: REST OF LINE IGNORED."}},
      {2,
       4,
       26,
       0,
       "",
       {25},
       {},
       1,
       {"", " ** WARNING P4 ** LINE 301/302  (NEW STREAM) NOW INPUT 26 TIMES.",
        blanks(17) + " MAX. PERMITTED IS 25. SOME STREAM DATA INPUT IS IGNORED."}},
      {2,
       5,
       21,
       0,
       "",
       {20},
       {},
       1,
       {"", " ** WARNING P5 ** LINE 401 COMP  NOW INPUT 21 TIMES.",
        blanks(17) + " MAX. PERMITTED IS 20. SOME COMPONENT DATA INPUT IGNORED."}},
      {2,
       6,
       11,
       0,
       "",
       {10},
       {},
       1,
       {"", " ** WARNING P6 ** LINE 441  NOW INPUT 11 TIMES.",
        blanks(17) + " MAXIMUM PERMITTED IS 10. FURTHER SUCH INPUT DATA ARE IGNORED."}},
      {2,
       12,
       4,
       0,
       "",
       {2},
       {},
       1,
       {"", " ** WARNING P12 ** SET 4 OF COMPONENT DATA: CALCULATED CRITICAL PRESSURE",
        blanks(18) + " UNLIKELY, SO WAS RESET. CHECK VAPOUR PRESSURES + OTHER INPUT"}},
      {2, 12, 4, 0, "", {9}, {}, 1, {}},  // a quantity without text prints nothing of P12
      {2,
       16,
       2,
       0,
       "",
       {2, 1},
       {},
       1,
       {"", " ** WARNING P16 ** STREAM 2:  3 PHASE ENTHALPIES ARE MISSING ( 2 LIQ., 1 VAP.)",
        blanks(18) + " INPUT IS IGNORED AND ALL PHASE ENTHALPIES ESTIMATED."}},
      {2,
       18,
       1,
       373.15f,
       " LIQ.",
       {},
       {1.05f},
       1,
       {"", " ** WARNING P18 ** STREAM 1 LIQ.PHASE COMPOSITION AT 100.00 C / 212.00 F SUMS TO",
        blanks(10) + "        1.050 : FRACTIONS WILL BE NORMALISED TO UNITY."}},
      {2,
       21,
       1,
       150000.0f,
       "",
       {},
       {0.95f, 28.5f},
       1,
       {"", " ** WARNING P21 ** STREAM 1 AT  1.500 BAR /  21.76 PSIA, COMPRESSIBILITY=  0.95",
        blanks(18) + " BASED ON VAPOUR DENSITY AT THE DEW PT, AND MOL.WT=   28.5"}},
      {2,
       33,
       12,
       300.0f,
       "NITRO",
       {},
       {},
       5,
       {"", " ** WARNING P33 ** COMPONENT (NITRO CODE 12 ) COULD BE SET AS AN INCONDENSIBLE.",
        blanks(18) + " TEMPERATURE RANGE IS WELL ABOVE CRITICAL POINT 540.0K"}},
      {2,
       54,
       1,
       0,
       "",
       {2},
       {2.0e5f, 5.0e5f},
       1,
       {"", " ** WARNING P54 ** STREAM 1 DATA INPUT/CALCULATED AT   2.00 bar /   29.0 psi.",
        blanks(18) + " THE EXCHANGER PRESSURE IS   5.00 bar /   72.5 psi.",
        blanks(18) + " SIGNIFICANT EXTRAPOLATION ERRORS ARE LIKELY."}},
      {2,
       57,
       1,
       1.0f,
       "",
       {2, 3},
       {350.0f, 340.0f},
       1,
       {"", " ** WARNING P57 **    DEW POINTS AT PRESSURE LEVELS 2 AND 3 FOR STREAM  1,",
        blanks(18) + "   76.85,   66.85 C : LOWER TEMPERATURE AT HIGHER PRESSURE"}},
      {2, 9, 1, 0, "", {}, {}, 1, {}},  // a warning number without text
      {1,
       10,
       3,
       0,
       "COMP ",
       {},
       {},
       1,
       {"", " *** ERROR P10 *** NO PROPERTY DATA GIVEN FOR STREAM 3:",
        blanks(19) + "COMP DATA EXPECTED."}},
      {1,
       11,
       4,
       0,
       "",
       {2},
       {},
       1,
       {"", " *** ERROR P11 *** DATA FOR COMPONENT  4, OF STREAM  2, NOT IN INPUT.", ""}},
      {1,
       14,
       302,
       0,
       "STRE ",
       {3},
       {},
       1,
       {"", " *** ERROR P14 *** LINE 302, ITEM 5, IN STRE DATA SET  3 OMITTED,",
        blanks(18) + " AND NAME ON LINE 301 NOT RECOGNISED."}},
      {1,
       17,
       0,
       0,
       "",
       {},
       {},
       1,
       {"", " *** ERROR P17 *** LOWER DEFAULT TEMPERATURE IS ZERO",
        blanks(18) + " (AS PASSED BY CALLING PROGRAM)"}},
      {1,
       32,
       5,
       0,
       "DIPPR",
       {2},
       {},
       1,
       {"", " *** ERROR P32 *** PROGRAM NOT LINKED TO DIPPR:",
        blanks(18) + " LINE 402 ITEM 4 IS 7 FOR SET  5 OF COMP DATA"}},
      {1,
       32,
       2,
       0,
       "NEL40",
       {1},
       {},
       1,
       {"", " *** ERROR P32 *** PROGRAM NOT LINKED TO NEL40:",
        blanks(18) + " LINE 302 ITEM 4 IS 3 FOR SET  2 OF STRE DATA"}},
      {1,
       41,
       3,
       0,
       "",
       {5},
       {},
       1,
       {"", " *** ERROR P41 *** PROGRAM NOT LINKED TO PPDS:",
        blanks(18) + " LINE 302 ITEM 4 IS 5, FOR STREAM 3"}},
      {1,
       42,
       12,
       0,
       "",
       {},
       {},
       1,
       {"", " *** ERROR P42 *** PROGRAM NOT LINKED TO PPDS:",
        blanks(18) + " LINE 402 ITEM 4 IS 4, FOR SET 12 OF COMP DATA"}},
      {1,
       43,
       77,
       0,
       "",
       {6},
       {},
       1,
       {"", " *** ERROR P43 *** NO DATA FOR CODE 77 IN PPDS:",
        blanks(18) + " LINE 402 ITEM 5 FOR SET  6 OF COMPONENT DATA"}},
      {1,
       52,
       1,
       250000.0f,
       "",
       {},
       {},
       2,
       {"", " *** ERROR P52 *** PRESSURE LEVEL 36.259  PSIA, FOR STREAM 1 IN INCORRECT ORDER:",
        blanks(18) + " PRESSURES MUST INCREASE OR DECREASE."}},
      {1,
       54,
       1,
       0.0f,
       "",
       {1, 2},
       {373.15f, 373.25f},
       1,
       {"", " *** ERROR P54 *** BUBBLE POINTS AT PRESSURE LEVELS 1 AND 2 FOR STREAM  1,",
        blanks(18) + "  100.00 AND  100.10 C : THESE ARE IMPLAUSIBLY CLOSE"}},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE("class " + std::to_string(c.kind) + " P" + std::to_string(c.number));
    // Each row must see its own lines only. The line count in ioctrl(4) is not reset and soon
    // passes the 60 lines of a page, so the printout would gain headings part way through the
    // table; the pad has none, which is why it is the one compared.
    clear();
    ioctrl(7) = c.system;
    write(c.kind, c.number, c.n, c.x, c.name, c.iv, c.xv);
    // The separator is written before the text is looked up, so a number without text still leaves
    // these two lines.
    Lines want = {"", kStars};
    want.insert(want.end(), c.body.begin(), c.body.end());
    EXPECT_EQ(lines(kPad), want);
  }
}

TEST_F(PackageMessages, PrintoutClosesWithASeparatorAndCountsAreKept) {
  write(kPpError, 16, 2, 0, "", {}, {});
  const Lines message = {"", " *** ERROR P16 *** SYSTEM PRESSURE FOR STREAM 2 IS ZERO",
                         blanks(18) + " (AS DEFINED BY CALLING PROGRAM)"};
  Lines pad = {"", kStars};
  pad.insert(pad.end(), message.begin(), message.end());
  // Both units get the same message; only the printout is closed with a blank line and a second
  // row of stars.
  Lines printout = pad;
  printout.push_back("");
  printout.push_back(kStars);
  EXPECT_EQ(lines(kPrintout), printout);
  EXPECT_EQ(lines(kPad), pad);
  EXPECT_EQ(counts(1), 1);
  EXPECT_EQ(counts(2), 1);
  EXPECT_EQ(counts(3), 0);
  // Two lines of opening separator, three of message and two of closing separator make the seven.
  EXPECT_EQ(ioctrl(4), 7) << "seven lines reserved on the printout";

  write(kPpWarning, 13, 3, 0, "", {}, {});
  EXPECT_EQ(counts(1), 1);
  // The severity is that of the latest call, not the worst so far: 1 after an error, -1 after a
  // warning and 0 after a notice. The error total beside it stays at 1.
  EXPECT_EQ(counts(2), -1);
  EXPECT_EQ(counts(3), 1);

  write(kPpNotice, 5, 2, 0, "", {3}, {});
  EXPECT_EQ(counts(2), 0) << "a notice leaves the severity of the last call at 0";
  EXPECT_EQ(counts(3), 1);

  // Counting goes by the class of the message, so the warning total rises even when there is
  // nothing to print.
  write(kPpWarning, 44, 1, 0, "", {}, {});  // no text, still counted
  EXPECT_EQ(counts(3), 2);
}

TEST_F(PackageMessages, WarningsP34AndP35GiveBackTwoLinesInsteadOfTheClosingSeparator) {
  write(kPpWarning, 34, 21, 0, "", {4}, {});
  const Lines want = {"", kStars, "", " ** WARNING P34 ** EXTRAPOLATED DATA FROM NEL40:",
                      blanks(18) + " COMPONENT CODE 21 (SET 4 OF COMPONENT DATA)"};
  EXPECT_EQ(lines(kPrintout), want);
  // Seven lines are reserved and two given back, leaving the five that were written: two of
  // separator and three of text.
  EXPECT_EQ(ioctrl(4), 5);
  write(kPpWarning, 35, 1, 0, "", {2}, {});
  // The last line is message text, so no closing separator follows. The second warning adds
  // another five lines, and the total becomes 10.
  EXPECT_EQ(lines(kPrintout).back(), blanks(18) + " STREAM 1  (SET 2 OF STREAM DATA)");
  EXPECT_EQ(ioctrl(4), 10);
}

TEST_F(PackageMessages, AFullPageStartsANewOneWithTheHeading) {
  // Five of ten lines are used and the message reserves seven. As 5 + 7 = 12 does not fit, a new
  // page is begun before anything is written.
  ioctrl(3) = 10;
  ioctrl(4) = 5;
  ioctrl(6) = 3;
  write(kPpWarning, 55, 1, 0, "", {}, {});
  const Lines out = lines(kPrintout);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out[0],
            "1 NORV PHYSICAL PROPERTY PACKAGE: MOD 13.10   07.09.04     RUN  3    PAGE  P01");
  // Index 4 because the heading, a blank, the stars and another blank come first.
  EXPECT_EQ(out[4], " ** WARNING P55 ** STREAM 1 SOME PRESSURE LEVELS ARE TWO PHASE, OTHERS ARE");
  // The count starts again on the new page: one line of heading plus the seven reserved.
  EXPECT_EQ(ioctrl(4), 8);
  EXPECT_EQ(ioctrl(5), 1);
  EXPECT_EQ(lines(kPad).size(), 5u) << "the scratch pad has no page headings";
}

TEST_F(PackageMessages, VleFailureBlockListsTheFailedPoints) {
  // Points 2 (bubble), 3 and 4 (dew) failed at 1.01325 bar.
  write(kPpVleFailures, 2, 4, 101325.0f, "NORV ", {0, 1, 1, 1}, {300, 310, 320, 330}, 4);
  // The second argument is the position of the bubble point and the third that of the dew point;
  // the flags and temperatures are matched to them by position. Point 2 failed at the bubble
  // point, so 310 K gives P61 at 36.9 C. Point 4 is the dew point and gives P62 at 56.9 C. Point 3
  // lies between the two and is reported as a flash failure, P63, at 46.9 C. Point 1 has flag 0
  // and is passed over.
  const Lines block = {
      "",
      kStars,
      "",
      " *** MESSAGES FROM V.L.E. AND PHYSICAL PROPERTY CALCULATIONS,  AT    1.01  BAR ",
      "",
      "",
      " ** WARNING P61 ** NORV BUBBLE POINT FAILURE.",
      blanks(18) + " TEMPERATURE   36.9 C  IS AN APPROXIMATION.",
      "",
      " ** WARNING P63 ** NORV FLASH CALCULATION FAILURE.",
      blanks(18) + " COMPOSITIONS AT TEMPERATURE   46.9 C  ARE APPROXIMATIONS.",
      "",
      " ** WARNING P62 ** NORV DEW POINT FAILURE.",
      blanks(18) + " TEMPERATURE   56.9 C  IS AN APPROXIMATION.",
  };
  EXPECT_EQ(lines(kPad), block);
  Lines printout = block;
  printout.push_back("");
  printout.push_back(kStars);
  EXPECT_EQ(lines(kPrintout), printout);
  // The heading and first failure take 8 lines, each further failure 3 with its blank line, and
  // the closing separator 2. That makes 16, two more than the 14 lines on the pad.
  EXPECT_EQ(ioctrl(4), 8 + 3 + 3 + 2);
  EXPECT_EQ(counts(3), 3) << "each failed point counts once, whatever the units";
  EXPECT_EQ(counts(2), -1);
}

TEST_F(PackageMessages, VleBlockWithoutFailuresWritesNothing) {
  // With no flag set, even the separators are left out and neither the line count nor the warning
  // count moves. This differs from a numbered message without text, which still prints its opening
  // separator and is counted.
  write(kPpVleFailures, 1, 3, 1.0e5f, "PPDS ", {0, 0, 0}, {300, 310, 320}, 3);
  EXPECT_TRUE(lines(kPrintout).empty());
  EXPECT_TRUE(lines(kPad).empty());
  EXPECT_EQ(counts(3), 0);
  EXPECT_EQ(ioctrl(4), 0);
}

TEST_F(PackageMessages, VleBubbleAndDewAtOnePointIsABubbleFailure) {
  // A unit number of 0 switches the scratch pad off; the printout is written as usual.
  ioctrl(2) = 0;
  // Bubble and dew point share position 1, so the one flag matches both. The bubble test wins and
  // P61 is printed rather than P62.
  write(kPpVleFailures, 1, 1, 1.0e5f, "NORV ", {1}, {373.15f}, 1);
  EXPECT_EQ(lines(kPrintout)[6], " ** WARNING P61 ** NORV BUBBLE POINT FAILURE.");
  EXPECT_TRUE(lines(kPad).empty());
}

TEST_F(PackageMessages, BannerNoticeForcesANewPageAndListsTheConfiguration) {
  // Printed in this order: five sizes, three link options, then the unit pairs 33,34 and 35,36.
  const std::vector<int> config = {15, 20, 25, 24, 12, 1, 0, 0, 33, 34, 35, 36};
  write(kPpNotice, 1, 0, 0, "KELD6", config, {}, 12);
  const Lines notice = {
      " " + std::string(78, '='),
      "",
      " *** NORV PHYSICAL PROPERTY PACKAGE ENTERED: - INTERFACE TO KELD6",
      "",
      " ( MOD 13.10 :  07.09.04  CONFIGURATION:-",
      "   S=15, C=20, SP=25: NS=24, NC=12: NEL40=1, PPDS=0, DIPPR=0:",
      "   SBANK=33,34, CBANK=35,36 )",
      "",
  };
  EXPECT_EQ(lines(kPad), notice);
  // The run number in ioctrl(6) is 0 here, so 15 blanks take the place of the text "RUN  3" and
  // the spaces around it, and PAGE stays in its column.
  Lines printout = {"1 NORV PHYSICAL PROPERTY PACKAGE: MOD 13.10   07.09.04" + blanks(15) +
                    "PAGE  P01"};
  printout.insert(printout.end(), notice.begin(), notice.end());
  EXPECT_EQ(lines(kPrintout), printout);
  // The page is turned although no line of it was used: one line of heading plus the eight of the
  // notice.
  EXPECT_EQ(ioctrl(4), 1 + 8);
  EXPECT_EQ(ioctrl(5), 1);
  EXPECT_EQ(counts(2), 0);

  // Fewer values end the configuration lines after the last one given.
  clear();
  write(kPpNotice, 1, 0, 0, "KELD6", {15, 20, 25}, {}, 3);
  // The first five lines need no configuration values, so they are the same as in the full notice.
  const Lines shortNotice(notice.begin(), notice.begin() + 5);
  Lines want = shortNotice;
  // Output stops at the first value that is missing, after its label: three values print S, C and
  // SP, then "NS=" with nothing behind it. The databank line and the closing blank line are not
  // written.
  want.push_back("   S=15, C=20, SP=25: NS=");
  EXPECT_EQ(lines(kPad), want);
}

TEST_F(PackageMessages, NoticesOfTheDriver) {
  const std::string equals = " " + std::string(78, '=');
  // A blank and 39 pairs make 79 characters, the same width as the other separators.
  std::string pairs = " ";
  for (int k = 0; k < 39; ++k)
    pairs += "=*";
  struct Case {
    int number;
    int n;
    std::vector<int> iv;
    Lines lines;
  };
  // Notices carry their own separators as part of the text, so an unknown variant such as notice 4
  // with code 2 leaves both units empty.
  const std::vector<Case> cases = {
      {2, 0, {}, {"", " *** NORV PHYSICAL PROPERTY PACKAGE SUCCESSFULLY TERMINATED ", "", equals}},
      {3,
       0,
       {},
       {"", " *** EXECUTION OF NORV PHYSICAL PROPERTY PACKAGE TERMINATED BECAUSE OF FATAL ERRORS",
        "", equals}},
      {4,
       2,
       {4},
       {"", pairs, "", " *** STREAM DATA SET 2 HAS THX CODE = 4: REPLACE HEAT LOAD.",
        "     THE PROPERTIES CALCULATED BEFORE THIS MODIFICATION ARE GIVEN BELOW.", "", pairs}},
      {4, 2, {2}, {}},  // a T-H-X code without text prints nothing of notice 4
      {5,
       3,
       {5},
       {"", pairs, "", " *** STREAM DATA SET 3 HAS BEEN MODIFIED IN ACCORDANCE WITH THX CODE = 5",
        "     THE CALCULATED PROPERTIES ARE NOW AS GIVEN BELOW.", "", pairs}},
      {6,
       4,
       {1},
       {"", " *** STREAM 1 (STREAM DATA SET 4) HAS A FLOWRATE SPECIFED WITH THE PROPERTIES",
        "     INPUT.  HEAT LOAD INPUT ASSUMED, AND CONVERTED TO SPECIFIC ENTHALPIES"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("notice " + std::to_string(c.number));
    clear();
    // Reset for each row, so the check below sees one reservation alone and no page fills up.
    ioctrl(4) = 0;
    write(kPpNotice, c.number, c.n, 0, "", c.iv, {});
    EXPECT_EQ(lines(kPad), c.lines);
    EXPECT_EQ(lines(kPrintout), c.lines);
    // The reservation depends on the notice number, not on what is printed: notice 6 writes three
    // lines and notice 4 with code 2 writes none, yet both take 7.
    EXPECT_EQ(ioctrl(4), c.number <= 3 ? 4 : 7);
  }
}

TEST_F(PackageMessages, DatabankNotes) {
  // The lists differ in most places, so the printed digits show which elements a note picks. Each
  // value is two columns wide without a gap, so 7 followed by 10 prints as " 710". The vapour note
  // takes 11, 12 and 15 from the second list and 6 from the first, giving "(111215 6 )".
  const std::vector<int> s1 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  const std::vector<int> s2 = {11, 12, 3, 14, 15};
  PPMSGN(ioctrl, 1, 373.15f, s1, s2, 104);
  EXPECT_EQ(lines(kPad),
            Lines{" *** SATURATION LINE AT 100.00 C: NEL40 DEBUG CODE = 104 ( 1 2 5 6 710 8 3 )"});
  EXPECT_EQ(lines(kPrintout), lines(kPad));
  // These notes have no separators and take a single line.
  EXPECT_EQ(ioctrl(4), 1);

  clear();
  // The unit system changes only how the temperature is shown: 1 gives C, 4 leaves K, and 2 gives
  // F, so 373.15 prints as 212.00 F further down.
  ioctrl(7) = 4;
  PPMSGN(ioctrl, 3, 300.0f, s1, s2, 0);
  EXPECT_EQ(
      lines(kPad),
      Lines{" ** LIQUID PROPERTIES AT 300.00 K USE DEFAULT VALUES FOR ONE OR MORE COMPONENTS"});

  clear();
  ioctrl(7) = 2;
  PPMSGN(ioctrl, 4, 373.15f, s1, s2, 201);
  EXPECT_EQ(lines(kPad),
            Lines{" *** VAPOUR PROPERTIES AT 212.00 F: NEL40 DEBUG CODE = 201 (111215 6 )"});
}

TEST(PackageIdentification, BannerVersionAndLetters) {
  float version = 0.0f;
  std::string status;
  std::string id;
  std::string banner;
  // The arguments start at zero or empty, so each value checked below was filled in by this call.
  PPKGID(version, status, id, banner);
  EXPECT_FLOAT_EQ(version, 13.10f);
  EXPECT_EQ(status, " ");
  // The texts have fixed widths and are padded with blanks: the letters to 6 characters, the
  // banner from 30 to 60. The blanks are part of the comparison.
  EXPECT_EQ(id, "PPP   ");
  EXPECT_EQ(banner, "NORV PHYSICAL PROPERTY PACKAGE" + std::string(30, ' '));
  // The same version and date appear in the page headings and banner notice expected above, so a
  // change here has to be carried over to those lines.
  EXPECT_EQ(packageIdent().versionText, "13.10 ");
  EXPECT_EQ(packageIdent().date, "07.09.04");
}

}  // namespace ppmsgw_test
}  // namespace keld::engine
