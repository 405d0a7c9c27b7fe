/*
 * Drives the two routines that prepare data for the final pages. WRTINT reads option codes and
 * counts from global blocks and fills FinalPageTexts with padded texts and their lengths, and
 * CaseCounts with the numbers; WRTPRP fills UnitLabels with a label and a factor per pass quantity
 * for one units system. The fixture puts valid codes into the blocks and a test changes some of
 * them, which has to happen before the routine is called. With JMNTRQ(24) set to 1 both routines
 * also print what they produced, and the monitor tests pin those records by position.
 */
#include "engine/reports/final_page_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/common/calc_blocks.h"
#include "engine/common/commons.h"
#include "engine/common/geometry_blocks.h"
#include "engine/common/thermal_blocks.h"
#include "engine/control/messages.h"
#include "engine/control/seams.h"
#include "engine/reports/echo_format.h"
#include "engine/reports/tests/report_fixture.h"
#include "platform/fileio.h"
#include "platform/tests/fp_traps.h"

namespace keld::engine {
namespace final_page_texts_test {

// Lets a test tell a silent fallback from a reported one. The index is used unchecked, so the
// number has to be one that messageIndex knows.
int occurrences(int number) {
  return messageRecords.records[static_cast<std::size_t>(messageIndex(number))].occurrences;
}

// The blocks are globals, so SetUp has to restore the codes for each test; one test also calls it
// directly to return to the valid case.
class FinalPageTextsTest : public test::ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    // A plain staggered case with valid codes throughout.
    qgbund.JTPBNQ = 3;
    qgunit.JFOTSQ = 1;
    qgunit.ANARFQ = 0.0f;
    for (int k = 1; k <= 4; ++k)
      qgtube.JTPFNQ(k) = 1;
    for (int k = 1; k <= 6; ++k)
      qgtube.JEXMTQ(k) = 2;
    qgunit.JTPHDQ = 1;
    qgunit.JTPFAQ = 1;
    qgunit.JSHFAQ = 1;
    qfanhw.JTPLVQ = 1;
    qfanhw.JSCIDQ = 2;
    qgunit.JBNUBQ = 1;
  }
  // Cutting the text at its reported length checks both together: a length too short loses
  // letters, one too long brings in padding. Leading blanks stay, since the length counts them.
  static std::string entry(const FinalPageTexts& t, int i) {
    return t.FPTEXT(i).substr(0, static_cast<std::size_t>(t.LFPTXT(i)));
  }
};

TEST_F(FinalPageTextsTest, TranslatesTheCodedOptions) {
  FinalPageTexts t;
  CaseCounts c;
  WRTINT(t, c);
  const char* expected[kFinalPageTexts] = {"STAGGERED",
                                           "EVEN ROWS TO LEFT",
                                           "INCLINED",
                                           "COUNTER-CURRENT",
                                           "VERTICALLY UPWARDS",
                                           "INTEGRAL",
                                           "INTEGRAL",
                                           "Carbon Steel",
                                           "Carbon Steel",
                                           "Carbon Steel",
                                           "BOX",
                                           "BOX",
                                           "FORCED",
                                           "YES",
                                           "A DR-LV-01",
                                           "FITTED",
                                           "NOT FITTED",
                                           "INTEGRAL",
                                           "INTEGRAL",
                                           "Carbon Steel",
                                           "Carbon Steel",
                                           "NONE",
                                           "Carbon Steel"};
  for (int i = 1; i <= kFinalPageTexts; ++i) {
    EXPECT_EQ(entry(t, i), expected[i - 1]) << "entry " << i;
    EXPECT_EQ(t.FPTEXT(i).size(), 45u) << i;
  }
  EXPECT_EQ(occurrences(5502), 0);
  EXPECT_TRUE(monitor().empty());
  EXPECT_TRUE(headers.empty());
}

// A plain function pointer is enough for set, because the lambdas capture nothing and write to the
// global blocks. The messages field is the count of message 5502 for that row alone.
struct OptionCase {
  const char* why;
  void (*set)();
  int entry;
  const char* text;
  int length;
  int messages;
};

