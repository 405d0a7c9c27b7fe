/*
 * Runs ENGRUN, the engine entry, on a small deck in a temporary folder with lambdas in place of
 * the calculation phases and the monitor, then checks its result, its calls and the files it
 * leaves. SetUp resets the shared engine state and installs the lambdas; a test sets a failure
 * member or swaps a seam, calls run(), and reads calls_ and phases_, which keep the order of
 * events. A result of -1 goes with a run that completed and 0 with one that ended in a fatal
 * error. The last two tests call ENGABT and ENGIDN directly, without the fixture.
 */
#include "engine/control/engrun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/correlation_blocks.h"
#include "engine/common/fixed_text.h"
#include "engine/control/seams.h"
#include "platform/clock.h"
#include "platform/fileio.h"

namespace keld::engine {
namespace {

namespace fs = std::filesystem;

// Runs the engine entry with test phases behind the seams and records every
// monitor call in order.
class EngineRun : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCommons();
    resetSeams();
    platform::closeAllUnits();
    // Taking the recorded failure also clears it. One left by an earlier test in the same process
    // would otherwise be reported as a failure of this run.
    platform::takeIoFailure();
    // The header of case.KDE carries this moment: 16 December 2026, 9:05 becomes "16-DEC-2026 AT
    // 0905" in FilesOfARunPerOutputLevel.
    platform::setClock(platform::DateTime{2026, 12, 16, 9, 5, 0, 0});
    dir_ = fs::temp_directory_path() / ("keld_engrun_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier process with the same id would bring old files into the tests
    // that list or count the folder's entries.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    deck_ = (dir_ / "case.KDI").string();
    // The unnamed stream is destroyed at the end of this statement, so the deck is flushed and
    // closed before the engine opens it.
    std::ofstream(deck_) << "START KELD6 FIX B SIMU\nEXEC\nFINISH\n";

    // These lambdas hold a pointer to the fixture while the seams outlive it, which is why
    // TearDown has to call resetSeams.
    EngineSeams& s = engineSeams();
    s.MonitorStatus = [this](std::string_view code, std::string_view text) {
      EXPECT_EQ(text.size(), 40u) << "status texts are 40-character fields";
      calls_.push_back(std::string(code) + " " + std::string(trimRight(text)));
    };
    s.MonitorRunLine = [this](std::string_view text) {
      calls_.push_back("run " + std::string(text));
    };
    s.MonitorPrintLine = [this](std::string_view text) {
      calls_.push_back("print " + std::string(trimRight(text)));
    };
    // One case by default: the input phase says the deck is finished.
    s.INPRUN = [this](int& status, int& jexec, int& jinput, int& ncase, RunControl&) {
      // As the case tests show, jexec 2 has the case calculated and 1 skips it, while jinput 2
      // asks for another case and 1 ends the deck. The status word is written just when a test
      // wants a failure, so otherwise the engine's own value stays.
      ++inputCalls_;
      lastCase_ = ncase;
      jexec = 2;
      jinput = 1;
      if (inputStatus_) status = inputStatus_;
      if (fileFailIn_ == "INPRUN") noteFileFailure();
    };
    s.INICAL = [this](int& status) { phase(status, "INICAL"); };
    s.MAINSW = [this](int& status) { phase(status, "MAINSW"); };
    s.UACALC = [this](int& status) { phase(status, "UACALC"); };
    s.WOUTPT = [this](int&, int& status, RunControl&) { phase(status, "WOUTPT"); };
    s.WRTITF = [this](int, int, int&, RunControl&) { phases_.push_back("WRTITF"); };
    s.PPFILE = [this](int action, int, int, int) {
      phases_.push_back(action > 0 ? "PPFILE open" : "PPFILE close");
    };
  }

  void TearDown() override {
    platform::closeAllUnits();
    platform::setClock(std::nullopt);
    resetSeams();
    fs::remove_all(dir_);
  }

  // The name is recorded before any failure is raised, so a failing phase still appears in
  // phases_. The two failure members differ: failIn_ changes the status word, while fileFailIn_
  // leaves it alone and records an I/O failure that the engine has to notice for itself.
  void phase(int& status, const std::string& name) {
    phases_.push_back(name);
    if (name == failIn_) status = failWith_;
    if (name == fileFailIn_) noteFileFailure();
  }

  // A write to the listing that failed as on a full disk.
  void noteFileFailure() {
    platform::noteIoFailure((dir_ / "case.KDL").string(), "write: No space left on device");
  }

