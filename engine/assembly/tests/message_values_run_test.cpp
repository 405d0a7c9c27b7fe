// A successful run prints every value its messages give: the X-side store
// example with its item 254.6 a word (warning 13, taken as not given) warns
// 4502 of the plenum depth, whose recommended minimum (some hundred
// kilometres here, from the bundle's loss coefficient the missing item
// leaves) is wider than its field and prints in the exponent form of the
// field's width, never as asterisks.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/assembly/tests/engine_run_support.h"
#include "keld_test_paths.h"
#include "platform/tests/fp_traps.h"
#include "platform/tests/test_folder.h"

namespace keld::engine {
namespace message_values_run_test {

using test::Lines;

TEST(MessageValues, AValueWiderThanItsFieldPrintsInAFormThatFits) {
  const std::string examples = std::string(KELD_SOURCE_DIR) + "/examples/";
  Lines deck = test::fileLines(examples + "xside_store.KDI");
  const auto line = std::find_if(deck.begin(), deck.end(),
                                 [](const std::string& l) { return l.rfind("254 ", 0) == 0; });
  ASSERT_NE(line, deck.end());
  line->resize(64, ' ');
  line->replace(54, 10, "       XYZ");
  platform::test::TestFolder folder;
  std::filesystem::copy_file(examples + "XSUSER.DAT", folder.file("XSUSER.DAT"));
  const std::string path = folder.file("CASE.KDI");
  test::writeLines(path, deck);
  test::startAssembledEngine(true);
  int result = 0;
  {
    platform::test::FpTraps traps;
    result = test::runDeck(path, folder.path());
  }
  test::stopAssembledEngine();
  EXPECT_EQ(result, -1) << "the run succeeds";
  const Lines errors = test::fileLines(folder.file("CASE.KDE"));
  const auto has = [&](const std::string& text) {
    return std::any_of(errors.begin(), errors.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(has(" ** WARNING   13 OCCURRED")) << "the word is named";
  const auto minimum = std::find_if(errors.begin(), errors.end(), [](const std::string& l) {
    return l.find("RECOMMENDED MINIMUM (") != std::string::npos;
  });
  ASSERT_NE(minimum, errors.end()) << "warning 4502";
  EXPECT_EQ(minimum->find('*'), std::string::npos) << *minimum;
  EXPECT_NE(minimum->find("RECOMMENDED MINIMUM (1.E+08 MM)"), std::string::npos) << *minimum;
}

}  // namespace message_values_run_test
}  // namespace keld::engine