// The angle rows pin the limit: -90 degrees still counts as upwards, -95 as downwards. UNSET comes
// about in two ways: fin type 0 is silent, while fin type 16 and material code -2 lie outside
// their tables and raise message 5502 once.
const OptionCase kOptions[] = {
    {"an inline bundle keeps the leading blanks", [] { qgbund.JTPBNQ = 1; }, 1, "   INLINE", 9, 0},
    {"an inline bundle has no arrangement", [] { qgbund.JTPBNQ = 1; }, 2, "-", 1, 0},
    {"a staggered bank's arrangement", [] { qgbund.JTPBNQ = 3; }, 2, "EVEN ROWS TO LEFT", 17, 0},
    {"90 degrees is horizontal", [] { qgunit.ANARFQ = 90.0f; }, 5, "HORIZONTAL", 10, 0},
    {"-90 degrees is still upwards", [] { qgunit.ANARFQ = -90.0f; }, 5, "VERTICALLY UPWARDS", 18,
     0},
    {"-95 degrees is downwards", [] { qgunit.ANARFQ = -95.0f; }, 5, "VERTICALLY DOWNWARDS", 20, 0},
    {"no louvres", [] { qfanhw.JTPLVQ = 0; }, 15, "NO LOUVRES", 10, 0},
    {"no louvres are not fitted", [] { qfanhw.JTPLVQ = 0; }, 16, "NOT FITTED", 10, 0},
    {"an A-frame prints YES", [] { qgunit.JSHFAQ = 3; }, 14, "YES", 3, 0},
    {"a V-frame prints a blank", [] { qgunit.JSHFAQ = 4; }, 14, " ", 1, 0},
    {"a fin group without fin type", [] { qgtube.JTPFNQ(3) = 0; }, 18, "UNSET", 5, 0},
    {"a fin type beyond the table", [] { qgtube.JTPFNQ(4) = 16; }, 19, "UNSET", 5, 1},
    {"a material of a component is outside the table", [] { qgtube.JEXMTQ(1) = -2; }, 8, "UNSET", 5,
     1},
    {"U-bends in every pass", [] { qgunit.JBNUBQ = 3; }, 22, "EVERY PASS", 10, 0},
};

TEST_F(FinalPageTextsTest, EntriesFollowTheirCodes) {
  for (const OptionCase& c : kOptions) {
    SCOPED_TRACE(c.why);
    // Without this reset the codes of earlier rows would persist, and so would the message count:
    // the last row expects 0 after two rows that raised 5502.
    SetUp();
    c.set();
    FinalPageTexts t;
    CaseCounts n;
    WRTINT(t, n);
    EXPECT_EQ(entry(t, c.entry), c.text);
    EXPECT_EQ(t.LFPTXT(c.entry), c.length);
    EXPECT_EQ(occurrences(5502), c.messages);
  }
  // The fin type of the block keeps its value; only the text falls back.
  EXPECT_EQ(qgbund.JTPBNQ, 3);
}

TEST_F(FinalPageTextsTest, CopiesTheCaseCounts) {
  qgunit.JSHFAQ = 4;
  qgbund.JTPBTQ = 2;
  qgunit.JTPFAQ = 2;
  qgunit.NBNBYQ = 3;
  qgunit.NBYUNQ = 4;
  qgunit.NFABYQ = 2;
  for (int k = 1; k <= 4; ++k)
    qgtube.NFNLRQ(k) = 2 * k;
  qgunit.NNZINQ = 1;
  qgunit.NNZOTQ = 2;
  qgbund.NTSPSQ = 4;
  qgbund.NTUBNQ = 120;
  // The group counts are taken from tubeGroups, while the tube and row counts around them come
  // from qgbund, so both sources are filled.
  tubeGroups.NTUGM = 5;
  tubeGroups.NTUGS = 6;
  tubeGroups.NTUGT = 24;
  qgbund.NTURMQ = 30;
  qgbund.NTURWQ = 4;
  FinalPageTexts t;
  CaseCounts c;
  // The copy covers elements 1 to 4; the -7 shows that element 0 stays as the caller set it.
  c.NFNLR(0) = -7;
  WRTINT(t, c);
  EXPECT_EQ(c.JANBN, 3);
  EXPECT_EQ(c.JSHFA, 4);
  EXPECT_EQ(c.JTPBN, 3);
  EXPECT_EQ(c.JTPBT, 2);
  EXPECT_EQ(c.JTPFA, 2);
  EXPECT_EQ(c.NBNBY, 3);
  EXPECT_EQ(c.NBYUN, 4);
  EXPECT_EQ(c.NFABY, 2);
  EXPECT_EQ(c.NFNLR(0), -7);
  for (int k = 1; k <= 4; ++k)
    EXPECT_EQ(c.NFNLR(k), 2 * k);
  EXPECT_EQ(c.NNZIN, 1);
  EXPECT_EQ(c.NNZOT, 2);
  EXPECT_EQ(c.NTSPS, 4);
  EXPECT_EQ(c.NTUBN, 120);
  EXPECT_EQ(c.NTUGMQ, 5);
  EXPECT_EQ(c.NTUGS, 6);
  EXPECT_EQ(c.NTUGT, 24);
  EXPECT_EQ(c.NTURM, 30);
  EXPECT_EQ(c.NTURW, 4);
}

