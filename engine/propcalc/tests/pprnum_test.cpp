/*
 * Checks PPRNUM, which reads one number from a text line, starting at a given column, and returns
 * the last column it looked at, the value and an error column. The format argument picks the
 * field: 2 reads ten fixed columns, while the larger values used here read free format up to a
 * last column. A caller walks along a line by starting the next read one column after the returned
 * last.
 */
#include "engine/propcalc/pprnum.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/common/value_helpers.h"

namespace keld::engine {
namespace pprnum_test {

constexpr float kU = kUnset;

struct FieldCase {
  std::string text;  // the field starts in column 1
  int format;
  // kU where the field is empty or bad; errpos tells the two apart.
  float value;
  // Counts the character that ended the field: "12.5" fills columns 1 to 4 and the blank in column
  // 5 ends it, so last is 5.
  int last;
  // Column of the character that made the field bad, 0 when it is good or empty. "1E38" fails on
  // its last digit in column 4, "1.0E37" only at the blank in column 7.
  int errpos;
  const char* why;
};

TEST(NumberFieldReader, ReadsFieldsAsThePackageDefines) {
  const FieldCase cases[] = {
      {"12.5", 72, 12.5f, 5, 0, "plain number, ended by the blank after it"},
      {"-1.5E3", 72, -1500.0f, 7, 0, "signed mantissa and E exponent"},
      {"2D-2", 72, 0.02f, 5, 0, "D is an exponent letter here"},
      {"1.5-3", 72, 0.0015f, 6, 0, "1.5 followed by -3 is 1.5E-3"},
      {"1.5+3", 72, 1500.0f, 6, 0, "a plus after the digits also starts the exponent"},
      {"+.5", 72, 0.5f, 4, 0, "sign and fraction without a whole part"},
      {"1.5E", 72, 1.5f, 5, 0, "an exponent letter without digits leaves the value unscaled"},
      {"1E30", 72, 1.0e30f, 5, 0, "a large exponent that passes the digit-count rule"},
      {"1E-30", 72, 1.0e-30f, 6, 0, "negative exponent"},
      {"   7", 72, 7.0f, 5, 0, "blanks before the first digit are skipped"},
      {"***", 72, kU, 4, 0, "asterisks are not given"},
      {"", 72, kU, 72, 0, "a blank field is not given, the scan runs to the last column"},
      {",5", 72, kU, 1, 0, "a comma before any digit is an empty field"},
      {"/5", 72, kU, 1, 0, "so is a slash"},
      {"1,3", 72, 1.0f, 2, 0, "a comma after the digits ends the number"},
      {"1.2.3", 72, kU, 4, 4, "a second point is bad"},
      {"1E2E3", 72, kU, 4, 4, "a second exponent letter is bad"},
      {"1E-3-", 72, kU, 5, 5, "a sign after exponent digits is bad"},
      {"1E38", 72, kU, 4, 4, "exponent 38 is out of single range"},
      {"1.0E37", 72, kU, 7, 7, "exponent 37 with four digits reaches 38 and is bad"},
      {"123456789012345678901", 72, kU, 21, 21, "twenty-one digits are bad at the twenty-first"},
      {"12345678901234567890123", 72, kU, 21, 21, "twenty-three digits too"},
      {"12345678901234567890", 72, 1.2345679e19f, 21, 0, "twenty digits are accepted"},
      {"ABC", 72, kU, 1, 1, "a letter is bad"},
      {"12345678905", 2, 1234567890.0f, 10, 0, "fixed format reads ten columns only"},
      {"         5", 2, 5.0f, 10, 0, "fixed field with the number at its end"},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.why);
    // No row expects -1 for last or errpos, so each call has to set both.
    int last = -1;
    int errpos = -1;
    float value = -7.0f;
    PPRNUM(c.format, c.text, 1, last, value, errpos);
    EXPECT_FLOAT_EQ(value, c.value);
    EXPECT_EQ(last, c.last);
    EXPECT_EQ(errpos, c.errpos);
  }
}

TEST(NumberFieldReader, FreeFormatFieldsFollowEachOther) {
  // "1,,3" read field after field: the next field starts after the last column looked at.
  const std::string line = "1,,3";
  std::vector<float> values;
  int start = 1;
  // The fields end at columns 2, 3, 5 and 72, so the starts are 1, 3, 4 and 6. The size limit also
  // ends the loop if last ever failed to advance.
  while (start <= 72 && values.size() < 4) {
    int last = 0;
    int errpos = 0;
    float v = 0.0f;
    PPRNUM(72, line, start, last, v, errpos);
    values.push_back(v);
    start = last + 1;
  }
  ASSERT_EQ(values.size(), 4u);
  EXPECT_FLOAT_EQ(values[0], 1.0f);
  EXPECT_EQ(values[1], kU);
  EXPECT_FLOAT_EQ(values[2], 3.0f);
  EXPECT_EQ(values[3], kU) << "the rest of the line is blank";
}

TEST(NumberFieldReader, ScanStopsAtTheLastColumn) {
  int last = 0;
  int errpos = 0;
  float v = 0.0f;
  // Free format reads to column max(format, 64): a digit in column 65 is beyond it.
  const std::string line = std::string(64, ' ') + "9";
  // max(10, 64) = 64, so the scan ends one column short of the 9; with 65 below, it just reaches
  // it.
  PPRNUM(10, line, 1, last, v, errpos);
  EXPECT_EQ(v, kU);
  EXPECT_EQ(last, 64);
  PPRNUM(65, line, 1, last, v, errpos);
  EXPECT_FLOAT_EQ(v, 9.0f);
  // A start beyond the last column scans nothing.
  PPRNUM(72, "5", 73, last, v, errpos);
  // Only the value and the error column are fixed for an empty scan; last is left open.
  EXPECT_EQ(v, kU);
  EXPECT_EQ(errpos, 0);
}

}  // namespace pprnum_test
}  // namespace keld::engine
