/*
 * Checks sequential record input and output on numbered units: opening by status, reading,
 * writing, positioning, closing and reporting failures. The functions under test are free
 * functions that take a unit number, so the open units and the one kept failure are state of the
 * whole process, which the fixture clears when a test ends. Files are prepared and inspected with
 * plain streams rather than through units, so the tests compare exact bytes and not just what the
 * units read back. The positioning tests run twice, on a file and in memory, with the same
 * expectations. Two helper classes bring about a file that cannot be written and a disk that seems
 * full.
 */
#include "platform/fileio.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace keld::platform {
namespace {

namespace fs = std::filesystem;

// Binary mode hands over the bytes as they are, so CR LF can be told from LF. A file that cannot
// be opened gives an empty string, just as an empty file does.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void spit(const fs::path& p, const std::string& bytes) {
  // Opening for output empties an existing file, so a test can reuse a name. The stream is flushed
  // and closed on return, before a unit opens the file.
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

// Every record from the unit's first, leaving it rewound.
std::vector<std::string> allRecords(int unit) {
  // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and so compiles
  // only in functions that return void.
  EXPECT_TRUE(rewindUnit(unit));
  std::vector<std::string> out;
  // The loop tests the optional and not the text, so an empty record does not end it.
  while (auto r = readRecord(unit))
    out.push_back(*r);
  // Callers build on this position: a write that follows starts at the first record and drops what
  // was there.
  EXPECT_TRUE(rewindUnit(unit));
  return out;
}

// A fresh temporary folder per test, which is also the current folder; every
// unit is closed and any kept failure dropped at the end.
class FileIo : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X in place, so the name has to be a writable string.
    std::string templ = (fs::temp_directory_path() / "keld-fileio-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir_ = templ;
    oldCwd_ = fs::current_path();
    // From here relative names, such as the default name of a unit, land in the test's own folder.
    fs::current_path(dir_);
    // Only the first failure is kept, so one left from earlier would hide the failure a test wants
    // to see.
    takeIoFailure();
  }
  void TearDown() override {
    // Closing comes before the failure is dropped, because a close can record a failure itself.
    closeAllUnits();
    takeIoFailure();
    fs::current_path(oldCwd_);
    std::error_code ec;
    // Entries can be removed only from a folder the owner may write and search. With the error
    // code passed in, a failed cleanup is not thrown as an exception.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  // A failing ASSERT leaves only this helper: the test is marked as failed but runs on.
  static void write(int unit, std::string_view text) { ASSERT_TRUE(writeRecord(unit, text)); }

  fs::path dir_;
  fs::path oldCwd_;
};

// Failures that are expected are taken on the way, so the check at the end proves that the
// successful opens and closes left none.
TEST_F(FileIo, OpenStatusesKeepCreateRequireOrReplace) {
  const std::string existing = path("existing.txt");
  spit(existing, "one\r\ntwo\r\n");

  // Unknown accepts both cases: it opens the file that is there and, further down, creates the one
  // that is missing.
  ASSERT_TRUE(openUnit(10, existing, OpenStatus::Unknown));
  ASSERT_TRUE(closeUnit(10));
  EXPECT_EQ(slurp(existing), "one\r\ntwo\r\n") << "opening and closing keeps the file as it was";

  ASSERT_TRUE(openUnit(10, path("created.txt"), OpenStatus::Unknown));
  EXPECT_TRUE(fileExists(path("created.txt")));
  EXPECT_EQ(unitName(10), path("created.txt"));
  closeUnit(10);

  EXPECT_TRUE(openUnit(11, existing, OpenStatus::Old));
  closeUnit(11);
  EXPECT_FALSE(openUnit(11, path("missing.txt"), OpenStatus::Old));
  EXPECT_FALSE(fileExists(path("missing.txt"))) << "OLD never creates";
  EXPECT_FALSE(isOpen(11));
  takeIoFailure();

  EXPECT_FALSE(openUnit(12, existing, OpenStatus::New));
  EXPECT_EQ(slurp(existing), "one\r\ntwo\r\n") << "NEW leaves an existing file alone";
  takeIoFailure();
  EXPECT_TRUE(openUnit(12, path("new.txt"), OpenStatus::New));
  closeUnit(12);

  // Replace succeeds on an existing file and empties it. This shows twice: the unit has no record
  // to read, and the file has no bytes after the close.
  ASSERT_TRUE(openUnit(13, existing, OpenStatus::Replace));
  EXPECT_EQ(readRecord(13), std::nullopt);
  closeUnit(13);
  EXPECT_EQ(slurp(existing), "");
  EXPECT_EQ(takeIoFailure(), std::nullopt);
}

TEST_F(FileIo, ReadsRecordsWhateverTheLineEnds) {
  // The bytes are held as a C string, so a case cannot contain a NUL byte.
  struct Case {
    const char* bytes;
    std::vector<std::string> records;
    const char* why;
  };
  // A CR is dropped only directly before an LF. The fifth case holds the line ends LF, CR LF and
  // LF with nothing between them and so gives three empty records, while the CR in the last case
  // is followed by b and stays.
  const Case cases[] = {
      {"", {}, "an empty file has no record"},
      {"a\nb\n", {"a", "b"}, "LF"},
      {"a\r\nb\r\n", {"a", "b"}, "CR LF"},
      {"a\r\nb", {"a", "b"}, "a last line without a line end is a record"},
      {"\n\r\n\n", {"", "", ""}, "empty records"},
      {"  x  \r\n", {"  x  "}, "blanks are kept"},
      {"a\rb\n", {"a\rb"}, "a CR inside a record stays"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The same name is written anew for each case. The close at the end of the loop keeps this
    // from changing a file under an open unit.
    spit(path("in.txt"), c.bytes);
    ASSERT_TRUE(openUnit(20, path("in.txt")));
    std::vector<std::string> got;
    while (auto r = readRecord(20))
      got.push_back(*r);
    EXPECT_EQ(got, c.records);
    EXPECT_EQ(readRecord(20), std::nullopt) << "end of file stays end of file";
    closeUnit(20);
    EXPECT_EQ(takeIoFailure(), std::nullopt) << "end of file is no failure";
  }
}

// The bytes are compared after the close, when nothing can be left in a buffer. Leading and
// trailing blanks are stored as given, and the empty record is the second of the two adjacent CR
// LF pairs.
TEST_F(FileIo, WritesRecordsEndedByCarriageReturnAndLineFeed) {
  ASSERT_TRUE(openUnit(21, path("out.txt")));
  EXPECT_TRUE(writeRecord(21, " HEADER"));
  EXPECT_TRUE(writeRecord(21, ""));
  EXPECT_TRUE(writeRecord(21, "+ last  "));
  ASSERT_TRUE(closeUnit(21));
  EXPECT_EQ(slurp(path("out.txt")), " HEADER\r\n\r\n+ last  \r\n");
}

TEST_F(FileIo, ThousandsOfRecordsWrittenAndRewoundReadBackUnchanged) {
  // The engine's scratch pad: written through a run, then rewound and copied.
  ASSERT_TRUE(openUnit(32, path("PROPAD.KD")));
  std::vector<std::string> written;
  for (int i = 0; i < 5000; ++i) {
    // The number of asterisks runs from 0 to 89 and starts over: record 89 has 89 of them and
    // record 90 none. Record starts therefore fall at uneven offsets, which a fixed record length
    // would not show.
    written.push_back("line " + std::to_string(i) +
                      std::string(static_cast<std::size_t>(i % 90), '*'));
    ASSERT_TRUE(writeRecord(32, written.back()));
  }
  // Reads back on the unit that has just written, without a close between, so the rewind must make
  // the written records visible to reads.
  EXPECT_EQ(allRecords(32), written);
  EXPECT_EQ(allRecords(32), written) << "a second pass reads the same";
  ASSERT_TRUE(closeUnit(32));
  // The default status keeps the contents, so this pass reads what the close left in the file.
  ASSERT_TRUE(openUnit(32, path("PROPAD.KD")));
  EXPECT_EQ(allRecords(32), written) << "the file holds what was written";
}

TEST_F(FileIo, AnUnendedLastLineBecomesAWholeRecordWhenAppendedTo) {
  spit(path("bank.dat"), "first\r\nsecond");
  ASSERT_TRUE(openUnit(22, path("bank.dat")));
  // Gives "first", then "second", and stops at the third call, which meets the end of the file.
  while (readRecord(22)) {
  }
  // Goes back over the end of file only, not over "second". The write then has to finish that line
  // with CR LF before it adds its own record.
  ASSERT_TRUE(backspaceUnit(22));
  ASSERT_TRUE(writeRecord(22, "third"));
  ASSERT_TRUE(closeUnit(22));
  EXPECT_EQ(slurp(path("bank.dat")), "first\r\nsecond\r\nthird\r\n");
}

// Positioning rules shared by file units and in-memory units.
class Positioning : public FileIo, public ::testing::WithParamInterface<bool> {
 protected:
  // The parameter picks the storage: true for a unit in memory, false for a file. Both start
  // without records.
  void open(int unit) {
    if (GetParam()) {
      ASSERT_TRUE(openUnitMemory(unit, "scratch"));
    } else {
      ASSERT_TRUE(openUnit(unit, path("scratch.txt")));
    }
  }
  static void writeAll(int unit, std::initializer_list<const char*> records) {
    for (const char* r : records)
      ASSERT_TRUE(writeRecord(unit, r));
  }
};

TEST_P(Positioning, WritingMakesTheRecordTheLastOfTheFile) {
  open(30);
  writeAll(30, {"a", "b", "c"});
  ASSERT_TRUE(rewindUnit(30));
  EXPECT_EQ(readRecord(30), "a");
  // The unit stands behind "a", so X takes the place of "b", and "c" goes as well.
  writeAll(30, {"X"});
  EXPECT_EQ(readRecord(30), std::nullopt) << "nothing follows the record just written";
  EXPECT_EQ(allRecords(30), (std::vector<std::string>{"a", "X"})) << "after a partial read";

  // allRecords left the unit at its first record, so R drops both "a" and "X".
  writeAll(30, {"R"});
  EXPECT_EQ(allRecords(30), std::vector<std::string>{"R"}) << "after a rewind the file is replaced";

  writeAll(30, {"R", "S", "T"});  // the unit was left rewound
  // The unit stands behind T after the third write. One step back puts it behind S, and U replaces
  // T.
  ASSERT_TRUE(backspaceUnit(30));
  writeAll(30, {"U"});
  EXPECT_EQ(allRecords(30), (std::vector<std::string>{"R", "S", "U"})) << "after a backspace";
}

TEST_P(Positioning, BackspaceStepsBackOneRecordAndOverTheEndOfFile) {
  open(31);
  writeAll(31, {"a", "b", "c"});
  ASSERT_TRUE(rewindUnit(31));
  // The unit stands before its first record already. The call still reports success and the
  // position stays.
  ASSERT_TRUE(backspaceUnit(31));
  EXPECT_EQ(readRecord(31), "a") << "backspace at the first record does nothing";
  EXPECT_EQ(readRecord(31), "b");
  ASSERT_TRUE(backspaceUnit(31));
  EXPECT_EQ(readRecord(31), "b") << "the record is read again";

  // Behind "b" the unit has passed two records, so two steps bring it to the start.
  ASSERT_TRUE(backspaceUnit(31));
  ASSERT_TRUE(backspaceUnit(31));
  EXPECT_EQ(readRecord(31), "a") << "two records back";

  // The read that ends this loop also moves the unit past the end of file, and the first backspace
  // undoes just that step.
  while (readRecord(31)) {
  }
  ASSERT_TRUE(backspaceUnit(31));
  EXPECT_EQ(readRecord(31), std::nullopt) << "back over the end of file only";
  // The read above met the end again, so two steps are needed to reach "c": one over the end of
  // file and one over the record.
  ASSERT_TRUE(backspaceUnit(31));
  ASSERT_TRUE(backspaceUnit(31));
  EXPECT_EQ(readRecord(31), "c") << "then back over the last record";

  while (readRecord(31)) {
  }
  ASSERT_TRUE(backspaceUnit(31));
  writeAll(31, {"d"});
  EXPECT_EQ(allRecords(31), (std::vector<std::string>{"a", "b", "c", "d"}))
      << "read to the end, backspace, write: the record is appended";

  // allRecords left the unit rewound. Without this loop the write would replace the whole file.
  while (readRecord(31)) {
  }
  writeAll(31, {"e"});
  EXPECT_EQ(allRecords(31), (std::vector<std::string>{"a", "b", "c", "d", "e"}))
      << "a write after end of file appends as well";

  ASSERT_TRUE(backspaceUnit(31));  // the unit was left rewound
  // The backspace on the rewound unit did nothing, so this write drops the five records and leaves
  // "z" alone.
  writeAll(31, {"z"});
  // A write does not pass the end of file as a failed read does, so a single step is enough to
  // reach "z".
  ASSERT_TRUE(backspaceUnit(31));
  EXPECT_EQ(readRecord(31), "z") << "backspace after a write goes back over it";
  EXPECT_EQ(takeIoFailure(), std::nullopt);
}

// The number tells how many records lie before the unit, not which one is read: after 1 the next
// read gives "b", after 0 it gives "a". The result is the position reached, so asking for 9 when
// there are five records gives 5.
TEST_P(Positioning, ToRecordStandsWhereARewindAndReadsWould) {
  open(32);
  writeAll(32, {"a", "b", "c", "d"});
  // Back from after the last write, on from the first record, and to where
  // the unit stands after a read that met the end.
  EXPECT_EQ(toRecord(32, 1), 1u);
  EXPECT_EQ(readRecord(32), "b");
  EXPECT_EQ(toRecord(32, 3), 3u);
  EXPECT_EQ(readRecord(32), "d");
  EXPECT_EQ(readRecord(32), std::nullopt);
  // The last read went past the end of file. Position 4 is behind "d" with that step undone, so
  // "e" is appended.
  EXPECT_EQ(toRecord(32, 4), 4u);
  writeAll(32, {"e"});
  EXPECT_EQ(toRecord(32, 0), 0u);
  EXPECT_EQ(readRecord(32), "a");
  // Beyond the last record: the unit stands at the end, and a write appends.
  EXPECT_EQ(toRecord(32, 9), 5u);
  EXPECT_EQ(readRecord(32), std::nullopt);
  // The read has just met the end, so this step goes back over the end of file only and "f"
  // follows "e" instead of replacing it.
  ASSERT_TRUE(backspaceUnit(32));
  writeAll(32, {"f"});
  EXPECT_EQ(allRecords(32), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
  // A write after going back makes that record the last, as after a backspace.
  EXPECT_EQ(toRecord(32, 2), 2u);
  // Two records lie before the unit, so C takes the place of "c" and the three records after it
  // are dropped.
  writeAll(32, {"C"});
  EXPECT_EQ(allRecords(32), (std::vector<std::string>{"a", "b", "C"}));
  EXPECT_EQ(takeIoFailure(), std::nullopt);
}

// Bool() gives false and true, so the suite runs once for each storage. The lambda supplies the
// last part of the test names, which must be unique and may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(FileAndMemory, Positioning, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Memory" : "File"; });

TEST_F(FileIo, InMemoryUnitKeepsItsRecordsWhileOpen) {
  ASSERT_TRUE(openUnitMemory(23, "NORVER"));
  EXPECT_TRUE(isOpen(23));
  EXPECT_EQ(unitName(23), "NORVER");
  write(23, " first");
  write(23, " second");
  // The pointer is followed in the next line, so a null must end the test here.
  ASSERT_NE(memoryRecords(23), nullptr);
  EXPECT_EQ(*memoryRecords(23), (std::vector<std::string>{" first", " second"}));
  // The name is relative, so this looks in the test's own folder, where a file made by mistake
  // would appear.
  EXPECT_FALSE(fileExists("NORVER")) << "no file is made";
  ASSERT_TRUE(closeUnit(23));
  // The list cannot be reached once the unit is closed, so a caller has to take what it needs
  // before that.
  EXPECT_EQ(memoryRecords(23), nullptr);
  EXPECT_FALSE(isOpen(23));

  ASSERT_TRUE(openUnit(24, path("file.txt")));
  EXPECT_EQ(memoryRecords(24), nullptr) << "a file unit has no record list";
}

TEST_F(FileIo, InMemoryUnitCanStartWithRecords) {
  ASSERT_TRUE(openUnitMemory(15, "NORVIN", {"START KELD6", "EXEC", "FINISH"}));
  EXPECT_EQ(readRecord(15), "START KELD6") << "opened at its first record";
  EXPECT_EQ(readRecord(15), "EXEC");
  ASSERT_TRUE(backspaceUnit(15));
  EXPECT_EQ(readRecord(15), "EXEC");
  EXPECT_EQ(readRecord(15), "FINISH");
  EXPECT_EQ(readRecord(15), std::nullopt) << "then end of file";
  ASSERT_TRUE(rewindUnit(15));
  EXPECT_EQ(readRecord(15), "START KELD6");
  // One record has been read since the rewind, so END becomes the second record and both EXEC and
  // FINISH are dropped.
  write(15, "END");
  EXPECT_EQ(*memoryRecords(15), (std::vector<std::string>{"START KELD6", "END"}))
      << "a write after a read cuts the list there, as in a file";
  ASSERT_TRUE(closeUnit(15));
  EXPECT_EQ(takeIoFailure(), std::nullopt);
}

// Covers the two ways to open a unit without giving a file name: one derives the name from the
// unit number, the other looks up an environment variable.
TEST_F(FileIo, UnitsWithoutANameOrOnALogicalName) {
  ASSERT_TRUE(openUnitDefault(15));
  EXPECT_TRUE(writeRecord(15, "x"));
  ASSERT_TRUE(closeUnit(15));
  EXPECT_EQ(slurp(dir_ / "fort.15"), "x\r\n") << "the default name in the current folder";

  ::unsetenv("KELDTEST_LOGICAL");
  ASSERT_TRUE(openUnitLogical(16, "KELDTEST_LOGICAL"));
  closeUnit(16);
  EXPECT_TRUE(fileExists(path("KELDTEST_LOGICAL"))) << "an unset name is the file's own name";

  ::setenv("KELDTEST_LOGICAL", path("mapped.txt").c_str(), 1);
  ASSERT_TRUE(openUnitLogical(16, "KELDTEST_LOGICAL"));
  // The unit reports the name it was mapped to, not the logical one.
  EXPECT_EQ(unitName(16), path("mapped.txt"));
  closeUnit(16);
  EXPECT_TRUE(fileExists(path("mapped.txt"))) << "the environment maps the name";
  ::unsetenv("KELDTEST_LOGICAL");
}

// A folder and an empty name count as absent, while an empty file counts as present.
TEST_F(FileIo, ExistenceIsAboutFilesNotFolders) {
  spit(path("here.txt"), "");
  fs::create_directory(dir_ / "sub");
  EXPECT_TRUE(fileExists(path("here.txt")));
  EXPECT_FALSE(fileExists(path("absent.txt")));
  EXPECT_FALSE(fileExists(path("sub")));
  EXPECT_FALSE(fileExists(""));
}

TEST_F(FileIo, CloseKeepsOrDeletesTheFile) {
  ASSERT_TRUE(openUnit(12, path("keep.KDF")));
  ASSERT_TRUE(openUnit(61, path("gone.KDC")));
  write(12, "a");
  write(61, "b");
  EXPECT_TRUE(closeUnit(12));
  // The second argument asks for the file to be deleted. Without it, as for unit 12, the file
  // stays.
  EXPECT_TRUE(closeUnit(61, true));
  EXPECT_TRUE(fileExists(path("keep.KDF")));
  EXPECT_FALSE(fileExists(path("gone.KDC")));
  EXPECT_TRUE(closeUnit(61)) << "closing a unit that is not open succeeds";

  ASSERT_TRUE(openUnit(1, path("one.txt")));
  ASSERT_TRUE(openUnitMemory(2, "two"));
  // Has to deal with a file unit and a memory unit together, and it keeps the file as a plain
  // close does.
  closeAllUnits();
  EXPECT_FALSE(isOpen(1));
  EXPECT_FALSE(isOpen(2));
  EXPECT_TRUE(fileExists(path("one.txt")));
}

TEST_F(FileIo, AUnitOpenedAgainLeavesItsFormerFile) {
  ASSERT_TRUE(openUnit(40, path("first.txt")));
  write(40, "1");
  // There is no close before this open. It has to finish the first file itself, or the record "1"
  // would be lost or end up in the wrong file.
  ASSERT_TRUE(openUnit(40, path("second.txt")));
  write(40, "2");
  closeUnit(40);
  EXPECT_EQ(slurp(path("first.txt")), "1\r\n") << "the former file was closed and flushed";
  EXPECT_EQ(slurp(path("second.txt")), "2\r\n");
}

TEST_F(FileIo, AFileIsNotOpenedOnTwoUnits) {
  spit(path("deck.KDI"), "START\r\n");
  ASSERT_TRUE(openUnit(15, path("deck.KDI")));
  EXPECT_FALSE(openUnit(23, path("deck.KDI")));
  const auto failure = takeIoFailure();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->file, path("deck.KDI"));
  // The message names the unit that holds the file, 15, and not unit 23, whose open was refused.
  EXPECT_NE(failure->what.find("unit 15"), std::string::npos) << failure->what;
  EXPECT_EQ(slurp(path("deck.KDI")), "START\r\n");
}

// A file that this process may not write: read-only, and for a process that
// may write anything also immutable. `path` is empty when neither works here.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const fs::path& dir) : p_(dir / "readonly.txt") {
    spit(p_, "kept\r\n");
    fs::permissions(p_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Asks the system instead of trusting the mode bits, because a privileged process may write a
    // file in spite of them.
    if (::access(p_.c_str(), W_OK) != 0) {
      path = p_.string();
      return;
    }
    // Setting the flag needs privileges and a file system that supports it. If it fails, `path`
    // stays empty and the test is skipped.
    immutable_ = setImmutable(true);
    if (immutable_ && ::access(p_.c_str(), W_OK) != 0) path = p_.string();
  }
  ~ReadOnlyFile() {
    // An immutable file cannot be removed. The object is local to the test body, so the flag is
    // cleared before TearDown deletes the folder.
    if (immutable_) setImmutable(false);
  }
  // The destructor of a copy would clear the flag while the original still relies on it.
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  std::string path;

 private:
  // Reads the flags, changes the one bit and writes them back, so other attributes of the file are
  // kept. The file is opened for reading because an immutable one cannot be opened for writing
  // when the flag is to be cleared. If the flags cannot be read, nothing is written.
  bool setImmutable(bool on) {
    const int fd = ::open(p_.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
  }

  fs::path p_;
  // True only if this object set the flag, so the destructor does not touch a file that was
  // protected by its mode bits alone.
  bool immutable_ = false;
};

TEST_F(FileIo, AReadOnlyFileIsReadButNotWritten) {
  const ReadOnlyFile ro(dir_);
  if (ro.path.empty()) GTEST_SKIP() << "no file here that this process may not write";
  // The open succeeds without write permission, and the lack of it shows only at the first write.
  ASSERT_TRUE(openUnit(50, ro.path));
  EXPECT_EQ(readRecord(50), "kept");
  EXPECT_FALSE(writeRecord(50, "overwrite"));
  const auto failure = takeIoFailure();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->file, ro.path);
  // rfind with position 0 matches only at the start, so this checks that the message begins with
  // the operation that failed.
  EXPECT_EQ(failure->what.rfind("write", 0), 0u) << failure->what;
  EXPECT_TRUE(closeUnit(50));
  EXPECT_EQ(slurp(ro.path), "kept\r\n");
}

TEST_F(FileIo, TheFirstFailureIsKeptWithItsFileUntilTaken) {
  // The parent folder is missing, so even a status that may create the file cannot open it.
  const std::string nowhere = path("no-such-folder/CASE.KDE");
  EXPECT_FALSE(openUnit(23, nowhere));
  EXPECT_FALSE(isOpen(23));
  EXPECT_FALSE(writeRecord(23, "lost")) << "the unit is not open";
  EXPECT_EQ(readRecord(23), std::nullopt);

  auto failure = takeIoFailure();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->file, nowhere) << "the first failure, not the later ones";
  EXPECT_EQ(failure->what.rfind("open", 0), 0u) << failure->what;
  EXPECT_NE(failure->what.find("No such file"), std::string::npos) << failure->what;
  EXPECT_EQ(takeIoFailure(), std::nullopt) << "taking it clears it";

