// Requests to end from the system: a process whose threads are all busy (a
// write that does not come back) is ended by SIGTERM or SIGINT within its
// grace, its atomic write's temporary removed; a program that took the
// request is left to end on its own, and a second signal ends it at once; a
// handler installed after the watcher that hands the signal on (the
// engine's during a run) lets the watcher act; a program the process starts
// gets SIGTERM as usual.

#include "platform/stop_signals.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "platform/atomic_file.h"
#include "platform/tests/test_folder.h"

namespace keld::platform {
namespace {

namespace fs = std::filesystem;
using test::TestFolder;

std::set<std::string> namesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// The child's status once it has ended, or nothing when it is still running
// 20 s later (a watchdog: the child is then killed, and the test fails
// instead of hanging).
std::optional<int> endedWithin20s(pid_t child) {
  int status = 0;
  for (int k = 0; k < 400; ++k) {
    if (::waitpid(child, &status, WNOHANG) == child) return status;
    ::usleep(50'000);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  return std::nullopt;
}

// Waits (bounded) until the predicate holds.
template <typename Holds>
bool awaitFor10s(Holds holds) {
  for (int k = 0; k < 200; ++k) {
    if (holds()) return true;
    ::usleep(50'000);
  }
  return false;
}

TEST(StopSignals, AWriteThatDoesNotComeBackIsEndedByTheSignalWithItsTemporaryRemoved) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    TestFolder dir;
    const std::string target = dir.file("case.KDI");
    ASSERT_FALSE(writeFileAtomically(target, "old"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      watchStopSignals();
      // The write stops for good once 1 MB of its 4 MB are written: the file
      // size limit raises SIGXFSZ, whose handler never returns.
      struct sigaction hold {};
      hold.sa_handler = [](int) {
        for (;;) ::pause();
      };
      ::sigaction(SIGXFSZ, &hold, nullptr);
      const rlimit limit{1 << 20, 1 << 20};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      writeFileAtomically(target, std::string(4 << 20, 'x'));
      ::_exit(0);
    }
    const std::string temporary = dir.file(".case.KDI.tmp-" + std::to_string(child));
    const bool midWrite = awaitFor10s([&] {
      struct stat st {};
      return ::stat(temporary.c_str(), &st) == 0 && st.st_size == (1 << 20);
    });
    EXPECT_TRUE(midWrite) << "the write did not reach its limit";
    ::kill(child, signal);
    const std::optional<int> status = endedWithin20s(child);
    ASSERT_TRUE(status) << "the writer did not end after the signal";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signal) << *status;
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"case.KDI"});
    EXPECT_EQ(fs::file_size(target), 3u) << "the old file stays whole";
  }
}

// The child's event loop: it waits on the watcher's pipe, takes the request
// and then hangs (a close that waits on a user): only a second signal ends
// it. With `take` false it hangs without taking it, and the grace ends it.
TEST(StopSignals, ARequestTakenIsLeftToTheProgramUntilASecondSignal) {
  for (const bool take : {true, false}) {
    SCOPED_TRACE(take ? "taken" : "not taken");
    TestFolder dir;
    const std::string taken = dir.file("taken");
    const std::string ready = dir.file("ready");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int pipe = watchStopSignals(std::chrono::milliseconds(300));
      writeFileAtomically(ready, "ready");
      char byte = 0;
      if (pipe < 0 || ::read(pipe, &byte, 1) != 1 || byte != SIGTERM || stopSignal() != SIGTERM)
        ::_exit(3);
      if (take) {
        takeStopRequest();
        writeFileAtomically(taken, "taken");
      }
      for (;;) ::pause();
    }
    ASSERT_TRUE(awaitFor10s([&] { return fs::exists(ready); }));
    ::kill(child, SIGTERM);
    if (take) {
      ASSERT_TRUE(awaitFor10s([&] { return fs::exists(taken); }));
      // Well past the grace, the program still runs: it took the request.
      ::usleep(600'000);
      int status = 0;
      EXPECT_EQ(::waitpid(child, &status, WNOHANG), 0) << status;
      ::kill(child, SIGTERM);
    }
    const std::optional<int> status = endedWithin20s(child);
    ASSERT_TRUE(status) << "the child did not end";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
  }
}

// A program started after the watcher gets SIGTERM as usual: nothing of the
// watcher's stays with it.
TEST(StopSignals, AProgramStartedByTheProcessEndsOnSigtermAsUsual) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    watchStopSignals();
    const pid_t shell = ::fork();
    if (shell == 0) {
      ::execl("/bin/sh", "sh", "-c", "kill -TERM $$; sleep 20", nullptr);
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(shell, &status, 0);
    ::_exit(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM ? 0 : 5);
  }
  const std::optional<int> status = endedWithin20s(child);
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
}

// A handler installed after the watcher that hands the signal on to the
// handler it found, as the engine's does during a run: the watcher learns of
// it and ends the process when the run does not come back.
struct sigaction gFound {};

TEST(StopSignals, AHandlerThatHandsTheSignalOnLetsTheWatcherEndTheProcess) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    watchStopSignals();
    struct sigaction run {};
    run.sa_handler = [](int signal) { gFound.sa_handler(signal); };
    ::sigaction(SIGTERM, &run, &gFound);
    ::kill(::getpid(), SIGTERM);
    for (;;) ::pause();
  }
  const std::optional<int> status = endedWithin20s(child);
  ASSERT_TRUE(status) << "the watcher did not end the process";
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
}

}  // namespace
}  // namespace keld::platform
