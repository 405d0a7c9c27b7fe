/*
 * These tests drive the form controls with key presses, mouse clicks and property calls, and check
 * what they report back. Handlers and signal spies note the events in order, and the tests compare
 * the notes with the expected sequence or count. Controls that need the keyboard are tested in the
 * ShownWindow fixture, while plain properties mostly need no shown window. Further tests cover
 * control arrays, tabs, the size hook, the unloading of a form and the picture comparison that
 * other widget tests rely on.
 */
#include "app/controls/controls.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "app/controls/control_array.h"
#include "app/controls/form.h"
#include "app/controls/screen.h"
#include "app/controls/size_hook.h"
#include "app/controls/tab_control.h"
#include "app/controls/testing/widget_testing.h"
#include <gtest/gtest.h>

// The test main fixes the screen at 15 twips per pixel.
namespace keld::app::controls {
namespace {

// A shown window with the focus, for controls that need focus and keys.
class ShownWindow : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, as its keys would go nowhere.
  // activateWindow only asks the platform, while setActiveWindow sets Qt's own record, which
  // setFocus depends on.
  void SetUp() override {
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QApplication::setActiveWindow(&window);
  }
  // The controls that tests make with new are children of this window and are deleted with it.
  QWidget window;
};

// Run on every kind of control, to show that the twips read back are those that were set and not
// the pixels converted back.
template <class T> void checkTwips(T& control, const char* kind) {
  control.Move(1000, 500, 1500, 300);
  EXPECT_EQ(control.Left(), 1000) << kind;
  EXPECT_EQ(control.Top(), 500) << kind;
  EXPECT_EQ(control.Width(), 1500) << kind;
  EXPECT_EQ(control.Height(), 300) << kind;
  // At 15 twips per pixel 1000 gives 66.7 and so 67, and 500 gives 33.3 and so 33. Converting 67
  // back would give 1005, yet Left() above still reads 1000.
  EXPECT_EQ(control.geometry(), QRect(67, 33, 100, 20)) << kind << ": the nearest pixels";
  control.Left(-2000);  // off the form, as forms park unused controls
  EXPECT_EQ(control.Left(), -2000) << kind;
  // 1010 twips are 67.3 pixels, again no whole number, and must read back unchanged.
  control.Width(1010);
  EXPECT_EQ(control.Width(), 1010) << kind;
  // A widget moved by other means reads where it is.
  control.move(10, 20);
  // The position now comes from the pixels: 10 x 15 is 150 and 20 x 15 is 300.
  EXPECT_EQ(control.Left(), 150) << kind;
  EXPECT_EQ(control.Top(), 300) << kind;
}

TEST(Controls, EveryControlIsPlacedInTwipsAndReadsThemBack) {
  // Declared before its controls, so it is destroyed after them; the other way round it would
  // delete children that live on the stack.
  QWidget form;
  TextBox text(&form);
  CheckBox check(&form);
  ComboBox combo(&form);
  Label label(&form);
  CommandButton button(&form);
  OptionButton option(&form);
  ListBox list(&form);
  Frame frame(&form);
  PictureBox picture(&form);
  TabControl tabs(&form);
  checkTwips(text, "text box");
  checkTwips(check, "check box");
  checkTwips(combo, "combo box");
  checkTwips(label, "label");
  checkTwips(button, "command button");
  checkTwips(option, "option button");
  checkTwips(list, "list box");
  checkTwips(frame, "frame");
  checkTwips(picture, "picture box");
  checkTwips(tabs, "tab control");
}

TEST_F(ShownWindow, TabIndexOrdersTheTabKeyAndTabStopLeavesOneOut) {
  auto* a = new TextBox(&window);
  auto* b = new TextBox(&window);
  auto* c = new CheckBox("c", &window);
  auto* d = new CommandButton("d", &window);
  for (QWidget* w : std::initializer_list<QWidget*>{a, b, c, d}) w->show();
  // The order becomes d, c, b, a, the reverse of the order in which the controls were made, so a
  // Tab order left as created cannot pass.
  d->TabIndex(0), c->TabIndex(1), b->TabIndex(2), a->TabIndex(3);
  EXPECT_EQ(d->TabIndex(), 0);
  EXPECT_EQ(a->TabIndex(), 3);
  // The order is now d, a, c, b: c moves from 1 to 2 and b from 2 to 3, while d keeps 0.
  a->TabIndex(1);  // moves a up, the others make room
  EXPECT_EQ(c->TabIndex(), 2);
  EXPECT_EQ(b->TabIndex(), 3);
  d->setFocus();
  std::vector<QWidget*> order;
  // Starting from d, three presses of Tab must visit a, c and b.
  for (int i = 0; i < 3; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    order.push_back(QApplication::focusWidget());
  }
  EXPECT_EQ(order, (std::vector<QWidget*>{a, c, b}));
  c->TabStop(false);
  EXPECT_FALSE(c->TabStop());
  a->setFocus();
  QTest::keyClick(a, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), b) << "a control that is no tab stop is passed over";
  c->TabStop(true);
  EXPECT_TRUE(c->TabStop());
}

