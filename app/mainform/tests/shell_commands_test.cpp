// The main window's commands of the File, Edit, View, Diagram, Run, Output,
// Window, Help and Toolbar menus: what each hands to the parts behind its
// seams, the Output menu's enabling, the full-results report in the browser
// window, the toolbar groups and the welcome dialog at start-up.
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QTextBrowser>
#include <QUrl>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "app/controls/common_dialog.h"
#include "app/controls/printer.h"
#include "app/controls/testing/widget_testing.h"
#include "app/drawing/forms/preview_form.h"
#include "app/import/forms/import_forms.h"
#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/mainform/menu_bar.h"
#include "app/mainform/window_seams.h"
#include "app/run/forms/run_windows.h"
#include "app/run/forms/status_window.h"
#include "app/shell/command_line.h"
#include "app/shell/forms/components.h"
#include "app/shell/forms/frm_browser.h"
#include "app/shell/forms/frm_monitor.h"
#include "app/shell/forms/frm_welcome.h"
#include "app/shell/forms/splash_screen_dlg.h"
#include "app/shell/shell_state.h"
#include "app/shell/special_code.h"
#include "app/shell/tabbed_forms.h"
#include "app/streaminput/stream_data_window.h"
#include "app/util/forms/find_item.h"
#include "app/util/forms/help.h"
#include "app/util/forms/standard_ops.h"
#include "app/util/program_state.h"
#include "app/util/services/case_names.h"
#include "app/util/services/file_helpers.h"
#include "app/util/services/special_menus.h"
#include "datamodel/model/number_text.h"
#include "datamodel/model/tab_forms.h"
#include "keld_test_paths.h"
#include "main_form_support.h"
#include "platform/atomic_file.h"
#include "platform/automation.h"
#include "platform/dispatch.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace keld::app::mainform {
namespace {

namespace fs = std::filesystem;
using testing::MainWindowTest;

// The folder is made first because a file stream creates the file but not its folders. The stream
// is a temporary that closes at the end of its statement, so the bytes are on disk when the
// function returns. Empty bytes still make a file, of 0 bytes, which the Output menu test uses.
void writeFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

class Commands : public MainWindowTest {
 protected:
  // Boxes raised while the window loads and shows are dropped here, so a test's box counts start
  // at zero with its own first command. A test that needs a command line calls load() itself and
  // repeats these steps.
  MainForm& window() {
    MainForm& w = load();
    w.Show();
    boxes_->boxes.clear();
    return w;
  }
  // The fakes append here in the order they are called. Tests compare the whole vector, so an
  // extra call, a missing call or a changed order fails alike.
  std::vector<std::string> log_;
};

// ---- the seams: empty, each names its routine; with a fake, it is called ----

TEST_F(Commands, EachSeamEmptyNamesItsRoutineAndFilledIsCalled) {
  // One menu entry with the seam behind it: fill puts a fake into that seam which writes to the
  // log it is given, and expected is that log after the entry has run once.
  struct Row {
    const char* entry;
    int index;
    const char* command;
    const char* routine;
    std::function<void(std::vector<std::string>&)> fill;
    std::vector<std::string> expected;
  };
  MainFormSeams& s = mainFormSeams();
  InputWindowServices& input = inputWindowServices();
  // The rows hold the fills without running them; a fake goes in when the loop reaches its row.
  // The expected texts show what a command passes on: RunCalcAll with index 0 hands over mode 1,
  // while op_Results with index 0 hands over 0.
  const std::vector<Row> rows = {
      {"FilePrefer", -1, "Preferences", "showPreferences",
       [&](auto& log) { s.showPreferences = [&log] { log.push_back("prefs"); return false; }; },
       {"prefs"}},
      {"op_psf", -1, "Import Simulator Interface File", "sb_OpenInterfaceFile",
       [&](auto& log) {
         input.sb_OpenInterfaceFile = [&log](std::int16_t k) { log.push_back(std::to_string(k)); };
       },
       {"0"}},
      {"FilePrint", -1, "Print", "showPrintFiles",
       [&](auto& log) { s.showPrintFiles = [&log] { log.push_back("print files"); }; },
       {"print files"}},
      {"RunCalcAll", 0, "Calculate All", "sb_RunCalculation",
       [&](auto& log) {
         s.sb_RunCalculation = [&log](std::int16_t m) { log.push_back(std::to_string(m)); };
       },
       {"1"}},
      {"op_lp", -1, "Output", "showTextViewer",
       [&](auto& log) {
         s.showTextViewer = [&log](std::int16_t k, bool again) {
           log.push_back(std::to_string(k) + (again ? " again" : ""));
         };
       },
       {"0"}},
      {"op_errors", -1, "Error Message / Log", "showErrorLog",
       [&](auto& log) { s.showErrorLog = [&log](bool e) { log.push_back(e ? "red" : "plain"); }; },
       {"plain"}},
      {"op_Strm_Prop", -1, "Stream Properties", "sb_ShowStreamPropOutput",
       [&](auto& log) { s.sb_ShowStreamPropOutput = [&log] { log.push_back("prop"); }; },
       {"prop"}},
      {"op_Strm_Thx", -1, "T- h - x", "sb_ShowStreamTHXOutput",
       [&](auto& log) { s.sb_ShowStreamTHXOutput = [&log] { log.push_back("thx"); }; },
       {"thx"}},
      {"op_Strm_Composition", -1, "Stream Compositions", "sb_ShowStreamCompOutput",
       [&](auto& log) { s.sb_ShowStreamCompOutput = [&log] { log.push_back("comp"); }; },
       {"comp"}},
      {"ViewPreviewExecutionFile", -1, "Preview Input File", "sb_FileSaveAs",
       [&](auto& log) {
         s.sb_FileSaveAs = [&log] {
           log.push_back("save as");
           return SaveAsResult::Cancelled;
         };
       },
       {"save as"}},
      {"op_Results", 0, "Results Summary", "sb_ShowResults",
       [&](auto& log) {
         input.sb_ShowResults = [&log](std::int16_t c) { log.push_back(std::to_string(c)); };
       },
       {"0"}},
  };
  MainForm& w = window();
  // An untitled case sends the input file preview to the save-as seam, which its row expects. It
  // also keeps op_lp from comparing file ages, which could raise a box.
  gsCasePath = current_ + "/Untitled.KDI";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.entry);
    // The window fills the seams of the parts that are built (the run, the
    // results dispatcher, the preferences, the case files, the interface
    // files, the text output and the stream property output); their empty
    // case is the stand-in's alone.
    const std::string entry = row.entry;
    const bool filledByTheWindow =
        entry == "RunCalcAll" || entry == "op_errors" || entry == "op_Results" ||
        entry == "FilePrefer" || entry == "op_psf" || entry == "FilePrint" || entry == "op_lp" ||
        entry == "ViewPreviewExecutionFile" || entry == "op_Strm_Prop" ||
        entry == "op_Strm_Thx" || entry == "op_Strm_Composition";
    if (!filledByTheWindow) {
      boxes_->boxes.clear();
      w.runMenuCommand(row.entry, row.index);
      ASSERT_EQ(boxes_->boxes.size(), 1u);
      EXPECT_EQ(boxes_->boxes[0].text, notInThisBuildText(row.command, row.routine));
    }
    // A log for this row alone, so the comparison below sees what this one command caused.
    std::vector<std::string> log;
    row.fill(log);
    boxes_->boxes.clear();
    // With the seam filled the command must reach the fake without raising a box, so both the
    // boxes and the log are checked.
    w.runMenuCommand(row.entry, row.index);
    EXPECT_TRUE(boxes_->boxes.empty());
    EXPECT_EQ(log, row.expected);
  }
}

