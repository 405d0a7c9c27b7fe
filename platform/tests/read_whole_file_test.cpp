// Whole-file reads of outside files: only a regular file within the
// caller's limit is read; anything else is refused at once, with the file's
// name and the reason, and never waited on or read past the limit.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/atomic_file.h"
#include "platform/ini.h"
#include "platform/process_identity.h"
#include "platform/testing/refused_files.h"
#include "platform/tests/test_folder.h"

namespace keld::platform {
namespace {

using test::kRefusedFiles;
using test::makeRefusedFile;
using test::RefusedKind;
using test::TestFolder;
using test::Watchdog;

constexpr std::size_t kLimit = 4096;

TEST(ReadWholeFile, RefusesWhatIsNoBoundedRegularFileWithItsNameAndReason) {
  TestFolder dir;
  const std::string path = dir.file("settings.ini");
  struct Expect {
    ReadFault fault;
    const char* reason;
  };
  const Expect expected[] = {{ReadFault::NotRegular, "is not a regular file (it is a FIFO)"},
                             {ReadFault::NotRegular, "is not a regular file (it is a device)"},
                             {ReadFault::NotRegular, "is not a regular file (it is a folder)"},
                             {ReadFault::TooLarge, "is too large (over 4096 bytes)"}};
  Watchdog watchdog;
  for (std::size_t k = 0; k < std::size(kRefusedFiles); ++k) {
    SCOPED_TRACE(kRefusedFiles[k].what);
    ASSERT_TRUE(makeRefusedFile(kRefusedFiles[k].kind, path, kLimit));
    std::string error;
    ReadFault fault = ReadFault::None;
    EXPECT_EQ(readWholeFile(path, kLimit, &error, &fault), std::nullopt);
    EXPECT_EQ(fault, expected[k].fault);
    EXPECT_EQ(error, path + " " + expected[k].reason);
  }
}

TEST(ReadWholeFile, ReadsARegularFileUpToItsLimitAndTellsAMissingOne) {
  TestFolder dir;
  const std::string path = dir.file("deck.KDI");
  std::ofstream(path, std::ios::binary) << std::string(kLimit, 'x');
  EXPECT_EQ(readWholeFile(path, kLimit), std::string(kLimit, 'x')) << "the limit itself is legal";
  std::string error;
  ReadFault fault = ReadFault::None;
  EXPECT_EQ(readWholeFile(dir.file("none"), kLimit, &error, &fault), std::nullopt);
  EXPECT_EQ(fault, ReadFault::Missing);
  EXPECT_EQ(error, "cannot open " + dir.file("none") + ": No such file or directory");
}

TEST(ReadWholeFile, ALinkAsTheNameIsFollowedOnlyWhereTheCallerAllows) {
  TestFolder dir;
  std::ofstream(dir.file("real")) << "bank";
  ASSERT_EQ(::symlink(dir.file("real").c_str(), dir.file("link").c_str()), 0);
  EXPECT_EQ(readWholeFile(dir.file("link"), kLimit), "bank");
  std::string error;
  ReadFault fault = ReadFault::None;
  EXPECT_EQ(readWholeFile(dir.file("link"), ReadLimits(kLimit, false), &error, &fault),
            std::nullopt);
  EXPECT_EQ(fault, ReadFault::NotRegular);
  EXPECT_EQ(error, dir.file("link") + " is a symbolic link, which is not followed");
}

TEST(ReadWholeFile, AnUnreadableFileGivesTheSystemsReason) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TestFolder dir;
  std::ofstream(dir.file("locked")) << "x";
  ::chmod(dir.file("locked").c_str(), 0);
  std::string error;
  ReadFault fault = ReadFault::None;
  EXPECT_EQ(readWholeFile(dir.file("locked"), kLimit, &error, &fault), std::nullopt);
  EXPECT_EQ(fault, ReadFault::Unreadable);
  EXPECT_EQ(error, "cannot open " + dir.file("locked") + ": Permission denied");
}

// A file that grows while it is read is never taken in beyond the limit:
// either what was there at the end of the read (within the limit) or a
// refusal.
TEST(ReadWholeFile, AFileGrowingWhileItIsReadIsNotFollowedPastTheLimit) {
  TestFolder dir;
  const std::string path = dir.file("growing");
  std::ofstream(path) << "";
  std::atomic<bool> done{false};
  std::thread writer([&] {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    const std::string chunk(64 * 1024, 'g');
    for (int i = 0; i < 1024 && !done; ++i)
      out << chunk << std::flush;
  });
  constexpr std::size_t kGrowthLimit = 1024 * 1024;
  for (int i = 0; i < 50; ++i) {
    ReadFault fault = ReadFault::None;
    const std::optional<std::string> bytes = readWholeFile(path, kGrowthLimit, nullptr, &fault);
    if (bytes)
      EXPECT_LE(bytes->size(), kGrowthLimit);
    else
      EXPECT_EQ(fault, ReadFault::TooLarge);
  }
  done = true;
  writer.join();
}

// The settings files are read through the same reader: a refused one gives
// the defaults, as a missing one does, and is never replaced by a write.
TEST(ReadWholeFile, ARefusedSettingsFileGivesTheDefaultsAndIsNotOverwritten) {
  TestFolder dir;
  const std::string path = dir.file("NORV.ini");
  Watchdog watchdog;
  for (const auto& c : kRefusedFiles) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(makeRefusedFile(c.kind, path, 1024 * 1024));
    EXPECT_EQ(getProfileString(path, "MKELD", "DefaultFile", "none"), "none");
    EXPECT_EQ(getProfileInt(path, "General", "TabOrientation", 1), 1);
    EXPECT_FALSE(writeProfileString(path, "MKELD", "SUDBName", "/x/SBANKI"));
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_FALSE(S_ISREG(st.st_mode) && st.st_size < 1024) << "the file was replaced";
  }
  std::filesystem::remove_all(path);
  EXPECT_TRUE(writeProfileString(path, "MKELD", "SUDBName", "/x/SBANKI"))
      << "a missing file is started";
}

TEST(ProcessIdentity, AProcessIsGoneOnlyWhenItsNumberIsFreeOrTakenByAnother) {
  const std::string own = ownProcessIdentity();
  EXPECT_FALSE(processGone(own));
  // A child that has ended (and been waited for): its number is free.
  const pid_t child = ::fork();
  if (child == 0) {
    const std::string identity = ownProcessIdentity();
    ::_exit(identity.empty() ? 1 : 0);
  }
  ASSERT_GT(child, 0);
  std::string childIdentity = own;
  const std::string pid = " " + std::to_string(::getpid()) + " ";
  childIdentity.replace(childIdentity.find(pid), pid.size(), " " + std::to_string(child) + " ");
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(processGone(childIdentity));
  // This process's number with another start: a later process of that number.
  const std::string restarted = own.substr(0, own.rfind(' ')) + " 1";
  EXPECT_TRUE(processGone(restarted));
  // Another machine's process, or a text that is no identity: never gone.
  std::string elsewhere = own;
  elsewhere.replace(own.find(' ') + 1, 0, "other-");
  EXPECT_FALSE(processGone(elsewhere));
  EXPECT_FALSE(processGone("garbage"));
}

}  // namespace
}  // namespace keld::platform