TEST_F(ShownWindow, KeyEventsGoThroughTheHandlersByReference) {
  auto* box = new TextBox(&window);
  box->show();
  box->setFocus();
  std::vector<int> downs, ups;
  // Code and shift are packed into one number: the key 1 has code 49 and gives 490, A with Shift
  // gives 65 x 10 + 1 = 651. Setting the code to 0 stops the key before any KeyPress.
  QObject::connect(box, &TextBox::KeyDown, [&](int& code, int& shift) {
    downs.push_back(code * 10 + shift);
    if (code == 'X') code = 0;  // swallowed
  });
  // The plus sign is dropped and small letters become capitals, so what the handler leaves in
  // ascii is what the box receives.
  QObject::connect(box, &TextBox::KeyPress, [](int& ascii) {
    if (ascii == '+') ascii = 0;
    if (ascii >= 'a' && ascii <= 'z') ascii -= 32;
  });
  QObject::connect(box, &TextBox::KeyUp, [&](int& code, int&) { ups.push_back(code); });
  QSignalSpy changes(box, &TextBox::Change);
  QTest::keyClicks(box, "1+e");
  QTest::keyClick(box, Qt::Key_X);
  QTest::keyClick(box, Qt::Key_A, Qt::ShiftModifier);
  // Of the five keys the plus is dropped in KeyPress and the X in KeyDown, and e arrives as E. The
  // three that remain also make the three changes counted below.
  EXPECT_EQ(box->Text(), "1EA");
  EXPECT_EQ(downs.front(), 490) << "the key code of 1, no shift";
  EXPECT_EQ(downs.back(), 651) << "A with Shift";
  EXPECT_EQ(std::count(ups.begin(), ups.end(), 'X'), 1) << "KeyUp of each key, also a swallowed one";
  EXPECT_EQ(std::count(ups.begin(), ups.end(), 'A'), 1);
  EXPECT_EQ(changes.count(), 3);
  box->Text("typed by code");
  EXPECT_EQ(changes.count(), 4) << "Change fires when code sets the text";
}

TEST_F(ShownWindow, FocusEventsAndValidateWithCancel) {
  auto* first = new TextBox(&window);
  auto* second = new ComboBox(&window);
  first->show(), second->show();
  std::vector<std::string> events;
  bool refuse = true;
  QObject::connect(first, &TextBox::GotFocus, [&] { events.push_back("first got"); });
  QObject::connect(first, &TextBox::LostFocus, [&] { events.push_back("first lost"); });
  // The handler's answer goes back through the reference; refuse is switched between the two
  // attempts to leave the box.
  QObject::connect(first, &TextBox::Validate, [&](bool& cancel) {
    events.push_back("validate");
    cancel = refuse;
  });
  QObject::connect(second, &ComboBox::GotFocus, [&] { events.push_back("second got"); });
  first->setFocus();
  QTest::keyClick(first, Qt::Key_Tab);
  // Events still queued are delivered before the focus is read.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), first) << "Cancel keeps the focus";
  refuse = false;
  QTest::keyClick(first, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), second);
  EXPECT_EQ(events.front(), "first got");
  EXPECT_EQ(events.back(), "second got");
  // Both attempts to leave ask Validate, but only the second, which is not refused, leads to
  // LostFocus.
  EXPECT_EQ(std::count(events.begin(), events.end(), "validate"), 2);
  EXPECT_EQ(std::count(events.begin(), events.end(), "first lost"), 1)
      << "no LostFocus while Validate cancels";
}