// View Storage, offered with /debug, shows the run status window without
// modality.
TEST_F(Commands, ViewStorageShowsTheRunStatusWindow) {
  // The command line has to be there at the load, so this test cannot use window() and does its
  // showing and clearing here.
  MainForm& w = load("/debug");
  w.Show();
  boxes_->boxes.clear();
  ASSERT_TRUE(w.MenuVisible("ViewStructuredStorage", -1));
  w.runMenuCommand("ViewStructuredStorage", -1);
  QApplication::processEvents();
  // The text after the check is evaluated when the check fails, and then there is at least one
  // box, so front() is not called on an empty list.
  EXPECT_TRUE(boxes_->boxes.empty()) << boxes_->texts().front();
  EXPECT_TRUE(runforms::frmStatus().Loaded());
  EXPECT_TRUE(runforms::frmStatus().Visible());
  EXPECT_FALSE(runforms::frmStatus().isModal());
  // The status window is reached through a program-wide function and not owned by the test, so it
  // is unloaded here instead of staying loaded for whatever runs next.
  runforms::frmStatus().Unload();
}

// ---- File ----

// A file-search component whose Finished turns true at its third poll.
class FakeSearch final : public platform::Object, public platform::DispatchImpl<FakeSearch> {
 public:
  // The component is created by a class factory inside the command, so the test has no object to
  // set up beforehand. The log, the chosen name and the failure switch are therefore static, and
  // FindFile::SetUp sets them before each test.
  static inline std::vector<std::string>* log = nullptr;
  static inline std::string chosen;
  static inline bool failStart = false;
  // The table is built at the first call and shared by all objects of the class; the handlers get
  // their object as the first argument. A handler returns its status as the HResult and its value
  // through the last Variant.
  static const platform::DispatchTable<FakeSearch>& dispatchTable() {
    static const platform::DispatchTable<FakeSearch> table = [] {
      platform::DispatchTable<FakeSearch> t;
      t.setter("ProgramKey", [](FakeSearch&, std::span<platform::Variant> a,
                                platform::Variant&) -> platform::HResult {
        // A value that does not convert to a string is logged as empty text, so a wrong type shows
        // up as a difference in the log.
        log->push_back("ProgramKey " + a[0].toString().value_or(""));
        return platform::S_OK;
      });
      t.method("Start", [](FakeSearch&, std::span<platform::Variant>,
                           platform::Variant&) -> platform::HResult {
        // The call is logged before its status is chosen, so a failing Start is recorded as well.
        log->push_back("Start");
        return failStart ? platform::E_FAIL : platform::S_OK;
      });
      t.getter("Finished", [](FakeSearch& s, std::span<platform::Variant>,
                              platform::Variant& r) -> platform::HResult {
        // The count goes up before the comparison: polls 1 and 2 answer false and poll 3 answers
        // true. A caller that asks once and gives up does not get to the chosen file.
        r = ++s.polls >= 3;
        return platform::S_OK;
      });
      t.getter("ChosenFile", [](FakeSearch&, std::span<platform::Variant>,
                                platform::Variant& r) -> platform::HResult {
        r = chosen;
        return platform::S_OK;
      });
      return t;
    }();
    return table;
  }
  // Unlike the static settings, the count belongs to one object, so a new search starts at 0
  // again.
  int polls = 0;

 protected:
  // Dispatch is the one interface named here, so the command works with the fake through the
  // member names in dispatchTable().
  void* findInterface(const platform::Guid& iid) override {
    return offerInterfaces<platform::Dispatch>(this, iid);
  }
};

// Shared by registerFake and TearDown, which must agree on it. The two fake report generators
// further down use identifiers of their own.
constexpr platform::Guid kFakeSearchClsid =
    platform::makeGuid("{8A2C1E55-0B3D-4C9E-A1F2-5D6E7F809A11}");

class FindFile : public Commands {
 protected:
  // The statics outlive a test, so they are set back here each time; otherwise a failing Start or
  // an odd file name would carry over into the next test.
  void SetUp() override {
    Commands::SetUp();
    FakeSearch::log = &log_;
    FakeSearch::chosen = "/cases/A.KDI";
    FakeSearch::failStart = false;
    // This fake goes in before the tests load the window, and their expected logs rely on it still
    // being in place after the load.
    mainFormSeams().sb_FileOpen = [this](const std::string& name) { log_.push_back("open " + name); };
  }
  // The registration is program-wide and has to be revoked before the next test. This also runs
  // after the test that uses the program's own component and has registered no fake.
  void TearDown() override {
    platform::revokeClassObject(kFakeSearchClsid);
    Commands::TearDown();
  }
  // The fake takes the component's identifier (after the start-up registered ours).
  void registerFake() {
    // The component is found in steps: its name leads to the CLSID key, the key's default value to
    // the class identifier, and the identifier to a factory. Pointing the key at the fake's
    // identifier redirects the command without changing it. Call this after window(), since the
    // start-up writes the same registration.
    const auto key = platform::userRegistry().key(
        platform::RegistryRoot::ClassesRoot, std::string(shellforms::kFileSearchComponent) + "\\CLSID");
    ASSERT_EQ(key.create(), platform::RegStatus::Ok);
    ASSERT_EQ(key.setDefault(kFakeSearchClsid.toString()), platform::RegStatus::Ok);
    // The factory makes a new FakeSearch for each request. The null pointer means that no module
    // lock count is kept for it.
    auto factory = platform::makeRef<platform::StandardClassFactory, platform::ClassFactory>(
        &platform::createInstanceOf<FakeSearch>, static_cast<platform::ModuleLockCount*>(nullptr));
    ASSERT_EQ(platform::registerClassObject(kFakeSearchClsid, factory), platform::S_OK);
  }
};

TEST_F(FindFile, ThePollEndsAtFinishedAndTheChosenFileOpens) {
  MainForm& w = window();
  registerFake();
  w.FileFindFile_Click();
  // Finished is read three times but does not log, so a complete search leaves three entries: the
  // key, the start and the open.
  EXPECT_EQ(log_, (std::vector<std::string>{"ProgramKey KELD", "Start", "open /cases/A.KDI"}));
  EXPECT_TRUE(boxes_->boxes.empty());
  // An empty choice opens nothing.
  log_.clear();
  // The window keeps its search object between commands. Releasing it makes the next command
  // create a new one, whose poll count starts at 0.
  w.objFileSearch.reset();
  FakeSearch::chosen = "";
  w.FileFindFile_Click();
  // The search itself runs as before; it is the missing "open" entry that shows the empty name was
  // dropped.
  EXPECT_EQ(log_, (std::vector<std::string>{"ProgramKey KELD", "Start"}));
  // A failing Start is message 59, information style.
  w.objFileSearch.reset();
  FakeSearch::failStart = true;
  w.FileFindFile_Click();
  ASSERT_EQ(boxes_->boxes.size(), 1u);
  EXPECT_NE(boxes_->boxes[0].title.find("Warning Message"), std::string::npos);
  // The flags hold the buttons and the icon together, so the icon is tested as a bit and not by
  // equality.
  EXPECT_TRUE(boxes_->boxes[0].flags & platform::kMbIconInformation);
}

