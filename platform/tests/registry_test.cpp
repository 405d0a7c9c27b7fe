/*
 * Exercises the registry and the text file that stores it: keys and values written through
 * handles, the limits on names, and the store files it refuses. A Registry hands out RegistryKey
 * handles; changes made through them, or in one step through edit, return a RegStatus and end up
 * in the file. Several tests open a second Registry on the same file, so that what it sees can
 * only have come from there. An unusable store is described by problem(), which is empty for a
 * good one; its keys then read as absent and changes give Unusable. A change that cannot be saved
 * gives WriteFailed instead.
 */
#include "platform/registry.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>

#include "platform/atomic_file.h"
#include "platform/tests/test_folder.h"

namespace keld::platform {
namespace {

using test::TestFolder;
using test::WindowsFolder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::string fileText(const std::string& path) {
  return readWholeFile(path, 1 << 30).value_or("<missing>");
}

// The stream is a temporary, so the text is written and closed before the mode is set. The chmod
// is needed because the umask shapes the mode of a new file, and the registry refuses a store that
// others may write.
void putFile(const std::string& path, const std::string& text, mode_t mode = 0600) {
  std::ofstream(path, std::ios::binary) << text;
  ::chmod(path.c_str(), mode);
}

TEST(Registry, KeysAndValuesSurviveInTheStoreFile) {
  TestFolder dir;
  const std::string file = dir.file("registry.txt");
  {
    // The block ends this instance before the file is opened again below.
    Registry reg(file);
    const RegistryKey cls = reg.key(RegistryRoot::ClassesRoot, "CLSID\\{995D4718}\\InprocServer32");
    // Creating a key makes its missing parents too: CLSID and {995D4718} are never created by
    // themselves.
    ASSERT_EQ(cls.create(), RegStatus::Ok);
    ASSERT_EQ(cls.setDefault("/opt/keld/libKELD1310.so"), RegStatus::Ok);
    ASSERT_EQ(cls.setValue("ThreadingModel", "Apartment"), RegStatus::Ok);
    ASSERT_EQ(reg.key(RegistryRoot::ClassesRoot, "CLSID\\{995D4718}\\Programmable").create(),
              RegStatus::Ok);
    ASSERT_EQ(reg.key(RegistryRoot::CurrentUser, "Software\\NORV").create(), RegStatus::Ok);
    ASSERT_EQ(reg.key(RegistryRoot::LocalMachine, "Software\\NORV\\KELD").create(), RegStatus::Ok);
    ASSERT_EQ(reg.key(RegistryRoot::LocalMachine, "Software\\NORV\\KELD")
                  .setValue("InstallDir", "/opt/keld"),
              RegStatus::Ok);
  }
  Registry again(file);
  EXPECT_EQ(again.problem(), "");
  // Every part of the path, and the value name below, is spelled in another case than when it was
  // written.
  const RegistryKey cls = again.key(RegistryRoot::ClassesRoot, "clsid\\{995d4718}\\INPROCSERVER32");
  EXPECT_EQ(cls.value(), "/opt/keld/libKELD1310.so");
  EXPECT_EQ(cls.value("threadingmodel"), "Apartment");
  EXPECT_TRUE(again.key(RegistryRoot::ClassesRoot, "CLSID\\{995D4718}\\Programmable").exists());
  EXPECT_FALSE(
      again.key(RegistryRoot::ClassesRoot, "CLSID\\{995D4718}\\Programmable").value().has_value())
      << "an empty key has no default value";
  EXPECT_TRUE(again.key(RegistryRoot::CurrentUser, "Software\\NORV").exists());
  EXPECT_EQ(again.key(RegistryRoot::LocalMachine, "Software\\NORV\\KELD").value("InstallDir"),
            "/opt/keld");
  EXPECT_FALSE(again.key(RegistryRoot::CurrentUser, "Software\\NORV\\KELD").exists())
      << "the roots are kept apart";

  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the store is the user's own";
  // Writing may leave only the store and its lock file in the folder.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "registry.txt" || name == "registry.txt.lock") << "left behind: " << name;
  }
}

TEST(Registry, NamesAreCaseBlindAndKeepTheirFirstSpelling) {
  TestFolder dir;
  Registry reg(dir.file("r.txt"));
  const RegistryKey root = reg.key(RegistryRoot::ClassesRoot);
  // "ALPHA\\Sub" has to find the existing Alpha and add Sub to it, neither making a second key nor
  // changing the spelling.
  for (const char* name : {"beta", "Alpha", "gamma", "ALPHA\\Sub", "Delta"})
    ASSERT_EQ(root.subkey(name).create(), RegStatus::Ok) << name;
  // The order ignores case as well: sorting by bytes would put Delta before beta.
  EXPECT_THAT(root.subkeyNames(), ElementsAre("Alpha", "beta", "Delta", "gamma"));
  EXPECT_THAT(root.subkey("alpha").subkeyNames(), ElementsAre("Sub"));

  const RegistryKey key = root.subkey("beta");
  ASSERT_EQ(key.setValue("Zeta", "1"), RegStatus::Ok);
  ASSERT_EQ(key.setValue("eta", "2"), RegStatus::Ok);
  // This replaces the text of Zeta, whose name keeps its first spelling in the list below.
  ASSERT_EQ(key.setValue("ZETA", "3"), RegStatus::Ok);
  ASSERT_EQ(key.setDefault("d"), RegStatus::Ok);
  // The default value is set but not listed, as it has no name.
  EXPECT_THAT(key.valueNames(), ElementsAre("eta", "Zeta"));
  EXPECT_EQ(key.value("zeta"), "3");
  EXPECT_EQ(key.value(), "d");
}

TEST(Registry, DeletesValuesAndWholeTrees) {
  TestFolder dir;
  Registry reg(dir.file("r.txt"));
  const RegistryKey clsid = reg.key(RegistryRoot::ClassesRoot, "CLSID");
  ASSERT_EQ(clsid.subkey("{A}\\InprocServer32").create(), RegStatus::Ok);
  ASSERT_EQ(clsid.subkey("{A}\\ProgID").create(), RegStatus::Ok);
  ASSERT_EQ(clsid.subkey("{B}").create(), RegStatus::Ok);
  ASSERT_EQ(clsid.subkey("{A}").setValue("x", "1"), RegStatus::Ok);
  ASSERT_EQ(clsid.subkey("{A}").setDefault("A class"), RegStatus::Ok);

  // "X" removes the value set as "x", so the next call finds nothing.
  EXPECT_EQ(clsid.subkey("{A}").deleteValue("X"), RegStatus::Ok);
  EXPECT_EQ(clsid.subkey("{A}").deleteValue("x"), RegStatus::NotFound);
  // Without a name the default value is deleted. It is then unset, not empty, and deleting it
  // again gives NotFound.
  EXPECT_EQ(clsid.subkey("{A}").deleteValue(), RegStatus::Ok);
  EXPECT_FALSE(clsid.subkey("{A}").value().has_value());
  EXPECT_EQ(clsid.subkey("{A}").deleteValue(), RegStatus::NotFound);

  // The key goes with everything below it, here InprocServer32 and ProgID.
  EXPECT_EQ(clsid.subkey("{a}").deleteTree(), RegStatus::Ok);
  EXPECT_FALSE(clsid.subkey("{A}\\ProgID").exists());
  EXPECT_THAT(clsid.subkeyNames(), ElementsAre("{B}"));
  EXPECT_EQ(clsid.subkey("{A}").deleteTree(), RegStatus::NotFound);
  // A root cannot be deleted. The answer is BadName and not NotFound, because the path names no
  // key below the root.
  EXPECT_EQ(reg.key(RegistryRoot::ClassesRoot).deleteTree(), RegStatus::BadName);

  Registry again(reg.filePath());
  EXPECT_THAT(again.key(RegistryRoot::ClassesRoot, "CLSID").subkeyNames(), ElementsAre("{B}"));
}

TEST(Registry, RefusesInvalidNamesAndValuesOfMissingKeys) {
  TestFolder dir;
  Registry reg(dir.file("r.txt"));
  struct Case {
    const char* path;
    const char* why;
  };
  // After C++ escaping, the first path is a, two backslashes, b, and the last one holds a real
  // tab.
  const Case kBad[] = {
      {"a\\\\b", "an empty part between two backslashes"},
      {"\\a", "a leading backslash"},
      {"a\\", "a trailing backslash"},
      {"a\tb", "a control character"},
  };
  for (const Case& c : kBad) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(reg.key(RegistryRoot::CurrentUser, c.path).create(), RegStatus::BadName);
    EXPECT_FALSE(reg.key(RegistryRoot::CurrentUser, c.path).exists());
  }
  // One name may have up to 255 characters: 256 are refused and 255 pass.
  EXPECT_EQ(reg.key(RegistryRoot::CurrentUser, std::string(256, 'k')).create(), RegStatus::BadName);
  EXPECT_EQ(reg.key(RegistryRoot::CurrentUser, std::string(255, 'k')).create(), RegStatus::Ok);
  // Setting a value does not create its key; create has to come first.
  EXPECT_EQ(reg.key(RegistryRoot::CurrentUser, "Missing").setValue("v", "1"), RegStatus::NotFound);

