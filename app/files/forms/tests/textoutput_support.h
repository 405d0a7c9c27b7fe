#pragma once
// The fixture of the text output windows' tests: a case in a folder of its
// own with the engine's output files, the program's extensions and message
// texts, a prompt that records the boxes and answers from a script, and the
// printer writing PDF files into a folder of the test.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/controls/printer.h"
#include "app/files/forms/frm_notepad.h"
#include "app/shell/shell_state.h"
#include "app/util/forms/frm_find.h"
#include "app/util/language.h"
#include "app/util/program_state.h"
#include "app/util/services/case_names.h"
#include "platform/tests/test_folder.h"
#include "platform/ui.h"

namespace keld::app::testing {

struct Box {
  std::string text, title;
  int flags;
};

// Records every box and answers from the script (the default button when
// the script is empty).
class BoxScript {
 public:
  explicit BoxScript(std::vector<int> answers = {}) : answers_(answers.begin(), answers.end()) {
    old_ = platform::setPrompt([this](const std::string& t, const std::string& ti, int f) {
      boxes.push_back({t, ti, f});
      if (answers_.empty()) return platform::defaultButton(f);
      const int a = answers_.front();
      answers_.pop_front();
      return a;
    });
  }
  ~BoxScript() { platform::setPrompt(std::move(old_)); }
  std::vector<Box> boxes;

 private:
  std::deque<int> answers_;
  platform::Prompt old_;
};

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A program's output in poppler's words.
inline std::string run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return "<" + program.toStdString() + " failed>";
  return p.readAllStandardOutput().toStdString();
}
inline bool havePoppler() {
  return !QStandardPaths::findExecutable("pdftotext").isEmpty() &&
         !QStandardPaths::findExecutable("pdfinfo").isEmpty();
}

class TextOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProgramState();
    resetShellState();
    resetCaseNames();
    gsProgramName = "KELD";
    gsProgPrefix = "KD";
    sb_SetFileExtensions();
    LoadMessageTexts();
    gsViewerFontName = "DejaVu Sans Mono";
    gsViewerFontSize = "9";
    gsUserINI = case_.file("NORV.ini");
    gsCaseFolder = case_.path() + "/";
    gsCaseName = "other";
    gsCaseStem = gsCaseFolder + gsCaseName;
    std::filesystem::create_directories(pdf_.path());
    setenv("KELD_PRINT_TO_PDF", pdf_.path().c_str(), 1);
    forms::closeFindDialog();
  }
  void TearDown() override {
    textoutput::resetViewers();
    forms::closeFindDialog();
    controls::Printer::setFontHook(std::nullopt);
    controls::Printer::current().EndDoc();
    controls::Printer::current().OutputFile("");
    unsetenv("KELD_PRINT_TO_PDF");
    resetProgramState();
    resetShellState();
    resetCaseNames();
  }
  std::vector<std::string> pdfs() const {
    std::vector<std::string> list;
    for (const auto& e : std::filesystem::directory_iterator(pdf_.path()))
      list.push_back(e.path().string());
    std::sort(list.begin(), list.end());
    return list;
  }
  platform::test::TestFolder case_, pdf_;
};

}  // namespace keld::app::testing
