/*
 * Checks how the engine opens, names, fills and closes its files, and how a failure among them is
 * reported. Most tests put mode, output level and deck path into the shared qcntrl block with
 * setRun(), call OPNUNT, then CLSUNT, and compare the folder with the expected set of names. A
 * failed open, write or close makes the call return false and leaves a record that takeIoFailure()
 * hands out once, so tests drain it between steps. In mode 4 the records stay in memory, and a
 * HostFiles object may supply the deck and receive the outputs through storageLayer(). The
 * remaining tests cover the path rules, the scratch pad copy and the Rt and Sio read wrappers.
 */
#include "engine/control/files.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/common/commons.h"
#include "engine/common/fixed_text.h"
#include "platform/clock.h"
#include "platform/fileio.h"

namespace keld::engine {
namespace {

namespace fs = std::filesystem;
namespace io = keld::platform;

// Binary mode keeps the CR LF pairs that recordsOf looks for. A file that cannot be opened reads
// as an empty string, so existence has to be checked separately.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void spit(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

// The records of a file as the engine wrote them (each ended by CR LF).
std::vector<std::string> recordsOf(const fs::path& p) {
  std::vector<std::string> out;
  const std::string bytes = slurp(p);
  std::size_t start = 0;
  // For "A\r\nB\r\n" start moves 0, 3, 6 and ends at the file size, giving records A and B. A tail
  // without CR LF leaves start short of the size, which the check after the loop reports.
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    out.push_back(bytes.substr(start, end - start));
  }
  EXPECT_EQ(start, bytes.size()) << "every record ends in CR LF";
  return out;
}

// In mode 2 an environment variable of such a name redirects the unit to another path. They are
// unset before and after a test so that the caller's environment cannot change where files go.
const char* const kLogicalNames[] = {"NORVIN", "NORVMN", "NORVLP", "NORVTT", "NRVVDU",
                                     "INTOUT", "INTOT2", "PPDERR", "NORVER"};
// noEngineUnitOpen() looks at these units and no others. A unit newly opened by the engine must be
// added here, or one left open would go unnoticed.
const int kEngineUnits[] = {12, 14, 15, 16, 17, 18, 19, 23, 61, 70};

// A clean engine in a fresh temporary folder that is also the current folder,
// with a fixed clock, the engine's release date and the monitor's print lines
// collected. The deck CASE.KDI lies in the folder.
class EngineFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "keld-files-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's own buffer, and dir_
    // can be set only after the call.
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir_ = templ;
    oldCwd_ = fs::current_path();
    // Modes 1 and 2 open bare names such as fort.12, which land in the current folder. The current
    // folder belongs to the whole process, so the old one is kept and restored in TearDown.
    fs::current_path(dir_);
    for (const char* name : kLogicalNames)
      ::unsetenv(name);
    resetCommons();
    resetSeams();
    engineSeams().MonitorPrintLine = [this](std::string_view text) {
      printLines_.emplace_back(text);
    };
    io::setClock(io::DateTime{2004, 7, 31, 9, 5, 42, 125});
    // These tests call OPNUNT without ENGRUN, so the release date that a full run leaves in qcntrl
    // is set by hand.
    setField(qcntrl.releaseDate, "31- 7-2004");
    deck_ = (dir_ / "CASE.KDI").string();
    spit(deck_, kDeckText);
    io::takeIoFailure();
  }
  void TearDown() override {
    // Units are closed while their folder still exists, and the failure record is cleared after
    // that in case closing added to it. The process leaves the folder before it is deleted, and
    // the error_code form keeps a failed removal from throwing.
    io::closeAllUnits();
    io::takeIoFailure();
    io::setClock(std::nullopt);
    resetSeams();
    for (const char* name : kLogicalNames)
      ::unsetenv(name);
    fs::current_path(oldCwd_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // The values stay in qcntrl until changed, so some tests call OPNUNT a second time without
  // calling this again.
  void setRun(int mode, int level, const std::string& inputPath) {
    qcntrl.JFILEQ = mode;
    qcntrl.INOUTQ = level;
    setField(qcntrl.inputPath, inputPath);
  }
  std::set<std::string> filesHere() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_))
      names.insert(e.path().filename().string());
    return names;
  }
  static bool noEngineUnitOpen() {
    for (const int unit : kEngineUnits) {
      if (io::isOpen(unit)) return false;
    }
    return true;
  }

  static constexpr const char* kDeckText = "START KELD6 FIX S\r\nFINISH\r\n";
  fs::path dir_;
  fs::path oldCwd_;
  std::string deck_;
  std::vector<std::string> printLines_;
  IdentRecord ident_;
};

