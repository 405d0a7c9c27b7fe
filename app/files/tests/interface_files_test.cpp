// Opening an interface file through fakes of the import windows and of the
// property-package generator; and the older output files' converter.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/files/filemgmt.h"
#include "app/files/interface_files.h"
#include "app/files/tests/casefiles_support.h"
#include "app/util/resources.h"
#include "platform/automation.h"
#include "platform/dispatch.h"
#include "platform/registry.h"

namespace keld::app::testing {
namespace {

// The tests run sb_OpenInterfaceFile and sb_FileOpen with the import callbacks replaced by lambdas
// and the automation component replaced by an in-process fake that is found through its ProgID.
// The lambdas and the fake append to one shared log, so comparing that log checks the order of the
// calls as well as their presence. The fixture must point the fake's static log at its own vector
// before a component is used, and it withdraws the class object and the callbacks after each test.
class Scanner : public PSFScanner {
 public:
  explicit Scanner(bool valid) : valid_(valid) {}
  bool IsValid() const override { return valid_; }

 private:
  bool valid_;
};

// A dispatch object with a property bag and one method of a fixed answer.
class FakeComponent final : public platform::Object, public platform::DispatchImpl<FakeComponent> {
 public:
  // Static, because the class factory creates the component and a test never holds the instance.
  // The pointer borrows the fixture's log and the handlers use it without a null check, so SetUp
  // has to come first.
  static inline std::vector<std::string>* log = nullptr;
  static inline std::string answer;  // KDIfile, or PSFFileName
  static inline bool generated = true;
  static const platform::DispatchTable<FakeComponent>& dispatchTable() {
    static const platform::DispatchTable<FakeComponent> table = [] {
      platform::DispatchTable<FakeComponent> t;
      t.setter("K5Wfile", [](FakeComponent&, std::span<platform::Variant> a,
                             platform::Variant&) -> platform::HResult {
        log->push_back("K5Wfile " + a[0].toString().value_or(""));
        return platform::S_OK;
      });
      t.setter("NORVInputFile", [](FakeComponent&, std::span<platform::Variant> a,
                                   platform::Variant&) -> platform::HResult {
        log->push_back("NORVInputFile " + a[0].toString().value_or(""));
        return platform::S_OK;
      });
      // One lambda serves both getters, so the same class can play the converter or the generator.
      // It reads the answer at call time, which lets a test change the answer without registering
      // again.
      const auto answerOf = [](FakeComponent&, std::span<platform::Variant>,
                               platform::Variant& r) -> platform::HResult {
        r = answer;
        return platform::S_OK;
      };
      t.getter("KDIfile", answerOf);
      t.getter("PSFFileName", answerOf);
      t.method("GeneratePSF", [](FakeComponent&, std::span<platform::Variant>,
                                 platform::Variant& r) -> platform::HResult {
        log->push_back("GeneratePSF");
        r = generated;
        return platform::S_OK;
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

constexpr platform::Guid kFakeClsid = platform::makeGuid("{5B7E2C11-4A9D-4E3B-9C21-7D8E6F5A4B31}");

class InterfaceFiles : public CaseFileTest {
 protected:
  void SetUp() override {
    CaseFileTest::SetUp();
    FakeComponent::log = &log_;
    FakeComponent::answer.clear();
    FakeComponent::generated = true;
    InterfaceImportServices& s = interfaceImportServices();
    // The flags are read when the callback runs, so a test can still change them after SetUp.
    s.QueryPSF = [this](const std::string& path) {
      log_.push_back("QueryPSF " + path);
      return accept_;
    };
    s.PSFData = [this] { return data_; };
    s.InitializeSVC = [this](const std::string& path) {
      log_.push_back("Initialize " + path);
      return initialized_;
    };
    s.ShowSVCModal = [this] {
      log_.push_back("frmSVC");
      // Leaves a real file behind, as otherwise the later check that the temporary file is gone
      // would pass without any deletion.
      writeFile(tempPSFPath(), "psf");
      return completed_;
    };
    s.sb_MergeInterfaceFile = [this](const std::shared_ptr<PSFScanner>& d) {
      // A null scanner gets its own log text, so a merge without data cannot match an expected
      // "merge".
      log_.push_back(d ? "merge" : "merge nothing");
    };
    window_.casePath = cases_.file("B.KDI");
    window_.caption = "B caption";
    gsCasePath = window_.casePath;
  }
  void TearDown() override {
    platform::revokeClassObject(kFakeClsid);
    // The callbacks capture this fixture, so they must be dropped before it is destroyed.
    resetInterfaceImportServices();
    CaseFileTest::TearDown();
  }
  // Links the ProgID to the class id in the registry, then the class id to a live factory;
  // creation by ProgID needs both. A failed ASSERT leaves only this helper, and the calling test
  // goes on.
  void registerFake(const char* progId) {
    const auto key = platform::userRegistry().key(platform::RegistryRoot::ClassesRoot,
                                                  std::string(progId) + "\\CLSID");
    ASSERT_EQ(key.create(), platform::RegStatus::Ok);
    ASSERT_EQ(key.setDefault(kFakeClsid.toString()), platform::RegStatus::Ok);
    auto factory = platform::makeRef<platform::StandardClassFactory, platform::ClassFactory>(
        &platform::createInstanceOf<FakeComponent>,
        static_cast<platform::ModuleLockCount*>(nullptr));
    ASSERT_EQ(platform::registerClassObject(kFakeClsid, factory), platform::S_OK);
  }
  void expectCaseUnchanged() {
    EXPECT_EQ(window_.casePath, cases_.file("B.KDI"));
    EXPECT_EQ(window_.caption, "B caption");
    EXPECT_EQ(giOpenFiles, 0);
  }
  std::vector<std::string> log_;
  bool accept_ = true, initialized_ = true, completed_ = true;
  std::shared_ptr<PSFScanner> data_ = std::make_shared<Scanner>(true);
};

TEST_F(InterfaceFiles, AnAcceptedFileIsMergedAndTheCaseKeepsItsName) {
  const std::string psf = cases_.file("S.PSF");
  window_.answers = {psf};
  sb_OpenInterfaceFile(0);
  EXPECT_EQ(window_.dialogs.at(0).title, "Open Interface File");
  EXPECT_EQ(window_.dialogs.at(0).filter, "PSF File (*.PSF)|*.PSF");
  EXPECT_EQ(window_.dialogs.at(0).flags, 4100);
  EXPECT_EQ(log_, (std::vector<std::string>{"QueryPSF " + psf, "merge"}));
  expectCaseUnchanged();
  EXPECT_TRUE(gbInputChanged);
  EXPECT_TRUE(gbPropertyDataChanged);
}

TEST_F(InterfaceFiles, ADeclinedOrInvalidFileMergesNothingAndTheCasePathComesBack) {
  accept_ = false;
  struct Row {
    std::shared_ptr<PSFScanner> data;
    std::size_t boxes;
  };
  // The user declines in all three rows, so the data alone decides the box: valid data gives none,
  // invalid or null data gives one.
  for (const Row& row : {Row{std::make_shared<Scanner>(true), 0}, Row{std::make_shared<Scanner>(false), 1},
                         Row{nullptr, 1}}) {
    data_ = row.data;
    log_.clear();
    window_.answers = {cases_.file("S.PSF")};
    // The parentheses matter: they make row.boxes answers of 1 each, so the first row scripts no
    // answer, while braces would list two values.
    ScriptedPrompt prompt(std::vector<int>(row.boxes, 1));
    sb_OpenInterfaceFile(1);
    EXPECT_EQ(prompt.boxes.size(), row.boxes);
    if (row.boxes) {
      EXPECT_EQ(prompt.boxes[0].text, gsMessages[43]);
    }
    // The single entry is the QueryPSF call.
    EXPECT_EQ(log_.size(), 1u) << "no merge";
    expectCaseUnchanged();
    EXPECT_FALSE(gbInputChanged);
  }
  // A following save writes the case under its own name, with no dialog.
  EXPECT_EQ(window_.dialogs.back().filter,
            "SIMVO Case (*.SVC)|*.SVC|PSF File (*.PSF)|*.PSF|Simulator (*.SVC;*.PSF)|*.SVC;*.PSF");
}

TEST_F(InterfaceFiles, ASimulatorCaseGoesThroughItsWindowAndTheTemporaryFileIsDeleted) {
  const std::string svc = cases_.file("a.svc");
  window_.answers = {svc};
  sb_OpenInterfaceFile(1);
  // QueryPSF receives the temporary path that the window wrote, not the chosen .svc file.
  EXPECT_EQ(log_, (std::vector<std::string>{"Initialize " + svc, "frmSVC",
                                            "QueryPSF " + tempPSFPath(), "merge"}));
  EXPECT_FALSE(std::filesystem::exists(tempPSFPath()));
  expectCaseUnchanged();

  // A failed initialization ends the run before the window is shown, so one entry is logged. Mode
  // 0 is used here, which shows that an .svc file takes this route in that mode too.
  initialized_ = false;
  log_.clear();
  window_.answers = {svc};
  sb_OpenInterfaceFile(0);
  EXPECT_EQ(log_, std::vector<std::string>{"Initialize " + svc});
  EXPECT_EQ(window_.status, "");
  expectCaseUnchanged();
}

TEST_F(InterfaceFiles, TheGeneratorsFileAsksNothing) {
  sb_OpenInterfaceFile(2);  // no generator: nothing
  EXPECT_TRUE(log_.empty());
  EXPECT_TRUE(window_.dialogs.empty());
  registerFake(kPSFGeneratorId);
  // The path is 3 + 100000 + 4 = 100007 characters long, so a fixed-size buffer on the way would
  // show up as a mismatch in the log. The file need not exist, because QueryPSF is faked.
  FakeComponent::answer = "/w/" + std::string(100000, 'g') + ".PSF";
  sb_OpenInterfaceFile(2);
  EXPECT_TRUE(window_.dialogs.empty());
  // ASSERT rather than EXPECT, since the lines below index the log.
  ASSERT_EQ(log_.size(), 4u);
  EXPECT_EQ(log_[0], "NORVInputFile " + cases_.file("B.KDI"));
  EXPECT_EQ(log_[1], "GeneratePSF");
  EXPECT_EQ(log_[2], "QueryPSF " + FakeComponent::answer);
  EXPECT_EQ(log_[3], "merge");
  expectCaseUnchanged();
  EXPECT_TRUE(gbInputChanged);
}

TEST_F(InterfaceFiles, WithoutTheImportWindowsABoxSaysSo) {
  // Undoes the callbacks that SetUp installed; the box must then come before any file dialog.
  resetInterfaceImportServices();
  ScriptedPrompt prompt({1});
  sb_OpenInterfaceFile(0);
  ASSERT_EQ(prompt.boxes.size(), 1u);
  EXPECT_NE(prompt.boxes[0].text.find("interfaceImportServices"), std::string::npos);
  EXPECT_TRUE(window_.dialogs.empty());
}

TEST_F(InterfaceFiles, TheConverterGivesTheInputFileThatIsRead) {
  registerFake(kFileConverterId);
  const std::string k5w = cases_.file("A.K5W");
  writeFile(k5w, "old output\n");
  FakeComponent::answer = example("converted.KDI");
  sb_FileOpen(k5w);
  EXPECT_EQ(log_.at(0), "K5Wfile " + k5w);
  // The case takes the path that the converter answered, not that of the old output file.
  EXPECT_EQ(window_.casePath, FakeComponent::answer);
  EXPECT_EQ(window_.caption, exampleCaption("converted.KDI"));

  // An answer that names no file: a box, then a new case.
  for (const std::string& bad : {std::string(), cases_.path(), cases_.file("missing.KDI")}) {
    // The three answers are an empty string, a directory and a missing file. Only the first round
    // starts from the converted case and so shows the path being replaced; later rounds already
    // start at Untitled.KDI, and there the box is the evidence.
    SCOPED_TRACE(bad);
    FakeComponent::answer = bad;
    ScriptedPrompt prompt({1});
    sb_FileOpen(k5w);
    EXPECT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(window_.casePath, work_.path() + "/Untitled.KDI");
  }
}

}  // namespace
}  // namespace keld::app::testing
