/*
 * Tests compound files, which hold a tree of storages and streams in one file. Most tests create a
 * file in a folder of their own, change it through Storage and Stream objects, commit, and open it
 * again to compare names and bytes. One sample tree, sampleStreams(), feeds the round trip, the
 * outside readers and the damage tests, so a change to it reaches all of them. Outside tools check
 * both directions, and their tests are skipped where the tools are missing. The last part opens
 * cut or altered images from memory and expects either a refusal with a reason or, for cut files,
 * whole contents.
 */
#include "platform/storage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "keld_test_paths.h"
#include "platform/atomic_file.h"
#include "platform/error_info.h"
#include "platform/tests/test_folder.h"

namespace keld::platform {
namespace {

using test::TestFolder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The text is 33 bytes long, so it lies in mini sectors. The stored file gsf_written.cfb holds the
// same bytes, so a change here makes the test that reads it fail.
const std::string kDeck = "START KELD 6.32 FIX S 0\r\nFINISH\r\n";

// Makes n bytes that repeat after 251, a prime that divides no sector size, so a sector read from
// the wrong place shows. One sector of 512 bytes further on, the value differs by 512 * 7 mod 251
// = 70. Different seeds give different contents for streams of like length.
std::string pattern(std::size_t n, unsigned seed) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i)
    s[i] = static_cast<char>((i * 7 + seed) % 251);
  return s;
}

// memcpy copes with offsets that are not aligned. The bytes are taken in the machine's own order,
// which matches the file's on a little-endian machine. The caller keeps at + 4 within the string.
std::uint32_t get32At(const std::string& f, std::size_t at) {
  std::uint32_t v = 0;
  std::memcpy(&v, f.data() + at, 4);
  return v;
}
void put32At(std::string& f, std::size_t at, std::uint32_t v) { std::memcpy(f.data() + at, &v, 4); }

// Replaces a stream of that name if there is one. Nothing reaches the file until the caller
// commits.
HResult putStream(Storage& storage, std::string_view name, std::string_view bytes) {
  Ref<Stream> stream;
  if (const HResult hr = storage.createStream(name, kStgmReadWrite | kStgmCreate, stream);
      failed(hr))
    return hr;
  return writeStreamContents(*stream, bytes);
}

// A stream that cannot be opened or read gives nullopt, an empty one gives "". The tests of empty
// streams depend on that difference.
std::optional<std::string> getStream(Storage& storage, std::string_view name) {
  Ref<Stream> stream;
  if (failed(storage.openStream(name, kStgmRead, stream))) return std::nullopt;
  std::string bytes;
  if (failed(readStreamContents(*stream, bytes))) return std::nullopt;
  return bytes;
}

// The result code is dropped, so callers check the returned Ref before they use it.
Ref<Storage> subStorage(Storage& storage, std::string_view name) {
  Ref<Storage> sub;
  storage.openStorage(name, kStgmRead, sub);
  return sub;
}

// Keeps the order in which the storage lists its elements, so a comparison with ElementsAre checks
// the order as well as the names and kinds.
std::vector<std::string> names(Storage& storage) {
  std::vector<StorageElement> elements;
  storage.elements(elements);
  std::vector<std::string> out;
  for (const StorageElement& e : elements)
    out.push_back((e.type == ElementType::Storage ? "D " : "S ") + e.name);
  return out;
}

// Runs a command; its output and exit status.
int run(const std::string& command, std::string* output = nullptr) {
  // Error output is joined to the normal output, so a failed check can print the tool's own
  // complaint. In a chain such as "cd x && gsf ..." the redirection applies to the last command.
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  std::string text;
  char buf[4096];
  // Read to the end before pclose: closing the pipe earlier could end a command that is still
  // writing.
  while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe))
    text.append(buf, n);
  // A shell that did not exit normally gives -1, as a failed popen does, so neither can pass for
  // the 0 of success.
  const int status = ::pclose(pipe);
  if (output != nullptr) *output = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Keeps spaces and other special characters from the shell. The string itself must hold no single
// quote.
std::string quoted(const std::string& s) { return "'" + s + "'"; }

// A Python interpreter that has the olefile module, if one is installed.
std::optional<std::string> olefilePython() {
  // The two names may be different interpreters with different modules, so each is asked to import
  // olefile, and the first that can is used for all later runs.
  for (const char* py : {"/usr/bin/python3", "python3"})
    if (run(std::string(py) + " -c 'import olefile'") == 0) return std::string(py);
  return std::nullopt;
}

// The second question finds a gsf that is installed but does not return 0 for --version.
bool haveGsf() { return run("gsf --version") == 0 || run("command -v gsf") == 0; }

// A file with the shapes that matter: a nested storage, streams on both sides
// of the 4096-byte line between mini and ordinary sectors, an empty stream.
const std::map<std::string, std::string>& sampleStreams() {
  // The keys are paths; an element name cannot hold a slash, so it can serve as the separator. 63
  // and 64 lie on both sides of a full 64-byte mini sector, 4096 fills exactly eight sectors of
  // 512 bytes, and 5000 needs ten, the last one partly filled.
  static const std::map<std::string, std::string> streams = {
      {"SCRATCH/NORVIN", kDeck},         {"SCRATCH/EMPTY", ""},
      {"SCRATCH/DEEPER/ONE", "1"},       {"MINI63", pattern(63, 1)},
      {"MINI64", pattern(64, 2)},        {"MINI4095", pattern(4095, 3)},
      {"BIG4096", pattern(4096, 4)},     {"BIG5000", pattern(5000, 5)},
      {"BIG100000", pattern(100000, 6)},
  };
  return streams;
}