TEST_F(FindFile, AnOddChoiceReachesTheOpenWhole) {
  // The case files' open decides what a chosen name is; the search hands
  // it on unchanged.
  MainForm& w = window();
  registerFake();
  // Two names that a file dialog would hardly give: one of 100000 characters, which a fixed buffer
  // would cut, and the path of a folder.
  for (const std::string& chosen : {std::string(100000, 'x'), current_}) {
    log_.clear();
    w.objFileSearch.reset();
    FakeSearch::chosen = chosen;
    w.FileFindFile_Click();
    // An ASSERT and not an EXPECT, because the next line reads the third entry and must not run
    // when there are fewer.
    ASSERT_EQ(log_.size(), 3u);
    EXPECT_EQ(log_[2], "open " + chosen);
  }
  EXPECT_TRUE(boxes_->boxes.empty());
}

TEST_F(FindFile, ASecondFindFileStartsNothingAndUnloadingEndsThePoll) {
  MainForm& w = window();
  // Our own component: its window waits for the user.
  QTimer::singleShot(30, [&] {
    // This runs from the event loop inside the first FileFindFile_Click, while that call is still
    // waiting. The entry is logged before the second click, so the log shows that the timer fired.
    log_.push_back("second");
    w.FileFindFile_Click();
    // This timer is set after the second click has returned, so the unload is reached only if that
    // click did not begin a wait of its own. It gives the first click its way out.
    QTimer::singleShot(30, [&] { w.Unload(controls::vbFormCode); });
  });
  // No fake is registered here, so the call waits on a real window. It returns because the timers
  // above unload the main window; without them the test would hang.
  w.FileFindFile_Click();
  // The single entry shows that neither search went on to open a file. The form object outlives
  // its unloading, so Loaded() can still be asked.
  EXPECT_EQ(log_, std::vector<std::string>{"second"});
  EXPECT_FALSE(w.Loaded());
  EXPECT_TRUE(boxes_->boxes.empty());
}

TEST_F(Commands, PreferencesRefreshTheInputWindows) {
  // The smallest stream window that counts as set up, stored and visible. Activate is the one
  // member that logs, so the test can see when the refresh comes back to this window.
  class Stream final : public StreamDataInputWindow {
   public:
    explicit Stream(std::vector<std::string>& log) : log_(log) {}
    bool Initialized() const override { return true; }
    bool DataStored() const override { return true; }
    bool StoreData() override { return true; }
    void Unload() override {}
    bool Visible() const override { return true; }
    void Activate() override { log_.push_back("Activate"); }
    std::vector<std::string>& log_;
  };
  MainForm& w = window();
  specialEditServices().sb_ManageTabForms = [this](const std::string& c) { log_.push_back(c); };
  frmStreamDataInput() = std::make_unique<Stream>(log_);
  controls::Form thermo;
  thermo.Caption("NORV Thermo - Properties Input");
  thermo.Load();
  bool refresh = false;
  // refresh is captured by reference, so changing the variable changes the next answer without
  // installing the fake again.
  mainFormSeams().showPreferences = [&] { return refresh; };
  w.FilePrefer_Click();
  EXPECT_TRUE(log_.empty());
  refresh = true;
  w.FilePrefer_Click();
  // The order matters: the tabbed forms are closed, then opened again, and the stream window is
  // activated last, after the reopening.
  EXPECT_EQ(log_, (std::vector<std::string>{"close", "reopen", "Activate"}));
  thermo.Unload();
  frmStreamDataInput().reset();
  // The imports pass their kinds.
  log_.clear();
  inputWindowServices().sb_OpenInterfaceFile = [this](std::int16_t k) {
    log_.push_back(std::to_string(k));
  };
  w.op_psf_Click();
  w.FileImportFromSimvo_Click();
  w.FileImportFromPackage_Click();
  // The three import commands share one seam and differ in the kind they pass: 0 for op_psf, 1 for
  // FileImportFromSimvo and 2 for FileImportFromPackage.
  EXPECT_EQ(log_, (std::vector<std::string>{"0", "1", "2"}));
}

// A child window that offers the standard operations.
class Viewer final : public controls::Form, public forms::IStandardOps {
 public:
  explicit Viewer(std::vector<std::string>& log, bool canPrint) : log_(log), print_(canPrint) {}
  bool CanCopy() override { return true; }
  bool CanPrint() override { return print_; }
  // The answer stays false while DoSelectAll still logs, so a test can tell the menu's enabling
  // apart from the command itself.
  bool CanSelectAll() override { return false; }
  void DoCopy() override { log_.push_back("DoCopy"); }
  void DoPrint() override { log_.push_back("DoPrint"); }
  void DoSelectAll() override { log_.push_back("DoSelectAll"); }
  std::vector<std::string>& log_;
  // Public and changeable, so that one viewer can first refuse to print and then allow it.
  bool print_;
};

TEST_F(Commands, PrintAndTheEditMenuActOnTheActiveChild) {
  MainForm& w = window();
  // The print-files seam is where Print goes when the active child cannot print. The test takes
  // three ways there: no child, a child without the standard operations, and a child whose
  // CanPrint is false.
  mainFormSeams().showPrintFiles = [this] { log_.push_back("print files"); };
  w.FilePrint_Click();  // no child
  w.mnuEdit_Click();
  EXPECT_FALSE(w.MenuEnabled("miEditCopy", -1));
  EXPECT_FALSE(w.MenuEnabled("miEditSelectAll", -1));
  auto* plain = new controls::Form;
  w.addChild(plain);
  plain->Show();
  // The commands look at the active child, so it is set explicitly instead of relying on what
  // showing a window activates.
  w.area()->setActiveSubWindow(plain->subWindow());
  w.FilePrint_Click();  // a child without the interface
  w.mnuEdit_Click();
  EXPECT_FALSE(w.MenuEnabled("miEditCopy", -1));
  w.miEditCopy_Click();
  auto* viewer = new Viewer(log_, false);
  w.addChild(viewer);
  viewer->Show();
  w.area()->setActiveSubWindow(viewer->subWindow());
  w.FilePrint_Click();  // CanPrint false
  // Three entries for three Print commands. That there is no fourth also shows that Copy did
  // nothing over the plain child.
  EXPECT_EQ(log_, (std::vector<std::string>{"print files", "print files", "print files"}));
  viewer->print_ = true;
  log_.clear();
  w.FilePrint_Click();
  // The toolbar's Print button must take the same way as the menu entry, hence the second DoPrint
  // in the expected log.
  w.Toolbar1_ButtonClick("Print");
  w.mnuEdit_Click();
  EXPECT_TRUE(w.MenuEnabled("miEditCopy", -1));
  EXPECT_FALSE(w.MenuEnabled("miEditSelectAll", -1));
  w.miEditCopy_Click();
  // CanSelectAll greys the menu entry, but the handler does not ask it again: called directly, it
  // still passes the command to the child.
  w.miEditSelectAll_Click();
  EXPECT_EQ(log_, (std::vector<std::string>{"DoPrint", "DoPrint", "DoCopy", "DoSelectAll"}));
}

