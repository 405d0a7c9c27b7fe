/*
 * Checks how numbers are written for the user and read back. The tests cover splitting a line into
 * tokens, shortening long values, the number patterns, reading with the user's separators, and the
 * format of check limits. Most results depend on gsDecimalSep and gsThousandSep, which tests set
 * directly; the fixture resets the program state around each test, so a comma set in one does not
 * reach the next.
 */
#include "app/util/number_text.h"

#include "app/util/tests/app_test_support.h"
#include "datamodel/model/error.h"

namespace keld::app {
namespace {

using testing::ProgramTest;

using NumberText = ProgramTest;

// Positions count from one and are moved on by the call. In "  ab cd" the first token ends at
// column 4, leaving 5; the second ends at 7, leaving 8, one past the end, where further calls give
// "" and stay.
TEST_F(NumberText, TokensOfALine) {
  const std::string line = "  ab cd";
  std::int16_t position = 1;
  EXPECT_EQ(fn_sGetNextToken(line, position), "ab");
  EXPECT_EQ(position, 5);
  EXPECT_EQ(fn_sGetNextToken(line, position), "cd");
  EXPECT_EQ(position, 8);
  EXPECT_EQ(fn_sGetNextToken(line, position), "");
  EXPECT_EQ(position, 8);

  const std::string withBreak = "ab\r\ncd";
  position = 3;
  EXPECT_EQ(fn_sGetNextToken(withBreak, position), "");
  EXPECT_EQ(position, 3) << "a carriage return ends the line and does not move";
  const std::string withTab = "a\tb c";
  position = 1;
  EXPECT_EQ(fn_sGetNextToken(withTab, position), "a\tb") << "a tab is part of a token";
  const std::string trailing = "ab   \r";
  position = 3;
  EXPECT_EQ(fn_sGetNextToken(trailing, position), "");
  EXPECT_EQ(position, 6) << "left on the carriage return after the blanks";
}

// The length of the general form decides. Up to ten characters stay as they are; 0.001234567 has
// eleven, so it loses its leading zero and is rounded to eight places, .00123457.
TEST_F(NumberText, FormatSignificantKeepsShortTextsAndShortensLongOnes) {
  struct FormatCase {
    float value;
    const char* text;
    const char* why;
  };
  const FormatCase kCases[] = {
      {1.5f, "1.5", "short texts unchanged"},
      {1234.56789f, "1234.568", "the general form has seven digits"},
      {0.000012346f, "1.2346E-05", "ten characters in exponent form"},
      {-0.000012346f, "-1.235E-05", "eleven: the negative exponent pattern"},
      {0.001234567f, ".00123457", "eleven characters, point in column 2"},
      {-0.01234567f, "-.0123457", "point in column 3: ##.#######, the sign before"},
      {-123456.7f, "-123456.7", "ten characters stay"},
      {-1234567.f, "-1234567", "whole numbers stay"},
      {-12345678.f, "-1.235E07", "a negative large value in exponent form"},
      {123456789.f, "1.2346E08", "the positive exponent pattern"},
  };
  for (const FormatCase& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(FormatSignificant(c.value), c.text);
  }
}

// The value 0.001234567 became .00123457 with a point; with a comma it takes the exponent form
// with three decimals instead.
TEST_F(NumberText, WithADecimalCommaLongTextsGetTheShortExponentPattern) {
  gsDecimalSep = ",";
  EXPECT_EQ(FormatSignificant(1.5f), "1,5");
  EXPECT_EQ(FormatSignificant(0.001234567f), "1,235E-03");
  EXPECT_EQ(FormatSignificant(-0.01234567f), "-1,235E-02");
}

// "E-00" writes a sign for negative exponents only, "E+00" for both. Half-way digits round away
// from zero, so 0.125 gives 0.13. Rounding can also raise the exponent: 9.99996 at four places
// becomes 10 and is written 1.E01. A "#" place drops a zero but the point stays, which leaves "."
// for 0.
TEST_F(NumberText, Patterns) {
  struct PatternCase {
    double value;
    const char* pattern;
    const char* text;
  };
  const PatternCase kCases[] = {
      {12.0, "#######.##", "12."},
      {0.5, "0.#######", "0.5"},
      {0.00123456, "0.#######", "0.0012346"},
      {1234.6, "#.###E-00", "1.235E03"},
      {1234.5, "#.###E-00", "1.235E03"},
      {0.125, "0.##", "0.13"},
      {0.000015, "#.###E+00", "1.5E-05"},
      {15000, "#.###E+00", "1.5E+04"},
      {9.99996, "#.####E-00", "1.E01"},
      {-2.5, "0.0", "-2.5"},
      {0, "#.###", "."},
  };
  for (const PatternCase& c : kCases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(formatNumberPattern(c.value, c.pattern), c.text);
  }
}

// Blanks inside a number are skipped, a trailing unit ends it, and D works as an exponent letter
// like E. Thousands separators are dropped wherever they stand, so "1.5" reads as 15 when the
// point is the thousands separator. &H1F is 16 + 15 = 31 and &O17 is 8 + 7 = 15.
TEST_F(NumberText, NumbersAreReadAsTheUserWritesThem) {
  struct ReadCase {
    const char* decimal;
    const char* thousands;
    const char* text;
    double value;
  };
  const ReadCase kCases[] = {
      {".", ",", "12,345.67", 12345.67},
      {".", ",", "", 0},
      {".", ",", "3.5 kW", 3.5},
      {".", ",", "3.5 m", 3.5},
      {".", ",", "1D2", 100},
      {".", ",", " - 2 5 . 5", -25.5},
      {".", ",", "1.5D3", 1500},
      {".", ",", "2E", 2},
      {".", ",", "&H1F", 31},
      {".", ",", "&O17", 15},
      {".", ",", "kW", 0},
      {",", ".", "1.234,5", 1234.5},
      {",", ".", "1.5", 15},
      {",", "\u202f", "1\u202f234,5", 1234.5},
  };
  for (const ReadCase& c : kCases) {
    SCOPED_TRACE(c.text);
    gsDecimalSep = c.decimal;
    gsThousandSep = c.thousands;
    EXPECT_DOUBLE_EQ(CIntlSafeDbl(c.text), c.value);
  }
}

TEST_F(NumberText, ASingleBeyondItsRangeIsAnOverflow) {
  EXPECT_FLOAT_EQ(CIntlSafeSng("3.4E38"), 3.4e38f);
  EXPECT_FLOAT_EQ(CIntlSafeSng("0.1"), 0.1f);
  // 1E39 fits a double but not a single, and 1E400 fits neither; both must end in the same kind of
  // error.
  for (const char* text : {"1E39", "-1E39", "1E400"}) {
    SCOPED_TRACE(text);
    try {
      CIntlSafeSng(text);
      ADD_FAILURE() << "no error";
    } catch (const datamodel::DatabaseError& e) {
      EXPECT_EQ(e.kind(), datamodel::ErrorKind::Overflow);
    }
  }
}

TEST_F(NumberText, LocalDecimalMinMaxAndNul) {
  gsDecimalSep = ",";
  std::string text = "1.2.3";
  sb_ToLocalDecimal(text);
  // Only the first point is replaced.
  EXPECT_EQ(text, "1,2.3");
  gsDecimalSep = ".";
  text = "1.2.3";
  sb_ToLocalDecimal(text);
  EXPECT_EQ(text, "1.2.3");
  EXPECT_EQ(fn_vMin(4, 4), 4);
  EXPECT_EQ(fn_vMax(-2, 7), 7);
  EXPECT_EQ(fn_vMin(-2, 7), -2);
  // The length 7 is needed: without it the string would end at the NUL and the test would have
  // nothing to cut.
  EXPECT_EQ(fn_sTrimAtNull(std::string("abc\0def", 7)), "abc");
  EXPECT_EQ(fn_sTrimAtNull2("abc"), "abc");
}

TEST_F(NumberText, SeparatorsComeFromTheNumericLocale) {
  testing::SeparatorScope locale(",", "\u202f");
  sb_ReadLocaleSeparators();
  EXPECT_EQ(gsDecimalSep, ",");
  EXPECT_EQ(gsThousandSep, "\u202f");
  // This separator takes three bytes in UTF-8 but counts as one character.
  EXPECT_EQ(characterCount(gsThousandSep), 1u);
}

}  // namespace
}  // namespace keld::app

