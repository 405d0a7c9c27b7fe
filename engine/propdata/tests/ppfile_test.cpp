/*
 * Exercises PPFILE on real files: a first argument of 1 opens units 31 to 36, and -1 closes them
 * and tidies up. Each test gets a temporary work folder of its own and describes the case in the
 * global qcntrl; results are read back from the units, the folder, the captured monitor lines and
 * an in-memory error unit. The tests cover naming and permissions, what is kept at a close, links,
 * open failures, and the removal of run folders left by dead processes. Since the settings and
 * units are process-wide, they are set before the first PPFILE call, and a close comes before the
 * work folder is deleted.
 */
#include "engine/propdata/ppfile.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "engine/common/propcalc_blocks.h"
#include "engine/control/engrun.h"
#include "engine/control/seams.h"
#include "engine/propdata/property_seams.h"
#include "platform/fileio.h"
#include "platform/process_identity.h"
#include "property_deck.h"

namespace keld::engine {
namespace {

namespace io = keld::platform;
namespace fs = std::filesystem;
// Lies outside 31 to 36, the units PPFILE opens, so the error records can be read while the
// package files are open.
constexpr int kErrors = 12;

// In unit order, 31 to 36: index 2 belongs to unit 33. The P30 test relies on this when it erases
// that entry.
const std::vector<std::string> kMonitorTexts = {
    "  Property Results File Opened",       "  PPP Scratch Pad Opened",
    "  Stream Databank Input File Opened",  "  Component Databank Input File Opened",
    "  Stream Databank Output File Opened", "  Component Databank Output File Opened"};

std::string readAll(const std::string& path) {
  // A file that is missing reads as an empty string, just like one that is there but empty, so
  // absence is checked with fs::exists instead. Line ends come back unchanged, which is why the
  // expected texts hold \r\n.
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class PropertyFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    IoControl control;
    MessageCounts counts;
    test::startCase(control, counts);
    std::string templ = ::testing::TempDir() + "ppfile.XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so it needs the string's own writable
    // buffer, and work can only be built from templ afterwards.
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    work = templ + "/";
    setField(qcntrl.inputPath, work + "CASE.KDI");
    setField(qcntrl.workFolder, work);
    setField(qcntrl.streamBankFile, work + "STREAMS.DAT");
    setField(qcntrl.componentBankFile, work + "COMPS.DAT");
    setField(qcntrl.extBankPath, work);
    ASSERT_TRUE(io::openUnitMemory(kErrors, "errors"));
    qdvice.MWARNQ = kErrors;
    // The text arrives as a view; emplace_back makes a string of it, so the record stays valid
    // after the call returns.
    engineSeams().MonitorPrintLine = [this](std::string_view t) { monitor.emplace_back(t); };
  }
  void TearDown() override {
    // Also runs after tests that have closed the files themselves, so a close with nothing open
    // has to be harmless. It comes before remove_all because a close can still move bank outputs
    // into the work folder.
    PPFILE(-1, 0, 0, 0);
    io::closeAllUnits();
    fs::remove_all(work);
  }

  std::string work;
  std::vector<std::string> monitor;
};

TEST_F(PropertyFiles, OpenByPathRuleNamesTheFilesAndTellsTheMonitor) {
  PPFILE(1, 0, 3, 2);
  EXPECT_EQ(monitor, kMonitorTexts);
  const std::string folder = propertyRunFolder();
  ASSERT_FALSE(folder.empty());
  // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
  // rest of the name differs from run to run and is not compared.
  EXPECT_EQ(folder.rfind(work + "KELDPP.", 0), 0u) << folder;
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u) << "the run's folder is the owner's alone";