// A failed ASSERT leaves this helper but not the test that called it, which then goes on with a
// missing or incomplete file.
void writeSample(const std::string& path) {
  Ref<Storage> root;
  ASSERT_EQ(createCompoundFile(path, kStgmReadWrite | kStgmCreate, root), S_OK);
  Ref<Storage> scratch;
  ASSERT_EQ(root->createStorage("SCRATCH", kStgmReadWrite, scratch), S_OK);
  Ref<Storage> deeper;
  ASSERT_EQ(scratch->createStorage("DEEPER", kStgmReadWrite, deeper), S_OK);
  for (const auto& [name, bytes] : sampleStreams()) {
    Storage* at = root.get();
    std::string leaf = name;
    // The longer prefix has to be tried first, since "SCRATCH/DEEPER/ONE" also starts with
    // "SCRATCH/". 15 and 8 are the lengths of the two prefixes.
    if (name.starts_with("SCRATCH/DEEPER/")) {
      at = deeper.get();
      leaf = name.substr(15);
    } else if (name.starts_with("SCRATCH/")) {
      at = scratch.get();
      leaf = name.substr(8);
    }
    ASSERT_EQ(putStream(*at, leaf, bytes), S_OK) << name;
  }
  // One commit of the root writes the nested storages too; they are not committed by themselves.
  ASSERT_EQ(root->commit(), S_OK);
}

void expectSample(Storage& root) {
  // Names of six letters come first (MINI63, MINI64), then seven (BIG4096, BIG5000, SCRATCH),
  // eight (MINI4095) and nine (BIG100000). Storages and streams are sorted together.
  EXPECT_THAT(names(root), ElementsAre("S MINI63", "S MINI64", "S BIG4096", "S BIG5000",
                                       "D SCRATCH", "S MINI4095", "S BIG100000"))
      << "elements come in the format's order: by length, then by name";
  Ref<Storage> scratch = subStorage(root, "SCRATCH");
  ASSERT_TRUE(scratch);
  Ref<Storage> deeper = subStorage(*scratch, "DEEPER");
  ASSERT_TRUE(deeper);
  for (const auto& [name, bytes] : sampleStreams()) {
    Storage* at = &root;
    std::string leaf = name;
    if (name.starts_with("SCRATCH/DEEPER/")) {
      at = deeper.get();
      leaf = name.substr(15);
    } else if (name.starts_with("SCRATCH/")) {
      at = scratch.get();
      leaf = name.substr(8);
    }
    EXPECT_EQ(getStream(*at, leaf), bytes) << name;
  }
}

TEST(Storage, NestedStorageScratchHoldsStreamNorvin) {
  TestFolder dir;
  const std::string path = dir.file("case.kst");
  {
    Ref<Storage> root;
    ASSERT_EQ(createCompoundFile(path, kStgmReadWrite, root), S_OK);
    Ref<Storage> scratch;
    ASSERT_EQ(root->createStorage("SCRATCH", kStgmReadWrite, scratch), S_OK);
    Ref<Stream> norvin;
    ASSERT_EQ(scratch->createStream("NORVIN", kStgmReadWrite, norvin), S_OK);
    ASSERT_EQ(writeStreamContents(*norvin, kDeck), S_OK);
    // The root is not committed before the block ends, so the file read below owes its contents to
    // this call, which must also write the storage around the stream.
    ASSERT_EQ(norvin->commit(), S_OK) << "a stream's commit writes its file";
  }
  Ref<Storage> root;
  ASSERT_EQ(openCompoundFile(path, kStgmRead, root), S_OK);
  EXPECT_THAT(names(*root), ElementsAre("D SCRATCH"));
  Ref<Storage> scratch;
  ASSERT_EQ(root->openStorage("scratch", kStgmRead, scratch), S_OK) << "names are case-blind";
  std::vector<StorageElement> elements;
  ASSERT_EQ(scratch->elements(elements), S_OK);
  ASSERT_EQ(elements.size(), 1u);
  EXPECT_EQ(elements[0].name, "NORVIN");
  EXPECT_EQ(elements[0].size, kDeck.size());
  EXPECT_EQ(getStream(*scratch, "NORVIN"), kDeck);
}

TEST(Storage, StreamsOfEverySizeAndNestingRoundTrip) {
  TestFolder dir;
  writeSample(dir.file("sample.kst"));
  Ref<Storage> root;
  ASSERT_EQ(openCompoundFile(dir.file("sample.kst"), kStgmRead, root), S_OK);
  expectSample(*root);
}

// 8 MB need 16385 sectors: more FAT sectors than the header lists (109), so
// the file has an extended FAT table (DIFAT).
const std::string& hugeStream() {
  // A FAT sector has 128 entries, so the 109 in the header cover 13952 sectors, or 7143424 bytes.
  // The stream has to stay larger than that, or the extended table is no longer reached. It is
  // built once, as several tests compare with it.
  static const std::string big = pattern(8u << 20, 9);
  return big;
}

void writeLarge(const std::string& path) {
  Ref<Storage> root;
  ASSERT_EQ(createCompoundFile(path, kStgmReadWrite, root), S_OK);
  // Each stream holds the square of its number, so a mix-up of entries shows: S299 holds "89401",
  // the five bytes that the olefile listing is checked for. With the root and HUGE the directory
  // has 302 entries, which at four to a sector spread over many sectors.
  for (int i = 0; i < 300; ++i)
    ASSERT_EQ(putStream(*root, "S" + std::to_string(i), std::to_string(i * i)), S_OK);
  ASSERT_EQ(putStream(*root, "HUGE", hugeStream()), S_OK);
  ASSERT_EQ(root->commit(), S_OK);
}

TEST(Storage, ManyElementsAndAFileNeedingAnExtendedFatTable) {
  TestFolder dir;
  const std::string path = dir.file("large.kst");
  const std::string& big = hugeStream();
  writeLarge(path);
  Ref<Storage> root;
  ASSERT_EQ(openCompoundFile(path, kStgmRead, root), S_OK);
  EXPECT_EQ(names(*root).size(), 301u);
  // Steps of 37 take nine streams from 0 to 296, spread over the whole directory.
  for (int i = 0; i < 300; i += 37)
    EXPECT_EQ(getStream(*root, "S" + std::to_string(i)), std::to_string(i * i));
  EXPECT_EQ(getStream(*root, "HUGE"), big);
}

