// The frame of the desktop program: the executable's answer to a start by
// automation, and which binaries link Qt.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "keld_test_paths.h"
#include "platform/tests/test_folder.h"

namespace {

struct CommandRun {
  int exitCode;
  std::string output;
};

CommandRun run(const std::string& command) {
  CommandRun r{-1, ""};
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buffer;
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    r.output.append(buffer.data(), n);
  int status = ::pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The shared libraries a binary names in its dynamic section.
std::vector<std::string> neededLibraries(const std::string& binary) {
  CommandRun r = run("readelf -d '" + binary + "' 2>&1");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  std::vector<std::string> needed;
  std::size_t at = 0;
  while ((at = r.output.find("Shared library: [", at)) != std::string::npos) {
    at += 17;
    needed.push_back(r.output.substr(at, r.output.find(']', at) - at));
  }
  return needed;
}

bool linksQt(const std::string& binary) {
  for (const std::string& library : neededLibraries(binary))
    if (library.rfind("libQt", 0) == 0) return true;
  return false;
}

TEST(ProgramFrame, AStartByAutomationSaysSoAndEndsWithZero) {
  keld::platform::test::TestFolder runtime;  // Qt's runtime folder, so it has nothing to say
  // Also without a display: the program then takes the offscreen platform
  // and says so first, since no window will be seen.
  const std::string offscreen =
      "keld: no display: running on the offscreen platform; no window is shown and every "
      "message box is answered at once\n";
  const std::pair<const char*, std::string> displays[] = {
      {"QT_QPA_PLATFORM=offscreen", ""},
      {"-u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY", offscreen}};
  for (const auto& [display, notice] : displays)
    for (const char* arguments :
         {"-automation", "/Embedding", "/trace -embedding", "/AUTOMATION"}) {
      SCOPED_TRACE(std::string(display) + " " + arguments);
      CommandRun r = run("env " + std::string(display) + " XDG_RUNTIME_DIR='" + runtime.path() +
                         "' '" + std::string(KELD_PROGRAM) + "' " + arguments + " 2>&1");
      EXPECT_EQ(r.exitCode, 0);
      EXPECT_EQ(r.output, notice + "keld: this build serves no automation clients\n");
    }
}

TEST(ProgramFrame, OnlyTheWidgetBinariesLinkQt) {
  // The check itself sees Qt where it is linked.
  ASSERT_TRUE(linksQt(KELD_PROGRAM));
  ASSERT_TRUE(linksQt(KELD_CONTROLS_TESTS));
  // The engine's server and tests, NORVDatabase, and the tests of every
  // Qt-free program library (each links everything its library needs).
  for (const char* binary : {KELD_QT_FREE_BINARIES}) {
    SCOPED_TRACE(binary);
    EXPECT_FALSE(linksQt(binary));
    EXPECT_FALSE(neededLibraries(binary).empty());
  }
}

}  // namespace
