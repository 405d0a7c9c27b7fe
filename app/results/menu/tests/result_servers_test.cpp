// The budget-cost and setting-plan servers with fake classes of the test's
// own in a registry of its own, their registration check, and the
// word-processor data sheet's checks.

#include "app/results/menu/result_servers.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "app/results/menu/results_menu.h"
#include "app/util/services/case_names.h"
#include "app/util/services/word_processor.h"
#include <deque>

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

struct Box {
  std::string text, title;
  int flags;
};

// Records every box and answers from its script; a box the script does not
// expect fails the test.
class ScriptedPrompt {
 public:
  explicit ScriptedPrompt(std::vector<int> answers = {}) : answers_(answers.begin(), answers.end()) {
    old_ = platform::setPrompt([this](const std::string& text, const std::string& title, int flags) {
      boxes.push_back({text, title, flags});
      if (answers_.empty()) {
        ADD_FAILURE() << "unexpected box \"" << title << "\": " << text;
        return platform::defaultButton(flags);
      }
      const int a = answers_.front();
      answers_.pop_front();
      return a;
    });
  }
  ~ScriptedPrompt() { platform::setPrompt(old_); }
  std::vector<Box> boxes;

 private:
  std::deque<int> answers_;
  platform::Prompt old_;
};

// A server object that records what it is given; it raises on Show when told.
class FakeServer final : public platform::Object, public platform::DispatchImpl<FakeServer> {
 public:
  static inline std::vector<std::string> log;
  static inline bool raise = false;
  static inline int made = 0;
  FakeServer() { ++made; }
  static const platform::DispatchTable<FakeServer>& dispatchTable() {
    static const platform::DispatchTable<FakeServer> table = [] {
      platform::DispatchTable<FakeServer> t;
      for (const char* name : {"IntoutFileName", "KELDPathName"})
        t.setter(name, [](FakeServer&, std::span<platform::Variant> a,
                          platform::Variant&) -> platform::HResult {
          log.push_back(a[0].toString().value_or(""));
          return platform::S_OK;
        });
      for (const char* name : {"Show_BudgetCost", "Show_SettingPlan", "Hide_BudgetCost"})
        t.method(name, [](FakeServer&, std::span<platform::Variant>,
                          platform::Variant&) -> platform::HResult {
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

constexpr platform::Guid kBudgetClsid = platform::makeGuid("{3C1F0A77-5B2E-4D11-9A0C-7E8F90A1B2C3}");
constexpr platform::Guid kPlanClsid = platform::makeGuid("{3C1F0A78-5B2E-4D11-9A0C-7E8F90A1B2C3}");

class ResultServers : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProgramState();
    gsProgramFolder = program_.path();
    gsProgPrefix = "KD";
    gsCaseStem = cases_.file("cooler");
    FakeServer::log.clear();
    FakeServer::raise = false;
    FakeServer::made = 0;
    gobjBudgetCost.reset();
    resetResultsWindowServices();
  }
  void TearDown() override {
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
    auto id = key(std::string(progId) + "\\CLSID");
    ASSERT_EQ(id.create(), platform::RegStatus::Ok);
    ASSERT_EQ(id.setDefault(clsid.toString()), platform::RegStatus::Ok);
    if (!server.empty()) {
      auto local = key("CLSID\\" + clsid.toString() + "\\LocalServer");
      ASSERT_EQ(local.create(), platform::RegStatus::Ok);
      ASSERT_EQ(local.setDefault(server), platform::RegStatus::Ok);
    }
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
  EXPECT_EQ(FakeServer::log, (std::vector<std::string>{gsCaseStem + ".KDF", gsProgramFolder, "call"}));
  sb_RunBudgetCost();
  EXPECT_EQ(FakeServer::made, 1) << "the second use reuses the object";
  // The main window's unload hides it and lets it go.
  FakeServer::log.clear();
  sb_HideBudgetCost();
  EXPECT_EQ(FakeServer::log, std::vector<std::string>{"call"});
  EXPECT_FALSE(gobjBudgetCost);
}

TEST_F(ResultServers, SettingPlanIsMadeAfreshEachTime) {
  registerClass(kSettingPlanProgId, kPlanClsid, "");  // no local server key: registered
  ScriptedPrompt prompt;
  sb_RunSettingPlan();
  sb_RunSettingPlan();
  EXPECT_EQ(FakeServer::made, 2);
  EXPECT_EQ(FakeServer::log,
            (std::vector<std::string>{gsCaseStem + ".KDF", "call", gsCaseStem + ".KDF", "call"}));
}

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
  // Registered, but no class to make: the longer message.
  registerClass(kSettingPlanProgId, kPlanClsid, "", false);
  ScriptedPrompt prompt({platform::kIdOk});
  sb_RunSettingPlan();
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_EQ(prompt.boxes[0].text,
            "Error running Setting Plan - please check you are registered to use this option");
}

TEST_F(ResultServers, RegistrationCheck) {
  const std::string question =
      "The budget cost application is not correctly registered.\r\nEither select 'Yes' for the "
      "program to attempt to register the files for you\r\n\r\n\tOR\r\n\r\nSelect 'No' and issue "
      "the following command and then restart the program:\r\n\r\n\t" +
      gsProgramFolder + "/COST.EXE /regserver ";
  {
    // No class key: asked; No does nothing.
    ScriptedPrompt prompt({platform::kIdNo});
    EXPECT_FALSE(fn_bBudgetCostRegistered());
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].text, question);
    EXPECT_EQ(prompt.boxes[0].title, "Program Registration Details");
    EXPECT_EQ(prompt.boxes[0].flags, platform::kMbYesNo);
  }
  {
    // Yes without the program: it does not exist.
    ScriptedPrompt prompt({platform::kIdYes, platform::kIdOk});
    EXPECT_FALSE(fn_bBudgetCostRegistered());
    ASSERT_EQ(prompt.boxes.size(), 2u);
    EXPECT_EQ(prompt.boxes[1].text, gsProgramFolder + "/COST.EXE does not exist.");
  }
  {
    // Yes with the program: it is started with /regserver and the check passes.
    const std::string marker = program_.file("registered");
    std::ofstream(program(kBudgetCostProgram)) << "#!/bin/sh\necho \"$1\" > '" << marker << "'\n";
    fs::permissions(program(kBudgetCostProgram), fs::perms::owner_all);
    ScriptedPrompt prompt({platform::kIdYes});
    EXPECT_TRUE(fn_bBudgetCostRegistered());
    for (int i = 0; i < 100 && !fs::exists(marker); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(marker);
    std::string argument;
    std::getline(in, argument);
    EXPECT_EQ(argument, "/regserver");
  }
  {
    // A local server in another folder asks, though the program is here too.
    registerClass(kBudgetCostProgId, kBudgetClsid, elsewhere_.file(kBudgetCostProgram));
    ScriptedPrompt prompt({platform::kIdNo});
    EXPECT_FALSE(fn_bBudgetCostRegistered());
    EXPECT_EQ(prompt.boxes.size(), 1u);
  }
  {
    // The program folder's own, named another way, passes without a box.
    key("CLSID\\" + kBudgetClsid.toString() + "\\LocalServer")
        .setDefault(program_.path() + "/./" + kBudgetCostProgram);
    ScriptedPrompt prompt;
    EXPECT_TRUE(fn_bBudgetCostRegistered());
  }
  {
    // A class identifier without braces, naming no key: counts as registered.
    key(std::string(kBudgetCostProgId) + "\\CLSID").setDefault("no-braces");
    ScriptedPrompt prompt;
    EXPECT_TRUE(fn_bBudgetCostRegistered());
  }
}

TEST_F(ResultServers, DataSheetTemplateAndWordProcessor) {
  gsCaseFile = cases_.file("Untitled.KDI");  // no currency check
  gsWordProcessor = "/usr/bin/writer";
  const std::string ott = cases_.file("sheet.ott"), sht = cases_.file("sheet.sht");
  std::ofstream(ott) << "t";
  std::ofstream(sht) << "t";
  EXPECT_TRUE(isSheetTemplateName("A.OTT"));
  EXPECT_TRUE(isSheetTemplateName("a.odt"));
  EXPECT_FALSE(isSheetTemplateName("a.dot"));
  int written = 0;
  resultsWindowServices().TEMAWordOutput = [&] { ++written; };
  for (const std::string& bad : {sht, cases_.file("missing.ott")}) {
    gsSheetTemplate = bad;
    ScriptedPrompt prompt({platform::kIdOk});
    sb_WordDataSheet();
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].text, "Ensure the path/filename to the API sheet\r\nis correct. It is "
                                    "currently defined as: \r\n" +
                                        bad + "\r\nUse the File Preferences menu to check the file.");
  }
  EXPECT_EQ(written, 0);
  gsSheetTemplate = ott;
  {
    ScriptedPrompt prompt;
    sb_WordDataSheet();
    EXPECT_EQ(written, 1);
  }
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
