/*
 * Feeds property-data lines to PPRDIN and checks where the values land in the common blocks, which
 * counts move and which warnings appear. The fixture resets the global blocks, sends warnings to
 * an in-memory unit and issues a clearing call, so a test starts from an empty case. A line passes
 * through PPRDLN, which splits it, and then PPRDIN, which files it; the expectations read the
 * blocks afterwards. State builds up within a test: a data line goes to the set or component
 * opened or selected before it, so the order of lines matters.
 */
#include "engine/propcalc/pprdin.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/data_image.h"
#include "engine/common/input_blocks.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/common/value_helpers.h"
#include "engine/propdata/pprdln.h"
#include "platform/fileio.h"

namespace keld::engine {
namespace pprdin_test {

namespace io = keld::platform;
constexpr float kU = kUnset;
// Unit of the in-memory message file. It has to be the unit in ioctrl(2), because warnings() reads
// this unit alone.
constexpr int kPad = 62;

// A deck line in fixed format: the record and letter columns, then each value
// right-aligned in a ten-column field ("" for an empty field).
std::string fixedLine(const std::string& head, std::initializer_list<std::string> fields,
                      bool indented = false) {
  // Room for ten characters and the terminator. %10s is a minimum width, so a longer field would
  // push the later ones out of their columns.
  char buf[16];
  std::string line = (indented ? " " : "") + head;
  // Pads the head up to the first field: "302" becomes "302 ", while an indented "311A" already
  // fills its five columns. A longer head would be cut.
  line.resize((indented ? 5 : 4), ' ');
  for (const std::string& f : fields) {
    std::snprintf(buf, sizeof buf, "%10s", f.c_str());
    line += buf;
  }
  return line;
}

class PropertyLines : public ::testing::Test {
 protected:
  // The order counts: the global blocks are wiped before anything is filed, and ioctrl and counts
  // are zeroed before clear hands them to PPRDIN.
  void SetUp() override {
    resetCommons();
    ASSERT_TRUE(io::openUnitMemory(kPad, "messages"));
    ioctrl.fill(0);
    ioctrl(2) = kPad;  // warnings on a unit of their own, no page control
    ioctrl(7) = 1;
    counts.fill(0);
    clear(72);
  }
  void TearDown() override { io::closeAllUnits(); }

  // PPRDIN sets packageFiles.lineFormat from this code and feed splits by that value, so a test of
  // fixed-format lines calls clear(2) before its deck.
  void clear(int format) {
    int code = format;
    PPRDIN(ioctrl, kPpClear, code, {}, "", counts);
  }
  // One deck line, as the deck reader passes it: records 302 and 402 with the
  // values it split (mode 1), every other record split again here (mode -1).
  void feed(const std::string& line, int mode = 0) {
    std::array<float, 12> v;
    v.fill(kU);
    // PPRDLN works on a copy; PPRDIN below gets the line as it was given.
    std::string text = line;
    FArray<int, 3> digits;
    int code = 0;
    int status = 0;
    PPRDLN(0, packageFiles.lineFormat, 12, text, digits, code, v, status);
    // Needs the code that PPRDLN has just split off. A mode passed by the caller is kept: -(10 +
    // n) forces set or component n, and -kPpChange marks a change line.
    if (mode == 0) mode = (code == 302 || code == 402) ? kPpNormal : -kPpNormal;
    // Drops the split values for a negative mode, so what PPRDIN files must come from the text of
    // the line.
    if (mode < 0) v.fill(kU);
    PPRDIN(ioctrl, mode, code, v, line, counts);
  }
  void deck(std::initializer_list<std::string> lines, int mode = 0) {
    for (const std::string& l : lines)
      feed(l, mode);
  }
  // The first line of every message written so far.
  std::vector<std::string> warnings() const {
    // The unit is not emptied here, so the list grows through a test and the expected sizes are
    // cumulative.
    std::vector<std::string> out;
    for (const std::string& l : *io::memoryRecords(kPad)) {
      if (l.rfind(" ** WARNING", 0) == 0) out.push_back(l);
    }
    return out;
  }
  // Values beyond the end of want must be unset: {7} demands 7 and five unset values, {} a wholly
  // unset row.
  static void expectRow(int row, int set, std::vector<float> want) {
    for (int k = 1; k <= 6; ++k) {
      const float w = k <= static_cast<int>(want.size()) ? want[k - 1] : kU;
      EXPECT_FLOAT_EQ(ppindt.SINDAT(k, row, set), w) << "row " << row << " value " << k;
    }
  }
  static void expectComponentRow(int row, int c, std::vector<float> want) {
    for (int k = 1; k <= 6; ++k) {
      const float w = k <= static_cast<int>(want.size()) ? want[k - 1] : kU;
      EXPECT_FLOAT_EQ(ppindt.CINDAT(k, row, c), w) << "row " << row << " value " << k;
    }
  }

