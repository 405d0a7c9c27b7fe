// The windows of the open case as the main window manages them: an Input
// entry brings its open form to the front, Close All closes the property
// input windows too, File Open closes the last run's windows.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <fstream>

#include "app/controls/form.h"
#include "app/controls/spreadsheet.h"
#include "app/files/filemgmt.h"
#include "app/run/run_services.h"
#include "app/mainform/window_seams.h"
#include "app/results/menu/results_menu.h"
#include "app/shell/command_line.h"
#include "app/shell/shell_state.h"
#include "app/shell/tabbed_forms.h"
#include "app/streaminput/stream_data_window.h"
#include "app/util/forms/child_windows.h"
#include "app/util/program_state.h"
#include "app/util/resources.h"
#include "app/util/services/case_names.h"
#include "keld_test_paths.h"
#include "main_form_support.h"

namespace keld::app::mainform {
namespace {

using testing::MainWindowTest;

class CaseWindows : public MainWindowTest {
 protected:
  // The property input windows live on their own references: they go with
  // the test.
  void TearDown() override {
    sb_UnloadStreamDataInput();
    if (std::unique_ptr<StreamDataInputWindow>& old = frmOldStyleProperties()) {
      old->Unload();
      old.reset();
    }
    // And the tabbed forms the case opened, with their registry.
    for (std::int16_t n = 0; n < kMaxTabbedForms; ++n)
      if (controls::Form* f = forms::existingTabForm(n)) {
        f->Unload();
        if (QMdiSubWindow* sub = f->subWindow())
          delete sub;
        else
          delete f;
      }
    forms::resetTabForms();
    QApplication::processEvents();
    MainWindowTest::TearDown();
  }
  // The main window over the example's glycol cooler.
  std::string example(const char* name) {
    const std::string deck = current_ + "/" + name;
    std::ifstream in(std::string(KELD_SOURCE_DIR "/examples/") + name, std::ios::binary);
    std::ofstream(deck, std::ios::binary) << in.rdbuf();
    return deck;
  }
  MainForm& openCase() {
    mainFormSeams().sb_InitTabbedForms = app::sb_InitTabbedForms;
    const std::string deck = example("glycol_cooler.KDI");
    MainForm& w = load(deck);
    EXPECT_TRUE(gbCommandsEnabled);
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    return w;
  }
  // The child in front of the others.
  static QWidget* frontChild(MainForm& w) {
    QList<QMdiSubWindow*> order;
    for (QMdiSubWindow* sub : w.area()->subWindowList(QMdiArea::StackingOrder))
      if (sub->isVisible()) order.push_back(sub);
    return order.isEmpty() ? nullptr : order.back()->widget();
  }
  static bool loaded(const char* objectName) {
    for (int i = 0; i < controls::Forms::Count(); ++i)
      if (auto* f = dynamic_cast<controls::Form*>(controls::Forms::Item(i));
          f && f->objectName() == objectName && f->Loaded())
        return true;
    return false;
  }
  static bool shown(const char* caption) {
    for (int i = 0; i < controls::Forms::Count(); ++i)
      if (auto* f = dynamic_cast<controls::Form*>(controls::Forms::Item(i));
          f && f->Caption() == caption && f->isVisible())
        return true;
    return false;
  }
};

TEST_F(CaseWindows, AnInputEntryBringsItsOpenFormToTheFront) {
  MainForm& w = openCase();
  w.runMenuCommand("Menu_Input_ControlArray", 1);
  controls::Form* first = forms::existingTabForm(1);
  ASSERT_NE(first, nullptr);
  w.runMenuCommand("Menu_Input_ControlArray", 2);
  controls::Form* second = forms::existingTabForm(2);
  ASSERT_NE(second, nullptr);
  QApplication::processEvents();
  ASSERT_EQ(frontChild(w), second);
  w.runMenuCommand("Menu_Input_ControlArray", 1);
  QApplication::processEvents();
  EXPECT_EQ(frontChild(w), first) << "the form open behind the other comes up";
  EXPECT_EQ(forms::existingTabForm(1), first) << "the same form, not a new one";
}

TEST_F(CaseWindows, CloseAllClosesThePropertyInputWindows) {
  MainForm& w = openCase();
  w.runMenuCommand("Menu_Input_ControlArray", 1);
  w.runMenuCommand("InputProperty", -1);
  QApplication::processEvents();
  ASSERT_TRUE(shown(kStreamPropertiesCaption)) << ::testing::PrintToString(boxes_->texts());
  w.runMenuCommand("WindowCloseAll", -1);
  QApplication::processEvents();
  controls::Form* tabbed = forms::existingTabForm(1);
  EXPECT_TRUE(!tabbed || !tabbed->Loaded());
  EXPECT_FALSE(shown(kStreamPropertiesCaption));
  // The old-style window goes too.
  w.runMenuCommand("InputPropertyDeprecated", -1);
  QApplication::processEvents();
  ASSERT_TRUE(shown(kOldStylePropertiesCaption));
  w.runMenuCommand("WindowCloseAll", -1);
  QApplication::processEvents();
  EXPECT_FALSE(shown(kOldStylePropertiesCaption));
  EXPECT_TRUE(boxes_->boxes.empty()) << ::testing::PrintToString(boxes_->texts());
}

// Output > Error Message / Log brings the log in front of the run's
// windows and the case's other children, and gives it the keyboard, also
// when it is open behind them.
TEST_F(CaseWindows, TheErrorLogCommandBringsTheLogToTheFront) {
  MainForm& w = openCase();
  std::ofstream(current_ + "/glycol_cooler.KDE") << "WARNING 3\n";
  RunWindowServices& run = runWindowServices();
  ASSERT_TRUE(run.showStatus && run.showErrorLog);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    run.showStatus();
    w.runMenuCommand("Menu_Input_ControlArray", 1);
    QApplication::processEvents();
    ASSERT_NE(frontChild(w), nullptr);
    ASSERT_NE(frontChild(w)->objectName(), "ErrorLog");
    w.runMenuCommand("op_errors", -1);
    QApplication::processEvents();
    ASSERT_NE(frontChild(w), nullptr);
    EXPECT_EQ(frontChild(w)->objectName(), "ErrorLog");
    ASSERT_NE(w.area()->activeSubWindow(), nullptr);
    EXPECT_EQ(w.area()->activeSubWindow()->widget()->objectName(), "ErrorLog")
        << "the log is the active child, with the keyboard";
  }
}

// The status window and the red error log of a fatal run of the glycol
// cooler do not stay over the LPG condenser opened next.
TEST_F(CaseWindows, FileOpenClosesTheLastRunsWindows) {
  openCase();
  std::ofstream(current_ + "/glycol_cooler.KDE") << "FATAL ERROR 12\n";
  RunWindowServices& run = runWindowServices();
  ASSERT_TRUE(run.showStatus && run.showErrorLog && run.errorLogBackColor);
  run.showStatus();
  run.errorLogBackColor(0x0000FF);
  run.showErrorLog();
  ASSERT_TRUE(loaded("Status"));
  ASSERT_TRUE(loaded("ErrorLog"));
  SetInputChanged(false);
  sb_FileOpen(example("lpg_condenser.KDI"));
  EXPECT_EQ(gsCaseName, "lpg_condenser");
  EXPECT_FALSE(loaded("Status"));
  EXPECT_FALSE(loaded("ErrorLog"));
  EXPECT_TRUE(boxes_->boxes.empty()) << ::testing::PrintToString(boxes_->texts());
}

// A form just opened takes what is typed into its current control: the
// Process form's grid, on the tube-side flow, without a click.
TEST_F(CaseWindows, TypingGoesIntoTheCurrentCellOfAFormJustOpened) {
  MainForm& w = openCase();
  w.runMenuCommand("Menu_Input_ControlArray", 4);
  controls::Form* process = forms::existingTabForm(4);
  ASSERT_TRUE(process && process->Loaded());
  ASSERT_EQ(process->Caption(), "Process");
  QApplication::processEvents();
  auto* grid = qobject_cast<controls::Spreadsheet*>(QApplication::focusWidget());
  ASSERT_NE(grid, nullptr) << "the focus: "
                           << (QApplication::focusWidget()
                                   ? QApplication::focusWidget()->metaObject()->className()
                                   : "none");
  const int col = grid->Col, row = grid->Row;
  EXPECT_EQ(grid->GetText(col, row), "36000.");
  QTest::keyClicks(grid, "30000");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(grid->GetText(col, row), "30000");
}

// The status panel tells what is in hand: no "Loading ..." once the form
// is there, and no item position once its form or its case is gone.
TEST_F(CaseWindows, TheStatusPanelDropsTheLoadingAndTheItemOfAFormGone) {
  MainForm& w = openCase();
  const auto itemShown = [&w] { return w.StatusBar1->Panels("ItemCode").Text(); };
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "opened" : "brought to the front");
    w.runMenuCommand("Menu_Input_ControlArray", 4);
    QApplication::processEvents();
    EXPECT_EQ(w.StatusCaption(), "");
  }
  controls::Form* process = forms::existingTabForm(4);
  ASSERT_TRUE(process && process->Loaded());
  auto* grid = qobject_cast<controls::Spreadsheet*>(QApplication::focusWidget());
  ASSERT_NE(grid, nullptr);
  QTest::keyClick(grid, Qt::Key_Down);
  QApplication::processEvents();
  const std::string item = itemShown();
  EXPECT_FALSE(item.empty()) << "the item in hand";
  process->Unload();
  QApplication::processEvents();
  EXPECT_EQ(itemShown(), "") << "was " << item;
  EXPECT_EQ(w.StatusCaption(), "");
  // And a case left takes its item with it.
  w.runMenuCommand("Menu_Input_ControlArray", 4);
  QApplication::processEvents();
  w.ItemCaption("201:1");
  SetInputChanged(false);
  sb_FileOpen(example("lpg_condenser.KDI"));
  QApplication::processEvents();
  EXPECT_EQ(itemShown(), "");
}

