/*
 * Runs registration scripts against a registry whose store file lies in a test folder, and checks
 * what each run leaves there. A script's text, a mode and a set of replacements go into
 * applyRegistrationScript; the outcome is read back through key handles, or through valueAt for
 * keys below HKEY_CLASSES_ROOT. A run that fails gives an error code and leaves a description in
 * the error info, which has to be taken before another run. The folder is declared ahead of the
 * registry in it, so it is destroyed after it.
 */
#include "platform/registration.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/atomic_file.h"
#include "platform/error_info.h"
#include "platform/tests/test_folder.h"

namespace keld::platform {
namespace {

using test::TestFolder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The shape of a server class's script: ProgIDs with and without version,
// the class key below a CLSID key that is never removed.
constexpr std::string_view kClassScript = R"(
HKEY_CLASSES_ROOT
{
  key KELD1310.Engine.1 = "Engine Class"
  {
    key CLSID = "{995D4718-9287-477b-B52E-912620AFFD27}"
  }
  key KELD1310.Engine = "Engine Class"
  {
    key CLSID = "{995D4718-9287-477b-B52E-912620AFFD27}"
    key CurVer = "KELD1310.Engine.1"
  }
  keep CLSID
  {
    whole "{995D4718-9287-477b-B52E-912620AFFD27}" = "Engine Class"
    {
      key ProgID = "KELD1310.Engine.1"
      key VersionIndependentProgID = "KELD1310.Engine"
      whole Programmable
      key InprocServer32 = "%MODULE%"
      {
        value ThreadingModel = "Apartment"
      }
      key TypeLib = "{00E66D34-0851-497d-A5C6-3498EB34EB8A}"
    }
  }
}
)";

// Names stand here without their percent signs: %MODULE% in the script becomes this path, which is
// then the default value of InprocServer32.
const ScriptReplacements kModule = {{"MODULE", "/opt/keld/libKELD1310.so"}};

// Left out, the name asks for the key's default value. A value that is not set gives nullopt,
// which compares unequal to any text, so a missing value fails the check instead of throwing.
std::optional<std::string> valueAt(Registry& reg, const std::string& path,
                                   std::string_view name = {}) {
  return reg.key(RegistryRoot::ClassesRoot, path).value(name);
}

TEST(RegistrationScript, RegisteringWritesEveryKeyAndValue) {
  TestFolder dir;
  Registry reg(dir.file("registry.txt"));
  ASSERT_EQ(applyRegistrationScript(reg, kClassScript, RegistrationMode::Register, kModule), S_OK);

  // The script spells this key with 477b and the path here has 477B: the lookups work because key
  // names ignore case. Value texts keep their case, so they are compared with 477b.
  const std::string cls = "CLSID\\{995D4718-9287-477B-B52E-912620AFFD27}";
  EXPECT_EQ(valueAt(reg, "KELD1310.Engine.1"), "Engine Class");
  EXPECT_EQ(valueAt(reg, "KELD1310.Engine.1\\CLSID"), "{995D4718-9287-477b-B52E-912620AFFD27}");
  EXPECT_EQ(valueAt(reg, "KELD1310.Engine\\CurVer"), "KELD1310.Engine.1");
  EXPECT_EQ(valueAt(reg, cls), "Engine Class");
  EXPECT_EQ(valueAt(reg, cls + "\\ProgID"), "KELD1310.Engine.1");
  EXPECT_EQ(valueAt(reg, cls + "\\VersionIndependentProgID"), "KELD1310.Engine");
  // The script gives Programmable no text, so only its existence can show that it was written.
  EXPECT_TRUE(reg.key(RegistryRoot::ClassesRoot, cls + "\\Programmable").exists());
  EXPECT_FALSE(valueAt(reg, cls + "\\Programmable")) << "an empty key";
  EXPECT_EQ(valueAt(reg, cls + "\\InprocServer32"), "/opt/keld/libKELD1310.so");
  EXPECT_EQ(valueAt(reg, cls + "\\InprocServer32", "ThreadingModel"), "Apartment");
  EXPECT_EQ(valueAt(reg, cls + "\\TypeLib"), "{00E66D34-0851-497d-A5C6-3498EB34EB8A}");
}

TEST(RegistrationScript, UnregisteringRemovesTheClassButKeepsSharedKeys) {
  TestFolder dir;
  Registry reg(dir.file("registry.txt"));
  // This handle is taken before any key exists and used after both runs, since a handle looks at
  // the registry anew on each call.
  const RegistryKey root = reg.key(RegistryRoot::ClassesRoot);
  // Another class below CLSID gives the script's "keep CLSID" something to lose: removing CLSID
  // with its contents would take this key along.
  ASSERT_EQ(root.subkey("CLSID\\{0000AAAA-0000-0000-0000-000000000001}").create(), RegStatus::Ok);
  ASSERT_EQ(applyRegistrationScript(reg, kClassScript, RegistrationMode::Register, kModule), S_OK);
  // Another program has added a verb under the version-independent ProgID.
  ASSERT_EQ(root.subkey("KELD1310.Engine\\Shell").create(), RegStatus::Ok);

  ASSERT_EQ(applyRegistrationScript(reg, kClassScript, RegistrationMode::Unregister, kModule),
            S_OK);
  // This ProgID held nothing but the script's own CLSID subkey, so nothing keeps it in place.
  EXPECT_FALSE(root.subkey("KELD1310.Engine.1").exists());
  EXPECT_FALSE(root.subkey("CLSID\\{995D4718-9287-477B-B52E-912620AFFD27}").exists())
      << "the class key is removed whole";
  EXPECT_THAT(root.subkey("CLSID").subkeyNames(),
              ElementsAre("{0000AAAA-0000-0000-0000-000000000001}"))
      << "the CLSID key and other classes stay";
  // The script's own subkeys, CLSID and CurVer, are gone; only the added Shell holds the ProgID
  // key in place.
  EXPECT_THAT(root.subkey("KELD1310.Engine").subkeyNames(), ElementsAre("Shell"))
      << "a key that still holds another's subkey stays";

  ASSERT_EQ(applyRegistrationScript(reg, kClassScript, RegistrationMode::Unregister, kModule), S_OK)
      << "unregistering twice finds nothing to remove";
}

TEST(RegistrationScript, RegisteringAgainReplacesWholeKeysExactly) {
  TestFolder dir;
  Registry reg(dir.file("registry.txt"));
  const std::string cls = "CLSID\\{995D4718-9287-477B-B52E-912620AFFD27}";
  // The script never mentions LocalServer32. It must vanish because the class key is marked
  // "whole", which clears the key before it is written again; merging would keep it.
  ASSERT_EQ(reg.key(RegistryRoot::ClassesRoot, cls + "\\LocalServer32").create(), RegStatus::Ok);
  ASSERT_EQ(applyRegistrationScript(reg, kClassScript, RegistrationMode::Register, kModule), S_OK);
  EXPECT_FALSE(reg.key(RegistryRoot::ClassesRoot, cls + "\\LocalServer32").exists())
      << "a stale key of an older registration is gone";
  // Registering over existing keys is no error: the new module path replaces the old one.
  ASSERT_EQ(applyRegistrationScript(reg, kClassScript, RegistrationMode::Register,
                                    {{"MODULE", "/usr/lib/keld/libKELD1310.so"}}),
            S_OK);
  EXPECT_EQ(valueAt(reg, cls + "\\InprocServer32"), "/usr/lib/keld/libKELD1310.so");
}

TEST(RegistrationScript, ReplacesNamesInNamesAndTexts) {
  TestFolder dir;
  Registry reg(dir.file("registry.txt"));
  // Replacements work in key names, value names, quoted texts and bare words alike, and %% stands
  // for one percent sign. With APP as KELD, "100%% of %APP%" becomes "100% of KELD".
  const char* script =
      "HKCU { key %APP% = \"100%% of %APP%\" { value \"Path %APP%\" = %DIR%/bin } }";
  ASSERT_EQ(applyRegistrationScript(reg, script, RegistrationMode::Register,
                                    {{"APP", "KELD"}, {"DIR", "/opt/keld"}}),
            S_OK);
  const RegistryKey key = reg.key(RegistryRoot::CurrentUser, "KELD");
  EXPECT_EQ(key.value(), "100% of KELD");
  EXPECT_EQ(key.value("Path KELD"), "/opt/keld/bin");
}

TEST(RegistrationScript, AScriptThatCannotBeParsedChangesNothing) {
  struct Case {
    const char* script;
    // Counted from 1 within this script alone, and looked for in the error's description.
    const char* line;
    const char* why;
  };
  const Case kCases[] = {
      {"HKEY_NOWHERE { key A }", "line 1", "an unknown root"},
      {"HKCR key A", "line 1", "no brace after the root"},
      {"HKCR {\n key A\n", "line 3", "an unclosed block"},
      {"HKCR {\n make A\n}", "line 2", "an unknown keyword"},
      {"HKCR {\n key \"A\\B\"\n}", "line 2", "a backslash in a key name"},
      {"HKCR {\n key \"\"\n}", "line 2", "an empty key name"},
      {"HKCR {\n value V\n}", "line 3", "a value without its text"},
      {"HKCR {\n value V = x { key A }\n}", "line 2", "a value holding keys"},
      {"HKCR {\n key A = \"open\n}", "line 2", "an unclosed quote"},
      {"HKCR {\n key A = \"a \\q\"\n}", "line 2", "an unknown escape"},
      {"HKCR {\n key A = %UNKNOWN%\n}", "line 2", "an unknown replacement"},
      {"HKCR {\n key A = 50%\n}", "line 2", "a lone percent sign"},
      {"HKCR {\n key A = \n}", "line 3", "no text after '='"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    TestFolder dir;
    Registry reg(dir.file("registry.txt"));
    // A first key puts contents into the store, so that the comparison at the end has something to
    // compare.
    ASSERT_EQ(reg.key(RegistryRoot::ClassesRoot, "Before").create(), RegStatus::Ok);
    const std::string before = readWholeFile(reg.filePath(), 1 << 30).value_or("");
    // The added line moves the fault down by one, so the run with this script is checked for its
    // result only, not for the line.
    const std::string script = std::string("HKCR { key Z }\n") + c.script;
    // The first line is valid: the error must stop the whole script.
    clearErrorInfo();
    EXPECT_EQ(applyRegistrationScript(reg, c.script, RegistrationMode::Register, kModule),
              E_INVALIDARG);
    // The info was cleared before the run, so it cannot stem from an earlier case.
    const std::optional<ErrorInfo> info = takeErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_THAT(info->description, HasSubstr(c.line));
    EXPECT_EQ(applyRegistrationScript(reg, script, RegistrationMode::Register, kModule),
              E_INVALIDARG);
    EXPECT_FALSE(reg.key(RegistryRoot::ClassesRoot, "Z").exists());
    EXPECT_EQ(readWholeFile(reg.filePath(), 1 << 30).value_or(""), before);
  }
}

TEST(RegistrationScript, ReportsARegistryThatCannotBeUsed) {
  TestFolder dir;
  const std::string file = dir.file("registry.txt");
  {
    Registry reg(file);
    ASSERT_EQ(reg.key(RegistryRoot::ClassesRoot, "A").create(), RegStatus::Ok);
  }
  std::string text = readWholeFile(file, 1 << 30).value();
  // Mode 0600 matters: a store that others may write is refused for that reason, and the bad line
  // would not be what is reported.
  writeFileAtomically(file, text + "garbage line\n", 0600);
  Registry reg(file);
  // The script itself is valid, so the code differs from the E_INVALIDARG of a script that cannot
  // be parsed.
  EXPECT_EQ(applyRegistrationScript(reg, kClassScript, RegistrationMode::Register, kModule),
            REGDB_E_READREGDB);
  const std::optional<ErrorInfo> info = takeErrorInfo();
  ASSERT_TRUE(info);
  EXPECT_THAT(info->description, HasSubstr("line 3"));
}

} // namespace
} // namespace keld::platform
