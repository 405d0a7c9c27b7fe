// The windows of the open case as the main window manages them: an Input
// entry brings its open form to the front, Close All closes the property
// input windows too.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <fstream>

#include "app/controls/form.h"
#include "app/mainform/window_seams.h"
#include "app/shell/command_line.h"
#include "app/shell/shell_state.h"
#include "app/shell/tabbed_forms.h"
#include "app/streaminput/stream_data_window.h"
#include "app/util/forms/child_windows.h"
#include "app/util/program_state.h"
#include "keld_test_paths.h"
#include "main_form_support.h"

namespace keld::app::mainform {
namespace {

using testing::MainWindowTest;

// Runs the main window with a real case and real tab forms, where the base fixture only counts the
// requests to build them.
class CaseWindows : public MainWindowTest {
 protected:
  // The main window over the example's glycol cooler.
  MainForm& openCase() {
    // Set-up put a counter in this seam. The real function has to be back before load() runs, or
    // the Input entries would have no tab forms to open.
    mainFormSeams().sb_InitTabbedForms = app::sb_InitTabbedForms;
    const std::string deck = current_ + "/glycol.KDI";
    // The test works on a copy in its own temporary folder, so nothing it does to the case reaches
    // the example in the source tree.
    std::ifstream in(KELD_SOURCE_DIR "/examples/glycol_cooler.KDI", std::ios::binary);
    std::ofstream(deck, std::ios::binary) << in.rdbuf();
    MainForm& w = load(deck);
    EXPECT_TRUE(gbCommandsEnabled);
    // The helpers below count visible windows only, so the main window must really be on screen
    // before a test asks them anything.
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    return w;
  }
  // The child in front of the others.
  static QWidget* frontChild(MainForm& w) {
    // StackingOrder lists the children from the bottom up, so the last visible one is in front.
    // Hidden children keep their place in that list and are skipped; with none visible the result
    // is null.
    QList<QMdiSubWindow*> order;
    for (QMdiSubWindow* sub : w.area()->subWindowList(QMdiArea::StackingOrder))
      if (sub->isVisible()) order.push_back(sub);
    return order.isEmpty() ? nullptr : order.back()->widget();
  }
  // Looks through the program's list of forms rather than the main window's children. A form that
  // is loaded but hidden does not count as shown.
  static bool shown(const char* caption) {
    for (int i = 0; i < controls::Forms::Count(); ++i)
      if (auto* f = dynamic_cast<controls::Form*>(controls::Forms::Item(i));
          f && f->Caption() == caption && f->isVisible())
        return true;
    return false;
  }
};

// Opens form 1, then form 2 over it, then asks for form 1 again. Comparing pointers tells a form
// brought forward from a second one made in its place.
TEST_F(CaseWindows, AnInputEntryBringsItsOpenFormToTheFront) {
  MainForm& w = openCase();
  w.runMenuCommand("Menu_Input_ControlArray", 1);
  controls::Form* first = forms::existingTabForm(1);
  ASSERT_NE(first, nullptr);
  w.runMenuCommand("Menu_Input_ControlArray", 2);
  controls::Form* second = forms::existingTabForm(2);
  ASSERT_NE(second, nullptr);
  // Pending window events are handled first, so that the stacking order is settled when it is
  // read.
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
  // Closed may mean either that the form no longer exists or that it exists unloaded; both are
  // accepted.
  EXPECT_TRUE(!tabbed || !tabbed->Loaded());
  EXPECT_FALSE(shown(kStreamPropertiesCaption));
  // The old-style window goes too.
  w.runMenuCommand("InputPropertyDeprecated", -1);
  QApplication::processEvents();
  ASSERT_TRUE(shown(kOldStylePropertiesCaption));
  w.runMenuCommand("WindowCloseAll", -1);
  QApplication::processEvents();
  EXPECT_FALSE(shown(kOldStylePropertiesCaption));
  // The recorder has been collecting since set-up, so this covers the whole test: neither opening
  // nor closing the windows raised a message box.
  EXPECT_TRUE(boxes_->boxes.empty()) << ::testing::PrintToString(boxes_->texts());
}

}  // namespace
}  // namespace keld::app::mainform