// A new case whose Case form is left untouched is not changed: Exit asks
// nothing and opens no next form on its way out.
TEST_F(CaseWindows, AnUntouchedNewCaseEndsWithoutTheSaveQuestion) {
  MainForm& w = openCase();
  SetInputChanged(false);
  w.runMenuCommand("FileNew", -1);
  QApplication::processEvents();
  controls::Form* caseForm = forms::existingTabForm(0);
  ASSERT_TRUE(caseForm && caseForm->Loaded());
  EXPECT_FALSE(gbInputChanged);
  w.runMenuCommand("FileExit", -1);
  QApplication::processEvents();
  EXPECT_TRUE(boxes_->boxes.empty()) << ::testing::PrintToString(boxes_->texts());
  EXPECT_FALSE(w.Loaded());
  controls::Form* geometry = forms::existingTabForm(1);
  EXPECT_FALSE(geometry && geometry->Loaded()) << "no next form opens while the program closes";
}

// Every window that shows a run's results carries a results tag and goes
// with a case change and with Close All (which, with File New, closes every
// child window). Over a File Open, which refreshes the other windows, a
// window of another tag stays, and so does a tabbed input form (its tag is
// its number).
class ResultWindowsOfTheCase : public CaseWindows,
                               public ::testing::WithParamInterface<const char*> {};

