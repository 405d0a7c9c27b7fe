/*
 * Tests the input checkers PPCHKV and PPCHKN, which compare a value with an expected band inside a
 * wider permitted band. Their outcome is seen in three places: the value or outputs passed by
 * reference, the message counts, and the text written to the print and pad units. counts(1) holds
 * errors, counts(3) warnings and counts(2) the status of the last check. Message texts are
 * compared literally, blanks included, so a change of wording or column in the checkers breaks
 * these tests. The table-driven tests clear both units and the counts before each row.
 */
#include "engine/propdata/ppchk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/common/value_helpers.h"
#include "platform/fileio.h"
#include "property_deck.h"

namespace keld::engine {
namespace ppchk_test {

using test::kPadUnit;
using test::kPrintUnit;
using test::unitLines;
using Lines = std::vector<std::string>;

const std::string kStars = " " + std::string(78, '*');
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

class ValueChecks : public ::testing::Test {
 protected:
  void SetUp() override { test::startCase(control, counts); }
  void TearDown() override { keld::platform::closeAllUnits(); }

  // The message as unit 1 shows it: framed by separators on both sides.
  static Lines onPrintout(const Lines& body) {
    Lines out{"", kStars};
    out.insert(out.end(), body.begin(), body.end());
    out.push_back("");
    out.push_back(kStars);
    return out;
  }
  // PPCHKV puts a separator before the message on both units, but on the pad none follows it.
  static Lines onPad(const Lines& body) {
    Lines out{"", kStars};
    out.insert(out.end(), body.begin(), body.end());
    return out;
  }

