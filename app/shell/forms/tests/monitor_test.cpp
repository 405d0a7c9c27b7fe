// The form monitor: its rows and their colours, the row clicks, the strip's
// drag and menu button, the topmost state and the minimised caption.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>

#include "app/controls/screen.h"
#include "app/controls/testing/widget_testing.h"
#include "app/shell/forms/frm_monitor.h"
#include "keld_test_paths.h"

namespace keld::app::shellforms {
namespace {

// Loads and shows a monitor whose services are replaced by lambdas. They supply rows_ and write
// each request as a word into calls_, so a test changes the rows or reads the log without any real
// form.
class Monitor : public ::testing::Test {
 protected:
  void SetUp() override {
    rows_ = {{"Case", kMonitorMissing},
             {"Geometry", kMonitorComplete},
             {"Process", kMonitorNoRequired},
             {kMonitorPropertiesCaption, kMonitorNoRequired}};
    MonitorServices s;
    // Returns the rows as they are at the time of the call, so a test can change rows_ and see the
    // effect at the next activation.
    s.rows = [this] { return rows_; };
    s.openTabbedForm = [this](std::int16_t i) { calls_.push_back("form " + std::to_string(i)); };
    s.openProperties = [this] { calls_.push_back("properties"); };
    s.popupMenu = [this](QPoint) { calls_.push_back("menu"); };
    monitor_ = std::make_unique<frmMonitor>(std::move(s));
    monitor_->Load();
    monitor_->move(200, 150);
    monitor_->Show();
    // Lets the events of showing the window run before the test looks at it.
    QApplication::processEvents();
  }
  void TearDown() override {
    // Unloads only a monitor that is still loaded, so a test may close it itself.
    if (monitor_->Loaded()) monitor_->Unload(controls::vbFormCode);
  }
  std::vector<std::string> shown() const {
    std::vector<std::string> lines;
    // One text per row: the caption, the fill colour of its marker, and " hidden" for a label not
    // visible, as in "Case 12".
    for (int i = 0; i < monitor_->rowCount(); ++i)
      lines.push_back(monitor_->lblFormName(i)->Caption() + " " +
                      std::to_string(monitor_->Shape1(i)->FillColor()) +
                      (monitor_->lblFormName(i)->isVisible() ? "" : " hidden"));
    return lines;
  }
  // A mouse event on the strip at a point of the strip, pixels.
  void strip(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QWidget* image = monitor_->Image1;
    // As in Qt's own events, a move names no causing button and carries the held ones in buttons.
    // The global point is worked out from the strip's present place, so it stays right after the
    // window has moved.
    QMouseEvent event(type, QPointF(at), QPointF(image->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(image, &event);
  }

  std::vector<MonitorRow> rows_;
  std::vector<std::string> calls_;
  // Declared last and so destroyed first, while the rows and the log that its lambdas use still
  // exist.
  std::unique_ptr<frmMonitor> monitor_;
};

TEST_F(Monitor, RowsFollowEveryActivationAndAClickOpensTheForm) {
  // The colour follows the state: missing gives 12, complete 14, and nothing required 10.
  EXPECT_EQ(shown(), (std::vector<std::string>{"Case 12", "Geometry 14", "Process 10",
                                               "Physical Properties 10"}));
  for (int i = 1; i < monitor_->rowCount(); ++i) {
    EXPECT_GT(monitor_->lblFormName(i)->y(), monitor_->lblFormName(i - 1)->y());
    EXPECT_EQ(monitor_->Shape1(i)->geometry().center().y(),
              monitor_->lblFormName(i)->geometry().center().y())
        << "the marker level with its caption";
  }
  EXPECT_TRUE(monitor_->Topmost());

  // Colours and captions follow the next activation; a new row count only
  // a new monitor.
  rows_ = {{"Case", kMonitorComplete},
           {"Geometry", kMonitorComplete},
           {"Process", kMonitorMissing},
           {"Rating", kMonitorMissing},
           {kMonitorPropertiesCaption, kMonitorNoRequired}};
  // Five rows are supplied but the monitor was built with four. It keeps four, and the last one
  // now shows "Rating" in place of the properties row.
  monitor_->Form_Activate();
  EXPECT_EQ(shown(), (std::vector<std::string>{"Case 14", "Geometry 14", "Process 12",
                                               "Rating 12"}));

  // With "Rating" gone the properties row is back at index 3, so the clicks reach both services:
  // the first three pass their index, the last opens the properties.
  rows_.erase(rows_.begin() + 3);
  monitor_->Form_Activate();
  for (int i = 0; i < monitor_->rowCount(); ++i) emit monitor_->lblFormName(i)->Click();
  EXPECT_EQ(calls_, (std::vector<std::string>{"form 0", "form 1", "form 2", "properties"}));
}

TEST_F(Monitor, TheStripDragsTheWindowAndItsLeftSquareOpensTheMenu) {
  // The menu square is as wide as the strip is high, so the test points are given in multiples of
  // that height.
  const int square = monitor_->Image1->height();
  // Pressed and released on the left square: the menu.
  strip(QEvent::MouseButtonPress, {square / 2, square / 2}, Qt::LeftButton);
  strip(QEvent::MouseButtonRelease, {square / 2, square / 2}, Qt::NoButton);
  EXPECT_EQ(calls_, std::vector<std::string>{"menu"});

  // Pressed right of it and moved: the window follows the pointer.
  calls_.clear();
  // Taken from the window itself, so the drag is checked as a difference and the starting place
  // does not matter.
  const QPoint before = monitor_->pos();
  strip(QEvent::MouseButtonPress, {square * 3, square / 2}, Qt::LeftButton);
  strip(QEvent::MouseMove, {square * 3 + 45, square / 2 + 30}, Qt::LeftButton);
  QApplication::processEvents();
  const QPoint moved = monitor_->pos() - before;
  // One pixel of tolerance is allowed in each direction for the window's placing.
  EXPECT_NEAR(moved.x(), 45, 1);
  EXPECT_NEAR(moved.y(), 30, 1);
  strip(QEvent::MouseButtonRelease, {square * 3, square / 2}, Qt::NoButton);
  EXPECT_TRUE(calls_.empty()) << "a release right of the square opens nothing";

  // Without a press, moving the pointer moves nothing.
  const QPoint still = monitor_->pos();
  // No button is held here and the earlier drag has been released, so this also shows that the
  // release ended the drag.
  strip(QEvent::MouseMove, {square * 4, square}, Qt::NoButton);
  QApplication::processEvents();
  EXPECT_EQ(monitor_->pos(), still);
}

TEST_F(Monitor, TopmostAndTheMinimisedCaption) {
  const QRect placed = monitor_->geometry();
  // Qt hides a widget when its window flags are set anew, so staying visible and keeping the same
  // geometry are checked on their own.
  monitor_->Topmost(false);
  EXPECT_FALSE(monitor_->Topmost());
  EXPECT_TRUE(monitor_->isVisible());
  EXPECT_EQ(monitor_->geometry(), placed) << "neither moved nor sized";
  monitor_->Topmost(true);
  EXPECT_TRUE(monitor_->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(monitor_->geometry(), placed);

  // The caption is empty while the window is open and is filled only for the minimised state.
  EXPECT_EQ(monitor_->Caption(), "");
  monitor_->setWindowState(Qt::WindowMinimized);
  EXPECT_EQ(monitor_->Caption(), kMonitorMinimisedCaption);
  monitor_->setWindowState(Qt::WindowNoState);
  // A real change of size follows the restore, and the caption must be empty again after both.
  monitor_->resize(monitor_->width(), monitor_->height() + 10);
  EXPECT_EQ(monitor_->Caption(), "");
}

TEST_F(Monitor, Picture) {
  // Uses the four rows from the set-up, so the label with index 3 is the properties row at the
  // bottom.
  EXPECT_TRUE(testing::matchesControlImage(monitor_.get(), "monitor", KELD_TEST_DIR,
                                           KELD_TEST_OUTPUT_DIR,
                                           {{"Image1", monitor_->Image1->geometry()},
                                            {"lblFormName(3)", monitor_->lblFormName(3)->geometry()}}));
}

}  // namespace
}  // namespace keld::app::shellforms