  IoControl ioctrl;
  MessageCounts counts;
};

TEST_F(PropertyLines, ClearingCallStartsTheCaseAfresh) {
  deck({"301 S    B STREAM ONE", "302 1 2 3", "401 C      WATER", "441 1 2", "300 37 38"});
  // Planted so that the zero expected below can only come from the clearing.
  counts(1) = 4;
  clear(2);
  const PPINDT& b = ppindt;
  EXPECT_EQ(b.NSTRIN, 0);
  EXPECT_EQ(b.NCMPIN, 0);
  EXPECT_EQ(b.NMIXIN, 0);
  EXPECT_EQ(b.KINBLK, 0);
  for (float v : b.SINDAT)
    ASSERT_EQ(v, kU);
  for (float v : b.CINDAT)
    ASSERT_EQ(v, kU);
  for (float v : b.CMIXDT)
    ASSERT_EQ(v, kU);
  for (float v : b.SPHFRC)
    ASSERT_EQ(v, kU);
  // The letter B on the 301 line had given set 1 unit system 2; the clearing puts it back to 1.
  for (int u : b.SUNSYS)
    ASSERT_EQ(u, 1);
  for (int f : b.SNUMFM)
    ASSERT_EQ(f, 1);
  for (int f : b.CNUMFM)
    ASSERT_EQ(f, 1);
  EXPECT_EQ(b.SNAMES(1), std::string(20, ' '));
  EXPECT_EQ(b.SNAMEL(1), std::string(40, ' '));
  EXPECT_EQ(b.CNAMEA(1), std::string(20, ' '));
  EXPECT_EQ(counts(1), 0);
  // The 300 line asked for units 37 and 38, so 33 and 34 show that the clearing sets the bank
  // units as well.
  EXPECT_EQ(packageFiles.bankUnits(1), 33);
  EXPECT_EQ(packageFiles.bankUnits(2), 34);
  EXPECT_EQ(packageFiles.lineFormat, 2) << "a fixed-format deck passes code 2";
  clear(1);
  EXPECT_EQ(packageFiles.lineFormat, 72);
}

// The clearing of a new case clears the sets and components that the case
// before used, however they were filled: beyond the counts by a forced set or
// component, by a change to a selected set or component, or by a data image,
// which brings every set's values.
TEST_F(PropertyLines, ClearingReachesEverySetAnyWriterFilled) {
  // A failing ASSERT_EQ leaves only this lambda, so the test still goes on to its next scenario.
  const auto expectAllUnset = [](const char* why) {
    const PPINDT& b = ppindt;
    for (float v : b.SINDAT)
      ASSERT_EQ(v, kU) << why;
    for (float v : b.CINDAT)
      ASSERT_EQ(v, kU) << why;
    for (float v : b.SPHTAB)
      ASSERT_EQ(v, kU) << why;
    for (float v : b.SXTDAT)
      ASSERT_EQ(v, kU) << why;
    for (float v : b.SPHCID)
      ASSERT_EQ(v, kU) << why;
    for (float v : b.SPHFRC)
      ASSERT_EQ(v, kU) << why;
  };
  // Three sets, then a case of one: the second clearing finds the sets of
  // the first case clear.
  deck({"301 S", "311 1", "301 S", "311 2", "301 S", "311 3", "341 4", "350 5", "351 6"});
  clear(72);
  // This case opens one set only, so sets 2 and 3 are clear at the end only if the first clearing
  // reached them.
  deck({"301 S", "311 7"});
  clear(72);
  expectAllUnset("sets of an earlier case");

  deck({"301 S      FIRST"});
  feed("311 5", -(10 + 4));
  feed("341 5", -(10 + 25));
  // Confirms that the value was filed; otherwise the check after the clearing could pass on a set
  // that was never written.
  ASSERT_FLOAT_EQ(ppindt.SINDAT(1, 4, 4), 5.0f);
  clear(72);
  expectAllUnset("forced sets beyond the count");

  deck({"401 C      WATER"});
  feed("403 8", -(10 + 20));
  deck({"301 S"});
  feed("301 9", -kPpChange);  // selects set 9 for changes
  feed("311 1 6.5", -kPpChange);
  ASSERT_FLOAT_EQ(ppindt.SINDAT(1, 4, 9), 6.5f);
  feed("401 12", -kPpChange);  // selects component 12
  feed("403 1 7.5", -kPpChange);
  ASSERT_FLOAT_EQ(ppindt.CINDAT(1, 16, 12), 7.5f);
  clear(72);
  expectAllUnset("changed sets and components beyond the counts");

  // The words carry the bits of 1.0f, so values arrive as far as the last one of set 25. The count
  // word is then replaced by the integer 1, because those bits read as an integer would be a huge
  // count.
  std::vector<std::int32_t> image(kDataImageWords, std::bit_cast<std::int32_t>(1.0f));
  image[kImageWordStreamCount] = 1;
  int option = 0;
  ASSERT_TRUE(LoadInputArrays(image, inputBlocks, ppindt, option));
  ASSERT_EQ(ppindt.NSTRIN, 1);
  ASSERT_FLOAT_EQ(ppindt.SINDAT(6, 75, 25), 1.0f);
  clear(72);
  expectAllUnset("every set of a data image");
}

// A numbered line owns four rows of six values, for the plain line and for A, B and C, and the
// three groups start at rows 4, 28 and 52. So 335C is row 52 + 4 * 4 + 3 = 71, and 312 is row 4 +
// 4 = 8, with its values 7 to 12 running on into row 9.
TEST_F(PropertyLines, StreamSetInNumberedForm) {
  deck({
      "301 S    B STREAM ONE          AND ITS LONG NAME",
      "302 1 2 3 4 5 6",
      "303 7",
      "305 1000 0.8",
      "306 1 2 3",
      "311 1 2 3 4 5 6",
      "311A 11 12 13 14 15 16",
      "311B 21 22 23 24 25 26",
      "311C 31 32 33 34 35 36",
      "312 41 42 43 44 45 46 47 48 49 50 51 52",
      "321 61",
      "335C 71",
      "324B 1 2 3 4 5 6",
      "326 1 2 3 4 5 6 7 8 9 10 11 12",
      "343A 5",
      "347 6",
      "350 1",
      "350 2",
      "355A 1 2 3 4 5 6",
      "375A 7 8 9 10 11 12",
  });
  const PPINDT& b = ppindt;
  EXPECT_EQ(b.NSTRIN, 1);
  EXPECT_EQ(b.SUNSYS(1), 2);
  EXPECT_EQ(b.SNAMES(1), "STREAM ONE          ");
  EXPECT_EQ(b.SNAMEL(1), "STREAM ONE          AND ITS LONG NAME   ");
  expectRow(1, 1, {1, 2, 3, 4, 5, 6});
  expectRow(2, 1, {7});
  expectRow(4, 1, {1, 2, 3, 4, 5, 6});
  expectRow(5, 1, {11, 12, 13, 14, 15, 16});
  expectRow(6, 1, {21, 22, 23, 24, 25, 26});
  expectRow(7, 1, {31, 32, 33, 34, 35, 36});
  expectRow(8, 1, {41, 42, 43, 44, 45, 46});
  expectRow(9, 1, {47, 48, 49, 50, 51, 52});
  expectRow(28, 1, {61});
  expectRow(71, 1, {71});
  EXPECT_FLOAT_EQ(line305.S305DT(1, 1), 1000.0f);
  EXPECT_FLOAT_EQ(line305.S305DT(2, 1), 0.8f);
  EXPECT_EQ(line305.S305FL(1), 1);
  EXPECT_FLOAT_EQ(b.SPHTAB(3, 1, 1), 3.0f);
  for (int p = 1; p <= 24; ++p) {
    // The letter moves the start by six points: 324B begins at point 2 * 6 + 1 = 13 of column 2,
    // while 326 with twelve values fills points 1 to 12 of column 4.
    EXPECT_EQ(b.SPHTAB(p, 2, 1), p >= 13 && p <= 18 ? static_cast<float>(p - 12) : kU) << p;
    EXPECT_EQ(b.SPHTAB(p, 4, 1), p <= 12 ? static_cast<float>(p) : kU) << p;
  }
  EXPECT_FLOAT_EQ(b.SXTDAT(1, 4, 1), 5.0f);
  EXPECT_FLOAT_EQ(b.SXTDAT(1, 11, 1), 6.0f);
  // A repeated 350 line adds an entry and does not replace the first.
  EXPECT_EQ(b.NPHCIN(1), 2);
  EXPECT_FLOAT_EQ(b.SPHCID(1, 2, 1), 2.0f);
  for (int p = 7; p <= 12; ++p) {
    // Sub-line A starts at point 7, which therefore holds the first value of its line: 1 from 355A
    // and 7 from 375A.
    EXPECT_FLOAT_EQ(b.SPHFRC(1, 5, p, 1), static_cast<float>(p - 6));
    EXPECT_FLOAT_EQ(b.SPHFRC(2, 5, p, 1), static_cast<float>(p));
  }
  EXPECT_EQ(b.SPHFRC(1, 5, 6, 1), kU);
  EXPECT_TRUE(warnings().empty());
}

TEST_F(PropertyLines, FixedFormatAndIndentedLinesFileAlike) {
  clear(2);
  deck({
      "301 S    M FIXED",
      fixedLine("302", {"1.5", "", "3"}),
      fixedLine("311", {"1", "2", "3", "4", "5", "6"}),
      fixedLine("311A", {"11", "", "13"}, true),
      fixedLine("312B", {"1.5-3", "*", "2"}, true),
      fixedLine("341", {"1234567890", "9"}),
  });
  EXPECT_EQ(ppindt.SUNSYS(1), 3);
  expectRow(1, 1, {1.5f, kU, 3});
  expectRow(4, 1, {1, 2, 3, 4, 5, 6});
  expectRow(5, 1, {11, kU, 13});
  // "1.5-3" is an exponent without its E: 1.5 * 10^-3 = 0.0015. A lone * leaves the value unset,
  // as an empty field does.
  expectRow(10, 1, {0.0015f, kU, 2});
  // This number fills all ten columns of its field, and the 9 must still come from the next one.
  EXPECT_FLOAT_EQ(ppindt.SXTDAT(1, 1, 1), 1234567890.0f);
  EXPECT_FLOAT_EQ(ppindt.SXTDAT(2, 1, 1), 9.0f);
  // In a fixed-format deck a blank ends the number of a field.
  feed("303 1 2 3");
  // The whole text "1 2 3" lies within the first ten-column field, so it yields one value and not
  // three.
  expectRow(2, 1, {1.0f});
}

TEST_F(PropertyLines, SequentialFormFollowsTheOrderRead) {
  // The 310 line turns the set to the sequential form, in which the row follows the order of
  // reading: 315 and 311 take rows 5 and 6, where the numbered form would give rows 20 and 4.
  deck({"301 S", "310 1", "315 2", "311 3", "321 4", "325 9 8"});
  expectRow(4, 1, {1});
  expectRow(5, 1, {2});
  expectRow(6, 1, {3});
  expectRow(28, 1, {4});
  EXPECT_EQ(ppindt.SNUMFM(1), 0);
  // The second group-2 line: points 7-12 of column 3.
  EXPECT_FLOAT_EQ(ppindt.SPHTAB(7, 3, 1), 9.0f);
  EXPECT_FLOAT_EQ(ppindt.SPHTAB(8, 3, 1), 8.0f);
  EXPECT_EQ(ppindt.SPHTAB(1, 3, 1), kU);
}

TEST_F(PropertyLines, SequentialGroupsAreBoundedByTheirRows) {
  feed("301 S");
  feed("310 0");
  for (int k = 1; k <= 23; ++k)
    feed("311 " + std::to_string(k));
  // The 310 line took row 4, so the k-th 311 line lands in row 4 + k and the twenty-third in row
  // 27, the last of the group.
  expectRow(27, 1, {23});
  feed("312 99");  // a twenty-fifth line has no row in group 1
  // Row 28 opens the next group; a count without a bound would have filed 99 there.
  expectRow(28, 1, {});
  ASSERT_EQ(warnings().size(), 1u);
  EXPECT_EQ(warnings()[0], " ** WARNING P1 ** LINE 312 SET  1 OF STREAM DATA.");

  // Lines 324-328 after four group-2 lines would start beyond point 24.
  deck({"320 1", "321 2", "322 3", "323 4"});
  feed("324 5");
  EXPECT_EQ(warnings().size(), 2u);
  for (float v : ppindt.SPHTAB)
    ASSERT_EQ(v, kU);

  feed("401 C");
  feed("410 0");
  for (int k = 1; k <= 11; ++k)
    feed("411 " + std::to_string(k));
  // A component group has twelve rows: 410 takes row 19 and the eleventh 411 line row 19 + 11 =
  // 30.
  expectComponentRow(30, 1, {11});
  feed("412 99");
  expectComponentRow(31, 1, {});
  EXPECT_EQ(warnings().back(), " ** WARNING P2 ** LINE 412, IN  SET  1  OF COMPONENT DATA.");
}

TEST_F(PropertyLines, FactorLinesScaleTheirValues) {
  deck({"301 S", "311* 2 1 2 3", "312/ 4 8", "313* 10 1 * 3 4 5 6 7 8 9 10 11"});
  // The first number after * or / is the factor and not data: 1, 2, 3 times 2 give 2, 4, 6, and
  // below 8 divided by 4 gives 2.
  expectRow(4, 1, {2, 4, 6});
  expectRow(5, 1, {});
  expectRow(8, 1, {2});
  // The factor uses one of the twelve values, so eleven remain for rows 12 and 13. An unset value
  // is not scaled and stays unset.
  expectRow(12, 1, {10, kU, 30, 40, 50, 60});
  expectRow(13, 1, {70, 80, 90, 100, 110});
  EXPECT_TRUE(warnings().empty());
  // A factor that is not given, or a zero divisor, refuses the line.
  deck({"314* * 1", "314/ 0 1"});
  expectRow(16, 1, {});
  EXPECT_EQ(warnings().size(), 2u);
}

TEST_F(PropertyLines, ComponentLines) {
  deck({
      "401 C    M WATER",
      "402 1 2 3",
      "402 4",
      "403 5",
      "411 1 2 3 4 5 6 7 8 9 10 11 12",
      "411A 20",
      "435A 30",
      "441 1 2 3 4 5 6 7 8 9 10 11 12",
      "401 C      METHANE",
      "441 9",
  });
  const PPINDT& b = ppindt;
  EXPECT_EQ(b.NCMPIN, 2);
  EXPECT_EQ(b.KINBLK, 1);
  EXPECT_EQ(b.CUNSYS(1), 3);
  EXPECT_EQ(b.CNAMEA(1), "WATER               ");
  EXPECT_EQ(b.CNAMEA(2), "METHANE             ");
  expectComponentRow(1, 1, {1, 2, 3});
  expectComponentRow(2, 1, {4});
  expectComponentRow(16, 1, {5});
  expectComponentRow(19, 1, {1, 2, 3, 4, 5, 6});
  // 411A replaces the whole row into which the twelve values of 411 had run: 20 takes the place of
  // 7, and 8 to 12 become unset.
  expectComponentRow(20, 1, {20});
  expectComponentRow(52, 1, {30});
  EXPECT_EQ(b.NMIXIN, 3);
  EXPECT_FLOAT_EQ(b.CMIXDT(6, 2), 12.0f);
  // MIXCMP gives the component that owns a mixture row. Twelve values take two rows, so component
  // 1 owns rows 1 and 2 and component 2 gets row 3.
  EXPECT_EQ(b.MIXCMP(1), 1);
  EXPECT_EQ(b.MIXCMP(2), 1);
  EXPECT_EQ(b.MIXCMP(3), 2);
  EXPECT_TRUE(warnings().empty());

  // Components know the sub-line A only; a stream record is not a component line.
  deck({"412B 1", "360 1"});
  // Component lines have two rows each, 412 being row 21 and 412A row 22; row 23 is where a B
  // counted onwards would have landed.
  expectComponentRow(23, 2, {});
  EXPECT_EQ(warnings(), (std::vector<std::string>{
                            " ** WARNING P2 ** LINE 412, IN  SET  2  OF COMPONENT DATA.",
                            " ** WARNING P2 ** LINE 360, IN  SET  2  OF COMPONENT DATA."}));
}

TEST_F(PropertyLines, CountsFromTheDeckAreBounded) {
  // Mixture rows: ten at most.
  feed("401 C");
  for (int k = 1; k <= 5; ++k)
    feed("441 1 2 3 4 5 6 7 8 9 10 11 12");
  // Five lines of twelve values make 5 * 2 = 10 rows, so the next 441 line asks for an eleventh.
  EXPECT_EQ(ppindt.NMIXIN, 10);
  feed("441 5");
  EXPECT_EQ(ppindt.NMIXIN, 10);
  EXPECT_EQ(warnings().back(), " ** WARNING P6 ** LINE 441  NOW INPUT 11 TIMES.");
  // 402 lines: from the fifteenth on, row 15.
  for (int k = 1; k <= 17; ++k)
    feed("402 " + std::to_string(k));
  // Lines past the fifteenth overwrite row 15. Row 16 belongs to record 403 and must not be
  // reached.
  expectComponentRow(15, 1, {17});
  expectComponentRow(16, 1, {});

  // Stream sets: twenty-five; the data of a refused set go to the last one.
  for (int k = 1; k <= 26; ++k)
    feed("301 S");
  EXPECT_EQ(ppindt.NSTRIN, 25);
  EXPECT_EQ(warnings().back(), " ** WARNING P4 ** LINE 301/302  (NEW STREAM) NOW INPUT 26 TIMES.");
  feed("302 9");
  expectRow(1, 25, {9});
  for (int k = 1; k <= 22; ++k)
    feed("350 " + std::to_string(k));
  EXPECT_EQ(ppindt.NPHCIN(25), 20);
  // Unlike the 402 lines, 350 lines beyond the limit do not overwrite the last entry, which keeps
  // 20 and not 22.
  EXPECT_FLOAT_EQ(ppindt.SPHCID(1, 20, 25), 20.0f);

  // Components: twenty.
  for (int k = 2; k <= 21; ++k)
    feed("401 C");
  EXPECT_EQ(ppindt.NCMPIN, 20);
  EXPECT_EQ(warnings().back(), " ** WARNING P5 ** LINE 401 COMP  NOW INPUT 21 TIMES.");

  // A set forced beyond the block is refused.
  const int before = counts(3);
  feed("404 1", -(10 + 30));
  EXPECT_EQ(counts(3), before + 1);
  EXPECT_EQ(warnings().back(), " ** WARNING P2 ** LINE 404, IN  SET 30  OF COMPONENT DATA.");
}

TEST_F(PropertyLines, HeadersWithoutTheirKindLetterOpenNothing) {
  deck({"301 S", "301 X", "311 1"});
  EXPECT_EQ(ppindt.NSTRIN, 1);
  // The warning names set 2, which the refused header would have opened, while the 311 line goes
  // to set 1.
  EXPECT_EQ(warnings()[0], " ** WARNING P1 ** LINE 301 SET  2 OF STREAM DATA.");
  expectRow(4, 1, {1});
  deck({"401 C", "401", "311 2"});
  // A 401 line without its C still ends the component block, so the 311 line after it is stream
  // data for set 1 again.
  EXPECT_EQ(ppindt.KINBLK, 0) << "back in the stream block";
  expectRow(4, 1, {2});
}

TEST_F(PropertyLines, ForcedSetsAndSecondNames) {
  deck({"301 S      FIRST", "301 S      SECOND"});
  feed("311 5", -(10 + 1));
  expectRow(4, 1, {5});
  expectRow(4, 2, {});
  feed("301 S      OTHER NAME", kPpSecondName);
  EXPECT_EQ(ppindt.SNAMEB(3), "OTHER NAME          ");
  EXPECT_EQ(ppindt.SNAMES(3), std::string(20, ' '));
}

TEST_F(PropertyLines, BankUnitLine) {
  feed("300 34 33 36 35");
  EXPECT_EQ(packageFiles.bankUnits(1), 34);
  EXPECT_EQ(packageFiles.bankUnits(2), 33);
  EXPECT_EQ(packageFiles.bankUnits(3), 36);
  EXPECT_EQ(packageFiles.bankUnits(4), 35);
  feed("300 40 32.5 34 39.005");
  // 40 is not taken, so the unit stays 34, and 39.005 is filed as 39. No warning is raised here,
  // whereas a change line asking for unit 40 raises one.
  EXPECT_EQ(packageFiles.bankUnits(1), 34);
  EXPECT_EQ(packageFiles.bankUnits(2), 33);
  EXPECT_EQ(packageFiles.bankUnits(3), 36) << "an output unit below 35 is ignored";
  EXPECT_EQ(packageFiles.bankUnits(4), 39);
  EXPECT_TRUE(warnings().empty());
}

TEST_F(PropertyLines, WarningsOfABritishCaseGoToTheScratchPadOnly) {
  ASSERT_TRUE(io::openUnitMemory(kUnitPROPAD, "PROPAD"));
  ASSERT_TRUE(io::openUnitMemory(61, "printout"));
  ioctrl(1) = 61;
  // The value 2 sends the warnings to kUnitPROPAD although ioctrl(1) and ioctrl(2) name other
  // units; both must be unchanged after the call.
  ioctrl(7) = 2;
  deck({"301 S", "319 1"});
  EXPECT_TRUE(io::memoryRecords(61)->empty());
  EXPECT_TRUE(io::memoryRecords(kPad)->empty());
  EXPECT_EQ(io::memoryRecords(kUnitPROPAD)->at(3),
            " ** WARNING P1 ** LINE 319 SET  1 OF STREAM DATA.");
  EXPECT_EQ(ioctrl(1), 61);
  EXPECT_EQ(ioctrl(2), kPad);
}

class ChangeLines : public PropertyLines {
 protected:
  // Leaves component 1 with mixture row 1, component 2 with rows 2 and 3, and three stream sets of
  // which the third has data in row 4. The base SetUp has to run first, since it clears the blocks
  // that this deck fills.
  void SetUp() override {
    PropertyLines::SetUp();
    // The deck ends in the stream block, so that no set is selected.
    deck({"401 C", "441 1", "401 C", "441 1 2 3 4 5 6 7 8 9 10 11 12", "403 1", "301 S", "301 S",
          "301 S", "311 1 1 1 1 1 1"});
  }
  void change(const std::string& line) { feed(line, -kPpChange); }
};

TEST_F(ChangeLines, ChangeSingleValuesOfTheSelectedSet) {
  change("311 2 55.0");
  EXPECT_FLOAT_EQ(ppindt.SINDAT(2, 4, 3), 1.0f) << "nothing selected yet";
  EXPECT_TRUE(warnings().empty());

  change("301 3");
  // KINBLK holds the selection: a stream set as its negative number, a component as its positive
  // one.
  EXPECT_EQ(ppindt.KINBLK, -3);
  change("311 2 55.0");
  EXPECT_FLOAT_EQ(ppindt.SINDAT(2, 4, 3), 55.0f);
  change("311 1 5.0 312 1 6.0");
  EXPECT_FLOAT_EQ(ppindt.SINDAT(1, 4, 3), 5.0f);
  EXPECT_FLOAT_EQ(ppindt.SINDAT(1, 8, 3), 6.0f);
  change("310 30 7.0");
  // On a 310 line the position counts through the rows of the group: 30 is four full rows of six
  // and then value 6, so row 4 + 4 = 8.
  EXPECT_FLOAT_EQ(ppindt.SINDAT(6, 8, 3), 7.0f) << "position 30 of the whole group";
  change("305 2 9.0");
  EXPECT_FLOAT_EQ(line305.S305DT(2, 3), 9.0f);
  // Four changes at most; the twelfth value is not read.
  change("302 1 1 303 2 2 304 3 3 302 4 4 303");
  // A change is a triple of record, position and value. The leading record number is not among the
  // values, so four changes take 4 * 3 - 1 = 11 of them.
  EXPECT_FLOAT_EQ(ppindt.SINDAT(1, 1, 3), 1.0f);
  EXPECT_FLOAT_EQ(ppindt.SINDAT(2, 2, 3), 2.0f);
  EXPECT_FLOAT_EQ(ppindt.SINDAT(3, 3, 3), 3.0f);
  EXPECT_FLOAT_EQ(ppindt.SINDAT(4, 1, 3), 4.0f);
  EXPECT_TRUE(warnings().empty());
}

TEST_F(ChangeLines, RefusedChangesRaiseP3AndStopTheLine) {
  change("301 3");
  struct Case {
    const char* line;
    const char* item;
  };
  // item is the refused number as the message prints it, the position in some cases and the record
  // number in others.
  const Case cases[] = {
      {"311 30 1.0", " 0.300E+02"},           // position above 24
      {"324 1 1.0", " 0.324E+03"},            // a record without positions
      {"305 7 1.0", " 0.700E+01"},            // line 305 has six values
      {"311 -1 1.0", "-0.100E+01"},           // a position below -0.1
      {"311 0 1.0", " 0.000E+00"},            // position 0
      {"311 1 8.0 500 1 1.0", " 0.500E+03"},  // the next record is out of range
  };
  int expected = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    change(c.line);
    ++expected;
    ASSERT_EQ(static_cast<int>(warnings().size()), expected);
    const auto& pad = *io::memoryRecords(kPad);
    EXPECT_EQ(pad.back(), std::string(17, ' ') + " DATA ITEM (" + c.item +
                              ") NOT RECOGNISED: REST OF LINE IGNORED.");
  }
  EXPECT_EQ(warnings()[0],
            " ** WARNING P3 ** CHANGE DATA LINE 311, IN SET  3 FOR COMP OR STRE DATA.");
  EXPECT_FLOAT_EQ(ppindt.SINDAT(1, 4, 3), 8.0f) << "changes before a refused one stay";
  // Position 30 counted through the group would be value 6 of row 8; a 311 line reaches only its
  // own 24 positions.
  EXPECT_FLOAT_EQ(ppindt.SINDAT(6, 8, 3), kU);