  int run(int level = 2, int flag = 0, int mode = 3) {
    RunControl rc;
    rc.flag = flag;
    // The 7 is a marker: both outputs are checked as 0 after the call, which proves that ENGRUN
    // wrote them even when the run failed.
    outA_ = 7;
    outB_ = 7;
    const int result = ENGRUN(level, rc, deck_, dir_.string(), dir_.string(), dir_.string(), "",
                              "", "", mode, outA_, outB_);
    EXPECT_EQ(outA_, 0);
    EXPECT_EQ(outB_, 0);
    return result;
  }

  // The status calls only (no print lines).
  std::vector<std::string> statusCalls() const {
    std::vector<std::string> out;
    for (const std::string& c : calls_) {
      // rfind with position 0 is a prefix test. The "run" line is kept, so in an ordinary run
      // index 0 is "run KDI", index 1 is the KD0 report and the first KD1 is at index 2.
      if (c.rfind("print ", 0) != 0) out.push_back(c);
    }
    return out;
  }

  fs::path dir_;
  std::string deck_;
  std::vector<std::string> calls_;
  std::vector<std::string> phases_;
  int inputCalls_ = 0;
  int lastCase_ = 0;
  // The INPRUN seam does not go through phase(), so failIn_ has no effect on it. A test that wants
  // the input phase to fail sets this member instead.
  int inputStatus_ = 0;
  std::string failIn_;
  std::string fileFailIn_;
  int failWith_ = 1;
  int outA_ = 0;
  int outB_ = 0;
};

TEST_F(EngineRun, OrdinaryRunReportsEveryPhaseInOrder) {
  EXPECT_EQ(run(), -1);
  const std::vector<std::string> expected = {
      "print   Running KELD version 6.32",
      "run KDI",
      "KD0 Runtime Status Report",
      "KD1 -- processing user input data",
      "KD2 -- performing initial calculations",
      "KD3 -- performing main calculations",
      "KD4 -- performing final calculations",
      "KD5 -- processing output",
      "KD6 -- closing physical property files",
      "KD7 -- closing KELD files",
      "KD9 -- KELD successfully completed",
  };
  std::vector<std::string> got = calls_;
  // The file layer may announce the interface file; only the engine entry's calls are compared.
  std::erase_if(got, [](const std::string& c) { return c.find("Interface File") != std::string::npos; });
  EXPECT_EQ(got, expected);
  // WRTITF is absent here: with the deck completed normally its seam is not called, whereas a
  // failed case at level 2 calls it once.
  EXPECT_EQ(phases_, (std::vector<std::string>{"PPFILE open", "INICAL", "MAINSW", "UACALC",
                                               "WOUTPT", "PPFILE close"}));
  EXPECT_FLOAT_EQ(qcntrl.VERSNQ, 6.32f);
  // Day, month and year, with the month blank-padded to two places: 31, 7 and 2004 give "31-
  // 7-2004".
  EXPECT_EQ(qcntrl.releaseDate, "31- 7-2004");
  EXPECT_EQ(qcntrl.JFILEQ, 3);
}

TEST_F(EngineRun, RunControlFlagOneReadsTheDeckOnly) {
  EXPECT_EQ(run(2, 1), -1);
  EXPECT_EQ(statusCalls(), (std::vector<std::string>{
                               "run KDI", "KD0 Runtime Status Report",
                               "KD1 -- processing user input data", "KD7 -- closing KELD files",
                               "KD9 -- KELD successfully completed"}));
  // The property files are still closed after a deck that was just read, although no KD6 status is
  // announced for it.
  EXPECT_EQ(phases_, (std::vector<std::string>{"PPFILE open", "PPFILE close"}));
}

TEST_F(EngineRun, CaseLoopLimits) {
  struct Case {
    int flag;
    bool moreInput;
    int cases;
    const char* why;
  };
  const Case cases[] = {
      {0, false, 1, "the deck is finished after one case"},
      {0, true, 21, "at most 21 cases run from one deck"},
      {3, true, 1, "input from the caller's data image runs one case only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    inputCalls_ = 0;
    // The lambda refers to this pass's table row, so it is replaced at the top of the next pass
    // before run() is called again.
    engineSeams().INPRUN = [&](int&, int& jexec, int& jinput, int& ncase, RunControl&) {
      ++inputCalls_;
      lastCase_ = ncase;
      jexec = 2;
      jinput = c.moreInput ? 2 : 1;
    };
    EXPECT_EQ(run(2, c.flag), -1);
    EXPECT_EQ(inputCalls_, c.cases);
    EXPECT_EQ(lastCase_, c.cases);
    // The deck's START line that the stand-in input phase left unread counts
    // as a case beyond the limit, which a warning names.
    std::ifstream errors(dir_ / "case.KDE");
    const std::string text{std::istreambuf_iterator<char>(errors), {}};
    const bool warned = text.find("WARNING   15 OCCURRED") != std::string::npos;
    EXPECT_EQ(warned, c.cases == 21) << text;
    if (warned) {
      EXPECT_NE(text.find("THE  1 CASE(S) AFTER CASE 21 HAVE NOT BEEN READ OR"), std::string::npos)
          << text;
    }
  }
}

TEST_F(EngineRun, EveryCaseStartsWithoutCorrelationMessages) {
  cpkmsb.recording = 1;
  std::vector<int> countsAtInput;
  engineSeams().INPRUN = [&](int&, int& jexec, int& jinput, int& ncase, RunControl&) {
    countsAtInput.push_back(cpkmsb.count(3));
    jexec = 2;
    jinput = ncase < 2 ? 2 : 1;
  };
  // Two cases each add 4 to counter 3. The second input phase must see 0 and the end value must be
  // 4; a count of 8 would mean the counters were not cleared between cases. The recording switch
  // has to survive that clearing.
  engineSeams().MAINSW = [](int&) { cpkmsb.count(3) += 4; };
  EXPECT_EQ(run(), -1);
  EXPECT_EQ(countsAtInput, (std::vector<int>{0, 0}));
  EXPECT_EQ(cpkmsb.count(3), 4) << "the last case's counts are left for its printout";
  EXPECT_EQ(cpkmsb.recording, 1);
}

TEST_F(EngineRun, DesignOptionHasNoFinalCalculations) {
  // The input seam does not touch JOPTNQ, so the 10 set here is still there when the engine
  // chooses whether to call UACALC.
  qcntrl.JOPTNQ = 10;
  EXPECT_EQ(run(), -1);
  for (const std::string& c : calls_) EXPECT_EQ(c.rfind("KD4", 0), std::string::npos) << c;
  EXPECT_EQ(std::count(phases_.begin(), phases_.end(), "UACALC"), 0);
}

TEST_F(EngineRun, CaseWithoutExecuteFlagIsSkipped) {
  int n = 0;
  engineSeams().INPRUN = [&](int&, int& jexec, int& jinput, int&, RunControl&) {
    ++n;
    // Call 1 gives jexec 1 and jinput 2, so the engine goes straight back for input; call 2 gives
    // 2 and 1 and is calculated. That makes two input calls but one INICAL.
    jexec = (n == 1) ? 1 : 2;  // the first case is not calculated
    jinput = (n < 2) ? 2 : 1;
  };
  EXPECT_EQ(run(), -1);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(std::count(phases_.begin(), phases_.end(), "INICAL"), 1);
  const std::vector<std::string> st = statusCalls();
  EXPECT_EQ(st[2], "KD1 -- processing user input data");
  EXPECT_EQ(st[3], "KD1 -- processing user input data") << "the next case is read at once";
}

TEST_F(EngineRun, FatalErrorInEachPhaseStopsTheRun) {
  struct Case {
    const char* phase;
    const char* text;
  };
  const Case cases[] = {
      {"INPRUN", "KD1 -- fatal error detected in input data"},
      {"INICAL", "KD2 -- fatal error detected in calclations"},
      {"MAINSW", "KD3 -- fatal error detected in calculations"},
      {"UACALC", "KD4 -- fatal error detected in calculations"},
      {"WOUTPT", "KD5 -- fatal error detected in output"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    // One fixture serves all five runs, so the records of the previous pass are dropped first.
    calls_.clear();
    phases_.clear();
    failIn_ = c.phase;
    inputStatus_ = failIn_ == "INPRUN" ? 1 : 0;
    EXPECT_EQ(run(), 0);
    const std::vector<std::string> st = statusCalls();
    // The closing statuses are counted back from the end because the number before them depends on
    // how far the run got. The size check keeps size() - 4 from wrapping below zero.
    ASSERT_GE(st.size(), 4u);
    EXPECT_EQ(st[st.size() - 4], c.text);
    EXPECT_EQ(st[st.size() - 3], "KD6 -- closing physical property files");
    EXPECT_EQ(st[st.size() - 2], "KD7 -- closing KELD files");
    EXPECT_EQ(st.back(), "KD9 -- KELD completed with a fatal error");
    EXPECT_EQ(std::count(phases_.begin(), phases_.end(), "WRTITF"), 1)
        << "the interface file is written for the failed case";
  }
}

// A file that cannot be written in any phase (the listing on a full disk
// fails at its first flush, often while the input is echoed) is reported as
// that file's failure, with its name and the system's reason, not as an
// error of the phase's data.
TEST_F(EngineRun, AFileFailureInEachPhaseIsReportedAsThatFile) {
  const std::pair<const char*, const char*> phases[] = {{"INPRUN", "KD1"},
                                                        {"INICAL", "KD2"},
                                                        {"MAINSW", "KD3"},
                                                        {"UACALC", "KD4"},
                                                        {"WOUTPT", "KD5"}};
  for (const auto& [phase, kd] : phases) {
    SCOPED_TRACE(phase);
    calls_.clear();
    phases_.clear();
    // The status word stays as the engine set it; the recorded I/O failure alone must turn the
    // result into 0 and choose the "file could not be used" text.
    fileFailIn_ = phase;
    EXPECT_EQ(run(), 0);
    const std::vector<std::string> st = statusCalls();
    ASSERT_GE(st.size(), 4u);
    EXPECT_EQ(st[st.size() - 4], std::string(kd) + " -- fatal error: a file could not be used");
    const std::string line = " ** FATAL ERROR: KELD FILE " + (dir_ / "case.KDL").string() +
                             " COULD NOT BE USED (write: No space left on device)";
    EXPECT_NE(std::find(calls_.begin(), calls_.end(), "print " + line), calls_.end());
    for (const std::string& c : calls_)
      EXPECT_EQ(c.find("detected in input data"), std::string::npos) << c;
  }
}

TEST_F(EngineRun, NoInterfaceFileForAFailedCaseAtOutputLevelZero) {
  failIn_ = "MAINSW";
  EXPECT_EQ(run(0), 0);
  EXPECT_EQ(std::count(phases_.begin(), phases_.end(), "WRTITF"), 0);
}

TEST_F(EngineRun, StatusWordOtherThanOneOrTwoFailsTheRun) {
  failIn_ = "MAINSW";
  // The other failure tests use status 1. With 5 the run must likewise stop before UACALC rather
  // than carry on with an unknown word.
  failWith_ = 5;
  EXPECT_EQ(run(), 0);
  const std::vector<std::string> st = statusCalls();
  EXPECT_EQ(st.back(), "KD9 -- KELD completed with a fatal error");
  EXPECT_EQ(std::count(phases_.begin(), phases_.end(), "UACALC"), 0);
}

TEST_F(EngineRun, OutputLevelOutsideZeroToTwoCountsAsTwo) {
  run(7);
  EXPECT_EQ(qcntrl.INOUTQ, 2);
  EXPECT_TRUE(fs::exists(dir_ / "case.KDL"));
  EXPECT_TRUE(fs::exists(dir_ / "case.KDF"));
  EXPECT_FALSE(fs::exists(dir_ / "case.KDC"));
  run(-1);
  EXPECT_EQ(qcntrl.INOUTQ, 2);
}

TEST_F(EngineRun, FilesOfARunPerOutputLevel) {
  struct Case {
    int level;
    std::vector<std::string> present;
  };
  const Case cases[] = {
      {0, {"case.KDE", "case.KDI"}},
      {1, {"case.KDE", "case.KDF", "case.KDI"}},
      {2, {"case.KDE", "case.KDF", "case.KDI", "case.KDL", "case.KDM", "case.KDT", "case.KDV"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Outputs of the previous level are removed, so the listing below shows what this level alone
    // leaves.
    for (const auto& e : fs::directory_iterator(dir_)) {
      if (e.path().filename() != "case.KDI") fs::remove(e.path());
    }
    EXPECT_EQ(run(c.level), -1);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.present);
  }
  std::ifstream e(dir_ / "case.KDE");
  std::string header;
  // The file comes from the last pass, level 2. getline drops the LF but keeps the CR, hence the
  // "\r" in the expected header.
  std::getline(e, header);
  EXPECT_EQ(header, " VELRA KELD 2004 RUN ON 16-DEC-2026 AT 0905\r");
}

TEST_F(EngineRun, DeckNamedLikeAnOutputIsNeverTouched) {
  const std::string names[] = {"case.KDE", "case.kdf", "case.KDC", "case.KDU", ""};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    calls_.clear();
    phases_.clear();
    deck_ = name.empty() ? std::string() : (dir_ / name).string();
    if (!name.empty()) std::ofstream(deck_) << "START KELD6 FIX B SIMU\n";
    // Taken after the deck is written, since the decks of earlier passes stay in the folder and
    // raise the count from pass to pass.
    const auto before = std::distance(fs::directory_iterator(dir_), fs::directory_iterator());
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), before)
        << "no file is created, overwritten or deleted";
    EXPECT_TRUE(phases_.empty()) << "nothing runs";
    EXPECT_EQ(statusCalls().back(), "KD9 -- KELD completed with a fatal error");
    if (!name.empty()) {
      std::ifstream in(deck_);
      std::string first;
      std::getline(in, first);
      EXPECT_EQ(first, "START KELD6 FIX B SIMU");
    }
  }
}

TEST_F(EngineRun, PathLongerThanItsFieldIsRefused) {
  // The name alone has 264 characters, 260 plus ".KDI", so the path is over 255 wherever the
  // temporary folder lies. The deck is not created; the length has to be enough for the refusal.
  deck_ = (dir_ / (std::string(260, 'x') + ".KDI")).string();
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(phases_.empty());
  bool told = false;
  for (const std::string& c : calls_) told = told || c.find("LONGER THAN 255") != std::string::npos;
  EXPECT_TRUE(told);
}

TEST_F(EngineRun, UnwritableFolderIsAFatalErrorNamingTheFile) {
  deck_ = (dir_ / "missing" / "case.KDI").string();
  EXPECT_EQ(run(), 0);
  bool named = false;
  // The search stops before the last letter, so the message may name any of the case's files, not
  // just the deck.
  for (const std::string& c : calls_) named = named || c.find("missing/case.KD") != std::string::npos;
  EXPECT_TRUE(named);
  EXPECT_EQ(statusCalls().back(), "KD9 -- KELD completed with a fatal error");
}

TEST_F(EngineRun, SeamsThatAreNotBuiltSayso) {
  // This drops the fixture's lambdas too. Just the two monitor calls are put back, to catch what
  // the default phases report.
  resetSeams();
  std::vector<std::string> lines;
  engineSeams().MonitorPrintLine = [&](std::string_view t) { lines.emplace_back(t); };
  engineSeams().MonitorStatus = [&](std::string_view c, std::string_view t) {
    lines.push_back(std::string(c) + " " + std::string(trimRight(t)));
  };
  EXPECT_EQ(run(), 0) << "a missing phase is never a silent success";
  bool said = false;
  for (const std::string& l : lines) said = said || l.find("not available in this build") != std::string::npos;
  EXPECT_TRUE(said);
}

TEST(EngineAbort, ClosesTheFilesAndReturnsZero) {
  resetCommons();
  resetSeams();
  const fs::path dir = fs::temp_directory_path() / ("keld_engabt_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string e = (dir / "case.KDE").string();
  ASSERT_TRUE(platform::openUnit(23, e));
  // The engine's unit table is filled by hand because no run has opened anything. Unit 15 is
  // listed but not open, and ENGABT has to cope with that.
  qdvice.MWARNQ = 23;
  qdvice.MREADQ = 15;
  EXPECT_EQ(ENGABT(3), 0);
  EXPECT_FALSE(platform::isOpen(23));
  fs::remove_all(dir);
}

TEST(EngineIdentification, IsVersion632OfJuly2004) {
  float version = 0.0f;
  std::string letter, name, banner;
  IdentRecord ident;
  ENGIDN(version, letter, name, banner, ident);
  EXPECT_FLOAT_EQ(version, 6.32f);
  EXPECT_EQ(letter, " ");
  EXPECT_EQ(name, "KELD  ");
  EXPECT_EQ(banner, fixedText("CROSSFLOW HEAT EXCHANGER SIMULATION PROGRAM", 60));
  // The record is indexed from 1: year, month, day, then zeros up to entry 10.
  EXPECT_EQ(ident(1), 2004);
  EXPECT_EQ(ident(2), 7);
  EXPECT_EQ(ident(3), 31);
  for (int i = 4; i <= 10; ++i) EXPECT_EQ(ident(i), 0);
}

}  // namespace
}  // namespace keld::engine
