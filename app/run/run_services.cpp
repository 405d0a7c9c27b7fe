/*
 * Holds the one set of window services, the fallback event queue and the run's replaceable calls,
 * each a static built on first use. Posting and waiting both pick the host's member or else the
 * queue, so a host has to fill both members or neither.
 */
#include "app/run/run_services.h"

#include "app/util/services/file_helpers.h"

namespace keld::app {

RunWindowServices& runWindowServices() {
  static RunWindowServices services;
  return services;
}

void resetRunWindowServices() { runWindowServices() = RunWindowServices{}; }

void RunEventQueue::post(std::function<void()> call) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::move(call));
  }
  ready_.notify_one();
}

void RunEventQueue::runUntil(const std::function<bool()>& done) {
  // Tested only between calls, so whatever makes done() true has to come with a posted call;
  // otherwise the wait goes on.
  while (!done()) {
    std::function<void()> call;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      ready_.wait(lock, [this] { return !calls_.empty(); });
      call = std::move(calls_.front());
      calls_.pop_front();
    }
    // Run with the lock released, so that the call itself can post.
    call();
  }
}

RunEventQueue& runEventQueue() {
  static RunEventQueue queue;
  return queue;
}

void postToMainThread(std::function<void()> call) {
  const RunWindowServices& s = runWindowServices();
  if (s.post)
    s.post(std::move(call));
  else
    runEventQueue().post(std::move(call));
}

void waitOnMainThread(const std::function<bool()>& done) {
  const RunWindowServices& s = runWindowServices();
  if (s.waitForRunEnd)
    s.waitForRunEnd(done);
  else
    runEventQueue().runUntil(done);
}

RunSeams& runSeams() {
  static RunSeams seams;
  if (!seams.tempDir) seams.tempDir = GetTempDir;
  if (!seams.writeRunDeck)
    seams.writeRunDeck = [](const std::string& path) {
      return sb_WriteInputCards(path, caseWriteContext());
    };
  return seams;
}

void resetRunSeams() { runSeams() = RunSeams{}; }

}  // namespace keld::app
