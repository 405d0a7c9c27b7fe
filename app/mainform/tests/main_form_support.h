#pragma once
// The main window's tests: a whole start-up, offscreen, with a Windows folder
// of the test's own (its registry a copy of the build's, where the build
// registered its engine), the build's program folder as the developer INI
// file names it, a current folder of its own, the virtual clock, and every
// box recorded. The tab table's build at start-up and the welcome dialog are
// counted instead of run, and the recent-file list counts as loaded.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/mainform/main_form.h"

namespace keld::app::mainform::testing {

struct Box {
  std::string text, title;
  int flags;
};

// Records every box and answers with the queued answers, then with each
// box's default button.
class RecordedBoxes {
 public:
  RecordedBoxes();
  ~RecordedBoxes();
  void answer(int button) { answers_.push_back(button); }
  std::vector<Box> boxes;
  // The texts of the boxes, in order.
  std::vector<std::string> texts() const;

 private:
  std::deque<int> answers_;
  std::function<int(const std::string&, const std::string&, int)> old_;
};

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { SetUpFolders(); }
  void TearDown() override { TearDownFolders(); }
  // The set-up of one start-up and its undoing, for tests of several.
  void SetUpFolders();
  void TearDownFolders();
  // Loads the main window with this command line (the start-up of its load).
  MainForm& load(const std::string& commandLine = "");
  std::string userINI() const;
  void user(const std::string& key, const std::string& value);

  std::unique_ptr<MainForm> form_;
  std::unique_ptr<RecordedBoxes> boxes_;
  std::filesystem::path oldCurrent_;
  std::string current_;
  int welcomes_ = 0;
  std::vector<bool> tabbedFormBuilds_;
};

// Resets every program-wide value the start-up sets, the data set's tab
// tables among them.
void resetEverything();

}  // namespace keld::app::mainform::testing
