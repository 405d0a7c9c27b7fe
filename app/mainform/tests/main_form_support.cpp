/*
 * Gives each main window test a fresh program: global state reset, a temporary current folder,
 * fresh settings files, virtual timers, and message boxes that are recorded instead of shown.
 * Set-up has to run before a window is loaded, and tear-down undoes it with the window destroyed
 * first. Both ends reset the global state, so a test neither inherits from the one before nor
 * leaves anything to the next.
 */
#include "main_form_support.h"

#include <fstream>

#include "app/controls/form.h"
#include "app/controls/screen.h"
#include "app/controls/timer.h"
#include "app/inputaccess/dataset/flat_db_sim.h"
#include "app/inputaccess/dataset/unit_tables.h"
#include "app/mainform/toolbar_module.h"
#include "app/mainform/window_seams.h"
#include "app/shell/command_line.h"
#include "app/shell/databanks.h"
#include "app/shell/placement.h"
#include "app/shell/shell_state.h"
#include "app/shell/special_code.h"
#include "app/shell/start_procedure.h"
#include "app/util/forms/child_windows.h"
#include "app/util/program_state.h"
#include "app/util/resources.h"
#include "app/util/services/case_names.h"
#include "keld_test_paths.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/ui.h"

namespace keld::app::mainform::testing {

RecordedBoxes::RecordedBoxes() {
  // setPrompt hands back the handler it replaces, which is kept for the destructor. Each box is
  // recorded before it is answered; queued answers are used in order, and after them the box's
  // default button. With two answers queued, a third box gets its default.
  old_ = platform::setPrompt([this](const std::string& text, const std::string& title, int flags) {
    boxes.push_back({text, title, flags});
    if (answers_.empty()) return platform::defaultButton(flags);
    const int a = answers_.front();
    answers_.pop_front();
    return a;
  });
}

RecordedBoxes::~RecordedBoxes() {
  platform::setPrompt(std::move(old_));
  // An answer left over means that a box the test expected never came, so the test fails.
  EXPECT_TRUE(answers_.empty()) << answers_.size() << " answers left";
}

std::vector<std::string> RecordedBoxes::texts() const {
  std::vector<std::string> t;
  for (const Box& b : boxes)
    t.push_back(b.text);
  return t;
}

void resetEverything() {
  resetProgramState();
  resetShellState();
  resetStartProcedure();
  resetCommandLine();
  resetCloseServices();
  resetSpecialCode();
  resetDatabankGroups();
  resetCaseNames();
  resetResourceMonitor();
  resetMainFormSeams();
  resetProgramInit();
  resetInputResetState();
  resetTabbedForms();
  resetToolbarState();
  forms::resetTabForms();
  forms::setTabFormFactory(nullptr);
  forms::giCurrentTabForm = 0;
  setMemorySource(nullptr);
  // The tab tables are built by the start-up, which these tests count
  // instead of running: a test that ran it (a case opened as a user opens
  // it) leaves none to the next, whose New would open the Case form over it.
  datamodel::DBDataSet& data = gobjDataSet().syncContext();
  data.gxtTabInfo(nullptr);
  data.gxtEachTabInfo(nullptr);
}

void MainWindowTest::SetUpFolders() {
  resetEverything();
  controls::TimerClock::useVirtualTime(true);
  namespace fs = std::filesystem;
  const std::string windows = platform::windowsFolder();
  fs::copy_file(std::string(KELD_BUILD_WINDIR) + "/registry.txt", windows + "/registry.txt",
                fs::copy_options::overwrite_existing);
  // A failed assertion returns from this function at once, leaving the rest of the set-up undone.
  ASSERT_TRUE(
      platform::writeProfileString(windows + "/NORVDEV.ini", "MKELD", "ProgDir", KELD_PROGRAM_DIR));
  // User settings written by an earlier test must not reach this one. A file that does not exist
  // is no error here.
  fs::remove(windows + "/NORV.ini");
  setInIDETest([] { return true; });
  oldCurrent_ = fs::current_path();
  current_ = platform::tempFolder() + "/current";
  fs::create_directories(current_);
  fs::current_path(current_);
  MainFormSeams& seams = mainFormSeams();
  seams.sb_InitTabbedForms = [this](bool build) { tabbedFormBuilds_.push_back(build); };
  seams.showWelcome = [this](bool) { ++welcomes_; };
  initProgramServices().sb_LoadRecentFiles = [] {};
  boxes_ = std::make_unique<RecordedBoxes>();
}

void MainWindowTest::TearDownFolders() {
  // The window goes while the recorder and the temporary folder are still in place, so a box
  // raised during its destruction is recorded. Releasing the recorder next checks for unused
  // answers and restores the earlier prompt handler.
  form_.reset();
  boxes_.reset();
  std::filesystem::current_path(oldCurrent_);
  setInIDETest(nullptr);
  controls::TimerClock::useVirtualTime(false);
  controls::Forms::clear();
  // Puts back one fixed set of screen measures, whatever the test changed them to.
  controls::Screen::fix(1024, 768, 15);
  resetEverything();
}

// Loads the window without showing it; a test that needs it visible shows it itself. On a second
// call the new form is constructed before the old one is destroyed, and references to the old one
// become invalid.
MainForm& MainWindowTest::load(const std::string& commandLine) {
  setCommandLine(commandLine);
  form_ = std::make_unique<MainForm>();
  form_->Load();
  return *form_;
}

std::string MainWindowTest::userINI() const { return platform::windowsFolder() + "/NORV.ini"; }

// Call this after set-up, which deletes the file, and before the step that is to read the setting.
void MainWindowTest::user(const std::string& key, const std::string& value) {
  ASSERT_TRUE(platform::writeProfileString(userINI(), "MKELD", key, value));
}

}  // namespace keld::app::mainform::testing
