#pragma once
// Files that a reader of outside files must refuse, made in a test's folder:
// a FIFO without a writer (a blocking open or read would wait on it for
// good), a link to /dev/zero (endless bytes), a folder, and a file one byte
// larger than the reader's limit (sparse: it costs no disk). The watchdog
// ends the test program with a failure when a reader waits instead of
// refusing, so that a test of them always completes.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

namespace keld::platform::test {

enum class RefusedKind { Fifo, LinkToZero, Folder, Oversized };

struct RefusedFile {
  RefusedKind kind;
  const char* what;
};

inline constexpr RefusedFile kRefusedFiles[] = {
    {RefusedKind::Fifo, "a FIFO with no writer"},
    {RefusedKind::LinkToZero, "a link to /dev/zero"},
    {RefusedKind::Folder, "a folder"},
    {RefusedKind::Oversized, "a file one byte over the limit"},
};

// Puts the refused file at `path` in place of what was there. `limit` is the
// reader's size limit (for the oversized file).
inline bool makeRefusedFile(RefusedKind kind, const std::string& path, std::size_t limit) {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
  switch (kind) {
  case RefusedKind::Fifo: return ::mkfifo(path.c_str(), 0600) == 0;
  case RefusedKind::LinkToZero: return ::symlink("/dev/zero", path.c_str()) == 0;
  case RefusedKind::Folder: return ::mkdir(path.c_str(), 0700) == 0;
  case RefusedKind::Oversized: {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool ok = ::ftruncate(fd, static_cast<off_t>(limit) + 1) == 0;
    ::close(fd);
    return ok;
  }
  }
  return false;
}

// Ends the program with a failure when it is still inside its scope after
// `seconds`: a reader that waits on a FIFO would otherwise hang the test.
class Watchdog {
 public:
  explicit Watchdog(unsigned seconds = 10) {
    struct sigaction action {};
    action.sa_handler = &Watchdog::expired;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGALRM, &action, &previous_);
    ::alarm(seconds);
  }
  ~Watchdog() {
    ::alarm(0);
    ::sigaction(SIGALRM, &previous_, nullptr);
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  static void expired(int) {
    static const char kText[] = "watchdog: a reader waited on a file instead of refusing it\n";
    (void)!::write(2, kText, sizeof kText - 1);
    ::_exit(3);
  }
  struct sigaction previous_ {};
};

}  // namespace keld::platform::test
