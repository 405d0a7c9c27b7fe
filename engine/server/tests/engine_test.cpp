/*
 * Runs cases through the Engine object, from RunCase down to the guarded call around the engine's
 * phases, and checks its value formatting. The EngineRun fixture swaps the phases for stubs
 * through engineSeams() and collects in calls_ what a run reports to its monitor. A typical test
 * installs one misbehaving or observing stub, runs a case, and then checks the result code, the
 * completed flag, the last monitor lines and the error information. Seams and file units are
 * shared by the whole process, so SetUp resets the seams before each fixture test and TearDown
 * resets them and closes the units afterwards.
 */
#include "engine/server/engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/control/seams.h"
#include "engine/server/engine_call.h"
#include "engine/server/tests/test_monitors.h"
#include "engine/server/tests/test_temp_folder.h"
#include "platform/fileio.h"
#include "platform/tests/test_folder.h"

namespace keld::engine::server {
namespace engine_test {

namespace fs = std::filesystem;
using platform::makeRef;
using platform::Ref;
using platform::test::TestFolder;
using test::Calls;
using test::InterfaceMonitor;
using test::TempFolder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Only these units are looked at when a test asks whether a run closed its files; a unit missing
// here could stay open unnoticed.
const int kEngineUnits[] = {12, 14, 15, 16, 17, 18, 19, 23, 61, 70};

bool anyEngineUnitOpen() {
  for (const int unit : kEngineUnits)
    if (platform::isOpen(unit)) return true;
  return false;
}

// Reads in binary mode and takes one trailing carriage return off each line, so CR LF and LF files
// compare alike. A file that cannot be opened gives an empty vector, the same as an empty file,
// which is why callers check for lines before they use back().
std::vector<std::string> linesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// An Engine of this process with the engine's phases replaced: the input phase
// reads one case and the calculations succeed unless a test says otherwise.
class EngineRun : public ::testing::Test {
 protected:
  // The resets come before the stubs are installed, since resetSeams afterwards would throw the
  // stubs away. A fatal assertion in here keeps the test body from running, so tests may use
  // engine_ without checking it.
  void SetUp() override {
    resetCommons();
    resetSeams();
    EngineSeams& s = engineSeams();
    s.INPRUN = [](int&, int& jexec, int& jinput, int&, RunControl&) {
      jexec = 2;
      jinput = 1;
    };
    s.INICAL = [](int&) {};
    s.MAINSW = [](int&) {};
    s.UACALC = [](int&) {};
    s.WOUTPT = [](int&, int&, RunControl&) {};
    s.PPFILE = [](int, int, int, int) {};
    ASSERT_EQ(platform::makeObject<Engine>(nullptr, nullptr, IEngineRun::kIid, engine_.out()),
              platform::S_OK);
    monitor_ = makeRef<InterfaceMonitor, Unknown>(&calls_);
    deck_ = folder_.file("CASE.KDI");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // deck before a run reads it.
    std::ofstream(deck_) << "START KELD6 FIX S\r\nFINISH\r\n";
    // Error information left by an earlier test must not be taken for that of this one.
    platform::clearErrorInfo();
  }
  // Stubs of some tests capture local variables of the test body by reference. Those are gone by
  // now, so the seams are reset before anything else could call them.
  void TearDown() override {
    resetSeams();
    platform::closeAllUnits();
    platform::takeIoFailure();
  }

  // An empty work argument means the fixture's folder here, not the engine's private run folder;
  // tests of the private folder therefore call RunCase directly. The deck lies in the same folder,
  // which is where the tests look for CASE.KDL.
  HResult runCase(std::int16_t& completed, const std::string& work = {}, int mode = 2) {
    return engine_->RunCase(mode, deck_, "", "", "", work.empty() ? folder_.path() : work, nullptr,
                            monitor_.get(), nullptr, &completed);
  }

