#pragma once
// The fixture of the case-file tests: the program started over its
// databanks, a main window whose file dialog answers from a script and keeps
// the case path, the caption and the recent-file menu, and a scripted
// prompt per test.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/files/filemgmt.h"
#include "app/files/recent_files.h"
#include "app/inputaccess/lookup/materials.h"
#include "app/inputfile/deck_reader.h"
#include "app/inputfile/record_decoder.h"
#include "app/inputfile/tests/case_snapshot.h"
#include "app/inputfile/tests/program_case.h"
#include "app/shell/command_line.h"
#include "app/shell/databanks.h"
#include "app/shell/shell_state.h"
#include "app/shell/special_code.h"
#include "app/shell/tabbed_forms.h"
#include "app/streaminput/property_cards.h"
#include "app/util/case_shape.h"
#include "app/util/language.h"
#include "app/util/services/case_names.h"
#include "app/util/tests/app_test_support.h"
#include "app/util/tests/recording_main_window.h"
#include "keld_test_paths.h"

namespace keld::app::testing {

// A main window whose file dialog answers from a script: a path (accepted)
// or "" (Cancel); with no answer left the dialog is a test failure.
class CaseWindow : public RecordingMainWindow {
 public:
  std::string caption, fileTitle;
  std::deque<std::string> answers;
  std::vector<CaseFileDialogRequest> dialogs;

  void CaseFilePath(const std::string& path) override { casePath = path; }
  using RecordingMainWindow::CaseFilePath;
  std::string CaseFileTitle() const override { return fileTitle; }
  void Caption(const std::string& text) override { caption = text; }
  std::string Caption() const override { return caption; }
  void MenuLoad(const std::string& name, int index) override {
    if (!menus.count({name, index})) menus[{name, index}].visible = false;
  }
  CaseFileDialogAnswer ShowCaseFileDialog(const CaseFileDialogRequest& request) override {
    dialogs.push_back(request);
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected dialog " << request.title;
      return {};
    }
    const std::string path = answers.front();
    answers.pop_front();
    if (path.empty()) return {};
    casePath = path;
    fileTitle = path.substr(path.rfind('/') + 1);
    return {0, path};
  }
};

inline std::string readFile(const std::string& path) { return fileText(path); }
inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}
inline std::size_t filesIn(const std::string& folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                std::filesystem::directory_iterator()));
}

// The caption of a case of the example's headings.
inline std::string exampleCaption(const std::string& file) {
  return file + "  (E-1401 : LEAN GLYCOL COOLER, FORCED DRAUGHT) - Velra KELD 2004 - Tervix";
}

class CaseFileTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    resetReadState();
    resetRecordDecoder();
    resetPropertyCardState();
    resetSpecialCode();
    resetDatabankGroups();
    resetCaseNames();
    resetCaseFileServices();
    resetCommandLine();
    resetShellState();
    giCompStreamRows.fill(0);
    ASSERT_TRUE(startProgram(program_.path(), KELD_PROGRAM_BANK, KELD_PROGRAM_PPP));
    sb_SetFileExtensions();
    LoadMessageTexts();
    gsTempFolder = work_.path();
    old_ = setMainForm(&window_);
    caseFileServices().FileNew_Click = [this] {
      calls_.push_back("FileNew_Click");
      FileNew_Click();
    };
    caseFileServices().ViewDiagram_Click = [this] { calls_.push_back("ViewDiagram_Click"); };
    for (int i = 0; i <= kMaxRecentFiles; ++i)
      window_.menus[{kRecentMenu, i}].visible = false;
  }
  void TearDown() override {
    setMainForm(old_);
    resetCaseFileServices();
    inputWindowServices() = InputWindowServices{};
    resetSpecialCode();
    resetProgramStart();
    resetReadState();
    resetRecordDecoder();
    resetPropertyCardState();
    giCompStreamRows.fill(0);
    ProgramTest::TearDown();
  }

  std::string ini() const { return program_.path() + "/NORV.ini"; }
  std::string recent(int i) const { return window_.MenuCaption(kRecentMenu, i); }
  // A copy of the example case in the cases' folder.
  std::string example(const std::string& name = "aircooler.KDI") {
    const std::string path = cases_.file(name);
    std::filesystem::copy_file(KELD_EXAMPLE_CASE, path,
                               std::filesystem::copy_options::overwrite_existing);
    return path;
  }
  // What a direct read of the file leaves.
  std::vector<std::string> directRead(const std::string& path) {
    sb_LoadCompiledDatabank();
    sb_FillMaterialEnumerations();
    sb_ResetInputData();
    gbReadError = false;
    gbReadQRI = true;  // the program's own input file, as the command line reads it
    window_.casePath = path;
    sb_ReadInputCards(path);
    EXPECT_FALSE(gbReadError);
    return caseSnapshot();
  }

  TestFolder program_, work_, cases_;
  CaseWindow window_;
  MainWindowServices* old_ = nullptr;
  std::vector<std::string> calls_;
};

}  // namespace keld::app::testing