namespace keld::app {
namespace {

// The column of the point chooses the pattern. 12345.67 has one and is rounded to "12346.", while
// 12345 has none and goes to the exponent form, 1.235E04. A negative value that needs the exponent
// form is put in parentheses instead of getting a minus sign.
TEST_F(NumberText, CheckLimitsAreFormattedByTheirPoint) {
  struct LimitCase {
    float value;
    const char* text;
  };
  const LimitCase kCases[] = {
      {0, "0"},
      {12.5f, "12.5"},
      {-12.5f, "-12.5"},
      {1234.5678f, "1235."},
      {12345.67f, "12346."},
      {0.012345f, ".012"},
      {12345, "1.235E04"},
      {1.5e-5f, "1.5E-05"},
      {1.2345e-5f, "1.2345E-05"},
      {-1.2346e-5f, "(1.235E-05)"},
      {-1234.5678f, "-1235."},
      {-0.012345f, "-.012"},
      {1234.5f, "1235."},  // a half-way digit rounds away from zero
      {12.125f, "12.13"},
      {-12.125f, "-12.13"},
  };
  for (const LimitCase& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(fn_sFormatCheckValue(c.value), c.text);
  }
}

// The pattern follows the position of a point in the text the user's
// separator writes: with a comma there is none, so a long value takes the
// exponent form; every point is written as the comma.
TEST_F(NumberText, CheckLimitsWithACommaAsDecimalSeparator) {
  gsDecimalSep = ",";
  // Short enough to keep its general form, so only the point changes to a comma.
  EXPECT_EQ(fn_sFormatCheckValue(12.5f), "12,5");
  EXPECT_EQ(fn_sFormatCheckValue(1234.5678f), "1,235E03");
  EXPECT_EQ(fn_sFormatCheckValue(1.2345e-5f), "1,2345E-05");
  EXPECT_EQ(fn_sFormatCheckValue(-1.2346e-5f), "(1,235E-05)");
}

}  // namespace
}  // namespace keld::app
