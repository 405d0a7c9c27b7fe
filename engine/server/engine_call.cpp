#include "engine/server/engine_call.h"

#include <link.h>
#include <pthread.h>
#include <ucontext.h>
#include <unwind.h>

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <mutex>
#include <utility>

#include "engine/common/fixed_text.h"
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
  std::function<void(std::string_view)> progress;
  StorageLayer storage;
};

EngineHooks::EngineHooks() : saved_(new Saved) {
  EngineSeams& seams = engineSeams();
  saved_->status = std::move(seams.MonitorStatus);
  saved_->runLine = std::move(seams.MonitorRunLine);
  saved_->printLine = std::move(seams.MonitorPrintLine);
  saved_->progress = std::move(seams.MonitorProgress);
  saved_->storage = std::move(storageLayer());
  seams.MonitorStatus = [](std::string_view code, std::string_view text) {
    server::MonitorStatus(code, text);
  };
  seams.MonitorRunLine = [](std::string_view text) { server::MonitorRunLine(text); };
  seams.MonitorPrintLine = [](std::string_view text) { server::MonitorPrintLine(text); };
  seams.MonitorProgress = [](std::string_view text) { server::MonitorPrintLine(text); };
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
  seams.MonitorProgress = std::move(saved_->progress);
  storageLayer() = std::move(saved_->storage);
  delete saved_;
}

// ---------------------------------------------------------------------------
// Floating-point guard.

namespace {

// A floating-point fault of a guarded call, thrown from the signal handler.
// Not a std::exception, so that no handler for those takes it on the way.
struct FloatingPointFault {
  int code;       // the signal's si_code
  char phase[8];  // the status code the engine had sent when the fault arose
};

// A status code in a fixed buffer, which the signal handler may copy.
struct PhaseCode {
  char text[8] = {};
  void set(std::string_view code) {
    const std::size_t n = std::min(code.size(), sizeof text - 1);
    std::memcpy(text, code.data(), n);
    text[n] = '\0';
  }
};

// Whether a guarded call runs on this thread, and a fault raised inside a
// library routine that is still to be thrown (its si_code, 0 for none).
// Initial-exec TLS: the signal handler must not be the first to touch them.
__attribute__((tls_model("initial-exec"))) thread_local bool tGuarded = false;
__attribute__((tls_model("initial-exec"))) thread_local int tPendingFault = 0;
// The last status code of the guarded call, and the one of the pending fault.
__attribute__((tls_model("initial-exec"))) thread_local PhaseCode tPhase;
__attribute__((tls_model("initial-exec"))) thread_local PhaseCode tPendingPhase;

// The disposition the process had before the guard installed its handler.
struct sigaction gPrevious {};

// The address range of the module (executable or shared library) that holds
// the guard and the engine: code there is compiled to throw at a faulting
// instruction; code elsewhere (the C and C++ libraries) is not.
struct ModuleRange {
  std::uintptr_t begin = 0;
  std::uintptr_t end = 0;
  bool contains(std::uintptr_t address) const { return address >= begin && address < end; }
};
ModuleRange gProject;

extern "C" void onFloatingPointSignal(int signal, siginfo_t* info, void* context);

int findModule(dl_phdr_info* info, std::size_t, void* data) {
  auto* range = static_cast<ModuleRange*>(data);
  const auto self = reinterpret_cast<std::uintptr_t>(&onFloatingPointSignal);
  std::uintptr_t begin = UINTPTR_MAX;
  std::uintptr_t end = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD) continue;
    begin = std::min<std::uintptr_t>(begin, info->dlpi_addr + ph.p_vaddr);
    end = std::max<std::uintptr_t>(end, info->dlpi_addr + ph.p_vaddr + ph.p_memsz);
  }
  if (self < begin || self >= end) return 0;
  range->begin = begin;
  range->end = end;
  return 1;
}

#if defined(__x86_64__)

