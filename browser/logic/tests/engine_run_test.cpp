// The run from the browser through the engine server registered in the
// test's own registry: the results file, the result panels, and the rule
// that an edited case no longer matches the results of its file.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "browser/logic/tests/browser_fixture.h"
#include "platform/automation.h"

namespace keld::browser {
namespace engine_run_test {

using testing::BrowserFixture;

class EngineRun : public BrowserFixture {
 protected:
  void SetUp() override {
    BrowserFixture::SetUp();
    ASSERT_EQ(platform::registerServerLibrary(
                  std::filesystem::canonical(KELD_SERVER_LIBRARY).string()),
              platform::S_OK);
  }
};

TEST_F(EngineRun, RunsTheCaseAndShowsMatchingResults) {
  // The registration recorded the installation where the databanks are.
  registry.classes("Software\\Pellmark\\NORV\\KELD1310\\InstallLoc").deleteValue();
  ASSERT_EQ(platform::registerServerLibrary(
                std::filesystem::canonical(KELD_SERVER_LIBRARY).string()),
            platform::S_OK);
  auto owned = std::make_unique<BrowserCore>();  // with the real engine creation
  BrowserCore& b = *owned;
  const std::string path = copyCase(KELD_EXAMPLE_CASE);
  b.InputFilename(path);
  ASSERT_TRUE(b.Attach());
  ASSERT_TRUE(b.HasEngine) << b.EngineProblem;
  EXPECT_EQ(b.StatusBar1[4].Picture, "NoResults");
  ASSERT_TRUE(b.mnuRun());
  std::error_code ec;
  EXPECT_GT(std::filesystem::file_size(files.file("case.KDF"), ec), 1000u) << ec.message();
  EXPECT_EQ(b.StatusBar1[3].Picture, "Match");
  EXPECT_EQ(b.StatusBar1[4].Picture, "Results");
  // The work folder is the control's own, for its owner only.
  struct stat st {};
  ASSERT_EQ(::stat(b.WorkFolder().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  const std::string work = b.WorkFolder();
  // After an edit the file on disk no longer holds the case shown.
  b.DataChangedSinceRead = true;
  ASSERT_TRUE(b.mnuRun());
  EXPECT_EQ(b.StatusBar1[3].Picture, "Unmatch");
  // The control refreshes its panels after the toolbar's run: still so.
  b.RefreshAfterRun();
  EXPECT_EQ(b.StatusBar1[3].Picture, "Unmatch");
  EXPECT_EQ(b.StatusBar1[4].Picture, "Results");
  // A rebuild now shows the results root.
  b.SetupTreeView(-1);
  bool results = false;
  for (TreeNode* n : b.TreeView1.Roots()) results = results || n->Text == "Results";
  EXPECT_TRUE(results);
  // The control's work folder goes with it.
  owned.reset();
  EXPECT_FALSE(std::filesystem::exists(work));
}

TEST_F(EngineRun, AnUnregisteredEngineLeavesTheRunOff) {
  ASSERT_EQ(platform::unregisterServerLibrary(
                std::filesystem::canonical(KELD_SERVER_LIBRARY).string()),
            platform::S_OK);
  // Unregistering removed the installation: it is recorded again by hand.
  registry.classes("Software\\Pellmark\\NORV\\KELD1310\\InstallLoc")
      .setDefault(KELD_PROGRAM_DIR);
  BrowserCore b;
  b.InputFilename(copyCase(KELD_EXAMPLE_CASE));
  ASSERT_TRUE(b.Attach());
  EXPECT_FALSE(b.HasEngine);
  EXPECT_EQ(b.EngineProblem.rfind("The engine KELD1310.engine cannot be created", 0), 0u)
      << b.EngineProblem;
  EXPECT_GT(b.TreeView1.Count(), 3);
  EXPECT_FALSE(b.mnuRun());
  EXPECT_EQ(b.StatusBar1[4].Picture, "NoResults");
}

}  // namespace engine_run_test
}  // namespace keld::browser