  // The text starts with one name and the loop adds 511 more, which makes 512 levels, the deepest
  // path allowed.
  std::string deep = "k";
  for (int level = 1; level < 512; ++level)
    deep += "\\k";
  EXPECT_EQ(reg.key(RegistryRoot::CurrentUser, deep).create(), RegStatus::Ok) << "512 levels";
  EXPECT_EQ(reg.key(RegistryRoot::CurrentUser, deep + "\\k").create(), RegStatus::BadName);
  // Writing and reading must share the same depth limit: if create allowed a deeper key than the
  // reader takes, one change would make the whole store unusable.
  Registry again(reg.filePath());
  EXPECT_EQ(again.problem(), "") << "the deepest key reads back";
  EXPECT_TRUE(again.key(RegistryRoot::CurrentUser, deep).exists());
}

TEST(Registry, TextsWithQuotesBackslashesAndControlsRoundTrip) {
  TestFolder dir;
  // Quotes, backslashes and line breaks would end or alter a quoted text if they were written as
  // they are. The last two bytes are one UTF-8 letter and must come back unchanged.
  const std::string tricky = "a \"quoted\" C:\\path\\ with\nnew line\r\t and \x01\x7f and \xC3\xA9";
  {
    Registry reg(dir.file("r.txt"));
    // The name holds closing brackets and ends in a space, so the reader may neither end the key
    // at the first bracket nor trim the name.
    const RegistryKey k = reg.key(RegistryRoot::CurrentUser, "Key ]with [brackets] \"q\" ");
    ASSERT_EQ(k.create(), RegStatus::Ok);
    ASSERT_EQ(k.setValue("name \"with\" quotes\\and=equals", tricky), RegStatus::Ok);
    // An empty default value still counts as set. It has to come back as an empty text, whereas a
    // key without a default value gives nullopt.
    ASSERT_EQ(k.setDefault(""), RegStatus::Ok);
  }
  Registry again(dir.file("r.txt"));
  ASSERT_EQ(again.problem(), "");
  const RegistryKey k = again.key(RegistryRoot::CurrentUser, "Key ]with [brackets] \"q\" ");
  EXPECT_EQ(k.value("name \"with\" quotes\\and=equals"), tricky);
  EXPECT_EQ(k.value(), "") << "a default value set to the empty text is set";
}

