// The program's numbered texts as Qt-free code reads them, and the number
// text of captions.

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/util/number_text.h"
#include "app/util/string_resources.h"
#include "keld_test_paths.h"

namespace keld::app {
namespace {

// Leading and trailing blanks belong to the texts, so a reader that trims lines fails here; 1007
// must be absent, not stored empty.
TEST(StringResources, TheProgramTableKeepsItsBlanks) {
  const auto table = readStringResourceFile(KELD_SOURCE_DIR "/app/mainform/resources/strings.txt");
  EXPECT_EQ(table.at(1000), "Friction ");
  EXPECT_EQ(table.at(1045), " for Stream ");
  EXPECT_EQ(table.at(1049), "Ratio to maximum value for given property");
  EXPECT_EQ(table.at(1050), " composition");
  EXPECT_EQ(table.count(1007), 0u);
}

TEST(StringResources, ReadingNeedsAnInstalledReader) {
  // The reader is shared state, so it is cleared before the throw is expected and again at the
  // end.
  setStringResourceReader({});
  EXPECT_THROW(fn_sResString(1000), std::logic_error);
  setStringResourceReader([](int id) { return "text " + std::to_string(id); });
  EXPECT_EQ(fn_sResString(1006), "text 1006");
  setStringResourceReader({});
}

// A number that is not negative has a blank in the sign's place; -0.0 counts as zero although its
// sign bit is set.
TEST(NumberTexts, SignedNumberText) {
  EXPECT_EQ(signedNumberText(1), " 1");
  EXPECT_EQ(signedNumberText(-1), "-1");
  EXPECT_EQ(signedNumberText(0), " 0");
  EXPECT_EQ(signedNumberText(-0.0), " 0");
  EXPECT_EQ(signedNumberText(2.5), " 2.5");
  EXPECT_EQ(signedNumberText(-104), "-104");
}

}  // namespace
}  // namespace keld::app