TEST(Storage, StreamsReadAndWriteRecordsInSequence) {
  TestFolder dir;
  Ref<Storage> root;
  ASSERT_EQ(createCompoundFile(dir.file("seq.kst"), kStgmReadWrite, root), S_OK);
  Ref<Stream> s;
  ASSERT_EQ(root->createStream("UNIT7", kStgmReadWrite, s), S_OK);
  // Each record is this 16-byte header, a 4-byte count and three two-byte letters: 16 + 4 + 6 = 26
  // bytes.
  const char header[16] = {8, 0};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(s->write(header, sizeof header), S_OK);
    const std::uint32_t n = 3;
    ASSERT_EQ(s->write(&n, 4), S_OK);
    ASSERT_EQ(s->write("A\0B\0C\0", 6), S_OK);
  }
  EXPECT_EQ(s->size(), 78u) << "three records of 26 bytes";
  std::uint64_t pos = 0;
  // Reads and writes share one position, which stands at 78 after the writes, so the stream must
  // be rewound before it is read.
  ASSERT_EQ(s->seek(0, SeekOrigin::Begin, &pos), S_OK);
  char buf[26];
  for (int i = 0; i < 3; ++i) {
    std::size_t done = 0;
    ASSERT_EQ(s->read(buf, sizeof buf, done), S_OK);
    EXPECT_EQ(done, 26u);
    EXPECT_EQ(buf[0], 8);
    EXPECT_EQ(std::memcmp(buf + 20, "A\0B\0C\0", 6), 0);
  }
  // The 99 shows that read() sets the count itself. Reading at the end is a success with 0 bytes,
  // so a loop has to stop on the count and not on a failure.
  std::size_t done = 99;
  ASSERT_EQ(s->read(buf, sizeof buf, done), S_OK);
  EXPECT_EQ(done, 0u) << "nothing more at the end";

  ASSERT_EQ(s->seek(-6, SeekOrigin::End, &pos), S_OK);
  EXPECT_EQ(pos, 72u);
  ASSERT_EQ(s->read(buf, 100, done), S_OK);
  EXPECT_EQ(done, 6u) << "a read stops at the end";
  EXPECT_EQ(s->seek(-1, SeekOrigin::Begin), STG_E_INVALIDFUNCTION);
  // A seek past the end is allowed and by itself writes nothing: the position becomes 78 + 4 = 82,
  // and the one byte written there makes the size 83.
  ASSERT_EQ(s->seek(4, SeekOrigin::End), S_OK);
  ASSERT_EQ(s->write("Z", 1), S_OK);
  std::string all;
  // The position stands at the end after the write, yet all 83 bytes are expected, so
  // readStreamContents() must start from the beginning.
  ASSERT_EQ(readStreamContents(*s, all), S_OK);
  EXPECT_EQ(all.size(), 83u);
  EXPECT_EQ(all.substr(78), std::string(4, '\0') + "Z") << "a gap is filled with zeros";
}

TEST(Storage, RefusesNamesFromOutsideThatTheFormatOrAPathCannotHold) {
  struct Case {
    std::string name;
    bool valid;
    const char* why;
  };
  // The limit counts UTF-16 units, as the 64-byte name field of an entry has room for 31 and a
  // closing zero. The accented letter takes two bytes in UTF-8 but one unit, so 15 + 1 + 15 = 31
  // fits although the string has 32 bytes. The name with a NUL is given its length, or it would
  // end at "a".
  const Case kCases[] = {
      {"NORVIN", true, "a plain name"},
      {std::string(31, 'N'), true, "31 characters"},
      {std::string(32, 'N'), false, "32 characters"},
      {std::string(15, 'N') + "\xC3\xA9" + std::string(15, 'N'), true,
       "31 units with a letter of two bytes"},
      {"\x05SummaryInformation", true, "a control character in front"},
      {"", false, "empty"},
      {".", false, "a dot"},
      {"..", false, "two dots"},
      {"a..b", false, "two dots inside"},
      {"CASE.NORVIN", true, "one dot"},
      {"a/b", false, "a slash"},
      {"a\\b", false, "a backslash"},
      {"a:b", false, "a colon"},
      {"a!b", false, "an exclamation mark"},
      {std::string("a\0b", 3), false, "a NUL"},
      {"\xC3", false, "cut UTF-8"},
      {"\xED\xA0\x80", false, "an encoded surrogate"},
  };
  TestFolder dir;
  Ref<Storage> root;
  ASSERT_EQ(createCompoundFile(dir.file("names.kst"), kStgmReadWrite, root), S_OK);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(validElementName(c.name), c.valid);
    Ref<Stream> s;
    EXPECT_EQ(root->createStream(c.name, kStgmReadWrite, s), c.valid ? S_OK : STG_E_INVALIDNAME);
    Ref<Storage> st;
    // For a valid name the element exists by now, but as a stream, so "not found" shows that the
    // name passed the check and the kind was compared afterwards.
    EXPECT_EQ(root->openStorage(c.name, kStgmRead, st),
              c.valid ? STG_E_FILENOTFOUND : STG_E_INVALIDNAME);
  }
  ASSERT_EQ(root->commit(), S_OK);
  Ref<Storage> again;
  ASSERT_EQ(openCompoundFile(dir.file("names.kst"), kStgmRead, again), S_OK);
  Ref<Stream> s;
  // The file has capital N and a small accented letter; the name asked for has it the other way
  // round, so both ASCII and non-ASCII letters must be folded.
  EXPECT_EQ(
      again->openStream(std::string(15, 'n') + "\xC3\x89" + std::string(15, 'n'), kStgmRead, s),
      S_OK)
      << "a non-ASCII name survives the file, compared without case";
}

