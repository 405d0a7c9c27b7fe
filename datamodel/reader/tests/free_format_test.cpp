// Free-format lines into the fixed form, and the START line's format word.

#include <gtest/gtest.h>

#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "datamodel/reader/reader_routines.h"

namespace keld::datamodel {
namespace {

TEST(FreeToFixed, RecordLinesByTheirTokens) {
  const struct {
    const char* line;
    const char* fixed;
  } cases[] = {
      // A nine-character middle value gets one blank; a ten-character last none.
      {"104 123456789 1234567890", "104  1234567891234567890"},
      {"102 1 2 2 1", "102          1         2         2         1"},
      {"105 4 / * 1", "105          4         *         *         1"},
      {"106 7", "106          7"},
      {"107", "107           "},  // four columns and ten blanks
      {"203B 12000.", "203B    12000."},
      // Copied unchanged (trimmed): the block key lines.
      {"101 GEOM S GEOMETRY", "101 GEOM S GEOMETRY"},
      {"201 PROC S TUBESIDE", "201 PROC S TUBESIDE"},
      // First four characters without a number: nothing.
      {"* comment", ""},
      // A wide middle value keeps its single value in ten columns.
      {"110 0.00000012345 2", "110  1.2345E-7         2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string line = c.line;
    EXPECT_EQ(convertFreeToFixedOrRaise(line, "KELD"), c.fixed);
  }
}

TEST(FreeToFixed, WideValuesReadBackToTheSameSingle) {
  for (const char* token : {"123456.7891", "-1.2345E-05", "0.00000012345", "12345678901",
                            "-98765.43219", "3.14159265358979", "-1234567.891"}) {
    SCOPED_TRACE(token);
    std::string line = std::string("110 ") + token + " 2";
    const std::string fixed = convertFreeToFixedOrRaise(line, "KELD");
    ASSERT_GE(fixed.size(), 14u);
    EXPECT_EQ(static_cast<float>(readLeadingNumber(fixed.substr(4, 10))),
              static_cast<float>(readLeadingNumber(token)));
    EXPECT_EQ(trimBlanks(fixed.substr(14, 10)), "2");  // the next field keeps its place
  }
}

TEST(FreeToFixed, ValuesThatCannotFitAreErrorsNamingTheValue) {
  DBDataSet ds;
  for (const char* text : {"110 ABCDEFGHIJK 2", "110 1 ABCDEFGHIJK"}) {
    SCOPED_TRACE(text);
    std::string line = text;
    try {
      convertFreeToFixedOrRaise(line, "KELD");
      ADD_FAILURE() << "converted";
    } catch (const DatabaseError& e) {
      EXPECT_NE(std::string(e.what()).find("ABCDEFGHIJK"), std::string::npos);
    }
    std::string result = "kept";
    ds.ErrorReadingInputFile = false;
    sb_ConvertFreeToFixed(line, result, ds);
    EXPECT_TRUE(ds.ErrorReadingInputFile);
    EXPECT_EQ(result, "kept");
  }
}

TEST(FreeToFixed, StartLineFormatWord) {
  const struct {
    const char* line;
    const char* fixed;
  } cases[] = {
      {"START KELD6 FRE B SIMU  EX01", "START KELD6 FIX B SIMU  EX01"},
      // Two blanks after FRE: the rest moves left, the last character stays twice.
      {"START KELD6 FRE  B SIMU  EX01", "START KELD6 FIX B SIMU  EX011"},
      // Neither FIX nor FRE: the format word becomes FIX.
      {"START KELD6 XYZ B SIMU  EX01", "START KELD6 FIX B SIMU  EX01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string line = c.line;
    EXPECT_EQ(convertFreeToFixedOrRaise(line, "KELD"), c.fixed);
    EXPECT_EQ(line, c.fixed);
  }
  std::string tooShort = "START KELD6 FRE";
  EXPECT_THROW(convertFreeToFixedOrRaise(tooShort, "KELD"), DatabaseError);
}

}  // namespace
}  // namespace keld::datamodel
