/*
 * Feeds single lines to PPRDLN and checks the record number, digit codes, status and values it
 * splits from them. With unit 0 the text is the line passed in; with another unit PPRDLN reads the
 * next record into that line first. The status tells how the line went: 0 for a plain line, -1 for
 * an indented one, 100 at end of file, or the column where reading stopped. Outputs are preset
 * with marks, so that what the splitter leaves untouched can be seen.
 */
#include "engine/propdata/pprdln.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/common/value_helpers.h"
#include "engine/propcalc/ppservices.h"
#include "platform/fileio.h"

namespace keld::engine {
namespace {

namespace io = keld::platform;

// The tests compare with this by equality, so it has to be an ordinary number and not a NaN, which
// equals nothing.
constexpr float kU = kUnset;

struct Split {
  // No case expects -99, so an output that was never written fails its comparison.
  int record = -99;
  int status = -99;
  FArray<int, 3> digits;
  std::array<float, 12> values{};
};

Split split(const std::string& text, int format = 72, int count = 12) {
  installPropertyServices();
  Split s;
  // Neither a value of a case nor the unset mark, so it shows whether PPRDLN wrote to a place.
  s.values.fill(-7.0f);
  std::string line = text;
  PPRDLN(0, format, count, line, s.digits, s.record, s.values, s.status);
  return s;
}

struct LineCase {
  std::string text;
  int format;
  int record;
  int status;
  std::vector<float> values;  // the first values; the rest must be unset
  const char* why;
};

TEST(PropertyLineSplitter, SplitsRecordNumberAndValues) {
  // Statuses and fields follow from counting columns from 1. In "311  1.0 MAYBE 5.0" the word
  // starts in column 10, hence status 10, and the 5.0 behind it is lost. In "311 12345678905.0"
  // the first fixed field is columns 5 to 14, which leaves 5.0 for the second. The 7.0 behind 70
  // blanks stands in columns 74 to 76, beyond a width of 72 but within 80.
  const std::vector<LineCase> cases = {
      {" 311A 1.0 2.0",
       72,
       311,
       -1,
       {1.0f, 2.0f},
       "indented line: record in columns 2-4, status -1"},
      {"311A 1,,3", 72, 311, 0, {1.0f, kU, 3.0f}, "two commas leave a value not given between"},
      {"311  1.5-3  2D-2", 72, 311, 0, {0.0015f, 0.02f}, "sign exponent and D exponent"},
      {"311   *   4.0", 72, 311, 0, {kU, 4.0f}, "an asterisk field is not given"},
      {"311  YES 5.0 NEIN", 72, 311, 0, {1.0f, 5.0f, 0.0f}, "yes and no words read 1 and 0"},
      {"311  OK,2",
       72,
       311,
       0,
       {1.0f, kU, 2.0f},
       "a word stops at the comma, which then starts an empty field"},
      {"311  1.0 MAYBE 5.0", 72, 311, 10, {1.0f}, "another word stops the line at its column"},
      {"311       1.0       2.0", 2, 311, 0, {1.0f, 2.0f}, "fixed ten-column fields from column 5"},
      {"311 12345678905.0",
       2,
       311,
       0,
       {1234567890.0f, 5.0f},
       "fixed: a full field ends at its tenth column"},
      {" 311      1.0       2.0",
       2,
       311,
       -1,
       {1.0f, 2.0f},
       "fixed fields of an indented line start in column 6"},
      {"311" + std::string(70, ' ') + "7.0",
       72,
       311,
       0,
       {},
       "free format reads no further than column 72"},
      {"311" + std::string(70, ' ') + "7.0",
       80,
       311,
       0,
       {7.0f},
       "a wider format reads to column 80"},
      {"311" + std::string(70, ' ') + "7.0", 200, 311, 0, {7.0f}, "the width is clamped to 80"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.why);
    const Split s = split(c.text, c.format);
    EXPECT_EQ(s.record, c.record);
    EXPECT_EQ(s.status, c.status);
    for (std::size_t k = 0; k < s.values.size(); ++k) {
      // Places past the listed values must hold the unset mark, which also shows that the -7 fill
      // was overwritten in all twelve.
      const float want = k < c.values.size() ? c.values[k] : kU;
      EXPECT_FLOAT_EQ(s.values[k], want) << "value " << k + 1;
    }
  }
}

TEST(PropertyLineSplitter, InvalidRecordNumbersTouchNoValue) {
  struct Case {
    const char* text;
    int status;
    std::array<int, 3> digits;
    const char* why;
  };
  // The three codes come from a character table: a digit here gives its own value, a blank 15, an
  // asterisk 16, and a character outside the table -1. For the indented comment they are taken
  // from columns 2 to 4, that is asterisk, blank and c.
  const Case cases[] = {
      {"31X 1.0", 3, {3, 1, -1}, "a letter in the third record column"},
      {"3A1 1.0", 2, {3, -1, 1}, "a letter in the second record column"},
      {"X11 1.0", 0, {-1, 1, 1}, "a first character outside the table leaves the status"},
      {"START KELD6", 0, {11, -1, -1}, "a control line"},
      {" * comment", -1, {16, 15, -1}, "an indented comment line"},
      {"30 1.0", 3, {3, 0, 15}, "a blank third record column"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Split s = split(c.text);
    EXPECT_EQ(s.record, 0);
    EXPECT_EQ(s.status, c.status);
    EXPECT_EQ(s.digits(1), c.digits[0]);
    EXPECT_EQ(s.digits(2), c.digits[1]);
    EXPECT_EQ(s.digits(3), c.digits[2]);
    for (float v : s.values)
      EXPECT_EQ(v, -7.0f);
  }
}

TEST(PropertyLineSplitter, ReadsFromAUnitUntilEndOfFile) {
  installPropertyServices();
  ASSERT_TRUE(io::openUnitMemory(45, "bank"));
  ASSERT_TRUE(io::writeRecord(45, "402 1.0 2.0"));
  ASSERT_TRUE(io::writeRecord(45, " 403A 3.0"));
  // Writing leaves the unit behind the last record, so it has to go back before the first read.
  ASSERT_TRUE(io::rewindUnit(45));

  std::string line(80, 'x');
  FArray<int, 3> digits;
  int record = 0;
  int status = 0;
  std::array<float, 3> v{};
  PPRDLN(45, 72, 3, line, digits, record, v, status);
  EXPECT_EQ(record, 402);
  EXPECT_EQ(status, 0);
  // The 11 characters read are padded with 69 blanks to 80 columns, and none of the x filling
  // survives.
  EXPECT_EQ(line, "402 1.0 2.0" + std::string(69, ' '));
  EXPECT_FLOAT_EQ(v[1], 2.0f);

  PPRDLN(45, 72, 3, line, digits, record, v, status);
  EXPECT_EQ(record, 403);
  EXPECT_EQ(status, -1);
  EXPECT_FLOAT_EQ(v[0], 3.0f);
  // The second line has one value; the 2.0 of the first must not stay behind in the next place.
  EXPECT_EQ(v[1], kU);

  // End of file: status 100 and nothing else changes.
  const std::string before = line;
  PPRDLN(45, 72, 3, line, digits, record, v, status);
  EXPECT_EQ(status, 100);
  EXPECT_EQ(record, 403);
  EXPECT_EQ(line, before);
  EXPECT_FLOAT_EQ(v[0], 3.0f);
  // There is no fixture to close units, and the next test opens unit 45 again.
  io::closeUnit(45);
}

TEST(PropertyLineSplitter, FixedFormatLineIsReadToColumn64) {
  installPropertyServices();
  ASSERT_TRUE(io::openUnitMemory(45, "deck"));
  ASSERT_TRUE(
      io::writeRecord(45, "305" + std::string(58, ' ') + "1.0" + std::string(10, ' ') + "9"));
  ASSERT_TRUE(io::rewindUnit(45));
  std::string line;
  FArray<int, 3> digits;
  int record = 0;
  int status = 0;
  std::array<float, 6> v{};
  // Six fields of ten columns from column 5 end at column 64. The 1.0 stands in columns 62 to 64,
  // the end of the sixth field, and the 9 in column 75 is cut off.
  PPRDLN(45, 2, 6, line, digits, record, v, status);
  EXPECT_EQ(line.size(), 80u);
  EXPECT_EQ(line.substr(64), std::string(16, ' ')) << "columns beyond the width are not kept";
  EXPECT_FLOAT_EQ(v[5], 1.0f);
  io::closeUnit(45);
}

}  // namespace
}  // namespace keld::engine