TEST_F(ShownWindow, ValueChangesByCodeAndByTheUserRaiseClick) {
  auto* check = new CheckBox("Fan &guard", &window);
  auto* combo = new ComboBox(&window);
  auto* list = new ListBox(&window);
  auto* on = new OptionButton("Forced", &window);
  auto* off = new OptionButton("Induced", &window);
  auto* button = new CommandButton("&Apply", &window);
  for (QWidget* w : std::initializer_list<QWidget*>{check, combo, list, on, off, button}) w->show();
  for (const char* e : {"SI", "British", "Metric"}) combo->AddItem(e), list->AddItem(e);
  QSignalSpy checkClicks(check, &CheckBox::Click), comboClicks(combo, &ComboBox::Click),
      listClicks(list, &ListBox::Click), onClicks(on, &OptionButton::Click),
      offClicks(off, &OptionButton::Click), buttonClicks(button, &CommandButton::Click);
  // Setting the value by code raises the first Click; the space bar then clears the box again and
  // raises the second.
  check->Value(1);
  QTest::keyClick(check, Qt::Key_Space);
  EXPECT_EQ(check->Value(), 0);
  EXPECT_EQ(checkClicks.count(), 2);
  // Entries count from 0, so 2 is "Metric".
  combo->ListIndex(2);
  combo->ListIndex(2);
  EXPECT_EQ(comboClicks.count(), 1) << "the same entry again is no change";
  EXPECT_EQ(combo->Text(), "Metric");
  list->ListIndex(1);
  EXPECT_EQ(listClicks.count(), 1);
  on->Value(true);
  // Choosing one option button clears the other in the same container. The one that is cleared
  // gets no Click, so its count stays at 1.
  QTest::mouseClick(off, Qt::LeftButton);
  EXPECT_FALSE(on->Value());
  EXPECT_EQ(onClicks.count(), 1);
  EXPECT_EQ(offClicks.count(), 1);
  // Setting Value to true counts as a press of the button, as the mouse click after it does.
  button->Value(true);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(buttonClicks.count(), 2);
  button->Enabled(false);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(buttonClicks.count(), 2) << "a disabled button takes no click";
  EXPECT_FALSE(button->Enabled());
}

TEST(Controls, VisibleToolTipAndHelpContext) {
  QWidget form;
  auto* frame = new Frame("Fans", &form);
  auto* box = new TextBox(frame);
  auto* label = new Label("Speed", frame);
  box->Visible(false);
  EXPECT_FALSE(box->Visible());
  // The form has not been shown yet, so Qt's own isVisible() would be false for the label here.
  EXPECT_TRUE(label->Visible()) << "Visible is the control's own setting, shown or not";
  box->ToolTipText("Fan speed, rpm");
  EXPECT_EQ(box->toolTip(), "Fan speed, rpm");
  EXPECT_EQ(box->ToolTipText(), "Fan speed, rpm");
  frame->HelpContextID(510);
  box->HelpContextID(512);
  // The search goes from the control up through its containers: the box has 512 itself, the label
  // finds the frame's 510, and the form has none, which gives 0.
  EXPECT_EQ(helpContextOf(box), 512);
  EXPECT_EQ(helpContextOf(label), 510) << "a control without its own takes its container's";
  EXPECT_EQ(helpContextOf(&form), 0);
  QSignalSpy captions(label, &Label::Change);
  // The caption is already "Speed", so this raises no Change and only the next call counts.
  label->Caption("Speed");
  label->Caption("Fan speed");
  EXPECT_EQ(captions.count(), 1);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  PictureBox picture(&form);
  picture.show();
  QPixmap red(40, 30);
  red.fill(Qt::red);
  // With AutoSize the box takes the size of the picture, 40 x 30. Without it the box keeps its own
  // size and the picture is stretched to fill it.
  picture.AutoSize(true);
  picture.Picture(red);
  EXPECT_EQ(picture.size(), QSize(40, 30));
  picture.AutoSize(false);
  picture.resize(80, 60);
  QApplication::processEvents();
  EXPECT_EQ(picture.pixmap().size(), QSize(80, 60)) << "scaled to the box";
  picture.Cls();
  EXPECT_TRUE(picture.pixmap().isNull());
}

