#pragma once
// The boundary of a call into the engine: the run lock that serialises runs,
// the hooks that route the engine's monitor calls and unit reads through the
// server, and the floating-point guard that turns a fault inside the engine,
// or an exception escaping it, into a failure the server reports.

#include <cstddef>
#include <string>
#include <thread>

#include "engine/control/engrun.h"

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
  // The last status code the engine sent before the fault arose (before a
  // library routine raised it, for a fault thrown later) or before the
  // exception ("KD2"); empty when it had sent none.
  std::string phase;
  // The line that went to the monitor after the emergency close, naming the
  // fault (or the exception) and the phase; empty when the call returned.
  std::string monitorLine;
};

// Calls `call(context)` with the engine's floating-point traps enabled:
// invalid operation, denormal operand (where the processor has it), division
// by zero and overflow; underflow and inexact keep their setting.
//
// A floating-point fault becomes a C++ exception at the faulting instruction
// (the project is compiled with -fnon-call-exceptions), so the engine's frames
// unwind and every destructor runs; so does any exception escaping the call.
// A fault raised inside a routine of a library outside the project (the C
// library's exp or pow, say) cannot be thrown through that routine: the
// routine is abandoned, its caller resumes with a signalling NaN as the
// result, and the fault is thrown at the first use of that result (or, when it
// is never used, the call still ends as faulted).
//
// After a fault or an exception, ENGABT(fileMode) closes the engine's files
// and the monitor gets one print line naming the fault and the phase (the last
// status code the engine sent). The floating-point environment (status and
// masks), the signal mask and the signal disposition are restored in every
// case. A fault outside such a call on this thread, or on another thread, goes
// to the disposition the process had before.
CallOutcome callEngineGuarded(int fileMode, int (*call)(void* context), void* context);

// Widths of the engine's fields for the texts of a run: a path, and the
// DIPPR folder.
inline constexpr std::size_t kPathField = 255;
inline constexpr std::size_t kDipprField = 60;

// The texts of one engine run; the work folder serves as the scratch folder too.
struct RunTexts {
  std::string input;
  std::string module;
  std::string work;
  std::string streamBank;
  std::string componentBank;
  std::string dippr;
};

// One run of ENGRUN at `outputLevel` with the run control `control`, under
// the engine's hooks and guarded as callEngineGuarded guards a call.
CallOutcome runENGRUNGuarded(int outputLevel, const RunControl& control, const RunTexts& texts,
                             int fileMode);

}  // namespace keld::engine::server
