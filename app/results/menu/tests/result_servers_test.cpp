// The budget-cost and setting-plan servers with fake classes of the test's
// own in a registry of its own, their registration check, and the
// word-processor data sheet's checks.

#include "app/results/menu/result_servers.h"
#include "app/util/outside_components.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "app/results/menu/results_menu.h"
#include "app/util/services/case_names.h"
#include "app/util/services/word_processor.h"
#include <deque>
#include <tuple>

#include <gtest/gtest.h>

#include "app/util/program_state.h"
#include "platform/automation.h"
#include "platform/registry.h"
#include "platform/tests/test_folder.h"
#include "platform/ui.h"

namespace keld::app {
namespace {

namespace fs = std::filesystem;
using platform::test::TestFolder;

// One message box as the prompt hook received it, kept for the checks afterwards.
struct Box {
  std::string text, title;
  int flags;
};

// Records every box and answers from its script; a box the script does not
// expect fails the test.
class ScriptedPrompt {
 public:
  // Replaces the program's prompt for as long as the object lives. The hook holds a pointer to
  // this object, so it must stay where it was made until the destructor puts the old prompt back.
  explicit ScriptedPrompt(std::vector<int> answers = {}) : answers_(answers.begin(), answers.end()) {
    old_ = platform::setPrompt([this](const std::string& text, const std::string& title, int flags) {
      boxes.push_back({text, title, flags});
      // An unexpected box is reported as a failure but still gets its default button, so the code
      // under test runs on to its end.
      if (answers_.empty()) {
        ADD_FAILURE() << "unexpected box \"" << title << "\": " << text;
        return platform::defaultButton(flags);
      }
      const int a = answers_.front();
      answers_.pop_front();
      return a;
    });
  }
  // Restoring the earlier prompt lets tests use one of these per scope, one after another.
  ~ScriptedPrompt() { platform::setPrompt(old_); }
  std::vector<Box> boxes;

 private:
  // Used from front to back. Answers left over raise no failure, so tests that expect a box also
  // check the number of boxes.
  std::deque<int> answers_;
  platform::Prompt old_;
};

// A server object that records what it is given; it raises on Show when told.
class FakeServer final : public platform::Object, public platform::DispatchImpl<FakeServer> {
 public:
  // The objects are made by a class factory, out of the test's reach, so what they record is
  // static. SetUp must clear it, or one test would see the calls of the one before.
  static inline std::vector<std::string> log;
  static inline bool raise = false;
  static inline int made = 0;
  FakeServer() { ++made; }
  static const platform::DispatchTable<FakeServer>& dispatchTable() {
    // Built on first use and then shared by all objects of the class.
    static const platform::DispatchTable<FakeServer> table = [] {
      platform::DispatchTable<FakeServer> t;
      // Both properties write to the same log, so the log also shows the order in which they were
      // set.
      for (const char* name : {"IntoutFileName", "KELDPathName"})
        t.setter(name, [](FakeServer&, std::span<platform::Variant> a,
                          platform::Variant&) -> platform::HResult {
          log.push_back(a[0].toString().value_or(""));
          return platform::S_OK;
        });
      for (const char* name : {"Show_BudgetCost", "Show_SettingPlan", "Hide_BudgetCost"})
        t.method(name, [](FakeServer&, std::span<platform::Variant>,
                          platform::Variant&) -> platform::HResult {
          // Logged before the error is raised, so a refused call still leaves its entry.
          log.push_back("call");
          return raise ? platform::reportError(platform::E_FAIL, "refused") : platform::S_OK;
        });
      return t;
    }();
    return table;
  }

