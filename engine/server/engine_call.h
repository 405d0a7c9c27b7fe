#pragma once
// The boundary of a call into the engine: the run lock that serialises runs,
// the hooks that route the engine's monitor calls and unit reads through the
// server, and the floating-point guard that turns a fault inside the engine,
// or an exception escaping it, into a failure the server reports.

#include <string>
#include <thread>

namespace keld::engine::server {

// Holds the process's one engine run. A second run on another thread waits
// for the first; a run started on the thread that holds the lock (from a
// monitor called by the run) is refused: held() is false.
class RunLock {
 public:
  RunLock();
  ~RunLock();
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;
  bool held() const { return held_; }

 private:
  bool held_ = false;
};

// Routes the engine's monitor calls (MonitorStatus, MonitorRunLine,
// MonitorPrintLine) to the monitor bridge and its unit reads and host files to
// the storage layer of the server for the scope, then restores what was there.
class EngineHooks {
 public:
  EngineHooks();
  ~EngineHooks();
  EngineHooks(const EngineHooks&) = delete;
  EngineHooks& operator=(const EngineHooks&) = delete;

 private:
  struct Saved;
  Saved* saved_;
};

// How a guarded engine call ended.
enum class CallEnd { Returned, FloatingPointFault, Exception };

struct CallOutcome {
  CallEnd end = CallEnd::Returned;
  int result = 0;    // the engine's result when it returned
  std::string what;  // the fault or the exception, otherwise empty
};

// Calls `call(context)` with the engine's floating-point traps enabled:
// invalid operation, denormal operand (where the processor has it), division
// by zero and overflow; underflow and inexact keep their setting. A signal
// raised by a floating-point fault ends the call there; so does an exception.
// Then ENGABT(fileMode) closes the engine's files. The floating-point
// environment (status and masks) and the signal disposition are restored in
// every case. A fault outside such a call on this thread, or on another
// thread, goes to the disposition the process had before.
CallOutcome callEngineGuarded(int fileMode, int (*call)(void* context), void* context);

}  // namespace keld::engine::server