TEST_F(ShownWindow, AControlArrayLoadsCopiesAndRelaysWithTheIndex) {
  auto* first = new TextBox(&window);
  first->setObjectName("UC_txt_Edit");
  first->Move(300, 450, 1095, 330);
  first->Tag = "7";
  first->Text("Txt_Edit");
  first->ToolTipText("value");
  first->HelpContextID(44);
  // The existing control becomes element 0 and the pattern for the elements loaded later.
  ControlArray<TextBox> edits(first);
  std::vector<std::pair<int, int>> presses;
  // Connected before element 3 exists: the array must connect the handler to later elements as
  // well.
  edits.Connect(&TextBox::KeyPress, [&](int index, int& ascii) {
    presses.emplace_back(index, ascii);
    if (index == 3) ascii = 0;
  });
  // Numbers may leave gaps. With elements 0 and 3 the count is 2 and the upper bound 3, and asking
  // for element 1 throws.
  TextBox* third = edits.Load(3);
  EXPECT_EQ(third->objectName(), "UC_txt_Edit(3)");
  EXPECT_EQ(third->Index(), 3);
  EXPECT_EQ(first->Index(), 0);
  EXPECT_EQ(third->parentWidget(), &window);
  EXPECT_FALSE(third->Visible()) << "a new element is hidden";
  EXPECT_EQ(third->Left(), 300);
  EXPECT_EQ(third->Height(), 330);
  EXPECT_EQ(third->Tag, "7");
  EXPECT_EQ(third->Text(), "Txt_Edit");
  EXPECT_EQ(third->ToolTipText(), "value");
  EXPECT_EQ(third->HelpContextID(), 44);
  EXPECT_EQ(edits.Count(), 2);
  EXPECT_EQ(edits.UBound(), 3);
  EXPECT_EQ(edits(3), third);
  // A number already in use is refused, so no element is replaced unnoticed.
  EXPECT_THROW(edits.Load(3), std::invalid_argument);
  EXPECT_THROW(edits(1), std::out_of_range);
  // One handler hears every element with its number, and its changes of the
  // arguments reach the element.
  third->Visible(true);
  first->setVisible(true);
  // Emptied first, because the copied "Txt_Edit" would hide whether the keys were swallowed.
  third->Text("");
  QTest::keyClicks(third, "12");
  QTest::keyClicks(first, "5");
  EXPECT_EQ(presses, (std::vector<std::pair<int, int>>{{3, '1'}, {3, '2'}, {0, '5'}}));
  EXPECT_EQ(third->Text(), "") << "the handler swallowed element 3's keys";
  // QPointer turns null when its object is destroyed, which a plain pointer could not show.
  QPointer<TextBox> gone(third);
  edits.Unload(3);
  EXPECT_TRUE(gone.isNull()) << "unloading deletes the element's widget";
  EXPECT_EQ(edits.Count(), 1);
  // The element that the array was made from cannot be unloaded.
  EXPECT_THROW(edits.Unload(0), std::invalid_argument);
  // The number is free again after the unload, and the handler connected at the start applies to
  // the new widget too.
  TextBox* again = edits.Load(3);
  QTest::keyClicks(again, "9");
  EXPECT_EQ(presses.back(), std::make_pair(3, int('9'))) << "a new element is connected too";
}

