// The program started with a damaged, emptied or cut databank in its folder:
// the start-up shows its message, naming the file and its fault, and the
// program ends with exit code 1 through its normal return path (no crash, no
// sanitizer report). Each start has a program folder and a Windows folder of
// its own; the program's files are linked (or copied) into the folder.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "keld_test_paths.h"
#include "platform/tests/test_folder.h"

namespace damaged_databank_test {

namespace fs = std::filesystem;

struct Start {
  int exitCode = -1;
  bool signalled = false;
  std::string output;
};

// A program folder beside the build's: every file of it linked (a copy
// where a link cannot be made), so that the databanks can be changed here.
void linkProgramFolder(const std::string& to) {
  const fs::path from = fs::path(KELD_PROGRAM).parent_path();
  for (const auto& entry : fs::directory_iterator(from)) {
    if (!entry.is_regular_file()) continue;
    const fs::path target = fs::path(to) / entry.path().filename();
    std::error_code error;
    fs::create_hard_link(entry.path(), target, error);
    if (error) fs::copy_file(entry.path(), target);
  }
}

std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces a linked file by the damaged form of its bytes.
void damage(const fs::path& path, const std::function<std::string(std::string)>& change) {
  const std::string bytes = change(bytesOf(path));
  fs::remove(path);
  std::ofstream(path, std::ios::binary) << bytes;
}

Start startProgram(const std::string& folder) {
  keld::platform::test::TestFolder windows;
  fs::permissions(windows.path(), fs::perms::owner_all, fs::perm_options::replace);
  // The sanitizer build's program brings its own leak suppressions.
  const std::string command = "cd '" + windows.path() +
                              "' && env QT_QPA_PLATFORM=offscreen KELD_WINDIR='" + windows.path() +
                              "' XDG_RUNTIME_DIR='" + windows.path() + "' timeout 120 '" + folder +
                              "/keld' </dev/null 2>&1";
  Start s;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return s;
  std::array<char, 4096> buffer;
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    s.output.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  s.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  s.signalled = WIFSIGNALED(status) || s.exitCode > 128;
  return s;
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
  // The title of message 85 (error style) and of message 55 (information
  // style), each followed by the message's own first words.
  const Bank banks[] = {
      {"KELDDB.DAT", "KELD Error Message  85\nError: Unable to load data definition file"},
      {"PPPDB.DAT", "KELD Warning Message  55\nPPPDB.DAT is not in the directory"},
  };
  for (const Bank& bank : banks)
    for (const Damage& d : damages) {
      SCOPED_TRACE(std::string(bank.file) + " " + d.name);
      keld::platform::test::TestFolder folder;
      linkProgramFolder(folder.path());
      damage(fs::path(folder.path()) / bank.file, d.change);
      const Start s = startProgram(folder.path());
      EXPECT_FALSE(s.signalled) << s.output;
      EXPECT_EQ(s.exitCode, 1) << s.output;
      EXPECT_NE(s.output.find(bank.message), std::string::npos) << s.output;
      // Beside the message's text: which file, and that it is damaged.
      const std::string fact = folder.path() + "/" + bank.file + ": " + d.fault;
      EXPECT_NE(s.output.find(fact), std::string::npos) << s.output;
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
    fs::remove(fs::path(folder.path()) / file);
    const Start s = startProgram(folder.path());
    EXPECT_FALSE(s.signalled) << s.output;
    EXPECT_EQ(s.exitCode, 1) << s.output;
    EXPECT_NE(s.output.find(message), std::string::npos) << s.output;
    EXPECT_EQ(s.output.find("damaged"), std::string::npos) << s.output;
    EXPECT_EQ(s.output.find("Sanitizer"), std::string::npos) << s.output;
  }
}

}  // namespace damaged_databank_test