TEST(Registry, MalformedStoreIsReportedAndNeverOverwritten) {
  struct Case {
    // A null pointer stands for tooDeep, which is too long for a literal and is built below.
    const char* text;
    const char* line;  // the line the problem names
    const char* why;
  };
  const Case kCases[] = {
      {"", "line 0", "an empty file"},
      {"REGEDIT4\n[HKEY_CLASSES_ROOT\\A]\n", "line 1", "another format"},
      {"KELD registry 1\n@=\"x\"\n", "line 2", "a value before any key"},
      {"KELD registry 1\n[HKEY_NOWHERE\\A]\n", "line 2", "an unknown root"},
      {"KELD registry 1\n[HKEY_CLASSES_ROOT\\A\\\\B]\n", "line 2", "an empty key name"},
      {"KELD registry 1\n[HKEY_CLASSES_ROOT\\A\n", "line 2", "an unclosed key line"},
      {"KELD registry 1\n[HKCR\\A]\n\"v\"=\"unclosed\n", "line 3", "an unclosed text"},
      {"KELD registry 1\n[HKCR\\A]\n\"v\"=\"bad \\q escape\"\n", "line 3", "an unknown escape"},
      {"KELD registry 1\n[HKCR\\A]\n\"v\"=\"\\x4\"\n", "line 3", "a short hex escape"},
      {"KELD registry 1\n[HKCR\\A]\n\"v\"\"x\"\n", "line 3", "no equals sign"},
      {"KELD registry 1\n[HKCR\\A]\n@=\"x\" junk\n", "line 3", "text after a value"},
      {"KELD registry 1\n[HKCR\\A]\nplain words\n", "line 3", "a stray line"},
      {"KELD registry 1\n[HKCR\\A]\n@=\n", "line 3", "no value text"},
      {nullptr, "line 2", "keys nested deeper than 512 levels"},
  };
  std::string tooDeep = "KELD registry 1\n[HKCR";
  // The depth is far beyond 512, so that code recursing once per level could run out of stack if
  // the limit were checked only after the nesting is built.
  for (int level = 0; level < 100000; ++level)
    tooDeep += "\\k";
  tooDeep += "]\n";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    const std::string text = c.text != nullptr ? c.text : tooDeep;
    TestFolder dir;
    const std::string file = dir.file("registry.txt");
    putFile(file, text);
    Registry reg(file);
    const std::string problem = reg.problem();
    EXPECT_NE(problem.find(c.line), std::string::npos) << problem;
    EXPECT_FALSE(reg.key(RegistryRoot::ClassesRoot, "A").exists());
    EXPECT_EQ(reg.key(RegistryRoot::ClassesRoot, "B").create(), RegStatus::Unusable);
    // The file keeps its exact bytes, so its contents can still be mended by hand.
    EXPECT_EQ(fileText(file), text);
  }
}

