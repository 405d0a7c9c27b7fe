/*
 * Checks the free-memory figure and its warning, the input-changed flag, the age check of output
 * files and the engine key lookup. The fixture installs a recording main window and resets the
 * resource monitor; the memory tests then replace the memory source, run the check and read the
 * captions from the window and the message boxes from a scripted prompt. Two tests read the real
 * address space instead, one of them in a forked child so that its limit does not bind the test
 * program.
 */
#include "app/util/resources.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    // The former window is kept for TearDown to put back, since main_ dies with the fixture and
    // the global pointer must not outlast it.
    old_ = setMainForm(&main_);
    // The monitor remembers the figure it last showed, which would otherwise carry over from an
    // earlier test.
    resetResourceMonitor();
  }
  void TearDown() override {
    setMainForm(old_);
    setMemorySource({});
    ProgramTest::TearDown();
  }
  // Out of a total of 1000, p * 10 is p percent: 50 gives 500 of 1000. The lambda copies p because
  // it is called after this function returns.
  void freePercent(unsigned long long p) {
    setMemorySource([p] { return MemoryStatus{p * 10, 1000}; });
  }
  RecordingMainWindow main_;
  MainWindowServices* old_ = nullptr;
};

// The change is measured from the last figure shown, not the last one read: 46 is 4 points from 50
// and is skipped, while 44 is 6 points from 50 and is shown, though only 2 from 46.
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

TEST_F(Resources, FreeMemoryIsTheShareOfTheProcessAddressSpaceLeft) {
  constexpr unsigned long long kGiB = 1ULL << 30;
  constexpr unsigned long long kUser = 1ULL << 47;  // x86-64's user address space
  // Each space is the limit (0 for none), the user address space and the bytes used. The user
  // space is 128 TiB, so 20 TiB mapped leave 108 / 128 = 84.4, hence 84; 100 MiB left of 4 GiB are
  // 2.4, hence 2. The last two cases leave 125 and 135 of 1000: rounding halves up would give 13
  // for the first.
  struct Case {
    const char* what;
    AddressSpace space;
    std::int16_t percent;
  } const cases[] = {
      {"no limit: the user address space, of which 3 GiB are mapped", {0, kUser, 3 * kGiB}, 100},
      {"no limit, the sanitizers' 20 TiB of shadow mapped", {0, kUser, 20 * 1024 * kGiB}, 84},
      {"a limit of 4 GiB, 3 of them mapped", {4 * kGiB, kUser, 3 * kGiB}, 25},
      {"a limit nearly reached", {4 * kGiB, kUser, 4 * kGiB - 100 * (1ULL << 20)}, 2},
      {"a limit passed (mapped before it was set)", {4 * kGiB, kUser, 5 * kGiB}, 0},
      {"a limit above the user address space counts as none", {~0ULL, kUser, kUser / 2}, 50},
      {"12.5 rounds to even", {1000, kUser, 875}, 12},
      {"13.5 rounds to even", {1000, kUser, 865}, 14},
  };
  for (const Case& c : cases) {
    // The source refers to c, so it is valid only within this pass; the next pass or the line
    // after the loop replaces it.
    setMemorySource([&c] { return addressSpaceStatus(c.space); });
    EXPECT_EQ(fn_iFreeMemoryPercent(), c.percent) << c.what;
  }
  setMemorySource([] { return MemoryStatus{0, 0}; });
  EXPECT_EQ(fn_iFreeMemoryPercent(), 0) << "no total";
}

TEST_F(Resources, MessageSeventyComesOnlyNearTheProcessLimit) {
  {
    ScriptedPrompt prompt;
    setMemorySource([] { return addressSpaceStatus({0, 1ULL << 47, 1ULL << 33}); });
    sb_CheckSystemResources();
    EXPECT_TRUE(prompt.boxes.empty()) << "no limit: far from the end of the address space";
  }
  // The second half must start as if nothing had been shown yet.
  resetResourceMonitor();
  {
    ScriptedPrompt prompt({1});
    // 15 << 28 is 3.75 GiB, which leaves 256 MiB of 4 GiB, or 6.25 percent.
    setMemorySource([] { return addressSpaceStatus({1ULL << 32, 1ULL << 47, 15ULL << 28}); });
    sb_CheckSystemResources();
    ASSERT_EQ(prompt.boxes.size(), 1u) << "6 % of a 4 GiB limit left";
    EXPECT_EQ(prompt.boxes[0].title, "KELD Warning Message  70");
  }
}

