#include "app/util/resources.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>

#include "app/util/language.h"
#include "app/util/main_window_services.h"
#include "app/util/tests/app_test_support.h"
#include "app/util/tests/recording_main_window.h"

namespace keld::app {
namespace {

using testing::ScriptedPrompt;

using testing::RecordingMainWindow;

class Resources : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    LoadMessageTexts();
    old_ = setMainForm(&main_);
    resetResourceMonitor();
  }
  void TearDown() override {
    setMainForm(old_);
    setMemorySource({});
    ProgramTest::TearDown();
  }
  void freePercent(unsigned long long p) {
    setMemorySource([p] { return MemoryStatus{p * 10, 1000}; });
  }
  RecordingMainWindow main_;
  MainWindowServices* old_ = nullptr;
};

TEST_F(Resources, TheStatusBarFollowsChangesOfMoreThanFivePoints) {
  freePercent(50);
  sb_CheckSystemResources();
  freePercent(46);
  sb_CheckSystemResources();
  freePercent(44);
  sb_CheckSystemResources();
  EXPECT_EQ(main_.resources, (std::vector<float>{50, 44}));
}

TEST_F(Resources, LowMemoryShowsMessage70) {
  ScriptedPrompt prompt({1});
  freePercent(15);
  sb_CheckSystemResources();
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_EQ(prompt.boxes[0].title, "KELD Warning Message  70");
  EXPECT_EQ(main_.resources, std::vector<float>{15});
}

TEST_F(Resources, FreeMemoryIsAvailableOverTotal) {
  setMemorySource([] { return MemoryStatus{125, 1000}; });
  EXPECT_EQ(fn_iFreeMemoryPercent(), 12) << "12.5 rounds to even";
  setMemorySource([] { return MemoryStatus{0, 0}; });
  EXPECT_EQ(fn_iFreeMemoryPercent(), 0);
  setMemorySource({});
  std::int16_t real = fn_iFreeMemoryPercent();
  EXPECT_GT(real, 0);
  EXPECT_LE(real, 100);
}

TEST_F(Resources, SetInputChangedEnablesTheReturnButtonOnly) {
  SetInputChanged(true);
  EXPECT_TRUE(gbInputChanged);
  EXPECT_TRUE(main_.returnEnabled);
  SetInputChanged(false);
  EXPECT_FALSE(gbInputChanged);
  EXPECT_TRUE(main_.returnEnabled) << "never disables an enabled button";
  main_.returnEnabled = false, main_.enabled = false;
  SetInputChanged(true);
  EXPECT_FALSE(main_.returnEnabled) << "not while the main window is disabled";
}

TEST_F(Resources, TheOutputIsCurrentWhenNotOlderThanTheInput) {
  testing::TestFolder folder;
  gsCasePath = folder.file("case.KDI");
  const std::string output = folder.file("case.KDL");
  std::ofstream(gsCasePath) << "input";
  std::ofstream(output) << "output";
  auto setTime = [](const std::string& path, long seconds) {
    struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
  };
  {
    ScriptedPrompt prompt;
    setTime(gsCasePath, 1700000000), setTime(output, 1700000000);
    EXPECT_TRUE(sb_CheckOutputIsCurrent(".KDL")) << "the same second";
  }
  {
    ScriptedPrompt prompt({1});
    setTime(output, 1700000000 - 86400);
    EXPECT_FALSE(sb_CheckOutputIsCurrent(".KDL"));
    EXPECT_EQ(prompt.boxes.at(0).title, "KELD Warning Message  47");
  }
  {
    ScriptedPrompt prompt;
    setTime(gsCasePath, 100000000);  // a year before 1980 is compared as it is
    EXPECT_TRUE(sb_CheckOutputIsCurrent(".KDL"));
    EXPECT_TRUE(sb_CheckOutputIsCurrent(".KDX")) << "no output file";
    gsCasePath.clear();
    EXPECT_TRUE(sb_CheckOutputIsCurrent(".KDL"));
  }
}

TEST_F(Resources, CollectionKeys) {
  std::vector<std::pair<std::string, std::string>> engines = {{"KELD", "KELD1310"}};
  EXPECT_TRUE(fn_bCollectionKeyExists(engines, "keld"));
  EXPECT_FALSE(fn_bCollectionKeyExists(engines, "VRAN"));
  EXPECT_EQ(engines.size(), 1u);
}

}  // namespace
}  // namespace keld::app