// The path is trimmed before the letter is replaced: "CASE.KDI" with trailing blanks and 'F' gives
// "CASE.KDF". Without the trim a blank at the end of the 255-character field would be replaced
// instead.
TEST(EngineFileNames, ReplaceTheLastLetterOfTheTrimmedPath) {
  struct Case {
    const char* path;
    char letter;
    const char* name;
    const char* why;
  };
  const Case cases[] = {
      {"C:\\T\\CASE.KDI", 'M', "C:\\T\\CASE.KDM", "the monitor output beside the deck"},
      {"/work/case/CASE.KDA", 'E', "/work/case/CASE.KDE", "the deck written for a run"},
      {"CASE.KDI        ", 'F', "CASE.KDF", "trailing blanks of the field are trimmed"},
      {"/work/x/case.kda", 'L', "/work/x/case.kdL", "the letter is upper case as written"},
      {"", 'E', "E", "an empty path gives the letter alone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(engineFileName(c.path, c.letter), c.name);
    EXPECT_EQ(engineFileName(fixedText(c.path, kPathWidth), c.letter), c.name)
        << "the same from the 255-character field";
  }
}

TEST(EngineFileNames, AnInputPathThatWouldNameAnEngineFileIsRefused) {
  struct Case {
    std::string path;
    bool usable;
    const char* why;
  };
  const Case cases[] = {
      {"/work/CASE.KDI", true, "the case file"},
      {"/work/CASE.KDA", true, "the deck written for a run"},
      {"/work/CASE.KDI     ", true, "trailing blanks do not count"},
      {"", false, "an empty path names no file"},
      {"      ", false, "a blank path is empty"},
      {"/work/CASE.KDE", false, "the errors-and-warnings file would be written over"},
      {"/work/case.kde", false, "letters compare case-insensitively"},
      {"/work/CASE.KDC", false, "the second interface file is deleted by every run"},
      {"/work/CASE.KDF", false, "the interface file"},
      {"/work/CASE.KDL", false, "the lineprinter output"},
      {"/work/CASE.KDM", false, "the monitor output"},
      {"/work/CASE.KDP", false, "the property results file"},
      {"/work/CASE.KDT", false, "the 80-column output"},
      {"/work/CASE.KDU", false, "the connection data file"},
      {"/work/CASE.KDV", false, "the summary output"},
      {"/" + std::string(250, 'a') + ".KDI", false, "longer than the usable 254 characters"},
      {"/" + std::string(249, 'a') + ".KDI", true, "exactly 254 characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Starting from a non-empty reason proves that a usable path clears it, so a caller may test
    // the reason for emptiness.
    std::string reason = "stale";
    EXPECT_EQ(usableInputPath(c.path, reason), c.usable);
    EXPECT_EQ(reason.empty(), c.usable) << reason;
  }
  std::string reason;
  usableInputPath("/work/CASE.KDE", reason);
  EXPECT_NE(reason.find("errors-and-warnings"), std::string::npos) << reason;
}

TEST_F(EngineFiles, OutputLevelAndModeDecideWhichFilesARunLeaves) {
  struct Case {
    int mode;
    int level;
    std::set<std::string> files;
    const char* why;
  };
  // Mode 1 names a file after its unit number. Units 61 and 70 are missing from the set: the
  // second interface file is deleted at the close, and no connection file exists to open. fort.15
  // is there although no test wrote it, because in this mode opening the deck unit creates its
  // file; NORVIN in mode 2 is the same.
  const std::set<std::string> fortFiles{"CASE.KDI", "fort.12", "fort.14", "fort.15", "fort.16",
                                        "fort.17",  "fort.18", "fort.19", "fort.23"};
  const std::set<std::string> logicalFiles{"CASE.KDI", "NORVIN", "NORVMN", "NORVLP", "NORVTT",
                                           "NRVVDU",   "INTOUT", "PPDERR", "NORVER"};
  const Case cases[] = {
      {3, 0, {"CASE.KDI", "CASE.KDE"}, "mode 3, level 0: the errors-and-warnings file only"},
      {3, 1, {"CASE.KDI", "CASE.KDE", "CASE.KDF"}, "level 1 adds the interface file"},
      {3,
       2,
       {"CASE.KDI", "CASE.KDE", "CASE.KDF", "CASE.KDM", "CASE.KDL", "CASE.KDT", "CASE.KDV"},
       "level 2 adds the four printed outputs"},
      {1, 0, fortFiles, "mode 1 opens every unit without a name, whatever the level"},
      {1, 2, fortFiles, "mode 1 at level 2"},
      {2, 0, logicalFiles, "mode 2 opens every unit on its logical name"},
      {4, 2, {"CASE.KDI"}, "mode 4 opens no file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    for (const auto& e : fs::directory_iterator(dir_)) {
      if (e.path().filename() != "CASE.KDI") fs::remove(e.path());
    }
    setRun(c.mode, c.level, deck_);
    const RunControl rc;
    EXPECT_TRUE(OPNUNT(ident_, rc));
    EXPECT_TRUE(CLSUNT(ident_, 2, rc));
    EXPECT_EQ(filesHere(), c.files) << "the second interface file never survives a run";
    EXPECT_TRUE(noEngineUnitOpen());
    EXPECT_EQ(slurp(deck_), kDeckText) << "the deck is never written";
    EXPECT_EQ(qcntrl.JUCONQ, 2);
    EXPECT_EQ(io::takeIoFailure(), std::nullopt);
  }
}

TEST_F(EngineFiles, OpeningSetsTheUnitTable) {
  setRun(3, 1, deck_);
  // A value that OPNUNT has to overwrite; it is checked as 2 below.
  qdvice.MWOUTQ = 3;
  ASSERT_TRUE(OPNUNT(ident_, RunControl{}));
  // The whole table is filled whatever the level. Unit 16 is entered three times here but is not
  // open at level 1, so code that writes to a unit cannot take its number as proof that it is
  // open.
  EXPECT_EQ(qdvice.MREADQ, 15);
  EXPECT_EQ(qdvice.MONTRQ, 14);
  EXPECT_EQ(qdvice.MLNPRQ, 16);
  EXPECT_EQ(qdvice.MLNP1Q, 16);
  EXPECT_EQ(qdvice.MLNP2Q, 16);
  EXPECT_EQ(qdvice.MVDUSQ, 17);
  EXPECT_EQ(qdvice.MVDU1Q, 6);
  EXPECT_EQ(qdvice.MSUM1Q, 19);
  EXPECT_EQ(qdvice.MINT1Q, 12);
  EXPECT_EQ(qdvice.MINT2Q, 61);
  EXPECT_EQ(qdvice.MPPDSQ, 18);
  EXPECT_EQ(qdvice.MWARNQ, 23);
  EXPECT_EQ(qdvice.MUCONQ, 70);
  EXPECT_EQ(qdvice.MLNMXQ, 85);
  EXPECT_EQ(qdvice.MWOUTQ, 2);
  EXPECT_EQ(qcntrl.JPPDSQ, 0);
  EXPECT_EQ(qcntrl.JVAXCQ, 1);
  EXPECT_TRUE(io::isOpen(12));
  EXPECT_FALSE(io::isOpen(16)) << "no printed output at level 1";
  EXPECT_EQ(printLines_, std::vector<std::string>{" General Interface File Opened"});
  CLSUNT(ident_, 2, RunControl{});
}

TEST_F(EngineFiles, ErrorsAndWarningsFileStartsWithTheRunHeader) {
  setRun(3, 0, deck_);
  ASSERT_TRUE(OPNUNT(ident_, RunControl{}));
  // The clock's 9:05 is kept as four digits without a colon, and the seconds are dropped.
  EXPECT_EQ(qcntrl.runDate, "31-JUL-2004");
  EXPECT_EQ(qcntrl.runTime, "0905");
  EXPECT_TRUE(printLines_.empty()) << "no interface file, no announcement";
  ASSERT_TRUE(CLSUNT(ident_, 2, RunControl{}));
  EXPECT_EQ(recordsOf(dir_ / "CASE.KDE"),
            (std::vector<std::string>{" VELRA KELD 2004 RUN ON 31-JUL-2004 AT 0905",
                                      " INPUT FILE: " + deck_}));
}

TEST_F(EngineFiles, InMode4TheOutputsGoToMemory) {
  setRun(4, 2, deck_);
  ASSERT_TRUE(OPNUNT(ident_, RunControl{}));
  for (const int unit : {12, 14, 16, 17, 19, 23, 61}) {
    SCOPED_TRACE(unit);
    EXPECT_NE(io::memoryRecords(unit), nullptr);
  }
  // No loadDeck is installed here, so OPNUNT succeeds with the deck unit closed. A host whose
  // loadDeck returns false makes it fail instead, as a later test shows.
  EXPECT_FALSE(io::isOpen(15)) << "the deck is no file of this run";
  ASSERT_NE(io::memoryRecords(23), nullptr);
  // The records are looked at before CLSUNT, since closing the unit ends access to them.
  EXPECT_EQ(io::memoryRecords(23)->size(), 2u);
  EXPECT_EQ(io::memoryRecords(23)->front(), " VELRA KELD 2004 RUN ON 31-JUL-2004 AT 0905");
  ASSERT_TRUE(CLSUNT(ident_, 1, RunControl{}));
  ASSERT_FALSE(io::isOpen(16));
  EXPECT_TRUE(noEngineUnitOpen());
}

TEST_F(EngineFiles, LineprinterOutputEndsWithTheClosingLine) {
  const std::string hyphens46(46, '-');
  const std::string hyphens34(34, '-');
  struct Case {
    int status;
    int mwout;
    const char* last;
    const char* why;
  };
  // Both closing lines are 121 characters long: 2 + 46 + 27 + 46 here, and 5 + 34 + 45 + 34 + 3
  // for the fatal one. The table below keeps bare pointers into these strings, so they must
  // outlive it.
  const std::string normal = "+ " + hyphens46 + " PROGRAM FINISHED NORMALLY " + hyphens46;
  const std::string fatal =
      "  ** " + hyphens34 + " PROGRAM CLOSED DOWN FOLLOWING A FATAL ERROR " + hyphens34 + " **";
  const Case cases[] = {
      {2, 2, normal.c_str(), "a normal end"},
      {1, 2, fatal.c_str(), "a fatal error"},
      {0, 2, fatal.c_str(), "any status word other than 2 counts as not normal"},
      {2, 3, normal.c_str(), "both printed layouts"},
      {2, 1, nullptr, "80-column output only: no closing line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    setRun(3, 2, deck_);
    ASSERT_TRUE(OPNUNT(ident_, RunControl{}));
    ASSERT_TRUE(io::writeRecord(16, "1 PAGE"));
    // This has to follow OPNUNT, which sets MWOUTQ to 2 itself; set earlier, the value of the row
    // would be lost.
    qdvice.MWOUTQ = c.mwout;
    ASSERT_TRUE(CLSUNT(ident_, c.status, RunControl{}));
    const auto records = recordsOf(dir_ / "CASE.KDL");
    ASSERT_FALSE(records.empty());
    if (c.last == nullptr) {
      EXPECT_EQ(records, std::vector<std::string>{"1 PAGE"});
    } else {
      EXPECT_EQ(records.back(), c.last);
      // The page written above plus the closing line, so the line was added once.
      EXPECT_EQ(records.size(), 2u);
    }
  }
  // Level 1 has no lineprinter output to close.
  setRun(3, 1, deck_);
  ASSERT_TRUE(OPNUNT(ident_, RunControl{}));
  EXPECT_TRUE(CLSUNT(ident_, 2, RunControl{}));
  EXPECT_EQ(io::takeIoFailure(), std::nullopt) << "nothing was written to a unit that is not open";
}

TEST_F(EngineFiles, RunControlFlag3LeavesTheDeckUnitAlone) {
  fs::remove(deck_);
  setRun(3, 0, deck_);
  RunControl rc;
  rc.flag = 3;
  ASSERT_TRUE(OPNUNT(ident_, rc));
  EXPECT_FALSE(io::isOpen(15));
  EXPECT_FALSE(fs::exists(deck_)) << "the deck is not even created";

  // Under flag 3 the deck unit belongs to the caller: OPNUNT did not open it, so CLSUNT must leave
  // it open for whoever did.
  ASSERT_TRUE(io::openUnitMemory(15, "deck of the caller"));
  ASSERT_TRUE(CLSUNT(ident_, 2, rc));
  EXPECT_TRUE(io::isOpen(15)) << "nor is it closed";

  rc.flag = 0;
  EXPECT_FALSE(OPNUNT(ident_, rc)) << "an ordinary run needs its deck";
  const std::optional<io::IoFailure> missing = io::takeIoFailure();
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(missing->file, deck_);
  EXPECT_FALSE(fs::exists(deck_)) << "a missing deck is never created empty";
  // An open that failed may have left other units open, so the close-down is still called, with a
  // status other than 2. Any failure it adds is dropped so that the next step starts with an empty
  // record.
  CLSUNT(ident_, 1, rc);
  io::takeIoFailure();

  spit(deck_, "START KELD6 FIX B SIMU\r\n");
  ASSERT_TRUE(OPNUNT(ident_, rc));
  EXPECT_TRUE(io::isOpen(15));
  EXPECT_EQ(io::unitName(15), deck_) << "an ordinary run opens the deck";
  ASSERT_TRUE(CLSUNT(ident_, 2, rc));
  EXPECT_FALSE(io::isOpen(15));
}

TEST_F(EngineFiles, AConnectionFileIsOpenedWhenItExists) {
  spit(dir_ / "CASE.KDU", "1 2 3\r\n");
  setRun(3, 0, deck_);
  ASSERT_TRUE(OPNUNT(ident_, RunControl{}));
  // JUCONQ tells the rest of the engine whether connection data can be read: 1 when CASE.KDU was
  // found and unit 70 is open, 2 when there is none.
  EXPECT_EQ(qcntrl.JUCONQ, 1);
  EXPECT_EQ(io::readRecord(70), "1 2 3");
  ASSERT_TRUE(CLSUNT(ident_, 2, RunControl{}));
  EXPECT_FALSE(io::isOpen(70));
  // The file is input, so closing must neither delete nor change it.
  EXPECT_EQ(slurp(dir_ / "CASE.KDU"), "1 2 3\r\n");

  fs::remove(dir_ / "CASE.KDU");
  setRun(3, 0, deck_);
  ASSERT_TRUE(OPNUNT(ident_, RunControl{}));
  EXPECT_EQ(qcntrl.JUCONQ, 2) << "a missing connection file is no error";
  EXPECT_FALSE(io::isOpen(70));
  CLSUNT(ident_, 2, RunControl{});
}

TEST_F(EngineFiles, ADeckNamedLikeAnEngineFileIsNeverTouched) {
  for (const char* name : {"CASE.KDE", "CASE.KDC", "case.kdf"}) {
    SCOPED_TRACE(name);
    const std::string deck = (dir_ / name).string();
    spit(deck, kDeckText);
    setRun(3, 2, deck);
    EXPECT_FALSE(OPNUNT(ident_, RunControl{}));
    // The close-down counts here as much as the open: it normally deletes CASE.KDC, and it must
    // not do so when that name is the deck.
    CLSUNT(ident_, 1, RunControl{});
    EXPECT_EQ(slurp(deck), kDeckText);
    const auto failure = io::takeIoFailure();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->file, deck);
    EXPECT_TRUE(noEngineUnitOpen());
    EXPECT_EQ(filesHere(), (std::set<std::string>{"CASE.KDI", name})) << "no file was made";
    fs::remove(deck);
  }
}

TEST_F(EngineFiles, AFailedOpenOrWriteIsReportedWithItsFile) {
  // The errors-and-warnings file cannot be made: a folder holds its name.
  fs::create_directory(dir_ / "CASE.KDE");
  setRun(3, 0, deck_);
  EXPECT_FALSE(OPNUNT(ident_, RunControl{}));
  auto failure = io::takeIoFailure();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->file, (dir_ / "CASE.KDE").string());
  // The text begins with the operation that failed, here "open"; the host tests show "close" in
  // the same place.
  EXPECT_EQ(failure->what.rfind("open", 0), 0u) << failure->what;
  CLSUNT(ident_, 1, RunControl{});
  io::takeIoFailure();

  // A deck in a folder that does not exist.
  setRun(3, 0, (dir_ / "gone" / "CASE.KDI").string());
  EXPECT_FALSE(OPNUNT(ident_, RunControl{}));
  failure = io::takeIoFailure();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->file, (dir_ / "gone" / "CASE.KDI").string());
  CLSUNT(ident_, 1, RunControl{});
  io::takeIoFailure();

  // A logical name that leads to a device is refused at the open, by name.
  if (!io::fileExists("/dev/full")) return;
  ::setenv("NORVER", "/dev/full", 1);
  // Mode 2 takes the path from the NORVER variable, so the failure names /dev/full and not the
  // logical name. It is taken after CLSUNT this time and must still be the one from the open.
  setRun(2, 0, deck_);
  EXPECT_FALSE(OPNUNT(ident_, RunControl{}));
  CLSUNT(ident_, 1, RunControl{});
  failure = io::takeIoFailure();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->file, "/dev/full");
  EXPECT_NE(failure->what.find("not a regular file"), std::string::npos) << failure->what;
}

