#include "app/controls/spreadsheet.h"

#include <QLineEdit>
#include <QTest>

#include "app/controls/control_helpers.h"
#include "app/controls/controls.h"
#include "app/controls/form.h"
#include "app/controls/testing/widget_testing.h"
#include "app/util/program_state.h"
#include "app/util/tests/recording_main_window.h"
#include "keld_test_paths.h"

namespace keld::app::controls {
namespace {

TEST(Spreadsheet, TheStandardSettings) {
  Spreadsheet grid;
  SetupSpreadsheet(grid);
  EXPECT_TRUE(grid.TabStop());
  EXPECT_FALSE(grid.AllowDragDrop());
  EXPECT_EQ(grid.LockBackColor(), grid.palette().color(QPalette::Button));
  EXPECT_EQ(grid.CursorStyle(), 0);
  EXPECT_EQ(grid.CursorType(), 2);
  EXPECT_EQ(grid.EditEnterAction(), 2);
  EXPECT_TRUE(grid.EditModeReplace());
  EXPECT_EQ(grid.SelectBlockOptions(), 15);
  EXPECT_TRUE(grid.ProcessTab());
}

// Locked cells take no edit and are drawn in the button-face colour.
TEST(Spreadsheet, LockedCellsInTheButtonFaceColour) {
  Spreadsheet grid;
  grid.setRowCount(3), grid.setColumnCount(3);
  grid.resize(320, 110);
  SetupSpreadsheet(grid);
  for (int row = 1; row <= 3; ++row) {
    grid.Lock(1, row, true);
    grid.setItem(row - 1, 1, new QTableWidgetItem(QString::number(row * 1.5)));
  }
  grid.item(0, 0)->setText("Locked");
  grid.Lock(3, 2, true);
  grid.Lock(3, 2, false);
  EXPECT_TRUE(grid.Lock(1, 2));
  EXPECT_FALSE(grid.Lock(2, 2));
  EXPECT_FALSE(grid.Lock(3, 2)) << "unlocked again";
  EXPECT_FALSE(grid.Lock(3, 3)) << "a cell never set";
  grid.setCurrentCell(2, 2);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  QImage shot = grid.viewport()->grab().toImage();
  const QRect locked = grid.visualRect(grid.model()->index(1, 0));
  const QRect open = grid.visualRect(grid.model()->index(1, 2));
  EXPECT_EQ(shot.pixelColor(locked.topLeft() + QPoint(2, 2)), grid.palette().color(QPalette::Button));
  EXPECT_NE(shot.pixelColor(open.topLeft() + QPoint(2, 2)), grid.palette().color(QPalette::Button));
  grid.SetActiveCell(1, 2);
  SpreadsheetF2Key(grid, 113, 0);
  EXPECT_FALSE(grid.editing()) << "a locked cell opens no editor";
  grid.EditMode(false);
  grid.setCurrentCell(2, 2);
  QApplication::processEvents();
  EXPECT_TRUE(testing::matchesControlImage(&grid, "spreadsheet_locked", KELD_TEST_DIR,
                                           KELD_TEST_OUTPUT_DIR));
}

TEST(Spreadsheet, F2EditsTheActiveCellAndCtrlF2StopsEditing) {
  Spreadsheet grid;
  grid.setRowCount(3), grid.setColumnCount(3);
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  grid.SetActiveCell(2, 3);
  SpreadsheetF2Key(grid, 112, 0);  // F1: nothing
  EXPECT_FALSE(grid.EditMode());
  EXPECT_EQ(grid.Col, 1);
  SpreadsheetF2Key(grid, 113, 0);
  EXPECT_EQ(grid.Col, 2);
  EXPECT_EQ(grid.Row, 3);
  EXPECT_TRUE(grid.EditMode());
  EXPECT_TRUE(grid.EditModePermanent);
  EXPECT_TRUE(grid.editing());
  SpreadsheetF2Key(grid, 113, vbCtrlMask);
  EXPECT_FALSE(grid.EditMode());
  EXPECT_FALSE(grid.EditModePermanent);
  EXPECT_FALSE(grid.editing());
}

TEST(Spreadsheet, KeyEventsCarryTheVisualBasicCodes) {
  Spreadsheet grid;
  grid.setRowCount(2), grid.setColumnCount(2);
  std::vector<std::pair<int, int>> keys;
  QObject::connect(&grid, &Spreadsheet::KeyDown, [&](int& code, int& shift) {
    keys.emplace_back(code, shift);
    if (code == 113) SpreadsheetF2Key(grid, code, shift);
  });
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  grid.SetActiveCell(1, 2);
  QTest::keyClick(&grid, Qt::Key_F2);
  QTest::keyClick(&grid, Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier);
  ASSERT_GE(keys.size(), 1u);
  EXPECT_EQ(keys[0], std::make_pair(113, 0));
  EXPECT_EQ(grid.Row, 2);
  EXPECT_TRUE(grid.EditMode());
  EXPECT_EQ(vbKeyCode(Qt::Key_Return), 13);
  EXPECT_EQ(vbKeyCode(Qt::Key_Delete), 46);
  EXPECT_EQ(vbShiftState(Qt::ShiftModifier | Qt::AltModifier), 5);
}

TEST(ComboDropWidth, TheWidestItemAndTheScrollBar) {
  ComboBox combo;
  int bar = combo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &combo);
  ASSERT_GT(bar, 0);
  EXPECT_EQ(sb_SetComboDropWidth(combo), 2 + bar + 4) << "an empty list";
  combo.AddItem("Carbon Steel");
  combo.AddItem("Hastelloy C-276 (long name)");
  int widest = mlStringLenInControl(combo, "Hastelloy C-276 (long name)");
  EXPECT_GT(widest, mlStringLenInControl(combo, "Carbon Steel"));
  EXPECT_EQ(sb_SetComboDropWidth(combo), widest + 2 + bar + 4);
  EXPECT_GE(combo.view()->minimumWidth(), widest);
  EXPECT_EQ(mlStringLenInControl(combo, ""), 0);
}

class PlainForm : public Form {};

TEST(LockForPropertyInput, ClosesTheOtherFormsAndLocksTheMenus) {
  Forms::clear();
  testing::RecordingMainWindow main;
  MainWindowServices* old = setMainForm(&main);
  main.toolButtons = {{"INPUT6", true}, {"DIAGRAM", true}};
  main.menus[{"MenuFile", 0}] = {"&File", false, true};
  main.menus[{"FileSave", 0}] = {"&Save", false, true};
  main.menus[{"ViewDiagram", 0}] = {"&Diagram", true, true};
  main.menus[{"Menu_Special_Sep", 0}] = {"-", true, true};
  PlainForm mainForm, a, b;
  mainForm.Load(), a.Show(), b.Show();
  sb_LockForPropertyInput();
  EXPECT_EQ(Forms::Count(), 1);
  EXPECT_EQ(Forms::Item(0), &mainForm);
  EXPECT_FALSE(gbClosingAllForms);
  EXPECT_FALSE(main.ToolButtonEnabled("INPUT6"));
  EXPECT_FALSE(main.ToolButtonEnabled("DIAGRAM"));
  EXPECT_TRUE(main.MenuEnabled("MenuFile", 0));
  EXPECT_TRUE(main.MenuEnabled("FileSave", 0));
  EXPECT_FALSE(main.MenuEnabled("ViewDiagram", 0));
  EXPECT_TRUE(main.MenuEnabled("Menu_Special_Sep", 0)) << "separators keep their state";
  setMainForm(old);
  Forms::clear();
}

}  // namespace
}  // namespace keld::app::controls
