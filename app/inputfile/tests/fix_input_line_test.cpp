#include "app/inputfile/fix_input_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/util/case_shape.h"
#include "datamodel/model/number_text.h"

namespace keld::app {
namespace {

class FixInputLine : public ::testing::Test {
 protected:
  void SetUp() override { resetReadState(); }
};

std::string field(const std::string& text) { return std::string(10 - text.size(), ' ') + text; }

TEST_F(FixInputLine, StartLines) {
  struct Case {
    const char* line;
    const char* card;
  };
  const Case cases[] = {
      // FRE at column 13: FIX there, the rest from column 17; the line keeps its
      // length, so a text moved left leaves its last characters twice.
      {"START KELD6 FRE  U  run one", "START KELD6 FIX U  run onee"},
      {"START KELD6 FRE U", "START KELD6 FIX U"},
      {"START KELD6 fre U", "START KELD6 FIX U"},
      // A line too short to take FIX is widened to column 16.
      {"START", "START       FIX "},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    EXPECT_EQ(fn_sFixInputLine(line), c.card) << c.line;
    EXPECT_EQ(line, c.card) << "the caller's line is rewritten";
    EXPECT_FALSE(gbReadError);
  }
}

TEST_F(FixInputLine, RecordLines) {
  struct Case {
    const char* line;
    std::string card;
  };
  const Case cases[] = {
      {"110 2 0.75 /", "110 " + field("2") + field("0.75") + field("*")},
      {"110   2    /   5", "110 " + field("2") + field("*") + field("5")},
      {"110", "110 " + field("")},
      {"110A 1", "110A" + field("1")},
      // Records 1 to 5, the block headers and 9999 come back trimmed only.
      {"  1   title  text ", "1   title  text"},
      {"5 x", "5 x"},
      {"301  a   b", "301  a   b"},
      {"901", "901"},
      {"9999  end", "9999  end"},
      // A two-character record number: the first value's digit joins the head.
      {"12 5 7", "12 5" + field("7")},
      // A field of ten characters: kept whole in the middle and at the end.
      {"110 0.12345678 1", "110 0.12345678" + field("1")},
      {"110 1 0.12345678", "110 " + field("1") + "0.12345678"},
      {"110 abcdefghij 1", "110 abcdefghij" + field("1")},
      // Longer numbers: the fewest digits that give the single back, else as
      // many digits as ten columns hold (the library's fitting).
      {"110 0.123456789012 1", "110 0.12345679" + field("1")},
      {"110 1234567890123 1", "110 " + field("1234568E6") + field("1")},
      {"110 -0.0000000123456789 1", "110 -1.2346E-8" + field("1")},
      {"110 -1.234567E-12 1", "110 -12346E-16" + field("1")},
      {"110 1 123456789012", "110 " + field("1") + "12345679E4"},
      {"000 1", ""},
      {"ABC 1", ""},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    EXPECT_EQ(fn_sFixInputLine(line), c.card) << c.line;
    EXPECT_EQ(line, c.line) << "a record line leaves the caller's line";
    EXPECT_FALSE(gbReadError) << c.line;
  }
}

TEST_F(FixInputLine, LinesThatCannotBeWritten) {
  const std::string cases[] = {
      "110 abcdefghijk 1",        // no number and too long for its field
      "110 1 abcdefghijk",        // the same as the last field
      "110 1.00000E+39 1",       // beyond the single range
      "110 " + std::string(100000, '1'),  // beyond the line's 16-bit positions
  };
  for (const std::string& c : cases) {
    resetReadState();
    std::string line = c;
    EXPECT_EQ(fn_sFixInputLine(line), "") << c.substr(0, 20);
    EXPECT_TRUE(gbReadError) << c.substr(0, 20);
  }
}

TEST(FitNumber, ReadsBackToTheValueRoundedToItsDigits) {
  const float values[] = {0.0F, 1.0F, -1.0F, 0.0001234567F, 1.2345678E-30F, -3.4028235E38F,
                          123456789.0F, -0.1234567F, 9.999999E9F, 1.17549435E-38F};
  for (float value : values) {
    const std::string text = fitNumberInTenColumns(value);
    EXPECT_LE(text.size(), 10U) << text;
    const double back = datamodel::readLeadingNumber(text);
    if (value != 0.0F) {
      EXPECT_NE(back, 0.0) << text;
    }
    // At least five significant digits survive in ten columns, four where the
    // engine's reader takes no more (exponents from 30 in size).
    const double size = std::abs(static_cast<double>(value));
    const bool wide = size > 0 && (size < 1E-29 || size > 1E29);
    EXPECT_NEAR(back, value, size * (wide ? 1E-3 : 1E-4)) << text;
    EXPECT_TRUE(datamodel::isNumericText(text)) << text;
  }
  EXPECT_EQ(fitNumberInTenColumns(0.0001234567F), "1.23457E-4");
  EXPECT_EQ(fitNumberInTenColumns(1.5F), "1.5");
}

}  // namespace
}  // namespace keld::app
