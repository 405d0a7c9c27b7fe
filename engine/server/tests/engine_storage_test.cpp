/*
 * Drives the engine's unit-numbered stream calls on a compound file, and then whole engine runs
 * whose deck and printed outputs are streams of such a file. The first fixture sets the storage
 * itself and checks the calls one by one; the second passes a storage to the engine and replaces
 * engine phases with stubs, so the deck can be followed from its stream to the printed output.
 * Storage, units, commons and seams are global state, so the fixtures set them up and clear them
 * around each test. Results are read back as raw bytes, through a reopened file and, where one is
 * installed, by an independent reader.
 */
#include "engine/server/engine_storage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/common/commons.h"
#include "engine/control/files.h"
#include "engine/control/seams.h"
#include "engine/server/engine.h"
#include "engine/server/tests/test_monitors.h"
#include "engine/server/tests/test_temp_folder.h"
#include "keld_test_paths.h"
#include "platform/atomic_file.h"
#include "platform/fileio.h"
#include "platform/tests/test_folder.h"

namespace keld::engine::server {
namespace {

namespace fs = std::filesystem;
using namespace platform;
using platform::test::TestFolder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A storage in memory-backed compound file of a test folder, set as the
// engine's storage for the test.
class EngineStorage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(createCompoundFile(folder_.file("case.kst"), kStgmReadWrite, root_), S_OK);
    SetEngineStorage(root_.get());
  }
  void TearDown() override {
    // A unit without a stream just answers 0, so every number can be tried. This closes what a
    // test left open when an ASSERT ended it early, while the storage is still set.
    for (int unit = 1; unit <= 99; ++unit)
      SioClose(unit);
    ClearEngineStorage();
    closeAllUnits();
    takeIoFailure();
  }
  // A stream that cannot be opened gives an empty string and a recorded failure. Check the size
  // with ASSERT before taking substr(16) or beyond, which throws on a shorter string.
  std::string bytesOf(std::string_view name) {
    Ref<Stream> s;
    EXPECT_EQ(root_->openStream(name, kStgmRead, s), S_OK);
    std::string bytes;
    if (s) readStreamContents(*s, bytes);
    return bytes;
  }
  // The create flag lets one test write the same name again and again with new contents. A failing
  // ASSERT leaves only this helper, and the calling test goes on.
  void putBytes(std::string_view name, const std::string& bytes) {
    Ref<Stream> s;
    ASSERT_EQ(root_->createStream(name, kStgmReadWrite | kStgmCreate, s), S_OK);
    ASSERT_EQ(writeStreamContents(*s, bytes), S_OK);
  }

  // Members are destroyed in reverse order, so root_ lets go of the compound file before the
  // folder object is destroyed.
  TestFolder folder_;
  Ref<Storage> root_;
};

