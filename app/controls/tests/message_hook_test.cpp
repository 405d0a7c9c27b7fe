/*
 * Acts on real Qt windows, inside an MDI area and at top level, and checks which sizing messages a
 * MessageHook raises for them and in what order. Hooked ties a hook to a window, records what it
 * raises and answers the size query, so a test moves the window and then compares the recorded
 * list. The list grows until a test clears it, which is why it is cleared before the step to be
 * measured. The size query may come any number of times, so without() takes it out before
 * sequences are compared.
 */
#include "app/controls/message_hook.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <vector>

#include <gtest/gtest.h>

// The test main fixes the screen at 15 twips per pixel.
namespace keld::app::controls {
namespace {

// A window hooked as a sizable form hooks itself: the three messages on,
// the minimum tracking size answered with SetLimits.
struct Hooked {
  explicit Hooked(QWidget* window, int settleMs = 200) : hook(nullptr, settleMs) {
    hook.hWnd(window);
    for (int msg : {WM_GETMINMAXINFO, WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}) hook.Subscribe(msg);
    QObject::connect(&hook, &MessageHook::Message,
                     [this](std::int32_t msg, std::intptr_t, std::intptr_t lParam, std::int32_t&) {
                       messages.push_back(msg);
                       if (msg != WM_GETMINMAXINFO) return;
                       MinMaxInfo info;
                       info.ptMinTrackSize = {minX, minY};
                       // The answer has to be given inside the handler, as SetLimits takes an
                       // lParam only while its query is being raised.
                       limitsTaken = SetLimits(lParam, info);
                     });
  }
  std::vector<std::int32_t> without(std::int32_t skipped) const {
    std::vector<std::int32_t> rest;
    for (auto msg : messages)
      if (msg != skipped) rest.push_back(msg);
    return rest;
  }
  MessageHook hook;
  std::vector<std::int32_t> messages;
  std::int32_t minX = 541, minY = 354;
  bool limitsTaken = false;
};

TEST(MessageHook, AnMdiChildKeepsItsMinimumAndBracketsAFrameDrag) {
  QMdiArea area;
  area.resize(1000, 800);
  auto* form = new QWidget;
  Hooked hooked(form);  // hooked before it moves into its sub-window
  QMdiSubWindow* sub = area.addSubWindow(form);
  sub->resize(600, 400);
  area.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
  QApplication::processEvents();
  EXPECT_EQ(hooked.hook.outerWindow(), sub);
  EXPECT_TRUE(hooked.limitsTaken);

  // 300 by 200 is below the minimum both ways, so each side is raised on its own: 300 to 541 and
  // 200 to 354.
  sub->resize(300, 200);
  EXPECT_EQ(sub->size(), QSize(541, 354)) << "the outer rectangle no smaller than the minimum";

  // A press on the contents is no drag; one on the title bar is, until its
  // release.
  hooked.messages.clear();
  QTest::mousePress(form, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseRelease(form, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_TRUE(hooked.messages.empty());
  // The form's top edge inside the sub-window is as far down as the title bar and frame reach, so
  // half of it falls on the title bar.
  const QPoint title(sub->width() / 3, form->geometry().top() / 2);
  QTest::mousePress(sub, Qt::LeftButton, {}, title);
  EXPECT_TRUE(hooked.hook.sizing());
  EXPECT_EQ(hooked.without(WM_GETMINMAXINFO), std::vector<std::int32_t>{WM_ENTERSIZEMOVE});
  EXPECT_EQ(hooked.messages.front(), WM_GETMINMAXINFO) << "the limits are asked as the loop starts";
  QTest::mouseRelease(sub, Qt::LeftButton, {}, title);
  EXPECT_FALSE(hooked.hook.sizing());
  EXPECT_EQ(hooked.without(WM_GETMINMAXINFO),
            (std::vector<std::int32_t>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));

  // A size change by the program is no loop.
  hooked.messages.clear();
  sub->resize(700, 500);
  QApplication::processEvents();
  EXPECT_TRUE(hooked.without(WM_GETMINMAXINFO).empty());

  // A message switched off is not raised.
  hooked.hook.Subscribe(WM_ENTERSIZEMOVE, false);
  QTest::mousePress(sub, Qt::LeftButton, {}, title);
  QTest::mouseRelease(sub, Qt::LeftButton, {}, title);
  EXPECT_EQ(hooked.without(WM_GETMINMAXINFO), std::vector<std::int32_t>{WM_EXITSIZEMOVE});
}

TEST(MessageHook, ATopLevelWindowEndsItsLoopWhenItStaysPut) {
  QWidget window;
  window.resize(700, 500);
  // A settle time of 50 ms keeps the test short; the waits of 120 and 150 ms below must stay
  // longer than it, or the end of the loop would not have been raised yet.
  Hooked hooked(&window, 50);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::qWait(120);  // the show's own moves settle
  hooked.messages.clear();
  for (int i = 0; i < 10; ++i) {
    // The steps run from 700 by 500 down to 520 by 320; from i = 8 (540 by 340) the size asked for
    // is under the minimum of 541 by 354.
    window.resize(700 - 20 * i, 500 - 20 * i);
    QApplication::processEvents();
  }
  EXPECT_EQ(hooked.without(WM_GETMINMAXINFO), std::vector<std::int32_t>{WM_ENTERSIZEMOVE})
      << "one start, and no end while the size still changes";
  QTest::qWait(150);
  EXPECT_EQ(hooked.without(WM_GETMINMAXINFO),
            (std::vector<std::int32_t>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
  EXPECT_GE(window.frameGeometry().width(), 541);
  EXPECT_GE(window.frameGeometry().height(), 354);
}

TEST(MessageHook, SetLimitsWritesOnlyIntoTheQueryInHand) {
  MinMaxInfo elsewhere;
  MinMaxInfo info;
  info.ptMinTrackSize = {10, 20};
  EXPECT_FALSE(SetLimits(reinterpret_cast<std::intptr_t>(&elsewhere), info));
  EXPECT_EQ(elsewhere.ptMinTrackSize.x, 0);
  EXPECT_FALSE(SetLimits(0, info));

  // A handler that does not answer leaves the window's own minimum.
  QWidget window;
  window.setMinimumSize(50, 40);
  MessageHook hook;
  hook.hWnd(&window);
  hook.Subscribe(WM_GETMINMAXINFO);
  window.show();
  QApplication::processEvents();
  EXPECT_EQ(window.minimumSize(), QSize(50, 40));
}

TEST(MessageHook, AHandlerMayDeleteTheHook) {
  QMdiArea area;
  auto* form = new QWidget;
  QMdiSubWindow* sub = area.addSubWindow(form);
  area.resize(800, 600);
  area.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
  auto* hook = new MessageHook;
  hook->hWnd(form);
  hook->Subscribe(WM_ENTERSIZEMOVE);
  hook->Subscribe(WM_GETMINMAXINFO);
  int raised = 0;
  QObject::connect(hook, &MessageHook::Message, [&](std::int32_t msg) {
    ++raised;
    // The hook is gone while its own signal is still being raised, so it may touch none of its
    // members after that; the release below then reaches a window without a hook.
    if (msg == WM_ENTERSIZEMOVE) delete hook;
  });
  const QPoint title(sub->width() / 3, form->geometry().top() / 2);
  QTest::mousePress(sub, Qt::LeftButton, {}, title);
  QTest::mouseRelease(sub, Qt::LeftButton, {}, title);
  EXPECT_GE(raised, 1);
}

}  // namespace
}  // namespace keld::app::controls
