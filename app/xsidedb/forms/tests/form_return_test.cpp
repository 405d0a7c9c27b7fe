// The window over a real tabbed form: the example's X-side Performance form
// open in the main window's area and the window shown for its first fin, a
// window of its own placed and sized from the form's edit boxes and tab
// control; the user moves to another tab meanwhile, and OK takes the user
// back to the form on its tab 1, whose databank identity field now shows
// the choice.
#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/controls/screen.h"
#include "app/inputfile/tests/case_snapshot.h"
#include "app/inputfile/tests/reader_fixture.h"
#include "app/inputforms/forms/frm_tab.h"
#include "app/inputforms/forms/uc_input.h"
#include "app/util/forms/child_windows.h"
#include "app/util/program_state.h"
#include "app/xsidedb/forms/xside_databank_window.h"
#include "app/xsidedb/tests/entry_lines.h"

namespace keld::app::xsidedb {
namespace form_return_test {

class WindowOverTheForm : public app::testing::DeckReaderTest {
 protected:
  void SetUp() override {
    DeckReaderTest::SetUp();
    forms::resetTabForms();
    frame_ = std::make_unique<controls::MdiForm>();
    frame_->resize(1400, 1000);
    frame_->Show();
    tabforms::installTabForms(*frame_);
    installXsideDatabankWindow();
  }
  void TearDown() override {
    uninstallXsideDatabankWindow();
    tabforms::uninstallTabForms();
    forms::resetTabForms();
    controls::Forms::clear();
    frame_.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DeckReaderTest::TearDown();
  }
  std::unique_ptr<controls::MdiForm> frame_;
};

TEST_F(WindowOverTheForm, OkReturnsToTheFormsTabOneWithTheChoiceShown) {
  std::vector<std::string> first;
  for (const auto& c : app::testing::exampleCases())
    if (c.size() > 1) {
      first = c;
      break;
    }
  {
    std::ofstream out(deckPath(), std::ios::binary | std::ios::trunc);
    out << app::testing::joined(first);
  }
  readCaseFile(deckPath());
  std::array<float, 29> e{};
  e[1] = e[2] = e[3] = e[4] = 1;
  e[5 + 19] = 2;  // value 20, the tube outside diameter: any value
  std::ofstream(gsProgramFolder + "/XSUSER.DAT", std::ios::binary)
      << testing::entryText(1, "FIRST", e, 'E') + testing::entryText(2, "SECOND", e, 'E');

  constexpr std::int16_t kXsidePerformance = 6;
  // A tabbed form takes its number from the current form as it loads.
  giCurrentTabForm = kXsidePerformance;
  auto* form = dynamic_cast<tabforms::frmTab*>(forms::gfrmTabs(kXsidePerformance));
  ASSERT_NE(form, nullptr);
  form->Show();
  QApplication::processEvents();
  frame_->area()->setActiveSubWindow(form->subWindow());
  QApplication::processEvents();
  // The user is on the First Fin Data tab when the format changes.
  form->SSTab1->Tab(1);
  QApplication::processEvents();
  giCurrentTabForm = kXsidePerformance;
  giXsdbSource = 1;
  showXsideDatabankWindow();
  QApplication::processEvents();
  frmXsideDB* w = xsideDatabankWindow();
  ASSERT_NE(w, nullptr);
  {
    // Its place and size from the form's reported geometry: 500 twips left
    // of the first panel's edit box 1 and level with its edit box 2, the
    // tab control's size with 1100 and 1000 twips more, kept on the screen.
    tabforms::UCInput* panel = form->UCInput1(1);
    const int tx = controls::Screen::TwipsPerPixelX(), ty = controls::Screen::TwipsPerPixelY();
    const QPoint edit1 = panel->UC_txt_Edit(1)->mapToGlobal(QPoint(0, 0));
    const QPoint edit2 = panel->UC_txt_Edit(2)->mapToGlobal(QPoint(0, 0));
    EXPECT_NEAR(w->Width(), form->SSTab1->Width() + 1100, tx);
    EXPECT_NEAR(w->Height(), form->SSTab1->Height() + 1000, ty);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int left = std::clamp(edit1.x() * tx - 500, screen.left() * tx, (screen.right() + 1) * tx - w->Width());
    const int top = std::clamp(edit2.y() * ty, screen.top() * ty, (screen.bottom() + 1) * ty - w->Height());
    EXPECT_NEAR(w->Left(), left, tx);
    EXPECT_NEAR(w->Top(), top, ty);
    // The two lines and the list above the block.
    EXPECT_EQ(w->Label1->Left(), 100);
    EXPECT_EQ(w->Label1->Top(), 100);
    EXPECT_EQ(w->Label2->Top(), w->Label1->Top() + w->Label1->Height() + 200);
    EXPECT_EQ(w->Combo1->Top(), w->Label2->Top() + w->Label2->Height() + 200);
    EXPECT_EQ(w->Combo1->Left(), w->Label2->Left());
  }
  // The window is modeless: the user goes to another tab meanwhile.
  form->SSTab1->Tab(0);
  QApplication::processEvents();
  w->Combo1->ListIndex(1);
  w->Combo1_Click();
  w->Command1_Click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  EXPECT_EQ(xsideDatabankWindow(), nullptr);
  // The open forms were refreshed: the form as it stands now.
  form = dynamic_cast<tabforms::frmTab*>(forms::existingTabForm(kXsidePerformance));
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->SSTab1->Tab(), 1);
  EXPECT_EQ(form->UCInput1(1)->UC_txt_Edit(0)->Text(), "SECOND");
  EXPECT_TRUE(gbInputChanged);
}

}  // namespace form_return_test
}  // namespace keld::app::xsidedb
