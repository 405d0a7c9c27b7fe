// The controls of the main window: timers on the virtual clock, the toolbar
// with its image list, the status bar's panels and the common dialog.
#include <gtest/gtest.h>

#include <QLabel>

#include "app/controls/common_dialog.h"
#include "app/controls/form.h"
#include "app/controls/screen.h"
#include "app/controls/status_bar.h"
#include "app/controls/timer.h"
#include "app/controls/toolbar.h"

namespace keld::app::controls {
namespace {

class VirtualClock : public ::testing::Test {
 protected:
  void SetUp() override { TimerClock::useVirtualTime(true); }
  void TearDown() override { TimerClock::useVirtualTime(false); }
};

TEST_F(VirtualClock, TimersFireAtTheFirstTurnOfTheLoopAfterTheirInterval) {
  int ticks = 0;
  TimerControl control;
  QObject::connect(&control, &TimerControl::Timer, [&] { ++ticks; });
  control.Interval(10000);
  std::vector<int> calls;
  const std::int32_t id = SetTimer(5000, [&] { calls.push_back(1); });
  ASSERT_GT(id, 0);
  TimerClock::advance(4999);
  DoEvents();
  EXPECT_TRUE(calls.empty());
  // Due now, but nothing fires until the loop turns.
  TimerClock::advance(1);
  EXPECT_TRUE(calls.empty());
  DoEvents();
  EXPECT_EQ(calls.size(), 1u);
  // The system timer runs on until killed; the control every 10000 ms.
  TimerClock::advance(5000);
  DoEvents();
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(KillTimer(id));
  EXPECT_FALSE(KillTimer(id));
  TimerClock::advance(10000);
  DoEvents();
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(ticks, 2);
  // Disabled, or with an interval of 0, the control stays quiet; enabling it
  // again counts the interval from then.
  control.Enabled(false);
  TimerClock::advance(20000);
  DoEvents();
  EXPECT_EQ(ticks, 2);
  control.Enabled(true);
  TimerClock::advance(9999);
  DoEvents();
  EXPECT_EQ(ticks, 2);
  control.Interval(0);
  TimerClock::advance(20000);
  DoEvents();
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(SetTimer(0, [] {}), 0);
  EXPECT_EQ(SetTimer(10, nullptr), 0);
}

TEST_F(VirtualClock, ACallbackMayKillTheTimerThatCalledIt) {
  int calls = 0;
  std::int32_t id = 0;
  id = SetTimer(100, [&] {
    ++calls;
    KillTimer(id);
  });
  TimerClock::advance(1000);
  DoEvents();
  TimerClock::advance(1000);
  DoEvents();
  EXPECT_EQ(calls, 1);
}

TEST(Toolbar, ButtonsByKeyAndPosition) {
  ImageList images;
  QPixmap picture(24, 22);
  picture.fill(Qt::red);
  EXPECT_EQ(images.Add(picture), 1);
  EXPECT_EQ(images.Add(picture), 2);
  Toolbar bar;
  bar.ImageList(&images);
  bar.Add(0, "FIRST", "", tbrSeparator);
  ToolButton& b = bar.Add(0, "B", "", tbrDefault, 2);
  bar.Add(2, "A", "", tbrDefault, 1);
  EXPECT_EQ(bar.Keys(), (std::vector<std::string>{"FIRST", "A", "B"}));
  EXPECT_EQ(bar.Position("B"), 3);
  EXPECT_EQ(bar.Position("none"), 0);
  EXPECT_EQ(&bar.Button(3), &b);
  b.ToolTipText("Tip");
  b.Description(b.ToolTipText());
  EXPECT_EQ(b.Description(), "Tip");
  b.Enabled(false);
  EXPECT_FALSE(bar.Button("B")->Enabled());
  EXPECT_EQ(bar.Button("B")->Image(), 2);
  EXPECT_TRUE(bar.Button("FIRST")->action()->isSeparator());
  // A second key, a position beyond the end and a missing picture are errors.
  EXPECT_THROW(bar.Add(0, "A", "", tbrDefault, 1), std::invalid_argument);
  EXPECT_THROW(bar.Add(5, "C", "", tbrDefault, 1), std::out_of_range);
  EXPECT_THROW(bar.Add(0, "C", "", tbrDefault, 3), std::out_of_range);
  EXPECT_EQ(bar.Count(), 3);
  std::vector<std::string> clicks;
  QObject::connect(&bar, &Toolbar::ButtonClick,
                   [&](const std::string& key) { clicks.push_back(key); });
  bar.Button("A")->action()->trigger();
  bar.Button("FIRST")->action()->trigger();  // a separator raises no click
  EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
  bar.Remove("A");
  EXPECT_EQ(bar.Keys(), (std::vector<std::string>{"FIRST", "B"}));
  EXPECT_THROW(bar.Remove("A"), std::out_of_range);
}

TEST(StatusBar, PanelsByKeyWithWidthsInTwips) {
  StatusBar bar;
  Panel& p = bar.Add("Status", "Status", "Current program status", 2600, 2600);
  bar.Add("Mode", "Mode", "Current calculation mode", 2600, 3000);
  EXPECT_EQ(bar.Count(), 2);
  EXPECT_EQ(&bar.Panels(1), &p);
  EXPECT_EQ(bar.Panels("Mode").ToolTipText(), "Current calculation mode");
  // 15 twips to the pixel on the test screen; never below the minimum width.
  EXPECT_EQ(p.label()->width(), 2600 / Screen::TwipsPerPixelX());
  EXPECT_EQ(bar.Panels("Mode").label()->width(), 3000 / Screen::TwipsPerPixelX());
  p.Text("Ready");
  EXPECT_EQ(bar.Panels("Status").Text(), "Ready");
  EXPECT_THROW(bar.Panels("ItemCode"), std::out_of_range);
  EXPECT_THROW(bar.Panels(3), std::out_of_range);
  EXPECT_THROW(bar.Add("Mode", "", "", 10, 10), std::invalid_argument);
}

TEST(CommonDialog, EveryDialogGoesThroughThePrompt) {
  std::vector<DialogRequest> asked;
  DialogAnswer answer;
  auto old = setDialogPrompt([&](const DialogRequest& r) {
    asked.push_back(r);
    return answer;
  });
  CommonDialog dialog;
  dialog.DialogTitle = "Save Case";
  dialog.Filter = "Input Files (*.KDI)|*.KDI|All Files (*.*)|*.*";
  dialog.FilterIndex = 1;
  dialog.DefaultExt = "KDI";
  dialog.FileName = "/work/old.KDI";
  // Cancel without CancelError leaves every property as it was.
  dialog.ShowSave();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].kind, DialogKind::Save);
  EXPECT_EQ(asked[0].DialogTitle, "Save Case");
  EXPECT_EQ(dialog.FileName, "/work/old.KDI");
  // With CancelError, Cancel raises error 32755.
  dialog.CancelError = true;
  try {
    dialog.ShowOpen();
    ADD_FAILURE() << "Cancel raised nothing";
  } catch (const CommonDialogError& e) {
    EXPECT_EQ(e.Number(), cdlCancel);
    EXPECT_EQ(cdlCancel, 32755);
  }
  // A saved name without extension gets the default one; the title is the name.
  answer.accepted = true;
  answer.FileName = "/work/cases/new case";
  answer.FilterIndex = 2;
  dialog.ShowSave();
  EXPECT_EQ(dialog.FileName, "/work/cases/new case.KDI");
  EXPECT_EQ(dialog.FileTitle, "new case.KDI");
  EXPECT_EQ(dialog.FilterIndex, 2);
  answer.FontName = "DejaVu Sans Mono";
  answer.FontSize = 10;
  dialog.ShowFont();
  EXPECT_EQ(dialog.FontName, "DejaVu Sans Mono");
  EXPECT_EQ(dialog.FontSize, 10);
  dialog.Flags = cdlPDPrintSetup;
  dialog.ShowPrinter();
  EXPECT_EQ(asked.back().kind, DialogKind::Printer);
  EXPECT_EQ(asked.back().Flags, 64);
  setDialogPrompt(std::move(old));
  // Offscreen, the desktop's prompt answers Cancel at once.
  EXPECT_FALSE(desktopDialogPrompt(DialogRequest{}).accepted);
  EXPECT_THROW(dialog.ShowOpen(), CommonDialogError);
}