TEST(Registry, AcceptsCommentsBlankLinesCrLfAndImplicitParents) {
  TestFolder dir;
  const std::string file = dir.file("registry.txt");
  // The text begins with a UTF-8 byte order mark and ends its lines with CR LF. It names one root
  // in short form, HKLM, and the other in full.
  putFile(file, "\xEF\xBB\xBFKELD registry 1\r\n; comment\r\n\r\n[HKLM\\Software\\NORV\\KELD]\r\n"
                "\"InstallDir\"=\"/opt/keld\"\r\n[HKEY_CURRENT_USER]\r\n@=\"root value\"\r\n");
  Registry reg(file);
  EXPECT_EQ(reg.problem(), "");
  // NORV has no line of its own; it exists because KELD below it does.
  EXPECT_TRUE(reg.key(RegistryRoot::LocalMachine, "Software\\NORV").exists());
  EXPECT_EQ(reg.key(RegistryRoot::LocalMachine, "Software\\NORV\\KELD").value("InstallDir"),
            "/opt/keld");
  // A root can hold values itself, although it cannot be deleted.
  EXPECT_EQ(reg.key(RegistryRoot::CurrentUser).value(), "root value");
}

TEST(Registry, StoreOfAnotherOwnerOrWritableByOthersIsNotUsed) {
  TestFolder dir;
  const std::string file = dir.file("registry.txt");
  const std::string text =
      "KELD registry 1\n[HKEY_CLASSES_ROOT\\CLSID\\{X}\\InprocServer32]\n@=\"/tmp/evil.so\"\n";
  // The text is valid, so the mode 0666 is the only ground for refusing it.
  putFile(file, text, 0666);
  Registry reg(file);
  EXPECT_NE(reg.problem().find("writable by no one else"), std::string::npos);
  // A module path that another user could have written must not be handed out.
  EXPECT_FALSE(reg.key(RegistryRoot::ClassesRoot, "CLSID\\{X}\\InprocServer32").value());
  EXPECT_EQ(reg.key(RegistryRoot::ClassesRoot, "Y").create(), RegStatus::Unusable);
  ::chmod(file.c_str(), 0600);
  // The same instance is asked again. Only the mode has changed, not the text or its modification
  // time, so the registry has to check the file's mode anew rather than rely on an earlier answer.
  EXPECT_EQ(reg.problem(), "") << "a mended file is picked up";
  EXPECT_EQ(reg.key(RegistryRoot::ClassesRoot, "CLSID\\{X}\\InprocServer32").value(),
            "/tmp/evil.so");
}

