#pragma once
// The shell tests' program start: a program folder of the test's own with a
// compiled and a physical-property databank under the names the program
// opens, the settings sb_InitProgram reads, a recording main window, and
// every piece of shell state reset around the test.

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/shell/command_line.h"
#include "app/shell/databanks.h"
#include "app/shell/input_reset.h"
#include "app/shell/program_init.h"
#include "app/shell/shell_state.h"
#include "app/shell/special_code.h"
#include "app/shell/tabbed_forms.h"
#include "app/util/case_shape.h"
#include "app/util/language.h"
#include "app/util/main_window_services.h"
#include "app/util/tests/app_test_support.h"
#include "app/util/tests/recording_main_window.h"
#include "keld_test_paths.h"

namespace keld::app::testing {

// The text without blanks at either end.
inline std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text.substr(std::min(text.size(), text.find_first_not_of(' ')));
}

class ShellProgramTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    resetAll();
    gsProgramName = "KELD";
    gsProgPrefix = "KD";
    gsINISection = "MKELD";
    gsProgramFolder = program_.path();
    gsUserINI = windowsFolder_.file("NORV.ini");
    LoadMessageTexts();
    setMainForm(&window);
  }
  void TearDown() override {
    setMainForm(nullptr);
    resetAll();
    ProgramTest::TearDown();
  }
  // Puts the databanks into the program folder as KELDDB.DAT and PPPDB.DAT.
  void install(const std::string& bank, const std::string& ppp) {
    namespace fs = std::filesystem;
    fs::copy_file(bank, program_.file("KELDDB.DAT"), fs::copy_options::overwrite_existing);
    fs::copy_file(ppp, program_.file("PPPDB.DAT"), fs::copy_options::overwrite_existing);
  }
  // The start-up's initialisation over the databanks.
  void start(const std::string& bank = KELD_SHELL_BANK, const std::string& ppp = KELD_SHELL_PPP) {
    install(bank, ppp);
    sb_InitProgram();
  }

  RecordingMainWindow window;
  TestFolder program_;

 private:
  static void resetAll() {
    resetShellState();
    resetCommandLine();
    resetDatabankGroups();
    resetSpecialCode();
    resetInputResetState();
    resetReadState();
    resetProgramInit();
    resetTabbedForms();
  }
};

}  // namespace keld::app::testing