  TestFolder folder_;
  std::string deck_;
  Ref<IEngineRun> engine_;
  // Declared before monitor_, which keeps a pointer to it: members are destroyed in reverse order,
  // so the fixture lets go of the monitor while the list still exists.
  Calls calls_;
  Ref<Unknown> monitor_;
};

TEST_F(EngineRun, ACaseRunsAndCompletes) {
  // -7 is neither of the two values a run reports, so a run that never writes the flag is noticed.
  std::int16_t completed = -7;
  ASSERT_EQ(runCase(completed), platform::S_OK);
  EXPECT_EQ(completed, 1) << "1, not -1";
  // Fatal, because the lines below index the list; with fewer entries they would read past its
  // end.
  ASSERT_GE(calls_.size(), 3u);
  EXPECT_EQ(calls_[0], "WinPrint   Running KELD version 6.32");
  EXPECT_EQ(calls_[1], "WinRun KDI");
  EXPECT_EQ(calls_.back(), "WinMon KD9|-- KELD successfully completed");
  EXPECT_FALSE(anyEngineUnitOpen());

  // A status of 1 from a phase is an ordinary outcome of the case: RunCase still returns S_OK, and
  // only completed (0) and the closing monitor line tell it from success. The faults tested
  // further down give E_FAIL instead.
  engineSeams().MAINSW = [](int& status) { status = 1; };
  calls_.clear();
  ASSERT_EQ(runCase(completed), platform::S_OK) << "a fatal error of the engine is no failure";
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(calls_.back(), "WinMon KD9|-- KELD completed with a fatal error");
}

// What an engine phase may do wrong: each must end the run with E_FAIL and
// closed files, tell the monitor what ended it, and leave the process able to
// run the next case.
struct Fault {
  // Names the case in the failure trace.
  const char* why;
  // Installed as the INICAL seam, which runs in phase KD2; that is why each expected line names
  // KD2.
  void (*phase)(int& status);
  // Without the "WinPrint " prefix that the monitor's record puts before it.
  const char* line;  // the monitor's last line
};

void divideByZero(int&) {
  // Volatile operands keep the compiler from working out the quotient itself, so the division
  // really happens at run time; the volatile result keeps it from being dropped as unused.
  volatile float zero = 0.0f;
  volatile float r = 1.0f / zero;
  (void)r;
}
void overflow(int&) {
  volatile float big = FLT_MAX;
  // FLT_MAX is the largest finite float, so ten times it cannot be represented and overflows.
  volatile float r = big * 10.0f;
  (void)r;
}
void invalidOperation(int&) {
  volatile float minusOne = -1.0f;
  // The square root of -1 is an invalid operation giving a NaN. Adding 1 makes the routine use
  // that result at once instead of only storing it.
  volatile float r = std::sqrt(minusOne) + 1.0f;
  (void)r;
}
void denormalOperand(int&) {
  // 1e-40 lies below the smallest normal float, about 1.18e-38, so the operand is denormal;
  // doubled it is 2e-40 and still denormal.
  volatile float tiny = 1e-40f;
  volatile float r = tiny * 2.0f;
  (void)r;
}
void throwError(int&) { throw std::runtime_error("a bad case"); }
// An int has no what() text, so the run has to report the exception with a fixed phrase.
void throwAnything(int&) { throw 42; }

TEST_F(EngineRun, AFaultInsideTheEngineIsAFailureAndTheFilesAreClosed) {
  // The denormal case stands under __SSE__ because trapping on a denormal operand is a feature of
  // that unit's control register and not of the standard floating-point environment.
  const Fault faults[] = {
    {"division by zero", &divideByZero, " ** FLOATING-POINT FAULT (DIVISION BY ZERO) IN PHASE KD2"},
    {"overflow", &overflow, " ** FLOATING-POINT FAULT (OVERFLOW) IN PHASE KD2"},
    {"invalid operation", &invalidOperation,
     " ** FLOATING-POINT FAULT (INVALID OPERATION) IN PHASE KD2"},
#if defined(__SSE__)
    {"denormal operand", &denormalOperand,
     " ** FLOATING-POINT FAULT (UNDERFLOW OR DENORMAL OPERAND) IN PHASE KD2"},
#endif
    {"a standard exception", &throwError, " ** EXCEPTION IN PHASE KD2: a bad case"},
    {"an exception of another type", &throwAnything,
     " ** EXCEPTION IN PHASE KD2: an exception of unknown type"},
  };
  // Passing no new action to sigaction only reads the present one, kept here for comparison after
  // each fault.
  struct sigaction before {};
  ::sigaction(SIGFPE, nullptr, &before);
  // With no exception flag raised at the start, a flag found after a run must come from that run.
  std::feclearexcept(FE_ALL_EXCEPT);
  // fegetexcept gives the set of exceptions that trap in this thread. The run may change it for
  // its own use but has to put it back.
  const int masksBefore = fegetexcept();
  sigset_t maskBefore;
  // With a null set the mask is only read, and the first argument has no effect.
  pthread_sigmask(SIG_SETMASK, nullptr, &maskBefore);

  for (const Fault& f : faults) {
    SCOPED_TRACE(f.why);
    engineSeams().INICAL = f.phase;
    calls_.clear();
    std::int16_t completed = -7;
    EXPECT_EQ(runCase(completed), platform::E_FAIL);
    EXPECT_EQ(completed, 0);
    // Asserted before it is dereferenced: a failed run that left no error information ends the
    // test here instead of reading an empty optional.
    const std::optional<platform::ErrorInfo> info = platform::takeErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->code, platform::E_FAIL);
    EXPECT_EQ(info->description, "ERROR");
    EXPECT_EQ(info->source, "KELD1310.Engine.1");
    EXPECT_TRUE(info->iid.isNull());

    EXPECT_FALSE(anyEngineUnitOpen()) << "ENGABT closed the engine's files";
    // The listing has to end with the emergency close's message, which shows that it was written
    // and flushed before the unit was closed.
    const std::vector<std::string> printed = linesOf(folder_.file("CASE.KDL"));
    ASSERT_FALSE(printed.empty());
    EXPECT_THAT(printed.back(), HasSubstr("PROGRAM CLOSED DOWN FOLLOWING A FATAL ERROR"));
    ASSERT_GE(calls_.size(), 2u);
    // The last two entries are the KD2 status and, directly after it, the line naming the fault.
    // Any status sent while closing down would come between them.
    EXPECT_EQ(calls_[calls_.size() - 2], "WinMon KD2|-- performing initial calculations")
        << "the emergency close sends no status";
    EXPECT_EQ(calls_.back(), std::string("WinPrint ") + f.line);
    EXPECT_EQ(fegetexcept(), masksBefore) << "the caller's floating-point masks are back";
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
    sigset_t maskAfter;
    pthread_sigmask(SIG_SETMASK, nullptr, &maskAfter);
    // Only SIGFPE is compared. A signal is normally blocked while its handler runs and unblocked
    // when the handler returns; if control leaves in another way, the mask has to be restored, or
    // the next fault would arrive with its signal blocked.
    EXPECT_EQ(sigismember(&maskAfter, SIGFPE), sigismember(&maskBefore, SIGFPE))
        << "the fault's signal is not left blocked";
    struct sigaction after {};
    ::sigaction(SIGFPE, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler) << "and so is the signal disposition";

    // The same object in the same process now runs an ordinary case, so a fault may not leave
    // state behind that hinders the next run.
    engineSeams().INICAL = [](int&) {};
    ASSERT_EQ(runCase(completed), platform::S_OK) << "the next case runs";
    EXPECT_EQ(completed, 1);
  }
}

// Routines that hold what a fault must not leave behind: memory, a lock and an
// object whose destructor counts. The fault arises in the routine itself, in a
// routine of the C library whose result the routine uses, or in one whose
// result it only stores.
int gAlive = 0;
std::mutex gHeld;
struct Alive {
  Alive() { ++gAlive; }
  ~Alive() { --gAlive; }
  // A generated copy would not raise the count, yet its destructor would lower it, so copying is
  // ruled out to keep the count true.
  Alive(const Alive&) = delete;
  Alive& operator=(const Alive&) = delete;
};

// Kept out of line so that the routine has a frame of its own for the fault to unwind. That frame
// owns a counted object, the lock, 8000 bytes of floats and a string of 300 characters, too long
// for the string's internal buffer, so both containers hold heap memory.
__attribute__((noinline)) float divideWithLocals(int& status) {
  const Alive alive;
  const std::lock_guard lock(gHeld);
  std::vector<float> values(2000, 1.0f);
  std::string name(300, 'x');
  volatile float zero = 0.0f;
  // The fault arises at a plain division, not at a call, so the cleanup of all four locals has to
  // work from an instruction that does not throw in the C++ sense.
  values[7] = values[3] / zero;
  status = static_cast<int>(name.size());
  return values[7];
}
__attribute__((noinline)) float overflowInTheLibraryWithLocals(int& status) {
  const Alive alive;
  const std::lock_guard lock(gHeld);
  std::vector<float> values(2000, 1.0f);
  std::string name(300, 'x');
  volatile float big = 1000.0f;
  // The largest float is about e to the power 88.7, so exp(1000) overflows inside the library; the
  // multiplication then uses the result straight away.
  values[7] = std::exp(big) * values[3];
  status = static_cast<int>(name.size());
  return values[7];
}
__attribute__((noinline)) void invalidInTheLibraryWithLocals(int& status) {
  const Alive alive;
  std::vector<float> values(2000, 1.0f);
  std::string name(300, 'x');
  volatile float minusOne = -1.0f;
  // The logarithm of -1 is invalid and gives a NaN; nothing in this statement computes with it.
  const float r = std::log(minusOne);
  values[7] = r;  // only stored: the fault shows at the first use, below
  // An ordered comparison with a NaN is itself an invalid operation, whereas adding to a quiet NaN
  // would raise nothing. The comparison thus makes sure the stored result is noticed here.
  status = static_cast<int>(name.size()) + (values[7] > 0.0f ? 1 : 0);
}
// The overflowed value is stored and never read, so the routine returns normally and the run goes
// on to its end. The run must still be reported as failed.
__attribute__((noinline)) void libraryResultNeverUsed(int&) {
  const Alive alive;
  std::string name(300, 'x');
  volatile float big = 1000.0f;
  volatile float stored = std::exp(big);
  (void)stored;
}

// The recoverable check reports leaks without ending the process and can be repeated. Without
// AddressSanitizer this always answers false, so the leak expectations then hold trivially and
// only the counter and the lock tell something.
bool leaksFound() {
#if defined(__SANITIZE_ADDRESS__)
  return __lsan_do_recoverable_leak_check() != 0;
#else
  return false;
#endif
}

TEST_F(EngineRun, AFaultUnwindsTheEnginesFramesAndLeavesNothingHeld) {
  struct Case {
    const char* why;
    void (*phase)(int& status);
    const char* line;
    bool closedNormally;  // the run went on past the fault, which was never used
  };
  // The first two routines return a float while the seam's type returns nothing, so they are
  // wrapped in lambdas; without captures these still convert to plain function pointers.
  const Case cases[] = {
      {"a division inside the routine", [](int& status) { (void)divideWithLocals(status); },
       " ** FLOATING-POINT FAULT (DIVISION BY ZERO) IN PHASE KD2", false},
      {"an overflow inside the C library's exp",
       [](int& status) { (void)overflowInTheLibraryWithLocals(status); },
       " ** FLOATING-POINT FAULT (OVERFLOW) IN PHASE KD2", false},
      {"an invalid operation inside the C library's log", &invalidInTheLibraryWithLocals,
       " ** FLOATING-POINT FAULT (INVALID OPERATION) IN PHASE KD2", false},
      {"a library fault whose result is never used", &libraryResultNeverUsed,
       " ** FLOATING-POINT FAULT (OVERFLOW) IN PHASE KD2", true},
  };
  // A leak from before would be blamed on the first case, so the test stops if there is one.
  ASSERT_FALSE(leaksFound()) << "nothing leaked before";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Repeating the fault shows state that adds up or gets in the way of a later run; an object
    // lost in each run, for example, would bring gAlive to 1, 2 and 3.
    for (int run = 0; run < 3; ++run) {
      engineSeams().INICAL = c.phase;
      calls_.clear();
      std::int16_t completed = -7;
      EXPECT_EQ(runCase(completed), platform::E_FAIL);
      EXPECT_EQ(completed, 0);
      // The empty ErrorInfo stands in when there is none, so the comparison fails cleanly instead
      // of reading an empty optional.
      EXPECT_EQ(platform::takeErrorInfo().value_or(platform::ErrorInfo{}).description, "ERROR");
      EXPECT_EQ(gAlive, 0) << "every destructor ran";
      EXPECT_TRUE(gHeld.try_lock()) << "the lock was given back";
      gHeld.unlock();
      EXPECT_FALSE(anyEngineUnitOpen());
      ASSERT_FALSE(calls_.empty());
      EXPECT_EQ(calls_.back(), std::string("WinPrint ") + c.line);
      // Where the faulty result is never used, the success status appears once and the fault line
      // still follows it as the last entry, with E_FAIL returned. In the other cases the run never
      // gets as far as that status.
      EXPECT_EQ(
          std::count(calls_.begin(), calls_.end(), "WinMon KD9|-- KELD successfully completed"),
          c.closedNormally ? 1 : 0);
    }
    EXPECT_FALSE(leaksFound()) << "three faulted runs leak nothing";

    engineSeams().INICAL = [](int&) {};
    std::int16_t completed = 0;
    ASSERT_EQ(runCase(completed), platform::S_OK) << "the next case runs";
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(calls_.back(), "WinMon KD9|-- KELD successfully completed");
  }
}