// Where the project's caller of an interrupted library routine resumes: the
// frame of the first return address in the project above the faulting
// instruction, with the registers that frame keeps across calls.
struct Resumption {
  std::uintptr_t faultIp = 0;
  bool pastFault = false;
  bool found = false;
  std::uintptr_t ip = 0;
  std::uintptr_t sp = 0;
  std::uintptr_t kept[6] = {};  // rbx, rbp, r12 to r15
};
// DWARF register numbers of rbx, rbp and r12 to r15.
constexpr int kKeptRegisters[6] = {3, 6, 12, 13, 14, 15};
constexpr int kKeptGregs[6] = {REG_RBX, REG_RBP, REG_R12, REG_R13, REG_R14, REG_R15};

// Called for each frame from the handler outwards. The context of a frame
// holds the registers as they are in that frame, and as its CFA the canonical
// frame address of the frame it called: the stack pointer of this frame.
_Unwind_Reason_Code findProjectCaller(_Unwind_Context* frame, void* data) {
  auto* r = static_cast<Resumption*>(data);
  const std::uintptr_t ip = _Unwind_GetIP(frame);
  if (!r->pastFault) {
    r->pastFault = ip == r->faultIp;
    return _URC_NO_REASON;
  }
  if (!gProject.contains(ip)) return _URC_NO_REASON;
  r->found = true;
  r->ip = ip;
  r->sp = _Unwind_GetCFA(frame);  // the stack pointer after the routine's return
  for (int k = 0; k < 6; ++k)
    r->kept[k] = _Unwind_GetGR(frame, kKeptRegisters[k]);
  return _URC_END_OF_STACK;
}

// A signalling NaN both as a float (the low 32 bits) and as a double.
constexpr std::uint64_t kSignallingNaN = 0x7FF400007FA00000ull;

// Makes the interrupted library routine return to its caller in the project
// with a signalling NaN as its floating-point result and the traps as they
// were; false when no such caller is found.
bool abandonLibraryRoutine(ucontext_t* uc) {
  Resumption r;
  r.faultIp = static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
  _Unwind_Backtrace(&findProjectCaller, &r);
  if (!r.found || uc->uc_mcontext.fpregs == nullptr) return false;
  // The return address into the caller lies just below its stack pointer.
  if (*reinterpret_cast<const std::uintptr_t*>(r.sp - sizeof(std::uintptr_t)) != r.ip) return false;
  greg_t* g = uc->uc_mcontext.gregs;
  g[REG_RIP] = static_cast<greg_t>(r.ip);
  g[REG_RSP] = static_cast<greg_t>(r.sp);
  for (int k = 0; k < 6; ++k)
    g[kKeptGregs[k]] = static_cast<greg_t>(r.kept[k]);
  _libc_fpstate* fp = uc->uc_mcontext.fpregs;
  fp->_xmm[0].element[0] = static_cast<std::uint32_t>(kSignallingNaN);
  fp->_xmm[0].element[1] = static_cast<std::uint32_t>(kSignallingNaN >> 32);
  fp->_xmm[0].element[2] = 0;
  fp->_xmm[0].element[3] = 0;
  fp->mxcsr &= ~0x3Fu;  // the status flags of the abandoned routine
  return true;
}

bool faultInProject(void* context) {
  return gProject.contains(
      static_cast<std::uintptr_t>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]));
}

#else

// Elsewhere every fault is thrown where it arises.
bool abandonLibraryRoutine(ucontext_t*) { return false; }
bool faultInProject(void*) { return true; }

#endif

// The masked state for the rest of an interrupted library routine when it
// cannot be abandoned: every exception masked, the flags cleared.
void maskTrapsOnReturn(void* context) {
#if defined(__x86_64__)
  auto* uc = static_cast<ucontext_t*>(context);
  if (uc->uc_mcontext.fpregs != nullptr) uc->uc_mcontext.fpregs->mxcsr = 0x1F80u;
#else
  (void)context;
#endif
}

