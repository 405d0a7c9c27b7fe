#pragma once
// Requests to end from the system (SIGINT, SIGTERM), taken on a thread of
// their own so that the process ends within a second whatever its other
// threads do (a modal box, a read that waits, a run), and the files the
// process was writing when it is ended that way are removed, not left
// half-written.

#include <chrono>
#include <string>

namespace keld::platform {

// Takes SIGINT and SIGTERM for the rest of the process: a handler hands
// them to a watcher thread. Call it before any other thread is started. A
// signal the process ignores (a background job's SIGINT) stays ignored; the
// programs it starts get the signals as usual. A handler installed after
// this call (the engine's while a run lasts) takes the signals in its place
// and hands them on to the watcher when it chains to the handler it found
// (as the engine does). At the first signal the watcher
//   - writes one byte to the pipe whose read end this returns (for an event
//     loop to watch), and
//   - ends the process by the signal (endBySignal) when the program has not
//     taken the request (takeStopRequest) `grace` later.
// A second signal ends the process at once. Returns -1 (and changes nothing)
// when the watcher cannot be started; a second call returns the same pipe.
int watchStopSignals(std::chrono::milliseconds grace = std::chrono::milliseconds(800));

// The signal that asked the process to end, or 0.
int stopSignal();

// The program ends on its own now (it left its event loop, or its own close
// has begun): the watcher no longer ends it when the grace runs out; a second
// signal still does.
void takeStopRequest();

// Ends the process by the signal, as the signal's default action does (exit
// status 128 + its number), after removing the files registered below. Any
// thread may call it; it never returns.
[[noreturn]] void endBySignal(int signal);

// A file that is removed when the process is ended by endBySignal, for as
// long as this object lives (the temporary of a write in progress). The path
// is kept in a fixed table, so that nothing is allocated on the way out; a
// path too long for it, or a full table, is not kept.
class RemovedWhenEnded {
 public:
  explicit RemovedWhenEnded(const std::string& path);
  ~RemovedWhenEnded();
  RemovedWhenEnded(const RemovedWhenEnded&) = delete;
  RemovedWhenEnded& operator=(const RemovedWhenEnded&) = delete;

 private:
  int slot_;
};

}  // namespace keld::platform