TEST(GuardedCall, TellsAFloatingPointFaultFromAnExceptionAndAReturn) {
  struct Case {
    int (*call)(void*);
    CallEnd end;
    int result;
    // Serves both as the expected text of the outcome and as the label of the case in a failure
    // trace; for the normal return it is empty.
    const char* what;
    // Code of the last status sent before the fault arose, empty if there was none.
    const char* phase;
    const char* line;
  };
  // The calls return -1 when they reach their end, while a faulted call is expected to give 0, so
  // a result left over from the callee cannot pass for that of a fault.
  const Case cases[] = {
      {[](void*) {
         sendStatus("KD3", "-- performing main calculations");
         return -1;
       },
       CallEnd::Returned, -1, "", "", ""},
      {[](void*) {
         int status = 2;
         sendStatus("KD3", "-- performing main calculations");
         divideByZero(status);
         return -1;
       },
       CallEnd::FloatingPointFault, 0, "floating-point division by zero", "KD3",
       " ** FLOATING-POINT FAULT (DIVISION BY ZERO) IN PHASE KD3"},
      {[](void*) {
         // No status is sent before this overflow, so there is no phase to name and the line says
         // BEFORE THE FIRST PHASE.
         int status = 2;
         overflow(status);
         return -1;
       },
       CallEnd::FloatingPointFault, 0, "floating-point overflow", "",
       " ** FLOATING-POINT FAULT (OVERFLOW) BEFORE THE FIRST PHASE"},
      {[](void*) {
         sendStatus("KD1", "-- processing user input data");
         static volatile float kept = 0.0f;
         volatile float big = 1000.0f;
         // The overflow happens in KD1, but its result is first used after the KD3 status. The
         // expected phase is KD1, so the fault is charged to the phase in which it arose and not
         // to the one in which it would show.
         kept = std::exp(big);  // overflows inside the C library; only stored
         sendStatus("KD3", "-- performing main calculations");
         volatile float used = kept * 2.0f;
         (void)used;
         return -1;
       },
       CallEnd::FloatingPointFault, 0, "floating-point overflow", "KD1",
       " ** FLOATING-POINT FAULT (OVERFLOW) IN PHASE KD1"},
      {[](void*) -> int {
         // The return type is spelled out because a body without a return statement would be
         // deduced as void and would not convert to the pointer type of the table.
         sendStatus("KD1", "-- processing user input data");
         throw std::runtime_error("a bad case");
       },
       CallEnd::Exception, 0, "a bad case", "KD1", " ** EXCEPTION IN PHASE KD1: a bad case"},
  };
  resetSeams();
  std::vector<std::string> seen;
  // Records the status code and drops its text. Both stubs hold a reference to the local list, so
  // the seams must be reset before this test ends.
  engineSeams().MonitorStatus = [&](std::string_view code, std::string_view) {
    seen.emplace_back(code);
  };
  engineSeams().MonitorPrintLine = [&](std::string_view text) { seen.emplace_back(text); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    seen.clear();
    // Stands for a file that the engine has open when the call ends: it must stay open after a
    // normal return and be closed after a fault or an exception.
    ASSERT_TRUE(platform::openUnitMemory(16, "NORVLP"));
    const CallOutcome outcome = callEngineGuarded(3, c.call, nullptr);
    EXPECT_EQ(outcome.end, c.end);
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(outcome.what, c.what);
    // The returning call sends KD3 as its last status. Its table entry leaves the phase empty, so
    // the expected code is given here.
    EXPECT_EQ(outcome.phase, c.end == CallEnd::Returned ? "KD3" : c.phase);
    EXPECT_EQ(outcome.monitorLine, c.line);
    EXPECT_EQ(platform::isOpen(16), c.end == CallEnd::Returned) << "ENGABT only after a fault";
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), c.end == CallEnd::Returned ? "KD3" : c.line)
        << "the line goes to the monitor after the statuses";
    platform::closeAllUnits();
    platform::takeIoFailure();
  }
  // Called through the seam itself: if the guarded call had left a status routine of its own
  // there, KD5 would not arrive in this list.
  engineSeams().MonitorStatus("KD5", "");
  EXPECT_EQ(seen.back(), "KD5") << "the caller's own status routine is back";
  resetSeams();
}