  EXPECT_FALSE(writeRecord(23, "lost"));
  failure = takeIoFailure();
  ASSERT_TRUE(failure);
  // No file belongs to the unit at this point, so the failure names the unit by its number.
  EXPECT_EQ(failure->file, "unit 23");
  EXPECT_EQ(failure->what.rfind("write", 0), 0u) << failure->what;
}

// Writes past a file-size limit fail as writes to a full disk do (EFBIG
// instead of ENOSPC), with the limit set for this process only while it lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    // The default action of SIGXFSZ ends the process. With the signal ignored, the write returns
    // an error instead.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    // Copying the old limits keeps the hard limit, so the destructor can raise the soft one again
    // without privileges.
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit is lifted before the signal handler returns, so no write can meet the limit while
  // the signal would end the process.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

TEST_F(FileIo, AFullDiskIsReportedAtTheLatestByTheClose) {
  const std::string full = path("full.txt");
  // A write may only fill a buffer, so the failure can appear at a write or at the close. The test
  // accepts either but not neither.
  bool writesOk = true;
  bool closeOk = true;
  {
    // A record takes 82 bytes with its CR LF. The first fits into 100 bytes, and the second would
    // end at byte 164. The block ends the limit before the results are checked.
    const FileSizeLimit limit(100);
    ASSERT_TRUE(openUnit(19, full));
    for (int i = 0; i < 10 && writesOk; ++i)
      writesOk = writeRecord(19, std::string(80, 'x'));
    closeOk = closeUnit(19);
  }
  EXPECT_FALSE(writesOk && closeOk) << "a record that could not be stored is reported";
  const auto failure = takeIoFailure();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->file, full);
  EXPECT_NE(failure->what.find("File too large"), std::string::npos) << failure->what;
}