// The first dot of the whole text counts, not that of the last path part: "/home/a.b/CASE.NORVIN"
// leaves "b/CASE.NORVIN", which holds a separator. The long case leaves 32 characters, one more
// than the 31 a compound file allows for an element name.
TEST(UnitStreamName, IsTakenFromTheFileNameAndValidated) {
  struct Case {
    const char* file;
    std::optional<std::string> stream;
    const char* why;
  };
  const Case cases[] = {
      {"CASE.NORVIN", "NORVIN", "the extension"},
      {"/tmp/run/CASE.NORVIN   ", "NORVIN", "in any folder, trailing blanks removed"},
      {"CASE.A.B", "A.B", "everything after the first dot"},
      {"CASE.", "CASE", "a name ending in a dot: the part before it"},
      {"NORVIN", "NORVIN", "a name without a dot, whole"},
      {"/home/a.b/CASE.NORVIN", std::nullopt, "a dot in a folder leaves a separator: refused"},
      {"C:\\CASE.D\\X", std::nullopt, "a backslash is a separator too"},
      {"CASE.x..y", std::nullopt, "a name with '..' is refused"},
      {"", std::nullopt, "an empty name"},
      {"   ", std::nullopt, "a blank name"},
      {"CASE.ABCDEFGHIJKLMNOPQRSTUVWXYZ123456", std::nullopt, "longer than an element name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The optional is compared as a whole, so a refused name must give nullopt; an empty string
    // would fail.
    EXPECT_EQ(unitStreamName(c.file), c.stream);
  }
}

TEST_F(EngineStorage, ATextRecordIsHeaderCountAndCharacters) {
  ASSERT_EQ(EngineStorageActive(), 1);
  ASSERT_EQ(SioCreate(40, "CASE.LINES", kStgmReadWrite), 1);
  ASSERT_EQ(SioWrite(40, "abc"), 1);
  ASSERT_EQ(SioClose(40), 1);
  EXPECT_EQ(SioClose(40), 0) << "the unit has no stream any more";
  const std::string bytes = bytesOf("LINES");
  // 16 bytes of header, 4 of count and 3 characters of 2 bytes each make 26.
  ASSERT_EQ(bytes.size(), 26u);
  // The explicit lengths are needed here and below: without them a literal would end at its first
  // zero byte.
  EXPECT_EQ(bytes.substr(0, 2), std::string("\x08\x00", 2)) << "type 8";
  EXPECT_EQ(bytes.substr(16, 4), std::string("\x03\x00\x00\x00", 4)) << "3 characters";
  EXPECT_EQ(bytes.substr(20), std::string("a\0b\0c\0", 6)) << "in UTF-16";

  // The stream was created as "CASE.LINES" on unit 40. The bare name on another unit finds it too,
  // since a name without a dot is taken whole.
  ASSERT_EQ(SioOpen(41, "LINES", kStgmRead), 1);
  std::string buffer;
  // A read gives exactly the width asked for: 3 characters and 69 blanks make 72.
  EXPECT_EQ(SioRead(41, buffer, 72), 1);
  EXPECT_EQ(buffer, "abc" + std::string(69, ' '));
  ASSERT_EQ(SioRewind(41), 1);
  // A read takes a whole record even when the width is smaller. The "c" is dropped, so the stream
  // is at its end afterwards.
  EXPECT_EQ(SioRead(41, buffer, 2), 1);
  EXPECT_EQ(buffer, "ab");
  EXPECT_EQ(SioAtEnd(41), 1);
  // A failed read still fills the buffer with blanks to the width, so no text of the read before
  // it remains.
  EXPECT_EQ(SioRead(41, buffer, 5), 0) << "the end of the stream";
  EXPECT_EQ(buffer, "     ");
  EXPECT_EQ(SioBackspace(41), 0) << "no effect on a stream";
}

TEST_F(EngineStorage, NumbersAndTextsRoundTrip) {
  ASSERT_EQ(SioCreate(5, "VALUES", kStgmReadWrite), 1);
  ASSERT_EQ(SioWriteReal(5, 1.5), 1);
  ASSERT_EQ(SioWriteInteger(5, -1310), 1);
  ASSERT_EQ(SioWrite(5, "2.25"), 1);
  // The literal is in two parts because "C" is a hexadecimal digit and would otherwise be read as
  // part of the escape.
  ASSERT_EQ(SioWrite(5, "\xB0"
                        "C"),
            1)
      << "a byte that is no UTF-8 is a Latin-1 character";
  ASSERT_EQ(SioRewind(5), 1);
  EXPECT_EQ(SioAtEnd(5), 0);
  double real = 0;
  std::int32_t integer = 0;
  EXPECT_EQ(SioReadReal(5, real), 1);
  EXPECT_EQ(real, 1.5);
  EXPECT_EQ(SioReadInteger(5, integer), 1);
  EXPECT_EQ(integer, -1310);
  EXPECT_EQ(SioReadReal(5, real), 1) << "a text converted to a number";
  EXPECT_EQ(real, 2.25);
  std::string buffer;
  // The width counts bytes: the degree sign takes two in UTF-8 and "C" one, so 3 is filled exactly
  // and no blank is added.
  EXPECT_EQ(SioRead(5, buffer, 3), 1);
  EXPECT_EQ(buffer, "\xC2\xB0"
                    "C");
  EXPECT_EQ(SioAtEnd(5), 1);
  EXPECT_EQ(bytesOf("VALUES").substr(0, 2), std::string("\x05\x00", 2)) << "a double record";
}

TEST_F(EngineStorage, DamagedOrRefusedRecordsReadAsTheEnd) {
  // Builds a 16-byte header that is zero but for the type, low byte first: type 24 gives the bytes
  // 18 00 in hexadecimal.
  auto header = [](std::uint16_t type) {
    std::string h(16, '\0');
    h[0] = static_cast<char>(type & 0xFF);
    h[1] = static_cast<char>(type >> 8);
    return h;
  };
  struct Case {
    std::string bytes;
    const char* why;
  };
  // The count past the end is 2147483647 characters with two bytes behind it, so a reader must not
  // trust the count for its buffer size. The short text promises two characters, 4 bytes, and has
  // one byte.
  const Case cases[] = {
      {header(9), "an object record"},
      {header(13), "another object record"},
      {header(24), "a type above 23"},
      {header(3).substr(0, 10), "a short header"},
      {header(8) + std::string("\xFF\xFF\xFF\x7F", 4) + "ab", "a count past the stream's end"},
      {header(8) + std::string("\x02\x00\x00\x00", 4) + "a", "a short text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    putBytes("BAD", c.bytes);
    // Unit 7 is not closed between the cases, so from the second one on this also shows that a
    // unit still in use can be opened anew.
    ASSERT_EQ(SioOpen(7, "BAD", kStgmRead), 1);
    std::string buffer;
    EXPECT_EQ(SioRead(7, buffer, 4), 0);
    EXPECT_EQ(buffer, "    ");
  }
  std::string buffer;
  EXPECT_EQ(SioRead(8, buffer, 72), 0) << "a unit without a stream: the end at once";
  EXPECT_EQ(SioWrite(8, "x"), 0);
  EXPECT_EQ(SioCommit(8), 0);
  EXPECT_EQ(SioRewind(8), 0);
  EXPECT_EQ(SioOpen(8, "MISSING", kStgmRead), 0);
  EXPECT_EQ(SioOpen(8, "/a.b/c", kStgmRead), 0) << "the storage is never asked for that name";
}

TEST_F(EngineStorage, WithoutAStorageTheUnitsAreFiles) {
  const Ref<Unknown> noStorage = makeRef<test::Mute, Unknown>();
  // SetUp has already set root_, so the 0 below also shows that an object without the interface
  // ends the earlier storage instead of leaving it in force.
  SetEngineStorage(noStorage.get());
  ASSERT_EQ(EngineStorageActive(), 0) << "an object without the storage interface sets none";
  const std::string file = folder_.file("bank.dat");
  // The temporary stream is destroyed at the end of this statement, which writes out and closes
  // the file before the unit opens it.
  std::ofstream(file) << "line one\r\n";
  // The answers differ from those of a stream: -1 instead of 1 for the open, and 8 instead of 1
  // for the read of the eight-character line. Neither part of the "\r\n" reaches the buffer or
  // counts as another line.
  EXPECT_EQ(SioOpen(33, file, 0), -1);
  std::string buffer;
  EXPECT_EQ(SioRead(33, buffer, 8), 8);
  EXPECT_EQ(buffer, "line one");
  EXPECT_EQ(SioRead(33, buffer, 8), 0);
  EXPECT_EQ(SioCreate(34, "X.Y", kStgmReadWrite), 0);
  EXPECT_EQ(SioWrite(33, "x"), 0);
  SioClose(33);
  EXPECT_FALSE(isOpen(33));
}

// ---------------------------------------------------------------------------
// A run on a compound file: the deck is stream NORVIN of storage SCRATCH.

int runCommand(const std::string& command, std::string* output) {
  // The command's error output is joined to its normal output. The result is -1 when no pipe can
  // be had or a signal ended the command. Output is appended, so callers clear the string before
  // they use it again.
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  char buf[4096];
  while (const std::size_t n = std::fread(buf, 1, sizeof buf, pipe))
    output->append(buf, n);
  const int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts at the beginning wherever the stream stands, and leaves it at the end. A damaged record
// ends the list just as the stream's end does; a value with no text form becomes "?", so later
// records keep their index.
std::vector<std::string> recordsOf(Stream& stream) {
  std::vector<std::string> records;
  stream.seek(0, SeekOrigin::Begin);
  Variant value;
  while (succeeded(readValueRecord(stream, value)))
    records.push_back(value.toString().value_or("?"));
  return records;
}

class StorageRun : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCommons();
    // This must come before the stubs are installed, or it would take them away again.
    resetSeams();
    // The input phase copies the deck to the lineprinter output, so that the
    // outputs show what the engine read.
    EngineSeams& s = engineSeams();
    s.INPRUN = [](int& status, int& jexec, int& jinput, int&, RunControl&) {
      // Each record is printed with a blank in front, so the deck's second line becomes " 002
      // AC-101   COOLER", the text the first run test looks for.
      while (const std::optional<std::string> record = readRecord(qdvice.MREADQ))
        writeRecord(qdvice.MLNPRQ, " " + *record);
      jexec = 2;
      jinput = 1;
      (void)status;
    };
    s.INICAL = [](int&) {};
    s.MAINSW = [](int&) {};
    s.UACALC = [](int&) {};
    s.WOUTPT = [](int&, int&, RunControl&) {};
    s.PPFILE = [](int, int, int, int) {};

    file_ = folder_.file("case.kst");
    Ref<Storage> root;
    ASSERT_EQ(createCompoundFile(file_, kStgmReadWrite, root), S_OK);
    Ref<Storage> scratch;
    ASSERT_EQ(root->createStorage("SCRATCH", kStgmReadWrite, scratch), S_OK);
    Ref<Stream> deck;
    ASSERT_EQ(scratch->createStream("NORVIN", kStgmReadWrite, deck), S_OK);
    for (const char* line : {"START KELD6 FIX B SIM0", "002 AC-101   COOLER", "FINISH"})
      ASSERT_EQ(writeValueRecord(*deck, Variant(line)), S_OK);
    // run() opens the file by name through a new handle, so the deck must be in the file by then.
    ASSERT_EQ(root->commit(), S_OK);
    ASSERT_EQ(makeObject<Engine>(nullptr, nullptr, IEngineRun::kIid, engine_.out()), S_OK);
  }
  void TearDown() override {
    // A test may leave a hook that refers to its own local variables; it must not be called once
    // they are gone.
    resetSeams();
    closeAllUnits();
    takeIoFailure();
  }

  // Runs the engine on storage SCRATCH of the file, opened afresh.
  HResult run(const std::string& inputName, std::int16_t& completed, test::Calls* calls = nullptr) {
    // Both handles are local and are released on return, so a test can open the file again and see
    // what the run wrote. EXPECT is used because ASSERT cannot leave a function that returns a
    // value.
    Ref<Storage> root;
    EXPECT_EQ(openCompoundFile(file_, kStgmReadWrite, root), S_OK);
    Ref<Storage> scratch;
    EXPECT_EQ(root->openStorage("SCRATCH", kStgmReadWrite, scratch), S_OK);
    Ref<Unknown> monitor;
    if (calls != nullptr) monitor = makeRef<test::InterfaceMonitor, Unknown>(calls);
    return engine_->RunWithStorage(2, inputName, Variant(Ref<Unknown>(scratch)), 0, monitor.get(),
                                   nullptr, &completed);
  }

  TestFolder folder_;
  std::string file_;
  Ref<IEngineRun> engine_;
};

TEST_F(StorageRun, TheDeckComesFromItsStreamAndTheOutputsLandAsStreams) {
  test::TempFolder temp;
  test::Calls calls;
  std::int16_t completed = 0;
  const HResult hr = run("CASE.NORVIN", completed, &calls);
  ASSERT_EQ(hr, S_OK) << takeErrorInfo().value_or(ErrorInfo{}).description;
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(calls.back(), "WinMon KD9|-- KELD successfully completed");
  EXPECT_FALSE(EngineStorageActive()) << "the storage is cleared after the run";
  EXPECT_TRUE(fs::is_empty(temp.path())) << "the run's own folder is gone";
  // "/keld-run-" has 10 characters, so the comparison stops before the six that mkdtemp chooses.
  // It needs a temporary path short enough for the field, since a longer one is replaced by the
  // short name under /proc/self/fd.
  EXPECT_EQ(trimRight(qcntrl.streamBankFile).substr(0, temp.path().size() + 10),
            temp.path() + "/keld-run-");
  EXPECT_THAT(std::string(trimRight(qcntrl.componentBankFile)), HasSubstr("/CBANKI.TMP"));

  // Our own reader of the file, opened anew.
  Ref<Storage> root;
  ASSERT_EQ(openCompoundFile(file_, kStgmRead, root), S_OK);
  Ref<Storage> scratch;
  ASSERT_EQ(root->openStorage("SCRATCH", kStgmRead, scratch), S_OK);
  std::vector<StorageElement> elements;
  ASSERT_EQ(scratch->elements(elements), S_OK);
  std::set<std::string> names;
  for (const StorageElement& e : elements)
    names.insert(e.name);
  // The set ignores the order of the elements but is exact: a bank or scratch file that landed in
  // the storage instead of the run folder would fail here.
  EXPECT_EQ(names, (std::set<std::string>{"INTOUT", "NORVER", "NORVIN", "NORVLP", "NORVMN",
                                          "NORVTT", "NRVVDU"}));
  Ref<Stream> printed;
  ASSERT_EQ(scratch->openStream("NORVLP", kStgmRead, printed), S_OK);
  const std::vector<std::string> lines = recordsOf(*printed);
  // Three deck records copied by the INPRUN stub and the closing message make four.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], " 002 AC-101   COOLER") << "the deck reached the engine";
  EXPECT_THAT(lines[3], HasSubstr("PROGRAM FINISHED NORMALLY"));
  Ref<Stream> errors;
  ASSERT_EQ(scratch->openStream("NORVER", kStgmRead, errors), S_OK);
  EXPECT_EQ(recordsOf(*errors).at(1), " INPUT FILE: CASE.NORVIN");

  // The same file in an independent reader.
  std::string listing;
  if (runCommand("/usr/bin/python3 -c 'import olefile'", &listing) == 0) {
    SCOPED_TRACE("olefile");
    listing.clear();
    ASSERT_EQ(runCommand("/usr/bin/python3 '" KELD_PLATFORM_TEST_DIR "/data/olefile_extract.py' '" +
                             file_ + "' '" + folder_.file("extracted") + "'",
                         &listing),
              0)
        << listing;
    EXPECT_THAT(listing, HasSubstr("stream SCRATCH/NORVLP"));
    EXPECT_THAT(listing, HasSubstr("stream SCRATCH/NORVIN"));
    const std::string extracted =
        readWholeFile(folder_.file("extracted/SCRATCH/NORVER"), 1 << 30).value_or("");
    std::string copy;
    // recordsOf has left this stream at its end, so the comparison also needs readStreamContents
    // to start from the beginning.
    ASSERT_EQ(readStreamContents(*errors, copy), S_OK);
    EXPECT_EQ(extracted, copy) << "the reader finds the bytes we wrote";
  } else if (runCommand("gsf --version", &listing) == 0) {
    SCOPED_TRACE("gsf");
    listing.clear();
    ASSERT_EQ(runCommand("gsf list '" + file_ + "'", &listing), 0) << listing;
    EXPECT_THAT(listing, HasSubstr("SCRATCH/NORVLP"));
  } else {
    // The skip stands last, so the checks above have run by then, although the test is reported as
    // skipped.
    GTEST_SKIP() << "neither olefile (python3-olefile) nor gsf is installed";
  }
}

// The run folder of a storage run is named in the engine's fields (255
// characters, 60 for the DIPPR folder) however long $TMPDIR is: 43 characters
// were once the most a run allowed.
TEST_F(StorageRun, ARunDoesNotDependOnTheLengthOfTheTemporaryFolder) {
  test::TempFolder temp;
  // The run folder adds 17 characters, "/keld-run-", six more and "/": 44 + 17 = 61 is just too
  // long for the 60-character field. A folder of 300 fits not even the fields of 255.
  for (const std::size_t length : {std::size_t{44}, std::size_t{120}, std::size_t{300}}) {
    SCOPED_TRACE(length);
    std::string folder = temp.path();
    while (folder.size() < length) {
      // Each pass adds "/" and at most 100 characters, which keeps every folder name well within
      // the system's limit. From 30 characters, a length of 120 gives 30 + 1 + 90 = 121, so the
      // path ends at the length or one above it.
      folder += "/" + std::string(std::min<std::size_t>(100, length - folder.size()), 't');
      ASSERT_TRUE(fs::create_directory(folder));
    }
    temp.point(folder);
    std::vector<std::string> fields;
    // The list belongs to this pass of the loop, so the hook is set anew each time and copies the
    // names while the run is under way.
    engineSeams().INICAL = [&](int&) {
      for (const std::string* f : {&qcntrl.workFolder, &qcntrl.streamBankFile,
                                   &qcntrl.componentBankFile, &qcntrl.extBankPath})
        fields.emplace_back(trimRight(*f));
    };
    std::int16_t completed = 0;
    ASSERT_EQ(run("CASE.NORVIN", completed), S_OK)
        << takeErrorInfo().value_or(ErrorInfo{}).description;
    EXPECT_EQ(completed, 1);
    // Four entries also show that the phase ran once; the checks below index the list and rely on
    // this.
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_LE(fields[3].size(), 60u) << fields[3];
    EXPECT_EQ(fields[3].back(), '/');
    EXPECT_THAT(fields[1], ::testing::EndsWith("/SBANKI.TMP"));
    EXPECT_THAT(fields[2], ::testing::EndsWith("/CBANKI.TMP"));
    EXPECT_TRUE(fs::is_empty(folder)) << "the run's own folder is gone";
  }
}

// A fault inside the engine during a storage run ends it as one of RunCase
// does: the frames unwind, E_FAIL with "ERROR", the storage is cleared, and
// the next run goes through.
int gAlive = 0;
// Counts the objects now alive. Copies are forbidden because a copy would be counted down without
// having been counted up.
struct Alive {
  Alive() { ++gAlive; }
  ~Alive() { --gAlive; }
  Alive(const Alive&) = delete;
  Alive& operator=(const Alive&) = delete;
};
// Kept out of line so that there is a real frame to unwind. Both the vector and the 300-character
// string hold heap memory, which would leak if their destructors were skipped.
__attribute__((noinline)) void divideWithLocals(int& status) {
  const Alive alive;
  std::vector<float> values(2000, 1.0f);
  std::string name(300, 'x');
  // volatile keeps the compiler from working out the division beforehand. By default such a
  // division quietly gives infinity; it ends the run only because the floating-point trap is on
  // while the engine runs.
  volatile float zero = 0.0f;
  values[7] = values[3] / zero;
  status = static_cast<int>(name.size() + values.size());
}

TEST_F(StorageRun, AFaultEndsTheRunAndUnwindsTheEngine) {
  test::TempFolder temp;
  for (int faulted = 0; faulted < 3; ++faulted) {
    engineSeams().INICAL = &divideWithLocals;
    test::Calls calls;
    // Starts at 1 so that the 0 checked below must have been written by the run.
    std::int16_t completed = 1;
    EXPECT_EQ(run("CASE.NORVIN", completed, &calls), E_FAIL);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(takeErrorInfo().value_or(ErrorInfo{}).description, "ERROR");
    EXPECT_EQ(gAlive, 0) << "every destructor ran";
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "WinPrint  ** FLOATING-POINT FAULT (DIVISION BY ZERO) IN PHASE KD2");
    EXPECT_FALSE(EngineStorageActive());
    EXPECT_TRUE(fs::is_empty(temp.path())) << "the run folder is gone";
  }
#if defined(__SANITIZE_ADDRESS__)
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "three faulted runs leak nothing";
#endif
  // Replaces the faulting hook. The same engine object must then complete a run, which shows that
  // the three faults left nothing behind that blocks it.
  engineSeams().INICAL = [](int&) {};
  std::int16_t completed = 0;
  EXPECT_EQ(run("CASE.NORVIN", completed), S_OK);
  EXPECT_EQ(completed, 1) << "the next run goes through";
}