TEST_F(Commands, PrintSetupAsksForThePrinterSetUp) {
  MainForm& w = window();
  std::vector<controls::DialogRequest> asked;
  bool accept = false;
  // The prompt stands in for the printer dialog. It offers portrait each time and leaves it to
  // accept whether the answer counts. It refers to local variables, so the old prompt has to be
  // put back before the test ends.
  const auto old = controls::setDialogPrompt([&](const controls::DialogRequest& r) {
    asked.push_back(r);
    controls::DialogAnswer a;
    a.accepted = accept;
    a.Orientation = controls::vbPRORPortrait;
    return a;
  });
  // The printer starts in the orientation the prompt does not offer, so a change, or its absence,
  // can be seen.
  controls::Printer::current().Orientation(controls::vbPRORLandscape);
  // Set to true beforehand so that the check for false below proves the command cleared it. With
  // false from the start the check would pass without testing anything.
  w.vbx_CommonDialog->CancelError = true;
  w.FilePrintSetup_Click();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].kind, controls::DialogKind::Printer);
  EXPECT_EQ(asked[0].Flags, 64);
  EXPECT_FALSE(w.vbx_CommonDialog->CancelError);
  // A cancelled dialog leaves the printer as it was, although the answer carried portrait.
  EXPECT_EQ(controls::Printer::current().Orientation(), controls::vbPRORLandscape);
  accept = true;
  w.FilePrintSetup_Click();
  EXPECT_EQ(controls::Printer::current().Orientation(), controls::vbPRORPortrait);
  controls::Printer::current().Orientation(controls::vbPRORLandscape);
  controls::setDialogPrompt(old);
}

// ---- Run and Output ----

// The results read stay: the run clears them when it starts, not when its
// save question is cancelled.
TEST_F(Commands, RunEntriesHandTheirModesAndLeaveTheResultsToTheRun) {
  MainForm& w = window();
  // The fake records the state at the moment of the call: the mode, whether the results still
  // count as read, and whether the window is minimised.
  mainFormSeams().sb_RunCalculation = [&](std::int16_t mode) {
    log_.push_back(std::to_string(mode) + (gbResultsRead ? " read" : "") +
                   (w.WindowState() == controls::vbMinimized ? " minimised" : ""));
  };
  for (int i : {0, 1, 2}) {
    // Set again before each entry, so that every one of the three is tested with results present.
    gbResultsRead = true;
    w.RunCalcAll_Click(static_cast<std::int16_t>(i));
  }
  w.showMinimized();
  w.Toolbar1_ButtonClick("RUN");
  // Menu indexes 0, 1 and 2 hand over modes 1, 2 and 3, and the RUN button mode 1. The last entry
  // lacks "minimised", so the window has been restored by the time the run is called.
  EXPECT_EQ(log_, (std::vector<std::string>{"1 read", "2 read", "3 read", "1 read"}));
}

TEST_F(Commands, OutputMenuFollowsTheResultsAndTheCaseFolder) {
  MainForm& w = window();
  // Logging the status text from inside the call shows what the user reads while the results are
  // being looked at. After the click the text must be empty again.
  mainFormSeams().sb_EnableResultsMenus = [&] { log_.push_back(w.StatusCaption()); };
  const std::string stem = current_ + "/case";
  gsCaseStem = stem;
  writeFile(stem + ".KDV", "brief");
  writeFile(stem + ".KDL", "listing");
  writeFile(stem + ".KDT", "");
  writeFile(stem + ".KDE", "errors");
  // One row of the table: read, prop, sthx and frac are the state set before the menu opens, and
  // p, t and c the expected enabling of the properties, T-h-x and composition entries.
  struct Flags {
    bool read, prop, sthx;
    std::int16_t frac;
    bool p, t, c;
  };
  // In the first row all sections are marked as present but no results are read, so everything
  // stays grey. In the second, properties alone are enabled. In the third, sthx and two
  // composition sections enable the other two entries.
  for (const Flags& f : {Flags{false, true, true, 1, false, false, false},
                         Flags{true, true, false, 0, true, false, false},
                         Flags{true, false, true, 2, false, true, true}}) {
    gbResultsRead = f.read, gbPropSectionRead = f.prop, gbSthxSectionRead = f.sthx;
    giFracSections = f.frac;
    w.OP_Click();
    EXPECT_EQ(w.MenuEnabled("op_Strm_Prop", -1), f.p);
    EXPECT_EQ(w.MenuEnabled("op_Strm_Thx", -1), f.t);
    EXPECT_EQ(w.MenuEnabled("op_Strm_Composition", -1), f.c);
  }
  // Three openings give three entries with the same text, so the results menus are updated once
  // per opening.
  EXPECT_EQ(log_, std::vector<std::string>(3, "Reading output from INTOUT"));
  EXPECT_EQ(w.StatusCaption(), "");
  EXPECT_TRUE(w.MenuEnabled("op_Brief", -1));
  EXPECT_TRUE(w.MenuEnabled("op_lp", -1));
  EXPECT_FALSE(w.MenuEnabled("op_tt", -1)) << "0 bytes";
  EXPECT_FALSE(w.MenuEnabled("op_pp", -1)) << "missing";
  EXPECT_TRUE(w.MenuEnabled("op_errors", -1));
  // The case being run, and no case, offer no text output.
  gsRunStem = stem;
  // The stem of the running case now equals that of the open case, so op_lp turns grey even though
  // its file has not changed.
  w.OP_Click();
  EXPECT_FALSE(w.MenuEnabled("op_lp", -1));
  gsRunStem.clear();
  gsCaseStem.clear();
  w.OP_Click();
  EXPECT_FALSE(w.MenuEnabled("op_Brief", -1));
  // Each opening of the menu runs it.
  log_.clear();
  // A menu emits aboutToShow just before it opens, so emitting it stands for the user opening the
  // menu. Two emissions must give two entries, which fails if the handler is not connected or is
  // connected twice.
  emit w.menus().item("op", -1).menu->aboutToShow();
  emit w.menus().item("op", -1).menu->aboutToShow();
  EXPECT_EQ(log_.size(), 2u);
}

TEST_F(Commands, TextOutputsAndTheErrorLog) {
  MainForm& w = window();
  mainFormSeams().showTextViewer = [this](std::int16_t k, bool again) {
    log_.push_back(std::to_string(k) + (again ? " again" : ""));
  };
  mainFormSeams().showErrorLog = [this](bool red) { log_.push_back(red ? "red" : "plain"); };
  // A named case whose outputs are older than it: message 47 for each.
  const std::string stem = current_ + "/case";
  gsCasePath = stem + ".KDI";
  writeFile(stem + ".KDV", "brief");
  writeFile(stem + ".KDL", "listing");
  writeFile(stem + ".KDT", "t");
  writeFile(stem + ".KDP", "p");
  writeFile(stem + ".KDF", "f");
  writeFile(gsCasePath, "case");
  // Files written right after each other can carry the same time. Setting the case file five
  // seconds ahead makes the outputs older whatever the time resolution of the file system is.
  const auto later = fs::last_write_time(gsCasePath) + std::chrono::seconds(5);
  fs::last_write_time(gsCasePath, later);
  w.op_Brief_Click();
  w.op_lp_Click();
  w.op_tt_Click();
  w.op_pp_Click();
  // The viewer gets kind 5 for the brief output, 0 for op_lp, 1 for op_tt and 2 for op_pp. The age
  // message does not stop it: four boxes and four viewer calls.
  EXPECT_EQ(log_, (std::vector<std::string>{"5", "0", "1", "2"}));
  EXPECT_EQ(boxes_->boxes.size(), 4u);
  // An untitled case is not checked.
  boxes_->boxes.clear();
  gsCasePath = current_ + "/Untitled.KDI";
  w.op_lp_Click();
  EXPECT_TRUE(boxes_->boxes.empty());
  log_.clear();
  // The log is shown red if either sign of trouble is set. The three calls try neither, the
  // diagnostic count alone and the run error alone.
  giDiagErrors = 0, gbRunError = false;
  w.op_errors_Click();
  giDiagErrors = 2;
  w.op_errors_Click();
  giDiagErrors = 0, gbRunError = true;
  w.op_errors_Click();
  EXPECT_EQ(log_, (std::vector<std::string>{"plain", "red", "red"}));
}