TEST_F(ShownWindow, TheTabControlsTabs) {
  auto* tabs = new TabControl(&window);
  tabs->Move(0, 0, 5000, 3000);
  tabs->show();
  tabs->Tabs(3);
  EXPECT_EQ(tabs->Tabs(), 3);
  tabs->TabCaption(0, "&Process");
  tabs->TabCaption(1, "&Geometry");
  tabs->TabCaption(2, "&Fans");
  EXPECT_EQ(tabs->TabCaption(1), "&Geometry");
  std::vector<int> previous;
  // Click carries the tab that was left, not the one now chosen.
  QObject::connect(tabs, &TabControl::Click, [&](int p) { previous.push_back(p); });
  tabs->Tab(2);
  EXPECT_EQ(tabs->Tab(), 2);
  EXPECT_TRUE(tabs->page(2)->isVisible());
  EXPECT_FALSE(tabs->page(0)->isVisible());
  // A click on a tab's caption chooses it; a disabled tab takes none.
  tabs->TabEnabled(1, false);
  EXPECT_FALSE(tabs->TabEnabled(1));
  // The same place is clicked twice, once with the tab disabled and once enabled, so only that
  // setting can make the difference.
  const QRect second = tabs->tabBar()->tabRect(1);
  QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(tabs->Tab(), 2);
  tabs->TabEnabled(1, true);
  QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(tabs->Tab(), 1);
  // Going from 0 to 2 reports 0 and from 2 to 1 reports 2; the click on the disabled tab reports
  // nothing.
  EXPECT_EQ(previous, (std::vector<int>{0, 2}));
  tabs->TabVisible(0, false);
  EXPECT_FALSE(tabs->TabVisible(0));
  // A hidden tab may have either no valid rectangle or one without width; both mean that it takes
  // no room.
  EXPECT_FALSE(tabs->tabBar()->tabRect(0).isValid() && tabs->tabBar()->tabRect(0).width() > 0);
  tabs->TabVisible(0, true);
  // The strip's side and height.
  tabs->TabOrientation(ssTabOrientationBottom);
  EXPECT_EQ(tabs->TabOrientation(), ssTabOrientationBottom);
  // The strip moves when the layout runs, so the events are processed before its place is read.
  QApplication::processEvents();
  EXPECT_GT(tabs->tabBar()->geometry().top(), tabs->height() / 2) << "the strip is at the bottom";
  tabs->TabOrientation(ssTabOrientationTop);
  tabs->TabHeight(600);
  QApplication::processEvents();
  EXPECT_EQ(tabs->TabHeight(), 600);
  // 600 twips at 15 per pixel are 40 pixels.
  EXPECT_EQ(tabs->tabBar()->tabRect(0).height(), 40);
  // With three tabs the highest number is 2.
  EXPECT_THROW(tabs->Tab(3), std::out_of_range);
  tabs->Tabs(2);
  EXPECT_EQ(tabs->Tabs(), 2);
}

TEST(SizeHook, AMinimumSizeAndOneNoticeAtTheEndOfADrag) {
  QWidget window;
  SizeHook hook(&window, 50);
  // The minimum is given in twips: 6000 and 4500 are 400 and 300 pixels.
  hook.MinWidth(6000);
  hook.MinHeight(4500);
  window.resize(600, 500);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QApplication::processEvents();
  int starts = 0, ends = 0;
  // Connected only after the window is up, so the sizing of its first showing is not counted.
  QObject::connect(&hook, &SizeHook::SizeStart, [&] { ++starts; });
  QObject::connect(&hook, &SizeHook::SizeEnd, [&] { ++ends; });
  for (int i = 0; i < 20; ++i) {
    // The last step asks for 315 x 310 pixels, which presses the width below its minimum of 400.
    // Events are processed after each step, as in a drag.
    window.resize(600 - 15 * i, 500 - 10 * i);
    QApplication::processEvents();
  }
  EXPECT_GE(window.frameGeometry().width(), 400) << "not narrower than the minimum";
  EXPECT_GE(window.frameGeometry().height(), 300);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 0) << "no notice while the size still changes";
  EXPECT_TRUE(hook.sizing());
  // The wait lets the size rest, which is what brings the single SizeEnd.
  QTest::qWait(120);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(hook.sizing());
}