// A folder in which no file can be made (here one of the kernel's, which
// refuses a new file even to the superuser) fails the run once, naming the
// folder; the close-down then reports no unit that was never opened.
TEST_F(EngineFiles, AFolderThatCannotBeWrittenIsNamedOnce) {
  const std::string folder = "/sys";
  setRun(3, 2, folder + "/CASE.KDI");
  EXPECT_FALSE(OPNUNT(ident_, RunControl{}));
  const auto failure = io::takeIoFailure();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->file, folder);
  EXPECT_NE(failure->what.find("no file can be made in the folder"), std::string::npos)
      << failure->what;
  EXPECT_TRUE(noEngineUnitOpen());
  // With no unit open the close-down has nothing to do and succeeds, even though the run itself
  // failed.
  EXPECT_TRUE(CLSUNT(ident_, 1, RunControl{}));
  EXPECT_EQ(io::takeIoFailure(), std::nullopt) << "nothing more to report";
}

// A name of an engine file planted as a link (to a file of the user's, or
// dangling) or as a FIFO is refused by name at once: nothing is written
// through it, nothing is made outside the folder, and the run's other files
// still open and close.
TEST_F(EngineFiles, APlantedLinkOrFifoIsRefusedAndNothingBehindItChanges) {
  const fs::path outside = dir_ / "outside";
  fs::create_directory(outside);
  const fs::path victim = outside / "victim.txt";
  struct Case {
    char letter;
    const char* kind;
  };
  std::vector<Case> cases;
  // Eight letters in three kinds give 24 cases, and the one added below makes 25.
  for (const char letter : {'M', 'L', 'T', 'V', 'F', 'C', 'E', 'U'}) {
    for (const char* kind : {"link", "dangling", "fifo"})
      cases.push_back({letter, kind});
  }
  // Unit U is read, not written. A link to /dev/zero would supply bytes without end and without a
  // record end, so a reader that followed it would not come back.
  cases.push_back({'U', "zero"});
  for (const Case& c : cases) {
    const std::string name = engineFileName(deck_, c.letter);
    SCOPED_TRACE(name + " as " + c.kind);
    for (const auto& e : fs::directory_iterator(dir_)) {
      // fs::remove deletes a link itself and leaves its target, so the file in the outside folder
      // survives this clearing.
      if (e.path() != deck_ && e.path() != outside) fs::remove(e.path());
    }
    spit(victim, "precious\n");
    const std::string kind = c.kind;
    if (kind == "link") fs::create_symlink(victim, name);
    if (kind == "dangling") fs::create_symlink(outside / "made.txt", name);
    if (kind == "fifo") {
      ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
    }
    if (kind == "zero") fs::create_symlink("/dev/zero", name);

    setRun(3, 2, deck_);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(OPNUNT(ident_, RunControl{}));
    const auto failure = io::takeIoFailure();
    CLSUNT(ident_, 1, RunControl{});
    // Opening a FIFO can block until another process opens its other end. The limit of one second
    // shows that the name is refused without waiting.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->file, name);
    EXPECT_EQ(failure->what.rfind("open", 0), 0u) << failure->what;
    EXPECT_EQ(slurp(victim), "precious\n");
    EXPECT_EQ(fs::directory_iterator(outside)->path(), victim) << "nothing made outside";
    EXPECT_TRUE(noEngineUnitOpen());
    // When the refused name is the errors file itself there is nothing to read; in the other cases
    // its header must still have been written.
    if (c.letter != 'E') {
      EXPECT_FALSE(recordsOf(dir_ / "CASE.KDE").empty()) << "the errors file is still written";
    }
    io::takeIoFailure();
    fs::remove(name);
  }
}

