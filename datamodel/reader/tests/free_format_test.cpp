// Free-format lines into the fixed form, and the START line's format word.

#include <gtest/gtest.h>

#include <vector>

#include "datamodel/model/error.h"
#include "datamodel/model/number_text.h"
#include "datamodel/reader/reader_routines.h"
#include "platform/ui.h"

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
      {"110 0.00000012345 2", "110 1.2345E-07         2"},
      // Commas and slashes separate values as blanks do; one between two
      // separators is not given.
      {"109 92,5944.,6096./63.5 30.", "109         92     5944.     6096.      63.5       30."},
      {"104 1,,102.3", "104          1         *     102.3"},
      // An exponent without its letter, in the form of the line.
      {"109 92 5.944+3", "109         92   5.944+3"},
      // A text that is no number goes as the engine splits it: the three
      // characters of its keyword and one more, then on from there.
      {"110 ABCDEFGHIJK 2", "110       ABCD     EFGHI        JK         2"},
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

// A text the engine takes as not given that is too wide for a field is
// refused with a box naming it and written as not given.
TEST(FreeToFixed, AWideTextThatIsNoNumberIsRefusedAsNotGiven) {
  std::vector<std::string> shown;
  platform::Prompt old = platform::setPrompt([&](const std::string& text, const std::string&, int flags) {
    shown.push_back(text);
    return platform::defaultButton(flags);
  });
  std::string line = "110 123456789012Q 2";
  EXPECT_EQ(convertFreeToFixedOrRaise(line, "KELD"), "110          *         2");
  platform::setPrompt(std::move(old));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("123456789012Q"), std::string::npos) << shown[0];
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