// No unit is opened through a symbolic link (dangling or not) or on anything
// but a regular file, whatever the status; the refusal is at once (a FIFO
// without a writer is not waited on), names the file and changes nothing.
TEST_F(FileIo, OnlyARegularFileIsOpenedAndNoLinkIsFollowed) {
  const std::string victim = path("victim.txt");
  spit(victim, "precious\n");
  fs::create_symlink(victim, path("link.txt"));
  fs::create_symlink(path("nowhere.txt"), path("dangling.txt"));
  ASSERT_EQ(::mkfifo(path("fifo.txt").c_str(), 0600), 0);
  struct Case {
    std::string name;
    const char* reason;
  };
  const Case cases[] = {
      {path("link.txt"), "symbolic link"},
      {path("dangling.txt"), "symbolic link"},
      {path("fifo.txt"), "not a regular file"},
      {"/dev/null", "not a regular file"},
  };
  // Four names with four statuses make 16 opens, and each must be refused, Replace included, which
  // would otherwise empty a link's target.
  for (const Case& c : cases) {
    for (const OpenStatus status :
         {OpenStatus::Unknown, OpenStatus::Old, OpenStatus::New, OpenStatus::Replace}) {
      SCOPED_TRACE(c.name + " status " + std::to_string(static_cast<int>(status)));
      // A plain open of a FIFO for reading waits for a writer, so the time taken shows whether the
      // call waited.
      const auto started = std::chrono::steady_clock::now();
      EXPECT_FALSE(openUnit(20, c.name, status));
      EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
      EXPECT_FALSE(isOpen(20));
      const auto failure = takeIoFailure();
      ASSERT_TRUE(failure);
      EXPECT_EQ(failure->file, c.name);
      // With New the name is already taken, which may be given as the reason instead, so only the
      // file name is checked for that status.
      if (status != OpenStatus::New) {
        EXPECT_NE(failure->what.find(c.reason), std::string::npos) << failure->what;
      }
    }
  }
  EXPECT_EQ(slurp(victim), "precious\n");
  EXPECT_FALSE(fs::exists(path("nowhere.txt"))) << "a dangling link makes no file";
  EXPECT_TRUE(fs::is_fifo(path("fifo.txt")));

  // Units without a name or on a logical name are opened the same way.
  fs::create_symlink(victim, path("fort.21"));
  // The default name of unit 21 is fort.21, which is the link made just above.
  EXPECT_FALSE(openUnitDefault(21, OpenStatus::Replace));
  ::setenv("KELDTEST_LOGICAL", path("link.txt").c_str(), 1);
  // The variable leads to the link, so the check has to apply to the mapped name and not to the
  // logical one.
  EXPECT_FALSE(openUnitLogical(22, "KELDTEST_LOGICAL", OpenStatus::Replace));
  ::unsetenv("KELDTEST_LOGICAL");
  EXPECT_EQ(slurp(victim), "precious\n");
  takeIoFailure();

  // A link counts as there, so that its open is refused rather than skipped.
  EXPECT_TRUE(fileExists(path("dangling.txt")));
}

TEST_F(FileIo, ReplaceEmptiesOnlyWhatItOpens) {
  const std::string file = path("kept.txt");
  spit(file, "old\r\n");
  ASSERT_TRUE(openUnit(24, file, OpenStatus::Unknown));
  // Emptying has to wait until the check for other units has passed. An open that truncates at
  // once would destroy the record that unit 24 reads below.
  EXPECT_FALSE(openUnit(25, file, OpenStatus::Replace)) << "the file is open on unit 24";
  takeIoFailure();
  EXPECT_EQ(readRecord(24), "old") << "a refused open empties nothing";
  closeUnit(24);
}

TEST_F(FileIo, NoteKeepsACallersFailureUnlessOneIsKept) {
  // Uses the same single place as failures of the units, so the first note wins and the second is
  // dropped.
  noteIoFailure("CASE.KDE", "open: refused");
  noteIoFailure("OTHER", "open: later");
  const auto failure = takeIoFailure();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->file, "CASE.KDE");
  EXPECT_EQ(failure->what, "open: refused");
}

}  // namespace
}  // namespace keld::platform
