// Find Input Item and the help key as a user meets them in the running main
// window: the View menu's command and the toolbar's Find open the one Find
// Item dialog without modality; F1 in that dialog opens the help window at
// the dialog's topic, and F1 in the main window stays the menu's program help.
#include <QApplication>
#include <QTest>
#include <QTextBrowser>

#include "app/controls/testing/widget_testing.h"
#include "app/mainform/menu_bar.h"
#include "app/mainform/window_seams.h"
#include "app/util/forms/find_item.h"
#include "app/util/forms/help.h"
#include "app/util/program_state.h"
#include "main_form_support.h"

namespace keld::app::mainform {
namespace {

using testing::MainWindowTest;

class FindAndHelp : public MainWindowTest {
 protected:
  void TearDown() override {
    forms::closeHelpWindow();
    MainWindowTest::TearDown();
  }
};

TEST_F(FindAndHelp, FindInputItemOpensTheOneDialogWithoutModality) {
  MainForm& w = load();
  w.Show();
  boxes_->boxes.clear();
  QAction* command = w.menus().item("ViewFind", -1).action;
  ASSERT_TRUE(command->isEnabled() && command->isVisible());
  EXPECT_EQ(command->text(), "Find &Input Item");
  command->trigger();
  EXPECT_TRUE(boxes_->boxes.empty()) << ::testing::PrintToString(boxes_->texts());
  const auto dialogs = w.findChildren<forms::FindItem*>();
  ASSERT_EQ(dialogs.size(), 1);
  forms::FindItem* dialog = dialogs.front();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(dialog->isWindow());
  EXPECT_EQ(dialog->windowModality(), Qt::NonModal);
  EXPECT_EQ(dialog->windowTitle(), "Find Item");
  EXPECT_EQ(forms::gfrmFindItem, dialog);
  // The main window still takes input while it is open.
  EXPECT_TRUE(w.isEnabled());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  // Closed by Cancel and opened again from the toolbar: the same dialog,
  // loaded afresh.
  dialog->Com_Cancel->click();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(forms::gfrmFindItem, nullptr);
  w.Toolbar1->Button("FIND")->action()->trigger();
  EXPECT_TRUE(boxes_->boxes.empty()) << ::testing::PrintToString(boxes_->texts());
  EXPECT_EQ(w.findChildren<forms::FindItem*>().size(), 1);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(forms::gfrmFindItem, dialog);
  dialog->Com_Cancel->click();
}

TEST_F(FindAndHelp, F1OpensTheTopicOfTheActiveWindow) {
  MainForm& w = load();
  w.Show();
  ASSERT_FALSE(gsHelpFile.empty());
  boxes_->boxes.clear();
  w.ViewFind_Click();
  forms::FindItem* dialog = forms::gfrmFindItem;
  ASSERT_NE(dialog, nullptr);
  QApplication::setActiveWindow(dialog);
  dialog->Txt_Record->setFocus();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
  QTest::keyClick(dialog->Txt_Record, Qt::Key_F1);
  EXPECT_TRUE(boxes_->boxes.empty()) << ::testing::PrintToString(boxes_->texts());
  QTextBrowser& help = forms::helpWindow();
  EXPECT_TRUE(help.isVisible());
  EXPECT_EQ(help.source().fragment().toStdString(), "context-1511");
  EXPECT_TRUE(help.toPlainText().contains("Find Item"));
  EXPECT_EQ(help.parentWidget(), &w) << "the help window is the main window's";
  // A key the control takes is not help: typing goes on as before.
  QTest::keyClicks(dialog->Txt_Record, "102");
  EXPECT_EQ(dialog->Txt_Record->Text(), "102");
  dialog->Com_Cancel->click();

  // In the main window F1 is the Help menu's program help.
  forms::closeHelpWindow();
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QTest::keyClick(&w, Qt::Key_F1);
  EXPECT_TRUE(boxes_->boxes.empty()) << ::testing::PrintToString(boxes_->texts());
  EXPECT_TRUE(forms::helpWindow().isVisible());
  EXPECT_EQ(forms::helpWindow().source().fragment().toStdString(), "context-1")
      << "the help file's contents";
  forms::closeHelpWindow();
}

}  // namespace
}  // namespace keld::app::mainform