// A form whose load makes a control: the unload deletes it and the next
// load makes it anew.
class BuiltForm : public Form {
 public:
  // Set anew by each load; after an unload it points to a deleted widget until the next load.
  TextBox* built = nullptr;
  // Made while the form is constructed, so an unload must leave it in place.
  TextBox* fixed = new TextBox(this);
  int loads = 0;

 protected:
  void Form_Load() override {
    ++loads;
    built = new TextBox(this);
    built->setObjectName("built");
    // Unloading has to look deeper than the form's direct children to find this label.
    new Label("inside", fixed);  // inside a control of the constructor
  }
};

TEST(Form, UnloadingDeletesWhatTheLoadMade) {
  BuiltForm form;
  form.Load();
  // Watches the first widget itself, as form.built is overwritten by the second load.
  QPointer<TextBox> first(form.built);
  ASSERT_EQ(form.findChildren<TextBox*>("built").size(), 1);
  EXPECT_EQ(form.fixed->findChildren<Label*>().size(), 1);
  form.Unload();
  EXPECT_TRUE(form.findChildren<TextBox*>("built").isEmpty()) << "out of the form at once";
  EXPECT_TRUE(form.fixed->findChildren<Label*>().isEmpty());
  // Deferred deletions wait for an event loop, and none runs here, so they are carried out by
  // hand.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull()) << "and deleted";
  form.Load();
  EXPECT_EQ(form.loads, 2);
  EXPECT_EQ(form.findChildren<TextBox*>("built").size(), 1);
  EXPECT_NE(form.fixed, nullptr);
  // The two are the control of the constructor and the one from the second load; a third would be
  // left over from the first.
  EXPECT_EQ(form.findChildren<TextBox*>().size(), 2) << "the constructor's control stays";
  form.Unload();
}

// The picture comparison fails on a label moved by two pixels and on a
// changed caption, and passes the same picture.
TEST(PictureComparison, SeesAMovedLabelAndAChangedCaption) {
  QWidget form;
  form.resize(240, 80);
  auto* label = new Label("Tube length", &form);
  label->Move(300, 300, 1800, 300);
  auto* box = new TextBox(&form);
  box->Move(2000, 300, 1200, 330);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const QImage before = form.grab().toImage();
  // Two grabs of an unchanged form must match, or the differences found below would prove nothing.
  EXPECT_EQ(testing::pictureDifference(form.grab().toImage(), before), "");
  label->move(label->x() + 2, label->y());
  const std::string moved = testing::pictureDifference(form.grab().toImage(), before);
  EXPECT_NE(moved, "");
  // 300 twips are 20 pixels, the place where the label began, so the pictures match again.
  label->Left(300);
  EXPECT_EQ(testing::pictureDifference(form.grab().toImage(), before), "");
  label->Caption("Tube lengths");
  // With a limit of 0 a single differing pixel is enough to name a region. Both controls are
  // direct children of the form, so their geometry is already in the picture's coordinates.
  const std::vector<testing::PictureRegion> regions = {
      {"label", label->geometry(), 0}, {"box", box->geometry(), 0}};
  const std::string changed = testing::pictureDifference(form.grab().toImage(), before, regions);
  // The message must name the label and not the box, which shows that differences are counted for
  // the region in which they lie.
  EXPECT_NE(changed.find("label:"), std::string::npos) << changed;
  EXPECT_EQ(changed.find("box:"), std::string::npos) << changed;
}

}  // namespace
}  // namespace keld::app::controls
