#include "engine/server/engine_call.h"

#include <atomic>
#include <cfenv>
#include <csetjmp>
#include <csignal>
#include <exception>
#include <functional>
#include <mutex>

#include "engine/control/engrun.h"
#include "engine/control/files.h"
#include "engine/control/seams.h"
#include "engine/server/engine_storage.h"
#include "engine/server/monitor_bridge.h"

namespace keld::engine::server {

// ---------------------------------------------------------------------------
// Run lock.

namespace {

std::mutex& runMutex() {
  static std::mutex m;
  return m;
}

std::atomic<std::thread::id>& runOwner() {
  static std::atomic<std::thread::id> owner{};
  return owner;
}

}  // namespace

RunLock::RunLock() {
  const std::thread::id self = std::this_thread::get_id();
  if (runOwner().load() == self) return;
  runMutex().lock();
  runOwner().store(self);
  held_ = true;
}

RunLock::~RunLock() {
  if (!held_) return;
  runOwner().store(std::thread::id{});
  runMutex().unlock();
}

// ---------------------------------------------------------------------------
// Hooks.

struct EngineHooks::Saved {
  std::function<void(std::string_view, std::string_view)> status;
  std::function<void(std::string_view)> runLine;
  std::function<void(std::string_view)> printLine;
  StorageLayer storage;
};

EngineHooks::EngineHooks() : saved_(new Saved) {
  EngineSeams& seams = engineSeams();
  saved_->status = std::move(seams.MonitorStatus);
  saved_->runLine = std::move(seams.MonitorRunLine);
  saved_->printLine = std::move(seams.MonitorPrintLine);
  saved_->storage = std::move(storageLayer());
  seams.MonitorStatus = [](std::string_view code, std::string_view text) {
    server::MonitorStatus(code, text);
  };
  seams.MonitorRunLine = [](std::string_view text) { server::MonitorRunLine(text); };
  seams.MonitorPrintLine = [](std::string_view text) { server::MonitorPrintLine(text); };
  StorageLayer& layer = storageLayer();
  layer.read = [](int unit, std::string& buffer, int length) {
    return server::SioRead(unit, buffer, length);
  };
  layer.loadDeck = &loadDeckFromStorage;
  layer.keepOutput = &keepOutputInStorage;
}

EngineHooks::~EngineHooks() {
  EngineSeams& seams = engineSeams();
  seams.MonitorStatus = std::move(saved_->status);
  seams.MonitorRunLine = std::move(saved_->runLine);
  seams.MonitorPrintLine = std::move(saved_->printLine);
  storageLayer() = std::move(saved_->storage);
  delete saved_;
}

// ---------------------------------------------------------------------------
// Floating-point guard.

namespace {

// The jump back to the guarded call of this thread, while one runs. Initial-exec
// TLS: the signal handler must not be the first to touch it.
__attribute__((tls_model("initial-exec"))) thread_local sigjmp_buf* tJump = nullptr;
__attribute__((tls_model("initial-exec"))) thread_local int tFaultCode = 0;

// The disposition the process had before the guard installed its handler.
struct sigaction gPrevious {};

extern "C" void onFloatingPointSignal(int signal, siginfo_t* info, void* context) {
  if (sigjmp_buf* jump = tJump) {
    tJump = nullptr;
    tFaultCode = info != nullptr ? info->si_code : 0;
    siglongjmp(*jump, 1);
  }
  // Not a fault of a guarded call: what the process had before takes it. A
  // fault comes again when the handler returns; a sent signal is sent again.
  (void)context;
  ::sigaction(SIGFPE, &gPrevious, nullptr);
  if (info == nullptr || info->si_code <= 0) ::raise(signal);
}

std::string faultText(int code) {
  switch (code) {
  case FPE_FLTDIV: return "floating-point division by zero";
  case FPE_FLTOVF: return "floating-point overflow";
  case FPE_FLTINV: return "invalid floating-point operation";
  case FPE_FLTUND: return "floating-point underflow or denormal operand";
  case FPE_FLTRES: return "inexact floating-point result";
  case FPE_INTDIV: return "integer division by zero";
  case FPE_INTOVF: return "integer overflow";
  default: return "arithmetic fault";
  }
}

// The engine's traps: the pending status cleared, then invalid operation,
// division by zero and overflow enabled, and on SSE the denormal operand,
// which has no name in <fenv.h> (bit 8 of MXCSR masks it).
void enableTraps() {
  std::feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
#if defined(__SSE__)
  __builtin_ia32_ldmxcsr(__builtin_ia32_stmxcsr() & ~0x0100u);
#endif
}

void runCatching(int (*call)(void*), void* context, CallOutcome* outcome) {
  try {
    outcome->result = call(context);
  } catch (const std::exception& e) {
    outcome->end = CallEnd::Exception;
    outcome->what = e.what();
  } catch (...) {
    outcome->end = CallEnd::Exception;
    outcome->what = "an exception of unknown type";
  }
}

// The trapped section: false when a fault ended it. Kept apart and small, so
// that nothing of the caller lives in registers across the jump.
__attribute__((noinline)) bool runTrapped(int (*call)(void*), void* context, CallOutcome* outcome) {
  sigjmp_buf jump;
  if (sigsetjmp(jump, 1) != 0) return false;
  tJump = &jump;
  enableTraps();
  runCatching(call, context, outcome);
  tJump = nullptr;
  return true;
}

}  // namespace

CallOutcome callEngineGuarded(int fileMode, int (*call)(void* context), void* context) {
  CallOutcome outcome;
  std::fenv_t saved;
  std::fegetenv(&saved);
  struct sigaction action {};
  action.sa_sigaction = &onFloatingPointSignal;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  struct sigaction previous {};
  ::sigaction(SIGFPE, nullptr, &previous);
  gPrevious = previous;
  ::sigaction(SIGFPE, &action, nullptr);

  if (!runTrapped(call, context, &outcome)) {
    outcome.end = CallEnd::FloatingPointFault;
    outcome.what = faultText(tFaultCode);
  }
  tJump = nullptr;
  std::fesetenv(&saved);

  if (outcome.end != CallEnd::Returned) {
    try {
      ENGABT(fileMode);
    } catch (...) {
      // The files stay as the emergency close left them; the failure is reported anyway.
    }
    std::fesetenv(&saved);
  }
  ::sigaction(SIGFPE, &previous, nullptr);
  return outcome;
}

}  // namespace keld::engine::server