  // Three sources of names meet here: unit 31 takes the input path with its extension changed
  // (CASE.KDI gives CASE.KDP), units 33 and 34 take the databank paths from qcntrl, and units 32,
  // 35 and 36 go into the run's folder.
  EXPECT_EQ(io::unitName(31), work + "CASE.KDP");
  EXPECT_EQ(io::unitName(32), folder + "PROPAD.KD");
  EXPECT_EQ(io::unitName(33), work + "STREAMS.DAT");
  EXPECT_EQ(io::unitName(34), work + "COMPS.DAT");
  EXPECT_EQ(io::unitName(35), folder + "SBANKO.KD");
  EXPECT_EQ(io::unitName(36), folder + "CBANKO.KD");
  ASSERT_EQ(::stat((folder + "PROPAD.KD").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  EXPECT_EQ(packageFiles.nel40Linked, 1);
  EXPECT_EQ(packageFiles.ppdsOption, 2);
  EXPECT_EQ(packageFiles.ppdsCodeLimit, 911);
  EXPECT_EQ(packageFiles.extBankOpen, 0) << "the external databank reports no entries";
  // SetUp had put the work folder in this field, so a blank here shows that PPFILE cleared it.
  EXPECT_EQ(trimRight(qcntrl.extBankPath), "");
  EXPECT_TRUE(io::memoryRecords(kErrors)->empty());
}

TEST_F(PropertyFiles, ClosingKeepsBankOutputsWithEntriesAndRemovesTheRunFolder) {
  PPFILE(1, 0, 3, 0);
  // Taken before the close, because propertyRunFolder() is empty afterwards.
  const std::string folder = propertyRunFolder();
  ASSERT_TRUE(io::writeRecord(32, " SCRATCH LINE"));
  // Only unit 35 gets an entry; unit 36 stays empty, so a single close shows both the kept and the
  // dropped output.
  ASSERT_TRUE(io::writeRecord(35, " 301 S  1 1 NEW ENTRY"));
  monitor.clear();
  PPFILE(-1, 0, 3, 0);  // a close whatever the mode
  for (int unit = 31; unit <= 36; ++unit)
    EXPECT_FALSE(io::isOpen(unit)) << unit;
  EXPECT_TRUE(monitor.empty());
  EXPECT_FALSE(fs::exists(folder)) << "the run's folder goes with its files";
  EXPECT_EQ(readAll(work + "SBANKO.KD"), " 301 S  1 1 NEW ENTRY\r\n");
  EXPECT_FALSE(fs::exists(work + "CBANKO.KD")) << "an output without entries is not kept";
  EXPECT_FALSE(fs::exists(work + "PROPAD.KD"));
  EXPECT_EQ(propertyRunFolder(), "");
}

TEST_F(PropertyFiles, LinksInTheWorkFolderAreNeverFollowed) {
  const std::string victim = work + "victim.txt";
  std::ofstream(victim) << "keep me";
  // The links carry the plain names of the scratch pad and a bank output. The pad lives in the
  // run's folder, so the first link is not touched at all; the second is in the way when the close
  // brings SBANKO.KD into the work folder.
  fs::create_symlink(victim, work + "PROPAD.KD");
  fs::create_symlink(victim, work + "SBANKO.KD");
  PPFILE(1, 0, 3, 0);
  ASSERT_TRUE(io::writeRecord(32, "SCRATCH"));
  ASSERT_TRUE(io::writeRecord(35, " 301 S  1 1 ENTRY"));
  PPFILE(-1, 0, 0, 0);
  EXPECT_EQ(readAll(victim), "keep me");
  EXPECT_TRUE(fs::is_symlink(work + "PROPAD.KD"));
  EXPECT_FALSE(fs::is_symlink(work + "SBANKO.KD")) << "the output replaces the link";
  EXPECT_EQ(readAll(work + "SBANKO.KD"), " 301 S  1 1 ENTRY\r\n");
}

TEST_F(PropertyFiles, EachRunHasAFolderOfItsOwn) {
  PPFILE(1, 0, 3, 0);
  const std::string first = propertyRunFolder();
  const std::string firstPad = io::unitName(32);
  // A second run in the same work folder while the first one's files are
  // there: its files are made elsewhere and the first run's are untouched.
  ASSERT_TRUE(io::writeRecord(32, "FIRST RUN"));
  // Closing the pad first puts its record on disk before the folder is moved.
  ASSERT_TRUE(io::closeUnit(32));
  // Under its new name the folder is out of reach of the close below, so the first run's pad is
  // still there to compare after the second run has opened its files.
  fs::rename(first, work + "OTHER.RUN");
  PPFILE(-1, 0, 0, 0);
  PPFILE(1, 0, 3, 0);
  EXPECT_NE(propertyRunFolder(), first);
  EXPECT_EQ(readAll(work + "OTHER.RUN/PROPAD.KD"), "FIRST RUN\r\n");
}

TEST_F(PropertyFiles, AFileThatCannotBeOpenedIsErrorP30) {
  setField(qcntrl.streamBankFile, work);  // a folder, not a file
  PPFILE(1, 0, 3, 0);
  EXPECT_FALSE(io::takeIoFailure().has_value())
      << "the failure is the package's to report, not the run control's";
  EXPECT_FALSE(io::isOpen(33));
  // One file that fails does not stop the ones after it from being opened.
  EXPECT_TRUE(io::isOpen(34));
  std::vector<std::string> expected = kMonitorTexts;
  // The "opened" line for unit 33 is missing and the P30 line stands in its place: five texts plus
  // one error make six, with the error at index 2.
  expected.erase(expected.begin() + 2);
  ASSERT_EQ(monitor.size(), expected.size() + 1);
  EXPECT_EQ(monitor[2].rfind(" *** ERROR P30 *** PROPERTY FILE SBANKI COULD NOT BE OPENED: ", 0),
            0u);
  const std::vector<std::string> errors = *io::memoryRecords(kErrors);
  ASSERT_GE(errors.size(), 5u);
  EXPECT_EQ(errors[3], " *** ERROR P30 *** PROPERTY FILE SBANKI COULD NOT BE OPENED:");
  EXPECT_EQ(errors[4], std::string(19, ' ') + work);
  EXPECT_EQ(errors[5].rfind(std::string(18, ' ') + " (open: ", 0), 0u) << errors[5];
}

TEST_F(PropertyFiles, AFailureOfAnotherFileStaysWithTheRunControl) {
  // Noted before PPFILE runs into its own failure on the stream databank. Handling that one must
  // neither use up nor replace the one already waiting.
  io::noteIoFailure("ENGINE.KDL", "write: disk full");
  setField(qcntrl.streamBankFile, work);
  PPFILE(1, 0, 3, 0);
  const auto kept = io::takeIoFailure();
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->file, "ENGINE.KDL");
}

TEST_F(PropertyFiles, LogicalNamesSendNoMonitorText) {
  const std::vector<std::string> names = {"PROPFI", "PROPAD", "SBANKI",
                                          "CBANKI", "SBANKO", "CBANKO"};
  // Each variable is named after a file and holds its full path. With 2 as the third argument
  // PPFILE takes the names from there, where 3 applies the path rule.
  for (const std::string& n : names)
    ::setenv(n.c_str(), (work + n + ".LOG").c_str(), 1);
  PPFILE(1, 0, 2, 0);
  // Unset straight after the call and before any check, so that later tests in this process do not
  // see the variables.
  for (const std::string& n : names)
    ::unsetenv(n.c_str());
  EXPECT_TRUE(monitor.empty());
  EXPECT_EQ(io::unitName(32), work + "PROPAD.LOG");
  EXPECT_EQ(propertyRunFolder(), "");
}

TEST_F(PropertyFiles, RunControlSeamOpensThePackageFiles) {
  installPropertyFileSeams();
  engineSeams().PPFILE(1, 0, 3, 0);
  EXPECT_TRUE(io::isOpen(32));
  EXPECT_EQ(monitor.size(), 6u);
  engineSeams().PPFILE(-1, 0, 3, 0);
  EXPECT_FALSE(io::isOpen(32));
  resetSeams();
}

TEST_F(PropertyFiles, ARunCopiesTheScratchPadAndLeavesNoFolderBehind) {
  std::ofstream(work + "CASE.KDI") << "START KELD6 FIX B SIMU\nEXEC\nFINISH\n";
  // Frees unit 12, so the run does not start with the fixture's memory file on it.
  io::closeUnit(kErrors);
  installPropertyFileSeams();
  EngineSeams& s = engineSeams();
  // Stands in for the reading of the input. Its write to unit 32 succeeds only if ENGRUN has
  // already opened the package files through the seam. The stubs below do nothing, so no
  // calculation is needed.
  s.INPRUN = [](int&, int& jexec, int& jinput, int&, RunControl&) {
    EXPECT_TRUE(io::writeRecord(32, " PAD LINE OF THE CASE"));
    jexec = 2;
    jinput = 1;
  };
  s.INICAL = [](int&) {};
  s.MAINSW = [](int&) {};
  s.UACALC = [](int&) {};
  s.WOUTPT = [](int&, int&, RunControl&) {};
  RunControl rc;
  int a = 0, b = 0;
  const int result = ENGRUN(0, rc, work + "CASE.KDI", work, work, work, "", "", "", 3, a, b);
  resetSeams();
  EXPECT_EQ(result, -1);
  // The line was written to the scratch pad alone; finding it in CASE.KDE shows that the pad was
  // copied before its folder went.
  EXPECT_NE(readAll(work + "CASE.KDE").find(" PAD LINE OF THE CASE"), std::string::npos);
  for (const auto& entry : fs::directory_iterator(work))
    EXPECT_EQ(entry.path().filename().string().rfind("KELDPP.", 0), std::string::npos);
}

// The identity of a process that has ended: a child that reports its own
// and is waited for.
std::string identityOfAnEndedProcess() {
  int fds[2];
  if (::pipe(fds) != 0) return std::string();
  const pid_t child = ::fork();
  if (child == 0) {
    // The child leaves through _exit, which skips exit handlers and the flushing of stdio buffers
    // inherited from the parent.
    const std::string identity = io::ownProcessIdentity();
    (void)!::write(fds[1], identity.data(), identity.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string identity;
  char buf[256];
  // read returns 0 only once every write end is closed, so the parent has to close its own copy
  // first or the loop would wait for ever.
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
    identity.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  // The wait makes sure the child has ended and been reaped before its identity is handed out as
  // that of a dead process.
  int status = 0;
  ::waitpid(child, &status, 0);
  return identity;
}

// The run folders in the work folder.
std::vector<std::string> runFolders(const std::string& work) {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(work)) {
    const std::string name = entry.path().filename().string();
    // Goes by name alone, so a link called KELDPP.something is listed as well.
    if (name.rfind("KELDPP.", 0) == 0) out.push_back(name);
  }
  // Directory order is unspecified; sorting lets the callers compare whole lists.
  std::sort(out.begin(), out.end());
  return out;
}

// A run folder left by a killed run is removed by the next run that makes
// its own there; that of a live run, one kept without an owner, and what a
// link leads to are left alone.
TEST_F(PropertyFiles, ARunRemovesTheFoldersOfDeadRunsOnly) {
  const std::string dead = identityOfAnEndedProcess();
  ASSERT_FALSE(dead.empty());
  const std::string victim = work + "victim.txt";
  std::ofstream(victim) << "keep me";
  // An empty owner means no OWNER file is written, which makes the folder without an owner.
  auto folder = [&](const std::string& name, const std::string& owner) {
    fs::create_directory(work + name);
    std::ofstream(work + name + "/PROPAD.KD") << "pad";
    if (!owner.empty()) std::ofstream(work + name + "/OWNER") << owner << "\n";
  };
  folder("KELDPP.dead01", dead);
  folder("KELDPP.dead02", dead);
  // Removing this dead folder has to delete the link itself and leave victim.txt as it was.
  fs::create_symlink(victim, work + "KELDPP.dead02/SBANKO.KD");
  folder("KELDPP.alive1", io::ownProcessIdentity());
  folder("KELDPP.nobody", "");
  fs::create_directory(work + "elsewhere");
  std::ofstream(work + "elsewhere/OWNER") << dead << "\n";
  // The target names a dead owner, so it would qualify for removal if the link were followed.
  fs::create_directory_symlink(work + "elsewhere", work + "KELDPP.linked");

  PPFILE(1, 0, 3, 0);
  // The folder path ends in a slash, so its own filename() would be empty; parent_path() drops the
  // slash first.
  const std::string own = fs::path(propertyRunFolder()).parent_path().filename().string();
  std::vector<std::string> expected = {"KELDPP.alive1", "KELDPP.linked", "KELDPP.nobody", own};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(runFolders(work), expected);
  EXPECT_EQ(readAll(victim), "keep me");
  EXPECT_TRUE(fs::exists(work + "elsewhere/OWNER")) << "a link is not followed";
  EXPECT_EQ(readAll(propertyRunFolder() + "OWNER"), io::ownProcessIdentity() + "\n");
}

// An engine killed in the middle of a run leaves its folder; the next run
// beside it removes it. One that ends without closing its files (an exit
// from inside the run) removes its own.
TEST_F(PropertyFiles, AKilledRunsFolderGoesAtTheNextRunAndAnExitRemovesItsOwn) {
  // Both passes share one work folder, so each has to end with no run folder left, as the last
  // check of the loop demands.
  for (const bool killed : {true, false}) {
    SCOPED_TRACE(killed ? "killed" : "exit inside the run");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      PPFILE(1, 0, 3, 0);
      (void)io::writeRecord(32, " PAD");
      // SIGKILL cannot be caught, so no clean-up code runs in the child and its folder stays.
      if (killed) ::raise(SIGKILL);
      // std::exit runs exit handlers but not the fixture's TearDown, so the folder can go only by
      // what the package does at exit. Status 0 also tells the parent that a folder had been made;
      // otherwise its absence later would prove nothing.
      std::exit(propertyRunFolder().empty() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (killed) {
      EXPECT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(runFolders(work).size(), 1u) << "the killed run's folder is there";
      PPFILE(1, 0, 3, 0);
      // Still one, but a different one: the open removed the dead child's folder and made its own.
      EXPECT_EQ(runFolders(work).size(), 1u) << "only this run's own is left";
      PPFILE(-1, 0, 0, 0);
    } else {
      EXPECT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_EQ(runFolders(work), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace keld::engine