TEST(Storage, AccessModesAndExistingElements) {
  TestFolder dir;
  const std::string path = dir.file("modes.kst");
  {
    Ref<Storage> root;
    ASSERT_EQ(createCompoundFile(path, kStgmReadWrite, root), S_OK);
    ASSERT_EQ(putStream(*root, "NORVIN", kDeck), S_OK);
    Ref<Stream> again;
    // Without kStgmCreate an existing name is refused, whatever its case and whichever kind of
    // element holds it.
    EXPECT_EQ(root->createStream("norvin", kStgmReadWrite, again), STG_E_FILEALREADYEXISTS);
    Ref<Storage> sub;
    EXPECT_EQ(root->createStorage("NORVIN", kStgmReadWrite, sub), STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(root->openStorage("NORVIN", kStgmRead, sub), STG_E_FILENOTFOUND)
        << "a stream is no storage";
    EXPECT_EQ(root->openStream("MISSING", kStgmRead, again), STG_E_FILENOTFOUND);
    // 3 is no access mode. The stream exists, so the flag alone causes the refusal.
    EXPECT_EQ(root->openStream("NORVIN", 3, again), STG_E_INVALIDFLAG);
    ASSERT_EQ(root->createStream("NORVIN", kStgmReadWrite | kStgmCreate, again), S_OK);
    EXPECT_EQ(again->size(), 0u) << "kStgmCreate replaces the element";
    ASSERT_EQ(writeStreamContents(*again, "new"), S_OK);

    Ref<Stream> writeOnly;
    // A second object on the element that is still open through "again"; each object keeps to the
    // mode it was opened with.
    ASSERT_EQ(root->openStream("NORVIN", kStgmWrite, writeOnly), S_OK);
    char c;
    std::size_t done = 0;
    EXPECT_EQ(writeOnly->read(&c, 1, done), STG_E_ACCESSDENIED);
    ASSERT_EQ(root->commit(), S_OK);
  }
  Ref<Storage> ro;
  ASSERT_EQ(openCompoundFile(path, kStgmRead, ro), S_OK);
  EXPECT_EQ(getStream(*ro, "NORVIN"), "new");
  Ref<Stream> s;
  // On a root opened for reading, each call that would change something is refused, also those on
  // a stream opened from it, and so is a commit with nothing to write.
  EXPECT_EQ(ro->createStream("OTHER", kStgmReadWrite, s), STG_E_ACCESSDENIED);
  EXPECT_EQ(ro->openStream("NORVIN", kStgmReadWrite, s), STG_E_ACCESSDENIED);
  ASSERT_EQ(ro->openStream("NORVIN", kStgmRead, s), S_OK);
  EXPECT_EQ(s->write("x", 1), STG_E_ACCESSDENIED);
  EXPECT_EQ(s->setSize(0), STG_E_ACCESSDENIED);
  EXPECT_EQ(ro->destroyElement("NORVIN"), STG_E_ACCESSDENIED);
  EXPECT_EQ(ro->commit(), STG_E_ACCESSDENIED);

  Ref<Storage> other;
  // Creating over an existing file needs kStgmCreate, and creating at all needs write access. A
  // missing folder has its own code, while a folder in place of a file is reported as a file not
  // found.
  EXPECT_EQ(createCompoundFile(path, kStgmReadWrite, other), STG_E_FILEALREADYEXISTS);
  EXPECT_EQ(createCompoundFile(path, kStgmRead | kStgmCreate, other), STG_E_INVALIDFLAG);
  EXPECT_EQ(createCompoundFile(dir.file("no/such/folder.kst"), kStgmReadWrite, other),
            STG_E_PATHNOTFOUND);
  EXPECT_EQ(openCompoundFile(dir.file("missing.kst"), kStgmRead, other), STG_E_FILENOTFOUND);
  EXPECT_EQ(openCompoundFile(dir.path(), kStgmRead, other), STG_E_FILENOTFOUND);
}

TEST(Storage, ChangesStayInMemoryUntilCommitted) {
  TestFolder dir;
  const std::string path = dir.file("commit.kst");
  {
    Ref<Storage> root;
    ASSERT_EQ(createCompoundFile(path, kStgmReadWrite, root), S_OK);
    ASSERT_EQ(putStream(*root, "KEPT", "1"), S_OK);
    ASSERT_EQ(root->commit(), S_OK);
    // The root is released at the end of the block without another commit, and that must discard
    // this stream.
    ASSERT_EQ(putStream(*root, "DROPPED", "2"), S_OK);
  }
  Ref<Storage> root;
  ASSERT_EQ(openCompoundFile(path, kStgmReadWrite, root), S_OK);
  EXPECT_THAT(names(*root), ElementsAre("S KEPT"));

  // A removed element's open objects report it.
  Ref<Storage> sub;
  ASSERT_EQ(root->createStorage("SUB", kStgmReadWrite, sub), S_OK);
  Ref<Stream> inner;
  ASSERT_EQ(sub->createStream("INNER", kStgmReadWrite, inner), S_OK);
  // Both objects are still held here. The Refs keep them alive, but their element is gone, so they
  // answer STG_E_REVERTED. INNER was not removed by name: removing a storage takes everything
  // below it along.
  ASSERT_EQ(root->destroyElement("sub"), S_OK);
  EXPECT_EQ(root->destroyElement("SUB"), STG_E_FILENOTFOUND);
  EXPECT_EQ(inner->write("x", 1), STG_E_REVERTED);
  Ref<Stream> s;
  EXPECT_EQ(sub->createStream("MORE", kStgmReadWrite, s), STG_E_REVERTED);

  const Guid clsid = makeGuid("{995D4718-9287-477B-B52E-912620AFFD27}");
  ASSERT_EQ(root->setClassId(clsid), S_OK);
  ASSERT_EQ(root->commit(), S_OK);
  Ref<Storage> again;
  ASSERT_EQ(openCompoundFile(path, kStgmRead, again), S_OK);
  // SUB was made and removed between two commits, so it must leave no trace in the file.
  EXPECT_THAT(names(*again), ElementsAre("S KEPT"));
  EXPECT_EQ(again->classId(), clsid);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename(), "commit.kst") << "no temporary file is left";
}