TEST_F(FinalPageTextsTest, MonitorPrintsValuesAndTranslationTable) {
  qmontr.JMNTRQ(24) = 1;
  qdvice.MONTRQ = kLineprinterUnit;  // the monitor on the lineprinter asks for room
  ASSERT_TRUE(platform::openUnitMemory(kLineprinterUnit, "lineprinter"));
  qgunit.JSHFAQ = 3;
  // NTURW is the last value printed, so a nonzero 4 makes the end of the list visible in l[13].
  qgbund.NTURWQ = 4;
  FinalPageTexts t;
  CaseCounts c;
  WRTINT(t, c);
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0].lines, 36);
  EXPECT_EQ(headers[0].section, 0);
  EXPECT_EQ(headers[0].newPage, 0);
  const std::vector<std::string>* out = platform::memoryRecords(kLineprinterUnit);
  ASSERT_NE(out, nullptr);
  const std::vector<std::string>& l = *out;
  // The sum is 14 records of values, 2 heading lines, 23 entries and 3 closing records. Asserting
  // it here stops the test before an index below can run past the end.
  ASSERT_GE(l.size(), 14u + 2u + 23u + 3u);
  EXPECT_EQ(l[0], "");
  EXPECT_EQ(l[1], "  WRTINT:  MONITOR OUTPUT - JMNTRQ(24)=1 ");
  // Flow code 1, JANBN 3, JFOTS 1, the fin materials 2 2 2 2, tube material 2;
  // the trailing 1X of each field writes nothing.
  EXPECT_EQ(l[3], "      1      3      1      2      2      2      2      2");
  EXPECT_EQ(l[5], "      2      3      3      1      1      1      1      1");
  // The 37 fields of the layout end with NTUGS; the last three values (NTUGT,
  // NTURM, NTURW) go on one more line through the final group of five, after
  // the empty record that the layout's closing slash leaves.
  EXPECT_EQ(l[11], "      0      0      0      0      0");
  EXPECT_EQ(l[12], "");
  EXPECT_EQ(l[13], "     0      0      4");
  EXPECT_EQ(l[14], " FINAL PAGE   TRANSLATION  INPUT  NUMBER OF   ACTUAL TEXT");
  EXPECT_EQ(l[15], "     ENTRY    TABLE NUM.    CODE   CHARS.");
  // Entry i stands in l[15 + i]. The bundle code is 3 in the block but is printed as 2 here, and 9
  // is the length of STAGGERED.
  EXPECT_EQ(l[16], "         1           21       2       9        STAGGERED");
  // Entry 14 prints the frame code as the block holds it, before the step of 2.
  EXPECT_EQ(l[29], "        14           19       3       3        YES");
  EXPECT_EQ(l[38], "        23           24       2      12        Carbon Steel");
  EXPECT_EQ(l[39], "");
  EXPECT_EQ(l[40], " *** END OF WRTINT MONITOR OUTPUT *** ");
  EXPECT_EQ(l.size(), 42u);
}

