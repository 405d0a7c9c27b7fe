// The frame of the desktop program: the executable's answer to a start by
// automation, its start with a damaged or missing databank, and which
// binaries link Qt.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "keld_test_paths.h"
#include "platform/testing/refused_files.h"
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

// The program started with a damaged, emptied or cut databank in its folder:
// the start-up shows its message, naming the file and its fault, and the
// program ends with exit code 1 through its normal return path (no crash, no
// sanitizer report). Each start has a program folder and a Windows folder of
// its own; the program's files are linked (or copied) into the folder.
// A program folder beside the build's: every file of it linked (a copy
// where a link cannot be made), so that the databanks can be changed here.
void linkProgramFolder(const std::string& to) {
  const std::filesystem::path from = std::filesystem::path(KELD_PROGRAM).parent_path();
  for (const auto& entry : std::filesystem::directory_iterator(from)) {
    if (!entry.is_regular_file()) continue;
    const std::filesystem::path target = std::filesystem::path(to) / entry.path().filename();
    std::error_code error;
    std::filesystem::create_hard_link(entry.path(), target, error);
    if (error) std::filesystem::copy_file(entry.path(), target);
  }
}

std::string bytesOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces a linked file by the damaged form of its bytes.
void damage(const std::filesystem::path& path, const std::function<std::string(std::string)>& change) {
  const std::string bytes = change(bytesOf(path));
  std::filesystem::remove(path);
  std::ofstream(path, std::ios::binary) << bytes;
}

// keld started offscreen from its program folder `folder`, with a Windows
// folder of its own as its current folder.
CommandRun startProgram(const std::string& folder) {
  keld::platform::test::TestFolder windows;
  std::filesystem::permissions(windows.path(), std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);
  // The sanitizer build's program brings its own leak suppressions.
  return run("cd '" + windows.path() + "' && env QT_QPA_PLATFORM=offscreen KELD_WINDIR='" +
             windows.path() + "' XDG_RUNTIME_DIR='" + windows.path() + "' timeout 120 '" + folder +
             "/keld' </dev/null 2>&1");
}

// A databank that is there but is no bounded regular file (a FIFO, a link to
// /dev/zero, a folder, a file beyond the largest databank) is refused at
// once, never waited on or read without end: the start-up shows one
// message, which names the file and why it cannot be used, never that it
// is not in its folder.
TEST(RefusedDatabank, EachRefusalShowsOneMessageNamingTheFileAndTheReason) {
  using keld::platform::test::RefusedKind;
  constexpr std::size_t kLimit = 16u * 1024u * 1024u;  // the largest compiled databank read
  const std::pair<RefusedKind, std::string> reasons[] = {
      {RefusedKind::Fifo, " is not a regular file (it is a FIFO)"},
      {RefusedKind::LinkToZero, " is not a regular file (it is a device)"},
      {RefusedKind::Folder, " is not a regular file (it is a folder)"},
      {RefusedKind::Oversized, " is too large (over 16777216 bytes)"}};
  const std::pair<const char*, const char*> banks[] = {
      {"KELDDB.DAT", "KELD Error Message  85\nError: Unable to load data definition file\n\n"},
      {"PPPDB.DAT", "KELD Warning Message  55\n"}};
  for (const auto& [file, message] : banks)
    for (const auto& [kind, reason] : reasons) {
      SCOPED_TRACE(std::string(file) + reason);
      keld::platform::test::TestFolder folder;
      linkProgramFolder(folder.path());
      const std::string path = folder.path() + "/" + file;
      ASSERT_TRUE(keld::platform::test::makeRefusedFile(kind, path, kLimit));
      const CommandRun s = startProgram(folder.path());
      EXPECT_EQ(s.exitCode, 1) << s.output;
      EXPECT_NE(s.output.find(message + path + reason), std::string::npos) << s.output;
      EXPECT_EQ(s.output.find("is not in the directory"), std::string::npos) << s.output;
      EXPECT_EQ(s.output.find("Message  25"), std::string::npos) << s.output;
      EXPECT_EQ(s.output.find("Sanitizer"), std::string::npos) << s.output;
    }
}

TEST(DamagedDatabank, EachDamageShowsItsMessageNamingTheFileAndEndsTheStartWithOne) {
  struct Damage {
    const char* name;
    std::function<std::string(std::string)> change;
    const char* fault;
  };
  const Damage damages[] = {
      {"cut short", [](std::string b) { return b.substr(0, b.size() / 2); },
       "the file is damaged (its checksum does not match its content)"},
      {"one bit flipped", [](std::string b) { b[b.size() / 3] ^= 0x04; return b; },
       "the file is damaged (its checksum does not match its content)"},
      {"one bit of the checksum flipped",
       [](std::string b) { b[b.size() - 2] ^= 0x01; return b; },
       "the file is damaged (its checksum does not match its content)"},
      {"emptied", [](std::string) { return std::string(); }, "the file is damaged (it is empty)"},
  };
  struct Bank {
    const char* file;
    const char* message;
  };
  // The title of message 85 (error style) and its own first words, with the
  // file and its fault on a line of their own; the title of message 55
  // (information style), whose first sentence (the file is not there) gives
  // way to the file and its fault.
  const Bank banks[] = {
      {"KELDDB.DAT", "KELD Error Message  85\nError: Unable to load data definition file\n\n"},
      {"PPPDB.DAT", "KELD Warning Message  55\n"},
  };
  for (const Bank& bank : banks)
    for (const Damage& d : damages) {
      SCOPED_TRACE(std::string(bank.file) + " " + d.name);
      keld::platform::test::TestFolder folder;
      linkProgramFolder(folder.path());
      damage(std::filesystem::path(folder.path()) / bank.file, d.change);
      const CommandRun s = startProgram(folder.path());
      EXPECT_EQ(s.exitCode, 1) << s.output;
      EXPECT_NE(s.output.find(bank.message), std::string::npos) << s.output;
      // Beside the message's text: which file, and that it is damaged.
      const std::string fact = folder.path() + "/" + bank.file + ": " + d.fault;
      EXPECT_NE(s.output.find(bank.message + fact), std::string::npos) << s.output;
      EXPECT_EQ(s.output.find("is not in the directory"), std::string::npos)
          << "the file is there: " << s.output;
      EXPECT_EQ(s.output.find("Sanitizer"), std::string::npos) << s.output;
      // No other critical message: the start ended at the damaged bank.
      const std::string other = std::string(bank.file) == "KELDDB.DAT" ? "Message  55" : "Message  85";
      EXPECT_EQ(s.output.find(other), std::string::npos) << s.output;
    }
}

TEST(DamagedDatabank, AMissingDatabankIsReportedMissingAndEndsTheStartWithOne) {
  const std::pair<const char*, const char*> banks[] = {
      {"KELDDB.DAT", "KELD Error Message  25\nKELDDB.DAT is not in the directory"},
      {"PPPDB.DAT", "KELD Error Message  55\nPPPDB.DAT is not in the directory"}};
  for (const auto& [file, message] : banks) {
    SCOPED_TRACE(file);
    keld::platform::test::TestFolder folder;
    linkProgramFolder(folder.path());
    std::filesystem::remove(std::filesystem::path(folder.path()) / file);
    const CommandRun s = startProgram(folder.path());
    EXPECT_EQ(s.exitCode, 1) << s.output;
    EXPECT_NE(s.output.find(message), std::string::npos) << s.output;
    EXPECT_EQ(s.output.find("damaged"), std::string::npos) << s.output;
    EXPECT_EQ(s.output.find("Sanitizer"), std::string::npos) << s.output;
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