// A new compound file gets the bits the process's umask leaves of 0644, as
// any file the process makes; a file written anew keeps the bits it had.
TEST(Storage, NewFilesRespectTheUmaskAndRewrittenOnesKeepTheirBits) {
  TestFolder dir;
  struct Case {
    mode_t umask;
    mode_t mode;
  };
  // Each mode is 0644 without the bits of the umask: 0027 clears the group's write bit and all
  // bits of others, which leaves 0640.
  const Case kCases[] = {{0022, 0644}, {0027, 0640}, {0077, 0600}};
  int n = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.umask);
    const std::string path = dir.file("case" + std::to_string(n++) + ".kst");
    // The umask belongs to the whole process. It is put back before the first ASSERT, as a failed
    // one would leave the test and pass the changed mask on to later tests. Creation and commit
    // both run under it.
    const mode_t old = ::umask(c.umask);
    Ref<Storage> root;
    const HResult created = createCompoundFile(path, kStgmReadWrite, root);
    const HResult committed = created == S_OK ? root->commit() : created;
    ::umask(old);
    ASSERT_EQ(committed, S_OK);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.mode);
  }
  const std::string path = dir.file("case0.kst");
  // case0.kst was made with 0644, so 0600 can only be found after the commit if the rewriting took
  // over the bits of the file it replaced.
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  Ref<Storage> root;
  ASSERT_EQ(openCompoundFile(path, kStgmReadWrite, root), S_OK);
  ASSERT_EQ(putStream(*root, "MORE", "1"), S_OK);
  ASSERT_EQ(root->commit(), S_OK);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST(Storage, ReadsAFileWrittenByAnIndependentWriter) {
  // Made by the `gsf` tool (see tests/data/make_gsf_fixture.sh).
  Ref<Storage> root;
  ASSERT_EQ(openCompoundFile(std::string(KELD_TEST_DIR) + "/data/gsf_written.cfb", kStgmRead, root),
            S_OK);
  EXPECT_THAT(names(*root), ElementsAre("S EMPTY", "S RESULTS", "D SCRATCH"));
  Ref<Storage> scratch = subStorage(*root, "SCRATCH");
  ASSERT_TRUE(scratch);
  EXPECT_EQ(getStream(*scratch, "NORVIN"), kDeck);
  // The lengths and seed are those the stored file was made with. 5000 bytes lie in ordinary
  // sectors, NORVIN in the mini stream, so both ways of reading are used.
  EXPECT_EQ(getStream(*root, "RESULTS"), pattern(5000, 3));
  EXPECT_EQ(getStream(*root, "EMPTY"), "");
}

TEST(Storage, ReadsAFileTheIndependentWriterMakesNow) {
  if (!haveGsf()) GTEST_SKIP() << "the gsf tool (libgsf-bin) is not installed";
  TestFolder dir;
  const std::string src = dir.file("src");
  std::filesystem::create_directories(src + "/SCRATCH/DEEPER");
  // Each ofstream is a temporary that is closed at the end of its statement, so the files are
  // complete on disk before gsf reads them.
  std::ofstream(src + "/SCRATCH/NORVIN", std::ios::binary) << kDeck;
  std::ofstream(src + "/SCRATCH/DEEPER/LARGE", std::ios::binary) << pattern(70000, 8);
  std::ofstream(src + "/Mixed Case", std::ios::binary) << pattern(4095, 2);
  std::string out;
  // The command runs inside the source folder so that the element names in the file start at
  // SCRATCH and not at the folder's full path.
  ASSERT_EQ(run("cd " + quoted(src) + " && gsf createole " + quoted(dir.file("made.cfb")) +
                    " SCRATCH 'Mixed Case'",
                &out),
            0)
      << out;
  Ref<Storage> root;
  ASSERT_EQ(openCompoundFile(dir.file("made.cfb"), kStgmRead, root), S_OK);
  EXPECT_EQ(getStream(*root, "mixed case"), pattern(4095, 2));
  Ref<Storage> scratch = subStorage(*root, "SCRATCH");
  ASSERT_TRUE(scratch);
  EXPECT_EQ(getStream(*scratch, "NORVIN"), kDeck);
  Ref<Storage> deeper = subStorage(*scratch, "DEEPER");
  ASSERT_TRUE(deeper);
  EXPECT_EQ(getStream(*deeper, "LARGE"), pattern(70000, 8));
}

TEST(Storage, IndependentReadersReadOurFiles) {
  const std::optional<std::string> python = olefilePython();
  const bool gsf = haveGsf();
  // One tool is enough to go on; each block below runs for the tool that was found.
  if (!python && !gsf) GTEST_SKIP() << "neither olefile (python3-olefile) nor gsf is installed";
  TestFolder dir;
  const std::string file = dir.file("ours.kst");
  writeSample(file);
  if (python) {
    SCOPED_TRACE("olefile");
    const std::string outDir = dir.file("extracted");
    std::string listing;
    ASSERT_EQ(run(*python + " " + quoted(std::string(KELD_TEST_DIR) + "/data/olefile_extract.py") +
                      " " + quoted(file) + " " + quoted(outDir),
                  &listing),
              0)
        << listing;
    EXPECT_THAT(listing, HasSubstr("storage SCRATCH\n"));
    EXPECT_THAT(listing, HasSubstr("storage SCRATCH/DEEPER\n"));
    for (const auto& [name, bytes] : sampleStreams()) {
      // The line break belongs to the pattern: without it a length of 63 would also match a line
      // that says 630.
      EXPECT_THAT(listing, HasSubstr("stream " + name + " " + std::to_string(bytes.size()) + "\n"));
      EXPECT_EQ(readWholeFile(outDir + "/" + name, 1 << 30), bytes) << name;
    }

    const std::string large = dir.file("large.kst");
    // Also gives the file with the extended FAT table to the outside reader, as our own reader
    // could share a mistake with our writer.
    writeLarge(large);
    ASSERT_EQ(run(*python + " " + quoted(std::string(KELD_TEST_DIR) + "/data/olefile_extract.py") +
                      " " + quoted(large) + " " + quoted(dir.file("large")),
                  &listing),
              0)
        << listing;
    EXPECT_THAT(listing, HasSubstr("stream S299 5\n"));
    EXPECT_EQ(readWholeFile(dir.file("large") + "/HUGE", 1 << 30), hugeStream());
  }
  if (gsf) {
    SCOPED_TRACE("gsf");
    std::string listing;
    ASSERT_EQ(run("gsf list " + quoted(file), &listing), 0) << listing;
    EXPECT_THAT(listing, HasSubstr("SCRATCH/DEEPER/ONE"));
    std::string deck;
    // Error output is part of the captured text, so a warning from the tool would fail the
    // comparison too.
    ASSERT_EQ(run("gsf cat " + quoted(file) + " SCRATCH/NORVIN", &deck), 0) << deck;
    EXPECT_EQ(deck, kDeck);
  }
}

