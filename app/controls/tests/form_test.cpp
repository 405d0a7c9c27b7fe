#include "app/controls/form.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>

#include "app/controls/control_array.h"
#include "app/controls/controls.h"
#include "app/controls/screen.h"
#include "app/controls/testing/widget_testing.h"
#include "platform/ui.h"

namespace keld::app::controls {
namespace {

// A form that records its handlers and may refuse to unload.
class RecordingForm : public Form {
 public:
  std::vector<std::string> calls;
  int cancelQuery = 0, cancelUnload = 0;

 protected:
  void Form_Load() override { calls.push_back("Load"); }
  void QueryUnload(int& Cancel, int UnloadMode) override {
    calls.push_back("QueryUnload " + std::to_string(UnloadMode));
    Cancel = cancelQuery;
  }
  void Form_Unload(int& Cancel) override {
    calls.push_back("Unload");
    Cancel = cancelUnload;
  }
};

class FormTest : public ::testing::Test {
 protected:
  void TearDown() override { Forms::clear(); }
};

TEST_F(FormTest, LoadShowAndUnloadRunTheHandlersInOrder) {
  RecordingForm a, b;
  a.Load();
  a.Load();
  b.Show();
  EXPECT_EQ(a.calls, std::vector<std::string>{"Load"});
  EXPECT_FALSE(a.Visible());
  EXPECT_TRUE(b.Visible());
  ASSERT_EQ(Forms::Count(), 2);
  EXPECT_EQ(Forms::Item(0), &a);
  EXPECT_EQ(Forms::Item(1), &b);

  a.cancelQuery = 1;
  EXPECT_FALSE(a.Unload());
  a.cancelQuery = 0, a.cancelUnload = 1;
  EXPECT_FALSE(a.Unload());
  EXPECT_TRUE(a.Loaded());
  a.cancelUnload = 0;
  EXPECT_TRUE(a.Unload());
  EXPECT_EQ(a.calls, (std::vector<std::string>{"Load", "QueryUnload 1", "QueryUnload 1", "Unload",
                                               "QueryUnload 1", "Unload"}));
  ASSERT_EQ(Forms::Count(), 1);
  EXPECT_EQ(Forms::Item(0), &b);
}

TEST_F(FormTest, TheUserClosingAFormUnloadsItWithModeZero) {
  RecordingForm f;
  f.Show();
  f.cancelQuery = 1;
  EXPECT_FALSE(f.close());
  EXPECT_TRUE(f.Visible());
  f.cancelQuery = 0;
  EXPECT_TRUE(f.close());
  EXPECT_FALSE(f.Loaded());
  EXPECT_EQ(f.calls,
            (std::vector<std::string>{"Load", "QueryUnload 0", "QueryUnload 0", "Unload"}));
}

TEST_F(FormTest, AModalShowReturnsWhenTheFormIsHidden) {
  RecordingForm f;
  testing::ModalDriver driver;
  driver.step([&](QWidget* modal) {
    EXPECT_EQ(modal, &f);
    f.Hide();
  });
  f.Show(vbModal);
  EXPECT_FALSE(f.Visible());
  EXPECT_EQ(driver.pending(), 0);
}

TEST_F(FormTest, PositionsAndSizesAreInTwips) {
  ASSERT_EQ(Screen::TwipsPerPixelX(), 15);
  EXPECT_EQ(Screen::Width(), 1024 * 15);
  EXPECT_EQ(Screen::Height(), 768 * 15);
  RecordingForm f;
  f.setWindowFlags(Qt::FramelessWindowHint);
  f.Move(1500, 3000, 4500, 3007);  // 3007 twips round to 200 pixels
  EXPECT_EQ(f.geometry(), QRect(100, 200, 300, 200));
  EXPECT_EQ(f.Left(), 1500);
  EXPECT_EQ(f.Height(), 3000);
  f.Caption("Case");
  EXPECT_EQ(f.windowTitle(), "Case");
  f.Tag = "3";
  EXPECT_EQ(f.Tag, "3");
}

TEST_F(FormTest, ChildFormsLiveInTheMdiArea) {
  MdiForm main;
  auto* child = new RecordingForm;
  main.addChild(child);
  main.show();
  child->Show();
  ASSERT_NE(child->subWindow(), nullptr);
  EXPECT_EQ(main.area()->subWindowList().size(), 1);
  child->WindowState(vbMinimized);
  EXPECT_EQ(child->WindowState(), vbMinimized);
  child->WindowState(vbNormal);
  EXPECT_EQ(child->WindowState(), vbNormal);
  child->subWindow()->close();
  EXPECT_FALSE(child->Loaded());
  EXPECT_EQ(child->calls.back(), "Unload");
}

// A child larger than the frame's work area opens with its top-left corner
// and its size kept, and the area scrolls to its bottom-right corner.
TEST_F(FormTest, AChildLargerThanTheWorkAreaOpensAtItsCornerAndIsScrolledTo) {
  MdiForm main;
  main.resize(500, 400);
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  auto* child = new RecordingForm;
  main.addChild(child);
  child->ClientSize(QSize(700, 550));
  child->subWindow()->move(120, 90);
  child->Show();
  QApplication::processEvents();
  QMdiSubWindow* sub = child->subWindow();
  const QSize work = main.area()->viewport()->size();
  ASSERT_GT(sub->width(), work.width());
  ASSERT_GT(sub->height(), work.height());
  EXPECT_EQ(sub->pos(), QPoint(0, 0)) << "its top-left corner in view";
  EXPECT_EQ(child->size(), QSize(700, 550)) << "not cut";
  QScrollBar* down = main.area()->verticalScrollBar();
  QScrollBar* across = main.area()->horizontalScrollBar();
  ASSERT_TRUE(down->isVisible() && across->isVisible()) << "the area scrolls";
  down->setValue(down->maximum());
  across->setValue(across->maximum());
  QApplication::processEvents();
  const QRect shown = QRect(sub->mapTo(main.area()->viewport(), QPoint(0, 0)), sub->size());
  EXPECT_LE(shown.bottom(), main.area()->viewport()->height() - 1) << "its bottom scrolled to";
  EXPECT_LE(shown.right(), main.area()->viewport()->width() - 1) << "its right side scrolled to";
}

TEST(Controls, ComboBoxKeepsItsListAndItemData) {
  ComboBox combo;
  combo.AddItem("B");
  combo.AddItem("A", 0);
  combo.AddItem("C");
  ASSERT_EQ(combo.ListCount(), 3);
  EXPECT_EQ(combo.List(0), "A");
  EXPECT_EQ(combo.List(3), "");
  combo.ItemData(2, 42);
  EXPECT_EQ(combo.ItemData(2), 42);
  combo.ListIndex(-1);
  EXPECT_EQ(combo.ListIndex(), -1);
  combo.ListIndex(1);
  EXPECT_EQ(combo.ListIndex(), 1);
  EXPECT_THROW(combo.ListIndex(3), std::out_of_range);
  EXPECT_THROW(combo.ItemData(5), std::out_of_range);
  combo.Clear();
  EXPECT_EQ(combo.ListCount(), 0);
}

TEST(Controls, TextBoxSelectionAndCheckBoxValue) {
  TextBox text;
  text.Text("12.5 kW");
  text.SelStart(2);
  text.SelLength(3);
  EXPECT_EQ(text.SelStart(), 2);
  EXPECT_EQ(text.SelLength(), 3);
  EXPECT_EQ(text.selectedText(), ".5 ");
  CheckBox check;
  for (int v : {1, 0, 2}) {
    check.Value(v);
    EXPECT_EQ(check.Value(), v);
  }
}

// A form with an OK button that Enter presses and a Cancel button that
// Escape presses.
class ButtonForm : public Form {
 public:
  ButtonForm() {
    ok = new CommandButton("&OK", this);
    ok->setObjectName("cmdOK");
    cancel = new CommandButton("&Cancel", this);
    cancel->setObjectName("cmdCancel");
    ok->Default(true);
    cancel->Cancel(true);
    connect(ok, &QPushButton::clicked, [this] { pressed.push_back("cmdOK_Click"); });
    connect(cancel, &QPushButton::clicked, [this] { pressed.push_back("cmdCancel_Click"); });
  }
  CommandButton *ok, *cancel;
  std::vector<std::string> pressed;
};

TEST(Controls, CommandButtonsDefaultCancelAndAccessKeys) {
  ButtonForm f;
  f.Show();
  QApplication::setActiveWindow(&f);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  EXPECT_EQ(testing::control<CommandButton>(&f, "cmdOK"), f.ok);
  QTest::keyClick(&f, Qt::Key_Escape);
  QTest::keyClick(&f, Qt::Key_Return);
  EXPECT_EQ(f.pressed, (std::vector<std::string>{"cmdCancel_Click", "cmdOK_Click"}));
  // The "&" of a caption gives the button its access key.
  EXPECT_EQ(QKeySequence::mnemonic(f.ok->text()), QKeySequence(Qt::ALT | Qt::Key_O));
  EXPECT_TRUE(f.ok->Default());
  EXPECT_TRUE(f.cancel->Cancel());
}

TEST(Controls, TheMousePointerHoldsTheBusyPointer) {
  EXPECT_FALSE(platform::busyPointerShown());
  Screen::MousePointer(vbHourglass);
  EXPECT_TRUE(platform::busyPointerShown());
  EXPECT_EQ(Screen::MousePointer(), vbHourglass);
  Screen::MousePointer(vbDefault);
  EXPECT_FALSE(platform::busyPointerShown());
}

}  // namespace
}  // namespace keld::app::controls