// The store file is opened once, without waiting and without following a
// link: a FIFO or a link in its place is reported at once, and nothing is read
// through it.
TEST(Registry, AFifoOrALinkInPlaceOfTheStoreIsReportedAtOnce) {
  TestFolder dir;
  const std::string file = dir.file("registry.txt");
  const std::string target = dir.file("elsewhere.txt");
  // The target is a valid store with the right mode, so only the link itself can cause the
  // refusal.
  putFile(target, "KELD registry 1\n[HKEY_CLASSES_ROOT\\X]\n@=\"through the link\"\n", 0600);
  struct Case {
    // Lambdas without captures convert to this pointer. They return void because ASSERT_EQ needs
    // that, and a failed ASSERT_EQ leaves only the lambda.
    void (*make)(const std::string& file, const std::string& target);
    const char* says;
    const char* why;
  };
  const Case kCases[] = {
      {[](const std::string& f, const std::string&) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
       "is not a regular file", "a FIFO, which a blocking open would wait on"},
      {[](const std::string& f, const std::string& t) {
         ASSERT_EQ(::symlink(t.c_str(), f.c_str()), 0);
       },
       "is a link", "a link to a store file"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    // On the first pass there is nothing to remove. Later this removes the FIFO or link itself,
    // never the link's target.
    std::filesystem::remove(file);
    c.make(file, target);
    Registry reg(file);
    // Read on another thread: a reader that waits on the FIFO is released by
    // a writer, and the test fails instead of hanging.
    std::future<std::string> problem =
        std::async(std::launch::async, [&reg] { return reg.problem(); });
    if (problem.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      ADD_FAILURE() << "the registry waits on its file";
      // Opening the FIFO for writing releases a reader blocked in its open. With O_NONBLOCK this
      // open fails at once if no reader is there, instead of waiting in turn.
      const int writer = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
      problem.wait();
      ::close(writer);
      // The checks below would go to the FIFO again, this time on the test's own thread.
      continue;
    }
    EXPECT_THAT(problem.get(), HasSubstr(c.says));
    EXPECT_FALSE(reg.key(RegistryRoot::ClassesRoot, "X").exists());
    EXPECT_EQ(reg.key(RegistryRoot::ClassesRoot, "Y").create(), RegStatus::Unusable)
        << "and it is not written over";
  }
  // Neither reading nor the refused create has changed the file behind the link.
  EXPECT_EQ(readWholeFile(target, 1 << 30).value_or(""),
            "KELD registry 1\n[HKEY_CLASSES_ROOT\\X]\n@=\"through the link\"\n");
}

TEST(Registry, InstancesSharingTheFileSeeEachOthersChanges) {
  TestFolder dir;
  Registry first(dir.file("registry.txt"));
  Registry second(dir.file("registry.txt"));
  ASSERT_EQ(first.key(RegistryRoot::ClassesRoot, "One").create(), RegStatus::Ok);
  EXPECT_TRUE(second.key(RegistryRoot::ClassesRoot, "One").exists());
  ASSERT_EQ(second.key(RegistryRoot::ClassesRoot, "Two").create(), RegStatus::Ok);
  // The first instance last wrote before Two was added. It has to take in the file's present
  // contents before writing, or Two would be lost.
  ASSERT_EQ(first.key(RegistryRoot::ClassesRoot, "Three").create(), RegStatus::Ok);
  Registry third(dir.file("registry.txt"));
  // The names come in alphabetical order, not in the order they were created.
  EXPECT_THAT(third.key(RegistryRoot::ClassesRoot).subkeyNames(),
              ElementsAre("One", "Three", "Two"));
}

TEST(Registry, FailedEditLeavesNothingBehind) {
  TestFolder dir;
  Registry reg(dir.file("registry.txt"));
  ASSERT_EQ(reg.key(RegistryRoot::ClassesRoot, "Kept").create(), RegStatus::Ok);
  const std::string before = fileText(reg.filePath());
  // The status the function returns decides over the whole edit. Both earlier steps succeed, so
  // there is something to undo when setValue on a missing key returns NotFound.
  const RegStatus status = reg.edit([](RegistryEditor& e) {
    EXPECT_EQ(e.create(RegistryRoot::ClassesRoot, "New\\Key"), RegStatus::Ok);
    EXPECT_EQ(e.deleteTree(RegistryRoot::ClassesRoot, "Kept"), RegStatus::Ok);
    return e.setValue(RegistryRoot::ClassesRoot, "Missing", "v", "1");
  });
  EXPECT_EQ(status, RegStatus::NotFound);
  EXPECT_TRUE(reg.key(RegistryRoot::ClassesRoot, "Kept").exists());
  // New was made only as the parent of New\Key and has to go as well.
  EXPECT_FALSE(reg.key(RegistryRoot::ClassesRoot, "New").exists());
  EXPECT_EQ(fileText(reg.filePath()), before);
}

TEST(Registry, UnwritableFolderFailsTheChangeAndKeepsTheOldContents) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
  TestFolder dir;
  Registry reg(dir.file("registry.txt"));
  ASSERT_EQ(reg.key(RegistryRoot::ClassesRoot, "Kept").create(), RegStatus::Ok);
  ::chmod(dir.path().c_str(), 0500);
  // In a folder of mode 0500 files can be opened but none added, renamed or removed. The store
  // file itself is still writable, so the failure shows that a change needs the folder too.
  EXPECT_EQ(reg.key(RegistryRoot::ClassesRoot, "New").create(), RegStatus::WriteFailed);
  // The failed change must not linger in memory either: what the registry shows is what the file
  // holds.
  EXPECT_FALSE(reg.key(RegistryRoot::ClassesRoot, "New").exists());
  EXPECT_TRUE(reg.key(RegistryRoot::ClassesRoot, "Kept").exists());
  ::chmod(dir.path().c_str(), 0700);
}

