/*
 * Checks the clock that tests can fix, and the lookups of the Windows, temporary and program
 * folders. The fixed time and the environment are shared by the whole process, so each test
 * restores what it changed: the clock by an explicit release, the variables through EnvScope.
 */
#include "platform/clock.h"
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace keld::platform {
namespace {

TEST(Clock, AFixedClockGivesItsTimeUntilReleased) {
  const DateTime fixed{2004, 7, 31, 9, 5, 7, 250};
  setClock(fixed);
  const DateTime t = now();
  EXPECT_EQ(t.year, 2004);
  EXPECT_EQ(t.month, 7);
  EXPECT_EQ(t.day, 31);
  EXPECT_EQ(t.hour, 9);
  EXPECT_EQ(t.minute, 5);
  EXPECT_EQ(t.second, 7);
  EXPECT_EQ(t.millisecond, 250);

  // Without this release, later tests in the process would still get the time of 2004.
  setClock(std::nullopt);
  const DateTime sys = now();
  EXPECT_GE(sys.year, 2020) << "the system clock again";
  EXPECT_GE(sys.month, 1);
  EXPECT_LE(sys.month, 12);
  EXPECT_GE(sys.day, 1);
  EXPECT_LE(sys.day, 31);
  EXPECT_LE(sys.hour, 23);
  EXPECT_LE(sys.minute, 59);
  EXPECT_LE(sys.millisecond, 999);
}

// Sets an environment variable for the scope, restoring it afterwards.
class EnvScope {
 public:
  // The old value is copied before the change, since setenv may invalidate what getenv returned. A
  // null `value` removes the variable, while "" sets it to empty text. Only the pointer `name` is
  // kept, so it must outlive the scope, as literals do.
  EnvScope(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvScope() {
    // An empty optional means the variable was not set before, which differs from set to empty
    // text.
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time.
  EnvScope(const EnvScope&) = delete;
  EnvScope& operator=(const EnvScope&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Paths, WindowsFolderTakesTheFirstSetOfItsVariables) {
  EnvScope home("HOME", "/home/eng");
  {
    // KELD_WINDIR is used as it stands, whereas "/keld" is appended to XDG_CONFIG_HOME and
    // "/.config/keld" to HOME.
    EnvScope windir("KELD_WINDIR", "/srv/keld");
    EnvScope xdg("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(windowsFolder(), "/srv/keld");
  }
  EnvScope windir("KELD_WINDIR", "");
  {
    EnvScope xdg("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(windowsFolder(), "/cfg/keld") << "an empty KELD_WINDIR counts as unset";
  }
  EnvScope xdg("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(windowsFolder(), "/home/eng/.config/keld");
}

TEST(Paths, TempFolderIsTmpdirOrTmp) {
  {
    EnvScope tmp("TMPDIR", "/scratch");
    EXPECT_EQ(tempFolder(), "/scratch");
  }
  EnvScope tmp("TMPDIR", nullptr);
  EXPECT_EQ(tempFolder(), "/tmp");
}

TEST(Paths, ProgramFolderHoldsTheRunningExecutable) {
  // On Linux this link names the running executable.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_EQ(programFolder(), self.parent_path().string());
}

TEST(Paths, FolderOfAPath) {
  struct Case {
    const char* path;
    const char* folder;
    const char* why;
  };
  const Case cases[] = {
      {"/work/case/CASE.KDI", "/work/case", "an absolute path"},
      {"case/CASE.KDI", "case", "a relative path"},
      {"CASE.KDI", "", "no folder"},
      {"/CASE.KDI", "/", "the root folder keeps its slash"},
      {"/work/case/", "/work/case", "a trailing slash"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(folderOf(c.path), c.folder);
  }
}

}  // namespace
}  // namespace keld::platform