extern "C" void onFloatingPointSignal(int signal, siginfo_t* info, void* context) {
  // A fault of the kernel's (si_code > 0) during a guarded call of this thread.
  if (tGuarded && info != nullptr && info->si_code > 0 && context != nullptr) {
    if (faultInProject(context)) {
      FloatingPointFault fault{info->si_code, {}};
      std::memcpy(fault.phase, tPhase.text, sizeof fault.phase);
      if (tPendingFault != 0) {  // the use of a result the fault left behind
        fault.code = tPendingFault;
        std::memcpy(fault.phase, tPendingPhase.text, sizeof fault.phase);
      }
      tPendingFault = 0;
      // Nothing of the unwinding traps; the call's end sets the traps anew.
      fedisableexcept(FE_ALL_EXCEPT);
      std::feclearexcept(FE_ALL_EXCEPT);
      // The handler does not return, so the kernel does not unblock the signal.
      sigset_t fpe;
      sigemptyset(&fpe);
      sigaddset(&fpe, SIGFPE);
      pthread_sigmask(SIG_UNBLOCK, &fpe, nullptr);
      throw fault;
    }
    if (tPendingFault == 0) {
      tPendingFault = info->si_code;
      tPendingPhase = tPhase;
    }
    if (!abandonLibraryRoutine(static_cast<ucontext_t*>(context))) maskTrapsOnReturn(context);
    return;
  }
  // Not a fault of a guarded call: what the process had before takes it. A
  // fault comes again when the handler returns; a sent signal is sent again.
  ::sigaction(SIGFPE, &gPrevious, nullptr);
  if (info == nullptr || info->si_code <= 0) ::raise(signal);
}

struct FaultName {
  int code;
  const char* what;  // the outcome's text
  const char* line;  // the monitor line's words
};
constexpr FaultName kFaultNames[] = {
    {FPE_FLTDIV, "floating-point division by zero", "FLOATING-POINT FAULT (DIVISION BY ZERO)"},
    {FPE_FLTOVF, "floating-point overflow", "FLOATING-POINT FAULT (OVERFLOW)"},
    {FPE_FLTINV, "invalid floating-point operation", "FLOATING-POINT FAULT (INVALID OPERATION)"},
    {FPE_FLTUND, "floating-point underflow or denormal operand",
     "FLOATING-POINT FAULT (UNDERFLOW OR DENORMAL OPERAND)"},
    {FPE_FLTRES, "inexact floating-point result", "FLOATING-POINT FAULT (INEXACT RESULT)"},
    {FPE_INTDIV, "integer division by zero", "ARITHMETIC FAULT (INTEGER DIVISION BY ZERO)"},
    {FPE_INTOVF, "integer overflow", "ARITHMETIC FAULT (INTEGER OVERFLOW)"},
};

const FaultName& faultName(int code) {
  static constexpr FaultName kOther{0, "arithmetic fault", "ARITHMETIC FAULT"};
  for (const FaultName& f : kFaultNames)
    if (f.code == code) return f;
  return kOther;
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

// Records the code of every status the engine sends on its way on.
struct StatusWatch {
  std::function<void(std::string_view, std::string_view)> next;
  std::string* last;
  void operator()(std::string_view code, std::string_view text) const {
    last->assign(trimRight(code));
    tPhase.set(*last);
    if (next) next(code, text);
  }
};

void runCatching(int (*call)(void*), void* context, CallOutcome& outcome, int& faultCode) {
  try {
    enableTraps();
    outcome.result = call(context);
  } catch (const FloatingPointFault& fault) {
    outcome.end = CallEnd::FloatingPointFault;
    faultCode = fault.code;
    outcome.phase = fault.phase;
  } catch (const std::exception& e) {
    outcome.end = CallEnd::Exception;
    outcome.what = e.what();
  } catch (...) {
    outcome.end = CallEnd::Exception;
    outcome.what = "an exception of unknown type";
  }
}

std::string monitorLineOf(const CallOutcome& outcome, int faultCode) {
  const std::string phase =
      outcome.phase.empty() ? "BEFORE THE FIRST PHASE" : "IN PHASE " + outcome.phase;
  if (outcome.end == CallEnd::FloatingPointFault)
    return " ** " + std::string(faultName(faultCode).line) + " " + phase;
  return " ** EXCEPTION " + phase + ": " + outcome.what;
}

}  // namespace