// Every output starts empty, and an output that a lower output level no
// longer writes is removed, so that no earlier run's lines are read as this
// run's; a link in place of an unwritten output is removed, not followed.
TEST_F(EngineFiles, OutputsStartEmptyAndUnwrittenOnesAreRemoved) {
  const std::string stale = "STALE LINE OF AN EARLIER RUN\r\n";
  const std::string letters = "MLTVFCE";
  for (const char letter : letters)
    spit(engineFileName(deck_, letter), stale);
  setRun(3, 2, deck_);
  ASSERT_TRUE(OPNUNT(ident_, RunControl{}));
  ASSERT_TRUE(CLSUNT(ident_, 2, RunControl{}));
  for (const char letter : letters) {
    const std::string name = engineFileName(deck_, letter);
    // CASE.KDC is deleted at the close, so it may be absent; any file that is still there must
    // hold nothing from before.
    if (fs::exists(name)) {
      EXPECT_EQ(slurp(name).find("STALE"), std::string::npos) << name;
    }
  }
  EXPECT_EQ(slurp(dir_ / "CASE.KDM"), "") << "an output the run did not write is left empty";

  const fs::path victim = dir_ / "victim.txt";
  spit(victim, "precious\n");
  fs::create_symlink(victim, dir_ / "CASE.KDC");
  // The level 2 outputs of the first run are still in the folder. A level 0 run must remove them
  // together with the link, leaving the errors file, the deck and the link's target.
  setRun(3, 0, deck_);
  ASSERT_TRUE(OPNUNT(ident_, RunControl{}));
  ASSERT_TRUE(CLSUNT(ident_, 2, RunControl{}));
  EXPECT_EQ(filesHere(), (std::set<std::string>{"CASE.KDI", "CASE.KDE", "victim.txt"}));
  EXPECT_EQ(slurp(victim), "precious\n");
}

