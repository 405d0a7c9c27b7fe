/*
 * Tests OPTTXT, which turns an option code and a table number into a padded text and its length,
 * and the description tables themselves. A list of cases drives accepted and rejected codes, and a
 * second test covers unknown table numbers. Both judge a call by its text and length, the
 * arguments it may rewrite and the counts of messages 5501 and 5502, which live in global state
 * and so need a reset before each call. The last test reads the tables directly through
 * descriptionTable.
 */
#include "engine/reports/description_tables.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/common/commons.h"
#include "engine/control/messages.h"
#include "engine/control/seams.h"
#include "platform/fileio.h"

namespace keld::engine {
namespace {

int occurrences(int number) {
  return messageRecords.records[static_cast<std::size_t>(messageIndex(number))].occurrences;
}

class DescriptionTables : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCommons();
    resetSeams();
    platform::closeAllUnits();
  }
  void TearDown() override { platform::closeAllUnits(); }
};

struct TextCase {
  int code;
  int table;
  const char* text;
  int length;
  int codeAfter;
  int tableAfter;
  int message;
  const char* why;
};

// UNSET alone does not mean a rejected code: code 0 of table 31 gives it without a message, while
// code 51 of table 24 gives it with 5502 and code 0.
const TextCase kTexts[] = {
    {2, -16, "SEPARATE FILE", 13, 2, 16, 0,
     "a negative table number is taken as its absolute value"},
    {7, 29, "UNSET", 5, 0, 29, 5502, "a code above the table records 5502 and gives code 0"},
    {-1, 8, "UNSET", 5, 0, 8, 5502, "a negative code records 5502"},
    {16, 8, "UNSET", 5, 0, 8, 5502, "fin type 16 is beyond the fifteen fin types"},
    {2, 19, "", 1, 2, 19, 0, "a blank text has the length 1"},
    {1, 21, "   INLINE", 9, 1, 21, 0, "leading blanks belong to the text"},
    {0, 22, "-", 1, 0, 22, 0, "the arrangement of an inline bank"},
    {2, 27, "BRITISH", 7, 2, 27, 0, "units of output"},
    {47, 24, "Cr+ Alloy 20Cb", 14, 47, 24, 0, "mixed case is kept"},
    {30, 24, "", 1, 30, 24, 0, "an unused material code is blank"},
    {50, 24, "", 1, 50, 24, 0, "the last accepted material code"},
    {51, 24, "UNSET", 5, 0, 24, 5502, "one past the last material code"},
    {1, 44, "OTHER CROSSFLOW TYPES", 21, 1, 44, 0, "a text as wide as its table"},
    {5, 44, "APPLICATION TYPE 5", 18, 5, 44, 0, "application codes up to 5 are accepted"},
    {6, 44, "AIR COOLED HEAT EXCH.", 21, 0, 44, 5502, "application code 6 is not"},
    {6, 6, "OTHER EXCHANGER TYPE", 20, 6, 6, 0, "an accepted code without a name of its own"},
    {0, 31, "UNSET", 5, 0, 31, 0, "table 31 code 0"},
    {5, 31, "X-SIDE", 6, 5, 31, 0, "table 31 code 5"},
    {4, 46, "DIST.+SEPARATION", 16, 4, 46, 0, "table 46 code 4"},
    {3, 48, "BOTH", 4, 3, 48, 0, "table 48 code 3"},
    {2, 15, "B DR-LV-02", 10, 2, 15, 0, "a louvre type with its report reference"},
};

TEST_F(DescriptionTables, ReturnTheOptionTextOfACode) {
  for (const TextCase& c : kTexts) {
    SCOPED_TRACE(c.why);
    // SetUp runs once for the whole loop, so without this reset the second rejected code would
    // find 5502 counted twice.
    resetCommons();
    // Copies, since OPTTXT writes the code and table back: table -16 returns as 16.
    int code = c.code;
    int table = c.table;
    std::string text;
    int length = 0;
    OPTTXT(code, table, text, length);
    // BRITISH, for example, must come back with 38 blanks after its 7 characters.
    EXPECT_EQ(text, std::string(c.text) + std::string(45 - std::string(c.text).size(), ' '));
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(code, c.codeAfter);
    EXPECT_EQ(table, c.tableAfter);
    EXPECT_EQ(occurrences(5502), c.message == 5502 ? 1 : 0);
    EXPECT_EQ(occurrences(5501), 0);
  }
}

TEST_F(DescriptionTables, UnknownTableRecords5501AndGivesBlanks) {
  for (int t : {49, -49, 0, 1000}) {
    SCOPED_TRACE(t);
    resetCommons();
    int code = 3;
    int table = t;
    // Starts non-blank so that the blanks expected below must come from the call.
    std::string text = "old";
    int length = 0;
    OPTTXT(code, table, text, length);
    EXPECT_EQ(text, std::string(45, ' '));
    EXPECT_EQ(length, 45);
    // Unlike a rejected code in a known table, the code is not set to 0.
    EXPECT_EQ(code, 3);
    EXPECT_EQ(occurrences(5501), 1);
    EXPECT_EQ(occurrences(5502), 0);
  }
}

// Every text fits the width its table prints it in (an entry wider than its
// table would push the page's columns); every table holds codes from 0.
TEST_F(DescriptionTables, EveryTextFitsItsTable) {
  for (int t = 1; t <= kDescriptionTableCount; ++t) {
    const DescriptionTable* d = descriptionTable(t);
    ASSERT_NE(d, nullptr) << t;
    EXPECT_FALSE(d->texts.empty()) << t;
    for (std::size_t c = 0; c < d->texts.size(); ++c) {
      EXPECT_LE(static_cast<int>(d->texts[c].size()), d->width) << "table " << t << " code " << c;
      // The empty check comes first because back() on an empty string is undefined.
      EXPECT_TRUE(d->texts[c].empty() || d->texts[c].back() != ' ') << "table " << t;
    }
  }
  EXPECT_EQ(descriptionTable(0), nullptr);
  EXPECT_EQ(descriptionTable(49), nullptr);
}

}  // namespace
}  // namespace keld::engine