#include <gtest/gtest-spi.h>

namespace keld::app::controls {
namespace {

// The driver never lets a test hang: a modal form that no step closes is
// closed after the timeout, and the test fails.
TEST(ModalDriver, AModalFormThatStaysOpenFailsTheTestInsteadOfHanging) {
  EXPECT_NONFATAL_FAILURE(
      {
        RecordingForm f;
        testing::ModalDriver driver(200);
        f.Show(vbModal);
      },
      "stayed open");
  Forms::clear();
}

TEST(ModalDriver, AStepWhoseWindowNeverComesFails) {
  EXPECT_NONFATAL_FAILURE(
      {
        testing::ModalDriver driver(100);
        driver.step([](QWidget*) {});
        QTest::qWait(300);
      },
      "did not come");
}

}  // namespace
}  // namespace keld::app::controls

#include <filesystem>
#include <fstream>

#include "platform/paths.h"

namespace keld::app::controls {
namespace {

std::string gFirstFolder;

TEST(WidgetHarness, EachTestHasAWindowsFolderOfItsOwn) {
  gFirstFolder = platform::windowsFolder();
  EXPECT_NE(gFirstFolder.find("keld-widget-test-"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(gFirstFolder));
  std::ofstream(gFirstFolder + "/NORV.ini") << "[General]\n";
}

TEST(WidgetHarness, TheNextTestHasAnother) {
  EXPECT_NE(platform::windowsFolder(), gFirstFolder);
  EXPECT_FALSE(std::filesystem::exists(gFirstFolder)) << "removed after its test";
  EXPECT_TRUE(std::filesystem::is_empty(platform::windowsFolder()));
}

}  // namespace
}  // namespace keld::app::controls

namespace keld::app::controls {
namespace {

// Under a window manager: a form placed in twips, shown, framed, read and
// closed five times keeps the rectangle it was given; the size read is the
// outer one, frame included, and never grows by the frame.
TEST(FramedForm, APlacementReadAndSetAgainStaysTheSameUnderAWindowManager) {
  if (!std::getenv("KELD_WINDOW_MANAGER")) GTEST_SKIP() << "needs a window manager";
  class Plain : public Form {};
  int left = 1500, top = 1200, width = 10500, height = 7500;
  for (int round = 1; round <= 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Plain form;
    form.Caption("Framed");
    // As the program does: the saved placement set before the window is
    // mapped, read back when it closes, and saved.
    form.Move(left, top, width, height);
    EXPECT_EQ(form.Width(), width) << "before mapping";
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.frameGeometry() != form.geometry(); }, 3000))
        << "the window manager framed no window";
    QTest::qWait(100);
    EXPECT_EQ(form.frameGeometry().size(), QSize(700, 500)) << "the outer size as set";
    EXPECT_LT(form.width(), 700) << "the frame is inside the rectangle";
    left = form.Left(), top = form.Top(), width = form.Width(), height = form.Height();
    EXPECT_EQ(width, 10500);
    EXPECT_EQ(height, 7500);
    form.Unload();
  }
}