TEST_F(Resources, TheRunningProgramIsFarFromItsOwnEnd) {
  // Whatever the machine's free memory, a process without an address-space
  // limit has most of its address space left (the sanitizers reserve a
  // sixth of it); the figures are those of this test program.
  const AddressSpace space = processAddressSpace();
  EXPECT_GT(space.used, 0u);
  EXPECT_GE(space.userSize, 1ULL << 39);
  // x & (x - 1) clears the lowest set bit, so it is zero only for a power of two once zero itself
  // is excluded above.
  EXPECT_EQ(space.userSize & (space.userSize - 1), 0u) << "a power of two";
  if (space.limit == 0) {
    EXPECT_GT(fn_iFreeMemoryPercent(), 50);
  }
}

TEST_F(Resources, AnAddressSpaceLimitNearlyReachedIsSeen) {
  // As under ulimit -v: a child sets its limit a twentieth above what it
  // has mapped and reads its own figure (about 5 percent).
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit on each path, so it never runs the parent's teardown or reports
  // test results; its exit status carries the outcome.
  if (child == 0) {
    const unsigned long long used = processAddressSpace().used;
    struct rlimit limit {};
    if (used == 0 || ::getrlimit(RLIMIT_AS, &limit) != 0) ::_exit(101);
    // With 19 parts used the limit is 20 parts, so one part in 20 is left.
    limit.rlim_cur = used + used / 19;
    // A soft limit cannot exceed the hard one, so the child ends as passed without measuring.
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < limit.rlim_cur) ::_exit(0);
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(101);
    // A wrong figure of 42 exits as 142. Code 101 stays free for a failed setup, because 1 percent
    // counts as a pass.
    const std::int16_t percent = fn_iFreeMemoryPercent();
    ::_exit(percent >= 0 && percent < 20 ? 0 : 100 + percent);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "100 + the percent the child saw";
}

TEST_F(Resources, SetInputChangedEnablesTheReturnButtonOnly) {
  SetInputChanged(true);
  EXPECT_TRUE(gbInputChanged);
  EXPECT_TRUE(main_.returnEnabled);
  SetInputChanged(false);
  EXPECT_FALSE(gbInputChanged);
  EXPECT_TRUE(main_.returnEnabled) << "never disables an enabled button";
  // The button is cleared by hand, as SetInputChanged(false) leaves it enabled.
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
  // Sets access and modification time to a whole second, so two files given the same value compare
  // as equal.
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
    // One day older than the input is enough for the warning.
    setTime(output, 1700000000 - 86400);
    EXPECT_FALSE(sb_CheckOutputIsCurrent(".KDL"));
    EXPECT_EQ(prompt.boxes.at(0).title, "KELD Warning Message  47");
  }
  {
    ScriptedPrompt prompt;
    setTime(gsCasePath, 100000000);  // a year before 1980 is compared as it is
    EXPECT_TRUE(sb_CheckOutputIsCurrent(".KDL"));
    EXPECT_TRUE(sb_CheckOutputIsCurrent(".KDX")) << "no output file";
    // Without a case path there is nothing to compare, and the output counts as current.
    gsCasePath.clear();
    EXPECT_TRUE(sb_CheckOutputIsCurrent(".KDL"));
  }
}

// Keys match regardless of case, and a failed lookup adds no entry.
TEST_F(Resources, CollectionKeys) {
  std::vector<std::pair<std::string, std::string>> engines = {{"KELD", "KELD1310"}};
  EXPECT_TRUE(fn_bCollectionKeyExists(engines, "keld"));
  EXPECT_FALSE(fn_bCollectionKeyExists(engines, "VRAN"));
  EXPECT_EQ(engines.size(), 1u);
}

}  // namespace
}  // namespace keld::app