// A file of the case's name that the run removes or writes over without
// having written it is named in the errors-and-warnings file, with the reason;
// the run's own files, rewritten run after run, are not.
TEST_F(EngineFiles, AFileTheRunRemovesWithoutHavingWrittenItIsAnnounced) {
  const std::string own = dir_ / "CASE.KDC";
  struct Case {
    int level;
    const char* present;  // the letters of the files there before the run
    std::vector<std::string> announced;
    const char* why;
  };
  const Case cases[] = {
      {0, "C", {own}, "a user's own CASE.KDC, removed at the start of a level-0 run"},
      {0,
       "FL",
       {dir_ / "CASE.KDL", dir_ / "CASE.KDF"},
       "an earlier run's outputs that this level does not write"},
      {1, "C", {own}, "level 1 writes over it and deletes it at the end"},
      {2, "FLMTVE", {}, "outputs this run writes again: nothing is said"},
      {0, "", {}, "nothing there"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    for (const char* letter = c.present; *letter != 0; ++letter)
      spit(engineFileName(deck_, *letter), "mine\r\n");
    setRun(3, c.level, deck_);
    ASSERT_TRUE(OPNUNT(ident_, RunControl{}));
    ASSERT_TRUE(CLSUNT(ident_, 2, RunControl{}));
    const std::vector<std::string> errors = recordsOf(dir_ / "CASE.KDE");
    std::vector<std::string> announced;
    // An announcement takes two records, the name and then the reason, so the loop stops one short
    // of the end. Written as i + 1, the test also holds for an empty list.
    for (std::size_t i = 0; i + 1 < errors.size(); ++i) {
      if (errors[i].rfind(" FILE REMOVED: ", 0) != 0) continue;
      // " FILE REMOVED: " is 15 characters long, so the rest of the record is the path.
      announced.push_back(errors[i].substr(15));
      // The reason depends on the level: at level 1 CASE.KDC is used and then deleted, at level 0
      // the file is one the run does not write.
      EXPECT_NE(errors[i + 1].find(c.level == 1 ? "SCRATCH INTERFACE FILE" : "DOES NOT WRITE IT"),
                std::string::npos)
          << errors[i + 1];
    }
    // Both lists are sorted because the order of the announcements is not part of the rule; the
    // "FL" row lists L before F.
    std::vector<std::string> expected = c.announced;
    std::sort(expected.begin(), expected.end());
    std::sort(announced.begin(), announced.end());
    EXPECT_EQ(announced, expected);
    EXPECT_FALSE(fs::exists(own));
    for (const std::string& name : filesHere()) {
      if (name != "CASE.KDI") fs::remove(dir_ / name);
    }
  }
}

TEST_F(EngineFiles, ScratchPadIsCopiedAsEightyCharacterRecords) {
  // A memory unit lets the test look at the target's records while it stays open between the
  // calls.
  ASSERT_TRUE(io::openUnitMemory(23, "NORVER"));
  ASSERT_TRUE(io::writeRecord(23, " HEADER"));

  PPMCPY(23);
  EXPECT_EQ(*io::memoryRecords(23), std::vector<std::string>{" HEADER"})
      << "no scratch pad open: the target is unchanged";

  ASSERT_TRUE(io::openUnit(32, (dir_ / "PROPAD.KD").string()));
  PPMCPY(23);
  EXPECT_EQ(*io::memoryRecords(23), std::vector<std::string>{" HEADER"})
      << "an empty scratch pad leaves the target unchanged";

  // 79 + 2 make 81 characters, so the copy keeps the x's and the y and loses the z. The short
  // message goes the other way and is padded to 80.
  const std::string longLine = std::string(79, 'x') + "yz";
  ASSERT_TRUE(io::writeRecord(32, " P MESSAGE 12"));
  ASSERT_TRUE(io::writeRecord(32, longLine));
  PPMCPY(0);
  PPMCPY(-23);
  EXPECT_EQ(io::memoryRecords(23)->size(), 1u) << "a unit of 0 or less gets nothing";

  PPMCPY(23);
  EXPECT_EQ(*io::memoryRecords(23),
            (std::vector<std::string>{" HEADER", fixedText(" P MESSAGE 12", 80),
                                      longLine.substr(0, 80)}));
  // The copy read the pad to its end, so without the rewind this read would find no record. The
  // pad's own record is still unpadded.
  EXPECT_EQ(io::readRecord(32), " P MESSAGE 12") << "the scratch pad is rewound afterwards";
  EXPECT_EQ(io::takeIoFailure(), std::nullopt);
}

TEST_F(EngineFiles, RunDateFormsDayMonthYearHoursMinutes) {
  struct Case {
    io::DateTime t;
    const char* text;
  };
  // Seconds and milliseconds are cut, not rounded: 23:59:59.999 stays 23:59 on the same day. The
  // day is padded with a zero, as in "02-JAN-2023".
  const Case cases[] = {
      {{2004, 7, 31, 9, 5, 42, 125}, "31-JUL-2004 09:05"},
      {{2023, 1, 2, 0, 0, 0, 0}, "02-JAN-2023 00:00"},
      {{1999, 12, 9, 23, 59, 59, 999}, "09-DEC-1999 23:59"},
  };
  for (const Case& c : cases) {
    io::setClock(c.t);
    EXPECT_EQ(RunDate(), c.text);
  }
}

TEST_F(EngineFiles, StorageWrappersReadCutOrPadded) {
  spit(dir_ / "bank.dat", std::string(100, 'a') + "\r\nshort\r\n");
  // RtOpen answers -1 for success and 0 for failure, and it ignores trailing blanks in the name.
  EXPECT_EQ(RtOpen(33, (dir_ / "bank.dat").string() + "   ", 0), -1);
  std::string buffer;
  EXPECT_EQ(RtRead(33, buffer, 72), 72);
  EXPECT_EQ(buffer, std::string(72, 'a')) << "a long record is cut to the buffer";
  // The result is the length asked for, not the length of the record: "short" has 5 characters but
  // the read gives 10. A caller can tell the end of the file by the 0, not by a smaller count.
  EXPECT_EQ(RtRead(33, buffer, 10), 10);
  EXPECT_EQ(buffer, "short     ") << "a short record is blank-padded";
  EXPECT_EQ(RtRead(33, buffer, 10), 0) << "end of file";
  // The read at the end of the file counts as a step: the first backspace undoes that, and the
  // second goes back over "short", so the next read returns it again.
  RtBackspace(33);
  RtBackspace(33);
  EXPECT_EQ(RtRead(33, buffer, 5), 5);
  EXPECT_EQ(buffer, "short");
  RtRewind(33);
  EXPECT_EQ(RtRead(33, buffer, 1), 1);
  EXPECT_EQ(buffer, "a");
  RtClose(33);
  EXPECT_FALSE(io::isOpen(33));

  EXPECT_EQ(RtOpen(34, (dir_ / "gone" / "bank.dat").string(), 0), 0);
  const auto failure = io::takeIoFailure();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->file, (dir_ / "gone" / "bank.dat").string());
}