// The window system's own size of a window's client area (xwininfo), as
// "width x height"; empty where xwininfo cannot say.
std::string clientSizeSeenBy(const QWidget& window) {
  const std::string command = "xwininfo -id " + std::to_string(window.winId()) + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  ::pclose(pipe);
  auto value = [&](const std::string& key) {
    const std::size_t at = out.find(key);
    return at == std::string::npos ? std::string() : std::to_string(std::atoi(out.c_str() + at + key.size()));
  };
  const std::string w = value("Width:"), h = value("Height:");
  return w.empty() || h.empty() ? "" : w + " x " + h;
}

// Under a window manager: a dialog sized for its controls and centred by
// its Left and Top before it is mapped keeps that client area once framed
// (its bottom button row whole); the frame goes around it.
TEST(FramedForm, ADialogKeepsTheClientItsControlsAreLaidOutFor) {
  if (!std::getenv("KELD_WINDOW_MANAGER")) GTEST_SKIP() << "needs a window manager";
  class Dialog : public Form {
   public:
    Dialog() { setWindowFlag(Qt::Dialog, true); }
  };
  Dialog dialog;
  dialog.Caption("Framed dialog");
  dialog.resize(420, 444);
  auto* ok = new CommandButton("OK", &dialog);
  ok->setObjectName("Command1");
  ok->Move(2220, 6120, 1200, 375);  // its bottom at 433 px of 444
  dialog.Left(3000);
  dialog.Top(2000);
  dialog.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.frameGeometry() != dialog.geometry(); }, 3000))
      << "the window manager framed no window";
  QTest::qWait(200);
  EXPECT_EQ(dialog.size(), QSize(420, 444));
  EXPECT_EQ(clientSizeSeenBy(dialog), "420 x 444") << "the client area the window system shows";
  EXPECT_TRUE(dialog.rect().contains(ok->geometry()));
  // The frame about the place it was given.
  EXPECT_NEAR(dialog.frameGeometry().center().x(), QRect(200, 133, 420, 444).center().x(), 1);
  EXPECT_NEAR(dialog.frameGeometry().center().y(), QRect(200, 133, 420, 444).center().y(), 1);
  EXPECT_GT(dialog.Height(), Screen::toTwipsY(444)) << "the outer height holds the frame";
  dialog.Unload();
}
}  // namespace
}  // namespace keld::app::controls