TEST_F(EngineRun, ABlankInputPathRunsNothingAndSucceeds) {
  std::int16_t completed = 0;
  EXPECT_EQ(
      engine_->RunCase(2, "   ", "", "", "", "", nullptr, monitor_.get(), nullptr, &completed),
      platform::S_OK);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(calls_.empty()) << "the engine is not called";
  // The deck is a valid one, so the refusal is due to the null pointer for the completed flag.
  EXPECT_EQ(engine_->RunCase(2, deck_, "", "", "", "", nullptr, nullptr, nullptr, nullptr),
            platform::E_POINTER);
}

TEST_F(EngineRun, WithoutAWorkFolderTheRunHasAPrivateOneThatIsRemovedAfterwards) {
  // Made before the run so that the run folder is created below temp.path(), where nothing else
  // lies; the test can then demand that it is empty afterwards.
  TempFolder temp;
  std::int16_t completed = 0;
  std::string seen;
  engineSeams().INICAL = [&](int&) {
    // The field is padded with blanks, hence the trim. The text is copied because the trimmed view
    // points into shared storage that the next run overwrites.
    seen = std::string(trimRight(qcntrl.workFolder));
    struct stat st {};
    // lstat does not follow links, so a link in place of the folder would fail the S_ISDIR check.
    // A failed assertion here leaves only the lambda; the run itself goes on.
    ASSERT_EQ(::lstat(seen.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "owner only";
    std::ofstream(seen + "SCRATCH.TMP") << "scratch";
    // The link leads to the folder that holds the deck, so a clean-up following links would delete
    // the deck as well.
    fs::create_symlink(folder_.path(), seen + "link");
  };
  ASSERT_EQ(engine_->RunCase(2, deck_, "", "", "", "", nullptr, nullptr, nullptr, &completed),
            platform::S_OK);
  EXPECT_EQ(completed, 1);
  EXPECT_THAT(seen, StartsWith(temp.path() + "/keld-run-"));
  EXPECT_EQ(seen.back(), '/') << "a folder, ending in its separator";
  EXPECT_FALSE(fs::exists(seen)) << "removed with its files";
  EXPECT_TRUE(fs::exists(deck_)) << "a link inside is removed, not followed";
  EXPECT_TRUE(fs::is_empty(temp.path()));
  EXPECT_EQ(trimRight(qcntrl.secondFolder), seen);

  // The earlier stub expects the private folder and would leave its scratch file and link in the
  // fixture's folder during the next run.
  engineSeams().INICAL = [](int&) {};
  ASSERT_EQ(runCase(completed, folder_.path()), platform::S_OK);
  EXPECT_EQ(trimRight(qcntrl.workFolder), folder_.path()) << "a given work folder as it is";
  const std::string_view module = trimRight(qcntrl.moduleFolder);
  EXPECT_FALSE(module.empty());
  EXPECT_NE(module.back(), '/') << "the module folder never ends in its separator";
}

// A folder put in the run folder's place while the run goes on (a link to
// another folder, say) is not cleaned: the clean-up removes what the run made,
// inside the folder it made, wherever that folder went.
TEST_F(EngineRun, TheCleanUpOfTheRunFolderRemovesOnlyWhatTheRunMade) {
  TempFolder temp;
  TestFolder victim;
  std::ofstream(victim.file("keep.txt")) << "not the run's";
  std::string seen;
  const std::string moved = temp.file("moved");
  engineSeams().INICAL = [&](int&) {
    seen = std::string(trimRight(qcntrl.workFolder));
    std::ofstream(seen + "SCRATCH.TMP") << "scratch";
    // Drops the trailing separator: with it, the path would name what a link points to and not the
    // link itself.
    const std::string name = seen.substr(0, seen.size() - 1);
    // From here on the folder's old path leads to victim, while the run's own folder continues
    // under the name moved. A clean-up that went by path would delete keep.txt.
    fs::rename(name, moved);
    fs::create_directory_symlink(victim.path(), name);
  };
  std::int16_t completed = 0;
  ASSERT_EQ(engine_->RunCase(2, deck_, "", "", "", "", nullptr, nullptr, nullptr, &completed),
            platform::S_OK);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(fs::exists(victim.file("keep.txt"))) << "nothing is removed through the link";
  EXPECT_TRUE(fs::is_symlink(seen.substr(0, seen.size() - 1))) << "nor the link itself";
  EXPECT_TRUE(fs::is_empty(moved)) << "the run's own files are gone from its folder";
}

// The engine keeps its paths in fields of 255 and 60 characters; the run
// folder is named within them however long the temporary folder's path is.
TEST_F(EngineRun, ARunWithoutAWorkFolderDoesNotDependOnTheTemporaryFoldersLength) {
  TempFolder temp;
  std::string longFolder = temp.path();
  for (const char c : {'a', 'b', 'c'}) {
    // Each turn adds a separator and 100 characters, short enough for one folder name. Three turns
    // add 303 characters, so the path is longer than a field of 255 whatever the temporary
    // folder's own length.
    longFolder += "/" + std::string(100, c);
    ASSERT_TRUE(fs::create_directory(longFolder));
  }
  temp.point(longFolder);
  std::string work;
  engineSeams().INICAL = [&](int&) {
    work = std::string(trimRight(qcntrl.workFolder));
    std::ofstream(work + "SCRATCH.TMP") << "scratch";
  };
  std::int16_t completed = 0;
  ASSERT_EQ(engine_->RunCase(2, deck_, "", "", "", "", nullptr, nullptr, nullptr, &completed),
            platform::S_OK)
      << platform::takeErrorInfo().value_or(platform::ErrorInfo{}).description;
  EXPECT_EQ(completed, 1);
  // longFolder alone exceeds this limit, so the work path cannot simply be that path with a name
  // appended.
  EXPECT_LE(work.size(), 255u);
  EXPECT_EQ(work.back(), '/');
  EXPECT_TRUE(fs::is_empty(longFolder)) << "the run folder and its scratch file are gone";
}

TEST_F(EngineRun, APathLongerThanItsFieldIsRefusedNotCut) {
  struct Case {
    std::string input, streamBank, dippr;
    const char* field;
  };
  // The separator and 255 letters make 256 characters, one more than the field holds.
  const std::string longPath = "/" + std::string(255, 'p');
  const Case cases[] = {
      {longPath, "", "", "the input path"},
      {deck_, longPath, "", "the stream databank file name"},
      {deck_, "", "/" + std::string(60, 'd'), "the DIPPR folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    calls_.clear();
    // Starts at 1 so that the 0 expected below must have been written by the refused call.
    std::int16_t completed = 1;
    EXPECT_EQ(engine_->RunCase(2, c.input, c.streamBank, "", c.dippr, folder_.path(), nullptr,
                               monitor_.get(), nullptr, &completed),
              platform::E_INVALIDARG);
    EXPECT_EQ(completed, 0);
    const std::optional<platform::ErrorInfo> info = platform::takeErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_THAT(info->description, StartsWith(c.field));
    EXPECT_TRUE(calls_.empty()) << "the engine is not called";
  }
  std::int16_t completed = 0;
  // The separator and 59 letters make exactly 60 characters; the table's last case, with 60
  // letters, is one too long.
  EXPECT_EQ(engine_->RunCase(2, deck_, "", "", "/" + std::string(59, 'd'), folder_.path(), nullptr,
                             nullptr, nullptr, &completed),
            platform::S_OK)
      << "a text that fits its field exactly is used";
}

// A monitor that starts a second run while the first reports to it.
class NestingMonitor final : public platform::Object, public INORVMonitor {
 public:
  NestingMonitor(IEngineRun* engine, std::string deck) : engine_(engine), deck_(std::move(deck)) {}
  HResult WinMon(const std::string&, const std::string&) override {
    // 1 marks that no inner run has been tried yet. The result overwrites it, so later statuses of
    // the same outer run do not start another one.
    if (nested_ == 1) {
      std::int16_t completed = 5;
      nested_ = engine_->RunCase(2, deck_, "", "", "", "", nullptr, nullptr, nullptr, &completed);
      completed_ = completed;
    }
    return platform::S_OK;
  }
  HResult WinRun(const std::string&) override { return platform::S_OK; }
  HResult WinPrint(const std::string&) override { return platform::S_OK; }
  HResult WinMsg(std::int32_t, const std::string&) override { return platform::S_OK; }
  HResult nested_ = 1;
  std::int16_t completed_ = -1;

 protected:
  void* findInterface(const Guid& iid) override {
    return platform::offerInterfaces<INORVMonitor>(this, iid);
  }

 private:
  // Not counted as a reference: the fixture holds the engine for longer than the test holds this
  // monitor.
  IEngineRun* engine_;
  std::string deck_;
};

TEST_F(EngineRun, ARunStartedInsideARunIsRefused) {
  Ref<INORVMonitor> monitor;
  ASSERT_EQ(platform::makeObject<NestingMonitor>(nullptr, nullptr, INORVMonitor::kIid,
                                                 monitor.out(), engine_.get(), deck_),
            platform::S_OK);
  // The object was made as a NestingMonitor just above, so the downcast is valid; raw may be used
  // only while monitor keeps the object alive.
  auto* raw = static_cast<NestingMonitor*>(monitor.get());
  std::int16_t completed = 0;
  ASSERT_EQ(engine_->RunCase(2, deck_, "", "", "", folder_.path(), nullptr, monitor.get(), nullptr,
                             &completed),
            platform::S_OK);
  EXPECT_EQ(completed, 1) << "the first run goes on";
  EXPECT_EQ(raw->nested_, platform::E_UNEXPECTED);
  EXPECT_EQ(raw->completed_, 0);
}

TEST(EngineClass, AnswersItsInterfacesAndSaysWhichSetErrorInformation) {
  Ref<Unknown> engine;
  ASSERT_EQ(platform::makeObject<Engine>(nullptr, nullptr, Unknown::kIid, engine.out()),
            platform::S_OK);
  EXPECT_TRUE(engine.query<IEngine>());
  EXPECT_TRUE(engine.query<platform::Dispatch>());
  EXPECT_TRUE(engine.query<IEngineRun>());
  const Ref<platform::SupportErrorInfo> support = engine.query<platform::SupportErrorInfo>();
  ASSERT_TRUE(support);
  EXPECT_EQ(support->interfaceSupportsErrorInfo(IEngine::kIid), platform::S_OK);
  EXPECT_EQ(support->interfaceSupportsErrorInfo(IEngineRun::kIid), platform::S_FALSE);
  const Ref<IEngineRun> run = engine.query<IEngineRun>();
  // The array is there only to give a valid first argument, so the null second one is what
  // Reserved3 refuses.
  const std::int32_t args[6] = {};
  EXPECT_EQ(run->Reserved1(1, 2), platform::S_OK);
  EXPECT_EQ(run->Reserved2(1), platform::S_OK);
  EXPECT_EQ(run->Reserved3(args, nullptr), platform::E_POINTER);
}

TEST(EngineClass, FormatsValuesRightAligned) {
  struct Case {
    Variant value;
    int width;
    HResult result;
    // Null next to S_OK means that only the length is checked, as for width 50. Where the call
    // fails the entry is not used, because the caller's text must stay as it was.
    const char* text;
    const char* why;
  };
  // Reals are rounded until they fit. To two digits 150000 is 1.5E+05, seven characters and too
  // wide for 6; to one digit it is 2E+05, five characters, padded with a blank on the left.
  // Integers are never shortened: 123456 needs its six columns or fails. Texts are cut from the
  // right, so abcdef in 4 gives abcd.
  const Case cases[] = {
      {Variant(), 5, platform::S_OK, "    *", "an empty value is an asterisk"},
      {Variant::null(), 1, platform::S_OK, "*", "so is a null one"},
      {Variant(), 0, platform::S_OK, "", "which no field of width 0 holds"},
      {Variant(std::int32_t{123456}), 5, platform::E_FAIL, nullptr, "an integer too wide"},
      {Variant(std::int32_t{123456}), 6, platform::S_OK, "123456", "an integer that fits"},
      {Variant(std::int16_t{-42}), 5, platform::S_OK, "  -42", "a 16-bit integer"},
      {Variant(3.14159265), 8, platform::S_OK, " 3.14159", "six significant digits"},
      {Variant(150000.0), 6, platform::S_OK, " 2E+05", "the first count of digits that fits"},
      {Variant(2.5e-10), 8, platform::S_OK, " 2.5E-10", "two exponent digits"},
      {Variant(1e100), 7, platform::S_OK, " 1E+100", "three when needed"},
      {Variant(-1.5f), 6, platform::S_OK, "  -1.5", "a single real"},
      {Variant(1.5), 2, platform::E_FAIL, nullptr, "no digits fit"},
      {Variant("abcdef"), 4, platform::S_OK, "abcd", "a text is cut"},
      {Variant("ab"), 4, platform::S_OK, "  ab", "and right-aligned"},
      {Variant(true), 3, platform::S_OK, " -1", "another type as its text"},
      {Variant(1.5), 50, platform::S_OK, nullptr, "width 50 works"},
      {Variant(1.5), 51, platform::E_INVALIDARG, nullptr, "width 51 does not"},
      {Variant::error(platform::E_FAIL), 5, platform::DISP_E_TYPEMISMATCH, nullptr,
       "a value without a text"},
  };
  Ref<Unknown> object;
  ASSERT_EQ(platform::makeObject<Engine>(nullptr, nullptr, Unknown::kIid, object.out()),
            platform::S_OK);
  const Ref<IEngineRun> engine = object.query<IEngineRun>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A recognisable start value, to show that a failing call does not touch the caller's string.
    std::string text = "unchanged";
    EXPECT_EQ(engine->FormatValue(c.value, c.width, &text), c.result);
    if (c.result != platform::S_OK)
      EXPECT_EQ(text, "unchanged");
    else if (c.text != nullptr)
      EXPECT_EQ(text, c.text);
    else
      EXPECT_EQ(text.size(), static_cast<std::size_t>(c.width));
  }
  Variant target(std::int32_t{7});
  std::string text;
  EXPECT_EQ(engine->FormatValue(Variant::byRef(target), 3, &text), platform::S_OK);
  EXPECT_EQ(text, "  7") << "a reference is followed to its value";
  EXPECT_EQ(engine->FormatValue(target, 3, nullptr), platform::E_POINTER);

  // The last argument is a reference to target, so the call by name writes its text over the
  // integer 7 held there.
  Variant args[] = {Variant(3.14159265), Variant(8), Variant::byRef(target)};
  EXPECT_EQ(platform::callMethod(object.get(), "FormatValue", args), platform::S_OK);
  EXPECT_EQ(target, Variant(" 3.14159")) << "the same member by name";
}

}  // namespace engine_test
}  // namespace keld::engine::server