// A host that keeps the run's files: the deck it gives and the outputs it was handed.
struct HostFiles {
  std::vector<std::string> deck;
  std::string askedFor;
  std::vector<std::pair<std::string, std::vector<std::string>>> kept;
  bool refuseKeeping = false;

  // The lambdas read the object through its pointer, so a test may change deck or refuseKeeping
  // later without installing again. The object must stay where it is while they are in place.
  void install() {
    storageLayer().loadDeck = [this](std::string_view path, std::vector<std::string>& records,
                                     std::string& reason) {
      askedFor = std::string(path);
      if (deck.empty()) {
        reason = "no deck stream";
        return false;
      }
      records = deck;
      return true;
    };
    storageLayer().keepOutput = [this](std::string_view name,
                                       const std::vector<std::string>& records,
                                       std::string& reason) {
      if (refuseKeeping) {
        reason = "the storage is read-only";
        return false;
      }
      kept.emplace_back(std::string(name), records);
      return true;
    };
  }
  // The whole layer is reset, which drops the pointers to this object. A local host is destroyed
  // when the test body ends, so TearDown closes the units without it.
  ~HostFiles() { storageLayer() = StorageLayer{}; }
};

TEST_F(EngineFiles, InMode4TheHostGivesTheDeckAndKeepsTheOutputs) {
  HostFiles host;
  host.deck = {"START KELD6 FIX S", "FINISH"};
  host.install();
  // The host is asked for this path as it stands, while unit 15 gets the logical name NORVIN.
  setRun(4, 2, "CASE.NORVIN");
  ASSERT_TRUE(OPNUNT(ident_, RunControl{}));
  EXPECT_EQ(host.askedFor, "CASE.NORVIN");
  EXPECT_EQ(io::unitName(15), "NORVIN");
  EXPECT_EQ(io::readRecord(15), "START KELD6 FIX S");
  ASSERT_TRUE(io::writeRecord(16, "1 PAGE"));
  ASSERT_TRUE(CLSUNT(ident_, 2, RunControl{}));
  EXPECT_TRUE(noEngineUnitOpen());

  std::set<std::string> names;
  for (const auto& [name, records] : host.kept)
    names.insert(name);
  EXPECT_EQ(names, (std::set<std::string>{"INTOUT", "NORVER", "NORVLP", "NORVMN", "NORVTT",
                                          "NRVVDU"}))
      << "every output but the deleted second interface file; the deck is no output";
  for (const auto& [name, records] : host.kept) {
    if (name == "NORVLP") {
      // One page record and the closing line: CLSUNT has to write that line before it hands the
      // records to the host.
      ASSERT_EQ(records.size(), 2u);
      EXPECT_EQ(records[0], "1 PAGE");
      EXPECT_EQ(records[1].substr(0, 2), "+ ") << "kept after its closing line";
    }
    if (name == "NORVER") {
      EXPECT_EQ(records.at(1), " INPUT FILE: CASE.NORVIN");
    }
  }
  EXPECT_EQ(filesHere(), std::set<std::string>{"CASE.KDI"}) << "no file is written";
  EXPECT_EQ(io::takeIoFailure(), std::nullopt);
}

