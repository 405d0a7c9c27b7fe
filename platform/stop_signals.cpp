#include "platform/stop_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

namespace keld::platform {

namespace {

// The files removed when the process is ended by a signal: a slot is free
// (0), being filled (1) or holds a path (2).
constexpr int kSlots = 64;
constexpr std::size_t kPathBytes = 4096;
struct Slot {
  std::atomic<int> state{0};
  char path[kPathBytes];
};
Slot gSlots[kSlots];

void removeRegistered() {
  for (Slot& slot : gSlots)
    if (slot.state.load() == 2) ::unlink(slot.path);
}

struct Watcher {
  int pipe[2] = {-1, -1};  // to the event loop
  std::chrono::milliseconds grace{};
  std::atomic<int> caught{0};
  std::atomic<bool> taken{false};
};
std::atomic<Watcher*> gWatcher{nullptr};
// From the signal handler to the watcher.
int gFromHandler[2] = {-1, -1};

// Only what is async-signal-safe: the signal's number into the pipe.
void handOnStopSignal(int signal) {
  const int saved = errno;
  const char byte = static_cast<char>(signal);
  [[maybe_unused]] const ssize_t n = ::write(gFromHandler[1], &byte, 1);
  errno = saved;
}

void watch(Watcher* w) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point deadline{};
  for (;;) {
    pollfd in{gFromHandler[0], POLLIN, 0};
    char byte = 0;
    const int ready = ::poll(&in, 1, 50);
    const int signal = ready == 1 && ::read(gFromHandler[0], &byte, 1) == 1 ? byte : 0;
    const int first = w->caught.load();
    if (signal <= 0) {
      if (first != 0 && !w->taken.load() && Clock::now() >= deadline) endBySignal(first);
      continue;
    }
    if (first != 0) endBySignal(signal);
    w->caught = signal;
    deadline = Clock::now() + w->grace;
    [[maybe_unused]] const ssize_t n = ::write(w->pipe[1], &byte, 1);
  }
}

}  // namespace

int watchStopSignals(std::chrono::milliseconds grace) {
  if (Watcher* running = gWatcher.load()) return running->pipe[0];
  // Never freed: the watcher lives as long as the process.
  auto* w = new Watcher;
  w->grace = grace;
  if (::pipe2(w->pipe, O_CLOEXEC) != 0) {
    delete w;
    return -1;
  }
  if (::pipe2(gFromHandler, O_CLOEXEC | O_NONBLOCK) != 0) {
    ::close(w->pipe[0]);
    ::close(w->pipe[1]);
    delete w;
    return -1;
  }
  try {
    std::thread(watch, w).detach();
  } catch (const std::system_error&) {
    for (const int fd : {w->pipe[0], w->pipe[1], gFromHandler[0], gFromHandler[1]}) ::close(fd);
    delete w;
    return -1;
  }
  gWatcher = w;
  // A handler, not a blocked signal: a blocked one would stay blocked in
  // every program this one starts.
  struct sigaction action {};
  action.sa_handler = handOnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGINT, SIGTERM}) {
    struct sigaction old {};
    if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
  return w->pipe[0];
}

int stopSignal() {
  const Watcher* w = gWatcher.load();
  return w == nullptr ? 0 : w->caught.load();
}

void takeStopRequest() {
  if (Watcher* w = gWatcher.load()) w->taken = true;
}

void endBySignal(int signal) {
  removeRegistered();
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  ::sigaction(signal, &byDefault, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  ::_exit(128 + signal);
}

RemovedWhenEnded::RemovedWhenEnded(const std::string& path) : slot_(-1) {
  if (path.size() >= kPathBytes) return;
  for (int i = 0; i < kSlots; ++i) {
    int expected = 0;
    if (!gSlots[i].state.compare_exchange_strong(expected, 1)) continue;
    std::memcpy(gSlots[i].path, path.c_str(), path.size() + 1);
    gSlots[i].state = 2;
    slot_ = i;
    return;
  }
}

RemovedWhenEnded::~RemovedWhenEnded() {
  if (slot_ >= 0) gSlots[slot_].state = 0;
}

}  // namespace keld::platform
