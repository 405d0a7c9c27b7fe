// Bad input to attaching: odd installation entries and input files that are
// no cases. Each gives a clear message or an empty case, never a crash.

#include <gtest/gtest.h>

#include <random>

#include "browser/logic/tests/browser_fixture.h"

namespace keld::browser {
namespace bad_input_test {

using testing::BrowserFixture;

// Attaches fresh browser cores to bad installation entries and to bad input files, using the
// registry, boxes and case folder of the fixture. A bad installation must make Attach answer false
// with a single box and leave no data set or tree. With a good installation a bad input file must
// still end in a data set and a tree.
class BadInput : public BrowserFixture {};

TEST_F(BadInput, InstallationEntriesThatNameNoInstallation) {
  testing::TempFolder empty;
  empty.write("afile", "x");
  const struct {
    std::string folder, reason;
  } cases[] = {
      {std::string(1 << 20, 'x'), "KELDDB.DAT was not found in "},
      {"/no/such/folder", "KELDDB.DAT was not found in /no/such/folder."},
      {empty.file("afile"), "KELDDB.DAT was not found in " + empty.file("afile") + "."},
      {empty.path(), "KELDDB.DAT was not found in " + empty.path() + "."},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Replaces the entry SetUp made under the same key, so the bad folder is the one found.
    registry.classes("Software\\Pellmark\\NORV\\KELD1310\\InstallLoc").setDefault(c.folder);
    BrowserCore b;
    // The number keeps the names apart, since copying onto an existing file would throw.
    b.InputFilename(copyCase(KELD_EXAMPLE_CASE, "c" + std::to_string(++n) + ".KDI"));
    boxes.texts.clear();
    EXPECT_FALSE(b.Attach());
    ASSERT_EQ(boxes.texts.size(), 1u);
    // Searching backwards from position 0 tests for a prefix. That lets the million-character
    // folder give a reason that stops before the path.
    EXPECT_EQ(boxes.texts[0].rfind("You need to install KELD1310 before continuing\n" + c.reason, 0),
              0u)
        << boxes.texts[0].substr(0, 200);
    EXPECT_EQ(b.m_objDataSet, nullptr);
    EXPECT_EQ(b.TreeView1.Count(), 0);
  }
}

TEST_F(BadInput, AnInputFileThatIsNoCaseGivesATreeOfTheEmptyCase) {
  testing::TempFolder cases;
  std::filesystem::create_directory(cases.file("folder.KDI"));
  std::string noise(4096, '\0');
  // The fixed seed gives the same noise in every run, so a failure can be repeated.
  std::mt19937 random(73);
  for (auto& c : noise) c = static_cast<char>(random());
  cases.write("noise.KDI", noise);
  for (const char* name : {"folder.KDI", "noise.KDI", "missing.KDI"}) {
    SCOPED_TRACE(name);
    BrowserCore b;
    // The new core does not share the fixture's settings, so it borrows the engine stub that SetUp
    // gave to the fixture's core.
    b.createEngine = core.createEngine;
    b.InputFilename(cases.file(name));
    try {
      b.Attach();
    } catch (const std::exception& e) {
      // Catching here reports the throw under the file's name instead of ending the test at once.
      ADD_FAILURE() << "Attach threw: " << e.what();
    }
    ASSERT_NE(b.m_objDataSet, nullptr);
    EXPECT_GT(b.TreeView1.Count(), 3);
  }
}

}  // namespace bad_input_test
}  // namespace keld::browser