 protected:
  void* findInterface(const platform::Guid& iid) override {
    return offerInterfaces<platform::Dispatch>(this, iid);
  }
};

// The two identifiers differ, so each server can be registered and revoked without touching the
// other.
constexpr platform::Guid kBudgetClsid = platform::makeGuid("{3C1F0A77-5B2E-4D11-9A0C-7E8F90A1B2C3}");
constexpr platform::Guid kPlanClsid = platform::makeGuid("{3C1F0A78-5B2E-4D11-9A0C-7E8F90A1B2C3}");

// Runs the server commands against temporary folders for the program and the cases. Classes are
// registered in the registry and in this process, so no outside program is started.
class ResultServers : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first, because the folder, prefix and case stem set below are program state too.
    resetProgramState();
    gsProgramFolder = program_.path();
    gsProgPrefix = "KD";
    gsCaseStem = cases_.file("cooler");
    FakeServer::log.clear();
    FakeServer::raise = false;
    FakeServer::made = 0;
    // The budget-cost object is a global that outlives a command, so one kept by an earlier test
    // must be let go here.
    gobjBudgetCost.reset();
    resetResultsWindowServices();
  }
  void TearDown() override {
    // The kept object is released before its class is revoked.
    gobjBudgetCost.reset();
    platform::revokeClassObject(kBudgetClsid);
    platform::revokeClassObject(kPlanClsid);
    resetResultsWindowServices();
    resetProgramState();
  }
  static platform::RegistryKey key(const std::string& path) {
    return platform::userRegistry().key(platform::RegistryRoot::ClassesRoot, path);
  }
  // The class registered by identifier, with a local server path (empty:
  // no local server key), and made in this process.
  void registerClass(const char* progId, const platform::Guid& clsid, const std::string& server,
                     bool factory = true) {
    // Two steps lead from the name to an object: the registry turns the program identifier into a
    // class identifier, and the class object registered in this process makes the instance.
    auto id = key(std::string(progId) + "\\CLSID");
    // A failed ASSERT in this helper leaves only the helper; the calling test goes on.
    ASSERT_EQ(id.create(), platform::RegStatus::Ok);
    ASSERT_EQ(id.setDefault(clsid.toString()), platform::RegStatus::Ok);
    if (!server.empty()) {
      auto local = key("CLSID\\" + clsid.toString() + "\\LocalServer");
      ASSERT_EQ(local.create(), platform::RegStatus::Ok);
      ASSERT_EQ(local.setDefault(server), platform::RegStatus::Ok);
    }
    // Stopping here leaves a class that is registered by name but cannot be made, which is the
    // case of a missing server.
    if (!factory) return;
    auto f = platform::makeRef<platform::StandardClassFactory, platform::ClassFactory>(
        &platform::createInstanceOf<FakeServer>, static_cast<platform::ModuleLockCount*>(nullptr));
    ASSERT_EQ(platform::registerClassObject(clsid, f), platform::S_OK);
  }
  std::string program(const char* name) const { return program_.path() + "/" + name; }

  platform::test::WindowsFolder windowsFolder_;
  TestFolder program_, cases_, elsewhere_;
};

TEST_F(ResultServers, BudgetCostIsHandedTheResultsAndKept) {
  registerClass(kBudgetCostProgId, kBudgetClsid, program(kBudgetCostProgram));
  ScriptedPrompt prompt;
  sb_RunBudgetCost();
  // The results file and the program folder must arrive before the show call, so the log is
  // compared in order.
  EXPECT_EQ(FakeServer::log, (std::vector<std::string>{gsCaseStem + ".KDF", gsProgramFolder, "call"}));
  sb_RunBudgetCost();
  EXPECT_EQ(FakeServer::made, 1) << "the second use reuses the object";
  // The main window's unload hides it and lets it go.
  FakeServer::log.clear();
  // The log was cleared, so the single entry is the hide call: no property is set again on the way
  // out.
  sb_HideBudgetCost();
  EXPECT_EQ(FakeServer::log, std::vector<std::string>{"call"});
  EXPECT_FALSE(gobjBudgetCost);
}

// Unlike the budget-cost object this one is not kept, so two runs make two objects. Each run hands
// over only the results file before its call.
TEST_F(ResultServers, SettingPlanIsMadeAfreshEachTime) {
  registerClass(kSettingPlanProgId, kPlanClsid, "");  // no local server key: registered
  ScriptedPrompt prompt;
  sb_RunSettingPlan();
  sb_RunSettingPlan();
  EXPECT_EQ(FakeServer::made, 2);
  EXPECT_EQ(FakeServer::log,
            (std::vector<std::string>{gsCaseStem + ".KDF", "call", gsCaseStem + ".KDF", "call"}));
}

// Covers two different failures: a server that is there but refuses the call, and a class that is
// registered but cannot be made. The first gives a stop box and keeps the object; the second marks
// the component as missing.
TEST_F(ResultServers, FailuresHaveTheirMessages) {
  registerClass(kBudgetCostProgId, kBudgetClsid, program(kBudgetCostProgram));
  FakeServer::raise = true;
  {
    ScriptedPrompt prompt({platform::kIdOk});
    sb_RunBudgetCost();
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].text, "Error running Budget Cost");
    EXPECT_EQ(prompt.boxes[0].flags, platform::kMbOk | platform::kMbIconStop);
    EXPECT_TRUE(gobjBudgetCost) << "the object stays";
  }
  // Registered, but no class to make: the server is missing.
  registerClass(kSettingPlanProgId, kPlanClsid, "", false);
  ScriptedPrompt prompt({platform::kIdOk});
  sb_RunSettingPlan();
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_EQ(prompt.boxes[0].text, missingComponentText(OutsideComponent::SettingPlan, "Setting Plan"));
  EXPECT_TRUE(componentMissing(OutsideComponent::SettingPlan));
}