TEST_P(ResultWindowsOfTheCase, GoWithTheCaseAndWithCloseAll) {
  const std::string action = GetParam();
  MainForm& w = openCase();
  w.runMenuCommand("Menu_Input_ControlArray", 1);
  // The summary as the Output menu opens it, and windows of each tag.
  ASSERT_TRUE(resultsWindowServices().SumPerfForm);
  resultsWindowServices().SumPerfForm();
  ASSERT_TRUE(loaded("SumPerfForm"));
  std::vector<QPointer<controls::Form>> tagged, others;
  for (const char* tag : {"0", "1", "2", "3", "4", "5", "TemaSpecSheetForWord", " 2 "}) {
    auto* f = new controls::Form();
    f->Tag = tag;
    w.addChild(f);
    f->Show();
    tagged.emplace_back(f);
  }
  for (const char* tag : {"", "6", "Nozzles"}) {
    auto* f = new controls::Form();
    f->Tag = tag;
    w.addChild(f);
    f->Show();
    others.emplace_back(f);
  }
  SetInputChanged(false);
  if (action == "File Open")
    sb_FileOpen(example("lpg_condenser.KDI"));
  else if (action == "File New")
    w.runMenuCommand("FileNew", -1);
  else
    w.runMenuCommand("WindowCloseAll", -1);
  QApplication::processEvents();
  EXPECT_FALSE(loaded("SumPerfForm"));
  for (const auto& f : tagged) EXPECT_FALSE(f && f->Loaded()) << (f ? f->Tag : "");
  if (action == "File Open") {
    for (const auto& f : others) EXPECT_TRUE(f && f->Loaded()) << (f ? f->Tag : "");
    controls::Form* tabbed = forms::existingTabForm(1);
    EXPECT_TRUE(tabbed && tabbed->Loaded()) << "the Geometry form is refreshed, not closed";
  }
  for (const auto& f : others)
    if (f) f->Unload();
}

INSTANTIATE_TEST_SUITE_P(Actions, ResultWindowsOfTheCase,
                         ::testing::Values("File Open", "File New", "Close All"));

}  // namespace
}  // namespace keld::app::mainform