TEST_F(Commands, FullResultsReportInTheBrowserWindow) {
  MainForm& w = window();
  ::setenv("KELD_PRINT_TO_PDF", current_.c_str(), 1);
  gsTempFolder = current_ + "/work";
  fs::create_directories(gsTempFolder);
  // The blank and the "#" are deliberate. In a URL a "#" starts the fragment, so a listing path
  // treated as URL text would be cut there; the window's caption has to show the path whole.
  const std::string folder = current_ + "/a case #1";
  const std::string stem = folder + "/EX01";
  fs::create_directories(folder);
  fs::copy_file(KELD_SOURCE_DIR "/engine/assembly/tests/golden/echo_example.KDL", stem + ".KDL");
  gsCaseStem = stem;
  gsCasePath = stem + ".KDI";
  w.sb_FullResults();
  EXPECT_TRUE(boxes_->boxes.empty());
  const auto children = w.area()->subWindowList();
  ASSERT_EQ(children.size(), 1);
  // The cast gives null when the child is of another class, and the ASSERT then stops the test
  // before the pointer is used.
  auto* browser = qobject_cast<shellforms::frmBrowser*>(children[0]->widget());
  ASSERT_TRUE(browser);
  // The page goes to the session's own folder (mode 0700), never under a
  // name of the shared temporary folder that another session can take.
  EXPECT_EQ(browser->Tag, "1") << "a run and a case change close it";
  const std::string session = fn_sSessionFolder();
  ASSERT_FALSE(session.empty());
  EXPECT_EQ(fs::path(session).parent_path(), fs::path(GetTempDir()));
  // Masking with perms::all leaves the permission bits, which must be exactly the owner's read,
  // write and search. A bit for the group or for others fails the check.
  EXPECT_EQ(fs::status(session).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_FALSE(fs::exists(gsTempFolder + "/EX01.html"));
  const std::string report = session + "/EX01.html";
  EXPECT_EQ(browser->StartAddress,
            QUrl::fromLocalFile(QString::fromStdString(report)).toString().toStdString());
  EXPECT_EQ(browser->Caption(), stem + ".KDL");
  // Every listing line, in order, and a pre block per page.
  const std::string listing = platform::readWholeFile(stem + ".KDL", 1 << 30).value_or("");
  const std::string html = platform::readWholeFile(report, 1 << 30).value_or("");
  // at is the place in the page from which the next line is sought. It moves forward past each
  // match, so a line that appears too early in the page is not found.
  std::size_t at = 0, pages = 0, lines = 0;
  // The loop walks through the listing line by line; the step to the next line is at the end of
  // the body, one past the line feed.
  for (std::size_t start = 0; start < listing.size();) {
    std::size_t end = listing.find('\n', start);
    // The last line may lack a line feed, in which case it runs to the end of the text.
    if (end == std::string::npos) end = listing.size();
    std::string line = listing.substr(start, end - start);
    // A carriage return before the line feed belongs to the line's ending and is not expected in
    // the page.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A "1" in the first column starts a new page, as in printer listings with carriage control.
    // The count is compared below with the page's blocks.
    if (!line.empty() && line[0] == '1') ++pages;
    std::string escaped;
    for (char c : line)
      escaped += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '"' ? "&quot;"
                                                                             : std::string(1, c);
    const std::size_t found = html.find(escaped + "\n", at);
    ASSERT_NE(found, std::string::npos) << line;
    at = found + escaped.size();
    ++lines;
    start = end + 1;
  }
  // A listing that could not be read gives an empty text, and the loop above would then pass
  // without checking anything. This lower limit rules that out.
  EXPECT_GT(lines, 50u);
  std::size_t blocks = 0;
  for (std::size_t p = html.find("<hr>\n<pre>"); p != std::string::npos;
       p = html.find("<hr>\n<pre>", p + 1))
    ++blocks;
  EXPECT_EQ(blocks, pages);
  EXPECT_TRUE(browser->brwWebBrowser->toPlainText().contains("CROSSFLOW"));
  // A second report replaces the window; the folder goes at the end.
  w.sb_FullResults();
  EXPECT_EQ(w.area()->subWindowList().size(), 1);
  // The report was written into the session folder, so removing the folder has to cope with it not
  // being empty.
  sb_RemoveSessionFolder();
  EXPECT_FALSE(fs::exists(session));
  ::unsetenv("KELD_PRINT_TO_PDF");
}

// A report generator that fails, and whose failure text may fail too.
class FailingReport final : public platform::Object, public platform::DispatchImpl<FailingReport> {
 public:
  // Static because the object is made by the factory inside the command. The test sets it before
  // each of its two reports.
  static inline bool failureFails = false;
  static const platform::DispatchTable<FailingReport>& dispatchTable() {
    static const platform::DispatchTable<FailingReport> table = [] {
      platform::DispatchTable<FailingReport> t;
      t.method("Report", [](FailingReport&, std::span<platform::Variant>,
                            platform::Variant&) -> platform::HResult { return platform::E_FAIL; },
               1);
      t.method("Failure", [](FailingReport&, std::span<platform::Variant>,
                             platform::Variant& r) -> platform::HResult {
        // The text is filled in even when the status is a failure. The second report can thus show
        // that the command goes by the status and does not display a text from a failed call.
        r = std::string("The listing is locked.");
        return failureFails ? platform::E_FAIL : platform::S_OK;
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

TEST_F(Commands, AFailingReportShowsItsFailureOrMessage80) {
  MainForm& w = window();
  constexpr platform::Guid kClsid = platform::makeGuid("{8A2C1E55-0B3D-4C9E-A1F2-5D6E7F809A12}");
  // As with the file search, the component's name is pointed at the fake's identifier after the
  // start-up. The key is not created here but used as it stands, and the ASSERT below stops the
  // test if it cannot be written.
  const auto key = platform::userRegistry().key(
      platform::RegistryRoot::ClassesRoot, std::string(shellforms::kFullResultsComponent) + "\\CLSID");
  ASSERT_EQ(key.setDefault(kClsid.toString()), platform::RegStatus::Ok);
  auto factory = platform::makeRef<platform::StandardClassFactory, platform::ClassFactory>(
      &platform::createInstanceOf<FailingReport>, static_cast<platform::ModuleLockCount*>(nullptr));
  ASSERT_EQ(platform::registerClassObject(kClsid, factory), platform::S_OK);
  gsCaseStem = current_ + "/case";
  FailingReport::failureFails = false;
  w.sb_FullResults();
  ASSERT_EQ(boxes_->boxes.size(), 1u);
  EXPECT_EQ(boxes_->boxes[0].text, "The listing is locked.");
  boxes_->boxes.clear();
  FailingReport::failureFails = true;
  // Report and Failure both fail now, so the program has to fall back on a message of its own,
  // which is the one with the exclamation icon.
  w.sb_FullResults();
  ASSERT_EQ(boxes_->boxes.size(), 1u);
  EXPECT_NE(boxes_->boxes[0].text.find("prevented the display"), std::string::npos);
  EXPECT_TRUE(boxes_->boxes[0].flags & platform::kMbIconExclamation);
  // Neither of the two failed reports may leave an empty browser window behind.
  EXPECT_TRUE(w.area()->subWindowList().empty());
  platform::revokeClassObject(kClsid);
}

// A report generator whose report is a given name.
class AnsweringReport final : public platform::Object,
                              public platform::DispatchImpl<AnsweringReport> {
 public:
  // The name that Report returns. The call itself succeeds in both cases tested, so the difference
  // lies in the name alone.
  static inline std::string answer;
  static const platform::DispatchTable<AnsweringReport>& dispatchTable() {
    static const platform::DispatchTable<AnsweringReport> table = [] {
      platform::DispatchTable<AnsweringReport> t;
      t.method("Report", [](AnsweringReport&, std::span<platform::Variant>,
                            platform::Variant& r) -> platform::HResult {
        r = answer;
        return platform::S_OK;
      }, 1);
      return t;
    }();
    return table;
  }

 protected:
  void* findInterface(const platform::Guid& iid) override {
    return offerInterfaces<platform::Dispatch>(this, iid);
  }
};

TEST_F(Commands, AReportNamingAFolderOrNothing) {
  MainForm& w = window();
  constexpr platform::Guid kClsid = platform::makeGuid("{8A2C1E55-0B3D-4C9E-A1F2-5D6E7F809A13}");
  const auto key = platform::userRegistry().key(
      platform::RegistryRoot::ClassesRoot, std::string(shellforms::kFullResultsComponent) + "\\CLSID");
  ASSERT_EQ(key.setDefault(kClsid.toString()), platform::RegStatus::Ok);
  auto factory = platform::makeRef<platform::StandardClassFactory, platform::ClassFactory>(
      &platform::createInstanceOf<AnsweringReport>,
      static_cast<platform::ModuleLockCount*>(nullptr));
  ASSERT_EQ(platform::registerClassObject(kClsid, factory), platform::S_OK);
  gsCaseStem = current_ + "/case";
  // No name: no window.
  AnsweringReport::answer = "";
  // A successful call with an empty name is treated as nothing to show.
  w.sb_FullResults();
  EXPECT_TRUE(w.area()->subWindowList().empty());
  // A folder: the window says that it cannot be read.
  AnsweringReport::answer = current_;
  w.sb_FullResults();
  const auto children = w.area()->subWindowList();
  ASSERT_EQ(children.size(), 1);
  auto* browser = qobject_cast<shellforms::frmBrowser*>(children[0]->widget());
  ASSERT_TRUE(browser);
  EXPECT_TRUE(browser->brwWebBrowser->toPlainText().contains("cannot be read"))
      << browser->brwWebBrowser->toPlainText().toStdString();
  // The unreadable page is reported inside the browser window, and no message box is raised on top
  // of it.
  EXPECT_TRUE(boxes_->boxes.empty());
  platform::revokeClassObject(kClsid);
}

// ---- the toolbar groups and the menus' opening ----

TEST_F(Commands, ToolbarGroupsComeAndGo) {
  MainForm& w = window();
  // A button's position counts from 1, and 0 means that the bar does not hold it at present. The
  // checks below use 0 for a hidden group.
  const auto position = [&](const char* key) { return w.Toolbar1->Position(key); };
  w.mnuToolbarItem_Click(0);
  for (const char* key : {"NEW", "OPEN", "SAVE", "PREVIEW", "FILESEP", "Print"})
    EXPECT_EQ(position(key), 0) << key;
  w.mnuToolbarItem_Click(0);
  EXPECT_EQ(position("NEW"), 2);
  EXPECT_EQ(position("Print"), position("SAVE") + 1);
  EXPECT_EQ(position("PREVIEW"), position("Print") + 1);
  // Input shown with only Find File before it starts at position 4.
  w.mnuToolbarItem_Click(0);
  w.mnuToolbarItem_Click(2);
  // The second click brings the Input group back while the File group is still hidden, so its
  // place has to be worked out from the groups now shown and not from the full bar.
  w.mnuToolbarItem_Click(2);
  EXPECT_EQ(position("INPUT1"), 4);
  // All four hidden hide the bar; any shown shows it.
  w.mnuToolbarItem_Click(1);
  // The File group was already off and item 1 has just been switched off. With item 2 off as well,
  // item 3 alone keeps the bar visible; the next click on item 3 then hides the bar.
  w.mnuToolbarItem_Click(2);
  EXPECT_TRUE(w.Toolbar1->isVisible());
  w.mnuToolbarItem_Click(3);
  EXPECT_FALSE(w.Toolbar1->isVisible());
  w.mnuToolbarItem_Click(3);
  EXPECT_TRUE(w.Toolbar1->isVisible());
  EXPECT_EQ(w.Toolbar1->Button("DIAGRAM")->ToolTipText(), "Process Diagram");
}

TEST_F(Commands, TheMenusOpeningHandlers) {
  MainForm& w = window();
  // The status text is logged from inside the call, because "Loading" is to be seen while the form
  // is being shown.
  inputWindowServices().showTabForm = [&](std::int16_t n) {
    log_.push_back("form " + std::to_string(n) + " " + w.StatusCaption());
  };
  gbCommandsEnabled = false;
  w.MenuInput_Click();
  ASSERT_EQ(log_.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the entry and leaves the form's name open.
  EXPECT_EQ(log_[0].rfind("form 0 Loading ", 0), 0u) << log_[0];
  gbCommandsEnabled = true;
  w.MenuInput_Click();
  // With the commands enabled, opening the Input menu loads nothing, so the count stays at 1.
  EXPECT_EQ(log_.size(), 1u);
  // Greyed first, so that the check after the menu's opening proves that the opening enabled it.
  w.MenuEnabled("PreviewExecutionFile", -1, false);
  emit w.menus().item("MenuRun", -1).menu->aboutToShow();
  EXPECT_TRUE(w.MenuEnabled("PreviewExecutionFile", -1));
}

// ---- View, Diagram and Help ----

TEST_F(Commands, PreviewOfTheInputFile) {
  MainForm& w = window();
  mainFormSeams().showTextViewer = [this](std::int16_t k, bool again) {
    log_.push_back(std::to_string(k) + (again ? " again" : ""));
  };
  // Captured by reference, so the same fake can first answer Cancelled and then Failed. Both
  // answers have to end the preview before the viewer opens.
  SaveAsResult saved = SaveAsResult::Cancelled;
  mainFormSeams().sb_FileSaveAs = [&] { log_.push_back("save as"); return saved; };
  gsCasePath = current_ + "/Untitled.KDI";
  w.ViewPreviewExecutionFile_Click();
  saved = SaveAsResult::Failed;
  w.ViewPreviewExecutionFile_Click();
  EXPECT_EQ(log_, (std::vector<std::string>{"save as", "save as"}));
  // A named case: unchanged input shows the case file again.
  log_.clear();
  gsCasePath = current_ + "/case.KDI";
  gsCaseStem = current_ + "/case";
  gbInputChanged = false;
  w.ViewPreviewExecutionFile_Click();
  // Kind 4 is the case file itself. No deck has to be written when the input has not changed.
  EXPECT_EQ(log_, std::vector<std::string>{"4 again"});
  // Changed input writes the run deck, read back to the case, and shows it.
  log_.clear();
  gbInputChanged = true;
  w.ViewPreviewExecutionFile_Click();
  EXPECT_EQ(log_, std::vector<std::string>{"3 again"});
  EXPECT_TRUE(boxes_->boxes.empty());
  const std::string deck = platform::readWholeFile(current_ + "/case.KDA", 1 << 30).value_or("");
  // The viewer is a fake, so the deck is read from disk to show that it was really written and
  // contains its closing word.
  EXPECT_NE(deck.find("FINISH"), std::string::npos);
  // Property data sets that disagree with the streams: the old-style window.
  log_.clear();
  inputWindowServices().showOldStyleProperties = [this] { log_.push_back("fPPP"); };
  // A component count of 1 with no matching data makes the check before the preview raise its
  // question. The queued No leads to the old-style properties window, and the viewer stays closed.
  giComponentCount = 1;
  boxes_->answer(platform::kIdNo);
  w.ViewPreviewExecutionFile_Click();
  EXPECT_EQ(log_, std::vector<std::string>{"fPPP"});
  // Back to 0, so that the next preview is not held up by the property question and gets as far as
  // writing the file.
  giComponentCount = 0;
  boxes_->boxes.clear();
  // A folder that cannot be written: message 79 and no viewer.
  log_.clear();
  gsCaseStem = current_ + "/no folder/case";
  w.ViewPreviewExecutionFile_Click();
  EXPECT_TRUE(log_.empty());
  ASSERT_FALSE(boxes_->boxes.empty());
  EXPECT_NE(boxes_->boxes.back().text.find("saving the file"), std::string::npos) << boxes_->boxes.back().text;
}

TEST_F(Commands, DiagramMenuActsOnTheRegisteredWindow) {
  MainForm& w = window();
  // The previous way of showing the diagram is kept and put back at the end, since the fakes refer
  // to this test's variables.
  const auto oldShow = setExchDiagramWindow([&] { log_.push_back("diagram"); });
  w.ActiveDiagram("Output");
  // The window is shown but registers no input drawing, so the active diagram stays what it was.
  w.ViewDiagram_Click();
  EXPECT_EQ(w.ActiveDiagram(), "Output") << "no input drawing registered";
  QObject drawing;
  // This fake registers its drawing while it is being shown. The command looks for the drawing
  // after the call, finds it and switches to "Input".
  setExchDiagramWindow([&] {
    log_.push_back("diagram");
    w.InputDrawingForm(&drawing);
  });
  w.ViewDiagram_Click();
  EXPECT_EQ(w.ActiveDiagram(), "Input");
  w.MenuLoad("mnuDiagramDistributor", 1);
  w.MenuLoad("mnuDiagramDistributor", 2);
  w.NumberOfDistributorStreams(2);
  // The tick moves to the chosen entry, and the same number goes to the drawing as its CurrentMenu
  // property. A plain QObject can take it, since Qt lets properties be added at run time.
  w.mnuDiagramDistributor_Click(2);
  EXPECT_FALSE(w.MenuChecked("mnuDiagramDistributor", 0));
  EXPECT_TRUE(w.MenuChecked("mnuDiagramDistributor", 2));
  EXPECT_EQ(drawing.property("CurrentMenu").toInt(), 2);
  w.mnuDiagramDistributor_Click(1);
  EXPECT_FALSE(w.MenuChecked("mnuDiagramDistributor", 2));
  EXPECT_TRUE(w.MenuChecked("mnuDiagramDistributor", 1));
  // Help shows its topic; Redraw nothing.
  gsHelpFile = KELD_PROGRAM_DIR "/KELD.HLP";
  w.mnuDiagramHelp_Click();
  EXPECT_EQ(forms::helpWindow().source().fragment(), "context-1504");
  forms::closeHelpWindow();
  log_.clear();
  w.mnuDiagramRedraw_Click();
  EXPECT_TRUE(log_.empty());
  // With an active diagram that is neither input nor output, the tick still moves to entry 0 but
  // the number is not passed on, so the drawing keeps its 1.
  w.ActiveDiagram("Neither");
  w.mnuDiagramDistributor_Click(0);
  EXPECT_TRUE(w.MenuChecked("mnuDiagramDistributor", 0));
  EXPECT_EQ(drawing.property("CurrentMenu").toInt(), 1) << "no window takes it";
  // The drawing is a local object and the main window outlives it, so it is taken out of the
  // window before it goes.
  w.InputDrawingForm(nullptr);
  setExchDiagramWindow(oldShow);
}

// The setting-plan preview makes the Diagram menu visible while it is the
// active window: another window becoming active, and the preview's unload,
// hide the menu again.
TEST_F(Commands, ThePreviewShowsTheDiagramMenuWhileActive) {
  MainForm& w = window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_FALSE(w.MenuVisible("mnuDiagram", -1));
  drawingforms::frmPreview& preview = drawingforms::gfrmPreview();
  // Activation is a request to the window system and takes effect later. The helper waits for it,
  // because the menu's visibility is checked straight afterwards.
  auto activate = [](QWidget* window) {
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
  };
  preview.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
  ASSERT_TRUE(activate(&preview));
  EXPECT_TRUE(w.MenuVisible("mnuDiagram", -1)) << "the preview is active";
  ASSERT_TRUE(activate(&w));
  EXPECT_FALSE(w.MenuVisible("mnuDiagram", -1)) << "the main window is active";
  ASSERT_TRUE(activate(&preview));
  EXPECT_TRUE(w.MenuVisible("mnuDiagram", -1));
  // Unloading is tested with the preview active, the one state in which the menu is visible and
  // has to be hidden.
  preview.Unload();
  EXPECT_FALSE(w.MenuVisible("mnuDiagram", -1)) << "the preview unloaded";
  drawingforms::unloadPreview();
}

TEST_F(Commands, HelpCommands) {
  MainForm& w = window();
  // Without the help file: message 28.
  gsHelpFile = current_ + "/none.HLP";
  w.HelpProgram_Click();
  ASSERT_EQ(boxes_->boxes.size(), 1u);
  gsHelpFile = KELD_PROGRAM_DIR "/KELD.HLP";
  w.HelpProgram_Click();
  EXPECT_EQ(forms::helpWindow().source().fragment(), "context-1");
  w.HelpHelp_Click();
  EXPECT_EQ(forms::helpWindow().source().fragment(), "context-2");
  forms::closeHelpWindow();
  // Find Input Item and Start Project open modeless.
  int welcomes = 0;
  // One number holds both the calls and their argument: a call at start-up adds 100, any other
  // adds 1. A sum of exactly 1 means one call, made with false.
  mainFormSeams().showWelcome = [&](bool atStartUp) { welcomes += atStartUp ? 100 : 1; };
  w.ViewStart_Click();
  EXPECT_EQ(welcomes, 1);
  w.ViewFind_Click();
  // The command has returned and the window is still open, which shows that it does not wait for
  // the user. It is kept in a program-wide pointer, so the test unloads it.
  ASSERT_TRUE(forms::gfrmFindItem);
  EXPECT_TRUE(forms::gfrmFindItem->isVisible());
  forms::gfrmFindItem->Unload();
}

TEST_F(Commands, TheFormMonitorFromTheViewMenuAndItsOwnMenu) {
  MainForm& w = window();
  w.ViewMonitor_Click();
  shellforms::frmMonitor* monitor = w.monitor();
  ASSERT_TRUE(monitor);
  EXPECT_TRUE(monitor->isVisible());
  EXPECT_TRUE(monitor->Topmost());
  EXPECT_TRUE(w.MenuChecked("mnuMonitorTop", -1));
  // A row per tabbed form, captioned with its group name, then the properties.
  ASSERT_EQ(monitor->rowCount(), fn_iFormsMax() + 2);
  for (std::int16_t i = 0; i <= fn_iFormsMax(); ++i)
    EXPECT_EQ(monitor->lblFormName(i)->Caption(),
              datamodel::trimBlanks(fn_objForms()->Item(i)->sGroupName)) << i;
  EXPECT_EQ(monitor->lblFormName(fn_iFormsMax() + 1)->Caption(), "Physical Properties");
  // Always on Top clears and sets again, the window staying.
  w.runMenuCommand("mnuMonitorTop", -1);
  EXPECT_FALSE(w.MenuChecked("mnuMonitorTop", -1));
  EXPECT_FALSE(monitor->Topmost());
  w.runMenuCommand("mnuMonitorTop", -1);
  EXPECT_TRUE(monitor->Topmost());
  EXPECT_TRUE(w.MenuChecked("mnuMonitorTop", -1));
  w.runMenuCommand("mnuMonitorHelp", -1);
  EXPECT_TRUE(boxes_->boxes.empty()) << "the monitor menu's Help does nothing";
  // Close unloads it; the View command makes it again.
  w.runMenuCommand("mnuMonitorClose", -1);
  // The window object is gone after Close, so the pointer taken earlier is not used again and
  // monitor() is asked anew.
  EXPECT_FALSE(w.monitor());
  w.ViewMonitor_Click();
  ASSERT_TRUE(w.monitor());
  EXPECT_TRUE(w.monitor()->isVisible());
  w.mnuMonitorClose_Click();
}

// A tabbed input form's stand-in: the keys its focused field receives.
class frmTab final : public controls::Form {
  Q_OBJECT
 public:
  // The form watches its field as an event filter and so sees a key before the field does. The
  // field is a child of the form and goes with it.
  frmTab() : field(new QLineEdit(this)) { field->installEventFilter(this); }
  QLineEdit* field;
  std::vector<std::string> keys;

 protected:
  // Key presses are noted and then passed to the base class, whose answer decides whether the
  // field gets them, so recording does not swallow a key.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == field && event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // Key and modifiers are joined into one value, which QKeySequence turns into text: F1 with
      // Alt becomes "Alt+F1".
      keys.push_back(QKeySequence(key->key() | key->modifiers()).toString().toStdString());
    }
    return Form::eventFilter(watched, event);
  }
};

TEST_F(Commands, ProgramHelpOverAFormWithItsOwnHelpAsksThatForm) {
  MainForm& w = window();
  gsHelpFile = KELD_PROGRAM_DIR "/KELD.HLP";
  auto* tab = new frmTab;
  w.addChild(tab);
  tab->Show();
  w.area()->setActiveSubWindow(tab->subWindow());
  // The key goes to the widget with the focus, so the form has to be the active child and its
  // field must hold the focus too.
  tab->field->setFocus();
  w.HelpProgram_Click();
  // Events still waiting are handled here, so that the key has arrived before the list is checked.
  QApplication::processEvents();
  EXPECT_EQ(tab->keys, std::vector<std::string>{"Alt+F1"});
  EXPECT_FALSE(forms::helpWindow().isVisible()) << "the form's own help, not the contents";
  // Another child: the help file's contents.
  auto* plain = new controls::Form;
  w.addChild(plain);
  plain->Show();
  w.area()->setActiveSubWindow(plain->subWindow());
  w.HelpProgram_Click();
  EXPECT_EQ(forms::helpWindow().source().fragment(), "context-1");
  forms::closeHelpWindow();
}

TEST_F(Commands, TheSplashWindowGoesWhenTheMainWindowIsActive) {
  MainForm& w = window();
  shellforms::SplashScreenDlg splash;
  splash.Load();
  ASSERT_TRUE(splash.Loaded());
  // The handler is called directly, so the test does not depend on when the window system
  // activates the window. It finds the splash window without being given it.
  w.MDIForm_Activate();
  EXPECT_FALSE(splash.Loaded());
}

// ---- the welcome dialog at start-up ----

TEST_F(Commands, QuitAtStartUpEndsTheProgramBeforeTheWindowShows) {
  // The real dialog takes the place of the counted one. This has to happen before load(), because
  // the dialog comes up during the load.
  mainFormSeams().showWelcome = showWelcomeDialog;
  ::keld::app::testing::ModalDriver driver;
  std::string caption;
  // The dialog is modal, so load() does not return while it is open. The step is queued beforehand
  // and runs once the dialog is there.
  driver.step([&](QWidget* dialog) {
    auto* close = dialog->findChild<QPushButton*>("CloseButton");
    // The caption is copied before the click, as the dialog may not exist afterwards.
    caption = close->text().toStdString();
    close->click();
  });
  MainForm& w = load();
  // No step left means that the dialog really appeared; otherwise the caption would still be
  // empty.
  EXPECT_EQ(driver.pending(), 0);
  EXPECT_EQ(caption, "&Quit KELD");
  EXPECT_EQ(w.Tag, "Quit Program Now");
  EXPECT_TRUE(gbQuitProgram);
}

// The simulator link's parameters: built and hidden (the program never runs
// linked in this build); chosen, the dialog opens without waiting.
TEST_F(Commands, TheSimvoParametersEntryIsBuiltAndHidden) {
  MainForm& w = window();
  EXPECT_EQ(w.MenuCaption("RunSimvoParameters", -1), "SIMVO Parameters...");
  EXPECT_FALSE(w.MenuVisible("RunSimvoParameters", -1));
  // The preferences are shared by the whole program and are set to their defaults here, so the
  // value shown in the dialog does not depend on what ran before.
  psf::simvoPreferences() = psf::SIVXPREF();
  EXPECT_EQ(&w.simvoPreferences(), &psf::simvoPreferences());
  EXPECT_FALSE(w.stgwrap1);
  // Running the command by name works although the entry is hidden. The call returns with the
  // dialog open, which is why the lines below can look at it.
  w.runMenuCommand("RunSimvoParameters", -1);
  // The dialog is found as a child of the main window; a null result would mean that none was
  // opened.
  auto* dialog = w.findChild<importforms::frmSimvoParameters*>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->txtInitialEfficiency->Text(), "0.45");
  // Cancelling closes the dialog before the test ends, without taking over its values.
  dialog->cmdCancel->click();
}

}  // namespace
}  // namespace keld::app::mainform

#include "shell_commands_test.moc"
