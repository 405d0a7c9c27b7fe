/*
 * Feeds single deck lines to the number reader RDNUMB and the line splitter splitDeckLine and
 * compares the results with tables of expected values. The first tests call RDNUMB directly on a
 * field that starts in column 5. The later ones go through split(), which returns a DeckLine with
 * the record number, sub-record, status and six values, and expectValues(), which compares those
 * values from field 1 on. Fin-data names leave the splitter by a separate array that the caller
 * may keep from one line to the next. The last test covers integerPart, which turns a value read
 * from the deck into an int.
 */
#include "engine/control/deck_line.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/common/value_helpers.h"

namespace keld::engine {
namespace {

bool unset(float v) { return VALSET(v) == 0; }

// One row of the number table. Columns count from 1 on the whole line, not within the field: the
// test puts four record columns in front, so character n of `text` stands in column 4 + n. The D
// of "2.0D3" is character 4, hence error column 8.
struct NumberCase {
  int width;         // read-width word
  const char* text;  // field text from column 5
  float value;       // ignored when not given
  bool given;
  int errorColumn;  // 0 = none
  const char* why;
};

// Fixed format is the read-width word 2, free format 1.
constexpr int kFix = kWidthFixed;
constexpr int kFree = kWidthFree;

// `given` and `errorColumn` are separate results: an asterisk, a blank field or a lone sign gives
// no number and no error either. The overflow rule counts the digits of the exponent too: 1E33 has
// three digits and 33 + 3 + 1 = 37 is allowed, while 1E34 gives 38 and fails at its last digit,
// column 8. Small numbers follow another rule: 1.2E-38 is still a normal single and is kept,
// 1.17E-38 lies just below the smallest one and reads as 0, which counts as given.
const NumberCase kNumbers[] = {
    {kFix, "1.5-3", 1.5e-3f, true, 0, "a sign after the digits starts the exponent"},
    {kFix, "1.5E-3", 1.5e-3f, true, 0, "E starts the exponent"},
    {kFix, "-1.25E+2", -125.0f, true, 0, "signs of the number and of the exponent"},
    {kFix, "2.0D3", 0.0f, false, 8, "D is not an exponent letter"},
    {kFix, "1E33", 1e33f, true, 0, "exponent 33 with three digits stays within 37"},
    {kFix, "1E34", 0.0f, false, 8, "exponent + digits + 1 beyond 37 is not given"},
    {kFix, "1E38", 0.0f, false, 8, "an exponent above 37 is an error at its digit"},
    {kFix, "1E39", 0.0f, false, 8, "likewise 39"},
    {kFix, "1.2E-38", 1.2e-38f, true, 0, "a negative exponent cannot overflow: the nearest float"},
    {kFix, "1E-38", 0.0f, true, 0, "below the smallest normal single: 0, never a subnormal"},
    {kFix, "1E-45", 0.0f, true, 0, "the smallest subnormal single's size: 0"},
    {kFix, "-1E-40", 0.0f, true, 0, "a negative subnormal: 0"},
    {kFix, "1.17E-38", 0.0f, true, 0, "just below the smallest normal single: 0"},
    {kFix, "0.0E-40", 0.0f, true, 0, "zero with a negative exponent"},
    {kFix, "1E-310", 0.0f, true, 0, "a number below the floats reads as 0, not as no number"},
    {kFree, "12345678901234567890", 1.2345678901234567890e19f, true, 0, "20 digits are read"},
    {kFree, "123456789012345678901", 0.0f, false, 25, "the 21st digit is an error"},
    {kFree, "12345678901234567890123", 0.0f, false, 25, "23 digits: the error stays at the 21st"},
    {kFix, "*", 0.0f, false, 0, "an asterisk is not given"},
    {kFix, "*****", 0.0f, false, 0, "a run of asterisks is not given"},
    {kFix, "", 0.0f, false, 0, "a blank field is not given"},
    {kFix, "      42", 42.0f, true, 0, "blanks before the first digit are skipped"},
    {kFix, "+7", 7.0f, true, 0, "a plus sign"},
    {kFix, "- 7", -7.0f, true, 0, "a blank between sign and digits is skipped"},
    {kFix, "--7", 0.0f, false, 6, "a second sign before the digits"},
    {kFix, "1.2.3", 0.0f, false, 8, "a second decimal point"},
    {kFix, "1E2E3", 0.0f, false, 8, "a second E"},
    {kFix, "1E5-3", 0.0f, false, 8, "a sign inside the exponent"},
    {kFix, "1E2.5", 0.0f, false, 8, "a point in the exponent"},
    {kFix, ".5", 0.5f, true, 0, "no digit before the point"},
    {kFix, "5.", 5.0f, true, 0, "no digit after the point"},
    {kFix, "0.1", 0.1f, true, 0, "the float nearest to the decimal number"},
    {kFix, "0.0033", 0.0033f, true, 0, "nearest float of a small fraction"},
    {kFix, "273.15", 273.15f, true, 0, "nearest float of a temperature offset"},
    {kFix, "-", 0.0f, false, 0, "a sign alone is not given"},
    {kFix, "12X", 0.0f, false, 7, "a letter after the digits"},
    {kFix, "1 2", 1.0f, true, 0, "a blank after the digits ends the number"},
};

TEST(DeckNumber, ReadsFieldsAsTheDeckDefines) {
  for (const NumberCase& c : kNumbers) {
    SCOPED_TRACE(std::string(c.why) + ": \"" + c.text + "\"");
    const std::string line = "110 " + std::string(c.text);
    int last = 0;
    float value = 0.0f;
    // Starts at -1, which no row expects, so RDNUMB has to write the error word even when there is
    // no error.
    int error = -1;
    RDNUMB(c.width, line, 5, last, value, error);
    EXPECT_EQ(error, c.errorColumn);
    if (c.given) {
      // This check allows a difference of four units in the last place, the next one none. A value
      // built up digit by digit with rounding errors passes here and fails there, which tells a
      // rounding slip from a wrong number.
      EXPECT_FLOAT_EQ(value, c.value);
      EXPECT_EQ(value, c.value) << "the nearest float, not an accumulated one";
    } else {
      EXPECT_TRUE(unset(value)) << value;
    }
  }
}

TEST(DeckNumber, FixedFieldsAreTenColumnsAndFreeScansToTheReadWidth) {
  int last = 0;
  float value = 0.0f;
  int error = 0;
  // Digits in columns 5-16: a fixed field ends at column 14.
  const std::string line = "110 123456789012";
  RDNUMB(kFix, line, 5, last, value, error);
  // Neither this number nor the twelve-digit one below fits the 24-bit significand of a float. The
  // literals are rounded to the nearest float, and the reader has to arrive at the same one.
  EXPECT_EQ(value, 1234567890.0f);
  EXPECT_EQ(last, 14);
  RDNUMB(kFree, line, 5, last, value, error);
  EXPECT_EQ(value, 123456789012.0f);
  EXPECT_EQ(last, 17) << "the blank that ends the number is used";

  // The scan never reaches beyond column 64 after the START line, nor 80 before it.
  const std::string longLine = "110" + std::string(57, ' ') + "123456789";
  // The record number and the blanks fill columns 1-60, so the nine digits stand in columns 61-69.
  // A scan that stops at column 64 gets four of them, one that may go on to column 80 gets all
  // nine.
  RDNUMB(kFree, longLine, 5, last, value, error);
  EXPECT_EQ(value, 1234.0f) << "digits from column 65 on are not read";
  EXPECT_EQ(last, 64);
  RDNUMB(kWidthBeforeStart, longLine, 5, last, value, error);
  EXPECT_EQ(value, 123456789.0f);
}

// A fixed-format record line: the record columns, then each field
// right-justified in ten columns.
std::string fixedLine(const std::string& head, std::initializer_list<std::string> fields) {
  std::string t = head;
  // A field may have at most ten characters, because the padding 10 - f.size() is computed
  // unsigned. With a head of four columns the fields end in columns 14, 24 and so on up to 64.
  for (const std::string& f : fields)
    t += std::string(10 - f.size(), ' ') + f;
  return t;
}

// Splits a line after the START line.
DeckLine split(const std::string& text, int width, FArray<std::string, 4>* names = nullptr) {
  // Blank names for callers that do not look at them. A caller that passes its own array keeps it
  // across calls, which the name test needs to see what a line leaves untouched.
  FArray<std::string, 4> own;
  own.fill(std::string(10, ' '));
  DeckLine line;
  splitDeckLine(text, width, names ? *names : own, line);
  return line;
}

// Compares from field 1 on and stops at the end of `want`; fields beyond a shorter list are not
// checked.
void expectValues(const DeckLine& line, std::initializer_list<float> want) {
  int k = 1;
  for (float w : want) {
    SCOPED_TRACE("field " + std::to_string(k));
    // The exact comparison is sound here because the tests write the constant kUnset itself into
    // the list. The value that was read is judged by VALSET instead.
    if (w == kUnset) {
      EXPECT_TRUE(unset(line.values(k))) << line.values(k);
    } else {
      EXPECT_FLOAT_EQ(line.values(k), w);
    }
    ++k;
  }
}

TEST(DeckLine, FreeFormatFieldsFollowEachOther) {
  // Two commas with nothing between them hold an empty field, so 3 lands in field 3. Further down,
  // a comma followed by blanks counts as one separator, and a run of asterisks takes one field.
  expectValues(split("110 1,,3", kFree), {1, kUnset, 3, kUnset, kUnset, kUnset});
  expectValues(split("110 1 2 3 4 5 6", kFree), {1, 2, 3, 4, 5, 6});
  expectValues(split("110 1/2/3", kFree), {1, 2, 3, kUnset, kUnset, kUnset});
  expectValues(split("110 1, 2,  3", kFree), {1, 2, 3, kUnset, kUnset, kUnset});
  expectValues(split("110 * 5 *** 6", kFree), {kUnset, 5, kUnset, 6, kUnset, kUnset});
  // The minus directly behind 1.5 starts an exponent and gives 0.0015; the minus after the blank
  // starts the second field.
  expectValues(split("110 1.5-3 -2", kFree), {1.5e-3f, -2, kUnset, kUnset, kUnset, kUnset});
  expectValues(split("102 YES 5 no,7", kFree), {1, 5, 2, 7, kUnset, kUnset});
}

// Field k covers columns 10k - 5 to 10k + 4, whatever stands there. In the last line the digits
// 1234 begin in column 15 and are therefore field 2, although nothing separates them from the ten
// digits before.
TEST(DeckLine, FixedFormatFieldsAreTenColumnsEach) {
  const std::string t = fixedLine("110 ", {"0.0033", "0.0254", "1", "1", "*", "2"});
  expectValues(split(t, kFix), {0.0033f, 0.0254f, 1, 1, kUnset, 2});
  // Digits that run across a field boundary are split by it.
  expectValues(split("110 12345678901234", kFix), {1234567890.0f, 1234, kUnset});
}

// The first field whose number is too small for a normal single (it reads
// as 0) and the column where it begins, for the reader's warning.
TEST(DeckLine, TheFirstFieldTooSmallForASingleIsNamed) {
  struct Case {
    std::string line;
    int form;
    int field;
    int column;
    const char* why;
  };
  // The column is where the number begins, not where its field does: "1E-40" is right-justified in
  // columns 15-24 and so starts in column 20. Zero written with a large negative exponent is a
  // true zero and is not reported; field 0 and column 0 mean that there is nothing to report.
  const Case cases[] = {
      {fixedLine("110 ", {"1", "1E-40", "-1E-45"}), kFix, 2, 20, "the first of two, a subnormal"},
      {fixedLine("110 ", {"1E-310"}), kFix, 1, 9, "below the subnormals"},
      {fixedLine("110 ", {"0E-400", "1.2E-38", "0.000"}), kFix, 0, 0, "zero and normal singles"},
      {"110 1 2 1.5-39", kFree, 3, 9, "free format, the exponent after a sign"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const DeckLine line = split(c.line, c.form);
    EXPECT_EQ(line.tinyField, c.field);
    EXPECT_EQ(line.tinyColumn, c.column);
    // The values count from 1, so a tinyField of 0 must not be used as an index.
    if (c.field > 0) {
      EXPECT_EQ(line.values(c.field), 0.0f);
    }
  }
}

TEST(DeckLine, IndentedLineMovesEveryColumnByOne) {
  // Record 108 in columns 2-4, letter A in column 5, fields from column 6; the
  // sixth field is cut to columns 56-64.
  const std::string t = fixedLine(" 108A", {"11", "1", "22", "2", "33", "345678"});
  // Five head columns and six fields of ten make 65. The last digit of 345678 stands in column 65,
  // outside the columns read, which leaves 34567.
  ASSERT_EQ(t.size(), 65u);
  const DeckLine line = split(t, kFix);
  EXPECT_EQ(line.record, 108);
  EXPECT_EQ(line.subRecord, 1);
  EXPECT_EQ(line.status, -1);
  expectValues(line, {11, 1, 22, 2, 33, 34567});
}

TEST(DeckLine, ColumnsBeyondTheReadWidthAreBlank) {
  // The head and the six fields fill columns 1-64 exactly, so the X characters begin in column 65,
  // directly behind the 6. Reading one column too many would spoil the sixth field.
  const std::string t = fixedLine("110 ", {"1", "2", "3", "4", "5", "6"}) + std::string(16, 'X');
  const DeckLine line = split(t, kFix);
  expectValues(line, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(line.status, 0);
  EXPECT_EQ(line.text.substr(64), std::string(16, ' '));
  EXPECT_EQ(split(t, kWidthBeforeStart).text, t) << "before START 80 columns are read";
}

TEST(DeckLine, KindsAndRecordNumbers) {
  struct Case {
    const char* text;
    int code1;
    int record;
    int subRecord;
    int status;
  };
  // A positive status is the column of the first character that does not fit a record number: 2
  // for "1X3", 3 for "12X". The status -1 marks an indented or blank line and is no error. The
  // sub-record is the place of a capital letter in the alphabet, so W gives 23; a small letter
  // gives 0.
  const Case cases[] = {
      {"START KELD6 FIX B SIMU", kCodeStart, 0, 0, 0},
      {"EXEC", kCodeExec, 0, 0, 0},
      {"CHAN", kCodeChan, 0, 0, 0},
      {"FINISH", kCodeFinish, 0, 0, 0},
      {" FINISH", kCodeFinish, 0, 0, -1},
      {"", kCodeBlank, 0, 0, -1},
      {"* a comment", kCodeComment, 0, 0, 0},
      {" * an indented comment", kCodeComment, 0, 0, -1},
      {"X123", -1, 0, 0, 1},
      {"1X3", 1, 0, 0, 2},
      {"12X", 1, 0, 0, 3},
      {"000", 0, 0, 0, 0},
      {"711", 7, 711, 0, 0},
      {"603W", 6, 603, 23, 0},
      {"603a", 6, 603, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const DeckLine line = split(c.text, kFix);
    EXPECT_EQ(line.code1, c.code1);
    EXPECT_EQ(line.record, c.record);
    EXPECT_EQ(line.subRecord, c.subRecord);
    EXPECT_EQ(line.status, c.status);
  }
}

TEST(DeckKeyword, ValuesByRecord) {
  struct Case {
    int record;
    const char* field;  // free-format field text
    float value;        // kUnset = not given
  };
  // The same letter depends on the record: D is 4 in record 160 and 3 in record 105, and T is 1 in
  // record 105 but unknown in 160 and 102. Whole words are accepted in the spellings YES, Yes and
  // yes; a mixed yEs or a shortened YE is not given.
  const Case cases[] = {
      {10, "YES", 1},       {10, "Yes", 1}, {10, "yes", 1}, {10, "Y", 1},        {10, "y", 1},
      {10, "NO", 2},        {10, "No", 2},  {10, "n", 2},   {10, "S", 1},        {10, "b", 2},
      {10, "M", 3},         {10, "f", 1},   {10, "I", 3},   {10, "yEs", kUnset}, {10, "YE", kUnset},
      {10, "NOPE", kUnset}, {160, "A", 1},  {160, "c", 3},  {160, "D", 4},       {160, "K", 5},
      {160, "T", kUnset},   {102, "A", 1},  {102, "v", 2},  {102, "T", kUnset},  {105, "T", 1},
      {105, "g", 2},        {105, "D", 3},  {105, "W", 4},  {105, "x", 5},       {105, "V", kUnset},
      {105, "K", kUnset},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.record) + " " + c.field);
    char rec[4];
    // Padded to three digits, since the record number has to fill columns 1-3: 10 becomes "010".
    std::snprintf(rec, sizeof rec, "%03d", c.record);
    const DeckLine line = split(std::string(rec) + " " + c.field + " 9", kFree);
    if (c.value == kUnset) {
      EXPECT_TRUE(unset(line.values(1)));
      EXPECT_GT(line.status, 0) << "the column of the word stays as the line status";
    } else {
      EXPECT_EQ(line.values(1), c.value);
      EXPECT_EQ(line.status, 0);
    }
  }
}

TEST(DeckKeyword, AKeywordEndsAtABlankCommaOrSlash) {
  expectValues(split("011 Y,N/YES 4", kFree), {1, 2, 1, 4, kUnset, kUnset});
  // The first comma ends the word, and the second one then closes an empty field 2; it must not be
  // swallowed with the first.
  expectValues(split("011 Y,,5", kFree), {1, kUnset, 5, kUnset, kUnset, kUnset});
}

TEST(DeckName, FinDataNamesOfRecords250And258) {
  FArray<std::string, 4> names;
  names.fill(std::string(10, ' '));
  // The names are items 4 and 6 of record 250 and items 2 and 4 of record 258. Blanks inside a
  // name are dropped and the rest is padded to ten characters, so "FIN A 1" becomes "FINA1" and
  // five blanks. The extra "345" begins in column 65 and must not reach the second name.
  split(fixedLine("250 ", {"3", "1", "1111", "FIN A 1", "1111", "LONGNAME12"}) + "345", kFix,
        &names);
  EXPECT_EQ(names(1), "FINA1     ");
  EXPECT_EQ(names(2), "LONGNAME12") << "a fixed field ends at column 64";
  split(fixedLine("258 ", {"1111", "*", "1111", ""}), kFix, &names);
  // In a name item an asterisk is text and is kept, unlike in a numeric field, where it means not
  // given.
  EXPECT_EQ(names(3), "*         ");
  EXPECT_EQ(names(4), "          ");
  EXPECT_EQ(names(1), "FINA1     ") << "other records leave the names alone";

  // In free format a name is one word; the next field follows it.
  const DeckLine line = split("250 3 1 1111 FINDATA01 7 FIN-B,1234567890123", kFree, &names);
  EXPECT_EQ(names(1), "FINDATA01 ");
  EXPECT_EQ(names(2), "FIN-B     ");
  // The name items 4 and 6 stay not given among the values, as their text goes to the names alone.
  // The 7 between them shows that the scan resumed at the right place, and what follows the sixth
  // field is ignored.
  expectValues(line, {3, 1, 1111, kUnset, 7, kUnset});
  // An old name put in on purpose: the next line ends after item 2, so it must blank name 4 and
  // not leave the text of an earlier line there.
  names(4) = "OLD       ";
  split("258 1111 12", kFree, &names);
  EXPECT_EQ(names(3), "12        ");
  EXPECT_EQ(names(4), "          ") << "a name item that the line does not reach is blank";
}

TEST(DeckValue, IntegerPartNeverOverflows) {
  EXPECT_EQ(integerPart(2.9f), 2);
  EXPECT_EQ(integerPart(-2.9f), -2);
  // Converting a float beyond the int range is undefined in C++, so integerPart has to stop at the
  // limits itself. The lower limit is written as a difference because 2147483648 is no int
  // literal. A value not given becomes 0, so a caller that must tell it from a real 0 has to test
  // it before the conversion.
  EXPECT_EQ(integerPart(1e30f), 2147483647);
  EXPECT_EQ(integerPart(-1e30f), -2147483647 - 1);
  EXPECT_EQ(integerPart(kUnset), 0);
}

}  // namespace
}  // namespace keld::engine
