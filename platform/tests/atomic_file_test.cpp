// Whole-file writes: a writer killed in the middle of its write leaves a
// temporary named after the target, which the next write of that target
// removes; temporaries of running writers and of other files stay.

#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/tests/test_folder.h"

namespace keld::platform {
namespace {

namespace fs = std::filesystem;
using test::TestFolder;

std::set<std::string> namesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    names.insert(e.path().filename().string());
  return names;
}

// A child that writes `path` and is stopped in the middle of its write: the
// file size limit raises SIGXFSZ once 1 MB of the 4 MB are written, and its
// handler stops the process there. Returns the stopped child's number.
pid_t writerStoppedMidWrite(const std::string& path) {
  const pid_t child = ::fork();
  if (child == 0) {
    struct sigaction stop {};
    stop.sa_handler = [](int) { ::raise(SIGSTOP); };
    ::sigaction(SIGXFSZ, &stop, nullptr);
    const rlimit limit{1 << 20, 1 << 20};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    writeFileAtomically(path, std::string(4 << 20, 'x'));
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, WUNTRACED);
  EXPECT_TRUE(WIFSTOPPED(status)) << "the writer finished before it was stopped";
  return child;
}

void kill(pid_t child) {
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
}

TEST(AtomicFile, AKilledWritersTemporaryIsRemovedByTheNextWrite) {
  TestFolder dir;
  const std::string target = dir.file("case.KDI");
  ASSERT_FALSE(writeFileAtomically(target, "old"));
  const pid_t child = writerStoppedMidWrite(target);
  const std::string temporary = ".case.KDI.tmp-" + std::to_string(child);
  EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"case.KDI", temporary}));
  EXPECT_EQ(fs::file_size(dir.file(temporary)), 1u << 20) << "stopped in the middle of the write";
  kill(child);
  EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"case.KDI", temporary}))
      << "the kill leaves it";
  ASSERT_FALSE(writeFileAtomically(target, "new"));
  EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"case.KDI"});
  std::ifstream in(target);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "new");
}

TEST(AtomicFile, TemporariesOfRunningWritersAndOfOtherFilesStay) {
  TestFolder dir;
  const std::string target = dir.file("case.KDI");
  // A writer that still runs (stopped in its write) keeps its temporary.
  const pid_t running = writerStoppedMidWrite(target);
  const std::string runningTemporary = ".case.KDI.tmp-" + std::to_string(running);
  // Names that are not a temporary of this target, and a temporary of a
  // running process (this one's parent) older than that process: one left
  // by a killed writer whose number the parent has now.
  const std::set<std::string> others = {".other.KDI.tmp-1",  ".case.KDI.tmp-",
                                        ".case.KDI.tmp-12x", ".case.KDI.tmp-1-",
                                        "case.KDI.tmp-1",    ".case.KDI.tmp-1.bak"};
  for (const std::string& name : others)
    std::ofstream(dir.file(name)) << "keep";
  const std::string reused = ".case.KDI.tmp-" + std::to_string(::getppid());
  std::ofstream(dir.file(reused)) << "stale";
  const timeval longAgo[2] = {{100000, 0}, {100000, 0}};
  ASSERT_EQ(::utimes(dir.file(reused).c_str(), longAgo), 0);
  // A folder of a temporary's name is never removed.
  fs::create_directory(dir.file(".case.KDI.tmp-999999"));

  ASSERT_FALSE(writeFileAtomically(target, "new"));
  std::set<std::string> expected = others;
  expected.insert({"case.KDI", runningTemporary, ".case.KDI.tmp-999999"});
  EXPECT_EQ(namesIn(dir.path()), expected);
  kill(running);
  ASSERT_FALSE(writeFileAtomically(target, "newer"));
  expected.erase(runningTemporary);
  EXPECT_EQ(namesIn(dir.path()), expected);
}

}  // namespace
}  // namespace keld::platform