TEST_F(FinalPageTextsTest, UnitLabelsAndFactorsOfAPass) {
  platform::test::FpTraps traps;
  UnitLabels u;
  WRTPRP(u, 2);
  EXPECT_EQ(u.CHDTU(1), "(FT2)" + std::string(20, ' '));
  EXPECT_EQ(u.LCHDTU(1), 5);
  // DTGNV multiplies an internal value, so it is the inverse of the table's unit size: 1 /
  // 0.092903 makes 1 m2 about 10.764 ft2.
  EXPECT_FLOAT_EQ(u.DTGNV(1), 1.0f / 0.092903f);
  EXPECT_FLOAT_EQ(u.DTGNV(5), 1.8f);  // a temperature difference in F
  EXPECT_EQ(u.CHDTU(5).substr(0, 4), "(F) ");
  EXPECT_FLOAT_EQ(u.DTGNV(4), static_cast<float>(3600.0 / 0.45359237));
  EXPECT_EQ(u.CHDTU(20).substr(0, 10), "(INS H2O) ");
  EXPECT_EQ(u.LCHDTU(20), 9);

  // The same u serves the three systems, so a shorter label must be padded over the text of the
  // one before it.
  for (int system = 1; system <= 3; ++system) {
    SCOPED_TRACE(system);
    WRTPRP(u, system);
    for (int i = 1; i <= kPassQuantities; ++i) {
      // WRTPRP numbers quantities by their place in the pass, the unit table by quantity code.
      // Place 1, for example, is code 2 and place 22 is code 34.
      const int q = passQuantityCode(i);
      // The factor undoes the table's unit size: an identity, whatever the table.
      EXPECT_NEAR(u.DTGNV(i) * echoUnitFactor(q, system), 1.0f, 1e-6f) << i;
      EXPECT_EQ(u.CHDTU(i).size(), 25u);
      EXPECT_EQ(u.CHDTU(i).substr(0, static_cast<std::size_t>(u.LCHDTU(i))),
                std::string(echoUnitLabel(q, system)))
          << i;
    }
  }
  // The loop above only compares one table with another; these literal labels tie places 14 and 20
  // to the quantities meant.
  WRTPRP(u, 3);
  EXPECT_EQ(u.CHDTU(14).substr(0, static_cast<std::size_t>(u.LCHDTU(14))), "(KCAL/H)");
  EXPECT_EQ(u.CHDTU(20).substr(0, static_cast<std::size_t>(u.LCHDTU(20))), "(MM H2O)");
}

TEST_F(FinalPageTextsTest, UnitMonitorListsFactorsAndLabels) {
  qmontr.JMNTRQ(24) = 1;
  UnitLabels u;
  WRTPRP(u, 1);
  EXPECT_TRUE(headers.empty());  // the monitor is not the lineprinter
  const std::vector<std::string> l = monitor();
  // The 19 records are a blank, the heading, a title with 5 lines of factors, a title with 8 lines
  // of labels, a blank and the end line.
  ASSERT_EQ(l.size(), 19u);
  EXPECT_EQ(l[0], "");
  EXPECT_EQ(l[1], " WRTPRP:  MONITOR OUTPUT - JMNTRQ(24)=1");
  EXPECT_EQ(l[2], " CONVERSION FACTORS DTGNV(): KUNOP   1");
  // Five factors go on a line, so 22 of them end with two in l[7]. In place 2 the 1000 turns
  // metres into the mm of its label.
  EXPECT_EQ(l[3], "   0.1000E+01  0.1000E+04  0.1000E+01  0.3600E+04  0.1000E+01");
  EXPECT_EQ(l[4], "   0.1000E-04  0.1000E-04  0.1000E+01  0.1000E+01  0.1000E+04");
  EXPECT_EQ(l[7], "   0.1000E-02  0.1000E+01");
  EXPECT_EQ(l[8], " WRTPRP : OUTPUT UNITS CHDTU(): 1=S,2=B,3=M KUNOP   1");
  // Each triple starts over the trailing blanks of the label before it; the
  // last label of a line keeps all 25 characters.
  EXPECT_EQ(l[9], "    1   2 (M2)              2   1 (MM)               3  28 (M)" +
                      std::string(22, ' '));
  // Seven lines of three hold 21 labels, which leaves place 22 alone on the eighth.
  EXPECT_EQ(l[16], "   22  34 (KG)" + std::string(21, ' '));
  EXPECT_EQ(l[17], "");
  EXPECT_EQ(l[18], " *** END OF WRTPRP MONITOR OUTPUT ***");
}

}  // namespace final_page_texts_test
}  // namespace keld::engine