  IoControl control;
  MessageCounts counts;
};

// Status is 0 for an accepted value, -1 for a warning and 1 for an error. It is -2 when a negative
// kind drops the value, which then comes back unset.
struct BandCase {
  int kind;
  float input;
  int status;
  int errors;
  int warnings;
  bool unsetAfter;
  Lines body;  // the message after its separator; empty when none
  const char* why;
};

TEST_F(ValueChecks, PpchkvSortsIntoBandsWithTheExactTexts) {
  const std::string h11 = " ** WARNING P11 ** LINE 302  ITEM 1, IN SET  3  OF STREAM DATA:";
  const std::string h2 = " *** ERROR P2 *** LINE 302  ITEM 1, IN SET  3  OF STREAM DATA:";
  const std::string h1 = " *** ERROR P1 *** LINE 302  ITEM 1, IN SET  3  OF STREAM DATA:";
  const std::vector<BandCase> cases = {
      {11, 4.0f, 0, 0, 0, false, {}, "inside the expected band"},
      {11, 5.1f, 0, 0, 0, false, {}, "equal to the upper expected limit is inside"},
      {11,
       6.0f,
       -1,
       0,
       1,
       false,
       {"", h11, blanks(19) + "INPUT VALUE (      6.00 ) IS ABOVE EXPECTED RANGE"},
       "above the expected band"},
      {11,
       16.0f,
       1,
       1,
       0,
       false,
       {"", h2, blanks(18) + "INPUT VALUE (     16.00 ) IS ABOVE PERMITTED RANGE"},
       "above the permitted band"},
      {11,
       0.5f,
       1,
       1,
       0,
       false,
       {"", h2, blanks(18) + "INPUT VALUE (     0.500 ) IS BELOW PERMITTED RANGE"},
       "below the permitted band, three decimals"},
      {11,
       0.0f,
       1,
       1,
       0,
       true,
       {"", h1, blanks(18) + "NO INPUT VALUE SUPPLIED"},
       "a zero of kind 11 is missing"},
      {-11, 0.0f, -2, 0, 0, true, {}, "lenient: a missing value goes quietly"},
      {-11,
       16.0f,
       -2,
       0,
       0,
       true,
       {"", h11, blanks(18) + "INPUT VALUE IS ABOVE PERMITTED RANGE - TREATED AS IF OMITTED"},
       "lenient: beyond the permitted band is treated as omitted, not counted"},
      {-11,
       0.5f,
       -2,
       0,
       0,
       true,
       {"", h11, blanks(18) + "INPUT VALUE IS BELOW PERMITTED RANGE - TREATED AS IF OMITTED"},
       "lenient: below the permitted band likewise"},
  };
  for (const BandCase& c : cases) {
    SCOPED_TRACE(c.why);
    test::clearUnit(kPrintUnit);
    test::clearUnit(kPadUnit);
    counts.fill(0);
    // A copy, because PPCHKV may convert the value or mark it as unset.
    float v = c.input;
    // The limits run permitted low, expected low, expected high, permitted high. Both low limits
    // are 0.99, so 0.5 goes straight to an error, while 6.0 lies between 5.1 and 15.1 and is a
    // warning.
    PPCHKV(control, 0, c.kind, 0, 1, 1, 3, v, 0.99f, 0.99f, 5.1f, 15.1f, counts);
    EXPECT_EQ(counts(2), c.status);
    EXPECT_EQ(counts(1), c.errors);
    EXPECT_EQ(counts(3), c.warnings);
    EXPECT_EQ(VALSET(v) == 0, c.unsetAfter);
    if (c.body.empty()) {
      EXPECT_TRUE(unitLines(kPrintUnit).empty());
      EXPECT_TRUE(unitLines(kPadUnit).empty());
    } else {
      EXPECT_EQ(unitLines(kPrintUnit), onPrintout(c.body));
      EXPECT_EQ(unitLines(kPadUnit), onPad(c.body));
    }
  }
}

TEST_F(ValueChecks, PpchkvConvertsAndNamesTheLine) {
  // A temperature in degrees C is compared in kelvin; with code 4 it is kelvin already.
  float t = 25.0f;
  // 25 becomes 298.15, inside the expected 75 to 1000, and the converted value is written back to
  // t.
  PPCHKV(control, 1, -11, 0, 0, 10, 1, t, 1.0f, 75.0f, 1000.0f, 2000.0f, counts);
  EXPECT_FLOAT_EQ(t, 298.15f);
  EXPECT_EQ(counts(2), 0);
  control(7) = 4;
  t = 25.0f;
  PPCHKV(control, 1, -11, 0, 0, 10, 1, t, 1.0f, 75.0f, 1000.0f, 2000.0f, counts);
  EXPECT_FLOAT_EQ(t, 25.0f);
  EXPECT_EQ(counts(2), -1);
  const Lines out = unitLines(kPadUnit);
  ASSERT_GE(out.size(), 4u);
  // Indices 0 to 2 are the blank line, the stars and the blank that opens the message. The first
  // call printed nothing, so these lines belong to the second.
  EXPECT_EQ(out[3], " ** WARNING P11 ** LINE 304  ITEM 4, IN SET  1  OF STREAM DATA:");
  EXPECT_EQ(out[4], blanks(19) + "INPUT VALUE (     25.00 ) IS BELOW EXPECTED RANGE");

  // Small values in exponent form; a later 402 occurrence gets its own line.
  control(7) = 1;
  test::clearUnit(kPadUnit);
  float k = 0.05f;
  PPCHKV(control, 0, 10, 0, 2, 1, 4, k, 0.0f, 0.1f, 1.0f, 2.0f, counts);
  EXPECT_EQ(unitLines(kPadUnit),
            onPad({"", " ** WARNING P11 ** LINE 402  ITEM 1, IN SET  4  OF COMPONENT DATA:",
                   "+" + blanks(66) + "OCCURENCE  2",
                   blanks(19) + "INPUT VALUE ( 0.50000E-01 ) IS BELOW EXPECTED RANGE"}));

  // Card layout: point 8 of item 2 of a liquid table is on line 412A.
  test::clearUnit(kPadUnit);
  float rho = 5.0f;
  PPCHKV(control, 3, 1, 1, 8, 2, 6, rho, 10.0f, 100.0f, 3000.0f, 10000.0f, counts);
  const Lines card = unitLines(kPadUnit);
  ASSERT_EQ(card.size(), 5u);
  EXPECT_EQ(card[3], " *** ERROR P2 *** LINE 412A ITEM 2, IN SET  6  OF COMPONENT DATA:");
}

// The limits must rise in the order l1, l2, u2, u1: l1 to u1 is the permitted range and l2 to u2
// the expected one.
struct NamedCase {
  int kind;
  float input;
  float l1, l2, u2, u1;
  int status;
  bool outputWritten;
  Lines body;  // after the separator; empty when no message
  const char* why;
};

TEST_F(ValueChecks, PpchknTableOfFindings) {
  const std::string desc = "Liquid Density : kg/m3" + blanks(15);
  const std::string item = "*  Stream 2 item 312.4  :  ";
  const std::string name = "Liquid Density" + blanks(16);
  const std::vector<NamedCase> cases = {
      {3, 1000.0f, 10, 300, 3000, 10000, 0, true, {}, "accepted"},
      {3,
       5000.0f,
       10,
       300,
       3000,
       10000,
       -1,
       true,
       {"", " ** WARNING P11 " + item + desc,
        " Input value ( 5000.00 ) is above expected range (  300.00  /  3000.00 )"},
       "above the expected range: a warning, the value is kept"},
      {3,
       5.0f,
       10,
       300,
       3000,
       10000,
       1,
       false,
       {"", " *** ERROR P2 **" + item + desc,
        " Input value ( 5.00000 ) is below permitted range ( 10.00 / 0.100E+05 )"},
       "below the permitted range: an error, nothing written"},
      {2,
       0.0f,
       10,
       300,
       3000,
       10000,
       1,
       false,
       {"", " *** ERROR P1 **" + item + name, " Input value omitted"},
       "kind 2: a zero is missing"},
      {-3, 0.0f, -1, 0, 1, 2, 0, true, {}, "kind -3: a zero is a value"},
      {-3,
       3000.002f,
       10,
       300,
       3000,
       10000,
       0,
       true,
       {},
       "within the tolerance of the expected limit"},
  };
  for (const NamedCase& c : cases) {
    SCOPED_TRACE(c.why);
    test::clearUnit(kPrintUnit);
    test::clearUnit(kPadUnit);
    counts.fill(0);
    float in = c.input;
    // The -7 marks an output that was not written; none of the accepted inputs in the table
    // converts to it.
    float out = -7.0f;
    int outInt = -7;
    PPCHKN(control, c.kind, 3, 2, 0, 312, 4, in, out, outInt, "Liquid Density", c.l1, c.l2, c.u2,
           c.u1, counts);
    EXPECT_EQ(counts(2), c.status);
    EXPECT_EQ(out != -7.0f, c.outputWritten);
    if (c.body.empty()) {
      EXPECT_TRUE(unitLines(kPrintUnit).empty());
    } else {
      // The framing differs from PPCHKV: the printout gets a separator in front and none behind,
      // and the pad gets the message alone.
      Lines one{"", kStars};
      one.insert(one.end(), c.body.begin(), c.body.end());
      EXPECT_EQ(unitLines(kPrintUnit), one);
      EXPECT_EQ(unitLines(kPadUnit), c.body);
    }
  }
}

TEST_F(ValueChecks, PpchknConvertsAndShowsTheLevel) {
  float in = 25.0f;
  float out = 0.0f;
  int outInt = 0;
  PPCHKN(control, 3, 1, 1, 0, 311, 1, in, out, outInt, "Temperature for Liq.Properties", 1, 20,
         1000, 2000, counts);
  EXPECT_FLOAT_EQ(out, 298.15f);
  EXPECT_EQ(outInt, 298);

  in = 123456.7f;
  outInt = -5;
  PPCHKN(control, -3, 0, 1, 0, 304, 4, in, out, outInt, "Stream Type", 0, 0, 1.0e6f, 1.0e7f,
         counts);
  // The value is accepted and out is written, while outInt keeps its -5 because 123456.7 exceeds
  // the integer limit.
  EXPECT_FLOAT_EQ(out, 123456.7f);
  EXPECT_EQ(outInt, -5) << "an integer is written only up to 100000";

  in = 1.0e-20f;
  // With kind 3 a value as small as 1e-20 counts as omitted and gives a P1 error. The level
  // argument is 2, which adds the closing line about the pressure level.
  PPCHKN(control, 3, 3, 4, 2, 312, 11, in, out, outInt, "Liquid Density", 10, 300, 3000, 10000,
         counts);
  const Lines pad = unitLines(kPadUnit);
  ASSERT_EQ(pad.size(), 4u);
  EXPECT_EQ(pad[1], " *** ERROR P1 ***  Stream 4 item 312.11 :  Liquid Density" + blanks(16));
  EXPECT_EQ(pad[3], " ( Pressure level 2 of this stream )");
  // The counts were not cleared between the three calls, so a total of 1 also shows that the first
  // two raised no error.
  EXPECT_EQ(counts(1), 1);
}

}  // namespace ppchk_test
}  // namespace keld::engine