// A server this installation does not contain: one box that names it and
// the command, no advice to run a program; the server counts as missing for
// the session, so it is not looked for again.
TEST_F(ResultServers, AMissingServerSaysSoAndStaysMissingForTheSession) {
  // The same steps run for both servers. Each command is used before anything is registered and
  // again after its class has been, and both times it must show its box.
  for (const auto& [run, component, command] :
       {std::tuple{&sb_RunBudgetCost, OutsideComponent::BudgetCost, "Budget Cost"},
        std::tuple{&sb_RunSettingPlan, OutsideComponent::SettingPlan, "Setting Plan"}}) {
    SCOPED_TRACE(command);
    {
      ScriptedPrompt prompt({platform::kIdOk});
      run();
      ASSERT_EQ(prompt.boxes.size(), 1u);
      const std::string& text = prompt.boxes[0].text;
      EXPECT_EQ(text, missingComponentText(component, command));
      EXPECT_NE(text.find(outsideComponentName(component)), std::string::npos) << text;
      EXPECT_NE(text.find(std::string("\"") + command + "\""), std::string::npos) << text;
      // The text must not tell the user to run or register a program, so these words may not occur
      // in it.
      for (const char* advice : {".EXE", "regserver", "register"})
        EXPECT_EQ(text.find(advice), std::string::npos) << text;
      EXPECT_EQ(prompt.boxes[0].flags, platform::kMbOk | platform::kMbIconInformation);
    }
    EXPECT_TRUE(componentMissing(component));
    // Registered later in the session: still missing, nothing is made.
    registerClass(component == OutsideComponent::BudgetCost ? kBudgetCostProgId : kSettingPlanProgId,
                  component == OutsideComponent::BudgetCost ? kBudgetClsid : kPlanClsid, "");
    ScriptedPrompt again({platform::kIdOk});
    run();
    EXPECT_EQ(again.boxes.size(), 1u);
    // The class could be made by now, so a count of 0 shows that the missing mark is checked
    // before any attempt.
    EXPECT_EQ(FakeServer::made, 0);
  }
  // Pins the full wording, including the two CR characters that separate its paragraphs.
  EXPECT_EQ(missingComponentText(OutsideComponent::SettingPlan, "Setting Plan"),
            "The setting plan server is not part of this installation.\r\rThe command \"Setting "
            "Plan\" needs it, and is not available for the rest of this session.");
}

TEST_F(ResultServers, DataSheetTemplateAndWordProcessor) {
  gsCaseFile = cases_.file("Untitled.KDI");  // no currency check
  gsWordProcessor = "/usr/bin/writer";
  // Both files are created, so the one ending in .sht is refused for its extension and not for
  // being absent.
  const std::string ott = cases_.file("sheet.ott"), sht = cases_.file("sheet.sht");
  std::ofstream(ott) << "t";
  std::ofstream(sht) << "t";
  // The extension is matched without regard to case.
  EXPECT_TRUE(isSheetTemplateName("A.OTT"));
  EXPECT_TRUE(isSheetTemplateName("a.odt"));
  EXPECT_FALSE(isSheetTemplateName("a.dot"));
  int written = 0;
  // Stands in for the word-processor output and counts how often it is reached.
  resultsWindowServices().TEMAWordOutput = [&] { ++written; };
  // The first name exists with a wrong extension, the second has a right extension but no file.
  // Both lead to the same message with the name in it.
  for (const std::string& bad : {sht, cases_.file("missing.ott")}) {
    gsSheetTemplate = bad;
    ScriptedPrompt prompt({platform::kIdOk});
    sb_WordDataSheet();
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].text, "Ensure the path/filename to the API sheet\r\nis correct. It is "
                                    "currently defined as: \r\n" +
                                        bad + "\r\nUse the File Preferences menu to check the file.");
  }
  // Neither bad template got as far as the output step.
  EXPECT_EQ(written, 0);
  gsSheetTemplate = ott;
  {
    // No answers are scripted, so any box in the good case fails the test.
    ScriptedPrompt prompt;
    sb_WordDataSheet();
    EXPECT_EQ(written, 1);
  }
  // An exception from the output step must be caught by the command. Its text opens the box,
  // followed by the word-processor path set above.
  resultsWindowServices().TEMAWordOutput = [] { throw std::runtime_error("no word processor"); };
  ScriptedPrompt prompt({platform::kIdOk});
  sb_WordDataSheet();
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_EQ(prompt.boxes[0].text,
            "no word processor\r\nEnsure the path to the word processor\r\nas declared by the "
            "profile string\r\nDDEWP currently defined as: \r\n/usr/bin/writer\r\n in the NORV.ini "
            "file is correct.");
}

}  // namespace
}  // namespace keld::app