  // A selection in a later change is refused and the selection stays.
  change("311 2 4.0 301 1");
  EXPECT_EQ(ppindt.KINBLK, -3);
  EXPECT_EQ(warnings().back(), " ** WARNING P1 ** LINE 311 SET  3 OF STREAM DATA.");
  change("301 26");
  EXPECT_EQ(ppindt.KINBLK, -3);
}

TEST_F(ChangeLines, ComponentChangesAndMixtureRows) {
  change("401 2");
  EXPECT_EQ(ppindt.KINBLK, 2);
  change("403 2 8.0");
  EXPECT_FLOAT_EQ(ppindt.CINDAT(2, 16, 2), 8.0f);
  change("441 7 70.0");
  // Position 7 is value 1 of the component's second row, and component 1 owns row 1, so this is
  // row 3 of the block.
  EXPECT_FLOAT_EQ(ppindt.CMIXDT(1, 3), 70.0f) << "the second row of component 2";
  change("441 13 1.0");
  EXPECT_EQ(warnings().size(), 1u) << "component 2 has two rows, twelve positions";
  change("411 12 3.0");
  // A component record spans two rows of six, so position 12 is value 6 of row 19 + 1 = 20.
  EXPECT_FLOAT_EQ(ppindt.CINDAT(6, 20, 2), 3.0f);
  change("401 21");
  EXPECT_EQ(ppindt.KINBLK, 2);
  EXPECT_EQ(warnings().size(), 2u);
}

TEST_F(ChangeLines, BankUnitsAndFullLines) {
  // Bank units belong to no set, so these changes are taken while nothing is selected.
  change("300 1 34.0 300 3 34.0 300 4 37.4");
  EXPECT_EQ(packageFiles.bankUnits(1), 34);
  EXPECT_EQ(packageFiles.bankUnits(3), 35) << "an output unit below 35 is not taken";
  EXPECT_EQ(packageFiles.bankUnits(4), 37);
  change("300 7 35.0");
  change("300 2 40.0");
  EXPECT_EQ(packageFiles.bankUnits(2), 34);
  EXPECT_EQ(warnings().size(), 2u);

  // A line marked C in the letter column is read as a full line into the selection.
  change("301 2");
  change("311C 9 8 7");
  // On a change line the C does not mean sub-line C, so the values go to row 4 and not to row 7.
  expectRow(4, 2, {9, 8, 7});
  expectRow(4, 3, {1, 1, 1, 1, 1, 1});
}

TEST_F(PropertyLines, ScratchPadLinesAreFiled) {
  ASSERT_TRUE(io::openUnitMemory(kUnitPROPAD, "PROPAD"));
  for (const char* l : {"301 S      PAD", "317 1", "311 5", "999 9", "302 1 2"}) {
    ASSERT_TRUE(io::writeRecord(kUnitPROPAD, l));
  }
  ioctrl(2) = kUnitPROPAD;  // the warnings go to the pad being read
  int unit = 0;
  PPRDPD(ioctrl, -kPpNormal, unit, counts);
  EXPECT_EQ(unit, kUnitPROPAD);
  expectRow(4, 1, {5});
  expectRow(1, 1, {1, 2});  // the lines after a warning are still read
  const auto& pad = *io::memoryRecords(kUnitPROPAD);
  // Five lines were written above and five records of warnings follow them; the appended records
  // must not disturb the lines still to be read.
  ASSERT_EQ(pad.size(), 5u + 5u);
  EXPECT_EQ(pad[4], "302 1 2");
  EXPECT_EQ(pad[8], " ** WARNING P1 ** LINE 317 SET  1 OF STREAM DATA.");
  // The pad is left rewound.
  EXPECT_EQ(io::readRecord(kUnitPROPAD).value_or(""), "301 S      PAD");
}

TEST_F(PropertyLines, ScratchPadReaderTakesAThousandLines) {
  ASSERT_TRUE(io::openUnitMemory(kUnitPROPAD, "PROPAD"));
  for (int k = 0; k < 1001; ++k)
    ASSERT_TRUE(io::writeRecord(kUnitPROPAD, "301 S"));
  ioctrl(2) = 0;
  int unit = 0;
  PPRDPD(ioctrl, -kPpNormal, unit, counts);
  EXPECT_EQ(ppindt.NSTRIN, 25);
  EXPECT_EQ(counts(3), 1000 - 25);
  // Mode 0 only rewinds.
  PPRDPD(ioctrl, 0, unit, counts);
  EXPECT_EQ(counts(3), 1000 - 25);
}

}  // namespace pprdin_test
}  // namespace keld::engine
