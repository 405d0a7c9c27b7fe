// The input container: its templates, its element accessors and the events
// it relays from its children, driven with the mouse and keys.
#include "app/inputforms/forms/uc_input.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

// The test main fixes the screen at 15 twips per pixel.
namespace keld::app::tabforms {
namespace {

using controls::CheckBox;
using controls::ComboBox;
using controls::Label;
using controls::TextBox;

TEST(UCInput, AFreshContainerHasItsHiddenTemplatesAtTheirDesignPlaces) {
  UCInput c;
  struct Expect {
    QWidget* w;
    int left, top, width, height;
  };
  // Each row gives a template and its design place in twips, as left, top, width and height.
  // Element 0 of each kind is the template itself.
  const Expect kTemplates[] = {
      {c.UC_lab_Label(0), 0, 480, 1470, 405}, {c.UC_txt_Edit(0), 0, 1560, 1095, 330},
      {c.UC_cbx_Check(0), 0, 2160, 2175, 255}, {c.UC_cmb_Enum(0), 0, 1080, 2175, 315},
      {c.UC_lab_Unit(0), 0, 0, 990, 255},      {c.UC_fra_Frame(0), 2760, 2220, 3675, 1395},
  };
  for (const Expect& e : kTemplates) {
    EXPECT_TRUE(e.w->isHidden()) << e.w->objectName().toStdString();
    // Qt geometry is in pixels, so the twips are divided by 15. The label's 0, 480, 1470, 405
    // becomes 0, 32, 98, 27. Every number in the table divides evenly, so the integer division
    // hides no rounding.
    EXPECT_EQ(e.w->geometry(), QRect(e.left / 15, e.top / 15, e.width / 15, e.height / 15))
        << e.w->objectName().toStdString();
  }
  EXPECT_EQ(c.UC_lab_Label(0)->Caption(), "This is a caption for the testing of labels");
  EXPECT_EQ(c.UC_lab_Framed(0)->parentWidget(), c.UC_fra_Frame(0));
  // The counts include the template, so a container with nothing loaded has one of each kind, not
  // zero.
  EXPECT_EQ(c.UC_lab_Label_Count(), 1);
  EXPECT_EQ(c.UC_txt_Edit_Count(), 1);
  EXPECT_EQ(c.UC_lab_Unit_Count(), 1);
  EXPECT_EQ(c.UC_cmb_Enum_Count(), 1);
  EXPECT_FALSE(c.UC_cmb_Enum(0)->isEditable()) << "a choice from the list only";
  EXPECT_NE(c.UC_Spread1(), nullptr);
  // The lookup by name takes no element number and gives element 0. An unknown name throws instead
  // of returning null.
  EXPECT_EQ(c.UCControl("Txt_Edit"), c.UC_txt_Edit(0));
  EXPECT_THROW(c.UCControl("nothing"), std::out_of_range);
}

TEST(UCInput, ANewElementCopiesItsTemplateHiddenAndEmpty) {
  UCInput c;
  // Loading starts at 1 because 0 is the template. Elements 1 to 4 plus the template make the
  // count of 5 below.
  for (std::int16_t i = 1; i <= 4; ++i) c.LoadElement(UCInput::Kind::Label, i);
  auto* text = static_cast<TextBox*>(c.LoadElement(UCInput::Kind::Text, 1));
  EXPECT_EQ(c.UC_lab_Label_Count(), 5);
  EXPECT_EQ(c.UC_lab_Label(4)->Caption(), "");
  EXPECT_TRUE(c.UC_lab_Label(4)->isHidden());
  EXPECT_EQ(c.UC_lab_Label(4)->Width(), 1470);
  EXPECT_EQ(text->Text(), "") << "not the template's placeholder";
  EXPECT_EQ(text->font(), c.UC_txt_Edit(0)->font());
  // A second load with the same number returns the element already there, so callers holding its
  // pointer are not left with a stale one.
  EXPECT_EQ(c.LoadElement(UCInput::Kind::Text, 1), text) << "an element is loaded once";
  // The exception is caught by hand because its text is tested too: it has to name the array that
  // was indexed. The failure line is reached only if the access returns.
  try {
    c.UC_lab_Label(5);
    ADD_FAILURE() << "element 5 of labels 0 to 4";
  } catch (const std::out_of_range& error) {
    EXPECT_NE(std::string(error.what()).find("Lab_Label"), std::string::npos) << error.what();
  }
  // Only labels and a text box were loaded, so the check boxes still end at 0. Loading one kind
  // does not extend another.
  EXPECT_THROW(c.UC_cbx_Check(1), std::out_of_range);
  EXPECT_THROW(c.UC_txt_Edit(-1), std::out_of_range);
}

// A shown container with one element of each kind at element 1.
class Relay : public ::testing::Test {
 protected:
  void SetUp() override {
    c.resize(600, 400);
    text = static_cast<TextBox*>(c.LoadElement(UCInput::Kind::Text, 1));
    check = static_cast<CheckBox*>(c.LoadElement(UCInput::Kind::Check, 1));
    combo = static_cast<ComboBox*>(c.LoadElement(UCInput::Kind::Combo, 1));
    // Positions and sizes are in twips: each element is 100 by 22 pixels, and the tops at 0, 40
    // and 80 pixels keep them from overlapping.
    text->Move(0, 0, 1500, 330);
    check->Move(0, 600, 1500, 330);
    combo->Move(0, 1200, 1500, 330);
    combo->AddItem("one");
    combo->AddItem("two");
    combo->AddItem("three");
    // Loaded elements start hidden, and a hidden widget cannot take the focus that the tests give
    // it.
    for (QWidget* w : std::initializer_list<QWidget*>{text, check, combo}) w->show();
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    QApplication::setActiveWindow(&c);
    // Connecting comes last, so that filling the list, showing the window and activating it leave
    // nothing in the log.
    connectAll();
  }
  void log(const std::string& s) { events.push_back(s); }
  void connectAll() {
    // Builds a listener that logs the event name and element number, such as "Change 1". The
    // listener keeps the bare pointer to the name, which holds because the callers pass string
    // literals.
    auto one = [this](const char* name) {
      return [this, name](int i) { log(std::string(name) + " " + std::to_string(i)); };
    };
    QObject::connect(&c, &UCInput::UCtxtEditChange, one("Change"));
    QObject::connect(&c, &UCInput::UCtxtEditGotFocus, one("GotFocus"));
    QObject::connect(&c, &UCInput::UCtxtEditLostFocus, one("LostFocus"));
    QObject::connect(&c, &UCInput::UCcbxCheckClick, one("CheckClick"));
    QObject::connect(&c, &UCInput::UCcmbEnumClick, one("EnumClick"));
    QObject::connect(&c, &UCInput::UCcmbEnumGotFocus, one("EnumGotFocus"));
    QObject::connect(&c, &UCInput::UCtxtEditKeyDown, [this](int i, int& k, int& s) {
      log("KeyDown " + std::to_string(i) + " " + std::to_string(k) + " " + std::to_string(s));
    });
    QObject::connect(&c, &UCInput::UCtxtEditKeyPress, [this](int i, int& a) {
      // The code is logged before it is altered, so a dropped x still appears as 120 and a
      // replaced y as 121.
      log("KeyPress " + std::to_string(i) + " " + std::to_string(a));
      if (a == 'x') a = 0;
      if (a == 'y') a = 'Y';
    });
    QObject::connect(&c, &UCInput::UCcbxCheckKeyDown, [this](int i, int& k, int&) {
      log("CheckKeyDown " + std::to_string(i) + " " + std::to_string(k));
    });
    QObject::connect(&c, &UCInput::UCcmbEnumKeyDown, [this](int i, int& k, int&) {
      log("EnumKeyDown " + std::to_string(i) + " " + std::to_string(k));
    });
  }
  UCInput c;
  TextBox* text = nullptr;
  CheckBox* check = nullptr;
  ComboBox* combo = nullptr;
  std::vector<std::string> events;
};

TEST_F(Relay, ChildEventsArriveWithTheElementNumberAndReferenceArguments) {
  text->setFocus(Qt::TabFocusReason);
  QTest::keyClick(text, Qt::Key_A);
  QTest::keyClick(text, Qt::Key_X);  // dropped by the listener
  QTest::keyClick(text, Qt::Key_Y);  // typed as "Y"
  // The a passes unchanged, the x is set to 0 and dropped, and the y is stored as Y.
  EXPECT_EQ(text->Text(), "aY");
  QTest::keyClick(text, Qt::Key_F1);
  check->setFocus(Qt::TabFocusReason);
  QTest::keyClick(check, Qt::Key_Space);
  combo->setFocus(Qt::TabFocusReason);
  QTest::keyClick(combo, Qt::Key_Down);
  // Key downs carry Windows key codes, not Qt's: 65 for A, 112 for F1, 40 for the down arrow. Key
  // presses carry character codes, 97 for a. The dropped x has no Change after its KeyPress, and
  // F1 has no KeyPress at all.
  const std::vector<std::string> expected{
      "GotFocus 1",    "KeyDown 1 65 0", "KeyPress 1 97",    "Change 1",   "KeyDown 1 88 0",
      "KeyPress 1 120", "KeyDown 1 89 0", "KeyPress 1 121",  "Change 1",   "KeyDown 1 112 0",
      "LostFocus 1",   "CheckKeyDown 1 32", "CheckClick 1", "EnumGotFocus 1", "EnumKeyDown 1 40",
      "EnumClick 1"};
  EXPECT_EQ(events, expected);
}

TEST_F(Relay, ProgramChangesRaiseTheirEventsAndNothingElseIsRelayed) {
  text->Text("set by the program");
  check->Value(1);
  combo->ListIndex(2);
  EXPECT_EQ(events, (std::vector<std::string>{"Change 1", "CheckClick 1", "EnumClick 1"}));
  events.clear();
  QTest::mouseDClick(text, Qt::LeftButton);
  QTest::mouseMove(check);
  QTest::keyRelease(text, Qt::Key_A);
  // The mouse and key input may move the focus, so focus events are allowed in any number.
  // Anything else in the log, such as a Change or a KeyDown, fails the test.
  for (const std::string& e : events)
    EXPECT_TRUE(e.rfind("GotFocus", 0) == 0 || e.rfind("LostFocus", 0) == 0 ||
                e.rfind("EnumGotFocus", 0) == 0)
        << "relayed: " << e;
}

TEST(UCInputGrid, GridEventsCarryNoElementNumberAndCancelKeepsTheCell) {
  UCInput c;
  c.resize(800, 600);
  auto* grid = c.UC_Spread1();
  grid->MaxCols(4);
  grid->MaxRows(4);
  grid->setVisible(true);
  grid->resize(400, 300);
  c.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
  // The starting cell is set before the listeners are connected, so this move is not logged and
  // the first event is the one from the arrow key.
  grid->SetActiveCell(1, 1);
  std::vector<std::string> events;
  QObject::connect(&c, &UCInput::UCSpread1LeaveCell,
                   [&](int col, int row, int newCol, int newRow, bool& cancel) {
                     events.push_back("LeaveCell " + std::to_string(col) + "," + std::to_string(row) +
                                      " " + std::to_string(newCol) + "," + std::to_string(newRow));
                     // The argument is a reference, and setting it refuses the move. It is set on
                     // every call, so no key or click in this test can leave the cell through this
                     // event.
                     cancel = true;
                   });
  QObject::connect(&c, &UCInput::UCSpread1KeyPress, [&](int& a) {
    events.push_back("KeyPress " + std::to_string(a));
    a = 0;
  });
  int downs = 0, ups = 0;
  QObject::connect(&c, &UCInput::UCSpread1MouseDown, [&](int&, int&, float&, float&) { ++downs; });
  QObject::connect(&c, &UCInput::UCSpread1MouseUp, [&](int&, int&, float&, float&) { ++ups; });
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Right);
  EXPECT_EQ(grid->ActiveCol(), 1) << "Cancel keeps the active cell";
  const std::string before = grid->GetText(1, 1);
  QTest::keyClick(grid, Qt::Key_7);
  EXPECT_EQ(grid->GetText(1, 1), before) << "KeyAscii 0 leaves the cell";
  // Stops the test before the two indexed reads below if an event is missing.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[0], "LeaveCell 1,1 2,1");
  // 55 is the character code of 7, logged before the listener sets it to 0.
  EXPECT_EQ(events[1], "KeyPress 55");
  // The model counts rows and columns from 0, unlike the grid's own calls, which count from 1.
  // Mouse input goes to the viewport, the child widget that receives it in a Qt item view.
  const QPoint cell = grid->visualRect(grid->model()->index(0, 0)).center();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  QTest::mouseMove(grid->viewport(), cell + QPoint(5, 5));
  // The sum is still the one press and one release of the click above.
  EXPECT_EQ(downs + ups, 2) << "a move raises nothing";
}

}  // namespace
}  // namespace keld::app::tabforms