// A version 4 file (4096-byte sectors), laid out by hand: FAT in sector 0,
// directory in 1, mini FAT in 2, the mini stream in 3, NORVIN in 4 and 5.
std::string version4Image() {
  constexpr std::size_t kSector = 4096;
  // Seven sectors: the header, which takes up a whole one in this version, and sectors 0 to 5.
  std::string f(7 * kSector, '\0');
  auto put16 = [&](std::size_t at, std::uint16_t v) { std::memcpy(f.data() + at, &v, 2); };
  auto put64 = [&](std::size_t at, std::uint64_t v) { std::memcpy(f.data() + at, &v, 8); };
  // Sector numbers leave out the header, hence the 1 added: sector 0 starts at byte 4096 and
  // sector 4 at 20480.
  auto sector = [&](std::size_t id) { return (id + 1) * kSector; };
  std::memcpy(f.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  put16(0x18, 0x3E);
  put16(0x1A, 4);
  put16(0x1C, 0xFFFE);
  // Sector sizes are stored as powers of two: 12 gives 4096 bytes, and the 6 below gives mini
  // sectors of 64.
  put16(0x1E, 12);
  put16(0x20, 6);
  put32At(f, 0x28, 1);  // directory sectors
  put32At(f, 0x2C, 1);  // FAT sectors
  put32At(f, 0x30, 1);  // first directory sector
  put32At(f, 0x38, 4096);
  put32At(f, 0x3C, 2);  // first mini FAT sector
  put32At(f, 0x40, 1);
  put32At(f, 0x44, 0xFFFFFFFE);
  // The header's list of FAT sectors: the first slot names sector 0, and the other 108 are marked
  // free.
  put32At(f, 0x4C, 0);
  for (int i = 1; i < 109; ++i)
    put32At(f, 0x4C + 4 * i, 0xFFFFFFFF);
  // Entry i names the sector that follows sector i. 0xFFFFFFFD marks the FAT's own sector and
  // 0xFFFFFFFE the end of a chain. NORVIN's 5000 bytes need two sectors, so entry 4 leads to 5,
  // which ends the chain.
  const std::uint32_t fat[] = {0xFFFFFFFD, 0xFFFFFFFE, 0xFFFFFFFE, 0xFFFFFFFE, 5, 0xFFFFFFFE};
  for (std::size_t i = 0; i < 1024; ++i)
    put32At(f, sector(0) + 4 * i, i < 6 ? fat[i] : 0xFFFFFFFF);
  // The mini FAT works alike for 64-byte pieces; SMALL's 10 bytes fit in mini sector 0, so its
  // chain ends at once.
  for (std::size_t i = 0; i < 1024; ++i)
    put32At(f, sector(2) + 4 * i, i == 0 ? 0xFFFFFFFE : 0xFFFFFFFF);
  struct Entry {
    const char* name;
    std::uint8_t type;
    std::uint32_t left, right, child, start;
    std::uint64_t size;
  };
  // The root's child is entry 1, NORVIN, and its start and size describe the mini stream: sector
  // 3, 64 bytes. SMALL hangs to the left of NORVIN because a shorter name sorts first. 0xFFFFFFFF
  // means no link. SMALL's start 0 counts mini sectors, not sectors.
  const Entry entries[] = {
      {"Root Entry", 5, 0xFFFFFFFF, 0xFFFFFFFF, 1, 3, 64},
      {"NORVIN", 2, 2, 0xFFFFFFFF, 0xFFFFFFFF, 4, 5000},
      {"SMALL", 2, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0, 10},
  };
  for (std::size_t k = 0; k < 32; ++k) {
    const std::size_t e = sector(1) + 128 * k;
    // Unused entries need their links marked as empty too, since a link of 0 would point at the
    // root. The loop covers all 32 entries of the sector, and the three used ones are then filled
    // in.
    put32At(f, e + 68, 0xFFFFFFFF);
    put32At(f, e + 72, 0xFFFFFFFF);
    put32At(f, e + 76, 0xFFFFFFFF);
    if (k >= 3) continue;
    const Entry& x = entries[k];
    const std::size_t len = std::strlen(x.name);
    for (std::size_t i = 0; i < len; ++i)
      put16(e + 2 * i, static_cast<std::uint8_t>(x.name[i]));
    // The length is in bytes and includes the closing zero: NORVIN gives 2 * (6 + 1) = 14.
    put16(e + 64, static_cast<std::uint16_t>(2 * (len + 1)));
    f[e + 66] = static_cast<char>(x.type);
    f[e + 67] = 1;
    put32At(f, e + 68, x.left);
    put32At(f, e + 72, x.right);
    put32At(f, e + 76, x.child);
    put32At(f, e + 116, x.start);
    put64(e + 120, x.size);
  }
  std::memcpy(f.data() + sector(3), "0123456789", 10);
  const std::string norvin = pattern(5000, 7);
  // The 5000 bytes run on from sector 4 into sector 5. One copy does, as the two are neighbours.
  std::memcpy(f.data() + sector(4), norvin.data(), norvin.size());
  return f;
}

TEST(Storage, ReadsVersion4FilesWithLargeSectors) {
  const std::string image = version4Image();
  const std::optional<std::string> python = olefilePython();
  if (python) {
    // The hand-made file is what an independent reader takes it for.
    TestFolder dir;
    writeFileAtomically(dir.file("v4.cfb"), image);
    std::string listing;
    ASSERT_EQ(run(*python + " " + quoted(std::string(KELD_TEST_DIR) + "/data/olefile_extract.py") +
                      " " + quoted(dir.file("v4.cfb")) + " " + quoted(dir.file("out")),
                  &listing),
              0)
        << listing;
    // The whole listing is compared, so a further element that the reader finds in the image fails
    // the test as well.
    EXPECT_EQ(listing, "stream NORVIN 5000\nstream SMALL 10\n");
  }
  Ref<Storage> root;
  ASSERT_EQ(openCompoundFileImage(image, root), S_OK)
      << takeErrorInfo().value_or(ErrorInfo{}).description;
  EXPECT_THAT(names(*root), ElementsAre("S SMALL", "S NORVIN"));
  EXPECT_EQ(getStream(*root, "NORVIN"), pattern(5000, 7));
  EXPECT_EQ(getStream(*root, "SMALL"), "0123456789");
}

// ---------------------------------------------------------------------------
// Damaged files.

// The offset of the directory entry of that name in a file written here (its
// directory is one chain of consecutive sectors).
std::size_t entryAt(const std::string& f, const std::string& name) {
  // The header's word at 0x30 is the first directory sector. The 1 skips the header and 512 is the
  // sector size of the files written here, so the function does not suit the version 4 image.
  const std::size_t dir = (std::size_t{get32At(f, 0x30)} + 1) * 512;
  for (std::size_t e = dir; e + 128 <= f.size(); e += 128) {
    std::string n;
    // Takes the low byte of each two-byte letter, which is enough for the ASCII names of the
    // sample.
    for (std::size_t i = 0; i < 32 && f[e + 2 * i] != 0; ++i)
      n += f[e + 2 * i];
    if (n == name) return e;
  }
  ADD_FAILURE() << "no entry " << name;
  // After the failure is recorded, a valid offset is still returned, so that the caller's edit
  // stays inside the string.
  return dir;
}
// Looks in the first FAT sector, found through the word at 0x4C. Its 128 entries cover sectors 0
// to 127; sector 10, for example, has its entry 40 bytes in.
std::size_t fatEntryAt(const std::string& f, std::uint32_t sector) {
  return (std::size_t{get32At(f, 0x4C)} + 1) * 512 + 4 * sector;
}

std::string sampleImage() {
  TestFolder dir;
  writeSample(dir.file("s.kst"));
  return readWholeFile(dir.file("s.kst"), 1 << 30).value();
}

TEST(Storage, DamagedFilesAreRefusedWithTheirReason) {
  const std::string good = sampleImage();
  struct Case {
    const char* why;
    void (*damage)(std::string&);
    HResult hr;
    const char* says;
  };
  // Offsets within a 128-byte directory entry: 64 name length, 66 kind, 68 and 72 the links to its
  // neighbours, 116 first sector, 120 size. Each case breaks one rule and leaves the rest whole,
  // so the text shows which check refused it. With a length of 6000, for instance, BIG5000 would
  // need twelve sectors, but its chain has ten.
  const Case kCases[] = {
      {"no signature", [](std::string& f) { f[0] = 'X'; }, STG_E_INVALIDHEADER, "signature"},
      {"an unknown version", [](std::string& f) { f[0x1A] = 5; }, STG_E_INVALIDHEADER, "version"},
      {"only a header", [](std::string& f) { f.resize(511); }, STG_E_INVALIDHEADER, "shorter"},
      {"another mini stream cutoff", [](std::string& f) { put32At(f, 0x38, 512); },
       STG_E_DOCFILECORRUPT, "cutoff"},
      {"more FAT sectors than sectors", [](std::string& f) { put32At(f, 0x2C, 0x00FFFFFF); },
       STG_E_DOCFILECORRUPT, "more FAT sectors"},
      {"a FAT sector beyond the end", [](std::string& f) { put32At(f, 0x4C, 0x10000); },
       STG_E_DOCFILECORRUPT, "beyond the end"},
      {"a stream chain that loops",
       [](std::string& f) {
         // The stream's sectors follow each other, so start + 1 is its second. Pointing that back
         // to the first makes a loop, which shows when a sector is met a second time.
         const std::uint32_t start = get32At(f, entryAt(f, "BIG5000") + 116);
         put32At(f, fatEntryAt(f, start + 1), start);
       },
       STG_E_DOCFILECORRUPT, "two chains"},
      {"a stream chain that leaves the table",
       [](std::string& f) {
         // The first sector's entry now names a sector far past the end of the table and of the
         // file.
         put32At(f, fatEntryAt(f, get32At(f, entryAt(f, "BIG5000") + 116)), 0x7FFFFFF0);
       },
       STG_E_DOCFILECORRUPT, "leaves the file allocation table"},
      {"a stream longer than the file",
       [](std::string& f) { put32At(f, entryAt(f, "BIG5000") + 120, 0x7FFFFFFF); },
       STG_E_DOCFILECORRUPT, "longer than the file"},
      {"a stream longer than its chain",
       [](std::string& f) { put32At(f, entryAt(f, "BIG5000") + 120, 6000); }, STG_E_DOCFILECORRUPT,
       "shorter than its length"},
      {"two streams sharing sectors",
       [](std::string& f) {
         put32At(f, entryAt(f, "BIG4096") + 116, get32At(f, entryAt(f, "BIG5000") + 116));
       },
       STG_E_DOCFILECORRUPT, "two chains"},
      {"a short stream outside the mini stream",
       [](std::string& f) { put32At(f, entryAt(f, "NORVIN") + 116, 5000); }, STG_E_DOCFILECORRUPT,
       "leaves the mini stream"},
      {"two short streams sharing mini sectors",
       [](std::string& f) {
         // MINI63 and MINI64 each take one mini sector; with the same start both claim the same
         // one. The check has to work on mini sectors, as the ordinary sectors of the mini stream
         // are in order.
         put32At(f, entryAt(f, "MINI64") + 116, get32At(f, entryAt(f, "MINI63") + 116));
       },
       STG_E_DOCFILECORRUPT, "mini sector belongs to two"},
      {"a directory link to an ancestor",
       [](std::string& f) { put32At(f, entryAt(f, "ONE") + 68, 0); }, STG_E_DOCFILECORRUPT,
       "reached twice"},
      {"a directory link past the directory",
       [](std::string& f) { put32At(f, entryAt(f, "ONE") + 72, 100000); }, STG_E_DOCFILECORRUPT,
       "past the directory"},
      {"a root that is not a root", [](std::string& f) { f[entryAt(f, "Root Entry") + 66] = 1; },
       STG_E_DOCFILECORRUPT, "not the root"},
      {"an invalid name length", [](std::string& f) { f[entryAt(f, "NORVIN") + 64] = 70; },
       STG_E_DOCFILECORRUPT, "name length"},
      {"a link to an unused entry",
       [](std::string& f) {
         // Kind 0 marks an entry as unused, while the tree of SCRATCH still leads to it.
         const std::size_t e = entryAt(f, "NORVIN");
         f[e + 66] = 0;
       },
       STG_E_DOCFILECORRUPT, "no element"},
      {"two elements of one name",
       [](std::string& f) {
         const std::size_t e = entryAt(f, "MINI63");
         f[e + 2 * 5] = '4';  // MINI64
       },
       STG_E_DOCFILECORRUPT, "two elements named"},
      {"a last stream cut short", [](std::string& f) { f.resize(f.size() - 400); },
       STG_E_DOCFILECORRUPT, "cut short"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    std::string bad = good;
    c.damage(bad);
    // Error info left by the case before would otherwise hide that an open set none of its own.
    clearErrorInfo();
    Ref<Storage> root;
    EXPECT_EQ(resultName(openCompoundFileImage(bad, root)), resultName(c.hr));
    EXPECT_FALSE(root);
    const std::optional<ErrorInfo> info = takeErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_THAT(info->description, HasSubstr(c.says));
  }
  Ref<Storage> root;
  // The counterpart to the table: it ties the refusals above to the damage and not to the sample.
  ASSERT_EQ(openCompoundFileImage(good, root), S_OK) << "the undamaged file reads";
  expectSample(*root);
}

// Every stream of a storage tree, by path.
void collect(Storage& st, const std::string& prefix, std::map<std::string, std::string>& out) {
  std::vector<StorageElement> elements;
  st.elements(elements);
  for (const StorageElement& e : elements) {
    if (e.type == ElementType::Storage) {
      Ref<Storage> sub = subStorage(st, e.name);
      if (sub) collect(*sub, prefix + e.name + "/", out);
    } else {
      out[prefix + e.name] = getStream(st, e.name).value_or("<unreadable>");
    }
  }
}

TEST(Storage, TruncatedFilesNeverYieldWrongContents) {
  const std::string good = sampleImage();
  // Tries each length up to 4096 bytes, where the header and the first sectors lie, then goes on
  // in steps of 97. That is no divisor of 512, so the cuts fall at changing places within a
  // sector.
  for (std::size_t n = 0; n < good.size(); n += (n < 4096 ? 1 : 97)) {
    Ref<Storage> root;
    const HResult hr = openCompoundFileImage(good.substr(0, n), root);
    // A refusal is a good outcome. A cut file that does open has to give every stream in full.
    if (failed(hr)) continue;
    std::map<std::string, std::string> streams;
    collect(*root, "", streams);
    EXPECT_EQ(streams, sampleStreams()) << "a file cut at " << n << " bytes read as whole";
  }
}

TEST(Storage, CorruptedFilesNeverCrashTheReader) {
  const std::string good = sampleImage();
  const std::string fixture =
      readWholeFile(std::string(KELD_TEST_DIR) + "/data/gsf_written.cfb", 1 << 30).value();
  // The fixed seed makes the same damage on each run, so a failure can be repeated.
  std::mt19937 random(1310);
  int refused = 0;
  for (int round = 0; round < 1500; ++round) {
    std::string bad = round % 2 == 0 ? good : fixture;
    // Damage the structures more often than the stream data.
    const std::size_t hot = std::min<std::size_t>(bad.size(), round % 3 == 0 ? bad.size() : 2048);
    const int edits = 1 + static_cast<int>(random() % 6);
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = random() % hot;
      switch (random() % 4) {
      case 0: bad[at] = static_cast<char>(random()); break;
      case 1: bad[at] = static_cast<char>(0xFF); break;
      case 2: bad[at] ^= static_cast<char>(1u << (random() % 8)); break;
      default:
        // Writes a number below 64 at a multiple of four, where the format keeps its links. Such a
        // value often names a sector that exists, so it gets past range checks and reaches the
        // checks for loops and shared sectors. Rounding down keeps the write inside the string.
        if (at + 4 <= bad.size())
          put32At(bad, at & ~std::size_t{3}, static_cast<std::uint32_t>(random() % 64));
      }
    }
    Ref<Storage> root;
    if (failed(openCompoundFileImage(bad, root))) {
      ++refused;
      continue;
    }
    std::map<std::string, std::string> streams;
    // The contents are not compared, as damage to stream data cannot be noticed. Reading
    // everything is the test: it follows the altered links to their end.
    collect(*root, "", streams);
  }
  // Guards the test itself: if nearly all images opened, the edits would have missed the parts
  // that the reader checks.
  EXPECT_GT(refused, 100) << "the damage reached the structures";
}

}  // namespace
}  // namespace keld::platform