CallOutcome callEngineGuarded(int fileMode, int (*call)(void* context), void* context) {
  CallOutcome outcome;
  std::fenv_t saved;
  std::fegetenv(&saved);
  sigset_t savedMask;
  pthread_sigmask(SIG_SETMASK, nullptr, &savedMask);
  if (gProject.end == 0) dl_iterate_phdr(&findModule, &gProject);

  struct sigaction action {};
  action.sa_sigaction = &onFloatingPointSignal;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  struct sigaction previous {};
  ::sigaction(SIGFPE, nullptr, &previous);
  gPrevious = previous;
  ::sigaction(SIGFPE, &action, nullptr);

  // The phase: the last status code on its way to the monitor.
  EngineSeams& seams = engineSeams();
  seams.MonitorStatus = StatusWatch{std::move(seams.MonitorStatus), &outcome.phase};

  const bool wasGuarded = std::exchange(tGuarded, true);
  const int wasPending = std::exchange(tPendingFault, 0);
  const PhaseCode wasPhase = std::exchange(tPhase, PhaseCode{});
  const PhaseCode wasPendingPhase = tPendingPhase;
  int faultCode = 0;
  runCatching(call, context, outcome, faultCode);
  // A fault inside a library routine whose result was never used.
  if (outcome.end == CallEnd::Returned && tPendingFault != 0) {
    outcome.end = CallEnd::FloatingPointFault;
    faultCode = tPendingFault;
    outcome.phase = tPendingPhase.text;
  }
  tGuarded = wasGuarded;
  tPendingFault = wasPending;
  tPhase = wasPhase;
  tPendingPhase = wasPendingPhase;
  std::fesetenv(&saved);
  pthread_sigmask(SIG_SETMASK, &savedMask, nullptr);

  if (StatusWatch* watch = seams.MonitorStatus.target<StatusWatch>())
    seams.MonitorStatus = std::move(watch->next);

  if (outcome.end != CallEnd::Returned) {
    outcome.result = 0;
    if (outcome.end == CallEnd::FloatingPointFault) outcome.what = faultName(faultCode).what;
    try {
      ENGABT(fileMode);
    } catch (...) {
      // The files stay as the emergency close left them; the failure is reported anyway.
    }
    std::fesetenv(&saved);
    outcome.monitorLine = monitorLineOf(outcome, faultCode);
    try {
      engine::MonitorPrintLine(outcome.monitorLine);  // through the seam, as the engine's lines
    } catch (...) {
      // A monitor that fails hears nothing more.
    }
    std::fesetenv(&saved);
  }
  ::sigaction(SIGFPE, &previous, nullptr);
  return outcome;
}

namespace {

struct RunCall {
  int outputLevel;
  const RunControl* control;
  const RunTexts* texts;
  int fileMode;
};

int callENGRUN(void* context) {
  const auto* c = static_cast<const RunCall*>(context);
  const RunTexts& t = *c->texts;
  RunControl rc = *c->control;
  int outputA = 0;
  int outputB = 0;
  return ENGRUN(c->outputLevel, rc, t.input, t.module, t.work, t.work, t.streamBank,
                t.componentBank, t.dippr, c->fileMode, outputA, outputB);
}

}  // namespace

CallOutcome runENGRUNGuarded(int outputLevel, const RunControl& control, const RunTexts& texts,
                             int fileMode) {
  const EngineHooks hooks;
  RunCall call{outputLevel, &control, &texts, fileMode};
  return callEngineGuarded(fileMode, &callENGRUN, &call);
}

}  // namespace keld::engine::server
