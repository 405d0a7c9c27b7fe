#include "app/controls/form.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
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

}  // namespace
}  // namespace keld::app::controls
