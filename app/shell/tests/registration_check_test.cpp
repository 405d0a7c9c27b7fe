// The registry wrappers and the engine registration check, with a registry
// of the test's own and a program folder holding the engine library and the
// registration tool.
#include "app/shell/registration_check.h"

#include <filesystem>
#include <fstream>

#include "app/util/tests/app_test_support.h"
#include "keld_test_paths.h"
#include "platform/automation.h"
#include "platform/registry.h"

namespace keld::app {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedPrompt;
using testing::TestFolder;

// The engine name is the stem of the other names these tests use: the library libKELD1310.so and
// the class KELD1310.Engine.
const char* const kEngine = "KELD1310";

class Registration : public testing::ProgramTest {
 protected:
  // The library is a real copy, so a test can delete or overwrite it without touching the built
  // one. The tool is only linked, and removing keldreg from the folder removes the link and not
  // the tool.
  void SetUp() override {
    ProgramTest::SetUp();
    fs::copy_file(KELD_ENGINE_LIBRARY, library());
    // copy_file carries over the permission bits of its source, so they are set here to a known
    // state that the owner can read, write and execute.
    fs::permissions(library(), fs::perms::owner_all);
    fs::create_symlink(KELD_REGISTRATION_TOOL, program_.path() + "/keldreg");
  }
  std::string library() const { return engineLibraryPath(kEngine, program_.path()); }
  // Registers a library of the engine with the tool, as the user would.
  void registerLibrary(const std::string& path) {
    const std::string command = std::string(KELD_REGISTRATION_TOOL) + " -s '" + path + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  // Runs the check once with its answers scripted in the order the boxes appear. The recorded
  // boxes replace the caller's vector rather than adding to it, so one vector can serve several
  // calls.
  bool check(std::vector<int> answers, std::vector<testing::Box>* boxes = nullptr) {
    ScriptedPrompt prompt(std::move(answers));
    const bool ok = fn_bCheckEngineRegistered(kEngine, program_.path());
    if (boxes) *boxes = prompt.boxes;
    return ok;
  }
  TestFolder program_, elsewhere_;
};

TEST_F(Registration, WrappersReadStringsAndAlwaysClose) {
  auto& reg = platform::userRegistry();
  auto key = reg.key(platform::RegistryRoot::ClassesRoot, "Sample.Id\\CLSID");
  ASSERT_EQ(key.create(), platform::RegStatus::Ok);
  // The explicit length of 8 counts {1}, the NUL and tail. Without it the string would end at the
  // NUL and the cut on reading would not be tested.
  ASSERT_EQ(key.setDefault(std::string("{1}\0tail", 8)), platform::RegStatus::Ok);
  std::uint32_t k = 0;
  ASSERT_TRUE(fn_bRegOpenKey(kHkeyClassesRoot, "sample.id\\clsid", k)) << "case-blind names";
  std::string value = "old";
  EXPECT_TRUE(fn_bRegQueryString(k, "", value));
  EXPECT_EQ(value, "{1}") << "cut at the embedded NUL";
  value = "old";
  // A failed query must leave the caller's string alone, which is why value is set to a known text
  // again before the call.
  EXPECT_FALSE(fn_bRegQueryString(k, "missing", value));
  EXPECT_EQ(value, "old");
  EXPECT_TRUE(fn_bRegCloseKey(k));
  EXPECT_FALSE(fn_bRegCloseKey(k));
  EXPECT_FALSE(fn_bRegQueryString(k, "", value)) << "a closed key reads nothing";
  EXPECT_FALSE(fn_bRegOpenKey(kHkeyClassesRoot, "no.such\\clsid", k));
  EXPECT_FALSE(fn_bRegOpenKey(0x80000001u, "Sample.Id\\CLSID", k)) << "only the class root";

  // A class entry without its server entry gives no path.
  EXPECT_EQ(fn_sInprocServerPath("Sample.Id"), "");
  // The path is found in two hops: Sample.Id\CLSID gives {1}, and CLSID\{1}\InprocServer32 gives
  // the library. The first hop works only because the stored value is cut at its NUL; the whole
  // text would name no key here.
  ASSERT_EQ(reg.key(platform::RegistryRoot::ClassesRoot, "CLSID\\{1}\\InprocServer32")
                .create(),
            platform::RegStatus::Ok);
  ASSERT_EQ(reg.key(platform::RegistryRoot::ClassesRoot, "CLSID\\{1}\\InprocServer32")
                .setDefault("/x/libSample.so"),
            platform::RegStatus::Ok);
  EXPECT_EQ(fn_sInprocServerPath("Sample.Id"), "/x/libSample.so");
  EXPECT_EQ(fn_sInprocServerPath("Missing.Id"), "");
}

TEST_F(Registration, EngineRegisteredElsewhereGetsTheQuestion) {
  const std::string other = elsewhere_.path() + "/libKELD1310.so";
  fs::copy_file(KELD_ENGINE_LIBRARY, other);
  fs::permissions(other, fs::perms::owner_all);
  registerLibrary(other);
  std::vector<testing::Box> boxes;
  EXPECT_FALSE(check({platform::kIdNo}, &boxes));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Program Registration Details");
  EXPECT_EQ(boxes[0].flags, platform::kMbYesNo);
  // The command names the library in the program folder, not the one registered elsewhere, since
  // following it has to move the registration here.
  EXPECT_EQ(boxes[0].text,
            "The calculation engine is not correctly registered.\r\n"
            "Either select 'Yes' for the program to attempt to register the files for you\r\n\r\n"
            "\tOR\r\n\r\n"
            "Select 'No' and issue the following command and then restart the program:\r\n\r\n"
            "\t" + program_.path() + "/keldreg " + library() + "\r\n\r\n");
  // Both sides are made canonical so that the files are compared and not the spelling of their
  // paths.
  EXPECT_EQ(fs::canonical(fn_sEngineDllPath(kEngine)), fs::canonical(other)) << "left as it was";
}

TEST_F(Registration, RegisteredThroughALinkIsAccepted) {
  registerLibrary(library());
  // Point the server entry at a link to the program folder's library.
  const std::string link = elsewhere_.path() + "/engine-link.so";
  // The link has another folder and another file name than the library, so comparing the path
  // texts would reject it.
  fs::create_symlink(library(), link);
  std::uint32_t k = 0;
  ASSERT_TRUE(fn_bRegOpenKey(kHkeyClassesRoot, "KELD1310.Engine\\clsid", k));
  std::string clsid;
  ASSERT_TRUE(fn_bRegQueryString(k, "", clsid));
  fn_bRegCloseKey(k);
  ASSERT_EQ(platform::userRegistry()
                .key(platform::RegistryRoot::ClassesRoot, "CLSID\\" + clsid + "\\InprocServer32")
                .setDefault(link),
            platform::RegStatus::Ok);
  // The path comes back as it was stored, with the link unresolved. The check that follows
  // therefore has to look through the link itself, and it passes with no answer scripted.
  EXPECT_EQ(fn_sEngineDllPath(kEngine), link);
  EXPECT_TRUE(check({}));
}

TEST_F(Registration, NotRegisteredNoYesAndAFailingRegistration) {
  EXPECT_EQ(fn_sEngineDllPath(kEngine), "");
  EXPECT_FALSE(check({platform::kIdNo}));
  EXPECT_EQ(fn_sEngineDllPath(kEngine), "") << "No registers nothing";

  EXPECT_TRUE(check({platform::kIdYes}));
  EXPECT_EQ(fs::canonical(fn_sEngineDllPath(kEngine)), fs::canonical(library()));
  platform::Ref<platform::Unknown> engine;
  // Creating the object shows that the new entries lead to a loadable library, which the path
  // comparison alone does not.
  EXPECT_TRUE(platform::succeeded(platform::createObject("KELD1310.Engine", engine)));
  engine.reset();
  EXPECT_TRUE(check({})) << "now registered from the program folder";
}

TEST_F(Registration, FailingRegistrationShowsTheToolsMessage) {
  fs::remove(library());
  // A text file under the library's name keeps the path valid while making the registration itself
  // fail.
  std::ofstream(library()) << "not a library";
  fs::permissions(library(), fs::perms::owner_read | fs::perms::owner_write);
  std::vector<testing::Box> boxes;
  // The first answer accepts the registration and the second closes the message that reports its
  // failure, hence two boxes.
  EXPECT_FALSE(check({platform::kIdYes, platform::kIdOk}, &boxes));
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].title, "Program Registration Details");
  EXPECT_NE(boxes[1].text.find("could not be registered"), std::string::npos);
  EXPECT_NE(boxes[1].text.find("exit code 3"), std::string::npos) << boxes[1].text;
  EXPECT_NE(boxes[1].text.find("keldreg:"), std::string::npos) << "the tool's own message";

  // No tool at all.
  fs::remove(program_.path() + "/keldreg");
  EXPECT_FALSE(check({platform::kIdYes, platform::kIdOk}, &boxes));
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[1].text.find("cannot start"), std::string::npos) << boxes[1].text;
}

}  // namespace
}  // namespace keld::app