TEST_F(StorageRun, ADeckThatCannotBeHadIsAFatalRunNotAFailure) {
  struct Case {
    const char* input;
    const char* why;
  };
  const Case cases[] = {
      {"CASE.MISSING", "no stream of that name"},
      {"/home/a.b/CASE.NORVIN", "a name that gives no valid stream name"},
      {"CASE.NORVLP", "the name of an output, which the run would write over"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    test::Calls calls;
    std::int16_t completed = 1;
    // The call itself succeeds; that the run failed is told by completed being 0 and by the
    // message to the monitor.
    EXPECT_EQ(run(c.input, completed, &calls), S_OK);
    EXPECT_EQ(completed, 0);
    EXPECT_THAT(calls, ::testing::Contains(HasSubstr("FATAL ERROR: KELD FILE")));
  }
  Ref<Storage> root;
  ASSERT_EQ(openCompoundFile(file_, kStgmRead, root), S_OK);
  Ref<Storage> scratch;
  ASSERT_EQ(root->openStorage("SCRATCH", kStgmRead, scratch), S_OK);
  Ref<Stream> deck;
  ASSERT_EQ(scratch->openStream("NORVIN", kStgmRead, deck), S_OK);
  EXPECT_EQ(recordsOf(*deck).size(), 3u) << "the deck is untouched";
}

TEST_F(StorageRun, WithoutAStorageThereIsNoDeck) {
  test::Calls calls;
  std::int16_t completed = 1;
  const Ref<Unknown> monitor = makeRef<test::InterfaceMonitor, Unknown>(&calls);
  EXPECT_EQ(engine_->RunWithStorage(2, "CASE.NORVIN", Variant(std::int32_t{5}), 0, monitor.get(),
                                    nullptr, &completed),
            S_OK);
  EXPECT_EQ(completed, 0);
  EXPECT_THAT(calls, ::testing::Contains(HasSubstr("no structured storage")));
  // The empty Variant is no storage either, yet the answer is E_POINTER: the missing place for the
  // result takes precedence over the missing storage.
  EXPECT_EQ(engine_->RunWithStorage(2, "CASE.NORVIN", Variant(), 0, nullptr, nullptr, nullptr),
            E_POINTER);
}

}  // namespace
}  // namespace keld::engine::server