TEST(CommonDialog, FilterInQtsForm) {
  EXPECT_EQ(qtFilter("Input Files (*.KDI)|*.KDI|All Files (*.*)|*.*"),
            "Input Files (*.KDI) (*.KDI);;All Files (*.*) (*.*)");
  EXPECT_EQ(qtFilter("Cases|*.KDI;*.K5I"), "Cases (*.KDI *.K5I)");
  EXPECT_EQ(qtFilter(""), "");
}

TEST(MdiForm, LifeCycleAndPlacementInTwips) {
  struct Frame : MdiForm {
    int loads = 0, queries = 0;
    int cancel = 0;
    int mode = -1;
    void Form_Load() override { ++loads; }
    void QueryUnload(int& Cancel, int UnloadMode) override {
      ++queries;
      mode = UnloadMode;
      Cancel = cancel;
    }
  } frame;
  frame.Show();
  frame.Load();
  EXPECT_EQ(frame.loads, 1);
  EXPECT_EQ(Forms::Item(Forms::Count() - 1), &frame);
  frame.Width(700 * 15);
  frame.Height(500 * 15);
  frame.Left(100);
  EXPECT_EQ(frame.Width(), 10500);
  EXPECT_EQ(frame.Height(), 7500);
  EXPECT_EQ(frame.Left(), 105);  // a whole pixel: 100 twips round to 7 pixels
  frame.cancel = 1;
  frame.close();
  EXPECT_TRUE(frame.Loaded());
  EXPECT_EQ(frame.mode, vbFormControlMenu);
  frame.cancel = 0;
  EXPECT_TRUE(frame.Unload(vbAppWindows));
  EXPECT_EQ(frame.mode, vbAppWindows);
  EXPECT_FALSE(frame.Loaded());
  EXPECT_FALSE(frame.isVisible());
}

}  // namespace
}  // namespace keld::app::controls