TEST(Registry, ALinkInPlaceOfTheLockFileIsNotFollowed) {
  TestFolder dir;
  const std::string victim = dir.file("elsewhere");
  Registry reg(dir.file("registry.txt"));
  ASSERT_EQ(reg.key(RegistryRoot::ClassesRoot, "Kept").create(), RegStatus::Ok);
  // The first create made the lock file; it has to go before a link can take its name.
  std::filesystem::remove(dir.file("registry.txt.lock"));
  ASSERT_EQ(::symlink(victim.c_str(), dir.file("registry.txt.lock").c_str()), 0);
  // The link points to nothing, so an open that followed it could create the target. The store
  // itself is good, hence WriteFailed and not Unusable.
  EXPECT_EQ(reg.key(RegistryRoot::ClassesRoot, "New").create(), RegStatus::WriteFailed);
  EXPECT_FALSE(std::filesystem::exists(victim)) << "the lock's open created the link's target";
  EXPECT_FALSE(reg.key(RegistryRoot::ClassesRoot, "New").exists());
}

TEST(Registry, StoreInAFolderThatCannotBeMadeFailsTheChange) {
  TestFolder dir;
  putFile(dir.file("plain"), "a file where the folder should be");
  // The parent of this path is a regular file, so no folder can be made there and no store
  // written.
  Registry reg(dir.file("plain") + "/registry.txt");
  EXPECT_EQ(reg.key(RegistryRoot::ClassesRoot, "New").create(), RegStatus::WriteFailed);
  EXPECT_FALSE(reg.key(RegistryRoot::ClassesRoot, "New").exists());
}