TEST_F(EngineFiles, InMode4AMissingDeckOrARefusedOutputIsAFileFailure) {
  HostFiles host;
  host.install();
  setRun(4, 0, "CASE.NORVIN");
  EXPECT_FALSE(OPNUNT(ident_, RunControl{}));
  std::optional<io::IoFailure> failure = io::takeIoFailure();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->file, "CASE.NORVIN");
  EXPECT_EQ(failure->what, "open: no deck stream");
  EXPECT_FALSE(io::isOpen(15));
  CLSUNT(ident_, 1, RunControl{});
  io::takeIoFailure();

  // An empty deck makes loadDeck refuse, so giving it one record is enough for the second open to
  // succeed.
  host.deck = {"FINISH"};
  host.refuseKeeping = true;
  ASSERT_TRUE(OPNUNT(ident_, RunControl{}));
  // The status passed is 2, a normal end, yet the result is false because an output could not be
  // kept. The host's reason appears after "close: " in the failure.
  EXPECT_FALSE(CLSUNT(ident_, 2, RunControl{}));
  failure = io::takeIoFailure();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->file, "NORVER");
  EXPECT_EQ(failure->what, "close: the storage is read-only");
  EXPECT_TRUE(noEngineUnitOpen()) << "the units are closed all the same";
}

TEST_F(EngineFiles, SioReadGoesThroughTheStorageLayerWhenItReads) {
  spit(dir_ / "bank.dat", "line one\r\n");
  ASSERT_EQ(RtOpen(33, (dir_ / "bank.dat").string(), 0), -1);
  std::string buffer;
  EXPECT_EQ(SioRead(33, buffer, 4), 4) << "without the layer, from the file";
  EXPECT_EQ(buffer, "line");
  int asked = 0;
  // Once this function is set, SioRead asks it instead of the file and passes its result on as it
  // is: 1 here, although 3 characters were asked for.
  storageLayer().read = [&](int unit, std::string& out, int length) {
    asked = unit;
    out = std::string(static_cast<std::size_t>(length), '*');
    return 1;
  };
  EXPECT_EQ(SioRead(33, buffer, 3), 1);
  EXPECT_EQ(asked, 33);
  EXPECT_EQ(buffer, "***");
  // The function refers to the local variable asked, so it must be gone before the test returns.
  // Nothing in between can leave the test early.
  storageLayer() = StorageLayer{};
  EXPECT_EQ(SioRead(33, buffer, 8), 0) << "the file's end: the layer read nothing of it";
}

}  // namespace
}  // namespace keld::engine
