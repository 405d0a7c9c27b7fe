#include "platform/stop_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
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
  sigset_t signals{};
  int pipe[2] = {-1, -1};
  std::chrono::milliseconds grace{};
  std::atomic<int> caught{0};
  std::atomic<bool> taken{false};
};
std::atomic<Watcher*> gWatcher{nullptr};

// Hands the signal to a handler installed after the watcher started (the
// engine's during a run); the default action and an ignored signal are the
// watcher's own to act on.
void handToHandlerInPlace(int signal) {
  struct sigaction current {};
  if (::sigaction(signal, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0) return;
  if (current.sa_handler == SIG_DFL || current.sa_handler == SIG_IGN) return;
  current.sa_handler(signal);
}

void watch(Watcher* w) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point deadline{};
  for (;;) {
    const timespec tick{0, 50'000'000};
    const int signal = ::sigtimedwait(&w->signals, nullptr, &tick);
    const int first = w->caught.load();
    if (signal <= 0) {
      if (first != 0 && !w->taken.load() && Clock::now() >= deadline) endBySignal(first);
      continue;
    }
    if (first != 0) endBySignal(signal);
    w->caught = signal;
    deadline = Clock::now() + w->grace;
    handToHandlerInPlace(signal);
    const char byte = static_cast<char>(signal);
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
  sigemptyset(&w->signals);
  for (const int signal : {SIGINT, SIGTERM}) {
    struct sigaction old {};
    if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    sigaddset(&w->signals, signal);
    // Only a handler installed from now on is handed the signal.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, nullptr);
  }
  sigset_t before;
  ::pthread_sigmask(SIG_BLOCK, &w->signals, &before);
  try {
    std::thread(watch, w).detach();
  } catch (const std::system_error&) {
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ::close(w->pipe[0]);
    ::close(w->pipe[1]);
    delete w;
    return -1;
  }
  gWatcher = w;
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