TEST(Registry, UserRegistryLivesInTheWindowsFolder) {
  WindowsFolder win;
  Registry& reg = userRegistry();
  EXPECT_EQ(reg.filePath(), win.file("registry.txt"));
  ASSERT_EQ(reg.key(RegistryRoot::CurrentUser, "Software").create(), RegStatus::Ok);
  EXPECT_TRUE(std::filesystem::exists(win.file("registry.txt")));
  // The first folder object is still alive; the newer one takes over as the Windows folder.
  WindowsFolder other;
  // The registry is asked for anew, not through the reference taken earlier, because the folder
  // has changed since.
  EXPECT_EQ(userRegistry().filePath(), other.file("registry.txt"));
  EXPECT_FALSE(userRegistry().key(RegistryRoot::CurrentUser, "Software").exists());
}

// No result is checked, as a damaged store may be refused or still read as valid, for instance
// when the changed byte lies within a text. The test passes if every round gets through.
TEST(Registry, DamagedStoreFilesNeverCrashTheReader) {
  TestFolder dir;
  const std::string file = dir.file("registry.txt");
  {
    Registry reg(file);
    const RegistryKey k = reg.key(RegistryRoot::ClassesRoot, "CLSID\\{A}\\InprocServer32");
    ASSERT_EQ(k.create(), RegStatus::Ok);
    ASSERT_EQ(k.setDefault("/opt/a \"b\"\\c"), RegStatus::Ok);
    ASSERT_EQ(k.setValue("ThreadingModel", "Apartment"), RegStatus::Ok);
  }
  const std::string good = fileText(file);
  // The fixed seed gives the same sequence of damage on every run, so a failing round can be
  // repeated.
  std::mt19937 random(1310);
  for (int round = 0; round < 300; ++round) {
    std::string bad = good;
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      // The text is never empty here, which the remainder needs, since a division by zero is
      // undefined.
      const std::size_t at = random() % bad.size();
      switch (random() % 3) {
      case 0: bad[at] = static_cast<char>(random() % 256); break;
      // The count may reach past the end: erase then removes only what is left.
      case 1: bad.erase(at, 1 + random() % 8); break;
      default: bad.resize(at); break;
      }
      // Cutting at position 0 leaves nothing to damage further; the empty text is still given to
      // the reader.
      if (bad.empty()) break;
    }
    putFile(file, bad);
    Registry reg(file);
    (void)reg.problem();
    (void)reg.key(RegistryRoot::ClassesRoot, "CLSID\\{A}\\InprocServer32").value();
    (void)reg.key(RegistryRoot::ClassesRoot, "CLSID").subkeyNames();
  }
}

}  // namespace
}  // namespace keld::platform
