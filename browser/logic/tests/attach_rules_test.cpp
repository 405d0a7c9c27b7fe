// The attach rules: program keys by extension, folders, the installed
// version and its folder, version numbers, databank checks, watched items.

#include <gtest/gtest.h>

#include "browser/logic/attach_rules.h"
#include "browser/logic/tests/browser_test_support.h"

namespace keld::browser {
namespace attach_rules_test {

using testing::OwnRegistry;
using testing::TempFolder;

// Runs the attach rules as free functions on literal inputs and compares exact results, with no
// browser core involved. Tests that need an installation build one: OwnRegistry stands in for the
// user's registry and TempFolder for the program folder. The two rules meet at the program key,
// which the extension gives, the registry lookup refines to an installed version, and the version
// and databank rules then read. Every test makes its own data, so they can run in any order.
TEST(AttachRules, ProgramKeyByExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"/cases/air.KDI", "KELD"}, {"air.kdi", "KELD"},         {"x.Qri", "QORT"},
      {"x.gri", "GIRD"},          {"x.FUI", "FURN"},           {"x.wsi", "WESK"},
      {"x.vri", "VRAN"},          {"x.tli", "TOLM"},           {"x.kdf", kNoProgram},
      {"/a.b/case", kNoProgram},  {"noextension", kNoProgram}, {"", kNoProgram}};
  for (const auto& [path, key] : cases) EXPECT_EQ(programKeyOfPath(path), key) << path;
  // The extension is cut from the whole path, so a dot in a folder name counts. The result
  // "b/case" matches no program, which is why "/a.b/case" above gives kNoProgram.
  EXPECT_EQ(fn_sGetExtension("/a.b/case"), "b/case");
  // Without a dot the whole text comes back rather than an empty one.
  EXPECT_EQ(fn_sGetExtension("plain"), "plain");
}

TEST(AttachRules, SplitFolder) {
  // Both outputs start with leftovers, so a call that failed to write one of them would show.
  std::string folder = "old";
  std::int32_t position = 9;
  sb_SplitFolder("/cases/run/air.KDI", folder, position);
  EXPECT_EQ(folder, "/cases/run/");
  // The position counts from 1 and is that of the last slash: "/cases/run/" has 11 characters.
  // Without a slash it is 0, as the second call shows.
  EXPECT_EQ(position, 11);
  sb_SplitFolder("air.KDI", folder, position);
  EXPECT_EQ(folder, "");
  EXPECT_EQ(position, 0);
}

// In these cases the last two characters give the minor number and the one before them the major:
// KELD1310 reads as 3 and 10, and "19" has nothing left for the major. Text that is no number
// counts as 0, so the "A0" of KELD13A0 gives minor 0 while the major stays 3.
TEST(AttachRules, VersionNumbers) {
  const struct {
    const char* key;
    int major, minor;
  } cases[] = {{"KELD1310", 3, 10}, {"KELD1320", 3, 20}, {"KELD", 0, 0},
               {"QORT", 0, 0},      {"19", 0, 19},        {"", 0, 0},
               {"KELD13A0", 3, 0}};
  for (const auto& c : cases) {
    const auto v = versionNumbers(c.key);
    EXPECT_EQ(v.major, c.major) << c.key;
    EXPECT_EQ(v.minor, c.minor) << c.key;
  }
}

TEST(AttachRules, InstallFolderTakesTheGreatestMatchingSubkey) {
  OwnRegistry reg;
  reg.classes("Software\\Pellmark\\NORV\\KELD1310\\InstallLoc").setDefault("/opt/keld1310");
  reg.classes("Software\\Pellmark\\NORV\\KELD1320\\InstallLoc").setDefault("/opt/keld1320");
  // The number 1400 would beat 1320, but the lower-case name must not match the key KELD, so this
  // folder may not be returned.
  reg.classes("Software\\Pellmark\\NORV\\keld1400\\InstallLoc").setDefault("/opt/lower");
  reg.classes("Software\\Pellmark\\NORV\\QORT\\InstallLoc").setDefault("/opt/qort");
  std::string key = "KELD";
  EXPECT_EQ(fn_sGetInstallFolder(key), "/opt/keld1320");
  // The key is also an output: it changes from the program's name to the full subkey whose folder
  // was returned.
  EXPECT_EQ(key, "KELD1320");
  // A subkey named exactly like the program key.
  key = "QORT";
  EXPECT_EQ(fn_sGetInstallFolder(key), "/opt/qort");
  EXPECT_EQ(key, "QORT");
  // Nothing registered for the program: the key stays and the folder is empty.
  key = "FURN";
  EXPECT_EQ(fn_sGetInstallFolder(key), "");
  EXPECT_EQ(key, "FURN");
}

TEST(AttachRules, MissingInstallationSaysWhatIsMissing) {
  TempFolder folder;
  EXPECT_EQ(missingInstallation("", "QORT"), "No installation of QORT is registered.");
  EXPECT_EQ(missingInstallation(folder.path(), "KELD"),
            "KELDDB.DAT was not found in " + folder.path() + ".");
  // The files are added one at a time because only the first one missing is named, KELDDB.DAT
  // before PPPDB.DAT. One byte of content is enough, as presence is what counts here.
  folder.write("KELDDB.DAT", "x");
  EXPECT_EQ(missingInstallation(folder.path(), "KELD"),
            "PPPDB.DAT was not found in " + folder.path() + ".");
  folder.write("PPPDB.DAT", "x");
  EXPECT_EQ(missingInstallation(folder.path(), "KELD"), "");
  EXPECT_EQ(compiledDatabankPath(folder.path(), "KELD"), folder.path() + "/KELDDB.DAT");
  // A file, or a missing folder, in place of the folder.
  EXPECT_EQ(missingInstallation(folder.file("KELDDB.DAT"), "KELD"),
            "KELDDB.DAT was not found in " + folder.file("KELDDB.DAT") + ".");
  EXPECT_EQ(missingInstallation("/no/such/folder", "KELD"),
            "KELDDB.DAT was not found in /no/such/folder.");
}

TEST(AttachRules, WatchedItemsPerProgram) {
  EXPECT_EQ(watchedItems("FURN").size(), 10u);
  EXPECT_EQ(watchedItems("FURN").back().record, 170);
  // The assertion on the size ends the test before the indexing below could read from an empty
  // list.
  ASSERT_EQ(watchedItems("KELD").size(), 1u);
  EXPECT_EQ(watchedItems("KELD")[0].record, 0);
  EXPECT_EQ(watchedItems("KELD")[0].item, 5);
  EXPECT_TRUE(reportingItems("KELD").empty());
  ASSERT_EQ(reportingItems("FURN").size(), 1u);
  EXPECT_EQ(watchedItems("WESK")[0].record, 102);
  EXPECT_TRUE(watchedItems("QORT").empty());
  // A program without a watch list still gives an empty list above, so callers can loop over
  // watchedItems without asking first.
  EXPECT_FALSE(hasWatchList("QORT"));
  EXPECT_TRUE(hasWatchList("WESK"));
}

}  // namespace attach_rules_test
}  // namespace keld::browser
